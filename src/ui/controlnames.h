#pragma once

#include <QString>

// The design names of the controls the code touches, each written once.
//
// A design name is the control's objectName, and reads as kind + purpose:
//   图片框 picture box      透明标签 transparent label   编辑框 edit box
//   按钮   push button      列表框   list box            外形框 shape box (frame)
//   画板   canvas           标签     plain label         分组框 group box
// e.g. 图片框比赛封面 is the picture box of the contest cover. Controls that
// kept the default name of their kind carry the kind and a number instead of
// a purpose: 按钮8, 标签3, 外形框1, 画板1.
// Every control of a contest screen exists twice: the monitor copy inside
// 监视外形框 under the name given here, and the audience copy inside 右屏框
// under "右" + that name (see audience()). The answer screen repeats some
// labels of the contestant overview; its copies carry the suffix "1"
// (透明标签选手姓名1). The cover-lock overlay has audience copies only, hence
// its names begin with "右" and end in "1" too.
//
// The constants are UTF-8 character arrays, so that the design tables use
// them as well as the code (a QString is made from them where needed): a name
// misspelt anywhere fails to compile. A control that no code touches and no
// row names as its parent is named in its table row alone.
namespace orlenza::names {

// The audience copy of a screen control.
inline QString audience(const QString &monitorName)
{
    return QStringLiteral("右") + monitorName;
}

// One of the two copies of a screen control.
enum class Copy { Monitor, Audience };

inline QString copyName(const QString &monitorName, Copy copy)
{
    return copy == Copy::Audience ? audience(monitorName) : monitorName;
}

// ----------------------------------------------------- frames and panels
inline constexpr char kLeftFrame[] = "左屏框";
inline constexpr char kRightFrame[] = "右屏框";
inline constexpr char kMonitorFrame[] = "监视外形框";
inline constexpr char kSelectionPanel[] = "界面选择外形框";
inline constexpr char kQuestioningPanel[] = "出题外形框";
inline constexpr char kScoringPanel[] = "打分外形框";
inline constexpr char kCoverLockOverlay[] = "外形框锁定右屏";
inline constexpr char kCountdownTimer[] = "时钟1";

// --------------------------------------------- screen-selection buttons
inline constexpr char kCoverButton[] = "按钮比赛封面"; // 比赛封面
inline constexpr char kRulesButton[] = "按钮3"; // 比赛规则
inline constexpr char kOverviewButton[] = "按钮4"; // 选手一览
inline constexpr char kAnswerScreenButton[] = "按钮5"; // 答题界面
inline constexpr char kRiskValuesButton[] = "按钮2"; // 选分界面
inline constexpr char kCoverLockButton[] = "按钮6"; // 封面锁定
inline constexpr char kCustom1Button[] = "按钮10"; // 自定义1 (caption from the settings)
inline constexpr char kCustom2Button[] = "按钮7"; // 自定义2 (caption from the settings)
inline constexpr char kScoresButton[] = "按钮8"; // 轮览得分
inline constexpr char kRankingButton[] = "按钮9"; // 双击排名

// ------------------------------------------------- questioning buttons
inline constexpr char kDrawButton[] = "按钮19"; // 随机出题
inline constexpr char kToggleAnswerButton[] = "按钮18"; // 显隐答案
inline constexpr char kStartTimerButton[] = "按钮11"; // 开始计时
inline constexpr char kPauseTimerButton[] = "按钮12"; // 暂停计时

// ------------------------------------------------------ scoring panel
inline constexpr char kManualScoreButton[] = "按钮13"; // 手动改分
inline constexpr char kAddButton[] = "按钮14"; // 加分
inline constexpr char kConfirmButton[] = "按钮15"; // 确认分数
inline constexpr char kDeductButton[] = "按钮17"; // 扣分
inline constexpr char kScoreBox[] = "编辑框分数";
inline constexpr char kContestantList[] = "列表框选手";
inline constexpr char kGroupList[] = "列表框题组";
inline constexpr char kContestantListCaption[] = "外形框1"; // the box behind 选手列表
inline constexpr char kGroupListCaption[] = "外形框2"; // the box behind 题目分组

// ------------------------------------------------------------ screens
inline constexpr char kCoverScreen[] = "图片框比赛封面";
inline constexpr char kRulesScreen[] = "图片框比赛规则";
inline constexpr char kOverviewScreen[] = "图片框选手一览";
inline constexpr char kAnswerScreen[] = "图片框答题界面";
inline constexpr char kRankingScreen[] = "图片框排名界面";
inline constexpr char kCustomScreen1[] = "图片框自定义界面1";
inline constexpr char kCustomScreen2[] = "图片框自定义界面2";

// ------------------------------------------------ overlays and pictures
inline constexpr char kScorePlate[] = "图片框分数底图";
inline constexpr char kPhoto[] = "图片框选手照片";
inline constexpr char kQuestionBackground[] = "图片框问题背景";
inline constexpr char kAnswerBackground[] = "图片框答案背景";
inline constexpr char kRiskValueBox[] = "图片框选择分值";

// ------------------------------------------------------------- labels
inline constexpr char kContestNameLabel[] = "透明标签比赛名称";
inline constexpr char kOrganiserLabel[] = "透明标签主办单位";
inline constexpr char kRulesLabel[] = "透明标签比赛规则";
inline constexpr char kOverviewHeader[] = "透明标签题头标题";
inline constexpr char kAnswerHeader[] = "透明标签题头标题1";
inline constexpr char kNumberLabel[] = "透明标签选手序号";
inline constexpr char kNameLabel[] = "透明标签选手姓名";
inline constexpr char kUnitLabel[] = "透明标签选手单位";
inline constexpr char kScoreLabel[] = "透明标签选手得分"; // on the score plate
inline constexpr char kAnswerNumberLabel[] = "透明标签选手序号1";
inline constexpr char kAnswerNameLabel[] = "透明标签选手姓名1";
inline constexpr char kAnswerScoreLabel[] = "透明标签选手得分1";
inline constexpr char kPointsLabel[] = "透明标签当前题目分值";
inline constexpr char kTimeLabel[] = "透明标签当前题目限时";
inline constexpr char kGroupLabel[] = "透明标签当前题目题组";
inline constexpr char kTypeLabel[] = "透明标签当前题目题型";
inline constexpr char kQuestionLabel[] = "透明标签问题";
inline constexpr char kAnswerLabel[] = "透明标签答案";
inline constexpr char kRiskValue1Label[] = "风险题分值1";
inline constexpr char kRiskValue2Label[] = "风险题分值2";
inline constexpr char kRiskValue3Label[] = "风险题分值3";

// ------------------------------------------------------ ranking chart
inline constexpr char kBarCanvas[] = "画板1";
inline constexpr char kStripCanvas[] = "画板2"; // the texts under the bars

// ---------------------------------- cover-lock overlay (audience only)
inline constexpr char kLockedCover[] = "右图片框比赛封面1";
inline constexpr char kLockedContestName[] = "右透明标签比赛名称1";
inline constexpr char kLockedOrganiser[] = "右透明标签主办单位1";

// ------------------------------------------------------ settings page
inline constexpr char kSettingsPage[] = "图片框后台设置";
inline constexpr char kBasicSettingsGroup[] = "分组框1"; // 基本设置
inline constexpr char kContestantsGroup[] = "分组框2"; // 选手设置
inline constexpr char kBankGroup[] = "分组框3"; // 题库维护
inline constexpr char kCloseSettingsButton[] = "按钮21";
inline constexpr char kSaveBasicButton[] = "按钮保存基本设置";
inline constexpr char kSaveContestantsButton[] = "按钮保存选手";
inline constexpr char kSaveBankButton[] = "按钮保存题库";
inline constexpr char kOpenContestantsButton[] = "按钮打开选手文档";
inline constexpr char kOpenBankButton[] = "按钮打开题库文档";
inline constexpr char kRulesBox[] = "编辑框比赛规则";
inline constexpr char kContestantsBox[] = "编辑框选手";
inline constexpr char kBankBox[] = "编辑框题库";

} // namespace orlenza::names

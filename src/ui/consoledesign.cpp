/*
 * Holds the console's layout as constant tables and hands out read-only views of them; no widget
 * is made here. ControlBuilder::build() makes one widget per row and looks up the row's parent by
 * name among the controls already registered, so the order of the rows is part of the design. That
 * order also settles the stacking, since a Qt child made later stands in front of its earlier
 * siblings. The Tab order is a separate table that refers to controls by name.
 */
#include "ui/consoledesign.h"

#include "ui/controlnames.h"

namespace orlenza {

namespace {

using enum ConsoleControlKind;
using namespace names;

// The place counts from the parent's corner: kCoverButton at 38, 32 in a panel at 0, 600 of the
// left frame, itself at 0, 0, comes out at 38, 632 in the window.
constexpr ConsoleControlDesign button(const char *name, const char *parent, Rect place,
                                      const char *caption, int fontPx)
{
    // Designated initialisers must follow the member order of ConsoleControlDesign, so moving a
    // member there means moving it here too.
    return { .name = name,
             .kind = Button,
             .parent = parent,
             .place = place,
             .text = caption,
             .fontPx = fontPx };
}

// Caption and font size keep their defaults, as build() gives shape boxes neither. Passing false
// for visible, as the cover-lock overlay does, makes finish() hide the widget.
constexpr ConsoleControlDesign frame(const char *name, ConsoleControlKind kind, const char *parent,
                                     Rect place, bool visible = true)
{
    return {
        .name = name, .kind = kind, .parent = parent, .place = place, .visibleAtStart = visible
    };
}

// clang-format off
constexpr ConsoleControlDesign kConsoleDesign[] = {
    // In the window, back to front: the two screen frames.
    frame(kLeftFrame,  Frame, nullptr, {0, 0, 1024, 768}),
    frame(kRightFrame, Frame, nullptr, {1024, 0, 1024, 768}),

    // In 左屏框, back to front: the monitor and the three panels (the settings page, built
    // later, comes in front of them all).
    frame(kMonitorFrame,      PlainFrame, kLeftFrame, {0, 0, 800, 600}),
    frame(kSelectionPanel,    Frame,      kLeftFrame, {0, 600, 800, 168}),
    frame(kQuestioningPanel,  Panel,      kLeftFrame, {800, 600, 224, 168}),
    frame(kScoringPanel,      Panel,      kLeftFrame, {800, 0, 224, 600}),

    // The screen-selection panel: two rows of five buttons.
    button(kCoverButton,        kSelectionPanel, {38, 32, 112, 48},  "比赛封面", 20),
    button(kRulesButton,        kSelectionPanel, {191, 32, 112, 48}, "比赛规则", 20),
    button(kOverviewButton,     kSelectionPanel, {344, 32, 112, 48}, "选手一览", 20),
    button(kAnswerScreenButton, kSelectionPanel, {497, 32, 112, 48}, "答题界面", 20),
    button(kRiskValuesButton,   kSelectionPanel, {650, 32, 112, 48}, "选分界面", 20),
    button(kCoverLockButton,    kSelectionPanel, {38, 93, 112, 48},  "封面锁定", 20),
    button(kCustom1Button,      kSelectionPanel, {191, 93, 112, 48}, "自定义1", 20),
    button(kCustom2Button,      kSelectionPanel, {344, 93, 112, 48}, "自定义2", 20),
    button(kScoresButton,       kSelectionPanel, {497, 93, 112, 48}, "轮览得分", 20),
    button(kRankingButton,      kSelectionPanel, {650, 93, 112, 48}, "双击排名", 20),

    // The questioning panel.
    button(kDrawButton,         kQuestioningPanel, {21, 29, 80, 48},  "随机出题", 14),
    button(kToggleAnswerButton, kQuestioningPanel, {123, 29, 80, 48}, "显隐答案", 14),
    button(kStartTimerButton,   kQuestioningPanel, {21, 90, 80, 48},  "开始计时", 14),
    button(kPauseTimerButton,   kQuestioningPanel, {123, 90, 80, 48}, "暂停计时", 14),

    // The scoring panel, back to front.
    { .name = kScoreBox, .kind = ScoreBox, .parent = kScoringPanel, .place = {36, 68, 152, 64}, .text = "99", .fontPx = 35 },
    button(kManualScoreButton, kScoringPanel, {36, 13, 152, 48},  "手动改分", 20),
    button(kAddButton,         kScoringPanel, {36, 140, 70, 48},  "加分", 20),
    button(kConfirmButton,     kScoringPanel, {36, 194, 152, 48}, "确认分数", 20),
    button(kDeductButton,      kScoringPanel, {118, 140, 70, 48}, "扣分", 20),
    { .name = kContestantList, .kind = List, .parent = kScoringPanel, .place = {54, 256, 138, 184}, .fontPx = 12 },
    { .name = kGroupList,      .kind = List, .parent = kScoringPanel, .place = {54, 450, 138, 136}, .fontPx = 12 },
    { .name = kContestantListCaption, .kind = CaptionBox, .parent = kScoringPanel, .place = {32, 256, 31, 88} },
    { .name = "标签1", .kind = Caption, .parent = kContestantListCaption, .place = {6, 14, 16, 56}, .text = "选手列表" },
    { .name = kGroupListCaption, .kind = CaptionBox, .parent = kScoringPanel, .place = {32, 450, 31, 88} },
    { .name = "标签2", .kind = Caption, .parent = kGroupListCaption, .place = {6, 14, 16, 56}, .text = "题目分组" },

    // The cover-lock overlay, in front of 右屏框 among the window's children.
    frame(kCoverLockOverlay, PlainFrame, nullptr, {1080, 32, 1024, 768}, false),
};

// Each entry must be the name of a row above. The way runs through the selection panel row by row,
// then the questioning panel, and ends at the score box; the scoring panel's buttons and lists are
// left out.
constexpr const char *kConsoleTabOrder[] = {
    kCoverButton,   kRulesButton,      kOverviewButton,     kAnswerScreenButton,
    kRiskValuesButton, kCoverLockButton, kCustom1Button,    kCustom2Button,
    kScoresButton,  kRankingButton,    kDrawButton,         kToggleAnswerButton,
    kStartTimerButton, kPauseTimerButton, kScoreBox,
};
// clang-format on

} // namespace

// The view points into an array of static storage, so it stays valid for the whole run. Its length
// comes from the array: a new row needs no count changed.
std::span<const ConsoleControlDesign> consoleDesign()
{
    return kConsoleDesign;
}

std::span<const char *const> consoleTabOrder()
{
    return kConsoleTabOrder;
}

} // namespace orlenza

#pragma once

#include <array>

// Every key of data/比赛信息.ini the program reads or writes, named once: the
// contest load, the cover lock and the settings page all use these. Section
// and key are spelled in UTF-8 here; the file holds them in GBK.
namespace orlenza {

struct SettingKey
{
    const char *section;
    const char *key;
};

namespace settingkeys {

inline constexpr SettingKey kContestName { "比赛信息", "比赛名称" };
inline constexpr SettingKey kOrganiser { "比赛信息", "主办单位" };
inline constexpr SettingKey kSkinStyle { "比赛信息", "界面风格" };
inline constexpr SettingKey kTitleFontSize { "字号", "主标题字号" };
inline constexpr SettingKey kSubtitleFontSize { "字号", "副标题字号" };
inline constexpr SettingKey kRulesFontSize { "字号", "比赛规则字号" };
inline constexpr SettingKey kQuestionFontSize { "字号", "问题字号" };
inline constexpr SettingKey kAnswerFontSize { "字号", "答案字号" };
inline constexpr SettingKey kBarLabelFontSize { "字号", "柱下字号" };
inline constexpr SettingKey kRiskValue1 { "风险题分值", "分值1" };
inline constexpr SettingKey kRiskValue2 { "风险题分值", "分值2" };
inline constexpr SettingKey kRiskValue3 { "风险题分值", "分值3" };
inline constexpr SettingKey kBarWidth { "柱宽", "柱宽" };
inline constexpr SettingKey kCustomButton1 { "自定义按钮名称", "自定义按钮1" };
inline constexpr SettingKey kCustomButton2 { "自定义按钮名称", "自定义按钮2" };

// The three risk values, lowest first.
inline constexpr std::array<SettingKey, 3> kRiskValues { kRiskValue1, kRiskValue2, kRiskValue3 };

} // namespace settingkeys

} // namespace orlenza

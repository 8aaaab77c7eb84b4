#include "ui/settingspagedesign.h"

#include "ui/controlnames.h"

namespace orlenza {

namespace {

using Kind = SettingsControlKind;

// clang-format off
constexpr SettingsControlDesign kSettingsPageDesign[] = {
    { names::kSettingsPage, Kind::Page, names::kLeftFrame, 0, 0, 1024, 768, "" },
    { "按钮21", Kind::Button, names::kSettingsPage, 978, 5, 40, 40, "关闭" },
    { "分组框1", Kind::Group, names::kSettingsPage, 27, 151, 440, 592, " 基本设置" },
    { "标签3", Kind::Label, "分组框1", 21, 40, 56, 24, "比赛名称" },
    { "编辑框比赛名称", Kind::LineLeft, "分组框1", 84, 40, 216, 24, "" },
    { "标签5", Kind::Label, "分组框1", 324, 40, 36, 24, "字号" },
    { "编辑框主标题字号", Kind::LineCentred, "分组框1", 364, 40, 49, 24, "" },
    { "标签4", Kind::Label, "分组框1", 21, 82, 56, 24, "主办单位" },
    { "编辑框主办单位", Kind::LineLeft, "分组框1", 84, 82, 216, 24, "" },
    { "标签6", Kind::Label, "分组框1", 324, 82, 36, 24, "字号" },
    { "编辑框副标题字号", Kind::LineCentred, "分组框1", 364, 82, 49, 24, "" },
    { "标签7", Kind::Label, "分组框1", 21, 121, 56, 24, "比赛规则" },
    { "编辑框比赛规则", Kind::MultiLine, "分组框1", 84, 122, 330, 144, "" },
    { "外形框3", Kind::Separator, "分组框1", 22, 280, 395, 8, "" },
    { "标签8", Kind::Label, "分组框1", 21, 293, 56, 24, "规则字号" },
    { "编辑框规则字号", Kind::LineCentred, "分组框1", 84, 293, 49, 24, "" },
    { "标签9", Kind::Label, "分组框1", 162, 294, 56, 24, "问题字号" },
    { "编辑框问题字号", Kind::LineCentred, "分组框1", 225, 294, 49, 24, "" },
    { "标签10", Kind::Label, "分组框1", 302, 294, 56, 24, "答案字号" },
    { "编辑框答案字号", Kind::LineCentred, "分组框1", 365, 294, 49, 24, "" },
    { "外形框4", Kind::Separator, "分组框1", 22, 331, 395, 8, "" },
    { "标签11", Kind::Label, "分组框1", 21, 338, 387, 24,
      "风险题分值（3种，从低到高填写，须与题库分值设置保持一致）" },
    { "标签12", Kind::Label, "分组框1", 21, 365, 56, 24, "分值1" },
    { "编辑框风险题分值1", Kind::LineCentred, "分组框1", 84, 365, 49, 24, "" },
    { "标签13", Kind::Label, "分组框1", 162, 366, 56, 24, "分值2" },
    { "编辑框风险题分值2", Kind::LineCentred, "分组框1", 225, 366, 49, 24, "" },
    { "标签14", Kind::Label, "分组框1", 302, 366, 56, 24, "分值3" },
    { "编辑框风险题分值3", Kind::LineCentred, "分组框1", 365, 366, 49, 24, "" },
    { "外形框5", Kind::Separator, "分组框1", 22, 405, 395, 8, "" },
    { "标签15", Kind::Label, "分组框1", 24, 424, 112, 24, "排名柱状图立柱宽度" },
    { "编辑框立柱宽度", Kind::LineCentred, "分组框1", 150, 424, 49, 24, "" },
    { "标签16", Kind::Label, "分组框1", 245, 425, 115, 24, "柱下选手信息字号" },
    { "编辑框柱下字号", Kind::LineCentred, "分组框1", 364, 425, 49, 24, "" },
    { "外形框6", Kind::Separator, "分组框1", 22, 464, 395, 8, "" },
    { "标签17", Kind::Label, "分组框1", 24, 481, 96, 24, "自定义按钮1名称" },
    { "编辑框自定义按钮1名称", Kind::LineCentred, "分组框1", 127, 481, 70, 24, "" },
    { "标签18", Kind::Label, "分组框1", 245, 482, 91, 24, "自定义按钮2名称" },
    { "编辑框自定义按钮2名称", Kind::LineCentred, "分组框1", 343, 482, 70, 24, "" },
    { "按钮保存基本设置", Kind::Button, "分组框1", 22, 536, 395, 40, "保存以上设置" },
    { "分组框2", Kind::Group, names::kSettingsPage, 492, 151, 503, 272, " 选手设置 " },
    { "标签19", Kind::Label, "分组框2", 25, 39, 399, 24,
      "每个选手一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签20", Kind::Label, "分组框2", 25, 64, 399, 24,
      "序号 # 姓名 # 选手单位或部职别 # 选手照片名称 # 起始分数" },
    { "编辑框选手", Kind::MultiLine, "分组框2", 25, 100, 453, 100, "" },
    { "按钮保存选手", Kind::Button, "分组框2", 25, 214, 220, 40, "保存以上设置" },
    { "按钮打开选手文档", Kind::Button, "分组框2", 258, 214, 220, 40, "在TXT文档中编辑" },
    { "分组框3", Kind::Group, names::kSettingsPage, 492, 440, 503, 303, " 题库维护 " },
    { "标签22", Kind::Label, "分组框3", 24, 41, 399, 24,
      "每道题目一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签21", Kind::Label, "分组框3", 24, 66, 427, 24,
      "题号 # 主观题/客观题 # 题型 # 分组 # 分值 # 限时（秒） # 问题 # 答案" },
    { "编辑框题库", Kind::MultiLine, "分组框3", 25, 100, 453, 123, "" },
    { "按钮保存题库", Kind::Button, "分组框3", 25, 245, 220, 40, "保存以上设置" },
    { "按钮打开题库文档", Kind::Button, "分组框3", 258, 245, 220, 40, "在TXT文档中编辑" },
};

// The Tab key's way through the page.
constexpr const char *kSettingsPageTabOrder[] = {
    "编辑框比赛名称",
    "编辑框主标题字号",
    "编辑框主办单位",
    "编辑框副标题字号",
    "编辑框比赛规则",
    "编辑框规则字号",
    "编辑框问题字号",
    "编辑框答案字号",
    "编辑框风险题分值1",
    "编辑框风险题分值2",
    "编辑框风险题分值3",
    "编辑框立柱宽度",
    "编辑框柱下字号",
    "编辑框自定义按钮1名称",
    "编辑框自定义按钮2名称",
    "按钮保存基本设置",
    "编辑框选手",
    "按钮保存选手",
    "按钮打开选手文档",
    "编辑框题库",
    "按钮保存题库",
    "按钮打开题库文档",
    "按钮21",
};
// clang-format on

} // namespace

std::span<const SettingsControlDesign> settingsPageDesign()
{
    return kSettingsPageDesign;
}

std::span<const char *const> settingsPageTabOrder()
{
    return kSettingsPageTabOrder;
}

} // namespace orlenza

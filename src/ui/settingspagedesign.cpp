/*
 * Describes the settings page as one table of rows and turns a row into a Qt widget. The table
 * carries each control's kind, parent, place, caption and, for some edit boxes, the setting behind
 * it. The tab order and the list of basic settings are both filtered from that table on first use,
 * so a row added or moved there changes them too. The widget maker reads just the kind and the
 * text of a row; the name, the place and the link to a setting are not applied here. Inside a
 * group, text controls are cut off from the caption's font and colours before they get their own.
 */
#include "ui/settingspagedesign.h"

#include "ui/controlnames.h"
#include "ui/picturebox.h"
#include "ui/shapebox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

#include <climits>
#include <string_view>
#include <vector>

namespace orlenza {

namespace {

using Kind = SettingsControlKind;
using namespace names;
using namespace settingkeys;

// clang-format off
constexpr SettingsControlDesign kSettingsPageDesign[] = {
    { kSettingsPage, Kind::Page, kLeftFrame, 0, 0, 1024, 768, "" },
    { kCloseSettingsButton, Kind::Button, kSettingsPage, 978, 5, 40, 40, "关闭" },
    { kBasicSettingsGroup, Kind::Group, kSettingsPage, 27, 151, 440, 592, " 基本设置" },
    { "标签3", Kind::Label, kBasicSettingsGroup, 21, 40, 56, 24, "比赛名称" },
    { "编辑框比赛名称", Kind::LineLeft, kBasicSettingsGroup, 84, 40, 216, 24, "", &kContestName, "比赛名称" },
    { "标签5", Kind::Label, kBasicSettingsGroup, 324, 40, 36, 24, "字号" },
    { "编辑框主标题字号", Kind::LineCentred, kBasicSettingsGroup, 364, 40, 49, 24, "", &kTitleFontSize, "比赛名称右侧的字号" },
    { "标签4", Kind::Label, kBasicSettingsGroup, 21, 82, 56, 24, "主办单位" },
    { "编辑框主办单位", Kind::LineLeft, kBasicSettingsGroup, 84, 82, 216, 24, "", &kOrganiser, "主办单位" },
    { "标签6", Kind::Label, kBasicSettingsGroup, 324, 82, 36, 24, "字号" },
    { "编辑框副标题字号", Kind::LineCentred, kBasicSettingsGroup, 364, 82, 49, 24, "", &kSubtitleFontSize, "主办单位右侧的字号" },
    { "标签7", Kind::Label, kBasicSettingsGroup, 21, 121, 56, 24, "比赛规则" },
    { kRulesBox, Kind::MultiLine, kBasicSettingsGroup, 84, 122, 330, 144, "" },
    { "外形框3", Kind::Separator, kBasicSettingsGroup, 22, 280, 395, 8, "" },
    { "标签8", Kind::Label, kBasicSettingsGroup, 21, 293, 56, 24, "规则字号" },
    { "编辑框规则字号", Kind::LineCentred, kBasicSettingsGroup, 84, 293, 49, 24, "", &kRulesFontSize, "规则字号" },
    { "标签9", Kind::Label, kBasicSettingsGroup, 162, 294, 56, 24, "问题字号" },
    { "编辑框问题字号", Kind::LineCentred, kBasicSettingsGroup, 225, 294, 49, 24, "", &kQuestionFontSize, "问题字号" },
    { "标签10", Kind::Label, kBasicSettingsGroup, 302, 294, 56, 24, "答案字号" },
    { "编辑框答案字号", Kind::LineCentred, kBasicSettingsGroup, 365, 294, 49, 24, "", &kAnswerFontSize, "答案字号" },
    { "外形框4", Kind::Separator, kBasicSettingsGroup, 22, 331, 395, 8, "" },
    { "标签11", Kind::Label, kBasicSettingsGroup, 21, 338, 387, 24,
      "风险题分值（3种，从低到高填写，须与题库分值设置保持一致）" },
    { "标签12", Kind::Label, kBasicSettingsGroup, 21, 365, 56, 24, "分值1" },
    { "编辑框风险题分值1", Kind::LineCentred, kBasicSettingsGroup, 84, 365, 49, 24, "", &kRiskValue1, "分值1" },
    { "标签13", Kind::Label, kBasicSettingsGroup, 162, 366, 56, 24, "分值2" },
    { "编辑框风险题分值2", Kind::LineCentred, kBasicSettingsGroup, 225, 366, 49, 24, "", &kRiskValue2, "分值2" },
    { "标签14", Kind::Label, kBasicSettingsGroup, 302, 366, 56, 24, "分值3" },
    { "编辑框风险题分值3", Kind::LineCentred, kBasicSettingsGroup, 365, 366, 49, 24, "", &kRiskValue3, "分值3" },
    { "外形框5", Kind::Separator, kBasicSettingsGroup, 22, 405, 395, 8, "" },
    { "标签15", Kind::Label, kBasicSettingsGroup, 24, 424, 112, 24, "排名柱状图立柱宽度" },
    { "编辑框立柱宽度", Kind::LineCentred, kBasicSettingsGroup, 150, 424, 49, 24, "", &kBarWidth, "排名柱状图立柱宽度" },
    { "标签16", Kind::Label, kBasicSettingsGroup, 245, 425, 115, 24, "柱下选手信息字号" },
    { "编辑框柱下字号", Kind::LineCentred, kBasicSettingsGroup, 364, 425, 49, 24, "", &kBarLabelFontSize, "柱下选手信息字号" },
    { "外形框6", Kind::Separator, kBasicSettingsGroup, 22, 464, 395, 8, "" },
    { "标签17", Kind::Label, kBasicSettingsGroup, 24, 481, 96, 24, "自定义按钮1名称" },
    { "编辑框自定义按钮1名称", Kind::LineCentred, kBasicSettingsGroup, 127, 481, 70, 24, "", &kCustomButton1, "自定义按钮1名称" },
    { "标签18", Kind::Label, kBasicSettingsGroup, 245, 482, 91, 24, "自定义按钮2名称" },
    { "编辑框自定义按钮2名称", Kind::LineCentred, kBasicSettingsGroup, 343, 482, 70, 24, "", &kCustomButton2, "自定义按钮2名称" },
    { kSaveBasicButton, Kind::Button, kBasicSettingsGroup, 22, 536, 395, 40, "保存以上设置" },
    { kContestantsGroup, Kind::Group, kSettingsPage, 492, 151, 503, 272, " 选手设置 " },
    { "标签19", Kind::Label, kContestantsGroup, 25, 39, 399, 24,
      "每个选手一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签20", Kind::Label, kContestantsGroup, 25, 64, 399, 24,
      "序号 # 姓名 # 选手单位或部职别 # 选手照片名称 # 起始分数" },
    { kContestantsBox, Kind::MultiLine, kContestantsGroup, 25, 100, 453, 100, "" },
    { kSaveContestantsButton, Kind::Button, kContestantsGroup, 25, 214, 220, 40, "保存以上设置" },
    { kOpenContestantsButton, Kind::Button, kContestantsGroup, 258, 214, 220, 40, "在TXT文档中编辑" },
    { kBankGroup, Kind::Group, kSettingsPage, 492, 440, 503, 303, " 题库维护 " },
    { "标签22", Kind::Label, kBankGroup, 24, 41, 399, 24,
      "每道题目一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签21", Kind::Label, kBankGroup, 24, 66, 427, 24,
      "题号 # 主观题/客观题 # 题型 # 分组 # 分值 # 限时（秒） # 问题 # 答案" },
    { kBankBox, Kind::MultiLine, kBankGroup, 25, 100, 453, 123, "" },
    { kSaveBankButton, Kind::Button, kBankGroup, 25, 245, 220, 40, "保存以上设置" },
    { kOpenBankButton, Kind::Button, kBankGroup, 258, 245, 220, 40, "在TXT文档中编辑" },
};
// clang-format on

// The rows the Tab key stops at: edit boxes and buttons.
bool takesTab(const SettingsControlDesign &row)
{
    // A new kind that should take the keyboard has to be added here, or settingsPageTabOrder()
    // leaves its rows out.
    return row.kind == Kind::Button || row.kind == Kind::LineLeft || row.kind == Kind::LineCentred
        || row.kind == Kind::MultiLine;
}

// The settings page's colours.
const QColor kPageColour(0xF3, 0xF2, 0xD6);
const QColor kCaptionColour(0xFF, 0x00, 0x00);
// Shared by the separator lines and the frames of the group boxes, so the two stay the same grey.
const QColor kSeparatorColour(0xC0, 0xC0, 0xC0);

// The toolkit's own font and palette, fixed on the widget so that nothing is
// inherited from a group box's caption font or colours.
void useToolkitDefaults(QWidget *w)
{
    // Qt fills in from the parent whatever a widget's resolve mask does not mark as set. Marking
    // all properties stops that: otherwise a label in a group box would take over the caption's
    // bold 16-pixel face.
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    w->setFont(font);
    QPalette palette = QApplication::palette();
    // The complement of 0 sets every bit, so no colour role is taken from the parent, in
    // particular not the group's red text roles.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    w->setPalette(palette);
}

// Changes two roles, in all colour groups, so a disabled or inactive control keeps the same
// colours. It builds on the palette the widget already has; useToolkitDefaults() replaces the
// whole palette and therefore has to run before this, not after.
void setColours(QWidget *w, QPalette::ColorRole background, const QColor &back,
                QPalette::ColorRole foreground, const QColor &fore)
{
    QPalette p = w->palette();
    p.setColor(background, back);
    p.setColor(foreground, fore);
    w->setPalette(p);
}

// The group boxes stand on the page colour: their frame is a plain grey
// line, without the shading that styles such as Fusion lay inside it.
class PlainGroupBoxStyle : public QProxyStyle
{
public:
    // Naming the application's style makes the proxy create a base instance of its own. Passing
    // the style object itself would hand the proxy ownership of it, and deleting one group box
    // would then delete the style the whole application uses.
    PlainGroupBoxStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    // Replaces just the group box frame; other primitives go to the base style unchanged.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The frame starts below the caption, as the base style places it.
        const auto *group = qobject_cast<const QGroupBox *>(widget);
        // Stays 0 for a group without a title, or when the widget is null or no group box, and the
        // frame then takes the full rectangle. With a title, an indicator height of 13 and a font
        // height of 21 give 21 + 3 = 24.
        int top = 0;
        if (group && !group->title().isEmpty())
            top = qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                       option->fontMetrics.height())
                + kCaptionGap;
        // The same painter goes on to draw other parts of the group box, so its pen and brush are
        // put back afterwards.
        painter->save();
        painter->setPen(kSeparatorColour);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size,
        // hence the -1. For a 440 by 592 rectangle at the origin with top 24, the lines fall on
        // columns 0 and 439 and rows 24 and 591, all inside it.
        painter->drawRect(option->rect.adjusted(0, top, -1, -1));
        painter->restore();
    }

private:
    static constexpr int kCaptionGap = 3;
};

} // namespace

// The rows live as long as the program, so the span never dangles. Each parent's row comes before
// its children's, except the page's own parent, which is not in the table; a builder can go from
// top to bottom. Places are relative to the parent: a label at 21,40 in the group at 27,151 lies
// at 48,191 on the page.
std::span<const SettingsControlDesign> settingsPageDesign()
{
    return kSettingsPageDesign;
}

// The names come in the order Tab visits them. The span points into a static vector that is built
// once and not changed afterwards, so callers may keep it.
std::span<const char *const> settingsPageTabOrder()
{
    // The groups' stops in the order of their rows, then the page's own.
    static const std::vector<const char *> order = [] {
        // Two passes over the table: first the stops inside groups, then those directly on the
        // page. The close button is the second row but comes last this way, after the question
        // bank's buttons. Parents are compared as text, since comparing the pointers would compare
        // addresses.
        std::vector<const char *> stops;
        for (const bool onPage : { false, true })
            for (const SettingsControlDesign &row : kSettingsPageDesign)
                if (takesTab(row) && (std::string_view(row.parent) == kSettingsPage) == onPage)
                    stops.push_back(row.name);
        return stops;
    }();
    return order;
}

// The multi-line boxes carry no setting, so the rules text, the contestants and the question bank
// are not in this list.
std::span<const BasicSetting> basicSettings()
{
    static const std::vector<BasicSetting> settings = [] {
        std::vector<BasicSetting> basic;
        // The contest name's row, for example, gives its key, the name of its edit box and the
        // label 比赛名称, in the order of the table.
        for (const SettingsControlDesign &row : kSettingsPageDesign)
            if (row.setting)
                basic.push_back({ *row.setting, row.name, row.label });
        return basic;
    }();
    return settings;
}

// The parent owns the returned widget; with a null parent the caller does. Pages, edit boxes and
// separators ignore the row's text.
QWidget *makeSettingsControl(const SettingsControlDesign &row, QWidget *parent)
{
    const QString text = QString::fromUtf8(row.text);
    QWidget *w = nullptr;
    // There is no default case, so a compiler can warn about a kind added without one; such a kind
    // would come back as null.
    switch (row.kind) {
    case SettingsControlKind::Page: {
        auto *page = new PictureBox(parent);
        // The page colour under the picture: the page covers the console
        // even where the picture leaves it bare.
        page->setAutoFillBackground(true);
        setColours(page, QPalette::Window, kPageColour, QPalette::WindowText, Qt::black);
        page->setPictureResource(QStringLiteral(":/builtin/settings.jpg"));
        // Hidden explicitly, because a child that is not would appear as soon as its parent is
        // first shown.
        page->hide();
        w = page;
        break;
    }
    case SettingsControlKind::Button:
        w = new QPushButton(text, parent);
        useToolkitDefaults(w);
        break;
    case SettingsControlKind::Group: {
        auto *group = new QGroupBox(text, parent);
        QFont font(kScreenFace);
        font.setBold(true);
        // A size in pixels, like the places in the table, does not change with the screen's
        // resolution setting as points would.
        font.setPixelSize(16);
        group->setFont(font);
        group->setAutoFillBackground(true);
        auto *style = new PlainGroupBoxStyle;
        // setStyle() does not take ownership, so the group is made the style's parent and deletes
        // it. The style applies to this group alone; child widgets do not inherit it.
        style->setParent(group);
        group->setStyle(style);
        QPalette p = group->palette();
        p.setColor(QPalette::Window, kPageColour);
        // The caption is drawn in the text colour or the window-text one,
        // depending on the style.
        p.setColor(QPalette::WindowText, kCaptionColour);
        p.setColor(QPalette::Text, kCaptionColour);
        group->setPalette(p);
        w = group;
        break;
    }
    case SettingsControlKind::Label: {
        auto *label = new QLabel(text, parent);
        useToolkitDefaults(label);
        label->setWordWrap(false);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        setColours(label, QPalette::Window, kPageColour, QPalette::WindowText, Qt::black);
        w = label;
        break;
    }
    case SettingsControlKind::LineLeft:
    case SettingsControlKind::LineCentred: {
        auto *edit = new QLineEdit(parent);
        useToolkitDefaults(edit);
        // The default limit is 32767 characters, and longer text would be cut off when set.
        edit->setMaxLength(INT_MAX);
        edit->setAlignment(row.kind == SettingsControlKind::LineCentred
                               ? Qt::AlignCenter
                               : Qt::AlignLeft | Qt::AlignVCenter);
        setColours(edit, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
        w = edit;
        break;
    }
    case SettingsControlKind::MultiLine: {
        auto *edit = new QPlainTextEdit(parent);
        useToolkitDefaults(edit);
        // This hides the bars but not the scrolling: text longer than the box can still be reached
        // with the caret or the wheel.
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next box, as everywhere on the page.
        edit->setTabChangesFocus(true);
        setColours(edit, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
        w = edit;
        break;
    }
    case SettingsControlKind::Separator: {
        auto *line = new ShapeBox(ShapeBox::Look::HorizontalLine, kSeparatorColour, parent);
        line->setAutoFillBackground(true);
        setColours(line, QPalette::Window, kPageColour, QPalette::WindowText, kSeparatorColour);
        w = line;
        break;
    }
    }
    return w;
}

} // namespace orlenza

#include "ui/settingspagedesign.h"

#include "ui/controlbuilder.h"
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

// The settings page's colours.
const QColor kPageColour(0xF3, 0xF2, 0xD6);
const QColor kCaptionColour(0xFF, 0x00, 0x00);
const QColor kSeparatorColour(0xC0, 0xC0, 0xC0);

// The toolkit's own font and palette, fixed on the widget so that nothing is
// inherited from a group box's caption font or colours.
void useToolkitDefaults(QWidget *w)
{
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    w->setFont(font);
    QPalette palette = QApplication::palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    w->setPalette(palette);
}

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
    PlainGroupBoxStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The frame starts below the caption, as the base style places it.
        const auto *group = qobject_cast<const QGroupBox *>(widget);
        int top = 0;
        if (group && !group->title().isEmpty())
            top = qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                       option->fontMetrics.height())
                + kCaptionGap;
        painter->save();
        painter->setPen(kSeparatorColour);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, top, -1, -1));
        painter->restore();
    }

private:
    static constexpr int kCaptionGap = 3;
};

} // namespace

std::span<const SettingsControlDesign> settingsPageDesign()
{
    return kSettingsPageDesign;
}

std::span<const char *const> settingsPageTabOrder()
{
    return kSettingsPageTabOrder;
}

QWidget *makeSettingsControl(const SettingsControlDesign &row, QWidget *parent)
{
    const QString text = QString::fromUtf8(row.text);
    QWidget *w = nullptr;
    switch (row.kind) {
    case SettingsControlKind::Page: {
        auto *page = new PictureBox(parent);
        // The page colour under the picture: the page covers the console
        // even where the picture leaves it bare.
        page->setAutoFillBackground(true);
        setColours(page, QPalette::Window, kPageColour, QPalette::WindowText, Qt::black);
        page->setPictureResource(QStringLiteral(":/builtin/settings.jpg"));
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
        font.setPixelSize(16);
        group->setFont(font);
        group->setAutoFillBackground(true);
        auto *style = new PlainGroupBoxStyle;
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

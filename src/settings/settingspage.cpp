#include "settingspage.h"

#include "console.h"
#include "contestfiles.h"
#include "controlnames.h"
#include "displaytext.h"
#include "fileio.h"
#include "gbk.h"
#include "inifile.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "platform.h"
#include "settingkeys.h"
#include "shapebox.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

#include <climits>
#include <iterator>
#include <vector>

namespace orlenza {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kSaved = QStringLiteral("保存成功！");
const QString kRestCaption = QStringLiteral("保存以上设置");
const QString kBusyCaption = QStringLiteral("正在更新数据，请稍候……");
const QString kFileUnchanged = QStringLiteral("文件未作任何改动，数据未更新。");
const QString kSettingsUnchanged
    = QStringLiteral("本次未保存任何内容：设置文件未作任何改动，数据未重新载入。");

const QColor kPageColour(0xF3, 0xF2, 0xD6);
const QColor kCaptionColour(0xFF, 0x00, 0x00);
const QColor kSeparatorColour(0xC0, 0xC0, 0xC0);

// One basic setting: where its value lives in the settings file, the box
// that shows it and how a message names that box. The same table fills the
// boxes and saves them, in this order.
struct BasicSetting
{
    SettingKey key;
    const char *box;
    const char *label;
};

const BasicSetting kBasicSettings[] = {
    { settingkeys::kContestName, "编辑框比赛名称", "比赛名称" },
    { settingkeys::kOrganiser, "编辑框主办单位", "主办单位" },
    { settingkeys::kTitleFontSize, "编辑框主标题字号", "比赛名称右侧的字号" },
    { settingkeys::kSubtitleFontSize, "编辑框副标题字号", "主办单位右侧的字号" },
    { settingkeys::kRulesFontSize, "编辑框规则字号", "规则字号" },
    { settingkeys::kQuestionFontSize, "编辑框问题字号", "问题字号" },
    { settingkeys::kAnswerFontSize, "编辑框答案字号", "答案字号" },
    { settingkeys::kRiskValue1, "编辑框风险题分值1", "分值1" },
    { settingkeys::kRiskValue2, "编辑框风险题分值2", "分值2" },
    { settingkeys::kRiskValue3, "编辑框风险题分值3", "分值3" },
    { settingkeys::kBarWidth, "编辑框立柱宽度", "排名柱状图立柱宽度" },
    { settingkeys::kBarLabelFontSize, "编辑框柱下字号", "柱下选手信息字号" },
    { settingkeys::kCustomButton1, "编辑框自定义按钮1名称", "自定义按钮1名称" },
    { settingkeys::kCustomButton2, "编辑框自定义按钮2名称", "自定义按钮2名称" },
};

enum class Kind { Button, Group, Label, LineLeft, LineCentred, MultiLine, Separator };

// One control of the page. Within a parent the rows run front to back.
struct ControlDesign
{
    const char *name;
    Kind kind;
    const char *parent;
    int x, y, w, h;
    const char *text;
};

const ControlDesign kControls[] = {
    { "按钮21", Kind::Button, "图片框后台设置", 978, 5, 40, 40, "关闭" },
    { "分组框1", Kind::Group, "图片框后台设置", 27, 151, 440, 592, " 基本设置" },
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
    { "分组框2", Kind::Group, "图片框后台设置", 492, 151, 503, 272, " 选手设置 " },
    { "标签19", Kind::Label, "分组框2", 25, 39, 399, 24,
      "每个选手一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签20", Kind::Label, "分组框2", 25, 64, 399, 24,
      "序号 # 姓名 # 选手单位或部职别 # 选手照片名称 # 起始分数" },
    { "编辑框选手", Kind::MultiLine, "分组框2", 25, 100, 453, 100, "" },
    { "按钮保存选手", Kind::Button, "分组框2", 25, 214, 220, 40, "保存以上设置" },
    { "按钮打开选手文档", Kind::Button, "分组框2", 258, 214, 220, 40, "在TXT文档中编辑" },
    { "分组框3", Kind::Group, "图片框后台设置", 492, 440, 503, 303, " 题库维护 " },
    { "标签22", Kind::Label, "分组框3", 24, 41, 399, 24,
      "每道题目一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
    { "标签21", Kind::Label, "分组框3", 24, 66, 427, 24,
      "题号 # 主观题/客观题 # 题型 # 分组 # 分值 # 限时（秒） # 问题 # 答案" },
    { "编辑框题库", Kind::MultiLine, "分组框3", 25, 100, 453, 123, "" },
    { "按钮保存题库", Kind::Button, "分组框3", 25, 245, 220, 40, "保存以上设置" },
    { "按钮打开题库文档", Kind::Button, "分组框3", 258, 245, 220, 40, "在TXT文档中编辑" },
};

// The Tab key's way through the page.
const char *const kTabOrder[] = {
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

// A single-line value as the settings file keeps it: the reader drops blanks
// and tabs around a value, so they are not saved either.
QString withoutEndBlanks(const QString &text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A box's text as a data file holds it: every line break as CR LF.
QString fileText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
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

SettingsPage::SettingsPage(Console &console, QObject *parent)
    : QObject(parent)
    , m_console(console)
{
    build();

    connect(m_console.window().pictureBox(names::kCoverScreen), &PictureBox::doubleClicked, this,
            &SettingsPage::open);
    auto onClick = [this](const char *name, void (SettingsPage::*handler)()) {
        connect(button(name), &QPushButton::clicked, this, handler);
    };
    onClick(names::kCloseSettingsButton, &SettingsPage::close);
    onClick(names::kSaveBasicButton, &SettingsPage::saveBasicSettings);
    onClick(names::kSaveContestantsButton, &SettingsPage::saveContestants);
    onClick(names::kSaveBankButton, &SettingsPage::saveQuestionBank);
    onClick(names::kOpenContestantsButton, &SettingsPage::openContestantsDocument);
    onClick(names::kOpenBankButton, &SettingsPage::openBankDocument);

    qApp->installEventFilter(this);
}

void SettingsPage::build()
{
    MainWindow &window = m_console.window();

    // Created after the console's panels, so it stands in front of them.
    m_page = new PictureBox(window.control(names::kLeftFrame));
    m_page->setObjectName(names::kSettingsPage);
    m_page->setGeometry(0, 0, MainWindow::kHalfWidth, MainWindow::kHeight);
    // The page colour under the picture: the page covers the console even
    // where the picture leaves it bare.
    m_page->setAutoFillBackground(true);
    setColours(m_page, QPalette::Window, kPageColour, QPalette::WindowText, Qt::black);
    m_page->setPictureResource(QStringLiteral(":/builtin/settings.jpg"));
    m_page->hide();
    window.registerControl(m_page);

    QList<QWidget *> created;
    for (const ControlDesign &row : kControls) {
        QWidget *parent = window.control(QString::fromUtf8(row.parent));
        Q_ASSERT(parent);
        const QString text = QString::fromUtf8(row.text);
        QWidget *w = nullptr;
        switch (row.kind) {
        case Kind::Button:
            w = new QPushButton(text, parent);
            useToolkitDefaults(w);
            break;
        case Kind::Group: {
            auto *group = new QGroupBox(text, parent);
            QFont font(QStringLiteral("微软雅黑"));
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
        case Kind::Label: {
            auto *label = new QLabel(text, parent);
            useToolkitDefaults(label);
            label->setWordWrap(false);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setAutoFillBackground(true);
            setColours(label, QPalette::Window, kPageColour, QPalette::WindowText, Qt::black);
            w = label;
            break;
        }
        case Kind::LineLeft:
        case Kind::LineCentred: {
            auto *edit = new QLineEdit(parent);
            useToolkitDefaults(edit);
            edit->setMaxLength(INT_MAX);
            edit->setAlignment(row.kind == Kind::LineCentred ? Qt::AlignCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
            setColours(edit, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
            w = edit;
            break;
        }
        case Kind::MultiLine: {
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
        case Kind::Separator: {
            auto *line = new ShapeBox(ShapeBox::Look::HorizontalLine, kSeparatorColour, parent);
            line->setAutoFillBackground(true);
            setColours(line, QPalette::Window, kPageColour, QPalette::WindowText, kSeparatorColour);
            w = line;
            break;
        }
        }
        w->setObjectName(QString::fromUtf8(row.name));
        w->setGeometry(row.x, row.y, row.w, row.h);
        window.registerControl(w);
        created << w;
    }
    // The rows of a parent run front to back: raising them from the last
    // one up leaves the first in front.
    for (auto it = created.crbegin(); it != created.crend(); ++it)
        (*it)->raise();

    for (std::size_t i = 1; i < std::size(kTabOrder); ++i)
        QWidget::setTabOrder(window.control(QString::fromUtf8(kTabOrder[i - 1])),
                             window.control(QString::fromUtf8(kTabOrder[i])));
}

QLineEdit *SettingsPage::lineEdit(const char *name) const
{
    return m_console.window().find<QLineEdit>(QString::fromUtf8(name));
}

QPlainTextEdit *SettingsPage::textBox(const char *name) const
{
    return m_console.window().find<QPlainTextEdit>(QString::fromUtf8(name));
}

QPushButton *SettingsPage::button(const char *name) const
{
    return m_console.window().find<QPushButton>(QString::fromUtf8(name));
}

// ------------------------------------------------------------ open, close

void SettingsPage::open()
{
    if (!m_page)
        return;
    button(names::kSaveBasicButton)->setText(kRestCaption);
    m_page->show();
    m_page->raise();
    lineEdit(kTabOrder[0])->setFocus(Qt::OtherFocusReason);
    for (const BasicSetting &row : kBasicSettings) {
        QLineEdit *edit = lineEdit(row.box);
        edit->setText(gbk::decode(m_console.setting(row.key)));
        edit->setCursorPosition(0); // a long value shows from its start
    }
    const ContestFiles files = m_console.files();
    fillFileBox(names::kRulesBox, files.rulesFile());
    fillFileBox(names::kContestantsBox, files.contestantsFile());
    fillFileBox(names::kBankBox, files.bankFile());
}

void SettingsPage::fillFileBox(const char *boxName, const std::filesystem::path &file)
{
    QPlainTextEdit *box = textBox(boxName);
    FileBoxOrigin origin;
    origin.bytes = readFileText(file);
    box->setPlainText(shown(origin.bytes));
    // What the box gives back, which need not be the text it was given.
    origin.shown = box->toPlainText();
    m_origins[boxName] = std::move(origin);
}

bool SettingsPage::edited(const char *boxName) const
{
    const auto it = m_origins.find(boxName);
    return it == m_origins.end() || textBox(boxName)->toPlainText() != it->second.shown;
}

void SettingsPage::close()
{
    if (m_page)
        m_page->hide();
}

bool SettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    if (!m_page || m_page->isHidden() || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != m_page->window())
        return false; // a message box or another window of its own
    const bool onPage = target == m_page || m_page->isAncestorOf(target);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (onPage)
        return false;
    // Nothing under the page takes the event, neither a console control nor
    // the frames that a key the page left unused passes on to. A key meant
    // for a control under the page also brings the focus back to the page.
    QWidget *focus = QApplication::focusWidget();
    if (event->type() == QEvent::KeyPress && !(focus && m_page->isAncestorOf(focus)))
        lineEdit(kTabOrder[0])->setFocus(Qt::OtherFocusReason);
    return true;
}

void SettingsPage::moveFocus(bool forward)
{
    const int count = int(std::size(kTabOrder));
    int at = -1;
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < count && focus; ++i)
        if (focus->objectName() == QString::fromUtf8(kTabOrder[i]))
            at = i;
    int next;
    if (at < 0)
        next = forward ? 0 : count - 1;
    else
        next = (at + (forward ? 1 : count - 1)) % count;
    m_console.window()
        .control(QString::fromUtf8(kTabOrder[next]))
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// ------------------------------------------------------------------ saves

std::optional<std::string> SettingsPage::fileBoxBytes(const char *boxName, const char *label)
{
    if (!edited(boxName))
        return m_origins.at(boxName).bytes;
    return fileBytes(textBox(boxName)->toPlainText(), label);
}

std::optional<std::string> SettingsPage::fileBytes(const QString &text, const char *label)
{
    std::optional<std::string> bytes = gbk::encode(fileText(text));
    if (!bytes)
        m_console.platform().messageBox(
            QStringLiteral("“%1”中有无法保存的字符（例如表情符号等 GBK 编码不能表示的字符），"
                           "请删除后再保存。本次未保存任何内容。")
                .arg(QString::fromUtf8(label)),
            kTitle);
    return bytes;
}

void SettingsPage::refuseLineBreak(const char *label)
{
    m_console.platform().messageBox(
        QStringLiteral("“%1”中有换行，设置文件的每一项只能是一行文字，无法保存到：\n%2\n"
                       "请删除换行后再保存。本次未保存任何内容。")
            .arg(QString::fromUtf8(label), nativePath(m_console.files().settingsFile())),
        kTitle);
}

void SettingsPage::reportWriteFailure(const std::filesystem::path &file, const QString &outcome)
{
    m_console.platform().messageBox(
        QStringLiteral(
            "保存失败！无法写入文件“%1”（文件可能为只读，或所在的文件夹不存在）：\n%2\n%3")
            .arg(displayPath(file.filename()), nativePath(file), outcome),
        kTitle);
}

void SettingsPage::catchUp(QPushButton *saveButton, void (Console::*routine)())
{
    saveButton->setText(kBusyCaption);
    saveButton->repaint(); // seen while the console works on the GUI thread
    (m_console.*routine)();
    saveButton->setText(kRestCaption);
    m_console.platform().messageBox(kSaved, kTitle);
}

void SettingsPage::saveBasicSettings()
{
    const ContestFiles files = m_console.files();

    // Everything is checked before anything is written.
    std::vector<IniKeyWrite> writes;
    for (const BasicSetting &row : kBasicSettings) {
        std::optional<std::string> value
            = fileBytes(withoutEndBlanks(lineEdit(row.box)->text()), row.label);
        if (!value)
            return;
        if (value->find_first_of("\r\n") != std::string::npos) {
            refuseLineBreak(row.label);
            return;
        }
        writes.push_back({ gbk::encodeKnown(QString::fromUtf8(row.key.section)),
                           gbk::encodeKnown(QString::fromUtf8(row.key.key)), std::move(*value) });
    }
    // The rules file is rewritten only when the box was edited, so an
    // untouched rules text keeps its bytes exactly.
    std::optional<std::string> rules;
    if (edited(names::kRulesBox)) {
        rules = fileBytes(textBox(names::kRulesBox)->toPlainText(), "比赛规则");
        if (!rules)
            return;
    }

    // The fourteen keys in one replacement of the file: all of them or none.
    if (!writeIniKeys(files.settingsFile(), writes)) {
        reportWriteFailure(files.settingsFile(), kSettingsUnchanged);
        return;
    }
    if (rules && !writeWholeFile(files.rulesFile(), *rules)) {
        reportWriteFailure(
            files.rulesFile(),
            QStringLiteral("以上基本设置已写入设置文件，比赛规则未能保存，数据未重新载入。"));
        return;
    }
    catchUp(button(names::kSaveBasicButton), &Console::loadContestData);
}

void SettingsPage::saveFileBox(const char *boxName, const char *boxLabel,
                               const std::filesystem::path &file, const char *buttonName,
                               void (Console::*refresh)())
{
    const std::optional<std::string> bytes = fileBoxBytes(boxName, boxLabel);
    if (!bytes)
        return;
    if (!writeWholeFile(file, *bytes)) {
        reportWriteFailure(file, kFileUnchanged);
        return;
    }
    catchUp(button(buttonName), refresh);
}

void SettingsPage::saveContestants()
{
    saveFileBox(names::kContestantsBox, "选手设置", m_console.files().contestantsFile(),
                names::kSaveContestantsButton, &Console::refreshContestantList);
}

void SettingsPage::saveQuestionBank()
{
    // The group list is refilled from the bank lines in memory; the saved
    // bank takes effect at the next full load.
    saveFileBox(names::kBankBox, "题库维护", m_console.files().bankFile(), names::kSaveBankButton,
                &Console::refreshQuestionGroups);
}

// ------------------------------------------------------------------ opens

void SettingsPage::openDocument(const std::filesystem::path &file, bool maximised)
{
    if (!m_console.platform().openDocument(QDir::fromNativeSeparators(displayPath(file)),
                                           maximised))
        m_console.platform().messageBox(
            QStringLiteral("无法打开文件“%1”（文件可能不存在，或系统中没有打开它的程序）。"
                           "文件位于：\n%2")
                .arg(displayPath(file.filename()), nativePath(file)),
            kTitle);
}

void SettingsPage::openContestantsDocument()
{
    openDocument(m_console.files().contestantsFile(), false);
}

void SettingsPage::openBankDocument()
{
    openDocument(m_console.files().bankFile(), true);
}

} // namespace orlenza

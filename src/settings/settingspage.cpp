#include "settings/settingspage.h"

#include "console/console.h"
#include "console/mainwindow.h"
#include "model/contestfiles.h"
#include "model/fileio.h"
#include "model/inifile.h"
#include "model/settingkeys.h"
#include "platform/gbk.h"
#include "platform/platform.h"
#include "ui/controlbuilder.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/picturebox.h"
#include "ui/settingspagedesign.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace orlenza {

namespace {

const QString kSaved = QStringLiteral("保存成功！");
const QString kRestCaption = QStringLiteral("保存以上设置");
const QString kBusyCaption = QStringLiteral("正在更新数据，请稍候……");
const QString kFileUnchanged = QStringLiteral("文件未作任何改动，数据未更新。");
const QString kSettingsUnchanged
    = QStringLiteral("本次未保存任何内容：设置文件未作任何改动，数据未重新载入。");

// A box's text as a data file holds it: every line break as CR LF.
QString fileText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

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
}

void SettingsPage::build()
{
    MainWindow &window = m_console.window();

    // Created after the console's panels, so the page stands in front of them.
    ControlBuilder builder(window.controls(), window);
    QList<QWidget *> created;
    for (const SettingsControlDesign &row : settingsPageDesign()) {
        QWidget *w = builder.build(row);
        if (row.kind == SettingsControlKind::Page)
            m_page = static_cast<PictureBox *>(w);
        else
            created << w;
    }
    // The rows of a parent run front to back: raising them from the last
    // one up leaves the first in front.
    for (auto it = created.crbegin(); it != created.crend(); ++it)
        (*it)->raise();

    const auto tabOrder = settingsPageTabOrder();
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(window.control(tabOrder[i - 1]), window.control(tabOrder[i]));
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
    // While the page is shown, the console under it takes no input.
    qApp->installEventFilter(this);
    lineEdit(settingsPageTabOrder().front())->setFocus(Qt::OtherFocusReason);
    const SettingsSnapshot settings = m_console.readSettings();
    for (const BasicSetting &row : basicSettings()) {
        QLineEdit *edit = lineEdit(row.box);
        ValueOrigin origin;
        origin.bytes = settings.value(row.key);
        edit->setText(gbk::decode(origin.bytes));
        edit->setCursorPosition(0); // a long value shows from its start
        origin.shown = edit->text();
        m_valueOrigins[row.box] = std::move(origin);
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
    FileRead read = readWholeFile(file);
    origin.bytes = std::move(read.bytes);
    origin.readFault = read.fault;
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
    qApp->removeEventFilter(this);
    if (!m_page)
        return;
    m_page->hide();
    // The page lets go of the three files it shows: a large bank would stay
    // in memory twice (the box's text and the bytes it came from) until the
    // next opening, which reads the files again anyway and then held the
    // old texts and the new ones at once.
    for (const char *name : { names::kRulesBox, names::kContestantsBox, names::kBankBox })
        textBox(name)->clear();
    m_origins.clear();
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
        lineEdit(settingsPageTabOrder().front())->setFocus(Qt::OtherFocusReason);
    return true;
}

void SettingsPage::moveFocus(bool forward)
{
    const auto tabOrder = settingsPageTabOrder();
    const int count = int(tabOrder.size());
    int at = -1;
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < count && focus; ++i)
        if (focus->objectName() == QString::fromUtf8(tabOrder[std::size_t(i)]))
            at = i;
    int next;
    if (at < 0)
        next = forward ? 0 : count - 1;
    else
        next = (at + (forward ? 1 : count - 1)) % count;
    m_console.window()
        .control(tabOrder[std::size_t(next)])
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// ------------------------------------------------------------------ saves

std::optional<std::string> SettingsPage::fileBoxBytes(const char *boxName, const char *label,
                                                      const std::filesystem::path &file)
{
    const auto origin = m_origins.find(boxName);
    if (origin != m_origins.end()) {
        // A file that is not there may be created; one that is there but
        // could not be read would lose what the box never showed.
        const FileFault fault = origin->second.readFault;
        if (fault != FileFault::None && fault != FileFault::FileMissing
            && fault != FileFault::FolderMissing) {
            m_console.platform().messageBox(
                QStringLiteral("保存失败！设置页打开时无法读取文件“%1”（%2），框中显示的不是"
                               "它的内容。为免丢失文件中原有的内容，本次未保存，该文件保持原样，"
                               "未作任何改动：\n%3\n请排除问题后关闭并重新打开设置页，再保存。")
                    .arg(displayPath(file.filename()), fileFaultText(fault, FileStep::Read),
                         nativePath(file)),
                kMessageTitle);
            return std::nullopt;
        }
        if (!edited(boxName))
            return origin->second.bytes;
    }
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
            kMessageTitle);
    return bytes;
}

void SettingsPage::refuseLineBreak(const char *label)
{
    m_console.platform().messageBox(
        QStringLiteral("“%1”中有换行，设置文件的每一项只能是一行文字，无法保存到：\n%2\n"
                       "请删除换行后再保存。本次未保存任何内容。")
            .arg(QString::fromUtf8(label), nativePath(m_console.files().settingsFile())),
        kMessageTitle);
}

void SettingsPage::reportFileFailure(const std::filesystem::path &file, const FileWrite &failure,
                                     const QString &outcome)
{
    const QString text = failure.step == FileStep::Read
        ? QStringLiteral(
            "保存失败！无法读取文件“%1”（%2），为免丢失其中的内容，没有改写它：\n%3\n%4")
        : QStringLiteral("保存失败！无法写入文件“%1”（%2）：\n%3\n%4");
    m_console.platform().messageBox(text.arg(displayPath(file.filename()),
                                             fileFaultText(failure.fault, failure.step),
                                             nativePath(file), outcome),
                                    kMessageTitle);
}

void SettingsPage::catchUp(QPushButton *saveButton, void (Console::*routine)())
{
    saveButton->setText(kBusyCaption);
    saveButton->repaint(); // seen while the console works on the GUI thread
    (m_console.*routine)();
    saveButton->setText(kRestCaption);
    m_console.platform().messageBox(kSaved, kMessageTitle);
}

void SettingsPage::saveBasicSettings()
{
    const ContestFiles files = m_console.files();

    // Everything is checked before anything is written.
    std::vector<IniKeyWrite> writes;
    for (const BasicSetting &row : basicSettings()) {
        const QString text = lineEdit(row.box)->text();
        const auto origin = m_valueOrigins.find(row.box);
        std::optional<std::string> value
            = origin != m_valueOrigins.end() && text == origin->second.shown
            ? std::optional(origin->second.bytes)
            : fileBytes(text, row.label);
        if (!value)
            return;
        // The reader drops blanks and tabs around a value, so they are not
        // saved either (they are single bytes, never part of a GBK character).
        *value = std::string(iniTrimmed(*value));
        if (value->find_first_of("\r\n") != std::string::npos) {
            refuseLineBreak(row.label);
            return;
        }
        SettingKeyBytes key = settingKeyBytes(row.key);
        writes.push_back({ std::move(key.section), std::move(key.key), std::move(*value) });
    }
    // The rules file is rewritten only when the box was edited, so an
    // untouched rules text keeps its bytes exactly.
    std::optional<std::string> rules;
    if (edited(names::kRulesBox)) {
        rules = fileBoxBytes(names::kRulesBox, "比赛规则", files.rulesFile());
        if (!rules)
            return;
    }

    // The fourteen keys in one replacement of the file: all of them or none.
    if (const FileWrite written = writeIniKeys(files.settingsFile(), writes); !written) {
        reportFileFailure(files.settingsFile(), written, kSettingsUnchanged);
        return;
    }
    if (rules) {
        if (const FileWrite written = writeWholeFile(files.rulesFile(), *rules); !written) {
            reportFileFailure(
                files.rulesFile(), written,
                QStringLiteral("以上基本设置已写入设置文件，比赛规则未能保存，数据未重新载入。"));
            return;
        }
    }
    catchUp(button(names::kSaveBasicButton), &Console::loadContestData);
}

void SettingsPage::saveFileBox(const char *boxName, const char *boxLabel,
                               const std::filesystem::path &file, const char *buttonName,
                               void (Console::*refresh)())
{
    const std::optional<std::string> bytes = fileBoxBytes(boxName, boxLabel, file);
    if (!bytes)
        return;
    if (const FileWrite written = writeWholeFile(file, *bytes); !written) {
        reportFileFailure(file, written, kFileUnchanged);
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
            kMessageTitle);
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

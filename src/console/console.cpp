#include "console.h"

#include "canvas.h"
#include "fileio.h"
#include "gbk.h"
#include "inifile.h"
#include "listbox.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "platform.h"
#include "questionpool.h"
#include "rankinggeometry.h"
#include "scoreline.h"
#include "textutil.h"
#include "transparentlabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <set>

namespace orlenza {

namespace {

const QString kDrawCaption = QStringLiteral("随机抽题");
const QString kExhaustedCaption = QStringLiteral("题已抽完");
const QString kTitle = QStringLiteral("提示");

// A data text for display: GBK decoded, CR LF line breaks as line breaks.
QString shown(const std::string &gbkText)
{
    QString text = gbk::decode(gbkText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString decimal(std::int64_t value)
{
    return QString::number(value);
}

std::filesystem::path toPath(const QString &text)
{
    return pathFromUtf8(text.toStdString());
}

QString displayPath(const std::filesystem::path &path)
{
    const std::u8string utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8.data()), qsizetype(utf8.size()));
}

} // namespace

Console::Console(MainWindow &window, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_platform(platform)
    , m_state(createContestState())
{
    connectHandlers();
}

Console::~Console()
{
    releaseContestState(m_state);
}

ContestFiles Console::files() const
{
    return ContestFiles(toPath(m_platform.programDirectory()));
}

std::string Console::setting(const char *section, const char *key) const
{
    const std::string s = gbk::encodeKnown(QString::fromUtf8(section));
    const std::string k = gbk::encodeKnown(QString::fromUtf8(key));
    // Within one load the file is read once; elsewhere at every reading.
    return m_settingsText ? iniValue(*m_settingsText, s, k)
                          : readIniKey(files().settingsFile(), s, k);
}

void Console::connectHandlers()
{
    auto onClick = [this](const char *name, void (Console::*handler)()) {
        if (QPushButton *b = m_window.button(QString::fromUtf8(name)))
            connect(b, &QPushButton::clicked, this, handler);
    };
    onClick("按钮14", &Console::addClicked);
    onClick("按钮17", &Console::deductClicked);
    onClick("按钮15", &Console::confirmClicked);
    onClick("按钮13", &Console::manualScoreClicked);
    onClick("按钮比赛封面", &Console::coverClicked);
    onClick("按钮3", &Console::rulesClicked);
    onClick("按钮4", &Console::overviewClicked);
    onClick("按钮8", &Console::scoresClicked);
    onClick("按钮5", &Console::answerScreenClicked);
    onClick("按钮2", &Console::riskValuesClicked);
    onClick("按钮6", &Console::coverLockClicked);
    onClick("按钮19", &Console::drawClicked);
    onClick("按钮18", &Console::toggleAnswerClicked);
    onClick("按钮11", &Console::startTimerClicked);
    onClick("按钮12", &Console::pauseTimerClicked);
    onClick("按钮9", &Console::rankingClicked);
    if (QPushButton *b = m_window.button(QStringLiteral("按钮10")))
        connect(b, &QPushButton::clicked, this, [this] { customScreenClicked(1); });
    if (QPushButton *b = m_window.button(QStringLiteral("按钮7")))
        connect(b, &QPushButton::clicked, this, [this] { customScreenClicked(2); });
    if (QLineEdit *box = m_window.lineEdit(QStringLiteral("编辑框分数")))
        connect(box, &QLineEdit::textChanged, this, &Console::fitScoreBox);
    if (ListBox *l = m_window.listBox(QStringLiteral("列表框选手")))
        connect(l, &ListBox::itemSelected, this, &Console::contestantSelected);
    if (ListBox *l = m_window.listBox(QStringLiteral("列表框题组")))
        connect(l, &ListBox::itemSelected, this, &Console::groupSelected);
    connect(m_window.countdownTimer(), &QTimer::timeout, this, &Console::timerTicked);
}

// ---------------------------------------------------------------- start-up

void Console::startUp()
{
    m_window.layoutScreens();
    m_window.raisePair(QStringLiteral("图片框比赛封面"));
    loadContestData();
    m_window.listBox(QStringLiteral("列表框选手"))->setSelection(0);
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(1);
    showCurrentContestant();
}

void Console::loadContestData()
{
    const ContestFiles f = files();
    // The settings file is read once for the whole load.
    m_settingsText = readFileText(f.settingsFile());
    // 1, 2: the contest name and the organiser on both covers.
    m_window.setPairText(QStringLiteral("透明标签比赛名称"),
                         shown(setting("比赛信息", "比赛名称")));
    m_window.setPairFontSize(QStringLiteral("透明标签比赛名称"),
                             textToInt(setting("字号", "主标题字号")));
    m_window.setPairText(QStringLiteral("透明标签主办单位"),
                         shown(setting("比赛信息", "主办单位")));
    m_window.setPairFontSize(QStringLiteral("透明标签主办单位"),
                             textToInt(setting("字号", "副标题字号")));
    // 3, 4: the skin folder and the bar width.
    m_state.skinPath = ContestFiles::skinSubPath(gbk::toUtf8(setting("比赛信息", "界面风格")));
    m_state.barWidth = textToInt(setting("柱宽", "柱宽"));
    // 5: the three risk values.
    for (const char *n : { "1", "2", "3" }) {
        const QString key = QStringLiteral("分值") + QLatin1String(n);
        m_window.setPairText(QStringLiteral("风险题分值") + QLatin1String(n),
                             shown(setting("风险题分值", key.toUtf8().constData())));
    }
    // 6: the eight skin pictures, each on both halves.
    static const struct
    {
        const char *file;
        const char *box;
    } skin[] = {
        { "比赛封面.jpg", "图片框比赛封面" }, { "比赛规则.jpg", "图片框比赛规则" },
        { "选手一览.jpg", "图片框选手一览" }, { "分数底图.jpg", "图片框分数底图" },
        { "答题背景.jpg", "图片框答题界面" }, { "问题背景.jpg", "图片框问题背景" },
        { "答案背景.jpg", "图片框答案背景" }, { "排名背景.jpg", "图片框排名界面" },
    };
    for (const auto &row : skin)
        m_window.setPairPicture(QString::fromUtf8(row.box),
                                readFileText(f.skinPicture(m_state.skinPath, row.file)));
    // 7: the rules text.
    m_window.setPairText(QStringLiteral("透明标签比赛规则"), shown(readFileText(f.rulesFile())));
    m_window.setPairFontSize(QStringLiteral("透明标签比赛规则"),
                             textToInt(setting("字号", "比赛规则字号")));
    // 8: question and answer sizes.
    m_window.setPairFontSize(QStringLiteral("透明标签问题"),
                             textToInt(setting("字号", "问题字号")));
    m_window.setPairFontSize(QStringLiteral("透明标签答案"),
                             textToInt(setting("字号", "答案字号")));
    // 9: the custom-screen captions, as written ("&" doubled, so that the
    // button shows it instead of taking it as a shortcut mark).
    auto caption = [this](const char *key) {
        return shown(setting("自定义按钮名称", key)).replace(QLatin1Char('&'), QLatin1String("&&"));
    };
    m_window.button(QStringLiteral("按钮10"))->setText(caption("自定义按钮1"));
    m_window.button(QStringLiteral("按钮7"))->setText(caption("自定义按钮2"));
    // 10-13.
    m_state.barLabelFontSize = textToInt(setting("字号", "柱下字号"));
    m_state.currentContestantIndex = 1;
    m_settingsText.reset();
    m_state.bankLines = splitRecordLines(readFileText(f.bankFile()));
    // 13, 14: the refill reads the contestants file into contestantLines.
    refreshContestantList();
    // The current contestant is the highlighted one, so that the highlight,
    // the labels and the scoring never name different contestants.
    const int highlighted = m_window.listBox(QStringLiteral("列表框选手"))->selection();
    m_state.currentContestantIndex = highlighted >= 0 ? highlighted + 1 : 1;
    dropMovedScoreChange();
}

// ------------------------------------------------------------ contestants

void Console::refreshContestantList()
{
    ListBox *list = m_window.listBox(QStringLiteral("列表框选手"));
    const int remembered = list->selection();
    m_state.contestantLines = splitRecordLines(readFileText(files().contestantsFile()));
    QStringList items;
    items.reserve(qsizetype(m_state.contestantLines.size()));
    for (const std::string &line : m_state.contestantLines) {
        const TextList fields = splitFields(line);
        items << shown(fieldAt(fields, 1)) + QStringLiteral("号 ") + shown(fieldAt(fields, 2))
                + QLatin1Char(' ') + shown(fieldAt(fields, 5)) + QStringLiteral("分");
    }
    list->setItemTexts(items);
    list->setSelection(remembered);
}

void Console::showCurrentContestant()
{
    m_state.contestantLines = splitRecordLines(readFileText(files().contestantsFile()));
    const std::int32_t index = m_state.currentContestantIndex;
    // An index that is not a line of the file leaves the current contestant
    // and every label as they are.
    if (index < 1 || std::size_t(index) > m_state.contestantLines.size())
        return;
    m_state.contestantFields = splitFields(m_state.contestantLines[std::size_t(index) - 1]);
    const TextList &fields = m_state.contestantFields;
    const bool sameContestant = m_state.contestantNumber == fieldAt(fields, 1)
        && m_state.contestantName == fieldAt(fields, 2)
        && m_state.contestantUnit == fieldAt(fields, 3)
        && m_state.contestantPhoto == fieldAt(fields, 4);
    if (!sameContestant)
        m_state.scoreChangePending = false; // a prepared change belongs to the one before
    m_state.contestantNumber = fieldAt(fields, 1);
    m_state.contestantName = fieldAt(fields, 2);
    m_state.contestantUnit = fieldAt(fields, 3);
    m_state.contestantPhoto = fieldAt(fields, 4);
    m_state.contestantScore = textToInt(fieldAt(fields, 5));

    m_window.lineEdit(QStringLiteral("编辑框分数"))->setText(decimal(m_state.contestantScore));
    m_window.setPairText(QStringLiteral("透明标签选手得分"), decimal(m_state.contestantScore));
    // The photo name comes from the data file; a name that would reach
    // outside the photo folder gives no picture.
    const std::filesystem::path photo = files().photoFile(gbk::toUtf8(m_state.contestantPhoto));
    m_window.setPairPicture(QStringLiteral("图片框选手照片"),
                            photo.empty() ? std::string() : readFileText(photo));
    const QString number = shown(m_state.contestantNumber);
    m_window.setPairText(QStringLiteral("透明标签选手序号"), number);
    m_window.setPairText(QStringLiteral("透明标签选手序号1"), number + QStringLiteral("号选手"));
    m_window.setPairText(QStringLiteral("透明标签选手姓名"), shown(m_state.contestantName));
    m_window.setPairText(QStringLiteral("透明标签选手姓名1"), shown(m_state.contestantName));
    m_window.setPairText(QStringLiteral("透明标签选手单位"), shown(m_state.contestantUnit));
    m_window.setPairText(QStringLiteral("透明标签选手得分1"), decimal(m_state.contestantScore));
}

void Console::contestantSelected(int position)
{
    m_window.control(QStringLiteral("透明标签问题"))->hide();
    m_window.control(QStringLiteral("图片框答案背景"))->hide();
    m_window.control(QStringLiteral("右透明标签问题"))->hide();
    m_window.control(QStringLiteral("右图片框答案背景"))->hide();
    m_state.currentContestantIndex = position + 1;
    dropMovedScoreChange();
    showCurrentContestant();
}

// ---------------------------------------------------------------- scoring

void Console::showScore(std::int32_t score, bool includeScoreBox)
{
    if (includeScoreBox)
        m_window.lineEdit(QStringLiteral("编辑框分数"))->setText(decimal(score));
    for (const char *name :
         { "透明标签选手得分1", "透明标签选手得分", "右透明标签选手得分1", "右透明标签选手得分" })
        m_window.label(QString::fromUtf8(name))->setText(decimal(score));
}

void Console::fitScoreBox()
{
    QLineEdit *box = m_window.lineEdit(QStringLiteral("编辑框分数"));
    static const char *const designSize = "designPixelSize";
    if (!box->property(designSize).isValid())
        box->setProperty(designSize, box->font().pixelSize());
    const int design = box->property(designSize).toInt();
    if (design <= 0)
        return;
    // The width the line edit gives its text: inside the frame, its text
    // margins and its own margin of 2 pixels on each side.
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    const int available
        = box->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 2 * 2 - 1;
    QFont font = box->font();
    int px = design;
    for (; px > 8; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(box->text()) <= available)
            break;
    }
    font.setPixelSize(px);
    if (box->font().pixelSize() != px)
        box->setFont(font);
}

std::string Console::currentContestantLine(std::int32_t score) const
{
    return composeContestantLine(m_state.contestantNumber, m_state.contestantName,
                                 m_state.contestantUnit, m_state.contestantPhoto, score);
}

void Console::prepareScoreChange(std::int32_t mode, QChar sign)
{
    m_state.oldContestantLine = currentContestantLine(m_state.contestantScore);
    m_window.lineEdit(QStringLiteral("编辑框分数"))
        ->setText(decimal(m_state.contestantScore) + sign + decimal(m_state.questionPoints));
    m_state.scoreMode = mode;
    m_state.scoreChangePending = true;
    m_state.scoreChangeIndex = m_state.currentContestantIndex;
}

void Console::dropMovedScoreChange()
{
    // Lines of one contestant can be equal in all but the score, so the
    // fields cannot tell which line a change was made for: the position does.
    if (m_state.currentContestantIndex != m_state.scoreChangeIndex)
        m_state.scoreChangePending = false;
}

void Console::addClicked()
{
    prepareScoreChange(1, QLatin1Char('+'));
}

void Console::deductClicked()
{
    prepareScoreChange(0, QLatin1Char('-'));
}

void Console::confirmClicked()
{
    // A prepared change is applied once: a further confirmation, or one after
    // another position was made current or the score was typed, does nothing.
    dropMovedScoreChange();
    if (!m_state.scoreChangePending)
        return;
    m_state.scoreChangePending = false;
    m_state.contestantScore
        = applyPoints(m_state.contestantScore, m_state.questionPoints, m_state.scoreMode == 1);
    showScore(m_state.contestantScore, true);
    m_state.newContestantLine = currentContestantLine(m_state.contestantScore);
    writeBackScore();
}

void Console::manualScoreClicked()
{
    const QString typed = m_window.lineEdit(QStringLiteral("编辑框分数"))->text();
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!integer.match(typed).hasMatch()) {
        m_platform.messageBox(
            QStringLiteral("请在分数框中输入一个整数分数（例如 120 或 -5），分数未作修改。"),
            kTitle);
        return;
    }
    m_state.scoreChangePending = false;
    m_state.oldContestantLine = currentContestantLine(m_state.contestantScore);
    m_state.contestantScore = textToInt(typed.trimmed().toStdString());
    showScore(m_state.contestantScore, false);
    m_state.newContestantLine = currentContestantLine(m_state.contestantScore);
    writeBackScore();
}

QString Console::scoreFileFailure(const QString &why) const
{
    return QStringLiteral("分数未保存！") + why + QStringLiteral("\n文件：")
        + displayPath(files().contestantsFile());
}

namespace {

// Why the contestants file could not be read, as the operator can check it.
QString unreadableReason(const std::filesystem::path &file)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return QStringLiteral("选手文件不存在，无法读取。");
    if (std::filesystem::is_directory(status))
        return QStringLiteral("选手文件的位置是一个文件夹，无法读取。");
    return QStringLiteral("无法读取选手文件（没有读取权限或读取出错）。");
}

// Why the contestants file could not be replaced.
QString unwritableReason(const std::filesystem::path &file)
{
    std::error_code ec;
    const std::filesystem::perms perms = std::filesystem::status(file, ec).permissions();
    if (!ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        return QStringLiteral("选手文件为只读，无法写入。");
    return QStringLiteral("无法写入选手文件（文件或所在文件夹不可写，或磁盘已满）。");
}

// What was found in place of the noted line, with its line number.
QString missingLineReason(const MissingLine &found, const QString &contestant)
{
    const QString line
        = QStringLiteral("选手文件第 %1 行%2的记录").arg(found.lineNumber).arg(contestant);
    const QString score = shown(found.scoreText);
    switch (found.kind) {
    case LineMismatch::Removed:
        return QStringLiteral("选手文件中已没有%1的记录（可能已在程序外或设置页中被修改）。")
            .arg(contestant);
    case LineMismatch::Changed:
        return line
            + QStringLiteral("已被改动（文件中的分数为 %1，可能已在程序外或设置页中被修改）。")
                  .arg(score);
    case LineMismatch::NotFiveFields:
        return line
            + QStringLiteral("不是五个要素（应为 序号#姓名#单位#照片#分数），这样的行不会被改写。");
    case LineMismatch::ScoreNotPlain:
        return line
            + QStringLiteral("中的分数“%1”不是普通的整数写法（不能有前导零、正号或空格，"
                             "须在 -2147483648 到 2147483647 之间），这样的行不会被改写。")
                  .arg(score);
    case LineMismatch::None:
        break;
    }
    return QStringLiteral("选手文件中找不到%1原来的记录。").arg(contestant);
}

} // namespace

void Console::writeBackScore()
{
    const ContestFiles f = files();
    const std::filesystem::path file = f.contestantsFile();
    const std::int32_t scoreBefore = textToInt(lineField(m_state.oldContestantLine, 5));
    const FileRead read = readWholeFile(file);
    QString failure;
    if (!read.ok) {
        failure = scoreFileFailure(unreadableReason(file));
    } else {
        m_state.contestantsFileText = read.bytes;
        ScoreReplacement replacement;
        if (oldLineIsCurrentContestant(m_state.oldContestantLine, m_state.contestantNumber,
                                       m_state.contestantName, m_state.contestantUnit,
                                       m_state.contestantPhoto))
            replacement = replaceContestantLine(
                m_state.contestantsFileText, m_state.oldContestantLine, m_state.newContestantLine);
        if (replacement.replaced == 0) {
            const QString contestant = shown(m_state.contestantNumber) + QStringLiteral("号选手")
                + shown(m_state.contestantName);
            failure = scoreFileFailure(missingLineReason(
                classifyMissingLine(m_state.contestantsFileText, m_state.oldContestantLine,
                                    std::size_t(std::max(m_state.currentContestantIndex, 0))),
                contestant));
        } else if (!writeWholeFile(file, replacement.text)) {
            failure = scoreFileFailure(unwritableReason(file));
        }
        m_state.contestantsFileText.clear();
    }
    refreshContestantList();

    // Show the score that the file now holds for the contestant: the line at
    // the current position while it is still theirs (one contestant may stand
    // in the file twice, with different scores), else their first line; when
    // the file has no line of theirs, the score from before the change.
    std::optional<std::int32_t> inFile;
    const std::int32_t index = m_state.currentContestantIndex;
    if (index >= 1 && std::size_t(index) <= m_state.contestantLines.size())
        inFile
            = scoreInFile(m_state.contestantLines[std::size_t(index) - 1], m_state.contestantNumber,
                          m_state.contestantName, m_state.contestantUnit, m_state.contestantPhoto);
    if (!inFile)
        inFile
            = scoreInFile(readFileText(f.contestantsFile()), m_state.contestantNumber,
                          m_state.contestantName, m_state.contestantUnit, m_state.contestantPhoto);
    const std::int32_t held
        = inFile ? *inFile : (failure.isEmpty() ? m_state.contestantScore : scoreBefore);
    // The score box too: a typed score is shown as saved (a huge number as
    // the limit it became), a failed one as the file still holds it.
    m_state.contestantScore = held;
    showScore(held, true);
    if (!failure.isEmpty())
        m_platform.messageBox(failure, kTitle);
}

// ------------------------------------------------------- screen selection

void Console::coverClicked()
{
    m_window.raisePair(QStringLiteral("图片框比赛封面"));
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(1);
}

void Console::rulesClicked()
{
    m_window.raisePair(QStringLiteral("图片框比赛规则"));
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(1);
}

void Console::overviewClicked()
{
    m_window.raiseAudienceThenMonitor(QStringLiteral("图片框选手一览"));
    showCurrentContestant();
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(0);
    m_window.setPairVisible(QStringLiteral("图片框分数底图"), false);
    const QString name = m_window.label(QStringLiteral("透明标签比赛名称"))->text();
    m_window.setPairText(QStringLiteral("透明标签题头标题"), name);
}

void Console::scoresClicked()
{
    overviewClicked();
    m_window.setPairVisible(QStringLiteral("图片框分数底图"), true);
}

void Console::answerScreenClicked()
{
    m_window.setPairVisible(QStringLiteral("图片框选择分值"), false);
    refreshQuestionGroups();
    const QString name = m_window.label(QStringLiteral("透明标签比赛名称"))->text();
    m_window.setPairText(QStringLiteral("透明标签题头标题1"), name);
    m_window.setQuestionControlsDisabled(0);
    m_window.setContestantListDisabled(0);
    applyDrawButtonRule();
    m_window.raisePair(QStringLiteral("图片框答题界面"));
    for (const char *name :
         { "图片框答案背景", "右图片框答案背景", "透明标签问题", "右透明标签问题" })
        m_window.control(QString::fromUtf8(name))->hide();
    for (const char *name :
         { "透明标签当前题目分值", "透明标签当前题目限时", "透明标签当前题目题组",
           "透明标签当前题目题型", "右透明标签当前题目分值", "右透明标签当前题目限时",
           "右透明标签当前题目题组", "右透明标签当前题目题型" })
        m_window.control(QString::fromUtf8(name))->hide();
}

void Console::riskValuesClicked()
{
    m_window.setQuestionControlsDisabled(0);
    m_window.setContestantListDisabled(0);
    // Each copy flips from its own state.
    for (const char *name : { "图片框选择分值", "右图片框选择分值" }) {
        QWidget *box = m_window.control(QString::fromUtf8(name));
        box->setVisible(box->isHidden());
    }
    m_window.raisePair(QStringLiteral("图片框选择分值"));
    applyDrawButtonRule();
}

void Console::customScreenClicked(int n)
{
    const QString box = QStringLiteral("图片框自定义界面") + QString::number(n);
    m_window.raisePair(box);
    m_window.setPairPicture(box, readFileText(files().customPicture(n)));
}

void Console::setDrawButtonFromPool()
{
    QPushButton *draw = m_window.button(QStringLiteral("按钮19"));
    const bool empty = m_state.questionPool.empty();
    draw->setText(empty ? kExhaustedCaption : kDrawCaption);
    draw->setEnabled(!empty);
}

void Console::applyDrawButtonRule()
{
    QPushButton *draw = m_window.button(QStringLiteral("按钮19"));
    if (m_state.bankLines.empty()
        || (!m_state.chosenGroup.empty() && m_state.questionPool.empty())) {
        draw->setText(kExhaustedCaption);
        draw->setEnabled(false);
    }
}

// ------------------------------------------------------------- cover lock

void Console::coverLockClicked()
{
    QWidget *overlay = m_window.control(QStringLiteral("外形框锁定右屏"));
    overlay->setVisible(overlay->isHidden());
    overlay->move(MainWindow::kHalfWidth, 0);
    PictureBox *cover = m_window.pictureBox(QStringLiteral("右图片框比赛封面1"));
    cover->move(0, 0);
    cover->setPictureBytes(readFileText(files().skinPicture(m_state.skinPath, "比赛封面.jpg")));
    TransparentLabel *name = m_window.label(QStringLiteral("右透明标签比赛名称1"));
    name->setText(shown(setting("比赛信息", "比赛名称")));
    name->setFontPixelSize(MainWindow::audienceFontSize(textToInt(setting("字号", "主标题字号"))));
    TransparentLabel *organiser = m_window.label(QStringLiteral("右透明标签主办单位1"));
    organiser->setText(shown(setting("比赛信息", "主办单位")));
    organiser->setFontPixelSize(
        MainWindow::audienceFontSize(textToInt(setting("字号", "副标题字号"))));
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(1);
}

// ---------------------------------------------------------- question groups

namespace {

// The group name of a list item, as the bytes of the bank.
std::string itemBytes(const QListWidgetItem *item)
{
    const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

void Console::refreshQuestionGroups()
{
    ListBox *list = m_window.listBox(QStringLiteral("列表框题组"));
    const int remembered = list->selection();
    list->clear();
    // Distinct names in first-occurrence order, compared byte for byte.
    const TextList groups = removeDuplicates(groupItems(m_state.bankLines));
    for (const std::string &group : groups) {
        auto *item = new QListWidgetItem(shown(group));
        item->setData(Qt::UserRole, QByteArray(group.data(), qsizetype(group.size())));
        list->addItem(item);
    }
    // The names are distinct already (thinned before they became items, which
    // keeps a large bank quick); the list's own pass keeps the rule in one place.
    removeDuplicateItems(*list);
    list->setSelection(remembered);
}

void Console::removeDuplicateItems(ListBox &list)
{
    // An item's text is what is compared: the group's bank bytes where the
    // refill attached them (byte for byte, as the pool matches), else the
    // item's own text. The tag keeps the two kinds of key apart.
    auto key = [](const QListWidgetItem *item) {
        if (item->data(Qt::UserRole).isValid())
            return std::string(1, 'b') + itemBytes(item);
        const QByteArray text = item->text().toUtf8();
        return std::string(1, 't') + std::string(text.constData(), std::size_t(text.size()));
    };
    std::set<std::string> seen;
    const int n = list.count();
    int removed = 0;
    for (int i = 1; i <= n; ++i) {
        const int p = i - 1 - removed;
        if (!seen.insert(key(list.item(p))).second) {
            delete list.takeItem(p);
            ++removed;
        }
    }
}

void Console::groupSelected(int position)
{
    ListBox *list = m_window.listBox(QStringLiteral("列表框题组"));
    const QListWidgetItem *item = list->item(position);
    if (!item)
        return;
    m_state.chosenGroup = itemBytes(item);
    m_state.questionPool = buildPool(m_state.bankLines, m_state.chosenGroup);
    setDrawButtonFromPool();
}

// ------------------------------------------------------------------ draw

void Console::paintNow(const QString &name)
{
    if (QWidget *w = m_window.control(name))
        w->repaint();
}

void Console::drawClicked()
{
    static const char *const details[] = { "透明标签当前题目分值", "透明标签当前题目限时",
                                           "透明标签当前题目题组", "透明标签当前题目题型" };
    for (const QString &prefix : { QString(), QStringLiteral("右") }) {
        m_window.control(prefix + QStringLiteral("透明标签问题"))->show();
        m_window.control(prefix + QStringLiteral("图片框答案背景"))->hide();
        for (const char *d : details)
            m_window.control(prefix + QString::fromUtf8(d))->show();
    }
    m_platform.reseedRandom();
    const int r = m_platform.randomInteger(
        1, int(qMin<std::size_t>(m_state.questionPool.size(), std::size_t(INT_MAX))));
    if (m_state.chosenGroup.empty()) {
        m_platform.messageBox(QStringLiteral("请先选择分组再抽题！"), kTitle);
        // The pauses hold back the repaint of what the closed box covered:
        // repaint the window now, or the box's picture stays through the flash.
        m_window.repaint();
        ListBox *list = m_window.listBox(QStringLiteral("列表框题组"));
        const QColor colours[] = { QColor(0xFF, 0, 0), Qt::white, QColor(0xFF, 0, 0), Qt::white };
        for (int i = 0; i < 4; ++i) {
            list->setBackgroundColour(colours[i]);
            if (i < 3) {
                // Painted before the pause, so the colour is seen while it lasts.
                list->repaint();
                m_platform.pause(400);
            }
        }
        return;
    }
    if (r < 1 || std::size_t(r) > m_state.questionPool.size())
        return; // an empty pool: nothing to draw (the button is disabled then)
    m_state.questionFields = splitFields(m_state.questionPool[std::size_t(r) - 1]);
    const TextList &q = m_state.questionFields;
    m_state.questionNumber = fieldAt(q, 1);
    m_state.questionKind = fieldAt(q, 2);
    m_state.questionType = fieldAt(q, 3);
    m_state.questionGroup = fieldAt(q, 4);
    m_state.questionPoints = textToInt(fieldAt(q, 5));
    m_state.remainingSeconds = textToInt(fieldAt(q, 6));
    m_state.questionText = fieldAt(q, 7);
    m_state.answerText = fieldAt(q, 8);
    m_window.countdownTimer()->stop();
    m_window.setPairText(QStringLiteral("透明标签问题"), shown(m_state.questionText));
    m_window.setPairText(QStringLiteral("透明标签答案"), shown(m_state.answerText));
    m_window.setPairText(QStringLiteral("透明标签当前题目题型"), shown(m_state.questionType));
    m_window.setPairText(QStringLiteral("透明标签当前题目题组"), shown(m_state.questionGroup));
    m_window.setPairText(QStringLiteral("透明标签当前题目限时"), decimal(m_state.remainingSeconds));
    m_window.setPairText(QStringLiteral("透明标签当前题目分值"), decimal(m_state.questionPoints));
    m_state.questionPool.erase(m_state.questionPool.begin() + (r - 1));
    // The drawn question leaves the bank lines in memory: the last line of
    // the same number in the same group (banks often number each group's
    // questions from 1).
    removeDrawnLine(m_state.bankLines, m_state.questionNumber, m_state.questionGroup);
    setDrawButtonFromPool();
}

// ------------------------------------------------- answer and countdown

void Console::toggleAnswerClicked()
{
    static const std::string objective = "\xBF\xCD\xB9\xDB\xCC\xE2"; // 客观题 in GBK
    const bool isObjective = m_state.questionKind == objective;
    for (const char *name : { "透明标签答案", "右透明标签答案" }) {
        TransparentLabel *answer = m_window.label(QString::fromUtf8(name));
        if (isObjective) {
            answer->setSwitches(true, false, true);
        } else {
            answer->setCenteredHorizontally(false);
            answer->setCenteredVertically(true);
        }
    }
    for (const char *name : { "图片框答案背景", "右图片框答案背景" }) {
        QWidget *box = m_window.control(QString::fromUtf8(name));
        box->setVisible(box->isHidden());
    }
}

void Console::startTimerClicked()
{
    QTimer *timer = m_window.countdownTimer();
    // Already running at this period: keep its schedule.
    if (!timer->isActive() || timer->interval() != 1000)
        timer->start(1000);
}

void Console::pauseTimerClicked()
{
    m_window.countdownTimer()->stop();
}

void Console::timerTicked()
{
    m_state.remainingSeconds = clampToInt32(std::int64_t(m_state.remainingSeconds) - 1);
    const QString seconds = decimal(m_state.remainingSeconds);
    m_window.setPairText(QStringLiteral("透明标签当前题目限时"), seconds);
    const QString monitor = QStringLiteral("透明标签当前题目限时");
    const QString audience = QStringLiteral("右透明标签当前题目限时");
    if (m_state.remainingSeconds >= 1 && m_state.remainingSeconds <= 5) {
        m_platform.playSound(displayPath(files().noticeSound()));
        for (const QColor &colour : { QColor(Qt::black), QColor(0xFF, 0, 0) }) {
            m_window.label(monitor)->setTextColour(colour);
            m_window.label(audience)->setTextColour(colour);
            paintNow(monitor);
            paintNow(audience);
            m_platform.pause(200);
        }
    } else if (m_state.remainingSeconds == 0) {
        m_window.countdownTimer()->stop();
        m_platform.playSound(displayPath(files().stopSound()));
    }
}

// --------------------------------------------------------------- ranking

void Console::rankingClicked()
{
    m_window.raisePair(QStringLiteral("图片框排名界面"));
    m_window.setQuestionControlsDisabled(1);
    m_window.setContestantListDisabled(1);
    Canvas *bars[]
        = { m_window.canvas(QStringLiteral("画板1")), m_window.canvas(QStringLiteral("右画板1")) };
    Canvas *strips[]
        = { m_window.canvas(QStringLiteral("画板2")), m_window.canvas(QStringLiteral("右画板2")) };
    Canvas *all[] = { bars[0], bars[1], strips[0], strips[1] };
    // The chart is all a matter of these inputs: when the canvases show the
    // chart of the same ones, with nothing drawn since, it stands there already.
    std::string inputs
        = std::to_string(m_state.barWidth) + '|' + std::to_string(m_state.barLabelFontSize);
    for (const std::string &line : m_state.contestantLines)
        (inputs += '\n') += line;
    if (std::all_of(std::begin(all), std::end(all),
                    [&](const Canvas *c) { return c->showsScene(inputs); }))
        return;
    const RankingChart chart
        = computeRankingChart(m_state.contestantLines, m_state.barWidth, m_state.barLabelFontSize);
    const QColor barColour(255, 51, 0);
    // Each canvas gets a whole new picture: old bars and scores must not stay
    // in the room's view. A canvas paints again only where the picture
    // changes, and bars only where no later bar covers them.
    for (Canvas *c : all)
        c->beginScene();
    for (Canvas *c : bars) {
        QPen pen(barColour);
        pen.setWidth(0);
        c->setPen(pen);
        c->setBrush(QBrush(barColour));
    }
    auto textFont = [](int px) {
        QFont f(QStringLiteral("微软雅黑"));
        f.setBold(true);
        f.setPixelSize(qBound(1, px, TransparentLabel::kMaxFontPixels));
        return f;
    };
    // The fonts and the text colour are the same for every bar: set once.
    bars[0]->setTextFont(textFont(chart.monitorScoreFontPx));
    bars[1]->setTextFont(textFont(chart.audienceScoreFontPx));
    strips[0]->setTextFont(textFont(chart.monitorLabelFontPx));
    strips[1]->setTextFont(textFont(chart.audienceLabelFontPx));
    for (Canvas *c : all)
        c->setTextColour(Qt::white);
    for (const ChartBar &bar : chart.bars) {
        bars[0]->drawRectangle(bar.monitor.left, bar.monitor.top, bar.monitor.right,
                               bar.monitor.bottom);
        bars[1]->drawRectangle(bar.audience.left, bar.audience.top, bar.audience.right,
                               bar.audience.bottom);
        const QString score = shown(bar.scoreText);
        bars[0]->drawText(bar.monitor.left, bar.monitor.top, score);
        bars[1]->drawText(bar.audience.left, bar.audience.top, score);
        const QString number = shown(bar.numberText);
        const QString name = shown(bar.nameText);
        strips[0]->drawText(bar.monitor.left, monitorNumberLabelY, number);
        strips[0]->drawText(bar.monitor.left, monitorNameLabelY, name);
        strips[1]->drawText(bar.audience.left, audienceNumberLabelY, number);
        strips[1]->drawText(bar.audience.left, audienceNameLabelY, name);
    }
    for (Canvas *c : all)
        c->endScene(inputs);
}

} // namespace orlenza

#include "console/contestantdesk.h"

#include "console/consolecontext.h"
#include "console/mainwindow.h"
#include "model/conteststate.h"
#include "model/fileio.h"
#include "model/records.h"
#include "model/scoreline.h"
#include "model/textutil.h"
#include "platform/gbk.h"
#include "platform/platform.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/listbox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace orlenza {

ContestantDesk::ContestantDesk(ConsoleContext &context)
    : m_context(context)
    , m_state(context.state)
    , m_window(context.window)
    , m_platform(context.platform)
{
}

void ContestantDesk::refreshContestantList()
{
    ListBox *list = m_window.listBox(names::kContestantList);
    int highlight = list->selection();
    const FileRead read = readWholeFile(m_context.files().contestantsFile());
    TextList lines = splitRecordLines(read.bytes);
    // A file that could not be read says nothing of where the current
    // contestant stands: they stay current, so that a score prepared for
    // them is saved once the operator has mended the file.
    if (read.ok && hasCurrentContestant()) {
        // The file may have changed since it was last read (lines added or
        // removed above the current contestant): the current contestant
        // stays the one the labels show, found again by their line and
        // highlighted where it stands now; gone from the file, nobody is
        // highlighted and nothing of the file is theirs.
        const std::size_t at = findContestantAgain(
            m_state.contestantLines, std::size_t(std::max(m_state.currentContestantIndex, 0)),
            lines, m_state.contestantNumber, m_state.contestantName, m_state.contestantUnit,
            m_state.contestantPhoto);
        m_state.currentContestantIndex = std::int32_t(at);
        highlight = int(at) - 1;
    }
    m_state.contestantLines = std::move(lines);
    QStringList items;
    items.reserve(qsizetype(m_state.contestantLines.size()));
    for (const std::string &line : m_state.contestantLines) {
        const TextList fields = splitFields(line);
        items << shown(fieldAt(fields, ContestantField::Number)) + QStringLiteral("号 ")
                + shown(fieldAt(fields, ContestantField::Name)) + QLatin1Char(' ')
                + shown(fieldAt(fields, ContestantField::Score)) + QStringLiteral("分");
    }
    list->setItemTexts(items);
    list->setSelection(highlight);
}

bool ContestantDesk::hasCurrentContestant() const
{
    return !m_state.contestantFields.empty();
}

void ContestantDesk::showCurrentContestant()
{
    m_state.contestantLines = splitRecordLines(readFileText(m_context.files().contestantsFile()));
    const std::int32_t index = m_state.currentContestantIndex;
    // An index that is not a line of the file leaves the current contestant
    // and every label as they are.
    if (index < 1 || std::size_t(index) > m_state.contestantLines.size())
        return;
    m_state.contestantFields = splitFields(m_state.contestantLines[std::size_t(index) - 1]);
    const TextList &fields = m_state.contestantFields;
    const bool sameContestant = m_state.contestantNumber == fieldAt(fields, ContestantField::Number)
        && m_state.contestantName == fieldAt(fields, ContestantField::Name)
        && m_state.contestantUnit == fieldAt(fields, ContestantField::Unit)
        && m_state.contestantPhoto == fieldAt(fields, ContestantField::Photo);
    if (!sameContestant)
        m_state.pendingScoreChangeFor.reset(); // a prepared change belongs to the one before
    m_state.contestantNumber = fieldAt(fields, ContestantField::Number);
    m_state.contestantName = fieldAt(fields, ContestantField::Name);
    m_state.contestantUnit = fieldAt(fields, ContestantField::Unit);
    m_state.contestantPhoto = fieldAt(fields, ContestantField::Photo);
    m_state.contestantScore = textToInt(fieldAt(fields, ContestantField::Score));

    m_window.lineEdit(names::kScoreBox)->setText(decimal(m_state.contestantScore));
    m_window.setPairText(names::kScoreLabel, decimal(m_state.contestantScore));
    // The photo name comes from the data file; a name that would reach
    // outside the photo folder gives no picture.
    const std::filesystem::path photo
        = m_context.files().photoFile(gbk::toUtf8(m_state.contestantPhoto));
    m_window.setPairPicture(names::kPhoto, photo.empty() ? std::string() : readFileText(photo));
    const QString number = shown(m_state.contestantNumber);
    m_window.setPairText(names::kNumberLabel, number);
    m_window.setPairText(names::kAnswerNumberLabel, number + QStringLiteral("号选手"));
    m_window.setPairText(names::kNameLabel, shown(m_state.contestantName));
    m_window.setPairText(names::kAnswerNameLabel, shown(m_state.contestantName));
    m_window.setPairText(names::kUnitLabel, shown(m_state.contestantUnit));
    m_window.setPairText(names::kAnswerScoreLabel, decimal(m_state.contestantScore));
}

void ContestantDesk::contestantSelected(int position)
{
    m_window.setPairVisible(names::kQuestionLabel, false);
    m_window.setPairVisible(names::kAnswerBackground, false);
    m_state.currentContestantIndex = position + 1;
    dropMovedScoreChange();
    showCurrentContestant();
}

void ContestantDesk::showScore(std::int32_t score)
{
    m_window.lineEdit(names::kScoreBox)->setText(decimal(score));
    m_window.setPairText(names::kAnswerScoreLabel, decimal(score));
    m_window.setPairText(names::kScoreLabel, decimal(score));
}

void ContestantDesk::fitScoreBox()
{
    QLineEdit *box = m_window.lineEdit(names::kScoreBox);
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

std::string ContestantDesk::currentContestantLine(std::int32_t score) const
{
    return composeContestantLine(m_state.contestantNumber, m_state.contestantName,
                                 m_state.contestantUnit, m_state.contestantPhoto, score);
}

void ContestantDesk::prepareScoreChange(ScoreMode mode, QChar sign)
{
    m_state.oldContestantLine = currentContestantLine(m_state.contestantScore);
    m_window.lineEdit(names::kScoreBox)
        ->setText(decimal(m_state.contestantScore) + sign + decimal(m_state.questionPoints));
    m_state.scoreMode = mode;
    m_state.pendingScoreChangeFor = m_state.currentContestantIndex;
}

void ContestantDesk::dropMovedScoreChange()
{
    // Lines of one contestant can be equal in all but the score, so the
    // fields cannot tell which line a change was made for: the position does.
    if (m_state.pendingScoreChangeFor != m_state.currentContestantIndex)
        m_state.pendingScoreChangeFor.reset();
}

void ContestantDesk::addClicked()
{
    prepareScoreChange(ScoreMode::Add, QLatin1Char('+'));
}

void ContestantDesk::deductClicked()
{
    prepareScoreChange(ScoreMode::Deduct, QLatin1Char('-'));
}

void ContestantDesk::confirmClicked()
{
    // A prepared change is applied once it is in the file: a further
    // confirmation, or one after another position was made current or the
    // score was typed, does nothing. A change the file could not take stays
    // prepared, so that a confirmation once the file is mended saves it.
    dropMovedScoreChange();
    if (!m_state.pendingScoreChangeFor)
        return;
    // The points go onto the score the change was prepared from, which is
    // what the file still holds after a failed write-back.
    const std::int32_t preparedFrom
        = textToInt(lineField(m_state.oldContestantLine, ContestantField::Score));
    m_state.contestantScore
        = applyPoints(preparedFrom, m_state.questionPoints, m_state.scoreMode == ScoreMode::Add);
    showScore(m_state.contestantScore);
    m_state.newContestantLine = currentContestantLine(m_state.contestantScore);
    if (writeBackScore())
        m_state.pendingScoreChangeFor.reset();
}

void ContestantDesk::manualScoreClicked()
{
    const QString typed = m_window.lineEdit(names::kScoreBox)->text();
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!integer.match(typed).hasMatch()) {
        m_platform.messageBox(
            QStringLiteral("请在分数框中输入一个整数分数（例如 120 或 -5），分数未作修改。"),
            kMessageTitle);
        return;
    }
    m_state.pendingScoreChangeFor.reset();
    m_state.oldContestantLine = currentContestantLine(m_state.contestantScore);
    m_state.contestantScore = textToInt(typed.trimmed().toStdString());
    showScore(m_state.contestantScore);
    m_state.newContestantLine = currentContestantLine(m_state.contestantScore);
    writeBackScore();
}

QString ContestantDesk::scoreFileFailure(std::int32_t score, const QString &why,
                                         FileFault fault) const
{
    // Nobody to name before anyone was shown (a file without contestants).
    const bool named = !m_state.contestantNumber.empty() || !m_state.contestantName.empty();
    QString text = QStringLiteral("分数未保存！")
        + (named ? QStringLiteral("%1号选手%2的新分数 %3 没有存入选手文件：")
                       .arg(shown(m_state.contestantNumber), shown(m_state.contestantName),
                            decimal(score))
                 : QString())
        + why;
    // A file that could not be read or written is the operator's to mend;
    // the score is then saved as the message says.
    if (fault != FileFault::None)
        text += m_state.pendingScoreChangeFor
            ? QStringLiteral("排除问题后再按一次“确认分数”即可保存。")
            : QStringLiteral("排除问题后请再次手动改分。");
    return text + QStringLiteral("\n文件：") + displayPath(m_context.files().contestantsFile());
}

namespace {

// A contestants file without a single contestant line.
const QString kNoContestants = QStringLiteral("选手文件中没有任何选手（文件是空的或只有空行），"
                                              "请先在设置页的“选手设置”中填写选手并保存。");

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

bool ContestantDesk::writeBackScore()
{
    const ContestFiles f = m_context.files();
    const std::filesystem::path file = f.contestantsFile();
    const std::int32_t scoreBefore
        = textToInt(lineField(m_state.oldContestantLine, ContestantField::Score));
    const std::int32_t wanted = m_state.contestantScore;
    const FileRead read = readWholeFile(file);
    QString failure;
    if (!read.ok) {
        failure = scoreFileFailure(wanted,
                                   QStringLiteral("无法读取选手文件（%1）。")
                                       .arg(fileFaultText(read.fault, FileStep::Read)),
                                   read.fault);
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
            failure = scoreFileFailure(
                wanted,
                splitRecordLines(m_state.contestantsFileText).empty()
                    ? kNoContestants
                    : missingLineReason(
                        classifyMissingLine(
                            m_state.contestantsFileText, m_state.oldContestantLine,
                            std::size_t(std::max(m_state.currentContestantIndex, 0))),
                        contestant),
                FileFault::None);
        } else if (const FileWrite written = writeWholeFile(file, replacement.text); !written) {
            failure = scoreFileFailure(wanted,
                                       QStringLiteral("无法写入选手文件（%1）。")
                                           .arg(fileFaultText(written.fault, FileStep::Write)),
                                       written.fault);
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
    // The refill has just read the file: its lines are the file's lines.
    for (std::size_t i = 0; !inFile && i < m_state.contestantLines.size(); ++i)
        inFile
            = scoreInFile(m_state.contestantLines[i], m_state.contestantNumber,
                          m_state.contestantName, m_state.contestantUnit, m_state.contestantPhoto);
    const std::int32_t held
        = inFile ? *inFile : (failure.isEmpty() ? m_state.contestantScore : scoreBefore);
    // The score box too: a typed score is shown as saved (a huge number as
    // the limit it became), a failed one as the file still holds it.
    m_state.contestantScore = held;
    showScore(held);
    if (!failure.isEmpty())
        m_platform.messageBox(failure, kMessageTitle);
    return failure.isEmpty();
}

} // namespace orlenza

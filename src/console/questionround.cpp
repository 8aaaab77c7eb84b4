#include "questionround.h"

#include "consolecontext.h"
#include "conteststate.h"
#include "controlnames.h"
#include "displaytext.h"
#include "listbox.h"
#include "mainwindow.h"
#include "platform.h"
#include "questionpool.h"
#include "records.h"
#include "textutil.h"
#include "transparentlabel.h"

#include <QPushButton>
#include <QTimer>

#include <climits>
#include <vector>

namespace orlenza {

namespace {

const QString kDrawCaption = QStringLiteral("随机抽题");
const QString kExhaustedCaption = QStringLiteral("题已抽完");

} // namespace

QuestionRound::QuestionRound(ConsoleContext &context)
    : m_context(context)
{
}

namespace {

// The group name of a list item, as the bytes of the bank.
std::string itemBytes(const QListWidgetItem *item)
{
    const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

void QuestionRound::refreshQuestionGroups()
{
    ListBox *list = m_context.window.listBox(names::kGroupList);
    const int remembered = list->selection();
    list->clear();
    // Distinct names in first-occurrence order, compared byte for byte.
    const TextList groups = removeDuplicates(groupItems(m_context.state.bankLines));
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

void QuestionRound::removeDuplicateItems(ListBox &list)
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
    TextList keys;
    keys.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        keys.push_back(key(list.item(i)));
    // The repeats go from the last to the first, so that the positions of
    // those still to go stay as they were.
    const std::vector<std::size_t> repeats = duplicatePositions(keys);
    for (auto it = repeats.crbegin(); it != repeats.crend(); ++it)
        delete list.takeItem(int(*it));
}

void QuestionRound::groupSelected(int position)
{
    ListBox *list = m_context.window.listBox(names::kGroupList);
    const QListWidgetItem *item = list->item(position);
    if (!item)
        return;
    m_context.state.chosenGroup = itemBytes(item);
    m_context.state.questionPool
        = buildPool(m_context.state.bankLines, m_context.state.chosenGroup);
    setDrawButtonFromPool();
}

void QuestionRound::paintNow(const QString &name)
{
    m_context.window.control(name)->repaint();
}

void QuestionRound::drawClicked()
{
    static const char *const details[]
        = { names::kPointsLabel, names::kTimeLabel, names::kGroupLabel, names::kTypeLabel };
    // The monitor copies, then the audience ones.
    for (const names::Copy copy : names::kBothCopies) {
        m_context.window.control(names::copyName(names::kQuestionLabel, copy))->show();
        m_context.window.control(names::copyName(names::kAnswerBackground, copy))->hide();
        for (const char *d : details)
            m_context.window.control(names::copyName(d, copy))->show();
    }
    m_context.platform.reseedRandom();
    const int r = m_context.platform.randomInteger(
        1, int(qMin<std::size_t>(m_context.state.questionPool.size(), std::size_t(INT_MAX))));
    if (m_context.state.chosenGroup.empty()) {
        m_context.platform.messageBox(QStringLiteral("请先选择分组再抽题！"), kMessageTitle);
        // The pauses hold back the repaint of what the closed box covered:
        // repaint the window now, or the box's picture stays through the flash.
        m_context.window.repaint();
        ListBox *list = m_context.window.listBox(names::kGroupList);
        const QColor colours[] = { QColor(0xFF, 0, 0), Qt::white, QColor(0xFF, 0, 0), Qt::white };
        for (int i = 0; i < 4; ++i) {
            list->setBackgroundColour(colours[i]);
            if (i < 3) {
                // Painted before the pause, so the colour is seen while it lasts.
                list->repaint();
                m_context.platform.pause(400);
            }
        }
        return;
    }
    if (r < 1 || std::size_t(r) > m_context.state.questionPool.size())
        return; // an empty pool: nothing to draw (the button is disabled then)
    m_context.state.questionFields = splitFields(m_context.state.questionPool[std::size_t(r) - 1]);
    const TextList &q = m_context.state.questionFields;
    m_context.state.questionNumber = fieldAt(q, QuestionField::Number);
    m_context.state.questionKind = fieldAt(q, QuestionField::Kind);
    m_context.state.questionType = fieldAt(q, QuestionField::Type);
    m_context.state.questionGroup = fieldAt(q, QuestionField::Group);
    m_context.state.questionPoints = textToInt(fieldAt(q, QuestionField::Points));
    m_context.state.remainingSeconds = textToInt(fieldAt(q, QuestionField::TimeLimit));
    m_context.state.questionText = fieldAt(q, QuestionField::Question);
    m_context.state.answerText = fieldAt(q, QuestionField::Answer);
    m_context.window.countdownTimer()->stop();
    m_context.window.setPairText(names::kQuestionLabel, shown(m_context.state.questionText));
    m_context.window.setPairText(names::kAnswerLabel, shown(m_context.state.answerText));
    m_context.window.setPairText(names::kTypeLabel, shown(m_context.state.questionType));
    m_context.window.setPairText(names::kGroupLabel, shown(m_context.state.questionGroup));
    m_context.window.setPairText(names::kTimeLabel, decimal(m_context.state.remainingSeconds));
    m_context.window.setPairText(names::kPointsLabel, decimal(m_context.state.questionPoints));
    m_context.state.questionPool.erase(m_context.state.questionPool.begin() + (r - 1));
    // The drawn question leaves the bank lines in memory: the last line of
    // the same number in the same group (banks often number each group's
    // questions from 1).
    removeDrawnLine(m_context.state.bankLines, m_context.state.questionNumber,
                    m_context.state.questionGroup);
    setDrawButtonFromPool();
}

void QuestionRound::toggleAnswerClicked()
{
    static const std::string objective = "\xBF\xCD\xB9\xDB\xCC\xE2"; // 客观题 in GBK
    const bool isObjective = m_context.state.questionKind == objective;
    for (const QString &name :
         { QString(names::kAnswerLabel), names::audience(names::kAnswerLabel) }) {
        TransparentLabel *answer = m_context.window.label(name);
        if (isObjective) {
            answer->setSwitches(
                { .centredHorizontally = true, .centredVertically = false, .wordWrap = true });
        } else {
            answer->setCenteredHorizontally(false);
            answer->setCenteredVertically(true);
        }
    }
    for (const QString &name :
         { QString(names::kAnswerBackground), names::audience(names::kAnswerBackground) }) {
        QWidget *box = m_context.window.control(name);
        box->setVisible(box->isHidden());
    }
}

void QuestionRound::startTimerClicked()
{
    QTimer *timer = m_context.window.countdownTimer();
    // Already running at this period: keep its schedule.
    if (!timer->isActive() || timer->interval() != 1000)
        timer->start(1000);
}

void QuestionRound::pauseTimerClicked()
{
    m_context.window.countdownTimer()->stop();
}

void QuestionRound::timerTicked()
{
    m_context.state.remainingSeconds
        = clampToInt32(std::int64_t(m_context.state.remainingSeconds) - 1);
    const QString seconds = decimal(m_context.state.remainingSeconds);
    m_context.window.setPairText(names::kTimeLabel, seconds);
    const QString monitor = names::kTimeLabel;
    const QString audience = names::audience(names::kTimeLabel);
    if (m_context.state.remainingSeconds >= 1 && m_context.state.remainingSeconds <= 5) {
        m_context.platform.playSound(displayPath(m_context.files().noticeSound()));
        for (const QColor &colour : { QColor(Qt::black), QColor(0xFF, 0, 0) }) {
            m_context.window.label(monitor)->setTextColour(colour);
            m_context.window.label(audience)->setTextColour(colour);
            paintNow(monitor);
            paintNow(audience);
            m_context.platform.pause(200);
        }
    } else if (m_context.state.remainingSeconds == 0) {
        m_context.window.countdownTimer()->stop();
        m_context.platform.playSound(displayPath(m_context.files().stopSound()));
    }
}

void QuestionRound::setDrawButtonFromPool()
{
    QPushButton *draw = m_context.window.button(names::kDrawButton);
    const bool empty = m_context.state.questionPool.empty();
    draw->setText(empty ? kExhaustedCaption : kDrawCaption);
    draw->setEnabled(!empty);
}

void QuestionRound::applyDrawButtonRule()
{
    QPushButton *draw = m_context.window.button(names::kDrawButton);
    if (m_context.state.bankLines.empty()
        || (!m_context.state.chosenGroup.empty() && m_context.state.questionPool.empty())) {
        draw->setText(kExhaustedCaption);
        draw->setEnabled(false);
    }
}

} // namespace orlenza

#include "console/questionround.h"

#include "console/consolecontext.h"
#include "console/mainwindow.h"
#include "model/conteststate.h"
#include "model/questionpool.h"
#include "model/records.h"
#include "model/textutil.h"
#include "platform/platform.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/listbox.h"
#include "ui/transparentlabel.h"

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
    , m_state(context.state)
    , m_window(context.window)
    , m_platform(context.platform)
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
    ListBox *list = m_window.listBox(names::kGroupList);
    const int remembered = list->selection();
    list->clear();
    // Distinct names in first-occurrence order, compared byte for byte.
    const TextList groups = removeDuplicates(groupItems(m_state.bankLines));
    for (const std::string &group : groups) {
        auto *item = new QListWidgetItem(shown(group));
        item->setData(Qt::UserRole, QByteArray(group.data(), qsizetype(group.size())));
        list->addItem(item);
    }
    // The names are distinct already: removeDuplicates thinned them before
    // they became items, which keeps a large bank quick. The refill's step
    // that thins the list box itself follows all the same; on these items it
    // finds nothing to remove.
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
    ListBox *list = m_window.listBox(names::kGroupList);
    const QListWidgetItem *item = list->item(position);
    if (!item)
        return;
    m_state.chosenGroup = itemBytes(item);
    m_state.questionPool = buildPool(m_state.bankLines, m_state.chosenGroup);
    setDrawButtonFromPool();
}

void QuestionRound::paintNow(const QString &name)
{
    m_window.control(name)->repaint();
}

void QuestionRound::drawClicked()
{
    static const char *const details[]
        = { names::kPointsLabel, names::kTimeLabel, names::kGroupLabel, names::kTypeLabel };
    m_window.setPairVisible(names::kQuestionLabel, true);
    m_window.setPairVisible(names::kAnswerBackground, false);
    for (const char *d : details)
        m_window.setPairVisible(d, true);
    m_platform.reseedRandom();
    const int r = m_platform.randomInteger(
        1, int(qMin<std::size_t>(m_state.questionPool.size(), std::size_t(INT_MAX))));
    if (m_state.chosenGroup.empty()) {
        m_platform.messageBox(QStringLiteral("请先选择分组再抽题！"), kMessageTitle);
        // The pauses hold back the repaint of what the closed box covered:
        // repaint the window now, or the box's picture stays through the flash.
        m_window.repaint();
        ListBox *list = m_window.listBox(names::kGroupList);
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
    m_state.questionNumber = fieldAt(q, QuestionField::Number);
    m_state.questionKind = fieldAt(q, QuestionField::Kind);
    m_state.questionType = fieldAt(q, QuestionField::Type);
    m_state.questionGroup = fieldAt(q, QuestionField::Group);
    m_state.questionPoints = textToInt(fieldAt(q, QuestionField::Points));
    m_state.remainingSeconds = textToInt(fieldAt(q, QuestionField::TimeLimit));
    m_state.questionText = fieldAt(q, QuestionField::Question);
    m_state.answerText = fieldAt(q, QuestionField::Answer);
    m_window.countdownTimer()->stop();
    m_window.setPairText(names::kQuestionLabel, shown(m_state.questionText));
    m_window.setPairText(names::kAnswerLabel, shown(m_state.answerText));
    m_window.setPairText(names::kTypeLabel, shown(m_state.questionType));
    m_window.setPairText(names::kGroupLabel, shown(m_state.questionGroup));
    m_window.setPairText(names::kTimeLabel, decimal(m_state.remainingSeconds));
    m_window.setPairText(names::kPointsLabel, decimal(m_state.questionPoints));
    m_state.questionPool.erase(m_state.questionPool.begin() + (r - 1));
    // The drawn question leaves the bank lines in memory: the last line of
    // the same number in the same group (banks often number each group's
    // questions from 1).
    removeDrawnLine(m_state.bankLines, m_state.questionNumber, m_state.questionGroup);
    setDrawButtonFromPool();
}

void QuestionRound::toggleAnswerClicked()
{
    static const std::string objective = "\xBF\xCD\xB9\xDB\xCC\xE2"; // 客观题 in GBK
    const bool isObjective = m_state.questionKind == objective;
    for (const QString &name :
         { QString(names::kAnswerLabel), names::audience(names::kAnswerLabel) }) {
        TransparentLabel *answer = m_window.label(name);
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
        QWidget *box = m_window.control(name);
        box->setVisible(box->isHidden());
    }
}

void QuestionRound::startTimerClicked()
{
    QTimer *timer = m_window.countdownTimer();
    // Already running at this period: keep its schedule.
    if (!timer->isActive() || timer->interval() != 1000)
        timer->start(1000);
}

void QuestionRound::pauseTimerClicked()
{
    m_window.countdownTimer()->stop();
}

void QuestionRound::timerTicked()
{
    m_state.remainingSeconds = clampToInt32(std::int64_t(m_state.remainingSeconds) - 1);
    const QString seconds = decimal(m_state.remainingSeconds);
    m_window.setPairText(names::kTimeLabel, seconds);
    const QString monitor = names::kTimeLabel;
    const QString audience = names::audience(names::kTimeLabel);
    if (m_state.remainingSeconds >= 1 && m_state.remainingSeconds <= 5) {
        m_platform.playSound(displayPath(m_context.files().noticeSound()));
        for (const QColor &colour : { QColor(Qt::black), QColor(0xFF, 0, 0) }) {
            m_window.label(monitor)->setTextColour(colour);
            m_window.label(audience)->setTextColour(colour);
            paintNow(monitor);
            paintNow(audience);
            m_platform.pause(200);
        }
    } else if (m_state.remainingSeconds == 0) {
        m_window.countdownTimer()->stop();
        m_platform.playSound(displayPath(m_context.files().stopSound()));
    }
}

void QuestionRound::setDrawButtonFromPool()
{
    QPushButton *draw = m_window.button(names::kDrawButton);
    const bool empty = m_state.questionPool.empty();
    draw->setText(empty ? kExhaustedCaption : kDrawCaption);
    draw->setEnabled(!empty);
}

void QuestionRound::applyDrawButtonRule()
{
    QPushButton *draw = m_window.button(names::kDrawButton);
    if (m_state.bankLines.empty()
        || (!m_state.chosenGroup.empty() && m_state.questionPool.empty())) {
        draw->setText(kExhaustedCaption);
        draw->setEnabled(false);
    }
}

} // namespace orlenza

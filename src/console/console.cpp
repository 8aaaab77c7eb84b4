#include "console/console.h"

#include "console/mainwindow.h"
#include "model/fileio.h"
#include "model/textutil.h"
#include "platform/gbk.h"
#include "platform/platform.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/listbox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace orlenza {

Console::Console(MainWindow &window, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_state(createContestState())
    , m_context { window, platform, m_state }
    , m_desk(m_context)
    , m_round(m_context)
    , m_screens(m_context, m_desk, m_round)
    , m_ranking(m_context)
{
    connectHandlers();
}

Console::~Console()
{
    releaseContestState(m_state);
}

void Console::connectHandlers()
{
    MainWindow &w = m_context.window;
    auto onClick = [this, &w](const char *name, void (Console::*handler)()) {
        connect(w.button(name), &QPushButton::clicked, this, handler);
    };
    onClick(names::kAddButton, &Console::addClicked);
    onClick(names::kDeductButton, &Console::deductClicked);
    onClick(names::kConfirmButton, &Console::confirmClicked);
    onClick(names::kManualScoreButton, &Console::manualScoreClicked);
    onClick(names::kCoverButton, &Console::coverClicked);
    onClick(names::kRulesButton, &Console::rulesClicked);
    onClick(names::kOverviewButton, &Console::overviewClicked);
    onClick(names::kScoresButton, &Console::scoresClicked);
    onClick(names::kAnswerScreenButton, &Console::answerScreenClicked);
    onClick(names::kRiskValuesButton, &Console::riskValuesClicked);
    onClick(names::kCoverLockButton, &Console::coverLockClicked);
    onClick(names::kDrawButton, &Console::drawClicked);
    onClick(names::kToggleAnswerButton, &Console::toggleAnswerClicked);
    onClick(names::kStartTimerButton, &Console::startTimerClicked);
    onClick(names::kPauseTimerButton, &Console::pauseTimerClicked);
    onClick(names::kRankingButton, &Console::rankingClicked);
    connect(w.button(names::kCustom1Button), &QPushButton::clicked, this,
            [this] { customScreenClicked(1); });
    connect(w.button(names::kCustom2Button), &QPushButton::clicked, this,
            [this] { customScreenClicked(2); });
    connect(w.lineEdit(names::kScoreBox), &QLineEdit::textChanged, this,
            [this] { m_desk.fitScoreBox(); });
    connect(w.listBox(names::kContestantList), &ListBox::itemSelected, this,
            &Console::contestantSelected);
    connect(w.listBox(names::kGroupList), &ListBox::itemSelected, this, &Console::groupSelected);
    connect(w.countdownTimer(), &QTimer::timeout, this, &Console::timerTicked);
}

void Console::startUp()
{
    MainWindow &w = m_context.window;
    w.layoutScreens();
    w.raisePair(names::kCoverScreen);
    loadContestData();
    w.listBox(names::kContestantList)->setSelection(0);
    w.setQuestionControlsDisabled(MainWindow::kDisable);
    w.setContestantListDisabled(MainWindow::kDisable);
    showCurrentContestant();
}

void Console::loadContestData()
{
    using namespace settingkeys;
    MainWindow &w = m_context.window;
    const ContestFiles f = files();
    // The settings file is read once for the whole load.
    const SettingsSnapshot settings = m_context.readSettings();
    auto value = [&settings](SettingKey key) { return settings.value(key); };
    auto number = [&settings](SettingKey key) { return textToInt(settings.value(key)); };

    // The contest name and the organiser on both covers.
    w.setPairText(names::kContestNameLabel, shown(value(kContestName)));
    w.setPairFontSize(names::kContestNameLabel, number(kTitleFontSize));
    w.setPairText(names::kOrganiserLabel, shown(value(kOrganiser)));
    w.setPairFontSize(names::kOrganiserLabel, number(kSubtitleFontSize));
    // The skin folder and the bar width.
    m_state.skinPath = ContestFiles::skinSubPath(gbk::toUtf8(value(kSkinStyle)));
    m_state.barWidth = number(kBarWidth);
    // The three risk values.
    const char *const riskLabels[]
        = { names::kRiskValue1Label, names::kRiskValue2Label, names::kRiskValue3Label };
    for (std::size_t i = 0; i < kRiskValues.size(); ++i)
        w.setPairText(riskLabels[i], shown(value(kRiskValues[i])));
    // The eight skin pictures, each on both halves.
    static const struct
    {
        const char *file;
        const char *box;
    } skin[] = {
        { kSkinCoverPicture, names::kCoverScreen },
        { "比赛规则.jpg", names::kRulesScreen },
        { "选手一览.jpg", names::kOverviewScreen },
        { "分数底图.jpg", names::kScorePlate },
        { "答题背景.jpg", names::kAnswerScreen },
        { "问题背景.jpg", names::kQuestionBackground },
        { "答案背景.jpg", names::kAnswerBackground },
        { "排名背景.jpg", names::kRankingScreen },
    };
    for (const auto &row : skin)
        w.setPairPicture(row.box, readFileText(f.skinPicture(m_state.skinPath, row.file)));
    // The rules text, and the sizes of the rules, the question and the answer.
    w.setPairText(names::kRulesLabel, shown(readFileText(f.rulesFile())));
    w.setPairFontSize(names::kRulesLabel, number(kRulesFontSize));
    w.setPairFontSize(names::kQuestionLabel, number(kQuestionFontSize));
    w.setPairFontSize(names::kAnswerLabel, number(kAnswerFontSize));
    // The custom-screen captions, as written ("&" doubled, so that the
    // button shows it instead of taking it as a shortcut mark).
    auto caption = [&](SettingKey key) {
        return shown(value(key)).replace(QLatin1Char('&'), QLatin1String("&&"));
    };
    w.button(names::kCustom1Button)->setText(caption(kCustomButton1));
    w.button(names::kCustom2Button)->setText(caption(kCustomButton2));
    // The countdown's two sounds, decoded now rather than at their first
    // playing.
    m_context.platform.preloadSound(displayPath(f.noticeSound()));
    m_context.platform.preloadSound(displayPath(f.stopSound()));
    // The chart's label size and the question bank.
    m_state.barLabelFontSize = number(kBarLabelFontSize);
    m_state.bankLines = splitRecordLines(readFileText(f.bankFile()));
    // The refill reads the contestants file into contestantLines and finds
    // the current contestant's line again, so that the highlight, the labels
    // and the scoring never name different contestants.
    refreshContestantList();
    // Before anyone has been shown (at start-up) the first line becomes the
    // current one, or the highlighted one.
    if (!m_desk.hasCurrentContestant()) {
        const int highlighted = w.listBox(names::kContestantList)->selection();
        m_state.currentContestantIndex = highlighted >= 0 ? highlighted + 1 : 1;
    }
    m_desk.dropMovedScoreChange();
}

void Console::rankingClicked()
{
    m_screens.rankingClicked();
    m_ranking.paintRanking();
}

} // namespace orlenza

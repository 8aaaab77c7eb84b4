/*
 * Answers the operator's screen buttons: a handler raises its screen on the monitor and audience
 * halves and, for the contest's own screens, sets which controls stay usable. ContestantDesk fills
 * in the current contestant, QuestionRound supplies the group list and the draw button's state,
 * and pictures and settings are read through the shared context. The cover lock works differently,
 * toggling an overlay on the audience half. Order matters inside several handlers, because a later
 * step overrides what an earlier one showed or enabled.
 */
#include "console/screenswitcher.h"

#include "console/consolecontext.h"
#include "console/contestantdesk.h"
#include "console/mainwindow.h"
#include "console/questionround.h"
#include "model/conteststate.h"
#include "model/fileio.h"
#include "model/textutil.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <iterator>

namespace orlenza {

ScreenSwitcher::ScreenSwitcher(ConsoleContext &context, ContestantDesk &desk, QuestionRound &round)
    : m_context(context)
    , m_state(context.state)
    , m_window(context.window)
    , m_desk(desk)
    , m_round(round)
{
}

void ScreenSwitcher::enableControls(Controls which)
{
    // The states nest: Both enables the question controls and the list, ContestantList the list
    // alone, so the question controls are never enabled without the list.
    m_window.setQuestionControlsDisabled(which == Controls::Both ? MainWindow::kEnable
                                                                 : MainWindow::kDisable);
    m_window.setContestantListDisabled(which == Controls::None ? MainWindow::kDisable
                                                               : MainWindow::kEnable);
}

void ScreenSwitcher::coverClicked()
{
    m_window.raisePair(names::kCoverScreen);
    enableControls(Controls::None);
}

void ScreenSwitcher::rulesClicked()
{
    m_window.raisePair(names::kRulesScreen);
    enableControls(Controls::None);
}

void ScreenSwitcher::overviewClicked()
{
    m_window.raiseAudienceThenMonitor(names::kOverviewScreen);
    m_desk.showCurrentContestant();
    enableControls(Controls::ContestantList);
    m_window.setPairVisible(names::kScorePlate, false);
    const QString name = m_window.label(names::kContestNameLabel)->text();
    m_window.setPairText(names::kOverviewHeader, name);
}

void ScreenSwitcher::scoresClicked()
{
    // Has to come first, since it hides the score plate that the next step shows.
    overviewClicked();
    m_window.setPairVisible(names::kScorePlate, true);
}

void ScreenSwitcher::answerScreenClicked()
{
    m_window.setPairVisible(names::kRiskValueBox, false);
    // Drawn questions leave bankLines, so the groups are worked out again at each opening.
    m_round.refreshQuestionGroups();
    const QString name = m_window.label(names::kContestNameLabel)->text();
    m_window.setPairText(names::kAnswerHeader, name);
    enableControls(Controls::Both);
    // This rule can disable the draw button but never enable it, so it runs after enableControls
    // to have the last word.
    m_round.applyDrawButtonRule();
    m_window.raisePair(names::kAnswerScreen);
    // The screen opens without a question: drawClicked shows the labels again, and
    // toggleAnswerClicked the answer background.
    for (const char *name : { names::kAnswerBackground, names::kQuestionLabel, names::kPointsLabel,
                              names::kTimeLabel, names::kGroupLabel, names::kTypeLabel })
        m_window.setPairVisible(name, false);
}

void ScreenSwitcher::riskValuesClicked()
{
    enableControls(Controls::Both);
    // Each copy flips from its own state.
    for (const QString &name :
         { QString(names::kRiskValueBox), names::audience(names::kRiskValueBox) }) {
        QWidget *box = m_window.control(name);
        // isHidden() tells the box's own state; isVisible() would also be false whenever a parent
        // is hidden, and the flip would go wrong.
        box->setVisible(box->isHidden());
    }
    m_window.raisePair(names::kRiskValueBox);
    m_round.applyDrawButtonRule();
}

void ScreenSwitcher::customScreenClicked(int n)
{
    static const char *const screens[] = { names::kCustomScreen1, names::kCustomScreen2 };
    if (n < 1 || n > int(std::size(screens)))
        return; // there are two custom screens
    // Screens count from 1 and the array from 0: n = 2 takes screens[1] and the picture file
    // numbered 2.
    const QString box = screens[n - 1];
    m_window.raisePair(box);
    // Read from disk at each click, so a replaced picture appears without a restart. An unreadable
    // file gives empty bytes.
    m_window.setPairPicture(box, readFileText(m_context.files().customPicture(n)));
}

void ScreenSwitcher::coverLockClicked()
{
    // Names and font sizes come fresh from the settings, whereas the cover picture below follows
    // the skinPath already held in the state.
    const SettingsSnapshot settings = m_context.readSettings();
    QWidget *overlay = m_window.control(names::kCoverLockOverlay);
    // One button locks and unlocks; the steps below run on both clicks.
    overlay->setVisible(overlay->isHidden());
    overlay->move(MainWindow::kHalfWidth, 0);
    PictureBox *cover = m_window.pictureBox(names::kLockedCover);
    cover->move(0, 0);
    cover->setPictureBytes(
        readFileText(m_context.files().skinPicture(m_state.skinPath, kSkinCoverPicture)));
    TransparentLabel *name = m_window.label(names::kLockedContestName);
    name->setText(shown(settings.value(settingkeys::kContestName)));
    name->setFontPixelSize(
        MainWindow::audienceFontSize(textToInt(settings.value(settingkeys::kTitleFontSize))));
    TransparentLabel *organiser = m_window.label(names::kLockedOrganiser);
    organiser->setText(shown(settings.value(settingkeys::kOrganiser)));
    organiser->setFontPixelSize(
        MainWindow::audienceFontSize(textToInt(settings.value(settingkeys::kSubtitleFontSize))));
    enableControls(Controls::None);
}

void ScreenSwitcher::rankingClicked()
{
    m_window.raisePair(names::kRankingScreen);
    enableControls(Controls::None);
}

} // namespace orlenza

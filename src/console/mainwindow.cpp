#include "console/mainwindow.h"

#include "ui/canvas.h"
#include "ui/consoledesign.h"
#include "ui/controlbuilder.h"
#include "ui/controlnames.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/screendesign.h"
#include "ui/transparentlabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <limits>

namespace orlenza {

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("主窗口"));
    setWindowTitle(QStringLiteral("Orlenza知识竞赛系统"));
    setGeometry(0, 0, 2 * kHalfWidth, kHeight);
    setFixedSize(2 * kHalfWidth, kHeight);
    buildConsole();
    buildScreens();
}

void MainWindow::registerFontSubstitutions()
{
    // Noto Sans CJK SC first: it has a real bold face, and the toolkit stops
    // emboldening a face without one at large sizes (score plate, numbers).
    // WenQuanYi Micro Hei, regular only, where Noto is not installed.
    QFont::insertSubstitutions(
        kScreenFace,
        { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Zen Hei"),
          QStringLiteral("AR PL UMing CN") });
}

void MainWindow::buildConsole()
{
    // Children are created back to front: the one created last stands in
    // front. In the window: 左屏框, then 右屏框, then the cover-lock overlay.
    ControlBuilder builder(m_controls, *this);
    for (const ConsoleControlDesign &row : consoleDesign())
        builder.build(row);

    // The countdown timer: stopped until "开始计时". It keeps its own
    // schedule, so pauses inside a tick do not push the later ticks back.
    m_timer = new QTimer(control(names::kScoringPanel));
    m_timer->setObjectName(names::kCountdownTimer);
    m_timer->setTimerType(Qt::PreciseTimer);

    const auto tabOrder = consoleTabOrder();
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(control(tabOrder[i - 1]), control(tabOrder[i]));
}

void MainWindow::buildScreens()
{
    // One table builds both copies of every screen control.
    ControlBuilder builder(m_controls, *this);
    for (const ScreenControlDesign &row : screenDesign()) {
        builder.build(row, names::Copy::Monitor);
        builder.build(row, names::Copy::Audience);
    }
    // The cover-lock overlay has an audience copy only.
    for (const ScreenControlDesign &row : coverLockDesign())
        builder.buildAudienceOnly(row);
}

PictureBox *MainWindow::pictureBox(const QString &name) const
{
    return find<PictureBox>(name);
}

TransparentLabel *MainWindow::label(const QString &name) const
{
    return find<TransparentLabel>(name);
}

Canvas *MainWindow::canvas(const QString &name) const
{
    return find<Canvas>(name);
}

QPushButton *MainWindow::button(const QString &name) const
{
    return find<QPushButton>(name);
}

ListBox *MainWindow::listBox(const QString &name) const
{
    return find<ListBox>(name);
}

QLineEdit *MainWindow::lineEdit(const QString &name) const
{
    return find<QLineEdit>(name);
}

void MainWindow::layoutScreens()
{
    auto moveTo = [this](const char *name, int x, int y) { control(name)->move(x, y); };
    moveTo(names::kLeftFrame, 0, 0);
    moveTo(names::kRightFrame, kHalfWidth, 0);
    moveTo(names::kMonitorFrame, 0, 0);
    moveTo(names::kSelectionPanel, 0, 600);
    moveTo(names::kQuestioningPanel, 800, 600);
    moveTo(names::kScoringPanel, 800, 0);
    static const char *const screens[]
        = { names::kCoverScreen,  names::kAnswerScreen,  names::kOverviewScreen,
            names::kRulesScreen,  names::kRankingScreen, names::kCustomScreen1,
            names::kCustomScreen2 };
    for (const char *screen : screens) {
        control(screen)->move(0, 0);
        control(names::audience(screen))->move(0, 0);
    }
    moveTo(names::kQuestionBackground, 203, 96);
    moveTo(names::kAnswerBackground, 203, 96);
}

void MainWindow::setQuestionControlsDisabled(int flag)
{
    const bool disabled = flag == kDisable;
    for (const char *name : { names::kStartTimerButton, names::kPauseTimerButton,
                              names::kToggleAnswerButton, names::kDrawButton, names::kGroupList })
        control(name)->setDisabled(disabled);
}

void MainWindow::setContestantListDisabled(int flag)
{
    control(names::kContestantList)->setDisabled(flag == kDisable);
}

int MainWindow::audienceFontSize(int size)
{
    const double scaled = std::trunc(double(size) * 1.28);
    if (scaled > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (scaled < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(scaled);
}

void MainWindow::setPairText(const QString &name, const QString &text)
{
    label(name)->setText(text);
    label(names::audience(name))->setText(text);
}

void MainWindow::setPairFontSize(const QString &name, int size)
{
    label(name)->setFontPixelSize(size);
    label(names::audience(name))->setFontPixelSize(audienceFontSize(size));
}

void MainWindow::setPairVisible(const QString &name, bool visible)
{
    control(name)->setVisible(visible);
    control(names::audience(name))->setVisible(visible);
}

void MainWindow::setPairPicture(const QString &name, const std::string &bytes)
{
    // One copy of the bytes, looked at once and held by both boxes; each
    // decodes it for its own size.
    PictureBox *monitor = pictureBox(name);
    monitor->setPictureBytes(bytes);
    pictureBox(names::audience(name))->setPictureAs(*monitor);
}

void MainWindow::raisePair(const QString &name)
{
    control(name)->raise();
    control(names::audience(name))->raise();
}

void MainWindow::raiseAudienceThenMonitor(const QString &name)
{
    control(names::audience(name))->raise();
    control(name)->raise();
}

} // namespace orlenza

#pragma once

#include "ui/controlregistry.h"

#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;
class QTimer;

namespace orlenza {

class Canvas;
class ListBox;
class PictureBox;
class TransparentLabel;

// The one window of the program: 2048x768 at 0,0 across the two displays,
// the operator console on the left half and the audience display on the
// right. It builds every frame, panel and screen control from the window
// design and finds any control by its design name in the registry it owns.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHalfWidth = 1024;
    static constexpr int kHeight = 768;

    explicit MainWindow(QWidget *parent = nullptr);

    // The screens ask for 微软雅黑; map it to the CJK faces installed here.
    static void registerFontSubstitutions();

    // The control with this design name (its objectName), and the same for
    // a control of a given kind; an unknown name or another kind is reported
    // (see ControlRegistry).
    QWidget *control(const QString &name) const { return m_controls.control(name); }
    template<typename T>
    T *find(const QString &name) const
    {
        return m_controls.find<T>(name);
    }
    // The registry of the window's controls, for a builder of controls made
    // elsewhere (the settings page).
    ControlRegistry &controls() { return m_controls; }

    PictureBox *pictureBox(const QString &name) const;
    TransparentLabel *label(const QString &name) const;
    Canvas *canvas(const QString &name) const;
    QPushButton *button(const QString &name) const;
    ListBox *listBox(const QString &name) const;
    QLineEdit *lineEdit(const QString &name) const;
    QTimer *countdownTimer() const { return m_timer; }

    // Puts the frames and panels in place and stacks every screen box at 0,0
    // of its frame, the monitor's question and answer backgrounds at 203,96.
    void layoutScreens();
    // 1 disables the group, any other value enables it.
    static constexpr int kDisable = 1;
    static constexpr int kEnable = 0;
    void setQuestionControlsDisabled(int flag);
    void setContestantListDisabled(int flag);

    // The audience copy's font size for a configured (monitor) size:
    // trunc(n x 1.28), computed in double precision.
    static int audienceFontSize(int size);

    // Display pairs: each call writes the monitor control, then its "右" copy.
    void setPairText(const QString &name, const QString &text);
    void setPairFontSize(const QString &name, int size);
    void setPairVisible(const QString &name, bool visible);
    void setPairPicture(const QString &name, const std::string &bytes);
    void raisePair(const QString &name);
    void raiseAudienceThenMonitor(const QString &name);

private:
    void buildConsole();
    void buildScreens();

    ControlRegistry m_controls;
    QTimer *m_timer = nullptr;
};

} // namespace orlenza

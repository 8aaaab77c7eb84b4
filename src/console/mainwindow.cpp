#include "mainwindow.h"

#include "canvas.h"
#include "controlnames.h"
#include "listbox.h"
#include "picturebox.h"
#include "screendesign.h"
#include "shapebox.h"
#include "transparentlabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <limits>

namespace orlenza {

namespace {

const QString kScreenFace = QStringLiteral("微软雅黑");

QFont pixelFont(int pixels, const QString &family = QString(), bool bold = false)
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The audience copy's name and its parent's name.
QString audienceName(const QString &monitorName)
{
    return names::audience(monitorName);
}

QString audienceParentName(const QString &monitorParent)
{
    if (monitorParent == QStringLiteral("监视外形框"))
        return QStringLiteral("右屏框");
    return audienceName(monitorParent);
}

} // namespace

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

template<typename T>
T *MainWindow::add(T *widget, const QString &name)
{
    widget->setObjectName(name);
    m_controls.insert(name, widget);
    return widget;
}

void MainWindow::registerControl(QWidget *widget)
{
    m_controls.insert(widget->objectName(), widget);
}

void MainWindow::buildConsole()
{
    // Children are created back to front: the one created last stands in
    // front. In the window: 左屏框, then 右屏框, then the cover-lock overlay.
    auto *left = add(new ShapeBox(ShapeBox::Look::Rectangle, Qt::black, this), "左屏框");
    left->setGeometry(0, 0, kHalfWidth, kHeight);
    auto *right = add(new ShapeBox(ShapeBox::Look::Rectangle, Qt::black, this), "右屏框");
    right->setGeometry(kHalfWidth, 0, kHalfWidth, kHeight);

    // In 左屏框, back to front: monitor, the three panels (the settings page,
    // built later, comes in front of them all).
    auto *monitor = add(new ShapeBox(ShapeBox::Look::Plain, Qt::black, left), "监视外形框");
    monitor->setGeometry(0, 0, 800, 600);
    auto *selection
        = add(new ShapeBox(ShapeBox::Look::Rectangle, Qt::black, left), "界面选择外形框");
    selection->setGeometry(0, 600, 800, 168);
    auto *questioning = add(new ShapeBox(ShapeBox::Look::Plain, Qt::black, left), "出题外形框");
    questioning->setGeometry(800, 600, 224, 168);
    questioning->setFrameStyle(QFrame::StyledPanel);
    auto *scoring = add(new ShapeBox(ShapeBox::Look::Plain, Qt::black, left), "打分外形框");
    scoring->setGeometry(800, 0, 224, 600);
    scoring->setFrameStyle(QFrame::StyledPanel);

    auto makeButton = [this](QWidget *parent, const char *name, const char *caption, QRect place,
                             int fontPx) {
        auto *b = add(new QPushButton(QString::fromUtf8(caption), parent), QString::fromUtf8(name));
        b->setGeometry(place);
        b->setFont(pixelFont(fontPx));
        return b;
    };

    // The screen-selection panel: two rows of five buttons.
    struct ButtonRow
    {
        const char *name;
        const char *caption;
        int x, y;
    };
    static const ButtonRow screenButtons[] = {
        { "按钮比赛封面", "比赛封面", 38, 32 }, { "按钮3", "比赛规则", 191, 32 },
        { "按钮4", "选手一览", 344, 32 },       { "按钮5", "答题界面", 497, 32 },
        { "按钮2", "选分界面", 650, 32 },       { "按钮6", "封面锁定", 38, 93 },
        { "按钮10", "自定义1", 191, 93 },       { "按钮7", "自定义2", 344, 93 },
        { "按钮8", "轮览得分", 497, 93 },       { "按钮9", "双击排名", 650, 93 },
    };
    QList<QWidget *> focusChain;
    for (const ButtonRow &row : screenButtons)
        focusChain << makeButton(selection, row.name, row.caption, QRect(row.x, row.y, 112, 48),
                                 20);

    // The questioning panel.
    static const ButtonRow questionButtons[] = {
        { "按钮19", "随机出题", 21, 29 },
        { "按钮18", "显隐答案", 123, 29 },
        { "按钮11", "开始计时", 21, 90 },
        { "按钮12", "暂停计时", 123, 90 },
    };
    for (const ButtonRow &row : questionButtons)
        focusChain << makeButton(questioning, row.name, row.caption, QRect(row.x, row.y, 80, 48),
                                 14);

    // The scoring panel, back to front.
    auto *score = add(new QLineEdit(QStringLiteral("99"), scoring), "编辑框分数");
    score->setGeometry(36, 68, 152, 64);
    score->setFont(pixelFont(35));
    score->setAlignment(Qt::AlignCenter);
    score->setMaxLength(std::numeric_limits<int>::max());
    {
        QPalette p = score->palette();
        p.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
        p.setColor(QPalette::Base, Qt::white);
        score->setPalette(p);
    }
    focusChain << score;
    makeButton(scoring, "按钮13", "手动改分", QRect(36, 13, 152, 48), 20);
    makeButton(scoring, "按钮14", "加分", QRect(36, 140, 70, 48), 20);
    makeButton(scoring, "按钮15", "确认分数", QRect(36, 194, 152, 48), 20);
    makeButton(scoring, "按钮17", "扣分", QRect(118, 140, 70, 48), 20);

    auto makeList = [this, scoring](const char *name, QRect place) {
        auto *list = add(new ListBox(scoring), QString::fromUtf8(name));
        list->setGeometry(place);
        list->setFont(pixelFont(12, kScreenFace));
        list->setBackgroundColour(Qt::white);
        QPalette p = list->palette();
        p.setColor(QPalette::Text, Qt::black);
        list->setPalette(p);
        return list;
    };
    makeList("列表框选手", QRect(54, 256, 138, 184));
    makeList("列表框题组", QRect(54, 450, 138, 136));

    auto makeCaptionBox = [this, scoring](const char *boxName, const char *labelName,
                                          const char *caption, int top) {
        auto *box
            = add(new ShapeBox(ShapeBox::Look::RoundedRectangle, QColor(0x80, 0xA0, 0x80), scoring),
                  QString::fromUtf8(boxName));
        box->setGeometry(32, top, 31, 88);
        auto *label
            = add(new QLabel(QString::fromUtf8(caption), box), QString::fromUtf8(labelName));
        label->setGeometry(6, 14, 16, 56);
        label->setWordWrap(true);
    };
    makeCaptionBox("外形框1", "标签1", "选手列表", 256);
    makeCaptionBox("外形框2", "标签2", "题目分组", 450);

    // The countdown timer: stopped until "开始计时". It keeps its own
    // schedule, so pauses inside a tick do not push the later ticks back.
    m_timer = new QTimer(scoring);
    m_timer->setObjectName(QStringLiteral("时钟1"));
    m_timer->setTimerType(Qt::PreciseTimer);

    for (int i = 1; i < focusChain.size(); ++i)
        setTabOrder(focusChain[i - 1], focusChain[i]);

    // The cover-lock overlay, in front of 右屏框 among the window's children.
    auto *lock = add(new ShapeBox(ShapeBox::Look::Plain, Qt::black, this), "外形框锁定右屏");
    lock->setGeometry(1080, 32, kHalfWidth, kHeight);
    lock->hide();
}

QWidget *MainWindow::buildScreenControl(const ScreenControlDesign &row, QWidget *parent,
                                        bool audience)
{
    const QString monitorName = QString::fromUtf8(row.name);
    const QString name = audience ? audienceName(monitorName) : monitorName;
    const Rect &r = audience ? row.audience : row.monitor;
    QWidget *widget = nullptr;
    switch (row.kind) {
    case ControlKind::PictureBox: {
        auto *box = add(new PictureBox(parent), name);
        if (row.picture)
            box->setPictureResource(QString::fromUtf8(row.picture));
        widget = box;
        break;
    }
    case ControlKind::TransparentLabel: {
        auto *label = add(new TransparentLabel(parent), name);
        QFont f(kScreenFace);
        f.setBold(row.bold);
        f.setItalic(row.italic);
        label->setFont(f);
        label->setFontPixelSize(audience ? row.audienceFontPx : row.monitorFontPx);
        label->setTextColour(QColor::fromRgb(row.colour));
        label->setSwitches({ row.hCenter, row.vCenter, row.wordWrap });
        label->setText(QString::fromUtf8(row.designText));
        widget = label;
        break;
    }
    case ControlKind::Canvas:
        widget = add(new Canvas(QColor::fromRgb(row.colour), parent), name);
        break;
    }
    widget->setGeometry(r.x, r.y, r.w, r.h);
    widget->setVisible(row.visibleAtStart);
    return widget;
}

void MainWindow::buildScreens()
{
    // One table builds both copies of every screen control.
    for (const ScreenControlDesign &row : screenDesign()) {
        const QString parentName = QString::fromUtf8(row.parent);
        QWidget *monitorParent = control(parentName);
        QWidget *audienceParent = control(audienceParentName(parentName));
        if (!monitorParent || !audienceParent)
            qFatal("window design: no parent %s", row.parent);
        buildScreenControl(row, monitorParent, false);
        buildScreenControl(row, audienceParent, true);
    }
    // The cover-lock overlay has an audience copy only.
    for (const ScreenControlDesign &row : coverLockDesign()) {
        QWidget *parent = control(QString::fromUtf8(row.parent));
        if (!parent)
            qFatal("window design: no parent %s", row.parent);
        auto *w = buildScreenControl(row, parent, false);
        w->setGeometry(row.audience.x, row.audience.y, row.audience.w, row.audience.h);
        if (auto *label = qobject_cast<TransparentLabel *>(w))
            label->setFontPixelSize(row.audienceFontPx);
    }
}

QWidget *MainWindow::control(const QString &name) const
{
    QWidget *widget = m_controls.value(name);
    if (!widget) {
        Q_ASSERT_X(false, "MainWindow::control",
                   qUtf8Printable(QStringLiteral("no control named ") + name));
        qCritical("window: no control named %s", qUtf8Printable(name));
    }
    return widget;
}

void MainWindow::reportWrongKind(const QString &name, const char *kind) const
{
    Q_ASSERT_X(false, "MainWindow::find",
               qUtf8Printable(name + QStringLiteral(" is not a ") + QLatin1String(kind)));
    qCritical("window: the control %s is not a %s", qUtf8Printable(name), kind);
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
    // Decoded once, shown by both copies.
    const QImage image
        = PictureBox::decodePicture(QByteArray(bytes.data(), qsizetype(bytes.size())));
    pictureBox(name)->setPicture(image);
    pictureBox(names::audience(name))->setPicture(image);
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

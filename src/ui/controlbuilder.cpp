/*
 * Turns design rows into live widgets: each builder finds the row's parent by name in the
 * registry, makes the widget for the row's kind, then names, places and registers it. Because
 * later rows find their parents through that registry, a parent has to be built before its
 * children; a missing one ends the program through qFatal. Console and settings rows end in
 * finish(), while screen rows share buildScreenControl(), which takes the place and font size
 * chosen for the monitor or the audience copy. Each widget belongs to its Qt parent, not to the
 * builder.
 */
#include "ui/controlbuilder.h"

#include "ui/canvas.h"
#include "ui/consoledesign.h"
#include "ui/controlnames.h"
#include "ui/controlregistry.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/screendesign.h"
#include "ui/settingspagedesign.h"
#include "ui/shapebox.h"
#include "ui/transparentlabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace orlenza {

namespace {

// An empty family keeps the application's default font, as the buttons and the score box do. Qt
// refuses a pixel size of 0 or less, so a row that comes here must set fontPx.
QFont pixelFont(int pixels, const QString &family = QString())
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

ControlBuilder::ControlBuilder(ControlRegistry &registry, QWidget &window)
    : m_registry(registry)
    , m_window(window)
{
}

QWidget *ControlBuilder::finish(QWidget *widget, const QString &name, const Rect &place,
                                bool visible)
{
    widget->setObjectName(name);
    widget->setGeometry(place.x, place.y, place.w, place.h);
    // Only the hidden case needs a call: Qt remembers an explicit hide() when the parent is shown
    // later, whereas an untouched child appears together with its parent.
    if (!visible)
        widget->hide();
    m_registry.add(widget);
    return widget;
}

// ------------------------------------------------------------- console rows

QWidget *ControlBuilder::build(const ConsoleControlDesign &row)
{
    QWidget *parent = row.parent ? m_registry.control(row.parent) : &m_window;
    if (!parent)
        qFatal("window design: no parent %s", row.parent);
    const QString text = QString::fromUtf8(row.text);
    QWidget *w = nullptr;
    // Each kind has its case, so w is set when finish() uses it; a new kind needs one too, since w
    // starts as null.
    switch (row.kind) {
    case ConsoleControlKind::Frame:
        w = new ShapeBox(ShapeBox::Look::Rectangle, Qt::black, parent);
        break;
    case ConsoleControlKind::PlainFrame:
        w = new ShapeBox(ShapeBox::Look::Plain, Qt::black, parent);
        break;
    case ConsoleControlKind::Panel: {
        auto *panel = new ShapeBox(ShapeBox::Look::Plain, Qt::black, parent);
        panel->setFrameStyle(QFrame::StyledPanel);
        w = panel;
        break;
    }
    case ConsoleControlKind::Button: {
        auto *b = new QPushButton(text, parent);
        b->setFont(pixelFont(row.fontPx));
        w = b;
        break;
    }
    case ConsoleControlKind::ScoreBox: {
        auto *score = new QLineEdit(text, parent);
        score->setFont(pixelFont(row.fontPx));
        score->setAlignment(Qt::AlignCenter);
        // Lifts QLineEdit's default limit of 32767 characters.
        score->setMaxLength(std::numeric_limits<int>::max());
        QPalette p = score->palette();
        p.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
        p.setColor(QPalette::Base, Qt::white);
        score->setPalette(p);
        w = score;
        break;
    }
    case ConsoleControlKind::List: {
        auto *list = new ListBox(parent);
        list->setFont(pixelFont(row.fontPx, kScreenFace));
        list->setBackgroundColour(Qt::white);
        QPalette p = list->palette();
        p.setColor(QPalette::Text, Qt::black);
        list->setPalette(p);
        w = list;
        break;
    }
    case ConsoleControlKind::CaptionBox: {
        w = new ShapeBox(ShapeBox::Look::RoundedRectangle, QColor(0x80, 0xA0, 0x80), parent);
        // A caption box stands in front of the left edge of its list, where
        // its outline would run through the first character of every item:
        // the list's items start a little right of it. Place and stacking stay.
        const QRect caption(row.place.x, row.place.y, row.place.w, row.place.h);
        // Finds only lists that already exist, so a list's row must come before its caption box.
        // The test uses the row's place because the new box gets its geometry only in finish().
        for (ListBox *list : parent->findChildren<ListBox *>(Qt::FindDirectChildrenOnly)) {
            if (list->geometry().intersects(caption)) {
                constexpr int kClearance = 2;
                // For the contestant list at x 54 and its caption box at 32, 31 wide, right() is
                // 62, so the box covers 62 + 1 - 54 = 9 pixels of the list. With the clearance
                // that makes 11, less the frame width, which already keeps the items off the edge.
                list->setItemIndent(caption.right() + 1 - list->x() - list->frameWidth()
                                    + kClearance);
            }
        }
        break;
    }
    case ConsoleControlKind::Caption: {
        auto *label = new QLabel(text, parent);
        // The caption labels are only 16 pixels wide, so wrapping is what sets their characters
        // one below the other.
        label->setWordWrap(true);
        w = label;
        break;
    }
    }
    return finish(w, QString::fromUtf8(row.name), row.place, row.visibleAtStart);
}

// -------------------------------------------------------------- screen rows

QWidget *ControlBuilder::build(const ScreenControlDesign &row, names::Copy copy)
{
    // A screen box stands in the monitor frame or in 右屏框; any other
    // control in the same copy of its parent.
    const QString monitorParent = QString::fromUtf8(row.parent);
    // Only the audience copy of a control in the monitor frame changes to 右屏框. Other parent names
    // go through copyName() with the same copy as the control's own name, so a nested control
    // needs its parent built in that copy first.
    const QString parentName
        = copy == names::Copy::Audience && monitorParent == names::kMonitorFrame
        ? QString::fromUtf8(names::kRightFrame)
        : names::copyName(monitorParent, copy);
    QWidget *parent = m_registry.control(parentName);
    if (!parent)
        qFatal("window design: no parent %s", qUtf8Printable(parentName));
    const bool audience = copy == names::Copy::Audience;
    return buildScreenControl(row, parent, names::copyName(QString::fromUtf8(row.name), copy),
                              audience ? row.audience : row.monitor,
                              audience ? row.audienceFontPx : row.monitorFontPx);
}

// Name and parent are taken from the row as they stand, without copyName(), so the parent must be
// registered under exactly that name.
QWidget *ControlBuilder::buildAudienceOnly(const ScreenControlDesign &row)
{
    QWidget *parent = m_registry.control(row.parent);
    if (!parent)
        qFatal("window design: no parent %s", row.parent);
    return buildScreenControl(row, parent, QString::fromUtf8(row.name), row.audience,
                              row.audienceFontPx);
}

QWidget *ControlBuilder::buildScreenControl(const ScreenControlDesign &row, QWidget *parent,
                                            const QString &name, const Rect &place, int fontPx)
{
    QWidget *w = nullptr;
    switch (row.kind) {
    case ControlKind::PictureBox: {
        auto *box = new PictureBox(parent);
        if (row.picture)
            box->setPictureResource(QString::fromUtf8(row.picture));
        w = box;
        break;
    }
    case ControlKind::TransparentLabel: {
        auto *label = new TransparentLabel(parent);
        QFont f(kScreenFace);
        f.setBold(row.bold);
        f.setItalic(row.italic);
        label->setFont(f);
        // The size is set apart from the font because it differs between the two copies, while
        // face, bold and italic come from the shared row.
        label->setFontPixelSize(fontPx);
        label->setTextColour(QColor::fromRgb(row.colour));
        label->setSwitches({ row.hCenter, row.vCenter, row.wordWrap });
        label->setText(QString::fromUtf8(row.designText));
        w = label;
        break;
    }
    case ControlKind::Canvas:
        w = new Canvas(QColor::fromRgb(row.colour), parent);
        break;
    }
    w->setObjectName(name);
    m_registry.add(w);
    w->setGeometry(place.x, place.y, place.w, place.h);
    // Called for both values, unlike in finish(), so a control added to a frame already on show
    // appears at once, and by now in its final place.
    w->setVisible(row.visibleAtStart);
    return w;
}

// ------------------------------------------------------- settings-page rows

QWidget *ControlBuilder::build(const SettingsControlDesign &row)
{
    QWidget *parent = m_registry.control(row.parent);
    if (!parent)
        qFatal("window design: no parent %s", row.parent);
    // No control is hidden by itself here; each one shows and disappears with its parent.
    return finish(makeSettingsControl(row, parent), QString::fromUtf8(row.name), row.place, true);
}

} // namespace orlenza

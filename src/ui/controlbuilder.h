#pragma once

#include "ui/controlnames.h"

#include <QString>

class QWidget;

namespace orlenza {

class ControlRegistry;
struct ConsoleControlDesign;
struct Rect;
struct ScreenControlDesign;
struct SettingsControlDesign;

// Makes controls from the rows of the window design (consoledesign.cpp,
// screendesign.cpp, settingspagedesign.cpp): the widget of the row's kind
// inside its parent, with its design name, place, font, colours and start
// visibility, added to the registry under its name (a settings-page row in
// the page's own look, from settingspagedesign.cpp). The row's parent must
// have been built before it.
class ControlBuilder
{
public:
    // window: the parent of the console rows that name none.
    ControlBuilder(ControlRegistry &registry, QWidget &window);

    QWidget *build(const ConsoleControlDesign &row);
    // One copy of a screen control, inside the same copy of its parent.
    QWidget *build(const ScreenControlDesign &row, names::Copy copy);
    // A control that has an audience copy only (the cover-lock overlay's):
    // its name as given, its audience place and size.
    QWidget *buildAudienceOnly(const ScreenControlDesign &row);
    QWidget *build(const SettingsControlDesign &row);

private:
    QWidget *finish(QWidget *widget, const QString &name, const Rect &place, bool visible);
    QWidget *buildScreenControl(const ScreenControlDesign &row, QWidget *parent,
                                const QString &name, const Rect &place, int fontPx);

    ControlRegistry &m_registry;
    QWidget &m_window;
};

} // namespace orlenza

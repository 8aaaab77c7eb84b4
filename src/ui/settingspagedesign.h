#pragma once

#include "model/settingkeys.h"
#include "ui/screendesign.h"

#include <span>

class QWidget;

// The window design of the back-office settings page as data: the page over
// the left half, its three group boxes and every label, edit box, separator
// and button on them; and the page's look (its colours, the plain frame of
// its group boxes). The builder (ControlBuilder) makes each control from its
// row.
namespace orlenza {

enum class SettingsControlKind {
    Page, // the page itself: a picture box on the page colour, hidden at start
    Button,
    Group, // a group box with a red bold caption
    Label,
    LineLeft, // a one-line edit box, text from the left
    LineCentred, // a one-line edit box, text centred
    MultiLine, // a multi-line edit box without scroll bars
    Separator, // a grey horizontal line
};

struct SettingsControlDesign
{
    const char *name;
    SettingsControlKind kind;
    const char *parent;
    Rect place; // in the parent
    const char *text; // caption (UTF-8)
    // The edit box of a basic setting: the key of its value in the settings
    // file, and how a message names the box; nullptr for any other row.
    const SettingKey *setting = nullptr;
    const char *label = nullptr;
};

// Every control of the page, the page first. Within a parent the rows run
// FRONT TO BACK (the first stands in front), unlike the console's tables.
std::span<const SettingsControlDesign> settingsPageDesign();

// The Tab key's way through the page, from the table: the edit boxes and
// buttons of the three groups in the order of their rows, then the page's
// own close button.
std::span<const char *const> settingsPageTabOrder();

// One basic setting: where its value lives in the settings file, the box
// that shows it and how a message names that box.
struct BasicSetting
{
    SettingKey key;
    const char *box;
    const char *label;
};

// The basic settings, from the rows that carry a setting, in the order of
// the rows: the page fills its boxes and saves them in this order.
std::span<const BasicSetting> basicSettings();

// The widget of a row's kind inside its parent, in the page's look; the
// builder names, places and registers it.
QWidget *makeSettingsControl(const SettingsControlDesign &row, QWidget *parent);

} // namespace orlenza

#pragma once

#include "ui/screendesign.h"

#include <span>

// The window design of the operator console as data: the two screen frames,
// the monitor frame, the three panels with their buttons, the score box and
// the two lists, and the cover-lock overlay. One row per control; the
// builder (ControlBuilder) makes each control from its row.
namespace orlenza {

enum class ConsoleControlKind {
    Frame, // a black shape box with a rectangle border
    PlainFrame, // a black shape box without a border
    Panel, // a plain shape box with the toolkit's panel frame
    Button,
    ScoreBox, // the score edit box: red digits, centred
    List, // a list box on white
    CaptionBox, // a rounded green box behind a vertical caption
    Caption, // the caption label inside a caption box
};

struct ConsoleControlDesign
{
    const char *name;
    ConsoleControlKind kind;
    const char *parent; // nullptr: the window itself
    Rect place; // in the parent
    const char *text = ""; // caption or start text (UTF-8)
    int fontPx = 0; // buttons and the score box: character height in pixels
    bool visibleAtStart = true;
};

// Every console control, in creation order: a parent comes before its
// children, and the children of one parent are listed BACK TO FRONT.
std::span<const ConsoleControlDesign> consoleDesign();

// The Tab key's way through the console.
std::span<const char *const> consoleTabOrder();

} // namespace orlenza

#pragma once

#include <span>

// The window design of the contest screens as data: one row per screen
// control with both copies' places, sizes and fonts. The builder makes the
// monitor copy (name as given, inside 监视外形框) and the audience copy
// ("右" + name, inside 右屏框) of every row from this one table, so no control
// is written twice by hand.
namespace orlenza {

// The face the screens, the console's lists and the settings page's group
// captions ask for (mapped to an installed CJK face at start-up).
inline constexpr char kScreenFace[] = "微软雅黑";

enum class ControlKind {
    PictureBox, // shows a picture scaled to fill, holds other controls
    TransparentLabel, // text over the parent's picture, no background
    Canvas, // keeps what is drawn on it
};

struct Rect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct ScreenControlDesign
{
    const char *name; // monitor name (UTF-8); the audience copy is "右" + name
    ControlKind kind;
    const char *parent; // monitor name of the parent; names::kMonitorFrame for screen boxes
    Rect monitor; // place and size in the monitor parent, as designed
    Rect audience; // place and size in the audience parent, as designed
    int monitorFontPx = 0; // labels: character height in pixels
    int audienceFontPx = 0;
    bool bold = false;
    bool italic = false;
    unsigned colour = 0x000000; // labels: text colour; canvases: background; 0xRRGGBB
    bool hCenter = false; // label switches, in this order
    bool vCenter = false;
    bool wordWrap = false;
    const char *designText = ""; // labels: text in the window design (UTF-8)
    const char *picture = nullptr; // picture boxes: built-in picture resource, or nullptr
    bool visibleAtStart = true;
};

// Every screen control, in creation order: a parent comes before its
// children, and the children of one parent are listed BACK TO FRONT (the
// control created last stands in front).
std::span<const ScreenControlDesign> screenDesign();

// The cover-lock overlay's controls inside it (audience only; only the
// `audience` rect, audienceFontPx and parent are used; the first row's parent
// is names::kCoverLockOverlay). Same ordering rule.
std::span<const ScreenControlDesign> coverLockDesign();

} // namespace orlenza

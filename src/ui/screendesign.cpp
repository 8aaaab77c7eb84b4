#include "ui/screendesign.h"

#include "ui/controlnames.h"

namespace orlenza {

namespace {

// Label fonts: character heights of the monitor and audience copies and the style.
enum class Style { Normal, Bold, Italic, BoldItalic };

struct Font
{
    int monitorPx;
    int audiencePx;
    Style style;
};

// The label switches, in the order centred horizontally, centred vertically, word wrap.
struct Switches
{
    bool hCenter;
    bool vCenter;
    bool wordWrap;
};

constexpr Switches kOneLine { true, true, false }; // one-line fields
constexpr Switches kHeader { false, true, false }; // header titles
constexpr Switches kQuestion { false, true, true }; // question and answer
constexpr Switches kRulesText { false, false, true }; // rules text

using namespace names;

constexpr ScreenControlDesign box(const char *name, const char *parent, Rect monitor, Rect audience,
                                  const char *picture, bool visible = true)
{
    return { .name = name,
             .kind = ControlKind::PictureBox,
             .parent = parent,
             .monitor = monitor,
             .audience = audience,
             .picture = picture,
             .visibleAtStart = visible };
}

constexpr ScreenControlDesign label(const char *name, const char *parent, Rect monitor,
                                    Rect audience, Font font, unsigned colour, Switches sw,
                                    const char *text = "")
{
    return { .name = name,
             .kind = ControlKind::TransparentLabel,
             .parent = parent,
             .monitor = monitor,
             .audience = audience,
             .monitorFontPx = font.monitorPx,
             .audienceFontPx = font.audiencePx,
             .bold = font.style == Style::Bold || font.style == Style::BoldItalic,
             .italic = font.style == Style::Italic || font.style == Style::BoldItalic,
             .colour = colour,
             .hCenter = sw.hCenter,
             .vCenter = sw.vCenter,
             .wordWrap = sw.wordWrap,
             .designText = text };
}

constexpr ScreenControlDesign canvas(const char *name, const char *parent, Rect monitor,
                                     Rect audience, unsigned background)
{
    return { .name = name,
             .kind = ControlKind::Canvas,
             .parent = parent,
             .monitor = monitor,
             .audience = audience,
             .colour = background };
}

using enum Style;

// clang-format off
constexpr ScreenControlDesign kScreenDesign[] = {
    // The seven screen boxes, back to front as the monitor design stacks them. The audience
    // design stacks them differently (front to back: ranking, custom 2, custom 1, answer
    // screen, overview, rules, cover); that order never shows, since the start-up raises
    // the cover pair and from then on the pair raised last is in front on each half. The
    // places are the design's scattered ones; the layout moves every box to 0,0.
    box(kAnswerScreen,   kMonitorFrame, {0, 232, 800, 600},   {128, 8, 1024, 768},  ":/builtin/answerscreen.jpg"),
    box(kRankingScreen,  kMonitorFrame, {0, 16, 800, 600},    {0, 144, 1024, 768},  ":/builtin/ranking.jpg"),
    box(kCoverScreen,    kMonitorFrame, {8, 32, 800, 600},    {40, 120, 1024, 768}, ":/builtin/cover.jpg"),
    box(kRulesScreen,    kMonitorFrame, {0, 0, 800, 600},     {32, 72, 1024, 768},  ":/builtin/rules.jpg"),
    box(kOverviewScreen, kMonitorFrame, {72, 136, 800, 600},  {24, 160, 1024, 768}, ":/builtin/overview.jpg"),
    box(kCustomScreen1,  kMonitorFrame, {32, 104, 800, 600},  {32, 128, 1024, 768}, ":/builtin/custom1.jpg"),
    box(kCustomScreen2,  kMonitorFrame, {40, 112, 800, 600},  {24, 176, 1024, 768}, ":/builtin/custom2.jpg"),

    // Cover screen: the contest name and the organiser; their texts and sizes come at load.
    label(kContestNameLabel, kCoverScreen, {74, 192, 650, 72}, {95, 246, 832, 93}, {12, 12, Bold},   0x008000, kOneLine, "透明标签"),
    label(kOrganiserLabel,   kCoverScreen, {74, 322, 650, 72}, {95, 412, 832, 92}, {12, 12, Normal}, 0x008000, kOneLine, "透明标签"),

    // Rules screen: the rules text, from the top left, wrapped.
    label(kRulesLabel, kRulesScreen, {51, 95, 696, 456}, {51, 122, 891, 584}, {12, 12, Normal}, 0x000000, kRulesText, "透明标签"),

    // Contestant-overview screen: header, number, name, unit, the score plate with the
    // score, and the photo in front.
    label(kOverviewHeader, kOverviewScreen, {142, 19, 632, 56},  {182, 24, 809, 72},  {32, 41, Italic}, 0xFFFFFF, kHeader),
    label(kNumberLabel,    kOverviewScreen, {360, 170, 88, 88},  {461, 218, 113, 113}, {56, 72, Bold},  0x008000, kOneLine, "1"),
    label(kNameLabel,      kOverviewScreen, {360, 295, 391, 88}, {461, 378, 500, 113}, {48, 48, Bold},  0x008000, kOneLine, "第一车间代表队"),
    label(kUnitLabel,      kOverviewScreen, {359, 412, 391, 88}, {460, 527, 500, 113}, {35, 44, Normal}, 0x008000, kOneLine, "第一车间代表队"),
    box(kScorePlate,       kOverviewScreen, {477, 128, 280, 150}, {611, 164, 358, 192}, ":/builtin/scoreplate.jpg", false),
    label(kScoreLabel,     kScorePlate,     {7, 10, 266, 127},   {9, 13, 340, 163},   {80, 103, Bold}, 0xFF0000, kOneLine, "1200"),
    box(kPhoto,            kOverviewScreen, {68, 181, 234, 312}, {87, 231, 300, 400}, nullptr),

    // Answer screen: the left column of fields, the question background with the
    // question, the answer background over it with the answer, the score, and the
    // risk-value box in front of everything. The answer background holds its design
    // place; the layout moves it onto the question background at 203,96.
    label(kAnswerHeader,      kAnswerScreen,       {142, 19, 632, 56}, {182, 24, 809, 72}, {32, 41, Italic}, 0xFFFFFF, kHeader),
    label(kAnswerNumberLabel, kAnswerScreen,       {63, 116, 112, 24}, {81, 149, 143, 31}, {19, 24, Bold}, 0x008000, kOneLine),
    label(kAnswerNameLabel,   kAnswerScreen,       {63, 148, 112, 24}, {81, 189, 143, 31}, {19, 24, Bold}, 0x008000, kOneLine),
    label(kPointsLabel,       kAnswerScreen,       {65, 280, 82, 47},  {83, 358, 105, 60}, {35, 44, Bold}, 0x008000, kOneLine),
    label(kTimeLabel,         kAnswerScreen,       {67, 359, 81, 47},  {86, 460, 104, 60}, {35, 44, Bold}, 0xFF0000, kOneLine),
    label(kGroupLabel,        kAnswerScreen,       {62, 438, 112, 47}, {79, 563, 143, 60}, {29, 37, Bold}, 0x008000, kOneLine),
    label(kTypeLabel,         kAnswerScreen,       {62, 518, 112, 47}, {79, 663, 143, 60}, {29, 37, Bold}, 0x008000, kOneLine),
    box(kQuestionBackground,  kAnswerScreen,       {203, 96, 596, 505}, {266, 123, 763, 646}, ":/builtin/questionbg.jpg"),
    label(kQuestionLabel,     kQuestionBackground, {48, 87, 504, 352}, {59, 102, 645, 480}, {12, 12, Normal}, 0x000000, kQuestion),
    box(kAnswerBackground,    kAnswerScreen,       {208, 96, 596, 505}, {266, 123, 763, 646}, ":/builtin/answerbg.jpg", false),
    label(kAnswerLabel,       kAnswerBackground,   {46, 80, 504, 375}, {59, 102, 645, 480}, {12, 12, Normal}, 0x000000, kQuestion),
    label(kAnswerScoreLabel,  kAnswerScreen,       {55, 196, 125, 55}, {70, 251, 160, 70}, {40, 51, Bold}, 0xFF0000, kOneLine),
    box(kRiskValueBox,        kAnswerScreen,       {209, 104, 592, 496}, {268, 133, 758, 635}, ":/builtin/riskvalue.jpg", false),
    label(kRiskValue1Label,   kRiskValueBox,       {53, 216, 105, 80},  {68, 276, 134, 102},  {56, 72, BoldItalic}, 0xFFFFFF, kOneLine),
    label(kRiskValue2Label,   kRiskValueBox,       {234, 216, 105, 80}, {300, 276, 134, 102}, {56, 72, BoldItalic}, 0xFFFFFF, kOneLine),
    label(kRiskValue3Label,   kRiskValueBox,       {416, 216, 105, 80}, {532, 276, 134, 102}, {56, 56, BoldItalic}, 0xFFFFFF, kOneLine),

    // Ranking screen: the bar area, and in front of it the strip of texts under the bars,
    // which on the monitor runs past the bottom of its box.
    canvas(kBarCanvas,   kRankingScreen, {-1, 38, 800, 413},  {0, 49, 1024, 529},  0xF3F2D6),
    canvas(kStripCanvas, kRankingScreen, {-1, 457, 800, 175}, {0, 585, 1024, 175}, 0x33B302),

    // Custom screens 1 and 2 hold no controls.
};

// The cover-lock overlay has no monitor copy: the names are the full audience names, and
// the monitor fields repeat the audience ones.
constexpr ScreenControlDesign kCoverLockDesign[] = {
    box(kLockedCover,         kCoverLockOverlay, {16, 40, 1024, 768}, {16, 40, 1024, 768}, ":/builtin/cover.jpg"),
    label(kLockedContestName, kLockedCover,      {95, 246, 832, 93}, {95, 246, 832, 93}, {12, 12, Bold},   0x008000, kOneLine, "透明标签"),
    label(kLockedOrganiser,   kLockedCover,      {95, 412, 832, 92}, {95, 412, 832, 92}, {12, 12, Normal}, 0x008000, kOneLine, "透明标签"),
};
// clang-format on

} // namespace

std::span<const ScreenControlDesign> screenDesign()
{
    return kScreenDesign;
}

std::span<const ScreenControlDesign> coverLockDesign()
{
    return kCoverLockDesign;
}

} // namespace orlenza

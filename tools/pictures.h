#pragma once

#include <QColor>
#include <QImage>

namespace generator {

// The colours of one look. The built-in pictures and the demo skin share every
// layout (the labels of the screens must land on the same fields) and differ
// only in these colours.
struct Palette
{
    QColor band; // cover bands, top edge
    QColor bandLight; // cover bands, towards the middle
    QColor wave; // soft curve across the bottom cover band
    QColor line; // thin lines edging the bands
    QColor coverMiddle; // the plain band behind the cover's two titles
    QColor page; // page colour of the other screens
    QColor accent; // header band and strips
    QColor accentDark; // header band, top edge
    QColor panel; // panels behind photo, number, name and unit; left column
    QColor panelEdge; // outline of those panels
    QColor fieldBorder; // outline of the white fields
    QColor questionBorder;
    QColor answerBorder;
    QColor tab; // title tab of the rules page
    QColor ink; // captions printed on the pictures
    QColor emblem; // star of the badge in the header bands
};

Palette builtinPalette(); // yellow, orange-red, beige, green
Palette bluePalette(); // deep blue bands, light blue panels

// Call once after the QGuiApplication exists: picks an installed CJK face.
void chooseFont();

// Screens of 1024x768 unless noted.
QImage drawCover(const Palette &pal);
QImage drawRules(const Palette &pal);
QImage drawOverview(const Palette &pal);
QImage drawScorePlate(const Palette &pal); // 358x192
QImage drawAnswerScreen(const Palette &pal);
QImage drawQuestionBackground(const Palette &pal); // 763x646
QImage drawAnswerBackground(const Palette &pal); // 763x646
QImage drawRanking(const Palette &pal);

QImage drawRiskValue(); // 755x626, built-in only
QImage drawSettingsPage(); // built-in only
QImage drawCustomInfo(int n); // built-in custom screens 1 and 2
QImage drawHelpPage(); // demo custom picture 1
QImage drawAwardPage(); // demo custom picture 2
QImage drawPhoto(int number); // 300x400 portrait placeholder

} // namespace generator

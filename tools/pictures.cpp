#include "pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace generator {

namespace {

QString g_family; // empty: the toolkit's default face

QFont font(int px, bool bold = false, bool italic = false)
{
    QFont f;
    if (!g_family.isEmpty())
        f.setFamily(g_family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QImage canvas(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

void beginPainting(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void fillVertical(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void text(QPainter &p, const QRectF &r, const QString &s, const QFont &f, const QColor &c,
          int flags = Qt::AlignCenter)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
}

QPolygonF star(QPointF centre, double outer, double inner)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        poly << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return poly;
}

// The program's badge: a star in a ringed disc.
void badge(QPainter &p, const QRectF &r, const QColor &disc, const QColor &ring,
           const QColor &starColour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(r);
    const double inset = r.width() * 0.07;
    p.setBrush(disc);
    p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    p.setPen(QPen(ring, r.width() * 0.02));
    p.setBrush(Qt::NoBrush);
    const double inner = r.width() * 0.14;
    p.drawEllipse(r.adjusted(inner, inner, -inner, -inner));
    p.setPen(Qt::NoPen);
    p.setBrush(starColour);
    p.drawPolygon(star(r.center(), r.width() * 0.30, r.width() * 0.12));
}

// Green (or deep blue) band across the top of the overview and answer screens;
// the white italic header title sits at 182,24 809x72 on it.
void headerBand(QPainter &p, const Palette &pal, int width)
{
    fillVertical(p, QRectF(0, 0, width, 110), pal.accentDark, pal.accent);
    p.fillRect(QRectF(0, 110, width, 4), pal.line);
    badge(p, QRectF(52, 10, 90, 90), pal.accent, QColor(Qt::white), pal.emblem);
    // A faint light stripe under the title area.
    p.fillRect(QRectF(182, 98, width - 182 - 30, 2), QColor(255, 255, 255, 90));
}

void roundedPanel(QPainter &p, const QRectF &r, double radius, const QColor &fill,
                  const QColor &edge, double edgeWidth)
{
    p.setPen(edgeWidth > 0 ? QPen(edge, edgeWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// Captions of the answer screen's left column are written top to bottom.
void verticalCaption(QPainter &p, const QRectF &r, const QString &s, const QFont &f,
                     const QColor &c)
{
    const double step = f.pixelSize() * 1.15;
    double y = r.center().y() - step * s.size() / 2;
    for (const QChar ch : s) {
        text(p, QRectF(r.left(), y, r.width(), step), QString(ch), f, c);
        y += step;
    }
}

// Framed page with a heading and a badge at the top right: the shared look of
// the question and answer backgrounds.
QImage textPanel(const Palette &pal, const QColor &border, const QString &heading,
                 const QString &mark)
{
    QImage img = canvas(763, 646, pal.page);
    QPainter p(&img);
    beginPainting(p);
    roundedPanel(p, QRectF(22, 30, 712, 592), 30, QColor(Qt::white), border, 7);
    text(p, QRectF(60, 44, 220, 48), heading, font(30, true), border,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(60, 92, 120, 4), border);
    // The badge overlaps the panel's top right corner.
    const QRectF disc(660, 14, 84, 84);
    p.setPen(QPen(QColor(Qt::white), 5));
    p.setBrush(border);
    p.drawEllipse(disc);
    text(p, disc, mark, font(58, true), QColor(Qt::white));
    return img;
}

} // namespace

Palette builtinPalette()
{
    Palette pal;
    pal.band = QColor("#FFC629");
    pal.bandLight = QColor("#FFE17D");
    pal.wave = QColor("#FFD24F");
    pal.line = QColor("#E64A19");
    pal.coverMiddle = QColor("#FBF4DC");
    pal.page = QColor("#F3F2D6");
    pal.accent = QColor("#33B302");
    pal.accentDark = QColor("#238A00");
    pal.panel = QColor("#FFCF3A");
    pal.panelEdge = QColor("#E8A317");
    pal.fieldBorder = QColor("#E64A19");
    pal.questionBorder = QColor("#E64A19");
    pal.answerBorder = QColor("#2E9E12");
    pal.tab = QColor("#F28C1E");
    pal.ink = QColor("#7A3E00");
    pal.emblem = QColor("#FFC629");
    return pal;
}

Palette bluePalette()
{
    Palette pal;
    pal.band = QColor("#0D2F6E");
    pal.bandLight = QColor("#1C4E9E");
    pal.wave = QColor("#2A5DAA");
    pal.line = QColor("#6EC6FF");
    pal.coverMiddle = QColor("#EAF3FC");
    pal.page = QColor("#DCEAF8");
    pal.accent = QColor("#12408F");
    pal.accentDark = QColor("#0A2A63");
    pal.panel = QColor("#A8D0F2");
    pal.panelEdge = QColor("#4A8ED6");
    pal.fieldBorder = QColor("#2F6FC0");
    pal.questionBorder = QColor("#1F5FBF");
    pal.answerBorder = QColor("#109BAF");
    pal.tab = QColor("#1F5FBF");
    pal.ink = QColor("#0D2F6E");
    pal.emblem = QColor("#8FD3FF");
    return pal;
}

void chooseFont()
{
    const QStringList installed = QFontDatabase::families();
    for (const char *face : { "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC",
                              "Source Han Sans SC", "WenQuanYi Zen Hei", "AR PL UMing CN" }) {
        if (installed.contains(QString::fromLatin1(face))) {
            g_family = QString::fromLatin1(face);
            return;
        }
    }
}

// Cover: bands at top (rows 0..209) and bottom (rows 545..767) edged with thin
// lines, and a plain light band between them (rows 216..538) behind the contest
// name (y 246..339) and the organiser (y 412..504). Pixel (512,20) shows the
// band's own colour: yellow in the built-in cover, deep blue in the skin.
QImage drawCover(const Palette &pal)
{
    QImage img = canvas(1024, 768, pal.coverMiddle);
    QPainter p(&img);
    beginPainting(p);

    fillVertical(p, QRectF(0, 0, 1024, 210), pal.band, pal.bandLight);
    p.fillRect(QRectF(0, 206, 1024, 5), pal.line);
    p.fillRect(QRectF(0, 214, 1024, 2), pal.line);

    fillVertical(p, QRectF(0, 545, 1024, 223), pal.bandLight, pal.band);
    p.fillRect(QRectF(0, 539, 1024, 2), pal.line);
    p.fillRect(QRectF(0, 544, 1024, 5), pal.line);

    // A soft wave across the bottom band.
    QPainterPath wave;
    wave.moveTo(0, 680);
    for (int x = 0; x <= 1024; x += 8)
        wave.lineTo(x, 668 + 26 * std::sin(x / 1024.0 * 2 * std::numbers::pi));
    wave.lineTo(1024, 768);
    wave.lineTo(0, 768);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal.wave);
    p.drawPath(wave);

    badge(p, QRectF(456, 52, 112, 112), pal.line, QColor(Qt::white), pal.band);
    return img;
}

// Rules: a title tab at the top, a white panel behind the rules text
// (51,122 891x584) and a strip at the bottom.
QImage drawRules(const Palette &pal)
{
    QImage img = canvas(1024, 768, pal.page);
    QPainter p(&img);
    beginPainting(p);
    roundedPanel(p, QRectF(352, -24, 320, 110), 20, pal.tab, pal.line, 0);
    text(p, QRectF(352, 0, 320, 86), QStringLiteral("比赛规则"), font(44, true), QColor(Qt::white));
    p.fillRect(QRectF(0, 86, 352, 3), pal.tab);
    p.fillRect(QRectF(672, 86, 352, 3), pal.tab);
    roundedPanel(p, QRectF(34, 104, 956, 616), 16, QColor(Qt::white), pal.panelEdge, 2);
    p.fillRect(QRectF(0, 730, 1024, 4), pal.line);
    fillVertical(p, QRectF(0, 736, 1024, 32), pal.accent, pal.accentDark);
    return img;
}

// Overview: header band; a panel behind the photo (87,231 300x400), a disc
// behind the number (461,218 113x113) and rounded bars behind the name
// (461,378 500x113) and the unit (460,527 500x113).
QImage drawOverview(const Palette &pal)
{
    QImage img = canvas(1024, 768, pal.page);
    QPainter p(&img);
    beginPainting(p);
    headerBand(p, pal, 1024);
    roundedPanel(p, QRectF(69, 213, 336, 436), 22, pal.panel, pal.panelEdge, 3);
    p.fillRect(QRectF(87, 231, 300, 400), QColor(Qt::white)); // frame for the photo
    roundedPanel(p, QRectF(450, 207, 135, 135).adjusted(0.5, 0.5, -0.5, -0.5), 67.5, pal.panel,
                 pal.panelEdge, 3);
    roundedPanel(p, QRectF(455, 372, 512, 125), 40, pal.panel, pal.panelEdge, 3);
    roundedPanel(p, QRectF(454, 521, 512, 125), 40, pal.panel, pal.panelEdge, 3);
    p.fillRect(QRectF(0, 736, 1024, 4), pal.line);
    fillVertical(p, QRectF(0, 740, 1024, 28), pal.accent, pal.accentDark);
    return img;
}

// Score plate: a rounded rectangle behind the score (9,13 340x163).
QImage drawScorePlate(const Palette &pal)
{
    QImage img = canvas(358, 192, pal.page);
    QPainter p(&img);
    beginPainting(p);
    QLinearGradient g(0, 0, 0, 192);
    g.setColorAt(0, pal.panel.lighter(115));
    g.setColorAt(1, pal.panel);
    p.setPen(QPen(pal.fieldBorder, 5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(5, 5, 348, 182), 40, 40);
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 16, 326, 160), 30, 30);
    return img;
}

// Answer screen: header band; a left column of six white fields behind the
// number and name (y 149..220), score (251..321), points (358..418), seconds
// (460..520), group (563..623) and type (663..723), all within x 79..222; the
// question and answer backgrounds lie to the right from x 266.
QImage drawAnswerScreen(const Palette &pal)
{
    QImage img = canvas(1024, 768, pal.page);
    QPainter p(&img);
    beginPainting(p);
    headerBand(p, pal, 1024);
    p.fillRect(QRectF(0, 114, 250, 654), pal.panel);
    p.fillRect(QRectF(250, 114, 3, 654), pal.panelEdge);

    struct Field
    {
        double top, bottom;
        const char *caption;
        const char *unit;
    };
    static const Field fields[] = {
        { 143, 226, "选手", nullptr }, { 245, 327, "分数", "分" },    { 352, 424, "分值", "分" },
        { 454, 526, "时间", "秒" },    { 557, 629, "类别", nullptr }, { 657, 729, "题型", nullptr },
    };
    for (const Field &f : fields) {
        const QRectF box(74, f.top, 154, f.bottom - f.top);
        roundedPanel(p, box, 12, QColor(Qt::white), pal.fieldBorder, 2.5);
        verticalCaption(p, QRectF(14, f.top, 52, f.bottom - f.top), QString::fromUtf8(f.caption),
                        font(24, true), pal.ink);
        if (f.unit)
            text(p, QRectF(box.right() - 26, box.bottom() - 28, 22, 24), QString::fromUtf8(f.unit),
                 font(17), pal.ink.lighter(150), Qt::AlignRight | Qt::AlignBottom);
    }
    return img;
}

QImage drawQuestionBackground(const Palette &pal)
{
    return textPanel(pal, pal.questionBorder, QStringLiteral("题  目"), QStringLiteral("?"));
}

QImage drawAnswerBackground(const Palette &pal)
{
    return textPanel(pal, pal.answerBorder, QStringLiteral("答  案"), QStringLiteral("!"));
}

// Ranking: the chart's canvases cover rows 49..577 and 585..759; around them
// the picture shows a thin strip at the top and a band at the bottom.
QImage drawRanking(const Palette &pal)
{
    // The built-in page and accent are the canvases' own colours.
    const QColor area = pal.page;
    const QColor strip = pal.accent;
    QImage img = canvas(1024, 768, area);
    QPainter p(&img);
    beginPainting(p);
    p.fillRect(QRectF(0, 0, 1024, 49), strip);
    text(p, QRectF(0, 0, 1024, 49), QStringLiteral("成 绩 排 名"), font(28, true),
         QColor(Qt::white));
    p.fillRect(QRectF(0, 585, 1024, 183), strip);
    return img;
}

// Risk values: three discs behind the labels, which stand in the 758x635 box
// at 68,276 / 300,276 / 532,276, each 134x102; the picture is 755x626, so the
// centres are scaled to it.
QImage drawRiskValue()
{
    const Palette pal = builtinPalette();
    QImage img = canvas(755, 626, pal.page);
    QPainter p(&img);
    beginPainting(p);
    p.setPen(QPen(pal.line, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9, 9, 737, 608), 26, 26);
    text(p, QRectF(0, 56, 755, 100), QStringLiteral("请选择分值"), font(60, true), pal.line);
    p.fillRect(QRectF(96, 104, 100, 4), pal.band);
    p.fillRect(QRectF(559, 104, 100, 4), pal.band);

    const double sx = 755.0 / 758.0;
    const double sy = 626.0 / 635.0;
    static const char *captions[] = { "低风险", "中风险", "高风险" };
    for (int i = 0; i < 3; ++i) {
        const QPointF c((68 + 232 * i + 67) * sx, (276 + 51) * sy);
        const double r = 92;
        QRadialGradient g(c - QPointF(25, 30), r * 1.4);
        g.setColorAt(0, QColor("#6BD63A"));
        g.setColorAt(1, QColor("#1F7F08"));
        p.setPen(QPen(QColor(Qt::white), 6));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setPen(QPen(QColor("#1F7F08"), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r + 4, r + 4);
        text(p, QRectF(c.x() - 100, c.y() + r + 18, 200, 44), QString::fromUtf8(captions[i]),
             font(30, true), QColor("#1F7F08"));
    }
    text(p, QRectF(0, 540, 755, 50), QStringLiteral("答对加分，答错扣分"), font(26), pal.ink);
    return img;
}

// Settings page: a green band over rows 0..118 with the badge at the left
// reaching down to row 133, the title, and the page colour #F3F2D6 below.
QImage drawSettingsPage()
{
    QImage img = canvas(1024, 768, QColor("#F3F2D6"));
    QPainter p(&img);
    beginPainting(p);
    fillVertical(p, QRectF(0, 0, 1024, 119), QColor("#238A00"), QColor("#33B302"));
    badge(p, QRectF(14, 0, 134, 134), QColor("#33B302"), QColor(Qt::white), QColor("#FFC629"));
    text(p, QRectF(176, 14, 700, 60), QStringLiteral("后台设置与数据维护"), font(46, true),
         QColor(Qt::white), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(178, 72, 700, 32), QStringLiteral("Orlenza知识竞赛系统"), font(22),
         QColor(255, 255, 255, 210), Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

// Built-in custom screens: how to show a picture of one's own.
QImage drawCustomInfo(int n)
{
    QImage img(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    beginPainting(p);
    fillVertical(p, QRectF(0, 0, 1024, 768), QColor("#2E9B45"), QColor("#1B6B2E"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Qt::white));
    p.drawEllipse(QRectF(70, 54, 150, 150));
    text(p, QRectF(70, 54, 150, 150), QString::number(n), font(110, true), QColor("#1B6B2E"));
    text(p, QRectF(260, 70, 700, 80), QStringLiteral("自定义界面 %1").arg(n), font(60, true),
         QColor(Qt::white), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(262, 146, 700, 44), QStringLiteral("此处可显示您自己的图片"), font(30),
         QColor(255, 255, 255, 220), Qt::AlignLeft | Qt::AlignVCenter);

    roundedPanel(p, QRectF(70, 250, 884, 400), 24, QColor(255, 255, 255, 36),
                 QColor(255, 255, 255, 140), 2);
    const QString file = QStringLiteral("自定义界面/自定义界面%1.jpg").arg(n);
    const QString lines[] = {
        QStringLiteral("1. 准备一张 1024×768 像素的 JPG 图片；"),
        QStringLiteral("2. 将 %1 替换为自己的图片；").arg(file),
        QStringLiteral("3. 再按一次本界面的按钮，即可显示新图片。"),
    };
    double y = 290;
    for (const QString &line : lines) {
        text(p, QRectF(110, y, 820, 90), line, font(32), QColor(Qt::white),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
        y += 112;
    }
    text(p, QRectF(0, 680, 1024, 50), QStringLiteral("按钮名称可在后台设置中修改"), font(24),
         QColor(255, 255, 255, 200));
    return img;
}

// Demo custom picture 1: the call-for-help page.
QImage drawHelpPage()
{
    QImage img(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    beginPainting(p);
    QLinearGradient g(0, 0, 1024, 768);
    g.setColorAt(0, QColor("#3A1C71"));
    g.setColorAt(1, QColor("#C2516A"));
    p.fillRect(img.rect(), g);

    // A speech bubble with a question mark.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(382, 90, 260, 190), 50, 50);
    QPainterPath tail;
    tail.moveTo(450, 270);
    tail.lineTo(420, 330);
    tail.lineTo(500, 276);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Qt::white));
    p.drawPath(bubble.united(tail));
    text(p, QRectF(382, 90, 260, 190), QStringLiteral("?"), font(150, true), QColor("#7A2F6E"));

    text(p, QRectF(0, 350, 1024, 130), QStringLiteral("场外求助"), font(104, true),
         QColor(Qt::white));
    text(p, QRectF(0, 500, 1024, 50), QStringLiteral("每队在比赛中可使用一次场外求助"), font(34),
         QColor(255, 255, 255, 230));
    text(p, QRectF(0, 560, 1024, 50), QStringLiteral("求助时间 30 秒，由现场观众协助作答"),
         font(34), QColor(255, 255, 255, 230));
    return img;
}

// Demo custom picture 2: the award ceremony.
QImage drawAwardPage()
{
    QImage img(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    beginPainting(p);
    fillVertical(p, QRectF(0, 0, 1024, 768), QColor("#9E1B0E"), QColor("#3A0B06"));

    const QColor gold("#F5C542");
    // Scattered stars from a fixed sequence, so every run draws the same.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(next() % 1024, next() % 330);
        const double r = 4 + next() % 9;
        p.setBrush(QColor(245, 197, 66, 80 + next() % 150));
        p.drawPolygon(star(c, r, r * 0.42));
    }

    // The trophy: cup, handles, stem and base.
    p.setBrush(gold);
    QPainterPath cup;
    cup.moveTo(422, 70);
    cup.lineTo(602, 70);
    cup.cubicTo(602, 200, 560, 250, 512, 256);
    cup.cubicTo(464, 250, 422, 200, 422, 70);
    p.drawPath(cup);
    p.setPen(QPen(gold, 14));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(372, 92, 90, 100), 90 * 16, 180 * 16);
    p.drawArc(QRectF(562, 92, 90, 100), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawRect(QRectF(498, 254, 28, 50));
    p.drawRoundedRect(QRectF(452, 300, 120, 22), 6, 6);
    p.drawRoundedRect(QRectF(432, 320, 160, 30), 6, 6);
    p.setBrush(QColor("#9E1B0E"));
    p.drawPolygon(star(QPointF(512, 140), 40, 17));

    text(p, QRectF(0, 380, 1024, 130), QStringLiteral("颁奖典礼"), font(104, true), gold);
    text(p, QRectF(0, 530, 1024, 56), QStringLiteral("祝贺获奖代表队！"), font(40),
         QColor(Qt::white));
    p.fillRect(QRectF(262, 620, 500, 3), gold);
    return img;
}

// Portrait placeholder: coloured background, head-and-shoulders, the number.
QImage drawPhoto(int number)
{
    const int hue = (number * 53 + 190) % 360;
    QImage img(300, 400, QImage::Format_RGB32);
    QPainter p(&img);
    beginPainting(p);
    fillVertical(p, QRectF(0, 0, 300, 400), QColor::fromHsv(hue, 60, 245),
                 QColor::fromHsv(hue, 110, 205));
    const QColor figure = QColor::fromHsv(hue, 120, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(QRectF(28, 262, 244, 260)); // shoulders
    p.drawRect(QRectF(128, 220, 44, 60)); // neck
    p.drawEllipse(QRectF(92, 92, 116, 142)); // head
    p.setBrush(QColor(Qt::white));
    p.drawEllipse(QRectF(14, 14, 64, 64));
    text(p, QRectF(14, 14, 64, 64), QString::number(number), font(36, true),
         QColor::fromHsv(hue, 150, 120));
    return img;
}

} // namespace generator

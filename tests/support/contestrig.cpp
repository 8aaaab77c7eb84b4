/*
 * Supplies test fixtures that build a contest folder on disk, run the application against it and
 * drive its window by control name. Text goes through the GBK helpers to byte arrays, and
 * ContestFolder writes those below its directory. ConsoleRig then takes a directory, constructs
 * the application and keeps pointers into it. Clicks, selections and queries look controls up in
 * that window. A failed setup step or a misspelt button name ends the run through qFatal, while
 * leaked windows are recorded as an ordinary test failure.
 */
#include "support/contestrig.h"

#include "platform/gbk.h"
#include "ui/listbox.h"
#include "ui/transparentlabel.h"

#include <QApplication>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orlenza::test {

std::string gbkBytes(const QString &text)
{
    const auto bytes = gbk::encode(text);
    if (!bytes)
        qFatal("text not representable in GBK");
    return *bytes;
}

QByteArray gbkByteArray(const QString &text)
{
    const std::string bytes = gbkBytes(text);
    // The explicit size keeps any zero bytes, and the array takes its own copy because the local
    // string dies on return.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool showWindow(ConsoleRig &rig)
{
    rig.window->show();
    QApplication::processEvents();
    return QTest::qWaitForWindowExposed(rig.window);
}

// Scans row by row from the top left and reports just the first mismatch; an empty string means
// the images are equal. With differences at 5,0 and 0,1 it names 5,0.
QString firstDifference(const QImage &shown, const QImage &plain)
{
    // Sizes must match before the scan, since the loop bounds come from one image and are used to
    // index both.
    if (shown.size() != plain.size())
        return QStringLiteral("size %1x%2, plainly %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(plain.width())
            .arg(plain.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != plain.pixel(x, y))
                return QStringLiteral("%1 at %2,%3, plainly %4")
                    .arg(QColor(shown.pixel(x, y)).name())
                    .arg(x)
                    .arg(y)
                    .arg(QColor(plain.pixel(x, y)).name());
    return {};
}

QByteArray jpegBytes(const QImage &image, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a test JPEG");
    return bytes;
}

ContestFolder::ContestFolder()
{
    QDir(path()).mkpath(QStringLiteral("data"));
}

QString ContestFolder::file(const QString &relative) const
{
    return m_dir.filePath(relative);
}

// Missing parent folders are created first, and old content is truncated. The file closes when it
// goes out of scope, so the bytes are flushed by the time the caller continues.
void ContestFolder::writeBytes(const QString &relative, const QByteArray &bytes)
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file");
    f.write(bytes);
}

void ContestFolder::writeText(const QString &relative, const QString &text)
{
    writeBytes(relative, gbkByteArray(text));
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray ContestFolder::readBytes(const QString &relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString ContestFolder::readText(const QString &relative) const
{
    const QByteArray bytes = readBytes(relative);
    return gbk::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void ContestFolder::remove(const QString &relative)
{
    QFile::remove(file(relative));
}

// JPEG is lossy, so pixels read back may differ slightly from the colour given, even at quality
// 95.
void ContestFolder::writePicture(const QString &relative, const QColor &colour, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    writeBytes(relative, jpegBytes(image, 95));
}

// The last record of each text table has no trailing line break, and the third entrant starts at
// -20, so negative scores are covered. The pictures named here are not created; a test needing
// them calls writePicture.
void ContestFolder::writeStandardContest()
{
    writeText(
        QStringLiteral("data/比赛信息.ini"),
        QStringLiteral("[比赛信息]\r\n比赛名称=测试知识竞赛\r\n主办单位=测试主办单位\r\n"
                       "界面风格=测试风格\r\n[字号]\r\n主标题字号=36\r\n副标题字号=20\r\n"
                       "比赛规则字号=20\r\n问题字号=24\r\n答案字号=22\r\n柱下字号=16\r\n"
                       "[风险题分值]\r\n分值1=10\r\n分值2=20\r\n分值3=30\r\n[柱宽]\r\n柱宽=60\r\n"
                       "[自定义按钮名称]\r\n自定义按钮1=求助\r\n自定义按钮2=\r\n"));
    writeText(
        QStringLiteral("data/选手.txt"),
        QStringLiteral("1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#-20"));
    writeText(QStringLiteral("data/题库.txt"),
              QStringLiteral("1#客观题#选择题#第一组#10#30#问题一#答案一\r\n"
                             "2#主观题#简答题#第一组#20#60#问题二#答案二\r\n"
                             "3#主观题#简答题#第二组#30#10#问题三#答案三"));
    writeText(QStringLiteral("data/比赛规则.txt"), QStringLiteral("第一条规则\r\n第二条规则"));
}

// The snapshot of top-level widgets has to be taken before the application creates its window, or
// that window would count as already there. Members initialise in declaration order, so the header
// must keep this sequence.
ConsoleRig::ConsoleRig(const QString &directory, bool startUp)
    : platform(directory)
    , m_topLevelsBefore(topLevelWidgetsNow())
    , m_app(std::make_unique<ConsoleApp>(platform))
    , window(&m_app->window())
    , console(&m_app->console())
    , settings(&m_app->settings())
{
    if (startUp)
        m_app->startUp();
}

ConsoleRig::~ConsoleRig()
{
    // The application goes first so that whatever remains is a leak. From here window, console and
    // settings dangle.
    m_app.reset();
    expectNoTopLevelWidgetsLeft(m_topLevelsBefore);
}

// QPointer clears itself when its widget is destroyed, so a later widget reusing the same address
// is not mistaken for an old one.
QList<QPointer<QWidget>> topLevelWidgetsNow()
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget *w : QApplication::topLevelWidgets())
        widgets.append(w);
    return widgets;
}

void expectNoTopLevelWidgetsLeft(const QList<QPointer<QWidget>> &before)
{
    // Widgets released with deleteLater still exist until this event is delivered; without the
    // flush they would be reported as left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w))
            left << QStringLiteral("%1 \"%2\"")
                        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    if (!left.isEmpty()) {
        const QByteArray message
            = "top-level widgets left behind: " + left.join(QStringLiteral(", ")).toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
}

void selectByOperator(ListBox &list, int position)
{
    // The same as a click: the selection moves without a signal of its own,
    // then the list raises itemSelected for the operator's choice.
    if (position < 0 || position >= list.count() || !list.isEnabled())
        return;
    list.setSelection(position);
    emit list.itemSelected(position);
}

void ConsoleRig::click(const QString &name)
{
    QPushButton *b = window->button(name);
    if (!b)
        qFatal("no such button %s", qPrintable(name));
    // A click on a disabled button does not reach its handler.
    if (b->isEnabled())
        b->click();
}

QString ConsoleRig::text(const QString &name) const
{
    QWidget *w = window->control(name);
    if (!w)
        qFatal("text: no control %s", qPrintable(name));
    // The casts also accept subclasses; a control that is none of these three kinds aborts the
    // test.
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    qFatal("no text control");
    return {};
}

QWidget *ConsoleRig::widget(const QString &name) const
{
    QWidget *w = window->control(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Tests the widget's own hidden state, so a child not explicitly hidden gives false even while its
// window has not been shown.
bool ConsoleRig::hidden(const QString &name) const
{
    return widget(name)->isHidden();
}

bool ConsoleRig::enabled(const QString &name) const
{
    return widget(name)->isEnabled();
}

// Qt keeps sibling widgets in stacking order with the topmost last, so the first widget met from
// the back decides. Children that are not widgets, such as layouts, are skipped.
bool ConsoleRig::isTopOf(const QString &name) const
{
    QWidget *w = window->control(name);
    if (!w || !w->parentWidget())
        qFatal("isTopOf: no control %s", qPrintable(name));
    const QObjectList &siblings = w->parentWidget()->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        if (auto *sibling = qobject_cast<QWidget *>(*it))
            return sibling == w;
    }
    return false;
}

QStringList ConsoleRig::listItems(const QString &name) const
{
    QStringList items;
    ListBox *list = window->listBox(name);
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

int ConsoleRig::selection(const QString &name) const
{
    return window->listBox(name)->selection();
}

// An unknown list aborts, but a position out of range or a disabled list is silently ignored: with
// three items, 0 to 2 are accepted.
void ConsoleRig::selectItem(const QString &name, int position)
{
    ListBox *list = window->listBox(name);
    if (!list)
        qFatal("selectItem: no list %s", qPrintable(name));
    selectByOperator(*list, position);
}

} // namespace orlenza::test

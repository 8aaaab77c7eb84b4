// Dialogs and pauses as the operator and the audience see them: the program's
// real message box opens over the operator's half in Chinese, and the flash
// after "请先选择分组再抽题！" does not keep the closed box on screen.

#include "app/consoleapp.h"
#include "platform/qtplatform.h"
#include "support/contestrig.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

namespace {

// Set in the environment of a child copy of this test, which then shows the
// real message box under the screen layout of its offscreen platform.
const char *const kChildVariable = "ORLENZA_DIALOG_CHILD";
const char *const kTextVariable = "ORLENZA_DIALOG_TEXT";

const QRect kOperatorHalf(0, 0, 1024, 768);

} // namespace

// The child's test: the program's window, and the platform's message box
// shown and closed by a timer.
class DialogChild : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxOverOperatorHalf()
    {
        QVERIFY(installQtTranslation(*QCoreApplication::instance()));
        MainWindow::registerFontSubstitutions();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), QRect(0, 0, 2048, 768));

        QRect frame;
        QString ok;
        QString screen;
        int tries = 0;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (++tries > 500) // 5 s: something else is modal; end the test
                    QApplication::closeAllWindows();
                return;
            }
            closer.stop();
            frame = box->frameGeometry();
            ok = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString();
            screen = box->screen()->name();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start();
        QtPlatform platform;
        platform.messageBox(qEnvironmentVariable(kTextVariable), QStringLiteral("提示"));

        QVERIFY2(frame.isValid(), "the message box was shown");
        const QString where = QStringLiteral("box at %1,%2 %3x%4 on %5")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(screen);
        QVERIFY2(kOperatorHalf.contains(frame), qPrintable(where));
        QVERIFY2(qAbs(frame.center().x() - kOperatorHalf.center().x()) <= 1
                     && qAbs(frame.center().y() - kOperatorHalf.center().y()) <= 1,
                 qPrintable(where));
        QCOMPARE(ok, QStringLiteral("确定"));
    }
};

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxOverOperatorHalf_data();
    void messageBoxOverOperatorHalf();
    void flashStartsWithoutTheClosedBox();
};

void TestDialogs::messageBoxOverOperatorHalf_data()
{
    QTest::addColumn<QString>("screens");
    QTest::addColumn<QString>("text");
    const QString twoScreens = QStringLiteral(
        R"({"screens": [{"name": "operator", "x": 0, "y": 0, "width": 1024, "height": 768},)"
        R"( {"name": "audience", "x": 1024, "y": 0, "width": 1024, "height": 768}]})");
    const QString wideScreen = QStringLiteral(
        R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 2048, "height": 768}]})");
    const QString shortText = QStringLiteral("请先选择分组再抽题！");
    // A message naming a file deep in a folder: as wide as a box gets.
    const QString longText = QStringLiteral("分数未能写入文件：")
        + QStringLiteral("/home/比赛/").repeated(30) + QStringLiteral("data/选手.txt");
    QTest::newRow("operator and audience screens") << twoScreens << shortText;
    QTest::newRow("one screen across both halves") << wideScreen << shortText;
    QTest::newRow("one screen, long message") << wideScreen << longText;
    QTest::newRow("two screens, long message") << twoScreens << longText;
}

void TestDialogs::messageBoxOverOperatorHalf()
{
    QFETCH(QString, screens);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(screens.toUtf8());
    config.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kTextVariable), text);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
}

// The closed box's picture, which the screen keeps until the window paints
// over it, must be gone when the flash's first pause begins. Offscreen, the
// picture is put into the window's backing store, as an X server without a
// compositor leaves it in the window.
void TestDialogs::flashStartsWithoutTheClosedBox()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮5"));
    QApplication::processEvents();

    const QRect boxArea(380, 330, 264, 108); // where the box stood, over the operator's half
    rig.platform.onMessage = [&](const FakePlatform::Message &) {
        QBackingStore *store = rig.window->backingStore();
        store->beginPaint(boxArea);
        {
            QPainter painter(store->paintDevice());
            painter.fillRect(boxArea, Qt::magenta);
        }
        store->endPaint();
        store->flush(boxArea);
    };
    QList<QRgb> seen;
    rig.platform.onPause = [&](int) {
        if (!seen.isEmpty())
            return;
        const QImage screen = rig.window->screen()->grabWindow(rig.window->winId()).toImage();
        for (int y = boxArea.top(); y <= boxArea.bottom(); ++y)
            for (int x = boxArea.left(); x <= boxArea.right(); ++x)
                if (screen.pixel(x, y) == qRgb(255, 0, 255) && seen.size() < 100)
                    seen << screen.pixel(x, y);
        if (seen.isEmpty())
            seen << 0; // looked at, nothing left
    };
    rig.click(QStringLiteral("按钮19"));
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.pauses, QList<int>({ 400, 400, 400 }));
    QVERIFY2(seen == QList<QRgb>({ 0 }), "the closed box is still on screen at the first pause");
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        DialogChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"

// Faults the console must survive on the night: a write-back killed at any
// moment, and contest folders that are read-only, missing, empty, huge, not
// GBK or full of cut-off pictures.

#include "model/fileio.h"
#include "support/contestrig.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace orlenza;
using namespace orlenza::test;

namespace {

// Set in the environment of a child copy of this test: the folder whose
// contestants file it rewrites until it is killed.
const char *const kWriterLoopVariable = "ORLENZA_WRITER_LOOP";

// The two contents the writer alternates: contestant files of about 2 KB and
// 50 KB, different from their first line on, so that a mix of the two (or a
// cut-off one) is never equal to either.
std::string writerContent(int which)
{
    const int lines = which == 0 ? 60 : 1500;
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += std::to_string(i) + gbkBytes(QStringLiteral("#选手")) + std::to_string(i)
            + (which == 0 ? gbkBytes(QStringLiteral("#一车间#"))
                          : gbkBytes(QStringLiteral("#二车间#")))
            + std::to_string(i) + ".jpg#" + std::to_string(which * 1000 + i);
        if (i < lines)
            text += "\r\n";
    }
    return text;
}

// The child's whole life: rewrite the file through the program's own writer
// until killed. Says "ready" once it is looping.
int writerLoop(const QByteArray &folder)
{
    const std::filesystem::path file
        = pathFromUtf8(folder.toStdString()) / pathFromUtf8(kContestants.toStdString());
    const std::string contents[] = { writerContent(0), writerContent(1) };
    for (unsigned long i = 0;; ++i) {
        if (!writeWholeFile(file, contents[(i + 1) % 2]))
            return 2;
        if (i == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

// A picture with some detail, so its JPEG file has a body to cut.
QImage detailed(const QColor &colour, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 3) % 256, 128));
    return image;
}

// Every picture slot the program reads: the skin, the photos and the custom screens.
QStringList pictureSlots()
{
    QStringList places;
    for (const char *f : kSkinFiles)
        places << kSkinFolder + QString::fromUtf8(f);
    places << QStringLiteral("选手照片/1.jpg") << QStringLiteral("选手照片/2.jpg")
           << QStringLiteral("选手照片/3.jpg") << QStringLiteral("自定义界面/自定义界面1.jpg")
           << QStringLiteral("自定义界面/自定义界面2.jpg");
    return places;
}

// The standard contest with every picture in place.
void writeWholeContest(ContestFolder &folder)
{
    folder.writeStandardContest();
    const QByteArray picture = jpegBytes(detailed(Qt::darkBlue, 160, 120), 90);
    for (const QString &slot : pictureSlots())
        folder.writeBytes(slot, picture);
}

enum Fault {
    NoFault,
    ReadOnlyContestants,
    ReadOnlySettings,
    NoDataFolder,
    NoSkin,
    EmptyBank,
    HugeBank,
    NotGbk,
    TruncatedPictures,
};

// A bank of about 50 MB: half a million ordinary questions in 50 groups.
QByteArray hugeBank()
{
    QByteArray bank;
    bank.reserve(52 * 1024 * 1024);
    const QByteArray kind = gbkByteArray(QStringLiteral("#客观题#选择题#第"));
    const QByteArray rest = gbkByteArray(
        QStringLiteral("组#10#30#这是一道很长的题目，用来把题库撑到五十兆字节左右的大小。#答案"));
    for (int i = 1; bank.size() < 50 * 1024 * 1024; ++i) {
        bank += QByteArray::number(i) + kind + QByteArray::number(i % 50) + rest + "\r\n";
    }
    return bank;
}

void applyFault(ContestFolder &folder, Fault fault)
{
    switch (fault) {
    case NoFault:
        break;
    case ReadOnlyContestants:
        QVERIFY(QFile::setPermissions(folder.file(kContestants),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case ReadOnlySettings:
        QVERIFY(QFile::setPermissions(folder.file(kSettings),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case NoDataFolder:
        QVERIFY(QDir(folder.file(QStringLiteral("data"))).removeRecursively());
        break;
    case NoSkin:
        QVERIFY(QDir(folder.file(QStringLiteral("skin"))).removeRecursively());
        break;
    case EmptyBank:
        folder.writeBytes(kBank, QByteArray());
        break;
    case HugeBank:
        folder.writeBytes(kBank, hugeBank());
        break;
    case NotGbk: {
        // Stray trail bytes, 0x80 and 0xFF (never GBK), a lead byte at the very
        // end, a lead byte before ASCII, and a NUL.
        const QByteArray bad = QByteArrayLiteral("\x80\xFF\xFE\xA1 \x00");
        folder.writeBytes(
            kSettings,
            gbkByteArray("[比赛信息]\r\n比赛名称=") + bad + gbkByteArray("竞赛\r\n主办单位=") + bad
                + gbkByteArray("\r\n界面风格=测试风格\r\n[字号]\r\n主标题字号=3") + bad
                + gbkByteArray("\r\n副标题字号=") + "\xFF\r\n" + bad
                + gbkByteArray("\r\n[风险题分值]\r\n分值1=") + bad
                + gbkByteArray("\r\n[柱宽]\r\n柱宽=6") + bad
                + gbkByteArray("\r\n[自定义按钮名称]\r\n自定义按钮1=") + bad + "\r\n\x81");
        folder.writeBytes(kContestants,
                          gbkByteArray("1#") + bad + gbkByteArray("#一车间#1.jpg#100\r\n2#Y#") + bad
                              + gbkByteArray("#2.jpg#9") + bad + "\r\n" + bad + "\r\n3#Z#\x81");
        folder.writeBytes(
            kBank,
            gbkByteArray("1#客观题#选择题#第一组#10#30#") + bad
                + gbkByteArray("#答案一\r\n2#主观题#") + bad + gbkByteArray("#第一组#20#6") + bad
                + gbkByteArray("#问题二#答案二\r\n") + bad + "\r\n3#" + bad
                + gbkByteArray("#简答题#") + bad + gbkByteArray("#30#10#问题#") + "\xFE");
        folder.writeBytes(kRules, bad + gbkByteArray("第一条规则\r\n") + bad + "\r\n\x81");
        break;
    }
    case TruncatedPictures: {
        const QByteArray whole = jpegBytes(detailed(Qt::darkRed, 160, 120), 90);
        for (const QString &slot : pictureSlots())
            folder.writeBytes(slot, whole.left(whole.size() / 2));
        break;
    }
    }
}

// The messages shown at each step of one round, the steps as named below.
using StepMessages = QMap<QString, QStringList>;

struct Round
{
    StepMessages shown;
    QByteArray contestantsBeforeSaves; // the contestants file once the score is done
};

// One round as an operator plays it, through every screen that reads a file.
Round playRound(ConsoleRig &rig)
{
    Round round;
    StepMessages &shown = round.shown;
    QString step = QStringLiteral("startUp");
    rig.platform.onMessage = [&](const FakePlatform::Message &m) {
        QCOMPARE(m.title, QStringLiteral("提示"));
        shown[step] << m.text;
    };
    QElapsedTimer clock;
    auto run = [&](const char *name, const std::function<void()> &action) {
        step = QString::fromUtf8(name);
        clock.start();
        action();
        // For the report only: which step a big folder makes slow.
        if (clock.elapsed() > 100)
            qInfo("  %s took %lld ms", name, clock.elapsed());
    };
    run("startUp", [&] { rig.console->startUp(); });
    run("answer", [&] { rig.click(QStringLiteral("按钮5")); });
    run("group", [&] {
        if (rig.window->listBox(QStringLiteral("列表框题组"))->count() > 0)
            rig.selectItem(QStringLiteral("列表框题组"), 0);
    });
    run("draw", [&] { rig.click(QStringLiteral("按钮19")); });
    run("answerShown", [&] { rig.click(QStringLiteral("按钮18")); });
    run("tick", [&] {
        for (int i = 0; i < 40; ++i)
            rig.console->timerTicked();
    });
    run("score", [&] {
        rig.click(QStringLiteral("按钮14"));
        rig.click(QStringLiteral("按钮15"));
    });
    run("ranking", [&] { rig.click(QStringLiteral("按钮9")); });
    run("custom", [&] {
        rig.click(QStringLiteral("按钮10"));
        rig.click(QStringLiteral("按钮7"));
    });
    run("coverLock", [&] {
        rig.click(QStringLiteral("按钮6"));
        rig.click(QStringLiteral("按钮6"));
    });
    QFile contestants(rig.platform.directory + QLatin1Char('/') + kContestants);
    if (contestants.open(QIODevice::ReadOnly))
        round.contestantsBeforeSaves = contestants.readAll();
    run("open", [&] { rig.settings->open(); });
    run("saveBasic", [&] { rig.click(QStringLiteral("按钮保存基本设置")); });
    run("saveContestants", [&] { rig.click(QStringLiteral("按钮保存选手")); });
    run("saveBank", [&] { rig.click(QStringLiteral("按钮保存题库")); });
    rig.settings->close();
    rig.platform.onMessage = nullptr;
    return round;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterNeverTearsContestants();
    void roundOnBadFolder_data();
    void roundOnBadFolder();
    void readOnlyContestantsKeepTheirScore();
    void readOnlySettingsAreNotReportedSaved();
};

// A process that rewrites the contestants file through the program's own
// writer, killed at random moments: the file is always one whole version.
void TestFaults::killedWriterNeverTearsContestants()
{
    ContestFolder folder;
    const QByteArray small = QByteArray::fromStdString(writerContent(0));
    const QByteArray large = QByteArray::fromStdString(writerContent(1));
    QVERIFY(small.size() > 1500 && small.size() < 3000);
    QVERIFY(large.size() > 40000 && large.size() < 60000);
    folder.writeBytes(kContestants, small);

    QRandomGenerator random(20240607); // fixed: a failure can be replayed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWriterLoopVariable), folder.path());
    // A write's temporary file, named afresh for each write: a kill in the
    // middle of one leaves it behind.
    const QRegularExpression temporaryName(
        QStringLiteral("^选手\\.txt\\.[A-Za-z0-9]{8}\\.saving$"));
    int leftovers = 0;
    int versions[2] = { 0, 0 };
    for (int round = 0; round < 200; ++round) {
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(writer.waitForStarted(10000));
        QVERIFY2(writer.waitForReadyRead(10000), "the writer never started looping");
        // The moment of the kill: anywhere within several whole writes.
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(15000)));
        writer.kill(); // SIGKILL: no handler, no flush, no clean-up
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QByteArray now = folder.readBytes(kContestants);
        QVERIFY2(now == small || now == large,
                 qPrintable(
                     QStringLiteral("round %1: torn file of %2 bytes").arg(round).arg(now.size())));
        ++versions[now == large ? 1 : 0];
        // Nothing else may appear in the data folder; a temporary file is not
        // a file the program reads.
        QStringList files
            = QDir(folder.file(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("选手.txt"));
        leftovers = int(files.size());
        files.removeIf([&](const QString &name) { return temporaryName.match(name).hasMatch(); });
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u' ')));
    }
    qInfo("killed writer: %d times the small file, %d times the large one, %d temporary files "
          "left",
          versions[0], versions[1], leftovers);
    // Kills landed both between writes and in the middle of one.
    QVERIFY(versions[0] > 0 && versions[1] > 0);

    // After the last kill the console starts on the file and writes a score
    // back, leftover temporary files or not, and leaves none of its own.
    const QStringList left
        = QDir(folder.file(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden);
    ConsoleRig rig(folder.path());
    QCOMPARE(rig.listItems(QStringLiteral("列表框选手")).size(),
             folder.readBytes(kContestants) == large ? 1500 : 60);
    rig.window->lineEdit(QStringLiteral("编辑框分数"))->setText(QStringLiteral("77"));
    rig.click(QStringLiteral("按钮13"));
    QVERIFY(rig.platform.messages.isEmpty());
    QVERIFY(folder.readBytes(kContestants).contains(".jpg#77"));
    QCOMPARE(QDir(folder.file(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden), left);
}

void TestFaults::roundOnBadFolder_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("skinShown"); // the cover has its picture
    QTest::addColumn<QString>("scoreMessage"); // part of the one message at the score, "" for none
    QTest::addColumn<QString>("basicMessage"); // part of the last message of the basic save
    QTest::addColumn<bool>("contestantsSaved");
    QTest::addColumn<bool>("bankSaved");

    const QString saved = QStringLiteral("保存成功！");
    const QString failed = QStringLiteral("保存失败！");
    const QString unsaved = QStringLiteral("分数未保存！");
    QTest::newRow("whole contest") << int(NoFault) << true << QString() << saved << true << true;
    QTest::newRow("read-only contestants")
        << int(ReadOnlyContestants) << true << unsaved << saved << false << true;
    // Unchanged values need no write, so even a read-only file holds them:
    // the changed-value case is readOnlySettingsAreNotReportedSaved.
    QTest::newRow("read-only settings")
        << int(ReadOnlySettings) << true << QString() << saved << true << true;
    QTest::newRow("no data folder")
        << int(NoDataFolder) << false << unsaved << failed << false << false;
    QTest::newRow("no skin") << int(NoSkin) << false << QString() << saved << true << true;
    QTest::newRow("empty bank") << int(EmptyBank) << true << QString() << saved << true << true;
    QTest::newRow("50 MB bank") << int(HugeBank) << true << QString() << saved << true << true;
    // The settings values cannot be written as shown: left untouched, they
    // save their bytes as read, as the untouched file boxes save their files'.
    QTest::newRow("not GBK") << int(NotGbk) << true << QString() << saved << true << true;
    QTest::newRow("cut-off pictures")
        << int(TruncatedPictures) << false << QString() << saved << true << true;
}

void TestFaults::roundOnBadFolder()
{
    QFETCH(int, fault);
    QFETCH(bool, skinShown);
    QFETCH(QString, scoreMessage);
    QFETCH(QString, basicMessage);
    QFETCH(bool, contestantsSaved);
    QFETCH(bool, bankSaved);

    ContestFolder folder;
    writeWholeContest(folder);
    applyFault(folder, Fault(fault));
    if (QTest::currentTestFailed())
        return;
    ConsoleRig rig(folder.path(), false);
    QElapsedTimer clock;
    clock.start();
    const Round round = playRound(rig);
    const StepMessages &shown = round.shown;
    qInfo("round played in %lld ms; messages: %s", clock.elapsed(),
          qPrintable(QStringList(shown.keys()).join(u' ')));

    QCOMPARE(rig.window->pictureBox(QStringLiteral("图片框比赛封面"))->hasPicture(), skinShown);
    QCOMPARE(rig.window->pictureBox(QStringLiteral("右图片框比赛封面"))->hasPicture(), skinShown);
    // Reading a folder, drawing and scoring never need to say anything...
    for (const char *quiet : { "startUp", "answer", "group", "draw", "answerShown", "tick",
                               "ranking", "custom", "coverLock", "open" })
        QVERIFY2(!shown.contains(QString::fromUtf8(quiet)),
                 qPrintable(shown.value(QString::fromUtf8(quiet)).join(u'\n')));
    // ...except a score that could not be kept.
    if (scoreMessage.isEmpty()) {
        QVERIFY2(!shown.contains(QStringLiteral("score")),
                 qPrintable(shown.value(QStringLiteral("score")).join(u'\n')));
    } else {
        QCOMPARE(shown.value(QStringLiteral("score")).size(), 1);
        QVERIFY2(shown.value(QStringLiteral("score")).first().contains(scoreMessage),
                 qPrintable(shown.value(QStringLiteral("score")).first()));
    }
    QVERIFY(!shown.value(QStringLiteral("saveBasic")).isEmpty());
    QVERIFY2(shown.value(QStringLiteral("saveBasic")).last().contains(basicMessage),
             qPrintable(shown.value(QStringLiteral("saveBasic")).join(u'\n')));
    QCOMPARE(shown.value(QStringLiteral("saveContestants")).value(0)
                 == QStringLiteral("保存成功！"),
             contestantsSaved);
    QCOMPARE(shown.value(QStringLiteral("saveBank")).value(0) == QStringLiteral("保存成功！"),
             bankSaved);

    // A contestants file that could not be saved, or was saved untouched, is
    // the same bytes as before.
    if ((!contestantsSaved || Fault(fault) == NotGbk) && QFile::exists(folder.file(kContestants)))
        QCOMPARE(folder.readBytes(kContestants), round.contestantsBeforeSaves);
    // No write leaves its temporary file behind.
    const QStringList saving
        = QDir(folder.file(QStringLiteral("data")))
              .entryList({ QStringLiteral("*.saving") }, QDir::Files | QDir::Hidden);
    QVERIFY2(saving.isEmpty(), qPrintable(saving.join(u' ')));
}

// The score shown after a failed write-back is the one the file holds.
void TestFaults::readOnlyContestantsKeepTheirScore()
{
    ContestFolder folder;
    writeWholeContest(folder);
    applyFault(folder, ReadOnlyContestants);
    const QByteArray before = folder.readBytes(kContestants);
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(QStringLiteral("列表框题组"), 0);
    rig.platform.scriptedRandom = { 1 };
    rig.click(QStringLiteral("按钮19")); // 10 points
    rig.click(QStringLiteral("按钮14"));
    rig.click(QStringLiteral("按钮15"));

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message message = rig.platform.messages.first();
    QCOMPARE(message.title, QStringLiteral("提示"));
    QVERIFY2(message.text.startsWith(QStringLiteral("分数未保存！")), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("只读")), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("选手.txt")), qPrintable(message.text));
    QCOMPARE(folder.readBytes(kContestants), before);
    QCOMPARE(rig.text(QStringLiteral("透明标签选手得分")), QStringLiteral("100"));
    QCOMPARE(rig.text(QStringLiteral("右透明标签选手得分")), QStringLiteral("100"));
    QCOMPARE(rig.text(QStringLiteral("编辑框分数")), QStringLiteral("100"));
    QCOMPARE(rig.listItems(QStringLiteral("列表框选手")).value(0), QStringLiteral("1号 X 100分"));
}

// A settings file that cannot be written is reported with its name, and
// nothing in it changes.
void TestFaults::readOnlySettingsAreNotReportedSaved()
{
    ContestFolder folder;
    writeWholeContest(folder);
    applyFault(folder, ReadOnlySettings);
    const QByteArray before = folder.readBytes(kSettings);
    ConsoleRig rig(folder.path());
    rig.settings->open();
    rig.window->lineEdit(QStringLiteral("编辑框比赛名称"))->setText(QStringLiteral("新名称"));
    rig.click(QStringLiteral("按钮保存基本设置"));

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message message = rig.platform.messages.first();
    QCOMPARE(message.title, QStringLiteral("提示"));
    QVERIFY2(message.text.startsWith(QStringLiteral("保存失败！")), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("比赛信息.ini")), qPrintable(message.text));
    QCOMPARE(folder.readBytes(kSettings), before);
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("测试知识竞赛"));
    rig.settings->close();
}

int main(int argc, char *argv[])
{
    // A child started by the kill test: only the write loop, no window.
    const QByteArray folder = qgetenv(kWriterLoopVariable);
    if (!folder.isEmpty())
        return writerLoop(folder);
    QApplication app(argc, argv);
    TestFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"

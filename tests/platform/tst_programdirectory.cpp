#include "app/consoleapp.h"
#include "platform/qtplatform.h"
#include "support/contestrig.h"
#include "ui/listbox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

using namespace orlenza;
using namespace orlenza::test;

// The program finds its contest data beside itself, wherever it is started
// from and whatever its folder is called. This test copies its own
// executable into a contest folder and starts the copy from another folder
// that holds a different contest; the copy runs the start-up on the real
// platform and prints what it loaded.

namespace {

const char *const kReportSwitch = "--start-up-and-report";

// The copy's side: the program's start-up with the real platform, then one
// line per loaded item.
int startUpAndReport(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtPlatform platform;
    ConsoleApp program(platform);
    MainWindow &window = program.window();
    Console &console = program.console();
    program.startUp();
    const auto put = [](const char *key, const QString &value) {
        std::printf("%s=%s\n", key, value.toUtf8().constData());
    };
    // The folder as the system names it, byte for byte.
    const std::filesystem::path directory = platform.programDirectory();
#ifdef Q_OS_WIN
    put("directory", QString::fromStdWString(directory.native()));
#else
    std::printf("directory=%s\n", directory.c_str());
#endif
    put("title", window.label(QStringLiteral("透明标签比赛名称"))->text());
    put("rules", window.label(QStringLiteral("透明标签比赛规则"))->text().replace('\n', '|'));
    put("first contestant",
        window.listBox(QStringLiteral("列表框选手"))->item(0)
            ? window.listBox(QStringLiteral("列表框选手"))->item(0)->text()
            : QString());
    put("questions", QString::number(console.state().bankLines.size()));
    const QImage cover = window.pictureBox(QStringLiteral("图片框比赛封面"))->picture();
    put("cover",
        cover.isNull() ? QStringLiteral("none")
                       : QColor(cover.pixel(cover.width() / 2, cover.height() / 2)).name());
    std::fflush(stdout);
    return 0;
}

// A contest of its own in a folder (or a sub-folder of it): its name, first
// contestant and skin colour.
void writeContest(ContestFolder &folder, const QString &title, const QString &contestant,
                  const QColor &cover, const QString &under = {})
{
    folder.writeText(under + QStringLiteral("data/比赛信息.ini"),
                     QStringLiteral("[比赛信息]\r\n比赛名称=%1\r\n界面风格=风格\r\n").arg(title));
    folder.writeText(under + QStringLiteral("data/选手.txt"), contestant);
    folder.writeText(under + QStringLiteral("data/题库.txt"),
                     QStringLiteral("1#客观题#选择题#第一组#10#30#问题#答案"));
    folder.writeText(under + QStringLiteral("data/比赛规则.txt"),
                     title + QStringLiteral("\r\n规则"));
    folder.writePicture(under + QStringLiteral("skin/风格/比赛封面.jpg"), cover);
}

// A folder that the toolkit cannot name (its name is not UTF-8), removed
// with what it holds when the test ends.
struct UnnamedFolder
{
    std::filesystem::path path;
    ~UnnamedFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

class TestProgramDirectory : public QObject
{
    Q_OBJECT

private slots:
    void dataBesideTheProgram_data();
    void dataBesideTheProgram();
};

void TestProgramDirectory::dataBesideTheProgram_data()
{
    QTest::addColumn<bool>("fromProgramFolder");
    QTest::addColumn<QByteArray>("folderName"); // a sub-folder holding the program; "" for none
    QTest::newRow("started from another folder") << false << QByteArray();
    QTest::newRow("started from its own folder") << true << QByteArray();
#ifdef Q_OS_LINUX
    // 比赛 in GBK, as an archive made on a Chinese Windows unpacks it.
    QTest::newRow("folder name not UTF-8") << false << QByteArray("\xB1\xC8\xC8\xFC");
#endif
}

void TestProgramDirectory::dataBesideTheProgram()
{
    QFETCH(bool, fromProgramFolder);
    QFETCH(QByteArray, folderName);
    ContestFolder program;
    const QString under = folderName.isEmpty() ? QString() : QStringLiteral("named/");
    writeContest(program, QStringLiteral("本地竞赛"), QStringLiteral("7#甲#一车间#7.jpg#70"),
                 QColor(0x20, 0x40, 0xC0), under);
    // The working directory holds a contest too, which must not be read.
    ContestFolder elsewhere;
    writeContest(elsewhere, QStringLiteral("别处竞赛"), QStringLiteral("9#乙#二车间#9.jpg#90"),
                 QColor(0xC0, 0x40, 0x20));
    QString copy = program.file(under + QStringLiteral("orlenza_probe"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    // The folder the program should report, as the system names it.
    QByteArray directory = QFile::encodeName(QFileInfo(program.file(under)).canonicalFilePath());
    UnnamedFolder unnamed;
    if (!folderName.isEmpty()) {
        // The folder renamed to a name that is not UTF-8, so the toolkit
        // cannot name the copy: it is started through a link beside it.
        const std::filesystem::path root(QFile::encodeName(program.path()).toStdString());
        unnamed.path = root / folderName.toStdString();
        std::filesystem::rename(root / "named", unnamed.path);
        std::filesystem::create_symlink(unnamed.path / "orlenza_probe", root / "link");
        copy = program.file(QStringLiteral("link"));
        directory
            = QFile::encodeName(QFileInfo(program.path()).canonicalFilePath()) + '/' + folderName;
    }

    QProcess process;
    process.setWorkingDirectory(fromProgramFolder ? program.path() : elsewhere.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(copy, { QString::fromLatin1(kReportSwitch) });
    QVERIFY2(process.waitForFinished(30000), "the program did not finish its start-up");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QMap<QString, QString> report;
    QByteArray reportedDirectory;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            report.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        if (line.startsWith("directory="))
            reportedDirectory = line.mid(eq + 1);
    }
#ifdef Q_OS_WIN
    QCOMPARE(QFileInfo(report.value("directory")).canonicalFilePath(),
             QFileInfo(program.path()).canonicalFilePath());
#else
    QCOMPARE(reportedDirectory, directory);
#endif
    QCOMPARE(report.value("title"), QStringLiteral("本地竞赛"));
    QCOMPARE(report.value("rules"), QStringLiteral("本地竞赛|规则"));
    QCOMPARE(report.value("first contestant"), QStringLiteral("7号 甲 70分"));
    QCOMPARE(report.value("questions"), QStringLiteral("1"));
    const QColor cover(report.value("cover"));
    QVERIFY2(cover.isValid() && qAbs(cover.red() - 0x20) < 24 && qAbs(cover.green() - 0x40) < 24
                 && qAbs(cover.blue() - 0xC0) < 24,
             qPrintable(report.value("cover")));
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kReportSwitch) == 0)
        return startUpAndReport(argc, argv);
    QApplication app(argc, argv);
    TestProgramDirectory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programdirectory.moc"

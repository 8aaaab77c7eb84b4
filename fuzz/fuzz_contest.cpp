// A whole contest folder made from the input, loaded by the console and
// driven through one round of the operator's clicks. Nothing may crash,
// whatever the data files hold.
//
// Input: pieces cut at the line "--8<--" (LF "--8<--" LF), in this order:
// settings file, contestants, question bank, rules, then the bytes of the
// cover, answer screen, question background and ranking pictures of the
// configured skin, then the first contestant's photo. Missing pieces leave
// their file absent; a piece given but empty writes an empty file.
#include "app/consoleapp.h"
#include "console/console.h"
#include "console/mainwindow.h"
#include "model/contestfiles.h"
#include "model/fileio.h"
#include "model/inifile.h"
#include "model/textutil.h"
#include "platform/gbk.h"
#include "settings/settingspage.h"
#include "support/contestrig.h"
#include "support/fakeplatform.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QPushButton>

#include <stdlib.h> // mkdtemp

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace orlenza;

namespace {

constexpr std::string_view kSeparator = "\n--8<--\n";

std::vector<std::string_view> cutPieces(std::string_view input)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = input.find(kSeparator);
        pieces.push_back(input.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        input.remove_prefix(at + kSeparator.size());
    }
}

// A style or photo name that stays one entry inside its folder, and one the
// file system takes (at most 255 bytes).
bool plainName(const std::string &utf8)
{
    return !utf8.empty() && utf8.size() <= 255 && utf8 != "." && utf8 != ".."
        && utf8.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

struct Context
{
    // Never destroyed: Qt's own statics are gone by the time static objects
    // of this file would be, and tearing the application down then crashes.
    QApplication *app = nullptr;
    std::filesystem::path base;
};

Context &context()
{
    static Context c;
    return c;
}

// A plain write: the program's own flushed writes are not under test here.
void writePiece(const std::filesystem::path &file, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz_contest: cannot write %s\n", file.c_str());
        std::abort();
    }
}

void writeContest(const std::vector<std::string_view> &pieces)
{
    const std::filesystem::path &base = context().base;
    std::error_code ec;
    for (const char *folder : { "data", "skin", "选手照片" })
        std::filesystem::remove_all(base / pathFromUtf8(folder), ec);
    std::filesystem::create_directories(base / "data", ec);

    const ContestFiles files(base);
    const std::filesystem::path dataFiles[]
        = { files.settingsFile(), files.contestantsFile(), files.bankFile(), files.rulesFile() };
    for (std::size_t i = 0; i < 4 && i < pieces.size(); ++i)
        writePiece(dataFiles[i], pieces[i]);

    const std::string style
        = gbk::toUtf8(readIniKey(files.settingsFile(), gbk::encodeKnown(QStringLiteral("比赛信息")),
                                 gbk::encodeKnown(QStringLiteral("界面风格"))));
    if (plainName(style)) {
        const std::string skin = ContestFiles::skinSubPath(style);
        const char *pictures[] = { "比赛封面.jpg", "答题背景.jpg", "问题背景.jpg", "排名背景.jpg" };
        for (std::size_t i = 0; i < 4 && 4 + i < pieces.size(); ++i)
            writePiece(files.skinPicture(skin, pictures[i]), pieces[4 + i]);
    }
    if (pieces.size() > 8) {
        const TextList contestants = splitRecordLines(readFileText(files.contestantsFile()));
        if (!contestants.empty()) {
            const std::string photo = gbk::toUtf8(lineField(contestants.front(), 4));
            if (plainName(photo))
                writePiece(files.photoFile(photo), pieces[8]);
        }
    }
}

// A click as the operator makes it: a disabled button does nothing.
void click(MainWindow &window, const char *name)
{
    QPushButton *b = window.button(QString::fromUtf8(name));
    if (!b) {
        std::fprintf(stderr, "fuzz_contest: no button %s\n", name);
        std::abort();
    }
    if (b->isEnabled())
        b->click();
}

void clickSettings(MainWindow &window, SettingsPage &settings, const char *name)
{
    QPushButton *b = window.button(QString::fromUtf8(name));
    if (!b && settings.page())
        b = settings.page()->findChild<QPushButton *>(QString::fromUtf8(name));
    if (!b) {
        std::fprintf(stderr, "fuzz_contest: no settings button %s\n", name);
        std::abort();
    }
    if (b->isEnabled())
        b->click();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own arguments are not libFuzzer's: give it none.
    static int argc = 1;
    static char name[] = "fuzz_contest";
    static char *argv[] = { name, nullptr };
    Context &c = context();
    c.app = new QApplication(argc, argv);
    // The contest folder lies in memory where it can: the program flushes
    // every save to the disk, which would make each run many times slower.
    // ORLENZA_FUZZ_TMP names another parent folder.
    std::error_code ec;
    std::filesystem::path parent = qEnvironmentVariable("ORLENZA_FUZZ_TMP").toStdString();
    if (parent.empty())
        parent = std::filesystem::is_directory("/dev/shm", ec)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string folder = (parent / "orlenza_fuzz_contest_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "fuzz_contest: no temporary folder\n");
        std::abort();
    }
    c.base = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(context().base, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    writeContest(cutPieces(input));

    FakePlatform platform(QString::fromStdString(context().base.string()));
    {
        ConsoleApp app(platform);
        MainWindow &window = app.window();
        Console &console = app.console();
        SettingsPage &settings = app.settings();
        app.startUp();

        click(window, "按钮5"); // answer screen
        if (ListBox *groups = window.listBox(QStringLiteral("列表框题组"));
            groups && groups->count() > 0)
            test::selectByOperator(*groups, 0);
        click(window, "按钮19"); // draw
        click(window, "按钮18"); // show / hide the answer
        click(window, "按钮11"); // start the countdown
        for (int i = 0; i < 3; ++i)
            console.timerTicked();
        click(window, "按钮12"); // pause it
        click(window, "按钮14"); // add
        click(window, "按钮15"); // confirm
        click(window, "按钮9"); // ranking
        click(window, "按钮6"); // cover lock, on and off
        click(window, "按钮6");

        settings.open();
        clickSettings(window, settings, "按钮保存基本设置");
        clickSettings(window, settings, "按钮保存选手");
        clickSettings(window, settings, "按钮保存题库");
        settings.close();
    }
    // Widgets deleted later must go now, not pile up across runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

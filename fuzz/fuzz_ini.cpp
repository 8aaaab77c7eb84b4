// One-key settings writes on arbitrary file text: the key reads back as
// written and every byte outside the changed line stays in place.
//
// Input: section NUL key NUL value NUL file text (missing parts are empty).
#include "model/fileio.h"
#include "model/inifile.h"

#include <unistd.h>

#include "fuzzcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

using namespace orlenza;
using namespace orlenza::fuzz;

namespace {

bool holdsBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

bool untrimmed(std::string_view s)
{
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

// What writeIniKey refuses: line breaks anywhere, and names the reader could
// never find again (empty key, "=" in it, blanks around a name, a key that
// would make a comment or a section header).
bool refused(std::string_view section, std::string_view key, std::string_view value)
{
    if (holdsBreak(section) || holdsBreak(key) || holdsBreak(value))
        return true;
    if (key.empty() || key.find('=') != std::string_view::npos || untrimmed(key)
        || untrimmed(section))
        return true;
    return key.front() == ';' || key.front() == '[';
}

// A written key reads back as the very value when the names are accepted and
// the value has no blanks around it (the reader trims them).
bool readsBack(std::string_view section, std::string_view key, std::string_view value)
{
    return !refused(section, key, value) && !untrimmed(value);
}

// The file the file-level calls work on, one per process. It lies in memory
// where the system has such a folder (every write is flushed to the disk);
// ORLENZA_FUZZ_TMP names another folder.
const std::filesystem::path &scratchFile()
{
    static const std::filesystem::path *file = [] {
        std::error_code ec;
        std::filesystem::path folder;
        if (const char *chosen = std::getenv("ORLENZA_FUZZ_TMP"); chosen && *chosen)
            folder = chosen;
        else if (std::filesystem::is_directory("/dev/shm", ec))
            folder = "/dev/shm";
        else
            folder = std::filesystem::temp_directory_path();
        // Never destroyed, so that the clean-up at exit can still name it.
        auto *path = new std::filesystem::path(
            folder / ("orlenza_fuzz_ini_" + std::to_string(::getpid()) + ".ini"));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(scratchFile(), ec);
        });
        return path;
    }();
    return *file;
}

bool contains(const std::string &haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string section(takePart(input));
    const std::string key(takePart(input));
    const std::string value(takePart(input));
    const std::string text(input);

    const std::string out = withIniKey(text, section, key, value);

    // The change is one region: the longest common prefix and suffix leave
    // a removed part of the old text and an added part of the new one.
    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < out.size() && text[prefix] == out[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < out.size() - prefix
           && text[text.size() - 1 - suffix] == out[out.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed
        = std::string_view(text).substr(prefix, text.size() - prefix - suffix);
    const std::string added = out.substr(prefix, out.size() - prefix - suffix);

    // At most one line's content goes: never a line end of the old text.
    check(removed.find('\n') == std::string_view::npos, "a line end of the old text was lost");

    // What comes in is (part of) the key line in place of the old one, or a
    // whole inserted block, seen shifted when it repeats the bytes around it.
    const std::string keyLine = key + "=" + value;
    const std::string header = "[" + section + "]";
    bool explained = contains(keyLine, added);
    for (const char *eol : { "\r\n", "\n" }) {
        for (const std::string &block :
             { keyLine + eol, eol + keyLine + eol, header + eol + keyLine + eol,
               eol + header + eol + keyLine + eol })
            explained
                = explained || (added.size() == block.size() && contains(block + block, added));
    }
    // (A line break in the value could line up with the old line's end.)
    if (!holdsBreak(section) && !holdsBreak(key) && !holdsBreak(value))
        check(explained, "the added bytes are not the key line or its block");

    if (readsBack(section, key, value)) {
        check(withIniKey(out, section, key, value) == out, "a second write changed the text");
    }

    // The file-level calls: a refused write leaves the file alone, an
    // accepted one writes exactly withIniKey's text and reads back.
    const std::filesystem::path file = scratchFile();
    check(bool(writeWholeFile(file, text)), "cannot write the scratch file");
    const bool wrote = writeIniKey(file, section, key, value);
    const std::string onDisk = readFileText(file);
    if (refused(section, key, value)) {
        check(!wrote, "writeIniKey accepted what it must refuse");
        check(onDisk == text, "a refused write changed the file");
    } else {
        check(wrote, "writeIniKey failed on a writable file");
        check(onDisk == out, "the file differs from withIniKey's text");
        if (readsBack(section, key, value))
            check(readIniKey(file, section, key) == value, "the key does not read back");
    }
    return 0;
}

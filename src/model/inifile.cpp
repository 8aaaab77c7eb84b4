#include "model/inifile.h"

#include "model/fileio.h"

#include <string_view>
#include <vector>

namespace orlenza {

std::string_view iniTrimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

namespace {

// One line of the file as byte offsets: [begin, end) is its content without
// the line end; next is where the following line starts.
struct IniLine
{
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

std::vector<IniLine> cutLines(std::string_view text)
{
    std::vector<IniLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back({ start, end, next });
        start = next;
    }
    return lines;
}

enum class LineKind { Other, Section, Key };

struct Parsed
{
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key name
    std::string_view value; // key value
};

Parsed parseLine(std::string_view line)
{
    Parsed parsed;
    const std::string_view t = iniTrimmed(line);
    if (t.empty() || t.front() == ';')
        return parsed;
    if (t.front() == '[') {
        // The last "]" closes the name: in GBK a "]" byte may also end a
        // two-byte character inside the name.
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            parsed.kind = LineKind::Section;
            parsed.name = iniTrimmed(t.substr(1, close - 1));
        }
        return parsed;
    }
    const std::size_t eq = t.find('='); // "=" never occurs inside a GBK character
    if (eq == std::string_view::npos)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = iniTrimmed(t.substr(0, eq));
    parsed.value = iniTrimmed(t.substr(eq + 1));
    return parsed;
}

// Where a key stands in the text, or where it should go.
struct KeyPlace
{
    bool sectionFound = false;
    bool keyFound = false;
    IniLine keyLine {};
    std::size_t insertAt = 0; // end of the section's last key line (or its header)
};

KeyPlace findKey(std::string_view text, std::string_view section, std::string_view key)
{
    KeyPlace place;
    bool inSection = false;
    bool sectionDone = false;
    for (const IniLine &line : cutLines(text)) {
        const Parsed parsed = parseLine(text.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                sectionDone = true; // the first section of that name wins
                break;
            }
            if (!sectionDone && parsed.name == section) {
                inSection = true;
                place.sectionFound = true;
                place.insertAt = line.next;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (parsed.kind == LineKind::Key) {
            if (parsed.name == key) {
                place.keyFound = true;
                place.keyLine = line;
                return place;
            }
            place.insertAt = line.next;
        }
    }
    return place;
}

std::string lineEndOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos)
        return "\r\n";
    return (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

bool holdsLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A name that reads back as itself: the reader trims blanks around names and
// takes ";" and "[" at the start of a line as a comment or a section.
bool readsBack(std::string_view name)
{
    return iniTrimmed(name) == name;
}

} // namespace

std::string readIniKey(const std::filesystem::path &file, const std::string &section,
                       const std::string &key)
{
    return iniValue(readFileText(file), section, key);
}

std::string iniValue(const std::string &text, const std::string &section, const std::string &key)
{
    const KeyPlace place = findKey(text, section, key);
    if (!place.keyFound)
        return {};
    return std::string(parseLine(std::string_view(text).substr(
                                     place.keyLine.begin, place.keyLine.end - place.keyLine.begin))
                           .value);
}

std::string withIniKey(const std::string &fileText, const std::string &section,
                       const std::string &key, const std::string &value)
{
    const KeyPlace place = findKey(fileText, section, key);
    const std::string eol = lineEndOf(fileText);
    const std::string keyLine = key + "=" + value;
    std::string out;
    if (place.keyFound) {
        out.reserve(fileText.size() + keyLine.size());
        out.append(fileText, 0, place.keyLine.begin);
        out += keyLine;
        out.append(fileText, place.keyLine.end, std::string::npos);
        return out;
    }
    if (place.sectionFound) {
        out.append(fileText, 0, place.insertAt);
        // The section's last line may be the file's last, without a line end.
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += keyLine;
        out += eol;
        out.append(fileText, place.insertAt, std::string::npos);
        return out;
    }
    out = fileText;
    if (!out.empty() && out.back() != '\n')
        out += eol;
    out += "[" + section + "]" + eol + keyLine + eol;
    return out;
}

std::string withIniKeys(const std::string &fileText, const std::vector<IniKeyWrite> &writes)
{
    std::string text = fileText;
    for (const IniKeyWrite &w : writes)
        text = withIniKey(text, w.section, w.key, w.value);
    return text;
}

namespace {

// Whether writeIniKey takes this key: no line break anywhere (it would
// inject lines), and names the reader finds again.
bool writable(const IniKeyWrite &w)
{
    if (holdsLineBreak(w.section) || holdsLineBreak(w.key) || holdsLineBreak(w.value))
        return false;
    return !w.key.empty() && w.key.find('=') == std::string::npos && readsBack(w.key)
        && readsBack(w.section) && w.key.front() != ';' && w.key.front() != '[';
}

} // namespace

bool writeIniKey(const std::filesystem::path &file, const std::string &section,
                 const std::string &key, const std::string &value)
{
    return bool(writeIniKeys(file, { { section, key, value } }));
}

FileWrite writeIniKeys(const std::filesystem::path &file, const std::vector<IniKeyWrite> &writes)
{
    for (const IniKeyWrite &w : writes)
        if (!writable(w))
            return { FileFault::Other, FileStep::Write };
    std::string text;
    FileRead read = readWholeFile(file);
    if (read.ok) {
        text = std::move(read.bytes);
    } else if (read.fault != FileFault::FileMissing && read.fault != FileFault::FolderMissing) {
        // Never replace a file whose content we could not see.
        return { read.fault, FileStep::Read };
    }
    const std::string updated = withIniKeys(text, writes);
    if (updated == text)
        return {};
    return writeWholeFile(file, updated);
}

} // namespace orlenza

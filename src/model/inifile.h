#pragma once

#include "model/fileio.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One-key access to the settings file (an INI file in GBK with CR LF).
//
// How the file is read: section and key names match byte for byte; blanks
// and tabs around names and around "=" are ignored; lines starting with ";"
// are comments; the first occurrence of a section or key wins.
namespace orlenza {

// A text without the blanks and tabs at either end, which the reader drops
// around names and values.
std::string_view iniTrimmed(std::string_view text);

// The value of a key, the empty text when the file, section or key is absent.
std::string readIniKey(const std::filesystem::path &file, const std::string &section,
                       const std::string &key);

// The value of a key in the text of a whole settings file.
std::string iniValue(const std::string &fileText, const std::string &section,
                     const std::string &key);

// The text of a whole settings file with one key written: the section and key
// are added where missing, every other byte stays as it was. New lines use
// the file's own line ends (CR LF for a file that has none yet).
std::string withIniKey(const std::string &fileText, const std::string &section,
                       const std::string &key, const std::string &value);

// One key to write: the section, the key and the value text.
struct IniKeyWrite
{
    std::string section;
    std::string key;
    std::string value;
};

// The text with several keys written one after the other, each as
// withIniKey writes it.
std::string withIniKeys(const std::string &fileText, const std::vector<IniKeyWrite> &writes);

// Writes one key into the file (created when absent). Returns false, without
// touching the file, for a section, key or value that holds CR or LF (it
// would add lines), an empty key, a key holding "=", and names the reader
// could not find again (blanks around them, a key starting with ";" or "[");
// also when the file exists but cannot be read, or cannot be written.
bool writeIniKey(const std::filesystem::path &file, const std::string &section,
                 const std::string &key, const std::string &value);

// Writes several keys, in order, with one atomic replacement of the file: it
// then holds the bytes that writeIniKey would leave after each key in turn.
// All or nothing: a failure, with the file as it was, when writeIniKey would
// refuse any one of the keys (FileFault::Other), when the file exists but
// cannot be read (the read's fault, FileStep::Read), or when it cannot be
// written.
FileWrite writeIniKeys(const std::filesystem::path &file, const std::vector<IniKeyWrite> &writes);

} // namespace orlenza

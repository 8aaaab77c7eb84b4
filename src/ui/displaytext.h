#pragma once

#include "model/fileio.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

// How the console and the settings page turn data texts and paths into what
// the operator sees, and back: one rule for both.
namespace orlenza {

// The title of every message box of the program.
inline const QString kMessageTitle = QStringLiteral("提示");

// A data text for display: GBK decoded, CR LF line breaks as line breaks.
QString shown(const std::string &gbkText);

// An integer as the screens show it.
QString decimal(std::int64_t value);

// A path given as text (UTF-8 on every system).
std::filesystem::path toPath(const QString &text);

// A path as text, with "/" as the separator where the path has it.
QString displayPath(const std::filesystem::path &path);

// A path as the operator's system writes it (native separators).
QString nativePath(const std::filesystem::path &path);

// Why a file could not be read or written, in the operator's words: the one
// wording of every message about a data file.
QString fileFaultText(FileFault fault, FileStep step);

} // namespace orlenza

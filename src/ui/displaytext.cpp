/*
 * Converts data texts, numbers and paths to the QString texts of the interface, and words file
 * faults by fault and step. Paths pass through UTF-8 in both directions, whatever the system's own
 * encoding.
 */
#include "ui/displaytext.h"

#include "model/fileio.h"
#include "platform/gbk.h"

#include <QDir>

namespace orlenza {

QString shown(const std::string &gbkText)
{
    QString text = gbk::decode(gbkText);
    // Only the pair CR LF becomes one LF; a lone CR stays. The result can be shorter than the
    // decoded text, so positions in one don't fit the other.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString decimal(std::int64_t value)
{
    return QString::number(value);
}

std::filesystem::path toPath(const QString &text)
{
    return pathFromUtf8(text.toStdString());
}

QString displayPath(const std::filesystem::path &path)
{
    const std::u8string utf8 = path.u8string();
    // In C++20 u8string() holds char8_t, whose bytes may be read through const char *.
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8.data()), qsizetype(utf8.size()));
}

QString nativePath(const std::filesystem::path &path)
{
    return QDir::toNativeSeparators(displayPath(path));
}

QString fileFaultText(FileFault fault, FileStep step)
{
    // Every step other than Read gets the writing text.
    const bool reading = step == FileStep::Read;
    switch (fault) {
    case FileFault::None:
        break;
    case FileFault::NoSpace:
        return QStringLiteral("磁盘空间不足：磁盘已满，或文件超过了允许的大小");
    case FileFault::FileDenied:
        return reading ? QStringLiteral("没有读取这个文件的权限")
                       : QStringLiteral("文件为只读，或当前用户没有写入它的权限");
    case FileFault::FolderDenied:
        return reading ? QStringLiteral("没有打开它所在文件夹的权限")
                       : QStringLiteral("不能在它所在的文件夹中写入：当前用户没有这个文件夹的"
                                        "写入权限，或磁盘为只读");
    case FileFault::FolderMissing:
        return QStringLiteral("它所在的文件夹不存在");
    case FileFault::FileMissing:
        return QStringLiteral("文件不存在");
    case FileFault::FileInUse:
        return QStringLiteral("文件正被其他程序占用或锁定");
    case FileFault::NotAFile:
        return QStringLiteral("这个位置是一个文件夹（或其他不是普通文件的东西），不是文件");
    case FileFault::Other:
        return reading ? QStringLiteral("读取时出错，例如磁盘故障")
                       : QStringLiteral("写入时出错，例如磁盘故障");
    }
    // Reached for FileFault::None: no fault gives an empty text.
    return QString();
}

} // namespace orlenza

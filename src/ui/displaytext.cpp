#include "ui/displaytext.h"

#include "model/fileio.h"
#include "platform/gbk.h"

#include <QDir>

namespace orlenza {

QString shown(const std::string &gbkText)
{
    QString text = gbk::decode(gbkText);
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
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8.data()), qsizetype(utf8.size()));
}

QString nativePath(const std::filesystem::path &path)
{
    return QDir::toNativeSeparators(displayPath(path));
}

} // namespace orlenza

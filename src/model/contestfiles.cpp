/*
 * Builds the paths of the contest's data, pictures and sounds from one base directory fixed at
 * construction. It only composes names and never touches the disk, so a returned path may name a
 * file that does not exist; the caller finds out on reading.
 */
#include "model/contestfiles.h"

#include "model/fileio.h"

#include <utility>

namespace orlenza {

ContestFiles::ContestFiles(std::filesystem::path baseDirectory)
    : m_base(std::move(baseDirectory))
{
}

std::filesystem::path ContestFiles::settingsFile() const
{
    return m_base / pathFromUtf8("data") / pathFromUtf8("比赛信息.ini");
}

std::filesystem::path ContestFiles::rulesFile() const
{
    return m_base / pathFromUtf8("data") / pathFromUtf8("比赛规则.txt");
}

std::filesystem::path ContestFiles::bankFile() const
{
    return m_base / pathFromUtf8("data") / pathFromUtf8("题库.txt");
}

std::filesystem::path ContestFiles::contestantsFile() const
{
    return m_base / pathFromUtf8("data") / pathFromUtf8("选手.txt");
}

std::filesystem::path ContestFiles::customPicture(int n) const
{
    // n is not checked here; customScreenClicked passes only 1 or 2.
    return m_base / pathFromUtf8("自定义界面")
        / pathFromUtf8("自定义界面" + std::to_string(n) + ".jpg");
}

std::filesystem::path ContestFiles::noticeSound() const
{
    return m_base / "sounds" / "notice.wav";
}

std::filesystem::path ContestFiles::stopSound() const
{
    return m_base / "sounds" / "stop.wav";
}

std::string ContestFiles::skinSubPath(const std::string &styleUtf8)
{
    // The closing separator is needed because skinPicture joins the file name as plain text.
    return "/skin/" + styleUtf8 + "/";
}

std::filesystem::path ContestFiles::skinPicture(const std::string &skinPath,
                                                const std::string &fileNameUtf8) const
{
    // The sub-path begins with a separator; append it as text so that it is
    // never taken as an absolute path of its own.
    std::filesystem::path path = m_base;
    // Unlike /, += adds no separator: base "/contest" with "/skin/blue/" and "a.jpg" gives
    // "/contest/skin/blue/a.jpg".
    path += pathFromUtf8(skinPath + fileNameUtf8);
    return path;
}

std::filesystem::path ContestFiles::photoFile(const std::string &photoNameUtf8) const
{
    if (photoNameUtf8.empty() || photoNameUtf8 == "." || photoNameUtf8 == "..")
        return {};
    // Both separators are refused on every platform, so "a/b.jpg" gives the empty path, which
    // readFileText answers with empty bytes.
    if (photoNameUtf8.find_first_of("/\\") != std::string::npos)
        return {};
    return m_base / pathFromUtf8("选手照片") / pathFromUtf8(photoNameUtf8);
}

} // namespace orlenza

#pragma once

#include <filesystem>
#include <string>

namespace orlenza {

// The skin picture of the contest cover (the load shows it, the cover lock
// reads it afresh).
inline constexpr char kSkinCoverPicture[] = "比赛封面.jpg";

// Where the contest data lie: every path is the program's directory, a
// separator and a fixed relative path. The working directory plays no part.
class ContestFiles
{
public:
    explicit ContestFiles(std::filesystem::path baseDirectory);

    const std::filesystem::path &baseDirectory() const { return m_base; }

    std::filesystem::path settingsFile() const; // data/比赛信息.ini
    std::filesystem::path rulesFile() const; // data/比赛规则.txt
    std::filesystem::path bankFile() const; // data/题库.txt
    std::filesystem::path contestantsFile() const; // data/选手.txt
    std::filesystem::path customPicture(int n) const; // 自定义界面/自定义界面<n>.jpg
    std::filesystem::path noticeSound() const; // sounds/notice.wav
    std::filesystem::path stopSound() const; // sounds/stop.wav

    // The skin sub-path held in ContestState::skinPath: separator, "skin",
    // separator, the style folder name, separator. Paths are kept as UTF-8,
    // the encoding of file names on disk.
    static std::string skinSubPath(const std::string &styleUtf8);
    // base + skinPath + file name.
    std::filesystem::path skinPicture(const std::string &skinPath,
                                      const std::string &fileNameUtf8) const;

    // The photo of a contestant: 选手照片/<name>. A name that is empty, "."
    // or "..", or holds a path separator, would reach outside the photo
    // folder and gives no path (empty).
    std::filesystem::path photoFile(const std::string &photoNameUtf8) const;

private:
    std::filesystem::path m_base;
};

} // namespace orlenza

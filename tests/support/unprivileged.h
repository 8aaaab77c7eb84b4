#pragma once

// Tests of a right the running user lacks, and of a full disk. The suites
// run as root, who may read and write anything: a test that needs a user
// without a right runs a copy of its executable as the user nobody. A disk
// is made "full" for this process by a limit on the size of its files.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orlenza::test {

// Whether this process runs as root (never on Windows).
bool runningAsRoot();

// What a copy of a program run as nobody did.
struct NobodyRun
{
    bool started = false; // false: setpriv is missing or the copy never ran
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs a program as the user nobody (group nogroup, no other groups) with
// the given environment added to this one's, and waits for it.
NobodyRun runAsNobody(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &extra = {});

// For a row that needs a user without root's rights: when this process is
// root, runs the current test function on its current data row again in a
// copy of this test executable as nobody, fails the current test with the
// copy's output when that run fails (skips it when setpriv is missing), and
// returns true: the caller returns at once. Returns false when this process
// is no root, so the caller runs the row itself.
bool rerunAsNobody();

// While it lives, no file this process writes may grow beyond a number of
// bytes: a write past it fails (EFBIG), as a write to a full disk does.
// POSIX only; elsewhere it limits nothing and says so through active().
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    std::uint64_t m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace orlenza::test

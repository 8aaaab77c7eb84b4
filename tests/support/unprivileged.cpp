/*
 * Reruns a root-run test case in a child process under the user nobody, and simulates a full disk
 * through the process's file size limit. The current test function and data tag become a one-case
 * argument, the child gets private folders, and its exit code and merged output decide whether the
 * calling test is skipped, failed or left to pass. The size limit changes state of the whole
 * process, so its constructor saves what its destructor puts back.
 */
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace orlenza::test {

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

NobodyRun runAsNobody(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &extra)
{
    NobodyRun run;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return run;
    // Root's own folders are closed to nobody: what the toolkit keeps in a
    // home and a runtime folder goes to folders of the copy's own, which go
    // when it is done.
    QTemporaryDir home;
    const QString runtime = home.path() + QStringLiteral("/runtime");
    // Mode 0700 is what the XDG runtime folder is expected to have.
    if (!home.isValid() || !QDir().mkdir(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return run;
#ifdef Q_OS_UNIX
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        return run;
    // Root created both folders with owner-only access, so nobody must own them before the child
    // starts or it could not enter them.
    for (const QString &folder : { home.path(), runtime })
        if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            return run;
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Goes in last, so a caller's own HOME or XDG_RUNTIME_DIR wins over the temporary ones.
    environment.insert(extra);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends setpriv's options, so a dash in the program's own arguments reaches the
    // program.
    process.start(setpriv,
                  QStringList { QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups"), QStringLiteral("--") }
                      + QStringList { program } + arguments);
    if (!process.waitForStarted(30000))
        return run;
    process.waitForFinished(240000);
    // A crash leaves started false while its output is kept; rerunAsNobody skips only when both
    // are missing.
    run.started = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

bool rerunAsNobody()
{
    if (!runningAsRoot())
        return false;
    const QString function = QString::fromUtf8(QTest::currentTestFunction());
    QString which = function;
    // Function opens with tag locked gives "opens:locked"; without a tag the name stands alone.
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        which += QLatin1Char(':') + QString::fromUtf8(tag);
    const NobodyRun run = runAsNobody(QCoreApplication::applicationFilePath(), { which });
    if (!run.started && run.output.isEmpty()) {
        QTest::qSkip("needs setpriv to run the case as the user nobody", __FILE__, __LINE__);
        return true;
    }
    // What the copy said of the one case it ran.
    auto said = [&](const char *outcome) {
        // Matches a line such as "PASS   : Suite::opens(locked)". The function name is needed
        // because initTestCase and cleanupTestCase print PASS lines too.
        return QRegularExpression(
                   QStringLiteral("^%1 *: [^ ]+::%2\\(")
                       .arg(QLatin1String(outcome), QRegularExpression::escape(function)),
                   QRegularExpression::MultilineOption)
            .match(run.output)
            .hasMatch();
    };
    if (run.exitCode == 0 && said("SKIP")) {
        const QByteArray told = ("skipped when run as nobody:\n" + run.output).toUtf8();
        // Only records the result; the caller still has to return on true.
        QTest::qSkip(told.constData(), __FILE__, __LINE__);
    } else if (run.exitCode != 0 || !said("PASS")) {
        const QByteArray told = ("the case failed when run as nobody:\n" + run.output).toUtf8();
        QTest::qFail(told.constData(), __FILE__, __LINE__);
    }
    return true;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
#ifdef Q_OS_UNIX
    struct rlimit limit
    {
    };
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = limit.rlim_cur;
    // Only the soft limit moves, so it can be raised again later. A value above the hard limit
    // makes setrlimit fail and leaves m_active false.
    limit.rlim_cur = rlim_t(bytes);
    // Without the signal a write past the limit fails as a write does.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    (void)bytes;
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    struct rlimit limit
    {
    };
    if (m_active && ::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_previous);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restored after the limit, so the signal stays ignored while the limit is in force.
    std::signal(SIGXFSZ, m_previousHandler);
#endif
}

} // namespace orlenza::test

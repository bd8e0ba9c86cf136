#pragma once

// Refused permissions hold for every user but the superuser, who reads and
// writes any file. When the suite runs as root, a test of such a refusal runs
// its case once more in a child process as the unprivileged user "nobody",
// on files that the child makes itself, and passes when the child passes.
//
//     void unreadableFile()
//     {
//         LVTEST_AS_UNPRIVILEGED_USER();
//         ... the case itself, as any user but root ...
//     }

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lvtest {

struct UnprivilegedRun
{
    bool passed = false;
    QString output;
};

// Runs the current test function (and data row) of this test program as
// "nobody". The program is copied where that user may run it; the child's
// home, configuration, runtime and temporary folders are its own.
inline UnprivilegedRun runCurrentTestAsNobody()
{
    UnprivilegedRun run;
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (!nobody || !nogroup) {
        run.output = QStringLiteral("this machine has no user nobody or no group nogroup");
        return run;
    }
    QTemporaryDir place;
    if (!place.isValid()) {
        run.output = QStringLiteral("no temporary folder");
        return run;
    }
    ::chmod(QFile::encodeName(place.path()).constData(), 0755);
    const QString program = place.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString work = place.filePath(QStringLiteral("work"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        !QDir().mkpath(work + QStringLiteral("/run"))) {
        run.output = QStringLiteral("cannot copy the test program to %1").arg(place.path());
        return run;
    }
    ::chmod(QFile::encodeName(program).constData(), 0755);
    for (const QString& folder : {work, work + QStringLiteral("/run")}) {
        if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nogroup->gr_gid) != 0) {
            run.output = QStringLiteral("cannot hand %1 to nobody").arg(folder);
            return run;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag(); tag && *tag)
        testCase += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work);
    env.insert(QStringLiteral("TMPDIR"), work);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work + QStringLiteral("/run"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(work);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nogroup->gr_gid),
                 QStringLiteral("--clear-groups"), program, testCase});
    if (!child.waitForStarted() || !child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("setpriv did not run the test: ") + child.errorString();
        return run;
    }
    run.output = QString::fromUtf8(child.readAll());
    // Passed, and really run: a skip would hide the very case.
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 run.output.contains(QStringLiteral(" 0 failed, 0 skipped"));
    return run;
}

} // namespace lvtest

#define LVTEST_AS_UNPRIVILEGED_USER()                                                                                  \
    do {                                                                                                               \
        if (::geteuid() == 0) {                                                                                        \
            const lvtest::UnprivilegedRun run_ = lvtest::runCurrentTestAsNobody();                                     \
            QVERIFY2(run_.passed, qPrintable(QStringLiteral("as nobody:\n") + run_.output));                           \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

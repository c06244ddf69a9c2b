/*
 * Starts this same executable again as a child and passes it a deed's name, the data file and the
 * arguments in environment variables. Deeds sit in one registry that static OtherProgramDeed
 * objects fill in parent and child alike, so the child finds by name what the parent asked for.
 * The parent learns the outcome from the exit code and error output or, for the held lock, from a
 * line on standard output, and then keeps that child waiting through its input pipe.
 */
#include "support/OtherProgram.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <iostream>
#include <string>

namespace otherprogram_detail {

const char *const DeedVariable = "ZORBIN_OTHER_PROGRAM_DEED";
const char *const DbVariable = "ZORBIN_OTHER_PROGRAM_DB";
const char *const ArgsVariable = "ZORBIN_OTHER_PROGRAM_ARGS";
// Separates the arguments in their variable.
const QChar ArgSeparator(0x1f);

QMap<QString, OtherProgramDeed::Deed> &deeds()
{
    // Built at first use, so a deed registered by a static object of another source file finds the
    // map ready, whatever order the files are initialised in.
    static QMap<QString, OtherProgramDeed::Deed> all;
    return all;
}

QProcessEnvironment environmentFor(const QString &dbFile, const QString &name,
                                   const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(DeedVariable, name);
    env.insert(DbVariable, dbFile);
    env.insert(ArgsVariable, args.join(ArgSeparator));
    return env;
}

const char *const HoldingLine = "holding";

// Begins a writing group, says so, and keeps it until the test closes its input.
const OtherProgramDeed holdWriteLock("hold-write-lock", [](const QStringList &) {
    Db::Transaction holding(MainConnStr);
    // std::endl flushes the line; left in the pipe's buffer it would not reach the parent while
    // this deed blocks on its input.
    std::cout << HoldingLine << std::endl;
    std::string rest;
    while (std::getline(std::cin, rest)) {
    }
});

} // namespace otherprogram_detail

OtherProgramDeed::OtherProgramDeed(const char *name, Deed deed)
{
    otherprogram_detail::deeds().insert(QString::fromUtf8(name), std::move(deed));
}

QString RunOtherProgram(const QString &dbFile, const QString &name, const QStringList &args)
{
    using namespace otherprogram_detail;
    QProcess process;
    process.setProcessEnvironment(environmentFor(dbFile, name, args));
    process.start(QCoreApplication::applicationFilePath(), {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("the other program did not end");
    }
    // The exit code is added even when the child wrote no error, so a failure can't look like the
    // empty string that means success.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError()).trimmed() +
               QStringLiteral(" (exit %1)").arg(process.exitCode());
    return QString();
}

OtherProgramHoldingWriteLock::OtherProgramHoldingWriteLock(const QString &dbFile)
    : m_process(std::make_unique<QProcess>())
{
    using namespace otherprogram_detail;
    m_process->setProcessEnvironment(environmentFor(dbFile, QStringLiteral("hold-write-lock"), {}));
    m_process->start(QCoreApplication::applicationFilePath(), {});
    QByteArray said;
    // The line may come in pieces, so reading goes on until its end is in. The 30 s apply to each
    // wait, and a child that ends early also stops the loop.
    while (!said.contains('\n') && m_process->waitForReadyRead(30000))
        said += m_process->readAllStandardOutput();
    if (said.trimmed() != HoldingLine) {
        m_problem = QString::fromUtf8(said + m_process->readAllStandardError()).trimmed();
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("the other program did not take the lock");
    }
}

OtherProgramHoldingWriteLock::~OtherProgramHoldingWriteLock()
{
    // End of input ends the child's getline loop, which lets it leave the deed and exit; killing
    // it is the last resort.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(30000)) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool IsOtherProgram()
{
    return !qEnvironmentVariableIsEmpty(otherprogram_detail::DeedVariable);
}

int RunAsOtherProgram()
{
    using namespace otherprogram_detail;
    const QString name = qEnvironmentVariable(DeedVariable);
    const auto deed = deeds().constFind(name);
    if (deed == deeds().cend()) {
        std::cerr << "no deed " << name.toStdString() << std::endl;
        return 2;
    }
    // Empty text must become an empty list below, since splitting it would hand the deed one empty
    // argument.
    const QString args = qEnvironmentVariable(ArgsVariable);
    const QString dbFile = qEnvironmentVariable(DbVariable);
    // The test's program folder, with settings of its own beside the test's.
    AppDir = QFileInfo(dbFile).absolutePath();
    MainDbPath = dbFile;
    Settings::setFolder(QDir(AppDir).filePath(QStringLiteral("other-program-settings")));
    try {
        Db::openConnection(MainConnStr, dbFile);
        // The day of the test folder's pinned clock.
        Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 5, 0)));
        (*deed)(args.isEmpty() ? QStringList() : args.split(ArgSeparator));
        Db::closeConnection(MainConnStr);
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 0;
}

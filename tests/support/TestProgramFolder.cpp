/*
 * Sets up a disposable program folder and the process-wide services a test runs against, then
 * takes them down again. The constructor fills the folder, redirects settings, secrets, clock,
 * dialogs and reports, and runs start-up last, so that start-up already works on the replacements.
 * The dialogs and report output it displaces are held until the destructor puts them back.
 */
#include "support/TestProgramFolder.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DataFiles.h"
#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"
#include "shell/Startup.h"
#include "support/SourcePaths.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// The data files are made once per test program and copied for every test.
QString templateDir()
{
    static QTemporaryDir dir;
    static bool made = false;
    // The flag is set only after success, so when creation throws, the next call tries again.
    if (!made) {
        QString error;
        if (!DataFiles::createMissing(TestProgramFolder::sourceDataDir(), dir.path(), &error))
            throw std::runtime_error("cannot create data files: " + error.toStdString());
        made = true;
    }
    return dir.path();
}

} // namespace

TestProgramFolder::TestProgramFolder()
    : TestProgramFolder(Options())
{
}

TestProgramFolder::TestProgramFolder(const Options &options)
{
    m_programDir = QDir(m_temp.path()).filePath(options.folderName);
    QDir().mkpath(m_programDir);
    if (options.withDataFiles) {
        for (const QString &name : DataFiles::baseNames()) {
            const QString file = name + QStringLiteral(".db");
            QFile::copy(QDir(templateDir()).filePath(file), filePath(file));
            QFile::setPermissions(filePath(file), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    const QString configDir = QDir(m_temp.path()).filePath(QStringLiteral("config"));
    QDir().mkpath(configDir);
    Settings::setFolder(configDir);
    // Tests never touch the desktop keyring: secrets use a key file in the test's own folder.
    Secrets::setKeyStore(Secrets::KeyStore::File);
    Clock::pin(options.now);

    // Ownership passes to the installer; the raw pointer kept here serves dialogs() while the
    // object stays installed.
    auto scripted = std::make_unique<ScriptedDialogs>();
    m_dialogs = scripted.get();
    m_previousDialogs = installDialogs(std::move(scripted));
    auto reports = std::make_unique<Report::CapturingReportOutput>();
    m_reports = reports.get();
    m_previousReports = Report::installReportOutput(std::move(reports));

    // Values left by an earlier test would otherwise be seen by start-up.
    BaseSettings = TBaseSettings();
    CurrentOperator.clear();
    LoginOk = false;
    if (options.start)
        InitAppEnvironment(programFile());
}

TestProgramFolder::~TestProgramFolder()
{
    // Must come before m_temp is destroyed, which happens after this body and deletes the database
    // files.
    Db::closeAllConnections();
    Clock::unpin();
    Settings::setFolder(QString());
    installDialogs(std::move(m_previousDialogs));
    Report::installReportOutput(std::move(m_previousReports));
}

QString TestProgramFolder::filePath(const QString &name) const
{
    return QDir(m_programDir).filePath(name);
}

QString TestProgramFolder::programFile() const
{
    return filePath(QStringLiteral("kelvo"));
}

QString TestProgramFolder::sourceDataDir()
{
    return QString::fromUtf8(ZorbinSourceDataDir);
}

#include "shell/Startup.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"
#include "platform/settings/Settings.h"
#include "shell/Login.h"
#include "shell/Main.h"
#include "ui/Waiting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner
                                    | QFileDevice::ReadOwner);
}

void openIfPresent(const QString &connName, const QString &path)
{
    if (QFileInfo::exists(path))
        Db::openConnection(connName, path);
}

// AppDir and the data file paths for `programFile` (empty: the running program); returns the
// program file's path.
QString setProgramPaths(const QString &programFile)
{
    const QString program =
        programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    AppDir = QDir::cleanPath(QFileInfo(program).absolutePath());
    DbFilePath = QDir(AppDir).filePath(QStringLiteral("db23.db"));
    LocalDbFilePath = QDir(AppDir).filePath(QStringLiteral("Local.db"));
    InitDbFilePath = QDir(AppDir).filePath(QStringLiteral("init.db"));
    MainDbPath = DbFilePath;
    return program;
}

// The connections to the data files present; false, with nothing opened, without db23.db:
// opening a missing file would create an empty one.
bool openDataFiles()
{
    if (!QFileInfo::exists(DbFilePath))
        return false;
    Db::openConnection(MainConnStr, MainDbPath);
    openIfPresent(LocalConnStr, LocalDbFilePath);
    openIfPresent(InitConnStr, InitDbFilePath);
    return true;
}

// Runs a step of the start that opens or first reads the data files. False, with the message
// for the user in *stop and every connection closed, when the disk keeps it from going on (no
// room, or no right to write beside a data file, for its log); a failure of another kind is
// thrown on, for the program's end to tell.
template <typename Step> bool runStartStep(Step &&step, QString *stop)
{
    try {
        step();
        return true;
    } catch (const Db::SqlError &e) {
        const Db::WriteFailure failure = Db::writeFailureOf(e);
        if (Db::troubleOf(failure) == Db::WriteTrouble::None)
            throw;
        Db::closeAllConnections();
        *stop = Db::sentence(Db::writeFailureReason(failure, QStringLiteral("数据文件"),
                                                    Db::sessionRoom())) +
                QStringLiteral("本程序无法启动，请排除这个问题后再启动。");
        return false;
    }
}

} // namespace

bool OpenProgramFolder(const QString &programFile)
{
    setProgramPaths(programFile);
    return openDataFiles();
}

AppEnvironment InitAppEnvironment(const QString &programFile)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Zorbin"));
    const QString program = setProgramPaths(programFile);

    const bool present = QFileInfo::exists(DbFilePath);
    if (present)
        makeWritable(DbFilePath);

    // The program's key records where it runs; a settings file that cannot be written is
    // no reason to stop.
    Settings::setValue(QStringLiteral("Path"), QDir::toNativeSeparators(program));
    Settings::setValue(QStringLiteral("Ver"), QStringLiteral("2.3"));

    if (!present)
        return {false, MissingDataFileMessage};
    bool opened = false;
    QString stop;
    if (!runStartStep([&] { opened = openDataFiles(); }, &stop))
        return {false, stop};
    return {opened, QString()};
}

QString StoredLoginPassword()
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT \"Value\" FROM zt_SysCfg WHERE \"Key\" = ?"),
                      {QStringLiteral("LoginPWD")})
        .toString();
}

KelvoWindows::KelvoWindows() = default;

KelvoWindows::~KelvoWindows()
{
    if (Form_waiting == waiting.get())
        Form_waiting = nullptr;
    if (MainWindow() == main.get())
        SetMainWindow(nullptr);
    waiting.reset();
    main.reset();
}

KelvoStart StartKelvo(KelvoWindows &windows, const CommandRegistration &registerCommands,
                      const QString &programFile)
{
    const AppEnvironment environment = InitAppEnvironment(programFile);
    if (!environment.ready)
        return {false, environment.message};
    QApplication::setApplicationDisplayName(QStringLiteral("Zorbin(个人版)2.3"));

    // The first read: a disk without room for the index of the log fails here.
    QString password;
    QString stop;
    if (!runStartStep([&] { password = StoredLoginPassword(); }, &stop))
        return {false, stop};
    if (password.isEmpty()) {
        LoginOk = true;
    } else {
        // Cancelling the login ends the program before any window opens.
        TForm_login login;
        login.exec();
    }
    if (!LoginOk)
        return {};

    windows.main = std::make_unique<TForm_main>();
    SetMainWindow(windows.main.get());
    if (registerCommands)
        registerCommands(*windows.main);
    windows.waiting = std::make_unique<TForm_waiting>();
    Form_waiting = windows.waiting.get();
    // The first show sets up the session (settings, navigation page, toolbar) once the
    // message loop runs.
    windows.main->showMaximized();
    return {true, QString()};
}

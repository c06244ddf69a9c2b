#include "shell/Startup.h"

#include "catalogue/Waiting.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/AppGlobals.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::function<void()> &loginRunner()
{
    static std::function<void()> runner;
    return runner;
}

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

} // namespace

bool InitAppEnvironment(const QString &programFile)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Zorbin"));
    const QString program =
        programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    AppDir = QDir::cleanPath(QFileInfo(program).absolutePath());

    DbFilePath = QDir(AppDir).filePath(QStringLiteral("db23.db"));
    LocalDbFilePath = QDir(AppDir).filePath(QStringLiteral("Local.db"));
    InitDbFilePath = QDir(AppDir).filePath(QStringLiteral("init.db"));
    MainDbPath = DbFilePath;
    MainConnStr = QStringLiteral("db23");
    AuxConnStr = MainConnStr;
    LocalConnStr = QStringLiteral("Local");
    InitConnStr = QStringLiteral("init");

    const bool present = QFileInfo::exists(DbFilePath);
    if (present)
        makeWritable(DbFilePath);
    else
        dialogs().message(QStringLiteral("数据文件不存在！"));

    // The program's key records where it runs; a settings file that cannot be written is
    // no reason to stop.
    Settings::setValue(QStringLiteral("Path"), QDir::toNativeSeparators(program));
    Settings::setValue(QStringLiteral("Ver"), QStringLiteral("2.3"));

    if (!present)
        return false;
    Db::openConnection(MainConnStr, MainDbPath);
    openIfPresent(LocalConnStr, LocalDbFilePath);
    openIfPresent(InitConnStr, InitDbFilePath);
    return true;
}

QString StoredLoginPassword()
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT \"Value\" FROM zt_SysCfg WHERE \"Key\" = ?"),
                      {QStringLiteral("LoginPWD")})
        .toString();
}

void SetLoginDialogRunner(std::function<void()> runner)
{
    loginRunner() = std::move(runner);
}

int RunKelvo(QApplication &app)
{
    try {
        if (!InitAppEnvironment())
            return 0;
        QApplication::setApplicationDisplayName(QStringLiteral("Zorbin(个人版)2.3"));

        if (StoredLoginPassword().isEmpty()) {
            LoginOk = true;
        } else if (loginRunner()) {
            loginRunner()();
        } else {
            dialogs().error(QStringLiteral("无法打开登录窗口，程序不能启动。"));
        }
        if (!LoginOk)
            return 0;

        auto mainWindow = std::make_unique<TForm_main>();
        Form_main = mainWindow.get();
        auto waiting = std::make_unique<TForm_waiting>();
        Form_waiting = waiting.get();
        MainFormRef = Form_main;
        mainWindow->showMaximized();
        const int code = app.exec();
        Form_waiting = nullptr;
        MainFormRef = nullptr;
        Form_main = nullptr;
        return code;
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
        return 1;
    }
}

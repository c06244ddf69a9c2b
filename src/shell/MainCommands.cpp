#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/About.h"
#include "shell/Main.h"
#include "shell/Plug.h"
#include "shell/ReportConfig.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace maincommands_detail {

// The desktop's calculator: the setting "Calculator" when set, else the first common one found.
QString calculatorProgram()
{
    const QString chosen = Settings::value(QStringLiteral("Calculator")).toString();
    if (!chosen.isEmpty())
        return chosen;
    for (const char *candidate :
         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Where the user sets the program's settings, as the messages name it.
QString settingsFile()
{
    return QDir::toNativeSeparators(Settings::open()->fileName());
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What a command says when the desktop has no program for the file type of `path`.
QString noProgramFor(const QString &what, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return QStringLiteral("没有可以打开%1的程序：%2\n请在桌面设置中为 .%3 文件选择打开程序。")
        .arg(what, shown(path), suffix);
}

void runCalculator()
{
    const QString program = calculatorProgram();
    if (program.isEmpty()) {
        dialogs().warning(QStringLiteral("没有找到计算器程序。\n请安装一个计算器（如 "
                                         "gnome-calculator），或在设置文件 %1 中把 Calculator "
                                         "设为计算器程序的路径。")
                              .arg(settingsFile()));
        return;
    }
    if (!QProcess::startDetached(program, {}))
        dialogs().warning(QStringLiteral("计算器程序无法启动：%1\n请在设置文件 %2 中把 "
                                         "Calculator 设为计算器程序的路径。")
                              .arg(shown(program), settingsFile()));
}

void openWebSite()
{
    const QString site = MakerWebSite();
    if (site.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("没有设置官方网站的网址。\n请在设置文件 %1 中把 "
                                         "Maker/WebSite 设为网址。")
                              .arg(settingsFile()));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(site)))
        dialogs().warning(QStringLiteral("没有可以打开网页的浏览器：%1\n请在桌面设置中选择默认的"
                                         "网页浏览器。")
                              .arg(site));
}

void openManual()
{
    const QString manual = QDir(AppDir).filePath(QStringLiteral("Zorbin2.3用户手册.doc"));
    if (!QFileInfo(manual).isFile()) {
        dialogs().warning(QStringLiteral("找不到用户手册文件：%1\n请把用户手册放到这个位置。")
                              .arg(shown(manual)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        dialogs().warning(noProgramFor(QStringLiteral("用户手册"), manual));
}

void openProgramFolder()
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(AppDir)))
        dialogs().warning(QStringLiteral("没有可以打开文件夹的程序：%1\n请在桌面设置中选择默认的"
                                         "文件管理器。")
                              .arg(shown(AppDir)));
}

} // namespace maincommands_detail

// The shell's own commands. The subsystems bind theirs in their registration functions; a
// command nobody binds keeps its item, toolbar button and anchor disabled. A command that
// cannot do its work says what is missing, never nothing.
void TForm_main::registerCommands()
{
    // 系统[&M]
    bindAction(QStringLiteral("N151"), [this](QObject *) { close(); });
    registerSessionCommands();

    // 自定义[&D]
    bindWindow(QStringLiteral("N79"), [this] { return new TForm_ReportConfig(this); });

    // 服务[&T]
    bindWindow(QStringLiteral("N95"), [this] { return new TForm_Plug(this); });
    bindAction(QStringLiteral("N96"), [this](QObject *) { updateVersion(); });
    bindAction(QStringLiteral("N15"), [](QObject *) { maincommands_detail::runCalculator(); });

    // 帮助[&H]
    bindAction(QStringLiteral("N13"), [](QObject *) { maincommands_detail::openWebSite(); });
    bindAction(QStringLiteral("N71"), [](QObject *) { maincommands_detail::openManual(); });
    bindAction(QStringLiteral("N66"), [](QObject *) { maincommands_detail::openProgramFolder(); });
    bindAction(QStringLiteral("N3"), [this](QObject *) { updateVersion(); });
    bindWindow(QStringLiteral("N76"), [this] { return new TForm_About(this); });
}

void TForm_main::updateVersion()
{
    if (dialogs().ask(QStringLiteral("版本升级必须关闭当前运行的程序实例，确认退出吗？"),
                      QStringLiteral("Zorbin"),
                      UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok)
        return;
    // The updater replaces the program files, so the program ends without the exit
    // confirmation and without the exit backup.
    m_closeWithoutAsking = true;
    close();
    QProcess::startDetached(QDir(AppDir).filePath(QStringLiteral("update.exe")), {}, AppDir);
}

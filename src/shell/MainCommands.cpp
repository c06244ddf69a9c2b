#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/About.h"
#include "shell/Main.h"
#include "shell/Plug.h"
#include "shell/ReportConfig.h"

#include <QDesktopServices>
#include <QDir>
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

} // namespace maincommands_detail

// The shell's own commands. The subsystems bind theirs in their registration functions; a
// command nobody binds keeps its item, toolbar button and anchor disabled.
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
    bindAction(QStringLiteral("N15"), [](QObject *) {
        const QString program = maincommands_detail::calculatorProgram();
        if (!program.isEmpty())
            QProcess::startDetached(program, {});
    });

    // 帮助[&H]
    bindAction(QStringLiteral("N13"), [](QObject *) {
        if (!MakerWebSite().isEmpty())
            QDesktopServices::openUrl(QUrl(MakerWebSite()));
    });
    bindAction(QStringLiteral("N71"), [](QObject *) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QDir(AppDir).filePath(QStringLiteral("Zorbin2.3用户手册.doc"))));
    });
    bindAction(QStringLiteral("N66"),
               [](QObject *) { QDesktopServices::openUrl(QUrl::fromLocalFile(AppDir)); });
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

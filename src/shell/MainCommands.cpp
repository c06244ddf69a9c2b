#include "shell/Main.h"

#include "catalogue/BaseInfo.h"
#include "catalogue/PackageList.h"
#include "catalogue/Provide.h"
#include "catalogue/SndMap.h"
#include "catalogue/SndRule.h"
#include "catalogue/SndgoodsStyle.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/About.h"
#include "catalogue/ShopList.h"
#include "shell/ReportConfig.h"
#include "shell/AppGlobals.h"
#include "shell/Plug.h"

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

// What each menu command runs. A command appears here once the window it opens is part of
// the program; until then its item, toolbar button and anchor stay disabled.
void TForm_main::registerCommands()
{
    // 系统[&M]
    bindAction(QStringLiteral("N151"), [this](QObject *) { close(); });
    registerSessionCommands();

    // 目录[&L]
    bindWindow(QStringLiteral("T1"), [] { return new TForm_ShopList; });
    bindWindow(QStringLiteral("N19"), [] {
        auto *window = new TForm_provide;
        window->OpenMode = QStringLiteral("编辑");
        return window;
    });
    bindWindow(QStringLiteral("N124"), [this] { return new TForm_sndgoods_style(this); });
    bindWindow(QStringLiteral("N160"), [this] { return new TForm_packageList(this); });
    bindWindow(QStringLiteral("N30"), [this] { return new TForm_baseInfo(this); });
    // Both items are hidden.
    bindWindow(QStringLiteral("N16"), [this] { return new TForm_SndRule(this); });
    bindWindow(QStringLiteral("N268"), [this] { return new TForm_SndMap(this); });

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

// Every item runs through runMenuCommand, so the toolbar, the navigation anchors and the tray
// menu reach exactly what the menu does.
void TForm_main::N131Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N131"), sender);
}
void TForm_main::N130Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N130"), sender);
}
void TForm_main::N146Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N146"), sender);
}
void TForm_main::N55Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N55"), sender);
}
void TForm_main::N135Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N135"), sender);
}
void TForm_main::N136Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N136"), sender);
}
void TForm_main::Excel2Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("Excel2"), sender);
}
void TForm_main::N191Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N191"), sender);
}
void TForm_main::N149Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N149"), sender);
}
void TForm_main::N150Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N150"), sender);
}
void TForm_main::N70Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N70"), sender);
}
void TForm_main::N151Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N151"), sender);
}
void TForm_main::T1Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("T1"), sender);
}
void TForm_main::N18Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N18"), sender);
}
void TForm_main::N23Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N23"), sender);
}
void TForm_main::N157Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N157"), sender);
}
void TForm_main::N19Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N19"), sender);
}
void TForm_main::N124Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N124"), sender);
}
void TForm_main::N160Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N160"), sender);
}
void TForm_main::N16Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N16"), sender);
}
void TForm_main::N268Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N268"), sender);
}
void TForm_main::N30Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N30"), sender);
}
void TForm_main::N67Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N67"), sender);
}
void TForm_main::N108Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N108"), sender);
}
void TForm_main::N7Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N7"), sender);
}
void TForm_main::N204Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N204"), sender);
}
void TForm_main::N207Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N207"), sender);
}
void TForm_main::N171Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N171"), sender);
}
void TForm_main::API1Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("API1"), sender);
}
void TForm_main::N21Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N21"), sender);
}
void TForm_main::Excel1Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("Excel1"), sender);
}
void TForm_main::N33Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N33"), sender);
}
void TForm_main::N63Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N63"), sender);
}
void TForm_main::N161Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N161"), sender);
}
void TForm_main::N163Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N163"), sender);
}
void TForm_main::N35Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N35"), sender);
}
void TForm_main::N5Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N5"), sender);
}
void TForm_main::N99Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N99"), sender);
}
void TForm_main::N105Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N105"), sender);
}
void TForm_main::N46Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N46"), sender);
}
void TForm_main::N152Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N152"), sender);
}
void TForm_main::N89Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N89"), sender);
}
void TForm_main::N154Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N154"), sender);
}
void TForm_main::N86Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N86"), sender);
}
void TForm_main::N65Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N65"), sender);
}
void TForm_main::N87Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N87"), sender);
}
void TForm_main::N155Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N155"), sender);
}
void TForm_main::N59Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N59"), sender);
}
void TForm_main::N61Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N61"), sender);
}
void TForm_main::N172Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N172"), sender);
}
void TForm_main::N39Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N39"), sender);
}
void TForm_main::N213Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N213"), sender);
}
void TForm_main::N214Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N214"), sender);
}
void TForm_main::N32Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N32"), sender);
}
void TForm_main::N128Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N128"), sender);
}
void TForm_main::N219Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N219"), sender);
}
void TForm_main::N221Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N221"), sender);
}
void TForm_main::N174Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N174"), sender);
}
void TForm_main::N38Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N38"), sender);
}
void TForm_main::N242Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N242"), sender);
}
void TForm_main::N250Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N250"), sender);
}
void TForm_main::N45Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N45"), sender);
}
void TForm_main::N92Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N92"), sender);
}
void TForm_main::N40Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N40"), sender);
}
void TForm_main::N127Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N127"), sender);
}
void TForm_main::N97Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N97"), sender);
}
void TForm_main::N176Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N176"), sender);
}
void TForm_main::N184Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N184"), sender);
}
void TForm_main::N180Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N180"), sender);
}
void TForm_main::N264Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N264"), sender);
}
void TForm_main::N182Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N182"), sender);
}
void TForm_main::N183Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N183"), sender);
}
void TForm_main::N186Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N186"), sender);
}
void TForm_main::N28Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N28"), sender);
}
void TForm_main::N17Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N17"), sender);
}
void TForm_main::N114Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N114"), sender);
}
void TForm_main::N49Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N49"), sender);
}
void TForm_main::N229Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N229"), sender);
}
void TForm_main::N26Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N26"), sender);
}
void TForm_main::N187Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N187"), sender);
}
void TForm_main::N188Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N188"), sender);
}
void TForm_main::N251Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N251"), sender);
}
void TForm_main::N118Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N118"), sender);
}
void TForm_main::N209Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N209"), sender);
}
void TForm_main::N79Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N79"), sender);
}
void TForm_main::N57Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N57"), sender);
}
void TForm_main::N223Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N223"), sender);
}
void TForm_main::N193Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N193"), sender);
}
void TForm_main::N12Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N12"), sender);
}
void TForm_main::N96Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N96"), sender);
}
void TForm_main::N159Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N159"), sender);
}
void TForm_main::N14Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N14"), sender);
}
void TForm_main::N142Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N142"), sender);
}
void TForm_main::N95Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N95"), sender);
}
void TForm_main::N15Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N15"), sender);
}
void TForm_main::N140Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N140"), sender);
}
void TForm_main::N13Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N13"), sender);
}
void TForm_main::N71Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N71"), sender);
}
void TForm_main::N66Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N66"), sender);
}
void TForm_main::N3Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N3"), sender);
}
void TForm_main::N76Click(QObject *sender)
{
    runMenuCommand(QStringLiteral("N76"), sender);
}
void TForm_main::N44Click(QObject *sender)
{
    N15Click(sender);
}
void TForm_main::N93Click(QObject *sender)
{
    N151Click(sender);
}

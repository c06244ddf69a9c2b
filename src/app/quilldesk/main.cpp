#include "platform/dialogs/QtChinese.h"
#include "shell/BrowserLink.h"
#include "shell/Startup.h"
#include "ui/PlaceholderTips.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt's own buttons and dialogs speak Chinese whatever the desktop's language is.
    if (!InstallQtChinese())
        qWarning("Qt's Chinese translation qtbase_zh_CN.qm is missing (qt6-translations-l10n)");
    InstallPlaceholderTips();
    // Started by the browser link with a flag ("0", "1" or the scheme URL) or by hand.
    const int flag = CompanionFlag(app.arguments().mid(1));
    // The companion shares the program folder and its data files with Kelvo.
    if (!InitAppEnvironment())
        return 1;
    // The page the browser put on the clipboard; the registration window takes it from here.
    const QString page = ReadClipboardPage();
    QTextStream(stdout) << QStringLiteral("Quilldesk: flag %1, %2 characters of page text "
                                          "on the clipboard\n")
                               .arg(flag)
                               .arg(page.size());
    return 0;
}

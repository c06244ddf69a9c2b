#include "shell/BrowserLink.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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

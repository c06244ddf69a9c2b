#include "platform/webview/WebEngineBrowser.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    installWebEngineBrowser();
    QApplication app(argc, argv);
    return RunKelvo(app);
}

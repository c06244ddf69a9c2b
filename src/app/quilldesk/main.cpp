#include "companion/Quilldesk.h"
#include "platform/db/Database.h"
#include "platform/dialogs/QtChinese.h"
#include "ui/PlaceholderTips.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Db::KeepFreedMemoryForReads();
    QApplication app(argc, argv);
    // Qt's own buttons and dialogs speak Chinese whatever the desktop's language is.
    if (!InstallQtChinese())
        qWarning("Qt's Chinese translation qtbase_zh_CN.qm is missing (qt6-translations-l10n)");
    InstallPlaceholderTips();
    // Started by the browser link with its flag, or by hand.
    const int code = RunQuilldesk(app.arguments().mid(1));
    Db::closeAllConnectionsAtExit();
    return code;
}

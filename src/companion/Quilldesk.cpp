#include "companion/Quilldesk.h"

#include "companion/CompanionStartup.h"
#include "companion/Reg.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/BrowserLink.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Openers.h"

namespace quilldesk_detail {

// The openers stay installed while the window runs and are taken away after it.
class CompanionOpeners
{
public:
    CompanionOpeners() { InstallCompanionOpeners(); }
    ~CompanionOpeners()
    {
        Openers::goodsEditor().uninstall();
        Openers::tradeDetail().uninstall();
    }
    CompanionOpeners(const CompanionOpeners &) = delete;
    CompanionOpeners &operator=(const CompanionOpeners &) = delete;
};

} // namespace quilldesk_detail

int RunQuilldesk(const QStringList &arguments, const QString &programFile)
{
    // Every box of the program carries its title, the flag's message too.
    SetCompanionTitle();
    const CompanionClick click = CompanionClickOf(arguments);
    if (click.flag == 1) {
        dialogs().message(CompanionPrintFlagMessage);
        return 0;
    }
    const CompanionStart start = StartCompanion(programFile);
    if (!start.readOnlyNote.isEmpty())
        dialogs().warning(start.readOnlyNote, CompanionReadOnlyTitle);
    ShowMessages(start.messages);
    if (!start.started) {
        dialogs().error(start.error);
        return 1;
    }
    quilldesk_detail::CompanionOpeners openers;
    TForm_Reg window;
    window.Click = click;
    window.exec();
    return 0;
}

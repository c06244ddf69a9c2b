#pragma once

#include "shell/Main.h"
#include "support/TestProgramFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace testkit {

// A program folder holding a small generated shop (the same rows every time) and the main
// window of a session on it, at the smallest screen the program is made for (1366×768), with
// every subsystem's commands bound as in Kelvo and no browser engine. The openers the
// registrations installed are taken away again at the end.
class ShopWindows
{
public:
    ShopWindows();
    ~ShopWindows();
    ShopWindows(const ShopWindows &) = delete;
    ShopWindows &operator=(const ShopWindows &) = delete;

    TForm_main &main() { return *m_main; }
    ScriptedDialogs &dialogs() { return m_folder->dialogs(); }

    // The name (N23, Excel1, ...), the caption and the menu bar's menu ("统计[&A]", ...) of
    // every bound command of the menus, hidden items and menus included, in menu order.
    struct Command
    {
        QString name;
        QString caption;
        QString menu;
    };
    QList<Command> commands() const;

    // Runs command `name` and hands `inspect` every window it opened once it is shown and its
    // events have run: a modal dialog while it is up (then it is closed), a new child window
    // or top-level window after the command returned (then it is closed).
    void openEach(const QString &name, const std::function<void(QWidget *window)> &inspect);
    // The same for the windows `run` opens (an opener of a window that other windows call).
    void openEach(const std::function<void()> &run,
                  const std::function<void(QWidget *window)> &inspect);

private:
    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<TForm_main> m_main;
};

// Lets posted events and zero timers run a few rounds, as a window's first show wants.
void settle();

} // namespace testkit

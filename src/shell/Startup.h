#pragma once

#include <QString>

#include <functional>
#include <memory>

class TForm_main;
class TForm_waiting;

// The message of a program folder without db23.db.
inline const QString MissingDataFileMessage = QStringLiteral("数据文件不存在！");

// What preparing the environment leaves for the program to tell.
struct AppEnvironment
{
    bool ready = false; // the data files are open
    QString message;    // for the user when not ready
};

// Prepares the program-wide values for the program file `programFile` (empty: the running
// program): AppDir, the data file paths, the connections, the program's settings key.
// Not ready, with MissingDataFileMessage, when db23.db is missing; the settings values are
// written all the same. Not ready either, with the cause in Chinese and no connection left open,
// when a data file cannot be opened for want of room or of the right to write beside it (its
// write-ahead log cannot be made). Shows nothing.
AppEnvironment InitAppEnvironment(const QString &programFile = QString());

// AppDir, the data file paths and the connections to the data files present, for the program
// file `programFile` (empty: the running program). Shows nothing, writes no setting and creates
// no file: false, with nothing opened, when db23.db is missing.
bool OpenProgramFolder(const QString &programFile = QString());

// The login password row of zt_SysCfg; empty when none is set.
QString StoredLoginPassword();

// The windows of a Kelvo session; the program-wide pointers to them are cleared when they go.
struct KelvoWindows
{
    KelvoWindows();
    ~KelvoWindows();
    KelvoWindows(const KelvoWindows &) = delete;
    KelvoWindows &operator=(const KelvoWindows &) = delete;

    std::unique_ptr<TForm_main> main;
    std::unique_ptr<TForm_waiting> waiting;
};

// Binds the subsystems' commands on a new main window and installs their openers: the
// program's own sequence of registration functions, run before the window is first shown.
using CommandRegistration = std::function<void(TForm_main &)>;

// What a start leaves for the program: whether the message loop is to run, and a message to
// tell the user (empty when none).
struct KelvoStart
{
    bool started = false;
    QString message;
};

// Start-up up to the message loop for the program file `programFile` (empty: the running
// program): environment, login gate, then the main window (its commands registered, shown)
// and the wait window. Not started when the program must end at once: with the message of a
// missing data file or of one that cannot be opened or read for the disk's cause, or without
// one after a cancelled login. A data file that can only be read starts a session that can
// only read (the main window says so).
KelvoStart StartKelvo(KelvoWindows &windows, const CommandRegistration &registerCommands = {},
                      const QString &programFile = QString());

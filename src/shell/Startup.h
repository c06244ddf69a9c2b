#pragma once

#include <QString>

#include <functional>

class QApplication;

// Prepares the program-wide values for the program file `programFile` (empty: the running
// program): AppDir, the data file paths, the connections, the program's settings key.
// Returns false when db23.db is missing, after telling the user "数据文件不存在！"; the
// settings values are written all the same.
bool InitAppEnvironment(const QString &programFile = QString());

// The login password row of zt_SysCfg; empty when none is set.
QString StoredLoginPassword();

// The login dialog the gate runs when a password is set; it sets LoginOk on success.
// Installed by the login window; without one, a protected database does not open.
void SetLoginDialogRunner(std::function<void()> runner);

// The whole start-up of Kelvo up to the message loop; returns the process exit code.
int RunKelvo(QApplication &app);

#pragma once

#include <QString>
#include <QStringList>

// The whole companion program for its arguments (the bookmarklet's click, see
// CompanionClickOf): flag 1 tells CompanionPrintFlagMessage and ends; otherwise StartCompanion,
// whose messages and error it shows, and the registration window TForm_Reg for the click, run
// modally. Returns the exit code: 0, or 1 when the start failed.
int RunQuilldesk(const QStringList &arguments, const QString &programFile = QString());

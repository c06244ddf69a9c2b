#pragma once

#include <QString>
#include <QStringList>

// The start-up of the companion program Quilldesk: lighter than Kelvo's. No login, no settings
// written, no data file created or made writable; the program-wide values of the program folder
// it is installed in, then its one modal registration window, after which the program ends.

// Whether registrations are written to the change queue zt_QLNInterface: bQLN of the settings,
// off while QLNURL is empty. Set by LoadCompanionSettings.
extern bool bQLN;

// The message of the express-print flag: waybills are printed in Kelvo.
inline const QString CompanionPrintFlagMessage = QStringLiteral("快递单请在Kelvo中打印！");

// AppDir, the data file paths and the connections for the program file `programFile` (empty:
// the running program), dates as "yyyy-MM-dd" whatever the locale, the title "订单登记", then
// LoadCompanionSettings. False after one error box when db23.db is missing (nothing is created)
// or cannot be read.
bool StartCompanion(const QString &programFile = QString());

// Reads the settings row: nPageSize (below 1: 30) into BaseSettings, which the pickers page by,
// and bQLN. An empty settings table is told ("基本信息获取失败") and given its row with flag
// "OK"; the values then stay at 30 and off. Throws Db::SqlError when the table cannot be read.
void LoadCompanionSettings();

// The openers the companion's windows reach: its own goods editor, which only creates goods (the
// goods picker's 新建), and its order detail window (the trade list's double click,
// OpenCompanionTradeDetail), whose login question it resets for the run.
void InstallCompanionOpeners();

// The whole program for its arguments (the bookmarklet's click, see CompanionClickOf): flag 1
// tells CompanionPrintFlagMessage and ends; otherwise StartCompanion and the registration window
// TForm_Reg for the click, run modally. Returns the exit code: 0, or 1 when the start failed.
int RunQuilldesk(const QStringList &arguments, const QString &programFile = QString());

#pragma once

#include <QString>
#include <QStringList>

// The start-up of the companion program Quilldesk: lighter than Kelvo's. No login, no settings
// written, no data file created or made writable; the program-wide values of the program folder
// it is installed in, then its one modal registration window, after which the program ends.

// The program's title, which its messages carry.
inline const QString CompanionTitle = QStringLiteral("订单登记");
// Makes CompanionTitle the program's title before anything is shown.
void SetCompanionTitle();

// The message of the express-print flag: waybills are printed in Kelvo.
inline const QString CompanionPrintFlagMessage = QStringLiteral("快递单请在Kelvo中打印！");

// The title of the warning that the data file can only be read.
inline const QString CompanionReadOnlyTitle = QStringLiteral("数据文件不能写入");

// What a start leaves for the program to tell: that the data file can only be read, then its
// messages, then the error that ended it, if any.
struct CompanionStart
{
    bool started = false;
    QString readOnlyNote; // why no order can be saved in this run; empty when one can
    QStringList messages;
    QString error;
};

// The title (SetCompanionTitle), then AppDir, the data file paths and the connections for the
// program file `programFile` (empty: the running program), dates as "yyyy-MM-dd" whatever the
// locale, then
// LoadCompanionSettings. Not started, with one error, when db23.db is missing ("数据文件不存在！";
// nothing is created) or cannot be read (the database's own message). A data file that can only
// be read starts all the same, with the note that says so, before an order is typed.
CompanionStart StartCompanion(const QString &programFile = QString());

// Reads the settings row through the settings record: its page size (below 1: 30) into
// BaseSettings, which the pickers page by. An empty settings table is given its row with flag
// "OK" (unless the file can only be read), and the answer is the message that tells so
// ("基本信息获取失败"); empty otherwise. Throws Db::SqlError when the table cannot be read.
QString LoadCompanionSettings();

// The openers the companion's windows reach: its own goods editor, which only creates goods (the
// goods picker's 新建), and its order detail window (the trade list's double click,
// OpenCompanionTradeDetail), whose login question it resets for the run.
void InstallCompanionOpeners();

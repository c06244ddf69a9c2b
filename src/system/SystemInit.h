#pragma once

#include "core/Questions.h"

#include <QList>
#include <QString>
#include <QStringList>

// System initialisation without the window: the stock-management switch and the emptying of
// chosen groups of business tables.

// The groups of tables that can be emptied, in the order they are emptied.
enum class InitGroup { Sales, Customers, Goods, GoodsClasses, Notes, Sms, Basics };

struct InitGroupTables
{
    InitGroup group;
    QString caption;     // the check box that chooses it
    QStringList tables;  // in the order of deletion
};

// Every group with its tables, in the order of emptying.
const QList<InitGroupTables> &InitGroupsInOrder();

// Deletes every row of `table` (a name of the program's own lists, never user input) on
// MainConnStr. Throws std::invalid_argument for a name that is no plain table name, and
// Db::SqlError when the deletion fails.
void EmptyTable(const QString &table);

namespace systeminit_detail {
// Copies the data file into a new keep, as a restore keeps it; empty with the message when none
// could be made.
QString keepData(QString *error);
} // namespace systeminit_detail

struct InitChoice
{
    bool closeStock = false;  // the stock-management switch as ticked
    QList<InitGroup> groups;  // the groups ticked, in any order

    bool isAnyGroupChosen() const { return !groups.isEmpty(); }
};

struct InitOutcome
{
    bool done = false;
    QString message;
    QString keptFile; // the copy of the data made before emptying, when one was made
};

// Reads the stored switch and makes it the run-time one, as the window does when it opens.
bool LoadStockSwitch();

// "确定[&O]": on a data file that can only be read, refuses at once with the reason, asking and
// copying nothing. With a group ticked, asks first (declined: "初始化被取消！", nothing changes)
// and keeps a copy of db23.db in the keep folder; then empties the ticked groups in order (goods
// and bundles lose their order counts with the orders) and stores the switch, all in one
// transaction. Only after it commits does the run-time switch change, so a failure leaves the
// tables and both switches as they were.
InitOutcome RunSystemInit(const InitChoice &choice, const AskUser &ask);

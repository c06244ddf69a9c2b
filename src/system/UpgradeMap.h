#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// How the 2.1 edition's tables become the current ones: the tables emptied first, the copy
// steps in their order with their column maps, and the clean-up of copied grid layouts.

// The kinds in which a column is read from the old row and written into the new one.
enum class UpgradeKind { Text, YesNo, Integer, Currency, DateTime };

struct UpgradeColumn
{
    QString name;       // the new column
    UpgradeKind kind = UpgradeKind::Text;
    QString from;       // the old column it is read from; empty for a fixed value
    QVariant fixed;     // the value written whatever the old row holds, when `from` is empty

    bool isFixed() const { return from.isEmpty(); }
};

enum class UpgradeCopy { SameName, FieldList };

struct UpgradeStep
{
    int number = 0;
    QString label; // shown in the status line while the step runs
    QString table; // read in the old database, written in the current one
    UpgradeCopy copy = UpgradeCopy::SameName;
    QList<UpgradeColumn> columns; // field-list steps only, in writing order
};

// The 56 tables emptied before the copy, in their order.
const QStringList &UpgradeEmptiedTables();

// The 48 copy steps in their order.
const QList<UpgradeStep> &UpgradeSteps();

// Same-name copies never carry these old columns: the key is the new database's, and a
// deposit's account and operator stay those of a new row.
bool IsSkippedSameNameColumn(const QString &table, const QString &column);

// The statement that removes the copied layout rows of columns the current edition no longer
// has, run after the detail layouts are copied; kept as it always was, blanks included.
QString GridLayoutCleanUpStatement();
inline constexpr int GridLayoutCleanUpAfterStep = 7;

// The goods step passes over rows without a number and reports a refused row on its own.
inline constexpr int GoodsStepNumber = 8;

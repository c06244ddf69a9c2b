#pragma once

#include "system/UpgradeMap.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

// The 2.1 edition's data brought into the current database without a window: the old
// database is read through `OldEditionSource`, so the run does not depend on how it is read.

// The older edition's database, read only.
class OldEditionSource
{
public:
    struct Column
    {
        QString name;
        UpgradeKind kind = UpgradeKind::Text;
    };

    virtual ~OldEditionSource() = default;

    virtual bool hasTable(const QString &table) const = 0;
    // The columns of `table` in their order. Throws when the table cannot be read.
    virtual QList<Column> columns(const QString &table) const = 0;
    // Hands every row of `table`, in the table's order, one value per column of `columns`
    // (an absent value as a null QVariant). Throws when a row cannot be read.
    virtual void forEachRow(const QString &table,
                            const std::function<void(const QVariantList &)> &row) const = 0;
};

// A run that cannot go on: the current data is left as it was.
class UpgradeError : public std::runtime_error
{
public:
    explicit UpgradeError(const QString &detail)
        : std::runtime_error(detail.toStdString())
    {
    }
};

// What the run tells the window while it works.
struct UpgradeProgress
{
    std::function<void(const QString &label)> showLabel;   // before each step
    std::function<void()> beforeRow;                        // before each row read
    std::function<void(const QString &message)> message;   // a goods row refused
    std::function<void(int rows)> picturesStart;            // the bar's maximum
    std::function<void()> pictureDone;                      // the bar advances
};

// True for a picture name that names a file inside the picture folder itself.
bool IsPlainPictureName(const QString &name);

// The run. The old database is checked first (every table of the steps and the picture table,
// every column a column map reads, every value a new column takes as a number or date); the
// current data file is then kept as a restore keeps it, and the emptying, the copy steps and
// the clean-up run in one transaction. Only after it commits are the pictures copied from
// `oldFolder`'s "pic" folder into the program's. Throws UpgradeError (or the database's error)
// when the run fails; the current tables are then untouched. Returns the keep's path.
QString UpgradeFrom21(const OldEditionSource &source, const QString &oldFolder,
                      const UpgradeProgress &progress);

// Marks the upgrade as done on the first settings row (a row holding only the mark when the
// table is empty), so the start-up no longer offers it.
void MarkUpgradeDone();

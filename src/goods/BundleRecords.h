#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// Bundles (zt_GoodsFit) and their components (zt_GoodsFit_Detail, joined by the bundle's ID):
// the bundle list's search, the two editors' saves, deletion and the stock refresh. Everything
// runs on MainConnStr; every operation that writes runs in one transaction.

// The search modes of the bundle list, in the order of its mode box.
enum BundleSearchMode {
    BundleShowAll,
    BundleByNumber,
    BundleByName,
    BundleByTradeName,
    BundleByUnit,
    BundleBySpec,
    BundleByRemark,
    BundleFuzzy,
};
QStringList BundleSearchModes();

// The rows a search in `mode` (a BundleSearchMode; anything else searches as BundleFuzzy)
// finds for `text`: the text anywhere in the mode's column (for BundleFuzzy in any of nine
// columns, the pinyin code among them). BundleShowAll ignores the text.
BoundSql BundleSearchCondition(int mode, const QString &text);
// The bundles meeting `condition` (all for an empty one), by number.
Db::Rows LoadBundles(const BoundSql &condition);
// What the search box offers in `mode`: the 50 last values of the mode's column by value (the
// unit list for BundleByUnit); empty values left out, repeats kept. Nothing for the modes
// without suggestions.
QStringList BundleSearchSuggestions(int mode);

// The components of the bundle whose ID is `bundleId`, in the order they were entered.
Db::Rows LoadBundleComponents(const QString &bundleId);
// One row as the lists hold it; an empty record when it is gone.
QSqlRecord ReadBundleRow(qint64 recId);
QSqlRecord ReadComponentRow(qint64 recId);
// Every unit of the unit list (zt_Unit) in its stored order.
QStringList UnitListNames();

// A bundle as its editor's boxes hold it. Money boxes hold the number as typed; an empty box
// stores no value (a new row then gets the column's default 0, except the prices orders
// replace by the retail price, FallsBackToRetailPrice).
struct BundleEntry
{
    QString GoodsNO;
    QString Name;
    QString Spec;
    QString Unit;
    QString Price_detail;
    QString Price_wholesale;
    QString Price_member;
    QString price1;
    QString price2;
    QString price3;
    QString nScore;
    QString nDedute;
    QString TradeName;
    QString Trade_name2;
    QString Trade_name3;
    QString Remark;
};
// The boxes of a stored row (an empty record gives empty boxes).
BundleEntry BundleEntryFromRow(const QSqlRecord &row);

struct BundleSaveResult
{
    enum class Status { Saved, EmptyNumber, DuplicateNumber };
    Status status = Status::Saved;
    qint64 recId = 0; // the saved row
};

// Saves the bundle `entry` as the row `recId` (0 for a new bundle) with the ID `bundleId`.
// Refused without change when the number is empty (blanks are a number) or held by another
// bundle or by a goods. A number changed from `oldGoodsNO` (empty for a new bundle) is carried
// into the order lines that hold the bundle itself. The name is stored without half-width
// blanks, `py` from it. One transaction: the order lines are renamed only when the row is
// saved. Throws for a money box that holds no number, before anything is written.
BundleSaveResult SaveBundle(const BundleEntry &entry, const QString &bundleId,
                            const QString &oldGoodsNO, qint64 recId);

// Order lines holding the bundle number `oldNo` itself (bFitGoods set) take `newNo`; the
// component lines orders are written with keep theirs. Inside the caller's transaction.
void RenameBundleGoodsNO(const QString &oldNo, const QString &newNo);

// A component as its editor's boxes hold it.
struct ComponentEntry
{
    QString GoodsNO;
    QString Name;
    QString Spec;
    QString Unit;
    QString Price;
    QString Count;
};
ComponentEntry ComponentEntryFromRow(const QSqlRecord &row);

enum class ComponentMode { Add, Edit };

struct ComponentSaveResult
{
    enum class Status {
        Saved,
        EmptyNumber,      // the number is empty or blanks
        EmptyName,        // the name is empty
        DuplicateInBundle // Add: the bundle has this number with this spec; Edit: this number
    };
    Status status = Status::Saved;
    qint64 recId = 0;
};

// Saves the component `entry` of the bundle `bundleId`: in Add mode as a new row of that
// bundle, in Edit mode as the row `recId` (which keeps its bundle). `openedGoodsNO` is the
// number the edited component had, so that keeping it passes the duplicate test. The goods
// of the number is marked as a component (bFit); whether it exists is not checked. One
// transaction. Throws for a price or count that is no number, before anything is written.
ComponentSaveResult SaveComponent(const ComponentEntry &entry, ComponentMode mode,
                                  const QString &bundleId, const QString &openedGoodsNO,
                                  qint64 recId);

// Deletes the bundle row `recId` with the components of `bundleId`, in one transaction. Orders,
// reservations and the goods' bFit marks stay as they are.
void DeleteBundle(qint64 recId, const QString &bundleId);
void DeleteComponent(qint64 recId);

// Stock of a bundle from its components' stock on hand: the smallest stock ÷ count (0 for a
// count of 0), not cut to whole bundles; 0 without components.
double ComputeBundleStock(const QString &bundleId);
// Stores ComputeBundleStock in each bundle row of `recIds`, in one transaction. OrderCount is
// left as the reservations keep it.
void RefreshBundleStock(const QList<qint64> &recIds);

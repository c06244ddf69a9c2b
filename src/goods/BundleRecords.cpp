/*
 * Reads, checks and writes bundles and their components through SQL on one connection. Stored rows
 * become editor entries of plain text, and the saves turn that text back into columns: amounts are
 * parsed before the transaction opens, duplicates are looked up inside it, and one shared helper
 * then inserts or updates. Bundle and components are tied by the text column ID, while single rows
 * are addressed by RecID, so callers carry both keys. A refused save returns a status before the
 * commit; bad amounts and vanished rows throw. Bundle stock is worked out from the component rows
 * and stored only when a refresh is asked for.
 */
#include "goods/BundleRecords.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/MoneyText.h"
#include "core/TableRows.h"
#include "core/TextHelpers.h"
#include "operations/OrderRow.h"
#include "operations/Prices.h"
#include "operations/StockReservations.h"
#include "platform/text/TextUtil.h"
#include "ui/PagedList.h"

#include <QSqlRecord>

#include <optional>
#include <stdexcept>

namespace bundlerecords_detail {

// The value that stands for "no component" while the smallest ratio is sought.
constexpr double NoComponent = 10000001;

// A column that is NULL or absent from the record gives an empty string, which is why an empty
// record turns into an entry of empty boxes.
QString field(const QSqlRecord &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A money column as a box shows it: the amount it holds, digit for digit, so that saving the
// bundle again keeps it; empty for no value.
QString moneyText(const QSqlRecord &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : MoneyFigure::of(value.toDouble()).text();
}

// A money box as stored: nothing for an empty box, else the currency value. Throws for a text
// that is no amount a currency column holds, naming the box by its caption, as the goods
// editor does.
std::optional<double> moneyValue(const QString &text, const QString &caption)
{
    // Only a truly empty text means "no value". Anything else, a lone blank included, goes to
    // ParseMoneyText and has to pass there.
    if (text.isEmpty())
        return std::nullopt;
    double number = 0;
    if (!ParseMoneyText(text, &number))
        throw std::runtime_error((caption + QStringLiteral("必须为数字！")).toStdString());
    // Rounding to the currency value happens here, so the callers hand on exactly what is stored.
    return Db::ToCurrency(number);
}

// The caption of custom price `n` as the bundle editor shows it.
QString customPriceCaption(int n)
{
    const QString caption = GetUserPriceCaption(n);
    // Without a caption of its own, price 2 is called 自定价2, so an error about the box still has a
    // name to show.
    return caption.isEmpty() ? QStringLiteral("自定价%1").arg(n) : caption;
}

// The columns of a row to write. A new row leaves out money columns without a value (they
// take the default 0) unless orders take the retail price for them; an edited one stores no
// value in them.
void addMoney(Db::Named &columns, const char *column, const std::optional<double> &value,
              bool newRow)
{
    // Three outcomes: an amount is written as it is; an empty box in an edited row writes NULL,
    // which clears an earlier amount; an empty box in a new row is left out of the INSERT so that
    // the column default applies. The exception is a column for which FallsBackToRetailPrice
    // holds: there NULL is written even in a new row, since the default 0 would count as a real
    // price.
    const QString name = QString::fromLatin1(column);
    if (value)
        columns.add(name, *value);
    else if (!newRow || FallsBackToRetailPrice(name))
        columns.add(name, QVariant(QMetaType(QMetaType::Double)));
}

// Writes `columns` as a new row of `table`, or into its row `recId`; answers the row's RecID.
qint64 writeRow(const QString &table, const Db::Named &columns, qint64 recId)
{
    // RecID 0 stands for "not stored yet" and selects the insert. An edit must therefore arrive
    // with its real RecID, or it would add a second row.
    if (recId == 0)
        return Db::insertRow(MainConnStr, table, columns);
    // No row updated means the record is gone. The throw leaves the calling save before its
    // commit, so nothing else done in that transaction is kept.
    if (UpdateRowByRecID(table, columns, recId) == 0)
        throw std::runtime_error(
            QStringLiteral("要保存的记录已不存在，可能已被删除。").toStdString());
    return recId;
}

} // namespace bundlerecords_detail

QStringList BundleSearchModes()
{
    // The position in this list is the mode number, so the texts must keep the order of
    // BundleSearchMode: 按名称查询 stands at index 2, which is BundleByName.
    return {QStringLiteral("显示全部"),   QStringLiteral("按编号查询"),
            QStringLiteral("按名称查询"), QStringLiteral("按交易名查询"),
            QStringLiteral("按单位查询"), QStringLiteral("按规格查询"),
            QStringLiteral("按备注查询"), QStringLiteral("模糊查询")};
}

BoundSql BundleSearchCondition(int mode, const QString &text)
{
    switch (mode) {
    case BundleShowAll:
        // The empty condition makes LoadBundles leave out the WHERE clause, so every bundle is
        // listed.
        return {};
    case BundleByNumber:
        return ContainsAnyCondition({QStringLiteral("GoodsNO")}, text);
    case BundleByName:
        return ContainsAnyCondition({QStringLiteral("Name")}, text);
    case BundleByTradeName:
        return ContainsAnyCondition({QStringLiteral("TradeName")}, text);
    case BundleByUnit:
        return ContainsAnyCondition({QStringLiteral("Unit")}, text);
    case BundleBySpec:
        return ContainsAnyCondition({QStringLiteral("Spec")}, text);
    case BundleByRemark:
        return ContainsAnyCondition({QStringLiteral("Remark")}, text);
    // BundleFuzzy has no case of its own and lands here together with any number outside the enum.
    default:
        return ContainsAnyCondition(
            {QStringLiteral("Name"), QStringLiteral("GoodsNO"), QStringLiteral("TradeName"),
             QStringLiteral("Trade_name2"), QStringLiteral("Trade_name3"), QStringLiteral("Unit"),
             QStringLiteral("py"), QStringLiteral("Remark"), QStringLiteral("Spec")},
            text);
    }
}

Db::Rows LoadBundles(const BoundSql &condition)
{
    // The condition brings its SQL text and its bound values together; the values must match the
    // placeholders in that text, as this function adds none.
    QString sql = QStringLiteral("SELECT * FROM zt_GoodsFit");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY GoodsNO");
    return Db::select(MainConnStr, sql, condition.values);
}

QStringList BundleSearchSuggestions(int mode)
{
    // LIMIT works on the rows before empty values are dropped, so fewer than 50 can come back:
    // with 3 empty values among the 50 rows read, 47 are offered. Units come from the unit list
    // instead, ordered by Hot and without a limit.
    switch (mode) {
    case BundleByNumber:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT GoodsNO FROM zt_GoodsFit ORDER BY GoodsNO DESC LIMIT 50"));
    case BundleByName:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Name FROM zt_GoodsFit ORDER BY Name DESC LIMIT 50"));
    case BundleByTradeName:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT TradeName FROM zt_GoodsFit ORDER BY TradeName DESC LIMIT 50"));
    case BundleByUnit:
        return NonEmptyFirstColumn(QStringLiteral("SELECT Unit FROM zt_Unit ORDER BY Hot"));
    case BundleBySpec:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Spec FROM zt_GoodsFit ORDER BY Spec DESC LIMIT 50"));
    case BundleByRemark:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Remark FROM zt_GoodsFit ORDER BY Remark DESC LIMIT 50"));
    // Reached by BundleShowAll and BundleFuzzy, which have no single column to suggest from.
    default:
        return {};
    }
}

Db::Rows LoadBundleComponents(const QString &bundleId)
{
    // The key is the bundle's ID column, not its RecID.
    return Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_GoodsFit_Detail WHERE ID = ? ORDER BY RecID"),
        {bundleId});
}

QSqlRecord ReadBundleRow(qint64 recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_GoodsFit WHERE RecID = ?"), {recId});
    // The caller tells a deleted row by isEmpty() on the record; no exception is raised for it.
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

QSqlRecord ReadComponentRow(qint64 recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_GoodsFit_Detail WHERE RecID = ?"), {recId});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

QStringList UnitListNames()
{
    return FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("SELECT Unit FROM zt_Unit ORDER BY rowid")));
}

// The money columns go through moneyText and the others through field, so amounts reach the boxes
// in the form moneyValue reads back on saving.
BundleEntry BundleEntryFromRow(const QSqlRecord &row)
{
    using bundlerecords_detail::field;
    using bundlerecords_detail::moneyText;
    BundleEntry e;
    e.GoodsNO = field(row, "GoodsNO");
    e.Name = field(row, "Name");
    e.Spec = field(row, "Spec");
    e.Unit = field(row, "Unit");
    e.Price_detail = moneyText(row, "Price_detail");
    e.Price_wholesale = moneyText(row, "Price_wholesale");
    e.Price_member = moneyText(row, "Price_member");
    e.price1 = moneyText(row, "price1");
    e.price2 = moneyText(row, "price2");
    e.price3 = moneyText(row, "price3");
    e.nScore = moneyText(row, "nScore");
    e.nDedute = moneyText(row, "nDedute");
    e.TradeName = field(row, "TradeName");
    e.Trade_name2 = field(row, "Trade_name2");
    e.Trade_name3 = field(row, "Trade_name3");
    e.Remark = field(row, "Remark");
    return e;
}

void RenameBundleGoodsNO(const QString &oldNo, const QString &newNo)
{
    RenameBundleInOrderLines(oldNo, newNo);
}

BundleSaveResult SaveBundle(const BundleEntry &entry, const QString &bundleId,
                            const QString &oldGoodsNO, qint64 recId)
{
    using bundlerecords_detail::addMoney;
    using bundlerecords_detail::moneyValue;
    using Status = BundleSaveResult::Status;
    // The number is not trimmed here, so one made of blanks passes, unlike in SaveComponent.
    if (entry.GoodsNO.isEmpty())
        return {Status::EmptyNumber};
    // Every money box is read before anything is written.
    using bundlerecords_detail::customPriceCaption;
    // The order must match moneyColumns below, as the two arrays are paired by index. A bad amount
    // throws here, while no transaction is open yet.
    const std::optional<double> money[] = {
        moneyValue(entry.Price_detail, QStringLiteral("零售价")),
        moneyValue(entry.Price_wholesale, QStringLiteral("批发价")),
        moneyValue(entry.Price_member, QStringLiteral("会员价")),
        moneyValue(entry.price1, customPriceCaption(1)),
        moneyValue(entry.price2, customPriceCaption(2)),
        moneyValue(entry.price3, customPriceCaption(3)),
        moneyValue(entry.nScore, QStringLiteral("积分")),
        moneyValue(entry.nDedute, QStringLiteral("提成"))};

    Db::Transaction transaction(MainConnStr);
    // Leaves the edited row itself out of the search. For a new bundle recId is 0, so every stored
    // bundle counts.
    if (Db::exists(MainConnStr,
                   QStringLiteral("SELECT 1 FROM zt_GoodsFit WHERE GoodsNO = ? AND RecID <> ?"),
                   {entry.GoodsNO, recId}))
        return {Status::DuplicateNumber};
    // Bundles and goods share one number space, so a number used by a goods is refused as well.
    if (Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Goods WHERE GoodsNO = ?"),
                   {entry.GoodsNO}))
        return {Status::DuplicateNumber};
    // Order lines refer to the bundle by its number and have to follow a change. An empty old
    // number marks a new bundle, which no order line can hold yet.
    if (!oldGoodsNO.isEmpty() && oldGoodsNO != entry.GoodsNO)
        RenameBundleGoodsNO(oldGoodsNO, entry.GoodsNO);

    // Blanks inside the name go too: "A B" is stored as "AB", and the pinyin code below is built
    // from that same text.
    const QString name = ReplaceAllText(entry.Name, QStringLiteral(" "), QString());
    const bool newRow = recId == 0;
    Db::Named columns{{QStringLiteral("GoodsNO"), entry.GoodsNO},
                      {QStringLiteral("Name"), name},
                      {QStringLiteral("Spec"), entry.Spec},
                      {QStringLiteral("Unit"), entry.Unit}};
    const char *moneyColumns[] = {"Price_detail", "Price_wholesale", "Price_member", "price1",
                                  "price2",       "price3",          "nScore",       "nDedute"};
    for (int i = 0; i < 8; ++i)
        addMoney(columns, moneyColumns[i], money[i], newRow);
    columns.add(QStringLiteral("TradeName"), entry.TradeName);
    columns.add(QStringLiteral("Trade_name2"), entry.Trade_name2);
    columns.add(QStringLiteral("Trade_name3"), entry.Trade_name3);
    columns.add(QStringLiteral("Remark"), entry.Remark);
    columns.add(QStringLiteral("py"), GetPinyinInitials(name));
    // Written on edits as well, so the caller must pass the bundle's existing ID; a different one
    // would cut the row off from its components.
    columns.add(QStringLiteral("ID"), bundleId);
    const qint64 saved =
        bundlerecords_detail::writeRow(QStringLiteral("zt_GoodsFit"), columns, recId);
    // Rename and row write become lasting together here; each earlier return or throw skips this
    // line.
    transaction.commit();
    return {Status::Saved, saved};
}

ComponentEntry ComponentEntryFromRow(const QSqlRecord &row)
{
    using bundlerecords_detail::field;
    using bundlerecords_detail::moneyText;
    ComponentEntry e;
    e.GoodsNO = field(row, "GoodsNO");
    e.Name = field(row, "Name");
    e.Spec = field(row, "Spec");
    e.Unit = field(row, "Unit");
    e.Price = moneyText(row, "Price");
    e.Count = moneyText(row, "Count");
    return e;
}

ComponentSaveResult SaveComponent(const ComponentEntry &entry, ComponentMode mode,
                                  const QString &bundleId, const QString &openedGoodsNO,
                                  qint64 recId)
{
    using bundlerecords_detail::addMoney;
    using bundlerecords_detail::moneyValue;
    using Status = ComponentSaveResult::Status;
    // Trimming serves the test only; the number is stored as entered.
    if (Text::trim(entry.GoodsNO).isEmpty())
        return {Status::EmptyNumber};
    if (entry.Name.isEmpty())
        return {Status::EmptyName};
    const std::optional<double> price = moneyValue(entry.Price, QStringLiteral("单价"));
    const std::optional<double> count = moneyValue(entry.Count, QStringLiteral("数量"));

    Db::Transaction transaction(MainConnStr);
    // A new component must differ from the others by number or spec; an edited one by
    // number. A spec-less component matches another spec-less one however it was stored.
    const bool found =
        mode == ComponentMode::Add
            ? Db::exists(MainConnStr,
                         QStringLiteral("SELECT 1 FROM zt_GoodsFit_Detail WHERE GoodsNO = ? "
                                        "AND IFNULL(Spec, '') = IFNULL(?, '') AND ID = ?"),
                         {entry.GoodsNO, entry.Spec, bundleId})
            : Db::exists(
                  MainConnStr,
                  QStringLiteral("SELECT 1 FROM zt_GoodsFit_Detail WHERE GoodsNO = ? AND ID = ?"),
                  {entry.GoodsNO, bundleId});
    // A hit is excused when the number is still the one the editor opened with, since the edited
    // row then finds itself. In Add mode openedGoodsNO has to differ from the new number, for
    // instance be empty, or a real duplicate would pass. In Edit mode, changing A1 to B2 is
    // refused when the bundle already holds B2, whatever its spec.
    if (found && entry.GoodsNO != openedGoodsNO)
        return {Status::DuplicateInBundle};

    // A number without a goods row updates nothing and the save goes on. After a changed number,
    // the goods of the old number keeps its mark.
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET bFit = 1 WHERE GoodsNO = ?"),
             {entry.GoodsNO});
    const bool newRow = mode == ComponentMode::Add;
    Db::Named columns{{QStringLiteral("GoodsNO"), entry.GoodsNO},
                      {QStringLiteral("Name"), entry.Name},
                      {QStringLiteral("Spec"), entry.Spec},
                      {QStringLiteral("Unit"), entry.Unit}};
    addMoney(columns, "Price", price, newRow);
    addMoney(columns, "Count", count, newRow);
    columns.add(QStringLiteral("py"), GetPinyinInitials(entry.Name));
    // An edited component keeps the ID it has, so an edit cannot move it to another bundle.
    if (newRow)
        columns.add(QStringLiteral("ID"), bundleId);
    // Add mode passes 0 whatever recId holds, which forces an insert. Edit mode needs a RecID
    // other than 0, as writeRow would otherwise insert a row that carries no ID.
    const qint64 saved = bundlerecords_detail::writeRow(QStringLiteral("zt_GoodsFit_Detail"),
                                                        columns, newRow ? 0 : recId);
    transaction.commit();
    return {Status::Saved, saved};
}

void DeleteBundle(qint64 recId, const QString &bundleId)
{
    // The two arguments must belong to the same bundle, as nothing here compares them. The
    // transaction keeps components and bundle row from being deleted one without the other.
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_GoodsFit_Detail WHERE ID = ?"),
             {bundleId});
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_GoodsFit WHERE RecID = ?"), {recId});
    transaction.commit();
}

void DeleteComponent(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_GoodsFit_Detail WHERE RecID = ?"),
             {recId});
}

double ComputeBundleStock(const QString &bundleId)
{
    using bundlerecords_detail::NoComponent;
    // Starts above any ratio expected, so the first component replaces it; if it is still there
    // after the loop, the answer is 0.
    double smallest = NoComponent;
    for (const QSqlRecord &component : LoadBundleComponents(bundleId)) {
        const double count = component.value(QStringLiteral("Count")).toDouble();
        const double stock =
            GetGoodsStock(false, component.value(QStringLiteral("GoodsNO")).toString(),
                          component.value(QStringLiteral("Spec")).toString());
        // A count of 0, or one stored as NULL, gives ratio 0 and avoids the division. Stock 10
        // with count 4 gives 2.5 and stock 9 with count 3 gives 3, so the bundle's stock is 2.5.
        const double ratio = count == 0 ? 0 : stock / count;
        if (ratio < smallest)
            smallest = ratio;
    }
    return smallest == NoComponent ? 0 : Db::ToCurrency(smallest);
}

void RefreshBundleStock(const QList<qint64> &recIds)
{
    Db::Transaction transaction(MainConnStr);
    for (const qint64 recId : recIds) {
        const QVariant bundleId = Db::scalar(
            MainConnStr, QStringLiteral("SELECT ID FROM zt_GoodsFit WHERE RecID = ?"), {recId});
        // A bundle deleted since the list was read is passed over, and the remaining ones are
        // still refreshed.
        if (!bundleId.isValid())
            continue;
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_GoodsFit SET Stock = ? WHERE RecID = ?"),
                 {ComputeBundleStock(bundleId.toString()), recId});
    }
    // One commit for the whole list: if a bundle fails with an exception, none of the new stock
    // figures is kept.
    transaction.commit();
}

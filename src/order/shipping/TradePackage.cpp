/*
 * Keeps the packing list in the local table TradePackage and takes orders, goods, customers and
 * box lists from the main database. LoadTradePackage has to run first for an order; after it, grid
 * edits and barcode scans each change one row found by its RecID. Reading the list and adding up
 * the needs go back to the table each time, so the table is the only state these functions share
 * and edits show up in the next read. The rest are small lookups, the guarded write of the
 * shipping data into the order, and the number parsing that the quantity cells also use.
 */
#include "order/shipping/TradePackage.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

namespace tradepackage_detail {

// Inserts without a transaction of its own and relies on the one LoadTradePackage holds open. The
// quantity passes through Db::ToCurrency just as an edited one does in UpdatePackingCell, so
// loaded and typed counts are stored alike.
void appendRow(const QString &goodsNo, const QString &name, const QString &spec,
               const QString &unit, double count, const QString &remark)
{
    Db::insertRow(LocalConnStr, QStringLiteral("TradePackage"),
                  {{QStringLiteral("NO"), goodsNo},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Spec"), spec},
                   {QStringLiteral("Unit"), unit},
                   {QStringLiteral("Count"), Db::ToCurrency(count)},
                   {QStringLiteral("ChkCount"), 0.0},
                   {QStringLiteral("Remark"), remark}});
}

// The name is pasted into the UPDATE text, so it has to come from this fixed set and not from user
// text. Count is quoted here as in the other statements that name it.
QString columnName(PackingColumn column)
{
    switch (column) {
    case PackingColumn::Name:
        return QStringLiteral("Name");
    case PackingColumn::Spec:
        return QStringLiteral("Spec");
    case PackingColumn::Unit:
        return QStringLiteral("Unit");
    case PackingColumn::Count:
        return QStringLiteral("\"Count\"");
    case PackingColumn::CheckedCount:
        return QStringLiteral("ChkCount");
    case PackingColumn::Remark:
        // Leaves the switch for the return below, which gives a value outside the enum the Remark
        // column too.
        break;
    }
    return QStringLiteral("Remark");
}

// One entry per row: duplicates stay, and a NULL becomes an empty text rather than being skipped.
QStringList firstColumn(const QString &sql)
{
    QStringList values;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql))
        values.append(row.value(0).toString());
    return values;
}

} // namespace tradepackage_detail

void LoadTradePackage(const QString &tradeId)
{
    // The order is read before the list is emptied, so a failure here leaves the previous list as
    // it was.
    const QList<OrderGoodsItem> items = OrderGoodsItems(tradeId);
    Db::Transaction tx(LocalConnStr);
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM TradePackage"));
    for (const OrderGoodsItem &item : items)
        tradepackage_detail::appendRow(item.goodsNo, item.name, item.spec, item.unit, item.count,
                                       item.remark);
    tx.commit();
}

QList<PackingRow> ReadTradePackage()
{
    QList<PackingRow> rows;
    const Db::Rows records = Db::select(
        LocalConnStr, QStringLiteral("SELECT RecID, \"NO\", Name, Spec, Unit, \"Count\", "
                                     "ChkCount, Remark FROM TradePackage ORDER BY RecID"));
    // Values are taken by position, so the indexes below must follow the column order of the
    // SELECT. A NULL number reads as 0 and a NULL text as empty.
    for (const QSqlRecord &record : records) {
        PackingRow row;
        row.recId = record.value(0).toLongLong();
        row.goodsNo = record.value(1).toString();
        row.name = record.value(2).toString();
        row.spec = record.value(3).toString();
        row.unit = record.value(4).toString();
        row.count = record.value(5).toDouble();
        row.checkedCount = record.value(6).toDouble();
        row.remark = record.value(7).toString();
        rows.append(row);
    }
    return rows;
}

bool UpdatePackingCell(qint64 recId, PackingColumn column, const QString &text)
{
    // Text columns keep the text exactly as typed, spaces included; only the two quantities are
    // parsed.
    QVariant value = text;
    if (column == PackingColumn::Count || column == PackingColumn::CheckedCount) {
        // Clearing a quantity cell is valid input: the empty text parses to 0 and 0 is stored.
        const std::optional<double> number = ParseTypedNumber(text);
        if (!number)
            return false;
        value = Db::ToCurrency(*number);
    }
    // A column name cannot be a bound parameter, so it is joined into the text while value and row
    // are bound. A recId that matches no row changes nothing and still returns true.
    Db::exec(LocalConnStr,
             QStringLiteral("UPDATE TradePackage SET ") + tradepackage_detail::columnName(column) +
                 QStringLiteral(" = ? WHERE RecID = ?"),
             {value, recId});
    return true;
}

ScanOutcome ScanPackingBarcode(const QString &scanned)
{
    ScanOutcome outcome;
    const QString barcode = Text::trim(scanned);
    if (barcode.isEmpty())
        return outcome;
    // The goods and the list live on two connections, so the barcode is first turned into a goods
    // number and that is then looked up in the list.
    const Db::Rows goods = Db::select(
        MainConnStr, QStringLiteral("SELECT GoodsNO FROM zt_Goods WHERE barCode = ?"), {barcode});
    // Two goods sharing one barcode are refused like an unknown one, because the scan could not
    // tell which was meant.
    if (goods.size() != 1) {
        outcome.result = ScanResult::UnknownBarcode;
        return outcome;
    }
    // The same goods can fill several rows, for example as a plain line and as a bundle part; the
    // lowest RecID takes the scan.
    const QVariant recId = Db::scalar(
        LocalConnStr,
        QStringLiteral("SELECT RecID FROM TradePackage WHERE \"NO\" = ? ORDER BY RecID LIMIT 1"),
        {goods.first().value(0).toString()});
    if (!recId.isValid()) {
        outcome.result = ScanResult::NotInOrder;
        return outcome;
    }
    // Adding inside the statement avoids a separate read of the old value, and coalesce lets a
    // NULL count go to 1 instead of staying NULL.
    Db::exec(LocalConnStr,
             QStringLiteral("UPDATE TradePackage SET ChkCount = coalesce(ChkCount, 0) + 1 "
                            "WHERE RecID = ?"),
             {recId});
    outcome.result = ScanResult::Counted;
    outcome.recId = recId.toLongLong();
    return outcome;
}

// Adds up the wanted quantities, not the scanned ones, so an edited Count changes the stock check
// but a scan does not.
QList<GoodsNeed> PackingNeeds()
{
    QList<GoodsNeed> needs;
    for (const PackingRow &row : ReadTradePackage())
        AddGoodsNeed(needs, {row.goodsNo, row.spec, row.count});
    return needs;
}

void SaveShippingNotice(const QString &tradeId, double postage, const QString &shipDate,
                        const QString &remark, const QString &sndStyle, const QString &waybillNo)
{
    // The guard travels with the write, so the shipped state is tested there rather than in an
    // earlier read. Nothing is returned, so the caller does not learn here that an order was
    // passed over.
    OrderGuard unshipped;
    unshipped.unshipped = true;
    WriteOrderChanges(tradeId,
                      {{QStringLiteral("PostFee2"), postage},
                       {QStringLiteral("sndTime"), shipDate},
                       {QStringLiteral("Remark"), remark},
                       {QStringLiteral("sndStyle"), sndStyle},
                       {QStringLiteral("PostID"), waybillNo}},
                      unshipped);
}

QString CustomerMailAddress(const QString &customerId)
{
    // With several rows for one customerID the lowest RecID decides, even when its address is
    // empty.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT eMail FROM zt_Customer WHERE customerID = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {customerId})
        .toString();
}

QStringList ReadCourierNames()
{
    return tradepackage_detail::firstColumn(
        QStringLiteral("SELECT Style FROM zt_SndStyle ORDER BY RecID"));
}

QStringList ReadPackageNames()
{
    return tradepackage_detail::firstColumn(
        QStringLiteral("SELECT package FROM zt_packageList ORDER BY RecID"));
}

std::optional<double> ParseTypedNumber(const QString &text)
{
    // Blank text, spaces alone included, is settled as 0 before the parser sees it, so nullopt is
    // left for text that ParseMoneyText turns down.
    if (Text::trim(text).isEmpty())
        return 0.0;
    double value = 0.0;
    if (!ParseMoneyText(text, &value))
        return std::nullopt;
    return value;
}

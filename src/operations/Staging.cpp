/*
 * Maps rows of the two staging tables to structs and back, and holds the named state changes made
 * to qv_TradeLog. Reading goes through tolerant column helpers, so a partial select still yields a
 * struct; writing goes through one column list per table and a shared insert-or-update step. The
 * remaining functions are mostly single statements that filter on the capture, submission and
 * class codes and move a row from one state to the next. SQL equality never matches an empty code,
 * so a filter that should accept one has to say so. No function here opens a transaction, so
 * callers that combine several changes must group them themselves.
 */
#include "operations/Staging.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace staging_detail {

// A missing column gives an invalid QVariant, which turns into empty text, so NULL, absent and
// empty all read alike.
QString textOf(const QSqlRecord &record, const char *column)
{
    return record.value(QLatin1String(column)).toString();
}

// NULL, an absent column and text that is no number all become 0, so an amount cannot tell "not
// stored" from zero. Use numberOf where that difference matters.
double amountOf(const QSqlRecord &record, const char *column)
{
    return record.value(QLatin1String(column)).toDouble();
}

// A stored number, or none when the column is empty (or not in the record).
std::optional<double> numberOf(const QSqlRecord &record, const char *column)
{
    const QVariant value = record.value(QLatin1String(column));
    // Empty text counts as no value too, because a code column may hold '' as well as NULL (see
    // the GetStyle test in ResetUnfinishedWebRows).
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that does not parse, such as "abc", gives none rather than 0, which would be a real
    // code (Listed, NotPosted, Unclassed).
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Goes through double, so a code stored as 4.0 or "4.0" still reads as 4; a fraction is rounded to
// the nearest integer.
std::optional<int> codeOf(const QSqlRecord &record, const char *column)
{
    const std::optional<double> number = numberOf(record, column);
    return number ? std::optional<int>(qRound(*number)) : std::nullopt;
}

// An empty optional becomes an invalid QVariant, so the column is written empty and not as 0. For
// PostStatus, 0 would mean NotPosted and bring the row into filters that skip an empty code.
template <typename T> QVariant valueOf(const std::optional<T> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Has to list the same columns that ReadStagedOrder fills: a field read but not listed here would
// silently lose its changes on writing. RecID is left out because writeRow uses it to choose the
// row.
Db::Named orderColumns(const StagedOrder &o)
{
    return {{QStringLiteral("OrderID"), o.OrderID},
            {QStringLiteral("TradeNO"), o.TradeNO},
            {QStringLiteral("TradeStatus"), o.TradeStatus},
            {QStringLiteral("ShopName"), o.ShopName},
            {QStringLiteral("ChargeType"), o.ChargeType},
            {QStringLiteral("CustomerID"), o.CustomerID},
            {QStringLiteral("CustomerName"), o.CustomerName},
            {QStringLiteral("Province"), o.Province},
            {QStringLiteral("City"), o.City},
            {QStringLiteral("Town"), o.Town},
            {QStringLiteral("Adr"), o.Adr},
            {QStringLiteral("Zip"), o.Zip},
            {QStringLiteral("Phone"), o.Phone},
            {QStringLiteral("Email"), o.Email},
            {QStringLiteral("QQ"), o.QQ},
            {QStringLiteral("Remark"), o.Remark},
            {QStringLiteral("TradeFlag"), o.TradeFlag},
            {QStringLiteral("GoodsList"), o.GoodsList},
            {QStringLiteral("TradeName"), o.TradeName},
            {QStringLiteral("TradeTime"), o.TradeTime},
            {QStringLiteral("TradeGetTime"), o.TradeGetTime},
            {QStringLiteral("GetTime"), o.GetTime},
            {QStringLiteral("DownloadTime"), o.DownloadTime},
            {QStringLiteral("PayTime"), o.PayTime},
            {QStringLiteral("PayID"), o.PayID},
            {QStringLiteral("GoodsFee"), Db::ToCurrency(o.GoodsFee)},
            {QStringLiteral("PostFee"), Db::ToCurrency(o.PostFee)},
            {QStringLiteral("TotalPrice"), Db::ToCurrency(o.TotalPrice)},
            {QStringLiteral("SndStyle"), o.SndStyle},
            {QStringLiteral("SndStyle2"), o.SndStyle2},
            {QStringLiteral("SndID"), o.SndID},
            {QStringLiteral("SndStatus"), valueOf(o.SndStatus)},
            {QStringLiteral("TradeURL"), o.TradeURL},
            {QStringLiteral("GetStatus"), valueOf(o.GetStatus)},
            {QStringLiteral("PostStatus"), valueOf(o.PostStatus)},
            {QStringLiteral("sFlag"), valueOf(o.sFlag)},
            {QStringLiteral("GetStyle"), valueOf(o.GetStyle)},
            {QStringLiteral("dTimeStamp"), valueOf(o.dTimeStamp)},
            {QStringLiteral("Country"), o.Country},
            {QStringLiteral("PayAccount"), o.PayAccount},
            {QStringLiteral("Seller"), o.Seller}};
}

// The counterpart of ReadStagedLine, and the two must be kept in step. GoodsCount and Dis pass
// through ToCurrency like the prices, so they are held to the same precision.
Db::Named lineColumns(const StagedLine &l)
{
    return {{QStringLiteral("OrderID"), l.OrderID},
            {QStringLiteral("RecNO"), l.RecNO},
            {QStringLiteral("GoodsNO"), l.GoodsNO},
            {QStringLiteral("GoodsName"), l.GoodsName},
            {QStringLiteral("TradeName"), l.TradeName},
            {QStringLiteral("Spec"), l.Spec},
            {QStringLiteral("Unit"), l.Unit},
            {QStringLiteral("Price"), Db::ToCurrency(l.Price)},
            {QStringLiteral("GoodsCount"), Db::ToCurrency(l.GoodsCount)},
            {QStringLiteral("Dis"), Db::ToCurrency(l.Dis)},
            {QStringLiteral("TotalPrice"), Db::ToCurrency(l.TotalPrice)},
            {QStringLiteral("Remark"), l.Remark},
            {QStringLiteral("OtherGoods"), l.OtherGoods}};
}

// RecID 0 inserts and answers the new row's number. Any other value rewrites that row: with RecID
// 17, the answer is 17 if a row was updated and 0 if row 17 no longer exists. It does not insert a
// replacement, so callers must check for 0.
qint64 writeRow(const QString &table, qint64 recId, const Db::Named &columns)
{
    if (recId == 0)
        return Db::insertRow(MainConnStr, table, columns);
    return UpdateRowByRecID(table, columns, recId) > 0 ? recId : 0;
}

} // namespace staging_detail

// Columns absent from the select keep empty or zero values. Do not pass a partly read order to
// WriteStagedOrder: that writes every column and would blank the ones not selected, and without
// RecID in the select it would insert a second row.
StagedOrder ReadStagedOrder(const QSqlRecord &record)
{
    namespace d = staging_detail;
    StagedOrder o;
    o.RecID = record.value(QStringLiteral("RecID")).toLongLong();
    o.OrderID = d::textOf(record, "OrderID");
    o.TradeNO = d::textOf(record, "TradeNO");
    o.TradeStatus = d::textOf(record, "TradeStatus");
    o.ShopName = d::textOf(record, "ShopName");
    o.ChargeType = d::textOf(record, "ChargeType");
    o.CustomerID = d::textOf(record, "CustomerID");
    o.CustomerName = d::textOf(record, "CustomerName");
    o.Province = d::textOf(record, "Province");
    o.City = d::textOf(record, "City");
    o.Town = d::textOf(record, "Town");
    o.Adr = d::textOf(record, "Adr");
    o.Zip = d::textOf(record, "Zip");
    o.Phone = d::textOf(record, "Phone");
    o.Email = d::textOf(record, "Email");
    o.QQ = d::textOf(record, "QQ");
    o.Remark = d::textOf(record, "Remark");
    o.TradeFlag = d::textOf(record, "TradeFlag");
    o.GoodsList = d::textOf(record, "GoodsList");
    o.TradeName = d::textOf(record, "TradeName");
    o.TradeTime = d::textOf(record, "TradeTime");
    o.TradeGetTime = d::textOf(record, "TradeGetTime");
    o.GetTime = d::textOf(record, "GetTime");
    o.DownloadTime = d::textOf(record, "DownloadTime");
    o.PayTime = d::textOf(record, "PayTime");
    o.PayID = d::textOf(record, "PayID");
    o.GoodsFee = d::amountOf(record, "GoodsFee");
    o.PostFee = d::amountOf(record, "PostFee");
    o.TotalPrice = d::amountOf(record, "TotalPrice");
    o.SndStyle = d::textOf(record, "SndStyle");
    o.SndStyle2 = d::textOf(record, "SndStyle2");
    o.SndID = d::textOf(record, "SndID");
    o.SndStatus = d::numberOf(record, "SndStatus");
    o.TradeURL = d::textOf(record, "TradeURL");
    o.GetStatus = d::codeOf(record, "GetStatus");
    o.PostStatus = d::codeOf(record, "PostStatus");
    o.sFlag = d::codeOf(record, "sFlag");
    o.GetStyle = d::codeOf(record, "GetStyle");
    o.dTimeStamp = d::numberOf(record, "dTimeStamp");
    o.Country = d::textOf(record, "Country");
    o.PayAccount = d::textOf(record, "PayAccount");
    o.Seller = d::textOf(record, "Seller");
    return o;
}

qint64 WriteStagedOrder(const StagedOrder &order)
{
    return staging_detail::writeRow(QStringLiteral("qv_TradeLog"), order.RecID,
                                    staging_detail::orderColumns(order));
}

StagedLine ReadStagedLine(const QSqlRecord &record)
{
    namespace d = staging_detail;
    StagedLine l;
    l.RecID = record.value(QStringLiteral("RecID")).toLongLong();
    l.OrderID = d::textOf(record, "OrderID");
    // RecNO is a plain int in the struct, so an empty number becomes 0 and is written back as 0.
    // StagedLinesOf then sorts such a line before those numbered from 1.
    l.RecNO = d::codeOf(record, "RecNO").value_or(0);
    l.GoodsNO = d::textOf(record, "GoodsNO");
    l.GoodsName = d::textOf(record, "GoodsName");
    l.TradeName = d::textOf(record, "TradeName");
    l.Spec = d::textOf(record, "Spec");
    l.Unit = d::textOf(record, "Unit");
    l.Price = d::amountOf(record, "Price");
    l.GoodsCount = d::amountOf(record, "GoodsCount");
    l.Dis = d::amountOf(record, "Dis");
    l.TotalPrice = d::amountOf(record, "TotalPrice");
    l.Remark = d::textOf(record, "Remark");
    l.OtherGoods = d::textOf(record, "OtherGoods");
    return l;
}

// Takes the link to the order from line.OrderID as given and does not check that a staged order
// with that key exists.
qint64 WriteStagedLine(const StagedLine &line)
{
    return staging_detail::writeRow(QStringLiteral("qv_OrderDetail"), line.RecID,
                                    staging_detail::lineColumns(line));
}

std::optional<StagedOrder> FindStagedOrder(const QString &orderId)
{
    // Rows without a staging key can exist (DeleteKeylessPaidRows removes some of them), so an
    // empty key must not reach the query, where it could match an unrelated row.
    if (orderId.isEmpty())
        return std::nullopt;
    // If several rows share the key, the lowest RecID wins, which keeps repeated look-ups
    // consistent.
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT * FROM qv_TradeLog WHERE OrderID = ? ORDER BY RecID LIMIT 1"),
        {orderId});
    return row ? std::optional<StagedOrder>(ReadStagedOrder(*row)) : std::nullopt;
}

QList<StagedOrder> StagedOrdersOfTradeNo(const QString &tradeNo)
{
    QList<StagedOrder> orders;
    // An empty number identifies no platform order, and querying for it would gather unrelated
    // rows that merely lack one.
    if (tradeNo.isEmpty())
        return orders;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT * FROM qv_TradeLog WHERE TradeNO = ? ORDER BY RecID"),
                    {tradeNo}))
        orders.append(ReadStagedOrder(row));
    return orders;
}

QList<StagedLine> StagedLinesOf(const QString &orderId)
{
    QList<StagedLine> lines;
    if (orderId.isEmpty())
        return lines;
    // RecID breaks ties between lines with the same RecNO, so the order stays the same from one
    // read to the next.
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT * FROM qv_OrderDetail "
                                   "WHERE OrderID = ? ORDER BY RecNO, RecID"),
                    {orderId}))
        lines.append(ReadStagedLine(row));
    return lines;
}

// The two empty answers differ: none means that no unpaid row was found, while empty text means
// that a row was found whose buyer is blank. Ask before DeleteStagedOrdersOfTradeNo, since the row
// that names the buyer is gone afterwards.
std::optional<QString> UnpaidStagedBuyer(const QString &tradeNo, int source)
{
    if (tradeNo.isEmpty())
        return std::nullopt;
    const std::optional<QSqlRecord> row =
        Db::selectFirst(MainConnStr,
                        QStringLiteral("SELECT CustomerID FROM qv_TradeLog "
                                       "WHERE GetStyle = ? AND TradeNO = ? AND TradeStatus = ? "
                                       "ORDER BY RecID LIMIT 1"),
                        {source, tradeNo, StagedTradeStatus::WaitBuyerPay});
    if (!row)
        return std::nullopt;
    // A buyer left empty is the empty text, as the look-ups below compare it.
    const QString buyer = row->value(0).toString();
    return buyer.isNull() ? QStringLiteral("") : buyer;
}

int DeleteStagedOrdersOfTradeNo(const QString &tradeNo, std::optional<int> source)
{
    if (tradeNo.isEmpty())
        return 0;
    // Without a source the delete also reaches rows whose GetStyle is empty (web, CSV and
    // companion rows); with a source those rows never match.
    if (!source)
        return Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = ?"),
                        {tradeNo});
    return Db::exec(MainConnStr,
                    QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = ? AND GetStyle = ?"),
                    {tradeNo, *source});
}

// Call it after the closed order's unpaid row has been deleted. While that row is still there, the
// check below finds it and nothing is released.
int ReleaseBuyerPaidOrders(const QString &customerId, int source)
{
    const QString buyer = customerId.isNull() ? QStringLiteral("") : customerId;
    // Any unpaid row of the buyer from this source blocks the release, whatever its date. This is
    // stricter than CountBuyerLaterUnpaid, which counts only orders dated after today.
    if (Db::exists(MainConnStr,
                   QStringLiteral("SELECT 1 FROM qv_TradeLog "
                                  "WHERE GetStyle = ? AND TradeStatus = ? AND CustomerID = ?"),
                   {source, StagedTradeStatus::WaitBuyerPay, buyer}))
        return 0;
    // PostStatus must be exactly NotPosted, so rows already made into orders, and rows with an
    // empty PostStatus, keep their class.
    return Db::exec(
        MainConnStr,
        QStringLiteral("UPDATE qv_TradeLog SET sFlag = ? "
                       "WHERE GetStyle = ? AND CustomerID = ? AND PostStatus = ? "
                       "AND TradeStatus = ?"),
        {FlagCode::Ready, source, buyer, PostStatusCode::NotPosted, StagedTradeStatus::BuyerPaid});
}

// Only the day of TradeTime is compared. With today 2024-05-01, an order of 2024-05-01 23:00:00 is
// not counted and one of 2024-05-02 00:10:00 is. Both the buyer and the receiver name must match,
// so the same buyer ordering for another receiver does not count.
int CountBuyerLaterUnpaid(const QString &customerId, const QString &customerName,
                          const QDate &today)
{
    // An empty buyer value compares as the empty text, never as a missing one.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT count(*) FROM qv_TradeLog "
                                     "WHERE (PostStatus = ? OR PostStatus IS NULL) "
                                     "AND TradeStatus = ? AND CustomerID = ? AND CustomerName = ? "
                                     "AND date(TradeTime) > ?"),
                      {PostStatusCode::NotPosted, StagedTradeStatus::WaitBuyerPay,
                       customerId.isNull() ? QStringLiteral("") : customerId,
                       customerName.isNull() ? QStringLiteral("") : customerName,
                       Clock::dateText(today)})
        .toInt();
}

QList<PaidRowToClass> PaidRowsToClass(const QString &shopName)
{
    QList<PaidRowToClass> rows;
    // The values are taken by position, so the select list, the indexes below and the field order
    // of PaidRowToClass must change together. "sFlag < History" admits 0, 1 and 2, so rows classed
    // earlier come up again and can change class.
    for (const QSqlRecord &row : Db::select(
             MainConnStr,
             QStringLiteral("SELECT RecID, CustomerID, CustomerName, TradeNO FROM qv_TradeLog "
                            "WHERE GetStatus = ? AND PostStatus = ? AND TradeStatus IN (?, ?, ?) "
                            "AND sFlag < ? AND ShopName = ? ORDER BY RecID"),
             {GetStatusCode::Complete, PostStatusCode::NotPosted, StagedTradeStatus::BuyerPaid,
              StagedTradeStatus::WaitSellerSend, StagedTradeStatus::CashOnDelivery,
              FlagCode::History, shopName}))
        rows.append({row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
                     row.value(3).toString()});
    return rows;
}

// The class is worked out afresh on each call. For an unpaid order dated 5 May, a call with today
// 4 May counts 1 and gives Held; with today 5 May it counts 0 and gives Ready.
void ClassPaidRow(const PaidRowToClass &row, bool handled, const QDate &today)
{
    const bool held = CountBuyerLaterUnpaid(row.CustomerID, row.CustomerName, today) != 0;
    const int flag = held ? FlagCode::Held : FlagCode::Ready;
    // Closing takes the row out of PaidRowsToClass, which wants GetStatus Complete. An unhandled
    // row stays Complete and is classed again on the next pass.
    if (handled)
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ?, sFlag = ? WHERE RecID = ?"),
                 {GetStatusCode::Closed, flag, row.RecID});
    else
        Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET sFlag = ? WHERE RecID = ?"),
                 {flag, row.RecID});
}

// The shop must match as well as the number, so a row with the same number under another shop
// stays. Goods lines in qv_OrderDetail are not touched.
int DeleteShopStagedOrder(const QString &tradeNo, const QString &shopName)
{
    return Db::exec(MainConnStr,
                    QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = ? AND ShopName = ?"),
                    {tradeNo, shopName});
}

// "Below Complete" covers Listed, Unpaid and DetailsWritten, so rows whose details were already
// written are read again too. An empty GetStatus is not matched. Both NULL and '' count as no
// GetStyle, and rows with a source code are left alone.
void ResetUnfinishedWebRows(const QString &shopName)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ? WHERE GetStatus < ? "
                            "AND ShopName = ? AND (GetStyle IS NULL OR GetStyle = '')"),
             {GetStatusCode::Listed, GetStatusCode::Complete, shopName});
}

// Unpaid doubles as the "being read" state. If the run stops here, a web row keeps code 1, which
// is below Complete, and ResetUnfinishedWebRows puts it back to Listed.
void MarkStagedRowReading(qint64 recId, const std::optional<QString> &getTime)
{
    // Without a time the stored GetTime is left as it was, not cleared.
    if (getTime)
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ?, GetTime = ? WHERE RecID = ?"),
                 {GetStatusCode::Unpaid, *getTime, recId});
    else
        Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ? WHERE RecID = ?"),
                 {GetStatusCode::Unpaid, recId});
}

void StoreStagedPayment(qint64 recId, const QString &payId, const QString &email,
                        std::optional<int> getStatus)
{
    // The state is a separate choice so that a caller can store the payment data without moving
    // the row through its capture states. PayID and Email are overwritten in either case, even
    // with empty text.
    if (getStatus)
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET PayID = ?, Email = ?, GetStatus = ? "
                                "WHERE RecID = ?"),
                 {payId, email, *getStatus, recId});
    else
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET PayID = ?, Email = ? WHERE RecID = ?"),
                 {payId, email, recId});
}

// Replaces the whole memo and does not append to it. The state is written in the same statement,
// so a row never shows the new state with the old memo.
void StoreStagedMemo(qint64 recId, const QString &memo, int getStatus)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE qv_TradeLog SET TradeFlag = ?, GetStatus = ? WHERE RecID = ?"),
             {memo, getStatus, recId});
}

// Matches DetailsWritten exactly, so rows still Listed or being read are not completed by
// accident. It is not limited to web rows: every source of the shop is included.
int CompleteShopDetailRows(const QString &shopName)
{
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ? "
                                   "WHERE GetStatus = ? AND ShopName = ?"),
                    {GetStatusCode::Complete, GetStatusCode::DetailsWritten, shopName});
}

// Such rows cannot be found by FindStagedOrder, nor can goods lines be linked to them. Rows being
// read or with DetailsWritten are spared, as are other statuses, including "等待卖家发货".
void DeleteKeylessPaidRows(const QString &shopName)
{
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM qv_TradeLog WHERE ShopName = ? "
                            "AND (OrderID IS NULL OR OrderID = '') AND TradeStatus IN (?, ?) "
                            "AND GetStatus IN (?, ?)"),
             {shopName, StagedTradeStatus::BuyerPaid, StagedTradeStatus::CashOnDelivery,
              GetStatusCode::Listed, GetStatusCode::Complete});
}

// Works across shops and sources. With keptRecId 17, rows 12 and 17 of the number become just 17.
// Since -1 is no row's RecID, passing it makes the inequality true for every row.
int DeleteStagedCopies(const QString &tradeNo, qint64 keptRecId)
{
    return Db::exec(MainConnStr,
                    QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = ? AND RecID <> ?"),
                    {tradeNo, keptRecId});
}

// The courier used goes into SndStyle2; SndStyle is left as it was. Courier, waybill and state
// change in one statement, so a Shipped row always has its shipment data written with it.
void StoreStagedShipment(qint64 recId, const QString &sndStyle, const QString &sndId)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = ?, SndID = ?, PostStatus = ? "
                            "WHERE RecID = ?"),
             {sndStyle, sndId, PostStatusCode::Shipped, recId});
}

// Goes back to Posted and not to NotPosted, because undoing the shipment does not undo the order.
// NotPosted would let PaidRowsToClass and ReleaseBuyerPaidOrders pick the row up again as not yet
// submitted.
void ClearStagedShipment(qint64 recId)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = '', SndID = '', PostStatus = ? "
                            "WHERE RecID = ?"),
             {PostStatusCode::Posted, recId});
}

StagedCancel CancelStagedOrder(const QString &orderId,
                               const std::function<bool(const QString &question)> &confirm)
{
    // An empty key also ends as Missing, because FindStagedOrder answers none for it.
    const std::optional<StagedOrder> order = FindStagedOrder(orderId);
    if (!order)
        return StagedCancel::Missing;
    // The status is taken from the row with the lowest RecID, even if the key has several rows.
    if (order->TradeStatus == StagedTradeStatus::BuyerPaid ||
        order->TradeStatus == StagedTradeStatus::WaitBuyerPay) {
        // `confirm` is called only for these two statuses and must then hold a callable, as an
        // empty std::function throws. A refusal returns before any write.
        if (!confirm(QStringLiteral("订单:") + order->TradeNO + QStringLiteral("不建议取消!")))
            return StagedCancel::Kept;
    }
    // Updates by key and not by RecID, so duplicates are closed together. The rows are kept, and
    // TradeStatus, PostStatus and sFlag stay unchanged.
    Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET GetStatus = ? WHERE OrderID = ?"),
             {GetStatusCode::Closed, orderId});
    return StagedCancel::Cancelled;
}

// Built once and returned by reference. The order matters to callers that pair names with
// positions, so a new field has to go at the same place here, in the struct and in
// ReadStagedListRow.
const QStringList &StagedListRow::fields()
{
    static const QStringList names = {
        QStringLiteral("RecID"),        QStringLiteral("TradeTime"),  QStringLiteral("CustomerID"),
        QStringLiteral("CustomerName"), QStringLiteral("Province"),   QStringLiteral("City"),
        QStringLiteral("Phone"),        QStringLiteral("Remark"),     QStringLiteral("TradeFlag"),
        QStringLiteral("TradeStatus"),  QStringLiteral("GoodsList"),  QStringLiteral("GoodsFee"),
        QStringLiteral("PostFee"),      QStringLiteral("TotalPrice"), QStringLiteral("Adr"),
        QStringLiteral("TradeNO"),      QStringLiteral("ShopName"),   QStringLiteral("OrderID"),
        QStringLiteral("sFlag")};
    return names;
}

// Title i belongs to fields()[i + 1], since RecID has no title: titles()[0] "成交时间" is TradeTime at
// fields()[1], and titles()[15] "所在店铺" is ShopName at fields()[16]. OrderID and sFlag come after
// the last title and have none.
const QStringList &StagedListRow::titles()
{
    static const QStringList names = {
        QStringLiteral("成交时间"), QStringLiteral("网名"),     QStringLiteral("姓名"),
        QStringLiteral("州省"),     QStringLiteral("市县"),     QStringLiteral("联系电话"),
        QStringLiteral("客户备注"), QStringLiteral("自己备注"), QStringLiteral("当前状态"),
        QStringLiteral("货品摘要"), QStringLiteral("货款"),     QStringLiteral("邮资"),
        QStringLiteral("合计应收"), QStringLiteral("地址"),     QStringLiteral("交易编号"),
        QStringLiteral("所在店铺")};
    return names;
}

// Reuses ReadStagedOrder, so emptiness and number rules are the same as for a full row, and
// columns not selected simply stay empty.
StagedListRow ReadStagedListRow(const QSqlRecord &record)
{
    const StagedOrder o = ReadStagedOrder(record);
    // Filled by position. Most neighbours are QString, so swapping two of them still compiles but
    // shows values under the wrong title.
    return {o.RecID,     o.TradeTime, o.CustomerID, o.CustomerName, o.Province,
            o.City,      o.Phone,     o.Remark,     o.TradeFlag,    o.TradeStatus,
            o.GoodsList, o.GoodsFee,  o.PostFee,    o.TotalPrice,   o.Adr,
            o.TradeNO,   o.ShopName,  o.OrderID,    o.sFlag};
}

/*
 * Stores a finished split in the database as one unit. WriteSplit() draws a number, checks inside
 * a transaction that the source order is still as the dialog read it, then has CreateSplitOrder()
 * add the new order and RewriteSplitSource() reduce the old one. Both sides write their lines
 * through the same helper and build the goods list text in the same pass. Amounts arrive already
 * computed and are not recalculated here.
 */
#include "order/review/SplitWriting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "operations/StockPostings.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace splitwriting_detail {

// Copied from the source order to the new one as they stand.
const char *const CopiedColumns[] = {"CustomerID", "CustomerName", "CustomerNeeds", "SndTo",
                                     "province",   "City",         "Area",          "Adr",
                                     "Zip",        "phone",        "Shop",
                                     "ChargeType", "sndStyle",     "PriceSpec",     "PriceDis",
                                     "RcvID",      "Remark",       "Days"};

// Appends one line of `tradeId` numbered `number`; `newOrder` lines carry the columns only a
// new order's lines are given.
void addLine(const QString &tradeId, int number, const SplitLine &line, bool newOrder)
{
    // The stock place is looked up again for each line because SplitLine does not carry it, and
    // the source's old lines, which held theirs, are deleted. The amount is stored as handed over,
    // not rebuilt from the three converted factors beside it.
    Db::Named columns{{"GoodsNO", line.goodsNo},
                      {"GoodsName", line.name},
                      {"Spec", line.spec},
                      {"Unit", line.unit},
                      {"Stock_Place", LookupStockPlace(line.goodsNo)},
                      {"Count", Db::ToCurrency(line.count)},
                      {"Price", Db::ToCurrency(line.price)},
                      {"Dis", Db::ToCurrency(line.discount)},
                      {"Total", line.amount.checkedValue()},
                      {"bGift", line.gift ? 1 : 0},
                      {"bFitGoods", line.bundle ? 1 : 0},
                      {"Remark", line.remark}};
    if (newOrder) {
        columns.add(QStringLiteral("TradeNO"), QString());
        columns.add(QStringLiteral("bOver"), 0);
    }
    AddOrderLine(tradeId, number, columns);
}

} // namespace splitwriting_detail

SplitOutcome WriteSplit(const SplitOrder &split)
{
    // Drawn before the transaction opens, so abandoning the transaction does not give the number
    // back. A refused split therefore leaves a gap in the numbering.
    const QString newTradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    SplitOutcome outcome;
    Db::Transaction transaction(MainConnStr);
    // Tested apart from the comparison below so that a deleted order gets its own message and not
    // the one for a changed order.
    if (!ReadOrderStanding(split.sourceId)) {
        outcome.message = QStringLiteral("该订单不存在，操作失败！");
        return outcome;
    }
    if (!OrderStandsAsChecked(split.checked, true)) {
        outcome.message =
            OrderChangedMessage(split.checked, QStringLiteral("已被修改，拆分被取消！"));
        return outcome;
    }
    // The new order has to exist before the source is rewritten; otherwise the moved lines would
    // be taken from the source without being stored anywhere. The return comes before commit().
    if (CreateSplitOrder(split, newTradeNo).isEmpty())
        return outcome;
    RewriteSplitSource(split, newTradeNo);
    transaction.commit();
    // Set only after the commit, because written() judges success by this number alone; an
    // exception on the way leaves no outcome that claims success.
    outcome.newTradeNo = newTradeNo;
    return outcome;
}

QString CreateSplitOrder(const SplitOrder &split, const QString &newTradeNo)
{
    using namespace splitwriting_detail;
    // Read before the first insert, so an order that is gone ends the call with nothing written.
    const std::optional<QSqlRecord> found = ReadOrder(split.sourceId);
    if (!found)
        return QString();
    const QSqlRecord &source = *found;
    const QString newId = RegisteredTradeId(newTradeNo);

    // Lines come before the header because the header stores the goods list, which this loop
    // collects. Numbering starts at 1, since the counter is raised before use.
    QList<GoodsListEntry> goods;
    int number = 0;
    for (const SplitLine &line : split.created.lines) {
        addLine(newId, ++number, line, true);
        goods.append(GoodsListEntry(line.name, line.countText));
    }

    Db::Named header{
        {"ID", newId}, {"TradeNO", newTradeNo}, {"sTradeNO", split.created.platformNumbers}};
    for (const char *column : CopiedColumns)
        header.add(QString::fromLatin1(column), source.value(QLatin1String(column)));
    // Taken from the state the dialog read, which WriteSplit() has just compared with the
    // database, and not from the row read above.
    header.add(QStringLiteral("TradeStatus"), split.checked.stage);
    // Copied like the columns above but trimmed, so it cannot simply join their list.
    header.add(QStringLiteral("TradeTime"),
               Text::trim(source.value(QStringLiteral("TradeTime")).toString()));
    header.add(QStringLiteral("Total"), split.created.total.checkedValue());
    header.add(QStringLiteral("PostFee"), split.created.postage.checkedValue());
    header.add(QStringLiteral("TradeValue"), split.created.due.checkedValue());
    header.add(QStringLiteral("GoodsList"), BuildGoodsList(goods));
    header.add(QStringLiteral("flag"), Text::trim(split.created.mark));
    // Received and refunded amounts start at zero; they are not copied, so money already booked on
    // the source order is not counted a second time.
    header.add(QStringLiteral("RcvValue"), 0);
    header.add(QStringLiteral("drawbackValue"), 0);
    header.add(QStringLiteral("regTime"), Clock::dateTimeText(Clock::now()));
    AddOrderRow(header);

    AddTradeLog(newId, QStringLiteral("分拆自订单：") + split.sourceTradeNo);
    return newTradeNo;
}

void RewriteSplitSource(const SplitOrder &split, const QString &newTradeNo)
{
    using namespace splitwriting_detail;
    DeleteOrderLines(split.sourceId);
    QList<GoodsListEntry> goods;
    int number = 0;
    for (const SplitLine &line : split.source.lines) {
        addLine(split.sourceId, ++number, line, false);
        goods.append(GoodsListEntry(line.name, line.countText));
    }
    // Amounts and goods list are written together with the lines they were derived from; changing
    // one without the other would leave the header describing goods that have moved away.
    WriteOrderChanges(split.sourceId, {{"Total", split.source.total.checkedValue()},
                                       {"PostFee", split.source.postage.checkedValue()},
                                       {"TradeValue", split.source.due.checkedValue()},
                                       {"GoodsList", BuildGoodsList(goods)},
                                       {"sTradeNO", split.source.platformNumbers},
                                       {"flag", Text::trim(split.source.mark)}});
    AddTradeLog(split.sourceId, QStringLiteral("被分拆订单：") + newTradeNo);
}

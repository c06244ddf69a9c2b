/*
 * Turns one staged Excel order into an order row with its goods lines. SubmitExcelStagedOrder sets
 * the operator name around ImportExcelOrder, which reads the staging tables through LocalConnStr,
 * checks the figures, then writes through MainConnStr in one transaction. The check must come
 * first, because the writing steps store amounts through checkedValue and count on unkeptFigure
 * having passed them. The staged rows go only once the import has returned as done, so a failure
 * keeps them for another try, and the staged key at the end of the order's key stops a second
 * order.
 */
#include "intake/capture/InputtradeSubmission.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "intake/capture/InputtradeStaging.h"
#include "operations/CustomerRow.h"
#include "operations/GoodsLookups.h"
#include "operations/Notices.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QScopeGuard>
#include <QSqlRecord>

#include <optional>
#include <utility>

namespace inputtradesubmission_detail {

// One goods line of a staged order.
struct ExcelStagedLine
{
    QString goodsNO, name, spec, unit, remark;
    // readLines puts all three through Db::ToCurrency, so lineAmount multiplies currency values
    // and not raw doubles.
    double price = 0, count = 0, dis = 1;
};

// The rowid order sets both the line numbers of the order and the position a refusal names. An
// unknown key gives an empty list, and a null cell reads as empty text or 0.
QList<ExcelStagedLine> readLines(const QString &stagedKey)
{
    QList<ExcelStagedLine> lines;
    // The cells are taken by position below, so this column list and the indexes 0 to 7 must
    // change together.
    const Db::Rows rows =
        Db::select(LocalConnStr,
                   QStringLiteral("SELECT GoodsNO, GoodsName, Spec, Unit, Remark, Price, \"Count\", "
                                  "Dis FROM InputTradeDetail_Excel WHERE TradeID = ? ORDER BY rowid"),
                   {stagedKey});
    for (const QSqlRecord &row : rows) {
        ExcelStagedLine line;
        line.goodsNO = row.value(0).toString();
        line.name = row.value(1).toString();
        line.spec = row.value(2).toString();
        line.unit = row.value(3).toString();
        line.remark = row.value(4).toString();
        line.price = Db::ToCurrency(row.value(5).toDouble());
        line.count = Db::ToCurrency(row.value(6).toDouble());
        line.dis = Db::ToCurrency(row.value(7).toDouble());
        lines.append(line);
    }
    return lines;
}

// An order made of the staged order before: its key ends with the staged key. The buyer's
// orders are enough to look at, since the order carries the staged nickname.
QString orderMadeBefore(const QString &customerID, const QString &stagedKey)
{
    // A negative start makes substr count from the end: with the staged key K7, of length 2, the
    // order key JY15K7 yields K7 and matches. COLLATE BINARY keeps case apart, so k7 is another
    // key. The caller reads an empty result as not ordered yet.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ID FROM zt_Trade WHERE CustomerID = ? AND "
                                     "substr(ID, -length(?)) = ? COLLATE BINARY LIMIT 1"),
                      {customerID, stagedKey, stagedKey})
        .toString();
}

// The components of a bundle line, reserved once through the bundle; each component line
// keeps the component's reserved quantity after that.
int writeBundleLine(const QString &tradeId, int recNo, const ExcelStagedLine &line)
{
    const Db::Rows parts = BundlePartRows(line.goodsNO);
    // Must stay ahead of the loop, which reads each component's OrderCount back from zt_Goods;
    // reserving afterwards would store the counts from before this order.
    AdjustKitOrderCount(0, line.goodsNO, line.count);
    OrderDraftLine cells;
    cells.remark = line.remark;
    for (const QSqlRecord &part : parts) {
        // Column 5 is the component's quantity in one bundle: 2 per bundle and 3 bundles ordered
        // give 6.
        const double partCount = CurrencyProduct(part.value(5).toDouble(), line.count);
        Db::Named columns = BundlePartColumns(part, cells, partCount, line.dis);
        const std::optional<QSqlRecord> goods = FirstGoodsRow(
            QStringLiteral("zt_Goods"), QStringLiteral("OrderCount"), part.value(0).toString());
        columns.add(QStringLiteral("OrderCount"), goods ? goods->value(0).toDouble() : 0.0);
        InsertOrderLine(tradeId, QString::number(recNo++), columns);
    }
    return recNo;
}

// Returns the next free line number, as writeBundleLine does, so writeLines can chain the two.
int writePlainLine(const QString &tradeId, int recNo, const ExcelStagedLine &line,
                   const MoneyFigure &amount)
{
    InsertOrderLine(tradeId, QString::number(recNo),
                    ImportedLineColumns(line.goodsNO, line.name, line.spec, line.unit, line.remark,
                                        {line.count, line.price, line.dis, amount.checkedValue()}));
    AdjustGoodsOrderCount(0, line.goodsNO, line.spec, line.name, line.count);
    return recNo + 1;
}

// A line's amount: 单价 × 数量 × 折扣, each product of two currency values rounded.
MoneyFigure lineAmount(const ExcelStagedLine &line)
{
    // For example 0.3333 × 0.4 = 0.13332 becomes 0.1333, and 0.1333 × 0.9 = 0.11997 becomes
    // 0.1200. The check and the writing both call this, so the amount checked is the amount
    // stored.
    return MoneyFigure::of(line.price)
        .times(MoneyFigure::of(line.count))
        .times(MoneyFigure::of(line.dis));
}

// The refusal of the first figure of the order no currency column keeps: a line's amount, a
// bundle's part, the goods total. Nothing is read from the catalogue but the bundles.
std::optional<QString> unkeptFigure(const QString &customerID, const QList<ExcelStagedLine> &lines,
                                    MoneyFigure *total)
{
    const QString order = QStringLiteral("网名“%1”的订单").arg(customerID);
    *total = MoneyFigure();
    // The total is complete only when no refusal is returned; an early return leaves the sum of
    // the lines before the failing one.
    for (int i = 0; i < lines.size(); ++i) {
        const ExcelStagedLine &line = lines.at(i);
        const QString source =
            QStringLiteral("%1第%2条货品的单价、数量和折扣").arg(order).arg(i + 1);
        const MoneyFigure amount = lineAmount(line);
        if (!amount.kept())
            return FigureRefusal(source, QStringLiteral("金额"), amount);
        // A bundle is written as component lines with figures of their own, so its amount fitting
        // is not enough: a large quantity per bundle can make a part's count too big while the
        // line's amount stays small.
        if (IsOrderBundleNumber(line.goodsNO)) {
            for (const QSqlRecord &part : BundlePartRows(line.goodsNO)) {
                const BundlePartFigures figures = BundlePartFiguresOf(
                    part.value(5).toDouble(), part.value(4).toDouble(), line.count, line.dis);
                for (const auto &[figure, name] :
                     {std::pair{figures.count, QStringLiteral("数量")},
                      std::pair{figures.total, QStringLiteral("金额")}}) {
                    if (!figure.kept())
                        return FigureRefusal(
                            source,
                            QStringLiteral("配件“%1”的%2").arg(part.value(0).toString(), name),
                            figure);
                }
            }
        }
        *total = *total + amount;
    }
    // Lines that each fit can still add up to more than a column keeps, so the sum needs its own
    // test.
    if (!total->kept())
        return FigureRefusal(order + QStringLiteral("各条货品的金额"), QStringLiteral("货款合计"),
                             *total);
    return std::nullopt;
}

struct LineSums
{
    double weight = 0;
    QList<GoodsListEntry> summary;
};

// Passes recNo through both writers so the numbers run on from 1: a plain line, a bundle of three
// and another plain line get 1, 2 to 4, and 5.
LineSums writeLines(const QString &tradeId, const QList<ExcelStagedLine> &lines)
{
    LineSums sums;
    int recNo = 1;
    for (const ExcelStagedLine &line : lines) {
        // One entry per staged line, so a bundle is summarised under its own name and not by its
        // components.
        sums.summary.append(GoodsListEntry(line.name, line.count));
        const bool bundle = IsOrderBundleNumber(line.goodsNO);
        sums.weight = Db::ToCurrency(sums.weight) +
                      CurrencyProduct(GetGoodsOrKitWeight(line.goodsNO, bundle), line.count);
        // A bundle counts at its staged amount, not as the sum of its components.
        recNo = bundle ? writeBundleLine(tradeId, recNo, line)
                       : writePlainLine(tradeId, recNo, line, lineAmount(line));
    }
    return sums;
}

} // namespace inputtradesubmission_detail

ExcelOrderSubmission ImportExcelOrder(const QString &stagedKey)
{
    using namespace inputtradesubmission_detail;
    ExcelOrderSubmission result;
    // Should several rows share the key, the one with the lowest RecID supplies the buyer and the
    // address.
    const std::optional<QSqlRecord> staged = Db::selectFirst(
        LocalConnStr,
        QStringLiteral("SELECT * FROM InputTrade_Excel WHERE TradeID = ? ORDER BY RecID LIMIT 1"),
        {stagedKey});
    if (!staged)
        return result;
    const auto text = [&](const char *column) {
        return staged->value(QString::fromLatin1(column)).toString();
    };
    const QDateTime tradeTime = Clock::now();
    const QString customerID = text("CustomerID");
    const QList<ExcelStagedLine> lines = readLines(stagedKey);
    MoneyFigure total;
    if (const std::optional<QString> refusal = unkeptFigure(customerID, lines, &total)) {
        result.kind = ExcelOrderSubmission::Kind::Unkept;
        result.message = *refusal;
        return result;
    }

    // Opened before the duplicate check, so that the check, the customer, the number and the rows
    // belong together. The early returns below leave it without a commit.
    Db::Transaction transaction(MainConnStr);
    result.tradeId = orderMadeBefore(customerID, stagedKey);
    if (!result.tradeId.isEmpty()) {
        result.kind = ExcelOrderSubmission::Kind::AlreadyOrdered;
        return result;
    }
    const OrderBuyerOutcome buyer = FindOrCreateOrderCustomer(
        customerID, text("CustomerName"), text("City"), text("Email"), text("phone"),
        text("Adr"), text("Zip"), text("province"), text("Area"));
    if (buyer.kind == OrderBuyerOutcome::Kind::Refused) {
        result.kind = ExcelOrderSubmission::Kind::Refused;
        result.message = buyer.message;
        return result;
    }

    // Drawn after the buyer is accepted, so a refused order reaches no number.
    const QString tradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    // The number JY15 and the staged key K7 give JY15K7. The staged key has to stay at the end,
    // where orderMadeBefore looks for it.
    result.tradeId = tradeNo + stagedKey;
    // The lines go first because the order row takes its GoodsList and weight from these sums.
    const LineSums sums = writeLines(result.tradeId, lines);
    InsertNewOrderRow({{QStringLiteral("ID"), result.tradeId},
                       {QStringLiteral("TradeNO"), tradeNo},
                       {QStringLiteral("CustomerID"), customerID},
                       {QStringLiteral("CustomerName"), text("CustomerName")},
                       {QStringLiteral("SndTo"), text("CustomerName")},
                       {QStringLiteral("Adr"), text("Adr")},
                       {QStringLiteral("Zip"), text("Zip")},
                       {QStringLiteral("phone"), text("phone")},
                       {QStringLiteral("City"), text("City")},
                       {QStringLiteral("province"), text("province")},
                       {QStringLiteral("Area"), text("Area")},
                       {QStringLiteral("TradeTime"), Clock::dateTimeText(tradeTime)},
                       {QStringLiteral("Total"), total.checkedValue()},
                       {QStringLiteral("PostFee"), 0},
                       {QStringLiteral("TradeValue"), total.checkedValue()},
                       {QStringLiteral("TradeStatus"), TradeStage::Confirm},
                       {QStringLiteral("Shop"), text("ShopName")},
                       {QStringLiteral("CustomerNeeds"), QString()},
                       {QStringLiteral("Remark"), text("Remark")},
                       {QStringLiteral("regTime"), Clock::dateTimeText(Clock::now())},
                       {QStringLiteral("actionURL"), QString()},
                       {QStringLiteral("GoodsList"), BuildGoodsList(sums.summary)},
                       {QStringLiteral("RcvID"), QString()},
                       {QStringLiteral("sTradeNO"), QString()},
                       {QStringLiteral("ChargeType"), QString()},
                       {QStringLiteral("weight"), Db::ToCurrency(sums.weight)}});
    AddTradeLog(result.tradeId, QStringLiteral("录入订单"));
    QueueTradeMail(1, result.tradeId);
    result.notices = QueueTradeSms(1, result.tradeId);
    transaction.commit();
    result.kind = ExcelOrderSubmission::Kind::Created;
    return result;
}

ExcelOrderSubmission SubmitExcelStagedOrder(const QString &stagedKey)
{
    ExcelOrderSubmission result;
    {
        const QString previousOperator = CurrentOperator;
        // Restores the operator also when the import throws, so that later work does not run under
        // the name Excel.
        const auto restore = qScopeGuard([&] { CurrentOperator = previousOperator; });
        CurrentOperator = QStringLiteral("Excel");
        result = ImportExcelOrder(stagedKey);
    }
    // Runs after the commit: if the deletion fails the order stands, and the next submission finds
    // it as AlreadyOrdered and tries the deletion again.
    if (result.isDone())
        DeleteExcelStagedRows(stagedKey);
    return result;
}

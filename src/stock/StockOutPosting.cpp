/*
 * Checks a stock-out bill and posts it, with its stock movements, in one transaction. The fault
 * functions return an empty string for a line that passes and a message otherwise, and
 * CheckStockOutLines runs them in a fixed order: text and amounts first, stock afterwards. That
 * order matters because checkedNumber throws on text that does not parse.
 */
#include "stock/StockOutPosting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyProducts.h"
#include "core/MoneyText.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <stdexcept>

namespace stockoutposting_detail {

// A quantity or price that the check has passed.
double checkedNumber(const QString &text)
{
    double value = 0;
    // Reached by bad text only when a caller skipped the check. During posting the exception
    // leaves before commit().
    if (!ParseMoneyText(text, &value))
        throw std::invalid_argument(QStringLiteral("“%1”不是有效的数字。").arg(text).toStdString());
    return value;
}

QString shortStockMessage(const QString &goodsNO)
{
    return goodsNO + QStringLiteral(":该商品库存不足，出库失败，操作被取消。\r"
                                    "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”");
}

QString missingGoodsMessage(const QString &goodsNO)
{
    return goodsNO + QStringLiteral(":该商品在货品目录中不存在，出库失败，操作被取消。\r"
                                    "您如果不需要库存限制，可以在系统初始化中设置“关闭库存管理。”");
}

} // namespace stockoutposting_detail

QString StockLineNameOrCountFault(const StockEntryLine &line)
{
    if (line.name.isEmpty())
        return line.goodsNO + QStringLiteral(":该商品库存名称不允许为空。”");
    if (!ParseMoneyText(line.count))
        return line.goodsNO + QStringLiteral(":无效的数量值。”");
    return QString();
}

QString StockLineAmountFault(const StockEntryLine &line, double price)
{
    // The count must already have passed StockLineNameOrCountFault, otherwise checkedNumber throws
    // here instead of returning a message.
    const MoneyFigure amount =
        WrittenProduct(stockoutposting_detail::checkedNumber(line.count), price);
    if (amount.kept())
        return QString();
    return line.goodsNO + u':' +
           FigureRefusal(QStringLiteral("数量和单价"), QStringLiteral("金额"), amount);
}

StockDemand StockDemandOf(const QList<StockEntryLine> &lines)
{
    StockDemand demand;
    // Adds up the quantities per goods number, ignoring letter case and spec. Lines of "A1" with 2
    // and "a1" with 3 give one entry "a1" of 5. A count that does not parse adds nothing.
    for (const StockEntryLine &line : lines) {
        double quantity = 0;
        if (ParseMoneyText(line.count, &quantity))
            demand[line.goodsNO.toCaseFolded()] += quantity;
    }
    return demand;
}

QString StockLineIssueFault(const StockEntryLine &line, const StockDemand &demand,
                            bool ownMissingMessage)
{
    namespace detail = stockoutposting_detail;
    // Tests the bill's total for the goods, not this line's own quantity, so two lines of 3 are
    // both tested with 6 and cannot pass one by one.
    const int result =
        CheckGoodsStock(line.goodsNO, line.spec, demand.value(line.goodsNO.toCaseFolded()));
    if (result == 2 && ownMissingMessage)
        return detail::missingGoodsMessage(line.goodsNO);
    // Without ownMissingMessage a result of 2 also ends here and gets the short-stock message.
    if (result != 0)
        return detail::shortStockMessage(line.goodsNO);
    return QString();
}

StockBillCheck CheckStockOutLines(const QList<StockEntryLine> &lines)
{
    using Field = StockBillCheck::Field;
    using stockoutposting_detail::checkedNumber;
    // Runs through the lines' own figures before any stock test, so a bad count in the last line
    // is reported ahead of a shortage in the first.
    for (const StockEntryLine &line : lines) {
        QString fault = StockLineNameOrCountFault(line);
        // The price is parsed while posting: a bad one must stop the bill before any write.
        if (fault.isEmpty() && !ParseMoneyText(line.price))
            fault = line.goodsNO + QStringLiteral(":无效的单价值。”");
        // Runs once count and price are both known to parse.
        if (fault.isEmpty())
            fault = StockLineAmountFault(line, checkedNumber(line.price));
        if (!fault.isEmpty())
            return {fault, Field::Lines, line.row};
    }
    // Row 0 stands for no particular line.
    if (lines.isEmpty())
        return {QStringLiteral("要入库的商品不能为空！"), Field::Lines, 0};
    const StockDemand demand = StockDemandOf(lines);
    for (const StockEntryLine &line : lines) {
        const QString fault = StockLineIssueFault(line, demand, true);
        if (!fault.isEmpty())
            return {fault, Field::Lines, line.row};
    }
    return {};
}

StockBillCheck CheckStockOutBill(const StockOutBill &bill)
{
    if (bill.reason.isEmpty())
        return {QStringLiteral("出库原因不能为空"), StockBillCheck::Field::Reason, 0};
    return CheckStockOutLines(bill.lines);
}

QString PostStockOutBill(const StockOutBill &bill, StockBillCheck *check)
{
    using stockoutposting_detail::checkedNumber;
    // The stock is tested inside the transaction: no other writer can move it before the
    // lines are posted.
    Db::Transaction transaction(MainConnStr);
    *check = CheckStockOutBill(bill);
    // Returns an empty number with the reason in check, which must not be null. No document number
    // has been requested and nothing written yet.
    if (!check->passed())
        return QString();
    const QString number = GetNextDocumentNo(QStringLiteral("CKD"), true);
    const QString billKey = AddStockOutBill(number, QString(), bill.reason, bill.remark, bill.date);
    for (const StockEntryLine &line : bill.lines) {
        // Parsed once, so the stored line and the stock movement use the same quantity.
        const double quantity = checkedNumber(line.count);
        AddStockOutLine(billKey, line.goodsNO, line.name, line.spec, line.unit, quantity,
                        checkedNumber(line.price), LookupStockPlace(line.goodsNO), line.remark);
        PostStockOut(line.goodsNO, line.spec, quantity);
    }
    // Comes after the last line, so header, lines and stock movements take effect together.
    transaction.commit();
    return number;
}

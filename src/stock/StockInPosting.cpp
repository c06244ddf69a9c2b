#include "stock/StockInPosting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QDate>
#include <QRegularExpression>

#include <stdexcept>

namespace stockinposting_detail {

// Every number of a bill is stored as currency, so each reads as a typed amount does.
double numberOrZero(const QString &text)
{
    double value = 0;
    return ParseMoneyText(text, &value) ? value : 0.0;
}

bool isNumber(const QString &text)
{
    return ParseMoneyText(text);
}

bool isDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return shape.match(text).hasMatch() &&
           QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString rowMessage(int row, const QString &text)
{
    return QStringLiteral("第%1行:").arg(row) + text;
}

// The first check the line fails; empty when it passes.
QString lineFault(const StockInLine &line)
{
    if (line.name.isEmpty())
        return QStringLiteral("商品名称不能为空");
    if (!isNumber(line.count))
        return QStringLiteral("数量应该为数字！");
    if (!isNumber(line.price))
        return QStringLiteral("单价应该为数字！");
    if (!isNumber(line.amount))
        return QStringLiteral("金额应该为数字！");
    // A number only a bundle carries would become a goods of the bundle's number.
    if (!GoodsExists(line.goodsNO) && !GetKitId(line.goodsNO).isEmpty())
        return QStringLiteral("不能选择组合装采购！");
    return QString();
}

// A quantity or price of a checked line.
double checkedNumber(const QString &text)
{
    double value = 0;
    if (!ParseMoneyText(text, &value))
        throw std::invalid_argument(QStringLiteral("“%1”不是有效的数字。").arg(text).toStdString());
    return value;
}

} // namespace stockinposting_detail

double StockInQuantityTotal(const StockInBill &bill)
{
    double total = 0;
    for (const StockInLine &line : bill.lines)
        total += stockinposting_detail::numberOrZero(line.count);
    return total;
}

double StockInAmountTotal(const StockInBill &bill)
{
    double total = 0;
    for (const StockInLine &line : bill.lines)
        total += stockinposting_detail::numberOrZero(line.amount);
    // "" and "-" (where a negative fee begins) count 0 like any other text that is no number.
    total += stockinposting_detail::numberOrZero(bill.otherFees);
    return total;
}

StockBillCheck CheckStockInBill(const StockInBill &bill)
{
    using namespace stockinposting_detail;
    using Field = StockBillCheck::Field;
    if (bill.reason.isEmpty())
        return {QStringLiteral("入库原因不能为空"), Field::Reason, 0};
    if (!isDate(bill.date))
        return {QStringLiteral("日期应该为yyyy-mm-dd格式的日期！"), Field::Date, 0};
    for (const StockInLine &line : bill.lines) {
        const QString fault = lineFault(line);
        if (!fault.isEmpty())
            return {rowMessage(line.row, fault), Field::Lines, line.row};
    }
    if (bill.lines.isEmpty())
        return {QStringLiteral("没有可入库的货品！"), Field::Lines, 0};
    // Other fees that are no number count 0; a number no amount holds is refused, as is a bill
    // whose amounts add up beyond what its amount column holds.
    const TypedMoney fees = ReadTypedMoney(bill.otherFees);
    if (fees.unheld())
        return {MoneyBoxRefusal(QStringLiteral("其它费用"), fees.fault), Field::OtherFees, 0};
    if (!Db::IsCurrencyAmount(Db::ToCurrency(StockInAmountTotal(bill))))
        return {MoneyBoxRefusal(QStringLiteral("金额合计")), Field::Lines, 0};
    return {};
}

QString PostStockInBill(const StockInBill &bill, StockBillCheck *check)
{
    using stockinposting_detail::checkedNumber;
    *check = CheckStockInBill(bill);
    if (!check->passed())
        return QString();

    Db::Transaction transaction(MainConnStr);
    const QString number = GetNextDocumentNo(QStringLiteral("RKD"), true);
    const QString billKey = AddStockInBill(number, bill.provider, QString(), bill.reason, QString(),
                                           StockInAmountTotal(bill), bill.date, QString());
    for (const StockInLine &line : bill.lines) {
        const double quantity = checkedNumber(line.count);
        const double price = checkedNumber(line.price);
        AddStockInLine(billKey, line.goodsNO, line.name, line.spec, line.unit, quantity, price,
                       line.remark, line.place);
        // The catalogue is found by the goods number alone; a second line of a new number
        // finds the row the first one made.
        if (GoodsExists(line.goodsNO))
            PostStockIn(line.goodsNO, line.name, line.spec, quantity, price, false);
        else
            CreateGoodsRecord(line.goodsNO, line.name, line.spec, line.unit, bill.provider,
                              line.classPath, quantity, price);
    }
    transaction.commit();
    return number;
}

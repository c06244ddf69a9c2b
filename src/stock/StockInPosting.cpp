#include "stock/StockInPosting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyProducts.h"
#include "core/MoneyText.h"
#include "core/SheetAmounts.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"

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

// An amount of the bill as it is stored; a text that is no amount counts 0.
MoneyFigure amountOrZero(const QString &text)
{
    return MoneyFigure::of(numberOrZero(text));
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

// "数量应该为数字！", or what else is wrong with the number in the cell named `cell`, in the words
// every import uses ("单价超出了可记的范围（…）！"); empty for a number kept as typed.
QString numberFault(const QString &cell, const QString &text)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (typed.ok())
        return QString();
    return cell + AmountFaultWords(typed.fault, QStringLiteral("应该为数字")) + u'！';
}

// The first check the line fails; empty when it passes.
QString lineFault(const StockInLine &line)
{
    if (line.name.isEmpty())
        return QStringLiteral("商品名称不能为空");
    for (const auto &[cell, text] : {std::pair{QStringLiteral("数量"), line.count},
                                     std::pair{QStringLiteral("单价"), line.price},
                                     std::pair{QStringLiteral("金额"), line.amount}}) {
        const QString fault = numberFault(cell, text);
        if (!fault.isEmpty())
            return fault;
    }
    // The line keeps quantity × price as its amount, whatever its amount cell says.
    const MoneyFigure amount = WrittenProduct(numberOrZero(line.count), numberOrZero(line.price));
    if (!amount.kept())
        return FigureRefusal(QStringLiteral("数量和单价"), QStringLiteral("金额"), amount);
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

MoneyFigure StockInAmountTotal(const StockInBill &bill)
{
    MoneyFigure total;
    for (const StockInLine &line : bill.lines)
        total = total + stockinposting_detail::amountOrZero(line.amount);
    // "" and "-" (where a negative fee begins) count 0 like any other text that is no number.
    return total + stockinposting_detail::amountOrZero(bill.otherFees);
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
    const MoneyFigure total = StockInAmountTotal(bill);
    if (!total.kept())
        return {MoneyBoxRefusal(QStringLiteral("金额合计"), total.fault()), Field::Lines, 0};
    return {};
}

QString PostStockInBill(const StockInBill &bill, StockBillCheck *check)
{
    using namespace stockinposting_detail;
    *check = CheckStockInBill(bill);
    if (!check->passed())
        return QString();

    Db::Transaction transaction(MainConnStr);
    const QString number = GetNextDocumentNo(QStringLiteral("RKD"), true);
    const QString billKey =
        AddStockInBill(number, bill.provider, QString(), bill.reason, QString(),
                       StockInAmountTotal(bill).checkedValue(), bill.date, QString());
    for (const StockInLine &line : bill.lines) {
        const double quantity = checkedNumber(line.count);
        const double price = checkedNumber(line.price);
        AddStockInLine(billKey, line.goodsNO, line.name, line.spec, line.unit, quantity, price,
                       line.remark, line.place);
        // The catalogue is found by the goods number alone; a second line of a new number
        // finds the row the first one made.
        if (!GoodsExists(line.goodsNO)) {
            CreateGoodsRecord(line.goodsNO, line.name, line.spec, line.unit, bill.provider,
                              line.classPath, quantity, price);
            continue;
        }
        try {
            PostStockIn(line.goodsNO, line.name, line.spec, quantity, price, false);
        } catch (const std::domain_error &refused) {
            // An average cost no column keeps: the bill goes back with the transaction.
            *check = {rowMessage(line.row, QString::fromStdString(refused.what())),
                      StockBillCheck::Field::Lines, line.row};
            return QString();
        }
    }
    transaction.commit();
    return number;
}

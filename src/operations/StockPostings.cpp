#include "operations/StockPostings.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/GoodsLookups.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace stockpost_detail {

// Line and bill amounts travel as their 15-digit decimal text and the currency column
// takes that text, so the stored amount is the currency value of that text. One that no
// currency column holds is refused before anything is written.
double amountOfText(double value)
{
    Db::CheckedCurrency(value);
    return Db::ToCurrency(Text::generalNumber(value).toDouble());
}

// The average cost is kept to two decimals, a half rounding away from zero, judged on the
// value's 15 significant digits, so that 12345.675 from a division is still a half.
double averageToTwoDecimals(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    const double magnitude = std::fabs(value);
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    const QString text = QString::number(magnitude, 'f', std::max(3, 15 - integerDigits));
    const int dot = text.indexOf(u'.');
    double kept = text.left(dot + 3).toDouble();
    if (text.at(dot + 3) >= u'5')
        kept += 0.01;
    return Db::ToCurrency(value < 0 ? -kept : kept);
}

QString todayText()
{
    return Clock::dateText(Clock::today());
}

// Where a bill's lines go: the table and its amount and place columns.
struct BillLineTable
{
    QString table;
    QString amountColumn;
    QString placeColumn;
};

void insertBillLine(const BillLineTable &target, const QString &billKey, const QString &goodsNO,
                    const QString &name, const QString &spec, const QString &unit, double quantity,
                    double price, const QString &remark, const QString &place)
{
    Db::insertRow(MainConnStr, target.table,
                  {{QStringLiteral("ID"), billKey},
                   {QStringLiteral("GoodsNO"), goodsNO},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Unit"), unit},
                   {QStringLiteral("Spec"), spec},
                   {QStringLiteral("Count"), Db::CheckedCurrency(quantity)},
                   {QStringLiteral("Price"), Db::CheckedCurrency(price)},
                   {target.amountColumn, amountOfText(quantity * price)},
                   {QStringLiteral("Remark"), remark},
                   {target.placeColumn, place}});
}

} // namespace stockpost_detail

QString LookupStockPlace(const QString &goodsNO)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT Stock_Place FROM zt_Goods WHERE GoodsNO = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {goodsNO})
        .toString();
}

bool GoodsExists(const QString &goodsNO)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?"), {goodsNO})
               .toLongLong() != 0;
}

void CreateGoodsRecord(const QString &goodsNO, const QString &name, const QString &spec,
                       const QString &unit, const QString &provider, const QString &classPath,
                       double stock, double price, bool /*unusedFlag*/)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"),
                  {{"GoodsNO", goodsNO},
                   {"Name", name},
                   {"pyCode", GetPinyinInitials(name)},
                   {"Class", classPath},
                   {"Spec", spec},
                   {"Unit", unit},
                   {"Provider", provider},
                   {"Stock", Db::ToCurrency(stock)},
                   {"Price_cost", Db::ToCurrency(price)},
                   {"Price_aver", Db::ToCurrency(price)}});
}

void PostStockIn(const QString &goodsNO, const QString & /*name*/, const QString & /*spec*/,
                 double quantity, double price, bool skipZeroPrice)
{
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> goods = FirstGoodsRow(
        QStringLiteral("zt_Goods"), QStringLiteral("RecID, Stock, Price_aver"), goodsNO);
    if (!goods) {
        tx.commit();
        return;
    }
    const double stock = goods->value(1).toDouble();
    double average = goods->value(2).toDouble();

    if (price > 0 || (price == 0 && !skipZeroPrice)) {
        if (average > 0 && stock + quantity > 0)
            average = stockpost_detail::averageToTwoDecimals((average * stock + price * quantity) /
                                                             (stock + quantity));
        else
            average = Db::ToCurrency(price);
    }
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET Stock = ?, Price_aver = ? WHERE RecID = ?"),
             {Db::ToCurrency(stock + quantity), average, goods->value(0)});
    tx.commit();
}

void PostStockOut(const QString &goodsNO, const QString & /*spec*/, double quantity)
{
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> goods =
        FirstGoodsRow(QStringLiteral("zt_Goods"), QStringLiteral("RecID, Stock"), goodsNO);
    if (!goods) {
        tx.commit();
        return;
    }
    const double stock = Db::ToCurrency(goods->value(1).toDouble() - Db::ToCurrency(quantity));
    const QString today = stockpost_detail::todayText();
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET Stock = ?, Chg0 = ?, Chg = ? WHERE RecID = ?"),
             {stock, today, today, goods->value(0)});
    tx.commit();
}

QString AddStockInBill(const QString &billID, const QString &provider, const QString & /*spare*/,
                       const QString &reason, const QString &remark, double value,
                       const QString &dateText, const QString &operationID,
                       const QString & /*spare2*/)
{
    const QString key = NewUniqueId() + billID;
    const QDate date = Clock::parseDate(dateText);
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockIN"),
                  {{"BillID", billID},
                   {"Date", date.isValid() ? Clock::dateText(date) : dateText},
                   {"Reason", reason},
                   {"Provider", provider},
                   {"ID", key},
                   {"Value", stockpost_detail::amountOfText(value)},
                   {"Remark", remark},
                   {"OperationID", operationID},
                   {"curStatus", QStringLiteral("已审核")}});
    return key;
}

QString AddStockOutBill(const QString &billID, const QString &tradeID, const QString &reason,
                        const QString &remark, const QString & /*spare*/)
{
    const QString key = NewUniqueId() + billID;
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockOut"),
                  {{"TradeID", tradeID},
                   {"BillID", billID},
                   {"Date", stockpost_detail::todayText()},
                   {"Reason", reason},
                   {"Remark", remark},
                   {"ID", key},
                   {"Status", QStringLiteral("已审核")}});
    return key;
}

void AddStockInLine(const QString &billKey, const QString &goodsNO, const QString &name,
                    const QString &spec, const QString &unit, double quantity, double price,
                    const QString &remark, const QString &place)
{
    stockpost_detail::insertBillLine(
        {QStringLiteral("zt_StockIN_Detail"), QStringLiteral("money"), QStringLiteral("Reserved2")},
        billKey, goodsNO, name, spec, unit, quantity, price, remark, place);
}

void AddStockOutLine(const QString &billKey, const QString &goodsNO, const QString &name,
                     const QString &spec, const QString &unit, double quantity, double price,
                     const QString &place, const QString &remark)
{
    stockpost_detail::insertBillLine(
        {QStringLiteral("zt_StockOut_Detail"), QStringLiteral("Total"), QStringLiteral("Place")},
        billKey, goodsNO, name, spec, unit, quantity, price, remark, place);
}

void LogStockChange(const QString &goodsNO, const QString &spec, double quantity,
                    const QString &summary, int decreaseFlag)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockChgLog"),
                  {{"_Date", stockpost_detail::todayText()},
                   {"GoodsNO", goodsNO},
                   {"Spec", spec},
                   {"ChgType", decreaseFlag == 0 ? QStringLiteral("增加") : QStringLiteral("减少")},
                   {"ChgCount", Db::ToCurrency(quantity)},
                   {"Summary", summary}});
}

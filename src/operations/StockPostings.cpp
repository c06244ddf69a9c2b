/*
 * Posts stock movements to the goods table and inserts the bills and log rows that document them.
 * PostStockIn and PostStockOut change an existing goods row, while the bill and log functions only
 * insert rows and leave Stock alone, so a caller recording a full movement needs both kinds. A
 * bill's header has to be added first, because it returns the key that its lines carry. Both line
 * functions go through one insert helper, and the moving average is worked out in scaled integers
 * rather than doubles. Only the two posting functions open a transaction themselves.
 */
#include "operations/StockPostings.h"

#include "core/AppGlobals.h"
#include "core/MoneyProducts.h"
#include "core/TextHelpers.h"
#include "operations/GoodsLookups.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <cmath>
#include <stdexcept>

namespace stockpost_detail {

// A line's amount is its quantity times its price as the caller gives them, before either is
// taken to four places (3 × 1.23456 is 3.7037), worked out exactly; one that no currency column
// keeps as it is throws rather than being stored as another figure.
double lineAmount(double quantity, double price)
{
    return WrittenProduct(quantity, price).checkedValue();
}

// The average cost after a stock-in, (a·h + p·n) ÷ (h + n) on the four places each value keeps,
// worked out exactly and kept to two places, a half going away from zero; `onHand` (h + n) is
// above 0.
MoneyFigure movingAverage(const MoneyFigure &average, const MoneyFigure &stock,
                          const MoneyFigure &price, const MoneyFigure &quantity,
                          const MoneyFigure &onHand)
{
    ProductSum value;
    // Each factor has four places, so the sum is in hundred-millionths. With 3 on hand at 10.00
    // and 4 added at 11.00 it is 74, or 7,400,000,000 units; the divisor is 70,000 × 100 =
    // 7,000,000, which gives 1057 cents with 1,000,000 left over, so the average is 10.57.
    value.add(average, stock);
    value.add(price, quantity);
    // Hundred-millionths over ten-thousandths: the cents are the quotient by 100 × (h + n).
    const __int128 divisor = onHand.tenThousandths() * 100;
    // The sign is taken off for the division and put back at the end, because the remainder test
    // needs a positive size. The sum can be negative when stock is: -5 held at 10.00 plus 6 added
    // at 2.00 gives -38 over 1.
    const bool negative = value.hundredMillionths() < 0;
    const __int128 size = negative ? -value.hundredMillionths() : value.hundredMillionths();
    __int128 cents = size / divisor;
    // Doubling the remainder compares it with half a cent without leaving integers.
    if ((size % divisor) * 2 >= divisor)
        ++cents;
    // 10^22 cents reach past every range.
    constexpr __int128 ReachCents = __int128(10000000000LL) * 1000000000000LL;
    // A result out of reach is returned as an infinite figure with its sign, not thrown here;
    // PostStockIn tests kept() on what it gets back.
    if (value.beyond() || cents > ReachCents)
        return MoneyFigure::of(negative ? -HUGE_VAL : HUGE_VAL);
    return MoneyFigure::fromTenThousandths((negative ? -cents : cents) * 100);
}

// Gives stock-out stamps, stock-out bills and log rows the same date form as a parsed stock-in
// bill date.
QString todayText()
{
    return Clock::dateText(Clock::today());
}

// Where a bill's lines go: the table and its amount and place columns.
struct BillLineTable
{
    QString table;
    // The two line tables name these columns differently: `money` and `Reserved2` for stock-in,
    // `Total` and `Place` for stock-out.
    QString amountColumn;
    QString placeColumn;
};

void insertBillLine(const BillLineTable &target, const QString &billKey, const QString &goodsNO,
                    const QString &name, const QString &spec, const QString &unit, double quantity,
                    double price, const QString &remark, const QString &place)
{
    // The amount comes from the unrounded inputs, so it can differ from the stored Count times the
    // stored Price: 3 × 1.23456 stores 3.7037, while 3 × the stored 1.2346 would be 3.7038. All
    // values are worked out before insertRow runs, so a throw leaves no row behind.
    Db::insertRow(MainConnStr, target.table,
                  {{QStringLiteral("ID"), billKey},
                   {QStringLiteral("GoodsNO"), goodsNO},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Unit"), unit},
                   {QStringLiteral("Spec"), spec},
                   {QStringLiteral("Count"), Db::CheckedCurrency(quantity)},
                   {QStringLiteral("Price"), Db::CheckedCurrency(price)},
                   {target.amountColumn, lineAmount(quantity, price)},
                   {QStringLiteral("Remark"), remark},
                   {target.placeColumn, place}});
}

} // namespace stockpost_detail

QString LookupStockPlace(const QString &goodsNO)
{
    // If the number occurs more than once, the row with the lowest RecID decides. A row with a
    // NULL place gives the same empty text as a missing row.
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
    // The row starts with `stock` already on hand, so posting the same quantity through
    // PostStockIn as well would count it twice.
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
    // An unknown number is not an error: the function returns normally, so a caller that has to
    // know must ask GoodsExists.
    if (!goods) {
        tx.commit();
        return;
    }
    const double stock = goods->value(1).toDouble();
    double average = goods->value(2).toDouble();

    // A negative price fails both tests, so the average read from the row is written back
    // unchanged while the quantity is still added.
    if (price > 0 || (price == 0 && !skipZeroPrice)) {
        const MoneyFigure held = MoneyFigure::of(stock);
        const MoneyFigure added = MoneyFigure::of(quantity);
        const MoneyFigure onHand = held + added;
        // The price alone becomes the average when the old one is not above 0 or when the stock is
        // still not above 0 afterwards, as with -5 held and 3 added. This test also keeps
        // movingAverage from dividing by zero.
        MoneyFigure newAverage = MoneyFigure::of(price);
        if (average > 0 && MoneyFigure() < onHand)
            newAverage = stockpost_detail::movingAverage(MoneyFigure::of(average), held, newAverage,
                                                         added, onHand);
        if (!newAverage.kept())
            throw std::domain_error(FigureRefusal(QStringLiteral("入库数量和单价"),
                                                  QStringLiteral("平均成本价"), newAverage)
                                        .toStdString());
        average = newAverage.value();
    }
    // Stock is the sum of the plain doubles, rounded once. Updating by RecID changes only the row
    // that was read, even if the goods number is duplicated.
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
    // The quantity is rounded before the subtraction and the difference again after it. The
    // average cost is not touched by a stock-out.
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
    // The unique id in front keeps the keys of two bills with the same number apart, so their
    // lines do not mix.
    const QString key = NewUniqueId() + billID;
    const QDate date = Clock::parseDate(dateText);
    // A date that cannot be parsed is stored as the caller typed it rather than refused.
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockIN"),
                  {{"BillID", billID},
                   {"Date", date.isValid() ? Clock::dateText(date) : dateText},
                   {"Reason", reason},
                   {"Provider", provider},
                   {"ID", key},
                   {"Value", Db::CheckedCurrency(value)},
                   {"Remark", remark},
                   {"OperationID", operationID},
                   {"curStatus", QStringLiteral("已审核")}});
    return key;
}

QString AddStockOutBill(const QString &billID, const QString &tradeID, const QString &reason,
                        const QString &remark, const QString & /*spare*/)
{
    const QString key = NewUniqueId() + billID;
    // Unlike the stock-in header, this one is dated today, and its status column is `Status`, not
    // `curStatus`.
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
    // Here `remark` comes before `place`; AddStockOutLine takes them the other way round. Both are
    // strings, so a mix-up compiles and fills the wrong columns.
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
    // ChgCount keeps the sign it is given; the direction is recorded only in ChgType.
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockChgLog"),
                  {{"_Date", stockpost_detail::todayText()},
                   {"GoodsNO", goodsNO},
                   {"Spec", spec},
                   {"ChgType", decreaseFlag == 0 ? QStringLiteral("增加") : QStringLiteral("减少")},
                   {"ChgCount", Db::ToCurrency(quantity)},
                   {"Summary", summary}});
}

/*
 * Looks goods up by number, posts an on-the-spot count of one goods and recomputes reserved
 * quantities. A count runs from the typed text through parsing, a read of the goods row and a
 * check of the figures to three writes in one transaction, and its outcome is then turned into a
 * message. The refresh applies the open-order sum goods by goods, also in one transaction. Where
 * two rows hold the same number, the single-row look-ups take the one with the lowest RecID, so a
 * caller that must tell duplicates apart has to count the rows first.
 */
#include "stock/StockActions.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/CountConfirmation.h"

#include <QDate>

namespace stockactions_detail {

const QString GoodsMissingMessage = QStringLiteral("无效的记录，当前货品可能被删除");

} // namespace stockactions_detail

int CountGoodsWithNumber(const QString &goodsNo)
{
    return Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?"),
                      {goodsNo})
        .toInt();
}

QString GoodsNumberCountMessage(const QString &goodsNo, int count)
{
    if (count == 1)
        return QString();
    // 0 gives the "deleted" message; 2 or more falls through to the duplicate message, which names
    // the number.
    if (count < 1)
        return stockactions_detail::GoodsMissingMessage;
    return QStringLiteral("编号为：") + goodsNo + QStringLiteral("货品 存在编号相同的货品，重复了！");
}

std::optional<qint64> GoodsRecIdOf(const QString &goodsNo)
{
    const QVariant recId = Db::scalar(
        MainConnStr, QStringLiteral("SELECT RecID FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID"),
        {goodsNo});
    if (!recId.isValid())
        return std::nullopt;
    return recId.toLongLong();
}

std::optional<QString> GoodsStockText(const QString &goodsNo)
{
    const auto row = Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT Stock FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID"),
        {goodsNo});
    if (!row)
        return std::nullopt;
    // Two kinds of nothing stay apart: nullopt for no row, an empty string for a row whose Stock
    // is NULL.
    const QVariant stock = row->value(0);
    return stock.isNull() ? QString() : Text::generalNumber(stock.toDouble());
}

GoodsCountOutcome CountGoodsStock(const QString &goodsNo, const QString &entered)
{
    using Outcome = GoodsCountOutcome::Outcome;
    GoodsCountOutcome outcome;
    const QString text = Text::trim(entered);
    // A blank entry counts nothing; it is taken as a cancel rather than an empty bill.
    if (text.isEmpty())
        return outcome;
    double counted = 0;
    // Parsing comes before the transaction, so text that is no number returns without touching the
    // database.
    if (!ParseMoneyText(text, &counted)) {
        outcome.outcome = Outcome::NotNumber;
        return outcome;
    }

    // The stock is read inside the transaction that overwrites it, so the difference on the bill
    // belongs to the value replaced. The early returns below leave before the first write.
    Db::Transaction tx(MainConnStr);
    const auto goods = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, GoodsNO, Name, Spec, Unit, Stock, Price_aver FROM zt_Goods "
                       "WHERE GoodsNO = ? ORDER BY RecID"),
        {goodsNo});
    if (!goods) {
        outcome.outcome = Outcome::GoodsMissing;
        return outcome;
    }
    const double stock = goods->value(QStringLiteral("Stock")).toDouble();
    const QString stockText = goods->value(QStringLiteral("Stock")).isNull()
                                  ? QString()
                                  : Text::generalNumber(stock);
    // Compares the raw entry as text, not as a number. With a stock shown as 5, entering 5 ends
    // here, while 5.0 goes on and posts a difference of 0. A NULL stock shows as empty text, so
    // counting it as 0 is posted too.
    if (entered == stockText)
        return outcome;
    const MoneyFigure price =
        MoneyFigure::of(goods->value(QStringLiteral("Price_aver")).toDouble());
    const MoneyFigure countedFigure = MoneyFigure::of(counted);
    // A count of 8 against a stock of 10 at an average cost of 2.5 gives a quantity of -2 and
    // money of -5.
    outcome.quantity = countedFigure - MoneyFigure::of(stock);
    outcome.money = price.times(outcome.quantity);
    // Both figures are tested before a bill number is drawn. Quantity comes first, so its fault is
    // the one reported when both fail.
    for (const MoneyFigure &figure : {outcome.quantity, outcome.money}) {
        if (!figure.kept()) {
            outcome.outcome = Outcome::Unkept;
            outcome.unkept = figure.fault();
            return outcome;
        }
    }
    outcome.billNo = GetNextDocumentNo(QStringLiteral("PD"), true);
    // The line keeps both sides of the count: Stock is the quantity before it, StockCheck the
    // counted one and Count the difference.
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockCheck_Detail"),
                  {{QStringLiteral("BillID"), outcome.billNo},
                   {QStringLiteral("GoodsNO"), goods->value(QStringLiteral("GoodsNO"))},
                   {QStringLiteral("Name"), goods->value(QStringLiteral("Name"))},
                   {QStringLiteral("Spec"), goods->value(QStringLiteral("Spec"))},
                   {QStringLiteral("Unit"), goods->value(QStringLiteral("Unit"))},
                   {QStringLiteral("Stock"), Db::ToCurrency(stock)},
                   {QStringLiteral("Price"), price.value()},
                   {QStringLiteral("StockCheck"), countedFigure.value()},
                   {QStringLiteral("Count"), outcome.quantity.value()},
                   {QStringLiteral("Money"), outcome.money.value()}});
    // Addressed by RecID, so of two rows with the same number only the one read above changes.
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET Stock = ? WHERE RecID = ?"),
             {countedFigure.value(), goods->value(QStringLiteral("RecID"))});
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockCheck"),
                  {{QStringLiteral("BillID"), outcome.billNo},
                   {QStringLiteral("ID"), outcome.billNo},
                   {QStringLiteral("Date"), Clock::dateText(Clock::today())},
                   {QStringLiteral("Remark"), QString()},
                   {QStringLiteral("Count"), outcome.quantity.value()},
                   {QStringLiteral("Money"), outcome.money.value()}});
    tx.commit();
    outcome.outcome = Outcome::Counted;
    return outcome;
}

QString GoodsCountMessage(const GoodsCountOutcome &outcome)
{
    using Outcome = GoodsCountOutcome::Outcome;
    switch (outcome.outcome) {
    case Outcome::Unchanged:
        return QString();
    case Outcome::NotNumber:
        return QStringLiteral("请输入数字！");
    case Outcome::GoodsMissing:
        return stockactions_detail::GoodsMissingMessage;
    case Outcome::Unkept:
        return CountFiguresRefusal(outcome.unkept);
    case Outcome::Counted:
        break;
    }
    const QString dashes(22, u'-');
    return QStringLiteral("库存盘点完毕！\n") + dashes + QStringLiteral("\n盈亏数量:") +
           outcome.quantity.text() + QStringLiteral("\n盈亏金额:") + outcome.money.text() + u'\n' +
           dashes;
}

double SumOpenOrderCount(const QString &goodsNo)
{
    const QVariant sum = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT sum(\"Count\") FROM zt_TradeGoods WHERE GoodsNO = ? AND TradeID IN "
                       "(SELECT ID FROM zt_Trade WHERE TradeStatus IN ('收款发货', '收款结算', "
                       "'确认订单') AND bSnd = 0)"),
        {goodsNo});
    // SUM over no rows is NULL in SQL, hence the test. The sum passes through Db::ToCurrency as
    // the stored OrderCount does in the refresh, so the two can be compared with !=.
    return sum.isNull() ? 0 : Db::ToCurrency(sum.toDouble());
}

int RefreshOpenOrderCounts(const BoundSql &rows, const std::function<void()> &step)
{
    Db::Transaction tx(MainConnStr);
    // The whole list is fetched before the first update, so the updates cannot disturb the walk
    // over it.
    const Db::Rows goods = Db::select(MainConnStr, rows.sql, rows.values);
    int changed = 0;
    for (const QSqlRecord &row : goods) {
        const QString goodsNo = row.value(QStringLiteral("GoodsNO")).toString();
        const double sum = SumOpenOrderCount(goodsNo);
        // A NULL OrderCount is written even when the sum is 0; read as a double it would be 0 and
        // pass as equal.
        if (row.value(QStringLiteral("OrderCount")).isNull() ||
            Db::ToCurrency(row.value(QStringLiteral("OrderCount")).toDouble()) != sum) {
            // The test against 0 adds 1 per listed goods, even if the statement updates two rows
            // that share the number.
            changed += Db::exec(MainConnStr,
                                QStringLiteral("UPDATE zt_Goods SET OrderCount = ? WHERE GoodsNO = ?"),
                                {sum, goodsNo}) > 0;
        }
        // Runs for unchanged goods too, and while the transaction is open, so a slow step holds it
        // open longer.
        if (step)
            step();
    }
    tx.commit();
    return changed;
}

// The range is half open: for 5 March the bounds are the texts of 5 and 6 March, so a value with a
// time on the 5th falls inside and one on the 6th does not. A test for equality would miss values
// that carry a time.
BoundSql OutOfStockOnDay(const QDate &day)
{
    // Chg0 holds the day of the last stock-out, with or without a time of day.
    return {QStringLiteral("SELECT * FROM zt_Goods WHERE Chg0 >= ? AND Chg0 < ? AND Stock = 0 "
                           "ORDER BY RecID"),
            {Clock::dateText(day), Clock::dateText(day.addDays(1))}};
}

/*
 * Posts a stock count in two passes over the sheet's rows. The first reads the counted texts
 * without touching the database and keeps one figure per row in `counted`, which the second looks
 * up by row index. The second runs in a transaction: it draws the bill number, compares each count
 * with the current stock, writes the line and the new stock, and adds up the totals for the bill
 * row written after the loop. The outcome carries the totals or the refused goods, and
 * CountConfirmMessage words it for the user.
 */
#include "stock/CountConfirmation.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyProducts.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace countconfirm_detail {

// A number as a book quantity or cost text gives it; the empty text is 0.
double numberOf(const QString &text)
{
    double value = 0;
    Text::parseNumber(text, &value);
    return value;
}

} // namespace countconfirm_detail

CountConfirmOutcome ConfirmStockCount(const QList<CountSheetRow> &rows,
                                      const CountSheetSql &listing, const QString &date,
                                      const QString &remark, const std::function<void()> &step)
{
    using countconfirm_detail::numberOf;
    CountConfirmOutcome outcome;
    QList<MoneyFigure> counted;
    counted.reserve(rows.size());
    for (const CountSheetRow &row : rows) {
        const QString text = Text::trim(row.StockCheck);
        double value = 0;
        // An empty text passes with the value 0, so `counted` keeps one entry per row and the
        // indexes stay in step. The second pass skips such a row before using its figure.
        if (!text.isEmpty() && !Text::parseNumber(text, &value)) {
            outcome.refusedGoodsNO = Text::trim(row.GoodsNO);
            return outcome;
        }
        if (!Db::IsCurrencyAmount(value)) {
            outcome.refusedGoodsNO = Text::trim(row.GoodsNO);
            outcome.unkept = MoneyTextFault::BeyondRange;
            return outcome;
        }
        // "-0" is a count of nothing, stored as 0.
        counted.append(MoneyFigure::of(value + 0.0));
    }

    // A refusal met below returns before the commit: the number, the lines and the stock
    // written so far go back with the transaction.
    Db::Transaction tx(MainConnStr);
    outcome.billNo = GetNextDocumentNo(QStringLiteral("PD"), true);
    // The bill's value is the lines' values added up before each is rounded.
    ProductSum netMoney;
    for (int i = 0; i < rows.size(); ++i) {
        const CountSheetRow &row = rows.at(i);
        if (Text::trim(row.StockCheck).isEmpty()) {
            // Uncounted rows are reported too, so progress moves once per row of the sheet.
            if (step)
                step();
            continue;
        }
        const QString recId = Text::trim(row.RecID);
        // The stock is read now, not taken from the listing: what was shipped or taken in since
        // the sheet was listed is part of the difference the bill records, not lost.
        const std::optional<QSqlRecord> goods = Db::selectFirst(
            MainConnStr, QStringLiteral("SELECT Stock, Price_aver FROM zt_Goods WHERE RecID = ?"),
            {recId.toLongLong()});
        // When the goods row is not found by its RecID, the cost and stock shown on the sheet are
        // used instead.
        const MoneyFigure price = MoneyFigure::of(goods ? goods->value(1).toDouble()
                                                        : numberOf(Text::trim(row.Price_aver)));
        const MoneyFigure book =
            MoneyFigure::of(goods ? goods->value(0).toDouble() : numberOf(Text::trim(row.Stock)));
        // A surplus is positive and a shortage negative. With 8 counted, 10 in the books and an
        // average cost of 2.5, the difference is -2 and its value -5.
        const MoneyFigure difference = counted.at(i) - book;
        const MoneyFigure value = price.times(difference);
        outcome.netCount = outcome.netCount + difference;
        // Takes the factors and not the rounded `value`, so rounding does not pile up. Two lines
        // with a cost of 0.0001 and a difference of 0.5 are worth 0.00005 each and together
        // exactly 0.0001.
        netMoney.add(price, difference);
        outcome.netMoney = netMoney.total();
        // The running totals are tested after each row as well, so a refusal can name the goods at
        // which a sum stopped fitting.
        for (const MoneyFigure &figure : {difference, value, outcome.netCount, outcome.netMoney}) {
            if (!figure.kept()) {
                // A fresh outcome is returned so that the number already drawn and the partial
                // totals, which are rolled back, do not reach the caller.
                CountConfirmOutcome refused;
                refused.refusedGoodsNO = Text::trim(row.GoodsNO);
                refused.unkept = figure.fault();
                return refused;
            }
        }
        // The line stores the stock and cost used for the calculation, so the bill can still be
        // followed after the goods change.
        Db::insertRow(MainConnStr, QStringLiteral("zt_StockCheck_Detail"),
                      {{QStringLiteral("GoodsNO"), Text::trim(row.GoodsNO)},
                       {QStringLiteral("Name"), Text::trim(row.Name)},
                       {QStringLiteral("Spec"), Text::trim(row.Spec)},
                       {QStringLiteral("Unit"), QStringLiteral("")},
                       {QStringLiteral("Stock"), book.value()},
                       {QStringLiteral("Price"), price.value()},
                       {QStringLiteral("StockCheck"), counted.at(i).value()},
                       {QStringLiteral("Count"), difference.value()},
                       {QStringLiteral("Money"), value.value()},
                       {QStringLiteral("BillID"), outcome.billNo}});
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET Stock = ? WHERE RecID = ?"),
                 {counted.at(i).value(), recId.toLongLong()});
        ++outcome.lines;
        if (step)
            step();
    }
    // A line's BillID refers to its bill's ID, so both columns of the bill get the number the
    // lines were written with.
    Db::insertRow(MainConnStr, QStringLiteral("zt_StockCheck"),
                  {{QStringLiteral("BillID"), outcome.billNo},
                   {QStringLiteral("ID"), outcome.billNo},
                   {QStringLiteral("Date"), date},
                   {QStringLiteral("Remark"), Text::trim(remark)},
                   {QStringLiteral("Money"), outcome.netMoney.value()},
                   {QStringLiteral("Count"), outcome.netCount.value()}});
    // Runs before the commit, so the counted quantities are cleared only together with a posted
    // bill.
    ResetCountColumn(listing);
    tx.commit();
    outcome.posted = true;
    return outcome;
}

// `unkept` tells the two refusals apart: None means the counted text was no number, and another
// value means a figure could not be stored as it is.
QString CountConfirmMessage(const CountConfirmOutcome &outcome)
{
    if (!outcome.posted) {
        if (outcome.unkept == MoneyTextFault::None)
            return outcome.refusedGoodsNO + QStringLiteral(":库存不为数字！");
        return outcome.refusedGoodsNO + u':' + CountFiguresRefusal(outcome.unkept);
    }
    const QString rule(22, u'-');
    return QStringLiteral("库存盘点完毕！\n") + rule + QStringLiteral("\n盈亏数量:") +
           outcome.netCount.text() + QStringLiteral("\n盈亏金额:") + outcome.netMoney.text() +
           u'\n' + rule;
}

QString CountFiguresRefusal(MoneyTextFault fault)
{
    return MoneyBoxRefusal(QStringLiteral("盘点数量或盈亏金额"), fault);
}

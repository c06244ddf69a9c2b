#include "ExactAmountWriters.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/CustomerLedgers.h"
#include "statistics/MonthPostage.h"
#include "statistics/MonthRange.h"
#include "statistics/OperatingHistory.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/sta.h"
#include "statistics/sta_SellDetail.h"
#include "support/ExactDecimals.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

// The figures the statistics and lists work out from amounts and show: each the exact decimal
// of the amounts written, however large.
namespace exactwritersshown {

using exactwriters::Written;

// The amount as the money rule keeps it, as a currency column is written.
double amount(const QString &text)
{
    return ReadTypedMoney(text).value;
}

// A settled exchange record of the older edition, settled and shipped on 2012-03-19.
void exchange(const QString &in, const QString &out, const QString &postageIn, double rate,
              const QString &profit, const QString &postFee)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_ExchangePurchase"),
                  {{"curStatus", QStringLiteral("已结算")},
                   {"ChargeDate", "2012-03-19"},
                   {"sndDate", "2012-03-19"},
                   {"Money_IN", amount(in)},
                   {"Money_OUT", amount(out)},
                   {"Postage_IN", amount(postageIn)},
                   {"Rate", rate},
                   {"Profit", amount(profit)},
                   {"PostFee", amount(postFee)},
                   {"PostFee2", 0.0}});
}

// Two settled exchanges of the test's day: (a, b, c) at the rate 1.5 with the profit a, and
// (c, 0, b) at the rate 0.3 with the profit b.
void twoExchanges(const QStringList &a)
{
    exchange(a.at(0), a.at(1), a.at(2), 1.5, a.at(0), a.at(0));
    exchange(a.at(2), QStringLiteral("0"), a.at(1), 0.3, a.at(1), a.at(1));
}

// Their intake at their rates, each record's rounded to the ten-thousandth.
QString intakeAtRates(const QStringList &a)
{
    return exact::sum(
        exact::amountProduct(exact::sum(exact::difference(a.at(0), a.at(1)), a.at(2)), "1.5"),
        exact::amountProduct(exact::sum(a.at(2), a.at(1)), "0.3"));
}

QString negated(const QString &number)
{
    return exact::difference(QStringLiteral("0"), number);
}

QStringList dashboardTexts(const QString &dayTurnover, const QString &dayProfit,
                           const QString &dayOut, const QString &monthTurnover,
                           const QString &monthProfit, const QString &monthIn)
{
    return {"营业额：" + dayTurnover + "元",  "毛利：" + dayProfit + "元",
            "退换支出金额：" + dayOut + "元", "营业额：" + monthTurnover + "元",
            "毛利：" + monthProfit + "元",    "退换支出金额：" + monthIn + "元"};
}

Written dashboard(const QStringList &a, int)
{
    twoExchanges(a);
    TForm_sta window;
    window.RefreshFigures();
    Written written;
    for (const QLabel *label :
         {window.R_yye, window.R_ml, window.Label1, window.Y_yye, window.Y_ml, window.Label3})
        written.texts << label->text();
    return written;
}

Written dashboardExpected(const QStringList &a)
{
    // The day's intake at face value: (a - b + c) + (c + b).
    const QString dayIntake = exact::sum({a.at(0), a.at(2), a.at(2)});
    const QString profit = exact::sum(a.at(0), a.at(1));
    const QString atRates = intakeAtRates(a);
    return {{}, dashboardTexts(dayIntake, profit, negated(dayIntake), atRates, profit, atRates)};
}

// A completed order of the day (received a, refunded b, profit c) beside the two exchanges.
void orderAndExchanges(const QStringList &a)
{
    rows::order("T1")
        .stage("交易完成")
        .set("overTime", "2012-03-19")
        .received(amount(a.at(0)))
        .refunded(amount(a.at(1)))
        .profit(amount(a.at(2)))
        .add();
    twoExchanges(a);
}

QStringList textsOf(const QList<QList<MoneyFigure>> &figures, qsizetype point)
{
    QStringList texts;
    for (const QList<MoneyFigure> &row : figures)
        texts << QVariant::fromValue(row.at(point)).toString();
    return texts;
}

Written history(const QStringList &a, int)
{
    orderAndExchanges(a);
    Written written;
    written.texts << textsOf(ReadDayFigures(2012, 3), 18);
    const QList<RangeMonth> months = MonthsOfRange({2012, 2, 2012, 4});
    written.texts << textsOf(ReadMonthFigures(PeriodsOf(months)), 1);
    return written;
}

Written historyExpected(const QStringList &a)
{
    const QString turnover = exact::sum(exact::difference(a.at(0), a.at(1)), intakeAtRates(a));
    const QString profit = exact::sum({a.at(2), a.at(0), a.at(1)});
    return {{}, {turnover, profit, turnover, profit}};
}

Written postage(const QStringList &a, int)
{
    for (int i = 0; i < 2; ++i)
        rows::order(QStringLiteral("T%1").arg(i))
            .shipped()
            .set("sndTime", "2012-03-0" + QString::number(i + 1))
            .actualPostage(amount(a.at(i)))
            .add();
    exchange("0", "0", "0", 1, "0", a.at(2));
    return {{},
            {QVariant::fromValue(MonthPostage(PeriodsOf(MonthsOfRange({2012, 3, 2012, 4}))).first())
                 .toString()}};
}

Written postageExpected(const QStringList &a)
{
    return {{}, {exact::sum(a)}};
}

Written preDeposits(const QStringList &a, int)
{
    for (qsizetype i = 0; i < a.size(); ++i)
        rows::customer(QStringLiteral("c%1").arg(i)).preDeposit(amount(a.at(i))).add();
    return {{}, {PreDepositTotalText()}};
}

Written preDepositsExpected(const QStringList &a)
{
    return {{}, {"预存余额合计：" + exact::sum(a) + "元"}};
}

// The texts the first row of `grid` shows in the columns of `fields`.
QStringList firstRowTexts(const RecordGrid *grid, std::initializer_list<const char *> fields)
{
    QStringList texts;
    for (const char *field : fields)
        texts << grid->records()->text(0, QString::fromLatin1(field));
    return texts;
}

// A line of three at the price p, one returned, at the discount 0.3, in the sales detail.
Written sellDetail(const QStringList &a, int)
{
    rows::order("T1")
        .stage("交易完成")
        .line(rows::line("G1", 3).price(amount(a.at(0))).discount(0.3).returned(1))
        .add();
    auto window = testkit::shownActive(std::make_unique<TForm_sta_SellDetail>());
    window->suiCheckBox2->setChecked(false);
    window->SpeedButton1->click();
    return {{}, firstRowTexts(window->DBGrid2, {"Value_sellback", "Net_Count", "Net_Value"})};
}

Written sellDetailExpected(const QStringList &a)
{
    return {{}, {exact::amountProduct(a.at(0), "0.3"), "2", exact::amountProduct(a.at(0), "0.6")}};
}

// Quantities in the stock movement report: a stock-in bill of three lines, and two of them sold.
Written stockMovement(const QStringList &a, int)
{
    rows::goods("G1").add();
    auto bill = rows::stockBill("B1").date("2012-03-02").set("curStatus", "已审核");
    for (const QString &count : a)
        bill.line("G1", amount(count));
    bill.add();
    for (int i = 0; i < 2; ++i)
        rows::order(QStringLiteral("T%1").arg(i))
            .stage("交易完成")
            .shipped()
            .set("sndTime", "2012-03-03")
            .line(rows::line("G1", amount(a.at(i))))
            .add();
    auto window = testkit::shownActive(std::make_unique<TForm_Sta_StockIN_OUT>());
    window->SpeedButton1->click();
    return {{}, firstRowTexts(window->DBGrid1, {"StockIn", "Sales_mon", "Sales_total"})};
}

Written stockMovementExpected(const QStringList &a)
{
    const QString sold = exact::sum(a.at(0), a.at(1));
    return {{}, {exact::sum(a), sold, sold}};
}

const exactwriters::AddAmountWriters writers({
    {"经营看板: the day's and the month's 营业额, 毛利 and 退换支出金额 of settled exchanges",
     3,
     &dashboard,
     &dashboardExpected,
     {{"98618577451.1223", "310228573556.6566", "62613875904.1757"},
      {"713611919283.2336", "675083850500.4435", "922337203685476.75"}},
     true,
     false},
    {"日经营历程 and 月经营历程: 营业额 and 毛利 of completed orders and settled exchanges",
     3,
     &history,
     &historyExpected,
     {{"922337203685476.75", "713611919283.2336", "274877906944.0001"}},
     false,
     false},
    {"邮资月度统计: the month's postage of orders and exchanges",
     3,
     &postage,
     &postageExpected,
     {{"98618577451.1223", "310228573556.6566", "62613875904.1757"}},
     true,
     false},
    {"预存款进出报表: 预存余额合计",
     3,
     &preDeposits,
     &preDepositsExpected,
     {{"98618577451.1223", "310228573556.6566", "62613875904.1757"}},
     true,
     false},
    {"销售明细账: 退货款, 净数量 and 净销售额 of a line",
     1,
     &sellDetail,
     &sellDetailExpected,
     {{"249822260190.8144"}, {"3606131897838.2749"}},
     false,
     false},
    {"进出库报表: 入库数量, 本期销售 and 累计销售",
     3,
     &stockMovement,
     &stockMovementExpected,
     {{"98618577451.1223", "310228573556.6566", "62613875904.1757"}},
     false,
     false},
});

} // namespace exactwritersshown

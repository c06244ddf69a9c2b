/*
 * Times the dashboard's figures against hand-written statements for one day and its month, once
 * for each date basis. The day is the newest TradeTime in the shop, and the same day serves every
 * basis. For each basis the bare statements are prepared once, both sides are run and compared,
 * and only then are samples taken, so the times belong to results that agree. A difference in a
 * figure stops the run with an exception that names the basis.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/DashboardFigures.h"
#include "Timing.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchdashboard_detail {

constexpr double Mark = 3.0;
// The day's and the month's figures.
constexpr double WholeMs = 1000.0;

// The kept order totals of each date basis's counted orders, as a hand-written statement
// reads them.
std::string basisCondition(DateBasis basis)
{
    // Stands for FinishDate, whose case below leaves it unchanged.
    const char *name = "overTime";
    switch (basis) {
    case DateBasis::OrderDate:
        name = "TradeTime";
        break;
    case DateBasis::SettlementDate:
        name = "RcvTime";
        break;
    case DateBasis::ShippingDate:
        name = "sndTime";
        break;
    case DateBasis::FinishDate:
        break;
    }
    // The day range is half open: ?1 is included and ?2 is not, so a period's end can be the next
    // period's start without an order counting twice. The name is one of the four fixed texts
    // above, so it can be joined into the statement.
    return std::string("Basis = '") + name + "' AND \"Day\" >= ?1 AND \"Day\" < ?2 AND State = 1";
}

// The dashboard's figures as the bare side reads them: the amounts as doubles.
struct BareFigures
{
    // The fields pair up with those of DashboardFigures that checkSame compares; a figure added
    // here is checked only if it is added there too.
    double dayTurnover = 0;
    double dayProfit = 0;
    double receivables = 0;
    double dayExchangeOut = 0;
    int dayRegistered = 0;
    int dayPaid = 0;
    int dayShipped = 0;
    int dayNewExchanges = 0;
    double monthTurnover = 0;
    double monthProfit = 0;
    double monthPostage = 0;
    double monthExchangeIn = 0;
    int monthRegistered = 0;
    int monthPaid = 0;
    int monthShipped = 0;
    int monthExchanges = 0;
};

// The sum of a kept figure in yuan, as a hand-written statement works it out.
std::string keptFigure(const char *figure)
{
    // The two parts of the amount are summed separately and joined afterwards. Dividing by 10000.0
    // rather than 10000 keeps the fraction where the sums are integers: 12345 gives 1.2345, not 1.
    const std::string name(figure);
    return "(sum(" + name + "_hi) * " + std::to_string(KeptUnit) + " + sum(" + name +
           "_lo)) / 10000.0";
}

// The dashboard's statements prepared once, each run for the day or the month.
class BareDashboard
{
public:
    // Only the turnover statement follows the basis passed in. Paid orders go by settlement date,
    // shipped orders and their postage by shipping date, and registered orders by TradeTime
    // without the State condition, so these figures are the same for every basis. The third sum of
    // the day's exchanges is the first with its sign turned: 100 in, 130 out and 10 postage give
    // -20 and 20.
    BareDashboard(sqlite3 *db, DateBasis basis)
        : m_turnover(db, "SELECT " + keptFigure("RateNet") + ", " + keptFigure("Profit") +
                             " FROM zt_Trade_days WHERE " + basisCondition(basis))
        , m_dayExchanges(db, "SELECT sum(Money_IN - Money_OUT + Postage_IN), sum(Profit), "
                             "sum(Money_OUT - Money_IN - Postage_IN) FROM zt_ExchangePurchase "
                             "WHERE curStatus = '已结算' AND ChargeDate = ?1")
        , m_registered(db, "SELECT sum(Orders) FROM zt_Trade_days WHERE Basis = 'TradeTime' "
                           "AND \"Day\" >= ?1 AND \"Day\" < ?2")
        , m_paid(db, "SELECT sum(Orders) FROM zt_Trade_days WHERE " +
                         basisCondition(DateBasis::SettlementDate))
        , m_shipped(db, "SELECT sum(Orders) FROM zt_Trade_days WHERE " +
                            basisCondition(DateBasis::ShippingDate))
        , m_newExchanges(db, "SELECT count(*) FROM zt_ExchangePurchase WHERE RegTime = ?1")
        , m_monthExchanges(db, "SELECT sum((Money_IN - Money_OUT + Postage_IN) * Rate), "
                               "sum(Profit) FROM zt_ExchangePurchase WHERE curStatus = '已结算' "
                               "AND ChargeDate >= ?1 AND ChargeDate < ?2")
        , m_orderPostage(db, "SELECT " + keptFigure("PostFee2") + " FROM zt_Trade_days WHERE " +
                                 basisCondition(DateBasis::ShippingDate))
        , m_exchangePostage(db, "SELECT sum(PostFee + PostFee2) FROM zt_ExchangePurchase "
                                "WHERE ChargeDate >= ?1 AND ChargeDate < ?2")
        , m_receivables(db, "SELECT sum(TradeValue) FROM zt_Trade WHERE TradeStatus IN "
                            "('确认订单', '收款发货') AND bRcv = 0")
        , m_exchangeCount(db, "SELECT count(*) FROM zt_ExchangePurchase WHERE RegTime >= ?1 "
                              "AND RegTime < ?2")
    {}

    // Binds the same statements first to the day and then to the month. Statements that compare
    // with a single date take only the day's start, and the receivables take no period at all.
    BareFigures run(const DashboardPeriods &periods)
    {
        const QString d = periods.day.startText();
        const QString n = periods.day.endText();
        const QString m1 = periods.month.startText();
        const QString m2 = periods.month.endText();
        BareFigures f;
        // The indices follow the select lists: v holds turnover and profit of the orders, x those
        // of the exchanges. Both are overwritten for the month further down, so the day's figures
        // have to be taken out first.
        std::vector<double> v = sums(m_turnover, d, n);
        std::vector<double> x = sums(m_dayExchanges, d);
        f.dayTurnover = v[0] + x[0];
        f.dayProfit = v[1] + x[1];
        f.dayExchangeOut = x[2];
        f.dayRegistered = int(sums(m_registered, d, n)[0]);
        f.dayPaid = int(sums(m_paid, d, n)[0]);
        f.dayShipped = int(sums(m_shipped, d, n)[0]);
        f.dayNewExchanges = int(sums(m_newExchanges, d)[0]);
        v = sums(m_turnover, m1, m2);
        x = sums(m_monthExchanges, m1, m2);
        f.monthTurnover = v[0] + x[0];
        f.monthProfit = v[1] + x[1];
        f.monthExchangeIn = x[0];
        f.monthRegistered = int(sums(m_registered, m1, m2)[0]);
        f.monthPaid = int(sums(m_paid, m1, m2)[0]);
        f.monthShipped = int(sums(m_shipped, m1, m2)[0]);
        // Postage is the sum of two sources, orders by shipping date and exchanges by charge date.
        f.monthPostage = sums(m_orderPostage, m1, m2)[0] + sums(m_exchangePostage, m1, m2)[0];
        f.receivables = sums(m_receivables)[0];
        f.monthExchanges = int(sums(m_exchangeCount, m1, m2)[0]);
        return f;
    }

private:
    // The one row of an aggregate statement; a sum over no rows is 0.
    template <typename... Values>
    static std::vector<double> sums(Bare::Statement &statement, const Values &...values)
    {
        // Values are bound in the order they are passed, the first to ?1.
        statement.bindAll(values...);
        std::vector<double> row;
        // An aggregate without GROUP BY gives one row even when nothing matches, and callers rely
        // on this when they index the result unchecked. The reset then frees the statement for its
        // next period.
        if (statement.step()) {
            for (int c = 0; c < statement.columnCount(); ++c)
                row.push_back(statement.real(c));
            statement.reset();
        }
        return row;
    }

    Bare::Statement m_turnover;
    Bare::Statement m_dayExchanges;
    Bare::Statement m_registered;
    Bare::Statement m_paid;
    Bare::Statement m_shipped;
    Bare::Statement m_newExchanges;
    Bare::Statement m_monthExchanges;
    Bare::Statement m_orderPostage;
    Bare::Statement m_exchangePostage;
    Bare::Statement m_receivables;
    Bare::Statement m_exchangeCount;
};

bool near(const MoneyFigure &a, double b)
{
    // The bare side adds up doubles, so its amounts can be off by tiny rounding errors and an
    // exact comparison would fail. 10.004 against 10.00 passes, 10.02 does not.
    return std::abs(a.value() - b) < 0.01;
}

void checkSame(const DashboardFigures &a, const BareFigures &b, const QString &what)
{
    // Amounts are compared within the tolerance of near, the order and exchange counts exactly.
    const bool same =
        near(a.dayTurnover, b.dayTurnover) && near(a.dayProfit, b.dayProfit) &&
        near(a.receivables, b.receivables) && near(a.dayExchangeOut, b.dayExchangeOut) &&
        a.dayRegistered == b.dayRegistered && a.dayPaid == b.dayPaid &&
        a.dayShipped == b.dayShipped && a.dayNewExchanges == b.dayNewExchanges &&
        near(a.monthTurnover, b.monthTurnover) && near(a.monthProfit, b.monthProfit) &&
        near(a.monthPostage, b.monthPostage) && near(a.monthExchangeIn, b.monthExchangeIn) &&
        a.monthRegistered == b.monthRegistered && a.monthPaid == b.monthPaid &&
        a.monthShipped == b.monthShipped && a.monthExchanges == b.monthExchanges;
    if (!same)
        throw std::runtime_error("the two sides give different figures: " + what.toStdString());
}

QDate newestDay(const char *column)
{
    // Cuts the text to its first ten characters, so "2024-03-05 10:20:30" counts as "2024-03-05",
    // and takes the greatest as text, which is the latest day as long as dates are written year
    // first with leading zeros. A column name cannot be a bound parameter, so it is put into the
    // statement and must be a fixed name from the code.
    return Clock::parseDate(
        Db::scalar(MainConnStr, QStringLiteral("SELECT max(substr(%1, 1, 10)) FROM zt_Trade")
                                    .arg(QString::fromLatin1(column)))
            .toString());
}

BenchRow benchDashboard(sqlite3 *db, const QDate &day, DateBasis basis, const QString &name,
                        const BenchOptions &options)
{
    // Built before the samples, so preparing the eleven statements is not part of the bare side's
    // time.
    BareDashboard bare(db, basis);
    const DashboardPeriods periods = DashboardPeriodsOf(day);
    BenchRow row;
    row.path = QStringLiteral("经营看板, ") + name;
    row.ratioMark = Mark;
    row.wholeMsMark = WholeMs;
    const DashboardFigures figures = ComputeDashboardFigures(day, basis);
    // Runs once, outside the samples, and throws before any time is taken if the sides disagree.
    checkSame(figures, bare.run(periods), row.path);
    row.note = QStringLiteral("%1 orders in the month").arg(figures.monthRegistered);
    // Each sample works out the full set of figures, day and month together, on both sides; the
    // results are dropped because they were compared above.
    for (int r = 0; r < options.repeats; ++r)
        takeSample(
            options, row, [&] { ComputeDashboardFigures(day, basis); },
            [&] { bare.run(periods); });
    return row;
}

} // namespace benchdashboard_detail

QList<BenchRow> BenchDashboard(const BenchOptions &options)
{
    using namespace benchdashboard_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;

    // The dashboard of the shop's last day, by each basis, against its statements prepared
    // once and read by hand.
    const QDate last = newestDay("TradeTime");
    // Each basis gets a result row of its own, with the name ending up in the row's path.
    const struct
    {
        DateBasis basis;
        const char *name;
    } bases[] = {{DateBasis::OrderDate, "order date"},
                 {DateBasis::SettlementDate, "settlement date"},
                 {DateBasis::ShippingDate, "shipping date"},
                 {DateBasis::FinishDate, "finish date"}};
    for (const auto &b : bases)
        rows << timedLine(options, benchDashboard(db, last, b.basis,
                                                   QString::fromLatin1(b.name), options));
    return rows;
}

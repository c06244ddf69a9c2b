// The order totals kept per date and day (zt_Trade_days) hold every amount the program accepts
// exactly, however large and however many orders a day holds, in the kept form (core/KeptForm.h),
// and a turnover at a rate beyond the form as such. Checked against sums worked out here in 128
// bits from the decimal each stored amount stands for.

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"
#include "statistics/OrderDayTotals.h"
#include "support/KeptRecount.h"
#include "support/TestProgramFolder.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace orderdayamountstest {

using keptrecount::TextOf;
using keptrecount::Units;
using keptrecount::UnitsOf;

// The figures of the kept table, in the order of the Figures array below.
enum Figure {
    Net,
    Received,
    RateNet,
    Profit,
    PostFee,
    PostFee2,
    GoodsCost,
    OtherFee,
    ToFinish,
    ToPayment,
    ToShipping,
    FigureCount
};
const char *const Figures[FigureCount] = {"Net",      "Received",  "RateNet",   "Profit",
                                          "PostFee",  "PostFee2",  "goodsCost", "otherFee",
                                          "ToFinish", "ToPayment", "ToShipping"};

struct Totals
{
    qint64 orders = 0;
    std::array<keptrecount::Figure, FigureCount> figures{};
    bool operator==(const Totals &) const = default;
};

using KeptRows = std::map<std::string, Totals>;

std::string describe(const KeptRows &rows)
{
    std::string out;
    for (const auto &[key, totals] : rows) {
        out += key + " orders " + std::to_string(totals.orders);
        for (int f = 0; f < FigureCount; ++f)
            out += std::string(" ") + Figures[f] + " " + TextOf(totals.figures[f].units) +
                   (totals.figures[f].out ? "+" + std::to_string(totals.figures[f].out) + "out"
                                          : std::string());
        out += "\n";
    }
    return out;
}

// Every kept row with its figures put together in 128 bits; each X_lo must stay below KeptUnit.
KeptRows keptRows()
{
    QString sql = QStringLiteral("SELECT Basis || '|' || \"Day\" || '|' || State || '|' || "
                                 "CAST(Shop AS TEXT) || '|' || Style, Orders");
    for (const char *figure : Figures)
        sql += QStringLiteral(", ") + KeptColumns(QLatin1String(figure)).join(u',');
    KeptRows rows;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, sql + QStringLiteral(" FROM zt_Trade_days"))) {
        Totals &totals = rows[row.value(0).toString().toStdString()];
        totals.orders = row.value(1).toLongLong();
        for (int f = 0; f < FigureCount; ++f) {
            const QVariant hi = row.value(2 + 3 * f);
            const QVariant lo = row.value(3 + 3 * f);
            const QVariant out = row.value(4 + 3 * f);
            EXPECT_EQ(hi.typeId(), QMetaType::LongLong) << Figures[f];
            EXPECT_EQ(lo.typeId(), QMetaType::LongLong) << Figures[f];
            EXPECT_EQ(out.typeId(), QMetaType::LongLong) << Figures[f];
            EXPECT_LT(std::llabs(lo.toLongLong()), KeptUnit) << Figures[f];
            totals.figures[f] = {Units(hi.toLongLong()) * KeptUnit + lo.toLongLong(),
                                 out.toLongLong()};
        }
    }
    return rows;
}

// One order as the test writes it and recounts it.
struct Order
{
    qint64 recId = 0;
    QString tradeTime;
    QString status;
    QString shop;
    QString style;
    QString sndTime;
    bool shipped = false;
    QString rcvTime;
    bool paid = false;
    QString overTime;
    double received = 0;
    double refunded = 0;
    double rate = 1;
    double profit = 0;
    double postFee = 0;
    double postFee2 = 0;
    double goodsCost = 0;
    double otherFee = 0;
};

qint64 millisecondsFrom(const QString &from, const QString &to)
{
    if (to.isEmpty())
        return 0;
    const QDateTime start = QDateTime::fromString(from, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return start.msecsTo(QDateTime(QDate::fromString(to, QStringLiteral("yyyy-MM-dd")), QTime()));
}

// The order's turnover at its rate: the exact product rounded half to even, or beyond the form.
keptrecount::Figure rate(const Order &o)
{
    return keptrecount::ProductPart({UnitsOf(o.received) - UnitsOf(o.refunded), UnitsOf(o.rate)});
}

// What the orders give, each under each of its dates as the kept table counts them.
KeptRows recount(const std::map<qint64, Order> &orders)
{
    KeptRows rows;
    for (const auto &[id, o] : orders) {
        const keptrecount::Figure rated = rate(o);
        const auto add = [&](const QString &basis, const QString &day, int state,
                             const QString &style,
                             std::initializer_list<std::pair<Figure, keptrecount::Figure>>
                                 figures) {
            Totals &totals = rows[QStringLiteral("%1|%2|%3|%4|%5")
                                      .arg(basis, day, QString::number(state), o.shop, style)
                                      .toStdString()];
            ++totals.orders;
            for (const auto &[figure, part] : figures) {
                totals.figures[figure].units += part.units;
                totals.figures[figure].out += part.out;
            }
        };
        const auto units = [](Units value) { return keptrecount::Figure{value, 0}; };
        const auto amount = [&units](double value) { return units(UnitsOf(value)); };
        add(QStringLiteral("TradeTime"), o.tradeTime.left(10), o.status != "交易取消" ? 1 : 0, {},
            {{RateNet, rated}, {Profit, amount(o.profit)}});
        if (!o.sndTime.isEmpty())
            add(QStringLiteral("sndTime"), o.sndTime, o.shipped ? 1 : 0, o.style,
                {{Net, keptrecount::DifferencePart(UnitsOf(o.received), UnitsOf(o.refunded))},
                 {RateNet, rated},
                 {Profit, amount(o.profit)},
                 {PostFee, amount(o.postFee)},
                 {PostFee2, amount(o.postFee2)}});
        if (!o.rcvTime.isEmpty() && o.paid)
            add(QStringLiteral("RcvTime"), o.rcvTime, 1, {},
                {{Received, amount(o.received)}, {RateNet, rated}, {Profit, amount(o.profit)}});
        if (!o.overTime.isEmpty() && o.status == "交易完成")
            add(QStringLiteral("overTime"), o.overTime, 1, {},
                {{Received, amount(o.received)},
                 {RateNet, rated},
                 {Profit, amount(o.profit)},
                 {GoodsCost, amount(o.goodsCost)},
                 {OtherFee, amount(o.otherFee)},
                 {ToFinish, units(millisecondsFrom(o.tradeTime, o.overTime))},
                 {ToPayment, units(millisecondsFrom(o.tradeTime, o.rcvTime))},
                 {ToShipping, units(millisecondsFrom(o.tradeTime, o.sndTime))}});
    }
    return rows;
}

Db::Named columnsOf(const Order &o)
{
    return {{QStringLiteral("TradeTime"), o.tradeTime},
            {QStringLiteral("TradeStatus"), o.status},
            {QStringLiteral("Shop"), o.shop},
            {QStringLiteral("sndStyle"), o.style},
            {QStringLiteral("sndTime"), o.sndTime},
            {QStringLiteral("bSnd"), o.shipped ? 1 : 0},
            {QStringLiteral("RcvTime"), o.rcvTime},
            {QStringLiteral("bRcv"), o.paid ? 1 : 0},
            {QStringLiteral("overTime"), o.overTime},
            {QStringLiteral("RcvValue"), o.received},
            {QStringLiteral("drawbackValue"), o.refunded},
            {QStringLiteral("Rate"), o.rate},
            {QStringLiteral("Profit"), o.profit},
            {QStringLiteral("PostFee"), o.postFee},
            {QStringLiteral("PostFee2"), o.postFee2},
            {QStringLiteral("goodsCost"), o.goodsCost},
            {QStringLiteral("otherFee"), o.otherFee}};
}

void insert(Order &o, std::map<qint64, Order> &orders)
{
    static int written = 0;
    Db::Named columns = columnsOf(o);
    columns.add(QStringLiteral("ID"), QStringLiteral("O%1").arg(++written));
    o.recId = Db::insertRow(MainConnStr, QStringLiteral("zt_Trade"), columns);
    orders[o.recId] = o;
}

void update(const Order &o, std::map<qint64, Order> &orders)
{
    QStringList sets;
    QVariantList values;
    for (const auto &[column, value] : columnsOf(o).values) {
        sets << column + QStringLiteral(" = ?");
        values << value;
    }
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Trade SET ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE RecID = ?"),
             values << o.recId);
    orders[o.recId] = o;
}

void expectKeptAsRecounted(const std::map<qint64, Order> &orders, const char *after)
{
    SCOPED_TRACE(after);
    const KeptRows expected = recount(orders);
    const KeptRows kept = keptRows();
    EXPECT_TRUE(kept == expected) << "kept:\n"
                                  << describe(kept) << "recounted:\n"
                                  << describe(expected);
    // Made again from the orders, as for a file that lacks the table: the same rows.
    Db::exec(MainConnStr, QStringLiteral("DROP TABLE zt_Trade_days"));
    EnsureKeptTables(MainConnStr);
    const KeptRows made = keptRows();
    EXPECT_TRUE(made == expected) << "made again:\n" << describe(made);
}

} // namespace orderdayamountstest

using namespace orderdayamountstest;

// One order a day, each with the amounts and rate of a case: its figures under each date are
// the exact amounts, and its turnover at the rate the exact product rounded half to even to the
// ten-thousandth, the largest amount, negative amounts and halves included.
TEST(OrderDayAmountsTest, EachOrderIsKeptExactly)
{
    TestProgramFolder folder;
    const struct
    {
        const char *received;
        const char *refunded;
        const char *rate;
    } cases[] = {
        {"100", "0", "1"},
        {"12.3457", "0.0001", "6.8123"},
        {"50000000000", "0", "1"},
        {"0.0001", "0", "0.5"},       // half a ten-thousandth: to the even 0
        {"0.0003", "0", "0.5"},       // 1.5: to 2
        {"0.0005", "0", "0.5"},       // 2.5: to 2
        {"-0.0003", "0", "0.5"},      // -1.5: to -2
        {"1.0001", "0", "0.5"},       // 5000.5: to 5000
        {"1000000.0003", "0", "0.5"}, // the half's parity in the low number
        {"1000001.0001", "0", "0.5"}, // the even side reached through the high number's share
        {"922337203685477", "0", "1"},
        {"922337203685477", "0", "6.8123"},
        {"-922337203685477", "0", "6.8123"},
        {"922337203685477", "0.0001", "0.5"},
        {"922337203685477", "-922337203685477", "1"}, // a net beyond 64 bits of ten-thousandths
        {"922337203685477", "0.0001", "0.0001"},
        {"123456789012.3457", "23456789012.3456", "1234.5678"},
        {"99999999.9999", "0", "999999.9999"},
        {"10", "0", "-1.5"},
        {"7", "0", "0"},
        {"140737488355328.03125", "0", "1"}, // a binary fraction: a five at the fifth place
    };
    std::map<qint64, Order> orders;
    int day = 0;
    for (const auto &c : cases) {
        ++day;
        Order o;
        const QString date = QDate(2011, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
        o.tradeTime = date + QStringLiteral(" 10:00:00");
        o.status = QStringLiteral("交易完成");
        o.shop = QStringLiteral("甲");
        o.sndTime = o.rcvTime = o.overTime = date;
        o.shipped = o.paid = true;
        o.received = QString::fromLatin1(c.received).toDouble();
        o.refunded = QString::fromLatin1(c.refunded).toDouble();
        o.rate = QString::fromLatin1(c.rate).toDouble();
        o.profit = o.postFee = o.postFee2 = o.goodsCost = o.otherFee = o.received;
        insert(o, orders);

        SCOPED_TRACE(std::string(c.received) + " - " + c.refunded + " at " + c.rate);
        const keptrecount::Figure net =
            keptrecount::DifferencePart(UnitsOf(o.received), UnitsOf(o.refunded));
        const keptrecount::Figure rated = rate(o);
        const KeptRows kept = keptRows();
        const auto figure = [&](const char *basis, Figure f) {
            const auto row = kept.find(
                QStringLiteral("%1|%2|1|甲|").arg(QLatin1String(basis), date).toStdString());
            return row == kept.end() ? keptrecount::Figure{-1, -1} : row->second.figures[f];
        };
        const keptrecount::Figure received{UnitsOf(o.received), 0};
        for (const char *basis : {"TradeTime", "sndTime", "RcvTime", "overTime"}) {
            EXPECT_EQ(figure(basis, RateNet), rated) << basis << " " << TextOf(rated.units);
            EXPECT_EQ(figure(basis, Profit), received) << basis;
        }
        EXPECT_EQ(figure("sndTime", Net), net);
        EXPECT_EQ(figure("sndTime", PostFee2), received);
        EXPECT_EQ(figure("RcvTime", Received), received);
        EXPECT_EQ(figure("overTime", OtherFee), received);

        // Read as a figure in yuan: the double nearest the exact sum; none beyond the form.
        const QVariant read = Db::scalar(MainConnStr,
                                         QStringLiteral("SELECT %1 FROM zt_Trade_days k WHERE "
                                                        "Basis = 'sndTime' AND \"Day\" = ?")
                                             .arg(OrderDaysSum(QStringLiteral("Net"))),
                                         {date});
        if (net.out)
            EXPECT_TRUE(read.isNull());
        else
            EXPECT_EQ(read.toDouble(), double(qint64(net.units)) / 10000);
    }
    EXPECT_EQ(TextOf(UnitsOf(140737488355328.03125)), "140737488355328.0313");
    // Beyond the form among the cases: a rate above 1 on the largest amount either way, and a
    // net of twice the largest amount (and its turnover).
    int beyond = 0;
    for (const auto &[id, o] : orders)
        beyond += int(rate(o).out);
    EXPECT_EQ(beyond, 3);
    expectKeptAsRecounted(orders, "the cases");
}

// Random writes as a shop makes them (new orders, changes of every kind, deletions), with the
// largest amount, negative amounts and rates other than 1 among ordinary ones, then a day with
// more orders of the largest amount than one 64-bit sum could hold: the kept rows stay what an
// exact count of the orders gives, and so do they when made again from the orders.
TEST(OrderDayAmountsTest, RandomWritesKeepTheTotalsAsAnExactCount)
{
    TestProgramFolder folder;
    QRandomGenerator random(146);
    const auto pick = [&](std::initializer_list<const char *> texts) {
        return QString::fromUtf8(*(texts.begin() + random.bounded(int(texts.size()))));
    };
    const auto amount = [&]() -> double {
        switch (random.bounded(8)) {
        case 0:
            return Db::LargestCurrencyAmount;
        case 1:
            return -Db::LargestCurrencyAmount;
        case 2:
            // A large amount with a fraction its double holds.
            return Db::ToCurrency(double(random.bounded(Q_INT64_C(900000000000000))) +
                                  random.bounded(8) / 8.0);
        case 3:
            return -Db::ToCurrency(random.bounded(100000000) / 100.0);
        case 4:
            return 0;
        default:
            return Db::ToCurrency(random.bounded(1000000000) / 10000.0);
        }
    };
    const auto date = [&](int spread) {
        return QDate(2012, 3, 1)
            .addDays(random.bounded(spread))
            .toString(QStringLiteral("yyyy-MM-dd"));
    };
    const auto fill = [&](Order &o) {
        o.tradeTime = date(4) + QStringLiteral(" %1:00:00").arg(random.bounded(10, 24));
        o.status = pick({"确认订单", "收款发货", "交易完成", "交易取消"});
        o.shop = pick({"甲", "乙"});
        o.style = pick({"圆通", "EMS"});
        o.sndTime = random.bounded(3) ? date(6) : QString();
        o.shipped = random.bounded(2);
        o.rcvTime = random.bounded(3) ? date(6) : QString();
        o.paid = random.bounded(2);
        o.overTime = random.bounded(3) ? date(6) : QString();
        o.received = amount();
        o.refunded = random.bounded(3) ? 0 : amount();
        o.rate = QStringList{"1", "6.8123", "0.5", "0.0001", "123.4567"}
                     .at(random.bounded(5))
                     .toDouble();
        o.profit = amount();
        o.postFee = amount();
        o.postFee2 = amount();
        o.goodsCost = amount();
        o.otherFee = amount();
    };

    std::map<qint64, Order> orders;
    for (int step = 0; step < 400; ++step) {
        const int kind = orders.size() < 5 ? 0 : random.bounded(10);
        if (kind < 5) {
            Order o;
            fill(o);
            insert(o, orders);
            continue;
        }
        auto chosen = orders.begin();
        std::advance(chosen, random.bounded(int(orders.size())));
        if (kind < 9) {
            Order o = chosen->second;
            // One of the order's figures or dates, or all of them at once.
            Order other;
            fill(other);
            switch (random.bounded(5)) {
            case 0:
                o.received = other.received;
                o.refunded = other.refunded;
                break;
            case 1:
                o.rate = other.rate;
                break;
            case 2:
                o.status = other.status;
                o.shipped = other.shipped;
                o.paid = other.paid;
                break;
            case 3:
                o.tradeTime = other.tradeTime;
                o.sndTime = other.sndTime;
                o.overTime = other.overTime;
                break;
            default:
                other.recId = o.recId;
                o = other;
                break;
            }
            update(o, orders);
            continue;
        }
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Trade WHERE RecID = ?"),
                 {chosen->first});
        orders.erase(chosen);
    }
    expectKeptAsRecounted(orders, "random writes");

    // A day of orders of the largest amount at a rate: what they received, in ten-thousandths,
    // passes 64 bits from the second order on, and 40 of them pass it forty times over; their
    // turnover at a rate above 1 is beyond the form order by order.
    for (int i = 0; i < 40; ++i) {
        Order o;
        o.tradeTime = QStringLiteral("2012-04-01 12:00:00");
        o.status = QStringLiteral("交易完成");
        o.shop = QStringLiteral("甲");
        o.style = QStringLiteral("EMS");
        o.sndTime = o.rcvTime = o.overTime = QStringLiteral("2012-04-01");
        o.shipped = o.paid = true;
        o.received = o.profit = o.postFee2 = Db::LargestCurrencyAmount;
        o.rate = 6.8123;
        insert(o, orders);
    }
    expectKeptAsRecounted(orders, "a day of the largest amounts");
    Db::exec(MainConnStr, "UPDATE zt_Trade SET Rate = 0.5, drawbackValue = 0.0001 "
                          "WHERE TradeTime = '2012-04-01 12:00:00' AND RecID % 3 = 0");
    for (auto &[id, o] : orders) {
        if (o.tradeTime == "2012-04-01 12:00:00" && id % 3 == 0) {
            o.rate = 0.5;
            o.refunded = 0.0001;
        }
    }
    expectKeptAsRecounted(orders, "their rates changed");

    // Read, the day's receipts are the exact sum, to a double's precision; its turnover, which
    // holds parts beyond the form, is none.
    Units received = 0;
    for (const auto &[key, totals] : recount(orders)) {
        if (key.starts_with("overTime|2012-04-01|"))
            received += totals.figures[Received].units;
    }
    const QSqlRecord read =
        Db::selectFirst(MainConnStr,
                        QStringLiteral("SELECT %1 AS received, %2 AS turnover FROM zt_Trade_days k "
                                       "WHERE Basis = 'overTime' AND \"Day\" = '2012-04-01'")
                            .arg(OrderDaysSum(QStringLiteral("Received")),
                                 OrderDaysSum(QStringLiteral("RateNet"))))
            .value();
    EXPECT_DOUBLE_EQ(read.value(QStringLiteral("received")).toDouble(), double(received) / 10000);
    EXPECT_TRUE(read.value(QStringLiteral("turnover")).isNull());
}

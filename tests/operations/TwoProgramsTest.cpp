/*
 * Runs two processes against one database file and checks that the result is the same as if they
 * had worked one after the other. The test fills the tables, starts this program again as a
 * helper, waits for its "READY", says "go" and then does its own share while the helper does the
 * other. Afterwards it collects the helper's count of failed calls and compares totals, row counts
 * and stock with computed figures. One test sets settling against stock-in, the other lets both
 * processes ship the same orders.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "operations/CustomerTotals.h"
#include "operations/ShipTrade.h"
#include "operations/StagingMarks.h"
#include "operations/StockPostings.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/HelperLines.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// Kelvo and Quilldesk write the same file at the same time. The helper is this test program run
// again with the environment below; it and the test itself start together on the test's "go".
namespace twoprograms_detail {

constexpr int Orders = 300;
constexpr int StockInBills = 300;
constexpr int ShippedOrders = 40;

QString platformNo(int i)
{
    // Pads to eight digits: 7 becomes PLAT00000007.
    return QStringLiteral("PLAT%1").arg(i, 8, 10, QLatin1Char('0'));
}

QString orderId(int i)
{
    // Pads to three digits: 7 becomes T007. Both processes build the same ids from the index
    // alone, so none have to be passed between them.
    return QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Each role counts the calls that failed; both must finish without one.
int settleAndReopen()
{
    int failures = 0;
    for (int i = 0; i < Orders; ++i) {
        try {
            SettleTrade(orderId(i), QStringLiteral("买家"), QStringLiteral("buyer"), 12, 10,
                        QString());
            // Every third order, 0, 3 up to 297, is opened again: 100 of the 300. The test's
            // expected totals rest on this step.
            if (i % 3 == 0)
                ReopenTrade(orderId(i), QString(), QStringLiteral("buyer"), 12, 10);
        } catch (const std::exception &e) {
            // Every failure is counted but only the first is printed, so a run of equal errors
            // doesn't flood the output.
            if (++failures == 1)
                std::cerr << "settle: " << e.what() << std::endl;
        }
    }
    return failures;
}

int postStockIn()
{
    int failures = 0;
    for (int i = 0; i < StockInBills; ++i) {
        try {
            // Number, bill, line and stock posting form one transaction, so the number is drawn
            // and used before the other process can write in between.
            Db::Transaction tx(MainConnStr);
            const QString number = GetNextDocumentNo(QStringLiteral("RKD"), true);
            const QString bill =
                AddStockInBill(number, QStringLiteral("供应商"), QString(), QStringLiteral("采购"),
                               QString(), 10, QStringLiteral("2012-03-19"), QString());
            AddStockInLine(bill, QStringLiteral("G1"), QStringLiteral("G1名"), QString(),
                           QStringLiteral("件"), 2, 5, QString(), QString());
            PostStockIn(QStringLiteral("G1"), QStringLiteral("G1名"), QString(), 2, 5, false);
            tx.commit();
        } catch (const std::exception &e) {
            if (++failures == 1)
                std::cerr << "stock-in: " << e.what() << std::endl;
        }
    }
    return failures;
}

// What the shipping confirmation does for each order: the shipment, the staging mark and the
// log row in one transaction, the last two only when this call shipped it.
int shipAll(const QString &who)
{
    int failures = 0;
    // The log row takes its user from this global, and the staging mark below starts with the same
    // name; the test later matches the two.
    CurrentOperator = who;
    for (int i = 0; i < ShippedOrders; ++i) {
        try {
            Db::Transaction tx(MainConnStr);
            // Starts at a value other than Shipped, so the mark and the log row depend on what the
            // call reports.
            ShipOutcome outcome = ShipOutcome::TradeMissing;
            ShipTradeFromStock(orderId(i), QString(), &outcome);
            if (outcome == ShipOutcome::Shipped) {
                MarkTradesShipped(platformNo(i), QStringLiteral("圆通"), who + u'-' + orderId(i));
                AddTradeLog(orderId(i), QStringLiteral("发货确认交易完成"));
            }
            tx.commit();
        } catch (const std::exception &e) {
            if (++failures == 1)
                std::cerr << "ship: " << e.what() << std::endl;
        }
    }
    return failures;
}

// Runs this executable as the second process and talks to it over its standard input and output.
// The calls must come in the order waitUntilReady, go, failures.
class Helper
{
public:
    Helper(const QString &role, const QString &dbFile)
    {
        // The helper keeps the normal environment and gets two more variables; the role is what
        // stops the helper test from skipping itself.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORBIN_TWO_ROLE", role);
        env.insert("ZORBIN_TWO_DB", dbFile);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=TwoProgramsHelperProcess.Runs"});
    }

    // ASSERT_TRUE leaves only this method, not the calling test, so the test goes on after a
    // failure here.
    void waitUntilReady() { ASSERT_TRUE(helperlines::waitForWord(m_process, m_output, "READY")); }

    void go() { ASSERT_TRUE(helperlines::say(m_process, "go")); }

    // The number of failed calls the helper reported; -1 when it did not finish.
    int failures()
    {
        // A failed check inside the helper makes its exit code nonzero, so that is reported as -1
        // too, which the test's comparison with 0 rejects.
        if (!m_process.waitForFinished(60000) || m_process.exitCode() != 0)
            return -1;
        m_output += m_process.readAllStandardOutput();
        std::cerr << m_process.readAllStandardError().toStdString();
        // The word is 9 characters long, hence at + 9. Only the first line after it is read,
        // because the test framework prints its own lines behind it: "FAILURES:0" followed by
        // those gives 0.
        const qsizetype at = m_output.indexOf("FAILURES:");
        return at < 0 ? -1 : m_output.mid(at + 9).trimmed().split('\n').first().toInt();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

double number(const QString &sql, const QVariantList &values = {})
{
    // A NULL or missing value becomes 0 here, so an expected 0 does not prove that a row exists.
    return Db::scalar(MainConnStr, sql, values).toDouble();
}

} // namespace twoprograms_detail

using namespace twoprograms_detail;

TEST(TwoProgramsHelperProcess, Runs)
{
    const QString role = qEnvironmentVariable("ZORBIN_TWO_ROLE");
    // In an ordinary run of all tests the role is unset and this test has nothing to do.
    if (role.isEmpty())
        GTEST_SKIP() << "runs as a helper of TwoProgramsTest";
    // The helper opens the file prepared by the test and sets up its own connection and clock; it
    // makes no program folder.
    Db::openConnection(MainConnStr, qEnvironmentVariable("ZORBIN_TWO_DB"));
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
    // std::endl also flushes; without that the word could stay in the buffer of the pipe while the
    // other process waits for it.
    std::cout << "READY" << std::endl;
    helperlines::nextLine(); // go
    // Any role other than "stockin" ships, with B as the operator's name.
    const int failures = role == "stockin" ? postStockIn() : shipAll(QStringLiteral("B"));
    std::cout << "FAILURES:" << failures << std::endl;
    Db::closeConnection(MainConnStr);
    Clock::unpin();
}

TEST(TwoProgramsTest, SettlingWhileTheOtherPostsStockIn)
{
    TestProgramFolder folder;
    rows::customer("buyer").add();
    rows::goods("S1").averageCost(4).stock(1000).add();
    // The average cost equals the price of every posted bill, so it must stay 5 however the 300
    // postings fall.
    rows::goods("G1").averageCost(5).stock(0).add();
    {
        // One transaction for all 300 orders, committed before the helper starts, so it finds the
        // orders complete and no write lock held.
        Db::Transaction tx(MainConnStr);
        for (int i = 0; i < Orders; ++i)
            rows::order(orderId(i))
                .customer("buyer")
                .stage("收款发货")
                .line(rows::line("S1", 1).price(10).total(10))
                .add();
        tx.commit();
    }
    Helper stockIn("stockin", folder.filePath("db23.db"));
    stockIn.waitUntilReady();
    stockIn.go();

    // The own share runs first and failures() waits afterwards; the other way round the two would
    // no longer overlap.
    EXPECT_EQ(settleAndReopen(), 0);
    EXPECT_EQ(stockIn.failures(), 0);

    // As if one had run after the other: 200 orders stay settled, every bill is in.
    const int settled = Orders - (Orders + 2) / 3;
    // (300 + 2) / 3 is 100 in whole numbers, the orders opened again, which leaves 200. The
    // customer's totals are then 10 × 200 = 2000 for goods and 12 × 200 = 2400 with postage.
    EXPECT_EQ(number("SELECT times FROM zt_Customer WHERE customerID = 'buyer'"), settled);
    EXPECT_DOUBLE_EQ(number("SELECT amount FROM zt_Customer WHERE customerID = 'buyer'"),
                     10.0 * settled);
    EXPECT_DOUBLE_EQ(
        number("SELECT amount_include_ship FROM zt_Customer WHERE customerID = 'buyer'"),
        12.0 * settled);
    EXPECT_EQ(number("SELECT count(*) FROM zt_TradeGoods WHERE bOver = 1"), settled);
    // Each line earns 10 − 4 = 6, and the sum covers all 300 orders: opening an order again leaves
    // the profit on its line.
    EXPECT_DOUBLE_EQ(number("SELECT total(Profit) FROM zt_TradeGoods"), 6.0 * Orders);

    EXPECT_DOUBLE_EQ(number("SELECT Stock FROM zt_Goods WHERE GoodsNO = 'G1'"), 2.0 * StockInBills);
    EXPECT_DOUBLE_EQ(number("SELECT Price_aver FROM zt_Goods WHERE GoodsNO = 'G1'"), 5);
    EXPECT_EQ(rows::countRows("zt_StockIN"), StockInBills);
    EXPECT_EQ(rows::countRows("zt_StockIN_Detail"), StockInBills);
    // As many different BillID values as bills, so no two bills share one.
    EXPECT_EQ(number("SELECT count(DISTINCT BillID) FROM zt_StockIN"), StockInBills);
    EXPECT_EQ(Db::scalar(MainConnStr, "PRAGMA integrity_check").toString(), "ok");
}

TEST(TwoProgramsTest, AnOrderShipsOnceWhenBothProgramsShipIt)
{
    TestProgramFolder folder;
    // One piece is reserved for each order, so OrderCount must reach exactly 0 once all have
    // shipped.
    rows::goods("S1").averageCost(4).stock(1000).orderCount(ShippedOrders).add();
    for (int i = 0; i < ShippedOrders; ++i) {
        rows::order(orderId(i))
            .stage("收款发货")
            .set("sTradeNO", platformNo(i))
            .line(rows::line("S1", 1).price(10).total(10))
            .add();
        // The staging row starts with PostStatus 1; the query at the end looks for 2.
        Db::insertRow(MainConnStr, "qv_TradeLog", {{"TradeNO", platformNo(i)}, {"PostStatus", 1}});
    }
    Helper other("ship", folder.filePath("db23.db"));
    other.waitUntilReady();
    other.go();

    EXPECT_EQ(shipAll(QStringLiteral("A")), 0);
    EXPECT_EQ(other.failures(), 0);

    EXPECT_EQ(rows::countRows("zt_StockOut"), ShippedOrders);
    // Together with the row count above this proves one shipment for each order: 40 rows and 40
    // different orders.
    EXPECT_EQ(number("SELECT count(DISTINCT TradeID) FROM zt_StockOut"), ShippedOrders);
    EXPECT_EQ(rows::countRows("zt_StockOut_Detail"), ShippedOrders);
    EXPECT_EQ(rows::countRows("zt_TradeLog"), ShippedOrders);
    // 1000 − 40 = 960; an order shipped by both processes would take its piece off twice.
    EXPECT_DOUBLE_EQ(number("SELECT Stock FROM zt_Goods WHERE GoodsNO = 'S1'"),
                     1000 - ShippedOrders);
    EXPECT_DOUBLE_EQ(number("SELECT OrderCount FROM zt_Goods WHERE GoodsNO = 'S1'"), 0);
    // Each order's staging mark was written once, by the program whose log row it has.
    const Db::Rows marks = Db::select(
        MainConnStr, "SELECT s.SndID, l.\"User\", l.TradeID FROM qv_TradeLog s "
                     "JOIN zt_Trade t ON t.sTradeNO = s.TradeNO "
                     "JOIN zt_TradeLog l ON l.TradeID = t.ID WHERE s.PostStatus = 2");
    // The join gives one row for each log row, so a second log row for an order would push the
    // count above 40.
    ASSERT_EQ(marks.size(), ShippedOrders);
    // The mark has the form "A-T007". Its first part must be the user of the log row, so mark and
    // log come from the same process.
    for (const QSqlRecord &mark : marks)
        EXPECT_EQ(mark.value(0).toString(),
                  mark.value(1).toString() + u'-' + mark.value(2).toString());

    // A later call for a shipped order changes nothing and says so.
    ShipOutcome outcome = ShipOutcome::Shipped;
    // The outcome was preset to Shipped, so AlreadyShipped can only come from this call.
    EXPECT_FALSE(ShipTradeFromStock(orderId(0), QString(), &outcome));
    EXPECT_EQ(outcome, ShipOutcome::AlreadyShipped);
    EXPECT_EQ(rows::countRows("zt_StockOut"), ShippedOrders);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

/*
 * Tests the recount of customers' totals from their completed orders and the trade summary of one
 * customer, mostly through the buttons of the customer window. The window reaches both features as
 * installed commands, so the fixture installs them before a window is opened. A button click
 * blocks while its modal dialog is open; a zero-delay timer queued beforehand therefore works the
 * dialog from inside its event loop. Results are read from zt_Customer and from the message texts
 * that folder.dialogs() collects.
 */
#include "core/AppGlobals.h"
#include "customer/Customer.h"
#include "customer/CustomerDataCalc.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerRecount.h"
#include "customer/CustomerTradeDetail.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/LayoutList.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CustomerTidyUpTest : public ::testing::Test
{
protected:
    // The commands are installed through free functions, not on a window, so the destructor takes
    // them out again before the next test. The folder member is built before this body and
    // destroyed after the destructor's, so it outlasts both.
    CustomerTidyUpTest()
    {
        InstallCustomerFileCommand(CustomerFileCommand::TidyUp, RunCustomerTidyUp);
        InstallCustomerFileCommand(CustomerFileCommand::TradeSummary, OpenCustomerTradeDetail);
    }
    ~CustomerTidyUpTest() override
    {
        UninstallCustomerFileCommand(CustomerFileCommand::TidyUp);
        UninstallCustomerFileCommand(CustomerFileCommand::TradeSummary);
    }

    // With style 0, valuePerPoint is the spending that earns one point and includePostage decides
    // whether postage counts as spending; with style 1 the goods' own points count. The row is
    // inserted first if missing, since an update of an empty table would change nothing.
    static void scoreSettings(int style, double valuePerPoint, bool includePostage)
    {
        if (Db::scalar(MainConnStr, "SELECT count(*) FROM zt_baseInfo").toInt() == 0)
            Db::exec(MainConnStr, "INSERT INTO zt_baseInfo (FX_ID) VALUES ('')");
        Db::exec(MainConnStr,
                 "UPDATE zt_baseInfo SET ScoreStyle = ?, bScore_Value = ?, bIncludePostage = ?, "
                 "bScore = 0",
                 {style, valuePerPoint, includePostage ? 1 : 0});
    }

    // The customer with three completed orders and one shipped one.
    static void shopper()
    {
        rows::customer("amy").points(3).set("amount", 1).set("LastTradeDate", "2011-01-01").add();
        // Columns are goods total, amount received, profit, and a number used for both the order
        // ID and the month. The sums are 100, 115 and 20, and the latest date is 2012-03-01.
        const double totals[][4] = {{20, 25, 5, 1}, {30, 35, 5, 2}, {50, 55, 10, 3}};
        for (const auto &t : totals)
            rows::order(QStringLiteral("T%1").arg(int(t[3])))
                .customer("amy")
                .stage("交易完成")
                .total(t[0])
                .received(t[1])
                .profit(t[2])
                .set("overTime", QStringLiteral("2012-0%1-01").arg(int(t[3])))
                .line(rows::line("G1", 2))
                .add();
        // Not completed, yet larger and later than the others: if it were counted, the amount
        // would be 1099 and the last trade date 2012-09-09.
        rows::order("T9")
            .customer("amy")
            .stage("已发货")
            .total(999)
            .received(999)
            .profit(9)
            .set("overTime", "2012-09-09")
            .line(rows::line("G1", 5))
            .add();
    }

    // `count` orders of `nickname` in `stage`, each of the goods value `total` (also its
    // turnover), `received` with postage and `profit`, written at once.
    static void manyOrders(const QString &nickname, int count, double total, double received,
                           double profit, const QString &stage = QStringLiteral("交易完成"))
    {
        Db::Transaction tx(MainConnStr);
        // The recursive query counts i from 1 to count, which must be at least 1 because the
        // starting row is produced regardless. The middle part of the ID is the number of orders
        // already stored, so repeated calls don't collide: the first order of ann is ann-0-1, that
        // of the next call ann-1-1.
        Db::exec(MainConnStr,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO zt_Trade (ID, CustomerID, TradeStatus, Total, TradeValue, RcvValue, "
                 "Profit) SELECT ? || '-' || (SELECT count(*) FROM zt_Trade) || '-' || i, ?, ?, "
                 "?, ?, ?, ? FROM n",
                 {count, nickname, nickname, stage, total, total, received, profit});
        tx.commit();
    }

    static QVariant customerValue(const QString &nickname, const QString &column)
    {
        return rows::valueOf("zt_Customer", "customerID", nickname, column);
    }

    // Runs 数据整理 with the boxes set by `tick`, closing the choice with `button`.
    static void tidyUp(TForm_Customer &file, std::function<void(TForm_CustomerDataCalc &)> tick,
                       bool confirm = true)
    {
        // Must be queued before the click below, which doesn't return until the dialog is closed.
        // By the time tidyUp returns, the recount has run and its results can be checked.
        QTimer::singleShot(0, [tick, confirm] {
            auto *dialog =
                qobject_cast<TForm_CustomerDataCalc *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no choice dialog";
                return;
            }
            tick(*dialog);
            QTest::mouseClick(confirm ? dialog->suiButton1 : dialog->suiButton2, Qt::LeftButton);
        });
        QTest::mouseClick(file.SpeedButton16, Qt::LeftButton);
    }

    static std::unique_ptr<TForm_Customer> openFile()
    {
        return testkit::openSized<TForm_Customer>(1200, 760);
    }

    TestProgramFolder folder;
};

TEST_F(CustomerTidyUpTest, ChoiceDialogDefaultsAndCancel)
{
    TForm_CustomerDataCalc dialog;
    EXPECT_EQ(dialog.windowTitle(), "整理客户数据");
    EXPECT_TRUE(dialog.suiCheckBox2->isChecked());
    EXPECT_TRUE(dialog.suiCheckBox1->isChecked());
    EXPECT_FALSE(dialog.suiCheckBox3->isChecked());
    EXPECT_FALSE(dialog.suiCheckBox4->isChecked());
    dialog.show();
    dialog.suiCheckBox3->setChecked(true);
    dialog.suiButton1Click();
    // Packs the four flags into decimal digits: 1 for times, 10 for amounts, 100 for points and
    // 1000 for the last trade date. 111 means all but the date. Cancelling afterwards must clear
    // the flags that confirming had set.
    EXPECT_EQ(dialog.RecountTimes + dialog.RecountAmounts * 10 + dialog.RecountScore * 100 +
                  dialog.RecountLastTradeDate * 1000,
              111);
    dialog.suiButton2Click();
    EXPECT_EQ(dialog.RecountTimes + dialog.RecountAmounts + dialog.RecountScore +
                  dialog.RecountLastTradeDate,
              0);
}

TEST_F(CustomerTidyUpTest, RecountsFromCompletedOrders)
{
    struct Case
    {
        int style;
        double perPoint;
        bool includePostage;
        double points;
    };
    // With 5 yuan per point, 115 with postage gives 23 points and 100 without it gives 20. A value
    // of 0 per point must give no points instead of a division by zero. The grade band starts at
    // 10 points, so that case also ends without a grade.
    const QList<Case> cases = {
        {0, 5, true, 23},
        {0, 5, false, 20},
        {0, 0, true, 0},
        // Per goods item: 2 per unit on the three completed orders' 6 units, not the shipped one.
        {1, 0, false, 12},
    };
    shopper();
    rows::goods("G1").set("nScore", 2).add();
    rows::memberGrade("银卡").band(10, 100).add();
    auto file = openFile();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        // The window is already open here, so the recount has to read the settings when it runs.
        scoreSettings(c.style, c.perPoint, c.includePostage);
        Db::exec(MainConnStr, "UPDATE zt_Customer SET times = 0, amount = 0, "
                              "amount_include_ship = 0, Profit = 0, score = 0, memberGrade = ''");
        tidyUp(*file, [](TForm_CustomerDataCalc &d) {
            d.suiCheckBox3->setChecked(true);
            d.suiCheckBox4->setChecked(true);
        });
        EXPECT_EQ(customerValue("amy", "times").toInt(), 3);
        EXPECT_EQ(customerValue("amy", "amount").toDouble(), 100);
        EXPECT_EQ(customerValue("amy", "amount_include_ship").toDouble(), 115);
        EXPECT_EQ(customerValue("amy", "Profit").toDouble(), 20);
        EXPECT_EQ(customerValue("amy", "score").toDouble(), c.points);
        EXPECT_EQ(customerValue("amy", "memberGrade").toString(), c.points > 10 ? "银卡" : "");
        EXPECT_EQ(customerValue("amy", "LastTradeDate").toString(), "2012-03-01");
    }
}

TEST_F(CustomerTidyUpTest, NothingChosenOrNoCompletedOrders)
{
    scoreSettings(0, 5, true);
    shopper();
    rows::customer("bob").set("times", 4).set("amount", 9).set("LastTradeDate", "2011-05-05").add();
    rows::order("B1").customer("bob").stage("已发货").total(10).received(10).add();
    auto file = openFile();
    // Two runs that must change nothing: one confirmed with all boxes cleared, one cancelled with
    // the default boxes still ticked.
    tidyUp(*file, [](TForm_CustomerDataCalc &d) {
        for (QCheckBox *box : {d.suiCheckBox1, d.suiCheckBox2, d.suiCheckBox3, d.suiCheckBox4})
            box->setChecked(false);
    });
    tidyUp(
        *file, [](TForm_CustomerDataCalc &) {}, false);
    EXPECT_EQ(customerValue("amy", "amount").toDouble(), 1);
    EXPECT_EQ(customerValue("amy", "score").toDouble(), 3);
    EXPECT_EQ(customerValue("bob", "times").toInt(), 4);

    tidyUp(*file, [](TForm_CustomerDataCalc &d) { d.suiCheckBox4->setChecked(true); });
    EXPECT_EQ(customerValue("bob", "times").toInt(), 0);
    EXPECT_EQ(customerValue("bob", "amount").toDouble(), 0);
    EXPECT_EQ(customerValue("bob", "Profit").toDouble(), 0);
    // Bob has no completed order, so his totals drop to 0, but there is no newer date to replace
    // the old one and it stays.
    EXPECT_EQ(customerValue("bob", "LastTradeDate").toString(), "2011-05-05");
    // Points were not chosen.
    EXPECT_EQ(customerValue("amy", "score").toDouble(), 3);
    EXPECT_EQ(customerValue("amy", "amount").toDouble(), 100);
}

TEST_F(CustomerTidyUpTest, CustomerWithTotalsNoColumnKeepsIsNamedAndLeft)
{
    // Ten of these make 922337203685475. One more order of 2 reaches the largest amount exactly,
    // and one of 2.01 goes a cent beyond it. Doubles of that size are 0.125 apart, so a sum in
    // doubles would lose the cent.
    const double tenth = 92233720368547.5;
    rows::customer("ann").add();
    manyOrders("ann", 1, 100, 110, 30);
    manyOrders("ann", 1, 50, 60, 10);
    manyOrders("ann", 1, 999, 999, 99, "已发货");
    // Each order the largest amount; together far beyond what a currency column holds.
    rows::customer("big").add();
    manyOrders("big", 10000, 922337203685477, 922337203685477, 1);
    // Exactly the largest amount, and one cent beyond it (where doubles see no difference).
    rows::customer("edge").add();
    manyOrders("edge", 10, tenth, 1, 0);
    manyOrders("edge", 1, 2, 1, 0);
    rows::customer("over").add();
    manyOrders("over", 10, tenth, 1, 0);
    manyOrders("over", 1, 2.01, 1, 0);
    // Within the range, but the stored value would show 1200000000000.0801.
    rows::customer("cents").add();
    // The exact sum is 1200000000000.08, but doubles there are about 0.00024 apart and the nearest
    // one reads .0801 at four decimals.
    manyOrders("cents", 1, 1, 1, 600000000000.0);
    manyOrders("cents", 1, 1, 1, 600000000000.08);
    rows::customer("zed").add();
    manyOrders("zed", 1, 7, 8, 1);
    // Recognizable old values: a customer that is left out must keep 99 and the ones, including
    // the order count, although its orders could be counted.
    Db::exec(MainConnStr, "UPDATE zt_Customer SET times = 99, amount = 1, amount_include_ship = 1, "
                          "Profit = 1, score = 1");
    scoreSettings(0, 0.001, false);
    auto file = openFile();

    tidyUp(*file, [](TForm_CustomerDataCalc &) {});
    // Customers left out are named in the order they were added, and one with two failing totals
    // gets a single line for both.
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"已重新统计3个客户，3个客户未重新统计：\n"
                          "客户“big”的交易额9223372036854770000超出了可记的范围，"
                          "交易额(含邮资)9223372036854770000超出了可记的范围，未重新统计\n"
                          "客户“over”的交易额922337203685477.01超出了可记的范围，未重新统计\n"
                          "客户“cents”的毛利1200000000000.08的位数太多，无法准确记下，未重新统计"});
    struct Expected
    {
        QString nickname;
        int times;
        double amount, amountIncludeShip, profit;
    };
    const QList<Expected> expected = {
        {"ann", 2, 150, 170, 40},
        {"big", 99, 1, 1, 1},
        {"edge", 11, 922337203685477, 11, 0},
        {"over", 99, 1, 1, 1},
        {"cents", 99, 1, 1, 1},
        {"zed", 1, 7, 8, 1},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.nickname.toStdString());
        EXPECT_EQ(customerValue(e.nickname, "times").toInt(), e.times);
        EXPECT_EQ(customerValue(e.nickname, "amount").toDouble(), e.amount);
        EXPECT_EQ(customerValue(e.nickname, "amount_include_ship").toDouble(), e.amountIncludeShip);
        EXPECT_EQ(customerValue(e.nickname, "Profit").toDouble(), e.profit);
    }

    // A thousand points per yuan: the largest amount earns more points than a column holds.
    folder.dialogs().clear();
    // With amounts not chosen, points come from the amount the row already holds. That is still 1
    // for big, over and cents, so they now get 1000 points each and succeed. Edge holds
    // 922337203685477, and a thousand times that doesn't fit, so its score stays 1.
    tidyUp(*file, [](TForm_CustomerDataCalc &d) {
        d.suiCheckBox1->setChecked(false);
        d.suiCheckBox3->setChecked(true);
    });
    const QString message = folder.dialogs().lastText();
    EXPECT_TRUE(message.startsWith("已重新统计5个客户，1个客户未重新统计："))
        << message.toStdString();
    EXPECT_TRUE(
        message.contains("客户“edge”的消费积分922337203685477000超出了可记的范围，未重新统计"))
        << message.toStdString();
    EXPECT_EQ(customerValue("edge", "score").toDouble(), 1);
    EXPECT_EQ(customerValue("ann", "score").toDouble(), 150000);
}

// The recounted totals are the exact sums of the orders: amounts whose ten-thousandths share a
// double with a neighbour are stored as they are, and a sum no double keeps leaves the customer
// as it was, named with the sum.
TEST_F(CustomerTidyUpTest, RecountedTotalsAreTheExactSums)
{
    rows::customer("held").add();
    manyOrders("held", 1, 1038311268169.9301, -563218430956.6563, 922337203685476.75);
    // Doubles near the first amount are about 0.00012 apart, wider than the 0.0001 added here, yet
    // the stored sum must read .9302 at four decimals.
    manyOrders("held", 1, 0.0001, 0, 0);
    rows::customer("shared").add();
    // Both amounts read correctly at four decimals, but their sum ends in .4414, where doubles are
    // 0.0078 apart: the neighbours are .4375 and .4453, so the customer is left out.
    manyOrders("shared", 1, 26101477941195.9336, 1, 0);
    manyOrders("shared", 1, 16294078359552.5078, 1, 0);
    auto file = openFile();
    tidyUp(*file, [](TForm_CustomerDataCalc &) {});
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"已重新统计1个客户，1个客户未重新统计：\n"
                          "客户“shared”的交易额42395556300748.4414的位数太多，无法准确记下，"
                          "未重新统计"});
    const auto held = [](const char *column) {
        return QString::number(customerValue("held", column).toDouble(), 'f', 4);
    };
    EXPECT_EQ(held("amount"), "1038311268169.9302");
    EXPECT_EQ(held("amount_include_ship"), "-563218430956.6563");
    EXPECT_EQ(held("Profit"), "922337203685476.7500");
    EXPECT_EQ(customerValue("shared", "times").toInt(), 0);
}

TEST_F(CustomerTidyUpTest, ManyCustomersLeftAreCountedBeyondTheFirstNamed)
{
    CustomerRecountOutcome outcome;
    outcome.recounted = 7;
    for (int i = 1; i <= 25; ++i)
        outcome.notRecounted << QStringLiteral("客户“c%1”的交易额…，未重新统计").arg(i);
    const QStringList lines = outcome.message().split('\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.first(), "已重新统计7个客户，25个客户未重新统计：");
    EXPECT_EQ(lines[20], "客户“c20”的交易额…，未重新统计");
    EXPECT_EQ(lines.last(), "……另有5个客户未重新统计");
    EXPECT_TRUE(CustomerRecountOutcome{}.message().isEmpty());
}

TEST_F(CustomerTidyUpTest, SummaryOverEveryOrder)
{
    shopper();
    rows::customer("o'neil").add();
    rows::order("T1b").customer("amy").stage("已取消").set("TradeValue", 1.5).add();
    Db::exec(MainConnStr, "UPDATE zt_Trade SET TradeValue = 10 WHERE ID <> 'T1b'");
    struct Case
    {
        QString nickname;
        QStringList lines;
    };
    // The summary counts orders in every stage, unlike the recount. Amy has five: turnover is 4 ×
    // 10 + 1.5 = 41.5, received 25 + 35 + 55 + 999 = 1114 and profit 5 + 5 + 10 + 9 = 29. The
    // cancelled order adds to the turnover alone.
    const QList<Case> cases = {
        {"amy", {"交易5笔", "营业额：41.5元", "实际收款：1114元", "毛利：29元"}},
        {"o'neil", {"交易0笔", "营业额：0元", "实际收款：0元", "毛利：0元"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomerTradeSummary(c.nickname), c.lines) << c.nickname.toStdString();

    auto file = openFile();
    QStringList shown;
    QString title;
    // Capturing the locals by reference works because the click below returns after the dialog
    // closes, so they are still alive when this runs.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TForm_CustomerTradeDetail *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        shown = dialog->Memo1->toPlainText().split('\n');
        QTest::mouseClick(dialog->suiButton1, Qt::LeftButton);
    });
    QTest::mouseClick(file->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(title, "客户业务情况统计");
    EXPECT_EQ(shown.first(), "交易0笔") << "the newest customer is selected";
}

TEST_F(CustomerTidyUpTest, SummaryShowsExactDigitsWhateverTheSize)
{
    rows::customer("near").add();
    manyOrders("near", 1, 922337203685476.5, 922337203685476.5, -0.25, "已取消");
    EXPECT_EQ(CustomerTradeSummary("near"),
              (QStringList{"交易1笔", "营业额：922337203685476.5元",
                           "实际收款：922337203685476.5元", "毛利：-0.25元"}));

    rows::customer("big").add();
    // The recount refuses totals of this size, but the summary stores nothing and must show 10000
    // × 922337203685477 in full, without an exponent. Added last, this customer is the one the
    // window selects.
    manyOrders("big", 10000, 922337203685477, 922337203685477, 1);
    auto file = openFile();
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TForm_CustomerTradeDetail *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->Memo1->toPlainText().split('\n');
        QTest::mouseClick(dialog->suiButton1, Qt::LeftButton);
    });
    QTest::mouseClick(file->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"交易10000笔", "营业额：9223372036854770000元",
                                  "实际收款：9223372036854770000元", "毛利：10000元"}));
}

} // namespace

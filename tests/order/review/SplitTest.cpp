/*
 * Exercises the splitting of one order into two at three levels: SplitModel in memory, WriteSplit
 * against the database, and the TForm_TradeSplit dialog opened from TForm_contact. The path is the
 * same throughout: load reads the source order, setMoved or a bulk move sets the quantities,
 * buildNewOrder turns them into new lines, confirmError checks the result, and toSplitOrder hands
 * it to WriteSplit. Nothing reaches the stored orders before that last step. The tests work on an
 * order with key S, and the helpers read grids and tables back as short strings, so that one
 * comparison covers every line and its order.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/review/Contact.h"
#include "order/review/SplitModel.h"
#include "order/review/SplitWriting.h"
#include "order/review/TradeSplit.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/text/TextUtil.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace splittest_detail {

// The 剩余数量 and 分拆数量 of every source line, "remaining/moved".
QStringList quantities(const SplitModel &model)
{
    // The moved text is shown as it stands, so an untouched line ends in a bare slash ("2/") and
    // differs from one set to zero ("2/0").
    QStringList shown;
    for (const SplitModel::SourceLine &line : model.lines())
        shown << line.remaining + u'/' + line.moved;
    return shown;
}

// "goods:count" of every new line.
QStringList newLines(const SplitModel &model)
{
    QStringList shown;
    for (const SplitModel::NewLine &line : model.newLines())
        shown << line.goodsNo + u':' + line.count;
    return shown;
}

// "GoodsNO count RecNO" of an order's lines by line number.
QStringList storedLines(const QString &tradeId)
{
    // Ordering by RecNO makes the list comparable as a whole: a wrong line number shows up as well
    // as a wrong count. Counts pass through generalNumber, so a stored 2 reads "2".
    QStringList shown;
    for (const QSqlRecord &row : Db::select(
             MainConnStr,
             QStringLiteral("select GoodsNO,\"Count\",RecNO from zt_TradeGoods where TradeID=? "
                            "order by RecNO"),
             {tradeId}))
        shown << row.value(0).toString() + u' ' + Text::generalNumber(row.value(1).toDouble()) +
                     u' ' + row.value(2).toString();
    return shown;
}

// The new order's key: the one order other than `sourceId`.
QString otherOrder(const QString &sourceId)
{
    // Only meaningful while exactly one other order exists: the query has no ordering, so with
    // several it would not be settled which key comes back.
    return Db::scalar(MainConnStr, QStringLiteral("select ID from zt_Trade where ID<>?"),
                      {sourceId})
        .toString();
}

// Source order S (number N1, postage 5) with lines of goods G1 (2 at 10), G2 (1 at 4).
void sourceOrder()
{
    // The stored totals have to agree with the lines, because nothing here derives them: 2 × 10 +
    // 1 × 4 = 24, and 24 + 5 postage = 29. The G1 line's place "old" differs on purpose from the
    // goods' own "A-1", so a test can tell which of the two a rewritten line took.
    rows::goods("G1").place("A-1").add();
    rows::goods("G2").place("B-2").add();
    rows::order("S")
        .number("N1")
        .customer("li")
        .customerName("李")
        .stage("确认订单")
        .shop("甲店")
        .receiver("张三")
        .address("一路")
        .phone("1301")
        .province("浙江")
        .city("杭州")
        .area("西湖区")
        .zip("310000")
        .tradeTime("2012-03-18 09:30:00")
        .remark("老客户")
        .buyerMessage("快")
        .platformNumbers("P1")
        .mark("红")
        .postage(5)
        .total(24)
        .tradeValue(29)
        .set("ChargeType", "担保交易")
        .set("sndStyle", "圆通")
        .set("RcvID", "R1")
        .set("Days", 3)
        .set("PriceSpec", "零售价")
        .set("PriceDis", 0.9)
        .line(rows::line("G1", 2).recNo(1).price(10).total(20).remark("红色").place("old"))
        .line(rows::line("G2", 1).recNo(2).price(4).total(4))
        .add();
}

// Runs `act` on the split dialog once it is up; closes it when `act` left it open.
void onSplitDialog(std::function<void(TForm_TradeSplit *)> act)
{
    // The closure keeps its own copy of act, since it runs only when the dialog appears, after
    // this function has returned. It therefore has to be called before the click that opens the
    // dialog.
    testkit::onNextDialog<TForm_TradeSplit>([act](TForm_TradeSplit &dialog) { act(&dialog); });
}

} // namespace splittest_detail

// Tests of the model alone, without a window or a write. The folder is declared before the model,
// so it is set up first and torn down last.
class SplitModelTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
    SplitModel model;
};

TEST_F(SplitModelTest, LoadsTheSourceOrder)
{
    splittest_detail::sourceOrder();
    // A failed load leaves the model usable: the same object loads S on the next line.
    EXPECT_FALSE(model.load(QStringLiteral("gone")));
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    EXPECT_EQ(model.sourceTradeNo(), "N1");
    EXPECT_EQ(model.mainNumbers, "P1");
    EXPECT_EQ(model.mainMark, "红");
    EXPECT_EQ(model.mainPostage, "5");
    EXPECT_EQ(model.mainTotal, "24");
    EXPECT_EQ(model.mainDue, "29");
    ASSERT_EQ(model.lines().size(), 2);
    const SplitModel::SourceLine &first = model.lines().first();
    EXPECT_EQ(first.count, "2");
    EXPECT_EQ(first.price, "10");
    EXPECT_EQ(first.remark, "红色");
    // Loading leaves the moved text empty rather than "0", and the whole count remains with the
    // source.
    EXPECT_EQ(splittest_detail::quantities(model), QStringList({"2/", "1/"}));
}

// Moving by stock gives each line the smaller of its count and the stock, and never less than
// zero. G3 wants 3 with 1 in stock and splits 2/1; G4 with a stock of -2 moves 0 instead of a
// negative quantity. The bundle line K9 has no goods row here and stays whole.
TEST_F(SplitModelTest, MovesGoodsInStockAndBuildsTheNewLines)
{
    rows::goods("G1").stock(5).add();
    rows::goods("G2").stock(0).add();
    rows::goods("G3").stock(1).add();
    rows::goods("G4").stock(-2).add();
    rows::order("S")
        .stage("确认订单")
        .postage(0)
        .line(rows::line("G1", 2).recNo(1).price(1))
        .line(rows::line("G2", 1).recNo(2).price(10))
        .line(rows::line("G3", 3).recNo(3).price(100))
        .line(rows::line("G4", 2).recNo(4).price(1000))
        .line(rows::line("K9", 1).recNo(5).price(7).bundle())
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    model.moveInStock();
    EXPECT_EQ(splittest_detail::quantities(model),
              QStringList({"0/2", "1/0", "2/1", "2/0", "1/0"}));
    EXPECT_EQ(model.mainTotal, "2217"); // 10 + 200 + 2000 + 7
    // Lines with a moved quantity of "0" are no error, they are just left out of the new order.
    // That leaves 2 × 1 + 1 × 100 = 102 as its total.
    EXPECT_TRUE(model.buildNewOrder().isEmpty());
    EXPECT_EQ(splittest_detail::newLines(model), QStringList({"G1:2", "G3:1"}));
    EXPECT_EQ(model.newTotal, "102");
}

// Consignment goods move with their full count, without regard to stock, and a bundle follows the
// consignment flag of its own goods row. K2 has no such row and stays.
TEST_F(SplitModelTest, MovesConsignmentGoodsWhole)
{
    rows::goods("G1").consigned().add();
    rows::goods("G2").add();
    rows::goods("K1").consigned().add();
    rows::order("S")
        .stage("确认订单")
        .line(rows::line("G1", 3).recNo(1))
        .line(rows::line("G2", 2).recNo(2))
        .line(rows::line("K1", 1).recNo(3).bundle())
        .line(rows::line("K2", 1).recNo(4).bundle())
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    // A quantity typed earlier on an ordinary line does not survive: moveConsignment sets it back,
    // which is why G2 ends as "2/0" and not "1/1".
    model.setMoved(1, QStringLiteral("1"));
    model.moveConsignment();
    EXPECT_EQ(splittest_detail::quantities(model), QStringList({"0/3", "2/0", "0/1", "1/0"}));
}

TEST_F(SplitModelTest, TypedQuantitiesAndPostagesKeepTotalsCurrent)
{
    rows::order("S")
        .stage("确认订单")
        .postage(5)
        .line(rows::line("G1", 3).recNo(1).price(12.5).discount(0.8))
        .line(rows::line("G2", 1).recNo(2).price(4))
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    // The discount factor belongs in the amount: 3 × 12.5 × 0.8 = 30, plus 4 for G2.
    EXPECT_EQ(model.mainTotal, "34");
    struct Case
    {
        int row;
        QString typed;
        QString remaining;
        QString total;
    };
    // Each row replaces the previous entry, so remaining is worked out from the line's full count
    // and not from the last remainder. Empty or unreadable text counts as nothing moved. Fractions
    // are accepted: 2.5 × 10 + 4 = 29.
    const Case cases[] = {
        {0, "1", "2", "24"},
        {0, "", "3", "34"},
        {0, "abc", "3", "34"},
        {0, "0.5", "2.5", "29"},
    };
    for (const Case &c : cases) {
        model.setMoved(c.row, c.typed);
        EXPECT_EQ(model.lines().at(c.row).remaining, c.remaining) << c.typed.toStdString();
        EXPECT_EQ(model.mainTotal, c.total) << c.typed.toStdString();
    }
    // The last case left a total of 29, so a postage of 6 makes 35 due. An emptied postage counts
    // as zero.
    model.setMainPostage(QStringLiteral("6"));
    EXPECT_EQ(model.mainDue, "35");
    model.setMainPostage(QStringLiteral(""));
    EXPECT_EQ(model.mainDue, "29");

    model.setMoved(0, QStringLiteral("2"));
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    // Two pieces at 12.5 × 0.8 make 20. With no postage entered for the new order, its due equals
    // its total.
    const SplitModel::NewLine &created = model.newLines().first();
    EXPECT_EQ(created.amount, "20");
    EXPECT_TRUE(created.remark.isEmpty());
    EXPECT_EQ(model.newTotal, "20");
    EXPECT_EQ(model.newDue, "20");
    model.setNewPostage(QStringLiteral("3.5"));
    EXPECT_EQ(model.newDue, "23.5");
}

// Each build starts from the current quantities instead of adding to the lines built before.
// Without that, the second build would still hold G1 or list G3 twice.
TEST_F(SplitModelTest, BuildCopiesOnlyMovedLinesAndBuildsAfresh)
{
    rows::order("S")
        .stage("确认订单")
        .mark("蓝")
        .line(rows::line("G1", 3).recNo(1).remark("备"))
        .line(rows::line("G2", 2).recNo(2))
        .line(rows::line("G3", 2).recNo(3))
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    model.setMoved(0, QStringLiteral("1"));
    model.setMoved(1, QStringLiteral("0"));
    model.setMoved(2, QStringLiteral("2"));
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    EXPECT_EQ(splittest_detail::newLines(model), QStringList({"G1:1", "G3:2"}));
    // The new order starts out with the source's mark.
    EXPECT_EQ(model.newMark, "蓝");
    model.setMoved(0, QString());
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    EXPECT_EQ(splittest_detail::newLines(model), QStringList({"G3:2"}));

    // A quantity that is no number makes the build fail with a message naming the row counted from
    // 1, so index 1 reads as row 2. The lines of the last good build stay as they were.
    model.setMoved(1, QStringLiteral("x"));
    EXPECT_EQ(model.buildNewOrder(), "第2行货品“G2品名”的分拆数量不是正确的数字！");
    EXPECT_EQ(splittest_detail::newLines(model), QStringList({"G3:2"}));
}

// Discarding takes back quantities and lines but keeps what was typed for the new order as a
// whole. Its postage of 4 is still due on a total of 0, and its numbers stay. The source returns
// to 3 × 2 + 2 × 3 = 12.
TEST_F(SplitModelTest, DiscardRestoresEveryLine)
{
    rows::order("S")
        .stage("确认订单")
        .postage(5)
        .line(rows::line("G1", 3).recNo(1).price(2))
        .line(rows::line("G2", 2).recNo(2).price(3))
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    model.setMoved(0, QStringLiteral("3"));
    model.setMoved(1, QStringLiteral("1"));
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    model.setNewPostage(QStringLiteral("4"));
    model.newNumbers = QStringLiteral("P9");
    model.discardNewOrder();
    EXPECT_EQ(splittest_detail::quantities(model), QStringList({"3/", "2/"}));
    EXPECT_TRUE(model.newLines().isEmpty());
    EXPECT_EQ(model.newTotal, "0");
    EXPECT_EQ(model.newDue, "4");
    EXPECT_EQ(model.mainTotal, "12");
    EXPECT_EQ(model.newNumbers, "P9");
}

TEST_F(SplitModelTest, ConfirmationRefusals)
{
    rows::order("S")
        .stage("确认订单")
        .postage(5)
        .line(rows::line("G1", 3).recNo(1).name("杯子"))
        .line(rows::line("G2", 2).recNo(2).name("盘子"))
        .add();
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    // Confirming needs a build first; loading an order is not enough.
    EXPECT_EQ(model.confirmError(), "没有新订单，操作被取消！");
    model.setMoved(0, QStringLiteral("1"));
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    EXPECT_TRUE(model.confirmError().isEmpty());
    // A new postage nobody entered reads "0" here, so it passes the number check that refuses "x"
    // below.
    EXPECT_EQ(model.newPostage, "0");

    struct Case
    {
        std::function<void(SplitModel &)> change;
        QString error;
    };
    // These changes come after the build and without a new one, so confirmError has to look at the
    // current quantities again and not rely on the build's check. Both ends of the range are
    // covered, with 3 above G2's count of 2 and -1 below zero. Text that is no number gets the
    // range message here, unlike in buildNewOrder.
    const Case cases[] = {
        {[](SplitModel &m) { m.setMoved(1, QStringLiteral("3")); },
         "第2行货品“盘子”的分拆数量应在0到2之间！"},
        {[](SplitModel &m) { m.setMoved(1, QStringLiteral("-1")); },
         "第2行货品“盘子”的分拆数量应在0到2之间！"},
        {[](SplitModel &m) { m.setMoved(0, QStringLiteral("一")); },
         "第1行货品“杯子”的分拆数量应在0到3之间！"},
        {[](SplitModel &m) { m.setMainPostage(QStringLiteral("5元")); },
         "主订单的应收邮资不是正确的数字！"},
        {[](SplitModel &m) { m.setNewPostage(QStringLiteral("x")); },
         "新订单的应收邮资不是正确的数字！"},
        {[](SplitModel &m) { m.newTotal = QStringLiteral("?"); },
         "新订单的货款合计不是正确的数字！"},
    };
    for (const Case &c : cases) {
        // Every case changes its own copy. On a shared model the first refusal would remain and
        // hide the later ones.
        SplitModel changed = model;
        c.change(changed);
        EXPECT_EQ(changed.confirmError(), c.error);
    }
}

TEST_F(SplitModelTest, MarkNamesLeaveOutEmptyOnes)
{
    // Clears every name first, then fills the first and the last row, so the blanks lie between
    // two names. This needs at least two rows in the table: with one, the second update would
    // overwrite the first.
    Db::exec(MainConnStr, "update zt_TradeFlag set sFlag=''");
    Db::exec(MainConnStr, "update zt_TradeFlag set sFlag='加急' where rowid=(select min(rowid) "
                          "from zt_TradeFlag)");
    Db::exec(MainConnStr, "update zt_TradeFlag set sFlag='缺货' where rowid=(select max(rowid) "
                          "from zt_TradeFlag)");
    EXPECT_EQ(SplitModel::markNames(), QStringList({"加急", "缺货"}));
}

// Tests of what WriteSplit leaves in the database. Each test sets up order S itself, and split
// then takes it through the model the way a user would.
class SplitWritingTest : public ::testing::Test
{
protected:
    // Moves `moved` of each source line (in line order) and writes the split.
    QString split(const QStringList &moved, const QString &newNumbers = QString(),
                  const QString &newPostage = QString())
    {
        // A fresh model is loaded on every call, so it sees whatever the test changed in the
        // database beforehand. The checks are EXPECT and not ASSERT because a gtest ASSERT returns
        // without a value and cannot be used in a function returning QString.
        SplitModel model;
        EXPECT_TRUE(model.load(QStringLiteral("S")));
        // A list shorter than the order leaves the remaining lines untouched.
        for (int row = 0; row < moved.size(); ++row)
            model.setMoved(row, moved.at(row));
        EXPECT_TRUE(model.buildNewOrder().isEmpty());
        model.newNumbers = newNumbers;
        model.mainNumbers = QStringLiteral("P1-kept");
        model.setNewPostage(newPostage);
        // Set after the build, which leaves the source's mark in this field. The blanks around it
        // are there to show that the stored mark is trimmed.
        model.newMark = QStringLiteral("  绿 ");
        EXPECT_TRUE(model.confirmError().isEmpty());
        return WriteSplit(model.toSplitOrder()).newTradeNo;
    }

    TestProgramFolder folder;
};

TEST_F(SplitWritingTest, WritesTheNewOrderAndRewritesTheSource)
{
    using namespace splittest_detail;
    sourceOrder();
    // Changed after the order was made, so "A-9" in a line written later can only come from the
    // goods row, not from the old line.
    Db::exec(MainConnStr, "update zt_Goods set Stock_Place='A-9' where GoodsNO='G1'");
    const QString number = split({"1", ""}, QStringLiteral("P2"), QStringLiteral("2"));
    EXPECT_EQ(number, "JY-120319-001");
    const QString newId = otherOrder(QStringLiteral("S"));
    // The key begins with the order number but is longer, so key and number are not
    // interchangeable in queries.
    EXPECT_TRUE(newId.startsWith(number));
    EXPECT_GT(newId.size(), number.size());

    const QSqlRecord created = rows::record("zt_Trade", "ID", newId);
    EXPECT_EQ(created.value("TradeNO").toString(), number);
    EXPECT_EQ(created.value("sTradeNO").toString(), "P2");
    // These columns are carried over unchanged. Comparing the two rows would also pass if the
    // split had altered both alike, hence the literal check of TradeStatus after the loop.
    for (const char *column :
         {"CustomerID", "CustomerName", "CustomerNeeds", "SndTo",      "province",
          "City",       "Area",         "Adr",           "Zip",        "phone",
          "TradeTime",  "TradeStatus",  "Shop",          "ChargeType", "sndStyle",
          "PriceSpec",  "PriceDis",     "RcvID",         "Remark",     "Days"})
        EXPECT_EQ(created.value(column), rows::orderValue("S", column)) << column;
    EXPECT_EQ(created.value("TradeStatus").toString(), "确认订单");
    // One of the two G1 pieces moved: 1 × 10 = 10, and with the new postage of 2 the order is
    // worth 12.
    EXPECT_EQ(created.value("Total").toDouble(), 10);
    EXPECT_EQ(created.value("PostFee").toDouble(), 2);
    EXPECT_EQ(created.value("TradeValue").toDouble(), 12);
    EXPECT_EQ(created.value("GoodsList").toString(), "G1品名(1)");
    EXPECT_EQ(created.value("flag").toString(), "绿");
    EXPECT_EQ(created.value("RcvValue").toDouble(), 0);
    EXPECT_EQ(created.value("regTime").toString(), "2012-03-19 10:00:00");
    EXPECT_EQ(storedLines(newId), QStringList({"G1 1 1"}));
    const QSqlRecord newLine = rows::record("zt_TradeGoods", "TradeID", newId);
    EXPECT_EQ(newLine.value("Stock_Place").toString(), "A-9");
    EXPECT_EQ(newLine.value("Total").toDouble(), 10);
    // The line remark stays with the source line and is not copied to the new one.
    EXPECT_TRUE(newLine.value("Remark").toString().isEmpty());
    EXPECT_EQ(rows::tradeLog(newId), QStringList({"分拆自订单：N1"}));

    const QSqlRecord source = rows::record("zt_Trade", "ID", "S");
    // One G1 and one G2 remain: 10 + 4 = 14, plus the unchanged postage of 5 makes 19.
    EXPECT_EQ(source.value("Total").toDouble(), 14);
    EXPECT_EQ(source.value("PostFee").toDouble(), 5);
    EXPECT_EQ(source.value("TradeValue").toDouble(), 19);
    EXPECT_EQ(source.value("GoodsList").toString(), "G1品名(1) G2品名(1)");
    EXPECT_EQ(source.value("sTradeNO").toString(), "P1-kept");
    EXPECT_EQ(source.value("flag").toString(), "红");
    EXPECT_EQ(source.value("Remark").toString(), "老客户");
    EXPECT_EQ(storedLines("S"), QStringList({"G1 1 1", "G2 1 2"}));
    // Two lines belong to S by now; the values expected below are those of the G1 line.
    const QSqlRecord kept = rows::record("zt_TradeGoods", "TradeID", "S");
    EXPECT_EQ(kept.value("Remark").toString(), "红色");
    EXPECT_EQ(kept.value("Stock_Place").toString(), "A-9");
    EXPECT_EQ(kept.value("Total").toDouble(), 10);
    EXPECT_EQ(rows::tradeLog("S"), QStringList({"被分拆订单：" + number}));
}

// The source order keeps the discount its platform granted (24 + 5 - 3 before the split, 14 +
// 5 - 3 after); the new order was granted none.
TEST_F(SplitWritingTest, TheSourceKeepsThePlatformDiscount)
{
    using namespace splittest_detail;
    sourceOrder();
    Db::exec(MainConnStr, "update zt_Trade set favourableMoney=3, TradeValue=26 where ID='S'");
    // This model only shows the due amount before and after a move and is never written. The split
    // call further down loads its own.
    SplitModel model;
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    EXPECT_EQ(model.mainDue, "26");
    model.setMoved(0, QStringLiteral("1"));
    EXPECT_EQ(model.mainDue, "16");

    split({"1", ""}, QString(), QStringLiteral("2"));
    const QSqlRecord source = rows::record("zt_Trade", "ID", "S");
    EXPECT_EQ(source.value("TradeValue").toDouble(), 16);
    EXPECT_EQ(source.value("favourableMoney").toDouble(), 3);
    const QSqlRecord created = rows::record("zt_Trade", "ID", otherOrder(QStringLiteral("S")));
    // The new order is worth 10 + 2 = 12, with nothing taken off for the source's discount.
    EXPECT_EQ(created.value("TradeValue").toDouble(), 12);
    EXPECT_EQ(created.value("favourableMoney").toDouble(), 0);
}

// An order with no lines left is kept rather than deleted, with its stage unchanged. Its postage
// still stands, so 0 + 5 = 5 is due.
TEST_F(SplitWritingTest, MovingEveryLineEmptiesTheSource)
{
    using namespace splittest_detail;
    sourceOrder();
    split({"2", "1"});
    const QString newId = otherOrder(QStringLiteral("S"));
    EXPECT_EQ(storedLines(newId), QStringList({"G1 2 1", "G2 1 2"}));
    // Numbers and postage were passed as null strings and end up as empty text and zero.
    EXPECT_EQ(rows::orderValue(newId, "sTradeNO").toString(), "");
    EXPECT_EQ(rows::orderValue(newId, "PostFee").toDouble(), 0);
    const QSqlRecord source = rows::record("zt_Trade", "ID", "S");
    EXPECT_TRUE(storedLines("S").isEmpty());
    EXPECT_EQ(source.value("GoodsList").toString(), "");
    EXPECT_EQ(source.value("Total").toDouble(), 0);
    EXPECT_EQ(source.value("TradeValue").toDouble(), 5);
    EXPECT_EQ(source.value("TradeStatus").toString(), "确认订单");
}

// A bundle is split by its own count and is not broken up into its parts: one K1 goes, one stays,
// and no G1 or G2 line appears on either side. The bundle and gift flags travel with the line.
TEST_F(SplitWritingTest, BundleLineMovesAsOneLine)
{
    rows::bundle("K1").part("G1", 2).part("G2", 1).add();
    rows::order("S")
        .stage("确认订单")
        .line(rows::line("K1", 2).recNo(1).bundle().price(30))
        .line(rows::line("G3", 1).recNo(2).gift())
        .add();
    split({"1", "1"});
    const QString newId = splittest_detail::otherOrder(QStringLiteral("S"));
    EXPECT_EQ(splittest_detail::storedLines(newId), QStringList({"K1 1 1", "G3 1 2"}));
    const Db::Rows lines = Db::select(
        MainConnStr, "select bFitGoods,bGift from zt_TradeGoods where TradeID=? order by RecNO",
        {newId});
    EXPECT_EQ(lines.at(0).value(0).toInt(), 1);
    EXPECT_EQ(lines.at(0).value(1).toInt(), 0);
    EXPECT_EQ(lines.at(1).value(0).toInt(), 0);
    EXPECT_EQ(lines.at(1).value(1).toInt(), 1);
    EXPECT_EQ(splittest_detail::storedLines("S"), QStringList({"K1 1 1"}));
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", "S", "bFitGoods").toInt(), 1);
}

TEST_F(SplitWritingTest, LongGoodsListIsCutWithoutSplittingACharacter)
{
    // Entries of 11 bytes and a blank: byte 77 falls inside the seventh entry's "品".
    rows::Order order = rows::order("S");
    order.stage("确认订单");
    for (int i = 0; i < 9; ++i)
        order.line(rows::line(QStringLiteral("G%1").arg(i), 1).recNo(i + 1).name("货品名称"));
    order.add();
    // Moves the first of nine lines. The eight that stay would need 8 × 11 + 7 = 95 bytes, so the
    // source's list has to be cut.
    split({"1"});
    const QString list = rows::orderValue(QStringLiteral("S"), "GoodsList").toString();
    QStringList whole;
    for (int i = 0; i < 6; ++i)
        whole << QStringLiteral("货品名称(1)");
    EXPECT_EQ(list, whole.join(u' ') + QStringLiteral(" 货品..."));
    // In GBK a Chinese character takes two bytes: six entries with their blanks fill 72, "货品"
    // brings that to 76, and the three dots to 79. The next character would have taken bytes 77
    // and 78.
    EXPECT_EQ(Text::gbkLength(list), 79);
}

TEST_F(SplitWritingTest, FailureAfterSourceLinesDeletedLeavesBothOrdersNumberUsed)
{
    using namespace splittest_detail;
    sourceOrder();
    // The trigger fires only for lines inserted under S, so the new order's own lines go in and
    // the failure comes when the source's remaining lines are written back.
    Db::exec(MainConnStr, "create trigger fail_split before insert on zt_TradeGoods "
                          "when new.TradeID='S' begin select raise(abort, 'injected'); end");
    EXPECT_THROW(split({"1", ""}), Db::SqlError);
    // The rows go back as one unit: no new order, no log entry, and the source's lines and total
    // as before.
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    EXPECT_EQ(storedLines("S"), QStringList({"G1 2 1", "G2 1 2"}));
    EXPECT_EQ(rows::orderValue("S", "Total").toDouble(), 24);
    EXPECT_TRUE(rows::tradeLog("S").isEmpty());
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 0);
    // The number is not given back with the rows. 001 was used by the failed split, so 002 comes
    // next.
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");
}

TEST_F(SplitWritingTest, VanishedSourceGetsNoNewOrder)
{
    splittest_detail::sourceOrder();
    SplitModel model;
    ASSERT_TRUE(model.load(QStringLiteral("S")));
    model.setMoved(0, QStringLiteral("1"));
    ASSERT_TRUE(model.buildNewOrder().isEmpty());
    ASSERT_TRUE(model.confirmError().isEmpty());
    // Only the order row goes, after the model has passed its own checks, so WriteSplit has to
    // notice the loss itself. It reports this through the outcome and does not throw.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='S'");
    const SplitOutcome outcome = WriteSplit(model.toSplitOrder());
    EXPECT_FALSE(outcome.written());
    EXPECT_EQ(outcome.message, "该订单不存在，操作失败！");
    EXPECT_EQ(rows::countRows("zt_Trade"), 0);
    // The lines of S are still there because the refusal comes without touching them. The document
    // number is used up all the same.
    EXPECT_EQ(splittest_detail::storedLines("S"), QStringList({"G1 2 1", "G2 1 2"}));
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");
}

// Tests of the split through the real windows: an order is ticked in TForm_contact, suiButton3
// opens the dialog, and the database and the list are looked at after it has closed.
class SplitWindowTest : public review_test::ReviewWindowTest<>
{
};

TEST_F(SplitWindowTest, TypedSplitWritesBothOrdersAndReloads)
{
    using namespace splittest_detail;
    sourceOrder();
    TForm_contact window;
    window.show();
    ASSERT_EQ(window.ListView2->rows()->rowCount(), 1);
    window.ListView2->rows()->setTicked(0, true);
    // Has to be in place before suiButton3 is clicked, as the lambda runs while that click is
    // being handled. A failed ASSERT inside leaves only the lambda, not the test.
    onSplitDialog([](TForm_TradeSplit *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "订单拆分");
        EXPECT_EQ(dialog->SourceTradeNO, "N1");
        EXPECT_EQ(dialog->suiEdit4->text(), "P1");
        EXPECT_EQ(dialog->suiEdit14->text(), "5");
        EXPECT_EQ(dialog->suiEdit15->text(), "29");
        QTableWidget *grid = dialog->StringGrid1;
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 1)->text(), "G1");
        EXPECT_EQ(grid->item(0, 12)->text(), "2");
        EXPECT_FALSE(grid->item(0, 12)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(grid->item(0, 13)->flags() & Qt::ItemIsEditable);
        // Type 1 into 分拆数量 of the first line.
        // The editor opens as the cell becomes current.
        grid->setCurrentCell(0, TForm_TradeSplit::SourceMovedColumn);
        // Qt makes a cell's editor a child of the table's viewport, and it exists only while the
        // cell is being edited, so it is looked up after the cell has become current.
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits the text through a queued call when Return is pressed.
        // Without this the model would not have the 1 yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->item(0, TForm_TradeSplit::SourceRemainingColumn)->text(), "1");
        // The source keeps 1 × 10 + 4 = 14, and 19 with its postage of 5.
        EXPECT_EQ(dialog->suiEdit13->text(), "14");
        EXPECT_EQ(dialog->suiEdit15->text(), "19");
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        ASSERT_EQ(dialog->StringGrid2->rowCount(), 1);
        EXPECT_EQ(dialog->StringGrid2->item(0, TForm_TradeSplit::NewAmountColumn)->text(), "10");
        EXPECT_EQ(dialog->suiComboBox2->currentText(), "红");
        // Edited in the grid after the build; the stored remark checked at the end shows that the
        // text gets from the cell into the written line.
        dialog->StringGrid2->item(0, TForm_TradeSplit::NewRemarkColumn)->setText("先发");
        QTest::keyClicks(dialog->suiEdit2, QStringLiteral("3"));
        EXPECT_EQ(dialog->suiEdit3->text(), "13");
        QTest::keyClicks(dialog->suiEdit5, QStringLiteral("P2"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(dialog->Done);
    });
    QTest::mouseClick(window.suiButton3, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"拆分完成！"}));
    // A second row and the lost tick show that the list was read again after the split.
    EXPECT_EQ(window.ListView2->rows()->rowCount(), 2);
    EXPECT_FALSE(window.ListView2->rows()->isTicked(0));
    const QString newId = otherOrder(QStringLiteral("S"));
    EXPECT_EQ(rows::orderValue(newId, "TradeValue").toDouble(), 13);
    EXPECT_EQ(rows::orderValue(newId, "sTradeNO").toString(), "P2");
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", newId, "Remark").toString(), "先发");
    EXPECT_EQ(storedLines("S"), QStringList({"G1 1 1", "G2 1 2"}));
    EXPECT_EQ(rows::orderValue("S", "TradeValue").toDouble(), 19);
}

// Both grids show every column, a count up to 9999, a price up to 9999.99, a discount factor
// and an amount up to 99999.99 whole, in a dialog that fits the smallest screen.
TEST_F(SplitWindowTest, BothGridsShowSaleFiguresWhole)
{
    TForm_TradeSplit dialog;
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_LE(dialog.frameGeometry().width(), 1366);
    const QList<std::pair<int, QString>> figures = {
        {5, "9999"}, {6, "9999.99"}, {7, "0.95"}, {8, "99999.99"}};
    const QList<std::pair<int, QString>> counts = {{TForm_TradeSplit::SourceRemainingColumn, "9999"},
                                                   {TForm_TradeSplit::SourceMovedColumn, "9999"}};
    for (QTableWidget *grid : {dialog.StringGrid1, dialog.StringGrid2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // A scroll range of zero means that no column lies outside the visible part.
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        // Only the source grid has the remaining and moved columns, so their figures are added for
        // that grid alone.
        const auto shown = grid == dialog.StringGrid1 ? figures + counts : figures;
        // Cells of no loaded order: the dialog's handlers are kept out.
        const QSignalBlocker quiet(grid);
        grid->setRowCount(1);
        for (const auto &[column, text] : shown)
            grid->setItem(0, column, new QTableWidgetItem(text));
        // Compares what is actually painted, not the item's text: a column too narrow would draw
        // the figure shortened, while the item would still hold it whole.
        const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(grid->viewport());
        for (const auto &[column, text] : shown)
            EXPECT_EQ(testkit::TextIn(painted, grid->visualRect(grid->model()->index(0, column))),
                      text);
    }
}

TEST_F(SplitWindowTest, DialogStaysOpenOnRefusalsAndCancelReloadsNothing)
{
    using namespace splittest_detail;
    sourceOrder();
    TForm_contact window;
    window.show();
    window.ListView2->rows()->setTicked(0, true);
    onSplitDialog([this](TForm_TradeSplit *dialog) {
        // Confirming before any build is refused, and the dialog stays up for the next steps.
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(folder.dialogs().lastText(), "没有新订单，操作被取消！");
        dialog->StringGrid1->item(1, TForm_TradeSplit::SourceMovedColumn)->setText("1");
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        // Changed after a valid build and not built again, so the refusal must come from the check
        // on confirming. G2 has a count of 1, hence the range 0 to 1.
        dialog->StringGrid1->item(1, TForm_TradeSplit::SourceMovedColumn)->setText("4");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(folder.dialogs().lastText(), "第2行货品“G2品名”的分拆数量应在0到1之间！");
        // 作废新订单 restores every line.
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(dialog->StringGrid2->rowCount(), 0);
        EXPECT_EQ(dialog->StringGrid1->item(1, TForm_TradeSplit::SourceRemainingColumn)->text(),
                  "1");
        EXPECT_EQ(dialog->StringGrid1->item(1, TForm_TradeSplit::SourceMovedColumn)->text(), "");
        EXPECT_EQ(dialog->suiEdit1->text(), "0");
        EXPECT_EQ(dialog->suiEdit3->text(), "0");
        // The mark list is read once.
        dialog->suiComboBox1DropDown();
        const int marks = dialog->suiComboBox1->count();
        // Opening the list a second time must not append the names again or lose the selected
        // mark.
        dialog->suiComboBox1DropDown();
        EXPECT_EQ(dialog->suiComboBox1->count(), marks);
        EXPECT_EQ(dialog->suiComboBox1->currentText(), "红");
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        EXPECT_FALSE(dialog->Done);
    });
    QTest::mouseClick(window.suiButton3, Qt::LeftButton);
    // The tick is still set because the list was not read again. After a finished split it is
    // gone.
    EXPECT_TRUE(window.ListView2->rows()->isTicked(0));
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    EXPECT_EQ(storedLines("S"), QStringList({"G1 2 1", "G2 1 2"}));
}

TEST_F(SplitWindowTest, OpeningNeedsAnOrderOfTheStage)
{
    TForm_contact window;
    window.show();
    // With no order in the list the button does nothing, not even show a message.
    window.suiButton3Click();
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    rows::order("S").stage("确认订单").add();
    window.Label7Click();
    // Nothing is ticked, so the button works on the current row.
    ASSERT_EQ(window.ListView2->currentKey(), "S");
    // Changes the stage behind the window's back. The list still shows S, so the refusal proves
    // that the order is looked up again on opening. No onSplitDialog is set up, since no dialog
    // may appear.
    Db::exec(MainConnStr, "update zt_Trade set TradeStatus='收款发货'");
    QTest::mouseClick(window.suiButton3, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"该订单不存在，操作失败！"}));
}

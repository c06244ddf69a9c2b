/*
 * Checks the deletion of a single goods by its record id, the message for each outcome, and the
 * commands that delete or move the goods of a class node. A single deletion is refused for stock
 * or an open order, and the outcome is an enum value that a separate function turns into text.
 * Several rows may share a goods number, so the id picks the row, whereas pictures and order lines
 * are tied to the number. The class commands work on class paths and do not look at stock.
 */
#include "core/AppGlobals.h"
#include "goods/GoodsDeletion.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class GoodsDeletionTest : public ::testing::Test
{
protected:
    static QStringList goodsNumbers() { return rows::keysFound("zt_Goods", "GoodsNO", {}); }

    static QStringList goodsClasses() { return rows::goodsColumn("Class"); }

    static qint64 picturesOf(const QString &goodsNo)
    {
        return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Pic_Path WHERE GoodsNO = ?",
                          {goodsNo})
            .toLongLong();
    }

    TestProgramFolder folder;
};

TEST_F(GoodsDeletionTest, StockAndOpenOrdersDecide)
{
    // The limit is a stock of one: 0.5, -2 and a missing value let the goods go, 1 does not.
    // Switching stock management off lifts the order check but not the stock check, as the two
    // cases with true show. Of the order stages, 确认订单 and 收款发货 block, while 确认完成 and 登记订单 do not.
    const struct
    {
        const char *what;
        QVariant stock;    // invalid: no stock stored
        const char *stage; // of an order holding the goods; empty: none
        bool closeStock;   // stock management switched off
        GoodsDeletion result;
    } cases[] = {
        {"no stock", 0, "", false, GoodsDeletion::Deleted},
        {"stock below one", 0.5, "", false, GoodsDeletion::Deleted},
        {"negative stock", -2, "", false, GoodsDeletion::Deleted},
        {"stock never stored", QVariant(), "", false, GoodsDeletion::Deleted},
        {"stock of one", 1, "", false, GoodsDeletion::InStock},
        {"stock even with stock off", 3, "", true, GoodsDeletion::InStock},
        {"confirmed order", 0, "确认订单", false, GoodsDeletion::InOpenOrder},
        {"paid order to ship", 0, "收款发货", false, GoodsDeletion::InOpenOrder},
        {"open order, stock off", 0, "确认订单", true, GoodsDeletion::Deleted},
        {"completed order", 0, "确认完成", false, GoodsDeletion::Deleted},
        {"registered order", 0, "登记订单", false, GoodsDeletion::Deleted},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A number of its own for each case keeps goods and orders left by earlier cases out of
        // the result.
        const QString number = QString("G%1").arg(++n);
        auto goods = rows::goods(number);
        if (c.stock.isValid())
            goods.set("Stock", c.stock);
        else
            goods.without("Stock");
        const qint64 recId = goods.add();
        rows::picture(number, number + ".png");
        if (*c.stage)
            rows::order("JY" + number)
                .stage(QString::fromUtf8(c.stage))
                .line(rows::line(number, 1))
                .add();
        BaseSettings.bCloseStock = c.closeStock;

        EXPECT_EQ(DeleteGoodsByNo(recId), c.result) << c.what;
        const bool deleted = c.result == GoodsDeletion::Deleted;
        EXPECT_EQ(goodsNumbers().contains(number), !deleted) << c.what;
        EXPECT_EQ(picturesOf(number), deleted ? 0 : 1) << c.what;
    }
    EXPECT_EQ(DeleteGoodsByNo(99999), GoodsDeletion::Missing);
    // Five cases have an order with one line each. Three of them lost their goods, yet the lines
    // are still counted.
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 5) << "order lines are left as they are";
}

TEST_F(GoodsDeletionTest, DeletesTheRowOfTheListNotItsNamesakes)
{
    // Only this row has no stock. Were the row chosen by number, the namesakes with 3 and 2 in
    // stock would be refused or lost; the check on the stock of 3 confirms which one went.
    const qint64 empty = rows::goods("Q5").stock(0).add();
    rows::goods("Q5").stock(3).add();
    rows::goods("q5").stock(2).add(); // the same number to the database
    rows::picture("Q5", "q5.png");
    EXPECT_EQ(DeleteGoodsByNo(empty), GoodsDeletion::Deleted);
    EXPECT_EQ(goodsNumbers(), (QStringList{"Q5", "q5"}));
    EXPECT_EQ(rows::goodsValue("Q5", "Stock").toDouble(), 3);
    EXPECT_EQ(picturesOf("Q5"), 1) << "the goods left keep their picture";

    // The last goods of a number takes its pictures along; the number is bound as it stands.
    const qint64 quoted = rows::goods("A'1").add();
    rows::picture("A'1", "a.png");
    // In a LIKE pattern the underscore stands for one arbitrary character, so A_1 would match A'1.
    // It must not pass for a namesake, or the pictures of A'1 would be kept.
    rows::goods("A_1").stock(5).add();
    EXPECT_EQ(DeleteGoodsByNo(quoted), GoodsDeletion::Deleted);
    EXPECT_EQ(picturesOf("A'1"), 0);
    EXPECT_EQ(goodsNumbers(), (QStringList{"Q5", "q5", "A_1"}));

    // A goods without a number skips the order check, and keeps the pictures without one.
    const qint64 nameless = rows::goods("").add();
    rows::picture("", "none.png");
    rows::order("JY0").stage("确认订单").line(rows::line("", 1)).add();
    EXPECT_EQ(DeleteGoodsByNo(nameless), GoodsDeletion::Deleted);
    EXPECT_EQ(picturesOf(""), 1);
}

TEST_F(GoodsDeletionTest, MessagesNameTheGoods)
{
    const struct
    {
        GoodsDeletion result;
        const char *message;
    } cases[] = {
        {GoodsDeletion::Deleted, ""},
        {GoodsDeletion::Missing, "G1：货品不存在，删除失败！"},
        {GoodsDeletion::InStock, "G1：库存不为零，不能删除！"},
        {GoodsDeletion::InOpenOrder, "G1:尚在销售中，不能删除！"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GoodsDeletionMessage("G1", c.result), QString::fromUtf8(c.message));
}

TEST_F(GoodsDeletionTest, ClassCommandsWorkOnTheNodesGoods)
{
    // The table is rebuilt before each deletion, as each one empties part of it. The names are
    // near misses: 运动袜 begins like 运动, 50%_折 read as a pattern would also match 50a_折, and 鞋'
    // carries a quote. U1 has an empty class and U2 none stored, and both count as unclassified.
    const auto fill = [] {
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        rows::goods("B").className("鞋>>运动").stock(5).add();
        rows::goods("C").className("鞋>>运动>>跑鞋").add();
        rows::goods("S").className("鞋>>运动袜").add();
        rows::goods("U1").className("").add();
        rows::goods("U2").without("Class").add();
        rows::goods("P").className("50%_折>>一").add();
        rows::goods("Q").className("50a_折>>一").add();
        rows::goods("X").className("鞋'").add();
    };
    using Kind = GoodsClassNode::Kind;
    // Deleting a class takes its subclasses along: 鞋>>运动 removes B and C but leaves S. B goes in
    // spite of its stock of 5, unlike in a deletion by id.
    const struct
    {
        GoodsClassNode node;
        QStringList left;
    } deletions[] = {
        {{Kind::All, ""}, {}},
        {{Kind::Unclassified, ""}, {"B", "C", "S", "P", "Q", "X"}},
        {{Kind::Class, "鞋>>运动"}, {"S", "U1", "U2", "P", "Q", "X"}},
        {{Kind::Class, "鞋>>运动>>跑鞋"}, {"B", "S", "U1", "U2", "P", "Q", "X"}},
        {{Kind::Class, "50%_折"}, {"B", "C", "S", "U1", "U2", "Q", "X"}},
        {{Kind::Class, "鞋'"}, {"B", "C", "S", "U1", "U2", "P", "Q"}},
    };
    for (const auto &d : deletions) {
        fill();
        DeleteClassGoods(d.node);
        EXPECT_EQ(goodsNumbers(), d.left) << d.node.path.toStdString();
    }

    fill();
    EXPECT_EQ(MoveClassGoods({Kind::Unclassified, ""}, "衣>>T恤"), 2);
    EXPECT_EQ(rows::goodsValue("U1", "Class").toString(), "衣>>T恤");
    EXPECT_EQ(rows::goodsValue("U2", "Class").toString(), "衣>>T恤");
    // Exactly the class: its subclasses keep theirs.
    EXPECT_EQ(MoveClassGoods({Kind::Class, "鞋>>运动"}, "鞋>>户外"), 1);
    EXPECT_EQ(goodsClasses(),
              (QStringList{"B=鞋>>户外", "C=鞋>>运动>>跑鞋", "S=鞋>>运动袜", "U1=衣>>T恤",
                           "U2=衣>>T恤", "P=50%_折>>一", "Q=50a_折>>一", "X=鞋'"}));
    EXPECT_EQ(MoveClassGoods({Kind::Class, "鞋'"}, "帽'子"), 1);
    EXPECT_EQ(rows::goodsValue("X", "Class").toString(), "帽'子");
    // For the node of all goods a move does nothing and reports 0, whereas deletion with the same
    // node empties the table.
    EXPECT_EQ(MoveClassGoods({Kind::All, ""}, "帽"), 0);
}

} // namespace

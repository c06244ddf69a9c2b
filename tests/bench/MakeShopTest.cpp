/*
 * Generates a small shop in an empty program folder, opens it as the program does and checks its
 * rows against each other with SQL. The first test compares counts, stock, reservations and bills,
 * then runs a list and a shipment on the same data. The second generates the shop twice, compares
 * a text built from keys and amounts, and expects an exception for a filled folder and for sizes
 * that cannot work. In both, MakeShop runs before InitAppEnvironment, and the queries follow only
 * once the environment is ready.
 */
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "operations/ShipTrade.h"
#include "platform/db/Database.h"
#include "shell/Startup.h"
#include "ShopGenerator.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace makeshoptest_detail {

// Each order needs at least one line, so lines may not fall below orders; 2600 lines over 800
// orders give 3.25 on average.
ShopSizes tinySizes()
{
    ShopSizes sizes;
    sizes.goods = 240;
    sizes.customers = 300;
    sizes.orders = 800;
    sizes.lines = 2600;
    return sizes;
}

// MakeShop writes the data itself and refuses a folder that already holds a shop, so the folder
// comes without data files and is not started.
TestProgramFolder::Options emptyFolder()
{
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    return options;
}

qint64 number(const QString &sql)
{
    return Db::scalar(MainConnStr, sql).toLongLong();
}

// What identifies the generated rows: keys, numbers, amounts and stock.
QString fingerprint()
{
    // In SQLite group_concat over no rows gives NULL and || passes NULL on, so a text that is not
    // empty also shows that both trades and goods were there.
    return Db::scalar(MainConnStr,
                      "SELECT (SELECT group_concat(ID || TradeNO || TradeValue || CustomerID, ',') "
                      "FROM zt_Trade) || (SELECT group_concat(GoodsNO || Stock || Price_aver, ',') "
                      "FROM zt_Goods) || (SELECT total(\"Count\") FROM zt_StockOut_Detail)")
        .toString();
}

} // namespace makeshoptest_detail

using makeshoptest_detail::number;

TEST(MakeShopTest, TinyShopOpensWithConsistentStockAndOrders)
{
    TestProgramFolder folder(makeshoptest_detail::emptyFolder());
    const ShopSizes sizes = makeshoptest_detail::tinySizes();
    const ShopSummary summary = MakeShop(TestProgramFolder::sourceDataDir(), folder.path(), sizes);
    ASSERT_FALSE(summary.isEmpty());
    ASSERT_TRUE(InitAppEnvironment(folder.programFile()).ready);
    LoadBaseSettings();

    EXPECT_EQ(number("SELECT count(*) FROM zt_Trade"), sizes.orders);
    EXPECT_EQ(number("SELECT count(*) FROM zt_TradeGoods"), sizes.lines);
    EXPECT_EQ(number("SELECT count(*) FROM zt_Customer"), sizes.customers);
    // The goods size covers single and combined goods together: both tables must add up to 240.
    EXPECT_EQ(number("SELECT (SELECT count(*) FROM zt_Goods) + (SELECT count(*) FROM zt_GoodsFit)"),
              sizes.goods);
    EXPECT_GT(number("SELECT count(*) FROM zt_Goods WHERE Spec LIKE '%/%'"), 0);
    EXPECT_EQ(number("SELECT count(DISTINCT TradeStatus) FROM zt_Trade"), 4);
    EXPECT_EQ(number("SELECT count(*) FROM zt_Trade t WHERE NOT EXISTS "
                     "(SELECT 1 FROM zt_TradeGoods l WHERE l.TradeID = t.ID)"),
              0);

    // Completed orders have one stock-out bill each, open and cancelled ones none.
    EXPECT_EQ(number("SELECT count(*) FROM zt_Trade t WHERE (SELECT count(*) FROM zt_StockOut s "
                     "WHERE s.TradeID = t.ID) <> (t.TradeStatus = '交易完成')"),
              0);
    // Stock is what came in less what went out; reservations are the open orders' lines.
    EXPECT_EQ(
        number("SELECT count(*) FROM zt_Goods g WHERE g.Stock <> "
               "(SELECT total(\"Count\") FROM zt_StockIN_Detail i WHERE i.GoodsNO = g.GoodsNO) - "
               "(SELECT total(\"Count\") FROM zt_StockOut_Detail o WHERE o.GoodsNO = g.GoodsNO)"),
        0);
    // Orders in these two statuses hold a reservation but have not left the stock yet.
    const QString open = "('确认订单', '收款发货')";
    // Goods are reserved by plain lines and also through each combined item that contains them: 2
    // sets with 3 pieces each reserve 6.
    EXPECT_EQ(
        number("SELECT count(*) FROM zt_Goods g WHERE g.OrderCount <> "
               "(SELECT total(l.\"Count\") FROM zt_TradeGoods l JOIN zt_Trade t ON t.ID = "
               "l.TradeID WHERE l.bFitGoods = 0 AND l.GoodsNO = g.GoodsNO AND t.TradeStatus IN " +
               open +
               ") + (SELECT total(l.\"Count\" * d.\"Count\") FROM zt_TradeGoods l "
               "JOIN zt_Trade t ON t.ID = l.TradeID JOIN zt_GoodsFit f ON f.GoodsNO = l.GoodsNO "
               "JOIN zt_GoodsFit_Detail d ON d.ID = f.ID WHERE l.bFitGoods <> 0 AND "
               "d.GoodsNO = g.GoodsNO AND t.TradeStatus IN " +
               open + ")"),
        0);
    // A combined item keeps a reservation of its own, counted in sets, so the piece count of its
    // parts plays no role here.
    EXPECT_EQ(number("SELECT count(*) FROM zt_GoodsFit f WHERE f.OrderCount <> (SELECT "
                     "total(l.\"Count\") FROM zt_TradeGoods l JOIN zt_Trade t ON t.ID = l.TradeID "
                     "WHERE l.GoodsNO = f.GoodsNO AND t.TradeStatus IN ('确认订单', '收款发货'))"),
              0);
    EXPECT_EQ(number("SELECT count(*) FROM zt_NO WHERE NOType = 'JY'"), sizes.orders);

    // The lists and the shipping work on it as on any shop.
    const BoundSql page = BuildPagedSql("V_Trade", BoundSql(), "*", 2, true, "RecID", 30);
    // With 800 orders to page through, a page of 30 has to be full.
    EXPECT_EQ(Db::select(MainConnStr, page.sql, page.values).size(), 30);
    // Equal counts mean that the view neither loses nor repeats an order of this status.
    EXPECT_EQ(
        Db::select(MainConnStr, "SELECT * FROM V_Tradef2 WHERE TradeStatus = '确认订单'").size(),
        number("SELECT count(*) FROM zt_Trade WHERE TradeStatus = '确认订单'"));
    const QString toShip =
        Db::scalar(MainConnStr, "SELECT ID FROM zt_Trade WHERE TradeStatus = '收款发货' LIMIT 1")
            .toString();
    ASSERT_FALSE(toShip.isEmpty());
    EXPECT_TRUE(ShipTradeFromStock(toShip));
    // The check above found no bill for open orders, so this one comes from the shipping just
    // done.
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut WHERE TradeID = ?", {toShip})
            .toInt(),
        1);
}

TEST(MakeShopTest, SameSizesGiveTheSameShopAndAFilledFolderIsRefused)
{
    const ShopSizes sizes = makeshoptest_detail::tinySizes();
    QString prints[2];
    QTemporaryDir second;
    for (int run = 0; run < 2; ++run) {
        TestProgramFolder folder(makeshoptest_detail::emptyFolder());
        MakeShop(TestProgramFolder::sourceDataDir(), folder.path(), sizes);
        ASSERT_TRUE(InitAppEnvironment(folder.programFile()).ready);
        prints[run] = makeshoptest_detail::fingerprint();
        // No connection to this folder's database outlives the pass, so the next fingerprint
        // cannot be read through one opened here.
        Db::closeAllConnections();
        // After the second pass the folder holds a shop, and generating into it again must throw.
        if (run == 1)
            EXPECT_THROW(MakeShop(TestProgramFolder::sourceDataDir(), folder.path(), sizes),
                         std::runtime_error);
    }
    // Two empty prints would be equal as well, so this is ruled out first.
    EXPECT_FALSE(prints[0].isEmpty());
    EXPECT_EQ(prints[0], prints[1]);

    ShopSizes wrong = sizes;
    // 799 lines cannot give each of 800 orders a line. The folder used is new and empty, so the
    // exception can only come from the sizes.
    wrong.lines = wrong.orders - 1;
    EXPECT_THROW(MakeShop(TestProgramFolder::sourceDataDir(), second.path(), wrong),
                 std::runtime_error);
}

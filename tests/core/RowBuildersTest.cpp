/*
 * Writes goods, bundles, orders, stock bills, customers and shops through the row builders into
 * the database of a fresh program folder, then reads them back to compare their columns. The
 * single test runs its steps in sequence on that one folder, so the row counts at its end cover
 * everything added before them. Expected texts go through cells(), which names each column, so one
 * comparison covers several columns and a failure shows which one differs.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace rowbuilderstest_detail {

// "Column=value" of the named columns of a row, NULL spelled out.
QStringList cells(const QSqlRecord &row, const QStringList &columns)
{
    QStringList texts;
    for (const QString &column : columns) {
        // A column the record doesn't have gives an invalid QVariant, which is null too, so a
        // misspelt column name reads as NULL here.
        const QVariant value = row.value(column);
        texts.append(column + u'=' + (value.isNull() ? QStringLiteral("NULL") : value.toString()));
    }
    return texts;
}

} // namespace rowbuilderstest_detail

using rowbuilderstest_detail::cells;

// The rows every test folder starts from: the documented defaults, columns replaced in place
// or left out, and dependants joined to their parent by its key.
TEST(RowBuildersTest, RowsCarryTheirDefaultsAndTheirDependants)
{
    TestProgramFolder folder;
    // The lower-case "stock" has to replace the Stock already set to 5, not add a second column;
    // the check below reads 7.
    const qint64 goodsId = rows::goods("G1").stock(5).set("stock", 7).add();
    rows::goods("G2").without("Unit").without("Name").add();
    EXPECT_EQ(
        cells(rows::record("zt_Goods", "RecID", goodsId), {"GoodsNO", "Name", "Unit", "Stock"}),
        (QStringList{"GoodsNO=G1", "Name=G1名", "Unit=件", "Stock=7"}));
    // The two columns left out are NULL, while Stock, not mentioned for G2, still gets its default
    // 0.
    EXPECT_EQ(cells(rows::record("zt_Goods", "GoodsNO", "G2"), {"Name", "Unit", "Stock"}),
              (QStringList{"Name=NULL", "Unit=NULL", "Stock=0"}));

    rows::bundle("K1").part("G1", 2, 1.5).part(rows::part("G2", 1).name("配件")).add();
    rows::bundle("K2").id("kit-2").add();
    // Without id() the key is the bundle's number with "-ID" behind it, and the parts are found
    // under the same key below.
    EXPECT_EQ(rows::bundleValue("K1", "ID").toString(), "K1-ID");
    EXPECT_EQ(rows::bundleValue("K2", "ID").toString(), "kit-2");
    const Db::Rows parts = Db::select(
        MainConnStr, "SELECT * FROM zt_GoodsFit_Detail WHERE ID = 'K1-ID' ORDER BY RecID");
    // ASSERT, because the lines below index into the result.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(cells(parts[0], {"GoodsNO", "Name", "Unit", "Count", "Price"}),
              (QStringList{"GoodsNO=G1", "Name=G1件名", "Unit=个", "Count=2", "Price=1.5"}));
    EXPECT_EQ(parts[1].value("Name").toString(), "配件");

    const qint64 orderId = rows::order("T1")
                               .customer("buyer")
                               .line(rows::line("G1", 2).price(5))
                               .line(rows::line("K1", 1).bundle())
                               .add();
    // Added after the order was stored, so it has the highest RecID of T1 and comes out as
    // lines[2].
    rows::line("G2", 3).addTo("T1");
    rows::order("T2").number("JY2").add();
    EXPECT_EQ(cells(rows::record("zt_Trade", "RecID", orderId), {"ID", "TradeNO", "CustomerID"}),
              (QStringList{"ID=T1", "TradeNO=T1", "CustomerID=buyer"}));
    // number() sets TradeNO apart from the ID; T1, built without it, repeats its ID there.
    EXPECT_EQ(rows::orderValue("T2", "TradeNO").toString(), "JY2");
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT * FROM zt_TradeGoods WHERE TradeID = 'T1' ORDER BY RecID");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(
        cells(lines[0], {"GoodsNO", "GoodsName", "Unit", "Count", "Price", "Dis", "bFitGoods"}),
        (QStringList{"GoodsNO=G1", "GoodsName=G1品名", "Unit=件", "Count=2", "Price=5", "Dis=1",
                     "bFitGoods=0"}));
    EXPECT_EQ(lines[1].value("bFitGoods").toInt(), 1);
    EXPECT_EQ(lines[2].value("GoodsNO").toString(), "G2");

    // StockBill::Out leads to the zt_StockOut tables; B2, built without a kind, is found in the
    // zt_StockIN ones.
    rows::stockBill("B1", rows::StockBill::Out).tradeId("T1").line("G1", 2, 4).add();
    rows::stockBill("B2").number("RKD-2").provider("甲厂").line("G2", 1).add();
    EXPECT_EQ(cells(rows::record("zt_StockOut", "ID", "B1"), {"BillID", "TradeID"}),
              (QStringList{"BillID=B1", "TradeID=T1"}));
    EXPECT_EQ(cells(rows::record("zt_StockOut_Detail", "ID", "B1"),
                    {"GoodsNO", "Name", "Count", "Price"}),
              (QStringList{"GoodsNO=G1", "Name=G1名", "Count=2", "Price=4"}));
    EXPECT_EQ(cells(rows::record("zt_StockIN", "ID", "B2"), {"BillID", "Provider"}),
              (QStringList{"BillID=RKD-2", "Provider=甲厂"}));
    EXPECT_EQ(rows::valueOf("zt_StockIN_Detail", "ID", "B2", "GoodsNO").toString(), "G2");

    rows::customer("buyer").name("张三").blacklisted().add();
    rows::shop("小店").type("淘宝网").add();
    EXPECT_EQ(cells(rows::record("zt_Customer", "customerID", "buyer"), {"Name", "blacklist"}),
              (QStringList{"Name=张三", "blacklist=1"}));
    EXPECT_EQ(rows::valueOf("zt_Shop", "Name", "小店", "Type").toString(), "淘宝网");

    // Still two: bundles, order lines and bill lines that name G1 or G2 add no goods of their own.
    EXPECT_EQ(rows::countRows("zt_Goods"), 2);
    EXPECT_EQ(rows::countRows("zt_StockOut_Detail"), 1);
    // A lookup that finds no row gives an invalid value or an empty record.
    EXPECT_FALSE(rows::goodsValue("none", "Name").isValid());
    EXPECT_TRUE(rows::record("zt_Trade", "ID", "none").isEmpty());
}

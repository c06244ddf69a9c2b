/*
 * Checks the shipped databases against what the program expects of them: named tables, columns and
 * views exist, new rows get working defaults, and layouts, reports and toolbar refer to things
 * that are there. Part of the names come from a list kept with the tests, part from rows of the
 * databases themselves. A TestProgramFolder is made before the first query of a test; the
 * review-list tests get theirs from a fixture that also adds goods, a customer and a shipping
 * style. Computed view columns are tested by inserting a few rows and reading them back.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTextStream>

#include <gtest/gtest.h>

namespace schematest_detail {

// A name other than db23 or Local falls through to the Init database, so a misspelt one in the
// list shows up as a table missing there.
QString connectionFor(const QString &file)
{
    if (file == QLatin1String("db23"))
        return MainConnStr;
    if (file == QLatin1String("Local"))
        return LocalConnStr;
    return InitConnStr;
}

// One line of the column list; file is a database name for connectionFor, not a path.
struct NamedColumn
{
    QString file;
    QString table;
    QString column; // empty: the table itself
};

// Every table and column that the program's windows and operations name, with the columns
// they read from the saved queries.
QList<NamedColumn> namedColumns()
{
    const QString path =
        QDir(TestProgramFolder::sourceDataDir()).filePath("../tests/platform/schema_columns.tsv");
    QFile file(path);
    // An unreadable list gives no entries and no error here; the caller's check on the size
    // reports it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<NamedColumn> result;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        // value() gives an empty text for a part that is not there, so a line with two parts names
        // a table alone.
        result.append({parts.value(0), parts.value(1), parts.value(2)});
    }
    return result;
}

const char *const Views[] = {"V_Trade",           "V_Tradef2",        "V_TradeGoods",
                             "V_TradeCustomer",   "V_TradeGoodsList", "V_TradeGoodsReturn",
                             "V_stockout",        "zt_StockIN_VIEW",  "zt_StockOut_VIEW",
                             "zt_StockCheck_VIEW"};

} // namespace schematest_detail

TEST(SchemaTest, EveryNamedTableAndColumnExists)
{
    TestProgramFolder folder;
    const auto named = schematest_detail::namedColumns();
    // Without this bound an empty list would let the loop below pass without checking anything.
    ASSERT_GT(named.size(), 1000) << "schema_columns.tsv not found or short";
    for (const auto &n : named) {
        const QString conn = schematest_detail::connectionFor(n.file);
        if (n.column.isEmpty()) {
            EXPECT_TRUE(Db::tableExists(conn, n.table)) << qPrintable(n.file + ": " + n.table);
        } else {
            EXPECT_TRUE(Db::columnExists(conn, n.table, n.column))
                << qPrintable(n.file + ": " + n.table + "." + n.column);
        }
    }
}

TEST(SchemaTest, EveryViewRuns)
{
    TestProgramFolder folder;
    for (const char *view : schematest_detail::Views) {
        // SQLite resolves a view's tables and columns when the query is prepared, so a broken view
        // throws even while its tables are empty. The name is put into the text because a table
        // name cannot be bound as a parameter.
        EXPECT_NO_THROW(
            Db::select(MainConnStr, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(view)))
            << view;
    }
    // The review window and the grid designer spell the review list two ways.
    EXPECT_NO_THROW(Db::select(MainConnStr, "SELECT CustomerCount FROM V_TradeF2 LIMIT 1"));
}

TEST(SchemaTest, NewRowsTakeTheStatedDefaults)
{
    TestProgramFolder folder;
    // Gives the ID alone, so the values read next come from the table's defaults.
    Db::insertRow(MainConnStr, "zt_Trade", {{"ID", "t1"}});
    const auto trade = Db::select(MainConnStr, "SELECT Rate, Total, bRcv, PrintExpressCHK, flag "
                                               "FROM zt_Trade WHERE ID = 't1'");
    ASSERT_EQ(trade.size(), 1);
    EXPECT_EQ(trade[0].value("Rate").toDouble(), 1.0);
    EXPECT_EQ(trade[0].value("Total").toDouble(), 0.0);
    EXPECT_EQ(trade[0].value("bRcv").toInt(), 0);
    EXPECT_EQ(trade[0].value("PrintExpressCHK").toInt(), 0);
    EXPECT_EQ(trade[0].value("flag").toString(), "");

    // A search condition "times<>-1000" must find a customer nobody has counted yet.
    Db::insertRow(MainConnStr, "zt_Customer", {{"customerID", "buyer"}});
    // In SQL, NULL <> -1000 is not true but NULL, and the row would be left out. The column
    // therefore needs a default that is a number.
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM zt_Customer WHERE times <> -1000"));

    // The amount in capital money words is text.
    Db::exec(MainConnStr, "UPDATE zt_Trade SET RMB_Value = ? WHERE ID = 't1'",
             {QStringLiteral("壹佰贰拾陆元伍角")});
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT RMB_Value FROM zt_Trade").toString(),
              QStringLiteral("壹佰贰拾陆元伍角"));
}

TEST(SchemaTest, ShippedSettingsRow)
{
    TestProgramFolder folder;
    const auto rows = Db::select(MainConnStr, "SELECT * FROM zt_baseInfo");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("flag").toString(), "OK");
    EXPECT_EQ(rows[0].value("FX_ID").toString(), "111031");
    EXPECT_EQ(rows[0].value("FoldAdr").toInt(), 1);
    EXPECT_EQ(rows[0].value("nPageSize").toInt(), 30);
    // 0 keeps the stock check on. The GoodsError cases of ReviewListTest start from this value and
    // set it to 1 later.
    EXPECT_EQ(rows[0].value("bCloseStock").toInt(), 0);
}

TEST(SchemaTest, ShippedLayoutsNameFieldsTheirListsCanRead)
{
    TestProgramFolder folder;
    // Layout -> where its list reads the fields from.
    const struct
    {
        const char *grid;
        const char *source;
    } layouts[] = {{"确认订单", "V_Tradef2"},   {"收款发货", "zt_Trade"}, {"订单查询", "V_Trade"},
                   {"订单查询", "zt_Trade"},    {"库存查询", "zt_Goods"}, {"商品目录", "zt_Goods"},
                   {"客户档案", "zt_Customer"}, {"店铺目录", "zt_Shop"},  {"选择商品", "zt_Goods"},
                   {"选择客户", "zt_Customer"}};
    for (const auto &l : layouts) {
        const auto fields = Db::select(
            InitConnStr, "SELECT FieldName FROM defaultGrid WHERE GridType = ? ORDER BY Pos",
            {QString::fromUtf8(l.grid)});
        // A layout name that matches no row would otherwise pass with no field checked.
        EXPECT_FALSE(fields.isEmpty()) << l.grid;
        for (const QSqlRecord &f : fields) {
            const QString name = f.value(0).toString();
            if (name == QLatin1String("Days") || name == QLatin1String("Remark2"))
                continue; // worked out by the order lists
            EXPECT_TRUE(Db::columnExists(MainConnStr, l.source, name))
                << l.grid << " " << qPrintable(name);
        }
    }

    const auto offered =
        Db::select(InitConnStr, "SELECT TableName, FieldName FROM TableFieldIndex");
    EXPECT_FALSE(offered.isEmpty());
    for (const QSqlRecord &f : offered) {
        const QString table = f.value(0).toString();
        const QString name = f.value(1).toString();
        if (name == QLatin1String("Days") || name == QLatin1String("Remark2"))
            continue;
        EXPECT_TRUE(Db::columnExists(MainConnStr, table, name)) << qPrintable(table + "." + name);
        // The shipping list and "全部" of the search read zt_Trade with the same fields.
        if (table.startsWith(QLatin1String("V_Trade")))
            EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Trade", name)) << qPrintable(name);
    }

    // The field list lies in the Local database and the columns it names in the main one, so the
    // rows are fetched first and looked up one by one over the other connection.
    for (const QSqlRecord &c :
         Db::select(LocalConnStr, "SELECT \"表名\", \"字段名\" FROM ExcelField"))
        EXPECT_TRUE(Db::columnExists(MainConnStr, c.value(0).toString(), c.value(1).toString()))
            << qPrintable(c.value(0).toString() + "." + c.value(1).toString());
}

TEST(SchemaTest, EveryReportHasATemplateOfItsStyle)
{
    TestProgramFolder folder;
    const auto reports = Db::select(MainConnStr, "SELECT ReportName, Style FROM report");
    EXPECT_EQ(reports.size(), 12);
    for (const QSqlRecord &r : reports) {
        // Looked up by name and style together: a report whose chosen style has no source row
        // gives no file name and fails the comparison. The name must be the report's own with .xml
        // added.
        const QVariant file = Db::scalar(
            MainConnStr, "SELECT File FROM reportSource WHERE ReportName = ? AND Style = ?",
            {r.value(0), r.value(1)});
        EXPECT_EQ(file.toString(), r.value(0).toString() + ".xml");
    }
}

TEST(SchemaTest, ShippedToolbarAndMarks)
{
    TestProgramFolder folder;
    // The toolbar is the designer's only way in, so a new installation shows one.
    const auto chosen =
        Db::select(MainConnStr, "SELECT btn_Name, btn_Value FROM zt_Toolbar "
                                "WHERE flag = 1 AND Operator = '' ORDER BY btn_Index");
    EXPECT_FALSE(chosen.isEmpty());
    for (const QSqlRecord &b : chosen)
        EXPECT_TRUE(b.value(1).toInt() >= 0 && b.value(1).toInt() <= 998);
    EXPECT_TRUE(Db::exists(LocalConnStr, "SELECT 1 FROM Toolbar WHERE btn_Name = '分隔符'"));

    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(DISTINCT tag) FROM zt_TradeFlag").toInt(), 6);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_MyField WHERE DefineFieldName <> ''")
                  .toInt(),
              6);
    for (const char *style : {"标准页面", "空白页面"})
        EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM Interface WHERE StyleName = ?",
                               {QString::fromUtf8(style)}))
            << style;
}

// Sets up the catalogue against which the review views judge orders: A1 with 5 in stock, C1 on
// consignment with none, the bundle K1, one shipping style and one customer. The folder is a
// member, so it exists before SetUp inserts its rows and is made anew for each test.
class ReviewListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "圆通"}});
        rows::goods("A1").stock(5).orderCount(1).averageCost(3).add();
        rows::goods("C1").stock(0).consigned().add();
        rows::bundle("K1").stock(2).add();
        rows::customer("buyer").points(88).add();
    }
    void order(const QString &id, const QString &stage, const QString &customer,
               const QVariant &sndStyle = QString())
    {
        rows::order(id)
            .number("JY-" + id)
            .stage(stage)
            .customer(customer)
            .shippingStyle(sndStyle)
            .add();
    }
    void line(const QString &tradeId, const QString &goodsNo, double count, bool bundle = false)
    {
        // Price and discount are fixed for all lines, giving a discounted price of 10 * 0.9 = 9.
        rows::line(goodsNo, count).price(10).discount(0.9).bundle(bundle).addTo(tradeId);
    }
    QVariant reviewValue(const QString &id, const char *column)
    {
        // The column name goes into the SQL text, as names cannot be bound; the order's ID is
        // bound as a value.
        return Db::scalar(
            MainConnStr, QStringLiteral("SELECT %1 FROM V_Tradef2 WHERE ID = ?").arg(column), {id});
    }

    TestProgramFolder folder;
};

TEST_F(ReviewListTest, CustomerCountCountsTheBuyersOpenOrders)
{
    order("t1", "确认订单", "buyer");
    order("t2", "收款发货", "BUYER");
    order("t3", "交易完成", "buyer");
    order("t4", "交易取消", "buyer");
    order("t5", "确认订单", "other");
    // t1 and t2 count, although the customer is written in another letter case; the finished t3
    // and the cancelled t4 do not. t5 belongs to a customer for whom the fixture adds no row and
    // still counts itself.
    EXPECT_EQ(reviewValue("t1", "CustomerCount").toInt(), 2);
    EXPECT_EQ(reviewValue("t5", "CustomerCount").toInt(), 1);
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM V_Tradef2 WHERE TradeStatus = '确认订单' "
                                        "AND CustomerCount > 1 AND ID = 't1'"));
}

TEST_F(ReviewListTest, GoodsErrorCountsInvalidAndShortLines)
{
    // A quantity equal to the stock is not short: 5 of A1 gives 0 and 6 gives 1. The rows become
    // orders t1 to t7 in this order, and the checks after the loop use t2 and t3 by number, so new
    // rows belong at the end.
    const struct
    {
        const char *goodsNo;
        double count;
        bool bundle;
        int error;
    } cases[] = {
        {"a1", 5, false, 0}, // known goods (any letter case), enough stock
        {"A1", 6, false, 1}, // stock below the quantity
        {"X9", 1, false, 1}, // not in the catalogue
        {"", 1, false, 1},   // no goods number
        {"C1", 3, false, 0}, // consignment goods are not held in stock
        {"K1", 1, true, 0},  // a known bundle
        {"A1", 1, true, 1},  // a bundle line whose number is no bundle
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString id = QStringLiteral("t%1").arg(++n);
        order(id, "确认订单", "buyer");
        line(id, c.goodsNo, c.count, c.bundle);
        EXPECT_EQ(reviewValue(id, "GoodsError").toInt(), c.error) << c.goodsNo << " " << c.count;
    }

    // Without stock management only invalid goods count.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bCloseStock = 1");
    // t2 was wrong for its quantity alone (6 against 5 in stock) and is now accepted. t3 names
    // goods outside the catalogue and stays wrong.
    EXPECT_EQ(reviewValue("t2", "GoodsError").toInt(), 0);
    EXPECT_EQ(reviewValue("t3", "GoodsError").toInt(), 1);
}

TEST_F(ReviewListTest, SndStyleStatusTellsAKnownShippingStyle)
{
    order("t1", "确认订单", "buyer", QStringLiteral("圆通"));
    order("t2", "确认订单", "buyer", QStringLiteral("平邮"));
    order("t3", "确认订单", "buyer", QVariant());
    EXPECT_EQ(reviewValue("t1", "SndStyleStatus").toString(), "1");
    // toInt() turns 0, an empty text and NULL all into 0, so an unknown style and a missing one
    // are accepted in any of these forms.
    EXPECT_EQ(reviewValue("t2", "SndStyleStatus").toInt(), 0);
    EXPECT_EQ(reviewValue("t3", "SndStyleStatus").toInt(), 0);
}

TEST_F(ReviewListTest, LineAndCustomerViews)
{
    order("t1", "确认订单", "buyer");
    order("t2", "确认订单", "nobody");
    // The lines are read back by RecID, that is in the order they are added here: index 0 is A1, 1
    // the unknown X9 and 2 the bundle K1.
    line("t1", "A1", 2);
    line("t1", "X9", 1);
    line("t1", "K1", 1, true);
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET Count_sellback = 0.5 WHERE GoodsNO = 'A1'");

    const auto lines =
        Db::select(MainConnStr, "SELECT GoodsNO, Stock, OrderCount, Price_aver "
                                "FROM V_TradeGoods WHERE TradeID = 't1' ORDER BY RecID");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].value("Stock").toDouble(), 5.0);
    EXPECT_EQ(lines[0].value("Price_aver").toDouble(), 3.0);
    EXPECT_TRUE(lines[1].value("Stock").toString().isEmpty()); // invalid goods: both empty
    EXPECT_TRUE(lines[1].value("OrderCount").toString().isEmpty());
    EXPECT_EQ(lines[2].value("Stock").toDouble(), 2.0); // the bundle's own stock

    const auto ret = Db::select(MainConnStr, "SELECT CanReturnCount, DisPrice, Price_aver, RecID "
                                             "FROM V_TradeGoodsReturn WHERE TradeID = 't1'");
    ASSERT_EQ(ret.size(), 3);
    // Of the 2 sold, 0.5 have already come back, so 2 - 0.5 = 1.5 can still be returned.
    EXPECT_DOUBLE_EQ(ret[0].value("CanReturnCount").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(ret[0].value("DisPrice").toDouble(), 9.0);
    EXPECT_EQ(
        ret[0].value("RecID").toInt(),
        Db::scalar(MainConnStr, "SELECT RecID FROM zt_TradeGoods WHERE GoodsNO = 'A1'").toInt());

    // The order's own key and columns, also when its customer row is missing.
    const auto withCustomer =
        Db::select(MainConnStr, "SELECT RecID, ID, Score FROM V_TradeCustomer ORDER BY RecID DESC");
    // The newest order comes first, so index 1 is t1 with the buyer's 88 points and index 0 is t2.
    // The customer of t2 has no row, and an inner join on customers would lose that order.
    ASSERT_EQ(withCustomer.size(), 2);
    EXPECT_EQ(withCustomer[1].value("RecID").toInt(),
              Db::scalar(MainConnStr, "SELECT RecID FROM zt_Trade WHERE ID = 't1'").toInt());
    EXPECT_EQ(withCustomer[1].value("Score").toDouble(), 88.0);
    EXPECT_EQ(withCustomer[0].value("ID").toString(), "t2");

    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(Goodscount) FROM V_TradeGoodsList "
                                      "WHERE TradeStatus = '确认订单' AND GoodsNO = 'A1'")
                  .toDouble(),
              2.0);
}

TEST(SchemaTest, StockViewsJoinLinesWithTheirBills)
{
    TestProgramFolder folder;
    rows::stockBill("i1").number("RKD-1").provider("P").line("A1", 2).add();
    rows::stockBill("o1", rows::StockBill::Out)
        .number("CKD-1")
        .remark("r")
        .line("A1", 1)
        .line("B1", 1)
        .add();
    // The detail row's BillID holds the ID of its bill (c1), not the bill's own BillID (PD-1). The
    // view has to join on that pair.
    Db::insertRow(MainConnStr, "zt_StockCheck", {{"ID", "c1"}, {"BillID", "PD-1"}});
    Db::insertRow(MainConnStr, "zt_StockCheck_Detail",
                  {{"BillID", "c1"}, {"GoodsNO", "A1"}, {"Stock", 3}, {"StockCheck", 4}});

    // Asks for a1 although the line was stored as A1, so the view must compare goods numbers
    // without regard to letter case.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Provider FROM zt_StockIN_VIEW WHERE GoodsNO = 'a1'")
                  .toString(),
              "P");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT BillID FROM zt_StockOut_VIEW WHERE GoodsNO = 'B1'")
                  .toString(),
              "CKD-1");
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT count(*) FROM V_stockout WHERE BillID = 'CKD-1'").toInt(),
        2);
    // The line has 3 as Stock and 4 as StockCheck, so a view that mixed up the two columns would
    // show here.
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT StockCheck FROM zt_StockCheck_VIEW WHERE GoodsNO = 'A1'")
            .toDouble(),
        4.0);
}

TEST(SchemaTest, AddressTablesResolveADistrict)
{
    TestProgramFolder folder;
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT count(*) FROM Adr_povince").toInt(), 34);
    // Climbs from the district to its city and on to the province, where father holds the key of
    // the level above. A broken link at either step would leave no row, and a doubled key more
    // than one.
    const auto rows = Db::select(LocalConnStr,
                                 "SELECT c.city, p.province FROM Adr_area a "
                                 "JOIN Adr_city c ON c.cityID = a.father "
                                 "JOIN Adr_povince p ON p.provinceID = c.father "
                                 "WHERE a.area = ?",
                                 {QStringLiteral("海淀区")});
    ASSERT_EQ(rows.size(), 1);
    // Beijing is a municipality, so its city and its province bear the same name.
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("北京市"));
    EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("北京市"));
}

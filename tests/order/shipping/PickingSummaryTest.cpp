/*
 * Checks the picking summary, which adds up the goods of unshipped orders in the shipping stage by
 * goods, spec and bin. One fixture uses a handful of orders and reads the grid as text, to show
 * which orders a mark picks and how the setting sorts the rows. Another writes thousands of lines
 * and compares the grid, filled in parts, with a single statement run straight on the database.
 * Both lean on the global BaseSettings.SndBillOrder, which has to be set before the summary is
 * loaded and is cleared again after each test.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/shipping/StockConfig.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace shipping_test;

namespace pickingsummarytest_detail {

const QString Stage = QStringLiteral("收款发货");

// Rows of the grid as "goods|spec|count|bin".
QStringList gridRows(const TForm_StockConfig &window)
{
    // An empty spec leaves two bars side by side: "G1||5|A-1" is goods G1, no spec, 5 pieces, bin
    // A-1.
    QStringList rows;
    const RecordTableModel *model = window.DBGrid1->records();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringList{model->text(row, "GoodsNO"), model->text(row, "Spec"),
                            model->text(row, "Count"), model->text(row, "Stock_Place")}
                    .join('|');
    return rows;
}

// The setting the picking summary orders by goes back to none after each test.
class PickingWindowTest : public ShippingWindowTest
{
protected:
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        BaseSettings.SndBillOrder.clear();
    }
};

// Seven orders, five of which belong in the summary. SHIPPED fails only on its shipped state and
// REVIEW only on its stage; each carries 100 pieces of G1, so counting either by mistake would
// stand out against the small numbers of the others.
class PickingSummaryTest : public PickingWindowTest
{
protected:
    void SetUp() override
    {
        PickingWindowTest::SetUp();
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", "加急"}});
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", ""}});
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", "O'Neil"}});
        rows::bundle("K1").add();
        rows::order("EMPTY").stage(Stage).mark("").line(rows::line("G1", 2).place("A-1")).add();
        // Its flag is left out, where EMPTY has an empty text; the mark 无 has to take both, and
        // NONE, which holds the word itself. The bundle line is listed as K1, not as its parts.
        rows::order("NULL")
            .stage(Stage)
            .without("flag")
            .line(rows::line("G1", 3).place("A-1"))
            .line(rows::line("K1", 1).bundle().place("Z-0"))
            .add();
        rows::order("NONE").stage(Stage).mark("无").line(rows::line("G2", 1).place("B-2")).add();
        rows::order("URGENT")
            .stage(Stage)
            .mark("加急")
            .line(rows::line("G1", 4).place("C-3"))
            .add();
        rows::order("QUOTE").stage(Stage).mark("O'Neil").line(rows::line("G3", 5)).add();
        rows::order("SHIPPED").stage(Stage).shipped().line(rows::line("G1", 100)).add();
        rows::order("REVIEW").stage("确认订单").line(rows::line("G1", 100)).add();
    }
};

// The mark 无 joins EMPTY (G1, 2 pieces) and NULL (G1, 3 pieces) in bin A-1 to 5. With 不限 the 4
// pieces of URGENT stay a row of their own, because their bin C-3 differs.
TEST_F(PickingSummaryTest, MarksChooseTheOrdersAndTheSettingTheOrder)
{
    struct Case
    {
        const char *mark;
        const char *setting;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"无", "货品仓位", {"G1||5|A-1", "G2||1|B-2", "K1||1|Z-0"}},
        {"加急", "", {"G1||4|C-3"}},
        {"O'Neil", "", {"G3||5|"}},
        {"不限", "货品编号", {"G1||5|A-1", "G1||4|C-3", "G2||1|B-2", "G3||5|", "K1||1|Z-0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mark);
        BaseSettings.SndBillOrder = QString::fromUtf8(c.setting);
        TForm_StockConfig window;
        window.show();
        EXPECT_EQ(window.windowTitle(), "仓库配货");
        EXPECT_TRUE(window.DBGrid1->isEmpty());
        // The drop-down handler fills the box. Without this call findText would find no entry and
        // the click would not test the mark of the case.
        window.ComboBox1DropDown();
        // The cases pick 加急, O'Neil, 无 and 不限, which are four entries already, so the empty flag
        // written in SetUp adds none.
        EXPECT_EQ(window.ComboBox1->count(), 4);
        EXPECT_EQ(window.ComboBox1->itemText(0), "加急");
        EXPECT_EQ(window.ComboBox1->itemText(2), "无");
        window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QString::fromUtf8(c.mark)));
        window.BitBtn1->click();
        QStringList got = gridRows(window);
        const QString setting = QString::fromUtf8(c.setting);
        // Sorting by goods number does not settle the order of the two G1 rows, so only the goods
        // column is checked for order here, before the rows themselves are sorted for the
        // comparison.
        if (setting == "货品编号") {
            QStringList goods;
            for (const QString &row : got)
                goods << row.section('|', 0, 0);
            QStringList sorted = goods;
            sorted.sort();
            EXPECT_EQ(goods, sorted);
        }
        QStringList expected = c.rows;
        // Only the bin setting is compared in grid order, which its case fixes fully through three
        // different bins: A-1, B-2, Z-0.
        if (setting != "货品仓位") {
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected);
    }
}

// Opened from the shipping window and never dropped down, the mark box has no entries but still
// shows 不限, and that text alone must select the orders of every mark. Order A has no goods lines
// and changes no total. G3 comes first because a missing bin sorts before A-1.
TEST_F(PickingSummaryTest, WithoutDroppingDownEveryMarkCountsFromTheShippingWindow)
{
    BaseSettings.SndBillOrder = "货品仓位";
    rows::order("A").stage(Stage).add();
    auto window = open();
    ASSERT_TRUE(window->SpeedButton8->isEnabled());
    QStringList shown;
    whenShown<TForm_StockConfig>([&shown](TForm_StockConfig *summary) {
        EXPECT_EQ(summary->ComboBox1->currentText(), "不限");
        EXPECT_EQ(summary->ComboBox1->count(), 0);
        summary->BitBtn1->click();
        shown = gridRows(*summary);
    });
    window->SpeedButton8->click();
    EXPECT_EQ(shown, (QStringList{"G3||5|", "G1||5|A-1", "G2||1|B-2", "G1||4|C-3", "K1||1|Z-0"}));
}

TEST(PickingSummarySqlTest, ValuesAreBound)
{
    // The quote in the mark would end a text literal if it were pasted into the statement; it must
    // turn up unchanged as the last bound value instead. For 不限 the statement does not mention the
    // flag at all.
    const BoundSql sql = OrderedPartedQuery(PickingSummaryQuery("x' OR '1'='1", ""));
    EXPECT_FALSE(sql.sql.contains("OR '1'"));
    EXPECT_EQ(sql.values.last().toString(), "x' OR '1'='1");
    EXPECT_FALSE(OrderedPartedQuery(PickingSummaryQuery("不限", "")).sql.contains("flag"));
}

// The summary as it was read whole before it showed any row: what the parts must come to.
BoundSql wholeSummaryOfOld(const QString &mark, const QString &setting)
{
    QVariantList values{Stage};
    QString condition;
    // coalesce turns a missing flag into an empty text, since NULL would match nothing in an IN
    // list. Orders without a flag, with an empty one and with the word 无 thus count alike.
    if (mark == "无") {
        condition = " AND coalesce(zt_Trade.flag, '') IN ('', ?)";
        values << mark;
    } else if (mark != "不限") {
        condition = " AND zt_Trade.flag = ?";
        values << mark;
    }
    QString sql = "SELECT GoodsNO, GoodsName, Spec, Stock_Place, sum(\"Count\") AS \"Count\" "
                  "FROM zt_TradeGoods WHERE TradeID IN (SELECT ID FROM zt_Trade WHERE "
                  "zt_Trade.TradeStatus = ? AND zt_Trade.bSnd = 0" +
                  condition + ") GROUP BY GoodsNO, GoodsName, Spec, Stock_Place";
    // Rows with the same sort value keep the order SQLite gives them, and without a setting there
    // is no ORDER BY at all.
    if (setting == "货品仓位")
        sql += " ORDER BY Stock_Place";
    else if (setting == "货品编号")
        sql += " ORDER BY GoodsNO";
    return {sql, values};
}

// A row as its exact values, a missing one told from an empty text.
QString exactRow(const QVariantList &cells)
{
    QStringList texts;
    for (const QVariant &cell : cells)
        texts << (cell.isNull() ? QStringLiteral("<null>") : cell.toString());
    return texts.join('|');
}

// Fixture for the filling in parts. The expected rows come from wholeSummaryOfOld on the same
// data, so changing the numbers here needs no new expected lists, as long as enough groups remain
// to outlast the first parts.
class PickingSummaryPartsTest : public PickingWindowTest
{
protected:
    // More groups than the first two parts hold; every fourth has no bin (some at the end of a
    // part); their lines spread over unshipped orders of two marks, an empty and a missing one,
    // with case variants of the goods number, the name and the bin; each goods also has lines
    // in finished, cancelled, shipped and waiting orders.
    void SetUp() override
    {
        PickingWindowTest::SetUp();
        constexpr int Orders = 60;
        constexpr int Groups = 2200;
        Db::Transaction tx(MainConnStr);
        // The marks go round by o % 4: T0 has 加急, T1 其他, T2 an empty flag, T3 none, which gives 15
        // orders of each.
        const QList<QVariant> marks{"加急", "其他", "", QVariant()};
        for (int o = 0; o < Orders; ++o)
            Db::insertRow(MainConnStr, "zt_Trade",
                          {{"ID", QString("T%1").arg(o)},
                           {"TradeStatus", Stage},
                           {"bSnd", 0},
                           {"flag", marks.at(o % marks.size())}});
        // Each kind has to be kept out by the stage or the shipped state: SHIPPED is in the right
        // stage but sent, CANCELLED and WAITING are unsent but in another stage, and DONE fails on
        // both.
        const struct
        {
            const char *id;
            const char *stage;
            int shipped;
            int over;
        } others[] = {{"DONE", "交易完成", 1, 1},
                      {"CANCELLED", "交易取消", 0, 0},
                      {"SHIPPED", "收款发货", 1, 0},
                      {"WAITING", "确认订单", 0, 0}};
        for (const auto &other : others)
            for (int o = 0; o < Orders; ++o)
                Db::insertRow(MainConnStr, "zt_Trade",
                              {{"ID", QString(other.id) + QString::number(o)},
                               {"TradeStatus", other.stage},
                               {"bSnd", other.shipped}});
        // The goods of a group, with the order of its first line; every third group also has a
        // line with the goods number, the name and the bin in other letter case.
        const QString groups = QString(
            "WITH RECURSIVE n(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM n WHERE g + 1 < %1), "
            "goods AS (SELECT g, printf('G%04d', g % 1100) AS no, 'Name' || (g / 1100) AS name, "
            "'S' || (g % 3) AS spec, CASE WHEN g % 4 = 1 THEN NULL "
            "ELSE printf('P-%02d', g % 37) END AS place FROM n) ").arg(Groups);
        // In the text above, arg() replaces only the lowest marker, %1, so the %04d and %02d of
        // printf survive. A second arg() on that text could take them for markers.
        const QString insert = "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, GoodsName, Spec, "
                               "Stock_Place, \"Count\", bOver) ";
        // Group 1100 becomes G0000, Name1, S2, P-27 with 1 piece in order T20. Group 0 has the
        // same goods number but the name Name0, so the 2200 groups stay distinct.
        Db::exec(MainConnStr, insert + groups +
                                  "SELECT 'T' || (g % ?), no, name, spec, place, g % 5 + 1, 0 "
                                  "FROM goods",
                 {Orders});
        // Group 3 has 4 pieces in T3 as G0003 and gets 2 more in T22 as g0003, NAME0, p-03. The
        // factor 7 puts the second line into an order with a different flag from the first.
        Db::exec(MainConnStr, insert + groups +
                                  "SELECT 'T' || ((g * 7 + 1) % ?), lower(no), upper(name), spec, "
                                  "lower(place), 2, 0 FROM goods WHERE g % 3 = 0",
                 {Orders});
        // With 1000 pieces a line, one order wrongly let in would push a sum far beyond the 1 to 5
        // pieces of the regular lines.
        for (const auto &other : others)
            Db::exec(MainConnStr, insert + groups +
                                      "SELECT ? || (g % ?), no, name, spec, place, 1000, ? "
                                      "FROM goods",
                     {other.id, Orders, other.over});
        tx.commit();
    }

    static QStringList filledRows(TForm_StockConfig &window)
    {
        // The later parts arrive through the event loop, so the rows are complete only after
        // events have been processed until filling ends.
        while (window.DBGrid1->isFilling())
            QCoreApplication::processEvents();
        const RecordTableModel *model = window.DBGrid1->records();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QVariantList cells;
            // Same field order as the SELECT in wholeSummaryOfOld, since both sides are compared
            // as joined text.
            for (const char *field : {"GoodsNO", "GoodsName", "Spec", "Stock_Place", "Count"})
                cells << model->value(row, field);
            rows << exactRow(cells);
        }
        return rows;
    }
};

TEST_F(PickingSummaryPartsTest, FilledInPartsTheListIsTheWholeStatementOfOld)
{
    for (const char *setting : {"", "货品仓位", "货品编号"}) {
        for (const char *mark : {"不限", "加急", "无"}) {
            SCOPED_TRACE(std::string(setting) + " / " + mark);
            BaseSettings.SndBillOrder = QString::fromUtf8(setting);
            const BoundSql old = wholeSummaryOfOld(QString::fromUtf8(mark), BaseSettings.SndBillOrder);
            QStringList expected;
            for (const QSqlRecord &record : Db::select(MainConnStr, old.sql, old.values)) {
                QVariantList cells;
                for (int c = 0; c < record.count(); ++c)
                    cells << record.value(c);
                expected << exactRow(cells);
            }
            TForm_StockConfig window;
            window.show();
            window.LoadPickingSummary(QString::fromUtf8(mark));
            // Loading returns with the first 40 rows in place and the rest still to come;
            // filledRows then waits for them.
            EXPECT_EQ(window.DBGrid1->records()->rowCount(), 40);
            EXPECT_TRUE(window.DBGrid1->isFilling());
            // Guards the test data: the whole result must be longer than what the first parts
            // hold, or the filling would not be put to the test.
            EXPECT_GT(expected.size(), QString(mark) == "不限" ? 2040 : 40);
            // Compares order as well as content, so a row lost, doubled or moved where two parts
            // meet shows up.
            EXPECT_EQ(filledRows(window), expected);
        }
    }
}

} // namespace pickingsummarytest_detail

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
    QStringList rows;
    const RecordTableModel *model = window.DBGrid1->records();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringList{model->text(row, "GoodsNO"), model->text(row, "Spec"),
                            model->text(row, "Count"), model->text(row, "Stock_Place")}
                    .join('|');
    return rows;
}

class PickingSummaryTest : public ShippingWindowTest
{
protected:
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        BaseSettings.SndBillOrder.clear();
    }
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", "加急"}});
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", ""}});
        Db::insertRow(MainConnStr, "zt_TradeFlag", {{"sFlag", "O'Neil"}});
        rows::bundle("K1").add();
        rows::order("EMPTY").stage(Stage).mark("").line(rows::line("G1", 2).place("A-1")).add();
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
        window.ComboBox1DropDown();
        EXPECT_EQ(window.ComboBox1->count(), 4);
        EXPECT_EQ(window.ComboBox1->itemText(0), "加急");
        EXPECT_EQ(window.ComboBox1->itemText(2), "无");
        window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QString::fromUtf8(c.mark)));
        window.BitBtn1->click();
        QStringList got = gridRows(window);
        const QString setting = QString::fromUtf8(c.setting);
        if (setting == "货品编号") {
            QStringList goods;
            for (const QString &row : got)
                goods << row.section('|', 0, 0);
            QStringList sorted = goods;
            sorted.sort();
            EXPECT_EQ(goods, sorted);
        }
        QStringList expected = c.rows;
        if (setting != "货品仓位") {
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected);
    }
}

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
    const BoundSql sql = PickingSummarySql("x' OR '1'='1", "");
    EXPECT_FALSE(sql.sql.contains("OR '1'"));
    EXPECT_EQ(sql.values.last().toString(), "x' OR '1'='1");
    EXPECT_FALSE(PickingSummarySql("不限", "").sql.contains("flag"));
}

} // namespace pickingsummarytest_detail

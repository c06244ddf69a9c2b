#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "system/DBGridCfg.h"
#include "ui/GridLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

int count(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values).toInt();
}

// A grid outside the eight the rebuild makes, with a switch row and two columns.
void addOldLayout()
{
    Db::exec(MainConnStr, "INSERT INTO zt_DBGridSet (GridName, Custom) VALUES ('旧布局', 1)");
    Db::exec(MainConnStr, "INSERT INTO zt_DBGridDetail (Grid, Field_Name, byName, nLength, bShow, "
                          "ShowSequence) VALUES ('旧布局', 'Name', '名', 70, 1, 1), "
                          "('旧布局', 'GoodsNO', '号', 80, 0, 0)");
}

class DBGridCfgTest : public ::testing::Test
{
protected:
    // Selects and clicks the node of `grid` ("" for none at all).
    void choose(TForm_DBGridCfg &window, const QString &grid)
    {
        window.TreeView1->setCurrentItem(nullptr);
        window.TreeView1->clearSelection();
        const QList<QTreeWidgetItem *> found =
            window.TreeView1->findItems(grid, Qt::MatchExactly | Qt::MatchRecursive);
        if (!grid.isEmpty()) {
            EXPECT_EQ(found.size(), 1) << grid.toStdString();
            window.TreeView1->setCurrentItem(found.value(0));
        }
        window.TreeView1Click();
    }
    int rowOf(const TForm_DBGridCfg &window, const QString &field)
    {
        for (int i = 0; i < window.rowCount(); ++i) {
            if (window.rowEditors(i).field->text() == field)
                return i;
        }
        ADD_FAILURE() << "no row " << field.toStdString();
        return -1;
    }

    TestProgramFolder folder;
};

TEST_F(DBGridCfgTest, TreeListsTheSwitchRowsAndAGridShowsAllItsRowsByPosition)
{
    addOldLayout();
    TForm_DBGridCfg window;
    QTreeWidgetItem *root = window.TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "表格");
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(window.CheckBox1->isChecked());

    choose(window, "旧布局");
    ASSERT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.rowEditors(0).field->text(), "GoodsNO");
    EXPECT_FALSE(window.rowEditors(0).shown->isChecked());
    EXPECT_EQ(window.rowEditors(1).field->text(), "Name");
    EXPECT_EQ(window.rowEditors(1).width->text(), "70");
    EXPECT_EQ(window.rowEditors(1).caption->text(), "名");
    EXPECT_EQ(window.rowEditors(1).sequence->text(), "1");
    EXPECT_TRUE(window.CheckBox1->isChecked());

    // The root keeps the list as it is.
    choose(window, "表格");
    EXPECT_EQ(window.rowCount(), 2);
}

// "保存" needs a grid: with the root or nothing chosen it neither writes nor says anything,
// even with a row edited.
TEST_F(DBGridCfgTest, SaveWithoutAGridChosenDoesNothing)
{
    addOldLayout();
    TForm_DBGridCfg window;
    choose(window, "旧布局");
    window.rowEditors(0).caption->setText("改过");
    emit window.rowEditors(0).caption->textEdited("改过");
    window.CheckBox1->setChecked(false);
    for (const QString &node : {QStringLiteral("表格"), QString()}) {
        SCOPED_TRACE(node.toStdString());
        choose(window, node);
        window.SpeedButton1Click();
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE byName='改过'"), 0);
        EXPECT_EQ(LoadGridLayoutSwitch("旧布局"), true);
    }
}

TEST_F(DBGridCfgTest, RebuildMakesTheEightLayoutsFromTheSourceTables)
{
    addOldLayout();
    TForm_DBGridCfg window;
    choose(window, "旧布局");
    window.SpeedButton2Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"初始化完毕！"});

    EXPECT_EQ(GridLayoutNames(),
              QStringList({"确认订单", "收款发货", "售后跟踪", "订单查询", "库存查询", "客户档案",
                           "商品目录", "供货商目录"}));
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridSet WHERE Custom<>0"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE Grid='旧布局'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE bShow<>0 OR nLength<>60 "
                    "OR ShowSequence IS NOT NULL"),
              0);

    const struct
    {
        const char *table;
        QStringList grids;
    } sources[] = {
        {"zt_Trade", {"确认订单", "收款发货", "售后跟踪", "订单查询"}},
        {"zt_Goods", {"库存查询", "商品目录"}},
        {"zt_Customer", {"客户档案"}},
        {"zt_Provider", {"供货商目录"}},
    };
    int total = 0;
    for (const auto &source : sources) {
        SCOPED_TRACE(source.table);
        const QStringList columns = Db::columnNames(MainConnStr, source.table);
        ASSERT_FALSE(columns.isEmpty());
        for (const QString &grid : source.grids) {
            QStringList fields;
            for (const GridLayoutRow &row : LoadGridLayoutRows(grid))
                fields.append(row.fieldName);
            EXPECT_EQ(fields, columns) << grid.toStdString();
        }
        total += int(columns.size() * source.grids.size());
    }
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail"), total);
    // Each order column's four rows follow one another.
    const Db::Rows first = Db::select(MainConnStr, "SELECT Grid, Field_Name FROM zt_DBGridDetail "
                                                   "ORDER BY rowid LIMIT 5");
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[3].value(0).toString(), "订单查询");
    EXPECT_EQ(first[3].value(1).toString(), "RecID");
    EXPECT_EQ(first[4].value(0).toString(), "确认订单");

    // Captions come from ExcelField; a column it does not name gets none.
    const auto captionOf = [](const char *grid, const char *field) {
        return Db::scalar(MainConnStr,
                          "SELECT byName FROM zt_DBGridDetail WHERE Grid=? AND Field_Name=?",
                          {QString::fromUtf8(grid), QString::fromUtf8(field)})
            .toString();
    };
    EXPECT_EQ(captionOf("商品目录", "GoodsNO"), "货品编号");
    EXPECT_EQ(captionOf("库存查询", "GoodsNO"), "货品编号");
    EXPECT_EQ(captionOf("商品目录", "RecID"), "");
    EXPECT_EQ(TForm_DBGridCfg::LookupFieldCaption("zt_Goods", "Name"), "品名");

    // The tree and the list stay until a grid is chosen again; the old grid now lists nothing,
    // keeps the box, and "保存" still says it saved while writing no switch.
    EXPECT_EQ(window.TreeView1->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(window.rowCount(), 2);
    window.CheckBox1->setChecked(true);
    choose(window, "旧布局");
    EXPECT_EQ(window.rowCount(), 0);
    EXPECT_TRUE(window.CheckBox1->isChecked());
    folder.dialogs().clear();
    window.SpeedButton1Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"当前配置被保存！"});
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridSet"), 8);
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridSet WHERE GridName='旧布局'"), 0);
}

// A failure half-way leaves every layout as it was.
TEST_F(DBGridCfgTest, AFailedRebuildChangesNoLayout)
{
    addOldLayout();
    Db::exec(MainConnStr, "CREATE TRIGGER refuse AFTER INSERT ON zt_DBGridDetail "
                          "WHEN new.Grid='供货商目录' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(ResetGridLayouts(), std::exception);
    EXPECT_EQ(GridLayoutNames(), QStringList{"旧布局"});
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail"), 2);
    EXPECT_EQ(LoadGridLayoutSwitch("旧布局"), true);
}

// Two goods columns ticked, ordered and switched on are what the goods list is given; a row
// is stored when the next one is entered and by "保存".
TEST_F(DBGridCfgTest, ASwitchedOnLayoutIsWhatTheGoodsListReads)
{
    ResetGridLayouts();
    TForm_DBGridCfg window;
    choose(window, "商品目录");
    EXPECT_FALSE(window.CheckBox1->isChecked());

    const int goodsNo = rowOf(window, "GoodsNO");
    const int name = rowOf(window, "Name");
    const TForm_DBGridCfg::RowEditors &first = window.rowEditors(goodsNo);
    first.shown->click();
    first.width->setText("90");
    emit first.width->textEdited("90");
    first.sequence->setText("1");
    emit first.sequence->textEdited("1");
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE bShow<>0"), 0);

    const TForm_DBGridCfg::RowEditors &second = window.rowEditors(name);
    second.shown->click(); // entering the row stores the one left
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE bShow<>0"), 1);
    second.caption->setText("名称");
    emit second.caption->textEdited("名称");
    second.sequence->setText("0");
    emit second.sequence->textEdited("0");
    window.CheckBox1->setChecked(true);
    window.SpeedButton1Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"当前配置被保存！"});

    const QList<GridColumn> expected = {{"名称", "Name", 60}, {"货品编号", "GoodsNO", 90}};
    EXPECT_EQ(LoadGridLayout("商品目录", {"GoodsNO", "Name", "Spec"}), expected);
    EXPECT_EQ(LoadGridLayoutSwitch("库存查询"), false);
}

// The longest order column's row fits the list beside the tree without sideways scrolling.
TEST_F(DBGridCfgTest, RowsFitTheWindow)
{
    ResetGridLayouts();
    TForm_DBGridCfg window;
    window.show();
    choose(window, "确认订单");
    ASSERT_GT(window.rowCount(), 11);
    QCoreApplication::processEvents(); // lays the new rows out
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.DBCtrlGrid1->widget()->minimumSizeHint().width(),
              window.DBCtrlGrid1->viewport()->width());
    for (int i = 0; i < window.rowCount(); ++i) {
        const QLabel *field = window.rowEditors(i).field;
        EXPECT_GE(field->width(), field->sizeHint().width()) << field->text().toStdString();
    }
}

// An edit of a row the rebuild removed is refused, not reported as saved.
TEST_F(DBGridCfgTest, AnEditOfARemovedRowIsNotReportedAsSaved)
{
    addOldLayout();
    TForm_DBGridCfg window;
    choose(window, "旧布局");
    window.SpeedButton2Click();
    folder.dialogs().clear();
    window.rowEditors(0).caption->setText("改过");
    emit window.rowEditors(0).caption->textEdited("改过");
    EXPECT_THROW(window.SpeedButton1Click(), std::exception);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM zt_DBGridDetail WHERE byName='改过'"), 0);
}

} // namespace

/*
 * Runs the catalogue windows as the companion uses them: the shelf place picker, the class picker,
 * the batch goods picker and the goods editor. Each test stores a few rows, opens a window with
 * the companion's profile or through its installed opener, drives it by calling handlers or
 * sending signals, and then reads the widgets or the database. Where the companion differs from
 * the main program, as in the class order and the short code of a goods name, the fixtures are
 * chosen so that the two results cannot look alike. Openers and base settings are global, so what
 * a test sets there outlives its windows.
 */
#include "catalogue/BaseInfo.h"
#include "catalogue/BatchLines.h"
#include "catalogue/GoodsBrowser.h"
#include "catalogue/SelGoodsBatchTrade.h"
#include "companion/CompanionProfiles.h"
#include "companion/CompanionStartup.h"
#include "core/AppGlobals.h"
#include "goods/EditGoods.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace companioncataloguetest {

// Returns the first column of the direct children only, in tree order; deeper levels need a call
// of their own. Passing invisibleRootItem gives the top level.
QStringList texts(const QTreeWidgetItem *parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list << parent->child(i)->text(0);
    return list;
}

class CatalogueWindowsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each one works on a program folder
    // of its own.
    TestProgramFolder folder;
};

TEST_F(CatalogueWindowsTest, TheShelfPlacePickerShowsOnlyShelfPlaces)
{
    Db::insertRow(MainConnStr, "zt_place", {{"Place", "货柜A"}});
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "个"}});
    // Whatever it is opened with.
    TForm_baseInfo picker(nullptr, CompanionPlacePickerProfile());
    // Asks for another table before the window is shown. The unit row stored above would appear in
    // the grid if this setting won over the profile.
    picker.ListTable = "zt_Unit";
    picker.show();
    ASSERT_EQ(picker.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(picker.TreeView1->topLevelItem(0)->text(0), "货架仓位");
    EXPECT_EQ(picker.ListTable, "zt_place");
    EXPECT_EQ(picker.ListField, "Place");
    EXPECT_EQ(picker.DBGrid8->records()->columns().first().title, "货架仓位");
    EXPECT_EQ(picker.DBGrid8->records()->value(0, "Place"), "货柜A");
    EXPECT_EQ(picker.Memo1->toPlainText(), "仓位指得存放货品的位置，比如：货柜A，货柜2等。");

    // Clicking the single entry must leave the table as it is; both the selection and the current
    // item are set, as a real click would do.
    picker.TreeView1->topLevelItem(0)->setSelected(true);
    picker.TreeView1->setCurrentItem(picker.TreeView1->topLevelItem(0));
    picker.TreeView1Click();
    EXPECT_EQ(picker.ListTable, "zt_place");
    // With this mode a double click hands the row's value to PickedValue. The signal is emitted
    // directly, so no mouse position in the grid matters.
    picker.PickMode = 1;
    emit picker.DBGrid8->gridDoubleClicked();
    EXPECT_EQ(picker.PickedValue, "货柜A");
}

TEST_F(CatalogueWindowsTest, TheClassPickerKeepsTheTableOrderAndHasNoButtons)
{
    // The stored order and OrderPos disagree on purpose: 服装 is stored first but has position 2,
    // and 鞋 is stored second with position 1. Each window's list therefore shows which order it
    // used.
    rows::goodsClass("01", "服装").orderPos(2).add();
    rows::goodsClass("02", "鞋").orderPos(1).add();
    rows::goodsClass("0101", "男装").under("01", 1).add();

    TForm_selGoodsClass picker(nullptr, CompanionClassPickerProfile());
    picker.show();
    EXPECT_EQ(texts(picker.TreeView1->invisibleRootItem()), QStringList({"服装", "鞋"}));
    QTreeWidgetItem *clothes = picker.TreeView1->topLevelItem(0);
    EXPECT_TRUE(clothes->isExpanded());
    EXPECT_EQ(texts(clothes), QStringList{"男装"});
    // With this profile the button members stay null, so code shared with the full window must
    // check them before use.
    EXPECT_EQ(picker.BitBtn1, nullptr);
    EXPECT_EQ(picker.BitBtn4, nullptr);
    EXPECT_TRUE(picker.findChildren<QPushButton *>().isEmpty());

    // A class that has subclasses is refused with a message; only the leaf below it may be picked.
    clothes->setSelected(true);
    picker.TreeView1DblClick();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请选择有效的分类"});
    // The parent is deselected first, so that the leaf is the only selected item when the handler
    // runs.
    clothes->setSelected(false);
    clothes->child(0)->setSelected(true);
    picker.TreeView1DblClick();
    EXPECT_EQ(picker.SelClassPath, "服装>>男装");

    // Kelvo's picker and the batch picker order by OrderPos.
    TForm_selGoodsClass kelvos;
    kelvos.show();
    EXPECT_EQ(texts(kelvos.TreeView1->invisibleRootItem()), QStringList({"鞋", "服装"}));
    // This tree puts the classes one level lower, under an entry for all goods, and adds an entry
    // for goods without a class. That is why the class names are read from its first item.
    TForm_selgoods_batch_Trade batch;
    batch.show();
    QTreeWidget *tree = batch.Goods->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "全部");
    EXPECT_EQ(texts(tree->topLevelItem(0)), QStringList({"鞋", "服装"}));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "未分类");
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(CatalogueWindowsTest, TheBatchPickerPagesByThePageSizeAndStartsWithNoLines)
{
    // With 45 goods and 20 to a page there are three pages, of 20, 20 and 5 rows. The newest goods
    // come first, so page one runs from G45 down to G26.
    BaseSettings.nPageSize = 20;
    for (int n = 1; n <= 45; ++n)
        rows::goods(QStringLiteral("G%1").arg(n, 2, 10, QChar('0'))).add();
    {
        // Leaves one chosen line behind and goes without confirming. The second picker has to
        // start empty all the same, which would fail if old lines were kept.
        TForm_selgoods_batch_Trade first;
        first.PriceType = "零售价";
        first.show();
        first.Goods->DBGrid1->moveTo(0);
        first.DBGrid1DblClick();
        EXPECT_EQ(LoadBatchLines().size(), 1);
        first.SpeedButton2Click();
        EXPECT_FALSE(first.Confirmed);
    }
    TForm_selgoods_batch_Trade picker;
    picker.show();
    EXPECT_TRUE(LoadBatchLines().isEmpty());
    EXPECT_FALSE(picker.Confirmed);
    EXPECT_EQ(picker.Goods->PageBar->panelText(0), "总记录：45条");
    EXPECT_EQ(picker.Goods->list().pageCount(), 3);
    const RecordGrid *goods = picker.Goods->DBGrid1;
    ASSERT_EQ(goods->records()->rowCount(), 20);
    EXPECT_EQ(goods->records()->value(0, "GoodsNO"), "G45");
    EXPECT_EQ(goods->records()->value(19, "GoodsNO"), "G26");
}

TEST_F(CatalogueWindowsTest, TheCompanionsGoodsEditorCreatesWithItsOwnHelpers)
{
    InstallCompanionOpeners();
    rows::goods("OLD").name("旧").add();
    Db::insertRow(MainConnStr, "zt_TradeGoods", {{"GoodsNO", "OLD"}, {"TradeID", "T1"}});
    // The callback is registered before the editor opens, because opening it runs the dialog to
    // its end before control returns to the test.
    testkit::onNextDialog<TForm_EditGoods>([&](TForm_EditGoods &editor) {
        // Asked for a stored goods, it still starts a new one.
        EXPECT_EQ(editor.EditGoodsNO, "");
        EXPECT_EQ(editor.Edit1->text(), "");
        testkit::onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &classes) {
            EXPECT_EQ(classes.BitBtn1, nullptr);
        });
        editor.SpeedButton7->click();

        // Of these four inputs the sign and the second point are refused, each with one message,
        // which gives the two equal texts expected below. An empty box counts as valid.
        for (const auto &[text, accepted] : QList<QPair<QString, bool>>{
                 {"-3", false}, {"1.2.3", false}, {"1234567890.5", true}, {"", true}}) {
            editor.Edit3->setText(text);
            EXPECT_EQ(editor.CheckNumberBox(editor.Edit3), accepted) << text.toStdString();
        }
        EXPECT_EQ(folder.dialogs().texts(),
                  QStringList({"进货价必须为数字！", "进货价必须为数字！"}));

        editor.Edit1->setText("OLD2");
        editor.Edit2->setText("王亍");
        editor.Button3Click();
    });
    Openers::goodsEditor().open(nullptr, "OLD");
    // The openers are global and would otherwise stay installed for the tests that follow.
    Openers::goodsEditor().uninstall();
    Openers::tradeDetail().uninstall();

    const Db::Rows saved =
        Db::select(MainConnStr, "SELECT pyCode FROM zt_Goods WHERE GoodsNO = 'OLD2'");
    ASSERT_EQ(saved.size(), 1);
    // The companion's code leaves out the level-2 character that Kelvo's would give as "C".
    EXPECT_EQ(saved.first().value(0).toString(), "W");
    // Two rows mean the editor added OLD2 beside OLD and did not rename it; the order line still
    // refers to OLD for the same reason.
    EXPECT_EQ(rows::countRows("zt_Goods"), 2);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT GoodsNO FROM zt_TradeGoods").toString(), "OLD");
}

} // namespace companioncataloguetest

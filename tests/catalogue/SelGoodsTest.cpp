/*
 * Checks the goods picker: the class tree, search, sorting, pictures and columns of its goods
 * browser, the bundle list on a second tab, and the members filled by a pick. SetUp() stores the
 * classes; the goods come from each test and go in before open() reads them. Most steps reach
 * through picker->Goods, the browser inside the picker, and the last test also builds that browser
 * alone. The saved layout and the remembered page pass from one picker to the next through
 * storage, so those tests open two in turn.
 */
#include "catalogue/GoodsBrowser.h"
#include "catalogue/SelGoods.h"
#include "core/DataHelpers.h"
#include "PickerFixtures.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridLayout.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SelGoodsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A >> B >> C, A >> BC, and D without sub-classes.
        pickerfixtures::addClass("01", "A", "", 0, true, 1);
        // The flag is true for the classes that have others below them, here A and B, and the
        // codes of sub-classes begin with the code of their parent. BC is chosen because its path
        // A>>BC begins with the text A>>B without lying below it.
        pickerfixtures::addClass("02", "D", "", 0, false, 2);
        pickerfixtures::addClass("0101", "B", "01", 1, true, 1);
        pickerfixtures::addClass("0102", "BC", "01", 1, false, 2);
        pickerfixtures::addClass("010101", "C", "0101", 2, false, 1);
    }

    // The context is set before the window shows; with "Fitdetail" the picker then hides its
    // bundle tab.
    std::unique_ptr<TForm_selgoods> open(const QString &pickContext = QString())
    {
        auto picker = std::make_unique<TForm_selgoods>();
        picker->PickContext = pickContext;
        picker->show();
        return picker;
    }

    // The numbers come in the order of the model's rows, so a comparison also covers the sorting.
    static QStringList shownGoods(const TForm_selgoods &picker)
    {
        QStringList numbers;
        const RecordTableModel *rows = picker.Goods->DBGrid1->records();
        for (int row = 0; row < rows->rowCount(); ++row)
            numbers.append(rows->value(row, "GoodsNO").toString());
        return numbers;
    }

    // Gives null when no node or more than one has the text. Tests use the null to show that a
    // class is not loaded yet.
    static QTreeWidgetItem *node(const TForm_selgoods &picker, const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            picker.Goods->TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // The handler works on the current node, so that is set first. It filters the list and also
    // loads the classes one level below.
    static void clickNode(TForm_selgoods &picker, const QString &text)
    {
        QTreeWidgetItem *item = node(picker, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        picker.Goods->TreeView1->setCurrentItem(item);
        picker.Goods->TreeView1Click();
    }

    TestProgramFolder folder;
};

TEST_F(SelGoodsTest, ClassTreeFiltersByClassPath)
{
    // The goods in A>>BC catches a filter that compares only the beginning of the path: it must
    // not appear under A>>B.
    rows::goods("AB").className("A>>B").add();
    rows::goods("ABC").className("A>>B>>C").add();
    rows::goods("ABC2").className("A>>BC").add();
    // One goods has no class set and the other an empty one; 未分类 has to find both.
    rows::goods("NONE").add();
    rows::goods("EMPTY").className("").add();
    auto picker = open();
    QTreeWidget *tree = picker->Goods->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "全部");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "未分类");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2); // only the top classes, in order
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "A");
    EXPECT_EQ(shownGoods(*picker).size(), 5);

    clickNode(*picker, "A"); // loads B and BC
    ASSERT_NE(node(*picker, "B"), nullptr);
    // One click loads one level only, so C stays unknown until B is clicked.
    EXPECT_EQ(node(*picker, "C"), nullptr);
    clickNode(*picker, "B");
    // The path is joined from the top class down and leaves out the 全部 node, so it can be compared
    // with the class stored on a goods.
    EXPECT_EQ(GoodsBrowser::GetClassPath(node(*picker, "B")), "A>>B");
    // A class shows its own goods and those of the classes below it.
    EXPECT_EQ(shownGoods(*picker), (QStringList{"ABC", "AB"}));
    ASSERT_NE(node(*picker, "C"), nullptr);
    clickNode(*picker, "C");
    EXPECT_EQ(shownGoods(*picker), QStringList{"ABC"});
    EXPECT_EQ(GoodsBrowser::GetClassPath(node(*picker, "C")), "A>>B>>C");

    clickNode(*picker, "未分类");
    EXPECT_EQ(shownGoods(*picker), (QStringList{"EMPTY", "NONE"}));
    clickNode(*picker, "全部");
    EXPECT_EQ(shownGoods(*picker).size(), 5);
    EXPECT_EQ(picker->Goods->PageBar->panelText(0), "总记录：5条");
}

TEST_F(SelGoodsTest, SearchLooksThroughSevenColumns)
{
    rows::goods("G1").set("ProviderGoodsNO", "P-77").add();
    rows::goods("G2").name("Tom's 茶杯").set("pyCode", "CB").add();
    rows::goods("G3").barcode("6901").set("Trade_name", "保温杯 特价").add();
    rows::goods("G4").spec("大号").add();
    auto picker = open();
    // Each text but the last is found in one column only. The quote in "'s 茶" must be searched for
    // like any other character, "cb" finds the stored CB, and "G" matches every goods number.
    const struct
    {
        const char *text;
        QStringList found;
    } cases[] = {
        {"P-77", {"G1"}},
        {"'s 茶", {"G2"}},
        {"cb", {"G2"}},
        {"6901", {"G3"}},
        {"特价", {"G3"}},
        {"大号", {"G4"}},
        {"G", {"G4", "G3", "G2", "G1"}},
    };
    for (const auto &c : cases) {
        // Setting the text replaces the former search and reloads the list at once, so no case
        // depends on the one before.
        picker->Goods->Edit1->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(shownGoods(*picker), c.found) << c.text;
    }
}

TEST_F(SelGoodsTest, PickingAGoodsFillsTheMembers)
{
    rows::goods("G1")
        .name("茶杯")
        .spec("大")
        .set("Unit", "只")
        .set("Price_detail", 12.5)
        .cost(30.0)
        .className("A>>B")
        .set("Stocks_warning", 5)
        .add();
    // An empty warning level is stored here to show that the pick turns it into 0.
    rows::goods("G2").set("Stocks_warning", QVariant()).add();
    auto picker = open();
    ASSERT_EQ(shownGoods(*picker), (QStringList{"G2", "G1"}));
    // G1 was added first and so stands in row 1. Moving there shows that Enter picks the current
    // row and not simply the first.
    picker->Goods->DBGrid1->moveTo(1);
    QTest::keyClick(picker->Goods->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->SelGoodsNO, "G1");
    EXPECT_EQ(picker->SelGoodsName, "茶杯");
    EXPECT_EQ(picker->SelSpec, "大");
    EXPECT_EQ(picker->SelUnit, "只");
    // Prices are handed over as text in their short form, so 30.0 reads "30".
    EXPECT_EQ(picker->SelPriceDetail, "12.5");
    EXPECT_EQ(picker->SelPriceCost, "30");
    EXPECT_EQ(picker->SelClassPath, "A>>B");
    EXPECT_EQ(picker->SelStocksWarning, 5);
    // The kind stays empty for a goods; only the bundle tab sets it.
    EXPECT_TRUE(picker->SelKind.isEmpty());

    auto second = open();
    const QRect cell =
        second->Goods->DBGrid1->visualRect(second->Goods->DBGrid1->model()->index(0, 0));
    QTest::mouseDClick(second->Goods->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(second->SelGoodsNO, "G2");
    EXPECT_EQ(second->SelStocksWarning, 0);
}

TEST_F(SelGoodsTest, BundlesArePickedOnTheirOwnTab)
{
    Db::insertRow(MainConnStr, "zt_GoodsFit",
                  {{"GoodsNO", "K2"}, {"Name", "礼盒"}, {"Price_detail", 99.9}, {"py", "LH"}});
    Db::insertRow(MainConnStr, "zt_GoodsFit", {{"GoodsNO", "K1"}, {"Name", "套装"}});
    auto picker = open();
    EXPECT_TRUE(picker->DBGrid3->isEmpty()); // opened the first time its tab shows
    picker->PageControl1->setCurrentWidget(picker->TabSheet2);
    ASSERT_EQ(picker->DBGrid3->records()->rowCount(), 2);
    // K1 was added last and therefore comes first, as in the goods list.
    EXPECT_EQ(picker->DBGrid3->records()->value(0, "GoodsNO"), "K1");
    QTest::keyClicks(picker->suiEdit1, "lh");
    ASSERT_EQ(picker->DBGrid3->records()->rowCount(), 1);
    QTest::keyClick(picker->DBGrid3, Qt::Key_Return);
    EXPECT_EQ(picker->SelGoodsNO, "K2");
    EXPECT_EQ(picker->SelGoodsName, "礼盒");
    EXPECT_EQ(picker->SelPriceDetail, "99.9");
    EXPECT_EQ(picker->SelKind, "组合装");
    // A bundle fills neither cost nor class path, and its warning level stays 0.
    EXPECT_TRUE(picker->SelPriceCost.isEmpty());
    EXPECT_TRUE(picker->SelClassPath.isEmpty());
    EXPECT_EQ(picker->SelStocksWarning, 0);

    // Fitdetail: goods only.
    auto goodsOnly = open("Fitdetail");
    // The tab is hidden, not removed, so both tabs keep their index and can still be asked for by
    // it.
    EXPECT_FALSE(goodsOnly->PageControl1->isTabVisible(1));
    EXPECT_TRUE(goodsOnly->PageControl1->isTabVisible(0));
}

TEST_F(SelGoodsTest, EmptyListsPickNothing)
{
    auto picker = open();
    EXPECT_FALSE(picker->SpeedButton4->isEnabled()); // no goods editor yet
    QTest::keyClick(picker->Goods->DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(picker->SelGoodsNO.isEmpty());
    EXPECT_TRUE(picker->SelKind.isEmpty());

    auto bundles = open();
    bundles->PageControl1->setCurrentWidget(bundles->TabSheet2);
    QTest::keyClick(bundles->DBGrid3, Qt::Key_Return);
    EXPECT_TRUE(bundles->SelGoodsNO.isEmpty());
    // The kind is set even when the bundle list has no row to pick, so only an empty SelGoodsNO
    // tells that nothing was chosen.
    EXPECT_EQ(bundles->SelKind, "组合装");

    // With no goods, 尾页 loads nothing and 下一页 leaves page 0.
    auto pages = open();
    // The handlers are called directly, which tests their own limits whatever state the buttons
    // are in.
    pages->Goods->PageBar->SpeedButton21Click();
    pages->Goods->PageBar->SpeedButton20Click();
    EXPECT_EQ(pages->Goods->list().currentPage(), 0);
}

TEST_F(SelGoodsTest, TitleClickSortsTheLoadedRows)
{
    // The stocks give three different orders: the page shows C, A, B with the newest first,
    // ascending stock gives C, B, A and descending A, B, C. Sorted as text, 10 would come before
    // 5, so the stock must be compared as a number.
    rows::goods("B").stock(5.0).add();
    rows::goods("A").stock(10.0).add();
    rows::goods("C").stock(1.0).add();
    auto picker = open();
    RecordGrid *grid = picker->Goods->DBGrid1;
    // The signal is sent in place of a click, so the test needs no position of the title on the
    // screen.
    emit grid->horizontalHeader()->sectionClicked(3); // 库存
    EXPECT_EQ(shownGoods(*picker), (QStringList{"C", "B", "A"}));
    // A second click on the same title turns the direction round.
    emit grid->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(shownGoods(*picker), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(grid->records()->sortText(), "Stock DESC");
    picker->Goods->PageBar->SpeedButton15Click(); // a page load returns to the page order
    EXPECT_EQ(shownGoods(*picker), (QStringList{"C", "A", "B"}));
}

TEST_F(SelGoodsTest, PicturePageIsRememberedAndShowsThePictures)
{
    QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("PicJS.txt"),
                folder.filePath("PicJS.txt"));
    rows::goods("G1").set("Remark", "易碎").add();
    rows::goods("G2").add();
    // Only g2.png exists as a file. The second picture has a row and no file, which is the case
    // tried further down.
    pickerfixtures::addPictureFile("g2.png");
    pickerfixtures::addPictureRow("G2", "g2.png");
    pickerfixtures::addPictureRow("G2", "missing.png");
    {
        auto picker = open();
        EXPECT_EQ(picker->Goods->PageControl2->currentIndex(), 0);
        picker->Goods->DBGrid1->moveTo(1);
        EXPECT_EQ(picker->Goods->Memo1->toPlainText(), "易碎");
        // The block ends this picker, and the setting is read afterwards, as a later window would
        // find it.
        picker->Goods->PageControl2->setCurrentIndex(1);
    }
    // The fallback of -1 is no page number, so a setting that was never stored cannot pass for
    // page 1.
    EXPECT_EQ(LoadStyleValue("SelGoods_Index", -1), 1);

    // The next picker opens on the pictures of its first goods.
    auto picker = open();
    PicturePane *pictures = picker->Goods->Pictures;
    EXPECT_EQ(picker->Goods->PageControl2->currentIndex(), 1);
    // Pictures are counted by their rows, so the one without a file is included.
    EXPECT_EQ(pictures->pictureCount(), 2);
    EXPECT_EQ(pictures->PictureLabel->text(), "1/2张；大小：0K");
    const QString page = folder.filePath("PIC/ShowPic.htm");
    EXPECT_EQ(pictures->address(), QUrl::fromLocalFile(page).toString());
    // The page is read from the disk as well, because the address alone does not show which
    // picture was written into it.
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("g2.png"));

    // The missing file changes neither the page nor the label.
    QTest::mouseClick(pictures->NavNext, Qt::LeftButton);
    // The position still moves on to the second picture, so the browser remembers where it is
    // although nothing new is shown.
    EXPECT_EQ(pictures->currentIndex(), 1);
    EXPECT_EQ(pictures->PictureLabel->text(), "1/2张；大小：0K");

    // A goods without pictures: blank page, empty label.
    picker->Goods->DBGrid1->moveTo(1);
    EXPECT_EQ(pictures->address(), "about:blank");
    EXPECT_TRUE(pictures->PictureLabel->text().isEmpty());
}

TEST_F(SelGoodsTest, GoodsColumnsFollowTheLayout)
{
    rows::goods("G1").stock(5).orderCount(2).set("Remark", "易碎").add();
    {
        // The built-in layout: today's six columns, stock on yellow and reservations on lime.
        auto picker = open();
        const RecordTableModel *shown = picker->Goods->DBGrid1->records();
        ASSERT_EQ(shown->columnCount(), 6);
        EXPECT_EQ(shown->headerData(3, Qt::Horizontal).toString(), "库存");
        // The colours belong to the fields and not to the positions: the reservations are green in
        // column 4 here and in column 1 under the user's layout below.
        EXPECT_EQ(shown->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        EXPECT_EQ(shown->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
        // Other columns give no background at all and leave it to the view.
        EXPECT_FALSE(shown->index(0, 0).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(picker->Goods->DBGrid1->columnWidth(1), 180);
    }

    // The user's own layout, with a field zt_Goods does not have.
    SaveGridLayout(
        "选择商品",
        {{"备注", "Remark", 100}, {"无此列", "NoSuchField", 60}, {"订货量", "OrderCount", 70}});
    auto picker = open();
    const RecordTableModel *shown = picker->Goods->DBGrid1->records();
    // The unknown field is left out and the columns after it close up, so the reservations move
    // from place 2 to 1.
    ASSERT_EQ(shown->columnCount(), 2);
    EXPECT_EQ(shown->text(0, 0), "易碎");
    EXPECT_EQ(shown->text(0, 1), "2");
    EXPECT_EQ(shown->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));

    // A list that reads fewer fields drops the layout's other columns.
    GoodsBrowser::Options options;
    // Of the saved layout's fields this list reads only OrderCount. Remark exists in the table but
    // is not read here, so its column goes too and one is left.
    options.fieldList = "GoodsNO,Name,OrderCount";
    GoodsBrowser narrow(options);
    ASSERT_EQ(narrow.DBGrid1->records()->columnCount(), 1);
    EXPECT_EQ(narrow.DBGrid1->records()->columns().at(0).field, "OrderCount");
}

} // namespace

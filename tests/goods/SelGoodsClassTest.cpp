/*
 * Works the class picker as a user does, through clicks on its tree and buttons, and checks the
 * path it leaves in SelClassPath. The fixture stores a class tree of three levels before a picker
 * is made. The picker shows the first two levels at once and loads deeper ones when their parent
 * is clicked. Only a class without subclasses is accepted; otherwise a message appears, the window
 * stays open and the path stays empty.
 */
#include "ClassTreeHelpers.h"

#include "goods/SelGoodsClass.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace classtreehelpers;

class SelGoodsClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second argument of under() is 1 below a top class and 2 one level deeper. 鞋 and
        // Tom's have no subclasses, so they can be chosen directly.
        rows::goodsClass("01", "服装").orderPos(2).add();
        rows::goodsClass("02", "鞋").orderPos(1).add();
        rows::goodsClass("03", "Tom's").add();
        // Subclasses list in stored order, whatever their OrderPos.
        rows::goodsClass("0102", "女装").under("01", 1).orderPos(2).add();
        // Stored after 女装 although both its code and its OrderPos are lower, so sorting by either
        // would swap the two and be noticed.
        rows::goodsClass("0101", "男装").under("01", 1).orderPos(1).add();
        rows::goodsClass("010201", "裙").under("0102", 2).add();
    }

    TestProgramFolder folder;
};

TEST_F(SelGoodsClassTest, ShowsTopClassesByOrderAndSubclassesAsStored)
{
    TForm_selGoodsClass picker;
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "选择分类");
    // Tom's was given no position and comes before 鞋 (1) and 服装 (2).
    EXPECT_EQ(topTexts(picker.TreeView1), QStringList({"Tom's", "鞋", "服装"}));
    QTreeWidgetItem *clothes = findNode(picker.TreeView1, "服装");
    EXPECT_EQ(childTexts(clothes), QStringList({"女装", "男装"}));
    QTreeWidgetItem *women = findNode(picker.TreeView1, "女装");
    // The third level is not loaded yet. The forced indicator is the only sign that 女装 has
    // something below it.
    EXPECT_EQ(women->childCount(), 0);
    EXPECT_EQ(women->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    clickNode(picker.TreeView1, women);
    EXPECT_EQ(childTexts(women), QStringList{"裙"});
    EXPECT_TRUE(women->isExpanded());
}

TEST_F(SelGoodsClassTest, OnlyClassesWithoutSubclassesCanBeChosen)
{
    enum class How { Ok, DoubleClick };
    const struct
    {
        // 女装 has to be clicked before 裙, because 裙 is not in the tree until then.
        QStringList clicks; // nodes clicked in turn; the last one is chosen
        How how;
        const char *path;    // the result, or empty when refused
    } cases[] = {
        {{"鞋"}, How::Ok, "鞋"},
        {{"Tom's"}, How::DoubleClick, "Tom's"},
        {{"男装"}, How::DoubleClick, "服装>>男装"},
        {{"女装", "裙"}, How::Ok, "服装>>女装>>裙"},
        {{}, How::Ok, ""},
        {{"服装"}, How::Ok, ""},
        {{"服装"}, How::DoubleClick, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicks.join("/").toStdString());
        // The recorded messages belong to the fixture and last through the loop, so those of the
        // case before must go.
        folder.dialogs().clear();
        TForm_selGoodsClass picker;
        picker.show();
        for (const QString &text : c.clicks) {
            QTreeWidgetItem *node = findNode(picker.TreeView1, text);
            ASSERT_NE(node, nullptr);
            // Compares addresses, not texts, to recognise the last click of the list. Earlier
            // nodes get a single click in either mode.
            if (&text == &c.clicks.last() && c.how == How::DoubleClick)
                doubleClickNode(picker.TreeView1, node);
            else
                clickNode(picker.TreeView1, node);
        }
        // A double click chooses by itself; a single click only selects and needs the button.
        if (c.how == How::Ok)
            QTest::mouseClick(picker.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(picker.SelClassPath, c.path);
        if (*c.path) {
            EXPECT_FALSE(picker.isVisible());
            EXPECT_TRUE(folder.dialogs().texts().isEmpty());
        } else {
            EXPECT_TRUE(picker.isVisible());
            EXPECT_EQ(folder.dialogs().texts(), QStringList{"请选择有效的分类"});
        }
    }
}

TEST_F(SelGoodsClassTest, ClassWithUnloadedSubclassesIsRefused)
{
    TForm_selGoodsClass picker;
    picker.show();
    QTreeWidgetItem *women = findNode(picker.TreeView1, "女装");
    // Sets the current node without a click, so its subclasses stay unloaded. The picker must
    // refuse it although the node has no children in the tree, which means a child count of 0 does
    // not prove that a class has no subclasses.
    picker.TreeView1->setCurrentItem(women);
    QTest::mouseClick(picker.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(women->childCount(), 0);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请选择有效的分类"});
    EXPECT_TRUE(picker.SelClassPath.isEmpty());
}

TEST_F(SelGoodsClassTest, ClosingWithoutAChoiceGivesAnEmptyPath)
{
    {
        TForm_selGoodsClass picker;
        picker.show();
        clickNode(picker.TreeView1, findNode(picker.TreeView1, "鞋"));
        // A valid class is selected, yet leaving through this button must not hand it over.
        QTest::mouseClick(picker.BitBtn4, Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_TRUE(picker.SelClassPath.isEmpty());
    }
    TForm_selGoodsClass picker;
    picker.show();
    clickNode(picker.TreeView1, findNode(picker.TreeView1, "鞋"));
    // Closing the window itself counts as a rejection too, with the same empty path.
    picker.close();
    EXPECT_TRUE(picker.SelClassPath.isEmpty());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

} // namespace

/*
 * Loads a small class table into a tree widget and checks the nodes that result, first the top
 * classes, then one deeper level for each node opened. A loader is built with a style, which
 * settles the node text, the order of subclasses and where the expand arrow comes from. Code,
 * level, name and path are then read back from the nodes through static functions, whatever the
 * style shows. Opening a node is what reads its subclasses, so the tests open a class before they
 * look below it.
 */
#include "ClassTreeHelpers.h"

#include "goods/GoodsClassTree.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace classtreehelpers;

class GoodsClassTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flags contradict the rows on purpose: 01 has subclasses but bChild 0, 02 has none
        // but bChild 1. An arrow on 服装 therefore proves that the rows were asked, one on 鞋 that
        // the flag was. 女装 is also stored before 男装 with the higher position, so sorted and stored
        // order differ.
        rows::goodsClass("01", "服装").orderPos(1).set("bChild", 0).add();
        rows::goodsClass("02", "鞋").set("bChild", 1).add();
        rows::goodsClass("0102", "女装").under("01", 1).orderPos(2).add();
        rows::goodsClass("0101", "男装").under("01", 1).orderPos(1).add();
        rows::goodsClass("010101", "T恤").under("0101", 2).add();
        // Same father code one level too deep: not a subclass of 服装.
        rows::goodsClass("0199", "错层").under("01", 2).add();
    }

    TestProgramFolder folder;
    QTreeWidget tree;
};

TEST_F(GoodsClassTreeTest, NodesCarryTheirClassAndFollowTheStyle)
{
    const struct
    {
        GoodsClassTreeStyle style;
        QStringList top;
        QStringList underClothes;
        bool clothesIndicated;
        bool shoesIndicated;
    } cases[] = {
        {{.codeInText = true}, {"[02]-鞋", "[01]-服装"}, {"[0101]-男装", "[0102]-女装"}, true, false},
        {{.sortSubclasses = false}, {"鞋", "服装"}, {"女装", "男装"}, true, false},
        {{.childFlagFromTable = true}, {"鞋", "服装"}, {"男装", "女装"}, false, true},
    };
    for (const auto &c : cases) {
        tree.clear();
        const GoodsClassTree loader(c.style);
        const QList<QTreeWidgetItem *> top = loader.addTopClasses(&tree);
        EXPECT_EQ(topTexts(&tree), c.top);
        QTreeWidgetItem *clothes = top.last();
        EXPECT_EQ(clothes->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator,
                  c.clothesIndicated);
        EXPECT_EQ(top.first()->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator,
                  c.shoesIndicated);
        EXPECT_EQ(GoodsClassTree::showsSubclasses(top.first()), c.shoesIndicated);
        EXPECT_EQ(clothes->childCount(), 0);

        EXPECT_TRUE(loader.openClassNode(clothes));
        EXPECT_FALSE(loader.openClassNode(clothes)); // read once
        EXPECT_EQ(childTexts(clothes), c.underClothes);
        EXPECT_EQ(clothes->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

        // The node text holds the code only under codeInText, so the search uses whichever text
        // this case shows.
        QTreeWidgetItem *men = findNode(&tree, c.underClothes.contains("[0101]-男装")
                                                   ? "[0101]-男装"
                                                   : "男装");
        EXPECT_EQ(GoodsClassTree::classCode(men), "0101");
        EXPECT_EQ(GoodsClassTree::classLevel(men), 1);
        EXPECT_EQ(GoodsClassTree::className(men), "男装");
        EXPECT_TRUE(loader.openClassNode(men));
        EXPECT_EQ(GoodsClassTree::classPath(men->child(0)), "服装>>男装>>T恤");
    }
}

TEST_F(GoodsClassTreeTest, TopClassesUnderARootAsTheGoodsListShowsThem)
{
    const GoodsClassTree loader({.childFlagFromTable = true});
    auto *all = new QTreeWidgetItem(&tree, {"全部"});
    loader.addTopClasses(all);
    EXPECT_EQ(childTexts(all), QStringList({"鞋", "服装"}));
    // The root is a plain item without class data: its level is -1, it cannot be opened, and the
    // path below starts at 服装 without 全部.
    EXPECT_FALSE(GoodsClassTree::isClassNode(all));
    EXPECT_EQ(GoodsClassTree::classLevel(all), -1);
    EXPECT_FALSE(loader.openClassNode(all));
    QTreeWidgetItem *clothes = all->child(1);
    loader.openClassNode(clothes);
    GoodsClassTree::expandWithDescendants(all);
    EXPECT_TRUE(clothes->isExpanded());
    EXPECT_EQ(GoodsClassTree::classPath(clothes->child(1)), "服装>>女装");
}

TEST_F(GoodsClassTreeTest, FillLoadsTheSecondLevelAndAddedNodesJoinTheTree)
{
    const GoodsClassTree loader({.codeInText = true});
    loader.fill(&tree);
    loader.fill(&tree); // a second fill starts afresh
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *clothes = tree.topLevelItem(1);
    // Two levels arrive at once: 服装 is open with its two subclasses, while 男装 has no child nodes
    // yet and just announces T恤.
    EXPECT_TRUE(clothes->isExpanded());
    EXPECT_EQ(clothes->childCount(), 2);
    EXPECT_EQ(clothes->child(0)->childCount(), 0);
    EXPECT_TRUE(GoodsClassTree::showsSubclasses(clothes->child(0)));

    QTreeWidgetItem *added = loader.addClassNode(&tree, clothes, "0103", "童'装", 1);
    EXPECT_EQ(added->text(0), "[0103]-童'装");
    EXPECT_EQ(GoodsClassTree::classPath(added), "服装>>童'装");
    loader.renameClassNode(added, "童装");
    EXPECT_EQ(added->text(0), "[0103]-童装");
    EXPECT_EQ(GoodsClassTree::className(added), "童装");
    // A null parent puts the node at the top level, here at index 2 after the two loaded classes.
    QTreeWidgetItem *top = loader.addClassNode(&tree, nullptr, "03", "帽", 0);
    EXPECT_EQ(tree.topLevelItem(2), top);
    EXPECT_FALSE(GoodsClassTree::showsSubclasses(top));
}

} // namespace

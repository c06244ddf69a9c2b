/*
 * Checks the three ways to narrow the shipping list: the filter tree, the search box with its
 * modes, and the locate box that can also start the shipping step. The results are read through
 * keys(), which gives the order IDs from top to bottom. A filter stays in force until the next one
 * replaces it, and a refresh repeats it, so the order of the steps within a test matters.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace shipping_test;

// Adds four orders that the filters must tell apart: A unpaid with a printed waybill, B paid, D
// unpaid and not printed, and C in another stage, so that it must be missing from every result
// below. Newest first, the full list is D, B, A.
class GatheringconsigmentSearchTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just this override, so the base has to be called by hand, before the
        // first insert.
        ShippingWindowTest::SetUp();
        rows::shop("O'Neil店").add();
        // This shop has the same text as a state in the tree, so a filter must go by the branch of
        // the clicked item and not by its text alone. The apostrophe in the other shop's name must
        // survive the query.
        rows::shop("未收款").add();
        Db::exec(MainConnStr, QStringLiteral("insert into zt_SndStyle (Style) values ('顺丰')"));
        rows::order("A")
            .number("JY-1")
            .customer("甲")
            .shop("O'Neil店")
            .stage("收款发货")
            .shippingStyle("顺丰")
            .set("PrintExpressCHK", 1)
            .add();
        rows::order("B")
            .number("JY-2")
            .customer("乙")
            .shop("未收款")
            .stage("收款发货")
            .paid()
            .add();
        rows::order("C").number("JY-3").customer("丙").stage("确认订单").waybill("P-3").add();
        rows::order("D")
            .number("JY-4")
            .customer("丁")
            .stage("收款发货")
            .shippingStyle("顺丰")
            .add();
    }

    // Walks down the tree one text per level; item is null while the search is still at the top.
    // Returns null when a level lacks the text, and takes the first match if texts repeat.
    static QTreeWidgetItem *node(TForm_gatheringconsigment &window, const QStringList &path)
    {
        QTreeWidgetItem *item = nullptr;
        for (const QString &text : path) {
            QTreeWidgetItem *next = nullptr;
            const int count = item ? item->childCount() : window.TreeView1->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *candidate =
                    item ? item->child(i) : window.TreeView1->topLevelItem(i);
                if (candidate->text(0) == text)
                    next = candidate;
            }
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }

    // Fails and returns when node() found nothing; ASSERT leaves just this helper, so the calling
    // test goes on. The item is scrolled into view first, since the click goes to a position in
    // the visible part of the tree.
    static void click(TForm_gatheringconsigment &window, QTreeWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        window.TreeView1->scrollToItem(item);
        QTest::mouseClick(window.TreeView1->viewport(), Qt::LeftButton, {},
                          window.TreeView1->visualItemRect(item).center());
    }
};

TEST_F(GatheringconsigmentSearchTest, TreeFiltersAndReadsItsRootsOnce)
{
    auto window = open();
    QStringList roots;
    for (int i = 0; i < window->TreeView1->topLevelItemCount(); ++i)
        roots << window->TreeView1->topLevelItem(i)->text(0);
    EXPECT_EQ(roots, (QStringList{"全部", "状态", "店铺", "订单标记", "打印状态", "货运方式"}));
    EXPECT_EQ(node(*window, {"状态"})->childCount(), 6);
    EXPECT_TRUE(node(*window, {"状态"})->isExpanded());

    click(*window, node(*window, {"状态", "未收款"}));
    EXPECT_EQ(keys(*window), (QStringList{"D", "A"}));
    // The roots change nothing in the list; a second click adds no second set.
    for (int i = 0; i < 2; ++i) {
        click(*window, node(*window, {"店铺"}));
        click(*window, node(*window, {"货运方式"}));
        click(*window, node(*window, {"状态"}));
    }
    EXPECT_EQ(keys(*window), (QStringList{"D", "A"}));
    EXPECT_EQ(node(*window, {"店铺"})->childCount(), 2);
    ASSERT_EQ(node(*window, {"货运方式"})->childCount(), 1);
    EXPECT_EQ(node(*window, {"货运方式", "顺丰"})->childCount(), 2);

    const struct
    {
        QStringList path;
        QStringList keys;
    } cases[] = {
        {{"店铺", "未收款"}, {"B"}}, // the shop, not the state
        {{"店铺", "O'Neil店"}, {"A"}},
        {{"货运方式", "顺丰"}, {"D", "A"}},
        {{"货运方式", "顺丰", "货运单已打印"}, {"A"}},
        {{"货运方式", "顺丰", "货运单未打印"}, {"D"}},
        {{"全部"}, {"D", "B", "A"}},
    };
    for (const auto &c : cases) {
        click(*window, node(*window, c.path));
        EXPECT_EQ(keys(*window), c.keys) << c.path.join(u'/').toStdString();
    }
    click(*window, node(*window, {"打印状态"}));
    // Under this root the shipping style does not matter: B has no style and is listed with D,
    // while the same text under 顺丰 gave D alone.
    click(*window, node(*window, {"打印状态", "货运单未打印"}));
    EXPECT_EQ(keys(*window), (QStringList{"D", "B"}));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条"));
    // 刷新 repeats the last filter.
    window->Label7->click();
    EXPECT_EQ(keys(*window), (QStringList{"D", "B"}));
}

TEST_F(GatheringconsigmentSearchTest, SearchModesAreRememberedWithTheirSuggestions)
{
    {
        auto window = open();
        EXPECT_EQ(window->ComboBox1->currentIndex(), 4);
        // Setting the remembered mode loaded no suggestions.
        EXPECT_EQ(window->Edit_Find->count(), 0);
        window->Edit_Find->setEditText(QStringLiteral("丁"));
        window->ComboBox1->setCurrentIndex(1);
        // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test
        // sends it by hand.
        emit window->ComboBox1->activated(1);
        EXPECT_EQ(LoadStyleValue(QStringLiteral("Rcv_Snd_SelIndex"), 99), 1);
        EXPECT_EQ(rows::valueOf("MyStyle", "Type", QStringLiteral("Rcv_Snd_SelIndex"), "Remark")
                      .toString(),
                  QStringLiteral("收款发货-默认查询条件"));
        QStringList suggestions;
        for (int i = 0; i < window->Edit_Find->count(); ++i)
            suggestions << window->Edit_Find->itemText(i);
        // These are the numbers in this stage, newest first; JY-3 is missing because C is in
        // another stage. 丁, typed before the mode changed, stays in the box.
        EXPECT_EQ(suggestions, (QStringList{"JY-4", "JY-2", "JY-1"}));
        EXPECT_EQ(window->Edit_Find->currentText(), QStringLiteral("丁"));
        EXPECT_TRUE(window->Edit_Find->hasFocus());

        // Enter in the search box searches in the mode.
        window->Edit_Find->setEditText(QStringLiteral("JY-2"));
        QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(keys(*window), QStringList{"B"});
        EXPECT_EQ(window->Edit_Find->currentText(), QStringLiteral("JY-2"));
        EXPECT_TRUE(window->BitBtn7->isEnabled());

        // 显示全部 lists the stage at once.
        window->ComboBox1->setCurrentIndex(0);
        emit window->ComboBox1->activated(0);
        // The box still holds JY-2, yet all three orders are listed: this mode ignores the text.
        EXPECT_EQ(keys(*window), (QStringList{"D", "B", "A"}));

        // A typed mode is kept as -1 and searches fuzzily.
        window->Edit_Find->setEditText(QStringLiteral("JY-1"));
        window->ComboBox1->lineEdit()->clear();
        QTest::keyClicks(window->ComboBox1->lineEdit(), QStringLiteral("xyz"));
        EXPECT_EQ(LoadStyleValue(QStringLiteral("Rcv_Snd_SelIndex"), 99), -1);
        window->BitBtn7->click();
        EXPECT_EQ(keys(*window), QStringList{"A"});
    }
    // The first window is gone since the brace above, so the mode comes from the store. -1 means
    // no selected mode, and the typed xyz does not come back.
    auto again = open();
    EXPECT_EQ(again->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(again->ComboBox1->currentText(), QString());
}

// Blanks and a tab count as empty: one message appears, the box is cleared and the list stays as
// it was.
TEST_F(GatheringconsigmentSearchTest, AnEmptySearchAsksForText)
{
    auto window = open();
    window->Edit_Find->setEditText(QStringLiteral(" \t "));
    window->BitBtn7->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"});
    EXPECT_EQ(window->Edit_Find->currentText(), QString());
    EXPECT_EQ(keys(*window), (QStringList{"D", "B", "A"}));
}

TEST_F(GatheringconsigmentSearchTest, LocateListsTheOrderAndShipsItOnceBound)
{
    auto window = open();
    // Without 发货确认 built the locate only lists.
    window->suiEdit2->setText(QStringLiteral("JY-2"));
    QTest::keyClick(window->suiEdit2, Qt::Key_Return);
    EXPECT_EQ(keys(*window), QStringList{"B"});
    EXPECT_EQ(window->suiEdit2->text(), QString());

    QStringList shipped;
    // The bound operation runs after a locate even when nothing was found; selectedRow() is then
    // negative and "-" is recorded. An operation bound here must therefore check the row before it
    // uses it.
    window->bindOperation(window->BitBtn2, [&] {
        const int row = window->selectedRow();
        shipped << (row < 0 ? QStringLiteral("-") : window->rowKey(row));
    });
    // "JY-1 " with its trailing blank finds nothing although A has the number JY-1, so the text is
    // compared as typed.
    const struct
    {
        const char *text;
        QStringList keys;
        QStringList shipped;
    } cases[] = {
        {"JY-4", {"D"}, {"D"}},
        {"P-3", {}, {"-"}}, // an order of review: nothing found
        {"JY-1 ", {}, {"-"}},
    };
    for (const auto &c : cases) {
        shipped.clear();
        window->suiEdit2->setText(QString::fromUtf8(c.text));
        QTest::keyClick(window->suiEdit2, Qt::Key_Return);
        EXPECT_EQ(keys(*window), c.keys) << c.text;
        EXPECT_EQ(shipped, c.shipped) << c.text;
        EXPECT_EQ(window->suiEdit2->text(), QString());
    }
    // An empty box does nothing.
    shipped.clear();
    QTest::keyClick(window->suiEdit2, Qt::Key_Return);
    EXPECT_TRUE(shipped.isEmpty());

    // The box turns white while it has the focus.
    const QColor face = window->palette().color(QPalette::Button);
    // Focus goes elsewhere first, so that the box is seen without it, with it and again without
    // it. Without focus its background has the colour of a button face.
    window->Edit_Find->setFocus();
    EXPECT_EQ(window->suiEdit2->palette().color(QPalette::Base), face);
    window->suiEdit2->setFocus();
    EXPECT_EQ(window->suiEdit2->palette().color(QPalette::Base), QColor(Qt::white));
    window->Edit_Find->setFocus();
    EXPECT_EQ(window->suiEdit2->palette().color(QPalette::Base), face);
}

} // namespace

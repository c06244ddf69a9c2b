/*
 * Drives the review window's search row and filter tree against orders seeded before each test,
 * and reads the outcome from the list's keys, the status panel, the list's condition and the
 * stored settings. Two seeded orders are in stage 确认订单 and one is in 收款发货, so a query that leaves
 * the stage shows up as key C. The orders are added before the window is built, because the tests
 * expect them listed as soon as it opens. Searching and choosing a kind are separate paths: the
 * first runs a query from the button, the second stores the choice and may reload the list.
 */
#include "core/AppGlobals.h"
#include "order/review/Contact.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace contactsearchtest_detail {

// Clicks the first item with exactly this caption at any depth, so "O'Neil" does not hit
// "O'Neil店". The item is scrolled into view first because the click lands on viewport coordinates.
// A failed ASSERT leaves only this helper; the calling test runs on.
void clickReviewNode(QTreeWidget *tree, const QString &caption)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << caption.toStdString();
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
}

class ContactSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A and C share a phone number but not a stage, and one shop name is the beginning of the
        // other with an apostrophe in both. A loose shop filter or a missing stage test therefore
        // lists one order too many.
        rows::order("A")
            .stage("确认订单")
            .number("JY-A")
            .phone("13900001111")
            .shop("O'Neil店")
            .mark("加急")
            .tradeTime("2012-03-19 08:00:00")
            .add();
        rows::order("B")
            .stage("确认订单")
            .number("JY-B")
            .phone("0571-8888")
            .shop("O'Neil")
            .tradeTime("2012-03-10 08:00:00")
            .add();
        rows::order("C").stage("收款发货").number("JY-C").phone("13900001111").add();
        window = std::make_unique<TForm_contact>();
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // Keys in display order, so comparing them checks the sorting as well as the filter.
    QStringList keys() const
    {
        QStringList keys;
        for (int row = 0; row < window->ListView2->rows()->rowCount(); ++row)
            keys << window->ListView2->rows()->key(row);
        return keys;
    }

    void search(int kind, const QString &text)
    {
        window->ComboBox1->setCurrentIndex(kind);
        window->Edit_Find->setEditText(text);
        window->BitBtn7->click();
    }

    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand. search() leaves it out and so does not take this path.
    void choose(int kind)
    {
        window->ComboBox1->setCurrentIndex(kind);
        emit window->ComboBox1->activated(kind);
    }

    // A missing row also reads as 0, which is why the tests look for 15 and -1.
    int storedKind() const
    {
        return rows::valueOf("MyStyle", "Type", QStringLiteral("Contact_SelIndex"), "Value")
            .toInt();
    }

    // Members are destroyed in reverse order, so the window goes before the folder it works in.
    TestProgramFolder folder;
    std::unique_ptr<TForm_contact> window;
};

TEST_F(ContactSearchTest, SearchesStayWithinTheStage)
{
    ASSERT_EQ(keys(), (QStringList{"A", "B"}));
    EXPECT_TRUE(window->BitBtn7->isEnabled());

    // The blanks around the text are dropped and part of a number is enough: A matches, while C
    // has the same phone in another stage.
    search(7, QStringLiteral(" 1390000 "));
    EXPECT_EQ(keys(), QStringList{"A"});
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：1条"));

    // 显示全部 with a text: the stage test alone, the whole stage with its count.
    search(0, QStringLiteral("无关"));
    EXPECT_EQ(keys(), (QStringList{"A", "B"}));
    EXPECT_EQ(window->ListView2->Condition().sql, QStringLiteral("TradeStatus=?"));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条"));

    // Enter searches; a blank text only says so and empties the box.
    window->ComboBox1->setCurrentIndex(12);
    window->Edit_Find->setEditText(QStringLiteral("O'Neil店"));
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(keys(), QStringList{"A"});
    search(1, QStringLiteral("  "));
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("请输入查询内容后再查询！"));
    EXPECT_EQ(window->Edit_Find->currentText(), QString());
    EXPECT_EQ(keys(), QStringList{"A"});
    EXPECT_EQ(window->ListView2->Condition().values.size(), 2);
}

TEST_F(ContactSearchTest, KindChoicesAreRememberedAndReloadOnlyForTheWholeStage)
{
    search(7, QStringLiteral("1390"));
    ASSERT_EQ(keys(), QStringList{"A"});

    // 模糊查询 only stores the choice.
    choose(15);
    EXPECT_EQ(storedKind(), 15);
    EXPECT_EQ(
        rows::valueOf("MyStyle", "Type", QStringLiteral("Contact_SelIndex"), "Remark").toString(),
        QStringLiteral("确认订单-默认查询条件"));
    EXPECT_EQ(keys(), QStringList{"A"});
    EXPECT_EQ(window->Edit_Find->count(), 0);

    // 显示全部 lists the stage, newest first, keeping condition and count.
    choose(0);
    // Newest is not the trade time: B leads with the 10th over A with the 19th, and B was added
    // later.
    EXPECT_EQ(keys(), (QStringList{"B", "A"}));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：1条"));
    EXPECT_EQ(window->ListView2->Condition().values.size(), 2);

    // The numbers of the stage, newest first.
    choose(1);
    QStringList offered;
    for (int i = 0; i < window->Edit_Find->count(); ++i)
        offered << window->Edit_Find->itemText(i);
    EXPECT_EQ(offered, (QStringList{"JY-B", "JY-A"}));

    // Every typed character stores -1 and lists the stage; a search then is fuzzy.
    search(7, QStringLiteral("1390"));
    window->ComboBox1->lineEdit()->clear();
    QTest::keyClicks(window->ComboBox1->lineEdit(), QStringLiteral("q"));
    EXPECT_EQ(storedKind(), -1);
    EXPECT_EQ(keys(), (QStringList{"B", "A"}));
    // "8888" occurs only inside B's phone number, 0571-8888.
    window->Edit_Find->setEditText(QStringLiteral("8888"));
    window->BitBtn7->click();
    EXPECT_EQ(keys(), QStringList{"B"});
}

TEST_F(ContactSearchTest, TreeNodesFilterByDateShopAndMark)
{
    // Changed after the window was built, yet the tree shows the mark and the shops below: these
    // nodes read their children when clicked.
    Db::exec(MainConnStr, QStringLiteral("update zt_TradeFlag set sFlag='加急' "
                                         "where rowid=(select min(rowid) from zt_TradeFlag)"));
    rows::shop("O'Neil店").add();
    rows::shop("O'Neil").add();
    QTreeWidget *tree = window->TreeView1;

    clickReviewNode(tree, QStringLiteral("今天")); // the clock stands at 2012-03-19
    EXPECT_EQ(keys(), QStringList{"A"});
    clickReviewNode(tree, QStringLiteral("本月"));
    EXPECT_EQ(keys(), (QStringList{"A", "B"}));

    // The first click on 店铺 only reads the shops.
    clickReviewNode(tree, QStringLiteral("今天"));
    clickReviewNode(tree, QStringLiteral("店铺"));
    QTreeWidgetItem *shops = tree->findItems(QStringLiteral("店铺"), Qt::MatchExactly).first();
    EXPECT_EQ(shops->childCount(), 2);
    EXPECT_EQ(keys(), QStringList{"A"});
    clickReviewNode(tree, QStringLiteral("O'Neil"));
    EXPECT_EQ(keys(), QStringList{"B"}); // the exact name

    clickReviewNode(tree, QStringLiteral("订单标记"));
    QTreeWidgetItem *marks = tree->findItems(QStringLiteral("订单标记"), Qt::MatchExactly).first();
    ASSERT_EQ(marks->childCount(), 1);
    clickReviewNode(tree, QStringLiteral("加急"));
    EXPECT_EQ(keys(), QStringList{"A"});
    clickReviewNode(tree, QStringLiteral("异常"));
    EXPECT_EQ(keys(), QStringList{"A"});
    clickReviewNode(tree, QStringLiteral("全部"));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条"));
}

} // namespace contactsearchtest_detail

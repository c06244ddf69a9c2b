/*
 * Drives two settings windows through their widgets and compares what they show with what reaches
 * the database. One window edits the custom field names in zt_MyField by tree node, the other the
 * integer values in MyStyle. Each test opens its window through the fixture, edits, then reads
 * back with storedName, Db::scalar, GetUserPriceCaption or LoadStyleValue, so an edit still
 * pending on screen is not taken for a stored one. Messages collect in folder.dialogs(), where
 * silence can be checked as well as text.
 */
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"
#include "system/DefineField.h"
#include "system/RecordPanels.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString storedName(const char *field)
{
    return Db::scalar(MainConnStr, "SELECT DefineFieldName FROM zt_MyField WHERE DefineField = ?",
                      {QString::fromUtf8(field)})
        .toString();
}

class DefineFieldTest : public testkit::WindowTest<TForm_DefineField>
{
protected:
    // TreeView1Click takes no argument, so the node must be made current before the call. The
    // handler is called directly because selecting an item in code is not a click.
    static void clickNode(TForm_DefineField &window, const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            window.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // Keeps first() off an empty list. A failure here leaves only this helper, and the calling
        // test runs on.
        ASSERT_EQ(found.size(), 1);
        window.TreeView1->setCurrentItem(found.first());
        window.TreeView1Click();
    }
};

TEST_F(DefineFieldTest, TheGridFollowsTheClickedTypeAndTheRootKeepsIt)
{
    auto window = open();
    EXPECT_EQ(window->DBCtrlGrid1->count(), 0);
    EXPECT_TRUE(window->TreeView1->topLevelItem(0)->isExpanded());
    clickNode(*window, "客户");
    ASSERT_EQ(window->DBCtrlGrid1->count(), 3);
    EXPECT_EQ(window->fieldLabel(0)->text(), "自定义1");
    clickNode(*window, "表");
    EXPECT_EQ(window->DBCtrlGrid1->count(), 3);
    // Goods rows are captioned 自定价, so 自定义3 shows that the customer rows are still the ones
    // listed.
    EXPECT_EQ(window->fieldLabel(2)->text(), "自定义3");
    clickNode(*window, "货品");
    ASSERT_EQ(window->DBCtrlGrid1->count(), 3);
    EXPECT_EQ(window->fieldLabel(1)->text(), "自定价2");
}

TEST_F(DefineFieldTest, LeavingARecordWritesItAndSaveWritesWhatIsPending)
{
    auto window = open();
    clickNode(*window, "客户");
    // Row 0 takes the focus first, so that moving to row 1 below counts as leaving a record.
    window->nameEdit(0)->setFocus();
    window->nameEdit(0)->setText("生日");
    window->choiceEdit(0, 5)->setText("春");
    EXPECT_NE(storedName("自定义1"), "生日");
    window->nameEdit(1)->setFocus();
    EXPECT_EQ(storedName("自定义1"), "生日");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT ItemForSelect5 FROM zt_MyField WHERE "
                                      "DefineField = '自定义1'")
                  .toString(),
              "春");

    // The focus stays in row 1 from here on, so only the save button can write this edit.
    window->nameEdit(1)->setText("爱好");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(storedName("自定义2"), "爱好");
    EXPECT_EQ(folder.dialogs().lastText(), "当前配置被保存！");
    // The goods caption is what the price pickers read.
    clickNode(*window, "货品");
    window->nameEdit(0)->setText("批发价");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(GetUserPriceCaption(1), "批发价");
}

TEST_F(DefineFieldTest, SaveWithTheRootOrNoNodeShowsAndWritesNothing)
{
    auto window = open();
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    clickNode(*window, "客户");
    window->nameEdit(0)->setText("未存");
    // Clicking the root must not write the pending edit either; the final check on 自定义1 covers
    // both the move and the save.
    clickNode(*window, "表");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_NE(storedName("自定义1"), "未存");
}

class DefineOtherTest : public testkit::WindowTest<TForm_DefineOther>
{
};

TEST_F(DefineOtherTest, AnEmptyTableStillSaysSaved)
{
    Db::exec(MainConnStr, "DELETE FROM MyStyle");
    auto window = open();
    EXPECT_EQ(window->DBCtrlGrid1->count(), 0);
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"当前配置被保存！"}));
}

// A changed value is what the owner reads next; one that is no whole number is refused before
// anything is written, the edits kept on screen.
TEST_F(DefineOtherTest, ValuesAreWrittenAsWholeNumbersOnly)
{
    Db::exec(MainConnStr, "DELETE FROM MyStyle");
    SaveStyleValue("Customer_Left", 180, "客户管理-左侧导航宽度");
    SaveStyleValue("GoodsList_Index", 1, "");
    auto window = open();
    ASSERT_EQ(window->DBCtrlGrid1->count(), 2);
    EXPECT_EQ(window->remarkLabel(0)->text(), "客户管理-左侧导航宽度");
    EXPECT_EQ(window->valueEdit(0)->text(), "180");

    // Four refused pairs come first, so the stored value stays 180 through all of them. In {"240",
    // "x"} the first value is valid, and Customer_Left staying at 180 shows that both are checked
    // before either is written. Negative numbers are accepted, and " 260 " is stored as 260.
    const struct
    {
        const char *first;
        const char *second;
        bool written;
    } cases[] = {{"12.5", "2", false}, {"abc", "2", false}, {"", "2", false},
                 {"240", "x", false},  {"-3", "2", true},   {" 260 ", "0", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // Without this, lastText() could return the message of the case before.
        folder.dialogs().clear();
        const int before = LoadStyleValue("Customer_Left", -1);
        window->valueEdit(0)->setText(QString::fromUtf8(c.first));
        window->valueEdit(1)->setText(QString::fromUtf8(c.second));
        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
        if (c.written) {
            EXPECT_EQ(LoadStyleValue("Customer_Left", -1),
                      QString::fromUtf8(c.first).trimmed().toInt());
            EXPECT_EQ(LoadStyleValue("GoodsList_Index", -1), QString(c.second).toInt());
            EXPECT_EQ(folder.dialogs().lastText(), "当前配置被保存！");
        } else {
            EXPECT_EQ(LoadStyleValue("Customer_Left", -1), before);
            EXPECT_TRUE(folder.dialogs().lastText().contains("不是整数"));
            EXPECT_EQ(window->valueEdit(0)->text(), QString::fromUtf8(c.first));
        }
    }
}

} // namespace

/*
 * Exercises adding, renaming and deleting customer classes, first through free functions and then
 * through the window's buttons. A class name is stored in two places: the class list, read with
 * CustomerClassNames, and the Class text of each customer, read with customerClasses, so the tests
 * compare both after a change. Case tables run top to bottom on one database, which makes a later
 * case depend on what earlier ones saved. The window tests likewise carry one window through
 * several modes in sequence.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerClassList.h"
#include "customer/CustomerClasses.h"
#include "customer/CustomerLookups.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The folder member is constructed before SetUp runs, so the program folder exists before the
// first row is inserted. GoogleTest builds a new fixture for each test, so changes made by one
// test do not reach the next through these members.
class CustomerClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Insertion order matters: the tests expect 批发 first in the class list and on the window's
        // row 0. Two customers in one class and one in the other let update counts tell the
        // classes apart.
        rows::customerClass("批发");
        rows::customerClass("零售");
        rows::customer("a").className("批发").add();
        rows::customer("b").className("批发").add();
        rows::customer("c").className("零售").add();
    }

    // Ordering by RecID keeps the positions tied to customers a, b and c, so a changed name shows
    // which customer it belongs to.
    static QStringList customerClasses()
    {
        QStringList classes;
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "select Class from zt_Customer order by RecID"))
            classes.append(row.value(0).toString());
        return classes;
    }

    TestProgramFolder folder;
};

TEST_F(CustomerClassesTest, AddingStripsBlanksAndRefusesEmptyAndTakenNames)
{
    // The table is cumulative. "  代理 " is saved without its blanks, so the plain "代理" after it is
    // a duplicate; "vip" is saved, so "VIP" is refused because letter case is ignored.
    const struct
    {
        const char *name;
        CustomerClassResult result;
    } cases[] = {
        {"", CustomerClassResult::EmptyName},
        {"   ", CustomerClassResult::EmptyName},
        {"批发", CustomerClassResult::DuplicateName},
        {" 零售 ", CustomerClassResult::DuplicateName},
        {"  代理 ", CustomerClassResult::Saved},
        {"代理", CustomerClassResult::DuplicateName},
        {"vip", CustomerClassResult::Saved},
        {"VIP", CustomerClassResult::DuplicateName},
        {"o'neil", CustomerClassResult::Saved},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddCustomerClass(c.name), c.result);
    }
    EXPECT_EQ(CustomerClassNames(), (QStringList{"批发", "零售", "代理", "vip", "o'neil"}));
}

TEST_F(CustomerClassesTest, RenamingMovesTheCustomersOfTheClass)
{
    // SQLite fires this trigger once per updated row, so class_log counts customer rows written,
    // not statements. Both objects are temporary and leave the schema of the main database alone.
    Db::exec(MainConnStr, "create temp table class_log (n integer)");
    Db::exec(MainConnStr, "create temp trigger log_customers after update on main.zt_Customer "
                          "begin insert into class_log values (1); end");
    // Renaming 批发 to " 批发 " must not count as a duplicate of itself: it reports Saved, yet writes
    // no customer row. The fourth case changes the class for good, so the fifth expects 批发商 in its
    // lists.
    const struct
    {
        const char *from;
        const char *to;
        CustomerClassResult result;
        QStringList classes;
        QStringList customers;
        // A running total, since class_log is not emptied between cases: the two 批发 customers
        // bring it to 2, then the single 零售 customer brings it to 3.
        int customerUpdates;
    } cases[] = {
        {"批发",
         "零售",
         CustomerClassResult::DuplicateName,
         {"批发", "零售"},
         {"批发", "批发", "零售"},
         0},
        {"批发",
         "  ",
         CustomerClassResult::EmptyName,
         {"批发", "零售"},
         {"批发", "批发", "零售"},
         0},
        {"批发",
         " 批发 ",
         CustomerClassResult::Saved,
         {"批发", "零售"},
         {"批发", "批发", "零售"},
         0},
        {"批发",
         " 批发商",
         CustomerClassResult::Saved,
         {"批发商", "零售"},
         {"批发商", "批发商", "零售"},
         2},
        {"零售",
         "o'neil",
         CustomerClassResult::Saved,
         {"批发商", "o'neil"},
         {"批发商", "批发商", "o'neil"},
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(RenameCustomerClass(c.from, c.to), c.result);
        EXPECT_EQ(CustomerClassNames(), c.classes);
        EXPECT_EQ(customerClasses(), c.customers);
        EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from class_log").toInt(),
                  c.customerUpdates);
    }
}

TEST_F(CustomerClassesTest, FailedRenameLeavesTheCustomers)
{
    // The abort hits the update of the class table. Whichever table the rename writes first, the
    // customers must come out unchanged, or they would carry a class name missing from the list.
    Db::exec(MainConnStr, "create temp trigger refuse before update on main.zt_CustomerClass "
                          "begin select raise(abort, 'locked'); end");
    EXPECT_THROW(RenameCustomerClass("批发", "批发商"), Db::SqlError);
    EXPECT_EQ(customerClasses(), (QStringList{"批发", "批发", "零售"}));
    EXPECT_EQ(CustomerClassNames(), (QStringList{"批发", "零售"}));
}

TEST_F(CustomerClassesTest, WindowAddsModifiesAndDeletes)
{
    TForm_customerclassList window;
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.windowTitle(), "客户分类");
    EXPECT_EQ(window.DBGrid2->records()->rowCount(), 2);
    EXPECT_EQ(window.suiDBEdit1->text(), "批发");
    EXPECT_TRUE(window.suiDBEdit1->isReadOnly());

    // Adding.
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    // One button both starts and saves an entry, and its caption tells which comes next. The other
    // two are disabled meanwhile, so two changes cannot be pending together.
    EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
    EXPECT_FALSE(window.BitBtn2->isEnabled());
    EXPECT_FALSE(window.BitBtn3->isEnabled());
    EXPECT_FALSE(window.suiDBEdit1->isReadOnly());
    // The two refused names must leave the window in adding mode; otherwise the next click would
    // start a new entry instead of saving the text just set.
    const struct
    {
        const char *name;
        const char *message;
    } adds[] = {
        {" ", "客户类别名称不能为空！"}, {" 零售", "客户类别重复，添加失败！"}, {" 代理 ", ""}};
    for (const auto &add : adds) {
        SCOPED_TRACE(add.name);
        // Clearing first ties lastText to this click; the empty message of the last case then
        // means that saving raised no dialog text.
        folder.dialogs().clear();
        window.suiDBEdit1->setText(add.name);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), add.message);
    }
    EXPECT_EQ(window.BitBtn1->text(), "新建[&N]");
    EXPECT_TRUE(window.BitBtn2->isEnabled());
    EXPECT_EQ(window.DBGrid2->currentValue("Class").toString(), "代理");
    EXPECT_TRUE(window.suiDBEdit1->isReadOnly());

    // Modifying 批发.
    window.DBGrid2->moveTo(0);
    // The grid stood on the newly added 代理, so it had to go back to row 0 for the change to apply
    // to 批发, which has customers.
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn2->text(), "保存[&S]");
    EXPECT_FALSE(window.BitBtn1->isEnabled());
    const struct
    {
        const char *name;
        const char *message;
    } renames[] = {{"", "类别不能为空！"}, {"代理", "类别名称重复，修改失败！"}, {"批发商", ""}};
    for (const auto &rename : renames) {
        SCOPED_TRACE(rename.name);
        folder.dialogs().clear();
        window.suiDBEdit1->setText(rename.name);
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), rename.message);
    }
    EXPECT_EQ(window.BitBtn2->text(), "修改[&M]");
    EXPECT_EQ(customerClasses(), (QStringList{"批发商", "批发商", "零售"}));
    EXPECT_EQ(window.DBGrid2->currentValue("Class").toString(), "批发商");

    // Deleting asks first; the customers keep the name.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(CustomerClassNames().size(), 3);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    // Both clicks came after the clear, so there is one question for the cancelled attempt and one
    // for the confirmed one. The assertion stops the test before at(1) could run past the list.
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown().at(1).text, "确定删除吗？");
    EXPECT_EQ(folder.dialogs().shown().at(1).title, "请确认");
    EXPECT_EQ(CustomerClassNames(), (QStringList{"零售", "代理"}));
    EXPECT_EQ(customerClasses(), (QStringList{"批发商", "批发商", "零售"}));
}

TEST_F(CustomerClassesTest, EnterInTheNameMovesToTheWorkingButton)
{
    TForm_customerclassList window;
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window.suiDBEdit1);
    // Enter moves the focus to the button but does not press it: the caption still offers to save.
    QTest::keyClick(window.suiDBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.BitBtn2);
    EXPECT_EQ(window.BitBtn2->text(), "保存[&S]");

    // Moving to another row drops the pending change.
    window.DBGrid2->moveTo(1);
    EXPECT_EQ(window.BitBtn2->text(), "修改[&M]");
    // With an entry being added, the same key must lead to BitBtn1 instead, so the target depends
    // on the mode.
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    window.suiDBEdit1->setFocus();
    QTest::keyClick(window.suiDBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.BitBtn1);
    // Still the two classes from SetUp: neither Enter saved anything.
    EXPECT_EQ(CustomerClassNames().size(), 2);
}

} // namespace

/*
 * Exercises the member grade rules and the window that edits the grades. The rule functions for
 * names, discounts, styles and point bands are called directly with tables of cases; the window is
 * driven by clicks and keys and checked against zt_member_Grade. BitBtn1 adds and BitBtn2
 * modifies: the first click starts the edit and turns the button into a save button, and the next
 * click checks and saves. A refused save leaves the edit running, so a test can correct a field
 * and click again. Customers hold the grade by name and keep that name when the grade is renamed
 * or deleted.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerGrade.h"
#include "customer/MemberGrades.h"
#include "operations/CustomerTotals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MemberGradesTest : public ::testing::Test
{
protected:
    // A grade that is not in the table gives an empty record instead of a failure, so isEmpty()
    // tells that a row is gone.
    static QSqlRecord gradeRow(const QString &grade)
    {
        const Db::Rows found =
            Db::select(MainConnStr, "select * from zt_member_Grade where Grade = ?", {grade});
        return found.isEmpty() ? QSqlRecord() : found.first();
    }

    // The window must be active as well as shown, because the tests read
    // QApplication::focusWidget(), which is only set inside the active window.
    void open(TForm_CustomerGrade &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // The key goes to the widget that holds the focus after setFocus(), so the window must have
    // been opened through open() first.
    static void pressEnter(QWidget *field)
    {
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    TestProgramFolder folder;
};

// The limit is 20 units, with a Chinese character counting as two: ten of them pass and eleven
// make 22, which is too long. Names are compared untrimmed, so " 金卡" is no duplicate of "金卡".
TEST_F(MemberGradesTest, GradeNameCheck)
{
    // Two grades are stored so that a duplicate is found beyond the first row as well.
    rows::memberGrade("金卡").add();
    rows::memberGrade("银卡").add();
    const struct
    {
        QString name;
        bool adding;
        // The name the grade had when the edit began. Keeping it is no duplicate, but taking the
        // name of another grade is.
        const char *before;
        GradeNameCheck check;
    } cases[] = {
        {"", true, "", GradeNameCheck::Empty},
        {QString(20, 'a'), true, "", GradeNameCheck::Passed},
        {QString(21, 'a'), true, "", GradeNameCheck::TooLong},
        {QString(10, QChar(0x94bb)), true, "", GradeNameCheck::Passed}, // 钻 x10
        {QString(11, QChar(0x94bb)), true, "", GradeNameCheck::TooLong},
        {"金卡", true, "", GradeNameCheck::Duplicate},
        {"银卡", true, "", GradeNameCheck::Duplicate},
        {" 金卡", true, "", GradeNameCheck::Passed},
        {"金卡", false, "金卡", GradeNameCheck::Passed},
        {"银卡", false, "金卡", GradeNameCheck::Duplicate},
        {"铜卡", false, "金卡", GradeNameCheck::Passed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(CheckGradeNameText(c.name, c.adding, c.before), c.check);
    }
    EXPECT_EQ(GradeNameMessage(GradeNameCheck::TooLong), "会员等级太长，请简写！");
}

// A discount is accepted above 0 and up to 1. Zero has a result of its own, because the window
// asks about it instead of refusing it, and a number followed by text such as "0.8折" is no number.
TEST_F(MemberGradesTest, DiscountCheckAndStyleKind)
{
    const struct
    {
        const char *text;
        DiscountCheck check;
    } cases[] = {
        {"0.8", DiscountCheck::Accepted},    {"1", DiscountCheck::Accepted},
        {"0", DiscountCheck::Zero},          {"1.2", DiscountCheck::OutOfRange},
        {"-0.1", DiscountCheck::OutOfRange}, {"abc", DiscountCheck::NotNumber},
        {"", DiscountCheck::NotNumber},      {"0.8折", DiscountCheck::NotNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckDiscountText(c.text), c.check);
    }
    EXPECT_EQ(GetStyleKind("折扣"), StyleKind::Discount);
    EXPECT_EQ(GetStyleKind("零售价"), StyleKind::Price);
    // An empty style counts as a price style; of the styles tried here, only 折扣 gives the discount
    // kind.
    EXPECT_EQ(GetStyleKind(""), StyleKind::Price);
}

TEST_F(MemberGradesTest, StylesEndWithTheCustomPriceCaptions)
{
    Db::exec(MainConnStr, "update zt_MyField set DefineFieldName = 'VIP价' "
                          "where \"Type\" = 'Goods' and DefineField = '自定价1'");
    // Removing the definition leaves an empty caption in its place, so the list keeps six entries
    // and 自定价2 does not move.
    Db::exec(MainConnStr,
             "delete from zt_MyField where \"Type\" = 'Goods' and DefineField = '自定价3'");
    EXPECT_EQ(MemberGradeStyles(),
              (QStringList{"会员价", "批发价", "零售价", "VIP价", "自定价2", ""}));
}

// Band bounds belong to no band.
TEST_F(MemberGradesTest, BandsExcludeTheirBounds)
{
    // The two bands share the bound 500. That value lies in neither, so it falls back to the grade
    // passed in, while 501 is already 金卡.
    rows::memberGrade("银卡").band(100, 500).add();
    rows::memberGrade("金卡").band(500, 1000).add();
    const struct
    {
        int points;
        const char *grade;
    } cases[] = {{0, "普通"},   {100, "普通"}, {101, "银卡"},
                 {500, "普通"}, {501, "金卡"}, {1000, "普通"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(GetGradeForPoints("普通", c.points), c.grade);
    }
}

// Walks through one complete entry by keyboard: Enter in the name leads to the style, Enter in the
// style sets up the discount box and leads there, and Enter in the discount leads to the save
// button.
TEST_F(MemberGradesTest, NewGradeIsSteeredToItsPriceAndStartsOutsideThePoints)
{
    rows::memberGrade("金卡").band(100, 500).add();
    TForm_CustomerGrade window;
    open(window);
    EXPECT_EQ(window.windowTitle(), "会员等级");
    EXPECT_TRUE(window.suiDBCheckBox1->isChecked());
    EXPECT_TRUE(window.DBEdit2->isReadOnly());
    EXPECT_EQ(window.DBComboBox1->count(), 6);

    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
    EXPECT_FALSE(window.BitBtn2->isEnabled());
    EXPECT_FALSE(window.BitBtn3->isEnabled());
    EXPECT_FALSE(window.suiDBCheckBox1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window.DBEdit1);
    // insert() types at the cursor without clearing the box, so the name comes out as 银卡 only if
    // starting a new grade has emptied it.
    window.DBEdit1->insert("银卡");
    QTest::keyClick(window.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.DBComboBox1);

    // The discount style opens the box; a price style fixes it at 1.
    window.DBComboBox1->setEditText("折扣");
    pressEnter(window.DBComboBox1);
    EXPECT_FALSE(window.DBEdit2->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), window.DBEdit2);
    // A value other than 1 is entered first, so the switch to a price style visibly resets it.
    window.DBEdit2->setText("0.5");
    window.DBComboBox1->setEditText("零售价");
    pressEnter(window.DBComboBox1);
    EXPECT_EQ(window.DBEdit2->text(), "1");
    EXPECT_TRUE(window.DBEdit2->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), window.DBEdit2);
    QTest::keyClick(window.DBEdit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.BitBtn1);

    window.suiDBEdit1->setText("1000");
    window.suiDBEdit2->setText("2000");
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn1->text(), "新建[&N]");
    EXPECT_TRUE(window.BitBtn2->isEnabled());
    const QSqlRecord row = gradeRow("银卡");
    EXPECT_EQ(row.value("Style").toString(), "零售价");
    EXPECT_EQ(row.value("Dis").toDouble(), 1);
    // The box left unticked is stored as 0, yet the band limits typed in are still saved with the
    // grade.
    EXPECT_EQ(row.value("bScore").toInt(), 0);
    EXPECT_EQ(row.value("score1").toDouble(), 1000);
    // After the save the grid stands on the new grade, not on the one that was current before.
    EXPECT_EQ(window.DBGrid1->currentValue("Grade").toString(), "银卡");
}

// All cases run within one adding session, since a refused save leaves it open. The case that
// saves must stay last: after it the button starts a new grade again, and a further click would no
// longer save.
TEST_F(MemberGradesTest, DiscountIsCheckedBeforeTheSave)
{
    TForm_CustomerGrade window;
    open(window);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    window.DBEdit1->setText("折扣卡");
    window.DBComboBox1->setEditText("折扣");
    pressEnter(window.DBComboBox1);
    const struct
    {
        const char *discount;
        UserDialogs::Answer answer; // to the question about 0
        const char *message;
        bool saved;
    } cases[] = {
        {"-0.1", UserDialogs::Answer::Ok, "不正常折扣输入!", false},
        {"1.2", UserDialogs::Answer::Ok, "不正常折扣输入!", false},
        {"abc", UserDialogs::Answer::Ok, "折扣应该为数字！", false},
        {"0", UserDialogs::Answer::Cancel, "折扣为0时,售出价格默认为0,确定输入?", false},
        {"0", UserDialogs::Answer::Ok, "折扣为0时,售出价格默认为0,确定输入?", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.discount);
        // Clearing the record first ensures that the message checked below comes from this click.
        folder.dialogs().clear();
        // Only a discount of 0 raises a question, so an answer is queued for that case alone.
        if (QString(c.discount) == "0")
            folder.dialogs().answer(c.answer);
        window.DBEdit2->setText(c.discount);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        // The table starts empty, so the count is 1 only after the accepted zero and 0 after each
        // refusal.
        EXPECT_EQ(rows::countRows("zt_member_Grade"), c.saved ? 1 : 0);
        if (!c.saved) {
            EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
            EXPECT_EQ(QApplication::focusWidget(), window.DBEdit2);
        }
    }
    EXPECT_EQ(folder.dialogs().shown().first().title, "Zorbin");
    EXPECT_EQ(gradeRow("折扣卡").value("Dis").toDouble(), 0);
}

// A band box that holds no number is refused before anything is written; adding goes on.
TEST_F(MemberGradesTest, BandThatIsNoNumberIsRefused)
{
    TForm_CustomerGrade window;
    open(window);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    window.DBEdit1->setText("银卡");
    // The discount is valid, which leaves the band box as the one field to be refused.
    window.DBEdit2->setText("1");
    window.suiDBEdit1->setText("一百");
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "“一百”不是有效的数值");
    EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
    EXPECT_EQ(rows::countRows("zt_member_Grade"), 0);
    // An empty band box is allowed, unlike one holding text, and is stored as null. The same
    // adding session is still open, so this click saves.
    window.suiDBEdit1->clear();
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(gradeRow("银卡").value("score1").isNull());
}

// Three edits follow each other on the 金卡 row: a name already taken, a new discount under the
// unchanged name, and a rename.
TEST_F(MemberGradesTest, ModifyingChecksTheNameAndLeavesTheCustomers)
{
    rows::memberGrade("金卡").style("折扣").discount(0.8).add();
    rows::memberGrade("银卡").add();
    rows::customer("buyer").grade("金卡").add();
    TForm_CustomerGrade window;
    open(window);

    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn2->text(), "保存[&S]");
    EXPECT_FALSE(window.BitBtn1->isEnabled());
    // A discount grade keeps its discount editable.
    EXPECT_FALSE(window.DBEdit2->isReadOnly());
    window.DBEdit1->setText("银卡");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "会员等级重复，请重新输入！");
    EXPECT_EQ(QApplication::focusWidget(), window.DBEdit1);

    // The refused edit is still open, so the old name is put back and the next click saves without
    // starting a new edit.
    window.DBEdit1->setText("金卡");
    window.DBEdit2->setText("0.7");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn2->text(), "修改[&M]");
    EXPECT_EQ(gradeRow("金卡").value("Dis").toDouble(), 0.7);

    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    window.DBEdit1->setText("白金卡");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    // The rename changes the grade row itself, so no 金卡 is left, but the customer's memberGrade
    // still reads 金卡.
    EXPECT_TRUE(gradeRow("金卡").isEmpty());
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "memberGrade").toString(),
              "金卡");

    // A click into the discount box of a price grade sets it to 1.
    window.DBGrid1->moveTo(1);
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    // Setting the text from code works even on a read-only box. It is the click on suiDBEdit1 that
    // brings the value back to 1.
    window.DBEdit2->setText("0.9");
    QTest::mouseClick(window.suiDBEdit1, Qt::LeftButton);
    EXPECT_EQ(window.DBEdit2->text(), "1");
    EXPECT_TRUE(window.DBEdit2->isReadOnly());
}

// Each delete asks one question, and its answer is queued just before the click: Cancel keeps the
// row and Ok removes it. The customer keeps the grade name either way.
TEST_F(MemberGradesTest, DeletingAsksAndLeavesTheCustomers)
{
    rows::memberGrade("金卡").add();
    rows::customer("buyer").grade("金卡").add();
    TForm_CustomerGrade window;
    open(window);
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_member_Grade"), 1);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_member_Grade"), 0);
    EXPECT_EQ(folder.dialogs().shown().last().text, "确定删除吗？");
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "memberGrade").toString(),
              "金卡");

    // An empty list: nothing to ask.
    folder.dialogs().clear();
    // Without a current grade neither button does anything: no question appears, and BitBtn2 keeps
    // its caption because no edit starts.
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(window.BitBtn2->text(), "修改[&M]");
}

} // namespace

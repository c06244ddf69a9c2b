/*
 * Plans that number documents are tested at three levels: SaveNumberPlan with its checks,
 * NumberPlanList as the editing layer over the stored rows, and the TForm_EditNOPlan window on top
 * of it. A plan passes from a window or a pending row through the checks into zt_NOPlan, where
 * GetNextDocumentNo finds it by its type. The list holds at most one unfinished change in these
 * tests: append() or edit() starts it, and post() or cancel() ends it. The window works on the
 * caller's list, so the change must be started before the window is built.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "system/EditNOPlan.h"
#include "system/NumberPlans.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int planCount()
{
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NOPlan").toInt();
}

NumberPlan plan(const QString &name, const QString &prefix, const QString &digits,
                const QString &start, bool daily)
{
    NumberPlan plan;
    plan.NOName = name;
    plan.sPrefix = prefix;
    plan.sTagfixPos = digits;
    plan.StartNO = start;
    plan.bDay = daily;
    return plan;
}

TEST(NumberPlansTest, ChecksBeforeWriting)
{
    TestProgramFolder folder;
    // The third and fourth rows show that a plan that is not daily needs both suffix fields. The
    // last row shows the limit of the daily exception: an empty start is accepted there, but
    // digits that are filled in must still be an integer, so "四" is refused.
    const struct
    {
        NumberPlan plan;
        const char *message;
        PlanField field;
    } cases[] = {
        {plan("", "P", "4", "0", false), "请选择类别！", PlanField::NOName},
        {plan("", "P", "", "", true), "请选择类别！", PlanField::NOName},
        {plan("交易", "P", "", "0", false), "后缀不能为空！", PlanField::sTagfixPos},
        {plan("交易", "P", "4", "", false), "后缀起始值不能为空！", PlanField::StartNO},
        {plan("交易", "P", "ab", "0", false), "后缀位数必须是整数！", PlanField::sTagfixPos},
        {plan("交易", "P", "4", "x1", false), "后缀起始值必须是整数！", PlanField::StartNO},
        {plan("交易", "P", "4.5", "1", false), "后缀位数必须是整数！", PlanField::sTagfixPos},
        {plan("交易", "P", "四", "", true), "后缀位数必须是整数！", PlanField::sTagfixPos},
    };
    for (auto c : cases) {
        const PlanSaveOutcome outcome = SaveNumberPlan(c.plan);
        EXPECT_FALSE(outcome.saved) << c.message;
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        // The field tells the caller which input was refused; the window test below relies on it
        // to find the focus there.
        EXPECT_EQ(outcome.field, c.field) << c.message;
    }
    // One count after the loop covers all eight refusals, because a single stray insert would make
    // it nonzero.
    EXPECT_EQ(planCount(), 0);
}

TEST(NumberPlansTest, SavedPlansNumberTheirDocuments)
{
    TestProgramFolder folder;
    // The start value is the last number used, not the next one: start 10 with 5 digits gives 11,
    // padded to DD00011, and start 7 with 2 digits gives 08. The digits " 2 " pass with their
    // blanks, and an empty prefix is allowed. The daily plan names neither digits nor start and
    // still counts 001.
    const struct
    {
        NumberPlan plan;
        const char *type;
        const char *number;
    } cases[] = {
        {plan("交易", "DD", "5", "10", false), "JY", "DD00011"},
        {plan("入库单", "RK", "", "", true), "RKD", "RK-120319-001"},
        {plan("会员编号", "VIP", "3", "0", false), "HYBH", "VIP001"},
        {plan("出库单", "", " 2 ", "7", false), "CKD", "08"},
    };
    // Each case is copied because SaveNumberPlan fills NOType and rowId into the plan it is given,
    // and the array is const.
    for (auto c : cases) {
        ASSERT_TRUE(SaveNumberPlan(c.plan).saved) << c.type;
        EXPECT_EQ(c.plan.NOType, c.type);
        EXPECT_NE(c.plan.rowId, 0);
        EXPECT_EQ(GetNextDocumentNo(c.type, true), c.number) << c.type;
    }
    // A daily plan keeps its suffix fields empty.
    const QSqlRecord daily = *Db::selectFirst(
        MainConnStr, "SELECT sTagfixPos, StartNO FROM zt_NOPlan WHERE NOType = 'RKD'");
    // The check is for SQL NULL; a stored empty text or 0 would fail it.
    EXPECT_TRUE(daily.value(0).isNull());
    EXPECT_TRUE(daily.value(1).isNull());

    // Two plans of one type: the numbering takes the first.
    NumberPlan second = plan("交易", "XX", "2", "0", false);
    ASSERT_TRUE(SaveNumberPlan(second).saved);
    // The prefix is enough to tell the plans apart: DD belongs to the first, XX to the second.
    EXPECT_TRUE(GetNextDocumentNo("JY", false).startsWith("DD"));
}

TEST(NumberPlansTest, ListProtocolNewChangeCancelDelete)
{
    TestProgramFolder folder;
    NumberPlan first = plan("交易", "DD", "4", "0", false);
    SaveNumberPlan(first);
    NumberPlanList list;
    list.open();
    ASSERT_EQ(list.rows().size(), 1);

    // The new row is in rows() at once, before anything is stored. Cancelling takes it out and
    // makes the earlier row current again.
    list.append();
    EXPECT_EQ(list.rows().size(), 2);
    list.cancel();
    EXPECT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.currentIndex(), 0);

    list.edit();
    // pendingRow() gives access to the row being edited, so the assignment changes the list's own
    // data and cancel() has to bring "DD" back.
    list.pendingRow().sPrefix = "EE";
    list.cancel();
    EXPECT_EQ(list.rows().first().sPrefix, "DD");
    list.edit();
    list.pendingRow().sPrefix = "EE";
    ASSERT_TRUE(list.post().saved);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sPrefix FROM zt_NOPlan").toString(), "EE");
    // The count stays at 1, so posting an edit updates the stored row and does not insert another.
    EXPECT_EQ(planCount(), 1);

    list.remove();
    EXPECT_EQ(planCount(), 0);
    EXPECT_TRUE(list.rows().isEmpty());
    // Removing from an empty list is allowed and leaves the index at -1.
    list.remove();
    EXPECT_EQ(list.currentIndex(), -1);
}

// The list is a member of the fixture, so it outlives the editor that each test holds as a local
// variable and that works on this list.
class EditNOPlanTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
    NumberPlanList list;

    std::unique_ptr<TForm_EditNOPlan> openNew()
    {
        list.open();
        list.append();
        // The focus checks need an active window, since QApplication::focusWidget() is null
        // without one.
        return testkit::shownActive(std::make_unique<TForm_EditNOPlan>(list));
    }

    static bool greyed(QWidget *field)
    {
        // A field counts as greyed when its Base colour is anything but pure white, so an editable
        // field must be exactly white.
        return field->palette().color(QPalette::Base) != QColor(Qt::white);
    }
};

TEST_F(EditNOPlanTest, SaveThenNewThenTheCloseBoxLeavesNoEmptyRow)
{
    auto editor = openNew();
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    editor->DBComboBox1->setCurrentText("交易");
    editor->DBEdit1->setText("JY");
    editor->DBEdit2->setText("6");
    editor->DBEdit3->setText("100");
    QTest::mouseClick(editor->suiButton1, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty()) << folder.dialogs().lastText().toStdString();
    EXPECT_EQ(editor->suiButton1->text(), "新建");
    EXPECT_TRUE(editor->DBEdit1->isReadOnly());
    EXPECT_TRUE(greyed(editor->DBEdit1));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT NOType FROM zt_NOPlan").toString(), "JY");

    // The same button now starts a new row: the fields are emptied and unlocked, and the list
    // grows to 2 while the table still holds 1.
    QTest::mouseClick(editor->suiButton1, Qt::LeftButton);
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    EXPECT_FALSE(editor->DBEdit1->isReadOnly());
    EXPECT_TRUE(editor->DBEdit1->text().isEmpty());
    EXPECT_EQ(list.rows().size(), 2);

    // Closing must cancel the pending row, or the list would keep an empty entry that was never
    // stored.
    editor->close();
    EXPECT_EQ(list.rows().size(), 1);
    EXPECT_EQ(planCount(), 1);
}

TEST_F(EditNOPlanTest, ARefusedPlanKeepsTheWindowOnTheRow)
{
    auto editor = openNew();
    editor->DBComboBox1->setCurrentText("入库单");
    editor->DBEdit2->setText("abc");
    editor->DBEdit3->setText("1");
    QTest::mouseClick(editor->suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "后缀位数必须是整数！");
    EXPECT_EQ(QApplication::focusWidget(), editor->DBEdit2);
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    EXPECT_EQ(planCount(), 0);

    // A daily plan needs no suffix.
    editor->DBEdit2->clear();
    editor->DBEdit3->clear();
    QTest::mouseClick(editor->DBCheckBox1, Qt::LeftButton);
    EXPECT_TRUE(greyed(editor->DBEdit2));
    // Grey here is appearance alone: the suffix of a daily plan can still be typed in, unlike the
    // fields of a saved plan, which are grey and read-only.
    EXPECT_FALSE(editor->DBEdit2->isReadOnly());
    QTest::mouseClick(editor->suiButton1, Qt::LeftButton);
    EXPECT_EQ(editor->suiButton1->text(), "新建");
    EXPECT_EQ(planCount(), 1);
}

TEST_F(EditNOPlanTest, ClosingAChangedPlanDropsTheChange)
{
    NumberPlan stored = plan("交易", "DD", "4", "0", false);
    SaveNumberPlan(stored);
    list.open();
    list.edit();
    auto editor = testkit::shownActive(std::make_unique<TForm_EditNOPlan>(list));
    EXPECT_EQ(editor->DBEdit1->text(), "DD");
    editor->DBEdit1->setText("EE");
    // Three places could keep "EE" after this click: the pending state, the row in the list and
    // the table. Each is checked.
    QTest::mouseClick(editor->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(list.isPending());
    EXPECT_EQ(list.rows().first().sPrefix, "DD");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sPrefix FROM zt_NOPlan").toString(), "DD");
}

TEST_F(EditNOPlanTest, EnterMovesThroughTheFields)
{
    auto editor = openNew();
    editor->DBComboBox1->setFocus();
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget *next : {static_cast<QWidget *>(editor->DBEdit1),
                          static_cast<QWidget *>(editor->DBEdit2),
                          static_cast<QWidget *>(editor->DBEdit3),
                          static_cast<QWidget *>(editor->suiButton1)}) {
        // The key goes to whatever has the focus, so each step starts where the one before ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

} // namespace

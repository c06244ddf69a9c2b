/*
 * Initialisation is tested first through RunSystemInit and then through the TForm_init window that
 * calls for it. A run takes a switch value and a set of table groups; with a group chosen it asks,
 * copies the data file, empties the tables and stores the switch, while without one it stores the
 * switch alone. The switch lives twice, in zt_baseInfo and in the global BaseSettings, so the
 * tests compare both. The fixtures reset the global one after each test, because it would
 * otherwise outlast the test's own data.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/DiskFaults.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "system/Init.h"
#include "system/SystemInit.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int rowsIn(const QString &table)
{
    // A table name cannot be a bound parameter in SQL, so it is put into the text.
    return Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

bool storedSwitch()
{
    // A missing or NULL value converts to 0 and reads as switched off.
    return Db::scalar(MainConnStr, "SELECT bCloseStock FROM zt_baseInfo").toInt() != 0;
}

// One row in every table of every group, and one in an order table no group names.
void fillEveryGroup()
{
    // The later counts of exactly 1 depend on no table belonging to two groups, since it would get
    // a row for each.
    for (const InitGroupTables &group : InitGroupsInOrder()) {
        for (const QString &table : group.tables)
            Db::exec(MainConnStr, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    }
    // This row is the control: whichever group is chosen, it must survive.
    Db::exec(MainConnStr, "INSERT INTO zt_TradeExchange (TradeID) VALUES ('T1')");
}

class SystemInitTest : public ::testing::Test
{
protected:
    void TearDown() override { BaseSettings = TBaseSettings(); }

    // Copies are recognised by the ending of their file name. A missing folder gives an empty
    // list, so "no copy" needs no special case.
    QStringList keeps() const
    {
        return QDir(folder.filePath("databak"))
            .entryList({QStringLiteral("*_Kelvo_keep.bak")}, QDir::Files);
    }

    TestProgramFolder folder;
};

TEST_F(SystemInitTest, EachGroupEmptiesItsTablesAndNoOther)
{
    for (const InitGroupTables &chosen : InitGroupsInOrder()) {
        SCOPED_TRACE(chosen.caption.toStdString());
        fillEveryGroup();
        AskScript answers{true};
        const InitOutcome outcome = RunSystemInit({false, {chosen.group}}, answers.ask());
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.message, "初始化完毕！");
        // The chosen group's tables must hold 0 rows and the tables of the other groups still 1.
        for (const InitGroupTables &group : InitGroupsInOrder()) {
            for (const QString &table : group.tables)
                EXPECT_EQ(rowsIn(table), group.group == chosen.group ? 0 : 1)
                    << table.toStdString();
        }
        EXPECT_EQ(rowsIn("zt_TradeExchange"), 1);
        // The groups not chosen still hold their row. Without this clearing the next round would
        // fill them again and find 2 where 1 is expected.
        for (const InitGroupTables &group : InitGroupsInOrder()) {
            for (const QString &table : group.tables)
                EmptyTable(table);
        }
        Db::exec(MainConnStr, "DELETE FROM zt_TradeExchange");
    }
}

TEST_F(SystemInitTest, SalesDataKeepsExchangesAndFreesTheReservedGoods)
{
    // The reserved amounts start at 3 and 2, so the zeros checked below can come only from the
    // run.
    rows::goods("G1").orderCount(3).add();
    rows::bundle("B1").orderCount(2).part("G1", 1).add();
    rows::order("T1").line(rows::line("G1", 3)).add();
    Db::exec(MainConnStr, "INSERT INTO zt_TradeLog (TradeID) VALUES ('T1')");
    Db::exec(MainConnStr, "INSERT INTO zt_TradeExchange (TradeID) VALUES ('T1')");

    AskScript answers{true};
    const InitOutcome outcome =
        RunSystemInit({false, {InitGroup::Sales}}, answers.ask());
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(answers.texts(), QStringList{"初始化将会清除所有数据，确定初始化吗？"});
    EXPECT_EQ(answers.asked().first().buttons, Question::Buttons::OkCancel);
    EXPECT_EQ(rowsIn("zt_Trade"), 0);
    EXPECT_EQ(rowsIn("zt_TradeGoods"), 0);
    EXPECT_EQ(rowsIn("zt_TradeLog"), 0);
    EXPECT_EQ(rowsIn("zt_TradeExchange"), 1);
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 0);
    EXPECT_EQ(rows::bundleValue("B1", "OrderCount").toDouble(), 0);
    // The goods row itself stays; just its order count was reset.
    EXPECT_EQ(rowsIn("zt_Goods"), 1);
}

TEST_F(SystemInitTest, TheDataIsKeptBeforeTheFirstTableIsEmptied)
{
    rows::order("T1").line(rows::line("G1", 1)).add();
    AskScript answers{true};
    const InitOutcome outcome = RunSystemInit({false, {InitGroup::Sales}}, answers.ask());
    ASSERT_TRUE(outcome.done);
    ASSERT_EQ(keeps().size(), 1);
    EXPECT_EQ(QFileInfo(outcome.keptFile).fileName(), keeps().first());

    // The copy is opened under a connection name of its own, beside the main one, so both states
    // can be compared: one order in the copy, none in the live data.
    Db::openConnection("kept", outcome.keptFile);
    EXPECT_EQ(Db::scalar("kept", "SELECT count(*) FROM zt_Trade").toInt(), 1);
    EXPECT_EQ(Db::scalar("kept", "SELECT count(*) FROM zt_TradeGoods").toInt(), 1);
    Db::closeConnection("kept");
    EXPECT_EQ(rowsIn("zt_Trade"), 0);
}

TEST_F(SystemInitTest, AFailureHalfWayLeavesTablesAndBothSwitches)
{
    rows::order("T1").line(rows::line("G1", 1)).add();
    rows::customer("买家1").add();
    // This row is what makes the failure happen: an SQLite trigger for DELETE fires per row, so an
    // empty zt_CustomerClass would be emptied without an error.
    rows::customerClass("老客户");
    // The fifth table of 销售数据 and 客户数据 refuses its deletion.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE DELETE ON zt_CustomerClass "
                          "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    AskScript answers{true};
    // The switch is passed as true on purpose. Had it been stored outside the transaction that is
    // rolled back, or set in memory before the deletions succeeded, the two switch checks below
    // would fail.
    EXPECT_THROW(RunSystemInit({true, {InitGroup::Customers, InitGroup::Sales}}, answers.ask()),
                 Db::SqlError);
    // Tables emptied before the refusal must have their rows again, which takes one transaction
    // around all the deletions of both groups.
    EXPECT_EQ(rowsIn("zt_Trade"), 1);
    EXPECT_EQ(rowsIn("zt_TradeGoods"), 1);
    EXPECT_EQ(rowsIn("zt_Customer"), 1);
    EXPECT_EQ(rowsIn("zt_CustomerClass"), 1);
    EXPECT_FALSE(storedSwitch());
    EXPECT_FALSE(BaseSettings.bCloseStock);
}

TEST_F(SystemInitTest, WithoutAGroupOnlyTheSwitchIsStored)
{
    rows::order("T1").add();
    // The order matters: true first moves the switch away from its initial off state, so that
    // storing false afterwards is a real change.
    for (const bool closeStock : {true, false}) {
        AskScript answers;
        const InitOutcome outcome = RunSystemInit({closeStock, {}}, answers.ask());
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.message, "初始化完毕！");
        EXPECT_TRUE(answers.asked().isEmpty());
        EXPECT_EQ(storedSwitch(), closeStock);
        EXPECT_EQ(BaseSettings.bCloseStock, closeStock);
    }
    EXPECT_EQ(rowsIn("zt_Trade"), 1);
    // With nothing to delete, no copy of the data is made either.
    EXPECT_TRUE(keeps().isEmpty());
}

TEST_F(SystemInitTest, DecliningTheQuestionChangesNothing)
{
    rows::order("T1").add();
    AskScript answers{false};
    const InitOutcome outcome = RunSystemInit({true, {InitGroup::Sales}}, answers.ask());
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "初始化被取消！");
    EXPECT_EQ(rowsIn("zt_Trade"), 1);
    EXPECT_FALSE(storedSwitch());
    EXPECT_FALSE(BaseSettings.bCloseStock);
    // The copy is made after the question is accepted, so declining leaves no file.
    EXPECT_TRUE(keeps().isEmpty());
}

// On a data file that can only be read nothing could be emptied or stored: the refusal comes
// before the question and before the copy of the data, so nothing is left behind.
TEST_F(SystemInitTest, ADataFileThatCannotBeWrittenIsRefusedBeforeAnythingIsCopied)
{
    rows::order("T1").add();
    DiskFaults faults;
    faults.makeFileReadOnly(MainDbPath);
    // Write permission is settled when a file is opened. The connection is therefore reopened, or
    // it could go on writing through its old handle.
    Db::closeConnection(MainConnStr);
    Db::openConnection(MainConnStr, MainDbPath);
    for (const InitChoice &choice : {InitChoice{true, {InitGroup::Sales}}, InitChoice{true, {}}}) {
        SCOPED_TRACE(choice.isAnyGroupChosen() ? "a group ticked" : "the switch alone");
        // The script would say yes, so a run that is not done was stopped by the refusal and not
        // by the answer.
        AskScript answers{true};
        const InitOutcome outcome = RunSystemInit(choice, answers.ask());
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, "数据文件或它所在的文件夹是只读的，不能写入。没有初始化。");
        EXPECT_TRUE(answers.asked().isEmpty());
        EXPECT_TRUE(outcome.keptFile.isEmpty());
        // The whole folder is listed here, not just names matching the copies' pattern, so a
        // partial or temporary file would be noticed too.
        EXPECT_EQ(
            QDir(folder.filePath("databak")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        EXPECT_EQ(rowsIn("zt_Trade"), 1);
        EXPECT_FALSE(storedSwitch());
        EXPECT_FALSE(BaseSettings.bCloseStock);
    }
}

TEST_F(SystemInitTest, EmptyTableTakesOnlyPlainNames)
{
    // The name becomes part of the SQL text, so anything other than a plain name has to be
    // rejected before a statement is built. The empty name is rejected in the same way.
    EXPECT_THROW(EmptyTable("zt_Trade; DROP TABLE zt_Goods"), std::invalid_argument);
    EXPECT_THROW(EmptyTable(""), std::invalid_argument);
    EXPECT_TRUE(Db::tableExists(MainConnStr, "zt_Goods"));
}

class InitWindowTest : public testkit::WindowTest<TForm_init>
{
protected:
    // The override replaces the base class's TearDown, so that one has to be called explicitly.
    void TearDown() override
    {
        BaseSettings = TBaseSettings();
        testkit::WindowTest<TForm_init>::TearDown();
    }
};

TEST_F(InitWindowTest, OpeningCopiesTheStoredSwitchEvenWhenCancelled)
{
    // The table is changed directly, which leaves BaseSettings at its default until the window
    // opens and reads the stored value.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bCloseStock = 1");
    auto window = open();
    EXPECT_TRUE(window->CheckBox1->isChecked());
    EXPECT_TRUE(BaseSettings.bCloseStock);
    EXPECT_FALSE(window->IsAnyGroupChosen());
    for (const InitGroupTables &group : InitGroupsInOrder()) {
        // A fatal check, because the next two lines dereference the pointer.
        ASSERT_NE(window->groupBox(group.group), nullptr);
        EXPECT_EQ(window->groupBox(group.group)->text(), group.caption);
        EXPECT_FALSE(window->groupBox(group.group)->isChecked());
    }
    // The box now differs from the stored value, so the checks after the cancel show that the edit
    // was dropped and the value loaded on opening remained.
    window->CheckBox1->setChecked(false);
    QTest::mouseClick(window->suitempBitBtn2, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(storedSwitch());
    EXPECT_TRUE(BaseSettings.bCloseStock);
}

TEST_F(InitWindowTest, TheQuestionComesOnlyWithAGroupAndItsRefusalKeepsTheWindow)
{
    rows::order("T1").add();
    auto window = open();
    window->groupBox(InitGroup::Sales)->setChecked(true);
    EXPECT_TRUE(window->IsAnyGroupChosen());
    // The answer is set before the click, since the question is asked while the click is being
    // handled.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window->suitempBitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"初始化将会清除所有数据，确定初始化吗？", "初始化被取消！"}));
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rowsIn("zt_Trade"), 1);

    // Clearing the record leaves the second click's messages alone in the list: one message of
    // completion and no question, as no group is ticked now.
    folder.dialogs().clear();
    window->groupBox(InitGroup::Sales)->setChecked(false);
    window->CheckBox1->setChecked(true);
    QTest::mouseClick(window->suitempBitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"初始化完毕！"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(storedSwitch());
    EXPECT_TRUE(BaseSettings.bCloseStock);
    EXPECT_EQ(rowsIn("zt_Trade"), 1);
}

} // namespace

/*
 * Tests how ticked colours and specifications are combined, first through CombineColorsAndSpecs
 * alone and then through the dialog. In the dialog, ListView2 with keyword box Edit1 holds the
 * colours, and ListView1 with Edit2 the specifications. BitBtn1 confirms and fills the result
 * fields that the tests read; BitBtn2 cancels.
 */
#include "ClassTreeHelpers.h"

#include "core/AppGlobals.h"
#include "goods/CreateMultiSpec.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each specification runs through all colours before the next one starts: red, blue with S, M
// gives redS, blueS, redM, blueM. If one side is empty the other passes through unchanged.
TEST(CombineColorsAndSpecsTest, SpecificationsOuterColoursInner)
{
    const struct
    {
        QStringList colors;
        QStringList specs;
        QStringList expected;
    } cases[] = {
        {{"黑"}, {"XL", "XXL"}, {"黑XL", "黑XXL"}},
        {{"红"}, {"S"}, {"红S"}},
        {{"red", "blue"}, {"S", "M"}, {"redS", "blueS", "redM", "blueM"}},
        {{"红", "黄", "蓝"}, {}, {"红", "黄", "蓝"}},
        {{}, {"S", "M"}, {"S", "M"}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.colors.join(',') + "/" + c.specs.join(',')).toStdString());
        EXPECT_EQ(CombineColorsAndSpecs(c.colors, c.specs), c.expected);
    }
}

class CreateMultiSpecTest : public ::testing::Test
{
protected:
    // Values go in out of Hot order, with blanks and padding among them, so both sorting and
    // trimming have something to do.
    void SetUp() override
    {
        addValues("zt_ColorList", "Color", {{"蓝", 2}, {"红", 1}, {"  ", 3}, {" 黑 ", 4}});
        addValues("zt_SpecList", "Spec", {{"M", 2}, {"S", 1}, {"", 0}, {"XL", 3}, {"50%", 5}});
    }

    static void addValues(const QString &table, const QString &column,
                          const QList<QPair<QString, double>> &values)
    {
        for (const auto &[value, hot] : values)
            Db::insertRow(MainConnStr, table, {{column, value}, {"Hot", hot}});
    }

    // show() does not block as exec() would, so the test can go on to click, and result() stays
    // readable after the dialog closes.
    static std::unique_ptr<TForm_CreateMultiSpec> openDialog()
    {
        auto dialog = std::make_unique<TForm_CreateMultiSpec>();
        dialog->show();
        return dialog;
    }

    static QStringList ticked(const QTreeWidget *list)
    {
        QStringList all;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                all << list->topLevelItem(i)->text(0);
        return all;
    }

    // A failed ASSERT leaves only this helper; the test that called it carries on and ends as
    // failed.
    static void tick(QTreeWidget *list, const QStringList &values)
    {
        for (const QString &value : values) {
            const auto found = list->findItems(value, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << value.toStdString();
            found.first()->setCheckState(0, Qt::Checked);
        }
    }

    // setText emits textChanged but not textEdited, so these tests reach the reload only through
    // the former.
    static void type(QLineEdit *box, const QString &text) { box->setText(text); }

    TestProgramFolder folder;
};

TEST_F(CreateMultiSpecTest, ListsByHotTrimmedWithoutBlanks)
{
    auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), "组合颜色规格");
    EXPECT_EQ(dialog->ListView2->headerItem()->text(0), "颜色");
    EXPECT_EQ(dialog->ListView1->headerItem()->text(0), "规格");
    // 红 has Hot 1, 蓝 2 and 黑 4; the value of blanks at 3 is left out and " 黑 " is shown trimmed.
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView2), QStringList({"红", "蓝", "黑"}));
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView1), QStringList({"S", "M", "XL", "50%"}));
    EXPECT_TRUE(ticked(dialog->ListView1).isEmpty());
    EXPECT_TRUE(ticked(dialog->ListView2).isEmpty());
    EXPECT_EQ(dialog->CombinationCount, 0);
}

// Ticking 蓝 before 红 still gives 红S first: the result follows the order of the list, not that of
// the ticks.
TEST_F(CreateMultiSpecTest, ConfirmGivesTheTickedTextsAndTheirCombinations)
{
    const struct
    {
        QStringList colors;
        QStringList specs;
        QStringList expected;
    } cases[] = {
        {{"红"}, {"S"}, {"红S"}},
        {{"蓝", "红"}, {"XL", "S"}, {"红S", "蓝S", "红XL", "蓝XL"}},
        {{"红", "蓝", "黑"}, {}, {"红", "蓝", "黑"}},
        {{}, {"M"}, {"M"}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.colors.join(',') + "/" + c.specs.join(',')).toStdString());
        // A new dialog for each case, so no tick carries over.
        auto dialog = openDialog();
        tick(dialog->ListView2, c.colors);
        tick(dialog->ListView1, c.specs);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->CombinationCount, c.expected.size());
        EXPECT_EQ(dialog->Combinations, c.expected);
    }
}

TEST_F(CreateMultiSpecTest, KeywordReloadsItsOwnListOnlyAndDropsItsTicks)
{
    auto dialog = openDialog();
    tick(dialog->ListView2, {"红", "黑"});
    tick(dialog->ListView1, {"S", "XL"});
    // A lower-case x finds XL, so case does not matter. XL was ticked and is still listed, but the
    // reload builds it anew without its tick.
    type(dialog->Edit2, "x");
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView1), QStringList{"XL"});
    EXPECT_TRUE(ticked(dialog->ListView1).isEmpty());
    EXPECT_EQ(ticked(dialog->ListView2), QStringList({"红", "黑"}));

    // Deleting the keyword brings back the whole list, unticked.
    type(dialog->Edit2, "");
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView1), QStringList({"S", "M", "XL", "50%"}));
    EXPECT_TRUE(ticked(dialog->ListView1).isEmpty());

    // The keyword is matched as typed: % and ' are plain characters.
    type(dialog->Edit2, "%");
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView1), QStringList{"50%"});
    // No colour contains an apostrophe, so the list is empty; a keyword put into the SQL unescaped
    // would break the query instead.
    type(dialog->Edit1, "'");
    EXPECT_TRUE(classtreehelpers::topTexts(dialog->ListView2).isEmpty());
    type(dialog->Edit1, "黑");
    EXPECT_EQ(classtreehelpers::topTexts(dialog->ListView2), QStringList{"黑"});
    tick(dialog->ListView2, {"黑"});
    tick(dialog->ListView1, {"50%"});
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialog->ColorTexts, QStringList{"黑"});
    EXPECT_EQ(dialog->SpecTexts, QStringList{"50%"});
    EXPECT_EQ(dialog->Combinations, QStringList{"黑50%"});
}

// The count must stay 0 even though the ticks would make one combination.
TEST_F(CreateMultiSpecTest, CancelAfterTicksGivesNothing)
{
    auto dialog = openDialog();
    tick(dialog->ListView2, {"红"});
    tick(dialog->ListView1, {"S"});
    QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->CombinationCount, 0);
}

TEST_F(CreateMultiSpecTest, OnlyTheFirstThousandItemsCount)
{
    // Removes the values from SetUp so that positions in the list match the numbers inserted
    // below.
    Db::exec(MainConnStr, "DELETE FROM zt_SpecList");
    {
        // One transaction spares a separate commit for each of the 1001 inserts.
        Db::Transaction transaction(MainConnStr);
        for (int i = 1; i <= 1001; ++i)
            Db::insertRow(MainConnStr, "zt_SpecList",
                          {{"Spec", QString("S%1").arg(i, 4, 10, QChar('0'))}, {"Hot", i}});
        transaction.commit();
    }
    auto dialog = openDialog();
    // The list shows all 1001 items; the limit applies only on confirming. It counts positions,
    // not ticks: just two items are ticked, and S1001 is dropped for being in place 1001.
    ASSERT_EQ(dialog->ListView1->topLevelItemCount(), 1001);
    tick(dialog->ListView1, {"S1000", "S1001"});
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialog->SpecTexts, QStringList{"S1000"});
    EXPECT_EQ(dialog->Combinations, QStringList{"S1000"});
}

} // namespace

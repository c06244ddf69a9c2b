/*
 * Tests which columns a grid shows and how the column dialog changes them. SetUp writes the
 * built-in layout and the field index through InitConnStr, while layouts the user saves are read
 * and counted through MainConnStr. A test saves a layout directly, or sets TableName and GridName
 * on a dialog, shows it and clicks its buttons, and then asks LoadGridLayout what the grid would
 * get. ListView1 offers the fields of the table and ListView2 holds the chosen columns in order.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "ui/GridDesign.h"
#include "ui/GridLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString Grid = QStringLiteral("测试列表");
const QString Table = QStringLiteral("zt_TestTable");

class GridDesignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Built-in positions out of insertion order: the rule sorts by Pos.
        for (const auto &[pos, field, caption, width] :
             {std::tuple{2, "Tel", "电话", 90}, std::tuple{0, "customerID", "网名", 100},
              std::tuple{1, "Name", "姓名", 60}}) {
            Db::insertRow(InitConnStr, "defaultGrid",
                          {{"GridType", Grid},
                           {"Pos", pos},
                           {"FieldName", field},
                           {"FieldCaption", caption},
                           {"nWidth", width}});
        }
        // The index knows a fourth field, Adr, that the built-in layout lacks, so the dialog has
        // something to offer that is not chosen yet.
        for (const auto &[field, caption, width] :
             {std::tuple{"customerID", "网名", 100}, std::tuple{"Name", "姓名", 60},
              std::tuple{"Tel", "电话", 90}, std::tuple{"Adr", "地址", 200}}) {
            Db::insertRow(InitConnStr, "TableFieldIndex",
                          {{"TableName", Table},
                           {"FieldName", field},
                           {"FieldCaption", caption},
                           {"nWidth", width}});
        }
    }

    // The shipped columns; the nickname and the phone number widened to their samples.
    static QList<GridColumn> builtIn()
    {
        return {{"网名", "customerID", fitted("customerID", 100, true)},
                {"姓名", "Name", 60},
                {"电话", "Tel", fitted("Tel", 90, false)}};
    }

    // Works out the expected width from the running style and font, so the tests do not depend on
    // one platform's metrics. The first column also needs room for the check box and the icon.
    // With a stored width of 100, a sample 90 wide, an indicator of 13 and an icon of 16, the text
    // needs 90 + 13 + 16 + 12 = 131, which wins over 100.
    static int fitted(const QString &field, int width, bool first)
    {
        const QStyle *style = QApplication::style();
        const int room = first ? style->pixelMetric(QStyle::PM_IndicatorWidth) +
                                     style->pixelMetric(QStyle::PM_SmallIconSize) + 12
                               : 0;
        return qMax(width, FittingWidth(QFontMetrics(QApplication::font()), FittingSample(field)) +
                               room);
    }

    // Makes the row current and selected as well, so a button handler finds it by either state.
    static void select(QTreeWidget *list, int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }

    // The buttons are found by object name, so a misspelt name gives a null button. The click is
    // delivered before the call returns, and the next line can check its effect.
    static void click(TForm_GridDesign &dialog, const char *name)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(name), Qt::LeftButton);
    }

    // A table name cannot be a bound value in SQL, so it is put into the text. Pass fixed names
    // from the tests only.
    static int rowsOf(const char *table)
    {
        return Db::scalar(MainConnStr, QStringLiteral("select count(*) from %1").arg(table))
            .toInt();
    }

    // As a member it is constructed before SetUp writes its rows and outlives the test body.
    TestProgramFolder folder;
};

} // namespace

TEST_F(GridDesignTest, LayoutRuleSwitchesBetweenBuiltInAndOwnLayout)
{
    EXPECT_EQ(LoadGridLayout(Grid), builtIn());
    EXPECT_TRUE(LoadGridLayout("无此列表").isEmpty());

    const QList<GridColumn> own = {{"地址", "Adr", 200}, {"网名", "customerID", 120}};
    SaveGridLayout(Grid, own);
    EXPECT_EQ(LoadGridLayout(Grid), own);
    // Saving again replaces the layout instead of adding to it.
    SaveGridLayout(Grid, own.mid(1));
    EXPECT_EQ(LoadGridLayout(Grid), own.mid(1));
    EXPECT_EQ(rowsOf("zt_DBGridSet"), 1);

    // Switching Custom off is enough to bring the built-in columns back; the saved layout does not
    // have to be deleted for that.
    Db::exec(MainConnStr, "update zt_DBGridSet set Custom=0 where GridName=?", {Grid});
    EXPECT_EQ(LoadGridLayout(Grid), builtIn());

    // An empty own layout is a layout without columns.
    SaveGridLayout(Grid, {});
    EXPECT_TRUE(LoadGridLayout(Grid).isEmpty());
}

TEST_F(GridDesignTest, ConfirmedLayoutIsWhatTheRuleReturns)
{
    TForm_GridDesign dialog;
    dialog.TableName = Table;
    dialog.GridName = Grid;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "列配置");
    EXPECT_EQ(dialog.Saved, 0);
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.chosenColumns(), builtIn());

    // Up on the first and down on the last change nothing.
    select(dialog.ListView2, 0);
    click(dialog, "Button3");
    select(dialog.ListView2, 2);
    click(dialog, "Button4");
    EXPECT_EQ(dialog.chosenColumns(), builtIn());

    // "地址" added twice, then "网名" moved down two places (the selection stays put, so it
    // is selected again for the second move).
    select(dialog.ListView1, 3);
    click(dialog, "Button1");
    click(dialog, "Button1");
    select(dialog.ListView2, 0);
    click(dialog, "Button4");
    // Row 0 now holds 姓名, so another click without a new selection would move that column down and
    // undo the first move.
    EXPECT_EQ(dialog.ListView2->currentItem(), dialog.ListView2->topLevelItem(0));
    select(dialog.ListView2, 1);
    click(dialog, "Button4");
    // "电话" removed.
    select(dialog.ListView2, 1);
    click(dialog, "Button2");

    // Traced: 网名 姓名 电话 地址 地址 after the two additions, 姓名 网名 电话 and then 姓名 电话 网名 after the two
    // moves, and row 1, 电话, is taken out last. A field may be chosen twice, and 网名 keeps its
    // widened width through the moves.
    const QList<GridColumn> expected = {{"姓名", "Name", 60},
                                        builtIn().at(0),
                                        {"地址", "Adr", 200},
                                        {"地址", "Adr", 200}};
    EXPECT_EQ(dialog.chosenColumns(), expected);
    click(dialog, "BitBtn1");
    EXPECT_EQ(dialog.Saved, 1);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(LoadGridLayout(Grid), expected);
    // Read in stored order, the rows must be numbered from 0 without gaps, also where two of them
    // name the same field.
    const Db::Rows rows = Db::select(
        MainConnStr, "select * from zt_DBGridDetail where Grid=? order by ShowSequence", {Grid});
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).value("ShowSequence").toInt(), i);
        EXPECT_EQ(rows.at(i).value("bShow").toInt(), 1);
    }

    // Shown again, the dialog starts from the saved layout.
    TForm_GridDesign again;
    again.TableName = Table;
    again.GridName = Grid;
    again.show();
    EXPECT_EQ(again.chosenColumns(), expected);
    EXPECT_EQ(again.Saved, 0);
}

TEST_F(GridDesignTest, CancelWritesNothing)
{
    TForm_GridDesign dialog;
    dialog.TableName = Table;
    dialog.GridName = Grid;
    dialog.show();
    select(dialog.ListView2, 0);
    // The column leaves the dialog's list only; with BitBtn2 nothing of it may reach either table.
    click(dialog, "Button2");
    click(dialog, "BitBtn2");
    EXPECT_EQ(dialog.Saved, 0);
    EXPECT_EQ(rowsOf("zt_DBGridSet"), 0);
    EXPECT_EQ(rowsOf("zt_DBGridDetail"), 0);
    EXPECT_EQ(LoadGridLayout(Grid), builtIn());

    // A table the index does not know offers nothing.
    TForm_GridDesign unknown;
    unknown.TableName = "zt_NoSuchTable";
    unknown.GridName = "无此列表";
    unknown.show();
    EXPECT_EQ(unknown.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(unknown.ListView2->topLevelItemCount(), 0);
}

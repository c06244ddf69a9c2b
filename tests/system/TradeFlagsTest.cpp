/*
 * Runs the flag window against zt_TradeFlag and compares the table's rows with expected text. Each
 * test empties the table first, so the rows it sees come from its own insert and from opening the
 * window, which fills up tags 1 to 6. Clicks on swatches meet colour answers queued beforehand,
 * one per click, and BitBtn1 or BitBtn4 then ends the window with or without saving.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"
#include "system/DefineTradeFlag.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TradeFlagsTest : public testkit::WindowTest<TForm_DefineTradeFlag>
{
protected:
    // tag -> "sFlag|BGColor|FontColor", in tag order.
    static QStringList stored()
    {
        QStringList rows;
        // The four values go into one arg() call, which replaces all places in one pass, so a
        // percent sign in a stored name cannot be taken for a place marker.
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "SELECT tag, sFlag, BGColor, FontColor FROM zt_TradeFlag "
                                     "ORDER BY tag, rowid"))
            rows.append(QStringLiteral("%1:%2|%3|%4")
                            .arg(row.value(0).toString(), row.value(1).toString(),
                                 row.value(2).toString(), row.value(3).toString()));
        return rows;
    }
};

TEST_F(TradeFlagsTest, OpeningMakesTheMissingMarksAndShowsTheStoredOnes)
{
    Db::exec(MainConnStr, "DELETE FROM zt_TradeFlag");
    Db::exec(MainConnStr, "INSERT INTO zt_TradeFlag (tag, sFlag, BGColor, FontColor) "
                          "VALUES (3, '加急', '255', '16711680')");
    auto window = open();
    EXPECT_EQ(stored(), QStringList({"1:|0|16777215", "2:|0|16777215", "3:加急|255|16711680",
                                     "4:|0|16777215", "5:|0|16777215", "6:|0|16777215"}));
    EXPECT_EQ(window->nameEdit(3)->text(), "加急");
    // The low byte of a stored colour is red and the third byte is blue: 255 is pure red, and
    // 16711680 is 255 * 65536, pure blue.
    EXPECT_EQ(TForm_DefineTradeFlag::swatchColour(window->backgroundSwatch(3)), QColor(Qt::red));
    EXPECT_EQ(TForm_DefineTradeFlag::swatchColour(window->textSwatch(3)), QColor(Qt::blue));
    EXPECT_EQ(TForm_DefineTradeFlag::swatchColour(window->backgroundSwatch(1)), QColor(Qt::black));
}

// Picking colours, clearing a name, then saving: red is stored as 255, blue as 16711680; a
// cancelled choice keeps the swatch; the choice starts from the swatch's colour.
TEST_F(TradeFlagsTest, SaveStoresNamesAndColoursAsDecimalValues)
{
    Db::exec(MainConnStr, "DELETE FROM zt_TradeFlag");
    Db::exec(MainConnStr, "INSERT INTO zt_TradeFlag (tag, sFlag, BGColor, FontColor) "
                          "VALUES (1, '缺货', '0', '16777215')");
    auto window = open();
    ScriptedDialogs &dialogs = folder.dialogs();
    dialogs.answerColour(Qt::red);
    QTest::mouseClick(window->backgroundSwatch(1), Qt::LeftButton); // Panel2
    dialogs.answerColour(Qt::blue);
    QTest::mouseClick(window->textSwatch(6), Qt::LeftButton); // Panel13
    dialogs.answerCancel();
    QTest::mouseClick(window->backgroundSwatch(6), Qt::LeftButton);
    dialogs.answerCancel();
    QTest::mouseClick(window->textSwatch(1), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 4);
    // Index 2 is the third dialog, opened on the untouched background of tag 6, which was made
    // with 0; index 3 starts from the stored 16777215, white.
    EXPECT_EQ(dialogs.shown()[2].initial, "#000000");
    EXPECT_EQ(dialogs.shown()[3].initial, "#ffffff");
    EXPECT_EQ(TForm_DefineTradeFlag::swatchColour(window->textSwatch(1)), QColor(Qt::white));
    window->nameEdit(1)->clear();
    window->nameEdit(6)->setText("退款");
    // A row deleted meanwhile is passed over, not made again.
    Db::exec(MainConnStr, "DELETE FROM zt_TradeFlag WHERE tag = 4");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Tag 1 keeps its row although its name is now empty, and its cancelled text colour stays
    // 16777215.
    EXPECT_EQ(stored(), QStringList({"1:|255|16777215", "2:|0|16777215", "3:|0|16777215",
                                     "5:|0|16777215", "6:退款|0|16711680"}));
}

TEST_F(TradeFlagsTest, CloseStoresNothingButTheRowsMadeAtOpeningStay)
{
    Db::exec(MainConnStr, "DELETE FROM zt_TradeFlag");
    auto window = open();
    folder.dialogs().answerColour(Qt::red);
    QTest::mouseClick(window->backgroundSwatch(2), Qt::LeftButton);
    window->nameEdit(2)->setText("新名");
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored().size(), 6);
    // Rows come in tag order, so index 1 is tag 2, still without the red and the name entered
    // above.
    EXPECT_EQ(stored()[1], "2:|0|16777215");
}

} // namespace

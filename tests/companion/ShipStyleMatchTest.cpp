/*
 * Checks how a shipping text from a shop page turns into the program's own style, and the settings
 * window that edits the rules for it. The three rules live in numbered columns of the zt_baseInfo
 * row: tests write them by SQL, then call MatchShipStyle or drive TForm_Config through its
 * widgets. What the window saves is read back from the table and, in one test, run through the
 * matcher again. The row has to be written before a window is built, since the widgets show what
 * was stored by then.
 */
#include "companion/Config.h"
#include "companion/ShipStyleMatch.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace shipstylematchtest {

class ShipStyleMatchTest : public ::testing::Test
{
protected:
    // Each list needs three entries, as they are read by index. The update inserts nothing, so
    // after the settings row is deleted it has no effect.
    static void rules(const QStringList &shops, const QStringList &softs,
                      const QStringList &types = {"替换为", "替换为", "替换为"})
    {
        Db::exec(MainConnStr,
                 "UPDATE zt_baseInfo SET SndStyle1_Shop = ?, SndStyle2_Shop = ?, "
                 "SndStyle3_Shop = ?, SndStyle1_Soft = ?, SndStyle2_Soft = ?, SndStyle3_Soft = ?, "
                 "SndStyle1_Type = ?, SndStyle2_Type = ?, SndStyle3_Type = ?",
                 {shops[0], shops[1], shops[2], softs[0], softs[1], softs[2], types[0], types[1],
                  types[2]});
    }
    // The column name is joined into the statement because a placeholder can stand only for a
    // value. first() needs a row, so this can't follow the DELETE of the settings.
    static QVariant stored(const QString &column)
    {
        return Db::select(MainConnStr, "SELECT " + column + " FROM zt_baseInfo").first().value(0);
    }

    TestProgramFolder folder;
};

TEST_F(ShipStyleMatchTest, FirstEqualRuleWinsElseTheTrimmedText)
{
    struct Case
    {
        QStringList shops, softs;
        QString page, style;
    };
    // The page text is trimmed, the rule's is not: " EMS\t" equals rule 2's "EMS" and gives 顺丰,
    // while "EMS " misses the rule "EMS " and comes back as "EMS". Case counts, and an empty text
    // equals an empty rule.
    const Case cases[] = {
        {{"EMS", "EMS", "快递"}, {"邮政", "顺丰", "圆通"}, "EMS", "邮政"},
        {{"平邮", "EMS", "快递"}, {"邮政", "顺丰", "圆通"}, " EMS\t", "顺丰"},
        {{"EMS ", "x", "y"}, {"邮政", "", ""}, "EMS ", "EMS"},
        {{"EMS", "x", "y"}, {"邮政", "", ""}, "ems", "ems"},
        {{"", "EMS", "y"}, {"申通", "", ""}, "", "申通"},
        {{"", "", ""}, {"", "", ""}, "  ", ""},
        {{"EMS", "x", "y"}, {"邮政", "", ""}, " 快递 ", "快递"},
        // An outside text reaches the statement only as a bound value.
        {{"a' OR '1'='1", "x", "y"}, {"邮政", "", ""}, "a' OR '1'='1", "邮政"},
    };
    for (const Case &c : cases) {
        rules(c.shops, c.softs);
        EXPECT_EQ(MatchShipStyle(c.page), c.style) << c.page.toStdString();
    }
    // The match type is not consulted.
    rules({"平邮", "EMS", "快递"}, {"邮政", "顺丰", "圆通"}, {"替换为", "自动匹配", "替换为"});
    EXPECT_EQ(MatchShipStyle("EMS"), "顺丰");
    // Without a settings row nothing matches.
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    EXPECT_EQ(MatchShipStyle(" EMS "), "EMS");
}

TEST_F(ShipStyleMatchTest, TheWindowWritesOnlyWhatChangedAndCancelKeepsTheRow)
{
    rules({"EMS", "", ""}, {"邮政", "", ""});
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET GoodsNOTagHead = '[', GoodsNOTagTail = ']', "
                          "bSearchGoodsNO = 0, bTradeNameAsGoodsName = 0");
    {
        TForm_Config window;
        window.show();
        EXPECT_EQ(window.windowTitle(), "设置");
        EXPECT_EQ(window.suiDBEdit19->text(), "[");
        EXPECT_EQ(window.DBEdit13->text(), "EMS");
        EXPECT_EQ(window.DBComboBox4->currentText(), "邮政");
        window.suiDBEdit19->setText("<<");
        window.suiDBEdit23->setText(">>");
        window.BitBtn2->click();
    }
    EXPECT_EQ(stored("GoodsNOTagHead").toString(), "[");
    EXPECT_EQ(stored("GoodsNOTagTail").toString(), "]");

    TForm_Config window;
    window.show();
    window.suiDBCheckBox19->setChecked(true);
    window.suiDBEdit19->setText("【");
    // Rule 2 is spread over DBEdit15 (shop text), DBComboBox3 (type) and DBComboBox5 (style).
    window.DBEdit15->setText("快递");
    window.DBComboBox3->setEditText("自动匹配");
    window.DBComboBox5->setEditText("圆通");
    // Kelvo saves another setting meanwhile: it stays.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET GoodsNOTagTail = '】'");
    // The window was filled while the tail was "]" and the table now holds 】, so a save of every
    // field would put the old value back.
    window.BitBtn1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(stored("bSearchGoodsNO").toInt(), 1);
    EXPECT_EQ(stored("GoodsNOTagHead").toString(), "【");
    EXPECT_EQ(stored("GoodsNOTagTail").toString(), "】");
    EXPECT_EQ(stored("SndStyle2_Shop").toString(), "快递");
    EXPECT_EQ(stored("SndStyle2_Type").toString(), "自动匹配");
    EXPECT_EQ(stored("SndStyle2_Soft").toString(), "圆通");
    EXPECT_EQ(MatchShipStyle("快递"), "圆通");
}

TEST_F(ShipStyleMatchTest, AStyleListFillsAtTheFirstOpeningThatFindsStyles)
{
    Db::exec(MainConnStr, "DELETE FROM zt_SndStyle");
    rules({"EMS", "", ""}, {"手写", "", ""});
    TForm_Config window;
    window.show();
    // An opening that finds no styles must not count as the one filling, or the couriers added
    // next would never show.
    window.DBComboBox4DropDown();
    EXPECT_EQ(window.DBComboBox4->count(), 0);
    rows::courier("顺丰");
    rows::courier("圆通");
    window.DBComboBox4DropDown();
    ASSERT_EQ(window.DBComboBox4->count(), 2);
    EXPECT_EQ(window.DBComboBox4->itemText(0), "顺丰");
    // 手写 is not among the styles; filling must keep it as the current text instead of selecting
    // the first entry.
    EXPECT_EQ(window.DBComboBox4->currentText(), "手写");
    // Filled once: later styles wait for the next window; each list fills on its own.
    rows::courier("中通");
    window.DBComboBox4DropDown();
    EXPECT_EQ(window.DBComboBox4->count(), 2);
    EXPECT_EQ(window.DBComboBox5->count(), 0);
    window.DBComboBox5DropDown();
    EXPECT_EQ(window.DBComboBox5->count(), 3);
}

} // namespace shipstylematchtest

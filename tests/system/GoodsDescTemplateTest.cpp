/*
 * Follows the goods description template from editing to the text built for a trade. The span test
 * checks which parts of a template count as placeholders. The window tests press placeholder
 * buttons, save or cancel, and read the row back with ReadGoodsDesc. Where goods lines are added,
 * BuildGoodsDescText shows the stored template applied to them. The tests that depend on the
 * table's starting state empty zt_GoodsDesc before the window opens.
 */
#include "core/AppGlobals.h"
#include "messaging/PlaceholderColouring.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"
#include "system/DefineGoodsDesc.h"
#include "system/GoodsDescTemplate.h"

#include <QCheckBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(GoodsDescPlaceholderSpansTest, RunsFromEachOpeningThroughTheCharacterAfterTheNextDot)
{
    // Spans are a start and a length in QString characters, not UTF-8 bytes. In the first case
    // {.货品名称.} fills 0 to 7, × is at 8, and the second placeholder starts at 9. An opening that is
    // never closed runs to the end of the text: "ab{.货品" gives start 2, length 4.
    const struct
    {
        const char *text;
        QList<TextSpan> spans;
    } cases[] = {
        {"{.货品名称.}×{.货品数量.}", {{0, 8}, {9, 8}}},
        {"{..x", {{0, 3}}},
        {"a{..", {{1, 3}}},
        {"{..", {{0, 3}}},
        {"ab{.货品", {{2, 4}}},
        {"{.备注.}\n", {{0, 6}}},
        {"无占位符", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GoodsDescPlaceholderSpans(QString::fromUtf8(c.text)), c.spans) << c.text;
}

class DefineGoodsDescTest : public testkit::WindowTest<TForm_DefineGoodsDesc>
{
protected:
    static int rowCount()
    {
        return Db::scalar(MainConnStr, "SELECT COUNT(*) FROM zt_GoodsDesc").toInt();
    }
    // The lines all belong to trade T1, the one the tests pass to BuildGoodsDescText.
    static void addLine(const char *goodsNo, const char *name, double count)
    {
        Db::exec(MainConnStr,
                 "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, GoodsName, \"Count\") "
                 "VALUES ('T1', ?, ?, ?)",
                 {QString::fromUtf8(goodsNo), QString::fromUtf8(name), count});
    }
};

TEST_F(DefineGoodsDescTest, AnEmptyTableOpensEmptyAndSaveMakesTheRow)
{
    Db::exec(MainConnStr, "DELETE FROM zt_GoodsDesc");
    auto window = open();
    EXPECT_TRUE(window->RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(window->CheckBox1->isChecked());
    QTest::mouseClick(window->placeholderButtons[1], Qt::LeftButton); // [货品名称]
    window->RichEdit1->textCursor().insertText("×");
    QTest::mouseClick(window->placeholderButtons[3], Qt::LeftButton); // [货品数量]
    EXPECT_EQ(window->colouring()->spans(), QList<TextSpan>({{0, 8}, {9, 8}}));
    // Two placeholders of 8 characters and the × between them put the caret at 8 + 1 + 8 = 17.
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 17);
    window->CheckBox1->setChecked(true);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(ReadGoodsDesc(), (GoodsDescTemplate{"{.货品名称.}×{.货品数量.}", true}));
    // Two lines one after the other, no separator between them.
    addLine("A1", "杯子", 2);
    addLine("B2", "盘子", 1.5);
    // The template is repeated for each line, and a whole count prints without decimals.
    EXPECT_EQ(BuildGoodsDescText("T1"), "杯子×2盘子×1.5");
}

TEST_F(DefineGoodsDescTest, EditingTheFirstRowOnlyAndCancelKeepsIt)
{
    Db::exec(MainConnStr, "DELETE FROM zt_GoodsDesc");
    Db::exec(MainConnStr, "INSERT INTO zt_GoodsDesc (DefineModal, bOK) VALUES "
                          "('{.货品编号.} x', 1), ('第二行', 0)");
    auto window = open();
    EXPECT_EQ(window->RichEdit1->toPlainText(), "{.货品编号.} x");
    EXPECT_TRUE(window->CheckBox1->isChecked());
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 1);
    // A placeholder over a selection replaces it.
    QTextCursor cursor = window->RichEdit1->textCursor();
    cursor.setPosition(0);
    // Positions 0 to 8 select exactly {.货品编号.}, so the " x" after it must survive the replacement.
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    window->RichEdit1->setTextCursor(cursor);
    QTest::mouseClick(window->placeholderButtons[5], Qt::LeftButton); // [所在货位]
    EXPECT_EQ(window->RichEdit1->toPlainText(), "{.所在货位.} x");
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ReadGoodsDesc().DefineModal, "{.货品编号.} x");

    auto again = open();
    again->RichEdit1->setPlainText("{.备注.}");
    again->CheckBox1->setChecked(false);
    QTest::mouseClick(again->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(ReadGoodsDesc(), (GoodsDescTemplate{"{.备注.}", false}));
    // Both rows have bOK = 0 by now, so the highest rowid decides. Finding 第二行 there shows that
    // the first row was updated in place; deleting and inserting it again would have put it last.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT DefineModal FROM zt_GoodsDesc WHERE bOK = 0 "
                                      "ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "第二行");
}

// A placeholder button pressed from the keyboard (Tab to it, Space) hands the focus back to
// the template with the caret after the placeholder: a space typed next goes into the text and
// does not press the button again.
TEST_F(DefineGoodsDescTest, ThePlaceholderButtonGivesTheFocusBackToTheTemplate)
{
    Db::exec(MainConnStr, "DELETE FROM zt_GoodsDesc");
    auto window = open();
    for (const int button : {1, 3}) { // [货品名称], [货品数量]
        window->placeholderButtons[button]->setFocus();
        QTest::keyClick(window->placeholderButtons[button], Qt::Key_Space);
        EXPECT_TRUE(window->RichEdit1->hasFocus());
        // The key goes to whichever widget holds the focus. Had the button kept it, this space
        // would insert a second placeholder instead of a blank.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    EXPECT_EQ(window->RichEdit1->toPlainText(), "{.货品名称.} {.货品数量.} ");
    // Each round adds 8 characters and a space, so the caret ends at 2 × 9 = 18.
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 18);
}

TEST_F(DefineGoodsDescTest, ATickedEmptyTemplateGivesNoGoodsText)
{
    addLine("A1", "杯子", 2);
    // Text and tick are both needed: ticked but empty gives nothing, and so does a filled template
    // left unticked. Only the third save has both, and its literal ";" is carried into the result
    // after the goods number.
    SaveGoodsDesc({"", true});
    EXPECT_EQ(BuildGoodsDescText("T1"), "");
    SaveGoodsDesc({"{.货品编号.}", false});
    EXPECT_EQ(BuildGoodsDescText("T1"), "");
    SaveGoodsDesc({"{.货品编号.};", true});
    EXPECT_EQ(BuildGoodsDescText("T1"), "A1;");
}

} // namespace

#include "core/AppGlobals.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/Quilldesk.h"
#include "order/registration/Sell.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace priceeditortabtest {

using Grid = OrderGoodsGridModel;

// All the texts `widget` paints, joined.
QString shownBy(QWidget *widget)
{
    QString shown;
    for (const testkit::PaintedText &run : testkit::TextsPaintedBy(widget))
        shown += run.text;
    return shown;
}

class PriceEditorTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseSettings = TBaseSettings();
        rows::goods("G1").retailPrice(10).stock(5).add();
    }

    // A price wider than its column typed into a line of G1, then Tab: while typed the editor
    // reaches over 折扣 to show it whole; once Tab has left the grid the editor keeps to its
    // own cell, showing the price's start cut with "…", and 折扣 shows its value again. Back in
    // the cell, the whole price shows again.
    template <typename Window> void typeAWidePriceAndTab()
    {
        Window window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        OrderGoodsGrid *grid = window.StringGrid1;
        QLineEdit *editor = grid->InplaceEditor;
        grid->selectCell(1, Grid::GoodsNOColumn);
        QTest::keyClicks(editor, "G1");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(grid->lines()->cell(1, Grid::DisColumn), "1");
        grid->selectCell(1, Grid::PriceColumn);
        editor->setFocus();
        QTest::keyClicks(editor, "12345678.90");
        const QRect price = grid->cellRect(1, Grid::PriceColumn);
        const QRect discount = grid->cellRect(1, Grid::DisColumn);
        ASSERT_TRUE(editor->geometry().intersects(discount));
        EXPECT_EQ(shownBy(editor), "12345678.90");

        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor);
        EXPECT_EQ(grid->lines()->cell(1, Grid::PriceColumn), "12345678.90");
        EXPECT_FALSE(editor->geometry().intersects(discount));
        EXPECT_TRUE(price.contains(editor->geometry()));
        EXPECT_EQ(testkit::TextIn(testkit::TextsPaintedBy(grid->viewport()), discount), "1");
        const QString shown = shownBy(editor);
        EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        EXPECT_TRUE(QString("12345678.90").startsWith(shown.chopped(1))) << shown.toStdString();

        editor->setFocus();
        EXPECT_TRUE(editor->geometry().intersects(discount));
        EXPECT_EQ(shownBy(editor), "12345678.90");
    }

    TestProgramFolder folder;
};

TEST_F(PriceEditorTabTest, OrderRegistration)
{
    typeAWidePriceAndTab<TForm_Quilldesk>();
}

TEST_F(PriceEditorTabTest, CashSale)
{
    typeAWidePriceAndTab<TForm_sell>();
}

} // namespace priceeditortabtest

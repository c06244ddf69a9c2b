/*
 * Checks the order edit window against staged rows: an order built beforehand must show up control
 * by control, and nothing typed into the window may reach the stored row. Each test sets OrderID,
 * registers its checks with whenUp or whenShown and only then calls exec, because exec blocks and
 * the checks have to run while the window is up. Once exec returns, the database is read again and
 * compared with its earlier state.
 */
#include "intake/capture/Orderedit.h"
#include "operations/Staging.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orderedit_test {

using OrdereditTest = testkit::WindowTest<TForm_OrderEdit>;

TEST_F(OrdereditTest, ShowsTheRowAndTypingWritesNothing)
{
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("门店").type("其它").add();
    rows::stagedOrder("T1")
        .shop("淘宝店")
        .tradeTime("2012-03-18 09:30:00")
        .goodsList("裙子*2")
        .total(87.5)
        .buyer("buyer")
        .receiver("张三")
        .province("浙江省")
        .city("杭州市")
        .address("文一路1号")
        .phone("13900000001")
        .remark("请发顺丰")
        .memo("已核对")
        .set("Town", "西湖区")
        .set("Zip", "310000")
        .set("Email", "a@b.cn")
        .add();
    // Dereferencing copies the row, so the comparison after exec is against the values from before
    // the window opened.
    const StagedOrder before = *FindStagedOrder("T1-K");

    TForm_OrderEdit editor;
    // The window is keyed by OrderID, which the builder derived from trade number T1; the trade
    // number itself is what DBEdit15 shows.
    editor.OrderID = "T1-K";
    testkit::whenUp<TForm_OrderEdit>([](TForm_OrderEdit *shown) {
        EXPECT_EQ(shown->windowTitle(), "订单编辑");
        EXPECT_EQ(shown->DBComboBox1->currentText(), "淘宝店");
        EXPECT_EQ(shown->DBEdit15->text(), "T1");
        EXPECT_TRUE(shown->DBEdit15->isReadOnly());
        EXPECT_EQ(shown->DBEdit1->text(), "2012-03-18 09:30:00");
        EXPECT_EQ(shown->DBEdit2->text(), "裙子*2");
        EXPECT_EQ(shown->DBEdit3->text(), "87.5");
        EXPECT_EQ(shown->DBEdit4->text(), "buyer");
        EXPECT_EQ(shown->DBEdit5->text(), "张三");
        EXPECT_EQ(shown->DBEdit8->text(), "浙江省");
        EXPECT_EQ(shown->DBEdit7->text(), "杭州市");
        EXPECT_EQ(shown->DBEdit9->text(), "西湖区");
        EXPECT_EQ(shown->DBEdit10->text(), "文一路1号");
        EXPECT_EQ(shown->DBEdit11->text(), "310000");
        EXPECT_EQ(shown->DBEdit12->text(), "13900000001");
        EXPECT_EQ(shown->DBEdit13->text(), "a@b.cn");
        EXPECT_EQ(shown->DBMemo1->toPlainText(), "请发顺丰");
        EXPECT_EQ(shown->DBEdit14->toPlainText(), "已核对");
        EXPECT_TRUE(shown->SpeedButton5->isHidden());

        // The first drop-down lists every shop, whatever its platform, once.
        shown->DBComboBox1DropDown();
        EXPECT_EQ(shown->DBComboBox1->items(), (QStringList{"淘宝店", "门店"}));
        EXPECT_EQ(shown->DBComboBox1->currentText(), "淘宝店");
        // A shop added after the first drop-down stays out: the second call must neither reload
        // the list nor append to it, so the count remains 2.
        rows::shop("新店").add();
        shown->DBComboBox1DropDown();
        EXPECT_EQ(shown->DBComboBox1->count(), 2);

        // Typing, then closing.
        shown->DBComboBox1->setCurrentIndex(1);
        QTest::keyClicks(shown->DBEdit4, "X");
        QTest::keyClicks(shown->DBEdit15, "9");
        shown->DBMemo1->setPlainText("改了");
        QTest::mouseClick(shown->SpeedButton6, Qt::LeftButton);
    });
    editor.exec();
    EXPECT_EQ(*FindStagedOrder("T1-K"), before);
}

TEST_F(OrdereditTest, AKeyWithoutRowShowsNothing)
{
    TForm_OrderEdit editor;
    editor.OrderID = "NONE";
    testkit::whenShown<TForm_OrderEdit>([](TForm_OrderEdit *shown) {
        EXPECT_EQ(shown->DBEdit15->text(), "");
        EXPECT_EQ(shown->DBEdit3->text(), "");
        EXPECT_EQ(shown->DBComboBox1->currentText(), "");
    });
    editor.exec();
    // Opening the window on an unknown key must not create a row for it either.
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 0);
}

} // namespace orderedit_test

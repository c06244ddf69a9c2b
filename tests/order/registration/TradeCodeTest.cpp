/*
 * Checks the plain-text form of an order: the fixed-width goods rows, the labelled text block
 * built around them, and the window that shows and copies that block. Orders are inserted through
 * the row builders, BuildTradeCodeText reads them back by ID, and the result is compared with text
 * spelled out here. Widths count GBK bytes, not characters, so a Chinese character takes two. The
 * window test reuses BuildTradeCodeText as its expected value, which means the exact layout is
 * pinned by the text block test.
 */
#include "order/registration/TradeCode.h"
#include "order/registration/TradeCodeText.h"
#include "platform/text/TextUtil.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString repeated(const QString &text, int times)
{
    return text.repeated(times);
}

TEST(FormatGoodsLineTest, ColumnsKeepTheirByteWidths)
{
    const QString han = QStringLiteral("货");
    // A value is cut or padded with blanks to its column's byte width, and a character that would
    // straddle the edge is dropped whole. "a" plus 45 Chinese characters is 91 bytes: 1 + 40 × 2 =
    // 81 fit into the 82 of the name column, the next character would need byte 83, so one blank
    // fills the gap.
    const struct
    {
        QString value;
        int column; // 0 number, 1 name, 2 count, 3 price
        QString expected;
    } cases[] = {
        {repeated(han, 40), 1, repeated(han, 40) + "  "},
        {repeated(han, 45), 1, repeated(han, 41)},
        {"a" + repeated(han, 45), 1, "a" + repeated(han, 40) + " "},
        {"ABCDEFGHIJKLM", 0, "ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMN", 0, "ABCDEFGHIJKLM"},
        {"G1", 0, "G1" + QString(11, u' ')},
        {repeated(han, 7), 0, repeated(han, 6) + " "},
        {"3", 2, "3    "},
        {"123456", 2, "12345"},
        {"1234567.89", 3, "1234567.89"},
        {"1234567.891", 3, "1234567.89"},
        {"", 3, QString(10, u' ')},
    };
    // These add up to 110, the row length expected below before its two line-end bytes.
    const int widths[] = {13, 82, 5, 10};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The other three texts stay empty, so a failure can be traced to the one column being
        // tried.
        QString texts[4];
        texts[c.column] = c.value;
        const QString line =
            TForm_tradeCode::FormatGoodsLine(texts[0], texts[1], texts[2], texts[3]);
        ASSERT_TRUE(line.endsWith("\r\n"));
        EXPECT_EQ(Text::gbkLength(line), 110 + 2);
        int start = 0;
        for (int i = 0; i < c.column; ++i)
            start += widths[i];
        EXPECT_EQ(Text::gbkMid(line, start, widths[c.column]), c.expected);
    }
}

class TradeCodeTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(TradeCodeTest, TextBlockOfAnOrderWithThreeLines)
{
    rows::customer("buyer").email("b@x.cn").add();
    // The first goods line fills the labelled fields and later lines become fixed-width rows below
    // the heading, so three lines cover both forms.
    rows::order("T1")
        .customer("buyer")
        .receiver("张三")
        .set("City", "杭州")
        .phone("0571-1")
        .set("actionURL", "http://shop/1")
        .address("文三路\r\n1号")
        .set("Zip", "310000")
        .shippingStyle("快递")
        .remark("轻放")
        .set("CustomerNeeds", "加急")
        .set("GoodsList", "甲(2) 乙(1) 丙(1.5)")
        .line(rows::line("G1", 2).name("甲").price(12.5))
        .line(rows::line("G2", 1).name("乙").price(3))
        .line(rows::line("G3", 1.5).name("丙").price(0.25))
        .add();
    const QString rule = QString(104, u'-');
    const QString expected = "用户名：buyer\r\n"
                             "姓名：张三\r\n"
                             "电子邮件：b@x.cn\r\n"
                             "城市：杭州\r\n"
                             "电话：0571-1\r\n"
                             "页面链接：http://shop/1\r\n"
                             "物品编号：G1\r\n"
                             "物品名称：甲\r\n"
                             "数量：2\r\n"
                             "价格：12.5元\r\n"
                             "手　　机：\r\n"
                             "地址：文三路\r\n1号\r\n"
                             "邮政编码：310000\r\n"
                             "发货方式：快递\r\n"
                             "备注：轻放\r\n" +
                             QString(46, u'-') + "以下不可识别" + QString(46, u'-') + "\r\n" +
                             "客户要求：加急\r\n"
                             "货品摘要：甲(2) 乙(1) 丙(1.5)\r\n"
                             "\r\n" +
                             rule + "\r\n" + " 编号" + QString(37, u' ') + "名称" +
                             QString(47, u' ') + "数量  单价" + "\r\n" + rule + "\r\n" +
                             FormatGoodsLine("G2", "乙", "1", "3") +
                             FormatGoodsLine("G3", "丙", "1.5", "0.25") + "\r\n";
    EXPECT_EQ(BuildTradeCodeText("T1"), expected);
    // The heading is one byte shorter than the 104-dash rule: 5 + 37 + 4 + 47 + 10 = 103.
    EXPECT_EQ(
        Text::gbkLength(" 编号" + QString(37, u' ') + "名称" + QString(47, u' ') + "数量  单价"),
        103);
}

TEST_F(TradeCodeTest, OrdersWithOneLineOrNone)
{
    // No customer row named "nobody" exists, so the e-mail label must still appear with nothing
    // after it.
    rows::order("ONE").customer("nobody").line(rows::line("G1", 1).price(5)).add();
    rows::order("NONE").customer("nobody").add();
    const QString one = BuildTradeCodeText("ONE");
    EXPECT_TRUE(one.contains("电子邮件：\r\n"));
    EXPECT_TRUE(one.endsWith("货品摘要：\r\n\r\n"));
    // The goods table is left out when there is no second line. The shorter runs of 46 dashes
    // cannot match this search.
    EXPECT_FALSE(one.contains(QString(104, u'-')));
    const QString none = BuildTradeCodeText("NONE");
    EXPECT_TRUE(none.contains("\r\n物品编号：\r\n物品名称：\r\n数量：\r\n价格：元\r\n"));
    // The whole string has to be taken as one ID. Were it spliced into the SQL, its OR clause
    // would match both orders.
    EXPECT_EQ(BuildTradeCodeText("NONE' OR '1'='1"), "");
}

TEST_F(TradeCodeTest, WindowShowsTheTextAndCopiesItAsEdited)
{
    rows::order("T1").customer("buyer").line(rows::line("G1", 1)).add();
    TForm_tradeCode window;
    window.TradeID = "T1";
    window.show();
    EXPECT_EQ(window.windowTitle(), "订单源码");
    QString shown = BuildTradeCodeText("T1");
    // toPlainText separates lines with a bare line feed, so the expected text is brought to that
    // form first.
    shown.replace("\r\n", "\n");
    EXPECT_EQ(window.Memo1->toPlainText(), shown);

    window.Memo1->moveCursor(QTextCursor::Start);
    QTest::sendKeyEvent(QTest::Click, window.Memo1, Qt::Key_unknown, "加", Qt::NoModifier);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    // The copy carries the typed character as well as the CR LF line ends that the edit box does
    // not keep.
    EXPECT_EQ(QApplication::clipboard()->text(), "加" + BuildTradeCodeText("T1"));
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());

    TForm_tradeCode missing;
    missing.TradeID = "T9";
    missing.show();
    EXPECT_EQ(missing.Memo1->toPlainText(), "");
}

} // namespace

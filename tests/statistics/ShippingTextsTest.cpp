#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"
#include "statistics/ShippingTexts.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/sta_StoreSnd.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace shippingtextstest {

const QString Announcement =
    QStringLiteral(" 发货日期         用户名            发货方式          包裹号");
const QString ShopHeading = QStringLiteral(
    " 发货日期          姓名(用户名)       发货方式          包裹号     实际邮资 实收金额");

QString rule(int width)
{
    return QString(width, u'-');
}

// The text with only its heading and rules: an empty line between the rules, none after them.
QString emptyText(const QString &heading, int width)
{
    return heading + "\r\n" + rule(width) + "\r\n\r\n" + rule(width);
}

rows::Order shipped(const char *id, const char *day)
{
    return rows::order(id).stage("交易完成").shipped().set("sndTime", day);
}

// A value fills its column to the byte: padded with blanks, or cut, a cut never splitting a
// Chinese character.
TEST(ShippingTextsTest, ColumnsPadOrCutToTheirByteWidth)
{
    const struct
    {
        const char *text;
        int width;
        const char *column;
    } cases[] = {
        {"123456789012", 14, "123456789012  "},
        {"1234567890123456", 14, "12345678901234"},
        {"abcdefghij一二三四五", 20, "abcdefghij一二三四五"},
        {"a一二三四五六七八九十", 20, "a一二三四五六七八九 "},
        {"2012-03-19 10:30:00", 13, "2012-03-19 10"},
        {"2012-03-19", 13, "2012-03-19   "},
        {"", 10, "          "},
        {"张三(zhangsan)", 20, "张三(zhangsan)      "},
    };
    // The whole texts write their columns into one buffer, which grows past the room it was
    // given: the same columns, one line each, after the heading and rule.
    ShippingTextWriter writer(QStringLiteral("h"), 3, 0, 0);
    QString lines;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString column = Text::gbkColumn(QString::fromUtf8(c.text), c.width);
        EXPECT_EQ(column, QString::fromUtf8(c.column));
        EXPECT_EQ(Text::gbkLength(column), c.width);
        writer.append(QString::fromUtf8(c.text));
        writer.endColumn(c.width);
        writer.endLine();
        lines += column + "\r\n";
    }
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6").repeated(40);
    writer.append(emoji);
    writer.endColumn(20);
    writer.endLine();
    lines += Text::gbkColumn(emoji, 20) + "\r\n";
    EXPECT_EQ(writer.finish(), "h\r\n---\r\n" + lines + "\r\n---");
    EXPECT_EQ(ShippingFieldText(QVariant()), "");
    EXPECT_EQ(ShippingFieldText(12.5), "12.5");
    EXPECT_EQ(ShippingFieldText(8.0), "8");
    EXPECT_EQ(ShippingFieldText(922337203685476.75), "922337203685476.75");
    EXPECT_EQ(ShippingFieldText(123456789012.3457), "123456789012.3457");
    EXPECT_EQ(ShippingFieldText(-0.0001), "-0.0001");
    EXPECT_EQ(ShippingFieldText(QStringLiteral("0012")), "0012");
}

// A field read from the rows is written as its value reads, numbers as the texts show them; a
// stored text that ends inside a character takes replacement characters, as a value decoded
// alone does, and leaves the next field whole.
TEST(ShippingTextsTest, FieldsFromRowsReadAsTheirValues)
{
    TestProgramFolder folder;
    const Db::RowSet rows = Db::selectRows(
        MainConnStr, QStringLiteral("SELECT CAST(x'61E4B8' AS TEXT), '一二', 12.5, 8, NULL"));
    ShippingTextWriter writer(QStringLiteral("h"), 1, 1, 30);
    QString line;
    for (int column = 0; column < rows.columnCount(); ++column) {
        writer.column(rows, 0, column, 6);
        line += Text::gbkColumn(ShippingFieldText(rows.value(0, column)), 6);
    }
    writer.endLine();
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("a\uFFFD\uFFFD"));
    EXPECT_EQ(line, QStringLiteral("a\uFFFD\uFFFD   一二  12.5  8           "));
    EXPECT_EQ(writer.finish(), "h\r\n-\r\n" + line + "\r\n\r\n-");
}

// Rows are 67 and 87 bytes and end with CR LF; a column filled to its width is followed at
// once by the next; the headings are 60 and 84 bytes.
TEST(ShippingTextsTest, RowsFollowTheirLayouts)
{
    EXPECT_EQ(Text::gbkLength(Announcement), 60);
    EXPECT_EQ(Text::gbkLength(ShopHeading), 84);
    const QString row = TForm_sndGoosProclaim::FormatLine("2012-03-19", "abcdefghij一二三四五",
                                                          "圆通快递", "1234567890123456");
    EXPECT_EQ(row, "2012-03-19   abcdefghij一二三四五圆通快递            12345678901234\r\n");
    EXPECT_EQ(Text::gbkLength(row), 67 + 2);

    const QString shopRow = TForm_sta_StoreSnd::FormatLine("2012-03-19 08:00:00", "张三",
                                                           "zhangsan", "EMS", "E1", "12.5", "100");
    EXPECT_EQ(shopRow, "2012-03-19 08张三(zhangsan)      EMS                 E1            "
                       "12.5      100       \r\n");
    EXPECT_EQ(Text::gbkLength(shopRow), 87 + 2);
}

// The text of `line` from screen column `start` (a character takes its GBK bytes) for `width`
// columns, blanks after it left out; "(straddled)" when a character crosses either edge.
QString columnAt(const QString &line, int start, int width)
{
    QString text;
    int column = 0;
    for (const char32_t c : line.toUcs4()) {
        const int taken = Text::gbkCharLength(c);
        const bool inside = column >= start && column + taken <= start + width;
        if (!inside && column < start + width && column + taken > start)
            return QStringLiteral("(straddled)");
        if (inside)
            text += QString::fromUcs4(&c, 1);
        column += taken;
    }
    return Text::trimRight(text);
}

// Each value of a row begins where its column begins, counted in screen columns, whatever the
// names before it (Chinese, Latin or mixed), and each title of the heading stands over its
// column.
TEST(ShippingTextsTest, ColumnsStandUnderTheirTitles)
{
    TestProgramFolder folder;
    const struct
    {
        const char *name;
        const char *nickname;
        const char *style;
    } customers[] = {
        {"张三", "zhangsan", "EMS"},
        {"Bob", "bob", "圆通快递"},
        {"欧阳娜娜", "欧阳", "中通"},
        {"Anna李", "anna_li2012", "顺丰 特快"},
    };
    QList<QStringList> rows;
    for (const auto &c : customers) {
        const QString waybill = QStringLiteral("E%1").arg(rows.size() + 1);
        shipped(qPrintable(waybill), "2012-03-19")
            .shop("甲店")
            .customer(c.nickname)
            .customerName(c.name)
            .shippingStyle(c.style)
            .waybill(waybill)
            .actualPostage(12.5)
            .received(100)
            .add();
        rows.append({"2012-03-19", QString::fromUtf8(c.name) + u'(' + c.nickname + u')',
                     QString::fromUtf8(c.style), waybill, "12.5", "100"});
    }
    const QStringList lines =
        TForm_sta_StoreSnd::ShopListText("甲店", {{2012, 3, 19}, {2012, 3, 19}}).split("\r\n");
    ASSERT_EQ(lines.size(), 2 + rows.size() + 2);
    const struct
    {
        int start;
        int width;
        const char *title;
    } columns[] = {{0, 13, "发货日期"}, {13, 20, "姓名(用户名)"}, {33, 20, "发货方式"},
                   {53, 14, "包裹号"},  {67, 10, "实际邮资"},     {77, 10, "实收金额"}};
    for (int i = 0; i < 6; ++i) {
        const QString title = QString::fromUtf8(columns[i].title);
        SCOPED_TRACE(title.toStdString());
        const int middle = Text::gbkIndexOf(lines[0], title) + Text::gbkLength(title) / 2;
        EXPECT_GE(middle, columns[i].start);
        EXPECT_LT(middle, columns[i].start + columns[i].width);
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_EQ(columnAt(lines[2 + row], columns[i].start, columns[i].width), rows[row][i]);
    }
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_EQ(Text::gbkLength(lines[2 + row]), 87);
}

// The announcement takes every order shipped from the first day up to the last day whole,
// whatever its stage, in order of shipping date; the next day and orders without a shipping
// date stay out. A reversed period finds nothing.
TEST(ShippingTextsTest, AnnouncementListsTheOrdersShippedInThePeriod)
{
    TestProgramFolder folder;
    shipped("A", "2012-03-19").customer("buyer1").shippingStyle("EMS").waybill("E1").add();
    shipped("B", "2012-03-10").customer("buyer2").shippingStyle("圆通").waybill("Y2").add();
    shipped("C", "2012-03-20").customer("late").add();
    rows::order("D")
        .stage("交易取消")
        .set("sndTime", "2012-03-15 09:30:00")
        .customer("buyer4")
        .add();
    rows::order("E").stage("收款发货").customer("waiting").add();
    const QString text = TForm_sndGoosProclaim::AnnouncementText({{2012, 3, 10}, {2012, 3, 19}});
    EXPECT_EQ(text, Announcement + "\r\n" + rule(67) + "\r\n" +
                        TForm_sndGoosProclaim::FormatLine("2012-03-10", "buyer2", "圆通", "Y2") +
                        TForm_sndGoosProclaim::FormatLine("2012-03-15 09", "buyer4", "", "") +
                        TForm_sndGoosProclaim::FormatLine("2012-03-19", "buyer1", "EMS", "E1") +
                        "\r\n" + rule(67));
    EXPECT_EQ(TForm_sndGoosProclaim::AnnouncementText({{2012, 3, 21}, {2012, 3, 19}}),
              emptyText(Announcement, 67));
}

// The shop list takes one shop's orders, a shop named with a quote like any other; a name
// that is no shop gives the heading and rules only. Long texts are cut as a single column
// cuts them, never inside a character.
TEST(ShippingTextsTest, ShopListTakesOneShopsOrders)
{
    TestProgramFolder folder;
    shipped("A", "2012-03-19")
        .shop("O'Neil")
        .customer("zhangsan")
        .customerName("张三")
        .shippingStyle("EMS")
        .waybill("E1")
        .actualPostage(12.5)
        .received(100)
        .add();
    shipped("B", "2012-03-19").shop("甲店").customer("other").add();
    const QString longName = QStringLiteral("欧阳娜娜") + QString::fromUtf8("\xF0\x9F\x93\xA6");
    const QString longNickname = QStringLiteral("很长的用户名字abc");
    const QString longStyle = QStringLiteral("a中通快递经济型长长长长");
    shipped("C", "2012-03-19")
        .shop("O'Neil")
        .customer(longNickname)
        .customerName(longName)
        .shippingStyle(longStyle)
        .waybill("123456789012345678")
        .actualPostage(8)
        .received(0.1)
        .add();
    const LedgerPeriod today{{2012, 3, 19}, {2012, 3, 19}};
    EXPECT_EQ(TForm_sta_StoreSnd::ShopListText("O'Neil", today),
              ShopHeading + "\r\n" + rule(87) + "\r\n" +
                  TForm_sta_StoreSnd::FormatLine("2012-03-19", "张三", "zhangsan", "EMS", "E1",
                                                 "12.5", "100") +
                  TForm_sta_StoreSnd::FormatLine("2012-03-19", longName, longNickname, longStyle,
                                                 "123456789012345678", "8", "0.1") +
                  "\r\n" + rule(87));
    EXPECT_EQ(TForm_sta_StoreSnd::ShopListText("乙店", today), emptyText(ShopHeading, 87));
}

// The announcement opens with today's shipments written; 复制 copies the box as it stands,
// edits included, lines ending with CR LF.
TEST(ShippingTextsTest, AnnouncementOpensWithTodayAndCopiesEdits)
{
    TestProgramFolder folder;
    shipped("A", "2012-03-19").customer("today").add();
    shipped("B", "2012-03-18").customer("yesterday").add();
    auto window = testkit::shownActive(std::make_unique<TForm_sndGoosProclaim>());
    EXPECT_EQ(window->windowTitle(), "发货公告");
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 19));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_EQ(window->memoText(),
              TForm_sndGoosProclaim::AnnouncementText({{2012, 3, 19}, {2012, 3, 19}}));
    EXPECT_TRUE(window->memoText().contains("today"));

    window->Memo1->setCursorPosition({0, 0});
    window->Memo1->insertText(u"本店今日发货\n");
    window->SpeedButton1->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("本店今日发货\r\n 发货日期"));
    EXPECT_EQ(copied, window->memoText());

    window->DateTimePicker1->setDate(QDate(2012, 3, 18));
    window->BitBtn2->click();
    EXPECT_TRUE(window->memoText().contains("yesterday"));
    EXPECT_FALSE(window->memoText().startsWith("本店"));
}

// The shop list offers the shops without "所有", starts with no shop and refuses to run
// without one, keeping its text.
TEST(ShippingTextsTest, ShopListWantsAShop)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("乙店").add();
    shipped("A", "2012-03-19").shop("乙店").customer("buyer").add();
    auto window = testkit::shownActive(std::make_unique<TForm_sta_StoreSnd>());
    EXPECT_EQ(window->suiComboBox1->items(), QStringList({"甲店", "乙店"}));
    EXPECT_EQ(window->suiComboBox1->currentText(), "");
    EXPECT_EQ(window->memoText(), "");
    window->Memo1->setText("旧的");
    window->BitBtn2->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"请选择店铺！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->suiComboBox1);
    EXPECT_EQ(window->memoText(), "旧的");

    window->suiComboBox1->setCurrentIndex(1);
    window->BitBtn2->click();
    EXPECT_TRUE(window->memoText().contains("buyer"));
    testkit::typeText(window->suiComboBox1->lineEdit(), "丙店");
    window->BitBtn2->click();
    EXPECT_EQ(window->memoText(), emptyText(ShopHeading, 87));
}

} // namespace shippingtextstest

namespace shippingtextstest {

// A date edit shows its date whole: the text and the cursor's pixel within the room its line
// edit has.
bool ShowsWholeDate(const QDateEdit *picker)
{
    const QLineEdit *edit = picker->findChild<QLineEdit *>();
    return edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <=
           edit->contentsRect().width() - 4;
}

} // namespace shippingtextstest

// Narrowed as far as it goes (a user's drag to 420 pixels included), the shop list keeps its
// top row whole: no two of its controls overlap and both date edits show their whole date.
TEST(ShippingTextsTest, ShopListKeepsItsTopRowWholeAtItsLeastWidth)
{
    using namespace shippingtextstest;
    TestProgramFolder folder;
    auto window = testkit::shownActive(std::make_unique<TForm_sta_StoreSnd>());
    window->DateTimePicker1->setDate(QDate(2026, 12, 28));
    window->DateTimePicker2->setDate(QDate(2026, 12, 31));
    window->resize(420, window->height());
    QApplication::processEvents();
    EXPECT_EQ(window->width(), window->minimumWidth());
    QList<QWidget *> row;
    for (QWidget *child : window->findChild<QWidget *>("Panel1")->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            row << child;
    }
    ASSERT_GE(row.size(), 7);
    for (int a = 0; a < row.size(); ++a) {
        for (int b = a + 1; b < row.size(); ++b)
            EXPECT_FALSE(row[a]->geometry().intersects(row[b]->geometry()))
                << row[a]->objectName().toStdString() << " / "
                << row[b]->objectName().toStdString();
    }
    EXPECT_TRUE(ShowsWholeDate(window->DateTimePicker1));
    EXPECT_TRUE(ShowsWholeDate(window->DateTimePicker2));
}

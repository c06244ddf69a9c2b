/*
 * Checks what the shipping window shows and stores for the selected order: edit fields, note pane,
 * marks, row colours, goods lines and the web tab. The tests put orders into the database before
 * open(), which lists them newest first, so the order added first lands in the last row. A test
 * then selects a row or uses a control and compares the widgets with the stored values. Dialog
 * answers and whenShown callbacks are set before the click that needs them, and lastBrowser stays
 * null until the web tab is first shown.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "order/review/OrderGoodsList.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "ui/ShowMemo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

using namespace shipping_test;

// The other program (or another window) adding a remark entry to order args[0].
const OtherProgramDeed addRemark("add-remark", [](const QStringList &args) {
    // args.at(0) is the order ID and args.at(1) the entry text, as RunOtherProgram passes them.
    // The deed is found by the string "add-remark", so both spellings must agree.
    AppendOrderRemark(args.at(0), args.at(1));
});

using GatheringconsigmentPaneTest = ShippingWindowTest;

// Order A at 收款发货 with a buyer's note and one remark entry.
void addOrderWithNotes()
{
    rows::order("A")
        .stage("收款发货")
        .buyerMessage("快发")
        .remark("改地址(  2012-03-01 10:00:00)")
        .add();
}

// Gives tags 1 to n the names in the list, all with the same two colours. The numbers hold red in
// the lowest byte: 255 is read back as QColor(255, 0, 0), and 16711680, which is 255 * 65536, as
// QColor(0, 0, 255).
void nameMarks(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        // Tags 1 to 6 must already be in the table, since an update of a missing row changes
        // nothing; from the seventh name on (i = 6, tag 7) the row is inserted. The bound values
        // swap places: name then tag for the update, tag then name for the insert.
        if (i < 6)
            Db::exec(MainConnStr,
                     QStringLiteral("update zt_TradeFlag set sFlag=?, BGColor='255', "
                                    "FontColor='16711680' where tag=?"),
                     {names.at(i), i + 1});
        else
            Db::exec(MainConnStr,
                     QStringLiteral("insert into zt_TradeFlag (tag, sFlag, BGColor, FontColor) "
                                    "values (?, ?, '255', '16711680')"),
                     {i + 1, names.at(i)});
    }
}

TEST_F(GatheringconsigmentPaneTest, TheSelectedOrderFillsThePane)
{
    rows::order("A")
        .number("JY-1")
        .customer("买家甲")
        .stage("收款发货")
        .shippingStyle("顺丰")
        .waybill(" SF123 ")
        .chargeType("快递代收")
        .mark("急")
        .paid()
        .set("sndTime", "2012-03-18")
        .set("actionURL", "套餐A")
        .set("bPackage", 1)
        .set("PrintExpressCHK", 1)
        .add();
    rows::order("B").number("JY-2").stage("收款发货").add();
    auto window = open();
    // B was added last and stands in row 0, so row 1 is A. Rows count from 0 and the status bar
    // from 1, hence 2条 below.
    window->ListView2->selectOnly(1);
    EXPECT_EQ(window->suiEdit3->text(), QStringLiteral("买家甲"));
    // The waybill is stored as " SF123 ". This line has two blanks before the number and none
    // after it, while suiEdit5 shows the number without blanks.
    EXPECT_EQ(window->suiEdit1->text(), QStringLiteral("2012-03-18 顺丰  SF123"));
    EXPECT_EQ(window->suiEdit5->text(), QStringLiteral("SF123"));
    EXPECT_EQ(window->suiEdit4->text(), QStringLiteral("套餐A"));
    EXPECT_EQ(window->suiComboBox1->currentText(), QStringLiteral("急"));
    EXPECT_TRUE(window->suiCheckBox1->isChecked());
    EXPECT_TRUE(window->suiCheckBox2->isChecked());
    EXPECT_FALSE(window->suiCheckBox3->isChecked());
    EXPECT_TRUE(window->suiCheckBox4->isChecked());
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：2条"));
    EXPECT_EQ(window->statusPanelText(3), QStringLiteral("交易编号：JY-1"));
    EXPECT_EQ(window->ListView2->toolTip(), QStringLiteral("备注：\r\n标记：急"));
    EXPECT_EQ(window->BitBtn4->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(Qt::red));
    EXPECT_EQ(window->BitBtn5->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(Qt::black));
    EXPECT_TRUE(window->BitBtn4->isEnabled());
    // Showing the order stored nothing.
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("急"));
    // Opening selected row 0 (B) and the test then selected A, so both orders have gone through
    // suiComboBox1, where a change of text stores a mark. QString() equals an empty string, so
    // NULL and '' both pass for B.
    EXPECT_EQ(rows::orderValue("B", "flag").toString(), QString());

    for (const auto &[button, text] : {std::pair{window->SpeedButton14, "买家甲"},
                                       std::pair{window->SpeedButton15, "2012-03-18 顺丰  SF123"},
                                       std::pair{window->SpeedButton3, "SF123"}}) {
        button->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
    }

    // A changed order's hidden cells are rewritten on selection, its cells not.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bSnd=1, TradeNO='X' where ID='A'"));
    // Row 1 is already selected, so the test leaves it and comes back to get a new selection after
    // the update.
    window->ListView2->selectOnly(0);
    window->ListView2->selectOnly(1);
    EXPECT_EQ(window->ListView2->rows()->hidden(1, OrderListModel::ShippedCell),
              QStringLiteral("1"));
    EXPECT_EQ(window->ListView2->rows()->cell(1, 0), QStringLiteral("JY-1"));
    EXPECT_TRUE(window->suiCheckBox3->isChecked());
    // The state boxes only show.
    QTest::mouseClick(window->suiCheckBox3, Qt::LeftButton);
    EXPECT_TRUE(window->suiCheckBox3->isChecked());
}

TEST_F(GatheringconsigmentPaneTest, NotePaneColoursAndRemarkEntries)
{
    addOrderWithNotes();
    auto window = open();
    EXPECT_EQ(window->notePaneText(),
              QStringLiteral("快发(客户备注)\r\n改地址(  2012-03-01 10:00:00)"));
    const QColor text = window->palette().color(QPalette::WindowText);
    // The note fills positions 0 to 7, the line break is 8 and the remark runs from 9 to 34: 改地址
    // at 9 to 11, its stamp at 12 to 34. Each coloured run is probed at its first and last
    // position, so a run that is one character off fails.
    const struct
    {
        int position; // in the document: the line break is one position
        QColor colour;
    } expected[] = {{0, OrderGreen}, {1, OrderGreen}, {2, OrderGray},  {7, OrderGray},
                    {9, text},       {11, text},      {12, OrderGray}, {34, OrderGray}};
    for (const auto &e : expected)
        EXPECT_EQ(testkit::textColourAt(window->Memo1, e.position), e.colour) << e.position;

    // Blanks or a cancel add nothing.
    folder.dialogs().answerText(QStringLiteral("   "));
    window->SpeedButton7->click();
    folder.dialogs().answerCancel();
    window->SpeedButton7->click();
    EXPECT_EQ(rows::orderValue("A", "Remark").toString(),
              QStringLiteral("改地址(  2012-03-01 10:00:00)"));
    // Two clicks gave two dialogs, so a blank answer is dropped without asking again. ASSERT keeps
    // first() from running on an empty list.
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown().first().title, QStringLiteral("输入备注"));
    EXPECT_EQ(folder.dialogs().shown().first().text, QStringLiteral("备注："));

    // A wholly blank answer is refused, but this one is stored untrimmed: its leading blank and
    // its apostrophe must come back unchanged.
    folder.dialogs().answerText(QStringLiteral(" 已电话'确认"));
    window->SpeedButton7->click();
    folder.dialogs().answerText(QStringLiteral("再次"));
    window->SpeedButton7->click();
    // New entries go in front of the old ones. Both carry the same pinned time, so it is their
    // place in the text, not the stamp, that shows 再次 came last.
    const QString remark = QStringLiteral("再次(  2012-03-19 10:00:00)\r\n 已电话'确认(  "
                                          "2012-03-19 10:00:00)\r\n改地址(  2012-03-01 10:00:00)");
    EXPECT_EQ(rows::orderValue("A", "Remark").toString(), remark);
    EXPECT_EQ(window->OrderRemark, remark);
    EXPECT_EQ(window->notePaneText(), QStringLiteral("快发(客户备注)\r\n") + remark);

    QString zoomed;
    whenShown<TForm_ShowMemo>([&](TForm_ShowMemo *memo) { zoomed = memo->MemoText; });
    window->SpeedButton22->click();
    EXPECT_EQ(zoomed, window->notePaneText());

    // Without a note only the remark shows.
    rows::order("B").stage("收款发货").remark("仅备注").add();
    // Label7 rereads the list. B is now the newest order and takes row 0, and the pane follows it;
    // with no note there is neither a (客户备注) line nor a line break.
    window->Label7->click();
    EXPECT_EQ(window->notePaneText(), QStringLiteral("仅备注"));
}

// A new entry must be added to the remark as stored, not to the copy in OrderRemark. Saving the
// window's copy would lose 已换快递, which was written after the window read the order.
TEST_F(GatheringconsigmentPaneTest, RemarkEntryKeepsWhatTheOtherProgramAddedMeanwhile)
{
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 10, 0)));
    addOrderWithNotes();
    auto window = open();
    ASSERT_EQ(window->OrderRemark, QStringLiteral("改地址(  2012-03-01 10:00:00)"));
    // After the window read the order, the other program adds its entry.
    ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "add-remark", {"A", "已换快递"}), "");

    folder.dialogs().answerText(QStringLiteral("已电话确认"));
    window->SpeedButton7->click();
    const QString stored = QStringLiteral("已电话确认(  2012-03-19 10:10:00)\r\n"
                                          "已换快递(  2012-03-19 10:05:00)\r\n"
                                          "改地址(  2012-03-01 10:00:00)");
    EXPECT_EQ(rows::orderValue("A", "Remark").toString(), stored);
    // The pane shows the remark as stored, the other program's entry in its place and coloured.
    EXPECT_EQ(window->OrderRemark, stored);
    EXPECT_EQ(window->notePaneText(), QStringLiteral("快发(客户备注)\r\n") + stored);
    const QColor text = window->palette().color(QPalette::WindowText);
    // The first entry has 5 characters and a stamp of 23, positions 9 to 36, and the break is 37.
    // So 已换快递 starts at 38 in the text colour and its stamp at 42 in grey.
    EXPECT_EQ(testkit::textColourAt(window->Memo1, 38), text);
    EXPECT_EQ(testkit::textColourAt(window->Memo1, 42), OrderGray);
}

TEST_F(GatheringconsigmentPaneTest, MarksGoToTheTickedOrdersAndColourTheRows)
{
    nameMarks({"一", "二", "三", "四", "五", "六", "七"});
    for (const char *id : {"A", "B", "C", "D"})
        rows::order(id).stage("收款发货").add();
    auto window = open();
    EXPECT_EQ(window->suiComboBox1->count(), 8);
    EXPECT_EQ(window->suiComboBox1->itemText(6), QStringLiteral("七"));
    EXPECT_EQ(window->suiComboBox1->itemText(7), QStringLiteral("无"));
    OrderListModel *list = window->ListView2->rows();

    // Three ticked, a fourth selected: every keystroke reaches the three.
    for (int row : {0, 1, 3})
        list->setTicked(row, true);
    // The list runs D, C, B, A, so the ticks are on D, C and A, and the selected row 2 is B, which
    // must stay without a mark.
    window->ListView2->selectOnly(2);
    window->suiComboBox1->lineEdit()->clear();
    // The keys arrive one at a time and each one stores the text so far, so the last write leaves
    // the whole mark. The apostrophe and the percent sign must reach the column as typed.
    QTest::keyClicks(window->suiComboBox1->lineEdit(), QStringLiteral("a'%"));
    for (const char *id : {"D", "C", "A"})
        EXPECT_EQ(rows::orderValue(id, "flag").toString(), QStringLiteral("a'%")) << id;
    EXPECT_EQ(rows::orderValue("B", "flag").toString(), QString());
    EXPECT_EQ(list->hidden(3, OrderListModel::MarkCell), QStringLiteral("a'%"));

    // A ticked row with a mark keeps the mark's font on yellow; the seventh mark and "无"
    // draw no colour.
    window->suiComboBox1->setCurrentIndex(0);
    // The second argument says whether the row is drawn as ticked. The mark gives blue on red; a
    // tick replaces the red background with yellow and leaves the blue font.
    EXPECT_EQ(list->rowColours(0, true), (RowColours{QColor(0, 0, 255), OrderYellow}));
    EXPECT_EQ(list->rowColours(0, false), (RowColours{QColor(0, 0, 255), QColor(255, 0, 0)}));
    window->suiComboBox1->setCurrentIndex(6);
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("七"));
    // nameMarks gave 七 the same two colours as the other names, yet the row gets none. These
    // orders are neither paid nor shipped, so no other rule colours the row either.
    EXPECT_EQ(list->rowColours(0, false), RowColours{});
    window->suiComboBox1->setCurrentIndex(7);
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("无"));
    EXPECT_EQ(list->rowColours(0, false), RowColours{});
}

// Shows which rule wins when several apply: 快递代收 beats payment (C) and shipment (D), and shipment
// beats payment (B). The orders carry no mark, since a mark brings colours of its own.
TEST_F(GatheringconsigmentPaneTest, RowColoursFollowPaymentShipmentAndCashOnDelivery)
{
    rows::order("A").stage("收款发货").paid().add();
    rows::order("B").stage("收款发货").paid().shipped().add();
    rows::order("C").stage("收款发货").paid().chargeType("快递代收").add();
    rows::order("D").stage("收款发货").shipped().chargeType("快递代收").add();
    rows::order("E").stage("收款发货").add();
    auto window = open();
    const OrderListModel *list = window->ListView2->rows();
    const QStringList listed = keys(*window);
    const struct
    {
        const char *id;
        // A default QColor() is invalid and stands for no colour set, which is what E expects.
        QColor font;
    } cases[] = {{"A", OrderGreen},
                 {"B", OrderBlue},
                 {"C", OrderMaroon},
                 {"D", OrderMaroon},
                 {"E", QColor()}};
    for (const auto &c : cases) {
        const int row = int(listed.indexOf(QString::fromLatin1(c.id)));
        EXPECT_EQ(list->rowColours(row, false).font, c.font) << c.id;
        EXPECT_EQ(list->rowColours(row, true).background, OrderYellow) << c.id;
        EXPECT_FALSE(list->rowColours(row, false).background.isValid()) << c.id;
    }
}

TEST_F(GatheringconsigmentPaneTest, GoodsLinesWithStockAndRememberedWidths)
{
    rows::goods("G1").stock(2).orderCount(1).add();
    rows::goods("G2").stock(1).add();
    rows::bundle("K1").part("G1", 1).add();
    rows::order("A")
        .stage("收款发货")
        .line(rows::line("G1", 2).recNo(1).price(5).total(10).remark("红"))
        .line(rows::line("G2", 2).recNo(2).gift())
        .line(rows::line("K1", 1).recNo(3).bundle())
        .add();
    auto window = open();
    const OrderGoodsModel *lines = window->ListView1->lines();
    ASSERT_EQ(lines->rowCount(), 3);
    EXPECT_EQ(lines->columnCount(), 13);
    EXPECT_EQ(lines->headerData(12, Qt::Horizontal).toString(), QStringLiteral("赠品"));
    // Columns 5, 10 and 11 hold the quantity, the stock and the order count. G1 has 2 in stock for
    // 2 wanted and gets no picture; G2 has 1 for 2 and gets the shortage picture, as does the
    // bundle K1 with 0 for 1.
    const struct
    {
        QStringList cells;
        int image;
    } expected[] = {
        {{"1", "G1", "G1品名", "", "件", "2", "5", "1", "10", "红", "2", "1", "×"}, NoPicture},
        {{"2", "G2", "G2品名", "", "件", "2", "0", "1", "0", "", "1", "0", "√"}, StockShortPicture},
        {{"3", "K1", "K1品名", "", "件", "1", "0", "1", "0", "", "0", "0", "×"}, StockShortPicture},
    };
    for (int row = 0; row < 3; ++row) {
        QStringList cells;
        for (int c = 0; c < 13; ++c)
            cells << lines->cell(row, c);
        EXPECT_EQ(cells, expected[row].cells) << row;
        EXPECT_EQ(lines->image(row), expected[row].image) << row;
    }
    EXPECT_EQ(window->ListView1->GoodsLineIds().size(), 3);

    // 赠品 sorts as text, 库存 as numbers.
    window->ListView1->horizontalHeader()->sectionClicked(12);
    EXPECT_EQ(lines->cell(0, 12), QStringLiteral("√"));
    // The stocks are 2, 1 and 0, so G1 first and K1 last means that the first click sorts from the
    // largest down.
    window->ListView1->horizontalHeader()->sectionClicked(10);
    EXPECT_EQ(lines->cell(0, 1), QStringLiteral("G1"));
    EXPECT_EQ(lines->cell(2, 1), QStringLiteral("K1"));

    // A width of 0 is stored as 6, so the column comes back 6 wide instead of hidden. Column 1
    // shows that a width of 88 is kept as it is.
    window->ListView1->setColumnWidth(2, 0);
    window->ListView1->setColumnWidth(1, 88);
    window->N56->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("当前表格布局被保存！"));
    EXPECT_EQ(Db::scalar(MainConnStr,
                         QStringLiteral("select count(*) from zt_GridDetail where Grid='收款发货'"))
                  .toInt(),
              13);
    EXPECT_EQ(Db::scalar(MainConnStr, QStringLiteral("select nLength from zt_GridDetail where "
                                                     "Grid='收款发货' and Field_Name='名称'"))
                  .toInt(),
              6);
    auto again = open();
    EXPECT_EQ(again->ListView1->columnWidth(1), 88);
    EXPECT_EQ(again->ListView1->columnWidth(2), 6);
}

// Leads the web tab through its states: no engine, page requested, other pages, search sent,
// search done. The nick is sent when both the host and the page text fit, once for each selected
// order.
TEST_F(GatheringconsigmentPaneTest, WebTabSearchesTheBuyerOncePerLoadOnTheTradeHost)
{
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoTradeHostKey),
                       QStringLiteral("http://trade.example.com"));
    // Quotes, a backslash and a closing script tag would break a script built from the raw text;
    // the nick must arrive in submitted unchanged.
    const QString nick = QStringLiteral("买\"家'\\</script>");
    rows::order("A").customer(nick).stage("收款发货").set("sTradeNO", "T100").add();
    rows::order("B").customer("乙").stage("收款发货").set("sTradeNO", "T200").add();
    auto window = open();
    EXPECT_EQ(lastBrowser, nullptr) << "the engine waits for its tab";
    const QString soldPage =
        QStringLiteral("https://trade.example.com/trade/itemlist/list_sold_items.htm");

    // Not on the sold-items page: the tab goes there over HTTPS.
    window->ListView2->selectOnly(1);
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    FakeBrowser *browser = lastBrowser;
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(window->CppWebBrowser1, browser);
    ASSERT_EQ(browser->visited.size(), 1);
    EXPECT_EQ(browser->visited.first().toString(), soldPage);
    EXPECT_FALSE(window->webSearchDone());
    EXPECT_TRUE(browser->submitted.isEmpty());

    // A login page, then the page on another host: no nick leaves.
    browser->complete(QStringLiteral("https://login.example.com/"), QStringLiteral("登录"));
    // This page does contain 订单编号, the text that starts a search, so it is the host that keeps the
    // nick back.
    browser->complete(QStringLiteral("https://evil.example.org/x"), QStringLiteral("订单编号"));
    EXPECT_TRUE(browser->submitted.isEmpty());
    // The order table on the trade host: one search; the page it brings is not searched again.
    browser->complete(soldPage, QStringLiteral("<td>订单编号</td>"));
    ASSERT_EQ(browser->submitted.size(), 1);
    EXPECT_EQ(browser->submitted.first(), (QStringList{"queryconditionform", "buyernick", nick}));
    EXPECT_TRUE(window->webSearchDone());
    // The result page has the same host and text as the page that started the search. Without the
    // done state it would start another search, whose result would start the next.
    browser->complete(soldPage, QStringLiteral("<td>订单编号</td>"));
    EXPECT_EQ(browser->submitted.size(), 1);

    // With the sold-items page on show, a newly selected order is searched at once.
    browser->body = QStringLiteral("已卖出的宝贝&amp;nbsp;");
    window->ListView2->selectOnly(0);
    // The new selection makes the finished search count no longer, so 乙 is sent; visited keeps its
    // one entry because the right page is already there.
    ASSERT_EQ(browser->submitted.size(), 2);
    EXPECT_EQ(browser->submitted.last().last(), QStringLiteral("乙"));
    EXPECT_EQ(browser->visited.size(), 1);
    // Goods are not read while the web tab shows.
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 0);
}

} // namespace

/*
 * Runs the review window against seeded orders and checks its lists, panes, stored columns and web
 * tab. Tests that need orders add them before open(), which builds the window on the whole stage.
 * The selection in the order list then drives the buyer fields, the goods lines, the remark box
 * and, once the web tab has been shown, the browser. Ticks are kept apart from the selection, and
 * marking or cancelling acts on the ticked orders when there are some. The browser is a fake that
 * exists only after its tab was opened, so lastBrowser may be used only from then on.
 */
#include "ReviewWindowFixture.h"

#include "catalogue/ShowPic.h"
#include "core/AppGlobals.h"
#include "order/review/Contact.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderReviewCommands.h"
#include "order/review/TradeMerge.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridDesign.h"
#include "ui/Openers.h"
#include "ui/ShowMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The review window with a fake browser engine.
class ContactTest : public review_test::ReviewWindowTest<TForm_contact, testkit::Browser::Fake>
{
};

// The menu command becomes ready only through RegisterOrderReviewCommands, and running it a second
// time must bring back the window already open instead of adding another.
TEST_F(ContactTest, F2OpensOneReviewWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady(QStringLiteral("N33")));
    RegisterOrderReviewCommands(main);
    EXPECT_TRUE(main.commandReady(QStringLiteral("N33")));
    main.runMenuCommand(QStringLiteral("N33"));
    main.runMenuCommand(QStringLiteral("N33"));
    int windows = 0;
    // The cast yields null for other child windows, so each review window adds one and the rest
    // add nothing.
    for (QWidget *child : main.childWindows())
        windows += qobject_cast<TForm_contact *>(child) != nullptr;
    EXPECT_EQ(windows, 1);
}

TEST_F(ContactTest, OpensOnTheWholeStageAndF8ListsItAgain)
{
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("确认订单").add();
    // D is in another stage and must stay out of both the list and the count of three.
    rows::order("D").stage("收款发货").add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("订单审核"));
    EXPECT_EQ(keys(*window), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：3条"));
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：1条"));
    EXPECT_EQ(window->ComboBox1->currentIndex(), 4);
    // The web engine waits for its tab.
    EXPECT_EQ(lastBrowser, nullptr);
    // Showing the tab is what creates the engine, so lastBrowser is null before this line and set
    // after it.
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    ASSERT_NE(lastBrowser, nullptr);
    EXPECT_EQ(window->CppWebBrowser1, lastBrowser);
    EXPECT_TRUE(lastBrowser->silent);
    window->PageControl1->setCurrentWidget(window->TabSheet1);
    // Operations of subsystems not built stay off, rows or not.
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{window->SpeedButton18, window->SpeedButton11})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Edits, merging, splitting, settling and cancelling are built: on with rows.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             window->SpeedButton3, window->SpeedButton7, window->suiButton1, window->SpeedButton25,
             window->suiButton3, window->SpeedButton5, window->suiButton2, window->SpeedButton12})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    // With two rows selected the upper one is current; the position names the row whose
    // selection changed.
    QItemSelectionModel *selection = window->ListView2->selectionModel();
    OrderListModel *rows = window->ListView2->rows();
    window->ListView2->selectOnly(1);
    // Adds row 2 to the selected row 1. B, the upper one, stays current while the position reads
    // 3, since it counts rows from one. Adding row 0 next makes A current and the position 1.
    selection->select(rows->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(window->ListView2->currentKey(), QStringLiteral("B"));
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：3条"));
    selection->select(rows->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(window->ListView2->currentKey(), QStringLiteral("A"));
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：1条"));

    // The condition is SQL with placeholders plus the values for them in the same order. It
    // narrows the list to B, so that F8 has something to undo.
    window->QueryStagePage({QStringLiteral("TradeStatus=? and ID=?"), {"确认订单", "B"}});
    EXPECT_EQ(keys(*window), QStringList{"B"});
    // The focus starts in the list, so finding it in the search box afterwards shows that F8 moved
    // it there.
    window->ListView2->setFocus();
    QTest::keyClick(window->ListView2, Qt::Key_F8);
    EXPECT_EQ(keys(*window), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：3条"));
    EXPECT_TRUE(window->Edit_Find->hasFocus());
}

TEST_F(ContactTest, TickCommandsAndTheHistoryCaption)
{
    // Only 老客 has a customer row, with three trades; 新人 has none and must read as 0 in the menu
    // caption.
    rows::customer("老客").times(3).add();
    rows::order("A").customer("老客").stage("确认订单").add();
    for (const char *id : {"B", "C", "D", "E"})
        rows::order(id).customer("新人").stage("确认订单").add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();

    window->Label5->click();
    EXPECT_EQ(list->tickedRows().size(), 5);
    window->Label6->click();
    EXPECT_TRUE(list->tickedRows().isEmpty());

    // Row 0 is ticked but not selected, rows 2 to 4 are selected but not ticked, and row 1 is
    // neither. The result 0, 2, 3, 4 shows that N14 adds ticks for the selection and keeps those
    // already set.
    list->setTicked(0, true);
    window->ListView2->selectionModel()->select(
        QItemSelection(list->index(2, 0), list->index(4, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window->N14->trigger();
    EXPECT_EQ(list->tickedRows(), (QList<int>{0, 2, 3, 4}));

    window->ListView2->selectOnly(0);
    // Called directly because no menu is opened here. It writes the caption for the current order,
    // so it has to run again after each change of selection.
    window->PopupMenu1Popup();
    EXPECT_EQ(window->N01->text(), QStringLiteral("3笔历史业务"));
    window->ListView2->selectOnly(1);
    window->PopupMenu1Popup();
    EXPECT_EQ(window->N01->text(), QStringLiteral("0笔历史业务"));
    EXPECT_FALSE(window->N4->isEnabled()); // the order detail window is not installed
}

// The inner block destroys the first window before the second is opened, so the sizes can only
// come back from what was stored.
TEST_F(ContactTest, SplitterSizesSurviveReopening)
{
    {
        auto window = open();
        testkit::dragSplitter(window->Splitter3, 200, -1);
        testkit::dragSplitter(window->Splitter2, -1, 150);
    }
    auto again = open();
    EXPECT_EQ(again->Splitter3->sizes().value(0), 200);
    // The tree fills the first pane of Splitter3, so its own width has to agree with the restored
    // size.
    EXPECT_EQ(again->TreeView1->width(), 200);
    EXPECT_EQ(again->Splitter2->sizes().value(1), 150);
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", QStringLiteral("Contact_Left"), "Value").toInt(),
              200);
}

TEST_F(ContactTest, CurrentOrderFillsThePanelAndNoMatchKeepsIt)
{
    rows::goods("G1").stock(3).add();
    // G2 has no goods row, unlike G1, and its line must still be listed: two lines in all.
    rows::order("A")
        .customer("买家甲")
        .platformNumbers("P1,P2")
        .stage("确认订单")
        .buyerMessage("老客户")
        .remark("老客户(已付款)\r\n加急")
        .mark("加急")
        .notConfirmed()
        .paid()
        .line(rows::line("G1", 1))
        .line(rows::line("G2", 1))
        .add();
    rows::order("B").customer("买家乙").stage("确认订单").add();
    auto window = open();
    EXPECT_EQ(window->suiEdit1->text(), QStringLiteral("买家甲"));
    EXPECT_EQ(window->suiEdit2->text(), QStringLiteral("P1,P2"));
    window->SpeedButton15->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("P1,P2"));
    window->SpeedButton14->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("买家甲"));
    EXPECT_EQ(window->suiComboBox1->currentText(), QStringLiteral("加急"));
    EXPECT_TRUE(window->suiCheckBox2->isChecked());
    EXPECT_TRUE(window->suiCheckBox4->isChecked());
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 2);
    // The box joins two stored texts: the buyer's message with "(客户备注)" put behind it, a line
    // break, and then the order's own remark with its line breaks kept.
    EXPECT_EQ(window->remarkBoxText(),
              QStringLiteral("老客户(客户备注)\r\n老客户(已付款)\r\n加急"));
    // Showing the order stored nothing.
    EXPECT_EQ(rows::orderValue("B", "flag").toString(), QString());

    // The box text: the first 老客户 green, "(客户备注)" grey, the note through its ")" grey,
    // the rest in the window-text colour (the line breaks' own colours: the rules' test).
    const QColor text = window->palette().color(QPalette::WindowText);
    // Positions in the box: 0-2 are the first 老客户, 3-8 the "(客户备注)", 9 the line break, 10-12 the
    // second 老客户, 13-17 the "(已付款)", 18 a break and 19-20 加急. The \r\n counts once here though it
    // is two characters in the string. Each run is probed at its first and last position, so a
    // colour range that is off by one is caught.
    const struct
    {
        int position; // in the document: a line break is one position
        QColor colour;
    } expected[] = {{0, OrderGreen}, {2, OrderGreen}, {3, OrderGray},  {8, OrderGray}, {10, text},
                    {12, text},      {13, OrderGray}, {17, OrderGray}, {19, text},     {20, text}};
    for (const auto &e : expected)
        EXPECT_EQ(testkit::textColourAt(window->Memo1, e.position), e.colour) << e.position;

    // No order has the ID X, so the list comes back empty. The buttons go off and the goods lines
    // are cleared, but the buyer and mark fields keep showing the last order.
    window->QueryStagePage({QStringLiteral("TradeStatus=? and ID=?"), {"确认订单", "X"}});
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：0条"));
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             window->SpeedButton3, window->suiButton1, window->SpeedButton5, window->suiButton3})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 0);
    EXPECT_EQ(window->suiEdit1->text(), QStringLiteral("买家甲"));
    EXPECT_EQ(window->suiComboBox1->currentText(), QStringLiteral("加急"));

    QString zoomed;
    // The handler is registered before the click that brings up the window; it copies the text out
    // because the memo window is gone when the comparison runs.
    testkit::whenShown<TForm_ShowMemo>([&](TForm_ShowMemo *memo) { zoomed = memo->MemoText; });
    window->SpeedButton22->click();
    EXPECT_EQ(zoomed, window->remarkBoxText());
}

TEST_F(ContactTest, TheMarkBoxAndNotConfirmedStoreWhatTheUserDoes)
{
    // Renames the first mark row to 加急 and gives it a colour. The box must offer that row at index
    // 0, which the pick further down relies on.
    Db::exec(MainConnStr, QStringLiteral("update zt_TradeFlag set sFlag='加急', BGColor='255' "
                                         "where rowid=(select min(rowid) from zt_TradeFlag)"));
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("确认订单").add();
    auto window = open();
    EXPECT_EQ(window->suiComboBox1->findText(QStringLiteral("加急")), 0);
    EXPECT_EQ(window->suiComboBox1->findText(QStringLiteral("无")), 1);
    OrderListModel *list = window->ListView2->rows();

    // Typing stores each text of the box in turn.
    window->suiComboBox1->lineEdit()->clear();
    // The apostrophe would end a quoted SQL string, so it shows that typed text reaches the column
    // unchanged.
    QTest::keyClicks(window->suiComboBox1->lineEdit(), QStringLiteral("ab'"));
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("ab'"));

    // Picking a mark with two ticked and a third selected marks the two.
    list->setTicked(0, true);
    list->setTicked(1, true);
    window->ListView2->selectOnly(2);
    window->suiComboBox1->setCurrentIndex(0);
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("加急"));
    EXPECT_EQ(rows::orderValue("B", "flag").toString(), QStringLiteral("加急"));
    // C is the selected order, but ticks win over the selection, so it stays unmarked.
    EXPECT_EQ(rows::orderValue("C", "flag").toString(), QString());
    // The stored number keeps red in its lowest byte: 255 is 0x0000FF and becomes red 255, green
    // 0, blue 0.
    EXPECT_EQ(list->rowColours(1, false).background, QColor(255, 0, 0));

    // Unlike the mark box, this check box goes by the selected order alone: A and B are still
    // ticked, yet only C changes.
    window->suiCheckBox2->click();
    EXPECT_EQ(rows::orderValue("C", "bNOConfirm").toInt(), 1);
    // The list keeps its own copy of the flag in a hidden cell, and that copy has to follow the
    // database.
    EXPECT_EQ(list->hidden(2, OrderListModel::NotConfirmedCell), QStringLiteral("1"));
    EXPECT_EQ(rows::orderValue("A", "bNOConfirm").toInt(), 0);
    window->suiCheckBox2->click();
    EXPECT_EQ(rows::orderValue("C", "bNOConfirm").toInt(), 0);
}

TEST_F(ContactTest, DoubleClicksOpenDetailGoodsOrDesigner)
{
    rows::goods("G1").add();
    rows::order("A").stage("确认订单").tradeValue(10).line(rows::line("G1", 1)).add();
    auto window = open();

    QStringList detailed;
    // Stands in for the detail window: it notes the order asked for and changes the row as an edit
    // there would. The list cell and the remark box must show the new values once it returns.
    Openers::tradeDetail().install([&](QWidget *, const Openers::TradeDetailRequest &request) {
        detailed << request.tradeId;
        Db::exec(MainConnStr,
                 QStringLiteral("update zt_Trade set TradeNO='A-1', Remark='改' "
                                "where ID=?"),
                 {request.tradeId});
    });
    window->ListView2DblClick(true);
    EXPECT_EQ(detailed, QStringList{"A"});
    EXPECT_EQ(window->ListView2->rows()->cell(0, 0), QStringLiteral("A-1"));
    EXPECT_EQ(window->remarkBoxText(), QStringLiteral("改"));
    window->PopupMenu1Popup();
    // N4 depends on an installed detail opener; without one it stays off, as the test of the tick
    // commands checks.
    EXPECT_TRUE(window->N4->isEnabled());

    QString goodsNo;
    // The picture viewer takes its goods number from the selected goods line, so a line has to be
    // selected first.
    window->ListView1->selectRow(0);
    testkit::whenShown<TForm_ShowPic>(
        [&](TForm_ShowPic *viewer) { goodsNo = viewer->GoodsNumber; });
    window->N39->trigger();
    EXPECT_EQ(goodsNo, QStringLiteral("G1"));

    QString table;
    QString grid;
    // With one order listed, a point 3 pixels above the viewport's bottom edge lies below the last
    // row. A double click there opens the grid designer instead of an order.
    window->ListView2->clearSelection();
    testkit::whenShown<TForm_GridDesign>([&](TForm_GridDesign *designer) {
        table = designer->TableName;
        grid = designer->GridName;
    });
    QTest::mouseDClick(window->ListView2->viewport(), Qt::LeftButton, {},
                       QPoint(5, window->ListView2->viewport()->height() - 3));
    EXPECT_EQ(table, QStringLiteral("V_TradeF2"));
    EXPECT_EQ(grid, QStringLiteral("确认订单"));
}

TEST_F(ContactTest, GoodsWidthsAreStoredInTheSameRows)
{
    auto window = open();
    window->ListView1->setColumnWidth(1, 88);
    // Saved twice on purpose. The grid has 14 columns with one stored row each, so a second save
    // that inserted instead of updating would leave 28.
    window->N40->trigger();
    window->N40->trigger();
    EXPECT_EQ(Db::scalar(MainConnStr,
                         QStringLiteral("select count(*) from zt_GridDetail where Grid='确认订单'"))
                  .toInt(),
              14);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"当前表格布局被保存！", "当前表格布局被保存！"}));
    auto again = open();
    EXPECT_EQ(again->ListView1->columnWidth(1), 88);
    // The cost column stays as good as invisible, at most one pixel wide, also when the widths
    // come from storage.
    EXPECT_LE(again->ListView1->columnWidth(OrderGoodsModel::CostColumn), 1);
}

TEST_F(ContactTest, WebTabQueriesTheBuyerOnlyOnTheTradeHost)
{
    // The setting says http while the pages below use https: the host is what has to match, and
    // the window itself goes to the https address.
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoTradeHostKey),
                       QStringLiteral("http://trade.example.com"));
    // Holds both kinds of quote, a backslash and a closing script tag, each of which could end a
    // string or script the nickname is placed in. It must arrive in the form field character for
    // character.
    const QString nick = QStringLiteral("买\"家'\\</script>");
    // Only A gets a platform number, sTradeNO; B goes without one for the last step.
    rows::order("A").customer(nick).stage("确认订单").set("sTradeNO", "T100").add();
    rows::order("B").customer("乙").stage("确认订单").add();
    auto window = open();
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("A"));
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    testkit::FakeBrowser *browser = lastBrowser;
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->visited.size(), 1);
    // Opening the tab has already loaded one page. Forgetting it lets the counts below start from
    // zero.
    browser->visited.clear();

    // The browser now stands on the sold-items page of the configured host, with that page's text
    // as its body, so the nickname can be submitted without loading anything.
    browser->address =
        QStringLiteral("https://trade.example.com/trade/itemlist/list_sold_items.htm");
    browser->body = QStringLiteral("<div>已卖出的宝贝&amp;nbsp;</div>");
    // A is already selected, and selecting it again would change nothing. Clearing first makes the
    // selection change and the query run anew.
    window->ListView2->clearSelection();
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("A"));
    ASSERT_EQ(browser->submitted.size(), 1);
    EXPECT_EQ(browser->submitted.first(), (QStringList{"queryconditionform", "buyernick", nick}));
    EXPECT_TRUE(browser->visited.isEmpty());

    // The same page name on another host. The nickname is not submitted, so the count stays at 1,
    // and the browser is sent to the sold-items page of the configured host instead.
    browser->address = QStringLiteral("https://evil.example.org/list_sold_items.htm");
    window->ListView2->clearSelection();
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("A"));
    EXPECT_EQ(browser->submitted.size(), 1);
    ASSERT_EQ(browser->visited.size(), 1);
    EXPECT_EQ(browser->visited.first().toString(),
              QStringLiteral("https://trade.example.com/trade/itemlist/list_sold_items.htm"));

    // An order without a platform number has nothing on the platform's pages: an empty page.
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("B"));
    EXPECT_EQ(browser->submitted.size(), 1);
    ASSERT_EQ(browser->visited.size(), 2);
    EXPECT_EQ(browser->visited.last().toString(), QStringLiteral("about:blank"));
}


// An order that leaves the list takes its goods lines and remarks out of the panes under it;
// an order still selected keeps them.
TEST_F(ContactTest, PanesLetGoOfAnOrderThatLeavesTheList)
{
    rows::goods("G1").name("茶杯").add();
    rows::order("A").stage("确认订单").remark("给A").line(rows::line("G1", 1)).add();
    rows::order("B").stage("确认订单").remark("给B").line(rows::line("G1", 2)).add();
    rows::order("C").stage("确认订单").remark("给C").line(rows::line("G1", 3)).add();
    auto window = open();
    OrderListModel *rows = window->ListView2->rows();

    // Puts both panes into one string, the number of goods lines and the remark: "1|给B" for B, and
    // "0|" when both are empty.
    const auto shown = [&] {
        return QString::number(window->ListView1->lines()->rowCount()) + "|" +
               window->Memo1->toPlainText();
    };
    window->ListView2->selectOnly(rows->rowOfKey("B"));
    ASSERT_EQ(shown(), "1|给B");

    // Cancelled while selected: the panes empty.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->SpeedButton5->click();
    EXPECT_EQ(keys(*window), (QStringList{"A", "C"}));
    EXPECT_EQ(shown(), "0|");

    // A ticked order leaves while another stays selected: the panes keep the selected one.
    window->ListView2->selectOnly(rows->rowOfKey("C"));
    ASSERT_EQ(shown(), "1|给C");
    // A is ticked while C is selected, so the cancel takes A and leaves C alone.
    rows->setTicked(rows->rowOfKey("A"), true);
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->SpeedButton5->click();
    EXPECT_EQ(keys(*window), QStringList{"C"});
    EXPECT_EQ(window->ListView2->currentKey(), "C");
    EXPECT_EQ(shown(), "1|给C");
}

// Settled or merged away while selected, an order leaves the panes too: they show the order
// the selection moved to (its own lines and remark as stored), or nothing.
TEST_F(ContactTest, PanesFollowTheSelectionWhenASettledOrMergedOrderLeaves)
{
    rows::goods("G1").name("茶杯").add();
    // A and B belong to the same customer, which makes them the pair for the merge; C belongs to
    // another and is the one settled.
    rows::order("A").customer("li").stage("确认订单").remark("给A").line(rows::line("G1", 1)).add();
    rows::order("B").customer("li").stage("确认订单").remark("给B").line(rows::line("G1", 2)).add();
    rows::order("C").customer("wang").stage("确认订单").remark("给C").line(rows::line("G1", 3)).add();
    auto window = open();
    OrderListModel *rows = window->ListView2->rows();
    const auto shown = [&] {
        return QString::number(window->ListView1->lines()->rowCount()) + "|" +
               window->Memo1->toPlainText();
    };
    // Builds from the database the string shown() should give for an order. An empty key, meaning
    // no order is current, gives the "0|" of empty panes.
    const auto stored = [](const QString &key) {
        if (key.isEmpty())
            return QString("0|");
        const int lines =
            Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods WHERE TradeID = ?", {key})
                .toInt();
        return QString::number(lines) + "|" + rows::orderValue(key, "Remark").toString();
    };

    // The cases share one window and run in this order: settling C leaves A and B, and the merge
    // then works on those two and leaves A. Moving or adding a case changes what the later ones
    // start from.
    const struct
    {
        const char *name;
        const char *selected;
        QStringList ticked;
        std::function<void()> leave;
        QStringList left;
    } cases[] = {
        {"settled", "C", {"C"}, [&] { window->suiButton2->click(); }, {"A", "B"}},
        {"merged into the order above",
         "B",
         {"A", "B"},
         [&] {
             // Registered before the click on suiButton1, since the merge dialog needs its own
             // button pressed before the merge can finish.
             testkit::onNextDialog<TForm_TradeMerge>([](TForm_TradeMerge &dialog) {
                 QTest::mouseClick(dialog.Button1, Qt::LeftButton);
             });
             window->suiButton1->click();
         },
         {"A"}},
    };
    for (const auto &c : cases) {
        window->ListView2->selectOnly(rows->rowOfKey(c.selected));
        ASSERT_EQ(shown(), stored(c.selected)) << c.name;
        for (const QString &key : c.ticked)
            rows->setTicked(rows->rowOfKey(key), true);
        c.leave();
        EXPECT_EQ(keys(*window), c.left) << c.name;
        EXPECT_NE(window->ListView2->currentKey(), c.selected) << c.name;
        // stored() is read after the command, so lines or remarks that a merge moved into A count
        // on the expected side too.
        EXPECT_EQ(shown(), stored(window->ListView2->currentKey())) << c.name;
    }
    // Settling does not delete the order: it moves on to the next stage and so drops out of this
    // list.
    EXPECT_EQ(rows::orderValue("C", "TradeStatus").toString(), "收款发货");
}

// The web tab of an engine that cannot start, or that stops, says so; the window works on.
TEST_F(ContactTest, AFailingBrowserEngineLeavesAMessageInTheWebTab)
{
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("确认订单").add();
    // Has to be set before the tab is shown, because the engine is created at that moment. The
    // window itself still opens normally.
    failingEngine = "找不到网页组件的进程";
    auto window = open();
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    // There is no browser object after a failed start, so whatever the selection does with the web
    // tab open has to cope with null.
    EXPECT_EQ(window->CppWebBrowser1, nullptr);
    auto *message = window->TabSheet2->findChild<QLabel *>("WebTabFailure");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().startsWith("网页浏览组件无法使用：找不到网页组件的进程"))
        << message->text().toStdString();
    EXPECT_TRUE(message->isVisible());
    // The web tab is still in front here, so this selection goes through with no engine behind it.
    window->ListView2->selectOnly(1);
    EXPECT_EQ(window->ListView2->currentKey(), "B");
    EXPECT_EQ(keys(*window), (QStringList{"A", "B"}));

    // Clearing the text lets the next engine start; the first window stays open with its message.
    failingEngine.clear();
    auto working = open();
    working->PageControl1->setCurrentWidget(working->TabSheet2);
    ASSERT_NE(working->CppWebBrowser1, nullptr);
    EXPECT_EQ(working->TabSheet2->findChild<QLabel *>("WebTabFailure"), nullptr);
    // The engine started well and stops later, so the message must appear in a tab that had none a
    // moment ago.
    lastBrowser->die("网页进程意外退出（代码 9）");
    auto *later = working->TabSheet2->findChild<QLabel *>("WebTabFailure");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->text().contains("网页进程意外退出（代码 9）"));
    working->ListView2->selectOnly(0);
    EXPECT_EQ(working->ListView2->currentKey(), "A");
}

} // namespace

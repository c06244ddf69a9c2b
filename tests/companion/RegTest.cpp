/*
 * Drives the companion's registration window TForm_Reg the way a user does, with keys, clicks and
 * pasted text, and checks its fields, the focus, the messages shown and the rows written. The page
 * to register comes from the clipboard and the settings from the database, so a test prepares both
 * before it calls open, which shows the window and waits until it is active. The messages are
 * recorded and answered by the dialogs of the program folder instead of stopping the test. Later
 * parts cover a database locked by another program, a full goods grid and amounts too large to
 * store.
 */
#include "ClickedPages.h"
#include "catalogue/ShowTradeList.h"
#include "companion/Reg.h"
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "platform/db/Database.h"
#include "support/HostileAmounts.h"
#include "support/LockWaits.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace regtest {

using Answer = UserDialogs::Answer;
using Grid = OrderGoodsGridModel;
namespace Keys = LocalMemory::Keys;

// The clipboard is shared by the whole process and outlives a test, so it is emptied before and
// after; a page left there could be read by the next window.
class RegTest : public ::testing::Test
{
protected:
    void SetUp() override { QGuiApplication::clipboard()->setText(QString()); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Started by hand unless a click is given.
    std::unique_ptr<TForm_Reg> open(const CompanionClick &click = {})
    {
        auto window = std::make_unique<TForm_Reg>();
        // Has to be set before show, because the first show uses the click to decide whether the
        // clipboard is read.
        window->Click = click;
        window->show();
        window->activateWindow();
        // Focus can be checked just in an active window, so open waits for that. EXPECT is used
        // since an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    static void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
    static QWidget *focused() { return QApplication::focusWidget(); }
    // Types any text, Chinese included, as key strokes.
    static void type(QWidget *widget, const QString &text)
    {
        // QTest::keyClicks converts characters to Latin-1 and would lose Chinese ones. Here the
        // key code is unknown and the character travels as the text of the event.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // No value means that the key was not written; an empty text means that an empty choice was
    // stored. The tests below tell the two apart.
    static std::optional<QString> remembered(const QString &key) { return LocalMemory::read(key); }
    // An order the save takes: a customer and one line of G1.
    static void fillAnOrder(TForm_Reg &window)
    {
        // The amounts fit together: two at 10 make a line of 20, and with postage 5 the receivable
        // is 25. The goods row itself is not created here, so tests that save add G1 first.
        window.Edit6->setText("buyer");
        window.Edit7->setText("张三");
        window.suiEdit11->setText("T2012031900001");
        window.Edit18->setText("5");
        window.suiEdit2->setText("25");
        OrderGoodsGridModel *lines = window.StringGrid1->lines();
        lines->setCell(1, Grid::GoodsNOColumn, "G1");
        lines->setCell(1, Grid::NameColumn, "G1名");
        lines->setCell(1, Grid::CountColumn, "2");
        lines->setCell(1, Grid::PriceColumn, "10");
        lines->setCell(1, Grid::DisColumn, "1");
        lines->setCell(1, Grid::TotalColumn, "20");
    }

    TestProgramFolder folder;
};

TEST_F(RegTest, FirstShowPreparesTheWindowAndReadsThePageOnce)
{
    // The tag settings are written before the window opens, since it copies them into Tags when it
    // is shown.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET GoodsNOTagHead = '[', GoodsNOTagTail = ']', "
                          "bSearchGoodsNO = 1, bTradeNameAsGoodsName = 0");
    // A page of no known kind: the window keeps what its first show put in.
    QGuiApplication::clipboard()->setText(AsClickedPage("<P>订单</P>\n<P>详情</P>"));

    // With a click given, the window reads the clipboard on its first show, which PageRead and
    // PageText confirm below.
    auto window = open(TestClick);
    EXPECT_EQ(window->windowTitle(), "订单登记 浏览器插件 Zorbin2.3个人版");
    // This is a preview of the next number. The check further down that zt_NO is empty shows that
    // it has not been taken yet.
    EXPECT_EQ(window->Edit21->text(), "JY-120319-001");
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19");
    EXPECT_EQ(focused(), window->Edit6);
    EXPECT_EQ(window->DefaultDiscount, 1);
    EXPECT_EQ(window->Tags.GoodsNOTagHead, "[");
    EXPECT_EQ(window->Tags.GoodsNOTagTail, "]");
    EXPECT_TRUE(window->Tags.bSearchGoodsNO);
    EXPECT_FALSE(window->Tags.bTradeNameAsGoodsName);
    EXPECT_TRUE(window->PageRead);
    EXPECT_EQ(window->PageKind, CompanionPageKind::None);
    // The text went in with a bare line feed and is expected back with carriage return and line
    // feed.
    EXPECT_EQ(window->PageText, "<P>订单</P>\r\n<P>详情</P>");

    const Grid *lines = window->StringGrid1->lines();
    // Row 0 holds the headings and column 0 the line numbers, so the 199 lines are rows 1 to 199
    // and the first cell to edit is 1, 1.
    EXPECT_EQ(lines->lineRows(), 199);
    EXPECT_EQ(lines->traits().designWidths,
              QList<int>({18, 80, 320, 70, 30, 28, 38, 28, 38, 30, 40, 70, 30}));
    EXPECT_EQ(lines->columnWidths(), lines->defaultWidths());
    EXPECT_EQ(lines->cell(0, 12), "库存");
    EXPECT_EQ(lines->cell(199, 0), "199");
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->currentColumn(), 1);
    EXPECT_EQ(window->suiEdit7->text(), "0");

    EXPECT_TRUE(window->N2->isEnabled());
    EXPECT_EQ(window->N2->text(), "匹配设置");
    EXPECT_TRUE(window->BitBtn1->isEnabled());
    // A fixed size, the client area below the menu as designed (wider where the goods grid
    // needs more to show all its columns), fitting the smallest screen.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_GE(window->width(), 882);
    EXPECT_EQ(window->StringGrid1->horizontalScrollBar()->maximum(), 0);
    // The height is the designed 545 plus that of the menu, which differs between styles and is
    // therefore asked for and not written as a number.
    EXPECT_EQ(window->height(), 545 + window->MainMenu1->height());
    EXPECT_LE(window->frameGeometry().width(), 1366);
    EXPECT_LE(window->frameGeometry().height(), 768);
    // Showing used no number and wrote no choice.
    EXPECT_EQ(rows::countRows("zt_NO"), 0);
    EXPECT_EQ(rows::countRows("LocalMemory"), 0);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Showing again (as 作废 does) does not read the clipboard again.
    QGuiApplication::clipboard()->setText(AsClickedPage("尽享淘宝乐趣"));
    window->FormShow();
    EXPECT_EQ(window->PageKind, CompanionPageKind::None);
}

TEST_F(RegTest, TheDateIsWrittenTheSameWayWhateverTheLocale)
{
    const QLocale before;
    // The American default stands while the window opens and is put back before the check, so that
    // a failing expectation cannot leave it set for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto window = open();
    QLocale::setDefault(before);
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19");
}

TEST_F(RegTest, TheCompanionsOwnChoicesComeBackWithTheNewestPostages)
{
    LocalMemory::write(Keys::RegShop, "小店");
    // An empty choice stored earlier has to come back as empty and not be replaced by a default.
    LocalMemory::write(Keys::RegChargeType, "");
    LocalMemory::write(Keys::RegSndStyle, "圆通");
    // Kelvo's own keys are not the companion's.
    LocalMemory::write(Keys::QuilldeskShop, "别的店");
    LocalMemory::write(Keys::QuilldeskChargeType, "银行收款");
    // Six postages are stored in the order 1 to 6, one more than the box offers. It lists the
    // newest first and drops the oldest, the 1.
    for (const char *postage : {"1", "2", "3", "4", "5", "6"})
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", postage}});

    auto window = open();
    EXPECT_EQ(window->ComboBox1->text(), "小店");
    EXPECT_EQ(window->suiComboBox1->text(), "");
    EXPECT_EQ(window->suiComboBox13->text(), "圆通");
    EXPECT_EQ(window->Edit18->items(), QStringList({"6", "5", "4", "3", "2"}));
}

TEST_F(RegTest, OnlyTheUsersChoicesAreRemembered)
{
    auto window = open();
    window->ComboBox1->setFocus();
    // The box is typed into key by key, and the value remembered at the end is the whole text.
    QTest::keyClicks(window->ComboBox1, "abc");
    EXPECT_EQ(remembered(Keys::RegShop), "abc");

    // What the program puts in is not stored; what the user picks afterwards is.
    window->suiComboBox13->setText("EMS");
    EXPECT_EQ(remembered(Keys::RegSndStyle), std::nullopt);
    // The keys go after the EMS put in by the program, so what is stored is the full content of
    // the box and not just the typed part.
    type(window->suiComboBox13, "快递");
    EXPECT_EQ(remembered(Keys::RegSndStyle), "EMS快递");

    window->suiComboBox1->showPopup();
    QAbstractItemView *list = window->suiComboBox1->view();
    // The third entry of the list is picked with the keyboard; it is the 现金收款 checked next.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(remembered(Keys::RegChargeType), "现金收款");
    // Emptying the box by hand stores the empty text.
    window->suiComboBox1->lineEdit()->selectAll();
    QTest::keyClick(window->suiComboBox1->lineEdit(), Qt::Key_Delete);
    // An empty text and not a missing value: the key is written even though nothing is left in the
    // box.
    EXPECT_EQ(remembered(Keys::RegChargeType), "");
    EXPECT_EQ(remembered(Keys::QuilldeskShop), std::nullopt);

    // The next window shows the picked shop before any page is read.
    window.reset();
    // The first window has been destroyed, so what the second one shows can come from nowhere but
    // the stored choices, including the emptied one.
    auto next = open();
    EXPECT_EQ(next->ComboBox1->text(), "abc");
    EXPECT_EQ(next->suiComboBox1->text(), "");
}

TEST_F(RegTest, EnterFollowsTheWindowsPath)
{
    auto window = open();
    // The page is the tab to bring to the front first, because a field on a hidden tab cannot take
    // the focus. The same box ComboBox1 is reached from page 1 as well as from page 0.
    struct Case
    {
        QWidget *from;
        QWidget *to;
        int page;
    };
    const QList<Case> cases{
        {window->Edit7, window->ComboBox2, 0},
        {window->ComboBox2, window->Edit11, 0},
        {window->Edit11, window->Edit9, 0},
        {window->suiComboBox5, window->Edit14, 0},
        {window->Edit15, window->ComboBox1, 0},
        // Past 会员等级, 执行价格 and 结算方式 into 备注.
        {window->ComboBox1, window->suiEdit6, 0},
        {window->ComboBox4, window->suiComboBox2, 0},
        {window->suiComboBox2, window->suiComboBox1, 0},
        {window->suiComboBox1, window->suiComboBox13, 0},
        {window->Edit22, window->suiComboBox13, 0},
        {window->suiComboBox3, window->suiEdit3, 1},
        {window->suiEdit4, window->suiEdit5, 1},
        {window->suiEdit5, window->ComboBox1, 1},
        {window->suiEdit12, window->suiEdit2, 0},
        {window->suiEdit10, window->suiEdit2, 0},
        {window->suiEdit9, window->BitBtn1, 0},
        {window->suiEdit6, window->BitBtn1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString());
        window->PageControl1->setCurrentIndex(c.page);
        c.from->setFocus();
        // Where the focus lands is the whole check; after the loop the window must still be open
        // and without messages, so none of these keys set off a save.
        pressEnter(c.from);
        EXPECT_EQ(focused(), c.to);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Enter in a field off the path presses no button: 作废 does not clear the window.
    window->Edit7->setText("张三");
    // In a dialog, Enter may press a default button. This field has no next one on the path, so
    // the key must leave both the focus and the entry as they are.
    window->suiEdit11->setFocus();
    pressEnter(window->suiEdit11);
    EXPECT_EQ(focused(), window->suiEdit11);
    EXPECT_EQ(window->Edit7->text(), "张三");

    // A hidden field on the way is passed over.
    window->ComboBox4->hide();
    window->ComboBox1->setFocus();
    pressEnter(window->ComboBox1);
    EXPECT_EQ(focused(), window->suiEdit6);
    // Now the field that Enter leads to is disabled. With no place left to go, the focus stays in
    // ComboBox1.
    window->suiEdit6->setEnabled(false);
    window->ComboBox1->setFocus();
    pressEnter(window->ComboBox1);
    EXPECT_EQ(focused(), window->ComboBox1);

    // An unknown nickname moves on to 姓名.
    window->PageControl1->setCurrentIndex(0);
    // Back to the first page, where 网名 is, before the focus is set.
    window->Edit6->setFocus();
    QTest::keyClicks(window->Edit6, "nobody");
    pressEnter(window->Edit6);
    EXPECT_EQ(focused(), window->Edit7);
}

TEST_F(RegTest, PostageMustBeANumberAndTheOtherFeeTakesDigitsAndOnePoint)
{
    auto window = open();
    window->Edit18->setFocus();
    // An empty postage counts as no number: it brings the message and keeps the focus in the box.
    window->Edit18->setText("");
    pressEnter(window->Edit18);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"邮资应该为数字！"});
    EXPECT_EQ(focused(), window->Edit18);

    window->suiEdit7->setText("100");
    QTest::keyClicks(window->Edit18, "5.5");
    // The total is brought up to date while typing: goods of 100 and postage of 5.5 give 105.5
    // before Enter is pressed.
    EXPECT_EQ(window->suiEdit2->text(), "105.5");
    pressEnter(window->Edit18);
    EXPECT_EQ(focused(), window->suiEdit12);
    // The one message is that of the empty postage above; a valid number adds none.
    EXPECT_EQ(folder.dialogs().shown().size(), 1);

    // The letter, the second point and the minus are dropped and the remaining keys are kept in
    // order, which gives 12.34.
    QTest::keyClicks(window->suiEdit12, "1a2.3.4-");
    EXPECT_EQ(window->suiEdit12->text(), "12.34");
}

// 合计应收 follows the postage as it is typed: a number no amount holds leaves no total, never
// one in exponent form, and emptying the box or typing "n" after it leaves no earlier figure.
TEST_F(RegTest, TheReceivableFollowsThePostageWithoutAnExponentOrAnEarlierFigure)
{
    auto window = open();
    window->suiEdit7->setText("10.01");
    // Replaces the postage by each text in turn and returns the total after the last one. Several
    // texts in a row show whether an earlier figure is left behind.
    const auto after = [&](const QStringList &typed) {
        for (const QString &text : typed) {
            // Everything is selected first, so the paste or the Delete key replaces the old
            // postage instead of adding to it.
            window->Edit18->lineEdit()->selectAll();
            if (text.isEmpty())
                QTest::keyClick(window->Edit18->lineEdit(), Qt::Key_Delete);
            else
                hostile::paste(window->Edit18, text);
        }
        return window->suiEdit2->text();
    };
    for (const QString &text :
         {"1e308", "-1e308", "1.7976931348623157e308", "1e20", "NaN", "inf"}) {
        SCOPED_TRACE(text.toStdString());
        // Starts each text from a known total, 10.01 plus 5, so that a total left standing would
        // be seen as 15.01.
        EXPECT_EQ(after({"5"}), "15.01");
        EXPECT_EQ(after({text}), "");
        // An emptied postage counts as zero and leaves the goods total of 10.01, whereas "n" is no
        // number and leaves no total.
        EXPECT_EQ(after({text, ""}), "10.01");
        EXPECT_EQ(after({text, "n"}), "");
    }
    // 99999999999999 plus 10.01 has 17 digits. Fewer digits in the conversion would round the
    // cents away or switch to an exponent.
    EXPECT_EQ(after({"99999999999999"}), "100000000000009.01");
}

TEST_F(RegTest, RegisteringSavesThePageAndClosesTheWindowOrStaysOnAStop)
{
    // The goods have to exist with stock before the line for G1 is saved.
    rows::goods("G1").stock(10).add();
    auto window = open();
    fillAnOrder(*window);
    window->Edit11->setText("13812345678");

    // A page time the save cannot read: its message, the focus in 时间, nothing written.
    window->PageControl1->setCurrentIndex(1);
    // This text cannot be read as a date, so the first click must stop before the order is
    // written.
    window->suiEdit1->setText("未知");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"订单时间不是有效的日期！"});
    EXPECT_EQ(focused(), window->suiEdit1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rows::countRows("zt_Trade"), 0);

    // Month and day without leading zeros are accepted, as on a real page. Both clicks use the
    // same window, so the list of messages grows to two.
    window->suiEdit1->setText("2012-3-18 9:05");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"订单时间不是有效的日期！", "登记完成！"}));
    // The second page was in front when the button was pressed, which makes the return to the
    // first one visible.
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(window->isVisible());
    // The window closes as accepted after a save; closing it by hand gives Rejected, as the test
    // of 作废 shows.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT TradeNO || ' ' || SndTo || ' ' || phone "
                                      "FROM zt_Trade WHERE sTradeNO = 'T2012031900001'")
                  .toString(),
              "JY-120319-001 张三 13812345678");
}

TEST_F(RegTest, VoidingClearsTheWindowWithoutReadingThePageAgain)
{
    LocalMemory::write(Keys::RegShop, "小店");
    LocalMemory::write(Keys::RegSndStyle, "圆通");
    // This text is recognised as a page of the Japan kind, which gives the window a page it must
    // still hold after the entry is voided.
    QGuiApplication::clipboard()->setText(AsClickedPage("受注情報"));
    auto window = open(TestClick);

    // These fields get a plain mark, since the content does not matter: after voiding they must be
    // empty.
    for (QLineEdit *edit : {window->suiEdit11, window->Edit22, window->Edit6, window->Edit7,
                            window->suiEdit9, window->suiEdit6, window->suiEdit4})
        edit->setText("x");
    for (OrderPickBox *box : {window->ComboBox2, window->ComboBox4, window->suiComboBox13,
                              window->suiComboBox1, window->suiComboBox12})
        box->setText("x");
    // Set by the program, so it is not remembered. After voiding the box must go back to the
    // stored 小店 and not to this shop.
    window->ComboBox1->setText("别的店");
    window->Memo1->setPlainText("长备注");
    window->suiEdit12->setText("3");
    window->StringGrid1->lines()->setCell(1, Grid::GoodsNOColumn, "G1");
    window->StringGrid1->lines()->setCell(7, Grid::NameColumn, "名");
    // The last column of the last row: clearing has to reach the far corner of the grid.
    window->StringGrid1->lines()->setCell(199, 12, "5");
    window->DefaultDiscount = 0.5;
    window->PageControl1->setCurrentIndex(1);
    // Takes 001 from the sequence as another order would. The window still shows 001 until voiding
    // asks again and gets 002.
    GetNextDocumentNo("JY", true);
    QGuiApplication::clipboard()->setText(AsClickedPage("尽享淘宝乐趣"));

    // Esc in 网名 voids the whole entry and asks nothing.
    window->PageControl1->setCurrentIndex(0);
    window->Edit6->setFocus();
    // Escape would normally close a dialog; here it must clear the fields and leave the window
    // open.
    QTest::keyClick(window->Edit6, Qt::Key_Escape);

    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    for (QLineEdit *edit : {window->suiEdit11, window->Edit22, window->Edit6, window->Edit7,
                            window->suiEdit9, window->suiEdit6, window->suiEdit4})
        EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
    EXPECT_EQ(window->ComboBox2->text(), "");
    EXPECT_EQ(window->ComboBox4->text(), "");
    EXPECT_EQ(window->suiComboBox1->text(), "");
    // The shop and the way of sending return to the remembered choices, while boxes without one go
    // to empty or to their default.
    EXPECT_EQ(window->ComboBox1->text(), "小店");
    EXPECT_EQ(window->suiComboBox13->text(), "圆通");
    EXPECT_EQ(window->suiComboBox2->text(), "零售价");
    EXPECT_EQ(window->Edit18->text(), "0");
    EXPECT_EQ(window->suiEdit10->text(), "0");
    EXPECT_EQ(window->SpeedButton5->text(), "0笔订单");
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(window->DefaultDiscount, 1);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->Edit21->text(), "JY-120319-002");
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19");
    EXPECT_EQ(focused(), window->Edit6);
    const Grid *lines = window->StringGrid1->lines();
    // Column 0 is left out because the line numbers stay. ASSERT stops at the first cell left
    // filled, where EXPECT could report up to 199 times 12 of them.
    for (int row = 1; row <= lines->lineRows(); ++row) {
        for (int column = 1; column <= 12; ++column)
            ASSERT_EQ(lines->cell(row, column), "") << row << "," << column;
    }
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->currentColumn(), 1);
    // The page stays as first read.
    EXPECT_EQ(window->PageText, "受注情報");
    EXPECT_EQ(window->PageKind, CompanionPageKind::Japan);

    // The close box ends the window.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

// The other program holds the write lock past the busy time-out: the save says so in plain
// words, writes nothing (not even the customer) and goes through once the lock is free.
TEST_F(RegTest, ASaveMeetingTheOtherProgramsWriteLockTellsItAndWritesNothing)
{
    // The goods are stored before the lock is taken, as the save needs them on its second try.
    rows::goods("G1").stock(10).add();
    auto window = open();
    fillAnOrder(*window);

    // The companion's connection opened again under the watch, which lets the time-out pass at
    // once.
    LockWaitWatch watch({}, LockWaitWatch::Sleeps::Skipped);
    // The connection is closed and opened again after the watch exists, because the watch acts on
    // connections opened while it is there.
    Db::closeConnection(MainConnStr);
    Db::openConnection(MainConnStr, DbFilePath);
    Db::openConnection("other", DbFilePath);
    {
        // The transaction holds the write lock until the end of this block and is not committed,
        // so it gives the lock back without a change.
        Db::Transaction otherProgram("other");
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    }
    Db::closeConnection("other");
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"另一个程序正在写入数据，请稍后再试。"});
    EXPECT_TRUE(window->isVisible());
    for (const char *table : {"zt_Trade", "zt_TradeGoods", "zt_Customer", "qv_TradeLog", "zt_NO"})
        EXPECT_EQ(rows::countRows(QString::fromLatin1(table)), 0) << table;

    // Nothing was typed again: the window kept the entry, and the same click succeeds now that the
    // lock is free.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "登记完成！");
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
}

// The other program, a process of its own, is in the middle of a write: 登记 says so once the
// busy time-out has passed, after one wait, not several, and writes nothing.
TEST_F(RegTest, AHeldWriteLockIsToldAfterOneBusyTimeOut)
{
    rows::goods("G1").stock(10).add();
    auto window = open();
    fillAnOrder(*window);
    // The click runs while a second process holds the lock, and the time it takes is measured
    // against the busy time-out of the connection.
    const HeldLockWait wait =
        WaitUnderHeldWriteLock(MainConnStr, DbFilePath, [&] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    // A problem means that the lock could not be set up or held, in which case the measured time
    // would say nothing.
    ASSERT_TRUE(wait.problem.isEmpty()) << wait.problem.toStdString();
    EXPECT_TRUE(wait.afterOneTimeOut()) << wait.waited << " ms, time-out " << wait.timeout;
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"另一个程序正在写入数据，请稍后再试。"});
    EXPECT_TRUE(window->isVisible());
    for (const char *table : {"zt_Trade", "zt_TradeGoods", "zt_Customer", "qv_TradeLog", "zt_NO",
                              "zt_TradeLog", "zt_QLNInterface"})
        EXPECT_EQ(rows::countRows(QString::fromLatin1(table)), 0) << table;
    // The reservation on the goods must be undone or not made either; the tables above do not show
    // that, as G1 is a row that existed before.
    EXPECT_DOUBLE_EQ(rows::valueOf("zt_Goods", "GoodsNO", "G1", "OrderCount").toDouble(), 0);
}

// The order-count button lists the customer's orders with the companion's columns: the
// receiving account after the shop.
TEST_F(RegTest, TheOrderCountListsTheCustomersOrdersWithTheCompanionsColumns)
{
    rows::customer("buyer").name("张三").add();
    // Shop, receiving account and way of sending get different texts, so a column in the wrong
    // place cannot pass.
    rows::order("T1").number("JY-1").customer("buyer").stage("确认订单").set("Shop", "小店")
        .set("RcvStyle", "工行").set("sndStyle", "圆通").add();
    auto window = open();
    window->Edit6->setText("buyer");
    QStringList captions;
    QStringList row;
    bool listed = false;
    // Registered before the click, because the list opens from within it. The flag shows that the
    // list did appear; without it, empty captions would be the sole sign.
    testkit::whenShown<TForm_ShowTradeList>([&](TForm_ShowTradeList *list) {
        listed = true;
        const QAbstractItemModel *model = list->DBGrid1->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            captions << model->headerData(column, Qt::Horizontal).toString();
            row << model->index(0, column).data().toString();
        }
    });
    QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(listed);
    // The texts are compared exactly, and the caption 收款方式 carries a blank at its end.
    EXPECT_EQ(captions, QStringList({"交易编号", "交易状态", "客户网名", "客户姓名", "成交日期",
                                     "收款时间", "发货时间", "应收邮资", "货款合计", "合计应收",
                                     "实际收款", "实际邮资", "其它费用", "交易方式", "所在店铺",
                                     "收款方式 ", "发货方式", "邮包号"}));
    // Checked first, so that the three columns taken next are at the places meant.
    ASSERT_EQ(row.size(), 18);
    // Counting from 0, columns 14 to 16 are shop, receiving account and way of sending.
    EXPECT_EQ(row.mid(14, 3), QStringList({"小店", "工行", "圆通"}));
}

// A page with more goods lines than the grid holds fills it and says so once, not once for
// every line left over.
TEST_F(RegTest, APageWithMoreLinesThanTheGridSaysOnceThatItIsFull)
{
    auto window = open();
    ParsedPage page;
    // 263 lines are 64 more than the 199 rows of the grid.
    for (int i = 1; i <= 263; ++i)
        page.lines.append({QString("N%1").arg(i), QString("品%1").arg(i), QString(), "2", 1, 1});
    window->ApplyParsedPage(page);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"货品表格已满（最多199行），不能再添加货品！"});
    const Grid *lines = window->StringGrid1->lines();
    EXPECT_EQ(lines->cell(1, Grid::GoodsNOColumn), "N1");
    EXPECT_EQ(lines->cell(199, Grid::GoodsNOColumn), "N199");
    // The 199 lines that fit come to 2 each, which makes 398; the lines left over must not be
    // added.
    EXPECT_EQ(window->suiEdit7->text(), "398");
}

TEST_F(RegTest, ReadingThePageWarnsOfARegisteredOrderAndTotalsTheLines)
{
    rows::goods("G1").weight(200).add();
    // The stored platform number has letters in front. The window is given the digits 1234567
    // alone and must still find the order.
    rows::order("O1").platformNumbers("TB1234567").add();
    auto window = open();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    window->suiEdit11->setText("1234567");
    Grid *lines = window->StringGrid1->lines();
    lines->setCell(1, Grid::GoodsNOColumn, "G1");
    lines->setCell(1, Grid::CountColumn, "2");
    lines->setCell(1, Grid::TotalColumn, "30");
    // Two rows are left empty in between. The total must go on past them, and G2 has no goods row
    // and so adds no weight.
    lines->setCell(4, Grid::GoodsNOColumn, "G2");
    lines->setCell(4, Grid::TotalColumn, "12.5");
    window->Edit18->setText("8");
    window->ParseClipboardPage();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该订单已经被登记，操作被阻止！"});
    // 30 and 12.5 make 42.5, postage 8 raises it to 50.5, and two G1 at 200 weigh 400.
    EXPECT_EQ(window->suiEdit7->text(), "42.5");
    EXPECT_EQ(window->suiEdit2->text(), "50.5");
    EXPECT_EQ(window->suiEdit10->text(), "400");

    // Five digits are never looked for.
    folder.dialogs().clear();
    // 34567 is also part of the stored TB1234567, so the silence comes from the length and not
    // from a number that matches nothing.
    window->suiEdit11->setText("34567");
    window->ParseClipboardPage();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(RegTest, TheChecksShowTheirMessageAndTakeTheFocusWhereTheyStop)
{
    // Both customers are stored under a nickname used below: 李四 to differ from the typed name, 王五
    // to match it, so that the second one brings up the black list question alone.
    rows::customer("buyer").name("李四").add();
    rows::customer("black").name("王五").blacklisted().add();
    auto window = open();
    const QSqlRecord before = rows::record("zt_Customer", "customerID", "buyer");

    window->Edit6->setText("buyer");
    window->Edit7->setText("张三");
    window->Edit18->setText("0");
    window->suiEdit2->setText("0");
    // The check starts from the second page with the focus elsewhere, so that moving to 网名 on the
    // first page can be seen.
    window->PageControl1->setCurrentIndex(1);
    window->suiEdit3->setFocus();
    folder.dialogs().answer(Answer::No);
    // True means stop. The answer No says that they are two different people, and then the
    // nickname cannot be used twice.
    EXPECT_TRUE(window->ValidateCustomerBeforeSave());
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"客户目录已存在一个同网名客户。\r姓名为：李四。确认他们是同一客户吗？",
                           "网名不能重复，请重新输入！"}));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(focused(), window->Edit6);
    // The whole stored row is compared, since a declined question must not change the customer.
    EXPECT_EQ(rows::record("zt_Customer", "customerID", "buyer"), before);

    // A black-listed customer declined: the focus goes to 网名.
    folder.dialogs().clear();
    window->Edit6->setText("black");
    window->Edit7->setText("王五");
    window->Edit9->setFocus();
    folder.dialogs().answer(Answer::No);
    EXPECT_TRUE(window->ValidateCustomerBeforeSave());
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户是黑名单客户，是否继续交易？"});
    EXPECT_EQ(focused(), window->Edit6);

    // Refused by the setting: told, asked nothing, the focus stays.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bRefuseBlackList = 1");
    // The messages are cleared so that the list below shows this step alone. No answer is
    // prepared, as the setting refuses the customer without a question.
    folder.dialogs().clear();
    window->Edit9->setFocus();
    EXPECT_TRUE(window->ValidateCustomerBeforeSave());
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户是黑名单客户，交易被阻止！"});
    EXPECT_EQ(focused(), window->Edit9);

    // An empty postage stops first, in 应收邮资.
    folder.dialogs().clear();
    // The black-listed customer is still in the fields, yet the postage message is the one shown,
    // so the postage is looked at first.
    window->Edit18->setText("");
    EXPECT_TRUE(window->ValidateCustomerBeforeSave());
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"应收邮资应该为数字！"});
    EXPECT_EQ(focused(), window->Edit18);

    // A new customer passes and is not written by the check.
    folder.dialogs().clear();
    window->Edit18->setText("0");
    window->Edit6->setText("new");
    EXPECT_FALSE(window->ValidateCustomerBeforeSave());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    // The two customers stored at the start; writing the new one is left to the save.
    EXPECT_EQ(rows::countRows("zt_Customer"), 2);
}

// Each amount no currency holds is refused in the box it was pasted into, naming the box and
// the range, the window keeping it and nothing written; the largest amounts are stored as typed
// (the companion's grid takes a price of any length).
TEST_F(RegTest, HostileAmountsAreRefusedInTheBoxTypedIntoOrStoredAsTyped)
{
    // G0 has no price, so in an order of it the postage alone makes up TradeValue. G1 costs 10 and
    // brings an amount of its own.
    rows::goods("G0").name("赠品").stock(1000).add();
    rows::goods("G1").name("茶杯").retailPrice(10).stock(1000).add();
    rows::customer("buyer").name("张三").add();
    // Sums up what a save could leave in one text: the row counts of six tables and the order
    // count of every goods item. Equal texts before and after mean that none of these changed.
    const auto written = [] {
        return Db::scalar(
                   MainConnStr,
                   "SELECT (SELECT count(*) FROM zt_Trade) || '|' || "
                   "(SELECT count(*) FROM zt_TradeGoods) || '|' || "
                   "(SELECT count(*) FROM zt_TradeLog) || '|' || "
                   "(SELECT count(*) FROM qv_TradeLog) || '|' || (SELECT count(*) FROM zt_NO)"
                   " || '|' || (SELECT count(*) FROM zt_cache) || '|' || "
                   "(SELECT group_concat(GoodsNO || '=' || ifnull(OrderCount, ''), ',') "
                   "FROM zt_Goods)")
            .toString();
    };
    // Declared outside the helpers, which refer to it by reference and so work on whichever window
    // fill opened last.
    std::unique_ptr<TForm_Reg> window;
    // A fresh window with one line of `goods` typed in, for the customer "buyer".
    const auto fill = [&](const QString &goods) {
        window = open();
        window->StringGrid1->selectCell(1, Grid::GoodsNOColumn);
        // The number is typed into the cell editor, so the window looks up the goods and fills the
        // line itself.
        QTest::keyClicks(window->StringGrid1->InplaceEditor, goods);
        window->Edit6->setText("buyer");
        window->Edit7->setText("张三");
        window->Edit18->setText("0");
    };
    const auto beyond = [](const QString &box) {
        return box + "超出了可记的范围（-922337203685477到922337203685477）！";
    };
    const auto pasteIntoCell = [&](int column, const QString &text) {
        window->StringGrid1->selectCell(1, column);
        hostile::paste(window->StringGrid1->InplaceEditor, text);
    };
    // The column is copied into the inner function because the parameter is gone by the time it is
    // called; the window is still looked up at each call.
    const auto cell = [&](int column) {
        return [&, column] { return window->StringGrid1->lines()->cell(1, column); };
    };
    // Describes one amount box: how to put a text in, how to read it back, how the message names
    // it and which columns must hold it after a save.
    struct Box
    {
        const char *name;
        QString goods;
        std::function<void(const QString &)> put;
        std::function<QString()> shown;
        QString message; // how the refusal names the box
        // Empty for the two grid cells, where the focus is not checked.
        std::function<QWidget *()> focus;
        QStringList orderColumns; // storing the amount typed
        QStringList lineColumns;
    };
    const QList<Box> boxes{
        {"应收邮资",
         "G0",
         [&](const QString &text) { hostile::paste(window->Edit18, text); },
         [&] { return window->Edit18->currentText(); },
         "应收邮资",
         [&]() -> QWidget * { return window->Edit18; },
         {"PostFee", "TradeValue"},
         {}},
        {"合计应收",
         "G1",
         [&](const QString &text) { window->suiEdit2->setText(text); },
         [&] { return window->suiEdit2->text(); },
         "合计应收",
         [&]() -> QWidget * { return window->suiEdit2; },
         {},
         {}},
        {"单价",
         "G1",
         [&](const QString &text) { pasteIntoCell(Grid::PriceColumn, text); },
         cell(Grid::PriceColumn),
         "第【1】行货品的单价",
         nullptr,
         {"Total", "TradeValue"},
         {"Price", "Total"}},
        {"金额",
         "G1",
         [&](const QString &text) { pasteIntoCell(Grid::TotalColumn, text); },
         cell(Grid::TotalColumn),
         "第【1】行货品的金额",
         nullptr,
         {"Total", "TradeValue"},
         {"Total"}},
    };
    for (const Box &box : boxes) {
        const QString name = QString::fromUtf8(box.name);
        for (const QString &text : hostile::refusedAmounts()) {
            SCOPED_TRACE((name + " " + text).toStdString());
            // A new window for each text, so that an amount refused in one turn cannot affect the
            // next.
            fill(box.goods);
            box.put(text);
            if (name == "金额" && box.shown() != text) {
                // Not finite: the grid takes it back as it is typed, as it always did.
                EXPECT_EQ(folder.dialogs().lastText(), beyond("该项目"));
                EXPECT_EQ(box.shown(), "0");
                // The grid has already replaced the text by 0, so there is no bad amount left to
                // save in this turn.
                continue;
            }
            // Messages from the pasting are dropped, so the last one comes from the click on 登记.
            folder.dialogs().clear();
            const QString before = written();
            QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(folder.dialogs().lastText(), beyond(box.message));
            EXPECT_EQ(written(), before);
            EXPECT_TRUE(window->isVisible());
            // The refused text stays in the box for the user to correct.
            EXPECT_EQ(box.shown(), text);
            if (box.focus)
                EXPECT_EQ(focused(), box.focus());
        }
        for (const QString &text : hostile::largestAmounts()) {
            SCOPED_TRACE((name + " " + text).toStdString());
            fill(box.goods);
            box.put(text);
            // Cleared here for the same reason, before a save that has to succeed.
            folder.dialogs().clear();
            QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(folder.dialogs().lastText(), "登记完成！");
            // Orders of earlier turns stay in the table, so the one just saved is taken as the
            // highest RecID.
            const QSqlRecord order =
                *Db::selectFirst(MainConnStr, "SELECT * FROM zt_Trade ORDER BY RecID DESC LIMIT 1");
            if (box.orderColumns.isEmpty()) // 合计应收 is never stored: the lines and postage are
                EXPECT_EQ(order.value("TradeValue").toDouble(), 10);
            // The stored value is compared with the typed text read as a double, so an amount cut
            // or rounded further on the way would be seen.
            for (const QString &column : box.orderColumns)
                EXPECT_EQ(order.value(column).toDouble(), text.toDouble()) << column.toStdString();
            const QSqlRecord line = *Db::selectFirst(
                MainConnStr, "SELECT * FROM zt_TradeGoods WHERE TradeID = ?", {order.value("ID")});
            for (const QString &column : box.lineColumns)
                EXPECT_EQ(line.value(column).toDouble(), text.toDouble()) << column.toStdString();
        }
    }
}

TEST_F(RegTest, TheGridHasTheCompanionsEditorsAndTakesParsedLinesWithTheShownTags)
{
    // The trade name 夏装 differs from the goods name 夏装T恤, so a line can be found by the trade name
    // alone.
    rows::goods("A123").name("夏装T恤").set("Unit", "件").set("Trade_name", "夏装").add();
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET GoodsNOTagHead = '[', GoodsNOTagTail = ']', "
                          "bSearchGoodsNO = 1, bTradeNameAsGoodsName = 1");
    auto window = open();
    OrderGoodsGrid *grid = window->StringGrid1;
    ASSERT_NE(grid->suiComboBox15, nullptr);
    ASSERT_NE(grid->suiComboBox18, nullptr);
    EXPECT_EQ(grid->suiComboBox15->objectName(), "suiComboBox15");
    EXPECT_EQ(grid->suiComboBox18->objectName(), "suiComboBox18");
    // A double click deletes; there is no pop-up menu.
    EXPECT_TRUE(grid->actions().isEmpty());

    // Column 9 is edited through a box laid over the cell, which must be as wide as the column.
    grid->selectCell(3, 9);
    EXPECT_EQ(window->CurrentRow(), 3);
    EXPECT_TRUE(grid->suiComboBox15->isVisible());
    EXPECT_EQ(grid->suiComboBox15->width(), grid->lines()->defaultWidths()[9]);
    // The value is put in before the cell is selected, so the box has to take it over from the
    // cell even though it is not shown.
    grid->lines()->setCell(3, 10, "√");
    grid->selectCell(3, 10);
    EXPECT_FALSE(grid->suiComboBox15->isVisible());
    EXPECT_FALSE(grid->suiComboBox18->isVisible());
    EXPECT_EQ(grid->suiComboBox18->currentText(), "√");
    EXPECT_EQ(grid->suiComboBox18->width(), grid->lines()->defaultWidths()[10]);

    // The settings were copied when the window was shown; later changes wait for the next show.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET GoodsNOTagHead = '<'");
    // The table now says "<", but the window goes on with the "[" it copied and still finds A123.
    EXPECT_EQ(window->CutGoodsNoFromTitle("夏装[A123]"), "A123");
    // No number is given, so it is cut out of the title between the tags; name and unit show that
    // the title is kept while the unit comes from the stored goods.
    window->AddParsedGoodsLine("", "夏装 [A123] 包邮", "", 12.5, 2, 1);
    window->AddParsedGoodsLine("未知", "夏装", "", 1, 1, 1);
    const Grid *lines = grid->lines();
    EXPECT_EQ(lines->cell(1, Grid::GoodsNOColumn), "A123");
    EXPECT_EQ(lines->cell(1, Grid::NameColumn), "夏装 [A123] 包邮");
    EXPECT_EQ(lines->cell(1, Grid::UnitColumn), "件");
    // "未知" is looked for by the trade name.
    EXPECT_EQ(lines->cell(2, Grid::GoodsNOColumn), "A123");
    // Two at 12.5 and one at 1 make 26, and without postage the receivable is the same.
    EXPECT_EQ(window->suiEdit7->text(), "26");
    EXPECT_EQ(window->suiEdit2->text(), "26");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(RegTest, TheSellerTypesGoodsLinesIntoTheGrid)
{
    // Price 10, weight 50 and stock 3 are different figures, so each one can be recognised in its
    // place in the window.
    rows::goods("A1").name("甲").spec("红").set("Unit", "个").set("Price_detail", 10.0).weight(50)
        .stock(3).add();
    auto window = open();
    OrderGoodsGrid *grid = window->StringGrid1;
    QLineEdit *editor = grid->InplaceEditor;
    grid->selectCell(1, Grid::GoodsNOColumn);
    editor->setFocus();
    // The number alone fills the line: name, stock, total and weight are there before Enter is
    // pressed.
    QTest::keyClicks(editor, "A1");
    const Grid *lines = grid->lines();
    EXPECT_EQ(lines->cell(1, Grid::NameColumn), "甲");
    EXPECT_EQ(lines->cell(1, 12), "3");
    EXPECT_EQ(window->suiEdit7->text(), "10");
    EXPECT_EQ(window->suiEdit10->text(), "50");
    // From a line with its goods filled in, Enter goes to the goods number of the next row, ready
    // for the next item.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_EQ(lines->currentColumn(), Grid::GoodsNOColumn);

    // The gift mark zeroes the line; the goods total waits for the next change.
    grid->selectCell(1, 9);
    ASSERT_TRUE(grid->suiComboBox15->isVisible());
    // The arrow key picks the mark in the box, and the change goes straight into the cell.
    QTest::keyClick(grid->suiComboBox15, Qt::Key_Down);
    EXPECT_EQ(lines->cell(1, 9), "√");
    EXPECT_EQ(lines->cell(1, Grid::TotalColumn), "0");
    EXPECT_EQ(window->suiEdit7->text(), "10");

    // The last row has no row below it: Enter must leave the selection at 199 and show no message.
    grid->selectCell(199, Grid::GoodsNOColumn);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(window->CurrentRow(), 199);
    EXPECT_EQ(lines->currentColumn(), Grid::GoodsNOColumn);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

} // namespace regtest

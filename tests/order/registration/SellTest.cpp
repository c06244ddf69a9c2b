/*
 * Drives the cash sale window with key presses, clicks and program-set fields, then checks the
 * fields, focus, database rows, stored choices, messages, receipts and device bytes that result.
 * The fixture supplies a program folder and one stocked article. Choices in LocalMemory and the
 * display path in Settings are written before the window is shown, because it reads them at that
 * moment, while the drawer path is looked up at the click. Fakes and openers that count when the
 * window is shown are likewise put in place first.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/registration/Sell.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/Main.h"
#include "support/DeviceFakes.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/ScriptedDialogs.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace selltest {

using Answer = UserDialogs::Answer;
using Grid = OrderGoodsGridModel;

// googletest builds a new fixture for each test, so stored choices, orders and dialog records are
// meant to start afresh. A window held by a test body is destroyed before `folder`, which is a
// fixture member.
class SellTest : public ::testing::Test
{
protected:
    // Stock 10 is the starting point for later sums: the selling test sells 2 and expects 8 left.
    void SetUp() override { rows::goods("G1").name("茶杯").stock(10).averageCost(4).add(); }

    // Shows the window and waits until it is active, since the focus checks and typed keys depend
    // on that. The wait uses EXPECT because an ASSERT cannot return from a function that yields a
    // value. The caller owns the window; tests that reopen it destroy the first one beforehand.
    std::unique_ptr<TForm_sell> open()
    {
        auto window = std::make_unique<TForm_sell>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Two G1 at 10 in row 1 and the amounts 20.
    static void addLine(TForm_sell &window, int row = 1)
    {
        // Writes straight into the grid model, passing by goods lookup and scanning. Cells are
        // numbered from column 1 while the list starts at 0, so column 1 gets "G1", column 5 the
        // count "2" and column 8 the amount "20".
        Grid *lines = window.StringGrid1->lines();
        const QStringList cells{"G1", "茶杯", "", "件", "2", "10", "1", "20", "×", ""};
        for (int column = 1; column <= cells.size(); ++column)
            lines->setCell(row, column, cells[column - 1]);
        // Amount due and amount received are set to the same text, 2 × 10 = 20. Both must match as
        // text, otherwise leaving the received field with Enter brings up the mismatch message.
        window.Edit15->setText("20");
        window.Edit14->setText("20");
    }

    static void installReceiptTemplate(const TestProgramFolder &folder)
    {
        // The directory has to exist first, as QFile::copy creates no directories. It also refuses
        // to overwrite an existing file. Its result is not checked here, so a failed copy shows up
        // later as a receipt that was not produced.
        QDir().mkpath(folder.filePath("Report"));
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/现款销售单.xml"),
                    folder.filePath("Report/现款销售单.xml"));
    }

    // A file standing in for a device node.
    QString deviceFile(const QString &name)
    {
        // Opening for writing creates an empty file, and the QFile closes it on return. What
        // counts is that the path exists: the window reports a configured display path that is
        // absent.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    static QString memory(const QString &key) { return LocalMemory::read(key).value_or("<none>"); }
    static void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
    static QWidget *focused() { return QApplication::focusWidget(); }

    // Besides the files it records the messages and reports shown. Those records add up until
    // cleared, so tests that check several steps call `dialogs().clear()` in between.
    TestProgramFolder folder;
};

// Opens the window twice: first with a single stored "0", then with all four choices stored, to
// show both the defaults and the restored state.
TEST_F(SellTest, ShowingFillsTheWindowAndReadsTheRememberedChoices)
{
    // A stored "0" must leave CheckBox1 unticked, so for this key the value counts and not just
    // its presence.
    LocalMemory::write(LocalMemory::Keys::SellPrint, "0");
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "现款销售");
    // The number's middle part is the date in the next field: 2012-03-19 becomes 120319, followed
    // by the counter 001.
    EXPECT_EQ(window->suiEdit3->text(), "JY-120319-001");
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19");
    EXPECT_EQ(focused(), window->Edit3);
    EXPECT_EQ(window->GradeDiscount, 1);
    EXPECT_EQ(window->StringGrid1->lines()->currentRow(), 1);
    EXPECT_EQ(window->StringGrid1->lines()->currentColumn(), 1);
    EXPECT_EQ(window->StringGrid1->lines()->columnWidths(),
              window->StringGrid1->lines()->defaultWidths());
    for (QCheckBox *box :
         {window->suiCheckBox3, window->suiCheckBox2, window->CheckBox1, window->suiCheckBox5})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The button is hidden yet enabled; the two states are checked apart because a hidden widget
    // can be either.
    EXPECT_FALSE(window->SpeedButton2->isVisible());
    EXPECT_TRUE(window->SpeedButton2->isEnabled());
    EXPECT_FALSE(window->RichEdit1->isVisible());
    EXPECT_EQ(window->suiComboBox6->items(), QStringList({"现金收款", "银行收款", "担保交易",
                                                          "欠款计应收", "客户预存款", "", ""}));
    // Without the shipping subsystem the waybill button cannot work.
    EXPECT_FALSE(window->SpeedButton10->isEnabled());
    // Showing used no number and wrote no choice.
    EXPECT_EQ(rows::countRows("zt_NO"), 0);
    EXPECT_EQ(memory(LocalMemory::Keys::SellPrint), "0");
    // The one row is the "0" this test stored itself. A second row would mean that restoring the
    // boxes had written a choice back.
    EXPECT_EQ(Db::scalar(AuxConnStr, "SELECT count(*) FROM LocalMemory").toInt(), 1);

    // The old window goes first, so that the next one reads the new values when it is shown.
    window.reset();
    LocalMemory::write(LocalMemory::Keys::SellShop, "旧店");
    LocalMemory::write(LocalMemory::Keys::SellChargeType, "银行收款");
    LocalMemory::write(LocalMemory::Keys::SellPrint, "1");
    LocalMemory::write(LocalMemory::Keys::SellOpenBox, "1");
    window = open();
    EXPECT_EQ(window->suiComboBox3->text(), "旧店");
    EXPECT_EQ(window->suiComboBox6->text(), "银行收款");
    // The shop and settlement boxes are ticked because a text is stored for them, the print and
    // drawer boxes because theirs is "1".
    for (QCheckBox *box :
         {window->suiCheckBox3, window->suiCheckBox2, window->CheckBox1, window->suiCheckBox5})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
}

// Separates the two kinds of signal in Qt: setChecked changes the state without a click, while a
// mouse click does both. The shop box must react to the click alone, the other three to any change
// of state.
TEST_F(SellTest, ShopIsRememberedOnlyByTheUsersClickTheOtherBoxesOnEveryChange)
{
    using namespace LocalMemory::Keys;
    auto window = open();
    window->suiComboBox3->setText("小店");
    window->suiCheckBox3->setChecked(true); // by the program: nothing written
    EXPECT_EQ(memory(SellShop), "<none>");
    // Back to unticked, so that the click below ticks the box instead of clearing it.
    window->suiCheckBox3->setChecked(false);

    QTest::mouseClick(window->suiCheckBox3, Qt::LeftButton);
    EXPECT_TRUE(window->suiCheckBox3->isChecked());
    EXPECT_EQ(memory(SellShop), "小店");
    window->suiComboBox3->setText("别的店"); // written only when ticked again
    EXPECT_EQ(memory(SellShop), "小店");
    // Unticking by click deletes the key altogether; it does not store an empty shop or the newer
    // text "别的店".
    QTest::mouseClick(window->suiCheckBox3, Qt::LeftButton);
    EXPECT_EQ(memory(SellShop), "<none>");

    // Must be set before the loop, because ticking suiCheckBox2 stores the settlement text as it
    // stands at that moment.
    window->suiComboBox6->setText("担保交易");
    const QList<QPair<QCheckBox *, QPair<QString, QString>>> boxes{
        {window->suiCheckBox2, {SellChargeType, "担保交易"}},
        {window->CheckBox1, {SellPrint, "1"}},
        {window->suiCheckBox5, {SellOpenBox, "1"}},
    };
    for (const auto &[box, stored] : boxes) {
        box->setChecked(true);
        EXPECT_EQ(memory(stored.first), stored.second) << box->objectName().toStdString();
        box->setChecked(false);
        EXPECT_EQ(memory(stored.first), "<none>") << box->objectName().toStdString();
    }
}

TEST_F(SellTest, EnterWalksTheCustomerAndPaymentFields)
{
    auto window = open();
    // Each pair is the field where Enter is pressed and the field that should have the focus
    // afterwards. The chain runs from the customer's name, Edit8, to the received amount, Edit14.
    const QList<QPair<QWidget *, QWidget *>> walk{
        {window->Edit8, window->Edit4},        {window->Edit4, window->Edit5},
        {window->Edit5, window->Edit6},        {window->Edit6, window->Edit7},
        {window->Edit7, window->suiComboBox1}, {window->suiComboBox1, window->Edit14},
    };
    for (const auto &[from, to] : walk) {
        // Focus is set anew for each pair, so one broken step does not make the following pairs
        // fail too.
        from->setFocus();
        pressEnter(from);
        EXPECT_EQ(focused(), to) << from->objectName().toStdString();
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Amounts compared as written: 100 and 100.0 differ; the focus moves on all the same.
    struct Case
    {
        QLineEdit *from;
        const char *due;
        const char *received;
        bool warned;
    };
    const QList<Case> cases{
        {window->Edit14, "100", "100", false},
        {window->Edit14, "100", "100.0", true},
        {window->suiEdit4, "100", "90", true},
    };
    // The messages are cleared per case, as they would otherwise add up. The suiEdit4 case shows
    // that this field makes the same comparison of Edit15 with Edit14: 100 against 90 warns.
    for (const Case &c : cases) {
        folder.dialogs().clear();
        window->Edit15->setText(c.due);
        window->Edit14->setText(c.received);
        c.from->setFocus();
        pressEnter(c.from);
        EXPECT_EQ(folder.dialogs().texts(),
                  c.warned ? QStringList{"实收款与应收款不符！"} : QStringList{})
            << c.received;
        EXPECT_EQ(focused(), window->suiComboBox6);
    }

    // The settlement list takes no typing; Enter goes on to 售出.
    window->suiComboBox6->setText("现金收款");
    // Had the keys been taken, "abc" would be added and Backspace would remove a character. The
    // text set by the program beforehand must survive both.
    QTest::keyClicks(window->suiComboBox6, "abc");
    QTest::keyClick(window->suiComboBox6, Qt::Key_Backspace);
    EXPECT_EQ(window->suiComboBox6->text(), "现金收款");
    pressEnter(window->suiComboBox6);
    EXPECT_EQ(focused(), window->BitBtn1);
}

TEST_F(SellTest, CustomerEntryPricingAndTheAnonymousColouringAreWired)
{
    // The grade carries the price type and the discount. Looking up the customer brings both into
    // the window: 折扣价 in suiComboBox2 and 0.8 in GradeDiscount.
    rows::memberGrade("金卡").style("折扣价").discount(0.8).add();
    rows::customer("buyer").name("张三").tel("13800000000").grade("金卡").add();
    auto window = open();
    QTest::keyClicks(window->Edit3, "buyer");
    pressEnter(window->Edit3);
    EXPECT_EQ(window->Edit8->text(), "张三");
    EXPECT_EQ(window->Edit4->text(), "13800000000");
    EXPECT_EQ(window->suiComboBox2->text(), "折扣价");
    EXPECT_EQ(window->GradeDiscount, 0.8);
    EXPECT_EQ(focused(), window->Edit14);

    // Another price type typed by the user drops the grade's discount.
    window->suiComboBox2->lineEdit()->selectAll();
    // keyClicks turns its text into Latin-1 characters and would lose the Chinese ones, so each is
    // sent as a key event with its own text. The first replaces the selection. Typing matters
    // here, since the test is about a change made by the user.
    for (const QChar c : QString("会员价"))
        QTest::sendKeyEvent(QTest::Click, window->suiComboBox2->lineEdit(), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    EXPECT_EQ(window->suiComboBox2->text(), "会员价");
    EXPECT_EQ(window->GradeDiscount, 1);

    const QColor white(Qt::white);
    window->suiCheckBox1->setChecked(true);
    // Ticking the box only recolours the six customer fields to the button colour. They stay
    // editable, and the name is still there after unticking.
    for (QLineEdit *edit : {window->Edit3, window->Edit4, window->Edit5, window->Edit6,
                            window->Edit7, window->Edit8}) {
        EXPECT_EQ(edit->palette().color(QPalette::Base), window->palette().color(QPalette::Button));
        EXPECT_FALSE(edit->isReadOnly());
    }
    window->suiCheckBox1->setChecked(false);
    EXPECT_EQ(window->Edit8->palette().color(QPalette::Base), white);
    EXPECT_EQ(window->Edit8->text(), "张三");
}

TEST_F(SellTest, ScannedGoodsReachTheAmountsAndTheDisplayAndRepriceFollowsThePriceType)
{
    rows::goods("G2").name("茶壶").barcode("690123").retailPrice(30).memberPrice(25).add();
    Devices::ScopedPoleDisplay display;
    Settings::setValue(Devices::PoleDisplayPathKey, deviceFile("ttyS0"));
    auto window = open();
    // Opening the window already sent a reset to the display; dropping it leaves just the amounts
    // to compare.
    display.record()->sent.clear();
    window->suiComboBox2->setText("零售价");

    // The same barcode twice must raise the count in row 1, not add a row. The scan box empties
    // itself after each Enter, otherwise the second scan would be appended to the first. The
    // display gets 30, then 2 × 30 = 60.
    for (int scan = 0; scan < 2; ++scan) {
        QTest::keyClicks(window->suiEdit2, "690123");
        pressEnter(window->suiEdit2);
    }
    const Grid *lines = window->StringGrid1->lines();
    EXPECT_EQ(lines->cell(1, Grid::GoodsNOColumn), "G2");
    EXPECT_EQ(lines->cell(1, Grid::CountColumn), "2");
    EXPECT_EQ(window->Edit15->text(), "60");
    EXPECT_EQ(window->Edit14->text(), "60");
    EXPECT_EQ(window->suiEdit2->text(), "");
    EXPECT_EQ(display.record()->sent, QList<QByteArray>({"\x1bQA30\r", "\x1bQA60\r"}));

    // With the member price of 25 the button gives 2 × 25 = 50, and the new amount due reaches the
    // display as well.
    window->suiComboBox2->setText("会员价");
    QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(lines->cell(1, Grid::PriceColumn), "25");
    EXPECT_EQ(window->Edit15->text(), "50");
    EXPECT_EQ(display.record()->sent.last(), QByteArray("\x1bQA50\r"));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(SellTest, VoidClearsTheSaleButKeepsTheCustomer)
{
    auto window = open();
    addLine(*window);
    window->Edit3->setText("buyer");
    window->Edit8->setText("张三");
    window->GradeDiscount = 0.8;
    // The window still shows 001, which is now used up. Voiding must fetch a new preview, hence
    // 002 at the end; without this line the number would not show whether it was refreshed.
    GetNextDocumentNo("JY", true); // another program took the number shown

    QTest::mouseClick(window->BitBtn5, Qt::LeftButton);
    const Grid *lines = window->StringGrid1->lines();
    for (int column = 1; column < lines->columnCount(); ++column)
        EXPECT_EQ(lines->cell(1, column), "") << column;
    EXPECT_EQ(window->Edit15->text(), "");
    EXPECT_EQ(window->Edit14->text(), "");
    // The discount returns to 1 even though the customer it came from stays in the fields.
    EXPECT_EQ(window->GradeDiscount, 1);
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(window->Edit3->text(), "buyer");
    EXPECT_EQ(window->Edit8->text(), "张三");
    EXPECT_EQ(window->suiEdit3->text(), "JY-120319-002");
}

TEST_F(SellTest, SellingBooksPrintsOpensTheDrawerAndClears)
{
    installReceiptTemplate(folder);
    // The fake records each write with its path and bytes, so the configured path is compared as
    // text and no such device is needed.
    Devices::ScopedCashDrawer drawer;
    Settings::setValue(Devices::CashDrawerPathKey, "/dev/usb/lp0");
    LocalMemory::write(LocalMemory::Keys::SellPrint, "1");
    LocalMemory::write(LocalMemory::Keys::SellOpenBox, "1");
    // Opened after the two choices are stored: the print and drawer boxes are ticked from them,
    // and the sale acts on those boxes.
    auto window = open();
    addLine(*window);
    window->suiComboBox3->setText("门店");
    window->Edit3->setText("buyer");
    window->Edit8->setText("张三");
    window->suiEdit8->setText("12345");
    window->suiComboBox6->setText("担保交易");
    window->suiMemo1->setPlainText("自提");

    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"售出成功！"}));
    EXPECT_EQ(window->TradeNumber, "JY-120319-001");
    const QString id = rows::valueOf("zt_Trade", "TradeNO", "JY-120319-001", "ID").toString();
    const QSqlRecord order = rows::record("zt_Trade", "ID", id);
    // With 担保交易 the order is complete at once but the money is still due, so CashMoney is 0 and
    // CashStatus 待收款 although 20 was entered as received.
    EXPECT_EQ(order.value("TradeStatus").toString(), "交易完成");
    EXPECT_EQ(order.value("CashMoney").toDouble(), 0);
    EXPECT_EQ(order.value("CashStatus").toString(), "待收款");
    EXPECT_EQ(order.value("Shop").toString(), "门店");
    EXPECT_EQ(order.value("GoodsList").toString(), "茶杯(2)");
    // 10 in stock less the 2 sold.
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 8);

    // ASSERT, because calling first() on an empty list below would crash the test program instead
    // of failing this test.
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const QString receipt =
        folder.reports().shown().first().report.pages.first().texts().join('\n');
    for (const char *expected : {"JY-120319-001", "茶杯", "担保交易"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(expected))) << receipt.toStdString();
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 1);
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", id, "Event").toString(), "打印现款销售单");
    ASSERT_EQ(drawer.drawer().writes().size(), 1);
    EXPECT_EQ(drawer.drawer().writes().first().devicePath, "/dev/usb/lp0");
    EXPECT_EQ(drawer.drawer().writes().first().bytes, Devices::cashDrawerPulse());

    // Cleared for the next sale; shop, settlement, QQ and remark stay.
    for (QLineEdit *edit : {window->Edit3, window->Edit8, window->Edit14, window->Edit15})
        EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, Grid::GoodsNOColumn), "");
    EXPECT_EQ(window->suiEdit3->text(), "JY-120319-002");
    EXPECT_EQ(window->suiComboBox3->text(), "门店");
    EXPECT_EQ(window->suiComboBox6->text(), "担保交易");
    EXPECT_EQ(window->suiEdit8->text(), "12345");
    EXPECT_EQ(window->suiMemo1->toPlainText(), "自提");

    // Without a template: a message, no log row, and the sale still booked.
    ASSERT_TRUE(QFile::remove(folder.filePath("Report/现款销售单.xml")));
    folder.dialogs().clear();
    // The first sale cleared the goods, amounts and customer, so they are entered again; shop and
    // settlement are still in place.
    addLine(*window);
    window->Edit3->setText("buyer");
    window->Edit8->setText("张三");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"售出成功！", "报表文件不存在或丢失！"}));
    EXPECT_EQ(window->TradeNumber, "JY-120319-002");
    // The second sale adds an order and a drawer pulse but no log row: orders go from 1 to 2,
    // drawer writes from 1 to 2, and the log stays at 1. A failed print therefore stops neither
    // the booking nor the drawer.
    EXPECT_EQ(rows::countRows("zt_Trade"), 2);
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 1);
    EXPECT_EQ(drawer.drawer().writes().size(), 2);
}

// Scripted dialogs that note the number box of the cash sale window as each message shows.
class NumberAtMessage : public ScriptedDialogs
{
public:
    // Keeps a bare pointer to the box and does not own it, so the box must outlive every message
    // shown while this object is installed.
    explicit NumberAtMessage(const QLineEdit *box)
        : m_box(box)
    {}

    void message(const QString &text, const QString &title, Icon icon) override
    {
        // The number is read while the message is being shown. After the sale the window is
        // cleared and the box already holds the next preview, so a later look would come too late.
        numbers << text + "=" + m_box->text();
        ScriptedDialogs::message(text, title, icon);
    }

    QStringList numbers;

private:
    const QLineEdit *m_box;
};

// An order booked elsewhere after the window previewed its number: the sale takes the next
// number, and the window shows that one with 售出成功！, as its receipt prints it.
TEST_F(SellTest, TheSoldNumberIsTheOrdersOwnWhenThePreviewWasTaken)
{
    installReceiptTemplate(folder);
    LocalMemory::write(LocalMemory::Keys::SellPrint, "1");
    auto window = open();
    ASSERT_EQ(window->suiEdit3->text(), "JY-120319-001");
    // Takes the very number the window shows. From here the counter runs on: the sale gets 002,
    // and the preview after it is 003.
    ASSERT_EQ(GetNextDocumentNo("JY", true), "JY-120319-001");
    addLine(*window);
    window->Edit3->setText("buyer");
    window->Edit8->setText("张三");
    window->suiComboBox6->setText("担保交易");
    // installDialogs takes ownership; the bare pointer remains just to read the notes. The earlier
    // dialogs come back in `before` so they can be put back.
    auto *recorder = new NumberAtMessage(window->suiEdit3);
    std::unique_ptr<UserDialogs> before = installDialogs(std::unique_ptr<UserDialogs>(recorder));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // Copied before the swap, because the recorder handed back by the next call is dropped and
    // destroyed there. The checks wait until after the swap, so a failed ASSERT cannot leave the
    // recorder installed with a pointer into a destroyed window.
    const QStringList numbers = recorder->numbers;
    installDialogs(std::move(before));

    EXPECT_EQ(numbers, QStringList{"售出成功！=JY-120319-002"});
    EXPECT_EQ(window->TradeNumber, "JY-120319-002");
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const QString receipt =
        folder.reports().shown().first().report.pages.first().texts().join('\n');
    EXPECT_TRUE(receipt.contains("JY-120319-002")) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains("JY-120319-001")) << receipt.toStdString();
    EXPECT_EQ(window->suiEdit3->text(), "JY-120319-003");
}

// A refused sale must leave no trace: no order row, no TradeNumber, and the goods and amounts
// still there for another try.
TEST_F(SellTest, AStopFocusesItsFieldAndKeepsTheSale)
{
    auto window = open();
    addLine(*window);
    // Blanks alone count as an empty customer.
    window->Edit3->setText("  ");
    window->suiComboBox6->setText("现金收款");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"客户网名/编号不能为空，请重新输入！"}));
    EXPECT_EQ(focused(), window->Edit3);
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, Grid::GoodsNOColumn), "G1");
    EXPECT_EQ(window->Edit15->text(), "20");
    EXPECT_EQ(rows::countRows("zt_Trade"), 0);
    EXPECT_TRUE(window->TradeNumber.isEmpty());
}

TEST_F(SellTest, PoleDisplayFollowsTheAmountDue)
{
    const QString device = deviceFile("ttyS0");
    Settings::setValue(Devices::PoleDisplayPathKey, device);
    const QByteArray reset = Devices::poleDisplayReset();
    struct Case
    {
        // `init` is the answer to opening the port, `sends` the answers to successive sends, and
        // `resets` the bytes expected while the window opens. A failed reset is tried once more
        // and then given up, so {false, false} gives two resets and no third. A port that did not
        // open gets none.
        const char *what;
        bool init;
        QList<bool> sends;
        QList<QByteArray> resets;
    };
    const QList<Case> cases{
        {"reset taken", true, {true}, {reset}},
        {"first reset failed", true, {false, false}, {reset, reset}},
        {"port not opened", false, {}, {}},
    };
    for (const Case &c : cases) {
        // A new fake per case, so calls and bytes from the previous window do not count.
        Devices::ScopedPoleDisplay display;
        display.record()->initResult = c.init;
        display.record()->sendResults = c.sends;
        auto window = open();
        EXPECT_EQ(display.record()->calls.value(0), "com_init " + device + " 2400") << c.what;
        EXPECT_EQ(display.record()->sent, c.resets) << c.what;

        // Amounts go out also when the port did not open: the driver decides.
        display.record()->sent.clear();
        // "0" is a valid amount and is sent. The empty text and "abc" send nothing, so four
        // changes give two messages.
        window->Edit15->setText("0");
        window->Edit15->setText("12.5");
        window->Edit15->clear();
        window->Edit15->setText("abc");
        EXPECT_EQ(display.record()->sent, QList<QByteArray>({"\x1bQA0\r", "\x1bQA12.5\r"}))
            << c.what;
        // Closing releases the port and sets DisplayLibrary to null. Destroying the window
        // afterwards must not release it a second time, which the count of 1 confirms.
        window->close();
        EXPECT_EQ(display.record()->calls.last(), "com_rest") << c.what;
        EXPECT_TRUE(window->DisplayLibrary == nullptr) << c.what;
        window.reset();
        EXPECT_EQ(display.record()->calls.count("com_rest"), 1) << c.what;
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(SellTest, AMissingDisplayIsNamedOnceAnUnsetOneIsSilent)
{
    Devices::ScopedPoleDisplay display;
    auto window = open();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    // With no path configured the display library is not even linked, and no message appears.
    EXPECT_EQ(display.record()->links, 0);
    window.reset();

    const QString missing = folder.filePath("ttyUSB9");
    Settings::setValue(Devices::PoleDisplayPathKey, missing);
    window = open();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"没有找到顾客显示屏设备“" + missing + "”！"}));
    EXPECT_EQ(display.record()->links, 0);

    // The window sells as usual.
    folder.dialogs().clear();
    addLine(*window);
    // The customer's nick is enough for this sale; the name in Edit8 stays empty.
    window->Edit3->setText("buyer");
    window->suiComboBox6->setText("现金收款");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // One message alone: the absent display is named when the window opens and not again on
    // selling.
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"售出成功！"}));
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    window->close();
    // No port was opened, so closing has nothing to release.
    EXPECT_TRUE(display.record()->calls.isEmpty());
}

TEST_F(SellTest, DrawerButtonWritesTheConfiguredDeviceAndAMissingOneStaysSilent)
{
    const QString device = deviceFile("lp0");
    Settings::setValue(Devices::CashDrawerPathKey, device);
    auto window = open();
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Devices::cashDrawerPulse());

    const QString missing = folder.filePath("lp9");
    Settings::setValue(Devices::CashDrawerPathKey, missing);
    // The same window is used after the path changed, so the path must be read at each click. The
    // write must not create the absent file either.
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(SellTest, WaybillButtonHandsTheCustomerToTheShippingWindow)
{
    QList<Openers::PackageBillRequest> opened;
    // Installed before the window opens, as the waybill button is disabled when no handler is
    // present at that time. The handler refers to the local list `opened`, so it must be removed
    // before the test ends.
    Openers::packageBill().install(
        [&](QWidget *, const Openers::PackageBillRequest &request) { opened.append(request); });
    auto window = open();
    EXPECT_TRUE(window->SpeedButton10->isEnabled());
    window->Edit3->setText(" buyer ");
    window->Edit8->setText("张三");
    window->Edit6->setText("文一路1号");
    window->Edit7->setText("310000");
    window->Edit4->setText("13800000000");
    window->Edit5->setText("x@y.cn");
    window->suiComboBox3->setText("门店");
    QTest::mouseClick(window->SpeedButton10, Qt::LeftButton);
    // Comes before the ASSERT, which returns early on failure and would leave a handler pointing
    // at a list that no longer exists.
    Openers::packageBill().uninstall();

    ASSERT_EQ(opened.size(), 1);
    const Openers::PackageBillRequest &r = opened.first();
    // The nick is handed over as typed, blanks included.
    EXPECT_EQ(r.ReceiverNick, " buyer ");
    EXPECT_EQ(r.ReceiverName, "张三");
    EXPECT_EQ(r.Address, "文一路1号");
    EXPECT_EQ(r.Zip, "310000");
    EXPECT_EQ(r.Phone, "13800000000");
    EXPECT_EQ(r.ShopName, "门店");
    EXPECT_TRUE(r.City.isEmpty() && r.GoodsText.isEmpty() && r.Area.isEmpty() &&
                r.Province.isEmpty());
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 0);
}

TEST_F(SellTest, MenuCommandOpensOneCashSaleWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // The command becomes ready through the registration below, not by building the main window.
    EXPECT_FALSE(main.commandReady("N161"));
    RegisterOrderRegistrationCommands(main);
    EXPECT_TRUE(main.commandReady("N161"));
    main.runMenuCommand("N161");
    auto *window = qobject_cast<TForm_sell *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main.statusPanelText(2), " 现款销售");
    // A second run must bring up the existing window again and not create another, which the count
    // of 1 checks.
    main.runMenuCommand("N161");
    EXPECT_EQ(main.findChildren<TForm_sell *>().size(), 1);
    window->close();
    // The window may be deleted only once the event loop runs again after close(), so the test
    // polls instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.findChildren<TForm_sell *>().isEmpty(); }));
    // This opener is reached through a free function and does not belong to `shell`, so it is
    // removed by hand to keep it from carrying over into later tests.
    Openers::tradeDetail().uninstall();
}

} // namespace selltest

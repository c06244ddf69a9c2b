/*
 * Works the order registration window as a seller would, with key strokes, clicks and list picks,
 * and checks fields, focus, messages and stored rows. Tests put goods, customers, earlier orders
 * and remembered choices in place, mostly before open() shows the window, since showing it loads
 * them. Registering then writes the order and clears the form for the next one. Expected times and
 * order numbers rest on a test clock that stands at 2012-03-19 10:00 until a test moves it.
 * Answers to questions are queued before the key that raises them.
 */
#include "catalogue/SelCustomer.h"
#include "core/AppGlobals.h"
#include "goods/EditGoods.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/registration/Quilldesk.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quilldesktest {

using Answer = UserDialogs::Answer;
using Grid = OrderGoodsGridModel;

// Offers what the tests share: opening the window, storing remembered choices and sending keys.
// Keys go straight to the given widget, whether or not it has the focus, so tests about focus set
// and check it themselves.
class QuilldeskTest : public ::testing::Test
{
protected:
    // The settings are global and outlive a test, so each test starts from the defaults.
    void SetUp() override { BaseSettings = TBaseSettings(); }

    // Waits until the window is active, because the application reports a focused widget only in
    // an active window. The caller owns the window, which is destroyed at the end of the test.
    // EXPECT is used since ASSERT cannot leave a function that returns a value.
    std::unique_ptr<TForm_Quilldesk> open()
    {
        auto window = std::make_unique<TForm_Quilldesk>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Goes past the window straight to the store, so it must run before open() to affect the first
    // show.
    static void remember(const QString &key, const QString &value)
    {
        LocalMemory::write(key, value);
    }

    static QColor textColour(const QWidget *widget, QPalette::ColorRole role)
    {
        return widget->palette().color(role);
    }

    static void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }

    // Types any text, Chinese included, as key strokes.
    static void type(QWidget *widget, const QString &text)
    {
        // keyClicks turns characters into Latin-1 and would lose Chinese ones. Here each character
        // travels as the text of an unknown key, which an edit field inserts like typed text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Null while none of the program's windows is active.
    static QWidget *focused() { return QApplication::focusWidget(); }

    TestProgramFolder folder;
};

TEST_F(QuilldeskTest, FirstShowFillsTheWindowAndRestoresTheRememberedChoices)
{
    using namespace LocalMemory::Keys;
    remember(QuilldeskShop, "小店");
    remember(QuilldeskChargeType, "银行收款");
    remember(QuilldeskSndStyle, "圆通");
    remember(QuilldeskPriceSpec, "批发价");
    // One value more than the list offers: only the latest five come back, newest first, so "1"
    // drops out.
    for (const char *postage : {"1", "2", "3", "4", "5", "6"})
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", postage}});

    auto window = open();
    EXPECT_EQ(window->windowTitle(), "订单登记");
    EXPECT_EQ(window->ComboBox1->text(), "小店");
    EXPECT_EQ(window->suiComboBox1->text(), "银行收款");
    EXPECT_EQ(window->suiComboBox13->text(), "圆通");
    EXPECT_EQ(window->suiComboBox2->text(), "批发价");
    EXPECT_EQ(window->Edit18->items(), QStringList({"6", "5", "4", "3", "2"}));
    EXPECT_EQ(window->Edit18->text(), "");
    // The number is made of the date 12-03-19 and a running number, here the first of the day.
    EXPECT_EQ(window->Edit21->text(), "JY-120319-001");
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19 10:00:00");
    EXPECT_EQ(focused(), window->Edit6);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    // The discount is a factor, so 1 means the full price.
    EXPECT_EQ(window->GradeDiscount, 1);
    EXPECT_EQ(window->StringGrid1->lines()->currentRow(), 1);
    EXPECT_EQ(window->StringGrid1->lines()->currentColumn(), 1);
    EXPECT_EQ(window->StringGrid1->lines()->columnWidths(),
              window->StringGrid1->lines()->defaultWidths());
    EXPECT_EQ(window->SpeedButton5->text(), "0笔订单");
    EXPECT_FALSE(window->SpeedButton2->isVisible());
    EXPECT_FALSE(window->RichEdit1->isVisible());
    EXPECT_EQ(window->SpeedButton2->text(), "分析剪切板>>");
    // Showing wrote nothing: no number was used, no choice stored again.
    EXPECT_EQ(rows::countRows("zt_NO"), 0);
    // The four choices stored at the top of the test, and no more.
    EXPECT_EQ(Db::scalar(AuxConnStr, "SELECT count(*) FROM LocalMemory").toInt(), 4);

    // The price type comes back only while no member grade is chosen.
    window->suiComboBox2->setText("零售价");
    window->ComboBox4->setText("金卡");
    window->RestoreRememberedChoices();
    EXPECT_EQ(window->suiComboBox2->text(), "零售价");
    window->ComboBox4->setText("");
    window->RestoreRememberedChoices();
    EXPECT_EQ(window->suiComboBox2->text(), "批发价");
}

TEST_F(QuilldeskTest, OnlyTheUsersChangesAreRemembered)
{
    auto window = open();
    EXPECT_EQ(window->ComboBox1->text(), "");
    window->ComboBox1->setFocus();
    // Key strokes rather than setText, since only what the user changes is stored, and it is
    // stored at once without leaving the field.
    QTest::keyClicks(window->ComboBox1, "abc");
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskShop), "abc");
    QTest::keyClicks(window->suiComboBox13, "EMS");
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskSndStyle), "EMS");
    type(window->suiComboBox2, "会员价");
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskPriceSpec), "会员价");
    // Picking from the settlement list.
    window->suiComboBox1->showPopup();
    // Picks the third entry through the list's own view, the way a user with the keyboard does.
    QAbstractItemView *list = window->suiComboBox1->view();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskChargeType), "现金收款");

    // Texts the program sets (the grade rule, clearing) are not stored.
    rows::memberGrade("金卡").style("批发价").discount(0.8).add();
    // Typing the grade makes the window set price type and discount from the grade's record. The
    // price box changes, yet the stored choice must remain the 会员价 typed before.
    type(window->ComboBox4, "金卡");
    EXPECT_EQ(window->suiComboBox2->text(), "批发价");
    EXPECT_EQ(window->GradeDiscount, 0.8);
    window->suiButton2Click();
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskPriceSpec), "会员价");
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskShop), "abc");
    // Shop, shipping, price type and settlement have one entry each; the later changes added none.
    EXPECT_EQ(Db::scalar(AuxConnStr, "SELECT count(*) FROM LocalMemory").toInt(), 4);
}

TEST_F(QuilldeskTest, PostageBoxChecksEnterOffersToForgetAndTotals)
{
    auto window = open();
    // Sets the goods total the postage is added to in the sums below.
    window->suiEdit7->setText("100");
    window->Edit18->setFocus();
    window->Edit18->setText("");
    pressEnter(window->Edit18);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"邮资应该为数字！"});
    EXPECT_EQ(focused(), window->Edit18);
    // A number no amount holds is told what is wrong with it.
    for (const char *postage : {"inf", "1e308", "99999999999999.99"}) {
        SCOPED_TRACE(postage);
        folder.dialogs().clear();
        window->Edit18->setText(postage);
        pressEnter(window->Edit18);
        // "inf" and "1e308" lie outside the range. 99999999999999.99 lies within it, but its
        // sixteen digits are too many to be kept exactly, so it gets a message of its own.
        EXPECT_EQ(
            folder.dialogs().texts(),
            QStringList{QString(postage) == "99999999999999.99"
                            ? "应收邮资的位数太多，无法准确记下！"
                            : "应收邮资超出了可记的范围（-922337203685477到922337203685477）！"});
        EXPECT_EQ(focused(), window->Edit18);
    }
    // The refused text is still in the box, and the keys typed next would be added to it.
    window->Edit18->setText("");
    folder.dialogs().clear();

    QTest::keyClicks(window->Edit18, "5.5");
    // 100 + 5.5, recomputed while typing, before Enter.
    EXPECT_EQ(window->suiEdit2->text(), "105.5");
    pressEnter(window->Edit18);
    EXPECT_EQ(focused(), window->suiEdit7);
    // The goods total changing always recomputes.
    window->suiEdit7->setText("50");
    // 50 + 5.5: the postage typed earlier still counts.
    EXPECT_EQ(window->suiEdit2->text(), "55.5");

    // A lone "-" is no amount yet: the total shows none rather than the one before. A postage
    // set by the program leaves the total alone.
    window->Edit18->setText("");
    window->Edit18->setFocus();
    QTest::keyClicks(window->Edit18, "-");
    EXPECT_EQ(window->suiEdit2->text(), "");
    QTest::keyClicks(window->Edit18, "2");
    // The box now reads "-2", a valid negative postage: 50 - 2 = 48.
    EXPECT_EQ(window->suiEdit2->text(), "48");
    window->Edit18->setText("7");
    // Recomputing would give 57; the old 48 shows that setting the text did not trigger it.
    EXPECT_EQ(window->suiEdit2->text(), "48");

    // Backspace asks before the key edits the text.
    for (const char *postage : {"8", "8", "9"})
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", postage}});
    // Same value under another type: deleting by value alone would take this row too.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Other"}, {"Value", "8"}});
    // Loads the rows just inserted into the list; the question is about a value offered there.
    window->RestoreRememberedChoices();
    window->Edit18->setText("8");
    folder.dialogs().clear();
    // Cancel only spares the stored rows. The key still does its work, so the text is gone while
    // all four rows remain.
    folder.dialogs().answer(Answer::Cancel);
    QTest::keyClick(window->Edit18, Qt::Key_Backspace);
    EXPECT_EQ(window->Edit18->text(), "");
    EXPECT_EQ(rows::countRows("zt_cache"), 4);
    window->Edit18->setText("8");
    folder.dialogs().answer(Answer::Ok);
    QTest::keyClick(window->Edit18, Qt::Key_Backspace);
    // Two equal questions, one for each Backspace.
    EXPECT_EQ(folder.dialogs().texts(), QStringList(2, "删除缓存记忆的该应收邮资备选值吗? "));
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT group_concat(\"Type\" || \"Value\") FROM zt_cache")
                  .toString(),
              "Postage19,Other8");
    // The list keeps the value until the next load.
    EXPECT_EQ(window->Edit18->items(), QStringList({"9", "8", "8"}));
}

// Fills the fields first, then clears, so that a field the clearing forgets is seen. Remembered
// choices come back, and the barcode text in suiEdit12 is left as it was.
TEST_F(QuilldeskTest, ClearingEmptiesEveryFieldAndBringsTheChoicesBack)
{
    remember(LocalMemory::Keys::QuilldeskShop, "小店");
    remember(LocalMemory::Keys::QuilldeskPriceSpec, "会员价");
    rows::goods("G1").retailPrice(10).weight(100).stock(5).add();
    rows::customer("buyer").name("张三").preDeposit(5).add();
    // An earlier order of the buyer makes the count on SpeedButton5 1 and red; after clearing it
    // must be 0 and grey again.
    rows::order("JY0").customer("buyer").add();
    auto window = open();

    // Has to be queued first, as the question comes up while Enter is being handled.
    folder.dialogs().answer(Answer::Ok); // settle from the pre-deposit
    QTest::keyClicks(window->Edit6, "buyer");
    pressEnter(window->Edit6);
    EXPECT_EQ(window->suiComboBox1->text(), "客户预存款");
    EXPECT_EQ(textColour(window->suiComboBox1->lineEdit(), QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(window->SpeedButton5->text(), "1笔订单");
    EXPECT_EQ(textColour(window->SpeedButton5, QPalette::ButtonText), QColor(Qt::red));
    // The customer lookup fills only some fields. The "x" makes sure each one listed holds
    // something to clear.
    for (QLineEdit *edit : {window->suiEdit11, window->Edit22, window->Edit11, window->Edit9,
                            window->suiEdit8, window->Edit14, window->Edit15, window->suiEdit9,
                            window->suiEdit6, window->suiEdit3, window->suiEdit4, window->suiEdit5})
        edit->setText("x");
    for (OrderPickBox *box :
         {window->ComboBox2, window->suiComboBox6, window->suiComboBox7, window->suiComboBox5,
          window->ComboBox4, window->suiComboBox13, window->suiComboBox3, window->suiComboBox10,
          window->suiComboBox11, window->suiComboBox12})
        box->setText("x");
    window->ComboBox1->setText("别的店");
    window->Memo1->setPlainText("长长的备注");
    window->suiEdit12->setText("690001");
    // Entered as a real line so that the window itself works out goods total 10 and weight 100,
    // which must be cleared as well.
    QTest::keyClicks(window->StringGrid1->InplaceEditor, "G1");
    pressEnter(window->StringGrid1->InplaceEditor);
    EXPECT_EQ(window->suiEdit7->text(), "10");
    EXPECT_EQ(window->suiEdit10->text(), "100");
    window->GradeDiscount = 0.5;
    window->PageControl1->setCurrentIndex(2);
    // Inserted after the window was shown, so finding 12 in the list later proves that clearing
    // reloads it.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", "12"}});

    window->suiButton2->click();
    for (QLineEdit *edit : {window->suiEdit11, window->Edit22, window->Edit6, window->Edit7,
                            window->Edit11, window->Edit9, window->suiEdit8, window->Edit14,
                            window->Edit15, window->suiEdit9, window->suiEdit6, window->suiEdit7,
                            window->suiEdit2, window->suiEdit3, window->suiEdit4, window->suiEdit5})
        EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
    for (OrderPickBox *box :
         {window->ComboBox2, window->suiComboBox6, window->suiComboBox7, window->suiComboBox5,
          window->ComboBox4, window->suiComboBox1, window->suiComboBox13, window->suiComboBox3,
          window->suiComboBox10, window->suiComboBox11, window->suiComboBox12})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(window->ComboBox1->text(), "小店");
    EXPECT_EQ(window->suiComboBox2->text(), "会员价");
    // Postage and weight are reset to "0", while the other amounts become empty.
    EXPECT_EQ(window->Edit18->text(), "0");
    EXPECT_EQ(window->Edit18->items(), QStringList{"12"});
    EXPECT_EQ(window->suiEdit10->text(), "0");
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(window->suiEdit12->text(), "690001");
    EXPECT_EQ(window->SpeedButton5->text(), "0笔订单");
    EXPECT_EQ(textColour(window->SpeedButton5, QPalette::ButtonText), QColor(Qt::gray));
    EXPECT_NE(textColour(window->suiComboBox1->lineEdit(), QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(window->GradeDiscount, 1);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, Grid::GoodsNOColumn), "");
    EXPECT_EQ(window->StringGrid1->lines()->currentRow(), 1);
    // Still the first number, as no order was registered in between.
    EXPECT_EQ(window->Edit21->text(), "JY-120319-001");
    EXPECT_EQ(focused(), window->Edit6);
}

// Every pair names a field and the one Enter leads to. The pairs are no single chain, as several
// fields lead to the same next one.
TEST_F(QuilldeskTest, EnterMovesTheFocusAlongTheFixedOrder)
{
    auto window = open();
    TForm_Quilldesk *w = window.get();
    const QList<QPair<QWidget *, QWidget *>> customerPage{
        {w->Edit7, w->ComboBox2},
        {w->ComboBox2, w->Edit11},
        {w->Edit11, w->Edit9},
        {w->Edit9, w->suiEdit8},
        {w->suiEdit8, w->suiComboBox6},
        {w->suiComboBox6, w->suiComboBox7},
        {w->suiComboBox7, w->suiComboBox5},
        {w->suiComboBox5, w->Edit14},
        {w->Edit14, w->Edit15},
        {w->Edit15, w->ComboBox1},
        {w->ComboBox1, w->ComboBox4},
        {w->ComboBox4, w->suiComboBox2},
        {w->suiComboBox2, w->Edit18},
        {w->suiEdit7, w->suiEdit2},
        {w->suiEdit2, w->suiComboBox1},
        {w->suiEdit10, w->suiComboBox1},
        {w->suiComboBox1, w->suiComboBox13},
        {w->Edit22, w->suiComboBox13},
        {w->suiEdit9, w->BitBtn1},
        {w->suiEdit6, w->BitBtn1},
    };
    for (const auto &[from, to] : customerPage) {
        // Each pair sets its own start, so one wrong step does not spoil the pairs after it.
        from->setFocus();
        pressEnter(from);
        EXPECT_EQ(focused(), to) << from->objectName().toStdString();
    }
    // The receiver fields can take the focus only while their page is the current one.
    w->PageControl1->setCurrentIndex(1);
    const QList<QPair<QWidget *, QWidget *>> receiverPage{
        {w->suiComboBox3, w->suiEdit3},       {w->suiEdit3, w->suiComboBox10},
        {w->suiComboBox10, w->suiComboBox11}, {w->suiComboBox11, w->suiComboBox12},
        {w->suiComboBox12, w->suiEdit4},      {w->suiEdit4, w->BitBtn1},
        {w->suiEdit5, w->ComboBox1},
    };
    for (const auto &[from, to] : receiverPage) {
        from->setFocus();
        pressEnter(from);
        EXPECT_EQ(focused(), to) << from->objectName().toStdString();
    }

    // A disabled or hidden field passes the focus on along the order; at the end it stays.
    w->ComboBox4->setEnabled(false);
    w->ComboBox1->setFocus();
    pressEnter(w->ComboBox1);
    // ComboBox4 would be next; disabled, it is skipped and the field after it gets the focus.
    EXPECT_EQ(focused(), w->suiComboBox2);
    // The button is the last stop after suiEdit6. With it hidden there is nowhere to go on to, so
    // the focus must not be lost.
    w->BitBtn1->hide();
    w->suiEdit6->setFocus();
    pressEnter(w->suiEdit6);
    EXPECT_EQ(focused(), w->suiEdit6);
    // 原始单号 has no Enter of its own.
    w->suiEdit11->setFocus();
    pressEnter(w->suiEdit11);
    EXPECT_EQ(focused(), w->suiEdit11);
}

TEST_F(QuilldeskTest, NicknameFindsTheCustomerAndThePickerReplacesTheFields)
{
    // The telephone, QQ number and grade differ from what is typed below, which shows field by
    // field who wins.
    rows::customer("buyer")
        .name("张三")
        .tel("0571-1")
        .set("QQ", "123")
        .set("Adr", "文一路1号")
        .grade("金卡")
        .add();
    rows::memberGrade("金卡").style("会员价").discount(0.9).add();
    auto window = open();

    // Nothing for a blank nickname; an unknown one goes on to the name.
    QTest::keyClicks(window->Edit6, " ");
    pressEnter(window->Edit6);
    EXPECT_EQ(focused(), window->Edit6);
    QTest::keyClicks(window->Edit6, "new");
    pressEnter(window->Edit6);
    EXPECT_EQ(focused(), window->Edit7);

    window->Edit6->setText("buyer");
    // This number is kept when Enter finds the customer, though the record has 0571-1. The "typed"
    // in suiEdit8 is overwritten with the QQ number 123.
    window->Edit11->setText("13900000001");
    window->suiEdit8->setText("typed");
    window->Edit6->setFocus();
    pressEnter(window->Edit6);
    EXPECT_EQ(window->Edit7->text(), "张三");
    EXPECT_EQ(window->Edit11->text(), "13900000001");
    EXPECT_EQ(window->suiEdit8->text(), "123");
    EXPECT_EQ(window->Edit14->text(), "文一路1号");
    EXPECT_EQ(window->ComboBox4->text(), "金卡");
    EXPECT_EQ(window->suiComboBox2->text(), "会员价");
    EXPECT_EQ(window->GradeDiscount, 0.9);
    EXPECT_EQ(focused(), window->Edit18);
    // The price type came from the grade rule and not from the user, so nothing was stored.
    EXPECT_EQ(LocalMemory::read(LocalMemory::Keys::QuilldeskPriceSpec), std::nullopt);

    // Ctrl+D: the picker replaces what was typed.
    QTimer::singleShot(0, [] {
        // The picker is modal and holds up the key click below until it closes. The timer is
        // therefore set beforehand and fires inside the picker's own event loop, where Enter takes
        // the selected customer.
        auto *picker = qobject_cast<TForm_selCustomer *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
    });
    window->Edit6->setFocus();
    QTest::keyClick(window->Edit6, Qt::Key_D, Qt::ControlModifier);
    // Unlike the lookup by Enter, the picker replaces the typed number too.
    EXPECT_EQ(window->Edit11->text(), "0571-1");
    EXPECT_EQ(window->suiEdit8->text(), "123");
    // The window gives the focus back when it is active again.
    EXPECT_EQ(window->focusWidget(), window->Edit18);
}

TEST_F(QuilldeskTest, ReceiverNameOffersEarlierReceiversAndFillsTheirAddress)
{
    // Two orders name the same receiver, but only this one sets telephone and address. The name
    // must be offered once, and choosing it must fill in these details.
    rows::order("R1").customer("buyer").receiver("李四").phone("021-1").address("漕溪路2号").add();
    rows::order("R2").customer("buyer").receiver("李四").add();
    auto window = open();
    // The nickname decides whose earlier receivers are offered, so it is set before the box gets
    // the focus.
    window->Edit6->setText("buyer");
    window->PageControl1->setCurrentIndex(1);
    window->suiComboBox3->setFocus();
    EXPECT_EQ(window->suiComboBox3->items(), QStringList{"李四"});
    type(window->suiComboBox3, "李四");
    EXPECT_EQ(window->suiEdit3->text(), "021-1");
    EXPECT_EQ(window->suiEdit4->text(), "漕溪路2号");
}

// Goes through two refused attempts, then a good one. After a refusal the entries stay and the
// focus goes to the field at fault; after success the form is emptied.
TEST_F(QuilldeskTest, RegisterPostsTheOrderAndClearsOrStopsAtTheField)
{
    rows::goods("G1").retailPrice(10).stock(5).add();
    auto window = open();

    // A stop hands the focus back.
    QTest::keyClicks(window->StringGrid1->InplaceEditor, "G1");
    pressEnter(window->StringGrid1->InplaceEditor);
    window->Edit18->setText("5");
    window->suiEdit7->setText("10");
    window->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"客户网名/编号不能为空，请重新输入！"});
    EXPECT_EQ(focused(), window->Edit6);
    // The nickname is given now, so the next thing to stop at is the time that cannot be read.
    window->suiEdit1->setText("不是时间");
    window->Edit6->setText("buyer");
    window->BitBtn1->click();
    EXPECT_EQ(focused(), window->suiEdit1);
    // Neither refused attempt left a row behind.
    EXPECT_EQ(rows::countRows("zt_Trade"), 0);

    folder.dialogs().clear();
    window->suiEdit1->setText("2012-03-18 08:00:00");
    window->Edit7->setText("张三");
    window->suiEdit11->setText("T123456789");
    window->ComboBox1->setText("小店");
    // Registering from the second page shows that the fields of both pages are saved and that the
    // first page comes back afterwards.
    window->PageControl1->setCurrentIndex(1);
    window->suiEdit4->setText("收货地址");
    window->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"登记完成！"});
    const QSqlRecord order = rows::record("zt_Trade", "TradeNO", "JY-120319-001");
    EXPECT_EQ(order.value("CustomerID").toString(), "buyer");
    EXPECT_EQ(order.value("TradeTime").toString(), "2012-03-18 08:00:00");
    // Goods 10 plus postage 5. The goods line checked below holds 10, without the postage.
    EXPECT_EQ(order.value("TradeValue").toDouble(), 15);
    EXPECT_EQ(order.value("Adr").toString(), "收货地址");
    EXPECT_EQ(order.value("sTradeNO").toString(), "T123456789");
    EXPECT_EQ(order.value("Shop").toString(), "小店");
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", order.value("ID"), "Total").toDouble(), 10);
    // Ready for the next order.
    EXPECT_EQ(window->Edit6->text(), "");
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, Grid::GoodsNOColumn), "");
    // The registration used up 001, so the next order is offered 002.
    EXPECT_EQ(window->Edit21->text(), "JY-120319-002");
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    // The postage of the registered order is now offered as a choice.
    EXPECT_EQ(window->Edit18->items(), QStringList{"5"});
    EXPECT_EQ(focused(), window->Edit6);
}

// Tells an offered time from a typed one: the text shown at opening is replaced by the time of
// saving if nobody changed it.
TEST_F(QuilldeskTest, AnUnchangedTimeIsTheTimeOfSavingATypedOneIsKept)
{
    rows::goods("G1").retailPrice(10).stock(5).add();
    auto window = open();
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19 10:00:00");
    // Enters a whole order but leaves the time field alone, so the caller decides what it holds.
    const auto registerOrder = [&](const QString &buyer) {
        QTest::keyClicks(window->StringGrid1->InplaceEditor, "G1");
        pressEnter(window->StringGrid1->InplaceEditor);
        window->Edit18->setText("0");
        window->Edit6->setText(buyer);
        window->BitBtn1->click();
    };

    // The form stood open for half an hour.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 30)));
    registerOrder("buyer1");
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"登记完成！"});
    EXPECT_EQ(rows::valueOf("zt_Trade", "CustomerID", "buyer1", "TradeTime").toString(),
              "2012-03-19 10:30:00");
    // After registering, the cleared form offers the current time again.
    EXPECT_EQ(window->suiEdit1->text(), "2012-03-19 10:30:00");

    // A time the seller typed is the order's, however long the form stays open.
    window->suiEdit1->setText("2012-03-18 08:00:00");
    // The clock now reads 11:00, so a typed time replaced by mistake would show in the stored row.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(11, 0)));
    registerOrder("buyer2");
    EXPECT_EQ(rows::valueOf("zt_Trade", "CustomerID", "buyer2", "TradeTime").toString(),
              "2012-03-18 08:00:00");
}

// Follows a price left empty from the goods editor to the saved order line; taking the empty price
// as it stands would sell the goods for nothing.
TEST_F(QuilldeskTest, AMemberPriceLeftEmptyInTheGoodsEditorSellsAtTheRetailPrice)
{
    {
        // The inner block closes the editor before the order window is opened.
        TForm_EditGoods editor;
        editor.show();
        editor.Edit1->setText("G1");
        editor.Edit4->setText("12.5");
        editor.Edit6->clear(); // 会员价
        QTest::mouseClick(editor.Button3, Qt::LeftButton);
    }
    ASSERT_EQ(rows::countRows("zt_Goods"), 1);
    // The steps above enter no stock, so it is put straight into the table before the goods are
    // sold.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = 5");

    auto window = open();
    // Chosen before the goods are entered, since the price is looked up when Enter fills the line.
    window->suiComboBox2->setText("会员价");
    QTest::keyClicks(window->StringGrid1->InplaceEditor, "G1");
    pressEnter(window->StringGrid1->InplaceEditor);
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, Grid::PriceColumn), "12.5");
    window->Edit18->setText("0");
    window->Edit6->setText("buyer");
    window->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"登记完成！"});
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "GoodsNO", "G1", "Price").toDouble(), 12.5);
}

TEST_F(QuilldeskTest, PanelStaysCentredAsTheWindowIsResized)
{
    auto window = open();
    // As designed, or wider where the goods grid needs more to show all its columns.
    const int panelWidth = window->Panel1->width();
    EXPECT_GE(panelWidth, 886);
    EXPECT_EQ(window->Panel1->height(), 569);
    // Nothing to scroll sideways means that all columns fit.
    EXPECT_EQ(window->StringGrid1->horizontalScrollBar()->maximum(), 0);
    // The left edge is half the spare width: 114 gives 57, 1 gives 0 and -586 gives -293. The top
    // is half the spare height less 20: (700 - 569) / 2 is 65, so 45; (200 - 569) / 2 is -184, so
    // -204. Halves are cut towards zero, and a window smaller than the panel gives negative
    // positions.
    const struct
    {
        QSize size; // the width beside the panel's
        QPoint panel;
    } cases[] = {
        {{114, 700}, {57, 45}},
        {{1, 570}, {0, -20}},
        {{-586, 200}, {-293, -204}},
    };
    for (const auto &c : cases) {
        // Sized from the measured width, because the panel can be wider than designed.
        window->resize(panelWidth + c.size.width(), c.size.height());
        EXPECT_EQ(window->Panel1->pos(), c.panel) << c.size.width();
    }
}

TEST_F(QuilldeskTest, MenuOpensOneWindowWithItsTab)
{
    // Lets the test tell a freshly loaded window from one that was merely brought back.
    remember(LocalMemory::Keys::QuilldeskShop, "小店");
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // The command is unknown to the main window until the registration below, so a main window
    // without it has nothing to run for N21.
    EXPECT_FALSE(main.commandReady("N21"));
    RegisterOrderRegistrationCommands(main);
    EXPECT_TRUE(main.commandReady("N21"));
    main.runMenuCommand("N21");
    auto *window = qobject_cast<TForm_Quilldesk *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ComboBox1->text(), "小店");
    main.runMenuCommand("N21");
    // The second run brings up the window already open instead of adding another.
    EXPECT_EQ(main.findChildren<TForm_Quilldesk *>().size(), 1);
    EXPECT_EQ(main.statusPanelText(2), " 订单登记");

    // Closing frees the window; the menu then opens a fresh one.
    window->ComboBox1->setText("临时");
    window->close();
    // Closing does not delete the window at once, so events have to run first. From here on the
    // old pointer is no longer valid and is fetched again below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.findChildren<TForm_Quilldesk *>().isEmpty(); }));
    main.runMenuCommand("N21");
    window = qobject_cast<TForm_Quilldesk *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ComboBox1->text(), "小店");
}

} // namespace quilldesktest

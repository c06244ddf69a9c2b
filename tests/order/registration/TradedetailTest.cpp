/*
 * Drives the order detail window as a user would: through its openers, its fields, the keyboard
 * and its buttons. The window holds edited copies of the order and the customer. A field hands its
 * text to the held copy when it is left, and the database changes when Save is clicked, so the
 * tests check the held rows and the stored rows separately. The customer and the log are read when
 * their tabs are first shown, which is why tests switch tabs before using them. Modal openings
 * block, so their checks are queued on a timer beforehand.
 */
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/registration/TradeCode.h"
#include "order/registration/Tradedetail.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The fields by their objectName.
namespace field {
// The numbers do not follow the layout, and the two prefixes count separately: DBEdit4 is the
// extra requirements, suitempDBEdit4 the postage. A mistyped prefix can therefore still find a
// box, but the wrong one.
const char *const tradeNo = "DBEdit1";            // 交易编号
const char *const tradeTime = "DBEdit2";          // 成交日期
const char *const sTradeNo = "DBEdit3";           // 原单号
const char *const needs = "DBEdit4";              // 附加要求
const char *const goodsAmount = "suitempDBEdit5"; // 应收货款
const char *const postage = "suitempDBEdit4";     // 应收邮资
const char *const tradeValue = "suitempDBEdit6";  // 合计应收
const char *const otherFee = "suitempDBEdit7";    // 其他费用
const char *const rcvTime = "suitempDBEdit8";     // 结算日期
const char *const chargeType = "suiDBComboBox1";  // 结算方式
const char *const received = "suitempDBEdit9";    // 结算金额
const char *const rcvId = "suitempDBEdit10";      // 支付交易号
const char *const sndTime = "suitempDBEdit12";    // 发货日期
const char *const weight2 = "DBEdit7";            // 包裹重量
const char *const receiver = "DBEdit8";           // 收货人
const char *const receiverCity = "suiDBComboBox14";
const char *const nickname = "DBEdit12"; // 网名
const char *const name = "DBEdit13";     // 姓名
const char *const customerCity = "suiDBComboBox18";
const char *const customerAdr = "DBEdit16";       // customer 地址
const char *const impression = "suiDBComboBox10"; // 客户印象
} // namespace field

template <typename T = QWidget> T *child(const QWidget *window, const char *name)
{
    // The search covers nested children, so fields on any tab are found. It also matches the type,
    // and a missing name or a wrong type throws with the name instead of handing the test a null
    // pointer.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(name);
    return found;
}

QLineEdit *edit(const QWidget *window, const char *name)
{
    return child<QLineEdit>(window, name);
}

void activate(QWidget *window)
{
    window->show();
    // Focus moves drive most of what is tested here, and Qt delivers them reliably to an active
    // window.
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// Types as the user does; keyClicks takes ASCII only, so Chinese goes in as typed text.
void typeText(QWidget *box, const QString &text)
{
    // The character travels as the text of the key event, so no key code is needed for it.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Replaces the text of a field as the user does.
void typeInto(QLineEdit *box, const QString &text)
{
    // Taking the focus first makes the previously focused field hand over its text, just as
    // clicking into another box would. A test often relies on this to commit the field before.
    box->setFocus();
    box->selectAll();
    // Typing nothing would leave the old text selected but still there, so emptying a field takes
    // a real key press.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeText(box, text);
}

// Runs `check` on the order detail window an opener shows, then closes it by its close box
// unless the check closed it.
void onDetailWindow(std::function<void(TForm_tradedetail &)> check, bool *seen)
{
    // Has to be called before the window is opened: the opener does not return until the window
    // closes, and the timer fires inside that modal loop. The pointer behind seen, and whatever
    // the check captures by reference, must live until then.
    QTimer::singleShot(0, [check, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *window = qobject_cast<TForm_tradedetail *>(modal);
        *seen = window != nullptr;
        if (window) {
            activate(window);
            check(*window);
        }
        // Closing happens even when another kind of window came up, because the opener would
        // otherwise never return. In that case seen is false and the caller's check reports it.
        if (modal && modal->isVisible())
            modal->close();
    });
}

class TradedetailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The blanks around the name, phone, city and address are deliberate: they show where the
        // window trims a value and where it leaves it as stored.
        rows::customer("buyer")
            .name(" 李四 ")
            .tel(" 0571-1 ")
            .set("Zip", "310000")
            .set("province", "浙江")
            .set("City", " 杭州 ")
            .set("Area", "西湖区")
            .set("Adr", " 文三路 1号 ")
            .add();
        // The order's customer name differs from the customer's, and the receiver is a third
        // person, so a copied or saved name reveals its source. The three goods lines differ in
        // what was returned: nothing, one whole piece, and 0.4 of a piece.
        rows::order("T1")
            .number("JY-1")
            .customer("buyer")
            .customerName("旧名")
            .stage("确认订单")
            .receiver("王五")
            .total(100)
            .postage(10)
            .tradeValue(110)
            .tradeTime("2012-03-01 09:30:00")
            .line(rows::line("G1", 2).price(30))
            .line(rows::line("G2", 1).returned(1))
            .line(rows::line("G3", 4).returned(0.4))
            .add();
        // The entry for T2 must not appear in the log of T1, and the later entry of T1 has to come
        // first there.
        Db::exec(MainConnStr, "insert into zt_TradeLog (TradeID, Event) values "
                              "('T1', '登记订单'), ('T2', '别的'), ('T1', '审核')");
    }

    // The opener is shared by the whole program. Left installed, it would carry over into the next
    // test.
    void TearDown() override { Openers::tradeDetail().uninstall(); }

    static int logRows(const QString &event)
    {
        return Db::scalar(MainConnStr, "select count(*) from zt_TradeLog where Event = ?", {event})
            .toInt();
    }

    static std::unique_ptr<TForm_tradedetail> shown(const QString &tradeId,
                                                    const QString &stage = QString())
    {
        // Both settings are plain members, so they have to be set before the window is shown and
        // loads its order. The caller owns the window, which lets a test read result() and the
        // fields after it has closed.
        auto window = std::make_unique<TForm_tradedetail>();
        window->TradeID = tradeId;
        window->StageName = stage;
        activate(window.get());
        return window;
    }

    TestProgramFolder folder;
};

TEST_F(TradedetailTest, OpensFromTheTradeListOnADoubleClick)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // Registering the commands is what installs the opener that the trade list later calls.
    RegisterOrderRegistrationCommands(main);
    EXPECT_TRUE(Openers::tradeDetail().installed());

    TForm_ShowTradeList viewer;
    viewer.TradeListCustomerID = "buyer";
    viewer.show();
    bool seen = false;
    QString title, tradeNo;
    // Queued ahead of the double click, which returns only after the detail window has closed.
    onDetailWindow(
        [&](TForm_tradedetail &window) {
            title = window.windowTitle();
            tradeNo = edit(&window, field::tradeNo)->text();
            EXPECT_EQ(window.parentWidget(), &viewer);
            EXPECT_TRUE(window.BitBtn3->isEnabled());
            EXPECT_EQ(window.ViewOnly, 0);
        },
        &seen);
    const QRect cell = viewer.DBGrid1->visualRect(viewer.DBGrid1->model()->index(0, 0));
    QTest::mouseDClick(viewer.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, "订单明细");
    EXPECT_EQ(tradeNo, "JY-1");
}

// How the openers of the program leave the two buttons.
TEST_F(TradedetailTest, OpenerSettingsShapeTheButtons)
{
    using State = Openers::DetailButton::State;
    // An empty caption leaves the built-in one in place. A hidden button is expected to be
    // disabled as well, which hiding a Qt widget does not do by itself.
    const struct
    {
        const char *opener;
        State save;
        State cancel;
        const char *cancelCaption;
        bool saveEnabled, saveVisible, cancelEnabled, cancelVisible;
    } cases[] = {
        {"trade list", State::AsBuilt, State::AsBuilt, "", true, true, true, true},
        {"customer management", State::Hidden, State::Hidden, "", false, false, false, false},
        {"search, finished", State::Disabled, State::AsBuilt, "关闭[&C]", false, true, true, true},
        {"search, open", State::Enabled, State::Enabled, "", true, true, true, true},
    };
    Openers::tradeDetail().install(&OpenTradeDetail);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        Openers::TradeDetailRequest request;
        request.tradeId = "T1";
        request.saveButton.state = c.save;
        request.cancelButton.state = c.cancel;
        request.cancelButton.caption = QString::fromUtf8(c.cancelCaption);
        bool seen = false;
        onDetailWindow(
            [&](TForm_tradedetail &window) {
                EXPECT_EQ(window.BitBtn3->isEnabled(), c.saveEnabled);
                EXPECT_EQ(window.BitBtn3->isVisible(), c.saveVisible);
                EXPECT_EQ(window.BitBtn2->isEnabled(), c.cancelEnabled);
                EXPECT_EQ(window.BitBtn2->isVisible(), c.cancelVisible);
                EXPECT_EQ(window.BitBtn2->text(), *c.cancelCaption
                                                      ? QString::fromUtf8(c.cancelCaption)
                                                      : QStringLiteral("取消[&C]"));
            },
            &seen);
        // Blocks until the queued check has run and the window is closed again, so each case
        // starts without a window left over.
        Openers::tradeDetail().open(nullptr, request);
        EXPECT_TRUE(seen);
    }
    // Opening and closing the window in these four ways leaves no log entry, since nothing was
    // saved.
    EXPECT_EQ(logRows("修改订单"), 0);
}

// As the order search opens a finished order: nothing can be saved and Enter never reaches the
// buttons; what was typed is lost when the window closes.
TEST_F(TradedetailTest, FinishedOrderFromTheSearchIsForReading)
{
    Openers::tradeDetail().install(&OpenTradeDetail);
    Openers::TradeDetailRequest request;
    request.tradeId = "T1";
    request.viewOnly = true;
    request.saveButton.state = Openers::DetailButton::State::Disabled;
    request.cancelButton.caption = "关闭[&C]";
    bool seen = false;
    onDetailWindow(
        [](TForm_tradedetail &window) {
            EXPECT_EQ(window.ViewOnly, 1);
            EXPECT_EQ(window.BitBtn2->text(), "关闭[&C]");
            QLineEdit *sndTime = edit(&window, field::sndTime);
            sndTime->setFocus();
            QTest::keyClick(sndTime, Qt::Key_Return);
            // In a normal window Enter leads from the shipping date to the Save button. Here the
            // focus has to stay in the field.
            EXPECT_EQ(window.focusWidget(), sndTime);
            typeInto(edit(&window, field::needs), "加急");
            // Moving to this field also commits the one before it, so the held order has the new
            // text although it can never be saved.
            typeInto(edit(&window, field::sTradeNo), "S9");
            EXPECT_EQ(window.heldOrder().CustomerNeeds, "加急");
        },
        &seen);
    const QSqlRecord before = rows::record("zt_Trade", "ID", "T1");
    Openers::tradeDetail().open(nullptr, request);
    EXPECT_TRUE(seen);
    // Whole records are compared, so a write to any column of the order would show.
    EXPECT_EQ(rows::record("zt_Trade", "ID", "T1"), before);
    EXPECT_EQ(logRows("修改订单"), 0);
}

TEST_F(TradedetailTest, SaveTakesTheCustomersNameOnlyOnceItsTabWasShown)
{
    // The order's customer name is replaced by the customer's trimmed name once the customer tab
    // has been opened, even with nothing edited there. A typed nickname is trimmed and stored as
    // the order's CustomerID, while the customer's own key stays as it was.
    const struct
    {
        bool showCustomerTab;
        const char *typedNickname; // nullptr: left alone
        const char *customerName;
        const char *customerId;
    } cases[] = {
        {false, nullptr, "旧名", "buyer"},
        {true, nullptr, "李四", "buyer"},
        {true, "  buyer9  ", "李四", "buyer9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customerName);
        // Earlier cases have changed both columns, and the customer can be found only while
        // CustomerID names an existing one.
        Db::exec(MainConnStr,
                 "update zt_Trade set CustomerName = '旧名', CustomerID = 'buyer' where ID = 'T1'");
        auto window = shown("T1");
        if (c.showCustomerTab) {
            window->PageControl1->setCurrentIndex(1);
            // The box shows the name with its stored blanks; trimming happens when the name goes
            // to the order.
            EXPECT_EQ(edit(window.get(), field::name)->text(), " 李四 ");
        }
        if (c.typedNickname)
            typeInto(edit(window.get(), field::nickname), QString::fromUtf8(c.typedNickname));
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_EQ(rows::orderValue("T1", "CustomerName").toString(),
                  QString::fromUtf8(c.customerName));
        EXPECT_EQ(rows::orderValue("T1", "CustomerID").toString(), QString::fromUtf8(c.customerId));
        EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", 1, "customerID").toString(), "buyer");
    }
    // One entry for each save, including the first case, where nothing was edited.
    EXPECT_EQ(logRows("修改订单"), 3);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(TradedetailTest, AFailedSaveKeepsTheWindowOpenWithItsChanges)
{
    // The trigger turns every update of the order into an error whose text can be recognised in
    // the message shown to the user.
    Db::exec(MainConnStr, "create trigger refuse before update on zt_Trade begin "
                          "select raise(abort, 'order row locked'); end");
    auto window = shown("T1");
    typeInto(edit(window.get(), field::needs), "加急");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("order row locked"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->heldOrder().CustomerNeeds, "加急");
    EXPECT_EQ(logRows("修改订单"), 0);

    Db::exec(MainConnStr, "drop trigger refuse");
    // The second click saves without any retyping, which proves that the failed attempt left the
    // held changes and the window usable.
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rows::orderValue("T1", "CustomerNeeds").toString(), "加急");
    EXPECT_EQ(logRows("修改订单"), 1);
}

TEST_F(TradedetailTest, CancelOrTheCloseBoxWritesNothing)
{
    const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    // Edits are made on three tabs first, so that typing, copying and the memo each have something
    // to lose. Cancel and the close box must drop them alike and both report Rejected.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        auto window = shown("T1");
        typeInto(edit(window.get(), field::goodsAmount), "99");
        // Leaving the field commits its text to the held order. The comparison at the end
        // therefore shows that held values are discarded too, not merely text still in a box.
        edit(window.get(), field::needs)->setFocus();
        window->PageControl1->setCurrentIndex(1);
        typeInto(edit(window.get(), field::name), "新名");
        child<QToolButton>(window.get(), "SpeedButton3")->click();
        window->PageControl1->setCurrentIndex(2);
        typeText(child(window.get(), "DBMemo1"), "备注");
        if (closeBox)
            window->close();
        else
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
    EXPECT_EQ(rows::record("zt_Trade", "ID", "T1"), order);
    EXPECT_EQ(rows::record("zt_Customer", "customerID", "buyer"), customer);
    EXPECT_EQ(logRows("修改订单"), 0);
}

TEST_F(TradedetailTest, GoodsLinesWalkWithTheWheelAndShowReturnsInRed)
{
    auto window = shown("T1");
    RecordGrid *grid = window->DBGrid1;
    ASSERT_EQ(grid->records()->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 0);
    // A delta of 120 is one notch of a common mouse wheel. Each notch has to move the current row
    // by one instead of scrolling the view.
    auto turn = [grid](int delta) {
        const QPointF at(5, 5);
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    };
    turn(-120); // towards the user
    EXPECT_EQ(grid->currentRow(), 1);
    turn(-120);
    EXPECT_EQ(grid->currentRow(), 2);
    turn(120);
    EXPECT_EQ(grid->currentRow(), 1);

    // An invalid colour means that the line keeps the grid's normal text colour.
    EXPECT_FALSE(window->goodsLineTextColor(0).isValid());
    EXPECT_EQ(window->goodsLineTextColor(1), QColor(Qt::red));
    EXPECT_FALSE(window->goodsLineTextColor(2).isValid()); // 0.4 is no whole returned piece
    EXPECT_EQ(grid->model()->index(0, 7).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xC0, 0xC0, 0xC0));
}

// A line's price up to 9999.99 and its amount up to 99999.99 show whole in their columns.
TEST_F(TradedetailTest, GoodsLinesShowTheirPriceAndAmountWhole)
{
    // The total is set on its own and is not the product of the other figures. Each column simply
    // gets the widest value it must be able to show.
    rows::order("T9")
        .line(rows::line("G1", 9999).price(9999.99).discount(0.95).total(99999.99))
        .add();
    auto window = shown("T9");
    RecordGrid *grid = window->DBGrid1;
    ASSERT_EQ(grid->records()->rowCount(), 1);
    const struct
    {
        QString title;
        QString shown;
    } cases[] = {{"单价", "9999.99"}, {"数量", "9999"}, {"折扣", "0.95"}, {"合计", "99999.99"}};
    // Columns are found by their heading, so the test keeps working when they are rearranged. The
    // result is -1 if no heading matches.
    const auto columnTitled = [grid](const QString &title) {
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->model()->headerData(column, Qt::Horizontal).toString() == title)
                return column;
        return -1;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const int column = columnTitled(c.title);
        ASSERT_GE(column, 0);
        // Only cells inside the viewport are painted, so the column must be in view before its
        // text can be collected.
        grid->scrollTo(grid->model()->index(0, column));
        // Compares what was really painted within the cell, where a shortened or clipped text
        // would differ from the model's value.
        EXPECT_EQ(testkit::TextIn(testkit::TextsPaintedBy(grid->viewport()),
                                  grid->visualRect(grid->model()->index(0, column))),
                  c.shown);
    }
}

TEST_F(TradedetailTest, CopyButtonsMoveTrimmedValuesIntoTheHeldRows)
{
    auto window = shown("T1");
    // The first button copies the receiver's data into the customer, the second copies the
    // customer's data into the receiver.
    auto *copyDown = child<QToolButton>(window.get(), "SpeedButton1");
    auto *copyUp = child<QToolButton>(window.get(), "SpeedButton3");
    // Without the customer read, copying down has nowhere to go.
    copyDown->click();
    EXPECT_EQ(window->heldCustomer().Name, "");

    // Showing this tab reads the customer, and from here on both directions have a source and a
    // target.
    window->PageControl1->setCurrentIndex(1);
    copyUp->click();
    EXPECT_EQ(edit(window.get(), field::receiver)->text(), "李四");
    EXPECT_EQ(window->heldOrder().SndTo, "李四");
    EXPECT_EQ(window->heldOrder().phone, "0571-1");
    EXPECT_EQ(window->heldOrder().City, "杭州");
    EXPECT_EQ(window->heldOrder().Adr, "文三路 1号");
    EXPECT_EQ(child<OrderPickBox>(window.get(), field::receiverCity)->text(), "杭州");
    // Copying changes the held order and the boxes; the table keeps its old receiver until the
    // save.
    EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "王五");

    // The blanks are typed on purpose. The order later stores them as typed, while the value
    // copied into the customer is trimmed.
    typeInto(edit(window.get(), field::receiver), "  赵六 ");
    // click() does not move the focus, so the copy has to pick up a receiver whose box has not
    // been left yet.
    copyDown->click();
    EXPECT_EQ(window->heldCustomer().Name, "赵六");
    EXPECT_EQ(edit(window.get(), field::name)->text(), "赵六");
    EXPECT_EQ(child<OrderPickBox>(window.get(), field::customerCity)->text(), "杭州");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Name").toString(), " 李四 ");

    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "  赵六 ");
    EXPECT_EQ(rows::orderValue("T1", "CustomerName").toString(), "赵六");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Name").toString(), "赵六");
    // The address went up to the order trimmed and came back down, so the customer's stored copy
    // has lost its outer blanks as well.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Adr").toString(), "文三路 1号");
}

TEST_F(TradedetailTest, AmountDueFollowsGoodsAndPostageWhenLeft)
{
    auto window = shown("T1");
    QLineEdit *goods = edit(window.get(), field::goodsAmount);
    QLineEdit *postage = edit(window.get(), field::postage);
    QLineEdit *due = edit(window.get(), field::tradeValue);
    // This amount is overwritten as soon as the goods or postage box is left: 100 + 12.5 gives
    // 112.5.
    typeInto(due, "120");
    typeInto(goods, "100");
    typeInto(postage, "12.5");
    due->setFocus();
    EXPECT_EQ(due->text(), "112.5");
    EXPECT_EQ(window->heldOrder().TradeValue, "112.5");
    // Leaving unchanged recomputes too; a later typed value stays.
    typeInto(due, "120");
    goods->setFocus();
    edit(window.get(), field::needs)->setFocus();
    EXPECT_EQ(due->text(), "112.5");
    // Leaving the amount due itself triggers no calculation, so a figure typed there last is kept.
    typeInto(due, "120");
    edit(window.get(), field::needs)->setFocus();

    // One side without a number: a message, and 合计应收 keeps its value.
    typeInto(postage, "");
    due->setFocus();
    EXPECT_EQ(folder.dialogs().lastText(), "“”不是有效的数值");
    EXPECT_EQ(due->text(), "120");

    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "TradeValue").toDouble(), 120);
    EXPECT_TRUE(rows::orderValue("T1", "PostFee").isNull());
}

// A downloaded order owes its goods and postage less the platform's discount (465.4 + 8 - 5):
// leaving 应收货款 or 应收邮资 makes 合计应收 again with the discount still in it.
TEST_F(TradedetailTest, AmountDueKeepsThePlatformDiscount)
{
    // The goods amount plus postage would be 473.4, so a sum that forgets the discount of 5 is
    // told apart from the stored 468.4 at once.
    rows::order("D")
        .customer("buyer")
        .total(465.4)
        .postage(8)
        .set("favourableMoney", 5)
        .tradeValue(468.4)
        .add();
    // The order is inserted once, so each case opens what the previous one saved. With a postage
    // of 10 the due is 465.4 + 10 - 5 = 470.4; going on from there with 0 it is 460.4, which shows
    // that the discount is neither lost nor taken twice.
    const struct
    {
        const char *postage; // typed into 应收邮资, or left as it is
        const char *due;
    } cases[] = {{nullptr, "468.4"}, {"10", "470.4"}, {"0", "460.4"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.due);
        auto window = shown("D");
        QLineEdit *goods = edit(window.get(), field::goodsAmount);
        QLineEdit *postage = edit(window.get(), field::postage);
        QLineEdit *due = edit(window.get(), field::tradeValue);
        // Passing through both boxes runs the calculation for each, even where nothing is typed.
        goods->setFocus();
        postage->setFocus();
        if (c.postage)
            typeInto(postage, c.postage);
        due->setFocus();
        EXPECT_EQ(due->text(), c.due);
        // Recomputing the same amount must not mark the order as changed; only the typed postage
        // may do so.
        EXPECT_EQ(window->hasChanges(), c.postage != nullptr);
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(rows::orderValue("D", "TradeValue").toString(), c.due);
        EXPECT_DOUBLE_EQ(rows::orderValue("D", "favourableMoney").toDouble(), 5);
    }
}

// The largest amounts are shown whole; an amount whose sum with the other no stored value
// keeps is refused naming its box, which takes its value back, and 合计应收 stays as it was.
TEST_F(TradedetailTest, AmountsOfTheLargestOrdersAreShownWholeAndTheirSumKept)
{
    // Doubles just below 1e14 lie 1/64 apart. Quarters and halves are exact there, so .25 + .5 =
    // .75 holds, but a sum ending in .26 has no exact value.
    rows::order("T8")
        .customer("buyer")
        .total(99999999999999.25)
        .postage(0.5)
        .tradeValue(99999999999999.75)
        .add();
    auto window = shown("T8");
    QLineEdit *goods = edit(window.get(), field::goodsAmount);
    QLineEdit *postage = edit(window.get(), field::postage);
    QLineEdit *due = edit(window.get(), field::tradeValue);
    EXPECT_EQ(goods->text(), "99999999999999.25");
    EXPECT_EQ(due->text(), "99999999999999.75");

    typeInto(postage, "0.01");
    due->setFocus();
    EXPECT_EQ(folder.dialogs().lastText(),
              "由应收邮资算出的合计应收（99999999999999.26）位数太多，无法准确记下！");
    EXPECT_EQ(postage->text(), "0.5");
    EXPECT_EQ(due->text(), "99999999999999.75");
    // 99999999999999.25 + 0.75 is exactly 100000000000000, so this postage is accepted although
    // the sum has one digit more.
    typeInto(postage, "0.75");
    due->setFocus();
    EXPECT_EQ(due->text(), "100000000000000");

    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // Printing with two fixed decimals shows the figure in full; the default number format could
    // shorten it or use an exponent.
    EXPECT_EQ(QString::number(rows::orderValue("T8", "Total").toDouble(), 'f', 2),
              "99999999999999.25");
    EXPECT_EQ(QString::number(rows::orderValue("T8", "TradeValue").toDouble(), 'f', 2),
              "100000000000000.00");
}

TEST_F(TradedetailTest, RefusedTextIsShownAndTheFieldKeepsItsValue)
{
    // The trade date must be a date, while the settlement date also takes free text such as 下周.
    // For a refused value the saved column is expected to hold what it held before.
    const struct
    {
        const char *field;
        const char *typed;
        const char *message; // empty: taken
        const char *column;
        const char *saved;
    } cases[] = {
        {field::otherFee, "abc", "“abc”不是有效的数值", "otherFee", "0"},
        {field::tradeTime, "明天", "“明天”不是有效的日期时间", "TradeTime", "2012-03-01 09:30:00"},
        {field::weight2, "1.5", "", "weight2", "1.5"},
        {field::rcvTime, "下周", "", "RcvTime", "下周"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // The recorded dialogs add up over the cases, and the check below wants exactly one
        // message for the current field.
        folder.dialogs().clear();
        auto window = shown("T1");
        QLineEdit *box = edit(window.get(), c.field);
        const QString before = box->text();
        typeInto(box, QString::fromUtf8(c.typed));
        // Moving the focus on is what makes the window examine the typed text.
        edit(window.get(), field::rcvId)->setFocus();
        if (*c.message) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(box->text(), before);
        } else {
            EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        }
        // The refused text has already been replaced by the old value, so the save goes through
        // instead of stopping at it again.
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(rows::orderValue("T1", c.column).toString(), QString::fromUtf8(c.saved));
    }
}

// The save takes a field still being typed in, and refuses it as leaving it would.
TEST_F(TradedetailTest, SaveRefusesABadValueStillInItsField)
{
    auto window = shown("T1");
    QLineEdit *box = edit(window.get(), field::received);
    // setText emits no textEdited signal and leaves isModified() false, so the refusal cannot
    // depend on either of them. The window has to look at the text itself.
    box->setText("x1");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "“x1”不是有效的数值");
    EXPECT_TRUE(window->isVisible());
    // The refused text gives way to the stored value and the save stops there, with no log entry.
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(logRows("修改订单"), 0);
}

TEST_F(TradedetailTest, ShippingStageKeepsTheSettlement)
{
    // In the stage 发货出库 the amount received and the charge type are locked, while the fields
    // listed further down stay editable. The empty stage runs through the same checks as the
    // counterpart.
    for (const char *stage : {"", "发货出库"}) {
        SCOPED_TRACE(stage);
        const bool shipping = *stage;
        auto window = shown("T1", QString::fromUtf8(stage));
        EXPECT_TRUE(edit(window.get(), field::tradeNo)->isReadOnly());
        EXPECT_EQ(edit(window.get(), field::received)->isReadOnly(), shipping);
        auto *chargeType = child<OrderPickBox>(window.get(), field::chargeType);
        EXPECT_EQ(chargeType->isReadOnly(), shipping);
        EXPECT_EQ(chargeType->isEnabled(), !shipping);
        for (const char *name : {field::tradeTime, field::sTradeNo, field::needs,
                                 field::goodsAmount, field::tradeValue, field::otherFee,
                                 field::rcvTime, field::rcvId, field::sndTime, field::weight2}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(edit(window.get(), name)->isReadOnly());
        }
        EXPECT_FALSE(edit(window.get(), field::receiver)->isReadOnly());
        QLineEdit *rcvTime = edit(window.get(), field::rcvTime);
        rcvTime->setFocus();
        QTest::keyClick(rcvTime, Qt::Key_Return);
        // Enter normally goes from the settlement date to the charge type. While shipping, that
        // box is disabled and cannot take the focus, so it stays where it was.
        EXPECT_EQ(window->focusWidget(), shipping ? static_cast<QWidget *>(rcvTime) : chargeType);
    }
}

TEST_F(TradedetailTest, EnterMovesAlongTheFields)
{
    // The chain is not bound to one kind of data: on the customer tab it runs from the customer's
    // address on to the receiver. The last field of each tab tried here leads to Save.
    const struct
    {
        int page;
        const char *from;
        const char *to;
    } cases[] = {
        {0, field::needs, field::goodsAmount}, {0, field::tradeValue, field::received},
        {0, field::received, field::rcvTime},  {0, field::chargeType, field::rcvId},
        {0, field::weight2, field::otherFee},  {0, field::sndTime, "BitBtn3"},
        {0, field::sTradeNo, field::sTradeNo}, // not in the chain
        {1, field::nickname, field::name},     {1, field::customerAdr, field::receiver},
        {1, field::impression, "BitBtn3"},
    };
    auto window = shown("T1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // A widget on a hidden tab cannot take the focus, so the page has to be in front before
        // the key is sent.
        window->PageControl1->setCurrentIndex(c.page);
        QWidget *from = child(window.get(), c.from);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(window->focusWidget(), child(window.get(), c.to));
    }
    // Enter on the focused 保存[&S] saves.
    QTest::keyClick(window->BitBtn3, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    // Walking through the fields changed nothing, yet the save still leaves its one log entry.
    EXPECT_EQ(logRows("修改订单"), 1);

    // View only: the buttons are never reached, enabled or not.
    auto viewOnly = std::make_unique<TForm_tradedetail>();
    viewOnly->TradeID = "T1";
    viewOnly->ViewOnly = 1;
    activate(viewOnly.get());
    QWidget *sndTime = child(viewOnly.get(), field::sndTime);
    // The same field led to the Save button in the table above, so a focus that stays put is due
    // to ViewOnly alone.
    sndTime->setFocus();
    QTest::keyClick(sndTime, Qt::Key_Return);
    EXPECT_EQ(viewOnly->focusWidget(), sndTime);
}

TEST_F(TradedetailTest, LogIsReadWhenItsTabFirstShowsNewestFirst)
{
    auto window = shown("T1");
    // The grid has no rows until its tab is shown, so opening an order does not yet read the log.
    EXPECT_TRUE(window->DBGrid2->isEmpty());
    window->PageControl1->setCurrentIndex(3);
    // SetUp inserted three entries, two of them for T1.
    ASSERT_EQ(window->DBGrid2->records()->rowCount(), 2);
    EXPECT_EQ(window->DBGrid2->records()->text(0, "Event"), "审核");
    EXPECT_EQ(window->DBGrid2->records()->text(1, "Event"), "登记订单");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);

    // A new window has to read the log afresh. The save just made adds a third entry, which comes
    // out on top.
    auto again = shown("T1");
    again->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(again->DBGrid2->records()->text(0, "Event"), "修改订单");
    EXPECT_EQ(again->DBGrid2->records()->rowCount(), 3);
}

TEST_F(TradedetailTest, AnOrderThatIsGoneShowsEmptyAndSavesNothing)
{
    // This order exists but its customer does not, as opposed to T9, which is missing altogether.
    rows::order("T2").customer("nobody").add();
    auto missing = shown("T9");
    EXPECT_EQ(edit(missing.get(), field::tradeNo)->text(), "");
    EXPECT_TRUE(missing->DBGrid1->isEmpty());
    typeInto(edit(missing.get(), field::needs), "x");
    // Save closes the window as usual even though there is no order to write. The log still holds
    // just the three entries from SetUp.
    QTest::mouseClick(missing->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(missing->isVisible());
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 3);

    // An order whose customer has no record: the customer group stays empty and takes nothing.
    auto orphan = shown("T2");
    orphan->PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(orphan->loadedCustomer());
    // The name belongs to the missing customer record and is locked. The nickname is a column of
    // the order, so it stays editable and can be pointed at another customer.
    EXPECT_TRUE(edit(orphan.get(), field::name)->isReadOnly());
    EXPECT_FALSE(edit(orphan.get(), field::nickname)->isReadOnly());
}

TEST_F(TradedetailTest, HiddenCodeButtonOpensTheOrderText)
{
    auto window = shown("T1");
    // isVisibleTo asks whether the button is hidden in its own right, whatever the state of the
    // window or tab around it.
    EXPECT_FALSE(child(window.get(), "BitBtn1")->isVisibleTo(window.get()));
    EXPECT_FALSE(child(window.get(), "BitBtn4")->isVisibleTo(window.get()));
    QString shownId;
    // Queued first because the handler called below does not return until the text window closes.
    // The ID is noted only if the right kind of window came up, but any modal window is closed so
    // the test cannot hang.
    QTimer::singleShot(0, [&shownId] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *code = qobject_cast<TForm_tradeCode *>(modal))
            shownId = code->TradeID;
        if (modal)
            modal->close();
    });
    // The handler is called directly, since a hidden button cannot be reached with the mouse.
    window->BitBtn1Click();
    EXPECT_EQ(shownId, "T1");
}


// The dates with their times show whole in the program's font.
TEST_F(TradedetailTest, DatesWithTheirTimesAreNotCut)
{
    auto window = shown("T1");
    for (const char *name : {field::tradeTime, "DBEdit6"}) {
        QLineEdit *date = edit(window.get(), name);
        // Set only to measure a full date with its time, 19 characters, against the width of the
        // box; nothing is saved.
        date->setText("2026-12-13 23:59:59");
        EXPECT_TRUE(LineEditShowsWhole(date, date->text())) << name;
    }
}

} // namespace

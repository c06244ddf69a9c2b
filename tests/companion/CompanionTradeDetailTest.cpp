/*
 * Drives the companion's order detail window and its order list against a small database, mostly
 * with real key presses and mouse clicks. The fixture stores one customer with order T1; a test
 * opens the window either directly through shown, or modally through OpenCompanionTradeDetail with
 * a check registered beforehand. The tests then change fields, close or save, and compare the
 * stored rows, the log entries and the dialogs shown. The list tests add a second order and follow
 * the selection from the list to its tabs and into the detail window. The password answer and the
 * installed opener live outside the windows, so the fixture resets both.
 */
#include "catalogue/ShowTradeList.h"
#include "companion/CompanionProfiles.h"
#include "companion/CompanionTradeDetail.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/Tradedetail.h"
#include "platform/db/Database.h"
#include "shell/LoginPassword.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Throws when no child has that name, so a renamed widget fails the test with its name in the
// message and does not crash on a null pointer. Without a template argument any widget with that
// name is found.
template <typename T = QWidget> T *child(const QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        throw std::logic_error(name.toStdString());
    return found;
}

// Takes a plain character name so that the tables of names below can be used directly.
OrderPickBox *box(const QWidget *window, const char *name)
{
    return child<OrderPickBox>(window, QString::fromLatin1(name));
}

// Key clicks and focus checks depend on an active window, so the window is shown, made active and
// waited for. The result of the wait is dropped; a window that never became active shows up in the
// checks that follow.
void activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// Replaces the text of a line box as the user does.
void typeInto(QLineEdit *edit, const QString &text)
{
    // The old text is removed with a key press and the new one typed, so the window sees edits by
    // the user and not a call of setText. With an empty text only the deletion takes place.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    testkit::typeText(edit, text);
}

// Runs `check` on the order detail window the next modal run shows, made the active window.
void onDetailWindow(std::function<void(TForm_tradedetail &)> check, bool *seen)
{
    // The check is copied into the callback because it runs later, when the dialog opens. The
    // caller has to test the flag afterwards: if no window was shown, the check never ran.
    testkit::onNextDialog<TForm_tradedetail>([check, seen](TForm_tradedetail &window) {
        *seen = true;
        activate(&window);
        check(window);
    });
}

class CompanionTradeDetailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The answer to the password question is remembered for the whole run, so it is cleared
        // before and after each test.
        ResetCompanionTradeDetailLogin();
        rows::customer("buyer").name("李四").tel("0571-1").set("Country", "中国").add();
        // The amounts fit together: goods 100 plus postage 10 make the 110 due. Receiver and
        // customer differ, with phone 139 against 0571-1, so copying one to the other is a real
        // change.
        rows::order("T1")
            .number("JY-1")
            .customer("buyer")
            .stage("确认订单")
            .receiver("王五")
            .phone("139")
            .total(100)
            .postage(10)
            .tradeValue(110)
            .line(rows::line("G1", 2).price(30))
            .add();
        // One province with one city and one area, enough to tell a filled address list from an
        // empty one.
        rows::province("33", "浙江").city("3301", "杭州", {"西湖区"}).add();
    }

    void TearDown() override
    {
        Openers::tradeDetail().uninstall();
        ResetCompanionTradeDetailLogin();
    }

    // Opens the window without a modal loop, so the test keeps control and can act on it step by
    // step. The caller owns the window, and it goes when the pointer does.
    static std::unique_ptr<TForm_tradedetail> shown(const QString &tradeId)
    {
        auto window = std::make_unique<TForm_tradedetail>(nullptr, CompanionTradeDetailProfile());
        window->TradeID = tradeId;
        activate(window.get());
        return window;
    }

    // Counts only questions; plain messages and text inputs are also recorded in the same list but
    // do not matter here.
    int questions()
    {
        int count = 0;
        for (const ScriptedDialogs::Shown &each : folder.dialogs().shown())
            count += each.kind == ScriptedDialogs::Kind::Ask ? 1 : 0;
        return count;
    }

    // Joins all columns of the order and of its customer as text, so that a change to any of them
    // shows in one comparison. NULL and an empty text look the same in it.
    static QStringList orderSnapshot()
    {
        const QSqlRecord row = rows::record("zt_Trade", "ID", "T1");
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values.append(row.value(i).toString());
        const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
        for (int i = 0; i < customer.count(); ++i)
            values.append(customer.value(i).toString());
        return values;
    }

    TestProgramFolder folder;
};

// The stage must make no difference to what can be edited: the same expectations hold for a
// confirmed, a finished and a shipped order.
TEST_F(CompanionTradeDetailTest, EveryStageGetsTheSameFieldRule)
{
    for (const char *stage : {"确认订单", "交易完成", "发货出库"}) {
        SCOPED_TRACE(stage);
        Db::exec(MainConnStr, "update zt_Trade set TradeStatus = ? where ID = 'T1'",
                 {QString::fromUtf8(stage)});
        auto window = shown("T1");
        // The stage is given to the window as well as to the database, and FormShow is run once
        // more so that the rules are applied with it.
        window->StageName = QString::fromUtf8(stage);
        window->FormShow();
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            // The line box inside a pick box belongs to that pick box, which is checked as a whole
            // in the next loop.
            if (qobject_cast<OrderPickBox *>(edit->parentWidget()))
                continue;
            // Only DBEdit1 is read-only; the comparison works both ways, so a second locked box
            // fails as well as an unlocked DBEdit1.
            EXPECT_EQ(edit->isReadOnly(), edit->objectName() == "DBEdit1")
                << edit->objectName().toStdString();
        }
        for (OrderPickBox *pick : window->findChildren<OrderPickBox *>())
            EXPECT_FALSE(pick->isReadOnly()) << pick->objectName().toStdString();
        // The whole form on a 1366x768 screen.
        EXPECT_LE(window->frameGeometry().width(), 1366);
        EXPECT_LE(window->frameGeometry().height(), 740);
        // The first three flags are disabled and the flags 4 to 8 can be ticked.
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(child<QCheckBox>(window.get(), QStringLiteral("DBCheckBox%1").arg(i))
                          ->isEnabled(),
                      i > 3)
                << i;
    }
}

// Each list is loaded by fill, as opening it would do. The checks depend on when that happens,
// since a list that already has entries is not always loaded again.
TEST_F(CompanionTradeDetailTest, ListsOfCountriesProvincesAccountsAndCurrencies)
{
    Db::exec(MainConnStr, "insert into zt_P_Country (Country) values ('中国'), ('日本')");
    Db::exec(MainConnStr, "insert into zt_currency (currency) values ('RMB'), ('USD')");
    auto window = shown("T1");
    OrderPickBox *country = box(window.get(), "suiDBComboBox12");
    country->fill();
    // The country list does not remove duplicates: 中国 appears twice although the table holds it
    // once.
    EXPECT_EQ(country->items(), QStringList({"中国", "中国", "日本"}));
    box(window.get(), "suiDBComboBox11")->fill();
    EXPECT_EQ(box(window.get(), "suiDBComboBox11")->items(), QStringList({"RMB", "USD"}));

    // Accounts: nothing, not even the pre-deposit, while the table is empty.
    OrderPickBox *account = box(window.get(), "suiDBComboBox3");
    account->fill();
    EXPECT_TRUE(account->items().isEmpty());
    Db::exec(MainConnStr, "insert into zt_Accounts (Name) values ('A'), ('B')");
    // Filling a list that came out empty reads the table again. The pre-deposit entry is added
    // after the table's accounts, and only when there is at least one.
    account->fill();
    EXPECT_EQ(account->items(), QStringList({"A", "B", "客户预存款"}));

    // Each case sets a country, fills the province list, changes the country and fills again; the
    // flag tells whether provinces are there at the end. For the first case the list is loaded
    // while the country is empty and stays after 日本 is set. For the third it is empty both times.
    const struct
    {
        const char *countryBefore;
        const char *countryAfter;
        bool domestic;
    } cases[] = {
        {"", "日本", true},    // filled while empty, kept after the country changes
        {"中国", "", true},
        {"日本", "日本", false}, // foreign: empty
        {"日本", "", true},    // filled once the country is emptied
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.countryBefore);
        auto each = shown("T1");
        // The two pairs are the address of the receiver and that of the customer, which must
        // follow the same rule independently of each other.
        for (const auto &[countryName, provinceName] :
             {std::pair{"suiDBComboBox12", "suiDBComboBox13"},
              std::pair{"suiDBComboBox16", "suiDBComboBox17"}}) {
            OrderPickBox *countryBox = box(each.get(), countryName);
            OrderPickBox *provinceBox = box(each.get(), provinceName);
            countryBox->setText(QString::fromUtf8(c.countryBefore));
            provinceBox->fill();
            countryBox->setText(QString::fromUtf8(c.countryAfter));
            provinceBox->fill();
            EXPECT_EQ(provinceBox->items().contains("浙江"), c.domestic) << provinceName;
            EXPECT_EQ(provinceBox->items().isEmpty(), !c.domestic) << provinceName;
        }
    }

    // A province typed by hand that the address tables do not know: no cities, no areas.
    box(window.get(), "suiDBComboBox12")->setText("日本");
    box(window.get(), "suiDBComboBox13")->setText("Tokyo");
    box(window.get(), "suiDBComboBox14")->setText("Shinjuku");
    for (const char *name : {"suiDBComboBox13", "suiDBComboBox14", "suiDBComboBox15"}) {
        box(window.get(), name)->fill();
        EXPECT_TRUE(box(window.get(), name)->items().isEmpty()) << name;
    }
}

// 关闭[&C] asks exactly when a value the window saves differs from the stored one: after a
// change of any saved field, whoever made it, and never after filling a list or putting back
// what was there. Cancel stores nothing.
TEST_F(CompanionTradeDetailTest, CloseAsksExactlyWhenASavedValueChanged)
{
    // These rows give the country, currency, account and shop lists entries that the cases below
    // can enter by hand.
    Db::exec(MainConnStr, "insert into zt_P_Country (Country) values ('日本')");
    Db::exec(MainConnStr, "insert into zt_currency (currency) values ('RMB'), ('USD')");
    Db::exec(MainConnStr, "insert into zt_Accounts (Name) values ('A'), ('B')");
    Db::exec(MainConnStr, "insert into zt_Shop (Name) values ('别店')");

    using Change = std::function<void(TForm_tradedetail &)>;
    // Builds a change that types a text into the named box on the given page. The page is brought
    // to the front first, because a widget on a hidden page cannot take the focus.
    const auto typed = [](const char *name, const char *text, int page = 0) -> Change {
        return [=](TForm_tradedetail &w) {
            w.PageControl1->setCurrentIndex(page);
            // The name may belong to a plain line box or to a pick box, in which case the text
            // goes into the line box within it. A name that fits neither ends this change with a
            // failure.
            QLineEdit *edit = w.findChild<QLineEdit *>(QString::fromLatin1(name));
            if (auto *pick = w.findChild<OrderPickBox *>(QString::fromLatin1(name)))
                edit = pick->lineEdit();
            ASSERT_TRUE(edit) << name;
            typeInto(edit, QString::fromUtf8(text));
        };
    };
    // Uses click and not setChecked, so the signals of a user's click are sent.
    const auto ticked = [](const char *name) -> Change {
        return [=](TForm_tradedetail &w) { child<QCheckBox>(&w, QString::fromLatin1(name))->click(); };
    };
    // Every saved field has a row that changes it alone, so a field missing from the comparison
    // with the stored order is found by name. The rows at the end change nothing that would be
    // saved and must not lead to a question. A field added to the window needs a row here.
    const struct
    {
        const char *what;
        Change change;
        bool asks;
    } cases[] = {
        // Order and charges.
        {"成交日期", typed("DBEdit2", "2012-03-20 10:00:00"), true},
        {"原单号", typed("DBEdit3", "P9"), true},
        {"交易店铺", typed("suiDBComboBox2", "别店"), true},
        {"附加要求", typed("DBEdit4", "快"), true},
        {"关联套餐", typed("DBEdit5", "套餐"), true},
        {"应收货款", typed("suitempDBEdit5", "120"), true},
        {"应收邮资", typed("suitempDBEdit4", "12"), true},
        {"合计应收", typed("suitempDBEdit6", "132"), true},
        {"实际收款", typed("suitempDBEdit9", "99"), true},
        {"结算币种", typed("suiDBComboBox11", "USD"), true},
        {"结算日期", typed("suitempDBEdit8", "2012-03-21"), true},
        {"结算方式", typed("suiDBComboBox1", "现金收款"), true},
        {"收款帐户", typed("suiDBComboBox3", "A"), true},
        {"支付交易号", typed("suitempDBEdit10", "PAY1"), true},
        {"付款时间", typed("DBEdit6", "2012-03-20"), true},
        {"实际邮资", typed("suitempDBEdit11", "8"), true},
        {"其他费用", typed("suitempDBEdit7", "3"), true},
        {"货运单号", typed("suitempDBEdit13", "YT1"), true},
        {"发货方式", typed("suiDBComboBox4", "圆通"), true},
        {"发货日期", typed("suitempDBEdit12", "2012-03-22"), true},
        {"包装", typed("suiDBComboBox24", "纸箱"), true},
        {"货品重量", typed("suitempDBEdit14", "1.5"), true},
        {"包裹重量", typed("DBEdit7", "1.6"), true},
        {"退款金额", typed("suitempDBEdit15", "5"), true},
        {"确认到货", ticked("DBCheckBox4"), true},
        {"收到好评", ticked("DBCheckBox5"), true},
        {"做出好评", ticked("DBCheckBox6"), true},
        {"退货处理", ticked("DBCheckBox7"), true},
        {"交易纠纷", ticked("DBCheckBox8"), true},
        {"备注",
         [](TForm_tradedetail &w) {
             w.PageControl1->setCurrentIndex(2);
             auto *memo = child<QPlainTextEdit>(&w, "DBMemo1");
             memo->setFocus();
             // Chinese characters have no key code, so each is sent as an unknown key that carries
             // its text.
             for (const QChar c : QString("备注"))
                 QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c),
                                     Qt::NoModifier);
         },
         true},
        // The receiver.
        {"收货人", typed("DBEdit8", "赵六", 1), true},
        {"收货人电话", typed("DBEdit9", "138", 1), true},
        {"收货人国家", typed("suiDBComboBox12", "日本", 1), true},
        {"收货人省", typed("suiDBComboBox13", "浙江", 1), true},
        {"收货人市", typed("suiDBComboBox14", "杭州", 1), true},
        {"收货人区", typed("suiDBComboBox15", "西湖区", 1), true},
        {"收货人地址", typed("DBEdit11", "路1号", 1), true},
        {"收货人邮编", typed("DBEdit10", "310000", 1), true},
        // The customer.
        {"网名", typed("DBEdit12", "buyer2", 1), true},
        {"姓名", typed("DBEdit13", "李五", 1), true},
        {"类别", typed("suiDBComboBox5", "老客户", 1), true},
        {"客户电话", typed("DBEdit14", "0571-2", 1), true},
        {"客户国家", typed("suiDBComboBox16", "日本", 1), true},
        {"客户省", typed("suiDBComboBox17", "浙江", 1), true},
        {"客户市", typed("suiDBComboBox18", "杭州", 1), true},
        {"客户区", typed("suiDBComboBox19", "西湖区", 1), true},
        {"客户地址", typed("DBEdit16", "路2号", 1), true},
        {"客户邮编", typed("DBEdit15", "310001", 1), true},
        {"Email", typed("DBEdit17", "a@b.c", 1), true},
        {"QQ", typed("DBEdit18", "10001", 1), true},
        {"会员等级", typed("suiDBComboBox6", "金卡", 1), true},
        {"会员编号", typed("DBEdit19", "M1", 1), true},
        {"风格", typed("suiDBComboBox7", "未知", 1), true},
        {"购买力", typed("suiDBComboBox8", "强", 1), true},
        {"价格敏感", typed("suiDBComboBox9", "高", 1), true},
        {"客户印象", typed("suiDBComboBox10", "好", 1), true},
        {"copy to customer",
         [](TForm_tradedetail &w) {
             // The handler fills the customer's fields by program. The question must come for such
             // a change too, as the rule is about values and not about typing.
             w.PageControl1->setCurrentIndex(1);
             w.SpeedButton1Click();
         },
         true},
        {"copy to receiver",
         [](TForm_tradedetail &w) {
             // The opposite direction needs its own case, because it changes the order's fields
             // and leaves the customer's alone.
             w.PageControl1->setCurrentIndex(1);
             w.SpeedButton3Click();
         },
         true},
        // No change of a saved value.
        {"nothing", [](TForm_tradedetail &) {}, false},
        {"every page shown",
         [](TForm_tradedetail &w) {
             // Showing a page may set up its fields for the first time; that alone must not count
             // as a change. The last step returns to the first page.
             for (int page : {1, 2, 3, 0})
                 w.PageControl1->setCurrentIndex(page);
         },
         false},
        {"every list filled",
         [](TForm_tradedetail &w) {
             // Loading entries must not alter the text of any box, even where the list does not
             // contain the box's present value.
             w.PageControl1->setCurrentIndex(1);
             for (OrderPickBox *pick : w.findChildren<OrderPickBox *>())
                 pick->fill();
         },
         false},
        {"the same amount typed again", typed("suitempDBEdit6", "110.00"), false},
        {"a text typed and taken back",
         [](TForm_tradedetail &w) {
             // The window compares the final value with the stored one, so an edit that was undone
             // leaves nothing to ask about. In the same way 110.00 typed over 110 is the same
             // amount.
             typeInto(child<QLineEdit>(&w, "suitempDBEdit10"), "PAY1");
             typeInto(child<QLineEdit>(&w, "suitempDBEdit10"), "");
         },
         false},
        {"a flag ticked and unticked",
         [](TForm_tradedetail &w) {
             child<QCheckBox>(&w, "DBCheckBox5")->click();
             child<QCheckBox>(&w, "DBCheckBox5")->click();
         },
         false},
        {"the amount due worked out again",
         [](TForm_tradedetail &w) { w.suitempDBEdit5Exit(); }, false},
    };
    // Taken once for all cases: each of them ends with Cancel or without a question, so the rows
    // must still match this first state after the last case.
    const QStringList before = orderSnapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        folder.dialogs().clear();
        auto window = shown("T1");
        c.change(*window);
        // The answer is set before the click, because the question is asked and answered while the
        // click is being handled.
        folder.dialogs().answer(UserDialogs::Answer::Cancel);
        QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(questions(), c.asks ? 1 : 0);
        if (c.asks)
            EXPECT_EQ(folder.dialogs().lastText(), "交易内容已经改变，保存更改吗？");
        // Cancel refuses the saving and not the closing, so the window goes away in every case.
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(orderSnapshot(), before);
        EXPECT_TRUE(rows::tradeLog("T1").isEmpty());
    }
}

// Esc and the close box close as 关闭[&C] does: the same question after a change, none
// without one; Cancel, or the question closed unanswered, stores nothing and closes; OK stores
// the order with its log entry and closes.
TEST_F(CompanionTradeDetailTest, EveryWayOfClosingAsksAsCloseDoes)
{
    using Close = std::function<void(TForm_tradedetail &)>;
    // The key is sent to whichever widget holds the focus after setFocus, as a real key press
    // would be.
    const auto escIn = [](const char *name) -> Close {
        return [=](TForm_tradedetail &w) {
            child(&w, QString::fromLatin1(name))->setFocus();
            QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        };
    };
    const struct
    {
        const char *what;
        Close close;
    } ways[] = {
        {"关闭", [](TForm_tradedetail &w) { QTest::mouseClick(w.BitBtn2, Qt::LeftButton); }},
        {"Esc in a box", escIn("suitempDBEdit9")},
        {"Esc in a list", escIn("suiDBComboBox4")},
        {"the close box", [](TForm_tradedetail &w) { w.close(); }},
    };
    // Unanswered means that a question appears but no answer was prepared for it, as when the user
    // closes the box.
    enum class Reply { NoChange, Cancel, Unanswered, Ok };
    // Counts up in every round, so the value typed is always new: the first way uses 11 to 14, the
    // next one 15 to 18. An Ok round stores its value, 14 for instance, and typing that number
    // again would not be a change.
    int typed = 10;
    for (const auto &way : ways) {
        for (Reply reply : {Reply::NoChange, Reply::Cancel, Reply::Unanswered, Reply::Ok}) {
            SCOPED_TRACE(testing::Message() << way.what << " " << int(reply));
            folder.dialogs().clear();
            // Taken anew in each round, since an earlier Ok has changed the order and added a log
            // entry.
            const QStringList before = orderSnapshot();
            const qsizetype logged = rows::tradeLog("T1").size();
            auto window = shown("T1");
            const QString value = QString::number(++typed);
            if (reply != Reply::NoChange)
                typeInto(child<QLineEdit>(window.get(), "suitempDBEdit9"), value);
            if (reply == Reply::Cancel)
                folder.dialogs().answer(UserDialogs::Answer::Cancel);
            else if (reply == Reply::Ok)
                folder.dialogs().answer(UserDialogs::Answer::Ok);
            way.close(*window);

            EXPECT_FALSE(window->isVisible());
            // Without a change nothing at all may be shown, not only no question. In the other
            // rounds exactly one dialog is expected, so a second question or an added message
            // fails as well.
            if (reply == Reply::NoChange) {
                EXPECT_TRUE(folder.dialogs().shown().isEmpty());
            } else {
                EXPECT_EQ(folder.dialogs().shown().size(), 1);
                for (const ScriptedDialogs::Shown &asked : folder.dialogs().shown()) {
                    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::Ask);
                    EXPECT_EQ(asked.text, "交易内容已经改变，保存更改吗？");
                    EXPECT_EQ(asked.title, "请确认");
                }
            }
            // Only Ok stores: the typed amount is in the order and the log has one entry more. The
            // other three replies leave the rows and the log as they were.
            if (reply == Reply::Ok) {
                EXPECT_EQ(rows::orderValue("T1", "RcvValue").toString(), value);
                EXPECT_EQ(rows::tradeLog("T1").size(), logged + 1);
            } else {
                EXPECT_EQ(orderSnapshot(), before);
                EXPECT_EQ(rows::tradeLog("T1").size(), logged);
            }
        }
    }
}

// Enter walks the companion's chains, every step of them; the end of a chain and the boxes of
// no chain keep the focus.
TEST_F(CompanionTradeDetailTest, EnterWalksEveryStepOfTheChains)
{
    Db::exec(MainConnStr, "insert into zt_Accounts (Name) values ('A')");
    // Each chain lists the boxes in the order Enter should visit them; n names make n - 1 steps,
    // so the 17 names of the first chain are 16 steps. A name given twice in a row means that
    // Enter leaves the focus where it is.
    const struct
    {
        int page;
        QStringList chain;
    } chains[] = {
        // 成交日期 .. 发货日期, 保存
        {0,
         {"DBEdit2", "suiDBComboBox2", "DBEdit4", "suitempDBEdit5", "suitempDBEdit4",
          "suitempDBEdit6", "suitempDBEdit9", "suitempDBEdit8", "suiDBComboBox1", "suiDBComboBox3",
          "suitempDBEdit10", "suitempDBEdit11", "suitempDBEdit7", "suitempDBEdit13",
          "suiDBComboBox4", "suitempDBEdit12", "BitBtn3"}},
        {0, {"DBEdit6", "suitempDBEdit11"}},         // 付款时间 -> 实际邮资
        {0, {"suitempDBEdit14", "suitempDBEdit7"}},  // 货品重量 -> 其他费用
        {0, {"DBEdit7", "suitempDBEdit7"}},          // 包裹重量 -> 其他费用
        {0, {"suitempDBEdit15", "suiDBComboBox4"}},  // 退款金额 -> 发货方式
        {0, {"suiDBComboBox11", "suitempDBEdit12"}}, // 结算币种 -> 发货日期
        {0, {"suiDBComboBox24", "suitempDBEdit12"}}, // 包装 -> 发货日期
        // The receiver: 收货人 .. 邮编, where it ends.
        {1,
         {"DBEdit8", "DBEdit9", "suiDBComboBox12", "suiDBComboBox13", "suiDBComboBox14",
          "suiDBComboBox15", "DBEdit11", "DBEdit10", "DBEdit10"}},
        // The customer: 网名 .. 地址, then the receiver's 收货人.
        {1,
         {"DBEdit12", "DBEdit13", "suiDBComboBox5", "DBEdit14", "suiDBComboBox16",
          "suiDBComboBox17", "suiDBComboBox18", "suiDBComboBox19", "DBEdit16", "DBEdit8"}},
        // Email, 邮编 .. 客户印象, 保存.
        {1,
         {"DBEdit17", "DBEdit15", "DBEdit18", "suiDBComboBox6", "DBEdit19", "suiDBComboBox7",
          "suiDBComboBox8", "suiDBComboBox9", "suiDBComboBox10", "BitBtn3"}},
        // No Enter handling.
        {0, {"DBEdit1", "DBEdit1"}},
        {0, {"DBEdit3", "DBEdit3"}},
    };
    auto window = shown("T1");
    for (const auto &c : chains) {
        // The page is shown before any of its boxes is given the focus, which a widget on a hidden
        // page could not keep.
        window->PageControl1->setCurrentIndex(c.page);
        for (qsizetype i = 0; i + 1 < c.chain.size(); ++i) {
            SCOPED_TRACE((c.chain.at(i) + " -> " + c.chain.at(i + 1)).toStdString());
            // The focus is set again for every step, so one broken step is reported once and does
            // not upset the steps after it.
            child(window.get(), c.chain.at(i))->setFocus();
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
            EXPECT_EQ(window->focusWidget(), child(window.get(), c.chain.at(i + 1)));
        }
    }
    // Enter moved the focus only: nothing was saved or asked.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(rows::tradeLog("T1").isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Follows one change through the real way of opening: the modal window, a question answered with
// Ok, the stored order and its log entry.
TEST_F(CompanionTradeDetailTest, OkStoresTheOrderWithTheCompanionsLogEntry)
{
    bool seen = false;
    onDetailWindow(
        [&](TForm_tradedetail &window) {
            EXPECT_EQ(window.BitBtn2->text(), "关闭[&C]");
            typeInto(child<QLineEdit>(&window, "suitempDBEdit9"), "99");
            window.PageControl1->setCurrentIndex(1);
            // The country is on another page than the amount, so the save has to take in fields
            // from more than one page.
            typeInto(box(&window, "suiDBComboBox12")->lineEdit(), "日本");
            folder.dialogs().answer(UserDialogs::Answer::Ok);
            QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
            EXPECT_FALSE(window.isVisible());
        },
        &seen);
    // Returns only when the window has closed, so the stored rows can be read right after it.
    OpenCompanionTradeDetail(nullptr, "T1");
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 99);
    EXPECT_EQ(rows::orderValue("T1", "Country").toString(), "日本");
    const QSqlRecord entry = rows::record("zt_TradeLog", "TradeID", "T1");
    // One entry describes the whole save, although two fields were changed, and its user is empty.
    EXPECT_EQ(entry.value("Event").toString(), "修改订单");
    EXPECT_EQ(entry.value("User").toString(), "");
    EXPECT_EQ(entry.value("Time").toString(), "2012-03-19 10:00:00");
}

TEST_F(CompanionTradeDetailTest, AFailedOrderUpdateLeavesNoLogEntry)
{
    // The trigger makes SQLite abort each update of an order row, which stands for a failure in
    // the middle of the save. The log entry must not remain without the change it reports.
    Db::exec(MainConnStr, "create trigger refuse before update on zt_Trade begin "
                          "select raise(abort, 'order row locked'); end");
    auto window = shown("T1");
    typeInto(child<QLineEdit>(window.get(), "suitempDBEdit9"), "99");
    // The save button stores without asking, so no answer has to be prepared.
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // The window stays open after a failed save, so the typed amount is not lost.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(rows::tradeLog("T1").isEmpty());
    // Dropped again so that later updates of the table work.
    Db::exec(MainConnStr, "drop trigger refuse");
}

// Kelvo's login password guards the companion's detail window, asked once a run.
TEST_F(CompanionTradeDetailTest, ALoginPasswordIsAskedBeforeChangesAreAllowed)
{
    // The old password is empty because none is set yet.
    ASSERT_EQ(ChangeLoginPassword(QString(), "pw", "pw"), PasswordChange::Changed);
    const struct
    {
        const char *typed; // null: cancelled
        bool editable;
    } cases[] = {{"wrong", false}, {nullptr, false}, {"pw", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancelled");
        // Each case starts as a new run would, with no remembered answer, so the question is asked
        // again.
        ResetCompanionTradeDetailLogin();
        folder.dialogs().clear();
        if (c.typed)
            folder.dialogs().answerText(QString::fromUtf8(c.typed));
        else
            folder.dialogs().answerCancel();
        // The window is opened twice with one prepared answer. The second opening has to use the
        // result of the first, whether that was right, wrong or cancelled.
        for (int run = 0; run < 2; ++run) {
            bool seen = false;
            onDetailWindow(
                [&](TForm_tradedetail &window) {
                    // A wrong or missing password still opens the window, but for viewing only and
                    // with the save button disabled.
                    EXPECT_EQ(window.ViewOnly, c.editable ? 0 : 1);
                    EXPECT_EQ(window.BitBtn3->isEnabled(), c.editable);
                    // The same typing is tried in both modes. In a view-only window it must lead
                    // to no question on closing.
                    typeInto(child<QLineEdit>(&window, "suitempDBEdit9"), "77");
                    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
                },
                &seen);
            OpenCompanionTradeDetail(nullptr, "T1");
            ASSERT_TRUE(seen);
        }
        // One password question for both windows; a view-only window closes without asking.
        ASSERT_FALSE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::Input);
        // With the right password there are three dialogs: one input and, for each of the two
        // windows, the question about the change. Without it the input stays the only one.
        EXPECT_EQ(folder.dialogs().shown().size(), c.editable ? 3 : 1);
        // The question of the editable windows gets no answer, so nothing is stored there either
        // and the amount remains 0.
        EXPECT_DOUBLE_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 0);
    }
}

// Adds a second order for the same customer whose goods lines, follow-ups and log entries differ
// from those of T1, so the tabs show which order they were loaded for.
class CompanionTradeListTest : public CompanionTradeDetailTest
{
protected:
    void SetUp() override
    {
        // Runs first because T2 belongs to the customer stored there, and T1 has to exist as the
        // first order of the list.
        CompanionTradeDetailTest::SetUp();
        rows::order("T2")
            .number("JY-2")
            .customer("buyer")
            .stage("确认订单")
            .received(5)
            .line(rows::line("G7", 1))
            .line(rows::line("G8", 1))
            .add();
        Db::exec(MainConnStr, "insert into zt_TradeExchange (TradeID, summary, Remark) values "
                              "('T1', 'a1', 'r1'), ('T2', 'b1', 'r2'), ('T2', 'b2', 'r3')");
        Db::exec(MainConnStr, "insert into zt_TradeLog (TradeID, Event) values "
                              "('T2', '第一'), ('T2', '第二')");
    }

    // Reads a column by its field name from the loaded records, in row order, so it shows what the
    // grid holds and not what the database holds now.
    static QStringList column(const RecordGrid *grid, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values.append(grid->records()->value(row, field).toString());
        return values;
    }

    // The customer is set before the window is shown, because showing it loads the list.
    static std::unique_ptr<TForm_ShowTradeList> list(const QString &customer)
    {
        auto window = std::make_unique<TForm_ShowTradeList>(nullptr, CompanionTradeListProfile());
        window->TradeListCustomerID = customer;
        activate(window.get());
        return window;
    }
};

// Only the tab in front is loaded for the current order. The steps change tab and order in turn to
// show when each grid is read again.
TEST_F(CompanionTradeListTest, TheActiveTabFollowsTheCurrentOrder)
{
    auto window = list("buyer");
    EXPECT_EQ(window->panelText(0), "总记录：2条");
    EXPECT_EQ(window->DBGrid1->contextMenuPolicy(), Qt::NoContextMenu);
    const QStringList tabs{window->PageControl1->tabText(0), window->PageControl1->tabText(1),
                           window->PageControl1->tabText(2)};
    EXPECT_EQ(tabs, QStringList({"货品", "跟踪", "日志"}));
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1"}));

    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(column(window->DBGrid4, "summary"), QStringList({"a1"}));
    // The box shows the remark of the current follow-up, here the only one of T1, and cannot be
    // edited.
    EXPECT_EQ(window->Memo2->toPlainText(), "r1");
    EXPECT_TRUE(window->Memo2->isReadOnly());
    // Row 1 is the second order, since rows count from 0 while the panel counts from 1.
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(1, 0));
    EXPECT_EQ(window->panelText(1), "当前第：2条");
    EXPECT_EQ(column(window->DBGrid4, "summary"), QStringList({"b1", "b2"}));
    // The goods tab kept A's lines until it is chosen.
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1"}));
    // Choosing the tab is what loads it: the goods change from T1's one line to T2's two without
    // another move in the order grid.
    window->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G7", "G8"}));
    window->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(column(window->DBGrid3, "Event"), QStringList({"第一", "第二"}));
}

// An empty list has no current order, so neither a double click nor a change of tab may act on
// one.
TEST_F(CompanionTradeListTest, ACustomerWithoutOrdersListsNothingAndOpensNothing)
{
    int opened = 0;
    // Only counts the calls. The fixture's TearDown removes the opener, which matters here because
    // the lambda refers to a local variable of this test.
    Openers::tradeDetail().install(
        [&](QWidget *, const Openers::TradeDetailRequest &) { ++opened; });
    auto window = list("nobody");
    EXPECT_EQ(window->panelText(0), "总记录：0条");
    window->DBGrid1DblClick();
    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window->DBGrid4->isEmpty());
}

TEST_F(CompanionTradeListTest, TheListKeepsItsValuesAfterTheDetailStoredAChange)
{
    // Connects the double click to the real detail window and passes the list on as its owner,
    // which the check on parentWidget confirms.
    Openers::tradeDetail().install([](QWidget *owner, const Openers::TradeDetailRequest &request) {
        OpenCompanionTradeDetail(owner, request.tradeId);
    });
    auto window = list("buyer");
    bool seen = false;
    onDetailWindow(
        [&](TForm_tradedetail &detail) {
            EXPECT_EQ(detail.parentWidget(), window.get());
            typeInto(child<QLineEdit>(&detail, "suitempDBEdit9"), "88");
            // Saves straight away without a question; the double click below returns once this
            // window has closed.
            QTest::mouseClick(detail.BitBtn3, Qt::LeftButton);
        },
        &seen);
    window->DBGrid1DblClick();
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 88);
    // The database holds 88, yet the list still shows the 0 it loaded at the start, because it is
    // not read again after the detail window closes.
    EXPECT_EQ(column(window->DBGrid1, "RcvValue").first().toDouble(), 0);
}

} // namespace

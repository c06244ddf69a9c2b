/*
 * Checks the receipt through which an order is paid and settled, against a test database.
 * ConfirmTradeReceipt validates the typed entry, asks its questions and fills in the receipt, but
 * books nothing. SettleOrderWithDialog opens that receipt and afterwards writes the settlement
 * together with any pre-deposit booking. The tests either call the confirmation directly or run
 * both steps through settleThroughReceipt. The last two tests cover the amount checks and the
 * payment notice, which saves the figures without settling.
 */
#include "AccountsFixture.h"

#include "accounts/ReceiptSettlement.h"
#include "order/registration/TradeRecord.h"
#include "order/review/Settlement.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <gtest/gtest.h>

namespace receiptsettlementtest_detail {

// The tests compare these texts exactly and in order. When several apply, zero comes before
// difference, and difference before shortage.
const QString ZeroQuestion = QStringLiteral("实收款为“0”，继续吗？");
const QString DiffQuestion = QStringLiteral("应收款和结算金额不符，继续吗？");
const QString ShortQuestion = QStringLiteral("该客户的预存余额不足，是否继续交易？");

// The inputs the review window hands over for order T1 (number JY1) of "buyer".
Openers::TradeReceipt receiptOfT1()
{
    Openers::TradeReceipt receipt;
    receipt.TradeID = QStringLiteral("T1");
    receipt.TradeNO = QStringLiteral("JY1");
    receipt.CustomerID = QStringLiteral("buyer");
    receipt.ShopName = QStringLiteral("小店");
    // Differs from the entry's 2012-03-15, so a test can tell whether the OK replaced the date.
    receipt.RcvTime = QStringLiteral("2011-01-01");
    return receipt;
}

ReceiptEntry entryOf(const QString &receivable, const QString &received,
                     const QString &chargeType)
{
    // Postage is 0 and both the total and the receivable take the same figure, so a question about
    // a difference can come only from the received amount.
    ReceiptEntry entry;
    entry.Total = receivable;
    entry.PostFee = QStringLiteral("0");
    entry.TradeValue = receivable;
    entry.RcvValue = received;
    entry.ReceiptDate = QDate(2012, 3, 15);
    entry.ChargeType = chargeType;
    entry.RcvID = QStringLiteral("ZF-1");
    entry.Remark = QStringLiteral("备注");
    return entry;
}

// Settles order `key` as the review window does: the receipt's OK decides with `entry` and
// the answers of `questions`, then the settlement is written.
SettlementOutcome settleThroughReceipt(const QString &key, const ReceiptEntry &entry,
                                       accounts_test::Questions &questions)
{
    // The outcome is not used here: a refusal reaches SettleOrderWithDialog through the receipt,
    // whose Confirmed stays 0. The lambda refers to this function's arguments, so it must not stay
    // installed after the return.
    Openers::tradeReceipt().install([&](QWidget *, Openers::TradeReceipt &receipt) {
        ConfirmTradeReceipt(receipt, entry, questions.ask());
    });
    // A destructor does the uninstalling so that it also happens when the settlement throws, as
    // the broken ledger test makes it do.
    struct Uninstall
    {
        ~Uninstall() { Openers::tradeReceipt().uninstall(); }
    } uninstall;
    return SettleOrderWithDialog(nullptr, key, QStringLiteral("确认订单"));
}

} // namespace receiptsettlementtest_detail

class ReceiptSettlementTest : public ::testing::Test
{
protected:
    // The folder member is constructed before SetUp runs, so these rows land in the test's own
    // database.
    void SetUp() override
    {
        rows::customer("buyer").preDeposit(100).email("buyer@x.cn").add();
        rows::order("T1").number("JY1").customer("buyer").stage("确认订单").add();
    }

    TestProgramFolder folder;
};

// Calls the confirmation alone, so neither ledger nor balance may change in any case.
TEST_F(ReceiptSettlementTest, OkAsksAboutZeroAndDifferenceAndWantsAMethod)
{
    using namespace receiptsettlementtest_detail;
    const QString Method = QStringLiteral("结算方式不能为空！");
    struct Case
    {
        const char *what;
        const char *receivable;
        const char *received;
        const char *chargeType;
        // Holds one answer for each question the case should raise, in the order they are asked.
        QList<bool> answers;
        QStringList asked;
        bool passed;
        QString message;
        // The field to return to after a refusal: the received amount when zero is declined, the
        // receivable when the difference is declined.
        ReceiptField focus;
        const char *rcvValue; // handed back when passed
    };
    // A payment method is required once money is received, so the zero cases pass without one.
    // Amounts are compared to four decimals: 100 against 100.00001 raises no question, while 99.99
    // does. The amount handed back is the shortest text of the typed number, so 100.50 becomes
    // 100.5 and 100.00001 keeps its digits.
    const Case cases[] = {
        {"nothing received, both accepted", "80", "0", "", {true, true},
         {ZeroQuestion, DiffQuestion}, true, "", ReceiptField::None, "0"},
        {"nothing received, refused", "80", "0", "", {false}, {ZeroQuestion}, false, "",
         ReceiptField::RcvValue, ""},
        {"nothing received, difference refused", "80", "0", "", {true, false},
         {ZeroQuestion, DiffQuestion}, false, "", ReceiptField::TradeValue, ""},
        {"nothing owed, nothing received", "0", "0", "", {true}, {ZeroQuestion}, true, "",
         ReceiptField::None, "0"},
        {"equal as amounts", "100", "100.00", "银行收款", {}, {}, true, "", ReceiptField::None,
         "100"},
        {"equal to the ten-thousandth", "100", "100.00001", "银行收款", {}, {}, true, "",
         ReceiptField::None, "100.00001"},
        {"a cent short", "100", "99.99", "银行收款", {true}, {DiffQuestion}, true, "",
         ReceiptField::None, "99.99"},
        {"shortest text", "100.5", "100.50", "现金收款", {}, {}, true, "", ReceiptField::None,
         "100.5"},
        {"negative receipt", "80", "-5", "现金收款", {true}, {DiffQuestion}, true, "",
         ReceiptField::None, "-5"},
        {"typed method", "80", "80", "支付宝", {}, {}, true, "", ReceiptField::None, "80"},
        {"no method", "80", "80", "", {}, {}, false, Method, ReceiptField::ChargeType, ""},
        {"blank method", "80", "80", "  ", {}, {}, false, Method, ReceiptField::ChargeType, ""},
        {"received no number", "80", "12a", "银行收款", {}, {}, false,
         "结算金额必须为数字！请重新输入！", ReceiptField::RcvValue, ""},
        {"receivable empty", "", "80", "银行收款", {}, {}, false,
         "货款合计必须为数字！请重新输入！", ReceiptField::Total, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Openers::TradeReceipt receipt = receiptOfT1();
        accounts_test::Questions questions{c.answers};
        const ReceiptOutcome outcome = ConfirmTradeReceipt(
            receipt, entryOf(c.receivable, c.received, c.chargeType), questions.ask());
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(outcome.passed, c.passed);
        // Declining a question gives an empty message, because the user already knows why. Only
        // failed checks carry a text.
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_EQ(receipt.Confirmed, c.passed ? 1 : 0);
        if (c.passed) {
            EXPECT_EQ(receipt.RcvValue, c.rcvValue);
            // The receipt date, never the order's old one.
            EXPECT_EQ(receipt.RcvTime, "2012-03-15");
            EXPECT_EQ(receipt.ChargeType, c.chargeType);
            EXPECT_EQ(QStringList({receipt.Total, receipt.PostFee, receipt.TradeValue,
                                   receipt.RcvID, receipt.Remark}),
                      QStringList({c.receivable, "0", c.receivable, "ZF-1", "备注"}));
        } else {
            // A refused OK leaves the receipt's own date in place.
            EXPECT_EQ(receipt.RcvTime, "2011-01-01");
        }
    }
    // No method but 客户预存款 books anything.
    EXPECT_TRUE(accounts_test::ledger().isEmpty());
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 100);
}

// An order that is gone or paid is refused before any question is put.
TEST_F(ReceiptSettlementTest, OkRefusesAnOrderGoneOrSettled)
{
    using namespace receiptsettlementtest_detail;
    rows::order("PAID").stage("确认订单").paid().add();
    const struct
    {
        const char *key;
        const char *message;
    } cases[] = {
        {"gone", "订单被删除或者无效，操作被取消！"},
        {"PAID", "订单已经结算，操作被取消！"},
    };
    for (const auto &c : cases) {
        Openers::TradeReceipt receipt = receiptOfT1();
        receipt.TradeID = c.key;
        // The entry receives 0 of 80, which would raise questions on an open order. Answers are
        // supplied, so an empty list of questions shows that the order was checked first.
        accounts_test::Questions questions{{true, true, true}};
        const ReceiptOutcome outcome = ConfirmTradeReceipt(
            receipt, entryOf("80", "0", ChargeType::PreDeposit), questions.ask());
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(questions.asked.isEmpty());
        EXPECT_EQ(receipt.Confirmed, 0);
    }
}

TEST_F(ReceiptSettlementTest, PreDepositPaymentIsBookedWithTheSettlement)
{
    using namespace receiptsettlementtest_detail;
    // No customer row exists for stranger, so there is no balance to draw on.
    rows::order("T2").number("JY2").customer("stranger").stage("确认订单").add();
    struct Case
    {
        const char *what;
        double balance;
        const char *order;
        const char *received;
        QList<bool> answers;
        QStringList asked;
        bool settled;
        double balanceAfter;
        // A row reads: date, 消, amount, balance after booking, order number, order ID, customer.
        QStringList ledger;
    };
    // The balance may go negative once the shortage is accepted: 30 less 50 gives -20. For the
    // unknown customer the shortage is asked about and the order is settled, but no balance
    // changes and no ledger row appears.
    const Case cases[] = {
        {"covered", 100, "T1", "60", {true}, {DiffQuestion}, true, 40,
         {"2012-03-15 消 60 40 JY1 T1 buyer"}},
        {"short, accepted", 30, "T1", "50", {true, true}, {DiffQuestion, ShortQuestion}, true,
         -20, {"2012-03-15 消 50 -20 JY1 T1 buyer"}},
        {"short, refused", 30, "T1", "50", {true, false}, {DiffQuestion, ShortQuestion}, false,
         30, {}},
        {"unknown customer", 100, "T2", "80", {true}, {ShortQuestion}, true, 100, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one database, so the ledger, the balance and both orders are put back to
        // their starting state before each run.
        Db::exec(MainConnStr, "delete from zt_preDeposit");
        Db::exec(MainConnStr, "update zt_Customer set preDeposit=?", {c.balance});
        Db::exec(MainConnStr, "update zt_Trade set TradeStatus='确认订单', bRcv=0");
        accounts_test::Questions questions{c.answers};
        const SettlementOutcome outcome =
            settleThroughReceipt(c.order, entryOf("80", c.received, ChargeType::PreDeposit),
                                 questions);
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(outcome.settled, c.settled);
        // Refusing the shortage must leave the order open as well as the balance unchanged.
        EXPECT_EQ(rows::orderValue(c.order, "bRcv").toInt(), c.settled ? 1 : 0);
        EXPECT_EQ(accounts_test::preDeposit("buyer"), c.balanceAfter);
        EXPECT_EQ(accounts_test::ledger(), c.ledger);
    }
}

TEST_F(ReceiptSettlementTest, PreDepositBookingIsWholeOrNothing)
{
    using namespace receiptsettlementtest_detail;
    // The ledger row cannot be written: neither the balance nor the settlement is written.
    accounts_test::breakLedger();
    // Needs no answers: 60 is received against 60 owed and the balance of 100 covers it, so no
    // question comes up.
    accounts_test::Questions questions;
    EXPECT_THROW(settleThroughReceipt("T1", entryOf("60", "60", ChargeType::PreDeposit),
                                      questions),
                 Db::SqlError);
    // Order, balance and ledger are checked separately, since a partial write could leave any one
    // of them changed.
    EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), "确认订单");
    EXPECT_EQ(rows::orderValue("T1", "bRcv").toInt(), 0);
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 100);
    EXPECT_TRUE(accounts_test::ledger().isEmpty());
}

TEST_F(ReceiptSettlementTest, AnOrderSettledWhileAskingBooksNothing)
{
    using namespace receiptsettlementtest_detail;
    const struct
    {
        const char *what;
        const char *change;
        const char *message;
    } cases[] = {
        {"settled by the other program", "update zt_Trade set bRcv=1 where ID='T1'",
         "订单已经结算，操作被取消！"},
        {"deleted", "delete from zt_Trade where ID='T1'", "订单被删除或者无效，操作被取消！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves T1 settled, so the order is removed and added anew for each case.
        Db::exec(MainConnStr, "delete from zt_Trade");
        rows::order("T1").number("JY1").customer("buyer").stage("确认订单").add();
        Openers::TradeReceipt receipt = receiptOfT1();
        accounts_test::Questions questions{{true}};
        // Runs while a question is open, that is, after the first check of the order has passed.
        // The entry pays 60 of 80 so that the difference question provides this moment.
        questions.meanwhile = [&c] { Db::exec(MainConnStr, QString::fromUtf8(c.change)); };
        const ReceiptOutcome outcome = ConfirmTradeReceipt(
            receipt, entryOf("80", "60", ChargeType::PreDeposit), questions.ask());
        EXPECT_EQ(questions.asked, QStringList{DiffQuestion});
        // The user's Yes is not enough: the order is looked up again after the answers, and its
        // new state decides.
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(receipt.Confirmed, 0);
        EXPECT_EQ(accounts_test::preDeposit("buyer"), 100);
        EXPECT_TRUE(accounts_test::ledger().isEmpty());
    }
}

TEST_F(ReceiptSettlementTest, FieldChecksAndTheReceivableOfTheReceipt)
{
    // An empty postage is accepted, while an empty total or received amount is not. Spaces around
    // a number are ignored, but a thousands comma is refused. The last total is within range but
    // has too many digits: doubles of that size lie 0.03125 apart, too coarse for four decimals.
    const struct
    {
        ReceiptField field;
        const char *text;
        const char *message;
    } checks[] = {
        {ReceiptField::Total, "12a", "货款合计必须为数字！请重新输入！"},
        {ReceiptField::Total, "", "货款合计必须为数字！请重新输入！"},
        {ReceiptField::Total, " 42 ", ""},
        {ReceiptField::PostFee, "", ""},
        {ReceiptField::PostFee, "八", "应收邮资应为数字！"},
        {ReceiptField::TradeValue, "1,000", "合计应收必须为数字！请重新输入！"},
        {ReceiptField::TradeValue, "-3.5", ""},
        {ReceiptField::RcvValue, "", "结算金额必须为数字！请重新输入！"},
        {ReceiptField::RcvValue, "0", ""},
        {ReceiptField::RcvValue, "1e20",
         "结算金额超出了可记的范围（-922337203685477到922337203685477）！"},
        {ReceiptField::Total, "224239168640235.2812", "货款合计的位数太多，无法准确记下！"},
    };
    for (const auto &c : checks)
        EXPECT_EQ(ReceiptFieldRefusal(c.field, c.text), c.message) << c.text;

    // The order's platform discount stays out of the figure.
    const struct
    {
        const char *total;
        const char *postage;
        // Holds no value when a figure is not a number or the result leaves the allowed range:
        // 922337203685477 less -1 is one too many. Empty postage counts as 0, an empty total does
        // not.
        std::optional<QString> receivable;
        // Rows that give three values take this default and have no discount. With one, it is
        // subtracted: 465.4 + 8 - 5 = 468.4, and the result may fall below zero.
        const char *discount = "";
    } sums[] = {
        {"42", "8", "50"},
        {"42", "", "42"},
        {"0.1", "0.2", "0.3"},
        {"", "8", {}},
        {"42a", "8", {}},
        {"42", "8a", {}},
        {"19.99", "6", "25.99"},
        {"465.4", "8", "468.4", "5"},
        {"465.4", "", "460.4", "5"},
        {"0", "0", "-1.5", "1.5"},
        {"922337203685477", "0", {}, "-1"},
    };
    // Results are compared as text, so 0.1 + 0.2 must come out as 0.3 without binary rounding
    // digits.
    for (const auto &s : sums)
        EXPECT_EQ(ReceivableFor(s.total, s.postage, s.discount), s.receivable)
            << s.total << '+' << s.postage << '-' << s.discount;
}

TEST_F(ReceiptSettlementTest, NoticeSavesAnOpenOrderAndOpensTheMail)
{
    using namespace receiptsettlementtest_detail;
    Db::exec(MainConnStr,
             "update zt_Trade set Total=10,PostFee=5,TradeValue=15,RcvValue=0,Remark='old' "
             "where ID='T1'");
    // Reads the cells as text, which keeps an empty column distinct from a stored 0.
    const auto stored = [] {
        const QSqlRecord row = rows::record("zt_Trade", "ID", "T1");
        QStringList cells;
        for (const char *column :
             {"Total", "PostFee", "TradeValue", "RcvValue", "RcvTime", "Remark", "bRcv"})
            cells << row.value(column).toString();
        return cells;
    };
    const QStringList before = stored();
    QList<Openers::NoticeMail> mails;
    // Collects the mails instead of showing them, so the test can count and inspect them.
    const auto open = [&mails](Openers::NoticeMail &mail) { mails << mail; };

    // An amount that is no number: nothing is written and no mail opens.
    ReceiptEntry entry = entryOf("42", "50", "");
    entry.Total = "12a";
    // The flag tells whether the receipt still has its OK. When it is true and the order is open,
    // the amounts are checked and saved before the mail opens.
    ReceiptOutcome outcome = SendReceiptNotice(receiptOfT1(), entry, true, open);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.message, "货款合计必须为数字！请重新输入！");
    EXPECT_EQ(outcome.focus, ReceiptField::Total);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_TRUE(rows::tradeLog("T1").isEmpty());

    // Saved as typed, quotes and all; an empty postage leaves its column empty.
    entry = entryOf("42", "49.5", "");
    entry.PostFee = "";
    entry.Remark = "O'Neil";
    outcome = SendReceiptNotice(receiptOfT1(), entry, true, open);
    EXPECT_TRUE(outcome.passed);
    // The last cell is bRcv and stays 0: saving for a notice records the amounts and date but does
    // not settle the order.
    EXPECT_EQ(stored(), (QStringList{"42", "", "42", "49.5", "2012-03-15", "O'Neil", "0"}));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().TemplateCode, "SKTZ");
    EXPECT_EQ(mails.first().MailSubject, "来自“小店”的收到货款通知");
    // The address comes from the customer row added in SetUp; the receipt built above does not
    // carry it.
    EXPECT_EQ(mails.first().MailTo, "buyer@x.cn");
    EXPECT_EQ(mails.first().TradeID, "T1");
    EXPECT_EQ(rows::tradeLog("T1"), QStringList{"收款通知"});

    // Without the OK (settled when the receipt opened), or settled since: nothing is written,
    // bad amounts are not looked at, and the mail still opens.
    const QStringList saved = stored();
    // The figure 99 differs from what is stored, so any write would show up in the comparison
    // below.
    entry = entryOf("99", "99", "");
    entry.Total = "12a";
    EXPECT_TRUE(SendReceiptNotice(receiptOfT1(), entry, false, open).passed);
    Db::exec(MainConnStr, "update zt_Trade set bRcv=1 where ID='T1'");
    EXPECT_TRUE(SendReceiptNotice(receiptOfT1(), entryOf("99", "99", ""), true, open).passed);
    QStringList settled = saved;
    // The last cell changed through the direct update above; the other cells must equal the
    // earlier save.
    settled.last() = "1";
    EXPECT_EQ(stored(), settled);
    // One mail from the saved notice and two from the notices that saved nothing; the refused one
    // opened none. The log grows with each opened mail in the same way.
    EXPECT_EQ(mails.size(), 3);
    EXPECT_EQ(rows::tradeLog("T1"), (QStringList{"收款通知", "收款通知", "收款通知"}));
}

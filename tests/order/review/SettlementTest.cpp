/*
 * Checks how orders move from 确认订单 to 收款发货: two checks that may ask the user (other open orders of
 * the buyer, lines missing from the catalogue), then a settlement that writes the order, deposit
 * ledger, log and SMS queue. Ticked orders go through SettleOrderBatch; an unticked current order
 * goes through SettleOrderWithDialog, which fills a receipt, lets the installed opener edit it and
 * writes it back if confirmed. Direct calls of the checks get their answers from AskLog, while the
 * window tests click the real boxes through StopOrGoScript. The stock setting and the receipt
 * opener are global and are reset after each test here.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/review/Contact.h"
#include "order/review/Settlement.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"
#include "ui/StopOrGo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace settlementtest_detail {

// "Type Value Remaining remark TradeID Customer" of every pre-deposit ledger row.
QStringList ledger()
{
    QStringList shown;
    // Ordering by rowid gives the rows in the order they were written. A full row reads like "消 50
    // -30 JY-A A li 2012-03-19", with the date as a seventh part; a null field becomes an empty
    // piece between two blanks.
    for (const QSqlRecord &row : Db::select(
             MainConnStr, QStringLiteral("select \"Type\",Value,Remaining,remark,TradeID,"
                                         "Customer,\"Date\" from zt_preDeposit order by rowid")))
        shown << QStringList{row.value(0).toString(), row.value(1).toString(),
                             row.value(2).toString(), row.value(3).toString(),
                             row.value(4).toString(), row.value(5).toString(),
                             row.value(6).toString()}
                     .join(u' ');
    return shown;
}

// The columns settlement writes, as stored.
QStringList settledColumns(const QString &id)
{
    const QSqlRecord order = rows::record(QStringLiteral("zt_Trade"), QStringLiteral("ID"), id);
    QStringList shown;
    for (const char *column :
         {"TradeStatus", "bRcv", "RcvValue", "RcvTime", "otherFee", "RMB_Value", "Total", "PostFee",
          "TradeValue", "Remark", "RcvID", "ChargeType"})
        shown << QString::fromLatin1(column) + u'=' +
                     order.value(QString::fromLatin1(column)).toString();
    return shown;
}

// Records the questions the checks ask and answers them from a list (确认 once the list is
// used up).
struct AskLog
{
    QList<bool> answers;
    QList<StopOrGoQuestion> asked;

    // The callback refers to this object by pointer, so the log has to live as long as the check
    // that calls it. Each call takes the first answer off the list while there is one.
    StopOrGoAsk ask()
    {
        return [this](const StopOrGoQuestion &question) {
            asked.append(question);
            return answers.isEmpty() ? true : answers.takeFirst();
        };
    }
    QStringList texts() const
    {
        QStringList shown;
        for (const StopOrGoQuestion &question : asked)
            shown << question.text + u'|' + question.copyText;
        return shown;
    }
};

// Answers each question box that comes up, in order: true for 确认, false for 取消; records
// its text. Boxes beyond the script are cancelled.
class StopOrGoScript : public QObject
{
public:
    // A click in a test doesn't return while a question box is open, so the answering runs from a
    // timer, which the box's own event loop keeps serving. The object must therefore exist before
    // the click that brings up the first box.
    explicit StopOrGoScript(QList<bool> answers)
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<TForm_StopOrGo *>(QApplication::activeModalWidget());
            // A tick may find the box just answered still active; skipping it keeps one box from
            // using up two answers.
            if (!box || box == m_last)
                return;
            m_last = box;
            texts << box->StaticText1->text() + u'|' + box->Edit1->text();
            // Running out of answers means 取消 here but 确认 in AskLog, so an unexpected box holds
            // the order back and shows up in texts.
            const bool go = m_answers.isEmpty() ? false : m_answers.takeFirst();
            (go ? box->Button1 : box->Button2)->click();
        });
        m_timer.start(5);
    }

    QStringList texts;

private:
    QList<bool> m_answers;
    QTimer m_timer;
    // A QPointer goes null when its box is destroyed, so a later box at the same address isn't
    // taken for the one already answered.
    QPointer<TForm_StopOrGo> m_last;
};

} // namespace settlementtest_detail

class SettlementTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        BaseSettings.bCloseStock = false;
        Openers::tradeReceipt().uninstall();
    }

    TestProgramFolder folder;
};

TEST_F(SettlementTest, SameCustomerQuestionCountsOpenOrdersOnly)
{
    using namespace settlementtest_detail;
    struct Case
    {
        const char *what;
        const char *otherStage; // of the buyer's other order; null: none
        bool answer;
        bool asked;
        bool result;
    };
    // Other orders count in 确认订单, 收款发货 and 收款结算, but not in 交易完成 or 交易取消. Where no question is due
    // the answer is false and the result still true, so the answer isn't consulted.
    const Case cases[] = {
        {"no other order", nullptr, false, false, true},
        {"another waiting, 确认", "确认订单", true, true, true},
        {"another waiting, 取消", "确认订单", false, true, false},
        {"another settled", "收款发货", false, true, false},
        {"another being settled", "收款结算", true, true, true},
        {"another finished", "交易完成", false, false, true},
        {"another cancelled", "交易取消", false, false, true},
    };
    for (const Case &c : cases) {
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade"));
        rows::order("A").customer("li").stage("确认订单").add();
        rows::order("Z").customer("wang").stage("确认订单").add();
        // LI against li shows that customer names are matched without regard to case; Z belongs to
        // wang and must not be counted.
        if (c.otherStage)
            rows::order("B").customer("LI").stage(QString::fromUtf8(c.otherStage)).add();
        AskLog log;
        log.answers = {c.answer};
        EXPECT_EQ(CheckSameNameOrders("A", "确认订单", log.ask()), c.result) << c.what;
        EXPECT_EQ(log.texts(),
                  c.asked ? QStringList{"“li”存在同名未合并的订单，确定要转到下一阶段吗？|li"}
                          : QStringList())
            << c.what;
    }

    // An order gone or no longer in the window's stage is skipped without a question.
    AskLog log;
    EXPECT_FALSE(CheckSameNameOrders("gone", "确认订单", log.ask()));
    // Moving A out of 确认订单 imitates a change made after the list was loaded; false tells the
    // caller not to go on with the order.
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeStatus='收款发货' where ID='A'"));
    EXPECT_FALSE(CheckSameNameOrders("A", "确认订单", log.ask()));
    EXPECT_TRUE(log.asked.isEmpty());
}

TEST_F(SettlementTest, GoodsCheckStopsAtTheFirstLineMissingFromTheCatalogue)
{
    using namespace settlementtest_detail;
    rows::goods("G1").add();
    rows::bundle("K2").part("G1", 2).add();
    rows::order("EMPTY").add();
    // The unknown spec on G1 passes, since goods are looked up by number alone, and K2 is found
    // among the bundles.
    rows::order("FINE")
        .line(rows::line("G1", 1).spec("不存在的规格").recNo(1))
        .line(rows::line("K2", 1).bundle().recNo(2))
        .add();
    // Lines are looked at by line number: G8 (line 1) is named, not G9 (line 2).
    rows::order("GOODS")
        .line(rows::line("G1", 1).recNo(3))
        .line(rows::line("G9", 1).recNo(2))
        .line(rows::line("G8", 1).recNo(1))
        .add();
    // A bundle line is looked up among the bundles, even when goods of that number exist.
    rows::order("KIT").line(rows::line("G1", 1).bundle()).add();
    rows::order("NOKIT").line(rows::line("K1", 1).bundle()).add();

    struct Case
    {
        const char *order;
        bool answer;
        bool result;
        const char *notice;
    };
    // GOODS and NOKIT appear with both answers and fail with both: the box is a notice, and its
    // answer doesn't let the order through.
    const Case cases[] = {
        {"EMPTY", true, true, nullptr},
        {"FINE", true, true, nullptr},
        {"GOODS", true, false, "商品“G8”无效,货品目录中不存在该货品！|G8"},
        {"GOODS", false, false, "商品“G8”无效,货品目录中不存在该货品！|G8"},
        {"KIT", true, false, "商品“G1”无效！，该组合装不存在|G1"},
        {"NOKIT", true, false, "商品“K1”无效！，该组合装不存在|K1"},
        {"NOKIT", false, false, "商品“K1”无效！，该组合装不存在|K1"},
    };
    for (const Case &c : cases) {
        AskLog log;
        log.answers = {c.answer};
        EXPECT_EQ(CheckOrderGoods(QString::fromUtf8(c.order), log.ask()), c.result) << c.order;
        EXPECT_EQ(log.texts(), c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList())
            << c.order;
    }

    // Without stock management every order passes, unasked.
    BaseSettings.bCloseStock = true;
    AskLog log;
    EXPECT_TRUE(CheckOrderGoods("NOKIT", log.ask()));
    EXPECT_TRUE(CheckOrderGoods("GOODS", log.ask()));
    EXPECT_TRUE(log.asked.isEmpty());
}

TEST_F(SettlementTest, BatchTakesTheAmountDueAsReceivedAndQueuesTheNotices)
{
    using namespace settlementtest_detail;
    // The policy table is emptied so that a single rule decides which SMS is queued. Its Content
    // names the zt_sms_title row, whose placeholders take the buyer and the amount received.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_MailPolicy"));
    Db::insertRow(MainConnStr, QStringLiteral("zt_MailPolicy"),
                  {{"Reserved1", "sms"}, {"Snd", "收到货款"}, {"Content", "到款"}});
    Db::insertRow(MainConnStr, QStringLiteral("zt_sms_title"),
                  {{"Title", "到款"}, {"Content", "{.客户网名.}付{.实际收款.}"}});
    rows::goods("G1").add();
    // The fee is the rate times Total: 200 × 0.05 = 10. Taken from the amount due, 126.5, it would
    // be 6.325, so the figures tell the two apart.
    rows::shop("甲店").costRate(0.05).add();
    // tradeValue is 126.5, not 206 (200 + 6), so RcvValue shows which amount was taken as
    // received.
    rows::order("A")
        .customer("li")
        .shop("甲店")
        .phone("13900000001")
        .stage("确认订单")
        .total(200)
        .postage(6)
        .tradeValue(126.5)
        .remark("备注")
        .set("RcvID", "P-1")
        .set("ChargeType", "银行收款")
        .line(rows::line("G1", 1))
        .add();
    rows::order("NOSHOP").shop("没有的店").stage("确认订单").total(80).tradeValue(80).add();

    ASSERT_TRUE(SettleOrderBatch("A", "确认订单").settled);
    // Settlement sets the stage, received flag, amount, day, fee and the amount in capitals; the
    // other six columns come back as they were seeded.
    EXPECT_EQ(settledColumns("A"),
              (QStringList{"TradeStatus=收款发货", "bRcv=1", "RcvValue=126.5", "RcvTime=2012-03-19",
                           "otherFee=10", "RMB_Value=壹佰贰拾陆圆伍角", "Total=200", "PostFee=6",
                           "TradeValue=126.5", "Remark=备注", "RcvID=P-1", "ChargeType=银行收款"}));
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款结算"});
    // The notice is filled after the order is written: it carries the amount received.
    EXPECT_EQ(rows::valueOf("zt_sms_Snding", "RcvNum", "13900000001", "Content").toString(),
              QStringLiteral("li付126.5"));
    EXPECT_TRUE(ledger().isEmpty());

    const SettlementOutcome noShop = SettleOrderBatch("NOSHOP", "确认订单");
    ASSERT_TRUE(noShop.settled);
    // No phone: no SMS and nothing to say about it.
    EXPECT_TRUE(noShop.notices.isEmpty());
    EXPECT_EQ(rows::orderValue("NOSHOP", "otherFee").toDouble(), 0);
    EXPECT_EQ(rows::orderValue("NOSHOP", "RMB_Value").toString(), QStringLiteral("捌拾圆整"));

    // Settled already, gone, or in another stage: nothing is written.
    for (const char *id : {"A", "gone"}) {
        // A is now in 收款发货, so the stage passed in no longer matches. The checks below confirm
        // that the refused call added neither a second log entry nor a second SMS.
        EXPECT_FALSE(SettleOrderBatch(QString::fromUtf8(id), "确认订单").settled) << id;
    }
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款结算"});
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 1);

    // An order without goods lines: the SMS goes without a goods name, and says so.
    rows::order("EMPTY").customer("li").phone("13900000002").stage("确认订单").add();
    // The missing goods name is reported as a notice and stops neither the settlement nor the SMS,
    // so the queue goes from 1 to 2.
    const SettlementOutcome empty = SettleOrderBatch("EMPTY", "确认订单");
    EXPECT_TRUE(empty.settled);
    EXPECT_EQ(empty.notices, QStringList{"获取商品信息失败！"});
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 2);
}

TEST_F(SettlementTest, BatchPaysFromThePreDepositOnceOnly)
{
    using namespace settlementtest_detail;
    struct Case
    {
        const char *what;
        const char *charge;
        double value;
        bool received;
        double balance;
        QStringList ledger;
    };
    // With a balance of 20 and 50 due, the deposit is drawn below zero: 20 - 50 = -30, recorded as
    // 消 50 with -30 remaining. The other cases each miss one condition (an amount due, not yet
    // received, or the charge type 客户预存款) and leave both balance and ledger alone.
    const Case cases[] = {
        {"deposit too small", "客户预存款", 50, false, -30, {"消 50 -30 JY-A A li 2012-03-19"}},
        {"nothing due", "客户预存款", 0, false, 20, {}},
        {"received already", "客户预存款", 50, true, 20, {}},
        {"another charge type", "银行收款", 50, false, 20, {}},
    };
    for (const Case &c : cases) {
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade"));
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Customer"));
        Db::exec(MainConnStr, QStringLiteral("delete from zt_preDeposit"));
        rows::customer("li").preDeposit(20).add();
        // The old received amount of 7 differs from each amount due, so a RcvValue that wasn't
        // overwritten would show.
        rows::order("A")
            .number("JY-A")
            .customer("li")
            .stage("确认订单")
            .tradeValue(c.value)
            .received(7)
            .paid(c.received)
            .set("ChargeType", QString::fromUtf8(c.charge))
            .add();
        ASSERT_TRUE(SettleOrderBatch("A", "确认订单").settled) << c.what;
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "li", "preDeposit").toDouble(),
                  c.balance)
            << c.what;
        EXPECT_EQ(ledger(), c.ledger) << c.what;
        // Received or not, the batch writes the amount due as received.
        EXPECT_EQ(rows::orderValue("A", "RcvValue").toDouble(), c.value) << c.what;
        EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "收款发货") << c.what;
    }
}

TEST_F(SettlementTest, BatchFailureLeavesOrderBalanceAndLedgerAsBefore)
{
    using namespace settlementtest_detail;
    // The two triggers break the settlement at different depths. Whatever was written before the
    // break, the deposit and ledger at the first and the order row as well at the second, must be
    // rolled back with it.
    const char *failures[] = {
        // after the ledger row, at the order row
        "create trigger fail_settle before update on zt_Trade "
        "begin select raise(abort, 'injected'); end",
        // after the order row, at the log
        "create trigger fail_settle before insert on zt_TradeLog "
        "begin select raise(abort, 'injected'); end",
    };
    rows::customer("li").preDeposit(100).add();
    rows::order("A")
        .customer("li")
        .stage("确认订单")
        .tradeValue(50)
        .set("ChargeType", "客户预存款")
        .add();
    for (const char *failure : failures) {
        Db::exec(MainConnStr, QString::fromUtf8(failure));
        EXPECT_THROW(SettleOrderBatch("A", "确认订单"), Db::SqlError) << failure;
        // Dropping the trigger frees its name for the second round. The same order can serve both
        // rounds because the first leaves it in 确认订单 with the balance of 100 untouched.
        Db::exec(MainConnStr, QStringLiteral("drop trigger fail_settle"));
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "li", "preDeposit").toDouble(), 100);
        EXPECT_TRUE(ledger().isEmpty());
        EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");
        EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 0);
        EXPECT_TRUE(rows::tradeLog("A").isEmpty());
    }
}

TEST_F(SettlementTest, ReceiptGetsTheOrderAndItsResultsAreWritten)
{
    using namespace settlementtest_detail;
    rows::shop("甲店").costRate(0.05).add();
    rows::order("A")
        .number("JY-A")
        .customer("li")
        .customerName("李四")
        .platformNumbers("P1,P2")
        .shop("甲店")
        .stage("确认订单")
        .total(200)
        .postage(6)
        .tradeValue(206)
        .remark("旧备注")
        .set("ChargeType", "银行收款")
        .add();
    rows::order("PAID").stage("确认订单").paid().received(12.5).add();

    QList<Openers::TradeReceipt> opened;
    int confirm = 1;
    // The handler plays the receipt window. It records the receipt as it came in before
    // overwriting it, and it fills in new values even when confirm is 0, so the cancelled run
    // shows that Confirmed decides whether they are written. confirm is captured by reference and
    // can be switched between calls.
    Openers::tradeReceipt().install([&](QWidget *, Openers::TradeReceipt &receipt) {
        opened.append(receipt);
        receipt.Confirmed = confirm;
        receipt.Total = "300";
        receipt.PostFee = "8";
        receipt.TradeValue = "308";
        receipt.Remark = "新备注";
        receipt.RcvValue = "288.8";
        receipt.RcvTime = "2012-03-20";
        receipt.RcvID = "ZF-9";
        receipt.ChargeType = "担保交易";
    });

    // Cancelled: nothing written.
    confirm = 0;
    EXPECT_FALSE(SettleOrderWithDialog(nullptr, "A", "确认订单").settled);
    ASSERT_EQ(opened.size(), 1);
    const Openers::TradeReceipt &in = opened.first();
    EXPECT_EQ(QStringList({in.TradeID, in.TradeNO, in.PlatformOrderNo, in.CustomerID,
                           in.CustomerName, in.Total, in.PostFee, in.TradeValue, in.Remark,
                           in.RcvValue, in.ShopName, in.ChargeType}),
              QStringList({"A", "JY-A", "P1,P2", "li", "李四", "200", "6", "206", "旧备注", "0",
                           "甲店", "银行收款"}));
    EXPECT_TRUE(in.NotYetReceived);
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    confirm = 1;
    EXPECT_TRUE(SettleOrderWithDialog(nullptr, "A", "确认订单").settled);
    // The values come from the returned receipt, not from the seeded order: the fee is 300 × 0.05
    // = 15, and the capitals spell the 288.8 received, not the 308 due.
    EXPECT_EQ(
        settledColumns("A"),
        (QStringList{"TradeStatus=收款发货", "bRcv=1", "RcvValue=288.8", "RcvTime=2012-03-20",
                     "otherFee=15", "RMB_Value=贰佰捌拾捌圆捌角", "Total=300", "PostFee=8",
                     "TradeValue=308", "Remark=新备注", "RcvID=ZF-9", "ChargeType=担保交易"}));
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款结算"});

    // An order received already opens the receipt without its OK; what it returns unconfirmed
    // changes nothing.
    confirm = 0;
    EXPECT_FALSE(SettleOrderWithDialog(nullptr, "PAID", "确认订单").settled);
    EXPECT_FALSE(opened.last().NotYetReceived);
    EXPECT_EQ(opened.last().RcvValue, "12.5");
    EXPECT_EQ(rows::orderValue("PAID", "TradeStatus").toString(), "确认订单");

    // A missing order opens nothing.
    EXPECT_FALSE(SettleOrderWithDialog(nullptr, "gone", "确认订单").settled);
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(SettlementTest, ReceiptWritesNothingForAMovedOrderOrABadAmount)
{
    using namespace settlementtest_detail;
    rows::order("A").stage("确认订单").total(10).tradeValue(10).add();
    // The dialog's steps are taken apart here: the inputs are read and the receipt confirmed by
    // hand, so that the order can change between reading and writing.
    Openers::TradeReceipt receipt = *ReadReceiptInputs("A");
    receipt.Confirmed = 1;
    receipt.RcvValue = "10";

    // Settled elsewhere while the receipt was open.
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeStatus='交易取消' where ID='A'"));
    const SettlementOutcome moved = WriteReceiptSettlement("A", "确认订单", receipt);
    EXPECT_FALSE(moved.settled);
    EXPECT_EQ(moved.refusal, "订单状态已经改变，操作被取消！");
    EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 0);
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeStatus='确认订单' where ID='A'"));
    receipt.RcvValue = "10元";
    EXPECT_THROW(WriteReceiptSettlement("A", "确认订单", receipt), std::runtime_error);
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");

    // An empty amount leaves its column empty.
    receipt.RcvValue = "10";
    receipt.PostFee = "";
    EXPECT_TRUE(WriteReceiptSettlement("A", "确认订单", receipt).settled);
    // An empty PostFee is stored as null rather than 0 and, unlike 10元, isn't an error. The amount
    // in capitals still comes from RcvValue: 10 gives 壹拾圆整.
    EXPECT_TRUE(rows::orderValue("A", "PostFee").isNull());
    EXPECT_EQ(rows::orderValue("A", "RMB_Value").toString(), "壹拾圆整");
}

// Window tests with a receipt that confirms at once and changes no amount; the ids in receipts
// tell which orders went that way and not through the batch.
class SettlementWindowTest : public review_test::ReviewWindowTest<>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        Openers::tradeReceipt().install([this](QWidget *, Openers::TradeReceipt &receipt) {
            receipts << receipt.TradeID;
            receipt.Confirmed = 1;
        });
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        Openers::tradeReceipt().uninstall();
    }

    QStringList receipts;
};

TEST_F(SettlementWindowTest, TickedOrdersGoTheBatchWayWithoutTheReceipt)
{
    using namespace settlementtest_detail;
    rows::order("A").customer("li").stage("确认订单").tradeValue(10).add();
    rows::order("B").customer("wang").stage("确认订单").tradeValue(20).add();
    rows::order("C").customer("li").stage("确认订单").tradeValue(30).add();
    rows::order("D").customer("zhao").stage("确认订单").tradeValue(40).add();
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"A", "B", "C", "D"}));
    ASSERT_TRUE(window->suiButton2->isEnabled());
    // This local shares its name with the rows namespace. rows-> uses the model, while
    // rows::orderValue still finds the namespace, since a name before :: isn't looked up among
    // variables.
    OrderListModel *rows = window->ListView2->rows();
    rows->setTicked(0, true);
    rows->setTicked(2, true);
    // B is made the current order without a tick and stays unsettled below: once there are ticks,
    // the current row no longer counts.
    window->ListView2->selectOnly(1);

    // The ticked order nearest the end is asked first; each question counts the other.
    StopOrGoScript script({true, true});
    window->suiButton2->click();
    EXPECT_EQ(script.texts, (QStringList{"“li”存在同名未合并的订单，确定要转到下一阶段吗？|li",
                                         "“li”存在同名未合并的订单，确定要转到下一阶段吗？|li"}));
    EXPECT_TRUE(receipts.isEmpty());
    EXPECT_EQ(keys(*window), (QStringList{"B", "D"}));
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(rows::orderValue("C", "RcvValue").toDouble(), 30);
    EXPECT_EQ(rows::orderValue("B", "TradeStatus").toString(), "确认订单");
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条")) << "the settled left";

    // Without a tick the current order goes through the receipt.
    window->ListView2->selectOnly(1);
    window->suiButton2->click();
    EXPECT_EQ(receipts, QStringList{"D"});
    EXPECT_EQ(keys(*window), QStringList{"B"});
    EXPECT_EQ(rows::orderValue("D", "TradeStatus").toString(), "收款发货");
}

TEST_F(SettlementWindowTest, RefusedOrdersKeepTheirRowsAndTicks)
{
    using namespace settlementtest_detail;
    rows::goods("G1").add();
    rows::order("A").customer("li").stage("确认订单").line(rows::line("K1", 1).bundle()).add();
    rows::order("B").customer("wang").stage("确认订单").line(rows::line("G1", 1)).add();
    rows::order("C").customer("wang").stage("确认订单").add();
    auto window = open();
    OrderListModel *rows = window->ListView2->rows();
    for (int row = 0; row < 3; ++row)
        rows->setTicked(row, true);

    // C: 取消 at the buyer question; B: then 确认 (C is still open); A: the bundle notice,
    // answered 确认, keeps it.
    StopOrGoScript script({false, true, true});
    window->suiButton2->click();
    EXPECT_EQ(script.texts, (QStringList{"“wang”存在同名未合并的订单，确定要转到下一阶段吗？|wang",
                                         "“wang”存在同名未合并的订单，确定要转到下一阶段吗？|wang",
                                         "商品“K1”无效！，该组合装不存在|K1"}));
    EXPECT_EQ(keys(*window), (QStringList{"A", "C"}));
    // With B removed, rows 0 and 1 are A and C. Both keep their ticks, so a second click would
    // take up the refused orders again.
    EXPECT_TRUE(rows->isTicked(0));
    EXPECT_TRUE(rows->isTicked(1));
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");
    EXPECT_EQ(rows::orderValue("B", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(rows::orderValue("C", "TradeStatus").toString(), "确认订单");
}

TEST_F(SettlementWindowTest, WithoutTheReceiptOnlyTicksSettle)
{
    rows::order("A").stage("确认订单").add();
    // SetUp installed a receipt handler; removing it leaves the current-order way with nothing to
    // open. The click then does nothing and shows no message.
    Openers::tradeReceipt().uninstall();
    auto window = open();
    window->ListView2->selectOnly(0);
    window->suiButton2->click();
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(keys(*window), QStringList{"A"});
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");

    // The batch way opens no receipt, so a tick is enough to settle the same order.
    window->ListView2->rows()->setTicked(0, true);
    window->suiButton2->click();
    EXPECT_TRUE(keys(*window).isEmpty());
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "收款发货");
}

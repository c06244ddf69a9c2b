/*
 * Drives the posting of a counter sale from a typed draft to its rows in the database, and checks
 * both what is written and what is refused. A test takes the fixture's standard draft, changes the
 * boxes it is about, queues answers for the questions it expects and posts; it then compares the
 * result, the texts shown and the stored rows. Two tests call the line and settlement checks
 * directly, and one prints the receipt of a posted sale. The expected numbers and times need a
 * current time of 2012-03-19 10:00, while the drafts carry the day before as their sale date.
 * Settings and the operator are globals, so a test that changes one puts it back.
 */
#include "GridDraftLine.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/registration/CashSalePosting.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace cashsalepostingtest {

// Pins the shared row builder to the cash sale's line type. Its arguments are row, goods number,
// count, price, discount and total, the last four as typed text; nothing is calculated, so a test
// must give a total that suits its case.
constexpr auto saleLine = registrationtest::gridDraftLine<SaleDraftLine>;

// The shipped receipt template in the test's Report folder.
void installReceiptTemplate(const TestProgramFolder &folder)
{
    // QFile::copy does not create missing folders, so Report has to exist first. The test works on
    // a copy because it later deletes the template to see what printing does without one.
    QDir().mkpath(folder.filePath("Report"));
    QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/现款销售单.xml"),
                folder.filePath("Report/现款销售单.xml"));
}

// GoogleTest builds a new fixture for each test, so the folder and the script of answers are not
// shared between tests. Both members exist before SetUp adds its rows.
class CashSalePostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // G1 starts with an OrderCount of 1, not 0, so that a sale which wrongly touched the
        // reserved quantity in either direction would show. The stock of 10 is the limit the
        // shortage cases are built around.
        rows::goods("G1").stock(10).orderCount(1).averageCost(6).place("A-1").add();
        rows::goods("G2").stock(10).averageCost(3).add();
    }

    // A new customer buying two G1 at 10 with discount 0.9, paid in cash.
    static SaleDraft draft()
    {
        SaleDraft d;
        // Due equals the single line's total, 2 × 10 × 0.9 = 18. A test that adds lines or wants
        // another amount has to set both due and received, or the posting asks about the
        // difference.
        d.due = QStringLiteral("18");
        // The blanks around received, nickname and remark are deliberate: the sale must go through
        // without a question and store 18, buyer and 自提. The blank before 会员价 further down is the
        // opposite case, since PriceSpec is stored with it.
        d.received = QStringLiteral(" 18 ");
        d.nickname = QStringLiteral(" buyer ");
        d.name = QStringLiteral("张三");
        d.tel = QStringLiteral("13812345678");
        d.email = QStringLiteral("buyer@x.cn");
        d.address = QStringLiteral("文一路1号");
        d.zip = QStringLiteral("310000");
        d.qq = QStringLiteral("12345");
        d.memberGrade = QStringLiteral("金卡");
        d.shop = QStringLiteral("门店");
        d.chargeType = QStringLiteral("现金收款");
        d.priceSpec = QStringLiteral(" 会员价");
        d.otherCost = QStringLiteral("1.5");
        d.remark = QStringLiteral(" 自提 ");
        d.saleDate = QStringLiteral("2012-03-18");
        d.lines << saleLine(1, "G1", "2", "10", "0.9", "18");
        return d;
    }

    // Counts the whole table, not the rows of one sale, so a test that posts several sales has to
    // filter by TradeID instead.
    static qint64 count(const char *table) { return rows::countRows(QString::fromLatin1(table)); }

    // Posts `d`, the questions answered by `ask`.
    CashSaleResult postSale(const SaleDraft &d) { return PostCashSale(d, ask.ask()); }
    // What the user saw of a sale: its questions, then its messages.
    QStringList shown(const CashSaleResult &result) const { return ask.texts() + result.messages; }

    // No order, bill, goods row, stock change or used number.
    void expectNothingSold(const std::string &what)
    {
        // These counts are zero only if no sale has succeeded earlier in the same test. Customers
        // are not looked at here; callers that care about them check them separately.
        EXPECT_EQ(count("zt_Trade"), 0) << what;
        EXPECT_EQ(count("zt_TradeGoods"), 0) << what;
        EXPECT_EQ(count("zt_StockOut"), 0) << what;
        EXPECT_EQ(count("zt_StockOut_Detail"), 0) << what;
        EXPECT_EQ(count("zt_NO"), 0) << what;
        EXPECT_EQ(count("zt_preDeposit"), 0) << what;
        // 10 is the stock SetUp gives both goods, so a test using this helper must not change it.
        EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 10) << what;
        EXPECT_EQ(rows::goodsValue("G2", "Stock").toDouble(), 10) << what;
        // With false the number is only looked at, not used up: the refusal test calls this after
        // each case and keeps getting 001, with zt_NO still empty. A refused sale therefore leaves
        // no gap in the numbering.
        EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-001") << what;
    }

    TestProgramFolder folder;
    AskScript ask;
};

// Follows one sale through the tables it touches: the order, its goods rows, the stock bill, the
// stock, and the customer created from the typed texts.
TEST_F(CashSalePostingTest, BooksAFinishedOrderWithItsStockIssueAndTheNewCustomer)
{
    rows::goods("A").stock(20).averageCost(2).place("B-2").add();
    rows::goods("B").stock(20).averageCost(1).add();
    // One K1 consists of one A and three B, so selling two takes 2 A and 6 B. The part prices of
    // 10 and 5 are what the goods rows are later valued at, not the bundle's own price of 25.
    rows::bundle("K1").part(rows::part("A", 1).price(10)).part(rows::part("B", 3).price(5)).add();
    SaleDraft d = draft();
    d.due = QStringLiteral("54");
    d.received = QStringLiteral("54");
    // The row number jumps from 1 to 3 as if row 2 had been emptied; the stored RecNO must still
    // run 1, 2, 3. The typed total of 36 goes into the 54 due, but is not spread over the parts:
    // they get 2 × 10 × 0.8 = 16 and 6 × 5 × 0.8 = 24, together 40.
    SaleDraftLine bundle = saleLine(3, "K1", "2", "25", "0.8", "36");
    bundle.bundle = true;
    bundle.remark = QStringLiteral("套装");
    d.lines << bundle;
    CurrentOperator = QStringLiteral("小王");

    const CashSaleResult result = postSale(d);
    // Cleared before the first ASSERT, because a failing ASSERT leaves the test at once and the
    // name would stay set for the tests after it.
    CurrentOperator.clear();
    ASSERT_TRUE(result.posted());
    EXPECT_TRUE(shown(result).isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    const QString id = result.sale->tradeId;
    EXPECT_EQ(result.sale->tradeNo, "JY-120319-001");
    // The order's key and its document number are two different values. Rows are linked by the
    // key, while the number is what the user sees.
    EXPECT_FALSE(id.startsWith("JY"));
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");

    // The expected profit is the money received less goods cost and other cost: 54 - 22 - 1.5 =
    // 30.5. It does not equal the sum of the row profits, 6 + 12 + 18 = 36, because the rows total
    // 58 and know nothing of the other cost.
    const QSqlRecord order = rows::record("zt_Trade", "ID", id);
    // Goods cost: 2 × 6 for G1, 2 × 2 for A, 6 × 1 for B.
    const QList<QPair<const char *, QVariant>> expected{
        {"Shop", "门店"},
        {"TradeNO", "JY-120319-001"},
        {"TradeTime", "2012-03-19 10:00:00"},
        {"TradeStatus", "交易完成"},
        {"TradeStyle", "现款销售"},
        {"CustomerID", "buyer"},
        {"CustomerName", "张三"},
        {"SndTo", "张三"},
        {"Adr", "文一路1号"},
        {"Zip", "310000"},
        {"phone", "13812345678"},
        {"goodsCost", 22.0},
        {"Total", 54.0},
        {"TradeValue", 54.0},
        {"RcvTime", "2012-03-18"},
        {"sndTime", "2012-03-18"},
        {"overTime", "2012-03-18"},
        {"PostFee", 0.0},
        {"PostFee2", 0.0},
        {"RcvValue", 54.0},
        {"bRcv", 1},
        {"bSnd", 1},
        {"Days", 0},
        {"regTime", "2012-03-19"},
        {"Profit", 30.5},
        {"Remark", "自提"},
        {"GoodsList", "G1名(2) K1名(2)"},
        {"sndStyle", ""},
        {"PriceSpec", " 会员价"},
        {"ChargeType", "现金收款"},
        {"PriceDis", 0.8},
        {"otherFee", 1.5},
        {"CashMoney", 54.0},
        {"CashStatus", "收款完毕"},
    };
    // Both sides are compared as text, so an expected 22.0 becomes "22" and it does not matter
    // whether the column comes back as an integer or a real.
    for (const auto &[column, value] : expected)
        EXPECT_EQ(order.value(column).toString(), value.toString()) << column;

    // The bundle is sold as its parts; SettleTrade has stored the profits and closed the rows.
    EXPECT_EQ(rows::cellTexts(Db::select(
                  MainConnStr,
                  "SELECT RecNO, GoodsNO, GoodsName, Stock_Place, Unit, Price, \"Count\", Dis, "
                  "Total, bFitGoods, bGift, Remark, bOver, Profit, Count_sellback "
                  "FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecNO",
                  {id})),
              QStringList({"1|G1|G1名|A-1|件|10|2|0.9|18|0|0||1|6|0",
                           "2|A|A件名|B-2|个|10|2|0.8|16|0|0|自提|1|12|0",
                           "3|B|B件名||个|5|6|0.8|24|0|0|自提|1|18|0"}));

    // The stock bill is found through the order's key and carries the order's number as its
    // BillID.
    const QSqlRecord bill = rows::record("zt_StockOut", "TradeID", id);
    EXPECT_EQ(bill.value("BillID").toString(), "JY-120319-001");
    EXPECT_EQ(bill.value("Reason").toString(), "现款销售");
    EXPECT_EQ(bill.value("Remark").toString(), "张三(buyer)");
    // The bill values goods before discount: G1 is 2 × 10 = 20 here but 18 in the order's row. As
    // in the order, the bundle appears only as its parts.
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr,
                                         "SELECT GoodsNO, \"Count\", Price, Total, Place, Remark "
                                         "FROM zt_StockOut_Detail WHERE ID = ? ORDER BY RecID",
                                         {bill.value("ID")})),
              QStringList({"G1|2|10|20|A-1|", "A|2|10|20|B-2|", "B|6|5|30||"}));
    // Stock drops by the quantities issued: 10 - 2 for G1, 20 - 2 for A and 20 - 2 × 3 for B.
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 8);
    EXPECT_EQ(rows::goodsValue("A", "Stock").toDouble(), 18);
    EXPECT_EQ(rows::goodsValue("B", "Stock").toDouble(), 14);
    // A counter sale reserves nothing and logs nothing.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 1);
    EXPECT_EQ(count("zt_TradeLog"), 0);

    // The nickname was unknown, so the customer is created from the draft, including the member
    // grade, and the sale is already counted in times and amount. City and Class, which the draft
    // does not set, stay empty.
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"Name", "张三"},
             {"py", "ZS"},
             {"Tel", "13812345678"},
             {"eMail", "buyer@x.cn"},
             {"Adr", "文一路1号"},
             {"Zip", "310000"},
             {"QQ", "12345"},
             {"memberGrade", "金卡"},
             {"RegTime", "2012-03-19"},
             {"Operator", "小王"},
             {"City", ""},
             {"Class", ""},
             {"times", "1"},
             {"amount", "54"},
         })
        EXPECT_EQ(customer.value(column).toString(), value) << column;
}

// Cash and bank money counts as received at once; a guaranteed or credit sale is finished just the
// same but its money stays open.
TEST_F(CashSalePostingTest, SettlementTypesDecideTheMoneyState)
{
    struct Case
    {
        const char *chargeType;
        double cashMoney;
        const char *cashStatus;
    };
    const QList<Case> cases{
        {"现金收款", 18, "收款完毕"},
        {"银行收款", 18, "收款完毕"},
        {"担保交易", 0, "待收款"},
        {"欠款计应收", 0, "待收款"},
    };
    // The four sales share one database: each takes 2 of the 10 G1, so 2 are left at the end and
    // more than one further case would run out of stock. The first sale creates the customer, and
    // the others find the same name and need no answer.
    for (const Case &c : cases) {
        SaleDraft d = draft();
        d.chargeType = QString::fromUtf8(c.chargeType);
        const CashSaleResult result = postSale(d);
        ASSERT_TRUE(result.posted()) << c.chargeType;
        const QSqlRecord order = rows::record("zt_Trade", "ID", result.sale->tradeId);
        EXPECT_EQ(order.value("CashMoney").toDouble(), c.cashMoney) << c.chargeType;
        EXPECT_EQ(order.value("CashStatus").toString(), c.cashStatus) << c.chargeType;
        EXPECT_EQ(order.value("TradeStatus").toString(), "交易完成") << c.chargeType;
        // bRcv is 1 even where CashMoney is 0, so it cannot be used to tell whether the money came
        // in; CashStatus does that.
        EXPECT_EQ(order.value("bRcv").toInt(), 1) << c.chargeType;
    }
    EXPECT_EQ(count("zt_preDeposit"), 0);
}

// Covers a sale paid from the customer's balance when the balance is too small: 50 - 80 = -30
// after the user's consent.
TEST_F(CashSalePostingTest, PreDepositPaysEvenBeyondTheBalanceWhenTheUserAgrees)
{
    // The stored name matches the draft's, so the question about a customer with the same nickname
    // does not arise and the balance question is the only one.
    rows::customer("buyer").name("张三").preDeposit(50).add();
    SaleDraft d = draft();
    d.chargeType = QStringLiteral("客户预存款");
    // Due and received are raised together to avoid the question about differing amounts. The line
    // still totals 18, and the sale is posted without any remark on that.
    d.due = QStringLiteral("80");
    d.received = QStringLiteral("80");
    // Answers are queued before posting, as the posting asks its questions while it runs.
    ask.answer(true);

    const CashSaleResult result = postSale(d);
    ASSERT_TRUE(result.posted());
    EXPECT_EQ(shown(result), QStringList({"该客户的预存余额不足，是否继续交易？"}));
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(), -30);
    const Db::Rows ledger = Db::select(MainConnStr, "SELECT Type, Value, Remaining, remark, "
                                                    "TradeID, Customer FROM zt_preDeposit");
    // The ledger row stores the amount taken as a positive 80 and tells the direction by its type;
    // Remaining is the balance after the sale.
    EXPECT_EQ(rows::cellTexts(ledger),
              QStringList({"消|80|-30|JY-120319-001|" + result.sale->tradeId + "|buyer"}));
}

TEST_F(CashSalePostingTest, AnonymousSaleWritesNoCustomerButKeepsTheTypedTexts)
{
    // This customer has the draft's nickname but another name and phone, so a sale that was not
    // anonymous would ask whether they are the same person.
    rows::customer("buyer").name("李四").tel("1").add();
    SaleDraft d = draft();
    d.anonymous = true;

    const CashSaleResult result = postSale(d);
    ASSERT_TRUE(result.posted());
    // Neither the name question nor an update of the customer of that nickname.
    EXPECT_TRUE(shown(result).isEmpty());
    EXPECT_EQ(count("zt_Customer"), 1);
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Name").toString(), "李四");
    const QSqlRecord order = rows::record("zt_Trade", "ID", result.sale->tradeId);
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"CustomerID", "buyer"},
             {"CustomerName", "张三"},
             {"SndTo", "张三"},
             {"phone", "13812345678"},
             {"Adr", "文一路1号"},
             {"Zip", "310000"},
         })
        EXPECT_EQ(order.value(column).toString(), value) << column;

    // An empty sale of nothing: no goods rows, an empty summary, no cost.
    SaleDraft empty;
    // Amounts of 0 are valid, but an empty due is refused, and so is a missing settlement type
    // even when nothing is paid. That is why these three boxes are filled for a sale without
    // lines.
    empty.anonymous = true;
    empty.due = QStringLiteral("0");
    empty.received = QStringLiteral("0");
    empty.chargeType = QStringLiteral("现金收款");
    const CashSaleResult nothing = postSale(empty);
    ASSERT_TRUE(nothing.posted());
    const QSqlRecord second = rows::record("zt_Trade", "ID", nothing.sale->tradeId);
    EXPECT_EQ(second.value("GoodsList").toString(), "");
    EXPECT_EQ(second.value("goodsCost").toDouble(), 0);
    // Filtered by the second sale's key because the first sale has already put a row into the
    // table.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods WHERE TradeID = ?",
                         {nothing.sale->tradeId})
                  .toInt(),
              0);
}

// A typed text replaces the stored one, an empty box leaves it alone, and the member grade of a
// known customer stays 银卡 although the draft says 金卡.
TEST_F(CashSalePostingTest, ExistingCustomerKeepsWhatTheCounterCannotShowOrLeftEmpty)
{
    // Stored in capitals while the draft says buyer: the nickname is matched without regard to
    // case, and the stored customerID takes the typed spelling.
    rows::customer("BUYER")
        .name("张三")
        .className("老客户")
        .email("old@x.cn")
        .tel("010-1")
        .set("City", "杭州")
        .set("province", "浙江")
        .set("Area", "西湖区")
        .set("memberGrade", "银卡")
        .add();
    SaleDraft d = draft();
    // Two forms of an empty box: no text for the e-mail and only blanks for QQ. The old e-mail
    // must survive, and the blanks must not be stored.
    d.email.clear();
    d.qq = QStringLiteral("  ");

    ASSERT_TRUE(postSale(d).posted());
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"customerID", "buyer"},
             {"Tel", "13812345678"},
             {"eMail", "old@x.cn"},
             {"QQ", ""},
             {"Class", "老客户"},
             {"City", "杭州"},
             {"province", "浙江"},
             {"Area", "西湖区"},
             {"memberGrade", "银卡"},
         })
        EXPECT_EQ(customer.value(column).toString(), value) << column;
    // A second row here would mean that the different case had been taken for a new customer.
    EXPECT_EQ(count("zt_Customer"), 1);
}

// Each case spoils one thing in an otherwise valid draft and expects the exact texts, the box that
// gets the focus, and an untouched database.
TEST_F(CashSalePostingTest, ChecksStopBeforeAnythingIsWrittenOrNumbered)
{
    // Only known differs in name from the draft's 张三, so only that case meets the same-nickname
    // question; black and poor each reach their own. The balance of 5 is below the 18 to pay.
    rows::customer("known").name("王五").add();
    rows::customer("black").name("张三").blacklisted().add();
    rows::customer("poor").name("张三").preDeposit(5).add();
    struct Case
    {
        const char *what;
        std::function<void(SaleDraft &)> change;
        QList<bool> answers;
        QStringList texts;
        // The box the user is sent back to; None where no single box of the settlement is to
        // blame, as with a stock shortage or a declined balance question.
        SaleField focus;
    };
    // Due and received are compared as trimmed text, not as numbers: " 18 " against "18" passes
    // silently in other tests, but "18.00" raises the question. In the last case no single row is
    // short: rows 1 and 3 ask for 2 + 9 = 11 G1 out of 10.
    const QList<Case> cases{
        {"no amount due",
         [](SaleDraft &d) { d.due.clear(); },
         {},
         {"应收款应该为数字！"},
         SaleField::Due},
        {"received no number",
         [](SaleDraft &d) { d.received = "十八"; },
         {},
         {"实收款应该为数字！"},
         SaleField::Received},
        {"same value written otherwise, declined",
         [](SaleDraft &d) { d.received = "18.00"; },
         {false},
         {"实收款和应收款不符，请确认！"},
         SaleField::Received},
        {"money without a settlement type",
         [](SaleDraft &d) { d.chargeType = " "; },
         {},
         {"请选择有效的结算方式！"},
         SaleField::ChargeType},
        {"anonymous from a pre-deposit",
         [](SaleDraft &d) {
             d.anonymous = true;
             d.chargeType = "客户预存款";
         },
         {},
         {"不记录客户信息的销售不能用客户预存款结算！"},
         SaleField::ChargeType},
        {"no nickname",
         [](SaleDraft &d) { d.nickname = "  "; },
         {},
         {"客户网名/编号不能为空，请重新输入！"},
         SaleField::Nickname},
        {"another customer's nickname",
         [](SaleDraft &d) { d.nickname = "known"; },
         {false},
         {"客户目录已存在一个同网名客户。\r姓名为：王五。确认他们是同一客户吗？",
          "网名不能重复，请重新输入！"},
         SaleField::Nickname},
        {"blacklisted, declined",
         [](SaleDraft &d) { d.nickname = "black"; },
         {false},
         {"该客户是黑名单客户，是否继续交易？"},
         SaleField::Nickname},
        {"too little pre-deposit, declined",
         [](SaleDraft &d) {
             d.nickname = "poor";
             d.chargeType = "客户预存款";
         },
         {false},
         {"该客户的预存余额不足，是否继续交易？"},
         SaleField::None},
        {"a sale of nothing without a settlement type",
         [](SaleDraft &d) {
             // With nothing to pay the missing settlement type is still refused, but with a
             // different message from the one given when there is money.
             d.lines.clear();
             d.due = "0";
             d.received = "0";
             d.chargeType.clear();
         },
         {},
         {"结算方式不能为空！"},
         SaleField::ChargeType},
        {"a short line",
         [](SaleDraft &d) { d.lines.first().count = "11"; },
         {},
         {"G1:该商品库存不足，出库失败，操作被取消。\r您如果不需要库存限制，可以在系统设置中"
          "设置“允许负库存。”"},
         SaleField::None},
        {"a short line below an emptied row",
         [](SaleDraft &d) { d.lines << saleLine(3, "G1", "9", "10", "1", "90"); },
         {},
         {"G1:该商品库存不足，出库失败，操作被取消。\r您如果不需要库存限制，可以在系统设置中"
          "设置“允许负库存。”"},
         SaleField::None},
    };
    for (const Case &c : cases) {
        // Drops the previous case's questions and answers; shown() would otherwise list old texts
        // along with the new ones.
        ask.clear();
        for (bool answer : c.answers)
            ask.answer(answer);
        SaleDraft d = draft();
        c.change(d);
        const CashSaleResult result = postSale(d);
        EXPECT_FALSE(result.posted()) << c.what;
        EXPECT_EQ(result.focus, c.focus) << c.what;
        EXPECT_EQ(shown(result), c.texts) << c.what;
        // The draft's own nickname, buyer, is not in the catalogue, so a customer written before a
        // refusal would make this four.
        EXPECT_EQ(count("zt_Customer"), 3) << c.what;
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "known", "Name").toString(), "王五")
            << c.what;
        expectNothingSold(c.what);
    }
}

// Calls the line check alone, without money, customer or questions. It either passes the lines or
// returns one message in fault.
TEST_F(CashSalePostingTest, LineStockChecksEveryRowAndCountsRowsOfOneGoodsTogether)
{
    // B is the tight part: one K1 needs three of it, so the 10 in stock cover three bundles but
    // not four. K2 names a part that has no goods row.
    rows::goods("A").stock(20).add();
    rows::goods("B").stock(10).add();
    rows::bundle("K1").part("A", 1).part("B", 3).add();
    rows::bundle("K2").part("A", 1).part("NOPART", 1).add();
    const auto bundleLine = [](int row, const char *goodsNO, const char *count) {
        SaleDraftLine line = saleLine(row, goodsNO, count, "1", "1", count);
        line.bundle = true;
        return line;
    };
    // Common tail of the shortage message; the cases put the goods number in front, spelled as in
    // the row that runs short, or the part's number for a bundle.
    const QString shortOf = ":该商品库存不足，出库失败，操作被取消。\r您如果不需要库存限制，"
                            "可以在系统设置中设置“允许负库存。”";
    struct Case
    {
        const char *what;
        QList<SaleDraftLine> lines;
        bool negativeStock;
        QString message; // empty: the lines pass
    };
    // Demand is summed per goods over the whole draft, ignoring case: 6 G1 and 5 g1 make 11
    // against 10. Bundles count through their parts, so 3 K1 and 2 B need 9 + 2 = 11 B, while
    // exactly 10 of 10 still passes. Allowing negative stock lifts only the shortage refusal:
    // unknown goods, bundles or parts and a quantity that is no number are refused even then.
    const QList<Case> cases{
        {"enough", {saleLine(1, "G1", "10", "1", "1", "10")}, false, {}},
        {"a short line below an emptied row",
         {saleLine(1, "G1", "1", "1", "1", "1"), saleLine(3, "G2", "11", "1", "1", "11")},
         false,
         "G2" + shortOf},
        {"two rows of one goods",
         {saleLine(1, "G1", "6", "1", "1", "6"), saleLine(2, "g1", "5", "1", "1", "5")},
         false,
         "g1" + shortOf},
        {"a bundle asks its parts", {bundleLine(1, "K1", "4")}, false, "B" + shortOf},
        {"a bundle and a goods share the part",
         {bundleLine(1, "K1", "3"), saleLine(2, "B", "2", "1", "1", "2")},
         false,
         "B" + shortOf},
        {"short but negative stock allowed",
         {bundleLine(1, "K1", "4"), saleLine(2, "G1", "99", "1", "1", "99")},
         true,
         {}},
        {"unknown goods",
         {saleLine(1, "G9", "1", "1", "1", "1")},
         true,
         "编号为“G9”的商品库存不足（货品目录里不存在），销售失败！"},
        {"unknown bundle",
         {bundleLine(1, "K9", "1")},
         true,
         "编号为“K9”的商品库存不足，销售失败！"},
        {"a part missing from the catalogue",
         {bundleLine(1, "K2", "1")},
         true,
         "编号为“NOPART”的商品库存不足（货品目录里不存在），销售失败！"},
        {"a quantity that is no number",
         {saleLine(4, "G1", "两", "1", "1", "1")},
         true,
         "第【4】行货品的数量必须为数字！"},
        {"empty cells count as nothing", {saleLine(1, "G1", "", "", "", "")}, false, {}},
    };
    for (const Case &c : cases) {
        BaseSettings.negativeStock = c.negativeStock;
        SaleDraft d = draft();
        d.lines = c.lines;
        const CheckedDraftLines checked = CheckLineStock(d);
        EXPECT_EQ(!checked.fault.has_value(), c.message.isEmpty()) << c.what;
        EXPECT_EQ(checked.fault.value_or(QString()), c.message) << c.what;
    }
    // The setting is global; left on, it would let the shortage cases of other tests pass.
    BaseSettings.negativeStock = false;
}

// An error in the middle of the writing must undo the whole sale, including the customer's data
// and the document number.
TEST_F(CashSalePostingTest, FailureAtTheOrderRowLeavesNothingBehind)
{
    // The balance of 100 covers the 18, so no question comes up and the posting gets as far as
    // writing. A successful sale would replace the phone, lower the balance and count one
    // purchase, which is what the checks below look for.
    rows::customer("buyer").name("张三").tel("old").preDeposit(100).add();
    // The trigger makes SQLite refuse any insert into zt_Trade, so the posting fails at that
    // statement with an exception and not with a refusal message.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_order BEFORE INSERT ON zt_Trade "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SaleDraft d = draft();
    d.chargeType = QStringLiteral("客户预存款");

    EXPECT_ANY_THROW(postSale(d));
    expectNothingSold("failure");
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    EXPECT_EQ(customer.value("Tel").toString(), "old");
    EXPECT_EQ(customer.value("preDeposit").toDouble(), 100);
    EXPECT_EQ(customer.value("times").toInt(), 0);
}

TEST_F(CashSalePostingTest, ReceiptPrintsTheSaleAndIsLoggedOnlyWhenShown)
{
    installReceiptTemplate(folder);
    const CashSaleResult result = postSale(draft());
    ASSERT_TRUE(result.posted());
    const QString id = result.sale->tradeId;

    EXPECT_EQ(PrintCashSaleReceipt(id), ReceiptResult::Shown);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const QString texts = folder.reports().shown().first().report.pages.first().texts().join('\n');
    for (const char *expected : {"单号：JY-120319-001", "结算方式：现金收款", "G1名"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << texts.toStdString();
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr, "SELECT TradeID, Event FROM zt_TradeLog")),
              QStringList({id + "|打印现款销售单"}));

    // No template file: nothing shown, nothing logged.
    ASSERT_TRUE(QFile::remove(folder.filePath("Report/现款销售单.xml")));
    // The counts of one report and one log row are those of the first print; the failed one adds
    // to neither and opens no dialog.
    EXPECT_EQ(PrintCashSaleReceipt(id), ReceiptResult::NoTemplate);
    EXPECT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(count("zt_TradeLog"), 1);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Shows the numbers the checks hand on to the writing step. An empty discount cell becomes 1,
// meaning full price, while empty count, price and total become 0.
TEST_F(CashSalePostingTest, CheckedLinesCarryTheirNumbersEmptyCellsAsNothing)
{
    SaleDraft d = draft();
    d.lines = {saleLine(1, "G1", "2", "10", "0.9", "18"), saleLine(2, "G2", "", "", "", "")};
    const CheckedDraftLines checked = CheckLineStock(d);
    ASSERT_FALSE(checked.fault.has_value());
    ASSERT_EQ(checked.lines.size(), 2);
    const DraftLineNumbers first = checked.lines.at(0).numbers;
    EXPECT_EQ(QList<double>({first.count, first.price, first.dis, first.total}),
              QList<double>({2, 10, 0.9, 18}));
    const DraftLineNumbers empty = checked.lines.at(1).numbers;
    EXPECT_EQ(QList<double>({empty.count, empty.price, empty.dis, empty.total}),
              QList<double>({0, 0, 1, 0}));
    // The typed cells travel along with the numbers, in the order of the draft's lines.
    EXPECT_EQ(checked.lines.at(1).cells.goodsNO, "G2");

    // The settlement check turns the typed amounts into numbers, blanks around 18 included.
    // Neither check writes or draws a number, which the last line confirms.
    const SaleCheckResult settlement = CheckSettlement(d, ask.ask());
    ASSERT_FALSE(settlement.stop());
    EXPECT_DOUBLE_EQ(settlement.amounts->due, 18);
    EXPECT_DOUBLE_EQ(settlement.amounts->received, 18);
    EXPECT_DOUBLE_EQ(settlement.amounts->otherCost, 1.5);
    expectNothingSold("checked only");
}

} // namespace cashsalepostingtest

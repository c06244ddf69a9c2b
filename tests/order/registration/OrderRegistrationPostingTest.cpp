/*
 * Registers orders from a filled-in draft against a test database and checks what is written, what
 * the user is asked or told, and that a refused order leaves no trace. Most tests take the valid
 * draft(), change a few fields, pass it to registerOrder() and then read the tables or the
 * returned messages. Questions are answered from a script held by the fixture, so a test that
 * expects one must add its answers before registering. Tests that register more than one order
 * clear the platform number, because a repeated one is refused as a duplicate. The last test calls
 * the checking step alone to show the numbers it hands on.
 */
#include "GridDraftLine.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "operations/StockReservations.h"
#include "order/registration/OrderRegistrationPosting.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace registrationpostingtest {

// Builds a grid row from row number, goods number, quantity, price, discount and amount, the cells
// as typed text. It gives the row a name as well, which tests for unnamed rows have to clear.
constexpr auto draftLine = registrationtest::gridDraftLine<OrderDraftLine>;

class OrderRegistrationPostingTest : public ::testing::Test
{
protected:
    // G1 starts with 10 on hand and 1 reserved, so 9 are available; the reservation checks below
    // count from that 1. The settings are global and are put back to their defaults here, since a
    // test may switch on the refusal of short stock.
    void SetUp() override
    {
        BaseSettings = TBaseSettings();
        rows::goods("G1").stock(10).orderCount(1).weight(100).place("A-1").add();
        rows::goods("G2").stock(10).weight(50).add();
    }
    // Resets the settings after the test too, so that nothing set here reaches tests outside this
    // fixture.
    void TearDown() override { BaseSettings = TBaseSettings(); }

    // A new customer buying two G1 at 10 with discount 0.9 and one G2 as a gift.
    static OrderDraft draft()
    {
        OrderDraft d;
        d.platformNo = QStringLiteral("T2012031900001");
        d.paymentNo = QStringLiteral("P-1");
        d.shop = QStringLiteral("小店");
        // The blanks around the time, nickname, long remark, needs and postage are deliberate: the
        // stored values are expected without them.
        d.time = QStringLiteral(" 2012-03-18 09:05:00 ");
        d.nickname = QStringLiteral(" buyer ");
        d.name = QStringLiteral("张三");
        d.customerClass = QStringLiteral("老客户");
        d.tel = QStringLiteral("13812345678");
        d.email = QStringLiteral("buyer@x.cn");
        d.qq = QStringLiteral("12345");
        d.province = QStringLiteral("浙江");
        d.city = QStringLiteral("杭州");
        d.area = QStringLiteral("西湖区");
        d.address = QStringLiteral("文一路1号");
        d.zip = QStringLiteral("310000");
        d.memberGrade = QStringLiteral("金卡");
        d.longRemark = QStringLiteral(" 包装好 ");
        d.priceSpec = QStringLiteral("会员价");
        d.customerNeeds = QStringLiteral(" 要快 ");
        d.chargeType = QStringLiteral("担保交易");
        d.sndStyle = QStringLiteral("圆通");
        d.remark = QStringLiteral("急");
        d.postage = QStringLiteral(" 5 ");
        // The goods amount 18 plus the postage 5.
        d.receivable = QStringLiteral("23");
        d.gradeDiscount = 0.9;
        d.lines << draftLine(1, "G1", "2", "10", "0.9", "18");
        OrderDraftLine gift = draftLine(2, "G2", "1", "8", "0", "0");
        // A gift keeps its price of 8 and its quantity but has the amount 0, so it adds nothing to
        // the total and is still reserved.
        gift.gift = true;
        gift.remark = QStringLiteral("送的");
        d.lines << gift;
        return d;
    }

    static qint64 count(const char *table) { return rows::countRows(QString::fromLatin1(table)); }

    // Registers `d`, the questions answered by `ask`.
    OrderRegistrationResult registerOrder(const OrderDraft &d)
    {
        // The answers must have been scripted in `ask` beforehand; the same object afterwards
        // holds the questions that were put.
        return RegisterOrder(d, ask.ask());
    }
    // What the user saw of a registration: its questions, then its messages.
    QStringList shown(const OrderRegistrationResult &result) const
    {
        // Questions and messages are kept apart, so this joins them with the questions in front.
        // It tells what was shown, not how the two were interleaved.
        return ask.texts() + result.messages;
    }

    // Nothing of an order was written and no number was used.
    void expectNothingWritten(const std::string &what)
    {
        EXPECT_EQ(count("zt_Trade"), 0) << what;
        EXPECT_EQ(count("zt_TradeGoods"), 0) << what;
        EXPECT_EQ(count("zt_TradeLog"), 0) << what;
        EXPECT_EQ(count("zt_NO"), 0) << what;
        EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 1) << what;
        // Called with false, this tells the next number without using it up, so it can be repeated
        // for case after case while zt_NO stays empty. Number 001 means that the refused order did
        // not take one.
        EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-001") << what;
    }

    TestProgramFolder folder;
    // Answers questions in the order they were scripted. Tests that loop over cases clear it
    // first, so texts and answers of one case do not run into the next.
    AskScript ask;
};

// The full path of a successful registration: the order row, its goods rows, the reservations, the
// new customer, the log entry, the queued SMS and mail, and the remembered postage.
TEST_F(OrderRegistrationPostingTest, WritesTheOrderItsLinesTheNewCustomerAndTheSideRows)
{
    // Without these two templates there would be no text to queue; the placeholder in the first
    // one shows that the order's data is filled in.
    Db::insertRow(MainConnStr, "zt_sms_title",
                  {{"Title", "登记订单"}, {"Content", "{.客户姓名.}好"}});
    Db::insertRow(MainConnStr, "zt_MailTemplate",
                  {{"Name", "登记订单"}, {"Title", "订单"}, {"Content", "已登记"}});
    CurrentOperator = QStringLiteral("小王");

    const OrderRegistrationResult result = registerOrder(draft());
    // Cleared before the first ASSERT, which leaves the test when it fails and would otherwise
    // hand the operator on to the tests after it.
    CurrentOperator.clear();
    ASSERT_TRUE(result.registered());
    EXPECT_TRUE(shown(result).isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    const QString id = result.order->tradeId;
    EXPECT_EQ(result.order->tradeNo, "JY-120319-001");
    // The id starts with the 13 characters of the order number and goes on after them, so the two
    // are not interchangeable as keys.
    EXPECT_TRUE(id.startsWith("JY-120319-001") && id.size() > 13);
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");

    const QSqlRecord order = rows::record("zt_Trade", "ID", id);
    // Worked out from the draft: Total is the goods amount 18 without postage, TradeValue is 18 +
    // 5 = 23, and weight is 2 × 100 + 1 × 50 = 250. Remark joins the short and the trimmed long
    // remark with a blank. The receiver fields repeat the customer's, as the draft leaves the
    // receiver empty.
    const QList<QPair<const char *, QVariant>> expected{
        {"TradeNO", "JY-120319-001"},
        {"CustomerID", "buyer"},
        {"CustomerName", "张三"},
        {"CustomerNeeds", "要快"},
        {"SndTo", "张三"},
        {"phone", "13812345678"},
        {"province", "浙江"},
        {"City", "杭州"},
        {"Area", "西湖区"},
        {"Adr", "文一路1号"},
        {"Zip", "310000"},
        {"TradeTime", "2012-03-18 09:05:00"},
        {"regTime", "2012-03-19 10:00:00"},
        {"Total", 18.0},
        {"PostFee", 5.0},
        {"TradeValue", 23.0},
        {"TradeStatus", "确认订单"},
        {"Shop", "小店"},
        {"ChargeType", "担保交易"},
        {"Remark", "急 包装好"},
        {"GoodsList", "G1名(2) G2名(1)"},
        {"sndStyle", "圆通"},
        {"PriceSpec", "会员价"},
        {"PriceDis", 0.9},
        {"RcvValue", 0.0},
        {"flag", ""},
        {"RcvID", "P-1"},
        {"weight", 250.0},
        {"sTradeNO", "T2012031900001"},
        {"bRcv", 0},
        {"bSnd", 0},
    };
    // Compared as text, so that 18.0 from the list and a whole number from the database count as
    // equal.
    for (const auto &[column, value] : expected)
        EXPECT_EQ(order.value(column).toString(), value.toString()) << column;

    const Db::Rows lines = Db::select(
        MainConnStr,
        "SELECT RecNO, GoodsNO, GoodsName, Stock_Place, Unit, Price, \"Count\", Dis, Total, "
        "bFitGoods, bGift, TradeNO, Remark, bOver, Profit, Count_sellback FROM zt_TradeGoods "
        "WHERE TradeID = ? ORDER BY RecNO",
        {id});
    ASSERT_EQ(lines.size(), 2);
    // Cells follow the column order of the query. The shelf A-1 comes from the goods record, so
    // G2, which has none, shows an empty cell, and the 1 in its row is the gift mark.
    EXPECT_EQ(rows::cellTexts(lines), QStringList({"1|G1|G1名|A-1|件|10|2|0.9|18|0|0|||0|0|0",
                                                   "2|G2|G2名||件|8|1|0|0|0|1||送的|0|0|0"}));
    // G1 goes from 1 to 3 for the two pieces ordered; G2 goes from 0 to 1, the gift included.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 3);
    EXPECT_EQ(rows::goodsValue("G2", "OrderCount").toDouble(), 1);

    // The customer is stored under the trimmed nickname. The code 'ZS' is derived from the name
    // 张三, and the registration time is kept as a date only, unlike the order's.
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"Name", "张三"},
             {"py", "ZS"},
             {"Class", "老客户"},
             {"Tel", "13812345678"},
             {"eMail", "buyer@x.cn"},
             {"QQ", "12345"},
             {"province", "浙江"},
             {"City", "杭州"},
             {"Area", "西湖区"},
             {"Adr", "文一路1号"},
             {"Zip", "310000"},
             {"memberGrade", "金卡"},
             {"RegTime", "2012-03-19"},
             {"Operator", "小王"},
         })
        EXPECT_EQ(customer.value(column).toString(), value) << column;

    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", id, "Event").toString(), "录入订单");
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", id, "User").toString(), "小王");
    // The name placeholder became 张三 and the rest of the template was left as it was.
    EXPECT_EQ(rows::valueOf("zt_sms_Snding", "RcvNum", "13812345678", "Content").toString(),
              "张三好");
    EXPECT_EQ(rows::valueOf("zt_Mailing", "SndTo", "buyer@x.cn", "Subject").toString(), "订单");
    EXPECT_EQ(rows::valueOf("zt_cache", "Type", "Postage1", "Value").toString(), "5");
}

// A bundle is sold as one row but stored as its parts, because stock is held by the parts. The
// order's own total and summary still speak of the bundle.
TEST_F(OrderRegistrationPostingTest, BundleRowStoresAndReservesItsPartsOnly)
{
    rows::goods("A").stock(20).place("B-2").add();
    rows::goods("B").stock(20).add();
    // One bundle is 1 × A at 10 and 3 × B at 5.
    rows::bundle("K1").part(rows::part("A", 1).price(10)).part(rows::part("B", 3).price(5)).add();
    OrderDraft d = draft();
    OrderDraftLine bundle = draftLine(1, "K1", "2", "40", "0.9", "36");
    bundle.bundle = true;
    bundle.remark = QStringLiteral("套装");
    d.lines = {bundle};

    const OrderRegistrationResult result = registerOrder(d);
    ASSERT_TRUE(result.registered());
    const QString id = result.order->tradeId;
    const Db::Rows lines = Db::select(
        MainConnStr,
        "SELECT RecNO, GoodsNO, Stock_Place, \"Count\", Price, Dis, Total, bFitGoods, Remark "
        "FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecNO",
        {id});
    ASSERT_EQ(lines.size(), 2);
    // Two bundles give 2 × A, 2 × 10 × 0.9 = 18, and 6 × B, 6 × 5 × 0.9 = 27. The parts take over
    // the discount and remark of the bundle row and are numbered from 1.
    EXPECT_EQ(rows::cellTexts(lines),
              QStringList({"1|A|B-2|2|10|0.9|18|0|套装", "2|B||6|5|0.9|27|0|套装"}));
    // The total is the amount in the bundle's own row, 36, and not the 45 the stored parts add up
    // to.
    EXPECT_EQ(rows::orderValue(id, "Total").toDouble(), 36);
    EXPECT_EQ(rows::orderValue(id, "GoodsList").toString(), "K1名(2)");
    EXPECT_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 2);
    EXPECT_EQ(rows::goodsValue("B", "OrderCount").toDouble(), 6);
    // The bundle itself has nothing reserved; a count here would have no stored goods row to
    // release it by.
    EXPECT_EQ(rows::bundleValue("K1", "OrderCount").toDouble(), 0);

    // Cancelling the order finds every reservation again.
    ReleaseTradeReservations(id);
    EXPECT_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 0);
    EXPECT_EQ(rows::goodsValue("B", "OrderCount").toDouble(), 0);
}

// A part's amount is its count × price × 折扣 worked out whole and rounded once, as the line's:
// 1.5 × 0.0011 × 0.7 is 0.001155, kept as 0.0012, where rounding 1.5 × 0.0011 first gives 0.0011.
TEST_F(OrderRegistrationPostingTest, ABundlePartsAmountIsRoundedOnce)
{
    rows::goods("A").stock(20).add();
    rows::bundle("K1").part(rows::part("A", 1).price(0.0011)).add();
    OrderDraft d = draft();
    // The bundle is sold 1.5 times with one piece of the part in it, so the part's quantity is 1.5
    // as well.
    OrderDraftLine bundle = draftLine(1, "K1", "1.5", "0.0011", "0.7", "0.0012");
    bundle.bundle = true;
    d.lines = {bundle};

    const OrderRegistrationResult result = registerOrder(d);
    ASSERT_TRUE(result.registered());
    const Db::Rows lines = Db::select(
        MainConnStr, "SELECT \"Count\", Total FROM zt_TradeGoods WHERE TradeID = ?",
        {result.order->tradeId});
    EXPECT_EQ(rows::cellTexts(lines), QStringList({"1.5|0.0012"}));
}

// A number is searched for anywhere inside the stored ones, but short ones are skipped, as they
// would match by chance. The length is counted in bytes with a Chinese character as two: five
// bytes are skipped, six are looked for.
TEST_F(OrderRegistrationPostingTest, DuplicateTestLooksForLongNumbersInsideStoredOnes)
{
    rows::order("JY0").set("sTradeNO", "1234567890,订单号码甲").add();
    // As SQL wildcards, both 12%456 and 1_3456 would match the stored 1234567890, so these rows
    // show that % and _ are taken literally.
    const struct
    {
        const char *number;
        bool refused;
    } cases[] = {
        {"12345", false},   // five bytes are never looked for
        {"234567", true},   // found inside
        {"订单号码", true}, // eight bytes
        {"订单", false},    // four bytes
        {"12%456", false},  // a typed % is a character, not a wildcard
        {"1_3456", false},  {"999999", false},
    };
    for (const auto &c : cases) {
        OrderDraft d = draft();
        d.platformNo = QString::fromUtf8(c.number);
        // Asks the check directly, so nothing is registered in this loop and the cases cannot
        // disturb each other.
        const std::optional<QString> refusal = CheckDuplicateOrder(d.platformNo);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.number;
        EXPECT_EQ(refusal.value_or(QString()),
                  c.refused ? QStringLiteral("该订单已经被登记，操作被阻止！") : QString())
            << c.number;
    }
    OrderDraft d = draft();
    // Eight bytes that run over the comma between the two stored numbers: the stored text is
    // searched as a whole, not number by number.
    d.platformNo = QStringLiteral("4567890,");
    const OrderRegistrationResult refused = registerOrder(d);
    EXPECT_FALSE(refused.registered());
    EXPECT_EQ(shown(refused), QStringList{"该订单已经被登记，操作被阻止！"});
    EXPECT_EQ(count("zt_Trade"), 1);
    // The refusal comes before the new customer is stored, and the one order counted above is the
    // one set up at the start.
    EXPECT_EQ(count("zt_Customer"), 0);
}

// The numbers are looked up through their own text index, which follows every change of an
// order's numbers: the test finds what the contains test alone would, letter case aside.
TEST_F(OrderRegistrationPostingTest, DuplicateTestFollowsChangedAndDeletedNumbers)
{
    rows::order("JY1").set("sTradeNO", "AB12345678").add();
    // Found although the stored letters are capitals.
    EXPECT_TRUE(CheckDuplicateOrder(QStringLiteral("ab123456")));
    Db::exec(MainConnStr, "UPDATE zt_Trade SET sTradeNO = ? WHERE sTradeNO = ?",
             {"CD87654321,AB12345678", "AB12345678"});
    // This text exists only after the update and again reaches over the comma, so the index must
    // have taken in the new value.
    EXPECT_TRUE(CheckDuplicateOrder(QStringLiteral("87654321,ab")));
    Db::exec(MainConnStr, "UPDATE zt_Trade SET sTradeNO = ''");
    // Emptying the number has to remove the old one from the index, or the same order could not be
    // registered again.
    EXPECT_FALSE(CheckDuplicateOrder(QStringLiteral("87654321")));
    Db::exec(MainConnStr, "UPDATE zt_Trade SET sTradeNO = ?", {"EF11112222"});
    Db::exec(MainConnStr, "DELETE FROM zt_Trade");
    EXPECT_FALSE(CheckDuplicateOrder(QStringLiteral("11112222")));
    // With the orders gone the index has no rows left, so deleted numbers do not pile up in it.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade_platform_search").toInt(), 0);
}

// Each case spoils one thing in an otherwise valid draft, so the single message expected belongs
// to that check. Faults in the window's own fields name the field to focus; faults in goods rows
// return None and give the row number in the text instead.
TEST_F(OrderRegistrationPostingTest, ChecksStopWithTheirMessageAndWriteNothing)
{
    using Field = OrderDraftField;
    const struct
    {
        const char *what;
        std::function<void(OrderDraft &)> change;
        QString message;
        Field focus;
    } cases[] = {
        {"postage letters", [](OrderDraft &d) { d.postage = "五元"; }, "应收邮资应该为数字！",
         Field::Postage},
        {"postage empty", [](OrderDraft &d) { d.postage = ""; }, "应收邮资应该为数字！",
         Field::Postage},
        {"receivable empty", [](OrderDraft &d) { d.receivable = ""; }, "应收款必须为数字！",
         Field::Receivable},
        {"time no date", [](OrderDraft &d) { d.time = "昨天"; },
         "时间应该为日期时间（yyyy-mm-dd hh:mm:ss）！", Field::Time},
        {"nickname blank", [](OrderDraft &d) { d.nickname = "  "; },
         "客户网名/编号不能为空，请重新输入！", Field::Nickname},
        {"name without number",
         [](OrderDraft &d) {
             // A row with a name but no goods number counts as used and is refused, unlike a row
             // that has neither.
             OrderDraftLine line = draftLine(3, "", "1", "1", "1", "1");
             line.name = "茶杯";
             d.lines << line;
         },
         "第3行【茶杯】的编号不能为空！", Field::None},
        {"quantity letter", [](OrderDraft &d) { d.lines[1].count = "a"; },
         "第【2】行货品的数量必须为数字！", Field::None},
        {"quantity minus", [](OrderDraft &d) { d.lines[0].count = "-"; },
         "第【1】行货品的数量必须为数字！", Field::None},
        {"quantity ten characters", [](OrderDraft &d) { d.lines[0].count = "1000000000"; },
         "第【1】行货品的数量不能超过9个字符！", Field::None},
        {"price with cents beyond nine characters",
         [](OrderDraft &d) { d.lines[0].price = "12345678.90"; },
         "第【1】行货品的单价不能超过9个字符！", Field::None},
        {"price letter", [](OrderDraft &d) { d.lines[0].price = "x"; },
         "第【1】行货品的单价必须为数字！", Field::None},
        {"price minus", [](OrderDraft &d) { d.lines[1].price = "-"; },
         "第【2】行货品的单价必须为数字！", Field::None},
        {"discount empty", [](OrderDraft &d) { d.lines[0].dis = ""; },
         "第【1】行货品的折扣必须为数字！", Field::None},
        {"amount letters", [](OrderDraft &d) { d.lines[1].total = "abc"; },
         "第【2】行货品的金额必须为数字！", Field::None},
    };
    for (const auto &c : cases) {
        // Removes what the previous case may have asked, since shown() lists questions along with
        // messages.
        ask.clear();
        OrderDraft d = draft();
        c.change(d);
        const OrderRegistrationResult result = registerOrder(d);
        EXPECT_FALSE(result.registered()) << c.what;
        EXPECT_EQ(result.focus, c.focus) << c.what;
        EXPECT_EQ(shown(result), QStringList{c.message}) << c.what;
        // Not even the new customer stays behind.
        EXPECT_EQ(count("zt_Customer"), 0) << c.what;
        // Run after each case, so a leftover is reported with the name of the case that caused it.
        expectNothingWritten(c.what);
    }
}

// A grid row counts as used when it has a goods number or a name; others are skipped before their
// cells are read.
TEST_F(OrderRegistrationPostingTest, RowsWithoutNumberAndNameAreNeverExamined)
{
    OrderDraft d = draft();
    // None of the cells is a number, so examining this row would refuse the order. Clearing the
    // name is needed because the helper fills one in.
    OrderDraftLine junk = draftLine(5, "", "x", "y", "z", "w");
    junk.name.clear();
    d.lines << junk;
    ASSERT_TRUE(registerOrder(d).registered());
    EXPECT_EQ(count("zt_TradeGoods"), 2);

    // No used row at all: an order without lines and with an empty summary.
    OrderDraft empty = draft();
    // The first order already stored this platform number, and keeping it would end the second
    // registration as a duplicate.
    empty.platformNo.clear();
    empty.lines.clear();
    const OrderRegistrationResult result = registerOrder(empty);
    ASSERT_TRUE(result.registered());
    EXPECT_EQ(rows::orderValue(result.order->tradeId, "Total").toDouble(), 0);
    // Goods 0 plus postage 5. The draft still says 23 as receivable, so the stored value is worked
    // out from the rows and not taken from that field.
    EXPECT_EQ(rows::orderValue(result.order->tradeId, "TradeValue").toDouble(), 5);
    EXPECT_EQ(rows::orderValue(result.order->tradeId, "GoodsList").toString(), "");
    // Still the two rows of the first order.
    EXPECT_EQ(count("zt_TradeGoods"), 2);
}

// A known nickname with a different name needs the user's word that it is the same person. No
// stops the registration with the focus on the nickname; yes updates the stored customer.
TEST_F(OrderRegistrationPostingTest, ExistingCustomerWithAnotherNameAsksAndKeepsStoredValues)
{
    // Stored with a capital B while the draft says 'buyer', so the test also shows that nicknames
    // are matched without regard to letter case.
    rows::customer("Buyer")
        .name("李四")
        .tel("0571-1")
        .email("old@x.cn")
        .grade("银卡")
        .set("QQ", "999")
        .set("RegTime", "2011-01-01")
        .add();
    rows::order("JY0").customer("Buyer").add();
    const QString question = "客户目录已存在一个同网名客户。\r姓名为：李四。确认他们是同一客户吗？";

    OrderDraft d = draft();
    // One field empty and one of blanks only: both must leave the stored value alone.
    d.tel.clear();
    d.email = "   ";
    ask.answer(false);
    OrderRegistrationResult result = registerOrder(d);
    EXPECT_FALSE(result.registered());
    EXPECT_EQ(result.focus, OrderDraftField::Nickname);
    // An ASSERT, as the lines below take both entries by index.
    ASSERT_EQ(shown(result).size(), 2);
    EXPECT_EQ(shown(result)[0], question);
    EXPECT_EQ(ask.asked()[0].title, "请确认");
    EXPECT_EQ(shown(result)[1], "网名不能重复，请重新输入！");
    // After the refusal the stored name is unchanged, and the one order is the one set up before.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Name").toString(), "李四");
    EXPECT_EQ(count("zt_Trade"), 1);

    // Drops the earlier question with its answer, so that the second attempt starts with a new
    // yes.
    ask.clear();
    ask.answer(true);
    result = registerOrder(d);
    ASSERT_TRUE(result.registered());
    EXPECT_EQ(shown(result), QStringList{question});
    // The customer was updated in place; a second row differing in letter case would make this 2.
    EXPECT_EQ(count("zt_Customer"), 1);
    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    // The key takes the case typed; the name and the filled fields are the window's, while an
    // empty or blank field keeps the stored value.
    EXPECT_EQ(customer.value("customerID").toString(), "buyer");
    EXPECT_EQ(customer.value("Name").toString(), "张三");
    EXPECT_EQ(customer.value("py").toString(), "ZS");
    EXPECT_EQ(customer.value("Tel").toString(), "0571-1");
    EXPECT_EQ(customer.value("eMail").toString(), "old@x.cn");
    EXPECT_EQ(customer.value("QQ").toString(), "12345");
    // The grade is not overwritten although the draft says 金卡: like the registration date, it
    // stays what the customer's record had. The QQ number above, in contrast, took the draft's
    // value.
    EXPECT_EQ(customer.value("memberGrade").toString(), "银卡");
    EXPECT_EQ(customer.value("RegTime").toString(), "2011-01-01");
    // The order's phone comes from the window, not from the stored customer.
    EXPECT_EQ(rows::orderValue(result.order->tradeId, "phone").toString(), "");
    // Orders registered earlier keep the nickname as it was written then, even though the
    // customer's key changed its case.
    EXPECT_EQ(rows::orderValue("JY0", "CustomerID").toString(), "Buyer");
}

// Two questions can come, the blacklist first and the balance after it. Either one declined stops
// the order, but only the blacklist one sends the focus to the nickname.
TEST_F(OrderRegistrationPostingTest, BlacklistAndPreDepositQuestions)
{
    rows::customer("buyer").name("张三").blacklisted().preDeposit(20).add();
    const QString blacklist = "该客户是黑名单客户，是否继续交易？";
    const QString preDeposit = "该客户的预存余额不足，是否继续交易？";
    // The balance is 20, so a receivable of exactly 20 passes without a question and 20.01 brings
    // one. It is asked just for the charge type 客户预存款, which is why the first case shows the
    // blacklist question alone.
    const struct
    {
        const char *what;
        QString chargeType;
        QString receivable;
        QList<bool> answers;
        QStringList shown;
        bool registered;
        OrderDraftField focus;
    } cases[] = {
        {"blacklist declined",
         "担保交易",
         "23",
         {false},
         {blacklist},
         false,
         OrderDraftField::Nickname},
        {"pre-deposit covers",
         "客户预存款",
         "20",
         {true},
         {blacklist},
         true,
         OrderDraftField::None},
        {"pre-deposit short, declined",
         "客户预存款",
         "20.01",
         {true, false},
         {blacklist, preDeposit},
         false,
         OrderDraftField::None},
        {"pre-deposit short, accepted",
         "客户预存款",
         "23",
         {true, true},
         {blacklist, preDeposit},
         true,
         OrderDraftField::None},
    };
    for (const auto &c : cases) {
        ask.clear();
        for (bool answer : c.answers)
            ask.answer(answer);
        OrderDraft d = draft();
        // Some of these cases do register, and with the number kept the next ones would be refused
        // as duplicates.
        d.platformNo.clear();
        d.chargeType = c.chargeType;
        d.receivable = c.receivable;
        const OrderRegistrationResult result = registerOrder(d);
        EXPECT_EQ(result.registered(), c.registered) << c.what;
        EXPECT_EQ(result.focus, c.focus) << c.what;
        EXPECT_EQ(shown(result), c.shown) << c.what;
        for (const Question &question : ask.asked())
            EXPECT_EQ(question.title, "请确认") << c.what;
    }
    // Nothing is booked against the pre-deposit.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(), 20);

    // A new customer has no balance yet: the question always comes.
    ask.clear();
    // No answer is scripted after the clear, and the question then counts as declined.
    OrderDraft d = draft();
    d.nickname = "newcomer";
    d.chargeType = "客户预存款";
    const OrderRegistrationResult declined = registerOrder(d);
    EXPECT_FALSE(declined.registered());
    EXPECT_EQ(shown(declined), QStringList{preDeposit});
}

// Quantities of the same goods are added up row by row, and the row at which the sum passes the
// available stock is the one named in the message.
TEST_F(OrderRegistrationPostingTest, RefusedStockCountsRowsOfOneGoodsTogether)
{
    // G1: 10 on hand, 1 reserved, 9 available.
    const struct
    {
        const char *what;
        bool refuse;
        QStringList counts;
        QString message;
    } cases[] = {
        {"all of it", true, {"9"}, ""},
        {"one more", true, {"10"}, "第【1】行货品的可用库存不足，操作被取消！"},
        {"two rows together", true, {"5", "5"}, "第【2】行货品的可用库存不足，操作被取消！"},
        {"setting off", false, {"5", "5"}, ""},
    };
    for (const auto &c : cases) {
        ask.clear();
        // A global setting; TearDown puts the default back.
        BaseSettings.bRefuseCreateOrder = c.refuse;
        OrderDraft d = draft();
        d.platformNo.clear();
        d.lines.clear();
        int row = 1;
        for (const QString &count : c.counts) {
            OrderDraftLine line = draftLine(row++, "G1", count, "1", "1", count);
            line.spec = QString::number(row); // specs do not separate the goods
            d.lines << line;
        }
        const OrderRegistrationResult result = registerOrder(d);
        EXPECT_EQ(result.registered(), c.message.isEmpty()) << c.what;
        EXPECT_EQ(shown(result), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.what;
        // Gives the reserved pieces back, so that each case starts again with 9 available.
        if (result.registered())
            ReleaseTradeReservations(result.order->tradeId);
    }
}

// An error from the database is thrown to the caller and not turned into a message, and it has to
// take everything with it: customer, remembered postage, reservations and order number.
TEST_F(OrderRegistrationPostingTest, FailureWhileWritingLeavesNothing)
{
    // The trigger refuses the order row itself, so the failure comes in the middle of writing,
    // after the draft has passed its checks.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_order BEFORE INSERT ON zt_Trade "
                          "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(registerOrder(draft()), Db::SqlError);
    EXPECT_EQ(count("zt_Customer"), 0);
    EXPECT_EQ(count("zt_cache"), 0);
    expectNothingWritten("order row refused");
}

// Each receiver field that is left empty is taken from the customer on its own, so one typed field
// does not switch off the others.
TEST_F(OrderRegistrationPostingTest, ReceiverRemarkAndPostageRules)
{
    // A blank is not empty: an address of two blanks is stored as such, while the empty zip beside
    // it still falls back to 310000. With both remarks empty the joining blank remains, so Remark
    // is a single blank.
    const struct
    {
        const char *what;
        std::function<void(OrderDraft &)> change;
        QList<QPair<const char *, QString>> order;
    } cases[] = {
        {"empty receiver page takes the customer's",
         [](OrderDraft &) {},
         {{"SndTo", "张三"}, {"phone", "13812345678"}, {"Adr", "文一路1号"}}},
        {"typed receiver",
         [](OrderDraft &d) {
             d.receiverName = "李四";
             d.receiverTel = "021-1";
             d.receiverProvince = "上海";
             d.receiverCity = "上海市";
             d.receiverArea = "徐汇区";
             d.receiverAddress = "漕溪路2号";
             d.receiverZip = "200000";
         },
         {{"SndTo", "李四"},
          {"phone", "021-1"},
          {"province", "上海"},
          {"City", "上海市"},
          {"Area", "徐汇区"},
          {"Adr", "漕溪路2号"},
          {"Zip", "200000"}}},
        {"blanks are a value",
         [](OrderDraft &d) { d.receiverAddress = "  "; },
         {{"Adr", "  "}, {"Zip", "310000"}}},
        {"no remarks",
         [](OrderDraft &d) {
             d.remark.clear();
             d.longRemark.clear();
         },
         {{"Remark", " "}}},
    };
    for (const auto &c : cases) {
        OrderDraft d = draft();
        // Four orders are registered from the same draft, which the duplicate check would stop at
        // the second.
        d.platformNo.clear();
        c.change(d);
        const OrderRegistrationResult result = registerOrder(d);
        ASSERT_TRUE(result.registered()) << c.what;
        for (const auto &[column, value] : c.order)
            EXPECT_EQ(rows::orderValue(result.order->tradeId, column).toString(), value)
                << c.what << " " << column;
    }
    // The same postage four times is one suggestion; "0" is none.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_cache WHERE \"Type\" = 'Postage1'")
                  .toInt(),
              1);
    // A postage of 0 is a valid number and the order goes through, but it is not remembered, so 5
    // is still the value found.
    OrderDraft free = draft();
    free.platformNo.clear();
    free.postage = "0";
    ASSERT_TRUE(registerOrder(free).registered());
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT \"Value\" FROM zt_cache").toString(), "5");
}

// A placeholder that cannot be filled does not stop the order. The complaint comes back with the
// result, for the caller to show.
TEST_F(OrderRegistrationPostingTest, WhatTheQueuedSmsCannotFillComesBackWithTheOrder)
{
    Db::insertRow(MainConnStr, "zt_sms_title",
                  {{"Title", "登记订单"}, {"Content", "{.商品名称.}"}});
    OrderDraft d = draft();
    // Without goods rows there is no goods name for the template above.
    d.lines.clear();
    const OrderRegistrationResult result = registerOrder(d);
    ASSERT_TRUE(result.registered());
    EXPECT_EQ(result.messages, QStringList{"获取商品信息失败！"});
    // The same text is reachable from the order and from the result, so either can be used to show
    // it.
    EXPECT_EQ(result.order->notices, result.messages);
    // The SMS is queued all the same, its goods name empty.
    EXPECT_EQ(count("zt_sms_Snding"), 1);
    EXPECT_EQ(rows::valueOf("zt_sms_Snding", "RcvNum", "13812345678", "Content").toString(), "");
    // Registration itself opens no dialog; it leaves that to its caller.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Typed cells must leave the check as numbers, so later steps need not parse text again. A row
// that has a name but no number is accepted when amending and refused when registering.
TEST_F(OrderRegistrationPostingTest, CheckedDraftCarriesEveryCellAsANumber)
{
    OrderDraft d = draft();
    OrderDraftLine byName = draftLine(4, "", "1", "2", "1", "2");
    byName.name = QStringLiteral("茶杯");
    const struct
    {
        const char *what;
        DraftLineRules rules;
        QList<OrderDraftLine> lines;
        QStringList numbers; // count|price|dis|total of each used row
        QString fault;
    } cases[] = {
        {"registration", DraftLineRules::Registration, d.lines, {"2|10|0.9|18", "1|8|0|0"}, ""},
        {"amendment keeps a row without a number",
         DraftLineRules::Amendment,
         {d.lines.first(), byName},
         {"2|10|0.9|18", "1|2|1|2"},
         ""},
        {"registration refuses it",
         DraftLineRules::Registration,
         {byName},
         {},
         "第4行【茶杯】的编号不能为空！"},
    };
    for (const auto &c : cases) {
        // The callback answers 100.0 whatever it is asked, so the outcome here depends on the rows
        // and the rules alone.
        const CheckedDraftLines checked = CheckDraftLines(
            c.lines, c.rules, [](bool, const QString &, const QString &) { return 100.0; });
        EXPECT_EQ(checked.fault.value_or(QString()), c.fault) << c.what;
        // A faulty draft hands on no rows, so in the last case this list stays empty.
        QStringList numbers;
        for (const CheckedDraftLine &line : checked.lines)
            numbers << QStringLiteral("%1|%2|%3|%4")
                           .arg(line.numbers.count)
                           .arg(line.numbers.price)
                           .arg(line.numbers.dis)
                           .arg(line.numbers.total);
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }

    // Makes sure there is a checked draft before the next line takes it out of the optional.
    // Checking twice is harmless because it stores nothing.
    ASSERT_TRUE(CheckOrderDraft(d, ask.ask()).checked.has_value());
    const CheckedOrderDraft checked = *CheckOrderDraft(d, ask.ask()).checked;
    EXPECT_DOUBLE_EQ(checked.postage, 5);
    EXPECT_DOUBLE_EQ(checked.receivable, 23);
    // The draft's time has blanks around it, so this also shows the trimming.
    EXPECT_EQ(checked.time, QDateTime(QDate(2012, 3, 18), QTime(9, 5)));
    EXPECT_EQ(checked.lines.size(), 2);
    // Checking writes nothing.
    EXPECT_EQ(count("zt_Customer"), 0);
    expectNothingWritten("checked only");
}

} // namespace registrationpostingtest

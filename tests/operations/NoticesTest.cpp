/*
 * Checks how mails and short messages about an order are put together and queued. At the lowest
 * level, goods lines are fitted to columns counted in GBK bytes. Above that, the placeholders of a
 * template are replaced with values of the order, its customer, its shop and the seller. Queueing
 * finds the policy for an event, then the template it names, and writes a row that waits to be
 * sent. The fixture supplies a seller, a customer and an order with three lines, while the
 * queueing tests add their own policies and templates.
 */
#include "core/AppGlobals.h"
#include "operations/Notices.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace notices_test {

const QString kRuleCn = QString(96, '-') + "\n";
const QString kRuleEn = QString(93, '-') + "\n";
// Both headings are compared character for character inside the filled templates, so one blank
// more or less in the product code fails the mail tests.
const QString kHeaderCn = "  编号                   名称                           规格     单位 "
                          "数量 单价 折扣 金额  备注\n";
const QString kHeaderEn = "  SN                   NANE                       DESC    UNIT AMOUNT "
                          "UNIPRICE DISCOUNT COUNT\n";

// Gives each test a fresh database with one seller, the order JY1abc and its customer. Policies
// and templates start empty, so nothing can be queued until a test adds them.
class NoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests count the queued rows and expect one seller, so rows that a new program folder
        // may already hold have to go first.
        for (const char *table : {"zt_MailPolicy", "zt_MailTemplate", "zt_sms_title", "zt_UserInfo",
                                  "zt_Mailing", "zt_sms_Snding"})
            Db::exec(MainConnStr, QString("DELETE FROM ") + table);
        Db::insertRow(MainConnStr, "zt_UserInfo",
                      {{"nikemane", "卖家"},
                       {"name", "王老板"},
                       {"MS", "13900001111"},
                       {"Phone", "0571-5555"},
                       {"Email", "me@shop.cn"},
                       {"website", "http://me"}});
        // The key JY1abc and the number JY1 differ, which lets a test tell which of the two a
        // lookup or a placeholder uses. The amounts fit together as 10 postage + 25.5 goods =
        // 35.5. The send time lies at midnight and is later expected as a date alone, while the
        // trade time keeps its 09:05:00.
        rows::order("JY1abc")
            .number("JY1")
            .customer("buyer")
            .customerName("张三")
            .tradeTime("2012-03-18 09:05:00")
            .set("sndTime", "2012-03-19 00:00:00")
            .postage(10)
            .tradeValue(35.5)
            .total(25.5)
            .phone("手机:13812345678")
            .receiver("张三")
            .address("文一路1号")
            .line(line("A001", 2, "T恤", "XL", "件").price(12.5).total(25).remark(""))
            .line(line("B002", 1.4, "帽子", "", "顶").price(0.5).total(0.5).remark("送的"))
            .line(line("C003", 3, "袜子", "", "双").price(0).total(0).remark(""))
            .add();
        // The name here differs from the 张三 on the order, so the tests can see which of the two
        // rows a name was taken from.
        rows::customer("buyer")
            .name("张三丰")
            .email("buyer@x.cn")
            .tel("0571-1")
            .preDeposit(100)
            .add();
    }

    static rows::Line line(const QString &no, double count, const QString &name,
                           const QString &spec, const QString &unit)
    {
        return rows::line(no, count).name(name).spec(spec).unit(unit);
    }

    // A policy row ties a kind ("mail" or "sms") and an event to a template. Its Content holds
    // only the template's name, which must equal Name in zt_MailTemplate or Title in zt_sms_title.
    void addPolicy(const QString &kind, const QString &event, const QString &content)
    {
        Db::insertRow(MainConnStr, "zt_MailPolicy",
                      {{"Reserved1", kind}, {"Snd", event}, {"Content", content}});
    }

    // The rows come unsorted, so callers may only count them or read the single one.
    Db::Rows mails()
    {
        return Db::select(MainConnStr, "SELECT SndTo,Name,Subject,Content,\"Type\",\"Time\","
                                       "Status FROM zt_Mailing");
    }
    Db::Rows smsRows()
    {
        return Db::select(MainConnStr,
                          "SELECT RcvNum,Content,\"Time\",Status,SndTime FROM zt_sms_Snding");
    }

    // As a member it is constructed before SetUp runs, so the database is there for the inserts,
    // and it outlives the test body.
    TestProgramFolder folder;
};

TEST(NoticesTableTest, GoodsLinesAreFixedWidthInGbkBytes)
{
    // The line the mails have always carried for this order line, byte for byte.
    const QString line = FormatGoodsLineCn("A001", "T恤", "XL", "件", "2", "12.5", "1", "25", "");
    // Compared as GBK because the columns are measured in bytes: T恤 takes 3 bytes there, not 2
    // characters, and is followed by 41 blanks to fill its 44.
    EXPECT_EQ(
        Text::toGbk(line),
        Text::toGbk("A001         T恤                                         XL         件  2 "
                    "  12.5  1    25      \n"));
    EXPECT_EQ(FormatGoodsLineEn("A001", "T恤", "XL", "件", "2", "12.5", "1", "25"),
              "A001          T恤                                 XL       件    2     12.5     1  "
              "    25  \n");
}

TEST(NoticesTableTest, ValuesAreFittedToTheirColumns)
{
    const QString name45 = QString(45, u'n');
    const QString cnName = "A" + QString(22, u'衣'); // 45 bytes; a cut at 44 would split a 衣
    const struct
    {
        const char *what;
        QString line;
        // Offset and width count GBK bytes. The Chinese name column runs from 13 to 13 + 44 = 57,
        // where the spec starts; the English one from 14 to 14 + 36 = 50.
        int offset;
        int width;
        // The full column, padding included. For the split character, 1 + 21 * 2 = 43 bytes fit
        // whole, and a blank replaces the half that the cut leaves over.
        QString field;
        int lineBytes; // empty totals and remarks take their 4 bytes
    } cases[] = {
        {"name over 44 bytes", FormatGoodsLineCn("", name45, "", "", "", "", "", "", ""), 13, 44,
         QString(44, u'n'), 96},
        {"name over 36 bytes", FormatGoodsLineEn("", name45, "", "", "", "", "", ""), 14, 36,
         QString(36, u'n'), 92},
        {"character split by the cut", FormatGoodsLineCn("", cnName, "", "", "", "", "", "", ""),
         13, 44, "A" + QString(21, u'衣') + " ", 96},
        {"spec of 12 bytes", FormatGoodsLineCn("", "", "123456789012", "", "", "", "", "", ""), 57,
         11, "12345678901", 96},
        {"short spec", FormatGoodsLineEn("", "", "大号", "", "", "", "", ""), 50, 9, "大号     ",
         92},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Text::gbkMid(c.line, c.offset, c.width), c.field) << c.what;
        // The columns before the total take 87 bytes. A Chinese line adds 4 for the total, 4 for
        // the remark and the line feed, which makes 96; an English line has no remark and ends at
        // 92.
        EXPECT_EQ(Text::gbkLength(c.line), c.lineBytes) << c.what;
    }
}

TEST(NoticesTableTest, LineTotalAndRemarkKeepFourToSevenBytes)
{
    // With all values empty this part is plain blanks, so 87 characters are also 87 bytes and
    // left() and mid() can cut there.
    const QString fixedPart = FormatGoodsLineCn("", "", "", "", "", "", "", "", "").left(87);
    const struct
    {
        const char *total;
        const char *remark;
        // Total and remark are padded up to 4 bytes and cut after 7, so the remark starts right
        // behind a long total. The 14-byte remark is cut inside its fourth character, which drops
        // out whole; the 6 bytes left are over the minimum and get no blank.
        QString tail;
    } cases[] = {
        {"8", "", "8       \n"},
        {"1234.5", "急", "1234.5急  \n"},
        {"12345.678", "请尽快发货谢谢", "12345.6请尽快\n"},
        {"1234567", "abcd", "1234567abcd\n"},
    };
    for (const auto &c : cases) {
        const QString line = FormatGoodsLineCn("", "", "", "", "", "", "", c.total, c.remark);
        EXPECT_EQ(line.mid(87), c.tail) << c.total;
        // A long total or remark may only lengthen the end of the line; the columns before it must
        // not move.
        EXPECT_EQ(line.left(87), fixedPart);
    }
    // The total is the last English column, so the line feed follows the cut value directly.
    EXPECT_EQ(FormatGoodsLineEn("", "", "", "", "", "", "", "12345.678").mid(87), "12345.6\n");
}

TEST_F(NoticesTest, MailTemplateGetsTheFramedGoodsTablesAndTheFirstName)
{
    const QString text = FillTradeMailTemplate(
        "{.商品名称.}|{.商品数量.}|{.商品单价.}\n{.商品列表.}{.商品列表E.}", "JY1abc");
    // Name and price come from the first line, with 等 after the name, and the count is 6 for 2,
    // 1.4 and 3. The lines are built with the formatters tested above, so this test covers their
    // order, their values and the rules around each heading and below each table.
    const QString expected =
        "T恤等|6|12.5\n" + kRuleCn + kHeaderCn + kRuleCn +
        FormatGoodsLineCn("A001", "T恤", "XL", "件", "2", "12.5", "1", "25", "") +
        FormatGoodsLineCn("B002", "帽子", "", "顶", "1.4", "0.5", "1", "0.5", "送的") +
        FormatGoodsLineCn("C003", "袜子", "", "双", "3", "0", "1", "0", "") + kRuleCn + kRuleEn +
        kHeaderEn + kRuleEn + FormatGoodsLineEn("A001", "T恤", "XL", "件", "2", "12.5", "1", "25") +
        FormatGoodsLineEn("B002", "帽子", "", "顶", "1.4", "0.5", "1", "0.5") +
        FormatGoodsLineEn("C003", "袜子", "", "双", "3", "0", "1", "0") + kRuleEn;
    EXPECT_EQ(text, expected);
}

TEST_F(NoticesTest, MailTemplateValues)
{
    // An order with neither goods lines nor a customer row; its placeholders are expected to
    // become empty without any message.
    rows::order("JY2").customer("nobody").add();
    rows::shop("小店").linkman("店长").tel("").add();
    // Its customer values contain placeholders themselves, which shows whether filled-in text is
    // searched again. Its shop has a contact name but an empty phone.
    rows::order("JY3")
        .shop("小店")
        .customer("id{.客户网名.}")
        .customerName("{.店铺名称.}的客户")
        .add();
    const struct
    {
        const char *templateText;
        const char *key;
        // An unset time gives an empty text. A placeholder that is unknown or not closed stays in
        // the text as written, and an empty key empties the known ones.
        QString expected;
    } cases[] = {
        {"{.当前时间.}/{.当前日期.}", "JY1abc", "2012-03-19/2012-03-19"},
        {"{.成交时间.}/{.发货时间.}/{.收款时间.}", "JY1abc", "2012-03-18 09:05:00/2012-03-19/"},
        {"{.应收邮资.}+{.货款合计.}={.款项合计.}", "JY1abc", "10+25.5=35.5"},
        {"{.客户姓名.}:{.客户电话.}:{.预存余额.}:{.收货联系电话.}", "JY1abc",
         "张三:0571-1:100:手机:13812345678"},
        {"{.我的姓名.}/{.我的电话.}/{.我的手机.}/{.我的主页.}", "JY1abc",
         "王老板/0571-5555/13900001111/http://me"},
        // The order's shop speaks for the seller, its empty values included.
        {"{.我的姓名.}/{.我的电话.}/{.我的手机.}/{.我的网名.}", "JY3", "店长//13900001111/卖家"},
        // A value holding a later placeholder gets it filled; a value holding its own is kept.
        {"{.客户姓名.}", "JY3", "小店的客户"},
        {"{.客户网名.}", "JY3", "id{.客户网名.}"},
        {"{.商品名称.}{.商品列表.}|{.客户电话.}", "JY2", "|"},
        {"{.可接受汇款方式.}{.交易须知.}{.未知字段.}{.我的Email", "JY1abc",
         "{.未知字段.}{.我的Email"},
        {"{.客户姓名.}", "", ""},
        {"", "JY1abc", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillTradeMailTemplate(c.templateText, c.key), c.expected) << c.templateText;
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(NoticesTest, SmsTemplateTellsWhenOrderOrGoodsAreMissing)
{
    rows::order("JY2").customerName("李四").add();
    // The fixture's order has no parcel number. That placeholder just becomes empty and, unlike a
    // missing order or missing goods, leads to no notice.
    const QString templateText = "{.客户姓名.}您好，{.商品名称.}已发出，{.包裹编号.}";
    const struct
    {
        const char *key;
        QString expected;
        // The notices come in a fixed sequence, the order first and then the goods. JY2 exists
        // without lines and gives one; JY9 does not exist and gives both, yet the text is still
        // filled.
        QStringList messages;
    } cases[] = {
        {"JY1abc", "张三您好，T恤等已发出，", {}},
        {"JY2", "李四您好，已发出，", {"获取商品信息失败！"}},
        {"JY9", "您好，已发出，", {"获取交易信息失败！", "获取商品信息失败！"}},
    };
    for (const auto &c : cases) {
        const FilledSms filled = FillTradeSmsTemplate(templateText, c.key);
        EXPECT_EQ(filled.text, c.expected) << c.key;
        EXPECT_EQ(filled.notices, c.messages) << c.key;
    }
    // The notices are handed back to the caller, so a run without a window is not held up by a
    // message box.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(NoticesTest, QueuedMailHoldsTheFilledTemplate)
{
    addPolicy("mail", "已经发货", "发货通知");
    // The Name matches the Content of the policy above; that is the only link between the two
    // rows.
    Db::insertRow(MainConnStr, "zt_MailTemplate",
                  {{"Name", "发货通知"},
                   {"Title", "{.客户姓名.}，您的订单{.交易编码.}已发货"},
                   {"Content", "{.商品列表.}"}});
    // Event 4 stands for 已经发货, the text under which the policy was stored and which the queued row
    // carries as its Type.
    QueueTradeMail(4, "JY1abc");
    const Db::Rows rows = mails();
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord &r = rows.first();
    EXPECT_EQ(r.value("SndTo").toString(), "buyer@x.cn");
    // The recipient's address and name come from the customer row, while the name in the subject
    // comes from the order.
    EXPECT_EQ(r.value("Name").toString(), "张三丰");
    EXPECT_EQ(r.value("Subject").toString(), "张三，您的订单JY1已发货");
    EXPECT_EQ(r.value("Type").toString(), "已经发货");
    EXPECT_EQ(r.value("Time").toString(), "2012-03-19");
    EXPECT_EQ(r.value("Status").toString(), "待发送");
    const QString table = r.value("Content").toString();
    EXPECT_TRUE(table.startsWith(kRuleCn + kHeaderCn + kRuleCn));
    EXPECT_TRUE(table.contains(kRuleCn +
                               "A001         T恤                                         XL"
                               "         件  2   12.5  1    25      \n"));
    // Lines in the mail end in a plain line feed, without a carriage return.
    EXPECT_FALSE(table.contains('\r'));

    // Every call queues anew.
    QueueTradeMail(4, "JY1abc");
    EXPECT_EQ(mails().size(), 2);
}

TEST_F(NoticesTest, MailIsQueuedOnlyWhenEverythingItNeedsIsThere)
{
    const struct
    {
        const char *what;
        // The number is turned into an event text that has to match policyEvent. Event 3 has no
        // policy here and 9 has no text, so both queue nothing. Event 2 does queue, since having a
        // policy is what counts.
        int event;
        const char *policyEvent;
        const char *email;
        const char *customerId;
        const char *title;
        bool queued;
    } cases[] = {
        {"complete", 1, "登记订单", "buyer@x.cn", "buyer", "T", true},
        {"unused event with a policy", 2, "确认订单", "buyer@x.cn", "buyer", "T", true},
        {"event without policy", 3, "登记订单", "buyer@x.cn", "buyer", "T", false},
        {"unknown event number", 9, "登记订单", "buyer@x.cn", "buyer", "T", false},
        {"address without @", 1, "登记订单", "buyer.x.cn", "buyer", "T", false},
        {"order without nickname", 1, "登记订单", "buyer@x.cn", "", "T", false},
        {"empty subject", 1, "登记订单", "buyer@x.cn", "buyer", "", false},
    };
    for (const auto &c : cases) {
        // Each case starts from empty tables, as a policy or a mail left by the case before would
        // change the count.
        Db::exec(MainConnStr, "DELETE FROM zt_MailPolicy");
        Db::exec(MainConnStr, "DELETE FROM zt_MailTemplate");
        Db::exec(MainConnStr, "DELETE FROM zt_Mailing");
        Db::exec(MainConnStr, "DELETE FROM zt_Customer");
        // The policy for short messages has the same event and template name. It must not lead to
        // a second mail, so the count has to stay at 1.
        addPolicy("sms", c.policyEvent, "模板");
        addPolicy("mail", c.policyEvent, "模板");
        Db::insertRow(MainConnStr, "zt_MailTemplate",
                      {{"Name", "模板"}, {"Title", c.title}, {"Content", "正文"}});
        rows::customer(c.customerId).email(c.email).add();
        // The order follows the customer of the case. With an empty ID a matching customer row
        // with a good address does exist, and still no mail may be queued.
        Db::exec(MainConnStr, "UPDATE zt_Trade SET CustomerID = ? WHERE ID = 'JY1abc'",
                 {c.customerId});
        QueueTradeMail(c.event, "JY1abc");
        EXPECT_EQ(mails().size(), c.queued ? 1 : 0) << c.what;
    }
    QueueTradeMail(1, "no such order");
    EXPECT_EQ(mails().size(), 0);
}

TEST_F(NoticesTest, SmsGoesToTheMobileNumberInTheOrderPhone)
{
    addPolicy("sms", "已经发货", "发货短信");
    Db::insertRow(MainConnStr, "zt_sms_title",
                  {{"Title", "发货短信"}, {"Content", "{.客户姓名.}：{.商品名称.}已发货"}});
    const struct
    {
        const char *phone;
        // The first mobile number found in the text, whatever stands around it. Eleven digits are
        // not enough: 12345678901 begins with 12 and is not taken, nor is the landline.
        QString number;
    } cases[] = {
        {"手机:13812345678", "13812345678"},
        {"15912345678 18800001111", "15912345678"},
        {"0571-88886666", ""},
        {"12345678901", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM zt_sms_Snding");
        // The number is read from the order's own phone field; the customer's 0571-1 stays the
        // same in all cases.
        Db::exec(MainConnStr, "UPDATE zt_Trade SET phone = ? WHERE ID = 'JY1abc'", {c.phone});
        QueueTradeSms(4, "JY1abc");
        const Db::Rows rows = smsRows();
        if (c.number.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty()) << c.phone;
            continue;
        }
        // Has to stop the test here, because first() may not be called on an empty list.
        ASSERT_EQ(rows.size(), 1) << c.phone;
        EXPECT_EQ(rows.first().value("RcvNum").toString(), c.number);
        EXPECT_EQ(rows.first().value("Content").toString(), "张三：T恤等已发货");
        EXPECT_EQ(rows.first().value("Time").toString(), "2012-03-19");
        EXPECT_EQ(rows.first().value("Status").toString(), "待发送");
        // A queued message has its Time, but SndTime stays null while it waits.
        EXPECT_TRUE(rows.first().value("SndTime").isNull());
    }
}

TEST_F(NoticesTest, SmsStopsWithoutPolicyOrTemplateAndTellsOfMissingGoods)
{
    // Without goods lines, filling a template that asks for the goods name gives a notice. The
    // empty list after the three calls below shows that they stop before anything is reported.
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods");
    QStringList notices = QueueTradeSms(1, "JY1abc"); // no policy
    addPolicy("sms", "登记订单", "登记短信");
    notices << QueueTradeSms(1, "JY1abc"); // no template
    Db::insertRow(MainConnStr, "zt_sms_title", {{"Title", "登记短信"}, {"Content", ""}});
    notices << QueueTradeSms(1, "JY1abc"); // empty template
    EXPECT_TRUE(smsRows().isEmpty());
    EXPECT_TRUE(notices.isEmpty());

    Db::exec(MainConnStr, "UPDATE zt_sms_title SET Content = '{.商品名称.}收到'");
    // Assigned and not appended, so the list holds only what this call tells. The message is
    // queued all the same, with nothing in place of the goods name.
    notices = QueueTradeSms(1, "JY1abc");
    const Db::Rows rows = smsRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("Content").toString(), "收到");
    EXPECT_EQ(notices, QStringList{"获取商品信息失败！"});
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

} // namespace notices_test

/*
 * Runs RegisterRegOrder against the database of a temporary program folder and reads back the rows
 * it leaves: the order and its lines, the staged platform order, the customer, the change queue,
 * the notices and the cached postage. The tests start from pageDraft and change the fields they
 * are about, while the fixture seeds the goods G1 and the two notice templates. The expected
 * numbers and times rest on a clock that reads 2012-03-19 10:00:00. One test starts a second
 * process, which finds its work under the name "reg-register" and saves into the same database
 * file in the middle of the first save.
 */
#include "companion/RegSave.h"
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/registration/GridDraftLine.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/AskScript.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <stdexcept>

namespace regsavetest {

// The total is handed on as given and not worked out from count and price, so a case can use a
// pair that does not multiply out, as the bundle lines further down do with price 40 and total 0.
OrderDraftLine gridLine(int row, const QString &goodsNo, const QString &count,
                        const QString &price, const QString &total)
{
    return registrationtest::gridDraftLine<OrderDraftLine>(row, goodsNo, count, price, "1", total);
}

// A page of Taobao order T2012031900001: a new customer "buyer" buying two G1 at 10, the
// receiver fields left empty.
OrderDraft pageDraft(const QString &platformNo = QStringLiteral("T2012031900001"))
{
    OrderDraft d;
    d.platformNo = platformNo;
    // The blanks around the payment number, the nickname and the long remark are part of the data:
    // the first test expects "P-1", "buyer" and "包装好" in the tables, so the save has to trim them.
    d.paymentNo = QStringLiteral(" P-1 ");
    d.shop = QStringLiteral("小店");
    // Month and hour have one digit here; the staged row must show the same moment padded, as
    // 2012-03-18 09:05:00.
    d.time = QStringLiteral("2012/3/18 9:05");
    d.nickname = QStringLiteral(" buyer ");
    d.name = QStringLiteral("张三");
    d.tel = QStringLiteral("13812345678");
    d.email = QStringLiteral("buyer@x.cn");
    d.province = QStringLiteral("浙江");
    d.city = QStringLiteral("杭州");
    d.area = QStringLiteral("西湖区");
    d.address = QStringLiteral("文一路1号");
    d.zip = QStringLiteral("310000");
    d.longRemark = QStringLiteral(" 包装好 ");
    d.remark = QStringLiteral("急");
    d.postage = QStringLiteral("5");
    // Goods of 20 and postage of 5 make the 25. A test that changes the postage has to change this
    // amount with it, as the one with postage 8 does with 28.
    d.receivable = QStringLiteral("25");
    d.lines << gridLine(1, "G1", "2", "10", "20");
    return d;
}

// The constant is set up before main, so the deed is known by the time a second process is asked
// to run it. The first argument is the platform number. A refused save is turned into an exception
// carrying its messages, because the test that starts the process checks for an empty reply.
const OtherProgramDeed registerPage("reg-register", [](const QStringList &args) {
    AskScript ask{true};
    // The scripted answer is yes, since this process meets the same differing customer name as the
    // program that started it and would otherwise stop at the question.
    const OrderRegistrationResult result = RegisterRegOrder(pageDraft(args.at(0)), ask.ask());
    if (!result.registered())
        throw std::runtime_error(result.messages.join(u' ').toStdString());
});

class RegSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // BaseSettings is a global that outlives a test. It is reset here and again in TearDown,
        // so that settings loaded by one test do not reach the next one or another fixture.
        BaseSettings = TBaseSettings();
        // The order count starts at 1 and not 0, which lets a test tell adding from overwriting:
        // buying two must give 3.
        rows::goods("G1").stock(10).orderCount(1).weight(100).place("A-1").add();
        // Both templates carry the name 登记订单; the sms policy row inserted in a later test refers
        // to that same name. The placeholders in the contents are filled by the save, which the
        // expected notices show.
        Db::insertRow(MainConnStr, "zt_MailTemplate",
                      {{"Name", "登记订单"}, {"Title", "订单"}, {"Content", "{.当前时间.}登记"}});
        Db::insertRow(MainConnStr, "zt_sms_title",
                      {{"Title", "登记订单"}, {"Content", "{.客户姓名.}好"}});
    }
    void TearDown() override { BaseSettings = TBaseSettings(); }

    // The settings row turns the change queue on.
    static void queueQlnChanges()
    {
        // The switch is set in the table and BaseSettings is left alone, so a save that follows
        // has to pick it up from the database.
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bQLN = 1, QLNURL = 'http://127.0.0.1/qln'");
    }

    OrderRegistrationResult save(const OrderDraft &d) { return RegisterRegOrder(d, ask.ask()); }

    static qint64 count(const char *table) { return rows::countRows(QString::fromLatin1(table)); }

    // Built before SetUp runs, which is why SetUp can already insert rows through MainConnStr.
    TestProgramFolder folder;
    AskScript ask{true};
};

TEST_F(RegSaveTest, WritesTheOrderItsStagedRowAndItsTracesAsTheCompanion)
{
    queueQlnChanges();
    const OrderRegistrationResult result = save(pageDraft());
    // An assertion that ends the test, because the next line dereferences result.order, which a
    // refused save need not fill.
    ASSERT_TRUE(result.registered()) << result.messages.join(' ').toStdString();
    const QString id = result.order->tradeId;
    EXPECT_EQ(result.order->tradeNo, "JY-120319-001");
    // The number "JY-120319-001" is 13 characters long, so a longer key that starts with it must
    // have something added to the end.
    EXPECT_TRUE(id.startsWith("JY-120319-001") && id.size() > 13);

    // The receiver fields left empty take the customer's; TradeTime is the save's time.
    const QSqlRecord order = rows::record("zt_Trade", "ID", id);
    // The short remark comes first and the trimmed long one follows on a new line. GoodsList gives
    // name and count of the line, here G1名 with 2.
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"SndTo", "张三"},
             {"phone", "13812345678"},
             {"province", "浙江"},
             {"City", "杭州"},
             {"Area", "西湖区"},
             {"Adr", "文一路1号"},
             {"Zip", "310000"},
             {"TradeTime", "2012-03-19 10:00:00"},
             {"Remark", "急\r\n包装好"},
             {"TradeStatus", "确认订单"},
             {"sTradeNO", "T2012031900001"},
             {"GoodsList", "G1名(2)"},
         })
        EXPECT_EQ(order.value(column).toString(), value) << column;

    // The platform order staged as posted into the order, under its key.
    const QSqlRecord staged = rows::record("qv_TradeLog", "OrderID", id);
    // The two times differ on purpose of the check: TradeGetTime is the moment of the save,
    // TradeTime the one typed on the page, a day earlier. TradeURL holds the number of the order
    // and OrderID its longer key.
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"TradeNO", "T2012031900001"},
             {"ShopName", "小店"},
             {"TradeStatus", ""},
             {"TradeGetTime", "2012-03-19 10:00:00"},
             {"TradeTime", "2012-03-18 09:05:00"},
             {"CustomerID", "buyer"},
             {"CustomerName", "张三"},
             {"PayID", "P-1"},
             {"SndStatus", "0"},
             {"GetStatus", "4"},
             {"TradeURL", "JY-120319-001"},
             {"PostStatus", "1"},
             {"sFlag", "1"},
         })
        EXPECT_EQ(staged.value(column).toString(), value) << column;
    // Tested for null separately, because toString would give the same empty text for a null and
    // for an empty value.
    EXPECT_TRUE(staged.value("GetStyle").isNull());

    // One was on order already and two are bought, which makes 3.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 3);
    EXPECT_EQ(rows::goodsValue("G1", "bOrderChg").toInt(), 1);

    const Db::Rows queue =
        Db::select(MainConnStr, "SELECT \"Time\", Status, \"Type\", Data FROM zt_QLNInterface");
    // The Remark field of the event stays empty although the order itself has a remark.
    EXPECT_EQ(rows::cellTexts(queue),
              QStringList{"2012-03-19 10:00:00|等待|登记|&mType=mNewOrder&TradeID=JY-120319-001"
                          "&sNO2=&UserID=buyer&RealName=张三&email=buyer@x.cn&Remark="});

    // The log entry signed by nobody; the notices stamped with date and time, {.当前时间.} the
    // time of day.
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr,
                                         "SELECT \"Time\", \"User\", Event FROM zt_TradeLog "
                                         "WHERE TradeID = ?",
                                         {id})),
              QStringList{"2012-03-19 10:00:00||录入订单"});
    EXPECT_EQ(rows::cellTexts(Db::select(
                  MainConnStr, "SELECT SndTo, Content, \"Time\", Status FROM zt_Mailing")),
              QStringList{"buyer@x.cn|10:00:00登记|2012-03-19 10:00:00|待发送"});
    EXPECT_EQ(rows::cellTexts(Db::select(
                  MainConnStr, "SELECT RcvNum, Content, \"Time\" FROM zt_sms_Snding")),
              QStringList{"13812345678|张三好|2012-03-19 10:00:00"});
    // The postage of the draft ends up in the cache table as the latest Postage1 value.
    EXPECT_EQ(rows::valueOf("zt_cache", "Type", "Postage1", "Value").toString(), "5");
}

TEST_F(RegSaveTest, ReservationsRaiseAndMarkTheBundleAndItsParts)
{
    // A starts with 1.5 on order and B with no count. One K1 uses one A and three B, so they must
    // reach 2.5 and 3, while K1 itself goes from 1 to 2. GONE is named as a part but has no goods
    // row.
    rows::goods("A").orderCount(1.5).add();
    rows::goods("B").add();
    rows::bundle("K1").orderCount(1).part(rows::part("A", 1).price(10))
        .part(rows::part("B", 3).price(5)).part(rows::part("GONE", 2)).add();
    rows::bundle("K0").add();
    rows::goods("Z").add();
    struct Case
    {
        const char *what;
        OrderDraftLine line;
        QList<std::tuple<const char *, bool, double, int>> expected; // goods/bundle, count, mark
    };
    // The price and total stay the same for both bundles, as the cases look at counts and marks
    // and not at money.
    const auto bundleLine = [](const QString &no, const QString &count) {
        OrderDraftLine line = gridLine(1, no, count, "40", "0");
        line.bundle = true;
        return line;
    };
    const QList<Case> cases{
        {"bundle of two known parts and an unknown one",
         bundleLine("K1", "1"),
         {{"K1", true, 2, 1}, {"A", false, 2.5, 1}, {"B", false, 3, 1}}},
        {"bundle without parts raises itself only", bundleLine("K0", "2"), {{"K0", true, 2, 1}}},
        {"quantity 0 still marks", gridLine(1, "Z", "0", "1", "0"), {{"Z", false, 0, 1}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A platform number can be registered once, so the cases number themselves: the first
        // gives T2012031900001, the second T2012031900002. The query after the loop relies on the
        // first of these to find the order of bundle K1.
        OrderDraft d = pageDraft(QStringLiteral("T20120319%1").arg(++n, 5, 10, QLatin1Char('0')));
        d.lines = {c.line};
        ASSERT_TRUE(save(d).registered());
        for (const auto &[no, bundle, orderCount, mark] : c.expected) {
            SCOPED_TRACE(no);
            // A bundle and a goods item keep their counts in different places, and the flag in the
            // expected tuple picks which one is read.
            const auto value = [&](const char *column) {
                return bundle ? rows::bundleValue(no, column) : rows::goodsValue(no, column);
            };
            EXPECT_DOUBLE_EQ(value("OrderCount").toDouble(), orderCount);
            EXPECT_EQ(value("bOrderChg").toInt(), mark);
        }
    }
    // The bundle's lines are its parts, numbered over the order.
    EXPECT_EQ(rows::lineNumbers(Db::scalar(MainConnStr, "SELECT ID FROM zt_Trade WHERE sTradeNO "
                                                        "= 'T2012031900001'")
                                    .toString()),
              "A:1 B:2 GONE:3");
}

TEST_F(RegSaveTest, AFailureInsideTheSaveLeavesNothingAndSpendsNoNumber)
{
    rows::customer("buyer").name("张三").email("old@x.cn").add();
    queueQlnChanges();
    // The trigger makes the insert of the staged row fail in the middle of the save. Being
    // temporary, it belongs to this connection and goes with it.
    Db::exec(MainConnStr, "CREATE TEMP TRIGGER failStaging BEFORE INSERT ON qv_TradeLog "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    OrderDraft d = pageDraft();
    d.email = QStringLiteral("new@x.cn");
    EXPECT_ANY_THROW(save(d));
    // zt_NO is in the list because a number taken by the failed save would leave a gap before the
    // next order.
    for (const char *table : {"zt_Trade", "zt_TradeGoods", "zt_TradeLog", "qv_TradeLog",
                              "zt_QLNInterface", "zt_Mailing", "zt_NO"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 1);
    EXPECT_EQ(rows::goodsValue("G1", "bOrderChg").toInt(), 0);
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "eMail").toString(), "old@x.cn");

    Db::exec(MainConnStr, "DROP TRIGGER failStaging");
    // The same draft goes through once the trigger is gone and still gets 001, which shows that
    // neither the number nor the platform order was taken by the first try.
    const OrderRegistrationResult result = save(d);
    ASSERT_TRUE(result.registered());
    EXPECT_EQ(result.order->tradeNo, "JY-120319-001");
}

TEST_F(RegSaveTest, ThePageTimeIsReadBeforeAnyWrite)
{
    // A word, a date written with Chinese units and an empty text: all three are refused with the
    // same message and the same field to focus.
    for (const char *time : {"未知", "2012年3月19日", ""}) {
        SCOPED_TRACE(time);
        OrderDraft d = pageDraft();
        d.time = QString::fromUtf8(time);
        const OrderRegistrationResult result = save(d);
        EXPECT_FALSE(result.registered());
        EXPECT_EQ(result.messages, QStringList{"订单时间不是有效的日期！"});
        EXPECT_EQ(result.focus, OrderDraftField::Time);
        // The customer "buyer" is new here, so a save that stored customers before reading the
        // time would leave a row.
        EXPECT_EQ(count("zt_Customer"), 0);
        EXPECT_EQ(count("zt_Trade"), 0);
    }
    OrderDraft d = pageDraft();
    d.time = QStringLiteral("2012/3/19 9:05");
    const OrderRegistrationResult result = save(d);
    ASSERT_TRUE(result.registered());
    EXPECT_EQ(rows::valueOf("qv_TradeLog", "OrderID", result.order->tradeId, "TradeTime").toString(),
              "2012-03-19 09:05:00");
}

TEST_F(RegSaveTest, TwoProgramsSavingOnePageRegisterOneOrder)
{
    // The stored name 李四 differs from 张三 on the page, and that difference is what makes the save
    // ask.
    rows::customer("buyer").name("李四").add();
    const QString number = QStringLiteral("T2012031900001");
    // While this program asks about the differing name, the other one saves the same page.
    int asked = 0;
    // This runs inside RegisterRegOrder. The other process has to write to the same file while the
    // question is open, so the save must not hold a write lock while it asks, or that process
    // would fail and the reply would not be empty.
    const AskUser meanwhile = [&](const Question &) {
        ++asked;
        EXPECT_EQ(RunOtherProgram(folder.filePath("db23.db"), "reg-register", {number}), "");
        return true;
    };
    const OrderRegistrationResult result = RegisterRegOrder(pageDraft(number), meanwhile);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(result.registered());
    // When the question was put, the order did not exist yet. The refusal therefore depends on
    // looking for the platform number again after the answer.
    EXPECT_EQ(result.messages, QStringList{"该订单已经被登记，操作被阻止！"});
    EXPECT_EQ(count("zt_Trade"), 1);
    EXPECT_EQ(count("qv_TradeLog"), 1);
    // 1 plus 2 from the other process; a second reservation by this one would show as 5.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 3);
}

TEST_F(RegSaveTest, UnknownCustomerValuesAndTheNoticesTheyAllow)
{
    struct Case
    {
        const char *what;
        bool stored;        // "buyer" stored with e-mail old@x.cn
        const char *email;  // typed
        const char *phone;  // typed
        bool smsPolicy;
        const char *storedEmail; // afterwards
        QStringList mails;       // SndTo
        QStringList sms;         // RcvNum
    };
    // 未知 counts as no entry: it keeps a stored e-mail and is stored as empty for a new customer.
    // An e-mail without an at sign is stored as typed but gets no mail. From "2013年 13912345678"
    // the eleven digits are taken and the year is left.
    const QList<Case> cases{
        {"stored e-mail kept under 未知", true, "未知", "13812345678", true, "old@x.cn",
         {"old@x.cn"}, {"13812345678"}},
        {"new customer stores 未知 empty", false, "未知", "13812345678", true, "", {},
         {"13812345678"}},
        {"no sms policy: mail only", false, "a@b.cn", "13812345678", false, "a@b.cn",
         {"a@b.cn"}, {}},
        {"mobile after a year", false, "a@b.cn", "2013年 13912345678", true, "a@b.cn",
         {"a@b.cn"}, {"13912345678"}},
        {"no at sign: no mail", false, "ab.cn", "13812345678", true, "ab.cn", {},
         {"13812345678"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The customer and both notice tables are emptied for every case, so the lists read below
        // hold the rows of one save. The orders stay, hence a new platform number each time.
        for (const char *table : {"zt_Customer", "zt_Mailing", "zt_sms_Snding"})
            Db::exec(MainConnStr, QStringLiteral("DELETE FROM %1").arg(table));
        // The sms policy is removed first and put back if the case wants it, so it does not depend
        // on what the case before left or what the new database came with.
        Db::exec(MainConnStr, "DELETE FROM zt_MailPolicy WHERE Reserved1 = 'sms'");
        if (c.smsPolicy)
            Db::insertRow(MainConnStr, "zt_MailPolicy",
                          {{"Reserved1", "sms"}, {"Snd", "登记订单"}, {"Content", "登记订单"}});
        if (c.stored)
            rows::customer("buyer").name("张三").email("old@x.cn").add();
        OrderDraft d = pageDraft(QStringLiteral("T20120319%1").arg(++n, 5, 10, QLatin1Char('0')));
        d.email = QString::fromUtf8(c.email);
        d.tel = QString::fromUtf8(c.phone);
        d.address = QStringLiteral("未知");
        ASSERT_TRUE(save(d).registered());
        const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
        EXPECT_EQ(customer.value("eMail").toString(), QString::fromUtf8(c.storedEmail));
        EXPECT_EQ(customer.value("Adr").toString(), "");
        EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr, "SELECT SndTo FROM zt_Mailing")),
                  c.mails);
        EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr, "SELECT RcvNum FROM zt_sms_Snding")),
                  c.sms);
    }
}

TEST_F(RegSaveTest, TheChangeQueueWritesOnlyWhenSwitchedOnAndKeepsPairsWhole)
{
    // The signs that separate or join pairs are escaped inside values, & as %26, = as %3D and % as
    // %25, while @ and Chinese text stay readable.
    EXPECT_EQ(QlnNewOrderData("JY-1", "a&b", "张=三", "100%@x.cn"),
              "&mType=mNewOrder&TradeID=JY-1&sNO2=&UserID=a%26b&RealName=张%3D三"
              "&email=100%25@x.cn&Remark=");
    EXPECT_EQ(QlnNewOrderData("JY-1", "买家", "", ""),
              "&mType=mNewOrder&TradeID=JY-1&sNO2=&UserID=买家&RealName=&email=&Remark=");

    // The switch has not been set yet at this point, so the call must leave the table empty.
    QueueQlnEvent("&a=1", "登记");
    EXPECT_EQ(count("zt_QLNInterface"), 0);
    queueQlnChanges();
    OrderDraft d = pageDraft();
    d.nickname = QStringLiteral("a&b");
    ASSERT_TRUE(save(d).registered());
    EXPECT_TRUE(Db::scalar(MainConnStr, "SELECT Data FROM zt_QLNInterface")
                    .toString()
                    .contains("&UserID=a%26b&"));
}

TEST_F(RegSaveTest, ThePostageIsRememberedWithoutTouchingOtherCacheRows)
{
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", "8"}});
    // The other row has the same value 8. Clearing an old postage by its value without looking at
    // the type would remove this one too.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Other"}, {"Value", "8"}});
    OrderDraft d = pageDraft();
    d.postage = QStringLiteral("8");
    d.receivable = QStringLiteral("28");
    ASSERT_TRUE(save(d).registered());
    EXPECT_EQ(rows::cellTexts(Db::select(
                  MainConnStr, "SELECT \"Type\", \"Value\" FROM zt_cache ORDER BY \"Type\"")),
              QStringList({"Other|8", "Postage1|8"}));
}

TEST_F(RegSaveTest, ALongGoodsListIsCutOnACharacter)
{
    OrderDraft d = pageDraft();
    d.lines.clear();
    // An entry takes 17 GBK bytes for the name and 3 for "(1)". Three entries with their blanks
    // fill 63 bytes, and all five would need 104, more than the list keeps.
    for (int row = 1; row <= 5; ++row) {
        OrderDraftLine line = gridLine(row, "G1", "1", "10", "10");
        line.name = QStringLiteral("a中文商品名称很长");
        d.lines << line;
    }
    const OrderRegistrationResult result = save(d);
    ASSERT_TRUE(result.registered());
    const QString list = rows::orderValue(result.order->tradeId, "GoodsList").toString();
    // Byte 77 falls inside the fourth entry's seventh character: the cut keeps six.
    EXPECT_EQ(list, "a中文商品名称很长(1) a中文商品名称很长(1) a中文商品名称很长(1) a中文商品名称...");
    // 63 bytes for three entries, 13 for "a" with six characters and 3 for the dots make 79. Half
    // a character more would make it 80.
    EXPECT_EQ(Text::gbkLength(list), 79);
}

} // namespace regsavetest

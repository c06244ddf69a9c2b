/*
 * Checks how customer rows are written, found and renamed, and how the buyer of an order is
 * matched to one. Values travel in a CustomerValues, where a field that was never assigned differs
 * from one assigned an empty text or an amount without a number. Most tests write through the
 * functions under test and then read the columns straight from the database. The table-driven
 * tests clear the rows they depend on at the start of a case, so cases do not build on each other.
 */
#include "core/AppGlobals.h"
#include "operations/CustomerRow.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace customerrow_test {

class CustomerRowTest : public ::testing::Test
{
protected:
    // Reads one column as text. A null column also comes back as an empty text, so a test that
    // must tell the two apart has to look at the record itself.
    static QString stored(qint64 recId, const char *column)
    {
        return rows::valueOf("zt_Customer", "RecID", recId, QString::fromLatin1(column)).toString();
    }

    // gtest builds a new fixture object for each test, so rows do not carry over. The row counts
    // below rely on zt_Customer starting out empty.
    TestProgramFolder folder;
};

TEST_F(CustomerRowTest, InsertWritesTheSetValuesAndLeavesTheRestAtTheirDefaults)
{
    CustomerValues values;
    values.customerID = "O'Neil";
    values.Name = "张三";
    // Assigned, though empty: the column must receive an empty text, not null and not its default.
    values.Tel = "";
    values.blacklist = true;
    values.score = CustomerAmount(12.34567);
    values.ArrearageValue = CustomerAmount();
    values.times = 3;
    const qint64 recId = InsertCustomer(values);

    const QSqlRecord row = rows::record("zt_Customer", "RecID", recId);
    EXPECT_EQ(row.value("customerID").toString(), "O'Neil");
    EXPECT_EQ(row.value("Name").toString(), "张三");
    EXPECT_EQ(row.value("Tel").toString(), "");
    // toString() gives "" for null as well, so only this check proves that an empty text was
    // stored.
    EXPECT_FALSE(row.value("Tel").isNull());
    EXPECT_EQ(row.value("blacklist").toInt(), 1);
    // Amounts are kept to four decimals: 12.34567 is stored as 12.3457.
    EXPECT_DOUBLE_EQ(row.value("score").toDouble(), 12.3457);
    EXPECT_TRUE(row.value("ArrearageValue").isNull()); // an empty box stores no value
    EXPECT_EQ(row.value("times").toInt(), 3);
    // Unset columns keep the table's defaults.
    EXPECT_TRUE(row.value("Class").isNull());
    EXPECT_DOUBLE_EQ(row.value("preDeposit").toDouble(), 0);
    EXPECT_EQ(row.value("HintRemark").toInt(), 0);
    EXPECT_EQ(rows::countRows("zt_Customer"), 1);
}

TEST_F(CustomerRowTest, UpdatesWriteWhatIsSetAndAFilledOnlyUpdateNeverErases)
{
    // Called once per case, so each case starts from the same full row and gets that row's current
    // RecID.
    const auto original = [] {
        return rows::customer("buyer")
            .name("李四")
            .tel("0571-1")
            .email("old@x.cn")
            .grade("银卡")
            .blacklisted()
            .points(7)
            .add();
    };
    const struct
    {
        const char *what;
        // Chooses the function: true calls UpdateFilledCustomerValues, which skips empty texts;
        // false calls UpdateCustomer, which writes them.
        bool filledOnly;
        std::function<void(CustomerValues &)> set;
        // Column and expected text, as stored() returns it. An amount without a number is
        // therefore expected as "".
        QList<QPair<const char *, QString>> expected;
    } cases[] = {
        {"nothing set changes nothing",
         true,
         [](CustomerValues &) {},
         {{"Name", "李四"}, {"Tel", "0571-1"}, {"blacklist", "1"}, {"score", "7"}}},
        {"filled values replace, empty ones keep the stored value",
         true,
         [](CustomerValues &v) {
             v.Name = "张三";
             // Assigned but empty, so the filled-only update leaves the stored "0571-1" alone.
             v.Tel = "";
             v.eMail = "";
             v.QQ = "12345";
         },
         {{"Name", "张三"}, {"Tel", "0571-1"}, {"eMail", "old@x.cn"}, {"QQ", "12345"}}},
        {"a set flag or amount is always written",
         true,
         [](CustomerValues &v) {
             // False and 0 are real values, not empty ones: the flag goes from 1 to 0 and the
             // points from 7 to 0 even in a filled-only update.
             v.blacklist = false;
             v.score = CustomerAmount(0);
         },
         {{"blacklist", "0"}, {"score", "0"}, {"memberGrade", "银卡"}}},
        {"a full update writes empty texts too",
         false,
         [](CustomerValues &v) {
             v.Name = "张三";
             v.Tel = "";
             v.score = CustomerAmount();
         },
         {{"Name", "张三"}, {"Tel", ""}, {"score", ""}, {"eMail", "old@x.cn"}}},
        {"the key takes another letter case",
         true,
         [](CustomerValues &v) { v.customerID = "BUYER"; },
         {{"customerID", "BUYER"}, {"Name", "李四"}}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM zt_Customer");
        const qint64 recId = original();
        // A bystander row: it would change too if an update lost its restriction to recId.
        const qint64 other = rows::customer("other").name("王五").tel("1").add();
        CustomerValues values;
        c.set(values);
        if (c.filledOnly)
            UpdateFilledCustomerValues(recId, values);
        else
            UpdateCustomer(recId, values);
        for (const auto &[column, value] : c.expected)
            EXPECT_EQ(stored(recId, column), value) << c.what << " " << column;
        EXPECT_EQ(stored(other, "Name"), "王五") << c.what;
        EXPECT_EQ(stored(other, "Tel"), "1") << c.what;
    }
}

TEST_F(CustomerRowTest, FindTakesTheFirstRowWhateverTheCase)
{
    // The two nicknames differ only in case and the search uses a third spelling, so both rows
    // match and the one added first has to win.
    const qint64 first = rows::customer("Buyer").name("甲").add();
    rows::customer("buyer").name("乙").add();
    const std::optional<QSqlRecord> found = FindCustomerByNickname("BUYER");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->value("RecID").toLongLong(), first);
    EXPECT_EQ(found->value("Name").toString(), "甲");
    // The quotes belong to the nickname being looked for. Pasted into the SQL text they would make
    // the condition true and return a row.
    EXPECT_FALSE(FindCustomerByNickname("' or ''='").has_value());
}

// No customer row is added here: orders and both ledgers are reached through the nickname stored
// in them.
TEST_F(CustomerRowTest, RenameMovesOrdersAndLedgersOfTheOldNicknameOnly)
{
    rows::order("T1").customer("old").add();
    rows::order("T2").customer("keep").add();
    Db::insertRow(MainConnStr, "zt_CustomerScore", {{"Customer", "old"}, {"Score", 5}});
    Db::insertRow(MainConnStr, "zt_preDeposit", {{"Customer", "old"}, {"Value", 5}});
    Db::insertRow(MainConnStr, "zt_preDeposit", {{"Customer", "keep"}, {"Value", 1}});
    RenameCustomerID("old", "new");
    EXPECT_EQ(rows::orderValue("T1", "CustomerID").toString(), "new");
    EXPECT_EQ(rows::orderValue("T2", "CustomerID").toString(), "keep");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Customer FROM zt_CustomerScore").toString(), "new");
    // One of the two rows moved; the other still belongs to "keep".
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_preDeposit WHERE Customer = 'new'")
                  .toInt(),
              1);
}

TEST_F(CustomerRowTest, NewBuyerOfAnImportedOrderBecomesACustomerOfTheSpider)
{
    // All nine arguments are texts, so two swapped ones would still compile. Keep their order in
    // step with the columns checked below.
    const OrderBuyerOutcome created = FindOrCreateOrderCustomer(
        "O'Neil", "张三", "杭州", "a@b.cn", "0571-1", "文一路1号", "310000", "浙江", "西湖区");
    EXPECT_EQ(created.kind, OrderBuyerOutcome::Kind::Created);
    EXPECT_EQ(created.result(), 1);
    EXPECT_TRUE(created.message.isEmpty());
    const Db::Rows rows = Db::select(
        MainConnStr, "SELECT customerID,Name,py,City,eMail,Tel,Adr,Zip,province,Area,RegTime,"
                     "Operator,Class,memberGrade FROM zt_Customer");
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord &r = rows.first();
    EXPECT_EQ(r.value("customerID").toString(), "O'Neil");
    // The pinyin initials of the name, 张三 (Zhang San), derived on creation since no argument
    // carries them.
    EXPECT_EQ(r.value("py").toString(), "ZS");
    EXPECT_EQ(r.value("RegTime").toString(), "2012-03-19");
    EXPECT_EQ(r.value("Operator").toString(), "蜘蛛");
    EXPECT_EQ(r.value("Area").toString(), "西湖区");
    EXPECT_TRUE(r.value("Class").isNull());

    // A known buyer is never changed by the order's data.
    const OrderBuyerOutcome found =
        FindOrCreateOrderCustomer("O'Neil", "李四", "上海", "", "", "", "", "", "");
    // result() is 1 for a created and for a found buyer alike; only kind tells them apart.
    EXPECT_EQ(found.kind, OrderBuyerOutcome::Kind::Found);
    EXPECT_EQ(found.result(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Customer").toInt(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Name FROM zt_Customer").toString(), "张三");
    // Outcomes are reported through the return value alone, without a message box.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(CustomerRowTest, BlackListedBuyerIsRefusedOnlyWhileTheSettingsSaySo)
{
    rows::customer("坏人").blacklisted().add();
    rows::customer("好人").blacklisted(false).add();
    const struct
    {
        const char *nickname;
        bool refuse;
        int result;
        QString message;
    } cases[] = {
        {"坏人", true, 0, "黑名单客户，被阻止！"},
        {"坏人", false, 1, ""},
        {"好人", true, 1, ""},
    };
    for (const auto &c : cases) {
        // The settings row is replaced between calls and the next call must follow it, so the
        // setting cannot be remembered from an earlier call.
        Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
        Db::insertRow(MainConnStr, "zt_baseInfo", {{"bRefuseBlackList", c.refuse ? 1 : 0}});
        const OrderBuyerOutcome outcome =
            FindOrCreateOrderCustomer(c.nickname, "", "", "", "", "", "", "", "");
        EXPECT_EQ(outcome.result(), c.result) << c.nickname << c.refuse;
        EXPECT_EQ(outcome.message, c.message) << c.nickname << c.refuse;
    }
    // Still the two rows added above: neither a refusal nor a match creates a customer.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Customer").toInt(), 2);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

} // namespace customerrow_test

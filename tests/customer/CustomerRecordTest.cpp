/*
 * Tests saving, reading and looking up customers against the SQLite database behind MainConnStr. A
 * test typically seeds rows, calls a customer function and checks the tables with separate
 * queries, so a wrong write can't hide behind a matching read. SaveCustomer learns what is being
 * edited from two texts, the nickname and the RecID the editor was opened with; both empty means a
 * new customer. Orders, points and pre-deposit rows refer to a customer by nickname, so a rename
 * has to move them together with the customer row or not at all.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerLookups.h"
#include "customer/CustomerRecord.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a fresh fixture for each test, so folder is set up anew before the body runs.
// Several tests count whole tables, such as exactly two customers after two adds, and rely on
// starting without customers.
class CustomerRecordTest : public ::testing::Test
{
protected:
    static CustomerEntry entry(const QString &nickname)
    {
        CustomerEntry e;
        e.customerID = nickname;
        return e;
    }

    // The RecID must exist, because first() has nothing to return from an empty result.
    static QSqlRecord customerRow(qint64 recId)
    {
        return Db::select(MainConnStr, "select * from zt_Customer where RecID = ?", {recId})
            .first();
    }

    // The nicknames a table's rows carry, compared by exact text.
    static QStringList carried(const QString &sql)
    {
        QStringList names;
        for (const QSqlRecord &row : Db::select(MainConnStr, sql))
            names.append(row.value(0).toString());
        return names;
    }

    // A customer with one order, one points row and one pre-deposit row.
    static qint64 customerWithHistory(const QString &nickname, const QString &orderId)
    {
        // The date is older than the day a save stamps, so a kept registration date can be told
        // from a new one.
        const qint64 recId = rows::customer(nickname).set("RegTime", "2011-05-01").add();
        rows::order(orderId).customer(nickname).add();
        Db::insertRow(MainConnStr, "zt_CustomerScore", {{"Customer", nickname}, {"Score", 5}});
        Db::insertRow(MainConnStr, "zt_preDeposit", {{"Customer", nickname}, {"Value", 20}});
        return recId;
    }

    // Gives the nickname on the order, then the nicknames in the points ledger and in the
    // pre-deposit ledger. orderId narrows the first alone; the ledgers are read whole, so a second
    // customer's points row shows up as "buyer,other".
    static QStringList referencesOf(const QString &orderId)
    {
        return {rows::valueOf("zt_Trade", "ID", orderId, "CustomerID").toString(),
                carried("select Customer from zt_CustomerScore order by RecID").join(','),
                carried("select Customer from zt_preDeposit order by RecID").join(',')};
    }

    TestProgramFolder folder;
};

TEST_F(CustomerRecordTest, NewCustomerIsWrittenTrimmedWithItsDates)
{
    CustomerEntry e = entry("  buyer1 ");
    e.Name = " 张三";
    e.Class = "批发 ";
    e.province = " 河北省";
    e.Remark = " 老客户 ";
    e.score = "99"; // shown only
    e.preDeposit = "50";
    e.HintRemark = true;
    e.blacklist = true;
    const CustomerSaveResult result = SaveCustomer(e, QString(), QString());
    ASSERT_TRUE(result.saved());

    const QSqlRecord row = customerRow(result.recId);
    EXPECT_EQ(row.value("customerID").toString(), "buyer1");
    EXPECT_EQ(row.value("Name").toString(), "张三");
    EXPECT_EQ(row.value("Class").toString(), "批发");
    EXPECT_EQ(row.value("province").toString(), "河北省");
    EXPECT_EQ(row.value("Remark").toString(), "老客户");
    // py comes from the name as typed.
    EXPECT_EQ(row.value("py").toString(), " ZS");
    // Nothing in the entry supplies a date, so the save must stamp both itself; the test needs the
    // program's current day to be 2012-03-19.
    EXPECT_EQ(row.value("RegTime").toString(), "2012-03-19");
    EXPECT_EQ(row.value("LastEditDate").toString(), "2012-03-19");
    // The 99 and 50 in the entry must not reach the row; a new customer starts with both balances
    // at zero.
    EXPECT_EQ(row.value("score").toDouble(), 0);
    EXPECT_EQ(row.value("preDeposit").toDouble(), 0);
    // A credit limit left blank is stored as null, not as 0.
    EXPECT_TRUE(row.value("ArrearageValue").isNull());
    EXPECT_EQ(row.value("times").toInt(), 0);
    EXPECT_EQ(row.value("HintRemark").toInt(), 1);
    EXPECT_EQ(row.value("blacklist").toInt(), 1);
    EXPECT_TRUE(row.value("Operator").toString().isEmpty());
}

// Refused nicknames write nothing, whatever their letter case.
TEST_F(CustomerRecordTest, EmptyAndTakenNicknamesAreRefused)
{
    const qint64 first = rows::customer("Alice").add();
    const qint64 second = rows::customer("bob").add();
    // editId and editRecId name the row being edited and are empty for a new customer. Nicknames
    // are judged after trimming, so a tab and a space count as empty. In the last case bob, an
    // existing customer, tries to take Alice's nickname.
    const struct
    {
        const char *nickname;
        const char *editId;
        QString editRecId;
        CustomerSaveResult::Status status;
    } cases[] = {
        {"", "", "", CustomerSaveResult::Status::EmptyNickname},
        {"   ", "", "", CustomerSaveResult::Status::EmptyNickname},
        {"\t ", "bob", QString::number(second), CustomerSaveResult::Status::EmptyNickname},
        {"alice", "", "", CustomerSaveResult::Status::DuplicateNickname},
        {" ALICE ", "", "", CustomerSaveResult::Status::DuplicateNickname},
        {"ALICE", "bob", QString::number(second), CustomerSaveResult::Status::DuplicateNickname},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        EXPECT_EQ(SaveCustomer(entry(c.nickname), c.editId, c.editRecId).status, c.status);
        // The count would reveal an added row, the nickname list a renamed one, and a LastEditDate
        // on Alice's row a rewrite.
        EXPECT_EQ(rows::countRows("zt_Customer"), 2);
        EXPECT_EQ(carried("select customerID from zt_Customer order by RecID"),
                  (QStringList{"Alice", "bob"}));
        EXPECT_TRUE(customerRow(first).value("LastEditDate").isNull());
    }
}

TEST_F(CustomerRecordTest, KeepingTheNicknameRewritesOnlyTheRow)
{
    const qint64 recId = customerWithHistory("buyer", "JY1");
    // Comparing nicknames can't reveal a needless cascade, because writing the same value leaves
    // the same text. SQLite fires an update trigger for each row touched, changed or not, so the
    // log catches it. Temp triggers belong to one connection, so the save must run on the same
    // one.
    Db::exec(MainConnStr, "create temp table cascade_log (n integer)");
    for (const char *table : {"zt_Trade", "zt_CustomerScore", "zt_preDeposit"})
        Db::exec(MainConnStr, QString("create temp trigger log_%1 after update on main.%1 "
                                      "begin insert into cascade_log values (1); end")
                                  .arg(table));
    CustomerEntry e = entry("buyer");
    e.Tel = "0311-1234567";
    ASSERT_TRUE(SaveCustomer(e, "buyer", QString::number(recId)).saved());

    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from cascade_log").toInt(), 0);
    const QSqlRecord row = customerRow(recId);
    EXPECT_EQ(row.value("Tel").toString(), "0311-1234567");
    EXPECT_EQ(row.value("RegTime").toString(), "2011-05-01");
    EXPECT_EQ(row.value("LastEditDate").toString(), "2012-03-19");
}

// A new nickname, also one that differs only in letter case, moves the customer's orders and
// ledger rows and leaves other customers' rows alone.
TEST_F(CustomerRecordTest, RenameCarriesOrdersAndLedgers)
{
    // The pairs cover a change of letter case alone, an ordinary rename, quotes in both nicknames,
    // and an old nickname with % and _, which must match as plain characters and not as a pattern.
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {
        {"Buyer", "buyer"}, {"buyer", "new buyer"}, {"o'neil", "o'neil 2"}, {"a%_b", "o'neil"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        // The cases share one database, so leftovers must go: the first case ends with a customer
        // "buyer", which the second creates again.
        for (const char *table : {"zt_Customer", "zt_Trade", "zt_CustomerScore", "zt_preDeposit"})
            Db::exec(MainConnStr, QString("delete from %1").arg(table));
        const qint64 recId = customerWithHistory(c.from, "JY1");
        rows::customer("other").add();
        rows::order("JY2").customer("other").add();
        Db::insertRow(MainConnStr, "zt_CustomerScore", {{"Customer", "other"}});

        const CustomerSaveResult result = SaveCustomer(entry(c.to), c.from, QString::number(recId));
        ASSERT_TRUE(result.saved());
        EXPECT_EQ(result.recId, recId);
        EXPECT_EQ(customerRow(recId).value("customerID").toString(), c.to);
        // In the second case this is "new buyer", "new buyer,other" and "new buyer"; the other
        // customer has no pre-deposit row. The comparison is case-sensitive, so a leftover "Buyer"
        // would fail the first case.
        EXPECT_EQ(referencesOf("JY1"), (QStringList{c.to, QString(c.to) + ",other", c.to}));
        EXPECT_EQ(rows::valueOf("zt_Trade", "ID", "JY2", "CustomerID").toString(), "other");
        EXPECT_EQ(rows::countRows("zt_Customer"), 2);
    }
}

TEST_F(CustomerRecordTest, NicknameWithQuoteIsFoundAndGuardedLikeAnyOther)
{
    ASSERT_TRUE(SaveCustomer(entry("o'neil"), QString(), QString()).saved());
    const auto loaded = ReadCustomerForEdit("O'Neil");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->entry.customerID, "o'neil");
    EXPECT_EQ(SaveCustomer(entry("O'NEIL"), QString(), QString()).status,
              CustomerSaveResult::Status::DuplicateNickname);
}

// A failing row write takes the cascade back with it.
TEST_F(CustomerRecordTest, FailedRowWriteLeavesOrdersAndLedgersOnTheOldNickname)
{
    const qint64 recId = customerWithHistory("o'neil", "JY1");
    // RAISE(ABORT) undoes the failing statement but leaves the surrounding transaction open, so
    // orders and ledger rows already moved return to the old nickname only if the save rolls the
    // transaction back.
    Db::exec(MainConnStr, "create temp trigger refuse before update on main.zt_Customer "
                          "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(SaveCustomer(entry("oneil"), "o'neil", QString::number(recId)), Db::SqlError);
    EXPECT_EQ(referencesOf("JY1"), (QStringList{"o'neil", "o'neil", "o'neil"}));
    EXPECT_EQ(customerRow(recId).value("customerID").toString(), "o'neil");
}

TEST_F(CustomerRecordTest, RenameOfAVanishedRowIsUndone)
{
    const qint64 recId = customerWithHistory("buyer", "JY1");
    // An update that matches no row is not an SQL error, so the save has to notice the missing row
    // itself, undo the cascade and report MissingRow. It must not insert the customer again
    // either.
    Db::exec(MainConnStr, "delete from zt_Customer");
    EXPECT_EQ(SaveCustomer(entry("buyer2"), "buyer", QString::number(recId)).status,
              CustomerSaveResult::Status::MissingRow);
    EXPECT_EQ(referencesOf("JY1"), (QStringList{"buyer", "buyer", "buyer"}));
    EXPECT_EQ(rows::countRows("zt_Customer"), 0);
}

// Points booked while the editor is open stay; the credit limit goes back as it was.
TEST_F(CustomerRecordTest, BalancesAreNotWrittenBack)
{
    const qint64 recId =
        rows::customer("buyer").points(10).preDeposit(30).set("ArrearageValue", 200).add();
    const auto loaded = ReadCustomerForEdit("buyer");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->entry.score, "10");
    EXPECT_EQ(loaded->entry.preDeposit, "30");
    EXPECT_EQ(loaded->entry.ArrearageValue, "200");

    // The loaded entry still holds 10 and 30. Written back, they would replace the 10 + 15 = 25
    // points and the pre-deposit of 5 expected below.
    Db::exec(MainConnStr, "update zt_Customer set score = score + 15, preDeposit = 5");
    ASSERT_TRUE(SaveCustomer(loaded->entry, "buyer", loaded->RecID).saved());
    const QSqlRecord row = customerRow(recId);
    EXPECT_EQ(row.value("score").toDouble(), 25);
    EXPECT_EQ(row.value("preDeposit").toDouble(), 5);
    EXPECT_EQ(row.value("ArrearageValue").toDouble(), 200);
}

TEST_F(CustomerRecordTest, ReadingExpectsExactlyOneRow)
{
    // Both rows match "twin" once letter case is ignored, and the read then returns nothing
    // instead of picking one.
    rows::customer("twin").add();
    rows::customer("TWIN").add();
    // Nulls read differently: a missing score becomes "0", while a missing credit limit stays
    // empty text.
    rows::customer("plain").set("score", QVariant()).set("ArrearageValue", QVariant()).add();
    EXPECT_FALSE(ReadCustomerForEdit("nobody").has_value());
    EXPECT_FALSE(ReadCustomerForEdit("twin").has_value());
    const auto plain = ReadCustomerForEdit("plain");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->entry.score, "0");
    EXPECT_TRUE(plain->entry.ArrearageValue.isEmpty());

    // Saved back, an empty credit limit stays empty.
    ASSERT_TRUE(SaveCustomer(plain->entry, "plain", plain->RecID).saved());
    EXPECT_TRUE(rows::valueOf("zt_Customer", "customerID", "plain", "ArrearageValue").isNull());
}

TEST_F(CustomerRecordTest, NicknameLookUpsIgnoreLetterCase)
{
    const qint64 first = rows::customer("o'Neil").name("甲").add();
    const qint64 second = rows::customer("O'NEIL").name("乙").add();
    const QString firstId = QString::number(first);
    // The answer depends on the first matching row. While the first customer is edited that row is
    // its own, so the nickname counts as free although the second row matches too; while the
    // second is edited, the first row makes it taken. "o_neil" would match o'neil if the
    // underscore worked as a wildcard.
    const struct
    {
        const char *nickname;
        QString editRecId;
        bool taken;
    } cases[] = {{"o'neil", "", true},
                 {"o'neil", firstId, false},
                 {"o'neil", QString::number(second), true},
                 {"oneil", "", false},
                 {"o_neil", "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        EXPECT_EQ(IsCustomerNicknameTaken(c.nickname, c.editRecId), c.taken);
    }
    const auto found = FindCustomerByNickname("O'neil");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->value("Name").toString(), "甲");
    EXPECT_FALSE(FindCustomerByNickname("o%").has_value());
}

TEST_F(CustomerRecordTest, RemarkIsReadByRecId)
{
    const qint64 recId = rows::customer("buyer").set("Remark", "爱砍价").add();
    EXPECT_EQ(ReadCustomerRemark(QString::number(recId)), QString("爱砍价"));
    // A RecID without a row gives no value, not an empty remark.
    EXPECT_FALSE(ReadCustomerRemark("999").has_value());
}

TEST_F(CustomerRecordTest, DefinedFieldsTakeCaptionsAndNonBlankChoices)
{
    Db::exec(MainConnStr, "delete from zt_MyField where \"Type\" = 'Customer'");
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Customer"},
                   {"DefineField", "自定义1"},
                   {"DefineFieldName", "生日"},
                   {"ItemForSelect1", "春"},
                   {"ItemForSelect2", "  "},
                   {"ItemForSelect3", QVariant()},
                   {"ItemForSelect4", " 秋"},
                   {"ItemForSelect5", "冬"}});
    // An empty name is used as it stands, so the caption becomes a bare colon and not the field's
    // own name.
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Customer"},
                   {"DefineField", "自定义2"},
                   {"DefineFieldName", ""},
                   {"ItemForSelect1", " "}});
    // This row has another type and must be ignored. The third field then has no Customer row and
    // falls back to "自定义3"; otherwise its caption would read "货品：".
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Goods"}, {"DefineField", "自定义3"}, {"DefineFieldName", "货品"}});

    const auto fields = LoadCustomerDefinedFields();
    EXPECT_EQ(fields[0].caption, "生日：");
    // Null and blank choices drop out and the rest close up, but kept texts are not trimmed: " 秋"
    // keeps its leading space.
    EXPECT_EQ(fields[0].choices, (QStringList{"春", " 秋", "冬"}));
    EXPECT_EQ(fields[1].caption, "：");
    EXPECT_TRUE(fields[1].choices.isEmpty());
    EXPECT_EQ(fields[2].caption, "自定义3：");
    EXPECT_TRUE(fields[2].choices.isEmpty());
}

TEST_F(CustomerRecordTest, AddressListsFollowProvinceAndCity)
{
    // Areas need a city that belongs to the province, so 北京市 has none under 河北省. As a province,
    // 北京市 lists itself as its single city, hence the count of 1.
    const struct
    {
        const char *province;
        const char *city;
        int cities;       // -1: not checked
        const char *area; // one area the list holds, or "" for an empty list
    } cases[] = {
        {"", "", 0, ""},
        {"", "石家庄市", 0, ""},
        {"火星省", "石家庄市", 0, ""},
        {"河北省", "", -1, ""},
        {"河北省", "北京市", -1, ""},
        {"河北省", "石家庄市", -1, "长安区"},
        {"北京市", "北京市", 1, "朝阳区"},
    };
    EXPECT_TRUE(ProvinceNames().contains("河北省"));
    EXPECT_TRUE(CityNames("河北省").contains("唐山市"));
    EXPECT_FALSE(CityNames("河北省").contains("北京市"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.province) + "/" + c.city);
        if (c.cities >= 0)
            EXPECT_EQ(CityNames(c.province).size(), c.cities);
        const QStringList areas = AreaNames(c.province, c.city);
        if (*c.area)
            EXPECT_TRUE(areas.contains(c.area));
        else
            EXPECT_TRUE(areas.isEmpty());
    }
}

} // namespace

/*
 * Checks how shop records are saved, loaded, edited and deleted, and how a shop's commission is
 * worked out. The tests write through SaveShop or the rows:: builders and then compare the zt_Shop
 * row itself, what LoadShop returns, or both. Reading the row directly matters for the sealed
 * columns, because a round trip alone would also pass if they were stored in clear. The expected
 * row counts are absolute, so a row added to a test's setup changes them.
 */
#include "catalogue/ShopRecord.h"
#include "platform/secrets/Secrets.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// Builds a Taobao shop with APIkey and APIsecret left unset. The blanks and the tab around Name,
// CostRate and Remark let the save test see the trimming. Type, Ssession and Sgettime belong
// together: without all three, the session would not be written.
ShopRecord taobaoShop()
{
    ShopRecord shop;
    shop.Name = "  小店 ";
    shop.Type = ShopTypeTaobao;
    shop.PackageInclude = "服装";
    shop.Linkman = "王五";
    shop.Tel = "13800000000";
    shop.Province = "浙江省";
    shop.City = "杭州市";
    shop.Area = "西湖区";
    shop.Adr = "文三路1号";
    shop.Zip = "310000";
    shop.Email = "shop@example.com";
    shop.QQ = "10001";
    shop.Website = "http://shop.example.com";
    shop.CostRate = " 0.05 ";
    shop.ChargeType = "担保交易";
    shop.Remark = "\t备注 ";
    shop.bSndAdr = true;
    shop.User = "seller";
    shop.Pass = "pa55word";
    shop.Ssession = "6102a8c5session";
    shop.Sgettime = "2012-03-19 10:00:00";
    shop.uin = "10001";
    shop.token = "TK01";
    shop.spid = "SP01";
    shop.seckey = "SECRET";
    return shop;
}

} // namespace

TEST(ShopRecordTest, SavesSecretsSealedAndReadsThemBack)
{
    TestProgramFolder folder;
    // "Add" goes with an empty id. The new row's id comes back in recId, and all later reads of
    // this shop depend on it.
    const ShopSaveResult saved = SaveShop("Add", QString(), taobaoShop());
    ASSERT_TRUE(saved.saved()) << saved.message.toStdString();

    const QSqlRecord row = rows::record("zt_Shop", "RecID", saved.recId);
    EXPECT_EQ(row.value("Name").toString(), "小店");
    EXPECT_EQ(row.value("Remark").toString(), "备注");
    EXPECT_DOUBLE_EQ(row.value("CostRate").toDouble(), 0.05);
    EXPECT_EQ(row.value("bSndAdr").toInt(), 1);
    EXPECT_EQ(row.value("Sgettime").toString(), "2012-03-19 10:00:00");
    // The record carried no API key, and the save must leave that column NULL rather than fill it
    // with an empty string.
    EXPECT_TRUE(row.value("APIkey").isNull());
    // Each of the four columns is searched for all four clear values, 16 checks in total, so a
    // secret that ends up readable in another secret's column is found too.
    const QStringList clear = {"pa55word", "6102a8c5session", "TK01", "SECRET"};
    for (const char *column : {"Pass", "Ssession", "token", "seckey"}) {
        const QString stored = row.value(column).toString();
        EXPECT_TRUE(Secrets::isSealed(stored)) << column;
        for (const QString &secret : clear)
            EXPECT_FALSE(stored.contains(secret)) << column;
    }

    const std::optional<ShopRecord> loaded = LoadShop(QString::number(saved.recId));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, "小店");
    // CostRate goes in as the text " 0.05 ", is stored as the number 0.05 and comes back as text
    // without the blanks.
    EXPECT_EQ(loaded->CostRate, "0.05");
    EXPECT_EQ(loaded->ChargeType, "担保交易");
    EXPECT_EQ(loaded->Pass, "pa55word");
    EXPECT_EQ(loaded->Ssession, "6102a8c5session");
    EXPECT_EQ(loaded->Sgettime, "2012-03-19 10:00:00");
    EXPECT_EQ(loaded->token, "TK01");
    EXPECT_EQ(loaded->seckey, "SECRET");
    EXPECT_EQ(loaded->uin, "10001");

    // Values the data upgrade copied in clear, and the API values no window writes.
    const qint64 old = rows::shop("旧店")
                           .set("Pass", "clear")
                           .set("APIkey", "K1")
                           .set("APIsecret", Secrets::seal("S1"))
                           .add();
    // This row bypassed SaveShop, so Pass is unsealed while APIsecret is sealed. LoadShop has to
    // return the first as it stands and unseal the second, within one row.
    const std::optional<ShopRecord> oldShop = LoadShop(QString::number(old));
    ASSERT_TRUE(oldShop);
    EXPECT_EQ(oldShop->Pass, "clear");
    EXPECT_EQ(oldShop->APIkey, "K1");
    EXPECT_EQ(oldShop->APIsecret, "S1");

    // An id without a row gives no value, and neither does text that is not a plain number,
    // although the table holds two shops by now.
    EXPECT_FALSE(LoadShop("999"));
    EXPECT_FALSE(LoadShop("1 or 1=1"));
}

TEST(ShopRecordTest, RefusesBadInputBeforeWriting)
{
    TestProgramFolder folder;
    const qint64 existing = rows::shop("Tom's 店").add();
    struct Case
    {
        QString name;
        QString costRate;
        ShopSaveResult::Status status;
        QString message;
    };
    // A name of only whitespace counts as empty, and " tom's 店 " equals "Tom's 店" once it is
    // trimmed and letter case is ignored. In "1,5" the comma is not accepted as a decimal sign.
    const QList<Case> cases = {
        {" \t", "0.1", ShopSaveResult::Status::EmptyName, "名称不能为空！"},
        {"Tom's 店", "0.1", ShopSaveResult::Status::DuplicateName, "店铺名称不能重复！"},
        {" tom's 店 ", "0.1", ShopSaveResult::Status::DuplicateName, "店铺名称不能重复！"},
        {"新店", "abc", ShopSaveResult::Status::BadCostRate, "佣金系数必须为数字！"},
        {"新店", "-", ShopSaveResult::Status::BadCostRate, "佣金系数必须为数字！"},
        {"新店", "0.1.2", ShopSaveResult::Status::BadCostRate, "佣金系数必须为数字！"},
        {"新店", "1,5", ShopSaveResult::Status::BadCostRate, "佣金系数必须为数字！"},
    };
    for (const Case &c : cases) {
        ShopRecord shop;
        shop.Name = c.name;
        shop.CostRate = c.costRate;
        const ShopSaveResult result = SaveShop("Add", QString(), shop);
        EXPECT_EQ(result.status, c.status) << c.name.toStdString() << c.costRate.toStdString();
        EXPECT_EQ(result.message, c.message);
    }
    // The count is checked apart from the statuses, since a refusal could be reported correctly
    // after a row had already been written.
    EXPECT_EQ(rows::countRows("zt_Shop"), 1);

    // The shop itself is no duplicate of its own name; an empty commission counts as 0.
    ShopRecord same;
    same.Name = "Tom's 店";
    const ShopSaveResult edited = SaveShop("Edit", QString::number(existing), same);
    EXPECT_TRUE(edited.saved()) << edited.message.toStdString();
    EXPECT_DOUBLE_EQ(rows::record("zt_Shop", "RecID", existing).value("CostRate").toDouble(), 0.0);

    ShopRecord gone;
    gone.Name = "别的店";
    // The name is valid and unused here, so the unknown id is the one reason left for the save to
    // fail.
    const ShopSaveResult missing = SaveShop("Edit", "999", gone);
    EXPECT_EQ(missing.status, ShopSaveResult::Status::Missing);
}

TEST(ShopRecordTest, SessionIsWrittenOnlyForTaobaoWithBothValues)
{
    TestProgramFolder folder;
    const qint64 recId = rows::shop("店")
                             .set("Ssession", Secrets::seal("OLD"))
                             .sessionFetched("2011-01-01 08:00:00")
                             .add();
    struct Case
    {
        QString type;
        QString session;
        QString time;
        bool written;
    };
    // All cases edit the same row, so the one that writes must stay last: the earlier ones expect
    // to find "OLD" still there.
    const QList<Case> cases = {
        {ShopTypeTaobao, "NEW", "", false},
        {ShopTypeTaobao, "", "2012-03-19 10:00:00", false},
        {ShopTypePaipai, "NEW", "2012-03-19 10:00:00", false},
        {ShopTypeOther, "NEW", "2012-03-19 10:00:00", false},
        {ShopTypeTaobao, "NEW", "2012-03-19 10:00:00", true},
    };
    for (const Case &c : cases) {
        ShopRecord shop;
        shop.Name = "店";
        shop.Type = c.type;
        shop.Ssession = c.session;
        shop.Sgettime = c.time;
        // Leaving out the session is no error; the save itself succeeds in all five cases.
        ASSERT_TRUE(SaveShop("Edit", QString::number(recId), shop).saved());
        const std::optional<ShopRecord> loaded = LoadShop(QString::number(recId));
        EXPECT_EQ(loaded->Ssession, c.written ? "NEW" : "OLD") << c.type.toStdString();
        EXPECT_EQ(loaded->Sgettime, c.written ? "2012-03-19 10:00:00" : "2011-01-01 08:00:00");
    }
}

TEST(ShopRecordTest, DeletesEveryShopOfTheName)
{
    TestProgramFolder folder;
    rows::shop("Tom's 店").add();
    rows::shop("Tom's 店").add();
    const qint64 other = rows::shop("Tom").add();
    EXPECT_TRUE(DeleteShopsNamed("Tom's 店"));
    // The first call removed both rows, so the same call now finds nothing and returns false. The
    // result tells whether a shop was deleted.
    EXPECT_FALSE(DeleteShopsNamed("Tom's 店"));
    EXPECT_FALSE(DeleteShopsNamed("' or ''='"));
    EXPECT_EQ(rows::countRows("zt_Shop"), 1);
    EXPECT_FALSE(rows::record("zt_Shop", "RecID", other).isEmpty());
}

TEST(ShopRecordTest, CommissionIsTheRateOfTheAmount)
{
    TestProgramFolder folder;
    rows::shop("小店").costRate(0.05).add();
    // 200 * 0.05 = 10, given as text without decimals; a shop name that is not in the table yields
    // 0.
    EXPECT_EQ(GetShopCostRate("小店", 200).text(), "10");
    EXPECT_EQ(GetShopCostRate("别家", 200).text(), "0");
}

/*
 * Checks how the settings row of zt_baseInfo and the seller row of zt_UserInfo get into memory and
 * back. Readers take the first row of the table even when there are more. A writer gets two
 * records, the one that was read and the changed one, and stores only where they differ, so what
 * another program saved in between survives. The loaded settings live in the global BaseSettings,
 * which the tests share and which is therefore reset after each of them.
 */
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "customer/SmsRecipients.h"
#include "intake/staging/SubmitLookups.h"
#include "messaging/SmsMessages.h"
#include "operations/GoodsTitleCut.h"
#include "platform/db/Database.h"
#include "platform/secrets/Secrets.h"
#include "shell/Backup.h"
#include "shell/MainSetup.h"
#include "support/TestProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The tests count on the database of a new folder holding one settings row already: several of
// them read or update it without inserting any. The folder is a member, so each test starts with
// its own.
class SettingsRecordTest : public ::testing::Test
{
protected:
    // BaseSettings outlives the fixture; without the reset, values loaded by one test would reach
    // the next one in the same process.
    void TearDown() override { BaseSettings = TBaseSettings(); }

    // A second settings row that differs from the first in every column the readers use.
    static void addSecondRow()
    {
        // SndStyle1_Shop is the same as in the first row and only SndStyle1_Soft differs, so a
        // lookup of 平邮 that took the wrong row would answer 第二. The marks < and > fit the title
        // a<G1>b, for which the test expects an empty cut.
        Db::exec(MainConnStr,
                 "INSERT INTO zt_baseInfo (flag, nPageSize, bakPath, bRefuseBlackList, "
                 "bSearchGoodsNO, GoodsNOTagHead, GoodsNOTagTail, SndStyle1_Shop, "
                 "SndStyle1_Soft, bHideTray, negativeStock, bScore) "
                 "VALUES ('second', 77, '/second/', 1, 1, '<', '>', '平邮', '第二', 1, 1, 1)");
    }

    static QVariant column(const QString &name, qint64 recId)
    {
        // A placeholder can stand for a value but not for a column, so the name goes into the SQL
        // text itself; pass literal column names only.
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT %1 FROM zt_baseInfo WHERE RecID = ?").arg(name),
                          {recId});
    }

    static qint64 firstRecId()
    {
        // Asks for the lowest key instead of assuming it is 1. On an empty table min() is NULL and
        // the result 0.
        return Db::scalar(MainConnStr, "SELECT min(RecID) FROM zt_baseInfo").toLongLong();
    }

    TestProgramFolder folder;
};

TEST_F(SettingsRecordTest, ReadersTakeTheFirstRowAndWritesLeaveTheSecond)
{
    const qint64 first = firstRecId();
    Db::exec(MainConnStr,
             "UPDATE zt_baseInfo SET bakPath = '/first/', nPageSize = 20, SndStyle1_Shop = "
             "'平邮', SndStyle1_Soft = '第一' WHERE RecID = ?",
             {first});
    addSecondRow();

    const BaseInfoRecord record = ReadBaseInfo();
    EXPECT_EQ(record.RecID, first);
    EXPECT_EQ(record.nPageSize, 20);
    EXPECT_EQ(record.bakPath, "/first/");
    LoadBaseSettings();
    EXPECT_EQ(BaseSettings.nPageSize, 20);
    EXPECT_FALSE(BaseSettings.bHideTray);

    // The readers that go to the table each time.
    EXPECT_FALSE(GetRefuseBlackList());
    EXPECT_EQ(AutoBackupFolder(), "/first/");
    EXPECT_EQ(MapPlatformShipStyle("平邮", {}, {}, {}), "第一");
    EXPECT_TRUE(CutGoodsNoFromTitle("a<G1>b", TitleCutPolicy::StoredSettings).isEmpty());

    BaseInfoRecord changed = record;
    changed.negativeStock = true;
    // The array counts from 0 and the columns from 1, so element 15 is stored in sSpecDel16.
    changed.sSpecDel[15] = "颜色分类";
    WriteBaseInfo(record, changed);
    EXPECT_EQ(column("negativeStock", first).toInt(), 1);
    EXPECT_EQ(column("sSpecDel16", first).toString(), "颜色分类");
    // Relies on the second row having been inserted straight after the first, with the next key.
    const qint64 second = first + 1;
    EXPECT_EQ(column("flag", second).toString(), "second");
    EXPECT_EQ(column("nPageSize", second).toInt(), 77);
    // A NULL column passes as well, since a null QString equals "".
    EXPECT_EQ(column("sSpecDel16", second).toString(), "");
}

TEST_F(SettingsRecordTest, AWriteTouchesOnlyTheColumnsThatChanged)
{
    const BaseInfoRecord read = ReadBaseInfo();
    // The other program saves meanwhile.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bSndSysAftP = 1, SMSUserName = 'other'");

    BaseInfoRecord changed = read;
    changed.bScore = true;
    changed.bScore_Value = 12.345678;
    // `read` still holds the values from before the other save. A write of the whole record would
    // put those back; comparing `read` with `changed` leaves only the two score columns to store.
    WriteBaseInfo(read, changed);

    const BaseInfoRecord now = ReadBaseInfo();
    EXPECT_TRUE(now.bScore);
    // The value comes back with four decimals: 12.345678 is read as 12.3457.
    EXPECT_DOUBLE_EQ(now.bScore_Value, 12.3457);
    EXPECT_TRUE(now.bSndSysAftP);
    EXPECT_EQ(now.SMSUserName, "other");
}

TEST_F(SettingsRecordTest, PageSizesBelowOneListByThirtyAndKeepTheirValue)
{
    const struct
    {
        int stored;
        // 1 is the smallest size used as it stands; 0 and -5 both list by 30.
        int listed;
    } cases[] = {{-5, 30}, {0, 30}, {1, 1}, {45, 45}};
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = ?", {c.stored});
        LoadBaseSettings();
        EXPECT_EQ(BaseSettings.nPageSize, c.listed) << c.stored;
        // A fresh object for each case, so its page size can't be left over from the case before.
        TBaseSettings confirmed;
        CopyConfirmedSettings(ReadBaseInfo(), confirmed);
        EXPECT_EQ(confirmed.nPageSize, c.listed) << c.stored;
        // The 30 exists in memory only; the table keeps the number that was stored, even -5.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT nPageSize FROM zt_baseInfo").toInt(), c.stored);
    }
}

TEST_F(SettingsRecordTest, CopiesFollowTheirRules)
{
    // This record is never written: the test changes it in memory and passes it to the two copying
    // functions, so any difference between their results comes from their own rules.
    BaseInfoRecord record = ReadBaseInfo();
    record.bRemarkControl = true;
    record.bCloseStock = true;
    record.SndBillOrder = "货品编号";
    record.FoldAdr = true;
    record.bHideTray = true;
    record.sSpecDel[3] = "尺码";
    const TBaseSettings loaded = BaseSettingsOf(record);
    EXPECT_TRUE(loaded.bRemarkControl);
    EXPECT_TRUE(loaded.bCloseStock);
    EXPECT_EQ(loaded.SndBillOrder, "货品编号");
    EXPECT_EQ(loaded.sSpecDel[3], "尺码");

    // The confirmation refreshes what acts at once and leaves what waits for a new start.
    TBaseSettings running;
    // `running` starts from the defaults. A field that is set in `record` but still false or empty
    // afterwards was therefore skipped by the copy.
    CopyConfirmedSettings(record, running);
    EXPECT_TRUE(running.bHideTray);
    EXPECT_EQ(running.sSpecDel[3], "尺码");
    EXPECT_FALSE(running.bCloseStock);
    EXPECT_FALSE(running.FoldAdr);
    EXPECT_TRUE(running.SndBillOrder.isEmpty());
}

TEST_F(SettingsRecordTest, SmsPasswordIsSealedAndReadsBack)
{
    SaveSmsAccount("shop01", "pw-123");
    const QString stored =
        Db::scalar(MainConnStr, "SELECT SMSPWD FROM zt_baseInfo").toString();
    // The column must hold neither the plain password nor a text containing it; only
    // ReadSmsGateway() gives it back in clear.
    EXPECT_TRUE(Secrets::isSealed(stored));
    EXPECT_FALSE(stored.contains("pw-123"));
    const SmsGateway gateway = ReadSmsGateway();
    EXPECT_EQ(gateway.SmsUserName, "shop01");
    EXPECT_EQ(gateway.SmsPassword, "pw-123");

    // The same password again leaves the column as it was.
    SaveSmsAccount("shop02", "pw-123");
    // The user name did change in that save, so this shows that the password column is decided on
    // separately.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT SMSPWD FROM zt_baseInfo").toString(), stored);

    // A clear value of an older file reads, and is sealed by the next save even unchanged.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET SMSPWD = 'clear-old'");
    EXPECT_EQ(SmsPasswordOf(ReadBaseInfo()), "clear-old");
    // The password equals the one that can be read from the row, so comparing the two clear texts
    // alone would skip the write and leave the column unsealed.
    SaveSmsAccount("shop02", "clear-old");
    const QString resealed =
        Db::scalar(MainConnStr, "SELECT SMSPWD FROM zt_baseInfo").toString();
    EXPECT_TRUE(Secrets::isSealed(resealed));
    EXPECT_EQ(ReadSmsGateway().SmsPassword, "clear-old");
}

TEST_F(SettingsRecordTest, AnEmptyTableReadsBlankAndGetsARowWithDefaults)
{
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    const BaseInfoRecord blank = ReadBaseInfo();
    // hasRow() is what tells a blank record from a stored row whose columns happen to be empty.
    // The page size is the raw 0 here; the 30 appears only in BaseSettings.
    EXPECT_FALSE(blank.hasRow());
    EXPECT_EQ(blank.nPageSize, 0);
    EXPECT_FALSE(GetRefuseBlackList());
    // Without a stored path the backups go to databak inside the program folder. cleanPath evens
    // out differences such as a trailing slash before the comparison.
    EXPECT_EQ(QDir::cleanPath(AutoBackupFolder()), QDir(folder.path()).filePath("databak"));
    // False reports that there is no row, yet BaseSettings has a usable page size afterwards.
    EXPECT_FALSE(LoadSettingsAtShow());
    EXPECT_EQ(BaseSettings.nPageSize, 30);

    AppendSettingsRow();
    EXPECT_TRUE(LoadSettingsAtShow());
    const BaseInfoRecord added = ReadBaseInfo();
    EXPECT_EQ(added.flag, "OK");
    EXPECT_EQ(added.nPageSize, 30);
    EXPECT_TRUE(added.FoldAdr);
    // One row in all: loading the settings before and after the append added none.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_baseInfo").toInt(), 1);
}

TEST_F(SettingsRecordTest, ARowGoneSinceItWasReadIsWrittenAnew)
{
    const BaseInfoRecord read = ReadBaseInfo();
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    BaseInfoRecord changed = read;
    changed.bakPath = "/kept/";
    // The key held in `read` no longer matches a row, so an update by it would change nothing and
    // lose the path. The write has to insert a row instead, and returns a key other than 0.
    const qint64 key = WriteBaseInfo(read, changed);
    EXPECT_NE(key, 0);
    EXPECT_EQ(ReadBaseInfo().bakPath, "/kept/");
}

TEST_F(SettingsRecordTest, AnOldFileWithoutNewerColumnsReadsThemBlank)
{
    // Rebuilds the table with four columns. Columns the record knows but the table lacks must come
    // out as false or empty text, without spoiling those that are there.
    Db::exec(MainConnStr, "DROP TABLE zt_baseInfo");
    Db::exec(MainConnStr, "CREATE TABLE zt_baseInfo (RecID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "flag TEXT, nPageSize INTEGER, bakPath TEXT)");
    Db::exec(MainConnStr, "INSERT INTO zt_baseInfo (flag, nPageSize, bakPath) "
                          "VALUES ('OK', 25, '/old/')");
    const BaseInfoRecord record = ReadBaseInfo();
    EXPECT_EQ(record.nPageSize, 25);
    EXPECT_EQ(record.bakPath, "/old/");
    EXPECT_FALSE(record.FoldAdr);
    EXPECT_TRUE(record.sSpecDel[0].isEmpty());
}

TEST_F(SettingsRecordTest, SellerRowReadsTheFirstAndWritesOnlyWhatChanged)
{
    // Unlike zt_baseInfo, this table starts out empty.
    EXPECT_FALSE(ReadUserInfo().hasRow());
    Db::exec(MainConnStr, "INSERT INTO zt_UserInfo (name, Phone, Country) "
                          "VALUES ('张三', '010-1', '中国')");
    Db::exec(MainConnStr, "INSERT INTO zt_UserInfo (name) VALUES ('李四')");
    const UserInfoRecord read = ReadUserInfo();
    EXPECT_EQ(read.name, "张三");
    // Changes the phone behind the back of `read`, which still holds 010-1.
    Db::exec(MainConnStr, "UPDATE zt_UserInfo SET Phone = '010-2' WHERE name = '张三'");

    UserInfoRecord changed = read;
    changed.Zip = "100000";
    // Only Zip differs between the two records, so Phone must stay at 010-2 although both of them
    // say 010-1.
    WriteUserInfo(read, changed);
    const UserInfoRecord now = ReadUserInfo();
    EXPECT_EQ(now.Zip, "100000");
    EXPECT_EQ(now.Phone, "010-2");
    // The second seller must not receive the Zip; a NULL there reads as an empty text too.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Zip FROM zt_UserInfo WHERE name = '李四'")
                  .toString(),
              "");
}

} // namespace

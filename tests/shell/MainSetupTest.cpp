#include "OlderDataFile.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/MainSetup.h"
#include "support/DiskFaults.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A data file from before the patches: no FoldAdr, no session columns.
void makeOldFile(const QString &level)
{
    for (const char *sql : {
             "DROP TABLE zt_baseInfo",
             "CREATE TABLE zt_baseInfo (RecID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "FX_ID TEXT DEFAULT '', flag TEXT, nPageSize INTEGER, initDate TEXT)",
             "DROP TABLE zt_Shop",
             "CREATE TABLE zt_Shop (RecID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, "
             "\"Type\" TEXT)",
         })
        Db::exec(MainConnStr, QString::fromUtf8(sql));
    Db::exec(MainConnStr, "INSERT INTO zt_baseInfo (FX_ID, flag) VALUES (?, 'OK')", {level});
}

QStringList failureLines(const SchemaUpgradeOutcome &outcome)
{
    QStringList lines;
    for (const SchemaUpgradeFailure &failure : outcome.failures)
        lines << failure.step + "：" + failure.reason;
    return lines;
}

QString level()
{
    return Db::scalar(MainConnStr, "SELECT FX_ID FROM zt_baseInfo").toString();
}

} // namespace

TEST(MainSetupTest, PatchesBringAnOldFileToTheCurrentLevelOnce)
{
    TestProgramFolder folder;
    makeOldFile(QString());

    ApplySchemaPatches();
    EXPECT_EQ(level(), "111031");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT FoldAdr FROM zt_baseInfo").toInt(), 1);
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Shop", "Ssession"));
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Shop", "Sgettime"));
    Db::exec(MainConnStr, "INSERT INTO zt_Shop (Name) VALUES ('a')");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Ssession FROM zt_Shop").toString(), "");

    // A second start runs no patch: the user's FoldAdr stays as set.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET FoldAdr = 0");
    ApplySchemaPatches();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT FoldAdr FROM zt_baseInfo").toInt(), 0);
    EXPECT_EQ(level(), "111031");
}

TEST(MainSetupTest, FileAtTheFirstLevelGetsOnlyTheSecondPatch)
{
    TestProgramFolder folder;
    makeOldFile(QStringLiteral("110727"));
    Db::exec(MainConnStr, "ALTER TABLE zt_baseInfo ADD COLUMN FoldAdr INTEGER DEFAULT 0");

    ApplySchemaPatches();
    EXPECT_EQ(level(), "111031");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT FoldAdr FROM zt_baseInfo").toInt(), 0);
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Shop", "Sgettime"));
}

TEST(MainSetupTest, FailedPatchStopsSilentlyAndRunsAgainNextTime)
{
    TestProgramFolder folder;
    makeOldFile(QString());
    Db::exec(MainConnStr, "DROP TABLE zt_Shop");

    ApplySchemaPatches();
    EXPECT_EQ(level(), "110727");

    Db::exec(MainConnStr, "CREATE TABLE zt_Shop (RecID INTEGER PRIMARY KEY, Name TEXT)");
    ApplySchemaPatches();
    EXPECT_EQ(level(), "111031");
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Shop", "Ssession"));
}

TEST(MainSetupTest, ShippedFileIsAtTheCurrentLevel)
{
    TestProgramFolder folder;
    EXPECT_EQ(SchemaPatchLevel(), 111031);
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET FX_ID = 'abc'");
    EXPECT_EQ(SchemaPatchLevel(), 0);
}

TEST(MainSetupTest, SessionKeyWarningsCountWholeDaysLeftOfTheYear)
{
    TestProgramFolder folder;
    const QDateTime now = Clock::now();
    struct Case
    {
        const char *name;
        const char *type;
        double daysAgo; // negative: no Sgettime
    };
    const Case cases[] = {
        {"五天店", "淘宝网", 360},   {"半天店", "淘宝网", 364.5}, {"过期店", "淘宝网", 400},
        {"十一天店", "淘宝网", 354}, {"十天店", "淘宝网", 355},   {"空店", "淘宝网", -1},
        {"拍拍店", "拍拍网", 364},
    };
    for (const Case &c : cases) {
        const QString fetched = c.daysAgo < 0
                                    ? QString()
                                    : Clock::dateTimeText(now.addSecs(qint64(-c.daysAgo * 86400)));
        rows::shop(QString::fromUtf8(c.name))
            .type(QString::fromUtf8(c.type))
            .sessionFetched(fetched)
            .add();
    }

    EXPECT_EQ(SessionExpiryWarnings(),
              QStringList({
                  "淘宝店铺：“五天店” Session 还有5天到期(1年)请尽快重新获取session！",
                  "淘宝店铺：“半天店” Session (1年)已到期！请重新获取Session，才能抓单！",
                  "淘宝店铺：“过期店” Session (1年)已到期！请重新获取Session，才能抓单！",
                  "淘宝店铺：“十天店” Session 还有10天到期(1年)请尽快重新获取session！",
              }));
}

TEST(MainSetupTest, SettingsAtShowFillBaseSettingsAndStampTheDay)
{
    TestProgramFolder folder;
    struct Case
    {
        QVariant stored;
        int expected;
    };
    // Whole numbers from 1 up that an int holds, as they stand; anything else 30, a number an
    // older file keeps beyond an int included (it must not wrap round to a negative or an
    // unrelated page size).
    for (const Case &c : {Case{0, 30}, Case{QVariant(), 30}, Case{50, 50}, Case{-5, 30},
                          Case{9999, 9999}, Case{10000, 10000}, Case{1000000, 1000000},
                          Case{2147483647, 2147483647}, Case{qlonglong(2147483648), 30},
                          Case{qlonglong(5000000000), 30}, Case{qlonglong(3000000000), 30},
                          Case{3000000000.0, 30}, Case{QStringLiteral("3000000000"), 30},
                          Case{qlonglong(-3000000000), 30}, Case{"abc", 30}, Case{"45", 45}}) {
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = ?", {c.stored});
        bool hotKey = true;
        EXPECT_TRUE(LoadSettingsAtShow(&hotKey));
        EXPECT_EQ(BaseSettings.nPageSize, c.expected) << c.stored.toString().toStdString();
        EXPECT_FALSE(hotKey);
    }

    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET initDate = '2012-03-18 08:00:00', "
                          "bHotKey = 1, bCloseStock = 1");
    bool hotKey = false;
    LoadSettingsAtShow(&hotKey);
    EXPECT_TRUE(hotKey);
    EXPECT_TRUE(BaseSettings.bCloseStock);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT initDate FROM zt_baseInfo").toString(),
              "2012-03-19 10:00:00");

    // Later the same day the first start's time stays.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(17, 30)));
    LoadSettingsAtShow();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT initDate FROM zt_baseInfo").toString(),
              "2012-03-19 10:00:00");
}

TEST(MainSetupTest, EmptySettingsTableKeepsTheInitialValues)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    BaseSettings.bCloseStock = true;
    BaseSettings.nPageSize = 7;

    EXPECT_FALSE(LoadSettingsAtShow());
    EXPECT_FALSE(BaseSettings.bCloseStock);
    EXPECT_EQ(BaseSettings.nPageSize, 30);

    AppendSettingsRow();
    const Db::Rows rows = Db::select(MainConnStr, "SELECT flag, bHotKey FROM zt_baseInfo");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(0).toString(), "OK");
    EXPECT_EQ(rows.first().value(1).toInt(), 0);
}

// A file from before an index was added gets it at the next start, and keeps its rows.
TEST(MainSetupTest, AnOlderFileGetsTheIndexesItLacks)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "INSERT INTO zt_Trade (ID, CodID) VALUES ('t1', 'c1')");
    Db::exec(MainConnStr, "DROP INDEX zt_Trade_CodID_PostID");
    Db::exec(MainConnStr, "DROP INDEX zt_Trade_PostChargeID_PostID");

    ApplySchemaPatches();
    for (const char *name : {"zt_Trade_CodID_PostID", "zt_Trade_PostChargeID_PostID"})
        EXPECT_TRUE(Db::exists(MainConnStr,
                               "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?",
                               {QString::fromLatin1(name)}))
            << name;
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT ID FROM zt_Trade WHERE CodID = 'c1'").toString(),
              "t1");
    const int indexes =
        Db::scalar(MainConnStr, "SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt();
    ApplySchemaPatches(); // a complete file is left alone
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt(),
        indexes);
}

// A file whose out-bill lines view is older than the one the goods search pages by gets the
// schema's at the next start.
TEST(MainSetupTest, AnOlderFileGetsTheViewsAsTheSchemaDefinesThem)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DROP VIEW V_stockout");
    Db::exec(MainConnStr, "CREATE VIEW V_stockout AS SELECT h.RecID, h.ID, d.GoodsNO "
                          "FROM zt_StockOut h JOIN zt_StockOut_Detail d ON d.ID = h.ID");
    EXPECT_THROW(Db::select(MainConnStr, "SELECT LineRecID FROM V_stockout"), Db::SqlError);
    ApplySchemaPatches();
    EXPECT_NO_THROW(Db::select(MainConnStr, "SELECT LineRecID, Status FROM V_stockout"));
}

// Start-up hands the work on an older file to its runner (which shows the progress window), one
// step per index or kept table, each doing its part when run; a complete file hands none.
TEST(MainSetupTest, TheUpgradeRunsThroughTheGivenRunner)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DROP INDEX zt_Trade_CodID_PostID");
    Db::exec(MainConnStr, "DROP TABLE zt_TradeGoods_shipped");
    QList<int> handed;
    const SchemaUpgradeRun run = [&handed](const QList<BackgroundStep> &steps) {
        handed << int(steps.size());
        // Nothing is made before the runner runs it.
        if (!steps.isEmpty())
            EXPECT_FALSE(
                Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE name IN "
                                        "('zt_Trade_CodID_PostID', 'zt_TradeGoods_shipped')"));
        for (const BackgroundStep &step : steps)
            step.run();
    };
    ApplySchemaPatches(QString(), run);
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE name = "
                                        "'zt_Trade_CodID_PostID'"));
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE name = "
                                        "'zt_TradeGoods_shipped'"));
    ApplySchemaPatches(QString(), run);
    EXPECT_EQ(handed, QList<int>({2, 0}));
}

// A step the disk or the file refuses, or one that fails on its own, is rolled back and named
// with its reason (for a full disk the room left and about the room it needs, the size of the
// lines it sums); the steps after it are made all the same, but the kept tables drawn from the
// one not made. Once the fault is mended, the next opening makes what is left.
TEST(MainSetupTest, AStepThatFailsIsNamedAndTheOthersAreMade)
{
    const QString readOnly = "数据文件或它所在的文件夹是只读的，不能写入";
    const QString afterDays =
        "建立数据表 zt_StockOut_Detail_months：它所依据的数据表 zt_StockOut_Detail_days 没有建立";
    const auto reopen = [] {
        Db::closeConnection(MainConnStr);
        Db::openConnection(MainConnStr, MainDbPath);
    };
    const struct
    {
        const char *what;
        std::function<void(DiskFaults &)> fault;
        std::function<void(DiskFaults &)> mend;
        QStringList failures; // patterns of the lines, in order
        QStringList made;
    } cases[] = {
        {"a full disk",
         [](DiskFaults &faults) { faults.leaveRoom(96 * 1024); },
         [](DiskFaults &faults) { faults.leaveRoom(-1); },
         {"建立数据表 zt_StockOut_Detail_days：磁盘空间不足：数据文件所在的磁盘只剩 [0-9.]+ [KMG]B "
          "可用，"
          "约需 [0-9.]+ [KMG]B",
          afterDays},
         {"zt_Trade_CodID_PostID", "zt_StockIN_Detail_days"}},
        {"a read-only file",
         [&](DiskFaults &faults) {
             faults.makeFilesReadOnly();
             reopen();
         },
         [&](DiskFaults &faults) {
             faults.makeFilesReadOnly(false);
             reopen();
         },
         {"建立索引 zt_Trade_CodID_PostID：" + readOnly,
          "建立数据表 zt_StockOut_Detail_days：" + readOnly, afterDays,
          "建立数据表 zt_StockIN_Detail_days：" + readOnly},
         {}},
        {"a step failing on its own",
         [](DiskFaults &) {
             Db::exec(MainConnStr, "CREATE VIEW zt_StockIN_Detail_days AS SELECT 1 AS GoodsNO");
         },
         [](DiskFaults &) { Db::exec(MainConnStr, "DROP VIEW zt_StockIN_Detail_days"); },
         {"建立数据表 zt_StockIN_Detail_days：出错：use DROP VIEW to delete view "
          "zt_StockIN_Detail_days.*"},
         {"zt_Trade_CodID_PostID", "zt_StockOut_Detail_days", "zt_StockOut_Detail_months"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults; // in place before the data files open, so they go through it too
        TestProgramFolder folder;
        makeFileOlderThanItsSums();
        c.fault(faults);

        const SchemaUpgradeOutcome outcome = ApplySchemaPatches();
        const QStringList lines = failureLines(outcome);
        ASSERT_EQ(lines.size(), c.failures.size()) << lines.join("\n").toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(QRegularExpression("^" + c.failures.at(i) + "$").match(lines.at(i)).hasMatch())
                << lines.at(i).toStdString();
        for (const QString &name : c.made)
            EXPECT_TRUE(schemaHas(name)) << name.toStdString();
        EXPECT_EQ(SchemaUpgradeFailureMessage(outcome),
                  "数据文件没有全部升级完成，以下各项没有做成：\n" + lines.join("\n") +
                      "\n\n用到这些数据的窗口暂时不能使用。请排除上述问题后重新启动本程序，完成升级。");

        c.mend(faults);
        EXPECT_TRUE(ApplySchemaPatches().failures.isEmpty());
        for (const char *name : {"zt_Trade_CodID_PostID", "zt_StockOut_Detail_days",
                                 "zt_StockOut_Detail_months", "zt_StockIN_Detail_days"})
            EXPECT_TRUE(schemaHas(name)) << name;
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut_Detail_days").toInt(),
                  3000);
    }
}

// An older data file brought up to date when the main window is made: a progress window on the
// screen meanwhile, and what could not be made told once the main window stands.

#include "MainWindowFixture.h"
#include "OlderDataFile.h"
#include "ProgressWatch.h"
#include "platform/db/Database.h"
#include "platform/db/RawDb.h"
#include "platform/db/ThreadConnections.h"
#include "shell/MainSetup.h"
#include "statistics/sta_StockOUTSumm.h"
#include "support/DiskFaults.h"
#include "support/WindowTest.h"

#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

// The other program writes when Kelvo starts on an older file, so the first step waits: the
// progress window is on the screen at once, captioned and saying which step runs, and paints
// while it waits.
TEST(MainUpgradeTest, TheStartShowsWhatItMakesWhileItMakesIt)
{
    MainWindowFixture fixture;
    Db::exec(MainConnStr, "DROP INDEX zt_Trade_CodID_PostID");
    Db::exec(MainConnStr, "DROP INDEX zt_Trade_PostChargeID_PostID");
    Db::RawDb other(MainDbPath, SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    ProgressWatch watch;
    bool released = false;
    bool madeBeforeRelease = true;
    QTimer release;
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (released || watch.paints == 0)
            return;
        madeBeforeRelease = !other.text("SELECT name FROM sqlite_master WHERE name IN "
                                        "('zt_Trade_CodID_PostID', 'zt_Trade_PostChargeID_PostID')")
                                 .isEmpty();
        released = other.exec("ROLLBACK");
    });
    release.start(5);
    fixture.create();

    ASSERT_EQ(watch.shown.size(), 1);
    EXPECT_TRUE(watch.shown.first().startsWith(SchemaUpgradeCaption + "|正在建立索引 zt_Trade_"))
        << watch.shown.first().toStdString();
    EXPECT_TRUE(watch.shown.first().endsWith("（1/2）")) << watch.shown.first().toStdString();
    EXPECT_TRUE(released);
    EXPECT_FALSE(madeBeforeRelease);
    EXPECT_TRUE(schemaHas("zt_Trade_CodID_PostID"));
    EXPECT_TRUE(schemaHas("zt_Trade_PostChargeID_PostID"));
    EXPECT_TRUE(fixture.folder.dialogs().shown().isEmpty());
}

// A full disk or a read-only file: once the main window stands, one message names each step not
// made with its reason; the steps that do not depend on it are made; a window that reads a
// table not made says that the data file is not yet brought up to date.
TEST(MainUpgradeTest, TheStartTellsWhatItCouldNotMakeAndTheWindowsSaySo)
{
    const QString readOnly = "数据文件或它所在的文件夹是只读的，不能写入";
    const struct
    {
        const char *what;
        std::function<void(DiskFaults &)> fault;
        QStringList lines; // the start of each line naming a step not made
        QStringList made;
    } cases[] = {
        {"a full disk",
         [](DiskFaults &faults) { faults.leaveRoom(96 * 1024); },
         {"建立数据表 zt_StockOut_Detail_days：磁盘空间不足：数据文件所在的磁盘只剩 ",
          "建立数据表 zt_StockOut_Detail_months：它所依据的数据表 zt_StockOut_Detail_days 没有建立"},
         {"zt_Trade_CodID_PostID", "zt_StockIN_Detail_days"}},
        {"a read-only file",
         [](DiskFaults &faults) { faults.makeFilesReadOnly(); },
         {"建立索引 zt_Trade_CodID_PostID：" + readOnly,
          "建立数据表 zt_StockOut_Detail_days：" + readOnly,
          "建立数据表 zt_StockOut_Detail_months：它所依据的数据表 zt_StockOut_Detail_days 没有建立",
          "建立数据表 zt_StockIN_Detail_days：" + readOnly},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults;
        MainWindowFixture fixture;
        makeFileOlderThanItsSums();
        c.fault(faults);

        fixture.create();
        EXPECT_TRUE(fixture.folder.dialogs().shown().isEmpty()) << "told before the window stands";
        faults.leaveRoom(-1); // the user makes room meanwhile
        fixture.main->show();
        QCoreApplication::processEvents();
        ASSERT_FALSE(fixture.folder.dialogs().shown().isEmpty());
        const ScriptedDialogs::Shown told = fixture.folder.dialogs().shown().first();
        EXPECT_EQ(told.title, "数据文件升级未完成");
        const QStringList lines = told.text.split('\n');
        ASSERT_EQ(lines.size(), c.lines.size() + 3) << told.text.toStdString();
        EXPECT_EQ(lines.first(), "数据文件没有全部升级完成，以下各项没有做成：");
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(lines.at(i + 1).startsWith(c.lines.at(i))) << lines.at(i + 1).toStdString();
        for (const QString &name : c.made)
            EXPECT_TRUE(schemaHas(name)) << name.toStdString();
        EXPECT_FALSE(schemaHas("zt_StockOut_Detail_days"));
        EXPECT_FALSE(schemaHas("zt_StockOut_Detail_months"));

        fixture.folder.dialogs().clear();
        auto window = testkit::shownActive(std::make_unique<TForm_sta_StockOUTSumm>());
        window->SpeedButton1->click();
        EXPECT_EQ(fixture.folder.dialogs().texts(),
                  QStringList{"数据文件尚未升级完成（缺少：zt_StockOut_Detail_days），"
                              "请重新启动本程序完成升级！"});
        window.reset();
        Db::closeKeptReaders();
    }
}

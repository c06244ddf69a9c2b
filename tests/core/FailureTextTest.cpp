// A statement that needs what the data file lacks, or holds in an older definition, is told in
// Chinese naming it, and why it is not there yet: an upgrade still to be finished at the next
// start, or a file that can only be read, which no start can bring up to date.

#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"
#include "support/DiskFaults.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>

TEST(FailureTextTest, WhatTheFileLacksIsNamedWithWhyItIsNotThere)
{
    const QString index = TextIndexes().first().name;
    const QString restart = "，请重新启动本程序完成升级！";
    const QString readOnly = "：数据文件或它所在的文件夹是只读的，不能写入，本次不能升级。"
                             "请把它改为可写后重新启动本程序完成升级！";
    const struct
    {
        const char *what;
        QString change; // what makes the file older
        QString read;
        bool readOnlyFile;
        QString told;
    } cases[] = {
        {"a kept table in an older form",
         "DROP TABLE zt_TradeGoods_snd_days; CREATE TABLE zt_TradeGoods_snd_days "
         "(GoodsNO TEXT, \"Day\" TEXT, \"Count\" REAL)",
         "SELECT sum(k.Count_hi) FROM zt_TradeGoods_snd_days k", false,
         "数据文件尚未升级完成（缺少：zt_TradeGoods_snd_days）" + restart},
        {"the same in a file that can only be read",
         "DROP TABLE zt_TradeGoods_snd_days; CREATE TABLE zt_TradeGoods_snd_days "
         "(GoodsNO TEXT, \"Day\" TEXT, \"Count\" REAL)",
         "SELECT sum(k.Count_hi) FROM zt_TradeGoods_snd_days k", true,
         "数据文件尚未升级完成（缺少：zt_TradeGoods_snd_days）" + readOnly},
        {"a text index lacking in a file that can only be read", "DROP TABLE " + index,
         "SELECT rowid FROM " + index, true,
         "数据文件尚未升级完成（缺少：" + index + "）" + readOnly},
        // A column no definition of the file ever had is the statement's own fault.
        {"a column of no table", "", "SELECT sum(k.Count_hi) FROM zt_Trade k", true,
         "no such column: k.Count_hi Unable to execute statement "
         "[SELECT sum(k.Count_hi) FROM zt_Trade k]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults;
        TestProgramFolder folder;
        for (const QString &sql : c.change.split("; ", Qt::SkipEmptyParts))
            Db::exec(MainConnStr, sql);
        if (c.readOnlyFile) {
            faults.makeFileReadOnly(MainDbPath);
            Db::closeConnection(MainConnStr);
            Db::openConnection(MainConnStr, MainDbPath);
        }
        ASSERT_EQ(DataFileReadOnly(), c.readOnlyFile);
        EXPECT_EQ(FailureOf([&] { Db::select(MainConnStr, c.read); }), c.told);
        Db::closeAllConnections();
    }
}

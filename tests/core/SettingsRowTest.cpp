/*
 * Checks that GetRefuseBlackList() answers false without a settings row and follows a newly
 * inserted one with no reload between.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

TEST(SettingsRowTest, RefuseBlackListFollowsTheSettingsRow)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    EXPECT_FALSE(GetRefuseBlackList());
    Db::insertRow(MainConnStr, "zt_baseInfo", {{"bRefuseBlackList", 1}});
    EXPECT_TRUE(GetRefuseBlackList());
}

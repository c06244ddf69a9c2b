#include "core/AppGlobals.h"
#include "operations/GoodsTitleCut.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace titlecut_test {

// The order imports read the stored settings row and take the tags literally; the platform
// intake reads the settings in memory, where "首" and "尾" stand for the ends of the title.
TEST(GoodsTitleCut, EachPolicyReadsItsOwnSettings)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    Db::insertRow(MainConnStr, "zt_baseInfo",
                  {{"bSearchGoodsNO", 1}, {"GoodsNOTagHead", "首"}, {"GoodsNOTagTail", "尾"}});
    BaseSettings.bSearchGoodsNO = true;
    BaseSettings.GoodsNOTagHead = QStringLiteral("首");
    BaseSettings.GoodsNOTagTail = QStringLiteral("/");

    const struct
    {
        const char *title;
        const char *stored;
        const char *platform;
    } cases[] = {
        {"XY9/裙子", "", "XY9"},
        {"首 XY9 尾款", "XY9", ""},
        {"新款", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CutGoodsNoFromTitle(c.title, TitleCutPolicy::StoredSettings),
                  QString::fromUtf8(c.stored))
            << c.title;
        EXPECT_EQ(CutGoodsNoFromTitle(c.title, TitleCutPolicy::PlatformTitles),
                  QString::fromUtf8(c.platform))
            << c.title;
    }

    // Only the stored row counts for the imports, only memory for the intake.
    BaseSettings.bSearchGoodsNO = false;
    EXPECT_EQ(CutGoodsNoFromTitle("首A1尾", TitleCutPolicy::StoredSettings), "A1");
    EXPECT_EQ(CutGoodsNoFromTitle("A1/", TitleCutPolicy::PlatformTitles), "");
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    BaseSettings.bSearchGoodsNO = true;
    EXPECT_EQ(CutGoodsNoFromTitle("首A1尾", TitleCutPolicy::StoredSettings), "");
    EXPECT_EQ(CutGoodsNoFromTitle("A1/", TitleCutPolicy::PlatformTitles), "A1");
}

TEST(GoodsTitleCut, NamesAnswerWithAtMostTwoNumbers)
{
    TestProgramFolder folder;
    rows::goods("A").name("T恤").add();
    rows::goods("B").set("Trade_name3", "T恤").add();
    rows::goods("C").set("Trade_name", "T恤").add();
    rows::goods("D").set("Trade_name2", "O'衫").add();
    EXPECT_EQ(GoodsNosByName("T恤"), QStringList({"A", "B"}));
    EXPECT_EQ(GoodsNosByName("t恤"), QStringList({"A", "B"}));
    EXPECT_EQ(GoodsNosByName("O'衫"), QStringList({"D"}));
    EXPECT_EQ(GoodsNosByName("衫"), QStringList());
}

} // namespace titlecut_test

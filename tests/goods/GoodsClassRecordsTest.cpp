/*
 * Tests the functions that keep the goods classes and the class paths of the goods in step,
 * calling them directly without a window. A class is identified by its level and code together,
 * while a goods row names its class by a path of class names joined with >>. Renaming a class
 * therefore has to rewrite the paths of the goods as well, and both changes must succeed or fail
 * as one. The tests that use the database create a TestProgramFolder before adding rows.
 */
#include "ClassTreeHelpers.h"
#include "core/AppGlobals.h"
#include "goods/GoodsClassRecords.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

using namespace classtreehelpers;

TEST(GoodsClassRecordsTest, ClassCodeProposalTakesTheFirstFreeNumberOfItsLevel)
{
    // A code is the father's code followed by two digits, and level 0 has no father part. Gaps are
    // filled before counting on, so 01 and 03 give 02, while 01 to 09 give 10.
    const struct
    {
        QStringList topCodes;
        QStringList levelOneCodes;
        int level;
        const char *father;
        const char *expected;
    } cases[] = {
        {{}, {}, 0, "", "01"},
        {{"01", "02"}, {}, 0, "", "03"},
        {{"01", "03"}, {}, 0, "", "02"},
        {{"01", "02", "03", "04", "05", "06", "07", "08", "09"}, {}, 0, "", "10"},
        {{"03"}, {}, 1, "03", "0301"},
        {{"03"}, {"0301", "0302"}, 1, "03", "0303"},
        // A code of another level does not count.
        {{}, {"01"}, 0, "", "01"},
        {{"0301"}, {}, 1, "03", "0301"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // A new folder for each case, so the codes of the previous case do not count as taken.
        TestProgramFolder folder;
        for (const QString &code : c.topCodes)
            rows::goodsClass(code, "top" + code).add();
        for (const QString &code : c.levelOneCodes)
            rows::goodsClass(code, "sub" + code).under("03", 1).add();
        EXPECT_EQ(ProposeClassCode(c.level, c.father), c.expected);
    }
}

TEST(GoodsClassRecordsTest, WholeNumberChecksOfTheDialogs)
{
    // Empty and blank texts pass because the number is optional, and blanks around a number are
    // ignored. 99999999999 consists of digits alone but is beyond a 32-bit integer, whose largest
    // value is 2147483647, so it is refused.
    const struct
    {
        const char *text;
        bool accepted;
    } cases[] = {{"", true},  {"  ", true}, {"7", true},   {"-3", true},  {" 12 ", true},
                 {"1.5", false}, {"a", false}, {"1a", false}, {"99999999999", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsOptionalWholeNumber(c.text), c.accepted) << c.text;
}

TEST(GoodsClassRecordsTest, NewClassesStoreTheirSettingsAsTyped)
{
    TestProgramFolder folder;
    // The settings in the inner braces are DefineNO, DefinePre, DefineLen, DefinePos and OrderPos,
    // in that order. The apostrophe in the name has to survive the SQL.
    AddGoodsClass({"01", "Tom's", "", 0, {"1", "TS", "3", "", ""}});
    AddGoodsClass({"0101", "男装", "01", 1, {"0", "", "", "5", "2"}});
    const Db::Rows rows = Db::select(MainConnStr, "SELECT * FROM zt_GoodsClass ORDER BY RecID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("Code_Name").toString(), "[01]-Tom's");
    EXPECT_EQ(rows[0].value("pos").toInt(), 1);
    EXPECT_EQ(rows[0].value("DefineNO").toInt(), 1);
    EXPECT_EQ(rows[0].value("DefineLen").toInt(), 3);
    // A setting left empty is stored as NULL and not as 0, so it can be told apart from a typed
    // zero. Reading it back gives an empty text again.
    EXPECT_TRUE(rows[0].value("DefinePos").isNull());
    EXPECT_TRUE(rows[0].value("OrderPos").isNull());
    EXPECT_EQ(rows[0].value("bChild").toInt(), 0);
    EXPECT_EQ(rows[1].value("Father").toString(), "01");
    EXPECT_EQ(rows[1].value("Level").toInt(), 1);
    EXPECT_EQ(rows[1].value("OrderPos").toInt(), 2);

    const auto settings = ReadGoodsClassSettings(0, "01");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->DefineNO, "1");
    EXPECT_EQ(settings->DefinePre, "TS");
    EXPECT_EQ(settings->DefineLen, "3");
    EXPECT_EQ(settings->DefinePos, "");
    // Code 01 exists at level 0, so asking for it at level 1 must find nothing.
    EXPECT_FALSE(ReadGoodsClassSettings(1, "01").has_value());

    EXPECT_EQ(GetNodeClassCode(0, "[01]-Tom's"), "01");
    EXPECT_EQ(GetNodeClassName(0, "[01]-Tom's"), "Tom's");
    // The same node text gives no name at level 1, so the level takes part and the text is not
    // simply cut at the brackets.
    EXPECT_EQ(GetNodeClassName(1, "[01]-Tom's"), "");
    // Names are compared without regard to case, but within one level.
    EXPECT_TRUE(ClassNameExists(0, "tom's"));
    EXPECT_FALSE(ClassNameExists(1, "Tom's"));
}

TEST(GoodsClassRecordsTest, PathRewriteTouchesThePathAndItsSubpathsOnly)
{
    TestProgramFolder folder;
    // Three paths belong to A>>B: the path itself, A>>B>>D and a>>b>>e, which matches in spite of
    // its case and keeps its own ending. A>>BX and A>>B> merely begin alike without a full
    // separator, and X>>A>>B has the path in the wrong place.
    const QStringList before{"A>>B", "A>>B>>D", "A>>BX", "A>>B>", "X>>A>>B", "A", "a>>b>>e",
                             "A'>>B", ""};
    for (int i = 0; i < before.size(); ++i)
        rows::goods("G" + QString::number(i)).className(before[i]).add();

    EXPECT_EQ(RewriteGoodsClassPaths("A>>B", "A>>C"), 3);
    // An apostrophe in the old and in the new path must work as plain text, and just G7 is
    // changed.
    EXPECT_EQ(RewriteGoodsClassPaths("A'>>B", "A'>>B'"), 1);
    EXPECT_EQ(goodsPaths(), QStringList({"G0=A>>C", "G1=A>>C>>D", "G2=A>>BX", "G3=A>>B>",
                                         "G4=X>>A>>B", "G5=A", "G6=A>>C>>e", "G7=A'>>B'", "G8="}));
}

TEST(GoodsClassRecordsTest, ClassChangeAndPathRewriteFailTogether)
{
    TestProgramFolder folder;
    rows::goodsClass("01", "服装").add();
    rows::goodsClass("0102", "女装").under("01", 1).add();
    rows::goods("G1").className("服装>>女装>>裙").add();
    // Makes any update of a goods row fail, so the path rewrite breaks while the class change by
    // itself would be possible.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_goods BEFORE UPDATE ON zt_Goods "
                          "BEGIN SELECT RAISE(ABORT, 'locked'); END");

    EXPECT_THROW(ModifyGoodsClass(1, "0102", "女士", {"1", "NS", "4", "1", "3"}, "服装>>女装",
                                  "服装>>女士"),
                 Db::SqlError);
    // The old name and the old DefineNO show that the class row was not left half changed when the
    // goods could not follow.
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "0102", "Name").toString(), "女装");
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "0102", "DefineNO").toInt(), 0);

    Db::exec(MainConnStr, "DROP TRIGGER fail_goods");
    // With the trigger gone the rename goes through. Code_Name is rebuilt from the unchanged code
    // and the new name, and the goods keep the 裙 part below the renamed class.
    ModifyGoodsClass(1, "0102", "女士", {"1", "NS", "4", "", "3"}, "服装>>女装", "服装>>女士");
    const QSqlRecord row =
        Db::select(MainConnStr, "SELECT * FROM zt_GoodsClass WHERE Code = '0102'").first();
    EXPECT_EQ(row.value("Name").toString(), "女士");
    EXPECT_EQ(row.value("Code_Name").toString(), "[0102]-女士");
    EXPECT_EQ(row.value("DefinePre").toString(), "NS");
    EXPECT_TRUE(row.value("DefinePos").isNull());
    EXPECT_EQ(row.value("OrderPos").toInt(), 3);
    EXPECT_EQ(goodsPaths(), QStringList({"G1=服装>>女士>>裙"}));
}

TEST(GoodsClassRecordsTest, ChildFlagsCoverLevelsZeroToFour)
{
    TestProgramFolder folder;
    // A chain from level 0 to level 6; every flag starts wrong.
    QString father;
    for (int level = 0; level <= 6; ++level) {
        const QString code = "L" + QString::number(level);
        auto row = rows::goodsClass(code, "级" + QString::number(level));
        if (level > 0)
            row.under(father, level);
        // L6 has no subclass but starts with 1, and the others have one but start with 0. A flag
        // that ends up right must have been written by the refresh.
        row.set("bChild", level == 6 ? 1 : 0).add();
        father = code;
    }
    rows::goodsClass("Z", "空").set("bChild", 1).add();
    // Same code one level down, but under another father: not a subclass.
    rows::goodsClass("Y", "别").add();
    // The code begins like Y, but the father is Q. The relation comes from the father column and
    // not from the spelling of the code.
    rows::goodsClass("Y1", "别的").under("Q", 1).add();

    RefreshClassChildFlags();
    QStringList flags;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT Code, bChild FROM zt_GoodsClass ORDER BY RecID"))
        flags << row.value(0).toString() + "=" + row.value(1).toString();
    // Levels 0 to 4 answer the table; the deeper levels keep their flags.
    EXPECT_EQ(flags, QStringList({"L0=1", "L1=1", "L2=1", "L3=1", "L4=1", "L5=0", "L6=1", "Z=0",
                                  "Y=0", "Y1=0"}));
    // L5 still has flag 0 at this point, so the answer comes from the class rows and not from the
    // flag. The level must fit too: at level 4 the same code has no subclass.
    EXPECT_TRUE(HasSubclasses("L5", 5));
    EXPECT_FALSE(HasSubclasses("L5", 4));
}

TEST(GoodsClassRecordsTest, DeletedClassLeavesItsGoodsPaths)
{
    TestProgramFolder folder;
    rows::goodsClass("01", "服装").add();
    // The same code at another level must outlive the deletion, which has to go by level and code.
    rows::goodsClass("01", "同码").under("09", 1).add();
    rows::goods("G1").className("服装").add();
    // Deleting the class does not touch the goods, so G1 still carries the path of a class that is
    // no longer there.
    DeleteGoodsClass(0, "01");
    EXPECT_FALSE(ClassCodeExists(0, "01"));
    EXPECT_TRUE(ClassCodeExists(1, "01"));
    EXPECT_EQ(goodsPaths(), QStringList({"G1=服装"}));
}

} // namespace

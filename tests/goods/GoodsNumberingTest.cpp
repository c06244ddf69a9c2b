/*
 * Tests goods numbering against a real database: proposing the next free number of a class,
 * carrying a changed number through the tables that refer to it, and keeping short lists of
 * recently entered values. The fixtures and tests fill tables through row builders or plain
 * inserts, call the functions under test, then read the tables back with SQL, so both returned
 * values and stored rows are checked. Class counters are the shared state of the proposals, which
 * read them and may move them on. Renaming relies on a surrounding transaction to undo a cascade
 * that fails half way.
 */
#include "core/AppGlobals.h"
#include "goods/GoodsNumbering.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Every class's two counters, as "code:pos/DefinePos".
QStringList classCounters()
{
    // A null DefinePos turns into empty text, so class 05 reads "05:7/" while S2, which has its
    // own numbering, reads "S2:1/7". Sorting by RecID keeps the order stable, so two snapshots can
    // be compared as whole lists.
    QStringList counters;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT Code, pos, DefinePos FROM zt_GoodsClass ORDER BY RecID"))
        counters << row.value(0).toString() + ":" + row.value(1).toString() + "/" +
                        row.value(2).toString();
    return counters;
}

class GoodsNumberingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 裙 exists only below 女装, so a path that reaches for it through 男装 can match no deeper
        // than 0101.
        rows::goodsClass("01", "服装").add();
        rows::goodsClass("0101", "男装").under("01", 1).add();
        rows::goodsClass("0102", "女装").under("01", 1).add();
        rows::goodsClass("010201", "裙").under("0102", 2).add();
        rows::goodsClass("05", "鞋").counter(7).add();
        rows::goodsClass("06", "包").add();
        rows::goodsClass("07", "Tom's").add();
        // The S classes number by their own prefix, length and DefinePos instead of code, five
        // digits and pos. Nulls count as zero: S1 proposes TS00, and S3 pads nothing and proposes
        // TY7. S4's counter is longer than its length of 5 and is kept whole, as TZ123456.
        rows::goodsClass("S1", "定制").ownNumbering("TS", 2, QVariant()).add();
        rows::goodsClass("S2", "特价").ownNumbering("TX", 3, 7).add();
        rows::goodsClass("S3", "无位").ownNumbering("TY", QVariant(), 7).add();
        rows::goodsClass("S4", "长号").ownNumbering("TZ", 5, 123456).add();
    }

    TestProgramFolder folder;
};

// A proposal starts at the counter's own value and steps past numbers held by goods, ignoring
// letter case. If it had to step, the counter moves to the last taken number, not the proposed
// one: from 7, with 0500007 and 0500008 taken, it gives 0500009 and stores 8. An unknown top class
// gives an empty number, while an unknown lower name falls back to the deepest class found. A
// number held only by a bundle does not block, as 0600001 shows.
TEST_F(GoodsNumberingTest, ProposalsFollowTheClassCounters)
{
    const struct
    {
        const char *path;
        QStringList takenGoods;
        QStringList bundles;
        const char *expected;
        const char *changedCounter; // "code:pos/DefinePos" after the proposal, or empty
    } cases[] = {
        {"", {}, {}, "", ""},
        {"帽子>>男装", {}, {}, "", ""},
        {"服装>>男装>>裙", {}, {}, "010100001", ""},
        {"服装>>鞋类", {}, {}, "0100001", ""},
        {"服装>>女装>>裙", {}, {}, "01020100001", ""},
        {"鞋", {"0500007", "0500008"}, {}, "0500009", "05:8/"},
        {"鞋", {"0500008"}, {}, "0500007", ""},
        {"Tom's", {"0700001", "0700002"}, {}, "0700003", "07:2/"},
        {"包", {}, {"0600001"}, "0600001", ""},
        {"定制", {}, {}, "TS00", ""},
        {"特价", {}, {}, "TX007", ""},
        {"特价", {"TX007", "tx008"}, {}, "TX009", "S2:1/8"},
        {"无位", {}, {}, "TY7", ""},
        {"长号", {}, {}, "TZ123456", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " -> " + c.expected);
        // Rows of the previous case would block numbers in this one. They are added before the
        // transaction below begins, so its rollback does not remove them.
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        Db::exec(MainConnStr, "DELETE FROM zt_GoodsFit");
        for (const QString &goodsNo : c.takenGoods)
            rows::goods(goodsNo).add();
        for (const QString &bundleNo : c.bundles)
            rows::bundle(bundleNo).add();
        // This is not committed, so a moved counter lasts for one case only. The second 鞋 case
        // needs that: it expects 0500007, but would start from 8 if the first case's move had
        // stayed.
        Db::Transaction undo(MainConnStr);
        QStringList expectedCounters = classCounters();
        const QString changed = QString::fromUtf8(c.changedCounter);
        // Only the entry whose code stands before the colon in the expected change is replaced.
        // Since the whole list is compared afterwards, moving another class's counter fails the
        // case too.
        for (QString &counter : expectedCounters) {
            if (!changed.isEmpty() && counter.section(':', 0, 0) == changed.section(':', 0, 0))
                counter = changed;
        }

        EXPECT_EQ(ProposeGoodsNO(QString::fromUtf8(c.path)), c.expected);
        EXPECT_EQ(classCounters(), expectedCounters);
    }
}

TEST_F(GoodsNumberingTest, RepeatedProposalGivesTheSameNumberUntilItIsTaken)
{
    // Proposing reserves nothing. With 0500007 taken, the counter of 7 already names the last
    // taken number, so it stays and a second call gives 0500008 again. Once 0500008 is stored, the
    // next proposal moves the counter to 8.
    rows::goods("0500007").add();
    EXPECT_EQ(ProposeGoodsNO("鞋"), "0500008");
    EXPECT_EQ(ProposeGoodsNO("鞋"), "0500008");
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "05", "pos").toInt(), 7);
    rows::goods("0500008").add();
    EXPECT_EQ(ProposeGoodsNO("鞋"), "0500009");
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "05", "pos").toInt(), 8);
}

TEST_F(GoodsNumberingTest, ClassNumberSettingsByCode)
{
    // An unknown or empty code falls back to the code itself as prefix, five digits and counter 1.
    // A known class with nulls does not get these defaults: S1's counter and S3's length come back
    // as 0.
    const struct
    {
        const char *code;
        const char *prefix;
        int length;
        int counter;
    } cases[] = {
        {"05", "05", 5, 7},   {"S2", "TX", 3, 7},  {"S1", "TS", 2, 0},
        {"S3", "TY", 0, 7},   {"99", "99", 5, 1},  {"", "", 5, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetClassNumberPrefix(c.code), c.prefix);
        EXPECT_EQ(GetClassNumberLength(c.code), c.length);
        EXPECT_EQ(GetClassNumberCounter(c.code), c.counter);
    }

    // The counter the class numbers by, and nothing for an unknown code.
    const QStringList before = classCounters();
    SetClassNumberCounter("05", 20);
    SetClassNumberCounter("S2", 30);
    SetClassNumberCounter("99", 40);
    // S2 numbers by DefinePos, so its pos of 1 stays and only the part after the slash changes.
    // These literals must match the counters set up by the fixture, because indexOf gives -1 for a
    // missing entry and replace needs a valid index.
    QStringList expected = before;
    expected.replace(before.indexOf("05:7/"), "05:20/");
    expected.replace(before.indexOf("S2:1/7"), "S2:1/30");
    EXPECT_EQ(classCounters(), expected);
}

// The search goes down from topCode and stops at the first name with no match among the children:
// 裤 leaves 0102, and an empty step leaves 01. A path that matches nothing still returns topCode.
// Steps are split at ">>", so the single ">" in "a>b" belongs to the name.
TEST_F(GoodsNumberingTest, ClassCodeOfAPathIsTheDeepestMatch)
{
    rows::goodsClass("08", "O'Neil").add();
    rows::goodsClass("0801", "a>b").under("08", 1).add();
    const struct
    {
        const char *path;
        const char *topCode;
        const char *expected;
    } cases[] = {
        {"服装", "01", "01"},
        {"服装>>女装>>裙", "01", "010201"},
        {"服装>>女装>>裤", "01", "0102"},
        {"服装>>男装>>裙", "01", "0101"},
        {"服装>>>>裙", "01", "01"},
        {"O'Neil>>a>b", "08", "0801"},
        {"不存在", "01", "01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetClassCodeByPath(QString::fromUtf8(c.path), 0, c.topCode), c.expected);
    }
}

class GoodsRenameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // B70 starts with B7, so a rename that matched by prefix would change it as well. C1 is an
        // unrelated number that has to stay.
        rows::goods("B7").add();
        for (const QString &table : allTables())
            for (const char *goodsNo : {"B7", "B70", "C1"})
                Db::insertRow(MainConnStr, table, {{"GoodsNO", goodsNo}});
    }

    // Tables that also carry a goods number but must keep the old one after a rename.
    static QStringList keptTables()
    {
        return {"zt_StockCheck_Detail", "zt_TradeGoods_His", "zt_StockIN_Detail_His",
                "zt_StockOut_Detail_His", "zt_Order_Detail_His"};
    }
    static QStringList allTables() { return GoodsNumberTables() + keptTables(); }

    static int rowsNumbered(const QString &table, const QString &goodsNo)
    {
        // COLLATE BINARY overrides the column's own collation, so the count is exact in letter
        // case. The table name is joined into the text because a placeholder can stand only for a
        // value.
        return Db::scalar(MainConnStr,
                          "SELECT count(*) FROM " + table + " WHERE GoodsNO = ? COLLATE BINARY",
                          {goodsNo})
            .toInt();
    }

    // The goods row's save and the cascade, as the goods editor runs them.
    static void renameInOneTransaction()
    {
        // When RenameGoodsNO throws, commit is skipped and leaving the scope rolls back the update
        // of zt_Goods along with the cascade.
        Db::Transaction transaction(MainConnStr);
        Db::exec(MainConnStr, "UPDATE zt_Goods SET GoodsNO = 'B8' WHERE GoodsNO = 'B7'");
        RenameGoodsNO("B7", "B8");
        transaction.commit();
    }

    TestProgramFolder folder;
};

TEST_F(GoodsRenameTest, RenameMovesEveryListedTableAndKeepsCountsAndArchives)
{
    // The order is part of the check, because the failure test below picks its table by position.
    EXPECT_EQ(GoodsNumberTables(),
              QStringList({"zt_Pic_Path", "zt_TradeGoods", "zt_BargainDetail", "zt_Order_Detail",
                           "zt_StockIN_Detail", "zt_StockOut_Detail", "zt_GoodsFit_Detail",
                           "zt_StockChgLog"}));
    renameInOneTransaction();
    EXPECT_EQ(rowsNumbered("zt_Goods", "B8"), 1);
    for (const QString &table : GoodsNumberTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowsNumbered(table, "B8"), 1);
        EXPECT_EQ(rowsNumbered(table, "B7"), 0);
        EXPECT_EQ(rowsNumbered(table, "B70"), 1);
        EXPECT_EQ(rowsNumbered(table, "C1"), 1);
    }
    for (const QString &table : keptTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowsNumbered(table, "B7"), 1);
        EXPECT_EQ(rowsNumbered(table, "B8"), 0);
    }
}

TEST_F(GoodsRenameTest, FailureInTheSixthStatementLeavesEverythingAsItWas)
{
    // Failing late in the list gives earlier tables the chance to be changed first. RAISE(ABORT)
    // undoes only its own statement, so those earlier changes can be taken back only by the
    // transaction.
    const QString sixth = GoodsNumberTables().at(5);
    ASSERT_EQ(sixth, "zt_StockOut_Detail");
    Db::exec(MainConnStr, "CREATE TRIGGER fail_rename BEFORE UPDATE ON " + sixth +
                              " BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THROW(renameInOneTransaction(), Db::SqlError);
    EXPECT_EQ(rowsNumbered("zt_Goods", "B7"), 1);
    EXPECT_EQ(rowsNumbered("zt_Goods", "B8"), 0);
    for (const QString &table : allTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowsNumbered(table, "B7"), 1);
        EXPECT_EQ(rowsNumbered(table, "B8"), 0);
    }
}

TEST_F(GoodsRenameTest, NumbersHoldingQuotesAreMatchedAsTyped)
{
    // The new number holds two quotes in a row, and both must be stored. Pasted into an SQL
    // literal, the pair would collapse into one.
    rows::goods("O'1").add();
    Db::insertRow(MainConnStr, "zt_TradeGoods", {{"GoodsNO", "O'1"}});
    RenameGoodsNO("O'1", "O''2");
    EXPECT_EQ(rowsNumbered("zt_TradeGoods", "O''2"), 1);
    EXPECT_EQ(rowsNumbered("zt_TradeGoods", "O'1"), 0);
}

class RecentValuesTest : public ::testing::Test
{
protected:
    static QStringList cacheRows()
    {
        QStringList texts;
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "SELECT \"Type\", \"Value\" FROM zt_cache ORDER BY RecID"))
            texts << row.value(0).toString() + "=" + row.value(1).toString();
        return texts;
    }

    TestProgramFolder folder;
};

TEST_F(RecentValuesTest, SavedValuesBecomeTheNewestOncePerType)
{
    for (const auto &[type, value] : QList<QPair<QString, QString>>{{"MadeIN", "广州"},
                                                                    {"Postage1", "10"},
                                                                    {"KeepTime", "一年"},
                                                                    {"Postage1", "服装>>男装"}})
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", type}, {"Value", value}});

    // Old rows go by value whatever their type, so Postage1 loses "服装>>男装" but keeps "10". The
    // deletions must all come before the inserts: 广州 is saved as both origin and keep time, and
    // deleting it for the second would remove the row just added for the first.
    SaveRecentValues("服装>>男装", "广州", "广州");
    EXPECT_EQ(cacheRows(), QStringList({"Postage1=10", "KeepTime=一年", "GoodsClass=服装>>男装",
                                        "MadeIN=广州", "KeepTime=广州"}));
}

TEST_F(RecentValuesTest, EmptyTextsDeleteEmptyValuesOfEveryTypeAndAreNotRecorded)
{
    for (const auto &[type, value] : QList<QPair<QString, QString>>{{"MadeIN", ""},
                                                                    {"Postage1", ""},
                                                                    {"KeepTime", "三月"}})
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", type}, {"Value", value}});

    // The empty texts still run the deletion, which clears the empty Postage1 row although that
    // type is not being saved.
    SaveRecentValues("鞋", "", "");
    EXPECT_EQ(cacheRows(), QStringList({"KeepTime=三月", "GoodsClass=鞋"}));
}

TEST_F(RecentValuesTest, TheTenNewestOfATypeNewestFirst)
{
    // Alternating the two types shows that the limit counts rows of the requested type: among the
    // last ten rows overall, only five are MadeIN.
    for (int i = 1; i <= 12; ++i) {
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", "MadeIN"}, {"Value", QString::number(i)}});
        Db::insertRow(MainConnStr, "zt_cache", {{"Type", "KeepTime"}, {"Value", "k"}});
    }
    EXPECT_EQ(LoadRecentValues(RecentOriginType),
              QStringList({"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    EXPECT_EQ(LoadRecentValues(RecentClassType), QStringList());
    // Loading does not merge equal values, so two stored "k" rows come back as two entries.
    EXPECT_EQ(LoadRecentValues(RecentKeepTimeType, 2), QStringList({"k", "k"}));
}

} // namespace

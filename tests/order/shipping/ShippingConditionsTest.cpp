/*
 * Checks which orders the shipping list's query builders select, by running their SQL against a
 * small seeded database. Search modes, tree nodes and the locate box each yield a BoundSql, whose
 * text and values go through keysOf and come back as order IDs in result order. The expected lists
 * therefore pin the sorting as well as the filter, and order C, which is in another stage, must
 * stay out of them. The last two cases cover the suggestion and tree lists, and the storing of
 * single order fields.
 */
#include "core/AppGlobals.h"
#include "order/shipping/ShippingConditions.h"
#include "order/shipping/ShippingData.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// ID has to stay among these columns, because keysOf reads the result by that name.
const QString Fields = QStringLiteral(" RecID,ID,flag,TradeNO");

// A few orders of the stage and one of review, each found by a different field.
class ShippingConditionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // G1 is the beginning of G12, so a partial match on goods numbers would bring in B where A
        // alone is expected.
        rows::goods("G1").barcode("690123").add();
        rows::goods("G12").barcode("777").add();
        rows::customer("O'Neil").email("on@x.cn").set("City", "杭州").set("QQ", "1234").add();
        rows::customer("买家_b").set("Adr", "西湖路1号").add();
        // A quote in the customer and the shop and a percent sign in the remark put the binding
        // and escaping of values to work in several modes.
        rows::order("A")
            .number("JY-1")
            .customer("O'Neil")
            .customerName("欧尼尔")
            .shop("O'Neil店")
            .stage("收款发货")
            .shippingStyle("顺丰")
            .remark("打折5%")
            .set("PrintExpressCHK", 1)
            .line(rows::line("G1", 1).name("红色T恤"))
            .add();
        // The shop is named like the state node 未收款 although the order is paid. A tree filter
        // going by the node text alone would mix up the two: the state node must give A, the shop
        // node B.
        rows::order("B")
            .number("JY-2")
            .customer("买家_b")
            .receiver("收件人乙")
            .shop("未收款")
            .stage("收款发货")
            .shippingStyle("顺丰")
            .phone("13900001111")
            .paid()
            .remark("50元")
            .set("RcvID", "ZF-77")
            .line(rows::line("G12", 1).name("蓝色"))
            .add();
        // C shares its shop with A and has a waybill number like D's, so a query that forgets the
        // stage shows up at once.
        rows::order("C").number("JY-3").shop("O'Neil店").stage("确认订单").waybill("P-9").add();
        rows::order("D")
            .number("JY-4")
            .shop("小店")
            .stage("收款发货")
            .shippingStyle("韵达")
            .waybill("P-1")
            .mark("加急")
            .paid()
            .shipped()
            .set("PrintSndBillCHK", 2)
            .add();
    }

    // Keeps the order of the rows, so a changed sort fails the comparison just as a wrong filter
    // does.
    static QStringList keysOf(const BoundSql &sql)
    {
        QStringList keys;
        for (const QSqlRecord &row : Db::select(MainConnStr, sql.sql, sql.values))
            keys << row.value(QStringLiteral("ID")).toString();
        return keys;
    }

    // As a member it is constructed before SetUp writes the first row and lives until TearDown is
    // over.
    TestProgramFolder folder;
};

TEST_F(ShippingConditionsTest, SearchModesMatchWholeGoodsNumbersAndPartsOfTheRest)
{
    // A and B are told apart by pairs of near misses: 5% against 50元, G1 against G12, and an
    // underscore that occurs in 买家_b but not in O'Neil. Modes -1 and 99 lie outside the list and
    // fall back to the fuzzy search, which finds D by its style and B by its number.
    const struct
    {
        int mode;
        const char *text;
        QStringList keys;
    } cases[] = {
        {0, "anything", {"D", "B", "A"}},
        {1, "JY", {"D", "B", "A"}},
        {2, "色", {"B", "A"}},
        {3, "G1", {"A"}}, // not G12
        {3, "G", {}},
        {4, "o'neil", {"A"}},
        {4, "_", {"B"}}, // "_" is no wildcard
        {5, "收件人", {"B"}},
        {5, "欧尼", {"A"}},
        {6, "on@x", {"A"}},
        {7, "0000111", {"B"}},
        {8, "杭", {"A"}},
        {9, "西湖", {"B"}},
        {10, "23", {"A"}},
        {11, "O'Neil", {"A"}}, // C is of another stage
        {12, "P-", {"D"}},
        {13, "ZF", {"B"}},
        {14, "顺", {"B", "A"}},
        {15, "6901", {"A"}},
        {16, "5%", {"A"}}, // "%" is no wildcard: 50元 does not match
        {17, "P-1", {"D"}},
        {17, "x'y", {}},
        {-1, "韵达", {"D"}}, // a typed mode searches fuzzily
        {99, "JY-2", {"B"}},
    };
    for (const auto &c : cases) {
        const BoundSql sql = SearchListSql(c.mode, QString::fromUtf8(c.text));
        EXPECT_EQ(keysOf(sql), c.keys) << c.mode << " " << c.text;
        // Text with a quote or a percent sign must travel as a bound value; finding it in the
        // statement itself would mean it had been pasted in.
        if (QByteArray(c.text).contains('\'') || QByteArray(c.text).contains('%'))
            EXPECT_FALSE(sql.sql.contains(QString::fromUtf8(c.text))) << c.text;
    }
    EXPECT_EQ(ShippingSearchModes().size(), 18);
    EXPECT_EQ(ShippingSearchMode(QStringLiteral("按商品编号查询")), 3);
    EXPECT_EQ(ShippingSearchMode(QStringLiteral("模糊查询")), 17);
    // The beginning of a mode's name is not enough. The -1 it gives is the value that
    // SearchListSql takes for a fuzzy search.
    EXPECT_EQ(ShippingSearchMode(QStringLiteral("按商品")), -1);
    EXPECT_EQ(ShippingSearchText(QStringLiteral(" \t G1\r\n")), QStringLiteral("G1"));
    // The blank here is the full-width one, which is kept, while ASCII blanks, tabs and line ends
    // are cut off.
    EXPECT_EQ(ShippingSearchText(QStringLiteral("　G1")), QStringLiteral("　G1"));
}

TEST_F(ShippingConditionsTest, TreeNodesFilterInsideTheStage)
{
    const auto node = [](const char *text, const char *parent, int level, bool designed) {
        return ShippingTreeNode{QString::fromUtf8(text), QString::fromUtf8(parent), level,
                                designed};
    };
    // The same text means different things by parent and level. 货运单未打印 at level 2 under 顺丰
    // combines style and print state and leaves B; at level 1 under 打印状态 it takes any style and
    // adds D. A print counter of 1 (A's waybill) and one of 2 (D's delivery note) both count as
    // printed.
    const struct
    {
        ShippingTreeNode node;
        QStringList keys;
    } cases[] = {
        {node("全部", "", 0, true), {"D", "B", "A"}},
        {node("未收款", "状态", 1, true), {"A"}},
        {node("未收款", "店铺", 1, false), {"B"}}, // a shop of that name: by the shop
        {node("已收款已发货", "状态", 1, true), {"D"}},
        {node("已收款未发货", "状态", 1, true), {"B"}},
        {node("未收款未发货", "状态", 1, true), {"A"}},
        {node("O'Neil店", "店铺", 1, false), {"A"}},
        {node("加急", "订单标记", 1, false), {"D"}},
        {node("顺丰", "货运方式", 1, false), {"B", "A"}},
        {node("货运单未打印", "顺丰", 2, false), {"B"}},
        {node("货运单已打印", "顺丰", 2, false), {"A"}},
        {node("货运单未打印", "打印状态", 1, false), {"D", "B"}},
        {node("发货单已打印", "打印状态", 1, false), {"D"}},
        {node("发货单未打印", "打印状态", 1, false), {"B", "A"}},
    };
    for (const auto &c : cases) {
        const std::optional<BoundSql> sql = TreeNodeListSql(c.node, Fields);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(sql.has_value()) << c.node.text.toStdString();
        EXPECT_EQ(keysOf(*sql), c.keys)
            << c.node.text.toStdString() << " under " << c.node.parentText.toStdString();
    }
    // Headings that merely group other nodes, and unknown texts, give no statement at all, which a
    // caller must tell apart from a statement without hits.
    for (const char *text : {"状态", "店铺", "无此节点"})
        EXPECT_FALSE(TreeNodeListSql(node(text, "", 0, true), Fields).has_value()) << text;
    EXPECT_EQ(keysOf(StageListSql(Fields)), (QStringList{"D", "B", "A"}));
}

TEST_F(ShippingConditionsTest, LocateTakesOrderOrWaybillNumbersAsTyped)
{
    // Numbers match as a whole and untrimmed: the trailing blank in "JY-1 " loses the order, and
    // the percent sign in "JY-%" is an ordinary character.
    const struct
    {
        const char *text;
        QStringList keys;
    } cases[] = {
        {"JY-1", {"A"}}, {"P-1", {"D"}}, {"JY-3", {}}, {"P-9", {}}, // C is in review
        {"JY-1 ", {}},   {"JY-%", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keysOf(LocateListSql(QString::fromUtf8(c.text), Fields)), c.keys) << c.text;
}

TEST_F(ShippingConditionsTest, SuggestionsAndTreeChildren)
{
    // E has no customer name, so the suggestions must drop it and still hold the two names below.
    rows::order("E").customer("").stage("收款发货").add();
    EXPECT_EQ(ReadSearchSuggestions(4), (QStringList{"买家_b", "O'Neil"}));
    EXPECT_EQ(ReadSearchSuggestions(3), (QStringList{"G12", "G1"}));
    // P-9 belongs to C and is not offered, as suggestions keep to the stage like the search
    // itself.
    EXPECT_EQ(ReadSearchSuggestions(12), QStringList{"P-1"});
    EXPECT_TRUE(ReadSearchSuggestions(0).isEmpty());
    EXPECT_TRUE(ReadSearchSuggestions(-1).isEmpty());
    EXPECT_TRUE(ReadSearchSuggestions(18).isEmpty());
    // Smoke check that the suggestion query of each mode from 1 to 17 names existing tables and
    // columns.
    for (int mode = 1; mode < 18; ++mode)
        EXPECT_NO_THROW(ReadSearchSuggestions(mode)) << mode;

    rows::shop("甲店").add();
    rows::shop("乙店").add();
    Db::exec(MainConnStr,
             QStringLiteral("insert into zt_SndStyle (Style) values ('EMS'), ('顺丰')"));
    // An update adds no row: it relies on the fresh database already having one with tag 2.
    Db::exec(MainConnStr, QStringLiteral("update zt_TradeFlag set sFlag='加急' where tag=2"));
    EXPECT_EQ(ReadTreeChildren(QStringLiteral("店铺")), (QStringList{"甲店", "乙店"}));
    // Shop suggestions come from the shop records, not from the orders, whose shops O'Neil店, 未收款
    // and 小店 are absent here.
    EXPECT_EQ(ReadSearchSuggestions(11), (QStringList{"甲店", "乙店"}));
    EXPECT_EQ(ReadTreeChildren(QStringLiteral("订单标记")), QStringList{"加急"});
    // 韵达 is missing although D is sent by it, so the styles are read from their own table.
    EXPECT_EQ(ReadTreeChildren(QStringLiteral("货运方式")), (QStringList{"EMS", "顺丰"}));
    EXPECT_EQ(ReadTreeChildren(QStringLiteral("打印状态")), PrintStateNodes());
    EXPECT_TRUE(ReadTreeChildren(QStringLiteral("全部")).isEmpty());
}

TEST_F(ShippingConditionsTest, ShippingStyleChangeIsStoredAndLogged)
{
    // The quote has to survive the update unchanged, and the change must leave an entry in the
    // order's log.
    StoreOrderShippingStyle(QStringLiteral("A"), QStringLiteral("E'MS"));
    EXPECT_EQ(rows::orderValue("A", "sndStyle").toString(), QStringLiteral("E'MS"));
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", QStringLiteral("A"), "Event").toString(),
              QStringLiteral("修改订单"));
    StoreOrderRemark(QStringLiteral("B"), QStringLiteral("it's"));
    EXPECT_EQ(rows::orderValue("B", "Remark").toString(), QStringLiteral("it's"));
    const std::optional<ShippingOrderInfo> d = ReadShippingOrder(QStringLiteral("D"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->flag, QStringLiteral("加急"));
    // D was built paid and shipped but never marked as picked, so the three flags must not be read
    // from one another.
    EXPECT_TRUE(d->paid && d->shipped && !d->picked);
    EXPECT_EQ(d->deliveryNotePrints, 2);
    EXPECT_FALSE(ReadShippingOrder(QStringLiteral("X")).has_value());
}

} // namespace

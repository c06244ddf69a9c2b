/*
 * Checks the values stored with an order and two small side tables. The first tests call plain
 * functions: the goods summary with its byte limit, the order keys, the exact currency product and
 * the fixed state texts. The fixture tests then work on database rows, where LocalMemory keeps one
 * value per key in the auxiliary database and PostageSuggestions keeps recent postage texts in the
 * zt_cache table of the main one. Those tests also insert rows directly to create states that the
 * functions themselves would not leave behind.
 */
#include "core/AppGlobals.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/PostageSuggestions.h"
#include "OrderTextPrinting.h"
#include "order/registration/TradeRecord.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

QString repeated(const char *text, int times)
{
    return QString::fromUtf8(text).repeated(times);
}

} // namespace

TEST(TradeRecordTest, GoodsSummaryIsCutAtEightyBytesWithoutSplittingACharacter)
{
    // A summary of up to 80 GBK bytes stays whole; a longer one keeps at most 77 bytes and ends in
    // "...". If byte 77 is the first half of a character, that character goes too: 76 letters
    // before 中文 leave 76 + 3 = 79 bytes. In the last case the two finished entries with their
    // blanks take 34 + 34 = 68 bytes, so four more characters reach 76 and a fifth would pass 77.
    const struct
    {
        const char *what;
        QList<GoodsListEntry> lines;
        QString expected;
    } cases[] = {
        {"two lines", {{"A", 1}, {"B", 2}}, "A(1) B(2)"},
        {"quantities in their shortest form", {{"茶杯", 1.5}, {"盘", "12"}}, "茶杯(1.5) 盘(12)"},
        {"a bundle line is one entry", {{"礼盒套装", 3}}, "礼盒套装(3)"},
        {"no lines", {}, ""},
        {"exactly 80 bytes", {{repeated("a", 77), 1}}, repeated("a", 77) + "(1)"},
        {"81 bytes", {{repeated("a", 78), 1}}, repeated("a", 77) + "..."},
        {"77th byte opens a character",
         {{repeated("a", 76) + "中文", 1}},
         repeated("a", 76) + "..."},
        {"77th byte closes a character",
         {{repeated("a", 75) + "中文", 1}},
         repeated("a", 75) + "中..."},
        {"Chinese of 79 bytes", {{repeated("中", 38), 1}}, repeated("中", 38) + "(1)"},
        {"Chinese of 81 bytes", {{repeated("中", 39), 1}}, repeated("中", 38) + "..."},
        {"Chinese over several lines",
         {{repeated("货", 15), 1}, {repeated("品", 15), 2}, {repeated("名", 15), 3}},
         repeated("货", 15) + "(1) " + repeated("品", 15) + "(2) " + repeated("名", 4) + "..."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildGoodsList(c.lines), c.expected) << c.what;

    // Names of every length around the limit, ASCII and Chinese mixed at either parity.
    for (int length = 60; length <= 100; ++length) {
        // The "a中" filler shifts the Chinese characters to odd byte offsets, so the cut falls on
        // either half of a character as the length grows.
        for (const char *filler : {"a", "中", "a中"}) {
            const QString name = repeated(filler, length).left(length);
            const QString full = name + "(2)";
            const QString summary = BuildGoodsList({{name, 2}});
            ASSERT_LE(Text::gbkLength(summary), GoodsListMaxBytes) << name.toStdString();
            if (Text::gbkLength(full) <= GoodsListMaxBytes) {
                EXPECT_EQ(summary, full);
            } else {
                ASSERT_TRUE(summary.endsWith("...")) << summary.toStdString();
                const QString kept = summary.chopped(3);
                EXPECT_TRUE(full.startsWith(kept));
                // Dropping a split character costs one byte at most, so no fewer than 76 of the 77
                // may remain.
                EXPECT_GE(Text::gbkLength(kept), 76) << summary.toStdString();
                // Half a character would not survive the trip through GBK and back.
                EXPECT_EQ(Text::fromGbk(Text::toGbk(kept)), kept);
            }
        }
    }
}

TEST(TradeRecordTest, RegisteredKeysBeginWithTheNumberCashSaleKeysAreBare)
{
    const QString registered = RegisteredTradeId("JY-120319-001");
    EXPECT_TRUE(registered.startsWith("JY-120319-001"));
    EXPECT_GE(registered.size(), QString("JY-120319-001").size() + 14);

    // The two keys are made one right after the other, so a clock reading to the second could not
    // keep them apart on its own.
    const QString first = CashSaleTradeId();
    const QString second = CashSaleTradeId();
    EXPECT_NE(first, second);
    EXPECT_GE(first.size(), 14);
    EXPECT_FALSE(first.startsWith("JY"));
}

TEST(TradeRecordTest, CurrencyProductRoundsHalvesToEven)
{
    // The result has four decimals, and a product exactly halfway goes to the even last digit:
    // 0.61725 becomes 0.6172 and 0.61775 becomes 0.6178. Scaled by 10000, a million is 1e10, and
    // 1e10 × 1e10 = 1e20 no longer fits into 64 bits, so the calculation needs a wider
    // intermediate.
    const struct
    {
        double a;
        double b;
        double expected;
    } cases[] = {
        {3, 1.5, 4.5},           {0.3333, 3, 0.9999},
        {1.2345, 0.5, 0.6172}, // 0.61725: halves go to the even neighbour
        {1.2355, 0.5, 0.6178}, // 0.61775
        {-1.2345, 0.5, -0.6172}, {0.0001, 0.0001, 0},
        {19.99, 0.85, 16.9915},  {1000000, 1000000, 1e12}, // beyond 64 bits while scaled
        {3, 249822260190.8144, 749466780572.4432}, // a double product ends in …572.4431
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(CurrencyProduct(c.a, c.b), c.expected) << c.a << " x " << c.b;
    // 224239168640235.2812 and 1e30 are figures no currency column keeps: never another one.
    EXPECT_THROW(CurrencyProduct(2, 112119584320117.6406), std::domain_error);
    // Doubles near the first product, about 2.2e14, lie 1/32 apart, so its four decimals cannot be
    // held. The function throws instead of returning a neighbouring amount.
    EXPECT_THROW(CurrencyProduct(1e15, 1e15), std::domain_error);
}

TEST(TradeRecordTest, StateTextsAreTheStoredOnes)
{
    // Rows hold these texts literally, so changing a constant would stop it from matching orders
    // already stored. The order of ChargeType::all() is fixed here as well.
    EXPECT_EQ(TradeStage::Confirm, "确认订单");
    EXPECT_EQ(TradeStage::Done, "交易完成");
    EXPECT_EQ(ChargeType::all(), QStringList({"担保交易", "银行收款", "现金收款", "快递代收",
                                              "欠款计应收", "客户预存款"}));
    EXPECT_EQ(CashStatus::Collected, "收款完毕");
    EXPECT_EQ(PostStatus::Paid, "邮资已付");
}

class TradeSideTablesTest : public ::testing::Test
{
protected:
    static int localMemoryRows(const QString &key)
    {
        return Db::scalar(AuxConnStr, "select count(*) from LocalMemory where Name = ?", {key})
            .toInt();
    }

    TestProgramFolder folder;
};

TEST_F(TradeSideTablesTest, LocalMemoryKeepsOneRowPerKey)
{
    using namespace LocalMemory;
    // A key that was never written reads as nullopt, which differs from the empty string a key may
    // hold further down.
    EXPECT_EQ(read(Keys::QuilldeskShop), std::nullopt);

    write(Keys::QuilldeskShop, "旗舰店");
    write(Keys::QuilldeskShop, "二店");
    EXPECT_EQ(read(Keys::QuilldeskShop), "二店");
    EXPECT_EQ(localMemoryRows(Keys::QuilldeskShop), 1);

    // An older file may hold a key twice; writing leaves one row.
    Db::insertRow(AuxConnStr, "LocalMemory", {{"Name", Keys::SellShop}, {"Value", "甲"}});
    // Inserted past write(), which replaces the value of an existing key and so could not produce
    // this pair.
    Db::insertRow(AuxConnStr, "LocalMemory", {{"Name", Keys::SellShop}, {"Value", "乙"}});
    write(Keys::SellShop, "丙");
    EXPECT_EQ(localMemoryRows(Keys::SellShop), 1);
    EXPECT_EQ(read(Keys::SellShop), "丙");

    write(Keys::SellPrint, "");
    EXPECT_EQ(read(Keys::SellPrint), QString(""));

    remove(Keys::QuilldeskShop);
    EXPECT_EQ(read(Keys::QuilldeskShop), std::nullopt);
    EXPECT_EQ(read(Keys::SellShop), "丙");

    // Keys and values are bound, quotes and all.
    write("it's", "a'b");
    EXPECT_EQ(read("it's"), "a'b");
}

TEST_F(TradeSideTablesTest, PostageSuggestionsKeepEachTextOnceNewestFirst)
{
    using namespace PostageSuggestions;
    EXPECT_TRUE(newest().isEmpty());

    // Six texts are remembered but newest() returns five. The oldest, "5", leaves the list while
    // its row stays in the table, where the next query finds it.
    for (const char *postage : {"5", "8", "10", "12", "15", "20"})
        remember(postage);
    EXPECT_EQ(newest(), QStringList({"20", "15", "12", "10", "8"}));

    const qint64 before =
        Db::scalar(MainConnStr, "select RecID from zt_cache where \"Value\" = '5'").toLongLong();
    // Remembering a known text again moves it to the front: one row remains, and its RecID is
    // higher than before.
    remember("5");
    EXPECT_EQ(
        Db::scalar(MainConnStr, "select count(*) from zt_cache where \"Value\" = '5'").toInt(), 1);
    EXPECT_GT(
        Db::scalar(MainConnStr, "select RecID from zt_cache where \"Value\" = '5'").toLongLong(),
        before);
    EXPECT_EQ(newest().first(), "5");

    // A postage of zero is not kept as a suggestion.
    remember("0");
    EXPECT_FALSE(newest().contains("0"));

    // Forgetting takes every row of the text, and only suggestions of postage.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "Postage1"}, {"Value", "8"}});
    // The same text under another type must outlive forget(). The Postage1 row inserted just
    // before is the newest suggestion, so it would head the final list if forget() removed only
    // the older row.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "GoodsName"}, {"Value", "8"}});
    forget("8");
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_cache where \"Value\" = '8' and "
                                      "\"Type\" = 'Postage1'")
                  .toInt(),
              0);
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_cache where \"Value\" = '8' and "
                                      "\"Type\" = 'GoodsName'")
                  .toInt(),
              1);
    EXPECT_EQ(newest(), QStringList({"5", "20", "15", "12", "10"}));

    remember("1'5");
    forget("1'5");
    EXPECT_EQ(newest().first(), "5");
}

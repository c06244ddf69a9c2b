/*
 * Runs the batch operations on the goods catalogue directly, without a window, and compares
 * columns of zt_Goods and its dependent tables before and after. An operation takes a rule whose
 * values are still the typed text, and a filter that limits the goods; an empty filter means the
 * whole catalogue. Prices, numbers, barcodes and trade names answer with an empty text when
 * nothing was refused and otherwise with the message for the user. Table-driven tests often wrap a
 * case in a transaction that is never committed, so each case can add the same goods again.
 */
#include "core/AppGlobals.h"
#include "goods/GoodsBatch.h"
#include "goods/GoodsListData.h"
#include "goods/GoodsNumbering.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program folder is a member, so every test starts with its own setup. Rows are read back
// through the helpers below, straight from the database and not through the code under test.
class GoodsBatchTest : public ::testing::Test
{
protected:
    // One column of every goods as "number=value", in RecID order.
    static QStringList column(const QString &name) { return rows::goodsColumn(name); }

    // Rows are addressed by RecID because a batch may change the goods number. The column name is
    // joined into the SQL text, as a placeholder can stand only for a value; it must therefore
    // come from the test itself.
    static QVariant value(qint64 recId, const QString &name)
    {
        return Db::scalar(MainConnStr, "SELECT " + name + " FROM zt_Goods WHERE RecID = ?",
                          {recId});
    }

    // Compares byte by byte whatever collation the column has. Without that, a1 and A1 would count
    // as the same number and a change of case could not be verified.
    static int rowsNumbered(const QString &table, const QString &goodsNo)
    {
        return Db::scalar(MainConnStr,
                          "SELECT count(*) FROM " + table + " WHERE GoodsNO = ? COLLATE BINARY",
                          {goodsNo})
            .toInt();
    }

    // Puts the four texts into the rule in field order. Unless a test says otherwise the rule
    // applies to all goods, including those that already have a price.
    static GoodsPriceRule priceRule(const QString &target, const QString &source,
                                    const QString &operation, const QString &operand,
                                    int applyMode = BatchAllGoods)
    {
        return {target, source, operation, operand, applyMode};
    }

    TestProgramFolder folder;
};

TEST_F(GoodsBatchTest, EveryCommandChangesTheWholeFilterAndNothingElse)
{
    // Goods of 服装 and of its subclass, a sibling whose name begins alike, and goods without a
    // class; more goods than a page holds.
    for (int i = 0; i < 40; ++i)
        rows::goods(QString("F%1").arg(i, 2, 10, QChar('0')))
            .className(i % 2 ? "服装" : "服装>>男装")
            .add();
    // Begins with the same characters as 服装 but is not below it. A filter that merely compared the
    // beginning of the class would wrongly include it.
    rows::goods("S1").className("服装类").add();
    // Two forms of having no class, an empty text and a column that was not set. Both must count
    // as unclassified.
    rows::goods("U1").className("").add();
    rows::goods("U2").without("Class").add();

    // Each command is chosen so that it changes its column in every goods it reaches, for instance
    // a price plus 5 or a name with a prefix. An unchanged value therefore means a goods that was
    // not reached.
    const struct
    {
        const char *name;
        QString column;
        std::function<void(const BoundSql &)> run;
    } commands[] = {
        {"prices", "Price_detail",
         [](const BoundSql &filter) {
             EditGoodsPrices(priceRule("零售价", "零售价", "+", "5"), filter);
         }},
        {"numbers", "GoodsNO",
         [](const BoundSql &filter) {
             CreateGoodsNumbers({"N", "3", "1", BatchAllGoods}, filter);
         }},
        {"barcodes", "barCode",
         [](const BoundSql &filter) {
             CreateGoodsBarcodes({"69", "5", "1", BatchAllGoods}, filter);
         }},
        {"barcodes from numbers", "barCode",
         [](const BoundSql &filter) { CopyGoodsNumbersToBarcodes(filter); }},
        {"names", "Name",
         [](const BoundSql &filter) {
             EditGoodsNames({"新", "", "", 1}, filter);
         }},
        {"trade names", "Trade_name2",
         [](const BoundSql &filter) {
             CreateTradeNames({"T", "", "Trade_name2", BatchAllGoods}, filter);
         }},
    };
    // The predicate states which goods the filter should cover, judged by the first letter of the
    // number given above.
    const struct
    {
        const char *name;
        BoundSql filter;
        std::function<bool(const QString &goodsNo)> inFilter;
    } filters[] = {
        {"class", GoodsClassFilter("服装"), [](const QString &no) { return no.startsWith('F'); }},
        {"unclassified", UnclassifiedGoodsFilter(),
         [](const QString &no) { return no.startsWith('U'); }},
        {"everything", {}, [](const QString &) { return true; }},
    };
    for (const auto &command : commands) {
        for (const auto &filter : filters) {
            SCOPED_TRACE(std::string(command.name) + " over " + filter.name);
            Db::Transaction undo(MainConnStr); // never committed: each case starts afresh
            const QString read =
                "SELECT RecID, GoodsNO, " + command.column + " FROM zt_Goods ORDER BY RecID";
            const Db::Rows before = Db::select(MainConnStr, read);
            command.run(filter.filter);
            const Db::Rows after = Db::select(MainConnStr, read);
            // The rows are compared by index below, so the two lists must be equally long.
            ASSERT_EQ(after.size(), before.size());
            for (int i = 0; i < before.size(); ++i) {
                // Taken from the earlier reading, because the numbering command replaces the very
                // numbers the predicate looks at.
                const QString goodsNo = before.at(i).value(1).toString();
                // Works in both directions: a goods inside the filter that stayed the same fails,
                // and so does one outside it that changed.
                EXPECT_EQ(before.at(i).value(2) != after.at(i).value(2), filter.inFilter(goodsNo))
                    << goodsNo.toStdString();
            }
        }
    }
}

TEST_F(GoodsBatchTest, PriceFormulasWriteCurrencyResults)
{
    // A renamed custom price is addressed by its new caption. The last two cases use VIP价 once as
    // target and once as source, and both must end up at the column price1.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = 'VIP价' "
                          "WHERE \"Type\" = 'Goods' AND DefineField = '自定价1'");
    // Results keep four decimals. Sums and products are rounded, so 0.0003 * 0.5 = 0.00015 becomes
    // 0.0002, while quotients are cut: 7 / 6 = 1.16666... becomes 1.1666 and 2 / 3 becomes 0.6666.
    // A result may also be negative, as in 0.2 - 0.5 = -0.3.
    const struct
    {
        GoodsPriceRule rule;
        QString sourceColumn;
        double source;
        QString targetColumn;
        double result;
    } cases[] = {
        {priceRule("会员价", "零售价", "*", "0.85"), "Price_detail", 19.99, "Price_member",
         16.9915},
        {priceRule("零售价", "零售价", "/", "6"), "Price_detail", 7, "Price_detail", 1.1666},
        {priceRule("零售价", "进货价", "*", "1.3"), "Price_cost", 12.34, "Price_detail", 16.042},
        {priceRule("批发价", "零售价", "/", "3"), "Price_detail", 2, "Price_wholesale", 0.6666},
        {priceRule("零售价", "进货价", "+", "1.23456"), "Price_cost", 1, "Price_detail", 2.2346},
        {priceRule("零售价", "进货价", "-", "0.5"), "Price_cost", 0.2, "Price_detail", -0.3},
        {priceRule("进货价", "会员价", "*", "0.5"), "Price_member", 0.0003, "Price_cost", 0.0002},
        {priceRule("VIP价", "零售价", "+", "1"), "Price_detail", 3, "price1", 4},
        {priceRule("零售价", "VIP价", "+", "1"), "price1", 3, "Price_detail", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.rule.TargetCaption + "=" + c.rule.SourceCaption + c.rule.Operation +
                      c.rule.OperandText)
                         .toStdString());
        // Rolled back at the end of each round, so the next case can add G1 again with only its
        // own source price set.
        Db::Transaction undo(MainConnStr);
        const qint64 recId = rows::goods("G1").set(c.sourceColumn, c.source).add();
        EXPECT_EQ(EditGoodsPrices(c.rule, {}), "");
        EXPECT_DOUBLE_EQ(value(recId, c.targetColumn).toDouble(), c.result);
        // The average cost is read but never written.
        EXPECT_DOUBLE_EQ(value(recId, "Price_aver").toDouble(), 0);
    }
}

TEST_F(GoodsBatchTest, OnlyEmptyPricesChangeWhenAsked)
{
    // Both a missing price and a price of 0 count as empty and become 10 * 1.5 = 15. The price of
    // 8 is kept.
    const qint64 none = rows::goods("G1").cost(10).set("Price_detail", QVariant()).add();
    const qint64 zero = rows::goods("G2").cost(10).retailPrice(0).add();
    const qint64 set = rows::goods("G3").cost(10).retailPrice(8).add();
    EXPECT_EQ(EditGoodsPrices(priceRule("零售价", "进货价", "*", "1.5", BatchEmptyOnly), {}), "");
    EXPECT_DOUBLE_EQ(value(none, "Price_detail").toDouble(), 15);
    EXPECT_DOUBLE_EQ(value(zero, "Price_detail").toDouble(), 15);
    EXPECT_DOUBLE_EQ(value(set, "Price_detail").toDouble(), 8);

    // A missing source price reads as 0.
    const qint64 noCost = rows::goods("G4").set("Price_cost", QVariant()).retailPrice(3).add();
    // This rule applies to all goods, so the retail price of 3 is overwritten by 0 + 2 = 2.
    EXPECT_EQ(EditGoodsPrices(priceRule("零售价", "进货价", "+", "2"), {}), "");
    EXPECT_DOUBLE_EQ(value(noCost, "Price_detail").toDouble(), 2);
}

TEST_F(GoodsBatchTest, PriceRulesAreCheckedInOrder)
{
    EXPECT_EQ(GoodsPriceCaptions(), QStringList({"零售价", "会员价", "批发价", "自定价1", "自定价2",
                                                 "自定价3", "进货价"}));
    // Custom prices the user renamed or removed.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = '批发二' "
                          "WHERE \"Type\" = 'Goods' AND DefineField = '自定价2'");
    // A removed price keeps its place in the caption list as an empty text, so the positions of
    // the prices after it do not shift.
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField IN ('自定价1', '自定价3')");
    EXPECT_EQ(GoodsPriceCaptions(),
              QStringList({"零售价", "会员价", "批发价", "", "批发二", "", "进货价"}));
    using P = GoodsPriceRuleProblem;
    // The parts are checked in the order target, source, operation, operand, and the first problem
    // is the one reported. With an empty source, the operation x and no operand, the message is
    // about the source. An empty target must be refused as well, although the removed prices have
    // empty captions.
    const struct
    {
        GoodsPriceRule rule;
        QString message; // empty: passes
        P::Field field;
    } cases[] = {
        {priceRule("会员", "零售价", "*", "1"), "无效的价格，请重新选择！", P::Target},
        {priceRule("", "零售价", "*", "1"), "无效的价格，请重新选择！", P::Target},
        {priceRule("自定价1", "零售价", "*", "1"), "无效的价格，请重新选择！", P::Target},
        {priceRule("零售价", "价", "*", "1"), "无效的价格，请重新选择！", P::Source},
        {priceRule("零售价", "", "x", ""), "无效的价格，请重新选择！", P::Source},
        {priceRule("零售价", "批发二", "x", ""), "无效的运算符，请重新选择！", P::Operation},
        {priceRule("零售价", "进货价", "", "1"), "无效的运算符，请重新选择！", P::Operation},
        {priceRule("零售价", "进货价", "**", "1"), "无效的运算符，请重新选择！", P::Operation},
        {priceRule("零售价", "进货价", "+", ""), "无效的运算值，请重新选择！", P::Operand},
        {priceRule("零售价", "进货价", "+", "abc"), "运算值必须为数字！", P::Operand},
        {priceRule("零售价", "进货价", "+", "1e300"), "运算值必须为数字！", P::Operand},
        {priceRule("零售价", "进货价", "/", "0"), "零不能被除！", P::Operand},
        {priceRule("零售价", "进货价", "/", "0.00"), "零不能被除！", P::Operand},
        {priceRule("零售价", "进货价", "/", "0.00004"), "零不能被除！", P::Operand},
        {priceRule("零售价", "进货价", "/", "0.0001"), "", P::Operand},
        {priceRule("零售价", "进货价", "*", "0"), "", P::Operand},
        {priceRule("零售价", "进货价", "-", " -2.5 "), "", P::Operand},
    };
    // Member price 9 and the untouched retail price 0 are the values that must still be there
    // after each refused rule.
    const qint64 recId = rows::goods("G1").cost(4).memberPrice(9).add();
    for (const auto &c : cases) {
        SCOPED_TRACE((c.rule.TargetCaption + "|" + c.rule.SourceCaption + "|" + c.rule.Operation +
                      "|" + c.rule.OperandText)
                         .toStdString());
        // No value means the rule is fine. Otherwise the result carries the message together with
        // the field it concerns.
        const auto problem = CheckGoodsPriceRule(c.rule);
        EXPECT_EQ(problem ? problem->message : QString(), c.message);
        if (problem)
            EXPECT_EQ(problem->field, c.field);
        if (c.message.isEmpty())
            continue;
        // A refused rule writes nothing, "会员" included (it once overwrote 零售价).
        EXPECT_EQ(EditGoodsPrices(c.rule, {}), c.message);
        EXPECT_DOUBLE_EQ(value(recId, "Price_detail").toDouble(), 0);
        EXPECT_DOUBLE_EQ(value(recId, "Price_member").toDouble(), 9);
    }
}

TEST_F(GoodsBatchTest, SuffixesArePaddedWithZeros)
{
    // The digits are a minimum width, so a longer counter is never cut: 12 with one digit stays
    // 12. Zeros go in front of the counter's whole text, sign included, which turns -5 with three
    // digits into 0-5. A width of zero or less adds nothing.
    const struct
    {
        qint64 counter;
        int digits;
        const char *number;
    } cases[] = {
        {8, 4, "A0008"}, {12, 1, "A12"},  {100, 2, "A100"},
        {0, 0, "A0"},    {-5, 3, "A0-5"}, {7, -2, "A7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SuffixedNumber("A", c.counter, c.digits), c.number) << c.counter;

    // The digits are checked before the start value, so abc with x reports the digits. Up to 100
    // digits are allowed, blanks around the digits and a negative start are accepted, and a start
    // beyond the 32-bit range is refused.
    const struct
    {
        const char *digits;
        const char *start;
        QString message;
    } rules[] = {
        {"4", "8", ""},
        {" 3", "-1", ""},
        {"", "1", InvalidDigitsMessage},
        {"2.5", "1", InvalidDigitsMessage},
        {"abc", "x", InvalidDigitsMessage},
        {"101", "1", InvalidDigitsMessage},
        {"100", "1", ""},
        {"3", "", InvalidStartMessage},
        {"3", "1.0", InvalidStartMessage},
        {"3", "99999999999", InvalidStartMessage},
    };
    for (const auto &r : rules)
        EXPECT_EQ(CheckGoodsNumberRule({"P", r.digits, r.start, BatchAllGoods}), r.message)
            << r.digits << " " << r.start;
}

TEST_F(GoodsBatchTest, NumbersRunOnFromTheStartValue)
{
    rows::goods("X1").add();
    rows::goods("X2").add();
    rows::goods("X3").add();
    // The numbers are given out in RecID order. From 98 with two digits the third goods reaches
    // G100, so the number simply grows longer.
    EXPECT_EQ(CreateGoodsNumbers({"G", "2", "98", BatchAllGoods}, {}), "");
    // The name shows which goods received which number, since the builder names a goods after its
    // first number: X1 is called X1名.
    EXPECT_EQ(column("Name"), QStringList({"G98=X1名", "G99=X2名", "G100=X3名"}));

    // Goods that keep their number still use up their counter value.
    Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    rows::goods("X9").add();
    rows::goods("").name("b").add();
    rows::goods("").name("c").set("GoodsNO", QVariant()).add();
    // X9 keeps its number but uses up 1, so the next two goods get 002 and 003. An empty number
    // and a missing one are both filled.
    EXPECT_EQ(CreateGoodsNumbers({"P", "3", "1", BatchEmptyOnly}, {}), "");
    EXPECT_EQ(column("Name"), QStringList({"X9=X9名", "P002=b", "P003=c"}));

    // Not confirmed: nothing happens.
    EXPECT_EQ(CreateGoodsNumbers({"Q", "3", "1", BatchNotConfirmed}, {}), "");
    // An unconfirmed run returns the same empty text as a successful one, so only the unchanged
    // numbers show that it did nothing.
    EXPECT_EQ(column("Name"), QStringList({"X9=X9名", "P002=b", "P003=c"}));
}

TEST_F(GoodsBatchTest, NumbersHeldElsewhereRefuseTheWholeRun)
{
    // With two goods to number, the run wants G98 and G99. In the first case g99 outside the
    // filter blocks G99 even though the case differs, and in the second a bundle holds it. In the
    // third the skipped goods sits between the two and uses up 99, so the last goods would need
    // G100, which the skipped one already has.
    const struct
    {
        const char *name;
        std::function<void()> holder;
        BoundSql filter;
        int applyMode;
        QString message;
    } cases[] = {
        {"goods outside the filter", [] { rows::goods("g99").className("鞋").add(); },
         GoodsClassFilter("服装"), BatchAllGoods, "编号“G99”已被其他货品使用，没有做任何修改！"},
        {"bundle", [] { rows::bundle("G99").add(); }, GoodsClassFilter("服装"), BatchAllGoods,
         "编号“G99”已被组合装货品使用，没有做任何修改！"},
        {"goods skipped by the run", [] { rows::goods("G100").className("服装").add(); },
         GoodsClassFilter("服装"), BatchEmptyOnly, "编号“G100”已被其他货品使用，没有做任何修改！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Db::Transaction undo(MainConnStr);
        // The holder is added between the two goods without a number, which gives it the middle
        // RecID and so the middle counter value when it belongs to the run.
        rows::goods("").name("a").className("服装").add();
        c.holder();
        rows::goods("").name("b").className("服装").add();
        // An order line with an empty number, which must not be pulled along by goods that have no
        // number.
        Db::insertRow(MainConnStr, "zt_TradeGoods", {{"GoodsNO", ""}});
        const QStringList before = column("Name");
        EXPECT_EQ(CreateGoodsNumbers({"G", "2", "98", c.applyMode}, c.filter), c.message);
        // G98 was free, yet the first goods must not have received it: the run is refused as a
        // whole, not from the collision onwards.
        EXPECT_EQ(column("Name"), before);
        EXPECT_EQ(rowsNumbered("zt_TradeGoods", ""), 1);
    }

    // A goods of the run may keep or take over a number of the run itself.
    rows::goods("G98").className("服装").add();
    rows::goods("G100").className("服装").add();
    rows::goods("G99").className("服装").add();
    // The first goods keeps G98, and the other two trade places: G100 becomes G99 and G99 becomes
    // G100. Neither counts as a collision, because both holders are renumbered in the same run.
    EXPECT_EQ(CreateGoodsNumbers({"G", "2", "98", BatchAllGoods}, GoodsClassFilter("服装")), "");
    EXPECT_EQ(column("Name"), QStringList({"G98=G98名", "G99=G100名", "G100=G99名"}));
}

TEST_F(GoodsBatchTest, RenumberingCarriesReferencesAlong)
{
    rows::goods("X1").add();
    rows::goods("").name("new").add();
    // Every dependent table gets a line for the renumbered goods and two that must stay. X10 is
    // there because it begins with X1, so anything looser than a match of the whole number would
    // be noticed.
    for (const QString &table : GoodsNumberTables())
        for (const char *goodsNo : {"X1", "X10", "Y1"})
            Db::insertRow(MainConnStr, table, {{"GoodsNO", goodsNo}});
    Db::insertRow(MainConnStr, "zt_StockCheck_Detail", {{"GoodsNO", "X1"}});

    EXPECT_EQ(CreateGoodsNumbers({"P", "3", "1", BatchAllGoods}, {}), "");
    EXPECT_EQ(column("Name"), QStringList({"P001=X1名", "P002=new"}));
    for (const QString &table : GoodsNumberTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowsNumbered(table, "P001"), 1);
        EXPECT_EQ(rowsNumbered(table, "X1"), 0);
        EXPECT_EQ(rowsNumbered(table, "X10"), 1);
        EXPECT_EQ(rowsNumbered(table, "Y1"), 1);
        // The goods that had no number takes no references with it.
        EXPECT_EQ(rowsNumbered(table, "P002"), 0);
    }
    // Stock counts keep the number they were counted under.
    EXPECT_EQ(rowsNumbered("zt_StockCheck_Detail", "X1"), 1);
}

TEST_F(GoodsBatchTest, NumbersPassedOnAmongTheRunKeepTheirReferencesApart)
{
    // The new numbers overlap the old ones. In the shift up, A1 becomes A2 while A2 becomes A3;
    // changing the lines one goods after another could merge the lines of A1 with those of A2 and
    // move them on together.
    const struct
    {
        const char *name;
        QStringList numbers; // old numbers in RecID order
        const char *start;
        QStringList renumbered;
    } cases[] = {
        {"shift up", {"A1", "A2"}, "2", {"A2", "A3"}},
        {"shift down", {"A1", "A2"}, "0", {"A0", "A1"}},
        {"swap", {"A2", "A1"}, "1", {"A1", "A2"}},
        {"case only", {"a1", "a2"}, "1", {"A1", "A2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Db::Transaction undo(MainConnStr);
        // Each goods has as many order lines as its place in the list.
        for (int i = 0; i < c.numbers.size(); ++i) {
            // The first goods gets one order line and the second gets two, so the number of lines
            // tells whose they are after the run.
            rows::goods(c.numbers.at(i)).add();
            for (int line = 0; line <= i; ++line)
                rows::line(c.numbers.at(i), 1).addTo("JY" + QString::number(i));
        }
        EXPECT_EQ(CreateGoodsNumbers({"A", "1", c.start, BatchAllGoods}, {}), "");
        // The goods at place i must still own i + 1 lines under its new number. Mixed-up
        // references would show as 2 and 1, or as 3 and 0.
        for (int i = 0; i < c.renumbered.size(); ++i) {
            EXPECT_EQ(rowsNumbered("zt_TradeGoods", c.renumbered.at(i)), i + 1)
                << c.renumbered.at(i).toStdString();
        }
        EXPECT_EQ(rows::keysFound("zt_Goods", "GoodsNO", {}), c.renumbered);
        // No order line may be left behind under an interim number containing renumber.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods WHERE GoodsNO "
                                          "LIKE '%renumber%'")
                      .toInt(),
                  0);
    }
}

TEST_F(GoodsBatchTest, RefusedRowLeavesTheCatalogueAsItWas)
{
    rows::goods("X1").cost(1).add();
    rows::goods("X2").cost(2).add();
    rows::goods("X3").cost(3).add();
    for (const char *goodsNo : {"X1", "X2", "X3"})
        rows::line(goodsNo, 1).addTo("JY1");
    // The database refuses the last goods.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE UPDATE ON zt_Goods WHEN OLD.GoodsNO = "
                          "'X3' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList prices = column("Price_detail");

    // A refusal by the database arrives as an exception, unlike a rule that fails its check, which
    // comes back as a message.
    EXPECT_THROW(CreateGoodsNumbers({"P", "1", "1", BatchAllGoods}, {}), Db::SqlError);
    EXPECT_THROW(EditGoodsPrices(priceRule("零售价", "进货价", "*", "2"), {}), Db::SqlError);
    EXPECT_THROW(CopyGoodsNumbersToBarcodes({}), Db::SqlError);
    EXPECT_EQ(column("Price_detail"), prices);
    EXPECT_EQ(column("barCode"), QStringList({"X1=", "X2=", "X3="}));
    // The order lines must be back under, or still under, their old numbers; otherwise they would
    // point to goods that do not exist.
    for (const char *goodsNo : {"X1", "X2", "X3"})
        EXPECT_EQ(rowsNumbered("zt_TradeGoods", goodsNo), 1);
}

TEST_F(GoodsBatchTest, BarcodesAreNumberedOrCopied)
{
    rows::goods("G1").barcode("123").add();
    rows::goods("G2").add();
    rows::goods("G3").barcode("").add();
    rows::goods("").name("none").barcode("old").add();
    // G1 keeps its barcode but uses up 1, so G2 gets 69 followed by 00002. The goods without a
    // number keeps its barcode old, since only the barcode decides whether it is skipped.
    EXPECT_EQ(CreateGoodsBarcodes({"69", "5", "1", BatchEmptyOnly}, {}), "");
    EXPECT_EQ(column("barCode"), QStringList({"G1=123", "G2=6900002", "G3=6900003", "=old"}));

    // Every goods, and an existing barcode is no obstacle.
    EXPECT_EQ(CreateGoodsBarcodes({"69", "5", "2", BatchAllGoods}, {}), "");
    // G1 now takes 6900002, which G2 held before the run. Where a goods number could be refused as
    // being in use, a barcode is written all the same.
    EXPECT_EQ(column("barCode"),
              QStringList({"G1=6900002", "G2=6900003", "G3=6900004", "=6900005"}));
    EXPECT_EQ(CreateGoodsBarcodes({"69", "x", "2", BatchAllGoods}, {}), InvalidDigitsMessage);

    // Copying overwrites existing barcodes as well, and the goods without a number ends up with an
    // empty barcode.
    CopyGoodsNumbersToBarcodes({});
    EXPECT_EQ(column("barCode"), QStringList({"G1=G1", "G2=G2", "G3=G3", "="}));
}

TEST_F(GoodsBatchTest, NamesAreDecoratedOrCleaned)
{
    // The last value of the rule selects the action: 1 puts the first two texts around the name, 2
    // removes the third text, and 0 changes nothing. Removal goes on until the text no longer
    // occurs: aabb without ab gives ab, which is removed in turn and leaves an empty name. An
    // empty text to remove leaves the name as it is.
    const struct
    {
        const char *name;
        GoodsNameRule rule;
        const char *result;
    } cases[] = {
        {"新新款款", {"", "", "新款", 2}, ""},
        {"aabb", {"", "", "ab", 2}, ""},
        {"新款T恤新款", {"", "", "新款", 2}, "T恤"},
        {"T恤", {"", "", "", 2}, "T恤"},
        {"T恤", {"【", "】 ", "T", 1}, "【T恤】 "},
        {"T恤", {"【", "】", "T", 0}, "T恤"},
        {"", {"a", "b", "", 1}, "ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Db::Transaction undo(MainConnStr);
        const qint64 recId = rows::goods("G1").name(c.name).add();
        EditGoodsNames(c.rule, {});
        EXPECT_EQ(value(recId, "Name").toString(), c.result);
    }
}

TEST_F(GoodsBatchTest, TradeNamesFillTheChosenColumn)
{
    rows::goods("G1").name("衬衫").set("Trade_name", "有").add();
    // Has a blank inside its name and two trade names already filled, so it shows both that filled
    // columns are skipped and that the blank survives.
    rows::goods("G2").name("裤 子").set("Trade_name2", "旧二").set("Trade_name3", "旧三").add();
    rows::goods("G3").name("帽").set("Trade_name3", "").add();

    // G1 never had this trade name and G3 has an empty one; both count as empty and are filled.
    // The blanks in the prefix and suffix are kept as typed.
    EXPECT_EQ(CreateTradeNames({"新 ", " 款", "Trade_name3", BatchEmptyOnly}, {}), "");
    EXPECT_EQ(column("Trade_name3"), QStringList({"G1=新 衬衫 款", "G2=旧三", "G3=新 帽 款"}));
    EXPECT_EQ(CreateTradeNames({"", "", "Trade_name2", BatchEmptyOnly}, {}), "");
    EXPECT_EQ(column("Trade_name2"), QStringList({"G1=衬衫", "G2=旧二", "G3=帽"}));
    // The runs so far were aimed at the other two columns, so this one must still hold only what
    // G1 was given.
    EXPECT_EQ(column("Trade_name"), QStringList({"G1=有", "G2=", "G3="}));
    EXPECT_EQ(CreateTradeNames({"A", "", "Trade_name", BatchAllGoods}, {}), "");
    EXPECT_EQ(column("Trade_name"), QStringList({"G1=A衬衫", "G2=A裤 子", "G3=A帽"}));

    // Name is a real column of the table but not a trade name. It has to be refused, or the run
    // would overwrite the goods names themselves.
    EXPECT_EQ(CreateTradeNames({"", "", "Name", BatchAllGoods}, {}), NoTradeNameChosenMessage);
    EXPECT_EQ(CreateTradeNames({"", "", "", BatchAllGoods}, {}), NoTradeNameChosenMessage);
    EXPECT_EQ(column("Name"), QStringList({"G1=衬衫", "G2=裤 子", "G3=帽"}));
}

TEST_F(GoodsBatchTest, SharedBarcodesAreMarked)
{
    // A and C share a barcode, and E and F share one that differs only in case. B, D and G carry
    // marks from before that no longer apply and must be cleared.
    rows::goods("A").barcode("6901234").add();
    rows::goods("B").barcode("111").marked().add();
    rows::goods("C").barcode("6901234").add();
    rows::goods("D").marked().add();
    rows::goods("E").barcode("ab1").add();
    rows::goods("F").barcode("AB1").add();
    rows::goods("G").barcode("").marked().add();

    int total = -1;
    int steps = 0;
    // The first callback receives the number of steps to expect and the second is called once per
    // step, which is what a progress display needs. The starting value -1 shows whether the total
    // was reported at all.
    EXPECT_TRUE(MarkDuplicateBarcodes({[&](int rows) { total = rows; }, [&] { ++steps; }}));
    EXPECT_EQ(column("flag"), QStringList({"A=1", "B=0", "C=1", "D=0", "E=1", "F=1", "G=0"}));
    // Four goods are marked but only two steps are announced, so the total is not the number of
    // marked goods.
    EXPECT_EQ(total, 2);
    EXPECT_EQ(steps, 2);

    // The caller chooses the columns, and the values belonging to the SQL text must be passed
    // along with it.
    const BoundSql page = DuplicateBarcodePageSql("GoodsNO, barCode");
    QStringList listed;
    for (const QSqlRecord &row : Db::select(MainConnStr, page.sql, page.values))
        listed << row.value(0).toString() + "=" + row.value(1).toString();
    EXPECT_EQ(listed, QStringList({"A=6901234", "C=6901234", "E=ab1", "F=AB1"}));

    // Without any barcode every mark is cleared all the same.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET barCode = '', flag = 1");
    // Leaves some barcodes empty and others missing. Neither kind may count as a barcode shared by
    // several goods.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET barCode = NULL WHERE GoodsNO IN ('A', 'B')");
    EXPECT_FALSE(MarkDuplicateBarcodes());
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(flag) FROM zt_Goods").toInt(), 0);
}

TEST_F(GoodsBatchTest, ReorderLevelsSumCompletedSalesOfTheLastDays)
{
    // The clock stands at 2012-03-19 10:00.
    rows::goods("G1").set("Stocks_warning", 1).add();
    // Starts with a level of 9 but has no sales at all. It must drop to 0, so a run replaces old
    // levels even where nothing was sold.
    rows::goods("G2").set("Stocks_warning", 9).add();
    rows::goods("G3").add();
    rows::order("T1")
        .stage("交易完成")
        .tradeTime("2012-03-19 09:00:00")
        .line(rows::line("G1", 12))
        .add();
    // The last second of 13 March lies inside a period of 7 days, while T3 at the start of 12
    // March lies just outside it and is reached only with 8 days.
    rows::order("T2")
        .stage("交易完成")
        .tradeTime("2012-03-13 23:59:59")
        .line(rows::line("G1", 8))
        .add();
    rows::order("T3")
        .stage("交易完成")
        .tradeTime("2012-03-12 00:00:00")
        .line(rows::line("G1", 5))
        .add();
    // Recent enough for every positive period, but not completed, so its count of 3 must never
    // appear in a level.
    rows::order("T4")
        .stage("等待发货")
        .tradeTime("2012-03-19 08:00:00")
        .line(rows::line("G1", 3))
        .add();
    // Two lines for the same goods in one order add up to 2 + 1 = 3. The time is a bare date,
    // which must be recognised as well.
    rows::order("T5")
        .stage("交易完成")
        .tradeTime("2012-03-18")
        .line(rows::line("G3", 2))
        .line(rows::line("G3", 1))
        .add();

    // For G1, 7 days give 12 + 8 = 20, one day only the 12 of T1, and 8 days add the 5 of T3 to
    // make 25. A negative period covers no sales and sets every level to 0.
    const struct
    {
        int days;
        QStringList levels;
    } cases[] = {
        {7, {"G1=20", "G2=0", "G3=3"}},
        {1, {"G1=12", "G2=0", "G3=0"}},
        {8, {"G1=25", "G2=0", "G3=3"}},
        {-3, {"G1=0", "G2=0", "G3=0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        CreateStockWarnings(c.days);
        EXPECT_EQ(column("Stocks_warning"), c.levels);
    }

    // An empty text and 0 share one message, while a text that is not a whole number gets another.
    // A negative number passes the check; the run above shows what it leads to.
    const struct
    {
        const char *text;
        QString message;
    } checks[] = {
        {"", "采购周期不能为空，也不能为零！"},
        {"0", "采购周期不能为空，也不能为零！"},
        {"x", "采购周期有误！"},
        {"1.5", "采购周期有误！"},
        {"7", ""},
        {"-3", ""},
        {"00", ""},
    };
    for (const auto &c : checks)
        EXPECT_EQ(CheckReorderDays(c.text), c.message) << c.text;
}

} // namespace

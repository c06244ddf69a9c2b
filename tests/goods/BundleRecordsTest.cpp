/*
 * Drives the functions that search, save, rename and delete bundles and their components, seeding
 * tables through the rows builders and reading them back after each call. A bundle is reached in
 * three ways: by RecID for its own row, by its text ID for its components and by its number in
 * order lines. The tests therefore check that a change made through one of these keeps the others
 * in step. Refused and failed saves are checked for what they leave unwritten as well as for their
 * result.
 */
#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "goods/BundleRecords.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the folder member is set up before a
// test body starts and torn down after it, and no test relies on rows left by another.
class BundleRecordsTest : public ::testing::Test
{
protected:
    // Gives 0 when no bundle has the number, because an empty QVariant converts to 0; a mistyped
    // number therefore surfaces as a wrong RecID and not as an error here.
    static qint64 recIdOf(const QString &goodsNo)
    {
        return rows::bundleValue(goodsNo, "RecID").toLongLong();
    }

    // Fills only the number and the name. The other boxes keep their initial state, and the tests
    // of empty money boxes build on that.
    static BundleEntry entry(const QString &goodsNo, const QString &name = "套装")
    {
        BundleEntry e;
        e.GoodsNO = goodsNo;
        e.Name = name;
        return e;
    }

    // The name is built from the number, so even component("") has the non-empty name "名" and a
    // check for an empty number is not masked by one for an empty name. Count is text, as typed
    // into a box, which lets a test pass something that is no number.
    static ComponentEntry component(const QString &goodsNo, const QString &spec = QString(),
                                    const QString &count = "1")
    {
        ComponentEntry c;
        c.GoodsNO = goodsNo;
        c.Name = goodsNo + "名";
        c.Spec = spec;
        c.Count = count;
        return c;
    }

    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well
    // as the matches.
    static QStringList numbersOf(const Db::Rows &found)
    {
        QStringList numbers;
        for (const QSqlRecord &row : found)
            numbers.append(row.value("GoodsNO").toString());
        return numbers;
    }

    TestProgramFolder folder;
};

// The bundle's stock is its scarcest component's stock on hand per bundle, kept fractional.
TEST_F(BundleRecordsTest, RefreshTakesTheSmallestComponentRatio)
{
    struct Case
    {
        const char *what;
        QList<QPair<double, double>> parts; // stock on hand, count per bundle
        double expected;
        bool unknownPart = false;
    };
    // Each expected value is the minimum of stock / count over the parts: 9/4 = 2.25 and 4/1 = 4
    // give 2.25. A part with count 0 enters as ratio 0, so it beats 2.25 but loses to -4/2 = -2.
    // In the last case both ratios, 10000001 and 10000002, are too high to count, which leaves 0
    // as if there were no component.
    const Case cases[] = {
        {"two components", {{9, 4}, {4, 1}}, 2.25},
        {"another pair", {{5, 2}, {7, 1}}, 2.5},
        {"a third is cut at four decimals", {{10, 3}}, 3.3333},
        {"negative stock", {{-3, 2}}, -1.5},
        {"count 0", {{9, 4}, {8, 0}}, 0},
        {"count 0 loses to a negative ratio", {{-4, 2}, {8, 0}}, -2},
        {"unknown goods", {{9, 4}}, 0, true},
        {"no component", {}, 0},
        {"ratios that high stand for none", {{10000001, 1}, {20000004, 2}}, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString bundleNo = QString("K%1").arg(++n);
        // The bundle starts with stock 99, which no case expects, so an expected 0 proves that the
        // refresh wrote the value.
        auto bundle = rows::bundle(bundleNo).stock(99);
        int part = 0;
        for (const auto &[stock, count] : c.parts) {
            // Goods numbers carry the bundle number, as in K2-G1, so the stock set for one case
            // cannot leak into the next.
            const QString goodsNo = QString("%1-G%2").arg(bundleNo).arg(++part);
            rows::goods(goodsNo).stock(stock).add();
            bundle.part(goodsNo, count);
        }
        // This part names goods that have no row. It pulls the result to 0 even though the known
        // part alone would give 2.25.
        if (c.unknownPart)
            bundle.part("无此货品", 1);
        bundle.add();
        RefreshBundleStock({recIdOf(bundleNo)});
        EXPECT_DOUBLE_EQ(rows::bundleValue(bundleNo, "Stock").toDouble(), c.expected) << c.what;
    }
}

// The refresh touches the bundles it is given and never the reservations: orders written as
// component lines reserve the bundle without any bundle line to count.
TEST_F(BundleRecordsTest, RefreshChangesOnlyTheGivenBundlesStockAndKeepsOrderCounts)
{
    // K1 becomes 6/2 = 3. K2 shares G1 and would become 6/1 = 6 if it were refreshed too, so its 7
    // shows that it was left alone. K1's order line has quantity 5 while its OrderCount is 2, so a
    // recount would show as well.
    rows::goods("G1").stock(6).add();
    rows::bundle("K1").orderCount(2).part("G1", 2).add();
    rows::bundle("K2").stock(7).orderCount(1).part("G1", 1).add();
    rows::order("JY1").line(rows::line("K1", 5).bundle()).add();

    RefreshBundleStock({recIdOf("K1")});
    EXPECT_DOUBLE_EQ(rows::bundleValue("K1", "Stock").toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows::bundleValue("K1", "OrderCount").toDouble(), 2);
    EXPECT_DOUBLE_EQ(rows::bundleValue("K2", "Stock").toDouble(), 7);
    EXPECT_DOUBLE_EQ(rows::bundleValue("K2", "OrderCount").toDouble(), 1);
}

// The first bundle holds a different text in each column, so a hit tells which column was
// searched, and a miss shows that a mode keeps to its own.
TEST_F(BundleRecordsTest, SearchFindsTheTextInTheModesColumns)
{
    rows::bundle("TZ-01")
        .name("春季套装")
        .set("py", "CJTZ")
        .unit("套")
        .spec("大")
        .set("TradeName", "春季新款")
        .set("Trade_name3", "限时特价")
        .set("Remark", "热卖")
        .add();
    rows::bundle("TZ-02").name("冬季礼盒").set("py", "DJLH").unit("盒").spec("50%装").add();
    // The apostrophe would end a quoted SQL literal early if the search text were pasted in
    // unescaped.
    rows::bundle("TZ-03").name("O'Neil 组合").set("py", "O'Neil ZH").add();

    struct Case
    {
        // A plain int, because the table also passes -1, the value for no chosen mode.
        int mode;
        QString text;
        QStringList expected;
    };
    // As a LIKE pattern "5_%" would match "50%装", with _ standing for the 0, so the empty result
    // proves the escaping. BundleShowAll ignores the text: "任何" occurs in no bundle and still all
    // three come back.
    const Case cases[] = {
        {BundleFuzzy, "CJ", {"TZ-01"}},   // pinyin code
        {BundleFuzzy, "限时", {"TZ-01"}}, // third trade name
        {BundleFuzzy, "TZ", {"TZ-01", "TZ-02", "TZ-03"}},
        {BundleByNumber, "02", {"TZ-02"}},
        {BundleByName, "礼盒", {"TZ-02"}},
        {BundleByName, "CJ", {}}, // the pinyin code is only for the fuzzy search
        {BundleByTradeName, "新款", {"TZ-01"}},
        {BundleByUnit, "盒", {"TZ-02"}},
        {BundleBySpec, "50%", {"TZ-02"}},
        {BundleBySpec, "5_%", {}}, // % and _ are plain characters
        {BundleByRemark, "热", {"TZ-01"}},
        {BundleByName, "O'Neil", {"TZ-03"}},
        {BundleShowAll, "任何", {"TZ-01", "TZ-02", "TZ-03"}},
        {-1, "冬季", {"TZ-02"}}, // no mode chosen: fuzzy
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbersOf(LoadBundles(BundleSearchCondition(c.mode, c.text))), c.expected)
            << c.mode << " " << c.text.toStdString();
}

// K3 has no unit and K4 has an empty name, so each is missing from one column's values while its
// number is still suggested.
TEST_F(BundleRecordsTest, SuggestionsComeFromTheModesColumnOrTheUnitList)
{
    rows::bundle("K1").name("甲").unit("套").add();
    rows::bundle("K2").name("乙").unit("套").add();
    rows::bundle("K3").name("甲").without("Unit").add();
    rows::bundle("K4").set("Name", "").add();
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "件"}, {"Hot", 2}});
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "箱"}, {"Hot", 1}});

    // Numbers come in descending order. The names below are sorted by their own text too: going by
    // bundle from K4 down would give 甲, 乙, 甲.
    EXPECT_EQ(BundleSearchSuggestions(BundleByNumber), QStringList({"K4", "K3", "K2", "K1"}));
    // Repeats stay, empty values go.
    EXPECT_EQ(BundleSearchSuggestions(BundleByName), QStringList({"甲", "甲", "乙"}));
    // The bundles' own unit 套 is absent, so these suggestions are read from zt_Unit. UnitListNames
    // reads the same two rows but returns them the other way round.
    EXPECT_EQ(BundleSearchSuggestions(BundleByUnit), QStringList({"箱", "件"}));
    EXPECT_TRUE(BundleSearchSuggestions(BundleFuzzy).isEmpty());
    EXPECT_EQ(UnitListNames(), QStringList({"件", "箱"}));
}

TEST_F(BundleRecordsTest, NewBundleNumberMustBeFreeAmongGoodsAndBundles)
{
    rows::goods("G1").add();
    rows::bundle("K1").add();
    using Status = BundleSaveResult::Status;
    struct Case
    {
        QString number;
        Status expected;
    };
    // The cases share one database, and a number saved by one is taken for those after it. G1 is
    // occupied by goods and K1 by a bundle, so both tables have to be consulted.
    const Case cases[] = {
        {"", Status::EmptyNumber},       {"G1", Status::DuplicateNumber},
        {"g1", Status::DuplicateNumber}, // numbers compare without regard to case
        {"K1", Status::DuplicateNumber}, {"   ", Status::Saved}, // blanks are a number
        {"K2", Status::Saved},
    };
    for (const Case &c : cases) {
        // Counting before and after catches a refusal that still inserted a row, which the status
        // alone would hide.
        const qint64 before = rows::countRows("zt_GoodsFit");
        // An empty opened number together with RecID 0 means a new bundle; an edit passes the
        // number it was opened with and the row's RecID.
        const BundleSaveResult result = SaveBundle(entry(c.number), "NEW-" + c.number, {}, 0);
        EXPECT_EQ(result.status, c.expected) << c.number.toStdString();
        EXPECT_EQ(rows::countRows("zt_GoodsFit"), before + (c.expected == Status::Saved ? 1 : 0))
            << c.number.toStdString();
    }
    EXPECT_EQ(rows::bundleValue("K2", "ID").toString(), "NEW-K2");
}

TEST_F(BundleRecordsTest, SaveJoinsTheNameAndStoresItsPinyinAndTheBoxes)
{
    // The space in the name is dropped on saving, and the pinyin code is built without one as
    // well: "春季 套装" becomes "春季套装" with CJTZ.
    BundleEntry e = entry("K1", "春季 套装");
    e.Spec = "大号";
    e.Unit = "套";
    e.Price_detail = "59.9";
    // Five decimals go in and four are stored: 12.34567 is rounded to 12.3457.
    e.price2 = "12.34567";
    e.TradeName = "O'Neil 春装";
    e.Trade_name3 = "限时";
    e.Remark = "50%";
    const BundleSaveResult result = SaveBundle(e, "ID-1", {}, 0);
    // ASSERT rather than EXPECT, since everything below reads the row through result.recId.
    ASSERT_EQ(result.status, BundleSaveResult::Status::Saved);
    const QSqlRecord row = ReadBundleRow(result.recId);
    EXPECT_EQ(row.value("Name").toString(), "春季套装");
    EXPECT_EQ(row.value("py").toString(), "CJTZ");
    EXPECT_EQ(row.value("ID").toString(), "ID-1");
    EXPECT_EQ(row.value("TradeName").toString(), "O'Neil 春装");
    EXPECT_EQ(row.value("Remark").toString(), "50%");
    EXPECT_DOUBLE_EQ(row.value("Price_detail").toDouble(), 59.9);
    EXPECT_DOUBLE_EQ(row.value("price2").toDouble(), 12.3457);
    // A new bundle's empty money boxes take the column default, except the prices orders
    // replace by the retail price: those hold no value, so a member order costs 59.9, not 0.
    EXPECT_FALSE(row.value("nScore").isNull());
    EXPECT_DOUBLE_EQ(row.value("nScore").toDouble(), 0);
    for (const char *price : {"Price_wholesale", "Price_member", "price1", "price3"})
        EXPECT_TRUE(row.value(price).isNull()) << price;
    // Price_member is null here, so the member price falls back to Price_detail.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(true, "会员价", "K1"), 59.9);
    // An empty name is accepted.
    EXPECT_EQ(SaveBundle(entry("K2", ""), "ID-2", {}, 0).status, BundleSaveResult::Status::Saved);

    // Editing without changing the number passes; an emptied money box then holds no value.
    BundleEntry edited = BundleEntryFromRow(row);
    edited.Price_detail.clear();
    // K1 already exists, as this very bundle. Passing it as the opened number is what keeps the
    // save from being refused as a duplicate.
    EXPECT_EQ(SaveBundle(edited, "ID-1", "K1", result.recId).status,
              BundleSaveResult::Status::Saved);
    EXPECT_TRUE(rows::bundleValue("K1", "Price_detail").isNull());
}

// The editor shows every amount as its column holds it, so that saving the bundle and its
// component unchanged keeps them (fifteen digits of 123456789012.3457 would be another amount).
TEST_F(BundleRecordsTest, AmountsAreShownAndSavedAgainDigitForDigit)
{
    rows::goods("G1").add();
    // These amounts have 16 significant digits, about the limit of a double. Cut to fifteen, the
    // first would read 123456789012.346 and be saved back as a different price.
    rows::bundle("K1")
        .retailPrice(123456789012.3457)
        .memberPrice(-98618577451.1223)
        .part("G1", 1, 310228573556.6566)
        .add();
    const qint64 recId = recIdOf("K1");
    const BundleEntry e = BundleEntryFromRow(ReadBundleRow(recId));
    EXPECT_EQ(e.Price_detail, "123456789012.3457");
    EXPECT_EQ(e.Price_member, "-98618577451.1223");
    ASSERT_EQ(SaveBundle(e, rows::bundleValue("K1", "ID").toString(), "K1", recId).status,
              BundleSaveResult::Status::Saved);
    // Compared as text through MoneyFigure, so that a change in the fourth decimal shows.
    EXPECT_EQ(MoneyFigure::of(rows::bundleValue("K1", "Price_detail").toDouble()).text(),
              "123456789012.3457");
    EXPECT_EQ(MoneyFigure::of(rows::bundleValue("K1", "Price_member").toDouble()).text(),
              "-98618577451.1223");
    // The table holds just this one component, so no WHERE is needed. Dereferencing the result
    // relies on the row being there.
    const QSqlRecord part = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_GoodsFit_Detail");
    EXPECT_EQ(ComponentEntryFromRow(part).Price, "310228573556.6566");
}

// The entry also renames K1 to K9, so a save that wrote anything before meeting the bad amount
// would show up in the order line or as a bundle K9.
TEST_F(BundleRecordsTest, MoneyBoxWithoutANumberWritesNothing)
{
    rows::bundle("K1").add();
    rows::order("JY1").line(rows::line("K1", 1).bundle()).add();
    BundleEntry e = entry("K9");
    // "十" is the word for ten, not digits, so it cannot be converted, and the save throws instead
    // of returning a status.
    e.nScore = "十";
    EXPECT_THROW(SaveBundle(e, "K1-ID", "K1", recIdOf("K1")), std::runtime_error);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", "JY1", "GoodsNO").toString(), "K1");
    EXPECT_TRUE(rows::bundleValue("K9", "RecID").isNull());
}

TEST_F(BundleRecordsTest, RenameCarriesTheNumberIntoBundleLinesOnly)
{
    rows::goods("G1").add();
    rows::bundle("A").part("G1", 2).add();
    // Number A appears both on a bundle line and on a plain goods line of the same order; only the
    // bFitGoods flag tells them apart.
    rows::order("JY1").line(rows::line("A", 1).bundle()).line(rows::line("A", 3)).add();
    rows::order("JY2").line(rows::line("A", 2).bundle()).add();

    BundleEntry e = BundleEntryFromRow(ReadBundleRow(recIdOf("A")));
    e.GoodsNO = "B";
    ASSERT_EQ(SaveBundle(e, "A-ID", "A", recIdOf("A")).status, BundleSaveResult::Status::Saved);
    // Sorting by RecID gives the lines in the order they were added, which the indexes below
    // depend on.
    const Db::Rows lines = Db::select(
        MainConnStr, "SELECT TradeID, GoodsNO, bFitGoods FROM zt_TradeGoods ORDER BY RecID");
    // Stops the test before lines[0] to lines[2] could reach past the end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].value("GoodsNO").toString(), "B");
    EXPECT_EQ(lines[1].value("GoodsNO").toString(), "A"); // not a bundle line
    EXPECT_EQ(lines[2].value("GoodsNO").toString(), "B");
    // The components follow through the ID.
    EXPECT_EQ(LoadBundleComponents(rows::bundleValue("B", "ID").toString()).size(), 1);
}

// A refused or failed save renames no order line.
TEST_F(BundleRecordsTest, RenameIsUndoneWhenTheBundleIsNotSaved)
{
    rows::goods("G1").add();
    rows::bundle("A").add();
    rows::order("JY1").line(rows::line("A", 1).bundle()).add();
    const qint64 recId = recIdOf("A");
    // G1 belongs to goods, so this rename of A is refused by the number check.
    BundleEntry e = entry("G1");
    EXPECT_EQ(SaveBundle(e, "A-ID", "A", recId).status, BundleSaveResult::Status::DuplicateNumber);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", "JY1", "GoodsNO").toString(), "A");

    // The row went away meanwhile (the other program deleted it).
    Db::exec(MainConnStr, "DELETE FROM zt_GoodsFit WHERE RecID = ?", {recId});
    // B is free, so the number check passes this time and the failure comes from the missing
    // bundle row. The order line must still read A, which means that its rename is rolled back
    // with the save.
    e.GoodsNO = "B";
    EXPECT_THROW(SaveBundle(e, "A-ID", "A", recId), std::runtime_error);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", "JY1", "GoodsNO").toString(), "A");
    // The edit did not turn into an insert when its row was gone.
    EXPECT_EQ(rows::countRows("zt_GoodsFit"), 0);
}

TEST_F(BundleRecordsTest, ComponentChecksInOrder)
{
    // G1 has a spec and G2 has none, so both kinds of duplicate can be tried. G3 sits in another
    // bundle and must not count as one.
    rows::bundle("K1").part(rows::part("G1", 1).spec("红")).part("G2", 1).add();
    rows::bundle("K2").part(rows::part("G3", 1)).add();
    using Status = ComponentSaveResult::Status;
    struct Case
    {
        const char *what;
        ComponentEntry entry;
        ComponentMode mode;
        QString opened;
        Status expected;
    };
    ComponentEntry noName = component("G9");
    noName.Name.clear();
    ComponentEntry blankName = component("G9");
    blankName.Name = " ";
    // Adding compares number and spec together: G1 with 蓝 is accepted beside G1 with 红. An edit
    // that changes the number is refused on the number alone: G1 to G2 with 大 fails although the
    // existing G2 has no spec. The cases run in order, and the rows they save stay in the bundle.
    const Case cases[] = {
        {"empty number", component(""), ComponentMode::Add, {}, Status::EmptyNumber},
        {"blank number", component("  "), ComponentMode::Add, {}, Status::EmptyNumber},
        {"empty name", noName, ComponentMode::Add, {}, Status::EmptyName},
        {"same number and spec",
         component("G1", "红"),
         ComponentMode::Add,
         {},
         Status::DuplicateInBundle},
        {"spec-less twice", component("G2"), ComponentMode::Add, {}, Status::DuplicateInBundle},
        {"number of another bundle", component("G3"), ComponentMode::Add, {}, Status::Saved},
        {"same number, other spec", component("G1", "蓝"), ComponentMode::Add, {}, Status::Saved},
        {"blank name is a name", blankName, ComponentMode::Add, {}, Status::Saved},
        {"edit to another's number, other spec", component("G2", "大"), ComponentMode::Edit, "G1",
         Status::DuplicateInBundle},
        {"edit keeping the number", component("G1", "绿"), ComponentMode::Edit, "G1",
         Status::Saved},
    };
    for (const Case &c : cases) {
        // Edits work on an existing G1 row; RecID 0 goes with adding.
        const qint64 recId =
            c.mode == ComponentMode::Edit
                ? rows::valueOf("zt_GoodsFit_Detail", "GoodsNO", "G1", "RecID").toLongLong()
                : 0;
        const qint64 before = rows::countRows("zt_GoodsFit_Detail");
        EXPECT_EQ(SaveComponent(c.entry, c.mode, "K1-ID", c.opened, recId).status, c.expected)
            << c.what;
        // Only an accepted add raises the row count; an accepted edit changes its row in place.
        const bool added = c.mode == ComponentMode::Add && c.expected == Status::Saved;
        EXPECT_EQ(rows::countRows("zt_GoodsFit_Detail"), before + (added ? 1 : 0)) << c.what;
    }
}

// Saving a component sets bFit on the goods it names. The mark is only ever seen to be set here,
// never cleared.
TEST_F(BundleRecordsTest, ComponentSaveMarksTheGoodsAndKeepsItsBundle)
{
    rows::goods("G1").retailPrice(8).add();
    rows::goods("G2").add();
    rows::bundle("K1").part("G2", 1).add();
    ComponentEntry c = component("G1", "红", "0");
    c.Name = "上衣 红";
    c.Price = "8";
    const ComponentSaveResult added = SaveComponent(c, ComponentMode::Add, "K1-ID", {}, 0);
    ASSERT_EQ(added.status, ComponentSaveResult::Status::Saved);
    QSqlRecord row = ReadComponentRow(added.recId);
    EXPECT_EQ(row.value("ID").toString(), "K1-ID");
    // Unlike a bundle's name, a component's name keeps its space, and the pinyin code has one at
    // the same place.
    EXPECT_EQ(row.value("py").toString(), "SY H");
    EXPECT_DOUBLE_EQ(row.value("Count").toDouble(), 0); // not checked
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1);

    // Edit: the bundle stays whatever ID is passed; the goods left behind keeps its mark.
    c.GoodsNO = "G3";
    // G3 has no goods row, yet the edit is accepted: the number is not looked up among the goods.
    c.Price.clear();
    ASSERT_EQ(SaveComponent(c, ComponentMode::Edit, "其他", "G1", added.recId).status,
              ComponentSaveResult::Status::Saved);
    row = ReadComponentRow(added.recId);
    EXPECT_EQ(row.value("ID").toString(), "K1-ID");
    EXPECT_EQ(row.value("GoodsNO").toString(), "G3");
    EXPECT_TRUE(row.value("Price").isNull());
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1);

    // The entry still repeats the number and spec of the row just edited. That it throws and does
    // not report DuplicateInBundle shows that the count is converted before a duplicate is
    // reported.
    c.Count = "两个";
    EXPECT_THROW(SaveComponent(c, ComponentMode::Add, "K1-ID", {}, 0), std::runtime_error);
}

TEST_F(BundleRecordsTest, DeletingABundleTakesItsComponentsAndLeavesTheMarks)
{
    rows::goods("G1").add();
    rows::bundle("K1").part("G2", 2).add();
    // K2 is the control: its component must outlive the deletion of K1.
    rows::bundle("K2").part("G3", 1).add();
    rows::order("JY1").line(rows::line("K1", 1).bundle()).add();
    const qint64 saved = SaveComponent(component("G1"), ComponentMode::Add, "K1-ID", {}, 0).recId;
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1);
    DeleteComponent(saved);
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1);

    // G1 can be added again because its earlier component was deleted, so the bundle now has two
    // components to take along.
    SaveComponent(component("G1"), ComponentMode::Add, "K1-ID", {}, 0);
    // The RecID picks the bundle row and the text ID its components, so both must belong to the
    // same bundle.
    DeleteBundle(recIdOf("K1"), "K1-ID");
    EXPECT_TRUE(rows::bundleValue("K1", "RecID").isNull());
    EXPECT_TRUE(LoadBundleComponents("K1-ID").isEmpty());
    EXPECT_EQ(LoadBundleComponents("K2-ID").size(), 1);
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1);
    // The order line that names K1 stays, although its bundle no longer exists.
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 1);
}

} // namespace

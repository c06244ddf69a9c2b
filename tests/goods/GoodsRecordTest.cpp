/*
 * Checks how goods are saved, read back for the editor and looked up, against the tables of a real
 * database. A test seeds rows with the builders, fills a GoodsEntry with the texts of the editor's
 * boxes, hands it to SaveGoods and then reads the tables directly instead of relying on the result
 * alone. SaveGoods also takes the goods' old number and its record id: both empty appends a goods,
 * both filled edits that row and carries a changed number into the tables that refer to it. The
 * edit tests therefore load the entry by record id first and pass the number it had at that time.
 * Refused and failed saves must leave goods, recent values and references as they were.
 */
#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "goods/GoodsRecord.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

class GoodsSaveTest : public ::testing::Test
{
protected:
    // The least a test needs for a goods that saves: a number and a name, with the other boxes
    // left empty. A test then changes one box, so the outcome depends on that box alone.
    static GoodsEntry newEntry(const QString &goodsNo)
    {
        GoodsEntry e;
        e.GoodsNO = goodsNo;
        e.Name = "衬衫";
        return e;
    }

    // The recent values as "Type=Value" texts. Ordering by RecID makes a comparison check the
    // order in which they were stored as well as their content.
    static QStringList cacheRows()
    {
        QStringList texts;
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "SELECT \"Type\", \"Value\" FROM zt_cache ORDER BY RecID"))
            texts << row.value(0).toString() + "=" + row.value(1).toString();
        return texts;
    }

    // Counts the rows of a table that carry exactly this number. The binary collation keeps "A2"
    // and "a2" apart, which the test of a change in letter case depends on. A table name cannot be
    // bound as a parameter, so it is joined into the statement and must be a plain name from the
    // tests themselves.
    static int linesNumbered(const QString &table, const QString &goodsNo)
    {
        return Db::scalar(MainConnStr,
                          "SELECT count(*) FROM " + table + " WHERE GoodsNO = ? COLLATE BINARY",
                          {goodsNo})
            .toInt();
    }

    // A goods with an order line, stock-in and stock-out lines, a bundle component, a picture
    // and a stock log entry.
    static qint64 goodsWithReferences(const QString &goodsNo)
    {
        // Every key is built from the goods number, so the helper can run for several goods in one
        // test. For "A1" it gives barcode 690A1, order JY-A1, bills RK-A1 and CK-A1 and bundle
        // K-A1. Each table of referenceTables() gets exactly one row, and the tests count on that
        // 1.
        const qint64 recId = rows::goods(goodsNo).barcode("690" + goodsNo).stock(5).add();
        rows::order("JY-" + goodsNo).line(rows::line(goodsNo, 2)).add();
        rows::stockBill("RK-" + goodsNo).line(goodsNo, 3).add();
        rows::stockBill("CK-" + goodsNo, rows::StockBill::Out).line(goodsNo, 1).add();
        rows::bundle("K-" + goodsNo).part(goodsNo, 1).add();
        Db::insertRow(MainConnStr, "zt_Pic_Path", {{"GoodsNO", goodsNo}});
        Db::insertRow(MainConnStr, "zt_StockChgLog", {{"GoodsNO", goodsNo}});
        return recId;
    }

    // The tables that must follow a changed goods number. Keep the list in step with
    // goodsWithReferences(): a table named here without a row there would fail the counts.
    // zt_StockCheck_Detail is absent on purpose, because its lines keep their old number.
    static QStringList referenceTables()
    {
        return {"zt_TradeGoods",      "zt_StockIN_Detail", "zt_StockOut_Detail",
                "zt_GoodsFit_Detail", "zt_Pic_Path",       "zt_StockChgLog"};
    }

    TestProgramFolder folder;
};

TEST_F(GoodsSaveTest, NewGoodsIsAppendedFromTrimmedBoxes)
{
    // Blanks and a tab surround some of the texts to show what is trimmed. The trade names also
    // lose their inner blanks, so " 夏季 新款 T恤 " is stored as 夏季新款T恤. Among the prices are an empty
    // one, a 0 and a negative one, and all three are accepted.
    GoodsEntry e;
    e.Class = " 服装>>男装 ";
    e.GoodsNO = " G1\t";
    e.Status = "新品";
    e.Name = "夏季衬衫";
    e.Spec = "黑XL";
    e.Unit = "件";
    e.Price_cost = "30";
    e.Price_detail = "59.9";
    e.Price_wholesale = "";
    e.Price_member = "55.5";
    e.price1 = "0";
    e.price2 = "-2";
    e.Price_aver = "31.5";
    e.Stocks_warning = "";
    e.nScore = "3";
    e.nDedute = "1.5";
    e.Stock_Place = "A-01";
    e.producingArea = "杭州";
    e.weight = "250";
    e.barCode = "6901";
    e.KeepTime = "12个月";
    e.Provider = "甲厂";
    e.ProviderGoodsNO = "P-9";
    e.Trade_name = " 夏季 新款 T恤 ";
    e.Trade_name2 = "a b";
    e.Description = "纯棉";
    e.Remark = "备注 ";
    e.bOutSnd = true;

    // With no old number and no record id this is a new goods, and the result's recId is the key
    // of the appended row.
    const GoodsSaveResult result = SaveGoods(e, QString(), QString());
    ASSERT_TRUE(result.saved());
    EXPECT_TRUE(result.message.isEmpty());
    const QSqlRecord row = rows::record("zt_Goods", "RecID", result.recId);
    EXPECT_EQ(row.value("GoodsNO").toString(), "G1");
    EXPECT_EQ(row.value("Class").toString(), "服装>>男装");
    EXPECT_EQ(row.value("Name").toString(), "夏季衬衫");
    // The code takes the first pinyin letter of each character of the name: 夏, 季, 衬, 衫 give X, J,
    // C, S.
    EXPECT_EQ(row.value("pyCode").toString(), "XJCS");
    EXPECT_EQ(row.value("Trade_name").toString(), "夏季新款T恤");
    EXPECT_EQ(row.value("Trade_name2").toString(), "ab");
    EXPECT_EQ(row.value("Trade_name3").toString(), "");
    EXPECT_EQ(row.value("Price_cost").toDouble(), 30);
    EXPECT_EQ(row.value("Price_detail").toDouble(), 59.9);
    // An empty wholesale or custom price holds no value, so orders take the retail price.
    EXPECT_TRUE(row.value("Price_wholesale").isNull());
    EXPECT_TRUE(row.value("price3").isNull());
    EXPECT_EQ(GetGoodsPrice(false, "批发价", "G1"), 59.9);
    EXPECT_EQ(row.value("Price_member").toDouble(), 55.5);
    EXPECT_EQ(row.value("price2").toDouble(), -2);
    // A typed 0 stays 0.
    EXPECT_FALSE(row.value("price1").isNull());
    // A stored 0 ends the price lookup. Were it stored as null, the answer would be the retail
    // price 59.9, as for the wholesale price above.
    EXPECT_EQ(GetGoodsPrice(false, "自定价1", "G1"), 0);
    EXPECT_EQ(row.value("Price_aver").toDouble(), 31.5);
    // Other empty boxes are not stored as null the way prices are: the text becomes an empty text
    // and the warning level becomes 0. Null has to be tested separately, because a null value
    // would also convert to "" and 0.
    EXPECT_FALSE(row.value("StockCheck").isNull());
    EXPECT_EQ(row.value("StockCheck").toString(), "");
    EXPECT_FALSE(row.value("Stocks_warning").isNull());
    EXPECT_EQ(row.value("Stocks_warning").toInt(), 0);
    EXPECT_EQ(row.value("nDedute").toDouble(), 1.5);
    EXPECT_EQ(row.value("weight").toDouble(), 250);
    EXPECT_EQ(row.value("barCode").toString(), "6901");
    EXPECT_EQ(row.value("Remark").toString(), "备注");
    EXPECT_EQ(row.value("bOutSnd").toInt(), 1);
    // Only stock postings write these.
    EXPECT_EQ(row.value("Stock").toDouble(), 0);
    EXPECT_EQ(row.value("OrderCount").toDouble(), 0);
    // Class, producing area and keep time are remembered in this order, the class already trimmed.
    // Unit and provider were filled in too but leave no row here.
    EXPECT_EQ(cacheRows(),
              QStringList({"GoodsClass=服装>>男装", "MadeIN=杭州", "KeepTime=12个月"}));

    // What was saved reads back as the editor shows it.
    const std::optional<LoadedGoods> loaded = ReadGoodsForEdit(QString::number(result.recId));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->entry.Price_detail, "59.9");
    EXPECT_EQ(loaded->entry.Price_wholesale, "");
    EXPECT_EQ(loaded->entry.price1, "0");
    EXPECT_EQ(loaded->entry.StockCheck, "");
    EXPECT_EQ(loaded->entry.Trade_name, "夏季新款T恤");
    EXPECT_TRUE(loaded->entry.bOutSnd);
    // An unknown id and an empty one both answer with no value instead of throwing.
    EXPECT_FALSE(ReadGoodsForEdit("999").has_value());
    EXPECT_FALSE(ReadGoodsForEdit("").has_value());
    EXPECT_EQ(GoodsStockLine(5, 2.5), "库存：5，订购量：2.5");
}

TEST_F(GoodsSaveTest, RefusalsWriteNothing)
{
    // Two existing goods to collide with. The second has a quote in its number and its barcode, so
    // a lookup that pasted the text into its SQL would break instead of finding the duplicate.
    rows::goods("G1").barcode("6901").add();
    rows::goods("O'1").barcode("69'02").add();
    // The message for a bad custom price must use the name the user gave that price, so price2 is
    // reported as VIP价 while price1 and price3 keep their default names.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = 'VIP价' "
                          "WHERE DefineField = '自定价2'");
    using Status = GoodsSaveResult::Status;
    // Each case spoils one box of an entry that would otherwise save. "g1" collides with G1
    // because letter case is ignored, and " 6901" collides because the barcode is trimmed before
    // it is compared. "1e400" is beyond the range of a double; "9e20" is within it and is refused
    // all the same. The warning level takes whole numbers only, so 12.5 fails there although
    // prices accept fractions.
    const struct
    {
        // A pointer to the member lets one loop fill any box. Null means the goods number itself
        // is what gets refused.
        QString GoodsEntry::*box; // the box typed into, or none
        const char *text;
        const char *goodsNo;
        Status status;
        const char *message;
        // The column the result names, by which the caller can tell which box was at fault.
        const char *focus;
    } cases[] = {
        {nullptr, "", " \t ", Status::EmptyNumber, "编号不能为空！", "GoodsNO"},
        {nullptr, "", "g1", Status::DuplicateNumber, "编号不能重复！", "GoodsNO"},
        {nullptr, "", "O'1", Status::DuplicateNumber, "编号不能重复！", "GoodsNO"},
        {&GoodsEntry::barCode, " 6901", "G2", Status::DuplicateBarcode, "条码不能重复！",
         "barCode"},
        {&GoodsEntry::barCode, "69'02", "G2", Status::DuplicateBarcode, "条码不能重复！",
         "barCode"},
        {&GoodsEntry::Price_cost, "abc", "G2", Status::NotANumber, "进货价必须为数字！",
         "Price_cost"},
        {&GoodsEntry::Price_detail, "1元", "G2", Status::NotANumber, "零售价必须为数字！",
         "Price_detail"},
        {&GoodsEntry::Price_wholesale, "x", "G2", Status::NotANumber, "批发价必须为数字！",
         "Price_wholesale"},
        {&GoodsEntry::Price_member, "1,5", "G2", Status::NotANumber, "会员价必须为数字！",
         "Price_member"},
        {&GoodsEntry::price1, "a", "G2", Status::NotANumber, "自定价1必须为数字！", "price1"},
        {&GoodsEntry::price2, "a", "G2", Status::NotANumber, "VIP价必须为数字！", "price2"},
        {&GoodsEntry::price3, "1e400", "G2", Status::NotANumber, "自定价3必须为数字！", "price3"},
        {&GoodsEntry::Price_aver, "9e20", "G2", Status::NotANumber, "成本价必须为数字！",
         "Price_aver"},
        {&GoodsEntry::Stocks_warning, "12.5", "G2", Status::NotANumber, "警戒库存必须为整数！",
         "Stocks_warning"},
        {&GoodsEntry::Stocks_warning, "十", "G2", Status::NotANumber, "警戒库存必须为整数！",
         "Stocks_warning"},
        {&GoodsEntry::nScore, "x", "G2", Status::NotANumber, "积分必须为数字！", "nScore"},
        {&GoodsEntry::nDedute, "x", "G2", Status::NotANumber, "提成必须为数字！", "nDedute"},
        {&GoodsEntry::weight, "abc", "G2", Status::NotANumber, "重量必须为数字！", "weight"},
    };
    // The cases share the two seeded goods, which works only because a refusal writes nothing. One
    // wrong write would also upset the cases after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + c.goodsNo);
        GoodsEntry e = newEntry(QString::fromUtf8(c.goodsNo));
        // A saved class is remembered as a recent value, so filling it in makes the check for an
        // empty cache below mean something.
        e.Class = "服装";
        if (c.box)
            e.*c.box = QString::fromUtf8(c.text);
        const GoodsSaveResult result = SaveGoods(e, QString(), QString());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_EQ(result.column, QString::fromUtf8(c.focus));
        EXPECT_EQ(rows::countRows("zt_Goods"), 2);
        EXPECT_TRUE(cacheRows().isEmpty());
    }
}

TEST_F(GoodsSaveTest, EmptyBarcodesMayRepeatAndQuotesAreStoredAsTyped)
{
    rows::goods("G1").add();
    GoodsEntry second = newEntry("Tom's 1");
    second.Name = "Tom's";
    // Two blanks count as no barcode. This goods and the third one both end up without a barcode,
    // and neither is refused as a duplicate.
    second.barCode = "  ";
    ASSERT_TRUE(SaveGoods(second, QString(), QString()).saved());
    GoodsEntry third = newEntry("G3");
    ASSERT_TRUE(SaveGoods(third, QString(), QString()).saved());
    EXPECT_EQ(rows::goodsValue("Tom's 1", "Name").toString(), "Tom's");
    // Characters that are not Chinese, the quote included, pass into the code unchanged.
    EXPECT_EQ(rows::goodsValue("Tom's 1", "pyCode").toString(), "Tom's");
    // Numbers are compared without regard to letter case even when they hold a quote. The refusal
    // leaves the count at three.
    EXPECT_EQ(SaveGoods(newEntry("tom's 1"), QString(), QString()).status,
              GoodsSaveResult::Status::DuplicateNumber);
    EXPECT_EQ(rows::countRows("zt_Goods"), 3);
}

// The editor shows every price as the amount its column holds, so that saving the goods
// unchanged keeps them (fifteen digits of 123456789012.3457 would be another amount).
TEST_F(GoodsSaveTest, PricesAreShownAndSavedAgainDigitForDigit)
{
    const char *prices[] = {"Price_cost", "Price_detail", "Price_wholesale", "Price_member",
                            "price1",     "price2",       "price3",          "Price_aver"};
    // The amounts go straight into the columns, so the first conversion to text under test is the
    // one made by ReadGoodsForEdit. The figure has sixteen significant digits; with fifteen it
    // would read 123456789012.346.
    rows::Goods goods = rows::goods("A1");
    for (const char *price : prices)
        goods.set(price, 123456789012.3457);
    const qint64 recId = goods.add();
    const GoodsEntry e = ReadGoodsForEdit(QString::number(recId))->entry;
    for (const QString &shown : {e.Price_cost, e.Price_detail, e.Price_wholesale, e.Price_member,
                                 e.price1, e.price2, e.price3, e.Price_aver})
        EXPECT_EQ(shown, "123456789012.3457");
    ASSERT_TRUE(SaveGoods(e, "A1", QString::number(recId)).saved());
    // Reads the columns again after the unchanged save. Comparing through MoneyFigure checks all
    // digits as text, so a small drift in the stored number cannot hide behind rounding.
    for (const char *price : prices)
        EXPECT_EQ(MoneyFigure::of(rows::goodsValue("A1", price).toDouble()).text(),
                  "123456789012.3457")
            << price;
}

TEST_F(GoodsSaveTest, EditingWithItsOwnNumberRunsNoCascade)
{
    // The referencing rows are needed here: the triggers below fire per updated row, so on empty
    // tables a needless cascade would go unnoticed.
    const qint64 recId = goodsWithReferences("A1");
    // Any rewrite of a referencing table would fail.
    for (const QString &table : referenceTables())
        Db::exec(MainConnStr, "CREATE TRIGGER no_" + table + " BEFORE UPDATE ON " + table +
                                  " BEGIN SELECT RAISE(ABORT, 'cascade ran'); END");
    std::optional<LoadedGoods> loaded = ReadGoodsForEdit(QString::number(recId));
    ASSERT_TRUE(loaded.has_value());
    GoodsEntry e = loaded->entry;
    e.Name = "新名";
    // The entry still holds the number passed as the old one, so only the goods row may be
    // written.
    const GoodsSaveResult result = SaveGoods(e, "A1", QString::number(recId));
    ASSERT_TRUE(result.saved()) << result.message.toStdString();
    EXPECT_EQ(result.recId, recId);
    EXPECT_EQ(rows::countRows("zt_Goods"), 1);
    EXPECT_EQ(rows::goodsValue("A1", "Name").toString(), "新名");
    // The code follows the new name: 新名 gives XM.
    EXPECT_EQ(rows::goodsValue("A1", "pyCode").toString(), "XM");
    EXPECT_EQ(rows::goodsValue("A1", "barCode").toString(), "690A1"); // its own barcode passes
    // The stock set by the builder survives the edit.
    EXPECT_EQ(rows::goodsValue("A1", "Stock").toDouble(), 5);
}

TEST_F(GoodsSaveTest, NewNumberMovesEveryReferenceWithTheRow)
{
    const qint64 recId = goodsWithReferences("A1");
    // A second goods with the same kinds of references. It supplies the number and barcode to
    // collide with, and its rows show that the move touches only those of A1.
    goodsWithReferences("B1");
    Db::insertRow(MainConnStr, "zt_StockCheck_Detail", {{"GoodsNO", "A1"}});
    GoodsEntry e = ReadGoodsForEdit(QString::number(recId))->entry;
    e.GoodsNO = "A2";

    // Another goods' number and barcode are still refused.
    e.GoodsNO = "b1";
    // "b1" is taken by B1, as letter case does not count. The refused saves here leave the row
    // under A1, so A1 stays the right old number for the next attempt.
    EXPECT_EQ(SaveGoods(e, "A1", QString::number(recId)).status,
              GoodsSaveResult::Status::DuplicateNumber);
    e.GoodsNO = "A2";
    // The number is free again, so the barcode of B1 is now the only reason to refuse.
    e.barCode = "690B1";
    EXPECT_EQ(SaveGoods(e, "A1", QString::number(recId)).status,
              GoodsSaveResult::Status::DuplicateBarcode);
    e.barCode = "690A1";

    const GoodsSaveResult result = SaveGoods(e, "A1", QString::number(recId));
    ASSERT_TRUE(result.saved());
    // The record id is unchanged: the row was renamed in place, not deleted and appended anew.
    EXPECT_EQ(rows::goodsValue("A2", "RecID").toLongLong(), recId);
    for (const QString &table : referenceTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(linesNumbered(table, "A2"), 1);
        EXPECT_EQ(linesNumbered(table, "A1"), 0);
        EXPECT_EQ(linesNumbered(table, "B1"), 1);
    }
    // Stock count lines keep the number they were counted under.
    EXPECT_EQ(linesNumbered("zt_StockCheck_Detail", "A1"), 1);

    // A change of letter case alone is carried too.
    e.GoodsNO = "a2";
    // The old number is now A2, since the save above has renamed the row. Numbers count as equal
    // regardless of case when duplicates are sought, yet A2 to a2 must still be treated as a
    // change.
    ASSERT_TRUE(SaveGoods(e, "A2", QString::number(recId)).saved());
    EXPECT_EQ(linesNumbered("zt_TradeGoods", "a2"), 1);
}

TEST_F(GoodsSaveTest, FailingCascadeLeavesRowRecentValuesAndReferencesAsTheyWere)
{
    const qint64 recId = goodsWithReferences("A1");
    // The class typed below is already a recent value, so the failed save must neither lose this
    // row nor add a second one.
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "GoodsClass"}, {"Value", "鞋"}});
    // Aborting the update of one referencing table makes the whole save fail with a Db::SqlError
    // part way through the move.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_log BEFORE UPDATE ON zt_StockChgLog "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    GoodsEntry e = ReadGoodsForEdit(QString::number(recId))->entry;
    e.GoodsNO = "A2";
    e.Class = "鞋";
    e.Name = "新名";
    EXPECT_THROW(SaveGoods(e, "A1", QString::number(recId)), Db::SqlError);
    // The rows are looked up by record id because the number is the very thing in doubt. A1名 is
    // the name the builder gave the goods.
    EXPECT_EQ(rows::valueOf("zt_Goods", "RecID", recId, "GoodsNO").toString(), "A1");
    EXPECT_EQ(rows::valueOf("zt_Goods", "RecID", recId, "Name").toString(), "A1名");
    EXPECT_EQ(cacheRows(), QStringList{"GoodsClass=鞋"});
    // All six tables must be back under A1, including any that were updated before the failing
    // one.
    for (const QString &table : referenceTables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(linesNumbered(table, "A1"), 1);
        EXPECT_EQ(linesNumbered(table, "A2"), 0);
    }
}

TEST_F(GoodsSaveTest, EditedRowDeletedMeanwhileIsNotWrittenAgain)
{
    const qint64 recId = rows::goods("A1").add();
    GoodsEntry e = ReadGoodsForEdit(QString::number(recId))->entry;
    // The row vanishes between loading and saving. The save must report this as a status and must
    // not append the goods again.
    Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    const GoodsSaveResult result = SaveGoods(e, "A1", QString::number(recId));
    EXPECT_EQ(result.status, GoodsSaveResult::Status::MissingRow);
    EXPECT_EQ(result.message, "无效的记录，当前货品可能被删除");
    EXPECT_EQ(rows::countRows("zt_Goods"), 0);
    EXPECT_TRUE(cacheRows().isEmpty());
}

TEST_F(GoodsSaveTest, FindsRecIdAndCustomPriceNames)
{
    rows::goods("A1").add();
    const qint64 second = rows::goods("B1").add();
    // The search ignores letter case, and an unknown number gives no value.
    EXPECT_EQ(FindGoodsRecID("b1"), second);
    EXPECT_FALSE(FindGoodsRecID("C1").has_value());

    // A price without its row in zt_MyField has no name at all, a renamed one shows the new name,
    // and an untouched one keeps its default. Places 0 to 2 of the answer stand for custom prices
    // 1 to 3.
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField = '自定价3'");
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = '代理价' "
                          "WHERE DefineField = '自定价1'");
    const auto names = GoodsCustomPriceNames();
    EXPECT_EQ(names[0], QString("代理价"));
    EXPECT_EQ(names[1], QString("自定价2"));
    EXPECT_FALSE(names[2].has_value());
}

TEST_F(GoodsSaveTest, ChoiceListsByHotAndByKeyword)
{
    // The rows go in out of order, so the expected ascending Hot order (S 1, M_1 2, XL 3, 50% 4,
    // xxl 5) cannot come from the insertion order.
    for (const auto &[spec, hot] : std::initializer_list<std::pair<const char *, double>>{
             {"XL", 3}, {"S", 1}, {"M_1", 2}, {"50%", 4}, {"xxl", 5}})
        Db::insertRow(MainConnStr, "zt_SpecList", {{"Spec", spec}, {"Hot", hot}});
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "件"}, {"Hot", 2}});
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "双"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "乙"}, {"Hot", 2}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲"}, {"Hot", 1}});
    EXPECT_EQ(GoodsChoices(GoodsChoiceList::Spec), QStringList({"S", "M_1", "XL", "50%", "xxl"}));
    EXPECT_EQ(GoodsChoices(GoodsChoiceList::Unit), QStringList({"双", "件"}));
    EXPECT_EQ(GoodsChoices(GoodsChoiceList::Provider), QStringList({"甲", "乙"}));
    // The keyword is matched literally and without regard to letter case. As LIKE wildcards "_"
    // and "%" would each find all five specs, but they find only the one that contains the
    // character. An empty keyword gives the whole list, and a quote finds nothing without breaking
    // the query.
    const struct
    {
        const char *keyword;
        QStringList expected;
    } cases[] = {
        {"", {"S", "M_1", "XL", "50%", "xxl"}},
        {"xl", {"XL", "xxl"}},
        {"_", {"M_1"}},
        {"%", {"50%"}},
        {"'", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(GoodsChoicesContaining(GoodsChoiceList::Spec, c.keyword), c.expected);
    }
}

} // namespace

/*
 * Runs the stock bill searches, deletions, delete locks, remark change and single-bill view
 * against a database and checks the rows that result. Each test creates a TestProgramFolder first,
 * writes bills and goods with the row builders, calls the stock function and then reads the tables
 * back. Deletions take a question callback, for which AskScript supplies scripted answers and
 * records what was asked, so both the outcome and the dialogue can be checked. Loops that write a
 * bill use the key K1 again in every round, so the header and line tables must be empty before the
 * next round starts.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/StockBills.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stockbillstest {

using rows::goodsValue;

// The row builders have their own In and Out under rows::StockBill. These two belong to the code
// under test, so tests that loop over both kinds translate one into the other.
const StockBillKind In = StockBillKind::In;
const StockBillKind Out = StockBillKind::Out;

// The stock change log as "GoodsNO ChgType ChgCount Summary", oldest first.
QStringList changeLog()
{
    QStringList entries;
    // RecID order makes the list follow the order of writing, so the expected lists also check the
    // sequence of log rows. QString::number drops trailing zeros: a count of 3.0 reads "3" and 1.5
    // stays "1.5".
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT GoodsNO, ChgType, ChgCount, Summary, _Date "
                                 "FROM zt_StockChgLog ORDER BY RecID"))
        entries << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' +
                       QString::number(row.value(2).toDouble()) + u' ' + row.value(3).toString();
    return entries;
}

// The ID column is the internal key that deletions take, while BillID holds the bill number a user
// searches for. The empty condition lets every row through.
QStringList keys(const QString &table)
{
    return rows::keysFound(table, QStringLiteral("ID"), {});
}

// Bills that each search finds, as they come from the table the search reads.
TEST(StockBillsTest, SearchModesFindTheirBillsWithTheTextTakenLiterally)
{
    TestProgramFolder folder;
    rows::stockBill("RK1").reason("采购入库").provider("O'Neil工厂").line("G1", 1).add();
    // H50% here and H500 in the next bill are a pair: if the percent sign acted as a wildcard, a
    // search for "H50%" would find both bills instead of this one. The names 红50%衫 and 红500衫 do
    // the same for name searches.
    rows::stockBill("RK2")
        .reason("退货入库")
        .provider("甲厂")
        .line(rows::billLine("H50%", 2).name("红50%衫"))
        .add();
    rows::stockBill("RK3")
        .reason("获赠")
        .provider("乙厂")
        .line(rows::billLine("H500", 1).name("红500衫"))
        .line("G1", 2)
        .add();
    rows::stockBill("CK1", rows::StockBill::Out)
        .reason("出售")
        .remark("50%定金")
        .line("G1", 1)
        .add();
    // Two lines with the same goods make this bill appear twice in a search that returns one row
    // per line, and once in a search over headers.
    rows::stockBill("CK2", rows::StockBill::Out)
        .reason("报损")
        .remark("月底")
        .line(rows::billLine("H500", 1).name("红500衫"))
        .line(rows::billLine("H500", 3).name("红500衫"))
        .add();

    const struct
    {
        const char *what;
        StockBillKind kind;
        // The value -1 stands for no chosen mode and must behave like the fuzzy search. Mode
        // BillSearchRemarkOrProvider depends on the kind: it reads the remark of out-bills and the
        // supplier of in-bills.
        int mode;
        QString text;
        QStringList found; // BillID of each row, oldest first
        // True where the search has to read the goods view, which has one row per bill line. In
        // these cases that happens for out-bills searched by goods number or name; in-bills stay
        // on the header table even for those modes.
        bool goodsView;
    } cases[] = {
        {"fuzzy in-bills: number, reason or supplier",
         In,
         BillSearchFuzzy,
         "厂",
         {"RK1", "RK2", "RK3"},
         false},
        {"no mode chosen is fuzzy", In, -1, "获赠", {"RK3"}, false},
        {"a quote is plain text", In, BillSearchFuzzy, "O'Neil", {"RK1"}, false},
        {"fuzzy out-bills ignore the remark", Out, BillSearchFuzzy, "50%", {}, false},
        {"out-bill mode 3 is the remark; % is literal",
         Out,
         BillSearchRemarkOrProvider,
         "50%",
         {"CK1"},
         false},
        {"in-bill mode 3 is the supplier", In, BillSearchRemarkOrProvider, "甲", {"RK2"}, false},
        {"bill number", Out, BillSearchNumber, "k2", {"CK2"}, false},
        {"reason", In, BillSearchReason, "退货", {"RK2"}, false},
        {"in-bill goods number through the lines; % is literal",
         In,
         BillSearchGoodsNumber,
         "H50%",
         {"RK2"},
         false},
        {"in-bill goods number, a bill of two matching lines once",
         In,
         BillSearchGoodsNumber,
         "G1",
         {"RK1", "RK3"},
         false},
        {"in-bill goods name; _ is literal", In, BillSearchGoodsName, "红_", {}, false},
        {"in-bill goods name", In, BillSearchGoodsName, "红500", {"RK3"}, false},
        {"out-bill goods number: one row per line",
         Out,
         BillSearchGoodsNumber,
         "H500",
         {"CK2", "CK2"},
         true},
        {"out-bill goods name", Out, BillSearchGoodsName, "红500", {"CK2", "CK2"}, true},
        {"显示全部 lists every bill", Out, BillSearchAll, "whatever", {"CK1", "CK2"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const StockBillSearch search = StockBillSearchCondition(c.kind, c.mode, c.text);
        const StockBillProfile &profile = StockBillProfileOf(c.kind);
        EXPECT_EQ(search.goodsView, c.goodsView);
        // The condition is written for one particular table, so the table must be picked by the
        // same search result's goodsView flag. Running it on the other one could miss columns or
        // change how often a bill appears.
        const QString table = search.goodsView ? profile.goodsView : profile.headerTable;
        // The whole list is compared, so order and repeats count: CK2 found once where two lines
        // match would fail.
        EXPECT_EQ(rows::keysFound(table, "BillID", search.condition), c.found);
    }
}

// The goods-number searches find through the lines' text index exactly the rows of the plain
// LIKE test: an exact number, a prefix, a part inside, ASCII letters in either case (other
// letters as typed), a short text tested line by line, and lines written or changed after the
// index was filled.
TEST(StockBillsTest, GoodsNumberSearchesFindTheRowsOfThePlainTest)
{
    TestProgramFolder folder;
    // Both lines contain "AB-100", yet the in-bill search must name RK1 once, because it returns
    // headers.
    rows::stockBill("RK1").line("AB-100", 1).line("XAB-1009", 1).add();
    rows::stockBill("RK2").line("ab-200", 1).add();
    // The capital Ä pairs with the small ä of CK3: "äb-3" must find CK3 and leave this bill out.
    // The line with an empty goods number must not match any of the searched texts.
    rows::stockBill("RK3").line("ÄB-300", 1).line("", 1).add();
    // The lines differ only in letter case and both match "AB-100", so CK1 is expected twice among
    // the out-bill rows.
    rows::stockBill("CK1", rows::StockBill::Out).line("AB-100", 1).line("ab-100", 2).add();
    rows::stockBill("CK2", rows::StockBill::Out).line("XAB-1009", 1).line("CD-1", 1).add();
    rows::stockBill("CK3", rows::StockBill::Out).line("äb-300", 1).add();
    // Written after the index: a changed number, a removed line, a new line.
    Db::exec(MainConnStr, "UPDATE zt_StockIN_Detail SET GoodsNO = 'CD-100' WHERE GoodsNO = 'ab-200'");
    // After this, "CD-1" must find no out-bill, while it still finds RK2, whose number was just
    // changed to CD-100. An index entry left behind for the removed line would show up as CK2.
    Db::exec(MainConnStr, "DELETE FROM zt_StockOut_Detail WHERE GoodsNO = 'CD-1'");
    rows::stockBill("CK4", rows::StockBill::Out).line("EF-AB-1", 1).add();

    const struct
    {
        const char *what;
        QString text;
        QStringList in;  // bills found, oldest first
        QStringList out; // one per matching line
    } cases[] = {
        {"exact number", "AB-100", {"RK1"}, {"CK1", "CK1", "CK2"}},
        {"prefix", "XAB", {"RK1"}, {"CK2"}},
        {"part inside", "B-10", {"RK1"}, {"CK1", "CK1", "CK2"}},
        {"ASCII letters in either case", "xab-1009", {"RK1"}, {"CK2"}},
        {"other letters as typed", "äb-3", {}, {"CK3"}},
        {"a changed number", "CD-10", {"RK2"}, {}},
        {"a removed line", "CD-1", {"RK2"}, {}},
        {"a new line", "EF-A", {}, {"CK4"}},
        {"short text", "Ab", {"RK1"}, {"CK1", "CK1", "CK2", "CK4"}},
        {"% is literal", "B-%", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each text runs against both kinds, since the in-bill search goes from header to lines
        // while the out-bill search reads the lines' view directly.
        for (const StockBillKind kind : {In, Out}) {
            const StockBillProfile &profile = StockBillProfileOf(kind);
            const StockBillSearch search =
                StockBillSearchCondition(kind, BillSearchGoodsNumber, c.text);
            const QString table = search.goodsView ? profile.goodsView : profile.headerTable;
            const QStringList found = rows::keysFound(table, "BillID", search.condition);
            EXPECT_EQ(found, kind == In ? c.in : c.out);
            // The plain test, line by line.
            const BoundSql plain =
                kind == In ? BoundSql{"EXISTS (SELECT 1 FROM zt_StockIN_Detail d WHERE d.ID = "
                                      "zt_StockIN.ID AND d.GoodsNO LIKE ? ESCAPE '\\')",
                                      {'%' + Db::escapeLike(c.text) + '%'}}
                           : BoundSql{"GoodsNO LIKE ? ESCAPE '\\'",
                                      {'%' + Db::escapeLike(c.text) + '%'}};
            // The plain query is a second, independent check beside the hand-written list. For
            // in-bills, EXISTS keeps a header to one row however many lines match; for out-bills,
            // the view already has a row per line. SQLite's LIKE ignores case for ASCII letters
            // only, which gives the index search its rule: "xab" matches XAB, but ä does not match
            // Ä. The escaped text keeps "B-%" from matching B-100.
            EXPECT_EQ(rows::keysFound(table, "BillID", plain), found);
        }
    }
}

// A posted in-bill of two lines: both stocks lowered, a "减少" row each, header and lines gone.
// A failure at the second line leaves everything as it was.
TEST(StockBillsTest, DeletingAPostedInBillTakesItsGoodsOutInOneTransaction)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(10).add();
    rows::goods("G2").stock(4).add();
    rows::stockBill("K1")
        .number("RKD-1")
        .set("curStatus", "已审核")
        .line("G1", 3)
        .line("G2", 1.5)
        .add();
    // A second bill that must survive: it accounts for the third line row before the deletion and
    // the single header and line left after it.
    rows::stockBill("K2").number("RKD-2").line("G1", 1).add();

    // The trigger lets G1's log row through and fails on G2's. RAISE(ABORT) undoes just the
    // failing statement and leaves an open transaction open, so G1's stock returns to 10 only if
    // the deletion rolls back the whole transaction.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_g2 BEFORE INSERT ON zt_StockChgLog "
                          "WHEN NEW.GoodsNO = 'G2' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    AskScript ask{true};
    EXPECT_THROW(DeleteStockBill(In, "K1", ask.ask()), Db::SqlError);
    EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 10);
    EXPECT_EQ(goodsValue("G2", "Stock").toDouble(), 4);
    EXPECT_TRUE(changeLog().isEmpty());
    EXPECT_EQ(keys("zt_StockIN"), QStringList({"K1", "K2"}));
    EXPECT_EQ(rows::countRows("zt_StockIN_Detail"), 3);

    Db::exec(MainConnStr, "DROP TRIGGER fail_g2");
    // The failed attempt belongs to the first scripted answer, so the second attempt gets one of
    // its own.
    ask.answer(true);
    const StockBillDeleteOutcome outcome = DeleteStockBill(In, "K1", ask.ask());
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(outcome.message, "入库单被删除！");
    EXPECT_EQ(ask.texts().last(), "库存将引起变动，确定删除吗？");
    EXPECT_EQ(ask.asked().last().buttons, Question::Buttons::OkCancel);
    // The line quantities come off the stock: 10 - 3 = 7 for G1 and 4 - 1.5 = 2.5 for G2.
    EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 7);
    EXPECT_EQ(goodsValue("G2", "Stock").toDouble(), 2.5);
    EXPECT_EQ(goodsValue("G2", "Chg").toString(), "2012-03-19");
    EXPECT_EQ(changeLog(),
              QStringList({"G1 减少 3 删除入库单：RKD-1", "G2 减少 1.5 删除入库单：RKD-1"}));
    EXPECT_EQ(keys("zt_StockIN"), QStringList({"K2"}));
    EXPECT_EQ(rows::countRows("zt_StockIN_Detail"), 1);
}

// An out-bill's goods go back at their unit cost (the purchase price while there is no
// average), a goods that is gone still gets its log row, and the program-wide skip-zero switch
// stays as it was.
TEST(StockBillsTest, DeletingAPostedOutBillPutsItsGoodsBackAtTheirUnitCost)
{
    TestProgramFolder folder;
    // This is a program-wide setting that outlives a single test, so it is given a known value
    // here for the comparison after the deletion.
    BaseSettings.bSkipZeroPrice = false;
    // Returning 1.5 pieces at the average of 10 leaves that average unchanged: (2 × 10 + 1.5 × 10)
    // / 3.5 = 10.
    rows::goods("G1").stock(2).set("Price_aver", 10).add();
    // With no average yet, the result must be the purchase price of 4. Weighting the piece in
    // stock at 0 would give (1 × 0 + 1 × 4) / 2 = 2 instead.
    rows::goods("G2").stock(1).set("Price_aver", 0).set("Price_cost", 4).add();
    rows::stockBill("K1", rows::StockBill::Out)
        .number("CKD-1")
        .set("Status", "已审核")
        .line("G1", 1.5)
        .line("G2", 1)
        .line("GONE", 2)
        .add();

    AskScript ask{true};
    EXPECT_TRUE(DeleteStockBill(Out, "K1", ask.ask()).deleted);
    EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 3.5);
    EXPECT_EQ(goodsValue("G1", "Price_aver").toDouble(), 10);
    EXPECT_EQ(goodsValue("G2", "Stock").toDouble(), 2);
    EXPECT_EQ(goodsValue("G2", "Price_aver").toDouble(), 4);
    // A goods that is gone changes nothing, and its log row is still written.
    EXPECT_EQ(changeLog(),
              QStringList({"G1 增加 1.5 删除出库单：CKD-1", "G2 增加 1 删除出库单：CKD-1",
                           "GONE 增加 2 删除出库单：CKD-1"}));
    EXPECT_FALSE(BaseSettings.bSkipZeroPrice);
    EXPECT_EQ(rows::countRows("zt_StockOut"), 0);
    EXPECT_EQ(rows::countRows("zt_StockOut_Detail"), 0);
}

// Bills never posted go with their lines and leave stock and log alone; Cancel and an empty key
// leave everything.
TEST(StockBillsTest, UnpostedBillsGoWithoutStockAndCancelKeepsEverything)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(5).add();
    const struct
    {
        StockBillKind kind;
        // The two header tables name their status column differently, curStatus for in-bills and
        // Status for out-bills, so each case carries its own.
        const char *statusColumn;
        const char *status;
    } unposted[] = {{In, "curStatus", "待审核"},
                    {In, "curStatus", "被取消"},
                    {Out, "Status", "待审核"},
                    {Out, "Status", "被取消"}};
    for (const auto &c : unposted) {
        SCOPED_TRACE(std::string(c.statusColumn) + " " + c.status);
        const auto kind = c.kind == In ? rows::StockBill::In : rows::StockBill::Out;
        // The key K1 can be used again in each round because the deletion under test empties both
        // tables. If it failed to, the next round's counts would be wrong as well.
        rows::stockBill("K1", kind).set(c.statusColumn, c.status).line("G1", 2).add();
        AskScript ask{true};
        EXPECT_TRUE(DeleteStockBill(c.kind, "K1", ask.ask()).deleted);
        const StockBillProfile &profile = StockBillProfileOf(c.kind);
        EXPECT_EQ(rows::countRows(profile.headerTable), 0);
        EXPECT_EQ(rows::countRows(profile.lineTable), 0);
        EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 5);
        EXPECT_TRUE(changeLog().isEmpty());
    }

    rows::stockBill("K2").line("G1", 2).add();
    AskScript cancel{false};
    EXPECT_EQ(DeleteStockBill(In, "K2", cancel.ask()).deleted, false);
    EXPECT_EQ(cancel.asked().size(), 1);
    // An empty key ends before the question: the message is empty and the number of questions
    // asked stays at 1.
    EXPECT_EQ(DeleteStockBill(In, QString(), cancel.ask()).message, QString());
    EXPECT_EQ(cancel.asked().size(), 1);
    // Line deletion takes the line's numeric RecID, unlike bill deletion, which takes the header's
    // text key. K2 has a single line, so looking it up by bill key is unambiguous.
    const qint64 line = rows::valueOf("zt_StockIN_Detail", "ID", "K2", "RecID").toLongLong();
    EXPECT_FALSE(DeleteStockBillLine(In, line, cancel.ask()).deleted);
    EXPECT_EQ(keys("zt_StockIN"), QStringList({"K2"}));
    EXPECT_EQ(rows::countRows("zt_StockIN_Detail"), 1);
    EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 5);
}

// A line goes alone: its quantity reversed and logged under the bill's number, the other line
// and the header (amount included) stay; a line of an unposted bill moves no stock.
TEST(StockBillsTest, DeletingALineReversesItAloneAndKeepsTheHeader)
{
    TestProgramFolder folder;
    const struct
    {
        StockBillKind kind;
        const char *status;
        // Starts from 10 pieces and a line of 1.5: a posted in-bill gives 8.5, a posted out-bill
        // 11.5, and an unposted bill of either kind leaves 10.
        double stockAfter;
        QStringList log;
        QString message;
    } cases[] = {
        {In, "已审核", 8.5, {"G1 减少 1.5 删除入库单明细：B-1"}, "入库明细被删除！"},
        {Out, "已审核", 11.5, {"G1 增加 1.5 删除出库单明细：B-1"}, "出库明细被删除！"},
        {In, "待审核", 10, {}, "入库明细被删除！"},
        {Out, "被取消", 10, {}, "出库明细被删除！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.kind == In ? " in" : " out"));
        // Goods and log are cleared at the start of each round, so G1 begins at 10 again and
        // changeLog(), which reads the whole table, shows this round's rows alone.
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        Db::exec(MainConnStr, "DELETE FROM zt_StockChgLog");
        rows::goods("G1").stock(10).set("Price_aver", 2).add();
        const StockBillProfile &profile = StockBillProfileOf(c.kind);
        rows::StockBill bill =
            rows::stockBill("K1", c.kind == In ? rows::StockBill::In : rows::StockBill::Out)
                .number("B-1")
                .set(profile.statusColumn, c.status)
                .line("G1", 1.5)
                .line("G2", 1);
        // The amount is set for in-bills alone and has to be in place before add() writes the
        // bill. It does not follow from the lines, so a recalculation after the line deletion
        // would show up as a value other than 99.
        if (c.kind == In)
            bill.set("Value", 99);
        bill.add();
        const qint64 first =
            rows::valueOf(profile.lineTable, "GoodsNO", "G1", "RecID").toLongLong();
        AskScript ask{true};
        const StockBillDeleteOutcome outcome = DeleteStockBillLine(c.kind, first, ask.ask());
        EXPECT_TRUE(outcome.deleted);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), c.stockAfter);
        EXPECT_EQ(changeLog(), c.log);
        EXPECT_EQ(rows::keysFound(profile.lineTable, "GoodsNO", {}), QStringList({"G2"}));
        EXPECT_EQ(rows::countRows(profile.headerTable), 1);
        if (c.kind == In)
            EXPECT_EQ(rows::valueOf("zt_StockIN", "ID", "K1", "Value").toDouble(), 99);
        // Deleting one line leaves the header and the G2 line behind, so both tables are emptied
        // by hand before K1 is written again.
        Db::exec(MainConnStr, "DELETE FROM " + profile.headerTable);
        Db::exec(MainConnStr, "DELETE FROM " + profile.lineTable);
    }
}

// Bills made by an order are locked: a return into stock that carries the order, an order's
// stock-out. The delete refuses them with the hint and asks nothing.
TEST(StockBillsTest, BillsMadeByAnOrderAreLockedWithTheirHints)
{
    TestProgramFolder folder;
    const QString inBillHint =
        "不允许删除交易生成的退货入库单！\r\n 可以做一张相反数量的退货入库单冲抵";
    const QString inLineHint =
        "不允许删除交易生成的退货入库单明细！\r\n 可以做一张相反数量的退货入库单冲抵";
    const QString outBillHint = "不允许删除交易生成的出库单！\r\n 可以做一张相反数量的入库单冲抵";
    const QString outLineHint =
        "不允许删除交易生成的出库单明细！\r\n 可以做一张相反数量的入库单冲抵";
    // The lock on in-bills needs both the return reason and a link to an order, through either
    // OperationID or OperationNO. The purchase with key X1 therefore stays free, as does the
    // return whose key is empty. For out-bills, a filled TradeID decides between the two cases.
    const struct
    {
        const char *what;
        StockBillKind kind;
        QString reason;
        const char *column;
        QString value;
        // An empty hint also means that no lock is expected; the check of lock.locked is derived
        // from it.
        QString billHint;
        QString lineHint;
    } cases[] = {
        {"return with its order's key", In, "退货入库", "OperationID", "JY1abc", inBillHint,
         inLineHint},
        {"return with a related number", In, "退货入库", "OperationNO", "JY-120319-001", inBillHint,
         inLineHint},
        {"return by hand", In, "退货入库", "OperationID", "", "", ""},
        {"purchase with a key", In, "采购入库", "OperationID", "X1", "", ""},
        {"an order's stock-out", Out, "出售", "TradeID", "JY1abc", outBillHint, outLineHint},
        {"a stock-out by hand", Out, "出售", "TradeID", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto kind = c.kind == In ? rows::StockBill::In : rows::StockBill::Out;
        rows::stockBill("K1", kind).reason(c.reason).set(c.column, c.value).line("G1", 1).add();
        const StockBillProfile &profile = StockBillProfileOf(c.kind);
        const StockBillLock lock =
            StockBillDeleteLock(c.kind, rows::record(profile.headerTable, "ID", "K1"));
        EXPECT_EQ(lock.locked, !c.billHint.isEmpty());
        EXPECT_EQ(lock.billHint, c.billHint);
        EXPECT_EQ(lock.lineHint, c.lineHint);
        if (lock.locked) {
            // Two yes answers are ready although none should be used. If a locked deletion did
            // ask, it would be told to go ahead, and the question count or the remaining line
            // would reveal it.
            AskScript ask{true, true};
            EXPECT_EQ(DeleteStockBill(c.kind, "K1", ask.ask()).message, c.billHint);
            const qint64 line = rows::valueOf(profile.lineTable, "ID", "K1", "RecID").toLongLong();
            EXPECT_EQ(DeleteStockBillLine(c.kind, line, ask.ask()).message, c.lineHint);
            EXPECT_TRUE(ask.asked().isEmpty());
            EXPECT_EQ(rows::countRows(profile.lineTable), 1);
        }
        // A locked bill survives its round by design, and unlocked ones are never deleted here, so
        // the tables are cleared before the next case.
        Db::exec(MainConnStr, "DELETE FROM " + profile.headerTable);
        Db::exec(MainConnStr, "DELETE FROM " + profile.lineTable);
    }
}

// The remark is stored as typed; a bill number finds its key, and the view reads header and
// lines, or nothing for an unknown key.
TEST(StockBillsTest, RemarkAndTheViewOfOneBill)
{
    TestProgramFolder folder;
    const qint64 recId = rows::stockBill("K1").number("RKD-1").add();
    rows::stockBill("K2").number("RKD-2").line("A", 1).line("B", 2).line("C", 3).add();
    // Takes the numeric RecID that add() returned, not the text key. The quote and percent sign
    // must arrive unchanged, which fails if the text is pasted into the SQL or escaped as a search
    // pattern.
    SetStockInBillRemark(recId, "O'Neil 5%");
    EXPECT_EQ(rows::valueOf("zt_StockIN", "ID", "K1", "Remark").toString(), "O'Neil 5%");

    EXPECT_EQ(StockInBillKeyOf("RKD-2"), "K2");
    // Qt treats a null and an empty QString as equal, so this accepts either for an unknown
    // number.
    EXPECT_EQ(StockInBillKeyOf("RKD-9"), QString());
    const StockInBillView view = ReadStockInBill("K2");
    EXPECT_EQ(view.header.value("BillID").toString(), "RKD-2");
    // ASSERT stops the test here when the count is wrong, since at(2) below is out of range with
    // fewer than three lines. The third line being C shows that lines keep the order in which they
    // were added.
    ASSERT_EQ(view.lines.size(), 3);
    EXPECT_EQ(view.lines.at(2).value("GoodsNO").toString(), "C");
    const StockInBillView none = ReadStockInBill("nothing");
    EXPECT_TRUE(none.header.isEmpty());
    EXPECT_TRUE(none.lines.isEmpty());
}

} // namespace stockbillstest

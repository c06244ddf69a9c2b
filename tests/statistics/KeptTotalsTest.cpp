// The statistics read order and bill lines from totals the lines' triggers keep per goods number
// and day. Each kind of write the program makes to orders and bills must leave those totals
// exactly what a full count of the lines gives; and a file made before the totals were kept
// gets them counted when it is opened.

#include "accounts/GoodsReturn.h"
#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "core/TextIndexes.h"
#include "order/registration/OrderRegistrationPosting.h"
#include "order/review/AfterSale.h"
#include "order/review/OrderCancel.h"
#include "order/review/OrderMerge.h"
#include "order/review/Settlement.h"
#include "order/review/SplitModel.h"
#include "order/review/SplitWriting.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/ShippingRevoke.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/MainSetup.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "system/InputGoods.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace kepttotalstest {

// The tables of order and line totals the statistics read.
const QStringList KeptTotals = {
    QStringLiteral("zt_Trade_days"),
    QStringLiteral("zt_TradeGoods_snd_days"),    QStringLiteral("zt_TradeGoods_snd_months"),
    QStringLiteral("zt_TradeGoods_shipped"),     QStringLiteral("zt_TradeGoods_over_days"),
    QStringLiteral("zt_TradeGoods_over_months"), QStringLiteral("zt_StockOut_Detail_days"),
    QStringLiteral("zt_StockOut_Detail_months"), QStringLiteral("zt_StockIN_Detail_days"),
    QStringLiteral("zt_TradeGoods_open_numbers")};

// Every row of `table`, its texts with letters folded (a goods number's group keeps whichever
// spelling came first) and its numbers to four places.
QStringList rowsOf(const QString &table)
{
    // The query has no ORDER BY, so rows come back in whatever order the table's key and history
    // give. The list is therefore only comparable after the sort below.
    QStringList texts;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT * FROM ") + Db::quoteName(table))) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant value = row.value(i);
            // SQLite types each value by what is stored, so a sum can come back as an integer from
            // one route and as a real from another. Both go through the same formatting, so 3 and
            // 3.0 both read "3.0000".
            const bool number =
                value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                value.typeId() == QMetaType::Int;
            // Adding 0.0 turns a negative zero, which subtracting can leave behind, into a plain
            // zero. Without it "-0.0000" would differ from "0.0000" though the sums are equal.
            cells << (number ? QString::number(value.toDouble() + 0.0, 'f', 4)
                             : value.toString().toLower());
        }
        texts << cells.join(u'|');
    }
    texts.sort();
    return texts;
}

// The kept rows of every table, each against a full count of the lines: the table is dropped
// and made again from the lines as a file without it is on opening.
void expectKeptAsCounted(const std::string &after)
{
    // All tables are read before the first one is dropped, because the count below replaces their
    // rows and the kept figures could not be read afterwards.
    QList<QStringList> kept;
    for (const QString &table : KeptTotals)
        kept << rowsOf(table);
    // The whole set goes before anything is made again, so no table is counted while an old one
    // still stands beside it. No order or bill line may be written between here and the call
    // below, as the triggers would find their tables gone.
    for (const QString &table : KeptTotals)
        Db::exec(MainConnStr, QStringLiteral("DROP TABLE ") + Db::quoteName(table));
    // What stands after this call is the fresh count, not the kept rows. The next write in a test
    // thus starts from counted totals, and a mismatch belongs to the write just made instead of
    // being carried on from an earlier one.
    EnsureKeptTables(MainConnStr);
    // EXPECT lets the loop go on after a mismatch, so one run names every table that the write
    // left wrong. The index pairs both lists, which holds because both follow the order of
    // KeptTotals.
    for (int i = 0; i < KeptTotals.size(); ++i)
        EXPECT_EQ(kept.at(i), rowsOf(KeptTotals.at(i)))
            << "after " << after << ": " << KeptTotals.at(i).toStdString();
}

OrderDraftLine draftLine(int row, const QString &goodsNO, const QString &count,
                         const QString &price)
{
    OrderDraftLine line;
    line.row = row;
    line.goodsNO = goodsNO;
    line.name = goodsNO + QStringLiteral("名");
    line.unit = QStringLiteral("件");
    line.count = count;
    line.price = price;
    line.dis = QStringLiteral("1");
    // The line total follows from the two texts: "2" at "10" gives "20". The discount text "1"
    // leaves it unreduced.
    line.total = QString::number(count.toDouble() * price.toDouble());
    return line;
}

OrderDraft draft(const QString &platformNo, const QString &nickname)
{
    OrderDraft d;
    d.platformNo = platformNo;
    d.shop = QStringLiteral("小店");
    d.time = QStringLiteral("2012-03-18 09:05:00");
    d.nickname = nickname;
    d.name = nickname;
    d.sndStyle = QStringLiteral("圆通");
    d.postage = QStringLiteral("5");
    // The amount agrees with the lines and the postage: 2 × 10 + 1 × 10 + 5 = 35. Change a line
    // below and this has to change with it.
    d.receivable = QStringLiteral("35");
    d.lines << draftLine(1, QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("10"))
            << draftLine(2, QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("10"));
    return d;
}

ShipmentEntry shipment(const QString &waybill)
{
    ShipmentEntry entry;
    entry.shipDate = QStringLiteral("2012-03-19");
    entry.sndStyle = QStringLiteral("圆通");
    entry.waybillNo = waybill;
    entry.postage = 6;
    return entry;
}

Sheet::Table sheet(const QStringList &columns, const QList<QStringList> &rows)
{
    return {columns, Sheet::Rows(rows)};
}

SheetImportRequest request(const SheetImportKind &kind, const QHash<QString, QString> &byBox)
{
    SheetImportRequest r;
    // One entry per field of the kind, in the kind's own order. A box that byBox doesn't name
    // gives an empty text, so later columns keep their places.
    for (const SheetImportField &f : kind.fields)
        r.columns.append(byBox.value(f.box.name));
    return r;
}

} // namespace kepttotalstest

using namespace kepttotalstest;

// One shop's life: each write below, as the program makes it, then every kept table set against
// a full count of the lines.
TEST(KeptTotalsTest, EveryWriteKeepsTheLineTotalsAsCounted)
{
    TestProgramFolder folder;
    // BaseSettings is a global shared with the other tests in the program. It is set to its
    // defaults here and again at the end, so settings from an earlier test cannot steer the writes
    // below.
    BaseSettings = TBaseSettings();
    rows::goods("G1").stock(50).averageCost(4).add();
    rows::goods("G2").stock(50).averageCost(3).add();
    // Shipped and finished before: the stock-out bill and the day's totals already there.
    rows::order("OLD")
        .customer("old")
        .stage("交易完成")
        .shipped()
        .paid()
        .set("sndTime", "2012-02-01 10:00:00")
        .set("overTime", "2012-02-01 10:00:00")
        .line(rows::line("G1", 3).price(10).total(30))
        .add();
    // A second finished order with its own goods number and day. OLD goes back to shipping in a
    // later step, while this one stays finished until the deletion step removes it.
    rows::order("OLD2")
        .customer("old")
        .stage("交易完成")
        .shipped()
        .paid()
        .set("sndTime", "2012-02-02 10:00:00")
        .set("overTime", "2012-02-02 10:00:00")
        .line(rows::line("G2", 1).price(10).total(10))
        .add();
    rows::stockBill("RK1").line("G1", 5, 4).add();
    // A first comparison before any program write, so a difference in the starting rows shows up
    // here and is not blamed on registration.
    expectKeptAsCounted("the rows as written");

    AskScript ask{true};
    // The steps capture these by reference and read them only when they run. Registration fills a
    // to d and the split fills e, so the steps depend on their order in the table: moved ahead of
    // those two, a later step would work on an empty key.
    QString a, b, c, d, e; // e: the order split off c
    const struct
    {
        const char *what;
        std::function<void()> write;
    } steps[] = {
        {"registration",
         [&] {
             QStringList keys;
             for (const auto &[no, buyer] :
                  {std::pair{"P-A", "甲"}, std::pair{"P-B", "甲"}, std::pair{"P-C", "乙"},
                   std::pair{"P-D", "丙"}}) {
                 // The pairs give P-A and P-B the same buyer, and these two are the orders the
                 // merge step joins.
                 const OrderRegistrationResult result = RegisterOrder(draft(no, buyer), ask.ask());
                 // An ASSERT in a lambda leaves only that lambda. Here it also keeps the at()
                 // calls below from running on a list with fewer than four keys.
                 ASSERT_TRUE(result.registered()) << no;
                 keys << result.order->tradeId;
             }
             a = keys.at(0);
             b = keys.at(1);
             c = keys.at(2);
             d = keys.at(3);
         }},
        {"settlement",
         [&] {
             for (const QString &key : {a, b, c, d})
             {
                 const SettlementOutcome outcome = SettleOrderBatch(key, QStringLiteral("确认订单"));
                 ASSERT_TRUE(outcome.settled) << outcome.refusal.toStdString();
             }
         }},
        {"merge",
         [&] {
             // The check is made on the settled orders and then handed to the write. From here on
             // a stands for the merged order, and b is not used again.
             const MergeCheck check = CheckOrdersForMerge({a, b});
             ASSERT_TRUE(check.error.isEmpty()) << check.error.toStdString();
             MergeChoice choice;
             choice.postage = 5;
             ASSERT_TRUE(WriteOrderMerge(check, choice).merged);
         }},
        {"split",
         [&] {
             SplitModel model;
             ASSERT_TRUE(model.load(c));
             model.setMoved(1, QStringLiteral("1"));
             ASSERT_TRUE(model.buildNewOrder().isEmpty());
             ASSERT_TRUE(model.confirmError().isEmpty());
             const SplitOutcome outcome = WriteSplit(model.toSplitOrder());
             ASSERT_TRUE(outcome.written());
             // The outcome gives the new order's number, but the cancel and restore steps work by
             // ID, so the ID is looked up here and kept in e.
             e = Db::scalar(MainConnStr, "SELECT ID FROM zt_Trade WHERE TradeNO = ?",
                            {outcome.newTradeNo})
                     .toString();
         }},
        {"shipping",
         [&] {
             // The merged order and what the split left of c are shipped; d and e stay unshipped
             // for the review and cancel steps.
             ASSERT_EQ(WriteOrderShipment(a, shipment("YT1")).result, ShipResult::Shipped);
             ASSERT_EQ(WriteOrderShipment(c, shipment("YT2")).result, ShipResult::Shipped);
         }},
        {"return of goods",
         [&] {
             GoodsReturnEntry entry;
             entry.TradeID = a;
             entry.TradeNO = rows::orderValue(a, "TradeNO").toString();
             // The lines are read from the shipped order, so this step has to follow shipping. One
             // piece is then marked as returned on the first of them.
             entry.lines = ReadReturnLines(a);
             entry.lines[0].ReturnCount = QStringLiteral("1");
             entry.postage = QStringLiteral("0");
             // Both draft lines are priced at 10, so the refund for one piece is 10 whichever line
             // comes first.
             entry.refund = QStringLiteral("10");
             ASSERT_TRUE(BookGoodsReturn(entry, ask.ask()).done);
         }},
        {"back to shipping",
         [&] { ASSERT_EQ(TakeOrderBackToShipping(QStringLiteral("OLD")), QString()); }},
        {"back to review", [&] { ASSERT_EQ(ReturnOrderToReview(d), QString()); }},
        {"cancel",
         [&] {
             // Two cancelled orders take different ways from here: e is restored in the next step,
             // while d stays cancelled for the deletion step.
             ASSERT_EQ(CancelTrade(d), QString());
             ASSERT_EQ(CancelTrade(e), QString());
         }},
        {"cancel undone", [&] { ASSERT_TRUE(RestoreCancelledOrder(e)); }},
        {"deletion",
         [&] {
             // The second argument is the stage the order is in at this point: d was cancelled
             // above, and OLD2 has been finished from the start. Deletion is so tried on an
             // unshipped order and on a shipped one.
             ASSERT_EQ(DeleteOrder(d, QStringLiteral("交易取消")), DeleteOutcome::Deleted);
             ASSERT_EQ(DeleteOrder(QStringLiteral("OLD2"), QStringLiteral("交易完成")),
                       DeleteOutcome::Deleted);
         }},
        {"goods import",
         [&] {
             // G9 is a new goods number, while g1 is the existing G1 in another letter case, so
             // one run covers both a number not yet there and one that is.
             const SheetImportRun run = RunSheetImport(
                 sheet({"编号", "名称"}, {{"G9", "新货"}, {"g1", "已有"}}), GoodsImportKind(),
                 request(GoodsImportKind(), {{"ComboBox1", "编号"}, {"ComboBox3", "名称"}}), 0);
             ASSERT_FALSE(run.refusal);
         }},
        {"customer import",
         [&] {
             const SheetImportRun run = RunSheetImport(
                 sheet({"用户名", "姓名"}, {{"丁", "丁"}}), CustomerImportKind(),
                 request(CustomerImportKind(), {{"ComboBox1", "用户名"}, {"ComboBox2", "姓名"}}),
                 0);
             ASSERT_FALSE(run.refusal);
         }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        // A failed ASSERT inside write() returns only from the lambda, so the loop has to ask for
        // it. Going on would run later steps on orders that were not made. A mere mismatch of
        // totals is not fatal and lets the remaining steps run.
        if (::testing::Test::HasFatalFailure())
            return;
        expectKeptAsCounted(step.what);
    }
    // The writes reached the kept rows of shipped lines and of the return's stock-in bill.
    EXPECT_GT(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods_shipped").toInt(), 0);
    // Two empty tables would also compare equal, so these counts show that the comparisons had
    // rows to work on. The reason text picks out the return's bill; RK1 alone would not prove that
    // the return was booked.
    EXPECT_GT(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockIN_Detail_days "
                                      "WHERE Reason = '退货入库'")
                  .toInt(),
              0);
    BaseSettings = TBaseSettings();
}

// A file from before the kept totals: none of their tables, views or triggers. Opening it makes
// them, counted from the lines already there, and from then on they follow the writes.
TEST(KeptTotalsTest, AnOlderFileGetsItsTotalsCountedOnOpening)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(50).add();
    rows::order("A")
        .stage("交易完成")
        .shipped()
        .set("sndTime", "2012-02-01 10:00:00")
        .set("overTime", "2012-02-01 10:00:00")
        .line(rows::line("G1", 3).price(10).total(30))
        .line(rows::line("g1", 1).price(10).total(10))
        .add();
    rows::stockBill("RK1").line("G1", 5, 4).add();
    // The lines spell the number G1 and g1 but share one row, which rowsOf shows in small letters.
    // Their counts of 3 and 1 make 4 pieces, kept as 4 × 10000 = 40000.
    const QStringList shipped = rowsOf(QStringLiteral("zt_TradeGoods_shipped"));
    // Its two lines, and four of the goods in ten-thousandths (Count_hi, Count_lo, Count_out).
    ASSERT_EQ(shipped, QStringList{"g1|2.0000|0.0000|40000.0000|0.0000"});
    // Taken while the tables and triggers of the new file still stand, this is the result that
    // opening the stripped file has to reach again.
    QList<QStringList> counted;
    for (const QString &table : KeptTotals)
        counted << rowsOf(table);

    // What the older program's file holds: the lines alone. Then the program opens it.
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT type, name FROM sqlite_master WHERE type IN "
                                 "('trigger', 'view') AND (name LIKE '%\\_days%' ESCAPE '\\' "
                                 "OR name LIKE '%\\_shipped%' ESCAPE '\\' "
                                 "OR name LIKE '%open\\_numbers%' ESCAPE '\\')"))
        Db::exec(MainConnStr, QStringLiteral("DROP %1 IF EXISTS %2").arg(row.value(0).toString(),
                                                            Db::quoteName(row.value(1).toString())));
    // The tables go after the triggers and views that the loop above picks out. The order and bill
    // lines themselves are untouched, and they are all that the opening can count from.
    for (const QString &table : KeptTotals)
        Db::exec(MainConnStr, QStringLiteral("DROP TABLE ") + Db::quoteName(table));

    ApplySchemaPatches();
    for (int i = 0; i < KeptTotals.size(); ++i)
        EXPECT_EQ(rowsOf(KeptTotals.at(i)), counted.at(i)) << KeptTotals.at(i).toStdString();
    // Only the g1 line has a count of 1. It becomes 2, so the row goes from 3 + 1 to 3 + 2 pieces,
    // 50000 in ten-thousandths, still over two lines. The change arrives only if the opening made
    // the triggers again as well as the tables.
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET \"Count\" = 2 WHERE \"Count\" = 1");
    EXPECT_EQ(rowsOf(QStringLiteral("zt_TradeGoods_shipped")),
              QStringList{"g1|2.0000|0.0000|50000.0000|0.0000"});
}

// Writes that move a line's sums from one day, month, year, shop, state or goods number to
// another, made straight to the rows: each leaves the day and month sums as a full count gives.
TEST(KeptTotalsTest, EditsThatMoveLinesKeepTheDaysAndMonthsAsCounted)
{
    TestProgramFolder folder;
    // Shipped on the last day of January and finished on the first of February, so the order's
    // shipping sums and finish sums lie in different months.
    rows::order("A")
        .stage("交易完成")
        .shop("甲店")
        .shipped()
        .set("sndTime", "2012-01-31 23:00:00")
        .set("overTime", "2012-02-01 10:00:00")
        .line(rows::line("G1", 3).price(10).total(30).returned(1))
        .line(rows::line("G2", 1).price(2.5).discount(0.8).total(2))
        .add();
    // Same shipping day and goods number as order A but another shop, so an edit that moves one
    // order's line has to leave the other's share of that day in place.
    rows::order("B")
        .stage("交易完成")
        .shop("乙店")
        .shipped()
        .set("sndTime", "2012-01-31 08:00:00")
        .set("overTime", "2012-01-31 09:00:00")
        .line(rows::line("G1", 2).price(10).total(20))
        .add();
    rows::stockBill("O1", rows::StockBill::Out).date("2012-01-31").reason("出售").line("G1", 3, 4)
        .line("G2", 1, 2)
        .add();
    // Dated on the last day of a year; the last edit moves it by one day, which changes day, month
    // and year together.
    rows::stockBill("I1").date("2011-12-31").line("G1", 5, 4).add();
    expectKeptAsCounted("the rows as written");

    // The edits build on one another and cannot be reordered freely. The line moved to order B is
    // found as G3 only after the renaming from G2, and the finish day edit also brings A back from
    // cancelled. Deleting A's lines then leaves the moved line with B.
    const struct
    {
        const char *what;
        const char *sql;
    } edits[] = {
        {"shipping day into another month", "UPDATE zt_Trade SET sndTime = '2012-02-01' WHERE ID = 'A'"},
        {"shipping day into another year", "UPDATE zt_Trade SET sndTime = '2011-12-31' WHERE ID = 'B'"},
        {"shop", "UPDATE zt_Trade SET Shop = '乙店' WHERE ID = 'A'"},
        {"cancelled", "UPDATE zt_Trade SET TradeStatus = '交易取消' WHERE ID = 'A'"},
        {"not shipped", "UPDATE zt_Trade SET bSnd = 0, sndTime = NULL WHERE ID = 'B'"},
        {"finish day into another year",
         "UPDATE zt_Trade SET overTime = '2011-01-01', TradeStatus = '交易完成' WHERE ID = 'A'"},
        {"goods number in other letters", "UPDATE zt_TradeGoods SET GoodsNO = 'g1' WHERE GoodsNO = 'G1'"},
        {"goods number", "UPDATE zt_TradeGoods SET GoodsNO = 'G3' WHERE GoodsNO = 'G2'"},
        {"count, price and return",
         "UPDATE zt_TradeGoods SET \"Count\" = 4, Price = 9.5, Count_sellback = 2 "
         "WHERE TradeID = 'A' AND GoodsNO = 'g1'"},
        {"line into the other order", "UPDATE zt_TradeGoods SET TradeID = 'B' WHERE GoodsNO = 'G3'"},
        {"line deleted", "DELETE FROM zt_TradeGoods WHERE TradeID = 'A'"},
        {"order deleted", "DELETE FROM zt_Trade WHERE ID = 'B'"},
        {"bill into another month", "UPDATE zt_StockOut SET \"Date\" = '2012-02-29' WHERE ID = 'O1'"},
        {"bill reason and approval",
         "UPDATE zt_StockOut SET Reason = '报损', Status = '未审核' WHERE ID = 'O1'"},
        {"bill line deleted", "DELETE FROM zt_StockOut_Detail WHERE ID = 'O1' AND GoodsNO = 'G2'"},
        {"bill deleted", "DELETE FROM zt_StockOut WHERE ID = 'O1'"},
        {"stock-in bill into another year",
         "UPDATE zt_StockIN SET \"Date\" = '2012-01-01' WHERE ID = 'I1'"},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.what);
        // The statements hold Chinese shop names, states and reasons as UTF-8 bytes, so they are
        // decoded explicitly before they reach the database.
        Db::exec(MainConnStr, QString::fromUtf8(edit.sql));
        expectKeptAsCounted(edit.what);
    }
    // Lines deleted and bills gone leave no month behind.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut_Detail_months").toInt(),
              0);
}

// The previous program kept the day sums goods number first and no month sums. Its file gets
// the shipped definitions at its first opening, its sums counted again, and from then on the
// writes keep them; a second opening leaves them as they are.
TEST(KeptTotalsTest, AFileWithTheOlderDaySumsGetsTheNewShapeOnce)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(50).add();
    // Shipped in November 2011 and finished in January 2012, so the shipping and finish sums fall
    // in different months and years.
    rows::order("A")
        .stage("交易完成")
        .shipped()
        .set("sndTime", "2011-11-20 10:00:00")
        .set("overTime", "2012-01-05 10:00:00")
        .line(rows::line("G1", 3).price(10).total(30))
        .line(rows::line("G2", 1).price(10).total(10))
        .add();
    rows::stockBill("O1", rows::StockBill::Out).date("2011-12-01").line("G1", 3, 4).add();
    rows::stockBill("I1").date("2011-10-01").line("G1", 5, 4).add();
    // The figures in the current shape, read before the file is turned back. The opening must
    // arrive at the same ones after its recount.
    QList<QStringList> counted;
    for (const QString &table : KeptTotals)
        counted << rowsOf(table);

    const QStringList dayTables{"zt_TradeGoods_snd_days", "zt_TradeGoods_over_days",
                                "zt_StockOut_Detail_days", "zt_StockIN_Detail_days"};
    // The month triggers go before the month tables: SQLite refuses a write whose trigger names a
    // table that is gone. The underscores are escaped because a bare one matches any character in
    // LIKE.
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                 "AND name LIKE '%\\_months\\_%' ESCAPE '\\'"))
        Db::exec(MainConnStr, "DROP TRIGGER " + Db::quoteName(row.value(0).toString()));
    for (const QString &table : KeptTotals) {
        if (table.endsWith("_months"))
            Db::exec(MainConnStr, "DROP TABLE " + Db::quoteName(table));
    }
    for (const QString &table : dayTables) {
        // The older definition is derived from the present one, so columns and everything else
        // stay alike and only the order of the key differs.
        QString older = Db::scalar(MainConnStr, "SELECT sql FROM sqlite_master WHERE name = ?",
                                   {table})
                            .toString();
        // replace() leaves a text without a match unchanged and says nothing. Without this check
        // the table would be made again in the present shape, and the test would no longer try the
        // older one.
        ASSERT_TRUE(older.contains("PRIMARY KEY (\"Day\", GoodsNO")) << table.toStdString();
        older.replace("PRIMARY KEY (\"Day\", GoodsNO", "PRIMARY KEY (GoodsNO, \"Day\"");
        // SQLite cannot change a primary key in place, so the rows are set aside, the table is
        // dropped and made again, and the rows are put back. The copy carries values only, no key.
        Db::exec(MainConnStr, "CREATE TABLE older AS SELECT * FROM " + Db::quoteName(table));
        Db::exec(MainConnStr, "DROP TABLE " + Db::quoteName(table));
        Db::exec(MainConnStr, older);
        // Both selects go by column position, which fits because only the key clause of the
        // definition was changed.
        Db::exec(MainConnStr, "INSERT INTO " + Db::quoteName(table) + " SELECT * FROM older");
        // The next pass creates a table of the same name, which would fail if this one were still
        // there.
        Db::exec(MainConnStr, "DROP TABLE older");
    }
    QStringList pending;
    for (const SchemaUpgrade &upgrade : PendingKeptTables(MainConnStr))
        pending << upgrade.name;
    // The four day tables are listed for their key and the three month tables because they are
    // missing. The other three kept tables were left alone and must not appear. The comparison
    // also fixes the order of the names.
    EXPECT_EQ(pending, QStringList({"zt_TradeGoods_snd_days", "zt_TradeGoods_snd_months",
                                    "zt_TradeGoods_over_days", "zt_TradeGoods_over_months",
                                    "zt_StockOut_Detail_days", "zt_StockOut_Detail_months",
                                    "zt_StockIN_Detail_days"}));

    ApplySchemaPatches();
    EXPECT_TRUE(PendingKeptTables(MainConnStr).isEmpty());
    for (const QString &table : dayTables)
        EXPECT_TRUE(Db::scalar(MainConnStr, "SELECT sql FROM sqlite_master WHERE name = ?", {table})
                        .toString()
                        .contains("PRIMARY KEY (\"Day\", GoodsNO"))
            << table.toStdString();
    for (int i = 0; i < KeptTotals.size(); ++i)
        EXPECT_EQ(rowsOf(KeptTotals.at(i)), counted.at(i)) << KeptTotals.at(i).toStdString();
    // The order's shipping day moves from November 2011 to March 2012, so the remade triggers have
    // to take its sums out of one day and month and add them to another.
    Db::exec(MainConnStr, "UPDATE zt_Trade SET sndTime = '2012-03-01' WHERE ID = 'A'");
    expectKeptAsCounted("a write after the opening");

    // Opened again: nothing is made again (a row put in by hand stays).
    QStringList byHand{"'1999'", "'X'", "'1999-01'", "''", "1", "1", "1"};
    for (int column = 0; column < 3 * KeptFigureNames("zt_TradeGoods_snd_months").size(); ++column)
        byHand << "0";
    Db::exec(MainConnStr,
             "INSERT INTO zt_TradeGoods_snd_months VALUES (" + byHand.join(", ") + ")");
    // No order line has the goods number X, so a recount could not bring its row back. If the row
    // is still there, this opening did not make the table again.
    ApplySchemaPatches();
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM zt_TradeGoods_snd_months WHERE GoodsNO = 'X'"));
}

#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StockSummary.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QToolButton>

#include <tuple>

#include <gtest/gtest.h>

namespace stocksummarytest {

using Kind = rows::StockBill::Kind;

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

// A bill of `kind` dated `date` with `reason` in state `status`, one line per goods number
// with its count and money.
void addBill(Kind kind, const QString &id, const QString &date, const QString &reason,
             const QList<std::tuple<QString, double, double>> &lines,
             const QString &status = QStringLiteral("已审核"))
{
    rows::StockBill bill = rows::stockBill(id, kind).date(date).reason(reason).set(
        kind == Kind::In ? "curStatus" : "Status", status);
    for (const auto &[goodsNo, count, money] : lines)
        bill.line(rows::billLine(goodsNo, count).set(kind == Kind::In ? "money" : "Total", money));
    bill.add();
}

// The scratch table as "key|name|count|total" per row, in the order written.
QStringList tableRows()
{
    return scratchtest::tableTexts(StockSummaryLedger());
}

// Approved bills dated in the period count, the last day whole; a goods item on several bills
// is one row with the sums; a reason counts only its bills, "出售" the bills of shipped orders
// only; a reason no bill has gives the total row alone.
TEST(StockSummaryTest, SumsTheApprovedBillsOfThePeriodPerGoods)
{
    TestProgramFolder folder;
    rows::goods("A1").name("袜子").add();
    addBill(Kind::Out, "C1", "2012-03-01", "出售", {{"A1", 2, 20}, {"B1", 1, 7}});
    addBill(Kind::Out, "C2", "2012-03-19 18:00:00", "现款销售", {{"A1", 1, 10}});
    addBill(Kind::Out, "C3", "2012-03-20", "出售", {{"A1", 50, 50}});
    addBill(Kind::Out, "C4", "2012-03-05", "出售", {{"A1", 50, 50}}, "待审核");
    addBill(Kind::Out, "C5", "2012-03-06", "O'Neil赠送", {{"B1", 3, 0.5}});
    addBill(Kind::In, "R1", "2012-03-02", "采购入库", {{"A1", 10, 30}});
    addBill(Kind::In, "R2", "2012-03-19", "退货入库", {{"A1", 1, 3}, {"Z9", 2, 4}});
    addBill(Kind::In, "R3", "2012-03-03", "采购入库", {{"A1", 10, 30}}, "被取消");
    const struct
    {
        StockBillKind kind;
        const char *reason;
        QStringList rows;
    } cases[] = {
        {StockBillKind::Out, "所有", {"A1|袜子|3|30", "B1||4|7.5", "|合计：|7|37.5"}},
        {StockBillKind::Out, "出售", {"A1|袜子|2|20", "B1||1|7", "|合计：|3|27"}},
        {StockBillKind::Out, "O'Neil赠送", {"B1||3|0.5", "|合计：|3|0.5"}},
        {StockBillKind::Out, "报损' OR '1'='1", {"|合计：|0|0"}},
        {StockBillKind::In, "所有", {"A1|袜子|11|33", "Z9||2|4", "|合计：|13|37"}},
        {StockBillKind::In, "退货入库", {"A1|袜子|1|3", "Z9||2|4", "|合计：|3|7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        RunStockSummary(c.kind, March, QString::fromUtf8(c.reason));
        EXPECT_EQ(tableRows(), c.rows);
    }
    RunStockSummary(StockBillKind::Out, {QDate(2012, 3, 20), QDate(2012, 3, 20)}, "所有");
    EXPECT_EQ(tableRows(), QStringList({"A1|袜子|50|50", "|合计：|50|50"}));
}

// The reason lists: the table's causes, "所有", and for stock-out the three fixed reasons,
// also over empty tables.
TEST(StockSummaryTest, ReasonListsEndWithAllAndTheFixedStockOutReasons)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_StockIN_Reason");
    Db::exec(MainConnStr, "DELETE FROM zt_StockOut_Reason");
    EXPECT_EQ(StockSummaryReasons(StockBillKind::In), QStringList({"所有"}));
    EXPECT_EQ(StockSummaryReasons(StockBillKind::Out),
              QStringList({"所有", "出售", "现款销售", "换货增货"}));
    Db::exec(MainConnStr, "INSERT INTO zt_StockIN_Reason (Cause) VALUES ('采购')");
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES ('报废')");
    EXPECT_EQ(StockSummaryReasons(StockBillKind::In), QStringList({"采购", "所有"}));
    EXPECT_EQ(StockSummaryReasons(StockBillKind::Out),
              QStringList({"报废", "所有", "出售", "现款销售", "换货增货"}));
}

// The windows: "所有" and no choices at opening, the choices on the first drop-down only; a run
// with the reason typed shows the table in the order written, the total row counted.
TEST(StockSummaryTest, WindowsLoadTheReasonsOnceAndShowTheRun)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_StockOut_Reason");
    addBill(Kind::Out, "C1", "2012-03-02", "出售", {{"B1", 1, 2}, {"A1", 1, 3}});
    addBill(Kind::Out, "C2", "2012-03-02", "现款销售", {{"A1", 1, 3}});
    auto out = testkit::shownActive(std::make_unique<TForm_sta_StockOUTSumm>());
    EXPECT_EQ(out->windowTitle(), "出库汇总账");
    EXPECT_EQ(out->suiComboBox1->count(), 0);
    EXPECT_EQ(out->suiComboBox1->currentText(), "所有");
    out->suiComboBox1->showPopup();
    out->suiComboBox1->hidePopup();
    EXPECT_EQ(out->suiComboBox1->items(), QStringList({"所有", "出售", "现款销售", "换货增货"}));
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES ('报废')");
    out->suiComboBox1DropDown();
    EXPECT_EQ(out->suiComboBox1->count(), 4);

    out->suiComboBox1->setEditText("出售");
    out->SpeedButton1->click();
    QStringList goods;
    for (int row = 0; row < out->DBGrid1->records()->rowCount(); ++row)
        goods << out->DBGrid1->records()->text(row, "GoodsNO") + ":" +
                     out->DBGrid1->records()->text(row, "Total");
    EXPECT_EQ(goods, QStringList({"A1:3", "B1:2", ":5"}));
    EXPECT_EQ(out->panelText(0), "总记录：3条");

    // Opening the stock-in summary empties the table the other window filled.
    auto in = testkit::shownActive(std::make_unique<TForm_sta_StockINSumm>());
    EXPECT_EQ(in->windowTitle(), "入库汇总账");
    EXPECT_TRUE(in->DBGrid1->isEmpty());
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT count(*) FROM sta_SellGoods").toInt(), 0);
    in->suiComboBox1DropDown();
    EXPECT_EQ(in->suiComboBox1->items().last(), "所有");
}

} // namespace stocksummarytest

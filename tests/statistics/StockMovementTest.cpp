#include "core/AppGlobals.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/StockMovement.h"
#include "support/BillListDriving.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stockmovementtest {

using billlist::column;
using Kind = rows::StockBill::Kind;

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

// A bill of `kind` dated `date` with one line; approved unless said otherwise.
void bill(Kind kind, const char *id, const char *date, const char *goodsNo, double count,
          bool approved = true)
{
    rows::stockBill(id, kind)
        .date(date)
        .set(kind == Kind::In ? "curStatus" : "Status", approved ? "已审核" : "未审核")
        .line(goodsNo, count)
        .add();
}

void sold(const char *id, const char *goodsNo, double count, const char *shipped,
          double returned = 0)
{
    auto order = rows::order(id).stage("交易完成").line(
        rows::line(goodsNo, count).price(1).total(count).returned(returned));
    if (shipped)
        order.shipped().set("sndTime", shipped);
    order.add();
}

// zt_Goods as "GoodsNO|StockIn|StockOut|Sales_mon|Sales_total", by goods number.
QStringList figures()
{
    QStringList texts;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT GoodsNO, StockIn, StockOut, Sales_mon, Sales_total "
                                 "FROM zt_Goods ORDER BY GoodsNO"))
        texts << QStringList{row.value(0).toString(), QString::number(row.value(1).toDouble()),
                             QString::number(row.value(2).toDouble()),
                             QString::number(row.value(3).toDouble()),
                             QString::number(row.value(4).toDouble())}
                     .join(u'|');
    return texts;
}

// Bills count when approved and dated in the period (the last day whole); sales of the period
// by shipping date, all-time sales of every shipped order, returns not deducted; goods without
// bills or lines get 0 over whatever they held.
TEST(StockMovementTest, FiguresOfTheWholeCatalogue)
{
    TestProgramFolder folder;
    rows::goods("A").add();
    rows::goods("B").add();
    rows::goods("Z").set("StockIn", 9).set("Sales_total", 9).add();
    bill(Kind::In, "I1", "2012-03-19 18:00:00", "A", 5);
    bill(Kind::In, "I2", "2012-03-01", "A", 2);
    bill(Kind::In, "I3", "2012-03-20", "A", 100);
    bill(Kind::In, "I4", "2012-03-05", "A", 100, false);
    bill(Kind::Out, "O1", "2012-03-10", "A", 3);
    bill(Kind::Out, "O2", "2012-03-10", "B", 4, false);
    bill(Kind::Out, "O3", "2012-02-29", "B", 100);
    sold("T1", "A", 2, "2012-03-19", 2);
    sold("T2", "A", 7, "2012-02-10");
    sold("T3", "A", 50, nullptr);
    sold("T4", "B", 1, "2012-03-02");
    RunStockMovement(March, QString());
    EXPECT_EQ(figures(), QStringList({"A|7|3|2|9", "B|0|0|1|1", "Z|0|0|0|0"}));
}

// A run again over the same period writes no goods row; after a new bill, only that goods row.
TEST(StockMovementTest, ARunAgainWritesOnlyTheFiguresThatChanged)
{
    TestProgramFolder folder;
    rows::goods("A").add();
    rows::goods("B").add();
    bill(Kind::In, "I1", "2012-03-02", "A", 5);
    RunStockMovement(March, QString());
    const auto changes = [] { return Db::scalar(MainConnStr, "SELECT total_changes()").toInt(); };
    int before = changes();
    RunStockMovement(March, QString());
    EXPECT_EQ(changes(), before);
    bill(Kind::Out, "O1", "2012-03-03", "B", 2);
    before = changes();
    RunStockMovement(March, QString());
    EXPECT_EQ(changes(), before + 1);
    EXPECT_EQ(figures(), QStringList({"A|5|0|0|0", "B|0|2|0|0"}));
}

// A run over one class writes its goods only (the exact path, not its subclasses); the others
// keep their figures. A failure during the write leaves every row as it was.
TEST(StockMovementTest, OneClassAndAFailedRun)
{
    TestProgramFolder folder;
    rows::goods("A").className("服装>>衬衫").add();
    rows::goods("B").className("服装").add();
    rows::goods("C").className("服装>>衬衫>>长袖").add();
    for (const char *goodsNo : {"A", "B", "C"})
        sold(goodsNo, goodsNo, 1, "2012-03-02");
    RunStockMovement(March, QString());
    sold("T2", "A", 1, "2012-03-03");
    sold("T3", "B", 1, "2012-03-03");
    sold("T4", "C", 1, "2012-03-03");
    RunStockMovement(March, "服装>>衬衫");
    EXPECT_EQ(figures(), QStringList({"A|0|0|2|2", "B|0|0|1|1", "C|0|0|1|1"}));
    const Db::RowSet shown = ReadStockMovement(March, "服装>>衬衫");
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.value(0, "GoodsNO").toString(), "A");

    const QStringList before = figures();
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE UPDATE ON zt_Goods "
                          "WHEN NEW.GoodsNO = 'C' BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(RunStockMovement({QDate(2012, 1, 1), QDate(2012, 12, 31)}, QString()),
                 Db::SqlError);
    EXPECT_EQ(figures(), before);
    Db::exec(MainConnStr, "DROP TRIGGER refuse");
}

// The window: the grid empty at first; a run writes and shows the goods by number; the class
// picker closed without a pick keeps the box; a reversed period writes nothing.
TEST(StockMovementTest, WindowRunsAndShowsTheGoods)
{
    TestProgramFolder folder;
    rows::goods("B").name("乙").className("茶具").stock(4).add();
    rows::goods("A").name("甲").className("茶具").add();
    rows::goods("C").name("丙").className("服装").add();
    sold("T1", "A", 3, "2012-03-02");
    auto window = testkit::shownActive(std::make_unique<TForm_Sta_StockIN_OUT>());
    EXPECT_EQ(window->windowTitle(), "进出库报表");
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window->SpeedButton1);

    window->suiEdit2->setText("茶具");
    testkit::whenShown<TForm_selGoodsClass>([](TForm_selGoodsClass *) {});
    window->suiButton1->click();
    EXPECT_EQ(window->suiEdit2->text(), "茶具");
    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"A", "B"}));
    EXPECT_EQ(column(window->DBGrid1, "Sales_mon"), QStringList({"3", "0"}));
    EXPECT_EQ(column(window->DBGrid1, "Stock"), QStringList({"0", "4"}));
    EXPECT_EQ(window->panelText(0), "总记录：2条");

    QApplication::setActiveWindow(window.get());
    window->suiEdit2->clear();
    window->DateTimePicker1->setDate(QDate(2012, 3, 10));
    window->DateTimePicker2->setDate(QDate(2012, 3, 8));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"A", "B"}));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Sales_total FROM zt_Goods WHERE GoodsNO='C'")
                  .toDouble(),
              0);
}

} // namespace stockmovementtest

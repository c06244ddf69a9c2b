#include "catalogue/SelGoods.h"
#include "statistics/ChartData.h"
#include "statistics/Stastockin.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace chartpricetest {

using Kind = rows::StockBill::Kind;

void stockIn(const QString &id, const QString &date, const QString &goodsNo, double price,
             const QString &reason = "采购入库")
{
    rows::stockBill(id, Kind::In).date(date).reason(reason).line(goodsNo, 1, price).add();
}

// A point for each price above 0, at the row's index and labelled by it; other rows leave
// their index empty.
TEST(PurchasePriceTest, PointsOfThePricesAboveZero)
{
    struct Case
    {
        const char *name;
        QList<double> prices;
        QList<ChartPoint> points;
    };
    const Case cases[] = {
        {"a zero between", {10, 0, 12}, {{0, 10, "0"}, {2, 12, "2"}}},
        {"a negative price", {-1, 5}, {{1, 5, "1"}}},
        {"no rows", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PricePointsOf(c.prices), c.points) << c.name;
}

// The lines of the goods on bills dated from the first to the last day, both whole days, in
// bill date order, whatever the bill's reason; other goods and other days stay out.
TEST(PurchasePriceTest, ReadsTheGoodsLinesOfThePeriodInDateOrder)
{
    TestProgramFolder folder;
    stockIn("R1", "2012-03-19 15:30:00", "G1", 12);
    stockIn("R2", "2012-03-01", "G1", 10);
    stockIn("R3", "2012-03-10", "G1", 0, "退货入库");
    stockIn("R4", "2012-02-29", "G1", 9);
    stockIn("R5", "2012-03-20", "G1", 13);
    stockIn("R6", "2012-03-05", "G2", 99);
    EXPECT_EQ(ReadPurchasePrices("G1", QDate(2012, 3, 1), QDate(2012, 3, 19)),
              (QList<double>{10, 0, 12}));
    EXPECT_EQ(ReadPurchasePrices("g1", QDate(2012, 3, 10), QDate(2012, 3, 10)), QList<double>{0});
    EXPECT_TRUE(ReadPurchasePrices("G9", QDate(2012, 1, 1), QDate(2012, 12, 31)).isEmpty());
}

class PriceChartWindowTest : public testkit::WindowTest<TForm_stastockin>
{
};

QList<QPointF> pointsOf(const TForm_stastockin &window)
{
    return window.Series1->points();
}

// Opening draws nothing; 确定 needs a goods and a period in order; the line holds the points
// of the prices above 0, and the top axis stays from 0 to 30 whatever the rows.
TEST_F(PriceChartWindowTest, DrawsThePricesOfTheGoods)
{
    stockIn("R1", "2012-03-01", "G1", 10);
    stockIn("R2", "2012-03-02", "G1", 0);
    stockIn("R3", "2012-03-19", "G1", 12);
    auto window = open();
    EXPECT_EQ(window->DateTimePicker3->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker4->date(), QDate(2012, 3, 19));
    EXPECT_EQ(window->chartTitle(), "货品进价统计");
    EXPECT_TRUE(pointsOf(*window).isEmpty());

    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "请选择货品！");
    EXPECT_TRUE(window->Edit1->hasFocus());

    window->Edit1->setText("  G1 ");
    window->DateTimePicker3->setDate(QDate(2012, 3, 20));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "时间不正确！");
    EXPECT_TRUE(window->DateTimePicker3->hasFocus());

    window->DateTimePicker3->setDate(QDate(2012, 3, 1));
    window->suiButton1->click();
    EXPECT_EQ(pointsOf(*window), (QList<QPointF>{{0, 10}, {2, 12}}));
    EXPECT_EQ(window->Series1->name(), "进价");
    EXPECT_EQ(window->Series1->pen().color(), QColor(0, 128, 0));
    EXPECT_EQ(window->topAxis->min(), 0);
    EXPECT_EQ(window->topAxis->max(), 30);
    EXPECT_EQ(window->topAxis->alignment(), Qt::AlignTop);
    EXPECT_LE(window->leftAxis->min(), 10);
    EXPECT_GE(window->leftAxis->max(), 12);

    for (int i = 0; i < 40; ++i)
        stockIn(QString("L%1").arg(i), "2012-03-10", "G1", 20 + i);
    window->suiButton1->click();
    EXPECT_EQ(pointsOf(*window).size(), 42);
    EXPECT_EQ(window->topAxis->min(), 0);
    EXPECT_EQ(window->topAxis->max(), 30);
    EXPECT_EQ(folder.dialogs().shown().size(), 2);
}

// The picker's pick goes into the goods box; a picker closed without one changes nothing.
TEST_F(PriceChartWindowTest, PickerFillsTheGoodsBoxOnlyWithAPick)
{
    stockIn("R1", "2012-03-01", "G1", 10);
    auto window = open();
    window->Edit1->setText("G1");
    window->suiButton1->click();
    ASSERT_EQ(pointsOf(*window).size(), 1);

    testkit::onNextDialog<TForm_selgoods>([](TForm_selgoods &picker) { picker.reject(); });
    window->SpeedButton9->click();
    EXPECT_EQ(window->Edit1->text(), "G1");
    EXPECT_EQ(pointsOf(*window).size(), 1);

    testkit::onNextDialog<TForm_selgoods>([](TForm_selgoods &picker) {
        picker.SelGoodsNO = "G2";
        picker.accept();
    });
    window->SpeedButton9->click();
    EXPECT_EQ(window->Edit1->text(), "G2");
    EXPECT_EQ(window->focusWidget(), window->DateTimePicker3);
}

} // namespace chartpricetest

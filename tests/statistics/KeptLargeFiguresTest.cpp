// The windows that read the kept order totals, over completed orders of 50,000,000,000 (an
// amount every money box accepts) two on one day and one on each of two days, in a new file and
// in an older file whose kept totals are made from its orders when it is opened; and a day of
// orders of the largest amount, whose total passes 10^15. Each shows the exact figure, in plain
// digits: never an SQL error, another number or an exponent.

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/MainSetup.h"
#include "statistics/ChartData.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderCycles.h"
#include "statistics/StaDay.h"
#include "statistics/StaMonth.h"
#include "statistics/sta.h"
#include "statistics/staPostageProfit.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_PostageMonth.h"
#include "statistics/sta_Shop.h"
#include "statistics/sta_TurnOver.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace keptlargefigurestest {

struct Shop
{
    const char *name;
    QStringList days; // the day of each order: registered, paid, shipped and completed on it
    double amount;    // each order's amount received, profit and postage charged and paid
    bool older;       // the kept totals made from the orders at opening, as for an older file
};

void addOrders(const Shop &shop)
{
    rows::shop("甲店").add();
    int n = 0;
    for (const QString &day : shop.days) {
        rows::order(QStringLiteral("A%1").arg(++n))
            .stage("交易完成")
            .shop("甲店")
            .tradeTime(day + QStringLiteral(" 09:00:00"))
            .paid()
            .set("RcvTime", day)
            .shipped()
            .set("sndTime", day)
            .set("overTime", day)
            .shippingStyle("EMS")
            .received(shop.amount)
            .profit(shop.amount)
            .postage(shop.amount)
            .actualPostage(shop.amount)
            .add();
    }
    if (!shop.older)
        return;
    // The file as the program before the kept totals left it; then the program opens it.
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT type, name FROM sqlite_master WHERE type IN "
                                 "('trigger', 'view') AND name LIKE 'zt\\_Trade\\_days\\_%' "
                                 "ESCAPE '\\'"))
        Db::exec(MainConnStr,
                 QStringLiteral("DROP %1 IF EXISTS %2")
                     .arg(row.value(0).toString(), Db::quoteName(row.value(1).toString())));
    Db::exec(MainConnStr, "DROP TABLE zt_Trade_days");
    ApplySchemaPatches();
}

// The texts a chart window shows on its chart.
QStringList chartTexts(StatChartWindow &window)
{
    QStringList texts;
    for (const testkit::PaintedText &painted : testkit::TextsPaintedBy(window.Chart1))
        texts << painted.text;
    return texts;
}

QStringList shownColumn(const RecordGrid *grid, const QString &field)
{
    QStringList texts;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        texts << grid->records()->text(row, field);
    return texts;
}

} // namespace keptlargefigurestest

using namespace keptlargefigurestest;

TEST(KeptLargeFiguresTest, EveryWindowShowsTheExactFigure)
{
    const QString today = QStringLiteral("2012-03-19");
    const QString yesterday = QStringLiteral("2012-03-18");
    const Shop shops[] = {
        {"two on one day", {today, today}, 5e10, false},
        {"one on each of two days", {yesterday, today}, 5e10, false},
        {"two on one day, older file", {today, today}, 5e10, true},
        {"one on each of two days, older file", {yesterday, today}, 5e10, true},
        {"twenty of the largest amount on one day", QStringList(20, today),
         Db::LargestCurrencyAmount, false},
    };
    for (const Shop &shop : shops) {
        SCOPED_TRACE(shop.name);
        TestProgramFolder folder;
        addOrders(shop);
        const double each = shop.amount;
        const qsizetype count = shop.days.size();
        const qsizetype todays = shop.days.count(today);
        // The figures as the general number form writes them: the month's and the day's
        // totals, and the average of an order.
        const QString total = shop.amount == 5e10 ? QStringLiteral("100000000000")
                                                  : QStringLiteral("18446744073709540");
        const QString dayTotal = todays == count ? total : QStringLiteral("50000000000");
        const QString average =
            shop.amount == 5e10 ? QStringLiteral("50000000000") : QStringLiteral("922337203685477");
        ASSERT_EQ(double(count) * each, total.toDouble());

        {
            auto dashboard = testkit::shownActive(std::make_unique<TForm_sta>());
            for (int basis : {-1, 0, 1, 2}) {
                if (basis >= 0)
                    dashboard->ComboBox1->setCurrentIndex(basis);
                SCOPED_TRACE(dashboard->ComboBox1->currentText().toStdString());
                EXPECT_EQ(dashboard->R_yye->text(), "营业额：" + dayTotal + "元");
                EXPECT_EQ(dashboard->R_ml->text(), "毛利：" + dayTotal + "元");
                EXPECT_EQ(dashboard->Y_yye->text(), "营业额：" + total + "元");
                EXPECT_EQ(dashboard->Y_ml->text(), "毛利：" + total + "元");
            }
            EXPECT_EQ(dashboard->Y_yzhj->text(), "邮资合计：" + total + "元");
            EXPECT_EQ(dashboard->Y_djyw->text(), QStringLiteral("登记交易：%1笔").arg(count));
        }

        const auto runLedger = [](StatisticsLedgerWindow &window) {
            window.DateTimePicker1->setDate(QDate(2012, 3, 1));
            window.DateTimePicker2->setDate(QDate(2012, 3, 19));
            window.SpeedButton1->click();
        };
        {
            auto orderPrice = testkit::shownActive(std::make_unique<TForm_sta_OrderPrice>());
            runLedger(*orderPrice);
            EXPECT_EQ(shownColumn(orderPrice->DBGrid2, "Turnover"), QStringList({total, total}));
            EXPECT_EQ(shownColumn(orderPrice->DBGrid2, "Order"),
                      QStringList(2, QString::number(count)));
            EXPECT_EQ(shownColumn(orderPrice->DBGrid2, "Profit"), QStringList({average, average}));
        }
        {
            auto performance = testkit::shownActive(std::make_unique<TForm_sta_Shop>());
            runLedger(*performance);
            EXPECT_EQ(shownColumn(performance->DBGrid1, "Turnover"), QStringList({total, total}));
            EXPECT_EQ(shownColumn(performance->DBGrid1, "Profit"), QStringList({total, total}));
        }
        {
            auto daily = testkit::shownActive(std::make_unique<TForm_sta_TurnOver>());
            daily->DateTimePicker1->setDate(QDate(2012, 3, 18));
            daily->DateTimePicker2->setDate(QDate(2012, 3, 19));
            daily->SpeedButton1->click();
            const QString before = todays == count ? QStringLiteral("0") : average;
            EXPECT_EQ(shownColumn(daily->DBGrid1, "Turnover"),
                      QStringList({before, dayTotal, total}));
            EXPECT_EQ(shownColumn(daily->DBGrid1, "RcvValue"),
                      QStringList({before, dayTotal, total}));
            EXPECT_EQ(shownColumn(daily->DBGrid1, "PostFee"),
                      QStringList({before, dayTotal, total}));
        }
        {
            auto postage = testkit::shownActive(std::make_unique<TForm_staPostageProfit>());
            postage->suiButton1->click();
            EXPECT_EQ(postage->Edit1->text(), total);
            EXPECT_EQ(postage->Edit2->text(), total);
            EXPECT_EQ(postage->Edit3->text(), "0");
        }
        // The charts write each value at its bar or point.
        {
            auto days = testkit::shownActive(std::make_unique<TForm_staDay>());
            const QStringList texts = chartTexts(*days);
            // Turnover and profit of each day with orders.
            EXPECT_EQ(texts.count(dayTotal), todays == count ? 2 : 4)
                << texts.join(u' ').toStdString();
            EXPECT_FALSE(texts.join(u' ').contains(u'e')) << texts.join(u' ').toStdString();
        }
        for (const auto &months :
             std::initializer_list<std::function<std::unique_ptr<StatChartWindow>()>>{
                 [] { return std::make_unique<TForm_staMonth>(); },
                 [] { return std::make_unique<TForm_sta_PostageMonth>(); }}) {
            auto window = testkit::shownActive(months());
            const QStringList texts = chartTexts(*window);
            EXPECT_TRUE(texts.contains(total)) << texts.join(u' ').toStdString();
            EXPECT_FALSE(texts.join(u' ').contains(u'e')) << texts.join(u' ').toStdString();
        }
        // The shop chart's and the delivery chart's figures, and the processing cycles' count.
        const QList<ChartCategory> perShop = ReadShopMonthValues(ShopMeasure::Turnover, 2012, 3);
        ASSERT_EQ(perShop.size(), 1);
        EXPECT_EQ(perShop.first().value, total.toDouble());
        const QList<ChartCategory> styles =
            ReadDeliveryCosts(std::nullopt, QDate(2012, 3, 1), QDate(2012, 3, 19));
        ASSERT_EQ(styles.size(), 1);
        EXPECT_EQ(styles.first().value, total.toDouble());
        EXPECT_EQ(ReadOrderCycles({MonthSpanOf(2012, 3)}).first().orders, count);

        EXPECT_TRUE(folder.dialogs().texts().isEmpty())
            << folder.dialogs().texts().join(u'\n').toStdString();
    }
}

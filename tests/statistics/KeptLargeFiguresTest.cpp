// The windows that read the kept order totals, over completed orders of amounts every money box
// accepts: 50,000,000,000 two on one day and one on each of two days, in a new file and in an
// older file whose kept totals are made from its orders when it is opened; a day of orders of
// the largest amount, whose total passes 10^15; two orders whose sum a double no longer holds
// (26101477941195.9336 and 16294078359552.5078, together 42395556300748.4414, which a double
// makes 42395556300748.445); and 1,001 orders of 99999999999.99. Each window and each export
// shows the exact figure, in plain digits: never an SQL error, another number or an exponent.

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/MainSetup.h"
#include "statistics/ChartData.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderCycles.h"
#include "statistics/StaDay.h"
#include "statistics/StaMonth.h"
#include "statistics/sta.h"
#include "statistics/staProvider.h"
#include "statistics/staSell.h"
#include "statistics/staPostageProfit.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_PostageMonth.h"
#include "statistics/sta_Shop.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_TurnOver.h"
#include "support/LargeKeptSales.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace keptlargefigurestest {

// Orders of one amount on one day: registered, paid, shipped and completed on it, the amount
// received, the profit and the postage charged and paid.
struct Orders
{
    const char *day;
    const char *amount; // as typed
    int count = 1;
};

struct Shop
{
    const char *name;
    QList<Orders> orders;
    bool older; // the kept totals made from the orders at opening, as for an older file
    // The figures each window shows: the month's (the period's) total, the day's, yesterday's
    // (the day before the shop's last day), the average order.
    const char *total;
    const char *dayTotal;
    const char *yesterday;
    const char *average;
};

const QString Today = QStringLiteral("2012-03-19");
const QString Yesterday = QStringLiteral("2012-03-18");

void addOrders(const Shop &shop)
{
    rows::shop("甲店").add();
    int n = 0;
    for (const Orders &orders : shop.orders) {
        const QString day = QString::fromLatin1(orders.day);
        const double amount = QString::fromLatin1(orders.amount).toDouble();
        const QString first = QStringLiteral("A%1").arg(++n);
        rows::order(first)
            .stage("交易完成")
            .shop("甲店")
            .tradeTime(day + QStringLiteral(" 09:00:00"))
            .paid()
            .set("RcvTime", day)
            .shipped()
            .set("sndTime", day)
            .set("overTime", day)
            .shippingStyle("EMS")
            .received(amount)
            .profit(amount)
            .postage(amount)
            .actualPostage(amount)
            .add();
        if (orders.count == 1)
            continue;
        // The others as copies of the first, in one statement.
        QStringList columns = Db::columnNames(MainConnStr, QStringLiteral("zt_Trade"));
        columns.removeIf([](const QString &c) {
            return c.compare(u"RecID", Qt::CaseInsensitive) == 0 ||
                   c.compare(u"ID", Qt::CaseInsensitive) == 0;
        });
        const QString list = columns.join(u',');
        Db::exec(MainConnStr,
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < ?) INSERT INTO zt_Trade (ID, %1) SELECT ? || '-' || "
                                "n.i, %1 FROM n, zt_Trade WHERE zt_Trade.ID = ?")
                     .arg(list),
                 {orders.count, first, first});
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

// The column titled `title` of what 导出 writes of the ledger's grid, cell by cell as a
// spreadsheet reads them: the grid's export, after its question, or a window's own `sheet`.
QStringList exportedColumn(StatisticsLedgerWindow &window, TestProgramFolder &folder,
                           const QString &title, const QString &sheet = QString())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.xlsx"));
    if (sheet.isEmpty())
        folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(path);
    window.SpeedButton5->click();
    Sheet::Table table;
    if (!Sheet::readTable(path, sheet.isEmpty() ? QStringLiteral("导出资料") : sheet, &table))
        return {QStringLiteral("no sheet")};
    const qsizetype column = table.columns.indexOf(title);
    QStringList cells;
    for (const QStringList &row : table.rows)
        cells << row.value(column);
    return cells;
}

} // namespace keptlargefigurestest

using namespace keptlargefigurestest;

TEST(KeptLargeFiguresTest, EveryWindowAndExportShowsTheExactFigure)
{
    const Shop shops[] = {
        {"two on one day",
         {{"2012-03-19", "50000000000", 2}},
         false,
         "100000000000",
         "100000000000",
         "0",
         "50000000000"},
        {"one on each of two days",
         {{"2012-03-18", "50000000000"}, {"2012-03-19", "50000000000"}},
         false,
         "100000000000",
         "50000000000",
         "50000000000",
         "50000000000"},
        {"two on one day, older file",
         {{"2012-03-19", "50000000000", 2}},
         true,
         "100000000000",
         "100000000000",
         "0",
         "50000000000"},
        {"one on each of two days, older file",
         {{"2012-03-18", "50000000000"}, {"2012-03-19", "50000000000"}},
         true,
         "100000000000",
         "50000000000",
         "50000000000",
         "50000000000"},
        {"twenty of the largest amount on one day",
         {{"2012-03-19", "922337203685477", 20}},
         false,
         "18446744073709540",
         "18446744073709540",
         "0",
         "922337203685477"},
        {"two amounts whose sum a double does not hold",
         {{"2012-03-19", "26101477941195.9336"}, {"2012-03-19", "16294078359552.5078"}},
         false,
         "42395556300748.4414",
         "42395556300748.4414",
         "0",
         "21197778150374.2207"},
        {"the same in an older file, a day apart",
         {{"2012-03-18", "26101477941195.9336"}, {"2012-03-19", "16294078359552.5078"}},
         true,
         "42395556300748.4414",
         "16294078359552.5078",
         "26101477941195.9336",
         "21197778150374.2207"},
        {"1,001 orders of 99999999999.99",
         {{"2012-03-19", "99999999999.99", 1001}},
         false,
         "100099999999989.99",
         "100099999999989.99",
         "0",
         "99999999999.99"},
    };
    for (const Shop &shop : shops) {
        SCOPED_TRACE(shop.name);
        TestProgramFolder folder;
        OpenedFiles opened;
        addOrders(shop);
        int count = 0;
        int todays = 0;
        for (const Orders &orders : shop.orders) {
            count += orders.count;
            if (QString::fromLatin1(orders.day) == Today)
                todays += orders.count;
        }
        const QString total = QString::fromLatin1(shop.total);
        const QString dayTotal = QString::fromLatin1(shop.dayTotal);
        const QString yesterday = QString::fromLatin1(shop.yesterday);
        const QString average = QString::fromLatin1(shop.average);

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
            EXPECT_EQ(dashboard->R_djyw->text(), QStringLiteral("登记交易：%1笔").arg(todays));
        }

        // Each grid ledger, as shown and as exported: the shop's row and the total row, or the
        // days and the total row.
        const struct
        {
            std::function<std::unique_ptr<StatisticsLedgerWindow>()> open;
            QDate from;
            QList<std::pair<const char *, QStringList>> columns; // field, title, cells
            QStringList titles;
        } ledgers[] = {
            {[] { return std::make_unique<TForm_sta_OrderPrice>(); },
             QDate(2012, 3, 1),
             {{"Turnover", {total, total}}, {"Profit", {average, average}}},
             {"交易额", "客单价"}},
            {[] { return std::make_unique<TForm_sta_Shop>(); },
             QDate(2012, 3, 1),
             {{"Turnover", {total, total}}, {"Profit", {total, total}}},
             {"营业额", "毛利"}},
            {[] { return std::make_unique<TForm_sta_TurnOver>(); },
             QDate(2012, 3, 18),
             {{"Turnover", {yesterday, dayTotal, total}},
              {"RcvValue", {yesterday, dayTotal, total}},
              {"PostFee", {yesterday, dayTotal, total}}},
             {"营业额", "结算金额", "邮资支出"}},
        };
        for (const auto &l : ledgers) {
            auto window = testkit::shownActive(l.open());
            SCOPED_TRACE(window->windowTitle().toStdString());
            window->DateTimePicker1->setDate(l.from);
            window->DateTimePicker2->setDate(QDate(2012, 3, 19));
            window->SpeedButton1->click();
            for (int c = 0; c < l.columns.size(); ++c) {
                const auto &[field, cells] = l.columns.at(c);
                SCOPED_TRACE(field);
                EXPECT_EQ(shownColumn(window->DBGrid1, QString::fromLatin1(field)), cells);
                EXPECT_EQ(exportedColumn(*window, folder, l.titles.at(c)), cells);
            }
        }
        {
            auto orderPrice = testkit::shownActive(std::make_unique<TForm_sta_OrderPrice>());
            orderPrice->DateTimePicker1->setDate(QDate(2012, 3, 1));
            orderPrice->DateTimePicker2->setDate(QDate(2012, 3, 19));
            orderPrice->SpeedButton1->click();
            EXPECT_EQ(shownColumn(orderPrice->DBGrid2, "Order"),
                      QStringList(2, QString::number(count)));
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
            EXPECT_EQ(texts.count(dayTotal), dayTotal == yesterday ? 4 : 2)
                << texts.join(u' ').toStdString();
            if (yesterday != "0")
                EXPECT_TRUE(texts.contains(yesterday)) << texts.join(u' ').toStdString();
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
        {
            // The postage chart's legend lists each month's bar with its figure.
            auto postage = testkit::shownActive(std::make_unique<TForm_sta_PostageMonth>());
            EXPECT_TRUE(postage->legendTexts().contains(total + QStringLiteral(" 三月份")))
                << postage->legendTexts().join(u'|').toStdString();
        }
        // The shop chart's and the delivery chart's figures, and the processing cycles' count.
        const QList<ChartCategory> perShop = ReadShopMonthValues(ShopMeasure::Turnover, 2012, 3);
        ASSERT_EQ(perShop.size(), 1);
        EXPECT_DOUBLE_EQ(perShop.first().value, total.toDouble());
        const QList<ChartCategory> styles =
            ReadDeliveryCosts(std::nullopt, QDate(2012, 3, 1), QDate(2012, 3, 19));
        ASSERT_EQ(styles.size(), 1);
        EXPECT_DOUBLE_EQ(styles.first().value, total.toDouble());
        EXPECT_EQ(ReadOrderCycles({MonthSpanOf(2012, 3)}).first().orders, count);

        // Nothing is shown but the exports' question and their file dialog.
        QStringList messages = folder.dialogs().texts();
        messages.removeAll(QStringLiteral("导出需要一些时间，确定导出当前数据吗？"));
        messages.removeAll(QStringLiteral("导出到Excel"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }
}

// A title click orders a column of figures by value, not as texts: -2, 9, 10, then the figures
// past 10^13, the total row among them.
TEST(KeptLargeFiguresTest, AColumnOfFiguresSortsByValue)
{
    TestProgramFolder folder;
    const struct
    {
        const char *shop;
        QList<double> received;
        double refunded;
    } shops[] = {
        {"甲店", {9}, 0},
        {"乙店", {10}, 0},
        {"丙店", {0}, 2},
        {"丁店", {26101477941195.9336, 16294078359552.5078}, 0},
    };
    int n = 0;
    for (const auto &s : shops) {
        rows::shop(s.shop).add();
        for (const double received : s.received)
            rows::order(QStringLiteral("S%1").arg(++n))
                .stage("交易完成")
                .shop(s.shop)
                .shipped()
                .set("sndTime", "2012-03-02")
                .received(received)
                .refunded(s.refunded)
                .add();
    }
    auto window = testkit::shownActive(std::make_unique<TForm_sta_Shop>());
    window->DateTimePicker1->setDate(QDate(2012, 3, 1));
    window->SpeedButton1->click();
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    emit titles->sectionClicked(1); // 营业额
    EXPECT_EQ(shownColumn(window->DBGrid1, "Turnover"),
              QStringList({"-2", "9", "10", "42395556300748.4414", "42395556300765.4414"}));
    emit titles->sectionClicked(1);
    EXPECT_EQ(shownColumn(window->DBGrid1, "Name"),
              QStringList({"合计：", "丁店", "乙店", "甲店", "丙店"}));
}

// The ledgers that read the kept line sums show, and export, each sum of the two lines as its
// exact decimal, and a figure with a part beyond range as beyond range, the total row over it
// too: never another number.
TEST(KeptLargeFiguresTest, TheLineLedgersShowTheExactFigures)
{
    TestProgramFolder folder;
    largekeptsales::AddSales();
    const QString sum = largekeptsales::SumText;
    const QString beyond = QStringLiteral("超出范围");
    const struct
    {
        std::function<std::unique_ptr<StatisticsLedgerWindow>()> open;
        const char *field;
        const char *title;
        QStringList cells; // as shown and exported, the total row's last where there is one
        QString sheet;     // of the window's own export
    } ledgers[] = {
        {[] { return std::make_unique<TForm_staSell>(); },
         "Total",
         "合计金额",
         {sum, "1", "42395556300749.4414"}},
        {[] { return std::make_unique<TForm_staSell>(); },
         "Net_Value",
         "净销售额",
         {sum, beyond, beyond}},
        {[] { return std::make_unique<TForm_sta_GoodsOrder>(); }, "Total", "销售额", {sum, "1"}},
        {[] { return std::make_unique<TForm_sta_StockINSumm>(); }, "Total", "合计金额", {sum, sum}},
        {[] { return std::make_unique<TForm_sta_StockOUTSumm>(); },
         "Total",
         "合计金额",
         {sum, sum}},
        {[] { return std::make_unique<TForm_staProvider>(); },
         "Sale",
         "销售额",
         {sum},
         QStringLiteral("供应商分析")},
    };
    for (const auto &l : ledgers) {
        auto window = testkit::shownActive(l.open());
        SCOPED_TRACE(window->windowTitle().toStdString() + " " + l.field);
        window->DateTimePicker1->setDate(QDate(2012, 3, 1));
        window->DateTimePicker2->setDate(QDate(2012, 3, 31));
        window->SpeedButton1->click();
        EXPECT_EQ(shownColumn(window->DBGrid1, QString::fromLatin1(l.field)), l.cells);
        EXPECT_EQ(exportedColumn(*window, folder, QString::fromUtf8(l.title), l.sheet), l.cells);
    }
}

// An order whose postage paid is beyond every amount (a value written by hand into an older
// file): the kept sum holds it as a part beyond range, and the dashboard, 邮资收益 and the
// postage chart say "超出范围" where the figure stands, never a number or nothing.
TEST(KeptLargeFiguresTest, AFigureBeyondRangeSaysSo)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::order("B1")
        .stage("交易完成")
        .shop("甲店")
        .tradeTime("2012-03-19 09:00:00")
        .shipped()
        .set("sndTime", Today)
        .set("overTime", Today)
        .postage(5)
        .actualPostage(1e300)
        .add();
    const QString beyond = QStringLiteral("超出范围");
    {
        auto dashboard = testkit::shownActive(std::make_unique<TForm_sta>());
        EXPECT_EQ(dashboard->Y_yzhj->text(), "邮资合计：" + beyond + "元");
    }
    {
        auto postage = testkit::shownActive(std::make_unique<TForm_staPostageProfit>());
        postage->DateTimePicker1->setDate(QDate(2012, 3, 1));
        postage->DateTimePicker2->setDate(QDate(2012, 3, 19));
        postage->suiButton1->click();
        EXPECT_EQ(postage->Edit1->text(), "5");
        EXPECT_EQ(postage->Edit2->text(), beyond);
        EXPECT_EQ(postage->Edit3->text(), beyond);
    }
    {
        auto months = testkit::shownActive(std::make_unique<TForm_sta_PostageMonth>());
        EXPECT_TRUE(months->legendTexts().contains(beyond + QStringLiteral(" 三月份")))
            << months->legendTexts().join(u'|').toStdString();
    }
}

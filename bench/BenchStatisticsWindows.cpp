#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/CustomerRanking.h"
#include "statistics/DashboardFigures.h"
#include "statistics/LostCustomers.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/StaChart.h"
#include "statistics/StaCustomer.h"
#include "statistics/StaCustomerIncrease.h"
#include "statistics/StaCustomer_contribute.h"
#include "statistics/StaDay.h"
#include "statistics/StaGoods.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "statistics/StaSndFee.h"
#include "statistics/StaStock.h"
#include "statistics/Stacustomer_times.h"
#include "statistics/Stastockin.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/sta.h"
#include "statistics/staPostageProfit.h"
#include "statistics/staProvider.h"
#include "statistics/staSell.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_PostageMonth.h"
#include "statistics/sta_SellDetail.h"
#include "statistics/sta_Shop.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_StoreSnd.h"
#include "statistics/sta_TradeOrder.h"
#include "statistics/sta_TurnOver.h"
#include "statistics/sta_customerLose.h"
#include "statistics/sta_customer_Score.h"
#include "statistics/sta_customer_predeposit.h"
#include "statistics/sta_customerorder.h"
#include "statistics/sta_unsalableGoods.h"
#include "ui/RecordGrid.h"
#include "ui/RowCount.h"
#include "StatisticsLines.h"
#include "WindowLists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

#include <memory>
#include <stdexcept>

namespace benchstatisticswindows_detail {

// The window's line beside the read it shows: at most this many times the read, or at most
// this much more than it. Laying out and painting a window's result takes some tens of
// milliseconds whatever it holds (a chart's labels, a grid's columns fitted to its first rows),
// which a read of a few milliseconds cannot stand beside at 1.5 times.
constexpr double RatioMark = 1.5;
constexpr double ShowingLeaveMs = 50.0;

// How a window is run as the seller runs it.
struct WindowDriver
{
    // The window, made and not yet shown.
    std::function<QWidget *()> make;
    // After its first show: its period and choices set as the read line has them.
    std::function<void(QWidget *, const StatisticsReadLine &)> choose;
    // What the seller does to run it: as a rule 确定 clicked.
    std::function<void(QWidget *)> run;
    // The window has no 确定: its opening (made, shown and run) is what is timed.
    bool opening = false;
    // The grid's first rows are the result (the rest follows while the window is idle).
    bool firstRowsOnly = false;
    // After the result is on show, untimed by the marks: what the window goes on to do, run
    // and told of (the whole count of a list shown by its first rows).
    std::function<QString(QWidget *, const StatisticsReadLine &)> after;
};

template <typename Window> QWidget *make()
{
    return new Window(nullptr);
}

template <typename Control> Control *control(QWidget *window, const char *name)
{
    auto *found = window->findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(window->windowTitle().toStdString() + " has no " + name);
    return found;
}

void setDates(QWidget *window, const LedgerPeriod &period, const char *from = "DateTimePicker1",
              const char *to = "DateTimePicker2")
{
    control<QDateEdit>(window, from)->setDate(period.from);
    control<QDateEdit>(window, to)->setDate(period.to);
}

void setText(QWidget *window, const char *combo, const QString &text)
{
    control<QComboBox>(window, combo)->setEditText(text);
}

void setSpin(QWidget *window, const char *name, int value)
{
    control<QSpinBox>(window, name)->setValue(value);
}

// The start and end month of a month chart: the months of the period.
void setMonths(QWidget *window, const LedgerPeriod &period)
{
    setSpin(window, "CSpinEdit1", period.from.year());
    setSpin(window, "CSpinEdit2", period.from.month());
    setSpin(window, "CSpinEdit3", period.to.year());
    setSpin(window, "CSpinEdit4", period.to.month());
}

std::function<void(QWidget *)> click(const char *button)
{
    return [button](QWidget *window) { control<QAbstractButton>(window, button)->click(); };
}

const QString EveryShop = QStringLiteral("所有");

// A period window whose 确定 reads the period, with "所有" in its choice list if it has one.
WindowDriver periodWindow(std::function<QWidget *()> make, const char *run = "SpeedButton1")
{
    return {std::move(make),
            [](QWidget *window, const StatisticsReadLine &line) {
                setDates(window, line.period);
                if (auto *shops = window->findChild<QComboBox *>(QStringLiteral("suiComboBox1")))
                    shops->setEditText(EveryShop);
            },
            click(run)};
}

WindowDriver monthChart(std::function<QWidget *()> make)
{
    return {std::move(make),
            [](QWidget *window, const StatisticsReadLine &line) { setMonths(window, line.period); },
            click("suiButton1")};
}

// The sales detail's whole count, which the window starts once its first rows are painted:
// the window's events taken (not those of its grid, which would read the rest of its rows), and
// the count waited for. Tells its time from there and what it read from the disk, the count
// checked against the lines of the period counted by hand.
QString countShownAfter(QWidget *window, const StatisticsReadLine &line)
{
    auto *count = window->findChild<RowCount *>();
    if (!count)
        throw std::runtime_error("销售明细账 has no count");
    const qint64 before = ColdStart::processReadBytes();
    int counted = 0;
    const double ms = Timing::measure([&] {
        QCoreApplication::sendPostedEvents(window, 0);
        counted = count->rows();
    });
    const double read = double(ColdStart::processReadBytes() - before) / 1e6;
    static QHash<QString, int> linesOfPeriod;
    const QString key = line.period.startText() + line.period.endText();
    if (!linesOfPeriod.contains(key))
        linesOfPeriod.insert(
            key, Db::scalar(MainConnStr,
                            QStringLiteral("SELECT count(*) FROM zt_TradeGoods g JOIN zt_Trade t "
                                           "ON t.ID = g.TradeID WHERE t.TradeStatus <> '交易取消' "
                                           "AND t.sndTime >= ? AND t.sndTime < ?"),
                            {line.period.startText(), line.period.endText()})
                     .toInt());
    if (counted != linesOfPeriod.value(key))
        throw std::runtime_error("销售明细账 counts other lines than the period's");
    return QStringLiteral("%1 ms, %2 MB").arg(ms, 0, 'f', 1).arg(read, 0, 'f', 1);
}

// The windows of the `statistics` lines, by the name the lines give them.
QHash<QString, WindowDriver> drivers()
{
    const auto noChoice = [](QWidget *, const StatisticsReadLine &) {};
    return {
        {QStringLiteral("销售汇总账"), periodWindow(make<TForm_staSell>)},
        {QStringLiteral("入库汇总账"), periodWindow(make<TForm_sta_StockINSumm>)},
        {QStringLiteral("出库汇总账"), periodWindow(make<TForm_sta_StockOUTSumm>)},
        {QStringLiteral("进出库报表"), periodWindow(make<TForm_Sta_StockIN_OUT>)},
        {QStringLiteral("销售日报表"), periodWindow(make<TForm_sta_TurnOver>)},
        {QStringLiteral("店铺业绩统计"), periodWindow(make<TForm_sta_Shop>)},
        {QStringLiteral("客单价分析"), periodWindow(make<TForm_sta_OrderPrice>)},
        {QStringLiteral("商品排行"), periodWindow(make<TForm_sta_GoodsOrder>)},
        // Its own thresholds as it opens: sold at most 1, more than 0 in stock.
        {QStringLiteral("滞销商品分析"), periodWindow(make<TForm_sta_unsalableGoods>)},
        {QStringLiteral("供应商分析"), periodWindow(make<TForm_staProvider>)},
        // By the postage, the button chosen as it opens.
        {QStringLiteral("业务排行"), periodWindow(make<TForm_sta_TradeOrder>, "suiButton1")},
        {QStringLiteral("积分增减报表"), periodWindow(make<TForm_sta_customer_Score>)},
        {QStringLiteral("预存款进出报表"), periodWindow(make<TForm_sta_customer_predeposit>)},
        {QStringLiteral("发货公告"), periodWindow(make<TForm_sndGoosProclaim>, "BitBtn2")},
        {QStringLiteral("店铺发货统计"),
         {make<TForm_sta_StoreSnd>,
          [](QWidget *window, const StatisticsReadLine &line) {
              setDates(window, line.period);
              setText(window, "suiComboBox1", line.choice);
          },
          click("BitBtn2")}},
        {QStringLiteral("配送费用统计"), periodWindow(make<TForm_staSndFee>, "suiButton1")},
        {QStringLiteral("邮资收益"), periodWindow(make<TForm_staPostageProfit>, "suiButton1")},
        // By value, the button chosen as it opens.
        {QStringLiteral("售出商品分布"), periodWindow(make<TForm_staGoods>, "suiButton1")},
        {QStringLiteral("月经营历程"), monthChart(make<TForm_staMonth>)},
        {QStringLiteral("订单处理周期"), monthChart(make<TForm_staOrderLife>)},
        {QStringLiteral("邮资月度统计"), monthChart(make<TForm_sta_PostageMonth>)},
        {QStringLiteral("新增客户情况"), monthChart(make<TForm_staCustomerIncrease>)},
        {QStringLiteral("货品进价统计"),
         {make<TForm_stastockin>,
          [](QWidget *window, const StatisticsReadLine &line) {
              control<QLineEdit>(window, "Edit1")->setText(line.choice);
              setDates(window, line.period, "DateTimePicker3", "DateTimePicker4");
          },
          click("suiButton1")}},
        {QStringLiteral("日经营历程"),
         {make<TForm_staDay>,
          [](QWidget *window, const StatisticsReadLine &line) {
              setSpin(window, "CSpinEdit2", line.period.to.year());
              setSpin(window, "CSpinEdit1", line.period.to.month());
          },
          click("suiButton1")}},
        // By the trade count, the button chosen as it opens.
        {QStringLiteral("店铺情况统计"),
         {[] {
              auto *window = new TForm_staChart(nullptr);
              window->StatMode = QStringLiteral("SHOP");
              return static_cast<QWidget *>(window);
          },
          [](QWidget *window, const StatisticsReadLine &line) {
              setSpin(window, "CSpinEdit2", line.period.to.year());
              setSpin(window, "CSpinEdit1", line.period.to.month());
          },
          click("suiButton1")}},
        // The pies without 确定 draw as they open: by class and profit, the repeat purchases.
        {QStringLiteral("客户贡献统计"), {make<TForm_staCustomer_contribute>, noChoice, {}, true}},
        {QStringLiteral("客户重复购买统计"), {make<TForm_Stacustomer_times>, noChoice, {}, true}},
        // By region: the choice is what runs it.
        {QStringLiteral("客户分布统计"),
         {make<TForm_staCustomer>, noChoice,
          [](QWidget *window) {
              control<QComboBox>(window, "suiComboBox1")
                  ->setCurrentText(QStringLiteral("地域分布"));
          }}},
        // Opened with its stock header, then drawn by value.
        {QStringLiteral("库存分布统计"),
         {make<TForm_staStock>, noChoice, click("RadioButton2"), true}},
        {QStringLiteral("销售明细账 first rows"),
         {make<TForm_sta_SellDetail>,
          [](QWidget *window, const StatisticsReadLine &line) {
              control<QAbstractButton>(window, "suiCheckBox2")->setChecked(true);
              setDates(window, line.period);
          },
          click("SpeedButton1"), false, true, countShownAfter}},
    };
}

// Paints the window once it has taken what its run posted (layouts, updates) and a grid filled
// in parts is whole: the result is then on show. A window whose first rows are its result is
// painted at once, as the program's event loop paints it before it reads the next part (the
// click's own update is posted before the run).
void showResult(QWidget *window, bool firstRowsOnly)
{
    if (!firstRowsOnly) {
        QCoreApplication::processEvents();
        const QList<RecordGrid *> grids = window->findChildren<RecordGrid *>();
        const auto filling = [&grids] {
            for (const RecordGrid *grid : grids) {
                if (grid->isFilling())
                    return true;
            }
            return false;
        };
        while (filling())
            QCoreApplication::processEvents();
    }
    window->repaint();
}

// One sample: the window's wait, then the read it shows. Answers the rows the window shows. On
// a cold run each of the two starts from empty caches (timedRun), the window once it is made
// and its choices set, or before it is made when its opening is what is timed.
int takeWindowSample(BenchRow &row, const WindowDriver &driver, const StatisticsReadLine &line,
                     const BenchOptions &options, QStringList &afterNotes)
{
    std::unique_ptr<QWidget> window;
    const auto open = [&] {
        window.reset(driver.make());
        window->show();
        QCoreApplication::processEvents();
    };
    if (driver.opening) {
        row.function.add(timedRun(options, row.functionRead, [&] {
            open();
            driver.choose(window.get(), line);
            if (driver.run)
                driver.run(window.get());
            showResult(window.get(), driver.firstRowsOnly);
        }));
    } else {
        open();
        showResult(window.get(), driver.firstRowsOnly);
        driver.choose(window.get(), line);
        QCoreApplication::processEvents();
        row.function.add(timedRun(options, row.functionRead, [&] {
            driver.run(window.get());
            showResult(window.get(), driver.firstRowsOnly);
        }));
    }
    const int rows = ShownListRows(window.get());
    if (driver.after)
        afterNotes << driver.after(window.get(), line);
    window.reset();

    QCoreApplication::processEvents();
    row.bare.add(timedRun(options, row.bareRead, line.run));
    return rows;
}

bool chosen(const StatisticsReadLine &line, const BenchOptions &options)
{
    if (options.windows.isEmpty())
        return true;
    for (const QString &text : options.windows) {
        if (line.window.contains(text))
            return true;
    }
    return false;
}

BenchRow benchWindow(const WindowDriver &driver, const StatisticsReadLine &line,
                     const BenchOptions &options)
{
    BenchRow row;
    row.path = line.window + QStringLiteral(" shown, ") + line.span;
    row.ratioMark = RatioMark;
    row.ratioLeaveMs = ShowingLeaveMs;
    row.wholeMsMark = line.wholeMs;
    int rows = -1;
    QStringList afterNotes;
    // A run takes up to seconds on the large shops; a few of them give a steady median.
    for (int r = 0; r < qMin(options.repeats, 5); ++r)
        rows = takeWindowSample(row, driver, line, options, afterNotes);
    row.note = QStringLiteral("beside: %1, %2").arg(line.window, line.span);
    if (rows >= 0)
        row.note += QStringLiteral("; %1 rows shown").arg(rows);
    if (!afterNotes.isEmpty())
        row.note += QStringLiteral("; then the count: ") + afterNotes.join(QStringLiteral(" / "));
    return row;
}

// The dashboard of the day `day` by each basis, a day and its month (within 1 s, as its line):
// choosing the basis is what runs it.
QList<StatisticsReadLine> dashboardLines(const QDate &day)
{
    const struct
    {
        DateBasis basis;
        const char *name;
        const char *text;
    } bases[] = {{DateBasis::OrderDate, "order date", "订单成交日期"},
                 {DateBasis::SettlementDate, "settlement date", "收款结算日期"},
                 {DateBasis::ShippingDate, "shipping date", "发货出库日期"},
                 {DateBasis::FinishDate, "finish date", "完成关闭日期"}};
    QList<StatisticsReadLine> lines;
    for (const auto &b : bases)
        lines.append({QStringLiteral("经营看板"),
                      QString::fromLatin1(b.name),
                      {day, day},
                      1000.0,
                      QString::fromUtf8(b.text),
                      [day, basis = b.basis] { ComputeDashboardFigures(day, basis); }});
    return lines;
}

} // namespace benchstatisticswindows_detail

QList<BenchRow> BenchStatisticsWindows(const BenchOptions &options)
{
    using namespace benchstatisticswindows_detail;
    const QHash<QString, WindowDriver> windows = drivers();
    QList<BenchRow> rows;
    for (const StatisticsReadLine &line : StatisticsReadLines()) {
        if (!chosen(line, options))
            continue;
        const auto driver = windows.constFind(line.window);
        if (driver == windows.cend())
            throw std::runtime_error("no window to run for " + line.window.toStdString());
        const BenchRow row = benchWindow(*driver, line, options);
        rows << row;
    }

    // The dashboard shows the clock's day: the shop's last registration day, as its line reads.
    const QDateTime pinned = Clock::now();
    const QDate lastDay = Clock::parseDate(
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT max(substr(TradeTime, 1, 10)) FROM zt_Trade"))
            .toString());
    Clock::pin(QDateTime(lastDay, QTime(10, 0)));
    const WindowDriver dashboard{make<TForm_sta>, [](QWidget *, const StatisticsReadLine &) {}, {}};
    for (const StatisticsReadLine &line : dashboardLines(lastDay)) {
        if (!chosen(line, options))
            continue;
        WindowDriver byBasis = dashboard;
        byBasis.run = [text = line.choice](QWidget *window) { setText(window, "ComboBox1", text); };
        rows << benchWindow(byBasis, line, options);
    }
    Clock::pin(pinned);

    // The customer ranking by trade amount and the lost customers of 120 days.
    const LedgerPeriod none;
    const StatisticsReadLine ranking{
        QStringLiteral("客户排行"), QStringLiteral("by amount"), none, 2000.0, QString(), [] {
            RunCustomerRanking(CustomerRankMeasure::Amount);
        }};
    if (chosen(ranking, options))
        rows << benchWindow({make<TForm_sta_customerorder>,
                             [](QWidget *window, const StatisticsReadLine &) {
                                 auto *amount = control<QAbstractButton>(window, "RadioButton2");
                                 const QSignalBlocker quiet(amount);
                                 amount->setChecked(true);
                             },
                             click("suiButton1")},
                            ranking, options);
    const StatisticsReadLine lost{
        QStringLiteral("流失客户统计"), QStringLiteral("120 days"), none, 2000.0, QString(),
        [] { ReadLostCustomers(120); }};
    if (chosen(lost, options))
        rows << benchWindow({make<TForm_sta_customerLose>,
                             [](QWidget *window, const StatisticsReadLine &) {
                                 setSpin(window, "CSpinEdit1", 120);
                             },
                             click("suiButton1")},
                            lost, options);
    return rows;
}

#include "statistics/StaDay.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/ChartData.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QDate>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>

namespace staday_detail {

// Sums of each day from rows grouped by their exact date text.
void addByDay(const Db::Rows &rows, const QHash<QString, int> &dayOf, QList<QList<double>> &sums)
{
    for (const QSqlRecord &row : rows) {
        const auto day = dayOf.constFind(row.value(0).toString());
        if (day == dayOf.cend())
            continue;
        for (int f = 0; f < sums.size(); ++f)
            sums[f][*day] += Db::ToCurrency(row.value(f + 1).toDouble());
    }
}

} // namespace staday_detail

int DaysOfMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

QList<QList<double>> ReadDayFigures(int year, int month)
{
    using namespace staday_detail;
    const int days = DaysOfMonth(year, month);
    QHash<QString, int> dayOf;
    for (int d = 1; d <= days; ++d)
        dayOf.insert(Clock::dateText(QDate(year, month, d)), d - 1);
    const MonthSpan span = MonthSpanOf(year, month);
    QList<QList<double>> sums(2, QList<double>(days, 0.0));
    // The stage is kept out of the index choice (+): the finish date's index reads the
    // period alone, the stage's every complete order.
    addByDay(Db::select(MainConnStr,
                        QStringLiteral("SELECT overTime, sum((RcvValue - drawbackValue) * Rate), "
                                       "sum(Profit) FROM zt_Trade WHERE +TradeStatus = ? "
                                       "AND overTime >= ? AND overTime < ? GROUP BY overTime"),
                        {QStringLiteral("交易完成"), span.start, span.end}),
             dayOf, sums);
    addByDay(Db::select(MainConnStr,
                        QStringLiteral("SELECT ChargeDate, sum((Money_IN - Money_OUT + Postage_IN) "
                                       "* Rate), sum(Profit) FROM zt_ExchangePurchase "
                                       "WHERE curStatus = ? AND ChargeDate >= ? "
                                       "AND ChargeDate < ? GROUP BY ChargeDate"),
                        {QStringLiteral("已结算"), span.start, span.end}),
             dayOf, sums);
    return sums;
}

TForm_staDay::TForm_staDay(QWidget *parent)
    : StatChartWindow(QStringLiteral("日经营历程"), parent)
{
    setObjectName(QStringLiteral("Form_staDay"));
    buildUi();
    resize(900, 560);
}

void TForm_staDay::buildUi()
{
    // The year runs far enough ahead for the years the shop will see.
    CSpinEdit2 = NewChartSpinBox("CSpinEdit2", 2003, 2100, Panel1);
    CSpinEdit1 = NewChartSpinBox("CSpinEdit1", 1, 12, Panel1);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);
    setDefaultButton(suiButton1);
    toolRow()->addWidget(CSpinEdit2);
    toolRow()->addWidget(new QLabel(QStringLiteral("年"), Panel1));
    toolRow()->addWidget(CSpinEdit1);
    toolRow()->addWidget(new QLabel(QStringLiteral("月"), Panel1));
    toolRow()->addWidget(suiButton1);

    Series1 = addLineRow({QStringLiteral("营业额"), QColor(255, 0, 0)});
    Series2 = addLineRow({QStringLiteral("毛利"), QColor(0, 128, 0)});
    setChartTitle(QStringLiteral("日经营历程"));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm_staDay::suiButton1Click));
}

void TForm_staDay::FormShow()
{
    const QDate today = Clock::today();
    CSpinEdit2->setValue(today.year());
    CSpinEdit1->setValue(today.month());
    suiButton1->setFocus();
    RunDayChart();
}

void TForm_staDay::suiButton1Click()
{
    RunDayChart();
}

void TForm_staDay::RunDayChart()
{
    const int year = TakeSpinValue(CSpinEdit2);
    const int month = TakeSpinValue(CSpinEdit1);
    const int days = DaysOfMonth(year, month);
    setChartTitle(QStringLiteral("%1年%2月份日经营历程").arg(year).arg(month));
    clearPoints();
    const auto progress = ShowImportProgress(this, days);
    const QList<QList<double>> figures = ReadDayFigures(year, month);
    QStringList labels;
    for (int d = 1; d <= days; ++d) {
        labels.append(QString::number(d));
        progress->stepHeld();
    }
    showPoints(labels, figures);
}

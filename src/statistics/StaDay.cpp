/*
 * Draws turnover and gross profit for the days of one month as two lines. FormShow puts today's
 * month into the boxes and runs the chart at once; after that the button runs it for whatever the
 * boxes hold. RunDayChart takes the month from the boxes itself, so it can be called without
 * preparation.
 */
#include "statistics/StaDay.h"

#include "platform/datetime/Clock.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>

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
    // Setting the boxes starts nothing, as only the button is connected; the call at the end does
    // the run.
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
    // February 2024 has 29 days, which gives 29 progress steps and the labels 1 to 29.
    const int days = DaysOfMonth(year, month);
    setChartTitle(QStringLiteral("%1年%2月份日经营历程").arg(year).arg(month));
    clearPoints();
    const auto progress = ShowImportProgress(this, days);
    // One call reads the whole month, so the progress steps are taken afterwards, while the labels
    // are built.
    const QList<QList<MoneyFigure>> figures = ReadDayFigures(year, month);
    QStringList labels;
    for (int d = 1; d <= days; ++d) {
        labels.append(QString::number(d));
        progress->stepHeld();
    }
    // The figures carry no names: their rows have to come in the order in which buildUi added the
    // lines.
    showPoints(labels, figures);
}

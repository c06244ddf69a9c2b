/*
 * Runs a bar chart over a range of months whose texts, rows and figures come from a profile. The
 * constructor builds the boxes and one bar set per profile row; FormShow sets the opening range
 * and draws it, and the button draws again through the same RunRangeChart. There the range becomes
 * a list of months, the profile's function returns the figures of all of them at once, and
 * showPoints receives them with the captions.
 */
#include "statistics/MonthRangeChart.h"

#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QBarSet>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace monthrangechart_detail {

// The years the boxes offer, far enough ahead for the years the shop will see.
constexpr int FirstYear = 2004;
constexpr int LastYear = 2100;

} // namespace monthrangechart_detail

// The profile is held by reference, so it has to outlive the window.
MonthRangeChartWindow::MonthRangeChartWindow(const MonthRangeChartProfile &profile, QWidget *parent)
    : StatChartWindow(profile.caption, parent)
    , m_profile(profile)
{
    buildUi();
    resize(900, 560);
}

void MonthRangeChartWindow::buildUi()
{
    using namespace monthrangechart_detail;
    CSpinEdit1 = NewChartSpinBox("CSpinEdit1", FirstYear, LastYear, Panel1);
    CSpinEdit2 = NewChartSpinBox("CSpinEdit2", 1, 12, Panel1);
    CSpinEdit3 = NewChartSpinBox("CSpinEdit3", FirstYear, LastYear, Panel1);
    CSpinEdit4 = NewChartSpinBox("CSpinEdit4", 1, 12, Panel1);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);
    setDefaultButton(suiButton1);

    toolRow()->addWidget(CSpinEdit1);
    toolRow()->addWidget(new QLabel(QStringLiteral("年"), Panel1));
    toolRow()->addWidget(CSpinEdit2);
    toolRow()->addWidget(new QLabel(QStringLiteral("月"), Panel1));
    toolRow()->addWidget(new QLabel(m_profile.between, Panel1));
    toolRow()->addWidget(CSpinEdit3);
    toolRow()->addWidget(new QLabel(QStringLiteral("年"), Panel1));
    toolRow()->addWidget(CSpinEdit4);
    toolRow()->addWidget(new QLabel(QStringLiteral("月"), Panel1));
    toolRow()->addWidget(suiButton1);

    // The bar sets keep the order of the profile's rows, which is also the order in which its
    // function returns the lists of figures.
    for (const ChartRow &chartRow : m_profile.rows)
        m_rows.append(addBarRow(chartRow));
    if (m_profile.legendListsBars)
        listBarsInLegend();
    setChartTitle(m_profile.designTitle);
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &MonthRangeChartWindow::suiButton1Click));
}

QBarSet *MonthRangeChartWindow::row(int index) const
{
    // An index outside the rows gives null, as QList::value falls back to an empty pointer.
    return m_rows.value(index);
}

void MonthRangeChartWindow::FormShow()
{
    // Opened in March 2024 the boxes run from 2023-3 to 2024-3, which is 13 months, so the current
    // month is shown with the same month a year earlier.
    const QDate today = Clock::today();
    CSpinEdit1->setValue(today.year() - 1);
    CSpinEdit2->setValue(today.month());
    CSpinEdit3->setValue(today.year());
    CSpinEdit4->setValue(today.month());
    suiButton1->setFocus();
    RunRangeChart();
}

void MonthRangeChartWindow::suiButton1Click()
{
    RunRangeChart();
}

void MonthRangeChartWindow::RunRangeChart()
{
    const MonthRange range{TakeSpinValue(CSpinEdit1), TakeSpinValue(CSpinEdit2),
                           TakeSpinValue(CSpinEdit3), TakeSpinValue(CSpinEdit4)};
    const QList<RangeMonth> months = MonthsOfRange(range);
    // Checked before clearPoints, so an invalid range leaves the bars and the title of the last
    // run in place.
    if (months.isEmpty()) {
        dialogs().message(QStringLiteral("无效时间段！"));
        return;
    }
    clearPoints();
    setChartTitle(MonthRangeTitle(m_profile.titlePrefix, range, m_profile.titleSuffix));
    const auto progress = ShowImportProgress(this, int(months.size()));
    // One call reads the figures of the whole range, so the progress steps below come after the
    // reading, one per month. The pointer is null by default, so a profile has to set it before
    // its window runs.
    const QList<QList<MoneyFigure>> figures = m_profile.figures(PeriodsOf(months));
    QStringList captions;
    for (const RangeMonth &month : months) {
        captions.append(MonthCaption(month.month));
        progress->stepHeld();
    }
    showPoints(captions, figures);
}

#pragma once

#include "statistics/ChartWindow.h"
#include "statistics/MonthRange.h"

class QBarSet;
class QPushButton;
class QSpinBox;

// What tells the month-range charts apart: their captions, the title around the range, their
// rows of bars and the figures of each month.
struct MonthRangeChartProfile
{
    QString caption;
    QString designTitle;
    QString titlePrefix;
    QString titleSuffix;
    QString between;      // the label between start and end
    QList<ChartRow> rows; // in legend order
    // One list per row, in the order of `rows`, with a figure per period.
    QList<QList<MoneyFigure>> (*figures)(const QList<MonthSpan> &periods) = nullptr;
    bool legendListsBars = false;
};

// A bar chart over a range of months, from the current month of last year to the current month
// at opening; "确定" (also Enter) runs it again for the months in the boxes.
class MonthRangeChartWindow : public StatChartWindow
{
    Q_OBJECT

public:
    const MonthRangeChartProfile &profile() const { return m_profile; }

    void FormShow() override;
    void suiButton1Click(); // 确定
    // Checks the range ("无效时间段！" for fewer than two months) and draws every month of it.
    void RunRangeChart();
    // The row of bars at `index` of the profile's rows.
    QBarSet *row(int index) const;

    QSpinBox *CSpinEdit1 = nullptr; // start year
    QSpinBox *CSpinEdit2 = nullptr; // start month
    QSpinBox *CSpinEdit3 = nullptr; // end year
    QSpinBox *CSpinEdit4 = nullptr; // end month
    QPushButton *suiButton1 = nullptr;

protected:
    MonthRangeChartWindow(const MonthRangeChartProfile &profile, QWidget *parent);

private:
    void buildUi();

    const MonthRangeChartProfile &m_profile;
    QList<QBarSet *> m_rows;
};

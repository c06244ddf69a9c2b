#pragma once

#include "statistics/ChartWindow.h"

class QLineSeries;
class QPushButton;
class QSpinBox;

// The days of a month of a year (February 29 in leap years).
int DaysOfMonth(int year, int month);

// The turnover and the gross profit of each day of a month, in that order: the orders
// completed on that day by their finish date, with the exchange records settled on it.
QList<QList<double>> ReadDayFigures(int year, int month);

// "日经营历程": turnover (red) and gross profit (green) of each day of one month as two lines.
class TForm_staDay : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staDay(QWidget *parent = nullptr);

    void FormShow() override;
    void suiButton1Click(); // 确定
    void RunDayChart();

    QSpinBox *CSpinEdit2 = nullptr; // year
    QSpinBox *CSpinEdit1 = nullptr; // month
    QPushButton *suiButton1 = nullptr;
    QLineSeries *Series1 = nullptr; // 营业额
    QLineSeries *Series2 = nullptr; // 毛利

private:
    void buildUi();
};

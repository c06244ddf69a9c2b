#pragma once

#include "statistics/ChartWindow.h"
#include "statistics/OperatingHistory.h"

class QLineSeries;
class QPushButton;
class QSpinBox;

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

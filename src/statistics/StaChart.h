#pragma once

#include "statistics/ChartData.h"
#include "statistics/ChartWindow.h"

class QGroupBox;
class QPieSeries;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "统计": how one month's business divides among the shops, as a pie with a slice per shop
// that has a figure. The opener sets StatMode and runs it for the current month; then every
// 确定 and every choice of a measure computes it again for the month in the boxes.
class TForm_staChart : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staChart(QWidget *parent = nullptr);

    // The grouping: "SHOP" (a slice per shop) is the only one.
    QString StatMode;

    // Takes today's year and month into the boxes and runs the chart.
    void RunForCurrentMonth();
    void suiButton1Click(); // 确定
    void RunStatChart();
    // The measure chosen, if any.
    std::optional<ShopMeasure> chosenMeasure() const;

    QSpinBox *CSpinEdit2 = nullptr; // year
    QSpinBox *CSpinEdit1 = nullptr; // month
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 按交易次数
    QRadioButton *RadioButton2 = nullptr; // 按营业额
    QRadioButton *RadioButton3 = nullptr; // 按毛利
    QRadioButton *RadioButton4 = nullptr; // 按货品成本
    QRadioButton *RadioButton5 = nullptr; // 按邮资
    QRadioButton *RadioButton6 = nullptr; // 按其他费用
    QPushButton *suiButton1 = nullptr;
    QPieSeries *Series1 = nullptr;

private:
    void buildUi();
    // A choice of a measure runs the chart again, also when it was chosen already.
    void measureClicked(QRadioButton *button);

    int m_year = 0;
    int m_month = 0;
};

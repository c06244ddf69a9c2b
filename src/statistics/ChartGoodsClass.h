#pragma once

#include "statistics/ChartData.h"
#include "statistics/ChartWindow.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPieSeries;
class QPushButton;
class QRadioButton;

// What tells the two goods class pies apart: the goods sent out in a period (run by 确定) or
// the goods in stock (run by a click on a measure, under a header of the stock totals).
struct GoodsClassChartProfile
{
    QString caption;   // also the title until the first run
    bool sold = false; // a period and 确定; else the stock header
    QString measure1;  // RadioButton1
    QString measure2;  // RadioButton2
    ClassMeasure classMeasure1;
    ClassMeasure classMeasure2;
    QString titleHead;
    QString titlePart1; // follows the head with RadioButton1
    QString titlePart2;
    SliceTest test;
    bool plainSlices = false;
};

// A pie with a slice per top-level goods class: TForm_staGoods ("售出商品分布") and
// TForm_staStock ("库存分布统计") are its two profiles. Every run empties the pie and writes
// the title before it lists the classes.
class GoodsClassChartWindow : public StatChartWindow
{
    Q_OBJECT

public:
    const GoodsClassChartProfile &profile() const { return m_profile; }

    void FormShow() override;
    // The run: 确定 of the sold goods, a measure's click in the stock.
    void BuildClassChart();

    // The period and 确定 (sold goods; null in the stock window).
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    // The stock totals (stock window; null in the sold goods window).
    QLabel *Label1 = nullptr;
    QPieSeries *Series1 = nullptr;

protected:
    GoodsClassChartWindow(const GoodsClassChartProfile &profile, QWidget *parent);

private:
    void buildUi();

    const GoodsClassChartProfile &m_profile;
};

const GoodsClassChartProfile &SoldGoodsChartProfile();
const GoodsClassChartProfile &StockChartProfile();

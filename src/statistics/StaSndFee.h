#pragma once

#include "statistics/ChartWindow.h"

class DropDownComboBox;
class QDateEdit;
class QLabel;
class QPieSeries;
class QPushButton;

// "配送费用统计": how the actual postage of the orders shipped in a period divides among the
// shipping styles, for all shops ("所有") or the one shop named in the box. A child window with
// a tab; it computes nothing until 确定.
class TForm_staSndFee : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staSndFee(QWidget *parent = nullptr);

    void FormShow() override;
    // The shop list, filled the first time the box is entered.
    void suiComboBox1Enter();
    void suiButton1Click(); // 确定
    void RunSndFeeChart();

    QLabel *Label1 = nullptr;
    DropDownComboBox *suiComboBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QLabel *Label2 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QPieSeries *Series1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
};

#pragma once

#include "statistics/ChartWindow.h"
#include "statistics/CustomerContribution.h"

class QComboBox;
class QGroupBox;
class QPieSeries;
class QRadioButton;

// "客户贡献统计": a pie of what the completed orders brought per class, grade or city, chosen by
// the text of the combo box and by the measure, recomputed at every change of either.
class TForm_staCustomer_contribute : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staCustomer_contribute(QWidget *parent = nullptr);

    void FormShow() override;
    void ComboBox1Change();

    QComboBox *ComboBox1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 毛利
    QRadioButton *RadioButton2 = nullptr; // 交易额
    QPieSeries *Series1 = nullptr;

private:
    void buildUi();
};

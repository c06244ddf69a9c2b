#pragma once

#include "statistics/ChartWindow.h"
#include "statistics/CustomerDistribution.h"

class QComboBox;
class QLabel;
class QPieSeries;

// "客户分布统计": a pie of the customers per class, grade or province, chosen by the text of the
// combo box, recomputed at every change of that text.
class TForm_staCustomer : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staCustomer(QWidget *parent = nullptr);

    void FormShow() override;
    void suiComboBox1Change();

    QComboBox *suiComboBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QPieSeries *Series1 = nullptr;

private:
    void buildUi();
};

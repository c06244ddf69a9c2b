#pragma once

#include "statistics/ChartWindow.h"
#include "statistics/RepeatPurchases.h"

class QPieSeries;

// "客户重复购买统计": the pie of how often the customers came back; no inputs, computed at show.
class TForm_Stacustomer_times : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_Stacustomer_times(QWidget *parent = nullptr);

    void FormShow() override;

    QPieSeries *Series1 = nullptr;
};

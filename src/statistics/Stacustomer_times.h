#pragma once

#include "statistics/ChartWindow.h"

class QPieSeries;

// The customers who completed 1, 2, 3, 4, 5, 6 and more than 6 trades, as the seven slices
// "1次" to ">6次", each in its colour of the cycle, a count of 0 included. Customers without a
// completed trade count nowhere.
QList<PieSlice> ReadRepeatPurchases();

// "客户重复购买统计": the pie of how often the customers came back; no inputs, computed at show.
class TForm_Stacustomer_times : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_Stacustomer_times(QWidget *parent = nullptr);

    void FormShow() override;

    QPieSeries *Series1 = nullptr;
};

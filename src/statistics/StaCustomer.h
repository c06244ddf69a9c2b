#pragma once

#include "statistics/ChartWindow.h"

class QComboBox;
class QLabel;
class QPieSeries;

// How the customer pies group the customers: by their class, their member grade, or where
// they live (the province, or for the contribution the city).
enum class CustomerGrouping { Class, Grade, Region };

// The customers by class (in the order of zt_CustomerClass), by grade (zt_member_Grade) or by
// province (alphabetical), each with its count. A province left empty keeps no place among
// the categories, but counts among the category rows.
struct CustomerDistribution
{
    qint64 total = 0;
    qsizetype categoryRows = 0;
    QList<ChartCategory> categories;
};
CustomerDistribution ReadCustomerDistribution(CustomerGrouping grouping);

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

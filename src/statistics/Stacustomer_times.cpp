#include "statistics/Stacustomer_times.h"

#include "ui/Guarded.h"

#include <QFrame>
#include <QPieSeries>

TForm_Stacustomer_times::TForm_Stacustomer_times(QWidget *parent)
    : StatChartWindow(QStringLiteral("客户重复购买统计"), parent)
{
    setObjectName(QStringLiteral("Form_Stacustomer_times"));
    // The chart fills the window: no inputs, and no save or print.
    Panel1->hide();
    Series1 = addPieSeries();
    setPieMarks(PieMarks::Percent);
    setChartTitle(QStringLiteral("TChart"));
    resize(800, 520);
}

void TForm_Stacustomer_times::FormShow()
{
    showSlices(ReadRepeatPurchases());
    setChartTitle(QStringLiteral("客户重复购买统计"));
}

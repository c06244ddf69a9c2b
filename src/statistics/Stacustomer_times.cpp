#include "statistics/Stacustomer_times.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/Guarded.h"

#include <QFrame>
#include <QPieSeries>

QList<PieSlice> ReadRepeatPurchases()
{
    constexpr int Groups = 7; // 1 to 6 trades, then more than 6
    QList<double> counts(Groups, 0.0);
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT min(times, ?), count(*) FROM zt_Customer "
                                   "WHERE times >= 1 GROUP BY 1"),
                    {Groups}))
        counts[row.value(0).toInt() - 1] = row.value(1).toDouble();
    const QList<QColor> &cycle = ChartColourCycle();
    QList<PieSlice> slices;
    for (int i = 0; i < Groups; ++i) {
        const QString label = i + 1 < Groups ? QStringLiteral("%1次").arg(i + 1)
                                             : QStringLiteral(">%1次").arg(Groups - 1);
        slices.append({label, counts.at(i), cycle.at(i)});
    }
    return slices;
}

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

#include "statistics/StatisticsCommands.h"

#include "shell/Main.h"
#include "statistics/ChartCommands.h"
#include "statistics/staSell.h"
#include "statistics/sta_customer_Score.h"
#include "statistics/sta_customer_predeposit.h"
#include "statistics/sta_customerLose.h"
#include "statistics/sta_customerorder.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"

void RegisterStatisticsCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N214"), [] { return new TForm_staSell; });
    main.bindWindow(QStringLiteral("N219"), [] { return new TForm_sta_StockINSumm; });
    main.bindWindow(QStringLiteral("N221"), [] { return new TForm_sta_StockOUTSumm; });
    main.bindWindow(QStringLiteral("N38"), [] { return new TForm_sta_customerorder; });
    main.bindWindow(QStringLiteral("N242"), [] { return new TForm_sta_customer_Score; });
    main.bindWindow(QStringLiteral("N250"), [] { return new TForm_sta_customer_predeposit; });
    main.bindWindow(QStringLiteral("N49"), [] { return new TForm_sta_customerLose; });
    RegisterStatisticsChartCommands(main);
}

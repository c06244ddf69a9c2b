#include "statistics/StatisticsCommands.h"

#include "shell/Main.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/staSell.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_SellDetail.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_TurnOver.h"

void RegisterStatisticsCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N214"), [] { return new TForm_staSell; });
    main.bindWindow(QStringLiteral("N219"), [] { return new TForm_sta_StockINSumm; });
    main.bindWindow(QStringLiteral("N221"), [] { return new TForm_sta_StockOUTSumm; });
    main.bindWindow(QStringLiteral("N39"), [] { return new TForm_sta_TurnOver; });
    main.bindWindow(QStringLiteral("N174"), [] { return new TForm_Sta_StockIN_OUT; });
    main.bindWindow(QStringLiteral("N213"), [] { return new TForm_sta_SellDetail; });
}

#include "statistics/StatisticsCommands.h"

#include "shell/Main.h"
#include "statistics/ChartCommands.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/sta.h"
#include "statistics/staPostageProfit.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/staSell.h"
#include "statistics/sta_customer_Score.h"
#include "statistics/sta_customer_predeposit.h"
#include "statistics/sta_customerLose.h"
#include "statistics/sta_customerorder.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_SellDetail.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_TradeOrder.h"
#include "statistics/sta_StoreSnd.h"
#include "statistics/sta_TurnOver.h"

void RegisterStatisticsCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N214"), [] { return new TForm_staSell; });
    main.bindWindow(QStringLiteral("N219"), [] { return new TForm_sta_StockINSumm; });
    main.bindWindow(QStringLiteral("N221"), [] { return new TForm_sta_StockOUTSumm; });
    main.bindWindow(QStringLiteral("N172"), [] { return new TForm_sta; });
    main.bindWindow(QStringLiteral("N40"), [] { return new TForm_staPostageProfit; });
    main.bindWindow(QStringLiteral("N26"), [] { return new TForm_sta_TradeOrder; });
    // The two shipping texts open centred on the main window.
    main.bindWindow(QStringLiteral("N61"), [&main] { return new TForm_sndGoosProclaim(&main); });
    main.bindWindow(QStringLiteral("N45"), [&main] { return new TForm_sta_StoreSnd(&main); });
    main.bindWindow(QStringLiteral("N39"), [] { return new TForm_sta_TurnOver; });
    main.bindWindow(QStringLiteral("N174"), [] { return new TForm_Sta_StockIN_OUT; });
    main.bindWindow(QStringLiteral("N213"), [] { return new TForm_sta_SellDetail; });
    main.bindWindow(QStringLiteral("N38"), [] { return new TForm_sta_customerorder; });
    main.bindWindow(QStringLiteral("N242"), [] { return new TForm_sta_customer_Score; });
    main.bindWindow(QStringLiteral("N250"), [] { return new TForm_sta_customer_predeposit; });
    main.bindWindow(QStringLiteral("N49"), [] { return new TForm_sta_customerLose; });
    RegisterStatisticsChartCommands(main);
}

#pragma once

#include <QStringList>

// The choices of the stock windows' drop-downs, in the order the tables return them.

// Cause of every zt_StockIN_Reason row.
QStringList StockInReasonList();
// Cause of every zt_StockOut_Reason row.
QStringList StockOutReasonList();
// Name of every supplier, sorted as the list windows sort texts.
QStringList SortedProviderNames();
// Name of the suppliers in the order they were entered: all of them, or the first `limit`.
QStringList ProviderNameList(int limit = -1);

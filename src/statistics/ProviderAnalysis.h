#pragma once

#include "core/DataHelpers.h"
#include "core/KeptForm.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"

#include <QList>
#include <QStringList>

#include <functional>

// The supplier analysis: one row per supplier of zt_Provider (two of one name give two equal
// rows), with the stock and its value at purchase price of the goods that name it, and what
// the lines of those goods sold in the orders completed in the period (the last day included).
// Goods count for the supplier they name now; goods naming no supplier count nowhere.

// sta_Provider: Name, Stock, Total, Sale, Profit, shown by name, without a total row.
const ScratchLedger &ProviderLedger();

BoundSql ProviderAnalysisStatement(const LedgerPeriod &period, KeptRead read = KeptRead::Whole);
Db::RowSet ReadProviderAnalysis(const LedgerPeriod &period);
void RunProviderAnalysis(const LedgerPeriod &period, const std::function<void()> &step = {});

// The sheet "供应商分析" of a new workbook at `path`: the five titles centred on grey, then
// `rows` (five texts each) as they come, every cell in 10 points with thin lines. `step` runs
// after each row. False with the reason in *error when it could not be written.
bool WriteProviderWorkbook(const QString &path, const QList<QStringList> &rows,
                           const std::function<void()> &step, QString *error);

#pragma once

#include "core/MoneyText.h"
#include "stock/CountSheet.h"

#include <QList>
#include <QString>

#include <functional>

// The confirmation of a stock count: the counted goods of the sheet become a count bill "PD"
// (zt_StockCheck with its lines in zt_StockCheck_Detail), their stock becomes the counted
// quantity, and the listed goods lose their counted quantities.

struct CountConfirmOutcome
{
    bool posted = false;
    // The goods whose counted text is no number, when nothing was posted; with `unkept`, the
    // goods whose count, difference or value (or the sums up to it) no currency column keeps
    // as it is: beyond the range, or with more digits than a stored value keeps.
    QString refusedGoodsNO;
    MoneyTextFault unkept = MoneyTextFault::None;
    QString billNo;
    int lines = 0;
    MoneyFigure netCount; // the differences added up
    MoneyFigure netMoney; // their values added up unrounded, then rounded once
};

// Posts the count of the sheet `rows` (as listed by `listing`), dated `date` ("yyyy-MM-dd")
// with `remark`: every row with a counted text gets a line (the goods' stock and average cost
// as they stand at the confirmation, the difference and its value), its goods the counted
// quantity as stock; then the bill with the net quantity and value, and the goods of `listing`
// lose their counted quantities. Every counted text is checked first: one that is no number,
// or no amount a currency column holds, posts nothing and draws no number. The rest runs in one
// transaction, the bill number included, and a difference or value (or a sum of them) that no
// currency column keeps as it is leaves nothing written either. The figures are worked out
// exactly. `step` runs after each row.
CountConfirmOutcome ConfirmStockCount(const QList<CountSheetRow> &rows,
                                      const CountSheetSql &listing, const QString &date,
                                      const QString &remark,
                                      const std::function<void()> &step = {});

// What the user is told: the refusal "<GoodsNO>:库存不为数字！", or the closing message with the
// net quantity and value.
QString CountConfirmMessage(const CountConfirmOutcome &outcome);

// "盘点数量或盈亏金额超出了可记的范围（-922337203685477到922337203685477）！", or with more
// digits than are kept "盘点数量或盈亏金额的位数太多，无法准确记下！".
QString CountFiguresRefusal(MoneyTextFault fault);

#pragma once

#include "core/DataHelpers.h"
#include "core/MoneyText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the current stock window does to one goods or to the goods it lists, without the
// window: the count on the spot, the mark, the reserved quantities and the look-ups they need.
// Everything runs on MainConnStr with its values bound.

// How many goods rows carry the number `goodsNo` (0 when it was deleted, 2 or more when it is
// held twice).
int CountGoodsWithNumber(const QString &goodsNo);
// The message for a goods number not held exactly once; empty for a count of 1.
QString GoodsNumberCountMessage(const QString &goodsNo, int count);

// The RecID of the goods numbered `goodsNo`; nullopt when there is none.
std::optional<qint64> GoodsRecIdOf(const QString &goodsNo);

// The stock of the goods numbered `goodsNo` as the list shows it, which the count's input box
// offers first; nullopt when the goods is gone.
std::optional<QString> GoodsStockText(const QString &goodsNo);

// 盘点此货品: the stock of the goods numbered `goodsNo` counted as `entered`.
struct GoodsCountOutcome
{
    enum class Outcome {
        Unchanged,    // the text offered, a blank entry or a cancel: nothing written
        NotNumber,    // "请输入数字！"
        GoodsMissing, // "无效的记录，当前货品可能被删除"
        Unkept,       // a difference or its value no currency column keeps: nothing written
        Counted,
    };
    Outcome outcome = Outcome::Unchanged;
    QString billNo;
    MoneyFigure quantity; // counted minus stock
    MoneyFigure money;    // the difference at the average cost
    MoneyTextFault unkept = MoneyTextFault::None;
};
// A counted entry writes the goods' stock, a count line and the count bill ("PD") in one
// transaction; the number is drawn in it, so a count that fails leaves the numbering as it was.
// The count changes neither OrderCount, Price_aver nor the goods' StockCheck, and writes no
// stock change log.
GoodsCountOutcome CountGoodsStock(const QString &goodsNo, const QString &entered);
// The message of the outcome: the count's result with its two figures, or the refusal; empty
// when nothing was written without a reason to tell.
QString GoodsCountMessage(const GoodsCountOutcome &outcome);

// The quantity of the goods numbered `goodsNo` in the lines of orders not yet shipped at the
// stages 收款发货, 收款结算 and 确认订单; 0 when there is none.
double SumOpenOrderCount(const QString &goodsNo);
// 刷新订货量 over the goods of `rows` (a statement whose rows carry GoodsNO and OrderCount):
// each goods whose reserved quantity differs gets SumOpenOrderCount, all in one transaction.
// `step` runs once per goods. Answers the number of goods changed.
int RefreshOpenOrderCounts(const BoundSql &rows, const std::function<void()> &step = {});

// 今日断货: the goods whose last stock-out posting fell on `day` and whose stock is now exactly 0.
BoundSql OutOfStockOnDay(const QDate &day);

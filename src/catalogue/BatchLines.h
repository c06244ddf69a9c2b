#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace Sheet {
struct Table;
}

// The lines gathered by the batch goods selection: table Quilldesk_batch of Local.db, one row
// per line in the order the lines were added. The order registration window reads them after
// the selection was confirmed. A line is known by its rowid, given as "LineKey".

void ClearBatchLines();
// Every line in stored order, each with its LineKey.
Db::Rows LoadBatchLines();
void DeleteBatchLine(qint64 lineKey);

// Adds a line for a goods (or a bundle) row: quantity 1, no discount, its price under
// `priceType` as unit price and amount. Returns the new line's key.
qint64 AddBatchLine(const QSqlRecord &goods, bool bundle, const QString &priceType);

// The three values that are entered through the input box.
enum class BatchValue { Price, Count, Dis };
QString BatchValueField(BatchValue value);
// Sets the value from the text typed and works out the amount again: Count × Price, then
// × Dis, each product rounded exactly as currency. False, nothing changed and *refusal set,
// when the text is no number ("无效的值") or the amount is one no currency column keeps.
bool SetBatchLineValue(qint64 lineKey, BatchValue value, const QString &text,
                       QString *refusal = nullptr);
// The columns typed into the grid directly: bGift and bFitGoods (true/false), Remark and
// TradeNO.
void SetBatchLineField(qint64 lineKey, const QString &field, const QVariant &value);

// Appends a line for every row of an order-line sheet (columns 编号, 名称, 规格, 单位, 数量,
// 单价, 折扣, 金额, 赠品, 组合装, 交易号, 备注) that has a 编号. A missing column or a number
// cell that holds no number imports nothing and gives a message for the user in *error.
// Returns the number of lines added, or -1 on such an error.
int ImportBatchLines(const Sheet::Table &sheet, QString *error);

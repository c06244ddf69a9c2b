// The goods lines of an order as the registration and the amendment store them in
// zt_TradeGoods: a line as typed, or a bundle line as one row per part.
#pragma once

#include "core/MoneyText.h"
#include "order/registration/OrderDraft.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

// An amount the checks have let through; a text that is no number here is a fault of the caller.
double CheckedCellNumber(const QString &text);

// Whether a goods number of an order line that came from outside stands for a bundle: it names
// no goods and exactly one bundle. The empty number and "未知" never do.
bool IsOrderBundleNumber(const QString &goodsNO);

// The parts of the first bundle of the number: GoodsNO, Name, Spec, Unit, Price, Count.
Db::Rows BundlePartRows(const QString &bundleNO);

// Writes the row (zt_Trade) of a new order taken in from outside: `columns`, then what every
// such order starts with: not shipped, not paid, no notice sent, not confirmed, no warnings,
// no trade style, price scheme, flag or packaging, discount 1, nothing received or refunded,
// days "0".
void InsertNewOrderRow(const Db::Named &columns);

// Writes line `recNo` of order `tradeId` with the goods columns `columns`: a line of its own
// (no bundle mark), without a platform number, not done, no profit and nothing returned yet.
void InsertOrderLine(const QString &tradeId, const QVariant &recNo, const Db::Named &columns);

// The goods columns of a line stored as typed, with the numbers the checks read.
Db::Named TypedLineColumns(const CheckedDraftLine &line);

// The goods columns of a line taken in from outside as it stands (no gift).
Db::Named ImportedLineColumns(const QString &goodsNO, const QString &name, const QString &spec,
                              const QString &unit, const QString &remark,
                              const DraftLineNumbers &numbers);

// The goods columns of one part of a bundle line: `partCount` of the part at its own price with
// the line's discount, gift mark and remark.
Db::Named BundlePartColumns(const QSqlRecord &part, const OrderDraftLine &line, double partCount,
                            double dis);

// What a bundle line stores for one of its parts: `count` = the part's count × the line's 数量,
// and `total` = that × the part's price × the line's 折扣, worked out whole and rounded once.
struct BundlePartFigures
{
    MoneyFigure count;
    MoneyFigure total;
};
BundlePartFigures BundlePartFiguresOf(double partCount, double partPrice, double lineCount,
                                      double dis);

// The refusal of a part of the bundle line in row `row` whose count or amount a currency column
// cannot keep, naming the line's 数量 they are worked out from and the part:
// "由第【1】行货品的数量算出的配件“A”的金额（…）超出了可记的范围（…）！"; none when both are kept.
std::optional<QString> BundlePartRefusal(int row, const QString &partNO,
                                         const BundlePartFigures &figures);

// BundlePartRefusal for the first part of a bundle line of `lines` (its parts as BundlePartRows
// gives them) whose figures are not kept; none when every one is.
std::optional<QString> BundleLinesRefusal(const QList<CheckedDraftLine> &lines);

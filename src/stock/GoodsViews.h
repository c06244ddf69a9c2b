#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QString>

#include <optional>

// What the goods views of the stock work read and write: the goods of open orders that the
// catalogue cannot serve, the stock data of one goods with its four editable texts, and the
// sold lines of one goods.

// Why an order line's goods cannot be served: the line has no goods number, or no goods of
// the catalogue carries it. (The values are the marks of the list.)
enum class InvalidGoodsMark { NoNumber = 0, UnknownNumber = 1 };

struct InvalidGoodsRow
{
    InvalidGoodsMark mark = InvalidGoodsMark::NoNumber;
    QString goodsNo; // empty for NoNumber
    QString name;
    QString spec;
};

// One row per distinct (number, spec, name) of the lines of the orders not yet shipped (确认订单,
// 收款结算, 收款发货) whose goods number is empty (NULL counts as empty) or carried by no
// zt_Goods row, ordered by number, spec and name; texts compare as the columns do, in any
// letter case.
QList<InvalidGoodsRow> ReadInvalidGoods();

// ReadInvalidGoods()'s statement, without values. It reads only the unfinished orders' lines
// (through their partial index and the kept table of their numbers), never a finished one.
QString InvalidGoodsSql();

// The stock data of one goods as the stock detail shows it: every value as text, numbers in
// their general form.
struct GoodsStockDetail
{
    QString GoodsNO;
    QString Class;
    QString Name;
    QString Stock;
    QString OrderCount;
    QString Price_aver;
    QString Unit;
    QString Spec;
    QString Stocks_warning;
    QString Stock_Place;
    QString Status;
    QString Provider;
    QString Description;
    QString Remark;
};

// The first zt_Goods row numbered `goodsNo`; none when there is no such row.
std::optional<GoodsStockDetail> ReadGoodsStockDetail(const QString &goodsNo);

// The four texts the stock detail lets the user change, for the goods numbered `goodsNo`.
struct GoodsStockEdits
{
    QString goodsNo;
    QString place;
    QString status;
    QString description;
    QString remark;
};

// What a save of the stock detail did. `closes`: the dialog is to close (the goods row is gone
// or not unique, and nothing was written).
struct GoodsStockSaveOutcome
{
    enum class Kind { Saved, Unchanged, Missing, Duplicated };
    Kind kind = Kind::Unchanged;
    QString message;
    bool closes = false;
};

// Writes the four texts (trimmed) to the one zt_Goods row numbered `edits.goodsNo` when
// `modified`; without a change nothing is written. A number that no row or several rows carry
// writes nothing either. One transaction.
GoodsStockSaveOutcome SaveGoodsStockDetail(const GoodsStockEdits &edits, bool modified);

// The lines of complete orders ("交易完成") that sold the goods numbered `goodsNo`, whatever
// their spec, with their order's number, shop, date and customer, in order and line order.
Db::RowSet ReadGoodsSales(const QString &goodsNo);

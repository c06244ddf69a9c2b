/*
 * Puts goods, kits and trade lines straight into the main database and reads back single values
 * and row counts, without going through the operations under test. Descriptive texts are derived
 * from the goods number with a different ending per table, so a test can tell which table a text
 * was copied from: "A" becomes "A名" in the goods table, "A件名" as a kit part and "A品名" on a trade
 * line.
 */
#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

// Rows for the stock and order tests, written straight into the main database.
namespace stocktest {

// Numbers left out are stored as 0, so a test names only what it cares about.
struct Goods
{
    QString goodsNO;
    double stock = 0;
    double orderCount = 0;
    double priceAver = 0;
    double priceCost = 0;
    double weight = 0;
    QString place;
};

inline void addGoods(const Goods &g)
{
    Db::insertRow(MainConnStr, "zt_Goods",
                  {{"GoodsNO", g.goodsNO},
                   {"Name", g.goodsNO + "名"},
                   {"Spec", g.goodsNO + "规格"},
                   {"Unit", "件"},
                   {"Stock", g.stock},
                   {"OrderCount", g.orderCount},
                   {"Price_aver", g.priceAver},
                   {"Price_cost", g.priceCost},
                   {"weight", g.weight},
                   {"Stock_Place", g.place}});
}

// Filled by position: {"A", 2} is two of A at price 0.
struct Part
{
    QString goodsNO;
    double count;
    double price = 0;
};

// Parts hang on the kit through id, not through kitNO. Two kits with the same id would therefore
// share their parts.
inline void addKit(const QString &kitNO, const QString &id, std::initializer_list<Part> parts,
                   double stock = 0, double orderCount = 0)
{
    Db::insertRow(MainConnStr, "zt_GoodsFit",
                  {{"GoodsNO", kitNO},
                   {"ID", id},
                   {"Name", kitNO + "名"},
                   {"Stock", stock},
                   {"OrderCount", orderCount}});
    for (const Part &p : parts)
        Db::insertRow(MainConnStr, "zt_GoodsFit_Detail",
                      {{"ID", id},
                       {"GoodsNO", p.goodsNO},
                       {"Name", p.goodsNO + "件名"},
                       {"Spec", p.goodsNO + "件规格"},
                       {"Unit", "个"},
                       {"Price", p.price},
                       {"Count", p.count}});
}

// The defaults describe a plain line: no bundle, Dis 1 and nothing sent back. Field order matters
// because values are given by position.
struct Line
{
    QString goodsNO;
    double count;
    bool bundle = false;
    double price = 0;
    double dis = 1;
    double sellback = 0;
    QString place;
    QString remark;
};

inline void addLine(const QString &tradeID, const Line &l)
{
    Db::insertRow(MainConnStr, "zt_TradeGoods",
                  {{"TradeID", tradeID},
                   {"GoodsNO", l.goodsNO},
                   {"GoodsName", l.goodsNO + "品名"},
                   {"Spec", l.goodsNO + "行规格"},
                   {"Unit", "件"},
                   {"Count", l.count},
                   {"Price", l.price},
                   {"Dis", l.dis},
                   {"Count_sellback", l.sellback},
                   {"bFitGoods", l.bundle ? 1 : 0},
                   {"Stock_Place", l.place},
                   {"Remark", l.remark}});
}

// A column name cannot be bound as a parameter, so it is pasted into the SQL and must be a fixed
// name from the test; the goods number is bound.
inline QVariant goodsValue(const QString &goodsNO, const QString &column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT %1 FROM zt_Goods WHERE GoodsNO = ?").arg(column),
                      {goodsNO});
}

// Finds the kit by its GoodsNO, not by the id that links its parts.
inline QVariant kitValue(const QString &kitNO, const QString &column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT %1 FROM zt_GoodsFit WHERE GoodsNO = ?").arg(column),
                      {kitNO});
}

inline qint64 countRows(const QString &table)
{
    return Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM %1").arg(table))
        .toLongLong();
}

} // namespace stocktest

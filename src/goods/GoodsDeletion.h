#pragma once

#include <QString>

// Deleting goods from the catalogue, and the commands of the class tree on the goods of a
// class. Everything runs on MainConnStr with goods numbers and class paths bound.

enum class GoodsDeletion {
    Deleted,
    Missing,     // the goods is gone
    InStock,     // a stock of 1 or more
    InOpenOrder, // a line of an order at "确认订单" or "收款发货"
};

// Deletes the goods row `recId` of the list (not every row sharing its number) unless its
// stock, cut to a whole number, is above 0 or, while stock management is on, an open order
// holds its number as stored. Its picture rows go too, unless another goods keeps that
// number; the picture files stay. A goods without a number is deleted without the order
// check. One transaction.
GoodsDeletion DeleteGoodsByNo(qint64 recId);

// The message of a refusal: the goods number followed by its reason; empty for Deleted.
QString GoodsDeletionMessage(const QString &goodsNo, GoodsDeletion result);

// A node of the goods list's class tree.
struct GoodsClassNode
{
    enum class Kind { All, Unclassified, Class };
    Kind kind = Kind::All;
    QString path; // the class path of a class node
};

// "删除分类下的商品": every goods ("全部"), the goods without a class ("未分类"), or the goods
// of a class and of its subclasses (not of a sibling whose name merely begins the same way).
// No stock or order check; the picture rows stay. Answers the number of goods deleted.
int DeleteClassGoods(const GoodsClassNode &node);

// "转移分类下的商品": the goods without a class, or those of exactly the class path (not of its
// subclasses), get the class `newPath`. Answers the number of goods moved.
int MoveClassGoods(const GoodsClassNode &node, const QString &newPath);

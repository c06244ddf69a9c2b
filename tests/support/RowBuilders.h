#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

// Rows for the tests, written straight into the test program folder's main database. Each
// builder starts from the few columns a row needs to be found and shown, takes the usual
// columns by name, any other column through set(), and writes its row (and its dependants)
// with add(), which answers the new RecID.
//
//     rows::goods("G1").stock(5).orderCount(2).add();
//     rows::bundle("K1").part("G1", 2).part("G2", 1).add();
//     rows::customer("buyer").set("Tel", "13900000001").add();
//     rows::order("JY1").customer("buyer").stage("确认订单")
//         .line(rows::line("G1", 2).price(5)).add();
//     rows::stockBill("RK1").line("G1", 3, 4.5).add();
namespace rows {

// Columns a builder writes, in the order they were named; a later value of a column replaces
// the earlier one.
class Columns
{
public:
    void set(const QString &column, const QVariant &value);
    const Db::Named &named() const { return m_named; }

private:
    Db::Named m_named;
};

// A goods of zt_Goods: name "<number>名", unit "件" unless set.
class Goods
{
public:
    explicit Goods(const QString &goodsNo);
    Goods &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Goods &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    Goods &className(const QString &path) { return set(QStringLiteral("Class"), path); }
    Goods &barcode(const QString &code) { return set(QStringLiteral("barCode"), code); }
    Goods &stock(double stock) { return set(QStringLiteral("Stock"), stock); }
    Goods &orderCount(double count) { return set(QStringLiteral("OrderCount"), count); }
    Goods &price(double price) { return set(QStringLiteral("Price"), price); }
    Goods &averageCost(double cost) { return set(QStringLiteral("Price_aver"), cost); }
    Goods &cost(double cost) { return set(QStringLiteral("Price_cost"), cost); }
    Goods &weight(double grams) { return set(QStringLiteral("weight"), grams); }
    Goods &place(const QString &place) { return set(QStringLiteral("Stock_Place"), place); }
    Goods &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    Columns m_columns;
};
Goods goods(const QString &goodsNo);

// A bundle of zt_GoodsFit with its components in zt_GoodsFit_Detail, joined by `ID` (the
// number followed by "-ID" unless given).
class Bundle
{
public:
    explicit Bundle(const QString &goodsNo);
    Bundle &id(const QString &id);
    Bundle &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Bundle &stock(double stock) { return set(QStringLiteral("Stock"), stock); }
    Bundle &orderCount(double count) { return set(QStringLiteral("OrderCount"), count); }
    Bundle &price(double price) { return set(QStringLiteral("Price"), price); }
    // A component: `count` of goods `goodsNo` at `price`; its other columns by `more`.
    Bundle &part(const QString &goodsNo, double count, double price = 0,
                 const Db::Named &more = {});
    Bundle &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    QString m_id;
    Columns m_columns;
    QList<Columns> m_parts;
};
Bundle bundle(const QString &goodsNo);

// A customer of zt_Customer, known by its nickname `customerID`.
class Customer
{
public:
    explicit Customer(const QString &customerId);
    Customer &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Customer &grade(const QString &grade) { return set(QStringLiteral("memberGrade"), grade); }
    Customer &className(const QString &name) { return set(QStringLiteral("Class"), name); }
    Customer &points(double score) { return set(QStringLiteral("score"), score); }
    Customer &preDeposit(double amount) { return set(QStringLiteral("preDeposit"), amount); }
    Customer &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    Columns m_columns;
};
Customer customer(const QString &customerId);

// A customer class of zt_CustomerClass; answers its rowid.
qint64 customerClass(const QString &name);

// A member grade of zt_member_Grade: style "零售价" and discount 1 unless set.
class MemberGrade
{
public:
    explicit MemberGrade(const QString &grade);
    MemberGrade &style(const QString &style) { return set(QStringLiteral("Style"), style); }
    MemberGrade &discount(double factor) { return set(QStringLiteral("Dis"), factor); }
    // Graded by points strictly between `from` and `to`.
    MemberGrade &band(double from, double to);
    MemberGrade &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    Columns m_columns;
};
MemberGrade memberGrade(const QString &grade);

// A goods line of an order (zt_TradeGoods): name "<number>品名", unit "件", discount 1.
class Line
{
public:
    Line(const QString &goodsNo, double count);
    Line &price(double price) { return set(QStringLiteral("Price"), price); }
    Line &discount(double factor) { return set(QStringLiteral("Dis"), factor); }
    Line &total(double total) { return set(QStringLiteral("Total"), total); }
    Line &bundle(bool isBundle = true) { return set(QStringLiteral("bFitGoods"), isBundle ? 1 : 0); }
    Line &returned(double count) { return set(QStringLiteral("Count_sellback"), count); }
    Line &place(const QString &place) { return set(QStringLiteral("Stock_Place"), place); }
    Line &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    Line &set(const QString &column, const QVariant &value);
    // Writes the line for order `tradeId`.
    qint64 addTo(const QString &tradeId) const;

private:
    Columns m_columns;
};
Line line(const QString &goodsNo, double count);

// An order of zt_Trade, known by its `ID` (also its number `TradeNO` unless set), with its
// goods lines.
class Order
{
public:
    explicit Order(const QString &id);
    Order &number(const QString &tradeNo) { return set(QStringLiteral("TradeNO"), tradeNo); }
    Order &customer(const QString &customerId) { return set(QStringLiteral("CustomerID"), customerId); }
    Order &stage(const QString &stage) { return set(QStringLiteral("TradeStatus"), stage); }
    Order &shop(const QString &shop) { return set(QStringLiteral("Shop"), shop); }
    Order &tradeTime(const QString &time) { return set(QStringLiteral("TradeTime"), time); }
    Order &total(double total) { return set(QStringLiteral("Total"), total); }
    Order &line(const Line &line);
    Order &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    QString m_id;
    Columns m_columns;
    QList<Line> m_lines;
};
Order order(const QString &id);

// A stock bill: a stock-in bill (zt_StockIN with zt_StockIN_Detail) or a stock-out bill
// (zt_StockOut with zt_StockOut_Detail), joined by `ID` (also its number unless set).
class StockBill
{
public:
    enum class Kind { In, Out };
    StockBill(const QString &id, Kind kind);
    StockBill &line(const QString &goodsNo, double count, double price = 0,
                    const Db::Named &more = {});
    StockBill &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    QString m_id;
    Kind m_kind;
    Columns m_columns;
    QList<Columns> m_lines;
};
StockBill stockBill(const QString &id, StockBill::Kind kind = StockBill::Kind::In);

// Reading back: one column of the first row a query over `table` finds by `keyColumn`, and
// row counts. Table and column names come from the test.
QVariant valueOf(const QString &table, const QString &keyColumn, const QVariant &key,
                 const QString &column);
qint64 countRows(const QString &table);

} // namespace rows

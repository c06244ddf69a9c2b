#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// Rows for the tests, written straight into the test program folder's main database. Each
// builder starts from the few columns a row needs to be found and shown, takes the usual
// columns by name, any other column through set(), drops a column it would write by itself
// through without() (the column then keeps the schema's default), and writes its row (and its
// dependants) with add(), which answers the new RecID.
//
//     rows::goods("G1").stock(5).orderCount(2).add();
//     rows::bundle("K1").part("G1", 2).part(rows::part("G2", 1).price(3)).add();
//     rows::customer("buyer").tel("13900000001").add();
//     rows::order("JY1").customer("buyer").stage("确认订单")
//         .line(rows::line("G1", 2).price(5)).add();
//     rows::line("G1", 1).addTo("JY1");           // a line on its own
//     rows::stockBill("RK1").provider("甲厂").line("G1", 3, 4.5).add();
//     rows::shop("小店").type("淘宝网").add();
//     rows::stagedOrder("T1").shop("小店").line(rows::stagedLine("G1", 2)).add();
namespace rows {

// Columns a row writes, in the order they were named; a later value of a column replaces the
// earlier one in its place. Names compare without regard to case, as SQLite's do.
class Columns
{
public:
    void set(const QString &column, const QVariant &value);
    void remove(const QString &column);
    QVariant value(const QString &column) const;
    const Db::Named &named() const { return m_named; }

private:
    Db::Named m_named;
};

// What every builder has: any column by name, and a column left out.
template <typename Self> class Row
{
public:
    Self &set(const QString &column, const QVariant &value)
    {
        m_columns.set(column, value);
        return static_cast<Self &>(*this);
    }
    Self &without(const QString &column)
    {
        m_columns.remove(column);
        return static_cast<Self &>(*this);
    }
    const Columns &columns() const { return m_columns; }

protected:
    Columns m_columns;
};

// A goods of zt_Goods: name "<number>名", unit "件" unless set.
class Goods : public Row<Goods>
{
public:
    explicit Goods(const QString &goodsNo);
    Goods &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Goods &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    Goods &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    Goods &className(const QString &path) { return set(QStringLiteral("Class"), path); }
    Goods &barcode(const QString &code) { return set(QStringLiteral("barCode"), code); }
    Goods &stock(double stock) { return set(QStringLiteral("Stock"), stock); }
    Goods &orderCount(double count) { return set(QStringLiteral("OrderCount"), count); }
    Goods &retailPrice(double price) { return set(QStringLiteral("Price_detail"), price); }
    Goods &wholesalePrice(double price) { return set(QStringLiteral("Price_wholesale"), price); }
    Goods &memberPrice(double price) { return set(QStringLiteral("Price_member"), price); }
    Goods &averageCost(double cost) { return set(QStringLiteral("Price_aver"), cost); }
    Goods &cost(double cost) { return set(QStringLiteral("Price_cost"), cost); }
    Goods &points(double points) { return set(QStringLiteral("nScore"), points); }
    Goods &weight(double grams) { return set(QStringLiteral("weight"), grams); }
    Goods &place(const QString &place) { return set(QStringLiteral("Stock_Place"), place); }
    Goods &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    Goods &description(const QString &text) { return set(QStringLiteral("Description"), text); }
    Goods &status(const QString &status) { return set(QStringLiteral("Status"), status); }
    Goods &marked(bool on = true) { return set(QStringLiteral("flag"), on ? 1 : 0); }
    // Consignment goods ship from elsewhere and are not held in stock.
    Goods &consigned(bool on = true) { return set(QStringLiteral("bOutSnd"), on ? 1 : 0); }
    qint64 add() const;
};
Goods goods(const QString &goodsNo);

// A component of a bundle (zt_GoodsFit_Detail): `count` of goods `goodsNo`, name
// "<number>件名", unit "个" unless set.
class Part : public Row<Part>
{
public:
    Part(const QString &goodsNo, double count);
    Part &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Part &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    Part &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    Part &price(double price) { return set(QStringLiteral("Price"), price); }
    // Writes the component for the bundle whose `ID` is `bundleId`.
    qint64 addTo(const QString &bundleId) const;
};
Part part(const QString &goodsNo, double count);

// A bundle of zt_GoodsFit with its components, joined by `ID` ("<number>-ID" unless given);
// name "<number>名" unless set.
class Bundle : public Row<Bundle>
{
public:
    explicit Bundle(const QString &goodsNo);
    Bundle &id(const QString &id) { return set(QStringLiteral("ID"), id); }
    Bundle &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Bundle &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    Bundle &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    Bundle &stock(double stock) { return set(QStringLiteral("Stock"), stock); }
    Bundle &orderCount(double count) { return set(QStringLiteral("OrderCount"), count); }
    Bundle &retailPrice(double price) { return set(QStringLiteral("Price_detail"), price); }
    Bundle &wholesalePrice(double price) { return set(QStringLiteral("Price_wholesale"), price); }
    Bundle &memberPrice(double price) { return set(QStringLiteral("Price_member"), price); }
    Bundle &part(const QString &goodsNo, double count, double price = 0);
    Bundle &part(const Part &part);
    qint64 add() const;

private:
    QList<Part> m_parts;
};
Bundle bundle(const QString &goodsNo);

// A picture row of zt_Pic_Path linking the file `picIndex` of the picture folder to a goods;
// answers its RecID.
qint64 picture(const QString &goodsNo, const QString &picIndex);

// A goods class of zt_GoodsClass: top level, Code_Name "[code]-name", running counter 1 unless
// set; `under` makes it a subclass of `fatherCode` on level `level`.
//
//     rows::goodsClass("01", "服装").add();
//     rows::goodsClass("0101", "男装").under("01", 1).add();
class GoodsClass
{
public:
    GoodsClass(const QString &code, const QString &name);
    GoodsClass &under(const QString &fatherCode, int level);
    GoodsClass &orderPos(const QVariant &pos) { return set(QStringLiteral("OrderPos"), pos); }
    GoodsClass &counter(const QVariant &pos) { return set(QStringLiteral("pos"), pos); }
    // Own numbering: prefix, digits and counter (a null QVariant leaves a column empty).
    GoodsClass &ownNumbering(const QString &prefix, const QVariant &digits,
                             const QVariant &counter);
    GoodsClass &set(const QString &column, const QVariant &value);
    qint64 add() const;

private:
    Columns m_columns;
};
GoodsClass goodsClass(const QString &code, const QString &name);

// A customer of zt_Customer, known by its nickname `customerID`.
class Customer : public Row<Customer>
{
public:
    explicit Customer(const QString &customerId);
    Customer &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    Customer &grade(const QString &grade) { return set(QStringLiteral("memberGrade"), grade); }
    Customer &className(const QString &name) { return set(QStringLiteral("Class"), name); }
    Customer &tel(const QString &tel) { return set(QStringLiteral("Tel"), tel); }
    Customer &cellphone(const QString &number) { return set(QStringLiteral("cellphone"), number); }
    Customer &email(const QString &address) { return set(QStringLiteral("eMail"), address); }
    Customer &points(double score) { return set(QStringLiteral("score"), score); }
    Customer &preDeposit(double amount) { return set(QStringLiteral("preDeposit"), amount); }
    Customer &blacklisted(bool on = true) { return set(QStringLiteral("blacklist"), on ? 1 : 0); }
    Customer &marked(bool on = true) { return set(QStringLiteral("flag"), on ? 1 : 0); }
    Customer &times(int trades) { return set(QStringLiteral("times"), trades); }
    qint64 add() const;
};
Customer customer(const QString &customerId);

// A customer class of zt_CustomerClass; answers its rowid.
qint64 customerClass(const QString &name);

// A package kind of zt_packageList with its cost (a null QVariant leaves the cost empty);
// answers its rowid.
qint64 package(const QString &name, const QVariant &cost);

// A courier of zt_SndStyle, settled monthly when `monthly`; answers its rowid.
qint64 courier(const QString &style, bool monthly = false);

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

// A goods line of an order (zt_TradeGoods): name "<number>品名", unit "件", discount 1 unless
// set.
class Line : public Row<Line>
{
public:
    Line(const QString &goodsNo, double count);
    Line &name(const QString &name) { return set(QStringLiteral("GoodsName"), name); }
    Line &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    Line &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    Line &recNo(int number) { return set(QStringLiteral("RecNO"), number); }
    Line &price(double price) { return set(QStringLiteral("Price"), price); }
    Line &discount(double factor) { return set(QStringLiteral("Dis"), factor); }
    Line &total(double total) { return set(QStringLiteral("Total"), total); }
    Line &bundle(bool isBundle = true)
    {
        return set(QStringLiteral("bFitGoods"), isBundle ? 1 : 0);
    }
    Line &gift(bool isGift = true) { return set(QStringLiteral("bGift"), isGift ? 1 : 0); }
    Line &returned(double count) { return set(QStringLiteral("Count_sellback"), count); }
    Line &place(const QString &place) { return set(QStringLiteral("Stock_Place"), place); }
    Line &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    // Writes the line for the order whose `ID` is `tradeId`.
    qint64 addTo(const QString &tradeId) const;
};
Line line(const QString &goodsNo, double count);

// An order of zt_Trade, known by its `ID` (also its number `TradeNO` unless set), with its
// goods lines.
class Order : public Row<Order>
{
public:
    explicit Order(const QString &id);
    Order &number(const QString &tradeNo) { return set(QStringLiteral("TradeNO"), tradeNo); }
    Order &customer(const QString &customerId)
    {
        return set(QStringLiteral("CustomerID"), customerId);
    }
    Order &customerName(const QString &name) { return set(QStringLiteral("CustomerName"), name); }
    Order &stage(const QString &stage) { return set(QStringLiteral("TradeStatus"), stage); }
    Order &shop(const QString &shop) { return set(QStringLiteral("Shop"), shop); }
    Order &tradeTime(const QString &time) { return set(QStringLiteral("TradeTime"), time); }
    Order &receiver(const QString &name) { return set(QStringLiteral("SndTo"), name); }
    Order &phone(const QString &phone) { return set(QStringLiteral("phone"), phone); }
    Order &address(const QString &address) { return set(QStringLiteral("Adr"), address); }
    Order &province(const QString &name) { return set(QStringLiteral("province"), name); }
    Order &city(const QString &name) { return set(QStringLiteral("City"), name); }
    Order &area(const QString &name) { return set(QStringLiteral("Area"), name); }
    Order &zip(const QString &zip) { return set(QStringLiteral("Zip"), zip); }
    Order &weight(double grams) { return set(QStringLiteral("weight"), grams); }
    Order &shippingStyle(const QVariant &style) { return set(QStringLiteral("sndStyle"), style); }
    Order &total(double total) { return set(QStringLiteral("Total"), total); }
    Order &postage(double fee) { return set(QStringLiteral("PostFee"), fee); }
    Order &tradeValue(double value) { return set(QStringLiteral("TradeValue"), value); }
    Order &received(double amount) { return set(QStringLiteral("RcvValue"), amount); }
    Order &actualPostage(double fee) { return set(QStringLiteral("PostFee2"), fee); }
    Order &otherCosts(double amount) { return set(QStringLiteral("otherFee"), amount); }
    Order &packagingCost(double cost) { return set(QStringLiteral("packagingCost"), cost); }
    Order &refunded(double amount) { return set(QStringLiteral("drawbackValue"), amount); }
    Order &profit(double profit) { return set(QStringLiteral("Profit"), profit); }
    Order &shipped(bool on = true) { return set(QStringLiteral("bSnd"), on ? 1 : 0); }
    Order &paid(bool on = true) { return set(QStringLiteral("bRcv"), on ? 1 : 0); }
    Order &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    Order &payTime(const QString &time) { return set(QStringLiteral("PayTime"), time); }
    Order &buyerMessage(const QString &text) { return set(QStringLiteral("CustomerNeeds"), text); }
    Order &platformNumbers(const QString &numbers)
    {
        return set(QStringLiteral("sTradeNO"), numbers);
    }
    Order &mark(const QString &mark) { return set(QStringLiteral("flag"), mark); }
    Order &notConfirmed(bool on = true) { return set(QStringLiteral("bNOConfirm"), on ? 1 : 0); }
    Order &packaging(const QString &package) { return set(QStringLiteral("packaging"), package); }
    Order &chargeType(const QString &type) { return set(QStringLiteral("ChargeType"), type); }
    Order &waybill(const QString &postId) { return set(QStringLiteral("PostID"), postId); }
    Order &line(const Line &line);
    qint64 add() const;

private:
    QList<Line> m_lines;
};
Order order(const QString &id);

// A goods line of a staged platform order (qv_OrderDetail): name "<number>品名", platform title
// "<number>标题", unit "件", discount 1 unless set.
class StagedLineRow : public Row<StagedLineRow>
{
public:
    StagedLineRow(const QString &goodsNo, double count);
    StagedLineRow &name(const QString &name) { return set(QStringLiteral("GoodsName"), name); }
    StagedLineRow &title(const QString &title) { return set(QStringLiteral("TradeName"), title); }
    StagedLineRow &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    StagedLineRow &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    StagedLineRow &recNo(int number) { return set(QStringLiteral("RecNO"), number); }
    StagedLineRow &price(double price) { return set(QStringLiteral("Price"), price); }
    StagedLineRow &discount(double factor) { return set(QStringLiteral("Dis"), factor); }
    StagedLineRow &total(double total) { return set(QStringLiteral("TotalPrice"), total); }
    StagedLineRow &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    StagedLineRow &package(const QString &name) { return set(QStringLiteral("OtherGoods"), name); }
    // Writes the line for the staged order whose key is `orderId`.
    qint64 addTo(const QString &orderId) const;
};
StagedLineRow stagedLine(const QString &goodsNo, double count);

// A staged platform order of qv_TradeLog, known by its platform number `TradeNO`: complete and
// ready to submit (GetStatus 4, PostStatus 0, sFlag 1), paid ("买家已付款"), from the Taobao API
// (GetStyle 1), staging key "<number>-K" unless set; its lines numbered from 1 in the order
// given unless numbered. A code left out with without() stays empty.
//
//     rows::stagedOrder("T1").shop("小店").buyer("买家").line(rows::stagedLine("G1", 2)).add();
//     rows::stagedOrder("T2").unpaid().shop("小店").buyer("买家").add();
class StagedOrderRow : public Row<StagedOrderRow>
{
public:
    explicit StagedOrderRow(const QString &tradeNo);
    StagedOrderRow &key(const QString &orderId) { return set(QStringLiteral("OrderID"), orderId); }
    StagedOrderRow &shop(const QString &name) { return set(QStringLiteral("ShopName"), name); }
    StagedOrderRow &status(const QString &text) { return set(QStringLiteral("TradeStatus"), text); }
    // The buyer's platform nickname (CustomerID); `receiver` sets the receiver's name.
    StagedOrderRow &buyer(const QString &nick) { return set(QStringLiteral("CustomerID"), nick); }
    StagedOrderRow &receiver(const QString &name)
    {
        return set(QStringLiteral("CustomerName"), name);
    }
    StagedOrderRow &getStatus(int code) { return set(QStringLiteral("GetStatus"), code); }
    StagedOrderRow &postStatus(int code) { return set(QStringLiteral("PostStatus"), code); }
    StagedOrderRow &flag(int code) { return set(QStringLiteral("sFlag"), code); }
    StagedOrderRow &source(int code) { return set(QStringLiteral("GetStyle"), code); }
    StagedOrderRow &stamp(double stamp) { return set(QStringLiteral("dTimeStamp"), stamp); }
    StagedOrderRow &tradeTime(const QString &time)
    {
        return set(QStringLiteral("TradeTime"), time);
    }
    StagedOrderRow &payTime(const QString &time) { return set(QStringLiteral("PayTime"), time); }
    StagedOrderRow &chargeType(const QString &type)
    {
        return set(QStringLiteral("ChargeType"), type);
    }
    StagedOrderRow &goodsFee(double fee) { return set(QStringLiteral("GoodsFee"), fee); }
    StagedOrderRow &postFee(double fee) { return set(QStringLiteral("PostFee"), fee); }
    StagedOrderRow &total(double total) { return set(QStringLiteral("TotalPrice"), total); }
    StagedOrderRow &province(const QString &name) { return set(QStringLiteral("Province"), name); }
    StagedOrderRow &city(const QString &name) { return set(QStringLiteral("City"), name); }
    StagedOrderRow &address(const QString &adr) { return set(QStringLiteral("Adr"), adr); }
    StagedOrderRow &phone(const QString &phone) { return set(QStringLiteral("Phone"), phone); }
    StagedOrderRow &remark(const QString &text) { return set(QStringLiteral("Remark"), text); }
    StagedOrderRow &memo(const QString &text) { return set(QStringLiteral("TradeFlag"), text); }
    StagedOrderRow &goodsList(const QString &text)
    {
        return set(QStringLiteral("GoodsList"), text);
    }
    StagedOrderRow &shipStyle(const QString &style)
    {
        return set(QStringLiteral("SndStyle"), style);
    }
    // An unpaid placeholder of the Taobao download: GetStatus 1, "等待买家付款", dTimeStamp 1,
    // no staging key and no class.
    StagedOrderRow &unpaid();
    StagedOrderRow &line(const StagedLineRow &line);
    StagedOrderRow &line(const QString &goodsNo, double count)
    {
        return line(StagedLineRow(goodsNo, count));
    }
    qint64 add() const;

private:
    QList<StagedLineRow> m_lines;
};
StagedOrderRow stagedOrder(const QString &tradeNo);

// A goods line of a stock bill (zt_StockIN_Detail or zt_StockOut_Detail): name
// "<number>名", unit "件" unless set.
class BillLine : public Row<BillLine>
{
public:
    BillLine(const QString &goodsNo, double count);
    BillLine &name(const QString &name) { return set(QStringLiteral("Name"), name); }
    BillLine &spec(const QString &spec) { return set(QStringLiteral("Spec"), spec); }
    BillLine &unit(const QString &unit) { return set(QStringLiteral("Unit"), unit); }
    BillLine &price(double price) { return set(QStringLiteral("Price"), price); }
    BillLine &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
};
BillLine billLine(const QString &goodsNo, double count);

// A stock bill: a stock-in bill (zt_StockIN with zt_StockIN_Detail) or a stock-out bill
// (zt_StockOut with zt_StockOut_Detail), joined by `ID` (also its number `BillID` unless set).
class StockBill : public Row<StockBill>
{
public:
    enum Kind { In, Out };
    StockBill(const QString &id, Kind kind);
    StockBill &number(const QString &billNo) { return set(QStringLiteral("BillID"), billNo); }
    StockBill &date(const QString &date) { return set(QStringLiteral("Date"), date); }
    StockBill &reason(const QString &reason) { return set(QStringLiteral("Reason"), reason); }
    StockBill &provider(const QString &name) { return set(QStringLiteral("Provider"), name); }
    StockBill &tradeId(const QString &id) { return set(QStringLiteral("TradeID"), id); }
    StockBill &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    StockBill &line(const QString &goodsNo, double count, double price = 0);
    StockBill &line(const BillLine &line);
    qint64 add() const;

private:
    Kind m_kind;
    QList<BillLine> m_lines;
};
StockBill stockBill(const QString &id, StockBill::Kind kind = StockBill::In);

// A shop of zt_Shop, known by its name.
class Shop : public Row<Shop>
{
public:
    explicit Shop(const QString &name);
    Shop &type(const QString &platform) { return set(QStringLiteral("Type"), platform); }
    Shop &costRate(double rate) { return set(QStringLiteral("CostRate"), rate); }
    Shop &linkman(const QString &name) { return set(QStringLiteral("Linkman"), name); }
    Shop &tel(const QString &tel) { return set(QStringLiteral("Tel"), tel); }
    Shop &address(const QString &adr) { return set(QStringLiteral("Adr"), adr); }
    Shop &remark(const QString &remark) { return set(QStringLiteral("Remark"), remark); }
    // When the platform session was last fetched ("yyyy-MM-dd HH:mm:ss"; empty: never).
    Shop &sessionFetched(const QString &time) { return set(QStringLiteral("Sgettime"), time); }
    qint64 add() const;
};
Shop shop(const QString &name);

// A province of the address lists in Local.db (Adr_povince) with its cities (Adr_city) and
// their areas (Adr_area), joined by the IDs given.
//     rows::province("33", "浙江").city("3301", "杭州", {"西湖区", "上城区"}).add();
class Province
{
public:
    Province(const QString &provinceId, const QString &name);
    Province &city(const QString &cityId, const QString &name, const QStringList &areas = {});
    void add() const;

private:
    struct City
    {
        QString id;
        QString name;
        QStringList areas;
    };
    QString m_id;
    QString m_name;
    QList<City> m_cities;
};
Province province(const QString &provinceId, const QString &name);

// Reading back. Table and column names come from the test. valueOf and record read the first
// row whose `keyColumn` equals `key` (invalid value, empty record when there is none).
QVariant valueOf(const QString &table, const QString &keyColumn, const QVariant &key,
                 const QString &column);
QSqlRecord record(const QString &table, const QString &keyColumn, const QVariant &key);
qint64 countRows(const QString &table);
// One column of the goods, bundle or order with that number or ID.
QVariant goodsValue(const QString &goodsNo, const QString &column);
QVariant bundleValue(const QString &goodsNo, const QString &column);
QVariant orderValue(const QString &id, const QString &column);
// Every goods as "number=value" of one column (or expression), in the order written.
QStringList goodsColumn(const QString &column);
// The events of the order's trade log, oldest first.
QStringList tradeLog(const QString &tradeId);
// "G1:1 G2:2 ..." (GoodsNO:RecNO) of the order's lines, by position (RecNO) or as they were
// written (RecID).
enum class LineSort { ByPosition, AsWritten };
QString lineNumbers(const QString &tradeId, LineSort sort = LineSort::ByPosition);
// The `keyColumn` of the rows of `table` (or a view) that `condition` finds (all rows when it is
// empty), ordered by `orderBy`.
QStringList keysFound(const QString &table, const QString &keyColumn, const BoundSql &condition,
                      const QString &orderBy = QStringLiteral("RecID"));
// The values of each row as text, joined by "|".
QStringList cellTexts(const Db::Rows &rows);
// Reserved quantities (OrderCount) "G1=.. G2=.. K1=..": goods, then bundles, each by number.
QString reserved();
// Every staged row of qv_TradeLog in RecID order as "text/.../code/...": the `texts` columns as
// they stand, then the `codes` columns as whole numbers, an empty code as "-".
QStringList stagedRows(const QStringList &texts, const QStringList &codes);

} // namespace rows

#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules by which the order lists of the review, search and shipping windows show their
// rows: ages, row and line images, colours, the order of a title sort and the remarks
// colouring. Plain functions of the row's texts; no database, no window.

// The order lists that share the list machinery.
enum class OrderListProfile {
    Review,   // 订单审核: V_Tradef2, one stage, the whole list at once, row images
    Search,   // 订单查询: V_Trade, every stage, a page at a time
    Shipping, // 发货出库: zt_Trade, one stage, the whole list at once, printed-waybill image
};

// An order mark of zt_TradeFlag: its name and its colours as colour numbers ($00BBGGRR).
struct OrderMark
{
    QString name;
    qint64 background = 0;
    qint64 font = 0;

    bool operator==(const OrderMark &) const = default;
};

// The colour a colour number stands for; invalid (the list's own) for the system colours,
// which are not RGB values.
QColor ColourOfNumber(qint64 number);

// Colours of a row or line: an invalid colour keeps the list's own.
struct RowColours
{
    QColor font;
    QColor background;

    bool operator==(const RowColours &) const = default;
};

inline const QColor OrderRed = QColor(255, 0, 0);
inline const QColor OrderBlue = QColor(0, 0, 255);
inline const QColor OrderGreen = QColor(0, 128, 0);
inline const QColor OrderGray = QColor(128, 128, 128);
inline const QColor OrderYellow = QColor(255, 255, 0);
inline const QColor OrderMaroon = QColor(128, 0, 0);

// What a review row shows of its order, from its hidden cells.
struct ReviewRowFlags
{
    bool bundle = false;       // 建议警告: goods of a related bundle
    bool notConfirmed = false; // 未人工确认
    bool paid = false;         // 已收款
    QString mark;
};

// What a search row shows of its order, from its hidden cells.
struct SearchRowFlags
{
    bool returned = false; // bDrawback
    QString refund;        // drawbackValue as the row holds it
    QString stage;         // TradeStatus
    QString mark;
};

// What a shipping row shows of its order, from its hidden cells.
struct ShippingRowFlags
{
    bool paid = false;    // bRcv
    bool shipped = false; // bSnd
    QString chargeType;   // ChargeType
    QString mark;
};

// Colours of an order row: later rules win over earlier ones; a ticked or selected row
// (`highlighted`) turns yellow behind the font colour it has.
RowColours ReviewRowColours(const ReviewRowFlags &flags, const QList<OrderMark> &marks,
                            bool highlighted);
RowColours SearchRowColours(const SearchRowFlags &flags, const QList<OrderMark> &marks,
                            bool highlighted);
// Paid green, shipped blue, cash on delivery ("快递代收") maroon, then the mark's colours.
RowColours ShippingRowColours(const ShippingRowFlags &flags, const QList<OrderMark> &marks,
                              bool highlighted);

// A review goods line sold below its average cost (price × discount, the money product, under
// the cost). Never for a cost of "0" or empty, nor when a cell does not read as a number.
bool GoodsLineBelowCost(const QString &price, const QString &discount, const QString &averageCost);

// Pictures of the row image lists; NoPicture draws none.
enum OrderPicture {
    NoPicture = -1,
    StockShortPicture = 0,     // bulb
    GoodsErrorPicture = 2,     // an order with goods short of stock or unknown
    RepeatBuyerPicture = 3,    // further open orders of the same buyer
    InvalidGoodsPicture = 4,   // red cross: goods not in the catalogue
    ConsignedPicture = 5,      // handshake
    WaybillPrintedPicture = 6, // shipping: the waybill has been printed
};

// Image of a review row from its view's CustomerCount and GoodsError.
int OrderRowPicture(double customerCount, double goodsError);
// Image of a review goods line; `stock` and `orderCount` are null for goods outside the
// catalogue.
int GoodsLinePicture(const QVariant &stock, const QVariant &orderCount, bool consigned,
                     double count);
// Image of a shipping goods line: short of stock when `stock` is below `count`.
int ShippingGoodsLinePicture(double stock, double count);

// The age of an order at `now`: whole days and "天" from one day on, else whole hours and
// "小时" (negative for a time still to come). Counted from `payTime` when it is set, else from
// `tradeTime`; empty when neither reads as a time.
QString OrderAgeText(const QString &payTime, const QString &tradeTime, const QDateTime &now);

// How a title click compares a column.
enum class OrderSortKind { Text, Number, Age, Date };
// By the field a configured order-list column shows.
OrderSortKind OrderColumnSortKind(const QString &fieldName);
// By the position of a column of the review goods list.
OrderSortKind GoodsColumnSortKind(int column);
// By the position of a column of the goods list of `profile`: the shipping list compares
// 数量, 单价, 折扣, 合计, 库存 and 订货量 as numbers (赠品 as text).
OrderSortKind GoodsColumnSortKind(OrderListProfile profile, int column);

// The sort of one list: the last clicked column, how it compares and whether the base order
// (descending) is reversed.
struct OrderSortState
{
    int column = 0;
    OrderSortKind kind = OrderSortKind::Text;
    bool ascending = false;
    // An empty cell of a number column counts as 0 (the shipping lists).
    bool emptyNumberIsZero = false;
};

// Order of row A against row B under `sort`: below 0 puts A first, 0 makes them equal.
// `firstA`/`firstB` are the rows' first cells, `cellA`/`cellB` their cells of the sorted
// column. The first column always compares as text. Numbers (on their decimals as written) and
// dates closer than 0.0001 (of a day for dates) are equal, ages compare by whole hours, an empty
// date is the oldest (an empty number 0 when the sort says so); cells that are not numbers (or
// dates) compare as text.
int CompareOrderRows(const OrderSortState &sort, const QString &firstA, const QString &cellA,
                     const QString &firstB, const QString &cellB);

// A run of the remarks box to colour: from `start` (from 0), `length` characters.
struct ColourRun
{
    int start = 0;
    int length = 0;
    QColor colour;

    bool operator==(const ColourRun &) const = default;
};

// Colour runs of the remarks box, in the order they are laid on the text (later ones over
// earlier): each "(" starts a grey run through the next ")" found from two characters on
// (and the character after it when that ")" is further on), else to the end of the text; then
// the first place the buyer's message occurs is green.
QList<ColourRun> RemarkColourRuns(const QString &text, const QString &buyerMessage);

// The remarks box text: the buyer's message tagged "(客户备注)" on a line of its own before the
// service remarks, or the remarks alone.
QString RemarkBoxText(const QString &buyerMessage, const QString &remarks);

#pragma once

#include "core/MoneyText.h"
#include "order/registration/OrderDraft.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Amending an open order (the dialog TForm_addinfo, "[补充/变更]订单信息"): reading the order,
// its customer and its lines for the dialog, and writing back the blocks the dialog marks as
// changed. The dialog packs its fields into an OrderAmendment; CheckOrderAmendment finds the
// first fault, WriteOrderAmendment writes, and SaveOrderAmendment does both in one immediate
// transaction: a fault or a failure leaves lines, reservations, customer and order as they were.

// The customer block (zt_Customer), as typed.
struct AmendmentCustomer
{
    QString name;
    QString customerClass;
    QString province;
    QString city;
    QString area;
    QString address;
    QString zip;
    QString qq;
    QString tel;
    QString memberGrade;
    QString email;

    bool operator==(const AmendmentCustomer &) const = default;
};

// The receiver, order, remark and amount fields (zt_Trade), as shown or typed.
struct AmendmentOrderFields
{
    QString receiverName;
    QString province;
    QString city;
    QString area;
    QString address;
    QString phone;
    QString zip;
    QString tradeStyle;
    QString chargeType;
    QString shop;
    QString sndStyle;
    QString customerNeeds;
    QString actionURL;
    QString remark;
    QString priceSpec;
    QString discount;   // 折扣：
    QString goodsTotal; // 货款合计：
    QString postage;    // 应收邮资：
    QString receivable; // 应收合计：

    bool operator==(const AmendmentOrderFields &) const = default;
};

// The grid holds this many lines; an order with more keeps its lines as stored.
constexpr int AmendmentGridRows = 499;

// What the dialog shows when it opens.
struct OrderAmendmentRecord
{
    // nullopt: no such order. Remark is trimmed; amounts whole in plain decimals,
    // empty for no value.
    std::optional<AmendmentOrderFields> order;
    QString customerId;
    double discount = 0; // PriceDis
    // The platform's discount (favourableMoney), which 应收合计 keeps whenever it is made again.
    MoneyFigure platformDiscount;
    std::optional<AmendmentCustomer> customer;
    // The stored lines as grid cells, in RecNO order; `row` counts from 1. The texts are
    // those the grid shows: numbers in their shortest form, bundle and gift marks "√" or "".
    QList<OrderDraftLine> lines;
    QStringList availableStock; // 库存 of each line the grid shows
    // More lines than the grid holds: they are shown in part and never rewritten.
    bool tooManyLines() const { return lines.size() > AmendmentGridRows; }
};

OrderAmendmentRecord ReadOrderForAmendment(const QString &tradeId);

// The fields a fault points at.
enum class AmendmentField { None, Discount, GoodsTotal, Postage, Receivable };

struct AmendmentFault
{
    QString message;
    AmendmentField field = AmendmentField::None;

    bool operator==(const AmendmentFault &) const = default;
};

struct OrderAmendment
{
    QString tradeId;
    QString customerId;
    bool customerChanged = false;
    bool orderChanged = false;
    bool linesChanged = false;
    // The order has more lines than the grid: they are never rewritten.
    bool linesLocked = false;
    AmendmentCustomer customer;
    AmendmentOrderFields order;
    // The used grid rows (编号 or 名称 filled), in row order. `bundle` only where 编号 is
    // filled too.
    QList<OrderDraftLine> lines;

    bool rewritesLines() const { return linesChanged && !linesLocked; }
};

// Every check of the blocks that will be written, before anything is: when the lines are
// rewritten, row by row 数量 and 单价 as numeric texts and, with bRefuseCreateOrder, the
// available stock (rows of one goods together, what this order's stored lines reserve counted
// as free), then over all rows 数量, 折扣 and 金额 as numbers, and the parts of a bundle line
// (BundleLinesRefusal); when the order row is written, its amount fields ("折扣无效！" for
// 折扣：; an empty amount passes; a number no amount holds is told what is wrong with it).
// Reads only. Passed, the used rows come back with their numbers when the lines are rewritten.
struct AmendmentCheck
{
    std::optional<AmendmentFault> fault;
    QList<CheckedDraftLine> lines;
};
AmendmentCheck CheckOrderAmendment(const OrderAmendment &amendment);

// Writes the changed blocks: the customer row as typed (its first row by key; none: nothing);
// the lines (the stored ones released and deleted, the used rows appended with RecNO 1, 2,
// 3 ..., a bundle row as its part lines with curStock and OrderCount, each part reserving its
// own quantity); the order row with its texts trimmed and an empty postage as 0, and GoodsList
// and weight whenever the lines were rewritten. One transaction; throws on a database error,
// leaving nothing written. Expects a checked amendment and the lines its check read.
void WriteOrderAmendment(const OrderAmendment &amendment, const QList<CheckedDraftLine> &lines);

// CheckOrderAmendment and WriteOrderAmendment in one immediate transaction; the fault when the
// checks stop the save (nothing is then written). Shows nothing.
std::optional<AmendmentFault> SaveOrderAmendment(const OrderAmendment &amendment);

// The available stock of a goods or bundle with what the stored lines of order `tradeId`
// reserve of it counted as free, as it will be once the lines are released.
double AvailableStockBesidesOrder(const QString &tradeId, bool bundle, const QString &goodsNO);

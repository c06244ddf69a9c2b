#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Registering an order entered by hand: the window packs its fields into an OrderDraft and
// RegisterOrder checks it, asks its questions and writes the order. The manual order window
// (TForm_Quilldesk) uses it, and so can any window that collects an order the same way.
//
// Checks and questions come first and write nothing; then the number, the customer row, the
// lines with their reservations, the order row, its log entry, its notices and the postage
// suggestion are written in one transaction. A stop or a failure leaves nothing behind, not even
// a used order number.

// One row of the goods grid, cells as text.
struct OrderDraftLine
{
    int row = 0; // the grid row, for messages
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    QString count;
    QString price;
    QString dis;
    QString total;
    QString remark;
    bool gift = false;   // 赠品 "√"
    bool bundle = false; // 组合装 "√": the lines stored are the bundle's parts
};

// The window's fields as typed (the registration trims where it must).
struct OrderDraft
{
    QString platformNo; // 原始单号 (sTradeNO)
    QString paymentNo;  // 支付号 (RcvID)
    QString shop;
    QString time; // 时间 "yyyy-MM-dd HH:mm:ss"

    // The customer (page 客户); the nickname is the customer key.
    QString nickname;
    QString name;
    QString customerClass;
    QString tel;
    QString email;
    QString qq;
    QString province;
    QString city;
    QString area;
    QString address;
    QString zip;
    QString memberGrade; // only a new customer takes it

    // The receiver (page 收货人); an empty field takes the customer's value.
    QString receiverName;
    QString receiverTel;
    QString receiverProvince;
    QString receiverCity;
    QString receiverArea;
    QString receiverAddress;
    QString receiverZip;

    QString longRemark; // page 长备注
    QString priceSpec;  // 执行价格
    QString customerNeeds;
    QString chargeType;
    QString sndStyle;
    QString remark;
    QString postage;    // 应收邮资
    QString receivable; // 合计应收, the amount the pre-deposit must cover
    double gradeDiscount = 1;

    // The grid rows whose 编号 or 名称 is filled, in row order; other rows never count.
    QList<OrderDraftLine> lines;
};

// The field a stop hands back for the focus.
enum class OrderDraftField { None, PlatformNo, Nickname, Time, Postage, Receivable };

// A check's outcome: whether the entry stops, and the field the focus goes to then.
template <typename Field> struct DraftCheckResult
{
    bool stop = false;
    Field focus = Field::None;
};
using OrderCheckResult = DraftCheckResult<OrderDraftField>;

// True (after "该订单已经被登记，操作被阻止！") when an order's sTradeNO contains
// `platformNo`; a number shorter than 6 GBK bytes is never looked for.
bool CheckDuplicateOrder(const QString &platformNo);

// The checks of the customer, the amounts and the lines, with their messages and questions
// (titled "请确认"); writes nothing.
OrderCheckResult CheckOrderCustomer(const OrderDraft &draft);

struct RegisteredOrder
{
    QString tradeNo;
    QString tradeId;
};

// Writes the checked draft: the number ("JY"), the customer (new, or the existing one brought up
// to date without erasing a stored value by an empty field), the lines and reservations, the
// order in stage "确认订单", the log entry "录入订单", the notices of event 1 and the postage
// suggestion, in one transaction. Throws on a database error or a text that is no number,
// leaving nothing written.
RegisteredOrder WriteOrderDraft(const OrderDraft &draft);

struct OrderRegistrationResult
{
    std::optional<RegisteredOrder> order; // empty after a stop
    OrderDraftField focus = OrderDraftField::None;

    bool registered() const { return order.has_value(); }
};

// CheckDuplicateOrder, CheckOrderCustomer, then WriteOrderDraft. Messages and questions go
// through dialogs(); the success message is the caller's.
OrderRegistrationResult RegisterOrder(const OrderDraft &draft);

// ---- The goods line checks, shared with the order amendment (OrderAmendmentPosting.h)

// Which checks run over the used rows (编号 or 名称 filled), and in which order.
enum class DraftLineRules {
    // Row by row: 编号 filled, 数量 and 单价 numeric texts (IsNumericText) and numbers, 折扣 and
    // 金额 numbers, then the stock.
    Registration,
    // Row by row: 数量 and 单价 numeric texts and the stock (a row without 编号 passes it); then,
    // over all rows again, everything the writes convert: 数量 ("-" passes IsNumericText),
    // 折扣 and 金额 as numbers.
    Amendment,
};

// The available stock of a goods or bundle as a stock check sees it.
using AvailableStockLookup =
    std::function<double(bool bundle, const QString &goodsNO, const QString &spec)>;

// The message of the first failing check ("第【2】行货品的数量必须为数字！"); nullopt when
// every line passes. With bRefuseCreateOrder set, the rows of one goods share its available
// stock as `available` gives it. Shows nothing and writes nothing.
std::optional<QString> FindDraftLineFault(const QList<OrderDraftLine> &lines, DraftLineRules rules,
                                          const AvailableStockLookup &available);

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// An order as the order windows gather it (OrderDraft, its grid rows OrderDraftLine, all cells
// as typed), and the same draft once its checks have passed: every amount and cell read as a
// number once, for the writes to take as they are.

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

// The cells of a goods line as numbers.
struct DraftLineNumbers
{
    double count = 0;
    double price = 0;
    double dis = 1;
    double total = 0;
};

// A used grid row that passed the checks: its cells as typed and as numbers.
struct CheckedDraftLine
{
    OrderDraftLine cells;
    DraftLineNumbers numbers;
};

// A draft that passed every check of the registration.
struct CheckedOrderDraft
{
    OrderDraft draft;
    // The nickname named a stored customer when checked: the save brings that row up to date,
    // otherwise it adds one.
    bool customerStored = false;
    QDateTime time;
    double postage = 0;
    double receivable = 0;
    QList<CheckedDraftLine> lines; // the used rows, in row order
};

// ---- The goods line checks of the registration and the order amendment

// Which checks run over the used rows (编号 or 名称 filled), and in which order.
enum class DraftLineRules {
    // Row by row: 编号 filled, 数量 and 单价 numeric texts (IsNumericText) and numbers, 折扣 and
    // 金额 numbers, then the stock.
    Registration,
    // Row by row: 数量 and 单价 numeric texts and the stock (a row without 编号 passes it); then,
    // over all rows again, everything the writes convert: 数量 ("-" passes IsNumericText),
    // 单价, 折扣 and 金额 as numbers.
    Amendment,
    // Row by row: 编号 filled, then 数量, 单价, 折扣 and 金额 as numbers; no stock check.
    GoodsNumbers,
};

// The available stock of a goods or bundle as a stock check sees it.
using AvailableStockLookup =
    std::function<double(bool bundle, const QString &goodsNO, const QString &spec)>;

// The used rows as numbers, or the message of the first failing check: a text that is no number
// "第【2】行货品的数量必须为数字！", a number no amount holds as LineNumberBeyondRange words it,
// a number of more than nine characters where a numeric text is wanted
// "第【2】行货品的单价不能超过9个字符！". With bRefuseCreateOrder set, the rows of one goods share
// its available stock as `available` gives it. Shows nothing and writes nothing.
struct CheckedDraftLines
{
    std::optional<QString> fault;
    QList<CheckedDraftLine> lines; // empty after a fault
};
CheckedDraftLines CheckDraftLines(const QList<OrderDraftLine> &lines, DraftLineRules rules,
                                  const AvailableStockLookup &available);

// The message of the first used row whose 数量, 单价, 金额 or 折扣 holds a number that no
// amount holds (beyond the currency range, NaN, inf, more digits than are kept), naming the cell
// and what is wrong ("第【1】行货品的单价超出了可记的范围（-922337203685477到922337203685477）！").
// Such a number runs on into the amount and the totals the window works out, so the checks ask
// this before the totals: the refusal names the cell typed into, not a total that only follows
// it.
std::optional<QString> LineNumberBeyondRange(const QList<OrderDraftLine> &lines);

#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlRecord;

// The staging tables of platform orders on their way to becoming orders: qv_TradeLog, one row
// per platform order, and qv_OrderDetail, its goods lines, linked by the staging key OrderID.
// The API download, the web collector, the CSV import, the companion program, the staging
// windows, the submission and the shipping marks all read and write them through this layer
// (on MainConnStr).
//
// State codes are numbers and may be empty: an empty code is none of the codes below, so no
// filter and no class finds it (IsCode), except that an empty PostStatus counts as "not yet an
// order" where unpaid orders of a buyer are counted (CountBuyerLaterUnpaid).

// Capture state (GetStatus).
namespace GetStatusCode {
inline constexpr int Listed = 0; // listed by the collector or the CSV import, details to read
inline constexpr int Unpaid = 1; // unpaid placeholder, or a listed order being read
inline constexpr int DetailsWritten = 3; // details written, completion pending
inline constexpr int Complete = 4;       // may be listed, edited and submitted
inline constexpr int Closed = 5;         // cancelled, closed, or already an order
} // namespace GetStatusCode

// Submission and shipment state (PostStatus).
namespace PostStatusCode {
inline constexpr int NotPosted = 0; // not yet an order
inline constexpr int Posted = 1;    // made into an order (or registered by the companion)
inline constexpr int Shipped = 2;   // shipped locally; SndStyle2 and SndID hold the shipment
inline constexpr int Partial = 4;   // written by no operation; the collector moves it on to 5
inline constexpr int PartialHandled = 5;
} // namespace PostStatusCode

// Staging class (sFlag), with the names of the staging windows' filters.
namespace FlagCode {
inline constexpr int Unclassed = 0; // web rows before the flagging
inline constexpr int Ready = 1;     // "建议递交"
inline constexpr int Held = 2;    // "延迟等待": the buyer has an unpaid order dated after today
inline constexpr int History = 3; // "历史订单": shipped, successful or closed on the platform
inline constexpr int Refunded = 4; // "全部退款": filtered on, written by no operation
} // namespace FlagCode

// Source of an API row (GetStyle); web, CSV and companion rows leave it empty.
namespace GetStyleCode {
inline constexpr int Taobao = 1;
inline constexpr int Distribution = 2; // "分销订单": filtered on, written by no operation
inline constexpr int Paipai = 3;
} // namespace GetStyleCode

// Run stamp (dTimeStamp) of the API writers; the collector writes its run's seconds instead.
namespace TimeStampCode {
inline constexpr int Detail = 0;
inline constexpr int UnpaidPlaceholder = 1;
} // namespace TimeStampCode

// Platform status texts (TradeStatus) the staging rules test.
namespace StagedTradeStatus {
inline const QString WaitBuyerPay = QStringLiteral("等待买家付款");
inline const QString BuyerPaid = QStringLiteral("买家已付款");
inline const QString WaitSellerSend = QStringLiteral("等待卖家发货");
inline const QString CashOnDelivery = QStringLiteral("货到付款");
inline const QString SellerSent = QStringLiteral("卖家已发货");
inline const QString Succeeded = QStringLiteral("交易成功");
inline const QString Closed = QStringLiteral("交易关闭");
} // namespace StagedTradeStatus

// Whether the code holds `value`; an empty code holds none.
inline bool IsCode(const std::optional<int> &code, int value)
{
    return code.has_value() && *code == value;
}

// One row of qv_TradeLog. Times keep the text they are stored as ("yyyy-MM-dd HH:mm:ss",
// "yyyy-MM-dd", or empty); amounts are currency. A new row has RecID 0.
struct StagedOrder
{
    qint64 RecID = 0;
    QString OrderID;
    QString TradeNO;
    QString TradeStatus;
    QString ShopName;
    QString ChargeType;
    QString CustomerID;
    QString CustomerName;
    QString Province;
    QString City;
    QString Town;
    QString Adr;
    QString Zip;
    QString Phone;
    QString Email;
    QString QQ;
    QString Remark;
    QString TradeFlag;
    QString GoodsList;
    QString TradeName;
    QString TradeTime;
    QString TradeGetTime;
    QString GetTime;
    QString DownloadTime;
    QString PayTime;
    QString PayID;
    double GoodsFee = 0;
    double PostFee = 0;
    double TotalPrice = 0;
    QString SndStyle;
    QString SndStyle2;
    QString SndID;
    std::optional<double> SndStatus;
    QString TradeURL;
    std::optional<int> GetStatus;
    std::optional<int> PostStatus;
    std::optional<int> sFlag;
    std::optional<int> GetStyle;
    std::optional<double> dTimeStamp;
    QString Country;
    QString PayAccount;
    QString Seller;

    bool operator==(const StagedOrder &other) const = default;
};

// One row of qv_OrderDetail. A new line has RecID 0.
struct StagedLine
{
    qint64 RecID = 0;
    QString OrderID;
    int RecNO = 0;
    QString GoodsNO;
    QString GoodsName;
    QString TradeName;
    QString Spec;
    QString Unit;
    double Price = 0;
    double GoodsCount = 0;
    double Dis = 0;
    double TotalPrice = 0;
    QString Remark;
    QString OtherGoods;

    bool operator==(const StagedLine &other) const = default;
};

// A staged row as a query of qv_TradeLog returns it (any subset of its columns).
StagedOrder ReadStagedOrder(const QSqlRecord &record);
// Writes every column of the row: a new row when RecID is 0, else the row RecID. Answers the
// row's RecID, 0 when the row to rewrite is gone. Texts are stored as they stand, an empty
// code stays empty and amounts go through ToCurrency.
qint64 WriteStagedOrder(const StagedOrder &order);

StagedLine ReadStagedLine(const QSqlRecord &record);
qint64 WriteStagedLine(const StagedLine &line);

// The staged row with that staging key; none for an empty key.
std::optional<StagedOrder> FindStagedOrder(const QString &orderId);
// Every staged row of the platform order number, in RecID order (the writers keep one; more
// are an anomaly the download check removes); none for an empty number.
QList<StagedOrder> StagedOrdersOfTradeNo(const QString &tradeNo);
// The goods lines of a staged order in RecNO order; none for an empty key.
QList<StagedLine> StagedLinesOf(const QString &orderId);

// A platform order closed before payment: its unpaid row goes, and the buyer's paid orders held
// back for it may be released. Rows of every shop are handled alike.

// The buyer (CustomerID) of the oldest unpaid row ("等待买家付款") from `source` (GetStyle) with
// that number; none when there is none or the number is empty.
std::optional<QString> UnpaidStagedBuyer(const QString &tradeNo, int source);
// Deletes the staged rows of the number: from every source, or from `source` only. Their goods
// lines stay. Answers the number of rows deleted; none for an empty number.
int DeleteStagedOrdersOfTradeNo(const QString &tradeNo, std::optional<int> source = std::nullopt);
// When the buyer has no unpaid row from `source` left, classes the buyer's paid rows ("买家已付款")
// from `source` that are not yet orders ready (FlagCode::Ready), whatever their class was.
// Answers the number of rows classed.
int ReleaseBuyerPaidOrders(const QString &customerId, int source);

// Unpaid staged orders (status "等待买家付款", not yet an order) of the buyer `customerId`
// with the receiver `customerName`, dated on a day after `today`. Such an order holds the
// buyer's paid orders back (FlagCode::Held); unpaid orders of today or earlier do not.
int CountBuyerLaterUnpaid(const QString &customerId, const QString &customerName,
                          const QDate &today);

// A paid staged row waiting for its class: the download check and the collector's flagging
// class the same rows.
struct PaidRowToClass
{
    qint64 RecID = 0;
    QString CustomerID;
    QString CustomerName;
    QString TradeNO;
};
// The shop's complete, not yet submitted rows whose platform status is paid ("买家已付款",
// "等待卖家发货", "货到付款") and whose class is below History (unclassed, ready or held), in
// RecID order. An empty class is none of these.
QList<PaidRowToClass> PaidRowsToClass(const QString &shopName);
// Classes one such row: Held when its buyer has an unpaid order dated after `today`
// (CountBuyerLaterUnpaid), else Ready; with `handled` (the platform order is an order already)
// it is closed as well (GetStatus 5).
void ClassPaidRow(const PaidRowToClass &row, bool handled, const QDate &today);

// The writes of the collectors, the CSV import, the download check and the shipping marks, one
// named change each; every other module reads qv_TradeLog only.

// Deletes the shop's staged row of platform number `tradeNo` (a detail page the shop may not
// see); answers how many rows went.
int DeleteShopStagedOrder(const QString &tradeNo, const QString &shopName);
// The shop's web rows (no GetStyle) left unfinished by a stopped run (GetStatus below Complete)
// go back to Listed, to be read again.
void ResetUnfinishedWebRows(const QString &shopName);
// Row `recId` is being read (GetStatus Unpaid), stamped with `getTime` when given.
void MarkStagedRowReading(qint64 recId, const std::optional<QString> &getTime);
// The payment number and mail of row `recId`, and its capture state `getStatus` when given.
void StoreStagedPayment(qint64 recId, const QString &payId, const QString &email,
                        std::optional<int> getStatus = std::nullopt);
// The seller's memo (TradeFlag) of row `recId` and its capture state.
void StoreStagedMemo(qint64 recId, const QString &memo, int getStatus);
// Completes every row of the shop whose details are written (GetStatus 3 becomes 4); answers
// how many.
int CompleteShopDetailRows(const QString &shopName);
// Deletes the shop's paid rows ("买家已付款", "货到付款") that have no staging key, listed or
// complete.
void DeleteKeylessPaidRows(const QString &shopName);
// Deletes every row of platform number `tradeNo` except row `keptRecId` (-1 keeps none);
// answers how many went.
int DeleteStagedCopies(const QString &tradeNo, qint64 keptRecId);
// Row `recId` shipped here: its courier, waybill and PostStatus Shipped; or back to Posted with
// neither.
void StoreStagedShipment(qint64 recId, const QString &sndStyle, const QString &sndId);
void ClearStagedShipment(qint64 recId);

// What a cancel of a staged order came to.
enum class StagedCancel {
    Missing,   // no staged row has the key; nothing changed
    Kept,      // the user kept a paid or unpaid order
    Cancelled, // every row of the key is closed (GetStatus 5)
};
// Cancels the staged order `orderId`, as both staging windows do. A paid or unpaid order
// ("买家已付款", "等待买家付款") is cancelled only when `confirm` agrees to the question it is
// given ("订单:" + its platform number + "不建议取消!"); other orders are cancelled at once.
StagedCancel CancelStagedOrder(const QString &orderId,
                               const std::function<bool(const QString &question)> &confirm);

// The row both staging lists show: their columns in order, then what the windows read by
// name (the staging key and the class) without showing it.
struct StagedListRow
{
    qint64 RecID = 0;
    QString TradeTime;        // 成交时间
    QString CustomerID;       // 网名
    QString CustomerName;     // 姓名
    QString Province;         // 州省
    QString City;             // 市县
    QString Phone;            // 联系电话
    QString Remark;           // 客户备注
    QString TradeFlag;        // 自己备注
    QString TradeStatus;      // 当前状态
    QString GoodsList;        // 货品摘要 (hidden; the row's hint)
    double GoodsFee = 0;      // 货款
    double PostFee = 0;       // 邮资
    double TotalPrice = 0;    // 合计应收
    QString Adr;              // 地址
    QString TradeNO;          // 交易编号
    QString ShopName;         // 所在店铺
    QString OrderID;          // hidden
    std::optional<int> sFlag; // hidden

    // The fields of the list, in the order above (RecID first), for a select.
    static const QStringList &fields();
    // The titles of the list's columns, from 成交时间 to 所在店铺 (the fields after RecID).
    static const QStringList &titles();
};
StagedListRow ReadStagedListRow(const QSqlRecord &record);

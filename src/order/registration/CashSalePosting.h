#pragma once

#include "core/Questions.h"
#include "order/registration/OrderDraft.h"
#include "platform/report/ReportData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Booking a sale at the counter: the cash sale window (TForm_sell) packs its fields into a
// SaleDraft and PostCashSale checks it, asks its questions through the window's AskUser and
// books a finished order ("交易完成", kind "现款销售") with its stock issue, the customer's totals
// and, paid from the pre-deposit, the pre-deposit booking. Any window that sells the same way can
// use it:
//
//     const CashSaleResult result = PostCashSale(draft, AskThroughDialogs());
//     ShowMessages(result.messages);
//     if (!result.posted()) { focus(result.focus); return; }
//     ... "售出成功！" ...
//     PrintCashSaleReceipt(result.sale->tradeId, this);   // when the receipt is wanted
//
// Every check and question comes first and writes nothing; then the number, the customer row,
// the stock-out bill with its lines and the stock decrease, the goods rows, the order row, the
// customer's settlement and the pre-deposit payment are written in one transaction. A stop or
// a failure leaves nothing behind, not even a used order number. Nothing here shows a message;
// database errors are thrown (Db::SqlError).

// One grid row with a goods number, cells as text, as an order line reads it. In a sale an
// empty 数量, 单价 or 金额 counts as 0 and an empty 折扣 as 1 (no discount); a bundle's parts are
// sold, not the bundle; 赠品 plays no part.
using SaleDraftLine = OrderDraftLine;

// The window's fields as typed; the posting trims where it must.
struct SaleDraft
{
    QString due;      // 合计应收
    QString received; // 实际结算
    QString nickname; // the customer key
    QString name;
    QString tel;
    QString email;
    QString address;
    QString zip;
    QString qq;
    QString memberGrade; // only a new customer takes it
    QString shop;
    QString chargeType;
    QString priceSpec; // 执行价格, stored as it stands
    QString otherCost; // empty counts as 0
    QString remark;
    QString saleDate;       // 日期 "yyyy-MM-dd", stored as it stands
    bool anonymous = false; // 不记录客户信息: no customer row is checked or written

    // The grid rows whose 编号 is filled, in row order.
    QList<SaleDraftLine> lines;
};

// The field a stop hands back for the focus.
enum class SaleField { None, Due, Received, OtherCost, ChargeType, Nickname };

// The amounts of a sale as the settlement check read them.
struct SaleAmounts
{
    double due = 0;
    double received = 0;
    double otherCost = 0; // empty counts as 0
};

// The amounts, the settlement type and the customer, with their questions (titled "请确认",
// through `ask`), in the order the counter expects them; writes nothing. Every amount is read as
// a typed amount of money (ParseMoneyText), and a line cell beyond what an amount holds is named
// before the totals it runs into. An anonymous sale is never paid from a pre-deposit. Passed,
// the amounts come back read.
struct SaleCheckResult
{
    std::optional<SaleAmounts> amounts; // empty after a stop
    QString message;                    // the stop's message; empty after a declined question
    SaleField focus = SaleField::None;

    bool stop() const { return !amounts.has_value(); }
};
SaleCheckResult CheckSettlement(const SaleDraft &draft, const AskUser &ask);

// The lines: every cell a number, every goods and bundle known, and, unless negative stock is
// allowed, enough stock for all rows of each goods together (a bundle asks its parts for
// quantity × part count). Passed, the lines come back as numbers (an empty 数量, 单价 or 金额 as
// 0, an empty 折扣 as 1); else the message of the first fault.
CheckedDraftLines CheckLineStock(const SaleDraft &draft);

// A sale that passed every check.
struct CheckedSaleDraft
{
    SaleDraft draft;
    SaleAmounts amounts;
    QList<CheckedDraftLine> lines;
};

struct PostedSale
{
    QString tradeNo; // TradeNumber
    QString tradeId; // the order key
};

// Writes the checked sale in one transaction (see above). Throws on a database error or a
// figure no currency column keeps (std::domain_error, CustomerTotalRefused), leaving nothing
// written.
PostedSale WriteCashSale(const CheckedSaleDraft &checked);

struct CashSaleResult
{
    std::optional<PostedSale> sale; // empty after a stop
    SaleField focus = SaleField::None;
    QStringList messages; // the stop's message, for the window to show

    bool posted() const { return sale.has_value(); }
};

// CheckSettlement, CheckLineStock, "结算方式不能为空！" for a sale of nothing without a
// settlement type, then WriteCashSale. Before it writes, every figure the sale works out from
// its amounts (the goods cost, the profit, each goods row's count, amount and profit) must be
// one a currency column keeps with its cents, or the sale is refused naming the box it comes
// from ("由实际结算算出的利润（922337203685258.08）位数太多，无法准确记下！"); a running total of
// the customer the sale would take beyond what its column keeps refuses it naming the customer
// and 实际结算, nothing of the sale written (CustomerTotalRefused). The success message is the
// caller's.
CashSaleResult PostCashSale(const SaleDraft &draft, const AskUser &ask);

// The receipt's data: D4 the order with its customer (V_TradeCustomer), D5 its goods lines in
// the table's order.
Report::ReportData CashSaleReceiptData(const QString &tradeId);

enum class ReceiptResult {
    Shown,      // previewed or printed; logged as "打印现款销售单"
    NoTemplate, // no template chosen, or its file is missing
    Failed      // the template could not be read or the printer refused
};

// Prints the receipt "现款销售单" of a booked sale (the preview unless SkipPreView is on), and
// logs it when it was shown. Shows no message; after Failed `error` holds the reason.
ReceiptResult PrintCashSaleReceipt(const QString &tradeId, QWidget *parent = nullptr,
                                   QString *error = nullptr);

#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Named openers: how a window of a lower folder opens a window that a higher folder owns (the
// goods picker's 新建 opens the goods editor; many lists open the order detail window). The
// folder that owns the window installs its opener when the program starts, in its registration
// function; until then the opener is not installed and the command that would use it stays
// disabled. Tests that install an opener take it back when they end.
//
//     // the owner, at start-up
//     Openers::goodsEditor().install([](QWidget *owner, const QString &goodsNo) { ... });
//     // a user
//     button->setEnabled(Openers::goodsEditor().installed());
//     Openers::goodsEditor().open(this, QString());
namespace Openers {

template <typename... Args> class Opener
{
public:
    using Function = std::function<void(Args...)>;

    void install(Function function) { m_function = std::move(function); }
    void uninstall() { m_function = nullptr; }
    bool installed() const { return bool(m_function); }
    // Runs the installed window; false, and nothing happens, when none is installed.
    bool open(Args... args) const
    {
        if (!m_function)
            return false;
        m_function(args...);
        return true;
    }

private:
    Function m_function;
};

// How an opener wants a button of the order detail window: as the window makes it, enabled,
// disabled, hidden, and with another caption when `caption` is not empty.
struct DetailButton
{
    enum class State { AsBuilt, Enabled, Disabled, Hidden };
    State state = State::AsBuilt;
    QString caption;
};

// One order to show in the order detail window, and how: the stage it is seen from, view only
// or editable, and its 保存[&S] and 取消[&C] buttons.
struct TradeDetailRequest
{
    QString tradeId;
    QString stageName;
    bool viewOnly = false;
    DetailButton saveButton;
    DetailButton cancelButton;
};

// One order shown view only, its 保存[&S] and 取消[&C] buttons as `save` and `cancel`.
inline TradeDetailRequest viewOnlyTrade(const QString &tradeId, DetailButton::State save,
                                        DetailButton::State cancel = DetailButton::State::AsBuilt)
{
    TradeDetailRequest request;
    request.tradeId = tradeId;
    request.viewOnly = true;
    request.saveButton.state = save;
    request.cancelButton.state = cancel;
    return request;
}

// The order detail window, run modally over `owner`.
Opener<QWidget *, const TradeDetailRequest &> &tradeDetail();

// The goods editor, run modally over `owner` for the goods numbered `goodsNo` (the empty text:
// a new goods without a preset class).
Opener<QWidget *, const QString &> &goodsEditor();

// What the waybill overprint window prints for one receiver; it needs no order. `ShopName`
// chooses the sender block; `ShippingStyle` (a style of the report "货运单") preselects the
// template when set. Fields left empty print empty.
struct PackageBillRequest
{
    QString ReceiverNick;
    QString ReceiverName;
    QString Address;
    QString Zip;
    QString Phone;
    QString ShopName;
    QString City;
    QString GoodsText;
    QString Area;
    QString Province;
    QString Remark;
    QString TradeNO;
    QString Weight;
    QString ShippingStyle;
    QString GoodsValue;      // in capital money words
    QString GoodsValueSmall; // in figures
    QString PlatformOrderNo;
    QString PaymentNo;
};

// The waybill overprint window (货运单套打), run modally over `owner`.
Opener<QWidget *, const PackageBillRequest &> &packageBill();

// The stock windows of one goods, run modally over `owner` for the goods numbered
// `goodsNo`: its order lines (货品销售明细) and its stock-in, stock-out, count and adjustment
// records (出入库记录).
Opener<QWidget *, const QString &> &goodsSalesList();
Opener<QWidget *, const QString &> &goodsStockMoves();

// The receipt dialog "收款结算" of one order, as the accounts folder runs it. The caller fills
// the inputs from the order row, each as the field's text, and writes the settlement (with the
// payment from the customer's pre-deposit) after a passed OK. After a passed OK, Confirmed is 1 and
// Total, PostFee, TradeValue, Remark, RcvValue (the settlement amount), RcvTime ("yyyy-MM-dd"),
// RcvID and ChargeType hold what the user settled; otherwise Confirmed stays 0. Its OK is only
// offered while NotYetReceived is set.
struct TradeReceipt
{
    QString TradeID;
    QString TradeNO;
    QString PlatformOrderNo;
    QString CustomerID;
    QString CustomerName;
    QString Total;
    QString PostFee;
    QString TradeValue;
    // The platform's discount on the order (favourableMoney): 合计应收, made again from goods
    // and postage, keeps it. Read only.
    QString favourableMoney;
    QString Remark;
    QString RcvValue;
    QString RcvTime;
    QString RcvID;
    QString ShopName;
    QString ChargeType;
    bool NotYetReceived = true;
    int Confirmed = 0;
};

// The receipt dialog, run modally over `owner`.
Opener<QWidget *, TradeReceipt &> &tradeReceipt();

// The stock folder's summary of order lines whose goods number is unknown (无效货品), run
// modally over `owner`.
Opener<QWidget *> &invalidGoods();

// The SMS window "手机短信" for one order: the number found (may be
// empty), the order whose values fill the template, and the opener's context ("订单审核",
// "订单查询", "发货出库"), which selects the remembered template.
struct SmsRequest
{
    QString PhoneNumbers;
    QString TradeID;
    QString CallerStage;
};
Opener<QWidget *, const SmsRequest &> &orderSms();

// One row of the bulk SMS window "短信批量发送"; the window numbers the rows from 1 and writes
// each row's result when it sends.
struct BulkSmsRow
{
    QString phone;
    QString text;
    QString nickname;
    QString tradeNo;
    QString tradeId;
};
Opener<QWidget *, const QList<BulkSmsRow> &> &bulkSms();

// The notice mail window "通知" of one order: the kind of template offered ("JYTX" 交易提醒,
// "CJTZ" 成交通知, "SKTZ" 收款通知, "FHTZ" 发货通知), the subject, the recipient and the order
// whose data fill the template. The window sets Sent when the user sent the mail, and leaves it
// false when closed without.
struct NoticeMail
{
    QString TemplateCode;
    QString MailSubject;
    QString MailTo;
    QString TradeID;
    bool Sent = false;
};
Opener<QWidget *, NoticeMail &> &noticeMail();

// One customer to write to: the address shown as the recipient (also when empty) and the
// nickname whose values fill the mail templates of type "客户管理".
struct CustomerNotifyRequest
{
    QString MailTo;
    QString CustomerID;
};

// The customer mail window (通知客户), run modally over `owner`.
Opener<QWidget *, const CustomerNotifyRequest &> &customerNotify();

// The return-into-stock dialog "退货入库" of the accounts folder. The caller sets TradeID and
// TradeNO, and for an order paid from the pre-deposit PaidFromPreDeposit with the CustomerID;
// the dialog books the return itself (stock-in bill, stock, line profits, the order's refund,
// cost and profit, the log), and with it, as the user decides before anything is written, the
// refund back to that customer's pre-deposit. After a booked return Done is 1, RefundAmount
// holds the refund owed to the customer and ReturnBillNo the bill's number; otherwise Done
// stays 0.
struct TradeReturnGoods
{
    QString TradeID;
    QString TradeNO;
    bool PaidFromPreDeposit = false;
    QString CustomerID;
    int Done = 0;
    double RefundAmount = 0;
    QString ReturnBillNo;
};
Opener<QWidget *, TradeReturnGoods &> &tradeReturnGoods();

// The refund dialog "退款记帐" of the accounts folder. The caller fills the order's values; the
// dialog writes nothing. After a confirmed OK Confirmed is 1 and RefundAmount holds the amount
// the caller books; otherwise Confirmed stays 0.
struct TradeReturnMoney
{
    QString TradeID;
    QString TradeNO;
    QString CustomerID;
    QString CustomerName;
    QString ShopName;
    int Confirmed = 0;
    double RefundAmount = 0;
};
Opener<QWidget *, TradeReturnMoney &> &tradeReturnMoney();

// The receivable write-off dialog "核销应收款" of the accounts folder for the order `TradeID`;
// its buttons write the order themselves and nothing is read back.
Opener<QWidget *, const QString &> &tradeChargeAR();

// The 2.1 edition's upgrade window, offered by the start-up while the upgrade is not done.
Opener<QWidget *> &upgradeFrom21();

} // namespace Openers

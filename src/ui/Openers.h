#pragma once

#include <QString>

#include <functional>

class QWidget;

// Named openers: how a window of a lower folder opens a window that a higher subsystem owns
// (the goods picker's 新建 opens the goods editor; many lists open the order detail window).
// The owning subsystem installs its opener when the program starts, in its registration
// function; until then the opener is not installed and the command that would use it stays
// disabled.
//
//     // the owner, at start-up
//     Openers::goodsEditor().install([](QWidget *owner, const QString &goodsNo) { ... });
//     // a user
//     button->setEnabled(Openers::goodsEditor().installed());
//     Openers::goodsEditor().open(this, QString());
namespace Openers {

template <typename... Args>
class Opener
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

// The stock subsystem's popups of one goods, run modally over `owner` for the goods numbered
// `goodsNo`: its order lines (货品销售明细) and its stock-in, stock-out, count and adjustment
// records (出入库记录).
Opener<QWidget *, const QString &> &goodsSalesList();
Opener<QWidget *, const QString &> &goodsStockMoves();

// The receipt dialog "收款结算" of one order, as the payments subsystem runs it. The caller fills
// the inputs from the order row, each as the field's text; the dialog books a payment from the
// customer's pre-deposit itself on its OK. After a passed OK, Confirmed is 1 and Total, PostFee,
// TradeValue, Remark, RcvValue (the settlement amount), RcvTime ("yyyy-MM-dd"), RcvID and
// ChargeType hold what the user settled; otherwise Confirmed stays 0. Its OK is only offered
// while NotYetReceived is set.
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

} // namespace Openers

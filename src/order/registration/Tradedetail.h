#pragma once

#include "order/registration/TradeDetailSave.h"
#include "ui/EnterChain.h"
#include "ui/Openers.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class OrderPickBox;
class RecordGrid;

// "订单明细": one order in full for the order lists of the whole program, to read and correct.
// The opener creates it, sets TradeID and, as the order's state asks, StageName, ViewOnly and
// the state of BitBtn3 (保存[&S]) and BitBtn2 (取消[&C]), runs it modally and frees it;
// nothing is read back. Openers of lower folders go through Openers::tradeDetail(), which
// OpenTradeDetail serves.
//
// The order, and from the first showing of 收货人和客户 its customer, are held in the window:
// typing, the copy buttons and the 合计应收 recomputation change only the held rows;
// 保存[&S] writes what changed and logs "修改订单"; 取消[&C], Esc or the close box discards it
// (after a question where the profile says closingAsks).
//
// Kelvo's Enter order: chains of objectNames (see EnterChain::addChain).
QList<QStringList> TradeDetailEnterChains();

// How a program's window differs: a value of named differences the window reads. Kelvo's is
// the one made by default; the companion's turns each of them on.
struct TradeDetailProfile
{
    // The receiver's and the customer's country, the settlement currency and receiving account
    // and the order's days beside its date, in the companion's order of the order fields. Their
    // lists: the countries with "中国" first at every drop-down, the domestic provinces only for
    // an empty or domestic country, the accounts ending in "客户预存款".
    bool extraFields = false;
    // Where Enter moves the focus: chains of objectNames; a field in none keeps it.
    QList<QStringList> enterChains = TradeDetailEnterChains();
    // Five more flags (确认到货 .. 交易纠纷), which the user may set; the three stage flags then
    // show disabled.
    bool extraFlags = false;
    // The follow-up records below the remark.
    bool followUpRecords = false;
    // 源码[&C] and 打印[&P] beside the buttons (打印 prints nothing).
    bool codeAndPrintButtons = false;
    // An order in shipping keeps its settlement amount and method read-only; off, everything
    // but 交易编号 is editable whatever the stage.
    bool shippingKeepsSettlement = true;
    // Every way of closing (the cancel button, Esc, the close box) asks to save exactly when a
    // value the window would save differs from the stored one (hasChanges), whoever changed it.
    bool closingAsks = false;
    QString remarkTabCaption = QStringLiteral("备注");
    QString logUserCaption = QStringLiteral("来源");
    QString cancelCaption = QStringLiteral("取消[&C]");
    // Writes the save's log entry in place of AddTradeLog when set.
    TradeLogWriter writeLog;
};

class TForm_tradedetail : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_tradedetail(QWidget *owner = nullptr, TradeDetailProfile profile = {});

    // ID of the order to show.
    QString TradeID;
    // "发货出库" for an order in the shipping stage: its settlement amount and method are then
    // read-only. Any other text has no effect.
    QString StageName;
    // 1 when the opener has disabled or hidden 保存[&S]: the focus never moves to the buttons.
    quint8 ViewOnly = 0;
    // Writes the save's log entry in place of AddTradeLog when set.
    TradeLogWriter LogWriter;

    QPushButton *BitBtn3 = nullptr; // 保存[&S]
    QPushButton *BitBtn2 = nullptr; // 取消[&C]

    void FormShow();
    void TabSheet2Show();       // 收货人和客户, first showing
    void TabSheet3Show();       // 备注/跟踪, first showing (companion)
    void TabSheet4Show();       // 日志, first showing
    void suitempDBEdit5Exit();  // leaving 应收货款
    void suitempDBEdit4Exit();  // leaving 应收邮资
    void SpeedButton1Click();   // 复制上面的收货人信息到下面的客户信息
    void SpeedButton3Click();   // 复制下面的客户信息到上面的收货人信息
    void suitempBitBtn3Click(); // 保存[&S]
    void suitempBitBtn2Click(); // 取消[&C]
    void BitBtn1Click();        // 源码[&C] (hidden): the order text window
    // Esc, the close box and 取消[&C]: closes, after the profile's question.
    void reject() override;

    // Whether a save would store a value other than the stored one: the held rows, with a
    // number or date still being typed taken as the save takes it (see TradeDetailChanged).
    bool hasChanges();

    // The rows as the window holds them, pending changes included.
    const TradeDetailOrder &heldOrder() const { return m_order; }
    const std::optional<TradeDetailCustomer> &loadedCustomer() const { return m_loadedCustomer; }
    const TradeDetailCustomer &heldCustomer() const { return m_customer; }

    // The text colour of a goods line: red when goods of it were returned.
    QColor goodsLineTextColor(int row) const;

    QTabWidget *PageControl1 = nullptr;
    RecordGrid *DBGrid1 = nullptr; // goods lines
    RecordGrid *DBGrid2 = nullptr; // log
    RecordGrid *DBGrid3 = nullptr; // companion: follow-up records

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One field and the held value it shows.
    struct Binding
    {
        QWidget *widget = nullptr;
        TradeDetailValueKind kind = TradeDetailValueKind::Text;
        std::function<QString &()> value;
    };

    void buildUi();
    void buildOrderTab(QWidget *page);
    void buildCustomerTab(QWidget *page);
    // The lists and Enter steps of the extra fields.
    void buildCompanionParts();
    TradeDetailEdits heldEdits() const;
    void companionClose();
    QCheckBox *addFlag(const char *name, const QString &caption, QString TradeDetailOrder::*flag);
    QLineEdit *addEdit(const char *name, TradeDetailValueKind kind,
                       std::function<QString &()> value);
    OrderPickBox *addBox(const char *name, std::function<QString &()> value,
                         const QStringList &items = {});
    void bindEnterChain();
    void pageShown(int index);

    void LockAllFields();
    void UnlockOrderFields();
    void UnlockReceiverFields();
    void UnlockSettlementFields();
    void applyStageRule();

    void showHeldValues();
    QString shownText(const Binding &binding) const;
    void setShownText(const Binding &binding, const QString &text);
    const Binding *bindingOf(QObject *object) const;
    // Takes a field's text into its held value; a text the column refuses is shown with its
    // message and the field shows the held value again. False when refused.
    bool takeField(const Binding &binding);
    bool takeAllFields();
    void fieldLeft(QWidget *field);
    // Leaving 应收货款 or 应收邮资 (`field`, captioned `caption`): its amount is taken and
    // 合计应收 := 应收邮资 + 应收货款 - the order's platform discount (OrderAmountDue). A figure
    // no currency column keeps refuses the amount, naming the box, which takes its value back.
    void takeAmountOfTradeValue(QLineEdit *field, const QString &caption);
    bool canTakeFocus(QWidget *target) const;

    const TradeDetailProfile m_profile;
    QList<Binding> m_bindings;
    EnterChain m_enterChain{this};

    // Field groups of the locks.
    QList<QWidget *> m_orderFields; // tab 1 outside the settlement group
    QList<QWidget *>
        m_settlementFields; // 结算金额, 结算日期, 支付交易号, 实际邮资, 其他费用, 退款金额
    QList<QWidget *> m_receiverFields;
    QList<QWidget *> m_customerFields;
    QLineEdit *m_tradeNo = nullptr;       // 交易编号
    QLineEdit *m_receivedValue = nullptr; // 结算金额
    OrderPickBox *m_chargeType = nullptr; // 结算方式
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_goodsAmount = nullptr; // 应收货款
    QLineEdit *m_postage = nullptr;     // 应收邮资
    QCheckBox *m_flags[3] = {nullptr, nullptr, nullptr};
    // Companion: the flags the user may set, each with its held value.
    QList<std::pair<QCheckBox *, QString TradeDetailOrder::*>> m_editableFlags;
    QLabel *m_days = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_codeButton = nullptr;

    std::optional<TradeDetailOrder> m_loadedOrder;
    TradeDetailOrder m_order;
    std::optional<TradeDetailCustomer> m_loadedCustomer;
    TradeDetailCustomer m_customer;
    bool m_customerRead = false;
    bool m_logRead = false;
    bool m_followUpRead = false;
    bool m_shown = false;
    int m_showingValues = 0;
};

// The opener of Openers::tradeDetail(): the order detail window over `owner` for the request's
// order, stage, view-only state and buttons, run modally.
void OpenTradeDetail(QWidget *owner, const Openers::TradeDetailRequest &request);
// The same for the window of `profile`.
void OpenTradeDetailAs(QWidget *owner, const Openers::TradeDetailRequest &request,
                       const TradeDetailProfile &profile);

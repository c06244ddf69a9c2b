#pragma once

#include "order/registration/OrderCustomerEntry.h"
#include "order/registration/OrderDraft.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/OrderRegistrationPosting.h"

#include <functional>

class OrderGoodsGrid;
class OrderPickBox;
class QBoxLayout;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The controls and the customer and grid wiring that the two order registration windows
// share: Kelvo's 订单登记 (TForm_Quilldesk) and the companion's TForm_Reg. Both hold one new
// order in controls of the same names; a window derives from this beside its QWidget, builds
// its layout from the pieces below and adds what is its own.
//
//     class TForm_Reg : public QDialog, public OrderEntryForm
//     ...
//     buildHeader(panel, header);
//     PageControl1 = buildPages(panel, receiverNote);
//     buildSettlement(panel, settlement, QStringLiteral("附加要求："));
//     buildLineControls(panel, column, OrderGridVariant::Companion, QStringLiteral("其他费用："));
class OrderEntryForm : public WidgetCustomerFields, public OrderGoodsGridHost
{
public:
    explicit OrderEntryForm(QWidget *window);
    ~OrderEntryForm() override;

    // The member grade's discount factor that new goods lines take (1: none).
    double GradeDiscount = 1;

    // The window's fields as the registration reads them.
    OrderDraft draft() const;

    // Customer entry.
    void Button2Click();
    void ComboBox4Change();
    void SpeedButton5Click();
    void LoadReceiverHistory(const QString &nickname);
    void FillReceiverFromHistory(const QString &nickname, const QString &receiver);
    void suiComboBox3Change();
    void suiButton3Click();
    void suiButton1Click();

    // Postage and totals.
    void Edit18Change();
    void suiEdit7Change();

    void SpeedButton14Click(); // 更多

    OrderPickBox *ComboBox1 = nullptr; // 交易店铺
    QLineEdit *suiEdit11 = nullptr;    // 原始单号
    QLineEdit *Edit22 = nullptr;       // 支付号
    QLineEdit *Edit21 = nullptr;       // 业务编号 (preview)
    QLineEdit *suiEdit1 = nullptr;     // 时间
    QTabWidget *PageControl1 = nullptr;
    // Page 客户.
    QLineEdit *Edit6 = nullptr; // 网名
    QPushButton *Button2 = nullptr;
    QLineEdit *Edit7 = nullptr; // 姓名
    QToolButton *SpeedButton5 = nullptr;
    OrderPickBox *ComboBox2 = nullptr;    // 类别
    QLineEdit *Edit11 = nullptr;          // 电话
    QLineEdit *Edit9 = nullptr;           // Email
    QLineEdit *suiEdit8 = nullptr;        // QQ/MSN
    QLineEdit *Edit15 = nullptr;          // 邮编
    OrderPickBox *suiComboBox6 = nullptr; // 省/州
    QPushButton *suiButton3 = nullptr;
    OrderPickBox *suiComboBox7 = nullptr; // 市/县
    OrderPickBox *suiComboBox5 = nullptr; // 镇/区
    QLineEdit *Edit14 = nullptr;          // 地址
    // Page 收货人.
    OrderPickBox *suiComboBox3 = nullptr;  // 姓名
    QLineEdit *suiEdit3 = nullptr;         // 电话
    OrderPickBox *suiComboBox10 = nullptr; // 省/州
    QPushButton *suiButton1 = nullptr;
    OrderPickBox *suiComboBox11 = nullptr; // 城市
    OrderPickBox *suiComboBox12 = nullptr; // 城区
    QLineEdit *suiEdit4 = nullptr;         // 地址
    QLineEdit *suiEdit5 = nullptr;         // 邮编
    // Page 长备注.
    QPlainTextEdit *Memo1 = nullptr;

    OrderPickBox *ComboBox4 = nullptr;     // 会员等级
    OrderPickBox *suiComboBox2 = nullptr;  // 执行价格
    QLineEdit *suiEdit9 = nullptr;         // 客户备注 / 附加要求
    OrderPickBox *suiComboBox1 = nullptr;  // 结算方式
    OrderPickBox *suiComboBox13 = nullptr; // 发货方式
    QLineEdit *suiEdit6 = nullptr;         // 备注
    QToolButton *SpeedButton14 = nullptr;  // 更多

    OrderGoodsGrid *StringGrid1 = nullptr;
    QToolButton *SpeedButton6 = nullptr; // 批量添加>>
    QLineEdit *suiEdit12 = nullptr;      // 条码定位 / 其他费用
    QLineEdit *suiEdit7 = nullptr;       // 货款合计
    OrderPickBox *Edit18 = nullptr;      // 应收邮资
    QLineEdit *suiEdit2 = nullptr;       // 合计应收
    QLineEdit *suiEdit10 = nullptr;      // 参考重量
    QPushButton *BitBtn1 = nullptr;      // 登记[&R]
    QPushButton *suiButton2 = nullptr;   // 作废[&E]

protected:
    // Sets up the pick boxes of `pickBoxes` and connects the handlers above, the grid's batch
    // button and the change of the grade, receiver, postage and goods total.
    void wireSharedHandlers(const QList<PickBoxSpec> &pickBoxes);
    // 网名: Enter looks the customer up, Ctrl+D runs the picker; true when the key was taken.
    bool Edit6KeyPress(const QKeyEvent *event);

    // The shop, numbers, preview and time in one row of `grid`.
    void buildHeader(QWidget *panel, QGridLayout *grid);
    // The tabs 客户, 收货人 (with `receiverNote` under its fields when not empty) and 长备注.
    QTabWidget *buildPages(QWidget *panel, const QString &receiverNote = QString());
    // Grade, price type, buyer's message (captioned `needsCaption`), settlement, shipping style
    // and remark, one to a row.
    void buildSettlement(QWidget *panel, QGridLayout *grid, const QString &needsCaption);
    // The goods grid of `variant` into `column`, then the row of batch button, the box captioned
    // `boxCaption` (suiEdit12), the totals and the two buttons.
    void buildLineControls(QWidget *panel, QBoxLayout *column, OrderGridVariant variant,
                           const QString &boxCaption);

    // 作废's emptying of the order fields: the customer page shown, every entry field empty,
    // 执行价格 "零售价", 应收邮资 and 参考重量 "0", the order count grey at "0笔订单".
    void clearEntryFields();
    void setChargeTypeRed(bool red);
    // The field a stopped registration names takes the focus (网名 on its page).
    void focusDraftField(OrderDraftField field);
    // Registers the window's draft through `registerDraft` (RegisterOrder with a program's
    // options), questions through the dialogs: its messages shown, then "登记完成！" when it was
    // registered, or the focus where the stop names. True when registered.
    bool registerShownDraft(
        const std::function<OrderRegistrationResult(const OrderDraft &, const AskUser &)>
            &registerDraft);
    // Enter in 应收邮资: false, with the focus kept there, when its text is no amount: after
    // "邮资应该为数字！" for a text that is no number (the empty text included), after a message
    // saying what is wrong for a number no amount holds.
    bool postageEnterAccepted();
    // 合计应收 := 货款合计 + 应收邮资 (OrderGoodsGridModel::ReceivableText): empty, never an
    // earlier figure, while either box holds no amount.
    void updateReceivable();
    // Puts `time` into 时间 as the time the window proposes: an order saved with it unchanged
    // takes the time it is saved, not the time the form was emptied.
    void showOrderTime(const QString &time);

    std::unique_ptr<OrderCustomerEntry> m_customer;

private:
    QString m_timeShown;

    QWidget *buildCustomerPage();
    QWidget *buildReceiverPage(const QString &note);

    // CustomerEntryFields
    void showOrderCount(const QString &caption, bool anyOrder) override;
    void setGradeDiscount(double factor) override;
    void preDepositChosen() override;
    QWidget *entryWindow() override { return m_window; }
    QWidget *customerWidget(CustomerField field) const override;

    // OrderGoodsGridHost
    QString priceTypeText() const override;
    double memberDiscount() const override { return GradeDiscount; }
    QString postageText() const override;
    void showGoodsTotal(const QString &text) override;
    void showReceivable(const QString &text) override;
    void showWeight(const QString &text) override;

    QWidget *m_window;
};

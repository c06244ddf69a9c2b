#pragma once

#include "order/registration/OrderCustomerEntry.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "order/registration/OrderRegistrationPosting.h"

#include <QHash>
#include <QWidget>

#include <memory>

class OrderGoodsGrid;
class OrderPickBox;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// "订单登记": one order entered by hand (shop, numbers, customer, receiver, member grade and
// price type, settlement, shipping style, remarks, postage and the goods lines) and registered
// with "登记[&R]" in stage "确认订单"; the window is then cleared for the next order. A child
// window of the main window, one at a time.
//
// Every control lies on `Panel1`, which stays centred as the window is resized. The shop,
// settlement, shipping style and price type are remembered in LocalMemory when the user changes
// them, and come back at every show and clearing; postage amounts of registered orders are
// offered again in 应收邮资.
class TForm_Quilldesk : public QWidget, private WidgetCustomerFields, private OrderGoodsGridHost
{
    Q_OBJECT

public:
    explicit TForm_Quilldesk(QWidget *parent = nullptr);
    ~TForm_Quilldesk() override;

    // The member grade's discount factor that new goods lines take (1: none).
    double GradeDiscount = 1;

    // Showing and clearing.
    void FormShow();
    void RestoreRememberedChoices();
    void suiButton2Click(); // 作废[&E]
    void FormResize();

    // Remembered choices, stored on the user's changes only.
    void ComboBox1Change();
    void suiComboBox1Change();
    void suiComboBox13Change();
    void suiComboBox2Change();

    // Customer entry.
    void Button2Click();
    void ComboBox4Change();
    void SpeedButton5Click();
    void LoadReceiverHistory(const QString &nickname);
    void FillReceiverFromHistory(const QString &nickname, const QString &receiver);
    void suiComboBox3Change();
    void suiButton3Click();
    void suiButton1Click();
    static QString StripCommas(const QString &text);

    // Postage and totals.
    void Edit18Change();
    void suiEdit7Change();

    void SpeedButton14Click(); // 更多
    // 登记[&R].
    void suitempBitBtn1Click();
    // 分析剪切板>> (hidden): the clipboard's order text into the fields and line 1.
    void SpeedButton2Click();

    // The window's fields as the registration reads them.
    OrderDraft draft() const;

    QFrame *Panel1 = nullptr;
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
    QLineEdit *suiEdit9 = nullptr;         // 客户备注
    OrderPickBox *suiComboBox1 = nullptr;  // 结算方式
    OrderPickBox *suiComboBox13 = nullptr; // 发货方式
    QLineEdit *suiEdit6 = nullptr;         // 备注
    QToolButton *SpeedButton14 = nullptr;  // 更多

    OrderGoodsGrid *StringGrid1 = nullptr;
    QToolButton *SpeedButton6 = nullptr; // 批量添加>>
    QLineEdit *suiEdit12 = nullptr;      // 条码定位
    QLineEdit *suiEdit7 = nullptr;       // 货款合计
    OrderPickBox *Edit18 = nullptr;      // 应收邮资
    QLineEdit *suiEdit2 = nullptr;       // 合计应收
    QLineEdit *suiEdit10 = nullptr;      // 参考重量
    QPushButton *BitBtn1 = nullptr;      // 登记[&R]
    QPushButton *suiButton2 = nullptr;   // 作废[&E]
    // The pasted-order analysis; never shown.
    QToolButton *SpeedButton2 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void buildHeader(QGridLayout *grid);
    QWidget *buildCustomerPage();
    QWidget *buildReceiverPage();
    void buildSettlement(QGridLayout *grid);
    void buildLines(QVBoxLayout *column);
    void wire();
    void wireEnterOrder();

    bool Edit6KeyPress(const QKeyEvent *event);
    bool Edit18KeyPress(const QKeyEvent *event);
    void enterFrom(QWidget *source);
    void updateReceivable();
    void focusDraftField(OrderDraftField field);
    void setChargeTypeRed(bool red);

    // CustomerEntryFields
    void showOrderCount(const QString &caption, bool anyOrder) override;
    void setGradeDiscount(double factor) override;
    void preDepositChosen() override;
    QWidget *entryWindow() override { return this; }
    QWidget *customerWidget(CustomerField field) const override;

    // OrderGoodsGridHost
    QString priceTypeText() const override;
    double memberDiscount() const override { return GradeDiscount; }
    QString postageText() const override;
    void showGoodsTotal(const QString &text) override;
    void showReceivable(const QString &text) override;
    void showWeight(const QString &text) override;

    std::unique_ptr<OrderCustomerEntry> m_customer;
    // Enter in a field moves the focus to the next one.
    QHash<QWidget *, QWidget *> m_enterNext;
    bool m_shown = false;
    // The time the window put into 时间 when it was last emptied: an order saved with it
    // unchanged takes the time it is saved, not the time the form was emptied.
    QString m_timeShown;
};

#pragma once

#include "order/registration/CashSalePosting.h"
#include "order/registration/OrderCustomerEntry.h"
#include "order/registration/OrderGoodsGridModel.h"

#include <QHash>
#include <QWidget>

#include <memory>

class OrderGoodsGrid;
class OrderPickBox;
class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Devices {
class PoleDisplayLink;
}

// "现款销售": the point of sale. Goods handed over at the counter are entered into the grid,
// optionally for a known customer, paid at once and booked with "售出[&S]" as a finished order
// that needs no review or shipping; the receipt prints and the cash drawer opens when the
// remembered boxes say so, and the window is cleared for the next sale. A child window of the
// main window, one at a time.
//
// The customer pole display follows the amount due (合计应收) while the window is open; its
// serial device and the drawer's device are settings (Devices::PoleDisplayPathKey,
// Devices::CashDrawerPathKey). Both are optional.
class TForm_sell : public QWidget, private WidgetCustomerFields, private OrderGoodsGridHost
{
    Q_OBJECT

public:
    explicit TForm_sell(QWidget *parent = nullptr);
    ~TForm_sell() override;

    // The order number the last sale took.
    QString TradeNumber;
    // The member grade's discount factor that new goods lines take (1: none).
    double GradeDiscount = 1;
    // The customer display; null when there is none.
    std::unique_ptr<Devices::PoleDisplayLink> DisplayLibrary;

    // Life cycle.
    void FormCreate();
    void FormShow();
    void FormClose();

    void BitBtn1Click();       // 售出[&S]
    void BitBtn5Click();       // 作废[&E]
    void SpeedButton10Click(); // 包裹单套打
    void SpeedButton1Click();  // 打开钱箱
    void SpeedButton2Click();  // 分析订单>> (hidden)
    void PrintSaleReceipt(const QString &tradeId);

    // The boxes.
    void suiCheckBox1Click(); // 不记录客户信息
    void suiCheckBox3Click(); // the shop's 记住, on the user's click only
    void suiCheckBox2Click(); // the settlement type's 记住
    void CheckBox1Click();    // 打印销售单
    void suiCheckBox5Click(); // 打开钱箱

    // Customer entry, pick lists and the grid.
    void Button1Click();
    void suiComboBox1Change();
    void suiComboBox2Change();
    void SpeedButton5Click();
    void SpeedButton3Click();

    // The customer display.
    void Edit15Change();
    void ShowAmountOnPoleDisplay(const QString &amount);
    void SendToPoleDisplay(const QByteArray &bytes);

    // The window's fields as the sale reads them.
    SaleDraft draft() const;

    QLineEdit *suiEdit3 = nullptr;        // 业务编号 (preview)
    QLineEdit *suiEdit1 = nullptr;        // 日期
    OrderPickBox *suiComboBox3 = nullptr; // 交易店铺
    QCheckBox *suiCheckBox3 = nullptr;    // 记住 (shop)
    // The pasted-order analysis; never shown.
    QToolButton *SpeedButton2 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;

    OrderGoodsGrid *StringGrid1 = nullptr;
    QLineEdit *suiEdit2 = nullptr;  // 请输入条形码
    QLineEdit *suiEdit12 = nullptr; // 货品重量

    QLineEdit *Edit3 = nullptr; // 客户网名
    QPushButton *Button1 = nullptr;
    QCheckBox *suiCheckBox1 = nullptr; // 不记录客户信息
    QLineEdit *Edit8 = nullptr;        // 姓名
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton10 = nullptr; // 包裹单套打
    QLineEdit *Edit4 = nullptr;           // 联系电话
    QLineEdit *Edit5 = nullptr;           // Email
    QLineEdit *Edit6 = nullptr;           // 地址
    QLineEdit *Edit7 = nullptr;           // 邮编
    QLineEdit *suiEdit8 = nullptr;        // QQ/MSN
    OrderPickBox *suiComboBox1 = nullptr; // 会员等级
    OrderPickBox *suiComboBox2 = nullptr; // 执行价格
    QToolButton *SpeedButton3 = nullptr;  // reprice
    QLineEdit *Edit15 = nullptr;          // 合计应收
    QLineEdit *Edit14 = nullptr;          // 实际结算
    OrderPickBox *suiComboBox6 = nullptr; // 结算方式
    QCheckBox *suiCheckBox2 = nullptr;    // 记住 (settlement type)
    QLineEdit *suiEdit4 = nullptr;        // 其它费用
    QPlainTextEdit *suiMemo1 = nullptr;   // 备注
    QCheckBox *CheckBox1 = nullptr;       // 打印销售单
    QCheckBox *suiCheckBox5 = nullptr;    // 打开钱箱 (after each sale)
    QToolButton *SpeedButton1 = nullptr;  // 打开钱箱 (now)
    QPushButton *BitBtn1 = nullptr;       // 售出[&S]
    QPushButton *BitBtn5 = nullptr;       // 作废[&E]

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QGridLayout *buildHeader();
    QVBoxLayout *buildGoods();
    QVBoxLayout *buildCustomer();
    void wire();
    void wireEnterOrder();

    void enterFrom(QWidget *source);
    bool Edit14KeyPress(const QKeyEvent *event);
    bool suiComboBox6KeyPress(const QKeyEvent *event);
    void restoreRememberedChoices();
    void rememberChecked(const QString &key, QCheckBox *box, const QString &value);
    void previewNumber();
    void focusSaleField(SaleField field);

    // CustomerEntryFields
    void showOrderCount(const QString &caption, bool anyOrder) override;
    void setGradeDiscount(double factor) override;
    QWidget *entryWindow() override { return this; }
    QWidget *customerWidget(CustomerField field) const override;

    // OrderGoodsGridHost
    QString priceTypeText() const override;
    double memberDiscount() const override { return GradeDiscount; }
    void showGoodsTotal(const QString &text) override;
    void showWeight(const QString &text) override;

    std::unique_ptr<OrderCustomerEntry> m_customer;
    // Enter in a field moves the focus to the next one.
    QHash<QWidget *, QWidget *> m_enterNext;
    bool m_shown = false;
};

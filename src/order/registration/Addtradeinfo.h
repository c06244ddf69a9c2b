#pragma once

#include "order/registration/OrderAmendmentPosting.h"
#include "order/registration/OrderGoodsGridModel.h"

#include <QDialog>
#include <QHash>

class OrderGoodsGrid;
class OrderPickBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "[补充/变更]订单信息": changes one open order after it was registered: its receiver, the
// buyer's customer record, settlement, shop, shipping style, price type, remarks, amounts and
// goods lines. The review window opens it modally for the order it selected:
//
//     TForm_addinfo dialog(this);
//     dialog.TradeID = id;
//     dialog.exec();
//     if (dialog.Saved) { AddTradeLog(id, "修改订单"); refresh(); }
//
// The order, its customer and its lines are loaded when the dialog shows. 确定[&O] writes the
// blocks whose flag is set (OrderAmendmentPosting.h) in one transaction and closes; 取消[&C]
// and the close box write nothing and leave Saved at 0. An order with more lines than the grid
// holds opens with a message: its lines are shown in part and never rewritten. 应收合计 is
// 货款合计 + 应收邮资 less the platform's discount on a downloaded order, which has no box here.
class TForm_addinfo : public QDialog, private OrderGoodsGridHost
{
    Q_OBJECT

public:
    explicit TForm_addinfo(QWidget *parent = nullptr);
    ~TForm_addinfo() override;

    QString TradeID;     // set by the opener before the dialog shows
    int Saved = 0;       // 1 after a save; read by the opener
    QString CustomerID;  // the order's customer, as loaded
    double Discount = 0; // 折扣 that goods added to the grid take
    bool CustomerChanged = false;
    bool OrderChanged = false;
    bool LinesChanged = false;

    void FormShow();
    void SpeedButton1Click(); // receiver -> customer
    void SpeedButton2Click(); // customer -> receiver
    void SpeedButton3Click(); // 执行>>
    void suiEdit12Exit();     // leaving 折扣
    void suitempBitBtn1Click();
    void suitempBitBtn2Click();

    // The fields as the save reads them.
    OrderAmendment amendment() const;

    // 收货人.
    QLineEdit *suiEdit5 = nullptr;        // 收货人
    OrderPickBox *suiComboBox2 = nullptr; // 省/州
    OrderPickBox *suiComboBox1 = nullptr; // 市/县
    OrderPickBox *suiComboBox4 = nullptr; // 区/镇
    QLineEdit *suiEdit1 = nullptr;        // 地址
    QLineEdit *suiEdit2 = nullptr;        // 电话
    QLineEdit *suiEdit3 = nullptr;        // 邮编
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    // 客户信息.
    QLineEdit *suiEdit4 = nullptr;         // 姓名
    OrderPickBox *suiComboBox5 = nullptr;  // 类别 (hidden)
    OrderPickBox *suiComboBox7 = nullptr;  // 省/州
    OrderPickBox *suiComboBox8 = nullptr;  // 市/县
    OrderPickBox *suiComboBox9 = nullptr;  // 区/镇
    QLineEdit *suiEdit6 = nullptr;         // 地址
    QLineEdit *suiEdit7 = nullptr;         // 邮编
    QLineEdit *suiEdit8 = nullptr;         // QQ/MSN
    QLineEdit *suiEdit9 = nullptr;         // 电话
    OrderPickBox *suiComboBox16 = nullptr; // 会员等级
    QLineEdit *suiEdit10 = nullptr;        // Email
    // The order.
    OrderPickBox *suiComboBox10 = nullptr; // 订单类别 (hidden)
    OrderPickBox *suiComboBox11 = nullptr; // 结算方式
    OrderPickBox *suiComboBox12 = nullptr; // 交易店铺
    OrderPickBox *suiComboBox13 = nullptr; // 发货方式
    OrderPickBox *suiComboBox15 = nullptr; // 执行价格
    QLineEdit *suiEdit12 = nullptr;        // 折扣
    QToolButton *SpeedButton3 = nullptr;   // 执行>>
    QLineEdit *suiEdit11 = nullptr;        // 客户备注
    QLineEdit *suiEdit17 = nullptr;        // 关联套餐
    QPlainTextEdit *suiMemo1 = nullptr;    // 客服备注
    // Goods lines and totals.
    OrderGoodsGrid *StringGrid1 = nullptr;
    QLineEdit *suiEdit13 = nullptr; // 货款合计
    QLineEdit *suiEdit14 = nullptr; // 应收邮资
    QLineEdit *suiEdit15 = nullptr; // 应收合计
    QLineEdit *suiEdit16 = nullptr; // 参考重量
    QToolButton *SpeedButton4 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 确定[&O]
    QPushButton *BitBtn2 = nullptr; // 取消[&C]

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QWidget *buildReceiver();
    QWidget *buildCustomer();
    QWidget *buildOrder();
    QWidget *buildTotals();
    void wire();
    void wireFlags();
    void wireEnterOrder();

    void loadRecord(const OrderAmendmentRecord &record);
    void loadLines(const OrderAmendmentRecord &record);
    void enterFrom(QWidget *source);
    QList<QPair<QWidget *, QWidget *>> receiverCustomerPairs() const;
    void suiEdit14Change();
    void focusFault(AmendmentField field);

    // OrderGoodsGridHost
    QString priceTypeText() const override;
    double memberDiscount() const override { return Discount; }
    QString postageText() const override;
    MoneyFigure orderDiscount() const override { return m_platformDiscount; }
    void showGoodsTotal(const QString &text) override;
    void showReceivable(const QString &text) override;
    void showWeight(const QString &text) override;

    // Enter in a field moves the focus to the next one.
    QHash<QWidget *, QWidget *> m_enterNext;
    QLabel *m_classCaption = nullptr;
    QLabel *m_tradeStyleCaption = nullptr;
    // The order has more lines than the grid: they are shown in part, never totalled or saved.
    bool m_linesLocked = false;
    // The platform's discount on the order, kept in 应收合计.
    MoneyFigure m_platformDiscount;
    bool m_loading = false;
    bool m_shown = false;
};

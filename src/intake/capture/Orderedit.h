#pragma once

#include <QDialog>
#include <QString>

class DropDownComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "订单编辑": one staged order (a row of qv_TradeLog) shown in its fields, opened from both
// staging windows by a double click with the row's OrderID. Its save command is not shown, so
// the dialog writes nothing: what is typed is dropped when it closes.
class TForm_OrderEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_OrderEdit(QWidget *owner = nullptr);

    // The staging key of the row to show; set before the dialog is shown. A key that no row
    // has leaves the fields empty.
    QString OrderID;

    void FormShow();
    // The first drop-down lists every shop of zt_Shop, whatever its platform.
    void DBComboBox1DropDown();

    QGroupBox *GroupBox1 = nullptr;
    DropDownComboBox *DBComboBox1 = nullptr; // 店铺 ShopName
    QLineEdit *DBEdit15 = nullptr;           // 单号 TradeNO, read-only
    QLineEdit *DBEdit1 = nullptr;            // 日期 TradeTime
    QLineEdit *DBEdit2 = nullptr;            // 货品 GoodsList
    QLineEdit *DBEdit3 = nullptr;            // 金额 TotalPrice
    QLineEdit *DBEdit4 = nullptr;            // 网名 CustomerID
    QLineEdit *DBEdit5 = nullptr;            // 姓名 CustomerName
    QLineEdit *DBEdit8 = nullptr;            // 省/州 Province
    QLineEdit *DBEdit7 = nullptr;            // 县/市 City
    QLineEdit *DBEdit9 = nullptr;            // 区/镇 Town
    QLineEdit *DBEdit10 = nullptr;           // 地址 Adr
    QLineEdit *DBEdit11 = nullptr;           // 邮编 Zip
    QLineEdit *DBEdit12 = nullptr;           // 电话 Phone
    QLineEdit *DBEdit13 = nullptr;           // Email
    QPlainTextEdit *DBMemo1 = nullptr;       // 备注 Remark
    QPlainTextEdit *DBEdit14 = nullptr;      // 标记 TradeFlag
    QToolButton *SpeedButton5 = nullptr;     // 保存[&S], not shown
    QToolButton *SpeedButton6 = nullptr;     // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shopsListed = false;
};

#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Openers {
struct PackageBillRequest;
}

// "货运单套打": one waybill whose every field can still be corrected before it prints. The
// opener sets the members and runs the dialog; each 确定 makes its boxes the one row of the
// waybill buffer and prints it with the template of the template box, and the dialog stays
// open until 关闭. Opened by the shipping window for its selected order, by 服务 > 打印快递单
// with no member set, by the cash sale and by the order search.
class TForm_PrintPackageBill : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_PrintPackageBill(QWidget *owner = nullptr);

    // Input members, empty unless the opener sets them.
    QString ReceiverNick;
    QString ReceiverName;
    QString Province;
    QString City;
    QString Area;
    QString Address;
    QString Zip;
    QString Phone;
    QString GoodsText;
    QString GoodsValue;      // in capital money words
    QString GoodsValueSmall; // in figures
    QString ShopName;        // also chooses the sender
    QString TradeNO;
    QString Weight;
    QString Remark;
    QString PlatformOrderNo;
    QString PaymentNo;
    QString ShippingStyle; // the waybill template style to preselect

    void setRequest(const Openers::PackageBillRequest &request);

    void FormShow();
    void suitempBitBtn1Click(); // 确定
    void suitempBitBtn2Click(); // 关闭

    // 发件人
    QLineEdit *Edit5 = nullptr;    // 姓名
    QLineEdit *suiEdit4 = nullptr; // 省份
    QLineEdit *suiEdit2 = nullptr; // 市/县
    QLineEdit *suiEdit5 = nullptr; // 区/镇
    QLineEdit *Edit7 = nullptr;    // 地址
    QLineEdit *Edit8 = nullptr;    // 邮编
    QLineEdit *Edit6 = nullptr;    // 电话
    // 收件人
    QLineEdit *Edit1 = nullptr;    // 姓名
    QLineEdit *suiEdit9 = nullptr; // 网名
    QLineEdit *suiEdit7 = nullptr; // 州/省
    QLineEdit *suiEdit1 = nullptr; // 市/县
    QLineEdit *suiEdit8 = nullptr; // 区/镇
    QLineEdit *Edit3 = nullptr;    // 地址
    QLineEdit *Edit4 = nullptr;    // 邮编
    QLineEdit *Edit2 = nullptr;    // 电话
    // The parcel.
    QLineEdit *Edit9 = nullptr;        // 内装品
    QLineEdit *Edit10 = nullptr;       // 货品额 (capital words)
    QLineEdit *suiEdit14 = nullptr;    // 货品额 (figures)
    QLineEdit *suiEdit12 = nullptr;    // 店铺
    QLineEdit *suiEdit11 = nullptr;    // 订单号
    QLineEdit *suiEdit13 = nullptr;    // 重量
    QLineEdit *suiEdit10 = nullptr;    // 备注
    QLineEdit *suiEdit15 = nullptr;    // 原始单号
    QLineEdit *suiEdit16 = nullptr;    // 支付号
    QComboBox *suiComboBox1 = nullptr; // 套打模板
    QPushButton *BitBtn1 = nullptr;    // 确定[&O]
    QPushButton *BitBtn2 = nullptr;    // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool m_shown = false;
};

// Runs the overprint window modally over `owner` with the request's members; the named opener
// of the other subsystems.
void OpenPackageBill(QWidget *owner, const Openers::PackageBillRequest &request);

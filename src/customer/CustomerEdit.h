#pragma once

#include "ui/EnterChain.h"
#include "ui/EntryDialog.h"

class DropDownComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct CustomerEntry;

// "客户信息编辑": one customer, new or existing (a changed nickname carried into orders and
// ledgers). After a save the fields turn read-only and "新建[&N]" starts the next new
// customer, so several can be entered in one opening. The opener re-reads the list after the
// modal run.
class TForm_customerEdit : public EntryDialog
{
    Q_OBJECT

public:
    explicit TForm_customerEdit(QWidget *owner = nullptr);

    // Set before the modal run; both empty for a new customer.
    QString EditCustomerID; // nickname of the edited customer
    QString EditRecID;      // its RecID as decimal text

    void FormShow();
    void suitempBitBtn1Click(); // 保存[&S] / 新建[&N]
    void suitempBitBtn4Click(); // 关闭[&C]
    void DBComboBox1Enter();
    void DBComboBox1KeyPress();
    void DBComboBox2Enter();
    void DBComboBox2KeyPress();
    void suiDBComboBox2DropDown();
    void suiDBComboBox3DropDown();
    void suiDBComboBox4DropDown();
    // True: the saved state (inputs read-only); false: the editing state.
    void SetEditorReadOnly(bool readOnly);

    QLineEdit *DBEdit1 = nullptr;                // 网名
    QLineEdit *DBEdit2 = nullptr;                // 姓名
    DropDownComboBox *DBComboBox1 = nullptr;     // 类别
    DropDownComboBox *suiDBComboBox2 = nullptr;  // 省/州
    DropDownComboBox *suiDBComboBox3 = nullptr;  // 市/县
    DropDownComboBox *suiDBComboBox4 = nullptr;  // 镇/区
    QLineEdit *DBEdit3 = nullptr;                // 地址
    QLineEdit *DBEdit5 = nullptr;                // 邮编
    QLineEdit *DBEdit8 = nullptr;                // 电话
    QLineEdit *suiDBEdit3 = nullptr;             // 手机
    QLineEdit *DBEdit6 = nullptr;                // Email
    QLineEdit *DBEdit9 = nullptr;                // QQ/MSN
    DropDownComboBox *DBComboBox2 = nullptr;     // 会员等级
    QLineEdit *suiDBEdit2 = nullptr;             // 会员编号
    QLineEdit *suiDBEdit1 = nullptr;             // 消费积分, always read-only
    QLineEdit *suiDBEdit4 = nullptr;             // 预存余额, always read-only
    DropDownComboBox *suiDBComboBox7 = nullptr;  // 风格
    DropDownComboBox *suiDBComboBox8 = nullptr;  // 购买力
    DropDownComboBox *suiDBComboBox9 = nullptr;  // 价格敏感
    DropDownComboBox *suiDBComboBox10 = nullptr; // 客户印象
    QLineEdit *suiDBEdit5 = nullptr;             // 欠款额度, hidden
    DropDownComboBox *suiDBComboBox5 = nullptr;  // 自定义1
    DropDownComboBox *suiDBComboBox6 = nullptr;  // 自定义2
    DropDownComboBox *suiDBComboBox11 = nullptr; // 自定义3
    QLabel *ReservedCaption1 = nullptr;
    QLabel *ReservedCaption2 = nullptr;
    QLabel *ReservedCaption3 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;   // 备注
    QCheckBox *suiDBCheckBox2 = nullptr; // 订单登记时提示备注信息
    QCheckBox *suiDBCheckBox1 = nullptr; // 黑名单
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showEntry(const CustomerEntry &entry);
    void showBlankEntry(); // the balances read "0"
    CustomerEntry typedEntry() const;
    void save();
    void startNew();

    EnterChain m_chain{this};
    bool m_shown = false;
};

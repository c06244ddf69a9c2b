#pragma once

#include "ui/EntryDialog.h"

class PendingRow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct BundleEntry;

// "组合装产品信息": one bundle, new or existing, on a pending row of the bundle list. After a
// save the fields turn read-only and "新建[&N]" starts the next new bundle, so several can be
// entered in one run; closing before a save drops the pending bundle.
class TForm_GoodsFitInfo : public EntryDialog
{
    Q_OBJECT

public:
    explicit TForm_GoodsFitInfo(QWidget *owner = nullptr);

    // Set by the opener before the modal run.
    PendingRow *DataSource1 = nullptr; // the bundle list's pending row, in insert or edit state
    QString BundleId;   // the ID the row takes at every save; a fresh one for a new bundle
    QString OldGoodsNO; // the number before editing; empty for a new bundle

    void FormShow();
    void BitBtn1Click();    // 保存[&S] / 新建[&N]
    void suiButton2Click(); // 关闭[&C]
    void suiDBComboBox1DropDown();
    void DBComboBox9DropDown();
    void suiDBComboBox3DropDown();
    // True: the sixteen fields read-only in the button-face colour; false: editable and white.
    void SetFieldsReadOnly(bool readOnly);
    // Carries a changed bundle number into the order lines that hold the bundle itself.
    static void RenameBundleGoodsNO(const QString &oldNo, const QString &newNo);

    QLineEdit *suiDBEdit2 = nullptr;     // 编号
    QLineEdit *suiDBEdit1 = nullptr;     // 名称
    QLineEdit *suiDBEdit4 = nullptr;     // 规格
    QComboBox *suiDBComboBox2 = nullptr; // 单位
    QLineEdit *DBEdit4 = nullptr;        // 零售价
    QLineEdit *DBEdit5 = nullptr;        // 批发价
    QLineEdit *DBEdit6 = nullptr;        // 会员价
    QLineEdit *suiDBEdit7 = nullptr;     // 自定价1
    QLineEdit *suiDBEdit8 = nullptr;     // 自定价2
    QLineEdit *suiDBEdit9 = nullptr;     // 自定价3
    QLineEdit *suiDBEdit10 = nullptr;    // 积分
    QLineEdit *suiDBEdit11 = nullptr;    // 提成
    QComboBox *suiDBComboBox1 = nullptr; // 交易名1
    QComboBox *DBComboBox9 = nullptr;    // 交易名2
    QComboBox *suiDBComboBox3 = nullptr; // 交易名3
    QLineEdit *suiDBEdit6 = nullptr;     // 备注
    QLabel *Label33 = nullptr;           // caption of 自定价1
    QLabel *Label34 = nullptr;
    QLabel *Label35 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showEntry(const BundleEntry &entry);
    BundleEntry typedEntry() const;
    void save();
    void startNew();
    void dropDownName(QComboBox *box);

    bool m_shown = false;
};

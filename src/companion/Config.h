#pragma once

#include "core/SettingsRecord.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "设置": the companion's matching settings on the first settings row: the goods-number tags
// of trade names, the trade name as goods name, and the three shipping-style rules. 确定
// writes what was changed, 取消 or the close box drops it.
class TForm_Config : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Config(QWidget *parent = nullptr);

    // Reads the settings row into the controls.
    void FormShow();
    // 确定[&O]: the changed columns written, the window closed.
    void BitBtn1Click();
    // 取消[&C]: closed, nothing written.
    void BitBtn2Click();
    // First opening of a rule's style list: filled from the shipping styles when still empty.
    void DBComboBox4DropDown();
    void DBComboBox5DropDown();
    void DBComboBox6DropDown();

    QCheckBox *suiDBCheckBox19 = nullptr; // 从交易名中提取货品编号
    QLineEdit *suiDBEdit19 = nullptr;     // 前缀
    QLineEdit *suiDBEdit23 = nullptr;     // 后缀
    QLineEdit *DBEdit13 = nullptr;        // rule 1: 客户要求
    QLineEdit *DBEdit15 = nullptr;        // rule 2
    QLineEdit *DBEdit14 = nullptr;        // rule 3
    QComboBox *DBComboBox1 = nullptr;     // rule 1: 匹配方式
    QComboBox *DBComboBox3 = nullptr;     // rule 2
    QComboBox *DBComboBox2 = nullptr;     // rule 3
    QComboBox *DBComboBox4 = nullptr;     // rule 1: 货运方式
    QComboBox *DBComboBox5 = nullptr;     // rule 2
    QComboBox *DBComboBox6 = nullptr;     // rule 3
    QCheckBox *suiDBCheckBox7 = nullptr;  // 交易名作为订单货品名
    QPushButton *BitBtn1 = nullptr;       // 确定[&O]
    QPushButton *BitBtn2 = nullptr;       // 取消[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The boxes of one shipping-style rule, in the settings row's order of the rules.
    struct RuleBoxes
    {
        QLineEdit *shop;
        QComboBox *type;
        QComboBox *soft;
    };
    std::array<RuleBoxes, 3> ruleBoxes() const;

    void buildUi();
    static void fillStylesOnce(QComboBox *box);

    BaseInfoRecord m_stored;
    bool m_shown = false;
};

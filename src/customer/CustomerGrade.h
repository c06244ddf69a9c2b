#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordGrid;

// "会员等级": the grades customers may hold, the price each pays and its points band. A grade
// either pays a price column at factor 1 or, with the style "折扣", a discount of its own.
class TForm_CustomerGrade : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerGrade(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click();        // 新建[&N] / 保存[&S]
    void BitBtn2Click();        // 修改[&M] / 保存[&S]
    void BitBtn3Click();        // 删除[&D]
    void DBComboBox1KeyPress(); // Enter in the style box: steer the discount box
    void DBEdit2Click();        // a click into the discount or a band box

    // The checks of a save; each shows its message and moves the focus when it refuses.
    bool CheckGradeName();
    bool CheckDiscount();

    RecordGrid *DBGrid1 = nullptr;
    QLineEdit *DBEdit1 = nullptr;        // 会员等级
    QComboBox *DBComboBox1 = nullptr;    // 执行价格
    QLineEdit *DBEdit2 = nullptr;        // 优惠折扣
    QCheckBox *suiDBCheckBox1 = nullptr; // 积分
    QLineEdit *suiDBEdit1 = nullptr;     // score1
    QLineEdit *suiDBEdit2 = nullptr;     // score2
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void reload(qint64 recId);
    void showCurrentRow();
    void setDiscountEditable(bool editable);
    bool save();
    QPushButton *saveButton() const;

    CatalogueEditState m_state;
    QString m_nameBefore;
    bool m_shown = false;
};

#pragma once

#include "system/SystemInit.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// "系统初始化": switches stock management off or on and empties the ticked groups of tables.
class TForm_init : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_init(QWidget *parent = nullptr);

    void FormShow();
    void suitempBitBtn1Click();
    void suitempBitBtn2Click();
    bool IsAnyGroupChosen() const;
    // The check box of a group.
    QCheckBox *groupBox(InitGroup group) const;

    QCheckBox *CheckBox1 = nullptr; // "关闭库存管理功能（不管理库存时启用）"
    QPushButton *suitempBitBtn1 = nullptr; // "确定[&O]"
    QPushButton *suitempBitBtn2 = nullptr; // "取消[&C]"

protected:
    void showEvent(QShowEvent *event) override;

private:
    InitChoice choice() const;

    QList<QPair<InitGroup, QCheckBox *>> m_groups;
    bool m_shown = false;
};

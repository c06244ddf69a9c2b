#pragma once

#include "system/NumberPlans.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "编号计划": edits the pending row of a plan list. Two states, shown by the first button:
// editing ("保存") and saved ("新建", the fields read-only). Closing while editing cancels the
// pending row.
class TForm_EditNOPlan : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_EditNOPlan(NumberPlanList &list, QWidget *parent = nullptr);

    void FormShow();
    void suiButton1Click();
    void BitBtn3Click();
    void DBCheckBox1Click();
    void FormClose();

    QComboBox *DBComboBox1 = nullptr; // "类型：", NOName
    QLineEdit *DBEdit1 = nullptr;     // "前缀：", sPrefix
    QLineEdit *DBEdit2 = nullptr;     // "后缀位数：", sTagfixPos
    QLineEdit *DBEdit3 = nullptr;     // "后缀起始值：", StartNO
    QCheckBox *DBCheckBox1 = nullptr; // "按日流水（后缀设置无效）", bDay
    QPushButton *suiButton1 = nullptr; // "保存" / "新建"
    QPushButton *BitBtn3 = nullptr;    // "关闭"

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFieldsEditable(bool editable);
    void colourSuffixFields();
    void showPending();
    void takePending();

    NumberPlanList &m_list;
    bool m_shown = false;
};

// The opener's protocol over a plan list: "new" appends a row and runs the editor, "change"
// runs it on the current row; the editor is freed after its run. "delete" is
// NumberPlanList::remove.
void RunNewNumberPlan(NumberPlanList &list, QWidget *owner);
void RunChangeNumberPlan(NumberPlanList &list, QWidget *owner);

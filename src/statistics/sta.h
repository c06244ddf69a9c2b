#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// "经营看板": the figures of today and of this calendar month at a glance. The one choice is
// the date basis by which the orders' money counts; the figures are computed again at every
// change of its text, typed or chosen, and when the window is shown (then by the finish date,
// the box empty).
class TForm_sta : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_sta(QWidget *parent = nullptr);

    void FormShow();
    void ComboBox1Change();
    // Computes the figures of today by the combo's basis and writes every label.
    void RefreshFigures();

    // The day.
    QLabel *R_yye = nullptr;  // 营业额
    QLabel *R_ml = nullptr;   // 毛利
    QLabel *DQ_ysk = nullptr; // 当前应收款
    QLabel *Label1 = nullptr; // 退换支出金额
    QLabel *R_djyw = nullptr; // 登记交易
    QLabel *R_wcwx = nullptr; // 收到货款
    QLabel *R_zjxs = nullptr; // 发货
    QLabel *Label2 = nullptr; // 新建退换
    // The month.
    QLabel *Y_yye = nullptr;  // 营业额
    QLabel *Y_ml = nullptr;   // 毛利
    QLabel *Y_yzhj = nullptr; // 邮资合计
    QLabel *Label3 = nullptr; // 退换支出金额
    QLabel *Y_djyw = nullptr; // 登记交易
    QLabel *Y_wcwx = nullptr; // 收到货款
    QLabel *Y_zjxs = nullptr; // 发货
    QLabel *Label4 = nullptr; // 退换单
    QComboBox *ComboBox1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};

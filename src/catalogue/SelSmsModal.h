#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "短信模板": the SMS template of a bulk SMS. The choice is remembered per opener stage
// (CallerStage "发货出库", "订单审核" or "订单查询") as an item index. SelSmsTitle stays empty
// when cancelled.
class TForm_selSmsModal : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selSmsModal(QWidget *owner = nullptr);

    QString CallerStage;
    QString SelSmsTitle;

    void FormShow();
    void suiComboBox1Change();
    void BitBtn1Click(); // 确定[&O]

    QComboBox *suiComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr; // 取消[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    bool m_loading = false;
};

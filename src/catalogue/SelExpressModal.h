#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "选择模板": the waybill template to print with; SelTemplateStyle is empty when cancelled.
class TForm_selExpressModal : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selExpressModal(QWidget *owner = nullptr);

    QString SelTemplateStyle;

    void FormShow();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]

    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

// "确认盘点": asks whether the count is to be posted, with the day (today, not to be changed)
// and a remark. After the modal run Confirmed tells whether the user confirmed; then CountDate
// ("yyyy-MM-dd") and CountRemark (trimmed) hold what was entered.
class TForm_PDInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_PDInfo(QWidget *owner = nullptr);

    QString CountDate;
    QString CountRemark;
    bool Confirmed = false;

    void FormShow();
    void suiButton1Click(); // 确认[&O]
    void suiButton2Click(); // 取消[&C]

    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

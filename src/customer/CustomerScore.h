#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TForm_Customer;

// "增减积分": the points ledger of one customer, newest first, and one signed change at a
// time. Each accepted change books its ledger row and moves the stored points at once; edits
// of the ledger cells change the ledger row only.
class TForm_CustomerScore : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerScore(QWidget *owner = nullptr);

    void FormShow();
    void suiButton1Click();   // 积分增减
    void SpeedButton1Click(); // 导出
    void BitBtn4Click();      // 关闭[&C]

    QString CustomerID;
    double CurrentScore = 0;
    // -1 when nothing was changed, else the points after the last accepted change.
    double NewScore = -1;

    QLineEdit *suiEdit1 = nullptr; // 当前积分
    QLineEdit *suiEdit3 = nullptr; // 增减积分
    QLineEdit *suiEdit2 = nullptr; // 增减说明
    QPushButton *suiButton1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QTableWidget *DBGrid1 = nullptr; // 历史积分增减

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadLedger();
    void cellEdited(int row, int column);

    bool m_loading = false;
};

// 增减积分 of the customer file: the points window for the selected customer, then its row
// read again.
void OpenCustomerScore(TForm_Customer &window);

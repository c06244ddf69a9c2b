#pragma once

#include <QDialog>

class QLineEdit;
class RecordGrid;

// "入库单": one stock-in bill for reading, its header and its lines. The opener sets StockInID
// (the bill's key) and runs it modally; it changes nothing.
class TForm_StockIN_Bill : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StockIN_Bill(QWidget *owner = nullptr);

    QString StockInID;

    // Fills the header boxes and the lines; an unknown key leaves the boxes empty.
    void FormShow();

    QLineEdit *suiEdit1 = nullptr; // 编号：
    QLineEdit *suiEdit2 = nullptr; // 日期：
    QLineEdit *suiEdit4 = nullptr; // 入库原因：
    QLineEdit *suiEdit6 = nullptr; // 供应商：
    QLineEdit *suiEdit5 = nullptr; // 金额：
    RecordGrid *DBGrid2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

// Shows the stock-in bill numbered `billID` modally over `owner`, as the goods records window
// does on a double click; answers false, and shows nothing, when no bill has that number.
bool ShowStockInBillByNumber(QWidget *owner, const QString &billID);

#pragma once

#include "order/shipping/WaybillNumbers.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

// "填写单号": the waybill numbers of the listed orders, one grid row per order, typed one
// after the other (Enter moves down) or continued from the first number as a series; 确认
// stores them. The number column starts with the number each order already has.
class TForm_WritePostID : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_WritePostID(QWidget *owner = nullptr);

    // Lists `order` in the next grid row.
    void AddOrder(const WaybillNumberOrder &order);
    int orderCount() const { return m_ids.size(); }

    void StringGrid1KeyPress(); // Enter
    void SpeedButton0Click();   // 批量生成后续单>>
    void suiButton2Click();     // 清空
    void SpeedButton2Click();   // 确认
    void suiButton1Click();     // 取消

    QTableWidget *StringGrid1 = nullptr;
    QLineEdit *suiEdit1 = nullptr; // 首张单号
    QToolButton *SpeedButton0 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *suiButton2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void ensureRows(int lastRow);

    QStringList m_ids; // order keys of grid rows 1, 2, ...
};

#pragma once

#include "stock/StockOutPosting.h"

#include <QDialog>

class DropDownComboBox;
class EntryGrid;
class EntryGridModel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "商品出库": one stock-out bill ("CKD") of no order, up to 499 lines typed, scanned or
// picked from the catalogue, tested against the stock on hand and posted with "出库[&O]".
// Reason, remark and date stay from one bill to the next.
class TForm_StockOUT : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StockOUT(QWidget *owner = nullptr);

    EntryGridModel *lines() const;
    // The row the picker and the delete act on: that of the last cell selected.
    int CurrentRow() const;

    // 1 when a row other than the current one holds the goods number with the spec.
    int FindDuplicateRow(const QString &goodsNO, const QString &spec) const;
    // Shows the first failed check of the lines; true when they pass.
    bool ValidateGrid();
    void LoadGridLayout();
    void SaveGridLayout();
    // The bill as the controls hold it.
    StockOutBill Bill() const;

    void FormShow();
    void suitempStringGrid1SetEditText(int row, int column);
    void suitempBitBtn6Click(); // goods picker for the current row
    void suiEdit1KeyPress();    // Enter in the barcode box
    void ComboBox1DropDown();   // the reason list, once
    void suitempBitBtn5Click(); // 清空[&E]
    void suitempBitBtn3Click(); // 出库[&O]
    void SpeedButton1Click();   // 记住表格布局
    void suiButton1Click();     // 关闭[&C]

    QLineEdit *Edit9 = nullptr;            // NO.
    QLineEdit *suiEdit2 = nullptr;         // 日期：
    DropDownComboBox *ComboBox1 = nullptr; // 出库原因：
    QLineEdit *suiEdit3 = nullptr;         // 备注：
    QLineEdit *suiEdit1 = nullptr;         // 输入条码：
    EntryGrid *StringGrid1 = nullptr;
    QToolButton *BitBtn6 = nullptr; // "..." over 商品编号
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *suiButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};

#pragma once

#include "stock/StockInPosting.h"

#include <QDialog>

class DropDownComboBox;
class EntryGrid;
class EntryGridModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "货品入库": one stock-in bill ("RKD") of up to 499 lines, typed, scanned, picked from the
// catalogue or imported from a worksheet, posted with "入库[&O]". Lines whose goods number the
// catalogue lacks become new goods. The window keeps nothing when it closes.
class TForm_StockIN : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StockIN(QWidget *owner = nullptr);

    EntryGridModel *lines() const;
    // The row the pickers and the delete act on (the last one selected, or the one after an
    // import).
    int CurrentRow() const;

    // The line's 金额 := 数量 × 单价 when both are numbers, then both totals.
    void RecalcRow(int row);
    // Amounts of the lines plus the other fees: the bill's Value.
    MoneyFigure SumAmount() const;
    double SumCount() const;
    // Shows the first failed check of posting; true when one failed.
    bool ValidateGrid();
    void LoadGridLayout();
    void SaveGridLayout();
    // The bill as the controls hold it.
    StockInBill Bill() const;

    void FormShow();
    void suitempStringGrid1SetEditText(int row, int column);
    void suitempStringGrid1SelectCell(int row, int column);
    void suiEdit1KeyPress();    // Enter in the barcode box
    void ComboBox1Enter();      // the reason list, once
    void ComboBox2Enter();      // the supplier list, once
    void suiButton2Click();     // supplier picker
    void BitBtn4Click();        // goods picker for the current row
    void suiButton3Click();     // class picker for the current row
    void suiEdit3KeyPress();    // other fees: the text before the key must be a number
    void suiEdit3Change();      // other fees: both totals
    void suitempBitBtn1Click(); // 入库[&O]
    void suitempBitBtn3Click(); // 清空[&E]
    void suiButton1Click();     // 关闭[&C]
    void SpeedButton1Click();   // 记住表格布局
    void SpeedButton2Click();   // 导入
    void Label11Click();        // 格式样本>>

    QLineEdit *Edit1 = nullptr;            // NO.
    QLineEdit *suiEdit2 = nullptr;         // 日期：
    DropDownComboBox *ComboBox1 = nullptr; // 入库原因：
    DropDownComboBox *ComboBox2 = nullptr; // 供应商：
    QToolButton *suiButton2 = nullptr;
    EntryGrid *StringGrid1 = nullptr;
    QToolButton *BitBtn4 = nullptr;    // "..." over 编号
    QToolButton *suiButton3 = nullptr; // "..." over 类别
    QLineEdit *suiEdit1 = nullptr;     // 商品条码：
    QLineEdit *suiEdit3 = nullptr;     // 其它费用：
    QLabel *Label10 = nullptr;         // 数量合计：
    QLabel *Label4 = nullptr;          // 金额合计：
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *Label11 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *suiButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showTotals();

    bool m_shown = false;
};

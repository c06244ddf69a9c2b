#pragma once

#include "stock/AssemblyPosting.h"

#include <QDialog>

class EntryGrid;
class EntryGridModel;
class QPushButton;
class QToolButton;

// "组装拆卸": goods taken from stock (原材料) are issued on one stock-out bill and the goods
// made of them (新产品) received on one stock-in bill, both for the reason "组装拆卸". It
// serves assembly and dismantling alike. Both grids are emptied after each posting.
class TForm_StockAssemblage : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StockAssemblage(QWidget *owner = nullptr);

    EntryGridModel *materials() const;
    EntryGridModel *products() const;
    // The row each grid's picker fills: the last one selected in its goods-number column.
    int CurrentRow1() const;
    int CurrentRow2() const;

    // Shows the first failed check; true when both grids pass.
    bool ValidateGrids();
    // The rows of both grids that take part.
    Assembly Rows() const;

    void FormShow();
    void StringGrid1SetEditText(int row, int column);
    void StringGrid2SetEditText(int row, int column);
    void BitBtn4Click();    // goods picker for the materials' current row
    void BitBtn5Click();    // goods picker for the products' current row
    void BitBtn1Click();    // 确定[&O]
    void BitBtn3Click();    // 清空[&E]
    void suiButton2Click(); // 关闭[&C]

    EntryGrid *StringGrid1 = nullptr; // 原材料
    EntryGrid *StringGrid2 = nullptr; // 新产品
    QToolButton *BitBtn4 = nullptr;
    QToolButton *BitBtn5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};

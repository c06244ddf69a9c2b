#pragma once

#include "order/review/SplitModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

// "订单拆分": one order divided in two. The upper grid (主订单) lists the source order's lines
// with what stays (剩余数量) and what moves (分拆数量, the one column to type in); the lower
// grid (新订单) the new order's lines (备注 typed). Each side has its platform numbers, totals,
// postage and mark. The work is done by a SplitModel; OK writes both orders.
class TForm_TradeSplit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_TradeSplit(QWidget *owner = nullptr);

    // Input: the source order's key. Read when shown: its number.
    QString TradeID;
    QString SourceTradeNO;
    // Result: true after a completed split.
    bool Done = false;

    QWidget *Panel2 = nullptr; // 主订单
    QLineEdit *suiEdit4 = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QLineEdit *suiEdit13 = nullptr; // 货款合计
    QLineEdit *suiEdit14 = nullptr; // 应收邮资
    QLineEdit *suiEdit15 = nullptr; // 应收合计
    QComboBox *suiComboBox1 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // 拆分有库存货品
    QToolButton *SpeedButton4 = nullptr; // 拆分代销货品
    QPushButton *SpeedButton1 = nullptr; // 生成新订单
    QWidget *Panel4 = nullptr;           // 新订单
    QLineEdit *suiEdit5 = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QLineEdit *suiEdit1 = nullptr; // 货款合计
    QLineEdit *suiEdit2 = nullptr; // 应收邮资
    QLineEdit *suiEdit3 = nullptr; // 应收合计
    QComboBox *suiComboBox2 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 作废新订单
    QPushButton *BitBtn1 = nullptr;      // 确定
    QPushButton *BitBtn2 = nullptr;      // 取消

    // Columns of the two grids.
    enum SourceColumn { SourceRemainingColumn = 12, SourceMovedColumn = 13 };
    enum NewColumn { NewCountColumn = 5, NewAmountColumn = 8, NewRemarkColumn = 11 };

    const SplitModel &model() const { return m_model; }

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void suiComboBox1DropDown();
    void suiComboBox2DropDown();
    void UpdateMainOrderTotals();
    void UpdateNewOrderTotals();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void connectHandlers();
    void showSourceLines();
    void showNewLines();
    void showMainTotals();
    void showNewTotals();
    void sourceCellChanged(int row, int column);
    void newCellChanged(int row, int column);
    void fillMarks(QComboBox *box);

    SplitModel m_model;
    bool m_shown = false;
    int m_showing = 0; // above 0 while the window writes its own cells and boxes
};

#pragma once

#include "ui/PartFill.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;
class RecordGrid;

// The mark choices of the picking summary: the named order marks in table order, then "无"
// (orders without a mark) and "不限" (every order).
QStringList PickingMarkChoices();

// The picking summary's rows, read in parts: the goods lines, as stored, of the orders of stage
// "收款发货" not yet shipped, summed per goods number, name, spec and bin; only orders with the
// mark `mark` ("无": without a mark, "不限": any), in the order of the groups, or by bin first
// when `sndBillOrder` says "货品仓位" (a bin's goods in the order of the groups). Every part is
// read by key: a large list shows its first groups at once.
PartedQuery PickingSummaryQuery(const QString &mark, const QString &sndBillOrder);

// "仓库配货": the total of every goods item that waits for shipping, over all settled orders
// not yet shipped (optionally of one mark), exportable to a workbook. Independent of the
// shipping window's list.
class TForm_StockConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_StockConfig(QWidget *owner = nullptr);

    void ComboBox1DropDown();
    void BitBtn1Click();      // 确定
    void SpeedButton3Click(); // 导出
    void LoadPickingSummary(const QString &mark);

    QComboBox *ComboBox1 = nullptr; // 订单标记
    QPushButton *BitBtn1 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
};

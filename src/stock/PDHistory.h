#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

class QComboBox;
class QStatusBar;
class QToolButton;
class RecordGrid;

// "盘点单查询": the count bills, newest first, with the lines of the current bill beside them;
// searched by number, date, remark or all of these, the lines exported, a line's goods records
// opened by a double click. It changes no stock.
class TForm_PDHistory : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_PDHistory(QWidget *parent = nullptr);

    void FormShow();
    void ComboBox1Change();
    void SpeedButton1Click();  // 查询, also Enter in the search box
    void SpeedButton2Click();  // 导出: the lines of the current bill
    void SpeedButton13Click(); // 删除 (not shown): the current bill with its lines
    void DBGrid2DblClick();    // the goods records of the current line

    QComboBox *ComboBox1 = nullptr;
    QComboBox *Edit_Find = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton13 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // 列表 (not shown)
    QToolButton *SpeedButton2 = nullptr;
    RecordGrid *DBGrid1 = nullptr; // bills
    RecordGrid *DBGrid2 = nullptr; // lines of the current bill
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadBills(const BoundSql &condition);
    void billMoved(int row);

    BoundSql m_condition;
    bool m_shown = false;
};

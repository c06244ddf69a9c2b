#pragma once

#include "stock/CountSheet.h"

#include <QWidget>

class CountSheetCells;
class PartFiller;
class RowCount;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class StringGridView;

// "库存盘点": the working sheet of a stock count. It lists goods with their book quantity and
// the quantity counted so far (zt_Goods.StockCheck); counts are typed, scanned or imported,
// written back row by row, exported for printing, and confirmed into a count bill.
class TForm_PD : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_PD(QWidget *parent = nullptr);

    CountSheetCells *cells() const { return m_cells; }

    // What the sheet lists now; every reload uses it again.
    CountSheetSql SheetSql;
    int CurrentRow() const;

    // Lists the goods of `sql` and remembers it as SheetSql: the first goods at once, the
    // others part by part while the window is idle (what is typed meanwhile stays), the count
    // in the background.
    void LoadCountSheet(const CountSheetSql &sql);
    // Lists at once the goods still to come, for what works over every row.
    void FinishCountSheet();
    bool isFilling() const;
    // Writes the typed cells of the edited row back to its goods, if a row is edited.
    void SaveCountSheetEdits();
    // Empties the counted quantities of the listed goods, and reloads.
    void ResetCountColumn();
    // Sets the counted quantity of every goods to "0", and reloads.
    void ZeroCountColumn();

    void FormShow();
    void BitBtn1Click();       // 查询
    void ComboBox1Change();    // search mode
    void SpeedButton1Click();  // 只盘点今日出库货品>>
    void ComboBox2Select();    // 排序：
    void suiEdit1KeyPress();   // Enter in 条码：
    void BitBtn2Click();       // ① 盘点初始化
    void SpeedButton2Click();  // 清零
    void SpeedButton3Click();  // 导入: the import menu
    void N2Click();            // 从盘点机导入 > 覆盖
    void N3Click();            // 从盘点机导入 > 追加
    void N4Click();            // 从excel导入 > 覆盖
    void N5Click();            // 从excel导入 > 追加
    void suiButton2Click();    // ② 导出盘点表
    void suiButton1Click();    // ③ 确认处理

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit_Find = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *suiButton2 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QLineEdit *suiEdit1 = nullptr;
    StringGridView *StringGrid1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N5 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *newGuidePanel();
    void cellSelected(int row);
    // Runs an import wizard of type W with its caption and mode; reloads when it imported.
    template <typename W> void runImport(const QString &caption, const QString &mode);

    void showRowCount();

    CountSheetCells *m_cells = nullptr;
    PartFiller *m_filler = nullptr;
    RowCount *m_count = nullptr;
    bool m_shown = false;
};

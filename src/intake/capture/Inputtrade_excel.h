#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QPushButton;
class RecordGrid;

// "导入订单": the Excel order import. The seller picks a workbook and a sheet, maps its columns
// (TForm_InputTrade) into the staging tables, sees the staged orders newest first with the
// lines of the selected one, and submits the ticked orders as orders, or cancels them. Commands
// on orders take the ticked rows from the bottom of the list up (the oldest first), else the
// selected row.
class TForm_InputTrade_Excel : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_InputTrade_Excel(QWidget *owner = nullptr);

    void FormShow();
    void SpeedButton1Click(); // ...
    void suiButton1Click();   // 确定[&O]
    // Runs the mapping window on the workbook `excelConnStr` and the sheet of the sheet box.
    void OpenColumnMapping(const QString &excelConnStr);
    void FillExcelStagingList();
    void ListView2SelectItem();
    void Label2Click(); // 刷新
    void Label5Click(); // 全选
    void Label6Click(); // 反选
    void SpeedButton2Click(); // 递交
    void SpeedButton4Click(); // 取消
    // Removes the staged order of list row `row`, and the row.
    void DeleteExcelStagedOrder(int row);

    // The first selected row of the order list, or -1.
    int selectedRow() const;
    // The staged key of list row `row`.
    QString keyOf(int row) const;

    QLineEdit *suiEdit1 = nullptr; // 文件：
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *suiComboBox1 = nullptr; // 数据表：
    QPushButton *suiButton1 = nullptr;
    QToolButton *Label2 = nullptr;
    QToolButton *Label5 = nullptr;
    QToolButton *Label6 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    RecordGrid *ListView2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    RecordGrid *DBGrid2 = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // Submits the staged order of `row`; its row goes when the order is made.
    void submitRow(int row);
    void setBusy(bool busy);

    bool m_shown = false;
    bool m_busy = false;
};

#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class RecordGrid;

// The trade list viewer "交易列表": the orders of one customer, with the goods lines or the log
// of the current order below; a double-click opens the order's detail (through
// Openers::tradeDetail, nothing while none is installed). The opener sets the
// customer and runs it modally.
class TForm_ShowTradeList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowTradeList(QWidget *owner = nullptr);

    // The customer (buyer nickname) whose orders are listed.
    QString TradeListCustomerID;
    // Newest order first; otherwise oldest first.
    bool TradeListNewestFirst = false;

    void FormShow();
    void PageControl1Change();
    void DBGrid1DblClick();
    void ExportClick(); // 导出

    // "总记录：…条" and "当前第：…条".
    QString panelText(int index) const;

    RecordGrid *DBGrid1 = nullptr; // orders
    QAction *N1 = nullptr;         // 导出
    QTabWidget *PageControl1 = nullptr;
    RecordGrid *DBGrid2 = nullptr;   // goods lines of the current order
    QPlainTextEdit *Memo1 = nullptr; // remark of the current order
    RecordGrid *DBGrid3 = nullptr;   // log of the current order
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void orderMoved();
    void reloadVisiblePage();

    QLabel *m_panels[2] = {nullptr, nullptr};
    bool m_shown = false;
};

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

// How a program's list differs; the companion's shows every difference below.
struct ShowTradeListProfile
{
    // The column 收款方式 (RcvStyle) after 所在店铺; its title ends in a blank.
    bool receivingAccountColumn = false;
    // The tab 跟踪 with the order's follow-up records, between 货品 and 日志.
    bool followUpTab = false;
    // The order list's context menu (导出).
    bool exportMenu = true;
    // The status panels: "总记录", "当前第" and, with three, an empty one.
    int statusPanels = 2;
};

class TForm_ShowTradeList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowTradeList(QWidget *owner = nullptr, ShowTradeListProfile profile = {});

    // The customer (buyer nickname) whose orders are listed.
    QString TradeListCustomerID;
    // Newest order first; otherwise oldest first.
    bool TradeListNewestFirst = false;

    void FormShow();
    void PageControl1Change();
    void DBGrid1DblClick();
    void ExportClick(); // 导出

    // "总记录：…条", "当前第：…条" and, with a third panel, an empty one.
    QString panelText(int index) const;

    RecordGrid *DBGrid1 = nullptr; // orders
    QAction *N1 = nullptr;         // 导出
    QTabWidget *PageControl1 = nullptr;
    RecordGrid *DBGrid2 = nullptr;   // goods lines of the current order
    QPlainTextEdit *Memo1 = nullptr; // remark of the current order
    RecordGrid *DBGrid3 = nullptr;   // log of the current order
    // The companion's 跟踪: the follow-up records of the current order and the remark of the
    // current record (shown only: the window has no command to store it). Null without the
    // tab.
    RecordGrid *DBGrid4 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void orderMoved();
    void reloadVisiblePage();
    void followUpMoved();

    const ShowTradeListProfile m_profile;
    QLabel *m_panels[3] = {nullptr, nullptr, nullptr};
    bool m_shown = false;
};

#pragma once

#include "stock/StockRecords.h"

#include <QDialog>

class PagedList;
class PagedListBar;
class QTabWidget;
class QToolButton;
class RecordGrid;

// "出入库记录": the stock history of the goods numbered GoodsNumber, on four tabs at the bottom:
// 入库记录, 出库记录 and 盘点记录 page by page, newest line first, each with its own pages,
// label, status panels, title sort and export; 异常调整 all at once. A double click opens the
// stock-in bill of a 入库记录 row, or the order of a sale's 出库记录 row (view only).
// The opener sets GoodsNumber, runs the window modally and reads nothing back.
class TForm_Stock_IN_OUT : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Stock_IN_OUT(QWidget *owner = nullptr);
    ~TForm_Stock_IN_OUT() override;

    QString GoodsNumber;

    void FormShow();
    void PageControl2Change();
    void TabSheet4Show(); // 入库记录
    void TabSheet5Show(); // 出库记录
    void TabSheet6Show(); // 盘点记录
    void TabSheet1Show(); // 异常调整
    void DBGrid1DblClick();
    void DBGrid2DblClick();

    // One paged tab: its list, grid, pager (the page label, the status panels and the buttons
    // 首页, 上一页, 下一页, 尾页, 全部) and its 导出.
    struct RecordTab
    {
        StockRecordKind kind = StockRecordKind::In;
        QWidget *page = nullptr;
        PagedList *list = nullptr;
        RecordGrid *grid = nullptr;
        PagedListBar *pager = nullptr;
        QToolButton *exportButton = nullptr;
        bool loaded = false;
    };
    const RecordTab &recordTab(StockRecordKind kind) const;

    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *TabSheet6 = nullptr;
    QWidget *TabSheet1 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
    RecordGrid *DBGrid2 = nullptr;
    RecordGrid *DBGrid3 = nullptr;
    RecordGrid *DBGrid4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordTab &buildRecordTab(StockRecordKind kind, const char *gridName,
                              const QStringList &buttonNames, const char *exportName);
    // Fills a paged tab the first time it is shown, with its first page.
    void showRecordTab(RecordTab &tab);
    // The page buttons as the page shown leaves them: back while past page 1, on while before
    // the last page; 全部 again after every page load.
    void showPageButtons(RecordTab &tab);

    RecordTab m_tabs[3];
    bool m_changeLogLoaded = false;
    bool m_shown = false;
};

// Installs the window as Openers::goodsStockMoves().
void InstallGoodsStockMovesOpener();

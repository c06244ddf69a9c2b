#pragma once

#include "stock/StockBills.h"
#include "ui/BillListWindow.h"
#include "ui/RecordTableModel.h"

class QAction;
class QMenu;
class QToolButton;

// The list window of one kind of stock bill: the bills page by page, newest first, searched by
// seven modes, the lines of the current bill below, both lists exported, a bill or a line
// deleted with its stock movement reversed. TForm_bill_IN ("入库单") and TForm_billSh
// ("出库单") are its two kinds; the in-bill kind also edits a bill's remark and offers the
// stock-in reasons in its search box.
class StockBillBrowser : public BillListWindow
{
    Q_OBJECT

public:
    const StockBillProfile &profile() const { return m_profile; }
    // Whether the bill list reads the goods view (after an out-bill goods search).
    bool UseGoodsView() const { return m_useGoodsView; }

    void ComboBox1Change();   // a mode chosen
    void Edit_FindDropDown(); // the search box's list drops down
    void SpeedButton8Click(); // 高级
    void SpeedButton1Click(); // 删除 the current bill
    void N2Click();           // 删除当前记录 (also 删除 on the lines tab)
    void N1Click();           // 修改备注 (in-bills)

    QToolButton *SpeedButton5 = nullptr; // 删除 (line)
    QMenu *PopupMenu2 = nullptr;         // lines grid
    QAction *N2 = nullptr;
    QMenu *PopupMenu1 = nullptr; // bill grid, in-bills only
    QAction *N1 = nullptr;

protected:
    explicit StockBillBrowser(StockBillKind kind, QWidget *parent = nullptr);

    void search(int mode, const QString &text) override;
    // The bill cursor moved: the lines of the current bill and the delete lock.
    void billMoved(int row) override;

private:
    void buildUi();
    // Page 1 of `condition`, over the goods view or the bills.
    void loadSearch(const BoundSql &condition, bool goodsView);
    void showLock(const StockBillLock &lock);

    const StockBillProfile &m_profile;
    bool m_useGoodsView = false;
};

// The columns of a stock-in bill's lines, as the in-bill browser and the in-bill view show them.
QList<RecordColumn> StockInLineColumns();

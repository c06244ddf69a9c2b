#pragma once

#include "accounts/MoneyBills.h"
#include "ui/PagedList.h"

#include <QWidget>

class DropDownComboBox;
class PagedListBar;
class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class RecordGrid;

// The search window of one kind of settlement bill: the bills page by page, newest first,
// searched by seven modes or the advanced search, the orders of the current bill below, both
// lists exported, an order's detail shown, and a bill deleted with its orders put back to
// waiting. TForm_CODSH and TForm_POSTSH are its two faces.
class MoneyBillSearchWindow : public QWidget
{
    Q_OBJECT

public:
    PagedList &list() { return m_list; }
    // The condition of the bill list.
    const BoundSql &Condition() const { return m_list.condition(); }

    void FormShow();
    void suiButton1Click();   // 查询, also Enter in the search box
    void ComboBox1Change();   // a mode chosen
    void SpeedButton8Click(); // 高级
    void SpeedButton1Click(); // 删除 the current bill
    void SpeedButton3Click(); // 导出 the bills
    void SpeedButton2Click(); // 导出 the orders, also N2
    void DBGrid2DblClick();   // the order's detail

    QComboBox *ComboBox1 = nullptr;
    DropDownComboBox *Edit_Find = nullptr;
    QToolButton *suiButton1 = nullptr;   // 查询
    QToolButton *SpeedButton8 = nullptr; // 高级
    QToolButton *SpeedButton1 = nullptr; // 删除
    QToolButton *SpeedButton3 = nullptr; // 导出 (bills)
    RecordGrid *DBGrid1 = nullptr;       // bills
    QTabWidget *PageControl1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 导出 (orders)
    RecordGrid *DBGrid2 = nullptr;       // orders of the current bill
    QMenu *PopupMenu1 = nullptr;         // order grid
    QAction *N2 = nullptr;
    PagedListBar *PageBar = nullptr;

protected:
    explicit MoneyBillSearchWindow(const MoneyBillKind &kind, QWidget *parent = nullptr);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadFirstPage(const BoundSql &condition);
    // The bill cursor moved: the orders of the current bill.
    void ADOQ_billAfterScroll(int row);
    // The same statement again, page count and total kept.
    void reloadBills();

    const MoneyBillKind &m_kind;
    PagedList m_list;
    bool m_shown = false;
};

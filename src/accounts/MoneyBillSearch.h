#pragma once

#include "accounts/MoneyBills.h"
#include "ui/BillListWindow.h"

class QAction;
class QMenu;

// The search window of one kind of settlement bill: the bills page by page, newest first,
// searched by seven modes or the advanced search, the orders of the current bill below, both
// lists exported, an order's detail shown, and a bill deleted with its orders put back to
// waiting. TForm_CODSH and TForm_POSTSH are its two faces.
class MoneyBillSearchWindow : public BillListWindow
{
    Q_OBJECT

public:
    // The condition of the bill list.
    const BoundSql &Condition() const { return ListCondition(); }

    void ComboBox1Change();   // a mode chosen
    void SpeedButton8Click(); // 高级
    void SpeedButton1Click(); // 删除 the current bill
    void DBGrid2DblClick();   // the order's detail

    QMenu *PopupMenu1 = nullptr; // order grid
    QAction *N2 = nullptr;       // 导出

protected:
    explicit MoneyBillSearchWindow(const MoneyBillKind &kind, QWidget *parent = nullptr);

    void search(int mode, const QString &text) override;
    // The bill cursor moved: the orders of the current bill.
    void billMoved(int row) override;

private:
    void buildUi();

    const MoneyBillKind &m_kind;
};

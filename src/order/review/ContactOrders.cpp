// The review window's order list, current order, marks and column layouts.

#include "order/review/Contact.h"

#include "core/AppGlobals.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListData.h"
#include "platform/db/Database.h"
#include "ui/Openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QToolButton>

void TForm_contact::SetupColumns()
{
    ListView2->SetupColumns();
}

void TForm_contact::QueryStagePage(const BoundSql &condition)
{
    // The status text is read after the query so that it shows the total of the new condition, not
    // of the previous one.
    ListView2->QueryStagePage(condition);
    setStatusText(0, ListView2->totalText());
}

void TForm_contact::QueryStagePage()
{
    // Runs the list's present condition again, which also renews the total in the status bar.
    QueryStagePage(ListView2->Condition());
}

void TForm_contact::LoadListRows()
{
    ListView2->LoadListRows();
}

void TForm_contact::listLoaded(int count)
{
    // These commands need at least one listed order; an empty list also clears the goods lines,
    // which would otherwise still show an order no longer listed.
    for (QObject *control :
         std::initializer_list<QObject *>{SpeedButton3, suiButton1, SpeedButton5, suiButton3})
        enableOperation(control, count > 0);
    if (count == 0)
        ListView1->clearLines();
}

// Reloads the row only while `key` is still the current one. The caller takes the key before
// opening a dialog, and the selection or the list may differ once it closes.
void TForm_contact::RefreshRow(const QString &key)
{
    const int row = ListView2->currentRow();
    if (row < 0 || ListView2->rows()->key(row) != key)
        return;
    ListView2->RefreshRow(row);
}

void TForm_contact::RefreshOrderPanel()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    // Done before the query, so it also takes effect when the order is no longer found.
    clearRemarks();
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,CustomerID,sTradeNO,sAttention,actionURL,Remark,flag,"
                       "bNOConfirm,CustomerNeeds,bRcv,SndStyleStatus,GoodsError,CustomerCount "
                       "from V_Tradef2 where ID=? order by RecID limit 1"),
        {ListView2->rows()->key(row)});
    if (found.isEmpty())
        return;
    const QSqlRecord &order = found.first();
    suiEdit1->setText(order.value(QStringLiteral("CustomerID")).toString());
    suiEdit2->setText(order.value(QStringLiteral("sTradeNO")).toString());
    suiEdit3->setText(order.value(QStringLiteral("actionURL")).toString());
    RemarkText = order.value(QStringLiteral("Remark")).toString();
    CustomerNeedsText = order.value(QStringLiteral("CustomerNeeds")).toString();
    showRemarks();
    {
        // Showing the order's own values stores nothing.
        const QSignalBlocker markBlocker(suiComboBox1);
        // Without this blocker, setChecked would emit its signals and could run the check box's
        // handler, which writes the flag to the database.
        const QSignalBlocker confirmBlocker(suiCheckBox2);
        suiComboBox1->setEditText(order.value(QStringLiteral("flag")).toString());
        suiCheckBox2->setChecked(order.value(QStringLiteral("bNOConfirm")).toInt() != 0);
        suiCheckBox4->setChecked(order.value(QStringLiteral("bRcv")).toInt() != 0);
    }
    // The row receives the whole record, including selected columns that the panel itself does not
    // show.
    ListView2->rows()->refreshHidden(row, order);
}

// `changedRow` serves only the position text; everything else follows the list's current row, and
// without one nothing is updated.
void TForm_contact::ListView2SelectItem(int changedRow)
{
    if (ListView2->currentRow() < 0)
        return;
    PageControl1Change();
    setStatusText(1, ListView2->positionText(changedRow));
    enableOperation(SpeedButton5, true);
    RefreshOrderPanel();
}

// A double click outside the rows opens the column setup; one on a row opens the trade detail and,
// if that answers true, refreshes both the row and the panel.
void TForm_contact::ListView2DblClick(bool onRow)
{
    if (!onRow) {
        N1Click();
        return;
    }
    if (ListView2->currentRow() < 0)
        return;
    // Kept from before the dialog so that RefreshRow can tell whether the same order is still
    // current afterwards.
    const QString key = ListView2->currentKey();
    Openers::TradeDetailRequest request;
    request.tradeId = key;
    if (!Openers::tradeDetail().open(this, request))
        return;
    RefreshRow(key);
    RefreshOrderPanel();
}

void TForm_contact::suiCheckBox2Click(bool checked)
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    StoreOrderFlag(ListView2->rows()->key(row), OrderFlag::NotConfirmed, checked);
    // The row's hidden cell is set along with the stored flag, so the list agrees with the
    // database without a reload.
    ListView2->rows()->setHidden(row, OrderListModel::NotConfirmedCell,
                                 checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void TForm_contact::N1Click()
{
    ListView2->ConfigureColumns();
}

void TForm_contact::N2Click()
{
    ListView2->SaveLayout();
}

void TForm_contact::N40Click()
{
    ListView1->SaveGoodsColumnWidths();
}

void TForm_contact::LoadGoodsColumnWidths()
{
    ListView1->LoadGoodsColumnWidths();
}

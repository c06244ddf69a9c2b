// What the customer file does with its rows: the detail tabs, ticks, the editor, the popup
// with marks, blacklist and class, deleting, the contact links, the order detail and the
// exports.

#include "customer/Customer.h"

#include "customer/CustomerEditCommands.h"
#include "customer/CustomerFileData.h"
#include "customer/CustomerLookups.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace customerrows_detail {

// Names of the hidden values each list row carries. The commands below identify their customer
// through these, not through the visible cells.
const QString RecIdField = QStringLiteral("RecID");
const QString CustomerIdField = QStringLiteral("customerID");
const QString NotFound = QStringLiteral("提取客户信息失败，操作失败！");
const QChar Quote = u'"';

} // namespace customerrows_detail

// A negative result means that no row is selected; the commands test for this before they read
// hidden values.
int TForm_Customer::selectedCustomerRow() const
{
    return ListView1->firstSelectedRow();
}

QString TForm_Customer::selectedRecId() const
{
    return ListView1->hiddenValue(selectedCustomerRow(), customerrows_detail::RecIdField);
}

QString TForm_Customer::selectedCustomerId() const
{
    return ListView1->hiddenValue(selectedCustomerRow(), customerrows_detail::CustomerIdField);
}

// Goes through the tab switch handler, so a new selection reads only the data of the tab in view.
// The other tab is filled when it is opened.
void TForm_Customer::ListView1SelectItem(int changedRow)
{
    Q_UNUSED(changedRow)
    if (selectedCustomerRow() < 0)
        return;
    PageControl1Change();
}

// Serves both a change of tab and a change of selection; whatever is not the memo page is treated
// as the order list.
void TForm_Customer::PageControl1Change()
{
    if (selectedCustomerRow() < 0)
        return;
    if (PageControl1->currentWidget() == Memo1)
        showRemark();
    else
        LoadCustomerTrades();
}

// A row whose RecID was blanked by RefreshSelectedCustomerRow gives an empty text, which
// toLongLong turns into 0 for the look-up.
void TForm_Customer::showRemark()
{
    // The memo keeps the last remark shown when the customer is gone.
    if (const auto remark = ReadCustomerRemarkByRecId(selectedRecId().toLongLong()))
        Memo1->setPlainText(*remark);
}

// Orders are found by nickname, not by RecID, so the hidden customerID has to be current for the
// list to be right.
void TForm_Customer::LoadCustomerTrades()
{
    if (selectedCustomerRow() < 0)
        return;
    ListView2->setRows(ReadCustomerTrades(selectedCustomerId()));
}

// Works on the row selected at the time of the call, while `recId` is handed in by the caller;
// both have to mean the same customer, or another customer's data would land in the row.
void TForm_Customer::RefreshSelectedCustomerRow(const QString &recId)
{
    const int row = selectedCustomerRow();
    if (row < 0)
        return;
    if (ListView1->RefreshRow(row, recId.toLongLong(), true))
        return;
    // Gone meanwhile: the commands on the row find no customer from now on.
    ListView1->setHiddenValue(row, customerrows_detail::RecIdField, QString());
    ListView1->setHiddenValue(row, customerrows_detail::CustomerIdField, QString());
    // The marks and the class are reset along with the identity, so the popup menu does not go on
    // showing the state of a customer that no longer exists.
    ListView1->setHiddenValue(row, QStringLiteral("blacklist"), 0);
    ListView1->setHiddenValue(row, QStringLiteral("flag"), 0);
    ListView1->setHiddenValue(row, QStringLiteral("Class"), QString());
}

void TForm_Customer::Label3Click()
{
    ListView1->records()->tickAll();
}

void TForm_Customer::Label6Click()
{
    ListView1->records()->invertTicks();
}

// The leading :: picks the free function of the same name, which the member would otherwise hide.
// It receives two callbacks: one reloads the page, the other refreshes the memo, which keeps its
// text when RemarkPaneText returns nothing.
void TForm_Customer::SpeedButton18Click()
{
    ::SpeedButton18Click(
        this, [this] { LoadCustomerPage(); },
        [this] {
            if (const auto text =
                    RemarkPaneText(PageControl1->currentWidget() == Memo1, selectedRecId()))
                Memo1->setPlainText(*text);
        });
}

void TForm_Customer::SpeedButton11Click()
{
    if (selectedCustomerRow() < 0)
        return;
    // Taken before the call and copied into the refresh callback, so the refresh asks for the row
    // this command began with. The memo callback instead reads the RecID anew when it runs, and so
    // sees a value blanked by a refresh.
    const QString recId = selectedRecId();
    ::SpeedButton11Click(
        this, recId, selectedCustomerId(), [this, recId] { RefreshSelectedCustomerRow(recId); },
        [this] {
            if (const auto text =
                    RemarkPaneText(PageControl1->currentWidget() == Memo1, selectedRecId()))
                Memo1->setPlainText(*text);
        });
}

// Prepares the menu from the hidden values of the selected row alone, without a query for the
// customer. That is why setFlag and RefreshSelectedCustomerRow have to keep those values current.
void TForm_Customer::PopupMenu2Popup()
{
    const int row = selectedCustomerRow();
    if (row < 0)
        return;
    const bool marked = ListView1->hiddenValue(row, QStringLiteral("flag")) == u"1";
    N13->setEnabled(!marked);
    N17->setEnabled(marked);
    // The two tests differ: only "1" counts as marked, while anything other than "0" counts as
    // blacklisted, an empty value included.
    const bool blacklisted = ListView1->hiddenValue(row, QStringLiteral("blacklist")) != u"0";
    N5->setEnabled(!blacklisted);
    N11->setEnabled(blacklisted);

    // The class entries are rebuilt at each opening to follow the current class list. clear() also
    // deletes the old actions the menu owns, and their connections with them.
    N7->clear();
    const QString current = ListView1->hiddenValue(row, QStringLiteral("Class"));
    for (const QString &name : CustomerClassNames()) {
        // Shown as it stands: an "&" in a class name is no accelerator.
        QString caption = name;
        // A class named "A&B" becomes "A&&B" here, which Qt draws as "A&B".
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *entry = N7->addAction(caption);
        entry->setCheckable(true);
        // Compares the plain name, not the caption with its doubled "&", and the handler below
        // likewise captures the plain name by value because it runs after this loop has ended.
        entry->setChecked(name == current);
        connect(entry, &QAction::triggered, this,
                [this, name] { RunGuarded([&] { AssignCustomerClass(name); }); });
    }
}

// `blacklist` chooses which of the two flags is meant and `on` its new state, so (true, false)
// takes the customer off the blacklist. The hidden value changes only after the database write has
// found the customer; on failure the row keeps its old state.
void TForm_Customer::setFlag(bool blacklist, bool on)
{
    const int row = selectedCustomerRow();
    if (row < 0)
        return;
    const QString id = ListView1->hiddenValue(row, customerrows_detail::CustomerIdField);
    if (!SetCustomerFlag(id, blacklist ? CustomerFlag::Blacklist : CustomerFlag::Mark, on)) {
        dialogs().message(customerrows_detail::NotFound);
        return;
    }
    ListView1->setHiddenValue(row, blacklist ? QStringLiteral("blacklist") : QStringLiteral("flag"),
                              on ? 1 : 0);
}

void TForm_Customer::N13Click()
{
    setFlag(false, true);
}

void TForm_Customer::N17Click()
{
    setFlag(false, false);
}

void TForm_Customer::N5Click()
{
    setFlag(true, true);
}

void TForm_Customer::N11Click()
{
    setFlag(true, false);
}

void TForm_Customer::AssignCustomerClass(const QString &className)
{
    const int row = selectedCustomerRow();
    if (row < 0)
        return;
    if (!AssignClassToCustomer(ListView1->hiddenValue(row, customerrows_detail::CustomerIdField),
                               className)) {
        dialogs().message(customerrows_detail::NotFound);
        return;
    }
    // The row is read again instead of being patched as in setFlag; should the customer have
    // vanished since the write, this also blanks its identity.
    RefreshSelectedCustomerRow(ListView1->hiddenValue(row, customerrows_detail::RecIdField));
}

// The nickname alone decides what is deleted. The message is empty on success, and the caller
// decides whether success is worth a sentence.
ListRowDeletion TForm_Customer::DeleteCustomer(const QString &recId, const QString &id)
{
    Q_UNUSED(recId)
    using customerrows_detail::Quote;
    if (DeleteCustomerRows(id))
        return {true, QString()};
    return {false, QStringLiteral("客户昵称为:") + Quote + id + Quote +
                       QStringLiteral("的客户不存在，可能已经被删除，删除失败！")};
}

void TForm_Customer::SpeedButton17Click()
{
    using namespace customerrows_detail;
    if (!dialogs().confirmYesNo(QStringLiteral("确定要删除所选客户吗？")))
        return;
    // The list takes each deleted row out before it shows a message: a page still filling
    // reads on while the box is open.
    ListView1->DeleteRows([this](int row, bool ticked) {
        // Read before the deletion, because the success message still needs the nickname
        // afterwards.
        const QString id = ListView1->hiddenValue(row, CustomerIdField);
        ListRowDeletion done = DeleteCustomer(ListView1->hiddenValue(row, RecIdField), id);
        // Ticked rows are deleted without a success message each, so a large batch does not bring
        // up a box per customer. A failure keeps its message in both cases.
        if (done.deleted && !ticked)
            done.message = QStringLiteral("客户昵称为:") + Quote + id + Quote +
                           QStringLiteral("的客户，删除成功！");
        return done;
    });
}

void TForm_Customer::SpeedButton8Click()
{
    if (selectedCustomerRow() < 0 || !Openers::customerNotify().installed())
        return;
    const QString id = selectedCustomerId();
    // A missing value means the customer was not found. An address that is merely empty passes
    // this test and is handed on to the notify window.
    const auto email = ReadCustomerEmail(id);
    if (!email) {
        dialogs().message(customerrows_detail::NotFound);
        return;
    }
    Openers::customerNotify().open(this, Openers::CustomerNotifyRequest{*email, id});
}

void TForm_Customer::SpeedButton3Click()
{
    const QString host = PeerSettings::qqChatHost();
    if (selectedCustomerRow() < 0 || host.isEmpty())
        return;
    // Two outcomes are kept apart: no customer row gives the general message, while a row whose QQ
    // text is not a number gives its own.
    const auto qq = ReadCustomerQQ(selectedCustomerId());
    if (!qq) {
        dialogs().message(customerrows_detail::NotFound);
        return;
    }
    // Only a number reaches the chat link.
    const QString number = Text::trim(*qq);
    if (!IsQqNumber(number)) {
        dialogs().message(QStringLiteral("该客户QQ信息不存在！"));
        return;
    }
    QDesktopServices::openUrl(QqChatUrl(host, number, PeerSettings::makerSite()));
}

// The nickname itself serves as the account name in the link, so no database read is needed.
void TForm_Customer::SpeedButton15Click()
{
    const QString host = PeerSettings::wangwangHost();
    if (selectedCustomerRow() < 0 || host.isEmpty())
        return;
    QDesktopServices::openUrl(WangwangUrl(host, selectedCustomerId()));
}

void TForm_Customer::ListView2DblClick()
{
    // The selection model does not promise row order, so the smallest index is searched for: with
    // rows 7, 3 and 5 selected, row 3 is opened.
    int row = -1;
    for (const QModelIndex &index : ListView2->selectionModel()->selectedRows()) {
        if (row < 0 || index.row() < row)
            row = index.row();
    }
    if (row < 0)
        return;
    const QString tradeId = ListView2->records()->value(row, QStringLiteral("ID")).toString();
    // The list may be older than the database; an order deleted since then is passed over without
    // a message.
    if (!CustomerTradeExists(tradeId))
        return;
    using State = Openers::DetailButton::State;
    Openers::tradeDetail().open(this,
                                Openers::viewOnlyTrade(tradeId, State::Hidden, State::Hidden));
}

// Columns are judged by their header caption, so renaming a header can change whether its column
// is exported as text. The :: calls the free function rather than this member again.
void TForm_Customer::ExportListViewToExcel(QTableView *list)
{
    ListExportStyle style;
    style.textColumn = [list](int column) {
        return IsCustomerExportTextColumn(
            list->model()->headerData(column, Qt::Horizontal).toString());
    };
    ::ExportListViewToExcel(list, style);
}

void TForm_Customer::SpeedButton1Click()
{
    ExportListViewToExcel(ListView1);
}

void TForm_Customer::SpeedButton14Click()
{
    ExportListViewToExcel(ListView2);
}

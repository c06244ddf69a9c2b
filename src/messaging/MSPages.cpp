// The template and address-book pages of the SMS window.

#include "messaging/MS.h"

#include "messaging/SmsAddressList.h"
#include "messaging/SmsBook.h"
#include "messaging/SmsTitle.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace mspages_detail {

// The bar gets its parent when the page's layout takes it in; the buttons already belong to the
// page. The stretch at the end keeps them to the left.
QHBoxLayout *bookBar(const QList<QToolButton *> &buttons)
{
    auto *bar = new QHBoxLayout;
    for (QToolButton *button : buttons)
        bar->addWidget(button);
    bar->addStretch();
    return bar;
}

} // namespace mspages_detail

// Only builds the widgets; the rows come with the first TemplatePageShow, so opening the window
// does not read the templates for this grid.
QWidget *TForm_MS::buildTemplatePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    DBGrid1 = new RecordGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("名称"), QStringLiteral("Title"), 180}});
    DBMemo1 = new QTextEdit(page);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    SpeedButton4 = NewFlatButton(QStringLiteral("新建"), QStringLiteral("SpeedButton4"), page);
    SpeedButton6 = NewFlatButton(QStringLiteral("修改"), QStringLiteral("SpeedButton6"), page);
    SpeedButton7 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton7"), page);
    // Content is not a column of the grid but is read from the current row, so the rows from
    // SmsBookRows must carry it along with Title and RecID.
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this] {
        DBMemo1->setPlainText(DBGrid1->currentValue(QStringLiteral("Content")).toString());
    });
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton4Click));
    connect(SpeedButton6, &QToolButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton6Click));
    connect(SpeedButton7, &QToolButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton7Click));

    auto *lists = new QHBoxLayout;
    lists->addWidget(DBGrid1, 1);
    lists->addWidget(DBMemo1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(mspages_detail::bookBar({SpeedButton4, SpeedButton6, SpeedButton7}));
    layout->addLayout(lists);
    return page;
}

QWidget *TForm_MS::buildAddressPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    DBGrid2 = new RecordGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Each entry gives the heading, the field name in the row and the width; the field names must
    // match those in the rows from SmsBookRows.
    DBGrid2->setColumns({{QStringLiteral("姓名"), QStringLiteral("Name"), 120},
                         {QStringLiteral("号码"), QStringLiteral("TelNum"), 200}});
    SpeedButton8 = NewFlatButton(QStringLiteral("新建"), QStringLiteral("SpeedButton8"), page);
    SpeedButton9 = NewFlatButton(QStringLiteral("修改"), QStringLiteral("SpeedButton9"), page);
    SpeedButton10 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton10"), page);
    connect(SpeedButton8, &QToolButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton8Click));
    connect(SpeedButton9, &QToolButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton9Click));
    connect(SpeedButton10, &QToolButton::clicked, this,
            Guarded(this, &TForm_MS::SpeedButton10Click));

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(mspages_detail::bookBar({SpeedButton8, SpeedButton9, SpeedButton10}));
    layout->addWidget(DBGrid2);
    return page;
}

RecordGrid *TForm_MS::gridOf(SmsBook book) const
{
    // Any value other than Templates means the address grid, and runBookDialog picks its dialog
    // the same way; a further book would need a case in both.
    return book == SmsBook::Templates ? DBGrid1 : DBGrid2;
}

void TForm_MS::TemplatePageShow()
{
    // Later showings keep the rows and the current position; after an edit or a deletion,
    // runBookDialog and deleteBookRow reload the grid themselves.
    if (m_templatesLoaded)
        return;
    m_templatesLoaded = true;
    loadBook(SmsBook::Templates, 0);
}

void TForm_MS::AddressPageShow()
{
    if (m_addressesLoaded)
        return;
    m_addressesLoaded = true;
    loadBook(SmsBook::AddressBook, 0);
}

// setRows replaces all the rows, so the position has to be set again afterwards. After row 2 of 0
// to 4 is deleted, keepRow is 2 and the row that followed it becomes current.
void TForm_MS::loadBook(SmsBook book, int keepRow)
{
    RecordGrid *grid = gridOf(book);
    grid->setRows(SmsBookRows(book));
    MoveToRowOrLast(grid, keepRow);
}

void TForm_MS::runBookDialog(SmsBook book, bool edit)
{
    RecordGrid *grid = gridOf(book);
    // Editing needs a current row to take the RecID from; a new entry can also be made in an empty
    // grid.
    if (edit && grid->isEmpty())
        return;
    // The dialog also has this window as its parent, but the unique_ptr deletes it at the end of
    // the method, which takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<SmsBookDialog> dialog;
    if (book == SmsBook::Templates)
        dialog = std::make_unique<TForm_sms_title>(this);
    else
        dialog = std::make_unique<TForm_sms_addresslist>(this);
    // Mode and row must be set before exec, since the dialog learns only from them what to work
    // on. RowID is left untouched for a new entry.
    dialog->EditMode = edit ? QStringLiteral("Edit") : QStringLiteral("Add");
    if (edit)
        dialog->RowID = grid->currentValue(QStringLiteral("RecID")).toLongLong();
    dialog->exec();
    // The grid is reloaded whatever exec returned. qMax covers an empty grid without a current
    // row: -1 becomes 0, so a first entry can be selected.
    const int row = qMax(0, grid->currentRow());
    loadBook(book, row);
    // Done after the reload, because a new entry has no row in the grid before it. A negative id
    // leaves the position chosen by loadBook.
    if (dialog->LastSavedRowID >= 0)
        MoveToRecID(grid, dialog->LastSavedRowID);
}

void TForm_MS::deleteBookRow(SmsBook book)
{
    RecordGrid *grid = gridOf(book);
    // Tested before the question, so the user is not asked to confirm when there is nothing to
    // delete.
    if (grid->isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定要删除吗？")))
        return;
    // The position is taken before the deletion and the reload, which replaces the rows it refers
    // to.
    const int row = grid->currentRow();
    DeleteSmsBookEntry(book, grid->currentValue(QStringLiteral("RecID")).toLongLong());
    loadBook(book, row);
}

// With false the grid's current row plays no part in what the dialog opens; the edit buttons pass
// true and work on that row.
void TForm_MS::SpeedButton4Click()
{
    runBookDialog(SmsBook::Templates, false);
}

void TForm_MS::SpeedButton6Click()
{
    runBookDialog(SmsBook::Templates, true);
}

void TForm_MS::SpeedButton7Click()
{
    deleteBookRow(SmsBook::Templates);
}

void TForm_MS::SpeedButton8Click()
{
    runBookDialog(SmsBook::AddressBook, false);
}

void TForm_MS::SpeedButton9Click()
{
    runBookDialog(SmsBook::AddressBook, true);
}

// Reloads only the grid: if ComboBox1 on the send page was filled earlier, it keeps the numbers it
// got then.
void TForm_MS::SpeedButton10Click()
{
    deleteBookRow(SmsBook::AddressBook);
}

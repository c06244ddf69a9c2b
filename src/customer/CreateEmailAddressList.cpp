/*
 * Shows the rows of the local mail table in a grid beside a subject and body editor, and passes
 * them on to the mail client, the marketing mail queue or a workbook. LoadRows fills the grid on
 * the first show and after each deletion, and the other actions work from the records it loaded
 * instead of querying the table again. Mails for the client are personalised from the grid's
 * current row, so that row must be moved to the recipient before the placeholders are filled. The
 * queue gets the subject and body as typed, together with the recipients.
 */
#include "customer/CreateEmailAddressList.h"

#include "core/AppGlobals.h"
#include "customer/MailRecipients.h"
#include "customer/SmsRecipients.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace createemailaddresslist_detail {

QAction *addMailAction(QMenu *menu, const QString &caption, const QString &name,
                       const QKeySequence &shortcut = QKeySequence())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    // Entries without a shortcut rely on the empty default and are left without a key.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QLabel *addMailStatusPanel(QStatusBar *bar, const QString &name)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(name);
    bar->addWidget(panel, 1);
    return panel;
}

// Reads by field name from the loaded records and not from the grid's columns, which is how it
// gets MailRowID, a field the grid does not show. `row` must be a valid row of the model.
// toLongLong gives 0 for a value that is not a number.
MailRecipient recipientOfRow(const RecordTableModel *model, int row)
{
    MailRecipient recipient;
    recipient.rowId = model->value(row, QStringLiteral("MailRowID")).toLongLong();
    recipient.CustomerID = model->value(row, QStringLiteral("CustomerID")).toString();
    recipient.CustomerName = model->value(row, QStringLiteral("CustomerName")).toString();
    recipient.Email = model->value(row, QStringLiteral("Email")).toString();
    return recipient;
}

} // namespace createemailaddresslist_detail

TForm_CreateEmailAddressList::TForm_CreateEmailAddressList(QWidget *parent) : QDialog(parent)
{
    using namespace createemailaddresslist_detail;
    setObjectName(QStringLiteral("Form_CreateEmailAddressList"));
    setWindowTitle(QStringLiteral("提取邮件地址"));
    resize(800, 500);

    auto *menuBar = new QMenuBar(this);
    QMenu *work = menuBar->addMenu(QStringLiteral("处理"));
    Excel1 = addMailAction(work, QStringLiteral("导出到Excel"), QStringLiteral("Excel1"));
    N3 = addMailAction(work, QStringLiteral("导出到“Pellimo”"), QStringLiteral("N3"));
    N4 = addMailAction(work, QStringLiteral("调用客户端发送"), QStringLiteral("N4"));
    work->addSeparator();
    N6 = addMailAction(work, QStringLiteral("退出"), QStringLiteral("N6"));
    QMenu *list = menuBar->addMenu(QStringLiteral("列表"));
    N17 = addMailAction(list, QStringLiteral("删除"), QStringLiteral("N17"));
    QMenu *edit = menuBar->addMenu(QStringLiteral("编辑"));
    N16 = addMailAction(edit, QStringLiteral("撤销"), QStringLiteral("N16"),
                        QKeySequence(QStringLiteral("Ctrl+Z")));
    N19 = addMailAction(edit, QStringLiteral("重做"), QStringLiteral("N19"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    edit->addSeparator();
    N11 = addMailAction(edit, QStringLiteral("剪切"), QStringLiteral("N11"),
                        QKeySequence(QStringLiteral("Ctrl+X")));
    N7 = addMailAction(edit, QStringLiteral("复制"), QStringLiteral("N7"),
                       QKeySequence(QStringLiteral("Ctrl+C")));
    N8 = addMailAction(edit, QStringLiteral("粘贴"), QStringLiteral("N8"),
                       QKeySequence(QStringLiteral("Ctrl+V")));
    N9 = addMailAction(edit, QStringLiteral("删除"), QStringLiteral("N9"),
                       QKeySequence(QStringLiteral("Ctrl+D")));
    edit->addSeparator();
    N13 = addMailAction(edit, QStringLiteral("插入网名"), QStringLiteral("N13"));
    N14 = addMailAction(edit, QStringLiteral("插入姓名"), QStringLiteral("N14"));
    // The editing keys belong to the body editor only; the subject edit keeps its own.
    for (QAction *action : {N16, N19, N11, N7, N8, N9})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("网名"), QStringLiteral("CustomerID"), 120},
                         {QStringLiteral("姓名"), QStringLiteral("CustomerName"), 90},
                         {QStringLiteral("Email"), QStringLiteral("Email"), 180}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setToolTip(QStringLiteral("双击调用客户端发送"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // A shortcut limited to a widget and its children works only where the action has been added
    // to that widget. Being in the menu alone would not make these keys answer in the body editor.
    Memo1->addActions({N16, N19, N11, N7, N8, N9});
    auto *mailPane = new QWidget(this);
    auto *mailLayout = new QVBoxLayout(mailPane);
    mailLayout->setContentsMargins(0, 0, 0, 0);
    auto *subjectRow = new QFormLayout;
    subjectRow->addRow(QStringLiteral("标题："), Edit1);
    mailLayout->addLayout(subjectRow);
    mailLayout->addWidget(Memo1, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(mailPane);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    StatusPanel1 = addMailStatusPanel(statusBar, QStringLiteral("StatusPanel1"));
    StatusPanel2 = addMailStatusPanel(statusBar, QStringLiteral("StatusPanel2"));

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusBar);

    using Self = TForm_CreateEmailAddressList;
    connect(Excel1, &QAction::triggered, this, Guarded(this, &Self::Excel1Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &Self::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &Self::N4Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &Self::N6Click));
    connect(N17, &QAction::triggered, this, Guarded(this, &Self::N17Click));
    connect(N16, &QAction::triggered, this, Guarded(this, &Self::N16Click));
    connect(N19, &QAction::triggered, this, Guarded(this, &Self::N19Click));
    connect(N11, &QAction::triggered, this, Guarded(this, &Self::N11Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &Self::N7Click));
    connect(N8, &QAction::triggered, this, Guarded(this, &Self::N8Click));
    connect(N9, &QAction::triggered, this, Guarded(this, &Self::N9Click));
    connect(N13, &QAction::triggered, this, Guarded(this, &Self::N13Click));
    connect(N14, &QAction::triggered, this, Guarded(this, &Self::N14Click));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &Self::DBGrid1DblClick));
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this](int) { ShowCurrentRow(); });
}

void TForm_CreateEmailAddressList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again sends another show event; m_shown keeps the list from being
    // reloaded and the cursor from jumping back to the first row.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_CreateEmailAddressList::FormShow()
{
    LoadRows(0);
}

void TForm_CreateEmailAddressList::LoadRows(int currentRow)
{
    // Called before each statement this window runs on the mail table, here and in N17Click; keep
    // that order when adding another.
    OwnHandOverTables();
    // The alias gives each record the key that N17Click deletes by. The fixed order by rowid keeps
    // the remaining rows in place after a deletion, so a row index still points to the same
    // neighbourhood.
    DBGrid1->setRows(Db::select(
        LocalConnStr, QStringLiteral("select rowid as MailRowID, * from mail order by rowid")));
    const int rows = DBGrid1->records()->rowCount();
    StatusPanel1->setText(RowCountText(rows));
    // The wanted row is clamped to what is left: deleting row 2 of 3 leaves 2 rows, and qBound(0,
    // 2, 1) selects row 1. With no rows the upper bound would be -1, so the move is skipped.
    if (rows > 0)
        DBGrid1->moveTo(qBound(0, currentRow, rows - 1));
    // Also needed when the list is empty, to clear the position of a row that is gone.
    ShowCurrentRow();
}

void TForm_CreateEmailAddressList::ShowCurrentRow()
{
    const int row = DBGrid1->currentRow();
    StatusPanel2->setText(row < 0 ? QString() : RowPositionText(row + 1));
}

// Fills the placeholders with the nickname and name of the grid's current row, or with empty
// strings when there is none. Callers choose the recipient by moving the grid first.
QString TForm_CreateEmailAddressList::FillMailPlaceholders(const QString &text) const
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return FillRecipientPlaceholders(text, QString(), QString());
    const MailRecipient recipient =
        createemailaddresslist_detail::recipientOfRow(DBGrid1->records(), row);
    return FillRecipientPlaceholders(text, recipient.CustomerID, recipient.CustomerName);
}

void TForm_CreateEmailAddressList::OpenMailClientForRow(int row)
{
    // Must come first: the address below is read from `row`, but FillMailPlaceholders reads the
    // current row. Without the move, a mail could go to one customer with another one's name in
    // it.
    DBGrid1->moveTo(row);
    // The body is passed as plain text, so formatting in the editor does not reach the mail
    // client.
    OpenMailClient(DBGrid1->records()->value(row, QStringLiteral("Email")).toString(),
                   FillMailPlaceholders(Edit1->text()),
                   FillMailPlaceholders(Memo1->toPlainText()));
}

void TForm_CreateEmailAddressList::DBGrid1DblClick()
{
    // The double click acts on the current row, so an empty grid or one without a current row
    // opens nothing.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    OpenMailClientForRow(DBGrid1->currentRow());
}

// Calls the mail client once per row, from the first to the last: three recipients give three
// calls, each with its own filled subject and body. Every call moves the grid, so the last row is
// the current one afterwards.
void TForm_CreateEmailAddressList::N4Click()
{
    for (int row = 0; row < DBGrid1->records()->rowCount(); ++row)
        OpenMailClientForRow(row);
}

// Hands over all loaded rows in grid order, whatever is selected. Unlike OpenMailClientForRow, it
// does not fill the placeholders: the same subject and body go along for the whole list.
void TForm_CreateEmailAddressList::N3Click()
{
    QList<MailRecipient> recipients;
    for (int row = 0; row < DBGrid1->records()->rowCount(); ++row)
        recipients.append(createemailaddresslist_detail::recipientOfRow(DBGrid1->records(), row));
    QueueMarketingMails(recipients, Edit1->text(), Memo1->toPlainText());
}

void TForm_CreateEmailAddressList::Excel1Click()
{
    // Checked before the file dialog, so the user is not asked for a file when there is nothing to
    // write.
    if (DBGrid1->isEmpty()) {
        dialogs().message(QStringLiteral("数据为空，导出失败!"));
        return;
    }
    const QString path = ChooseExportFile();
    // An empty path means no file was chosen; the export ends without a message.
    if (path.isEmpty())
        return;
    QList<MailRecipient> recipients;
    for (int row = 0; row < DBGrid1->records()->rowCount(); ++row)
        recipients.append(createemailaddresslist_detail::recipientOfRow(DBGrid1->records(), row));
    QString error;
    // `error` is filled through the pointer, so it has to be passed to ShowExportResult after this
    // call, together with the result.
    const bool saved = WriteMailRecipientsWorkbook(path, recipients, &error);
    ShowExportResult(saved, error, path);
}

void TForm_CreateEmailAddressList::N6Click()
{
    close();
}

// Deletes the current row by its rowid and not by its address, so when two rows hold the same
// address only the current one goes. The row index is then reused, which puts the cursor on the
// following recipient.
void TForm_CreateEmailAddressList::N17Click()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    OwnHandOverTables();
    Db::exec(LocalConnStr, QStringLiteral("delete from mail where rowid = ?"),
             {DBGrid1->records()->value(row, QStringLiteral("MailRowID"))});
    LoadRows(row);
}

// Reaches the body editor only; the subject line keeps its own undo history.
void TForm_CreateEmailAddressList::N16Click()
{
    Memo1->undo();
}

void TForm_CreateEmailAddressList::N19Click()
{
    Memo1->document()->clearUndoRedoStacks();
}

// Does nothing without a selection, so the clipboard keeps its content.
void TForm_CreateEmailAddressList::N11Click()
{
    Memo1->cut();
}

void TForm_CreateEmailAddressList::N7Click()
{
    Memo1->copy();
}

// The editor keeps QTextEdit's default of accepting rich text, so pasted formatting may show here,
// but the body is read with toPlainText wherever it is used.
void TForm_CreateEmailAddressList::N8Click()
{
    Memo1->paste();
}

// textCursor() returns a copy, but a copy edits the same document, so the text does disappear.
// Unlike N11Click this leaves the clipboard alone, and without a selection nothing happens.
void TForm_CreateEmailAddressList::N9Click()
{
    Memo1->textCursor().removeSelectedText();
}

// Inserts at the cursor of the body and replaces a selection there. The subject goes through
// FillMailPlaceholders too, but a placeholder has to be typed into it by hand.
void TForm_CreateEmailAddressList::N13Click()
{
    Memo1->insertPlainText(QStringLiteral("{客户网名}"));
}

void TForm_CreateEmailAddressList::N14Click()
{
    Memo1->insertPlainText(QStringLiteral("{客户姓名}"));
}

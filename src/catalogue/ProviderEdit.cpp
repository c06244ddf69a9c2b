/*
 * Edits one supplier for the list window that opened it. The fields are cleared for a new supplier
 * or filled from the list's current row; saving gathers them into a record, stores it and has the
 * list reload at that row. m_recId says which supplier the fields belong to, with 0 for a new one,
 * while m_state decides whether the main button saves or starts the next supplier. The navigator
 * moves the list's own grid and is enabled only between a save and the next new row.
 */
#include "catalogue/ProviderEdit.h"

#include "catalogue/CatalogueLists.h"
#include "catalogue/Provide.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TForm_ProviderEdit::TForm_ProviderEdit(TForm_provide *list, bool adding)
    : QDialog(list)
    , m_list(list)
    , m_adding(adding)
{
    setWindowTitle(QStringLiteral("供应商信息编辑"));
    auto *form = new QFormLayout;
    const char *names[] = {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5",
                           "DBEdit6", "DBEdit7", "DBEdit8", "DBEdit9"};
    const QStringList labels{
        QStringLiteral("名称："),  QStringLiteral("联系人："), QStringLiteral("地址："),
        QStringLiteral("邮编："),  QStringLiteral("电话："),   QStringLiteral("传真："),
        QStringLiteral("Email："), QStringLiteral("QQ："),     QStringLiteral("经营范围：")};
    // The three arrays run in parallel: one index gives the object name, caption and member of a
    // field. Index 3, for example, is DBEdit4 with the postcode caption. edits() and the values in
    // showCurrentRow() follow the same order, so a new field must go to the same place in all of
    // them, and the counts of 9 must change too.
    QLineEdit **targets[] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4, &DBEdit5,
                             &DBEdit6, &DBEdit7, &DBEdit8, &DBEdit9};
    for (int i = 0; i < 9; ++i) {
        *targets[i] = new QLineEdit(this);
        (*targets[i])->setObjectName(QString::fromLatin1(names[i]));
        (*targets[i])->installEventFilter(this);
        form->addRow(labels.at(i), *targets[i]);
    }
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    form->addRow(QStringLiteral("备注："), DBMemo1);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    const char *navNames[] = {"nbFirst", "nbPrior", "nbNext", "nbLast"};
    const char *navTexts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(DBNavigator1);
        b->setObjectName(QString::fromLatin1(navNames[i]));
        b->setText(QString::fromLatin1(navTexts[i]));
        nav->addWidget(b);
        // The index is captured by value and is the code navigate() expects: 0 first, 1 previous,
        // 2 next, 3 last.
        connect(b, &QToolButton::clicked, this, [this, i] { navigate(i); });
    }
    BitBtn1 = new QPushButton(CatalogueEditState::saveCaption(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    QList<QWidget *> fields;
    for (QLineEdit *e : edits())
        fields.append(e);
    fields.append(DBMemo1);
    m_state.setButtons(BitBtn1, nullptr, {});
    m_state.setFields(fields);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_ProviderEdit::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// This order is also the path Enter takes through the fields, since eventFilter() steps to the
// next index.
QList<QLineEdit *> TForm_ProviderEdit::edits() const
{
    return {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9};
}

void TForm_ProviderEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ProviderEdit::FormShow()
{
    if (m_adding)
        startNewRow();
    else
        showCurrentRow();
    // An existing supplier enters the same editing state as a new one; m_recId, not the state,
    // tells them apart when saving.
    m_state.beginAdd();
    // Navigating refills the fields from the grid, so it stays off while they may hold unsaved
    // input.
    DBNavigator1->setEnabled(false);
}

void TForm_ProviderEdit::startNewRow()
{
    // Without this reset the next save would carry the id of the supplier saved before.
    m_recId = 0;
    for (QLineEdit *e : edits())
        e->clear();
    DBMemo1->clear();
}

void TForm_ProviderEdit::showCurrentRow()
{
    const ProviderRecord record = ProviderFromRow(m_list->DBGrid2->currentRecord());
    m_recId = record.RecID;
    const QStringList values{record.Name, record.LinkMan, record.Adr, record.Zip,  record.Phone,
                             record.Fax,  record.Email,   record.QQ,  record.Range};
    for (int i = 0; i < 9; ++i)
        edits().at(i)->setText(values.at(i));
    DBMemo1->setPlainText(record.Remark);
}

void TForm_ProviderEdit::navigate(int how)
{
    RecordGrid *grid = m_list->DBGrid2;
    const int last = grid->records()->rowCount() - 1;
    const int row = grid->currentRow();
    // The previous and next steps stop at the ends. With three rows last is 2: next from row 2
    // gives qMin(2, 3) = 2, and previous from row 0 gives qMax(0, -1) = 0.
    const int target = how == 0   ? 0
                       : how == 1 ? qMax(0, row - 1)
                       : how == 2 ? qMin(last, row + 1)
                                  : last;
    grid->moveTo(target);
    showCurrentRow();
}

void TForm_ProviderEdit::BitBtn1Click()
{
    // Once a save has ended the editing state, the same button clears the fields for the next
    // supplier and saves nothing on that click.
    if (!m_state.isEditing()) {
        startNewRow();
        m_state.beginAdd();
        DBNavigator1->setEnabled(false);
        DBEdit1->setFocus();
        return;
    }
    if (DBEdit1->text().isEmpty()) {
        dialogs().message(QStringLiteral("名称不能为空！"));
        DBEdit1->setFocus();
        return;
    }
    ProviderRecord record;
    record.RecID = m_recId;
    record.Name = DBEdit1->text();
    record.LinkMan = DBEdit2->text();
    record.Adr = DBEdit3->text();
    record.Zip = DBEdit4->text();
    record.Phone = DBEdit5->text();
    record.Fax = DBEdit6->text();
    record.Email = DBEdit7->text();
    record.QQ = DBEdit8->text();
    record.Range = DBEdit9->text();
    record.Remark = DBMemo1->toPlainText();
    SaveProvider(record);
    // For a new supplier the record went in with id 0, so the id is read from the record after the
    // save. The reload then looks for that row, which is where the navigator starts from.
    m_recId = record.RecID;
    m_list->reloadAt(record.RecID);
    m_state.finish();
    DBNavigator1->setEnabled(true);
}

bool TForm_ProviderEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterKeyPress(event)) {
        const int index = edits().indexOf(qobject_cast<QLineEdit *>(watched));
        if (index >= 0) {
            // Enter in the ninth field, index 8, gives 9 and fails this test, so the focus goes to
            // the button and passes over the memo. The memo has no event filter here, so Enter
            // still breaks lines there.
            if (index + 1 < 9)
                edits().at(index + 1)->setFocus();
            else
                BitBtn1->setFocus();
            // Consuming the key keeps QDialog from taking Enter as a click on its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

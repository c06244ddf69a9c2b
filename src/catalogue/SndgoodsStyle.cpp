/*
 * Edits the shipping styles in a grid with a detail form beside it. The grid row is copied into
 * the form by showCurrentRow, and two paths lead back to storage: save writes the whole record for
 * an add or a modify, while rowMoved writes only the remark, layout and monthly flag changed
 * between edits. m_state tells which mode the form is in, m_shownRecId which stored row it shows.
 * Code that fills the form sets m_loading meanwhile, so that its own changes are not taken for the
 * user's.
 */
#include "catalogue/SndgoodsStyle.h"

#include "catalogue/CatalogueLists.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/CatalogueButtons.h"
#include "ui/DialogParts.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_sndgoods_style::TForm_sndgoods_style(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("发货方式"));
    buildUi();
}

void TForm_sndgoods_style::buildUi()
{
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Only three fields are displayed, but showCurrentRow also reads RecID, Remark, Reserved and
    // bMonth from the current row, so the rows from LoadSndStyles must carry those too.
    DBGrid1->setColumns({{QStringLiteral("发货方式"), QStringLiteral("Style"), 100},
                         {QStringLiteral("联系人"), QStringLiteral("LinkMan"), 80},
                         {QStringLiteral("联系方式"), QStringLiteral("LinkStyle"), 100}});
    DBEdit1 = NewFilteredLineEdit(QStringLiteral("DBEdit1"), this);
    DBEdit2 = NewFilteredLineEdit(QStringLiteral("DBEdit2"), this);
    DBEdit3 = NewFilteredLineEdit(QStringLiteral("DBEdit3"), this);
    DBCheckBox1 = new QCheckBox(QStringLiteral("资费月结"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    NewCatalogueButtons(this, BitBtn1, BitBtn2, BitBtn3);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(DBEdit1);
    nameRow->addWidget(DBCheckBox1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("发货方式："), nameRow);
    form->addRow(QStringLiteral("联系人："), DBEdit2);
    form->addRow(QStringLiteral("联系方式："), DBEdit3);
    form->addRow(QStringLiteral("单据格式："), DBComboBox1);
    form->addRow(QStringLiteral("备注："), DBMemo1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto *info = new QLabel(QStringLiteral("对于快递公司可能存在账款月结的\n"
                                           "情况。选上“帐款月结”后；在进行“发\n"
                                           "货出库”操作的时候,会自动记应付款。"),
                            this);
    info->setObjectName(QStringLiteral("Panel1"));
    info->setStyleSheet(QStringLiteral("color: gray"));
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    right->addWidget(info);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(right);
    resize(680, 360);

    m_state.setButtons(BitBtn1, BitBtn2, {BitBtn3});
    m_state.setFields({DBEdit1, DBEdit2, DBEdit3, DBMemo1});
    m_state.setColourOnlyFields({DBComboBox1});
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_sndgoods_style::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_sndgoods_style::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_sndgoods_style::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &RecordGrid::rowMoved, this, Guarded(this, &TForm_sndgoods_style::rowMoved));
    // Shared by the three widgets that can be changed outside an edit. It only marks the change;
    // rowMoved does the storing. Without the m_loading test, merely showing a row would mark it as
    // changed.
    const auto extrasChanged = [this] {
        if (!m_loading)
            m_extrasChanged = true;
    };
    connect(DBComboBox1, &QComboBox::currentTextChanged, this, extrasChanged);
    connect(DBCheckBox1, &QCheckBox::toggled, this, extrasChanged);
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, extrasChanged);
}

void TForm_sndgoods_style::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow appends the waybill styles without clearing the box, so a second run on the same
    // window would list them twice.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_sndgoods_style::FormShow()
{
    // The first item added to an empty box becomes its current text and emits currentTextChanged,
    // which must not count as a user's change.
    m_loading = true;
    DBComboBox1->addItems(WaybillStyles());
    m_loading = false;
    // Between edits only the name and contact fields are read-only; the layout, the monthly
    // flag and the remark can be changed directly.
    for (QWidget *field : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2),
                           static_cast<QWidget *>(DBEdit3)})
        CatalogueEditState::setFieldReadOnly(field, true);
    for (QWidget *field : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2),
                           static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBMemo1),
                           static_cast<QWidget *>(DBComboBox1)})
        CatalogueEditState::paintField(field, false);
    reload(0);
}

void TForm_sndgoods_style::reload(qint64 recId)
{
    // Cleared before the refill, so that a rowMoved raised by the new rows finds no change to
    // store.
    m_extrasChanged = false;
    DBGrid1->setRows(LoadSndStyles());
    MoveToRecID(DBGrid1, recId);
    showCurrentRow();
}

void TForm_sndgoods_style::rowMoved()
{
    // Runs after the grid has moved, while the form still holds the row that was left. That is why
    // the change is stored first and showCurrentRow comes last: it overwrites both the form and
    // m_shownRecId.
    if (m_state.isEditing()) {
        // The list stays navigable while a row is entered; the pending row is dropped.
        m_state.finish();
        DBEdit1->setReadOnly(true);
    }
    // A shown RecID of 0 means that no stored row is in the form, so there is nothing to write the
    // change to.
    if (m_extrasChanged && m_shownRecId != 0) {
        SndStyleRecord record;
        record.RecID = m_shownRecId;
        record.Remark = DBMemo1->toPlainText();
        record.Reserved = DBComboBox1->currentText();
        record.bMonth = DBCheckBox1->isChecked();
        // Reset before the write and the refill, so that a nested rowMoved cannot store the same
        // change twice.
        m_extrasChanged = false;
        SaveSndStyleExtras(record);
        // The grid already stands on the newly chosen row. Its number is kept because the rows are
        // reloaded to pick up the stored change, and moveTo then returns to it.
        const int row = DBGrid1->currentRow();
        m_loading = true;
        DBGrid1->setRows(LoadSndStyles());
        m_loading = false;
        DBGrid1->moveTo(row);
    }
    showCurrentRow();
}

// Copies the current grid row into the form and makes it the row that later saves and deletes
// refer to. Both flags end up false, so the form counts as unchanged and listens to the user
// again.
void TForm_sndgoods_style::showCurrentRow()
{
    m_loading = true;
    const auto text = [this](const char *field) {
        return DBGrid1->currentValue(QString::fromLatin1(field)).toString();
    };
    // A RecID that is missing or not a number converts to 0, the value rowMoved checks before it
    // stores anything.
    m_shownRecId = DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong();
    DBEdit1->setText(text("Style"));
    DBEdit2->setText(text("LinkMan"));
    DBEdit3->setText(text("LinkStyle"));
    DBMemo1->setPlainText(text("Remark"));
    DBComboBox1->setEditText(text("Reserved"));
    DBCheckBox1->setChecked(DBGrid1->currentValue(QStringLiteral("bMonth")).toInt() != 0);
    m_loading = false;
    m_extrasChanged = false;
}

// Ends an add or a modify; both buttons come here on their second press. Only a saved record
// leaves the edit mode. An empty or duplicate name returns early with the mode and the typed
// values kept, so the user can correct the name and press again.
void TForm_sndgoods_style::save()
{
    // Read before finish ends the mode, because the choice of the button to focus at the end still
    // depends on it.
    const bool adding = m_state.mode() == CatalogueEditState::Mode::Adding;
    SndStyleRecord record;
    record.RecID = adding ? 0 : m_shownRecId;
    record.Style = DBEdit1->text();
    record.LinkMan = DBEdit2->text();
    record.LinkStyle = DBEdit3->text();
    record.Remark = DBMemo1->toPlainText();
    record.Reserved = DBComboBox1->currentText();
    record.bMonth = DBCheckBox1->isChecked();
    switch (SaveSndStyle(record, m_originalName)) {
    case SaveSndStyleResult::EmptyName:
        dialogs().message(QStringLiteral("发货方式不能为空！"));
        DBEdit1->setFocus();
        return;
    case SaveSndStyleResult::Duplicate:
        dialogs().message(adding ? QStringLiteral("发货方式重复，添加失败！")
                                 : QStringLiteral("发货方式重复，修改失败！"));
        DBEdit1->setFocus();
        return;
    case SaveSndStyleResult::Saved:
        break;
    }
    // The edit must be over before the reload, since rowMoved treats a move during an edit as a
    // dropped row.
    m_state.finish();
    m_loading = true;
    reload(record.RecID);
    m_loading = false;
    (adding ? BitBtn1 : BitBtn2)->setFocus();
}

// The first press starts an add and the second saves it. The fields are emptied under m_loading
// and the change flag is reset, so a blank form does not count as a change to the row shown
// before.
void TForm_sndgoods_style::BitBtn1Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Adding) {
        save();
        return;
    }
    m_state.beginAdd();
    m_loading = true;
    DBEdit1->clear();
    DBEdit2->clear();
    DBEdit3->clear();
    DBMemo1->clear();
    DBComboBox1->setEditText(QString());
    DBCheckBox1->setChecked(false);
    m_loading = false;
    m_extrasChanged = false;
    DBEdit1->setFocus();
}

void TForm_sndgoods_style::BitBtn2Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Modifying) {
        save();
        return;
    }
    if (DBGrid1->isEmpty())
        return;
    // Taken from the grid, not from the field, so that SaveSndStyle receives the name as it was
    // before the user typed over it.
    m_originalName = DBGrid1->currentValue(QStringLiteral("Style")).toString();
    m_state.beginModify();
    DBEdit1->setFocus();
}

void TForm_sndgoods_style::BitBtn3Click()
{
    if (DBGrid1->isEmpty()) {
        dialogs().message(QStringLiteral("发货方式目录为空，操作失败！"));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("确定删除吗？")))
        return;
    // Noted before the delete, because the refill replaces the rows and the selection should
    // return to about the same place in the list.
    const int row = DBGrid1->currentRow();
    DeleteSndStyle(m_shownRecId);
    m_loading = true;
    DBGrid1->setRows(LoadSndStyles());
    MoveToRowOrLast(DBGrid1, row);
    m_loading = false;
    // Moves m_shownRecId off the deleted row; without it the next save or delete would still use
    // the old RecID.
    showCurrentRow();
}

bool TForm_sndgoods_style::eventFilter(QObject *watched, QEvent *event)
{
    // The button is chosen afresh for each event, as the one that is enabled changes with the edit
    // mode. Returning true stops the event here, so QDialog does not also handle the Enter key.
    if (FocusNextOnEnter(watched, event, {DBEdit1, DBEdit2, DBEdit3},
                         BitBtn1->isEnabled() ? BitBtn1 : BitBtn2))
        return true;
    return QDialog::eventFilter(watched, event);
}

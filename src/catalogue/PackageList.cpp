/*
 * Lets the user keep the package kinds in a dialog with a grid on the left and entry fields for
 * the current row on the right. Row moves copy the row into the fields, and saving goes the other
 * way, through a PackageRecord, after which the grid is reloaded. m_state holds whether a row is
 * being added or modified, and the first two buttons each start their mode on one click and save
 * on the next. Moving to another row ends the mode, so a modified record is still the grid's
 * current row when it is saved.
 */
#include "catalogue/PackageList.h"

#include "catalogue/CatalogueLists.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/CatalogueButtons.h"
#include "ui/DialogParts.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Only the widgets are made here; the rows are read when the dialog is first shown.
TForm_packageList::TForm_packageList(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("产品包装目录"));
    buildUi();
}

void TForm_packageList::buildUi()
{
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("包装"), QStringLiteral("package"), 120},
                         {QStringLiteral("成本(元人民币)"), QStringLiteral("cost"), 100},
                         {QStringLiteral("重量(克)"), QStringLiteral("weight"), 80}});
    DBEdit1 = NewFilteredLineEdit(QStringLiteral("DBEdit1"), this);
    DBEdit2 = NewFilteredLineEdit(QStringLiteral("DBEdit2"), this);
    FitToMoney(DBEdit2);
    DBEdit3 = NewFilteredLineEdit(QStringLiteral("DBEdit3"), this);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Assigns the three button members, so it has to come before the layout, m_state and the
    // connections that use them.
    NewCatalogueButtons(this, BitBtn1, BitBtn2, BitBtn3);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);

    auto *weightRow = new QHBoxLayout;
    weightRow->addWidget(DBEdit3);
    weightRow->addWidget(new QLabel(QStringLiteral("克"), this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("包装："), DBEdit1);
    form->addRow(QStringLiteral("成本："), DBEdit2);
    form->addRow(QStringLiteral("重量："), weightRow);
    form->addRow(QStringLiteral("备注："), DBMemo1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(right);
    resize(640, 320);

    m_state.setButtons(BitBtn1, BitBtn2, {BitBtn3});
    m_state.setFields({DBEdit1, DBEdit2, DBEdit3, DBMemo1});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_packageList::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm_packageList::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm_packageList::BitBtn3Click));
    // Closing goes straight to reject(), so an entry not yet saved is dropped without a question.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this] {
        // Moving to another row while one is entered drops the pending row.
        if (m_state.isEditing())
            m_state.finish();
        showCurrentRow();
    });
}

void TForm_packageList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown belongs to this one-time run: loading again on a later show would overwrite the
    // fields.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_packageList::FormShow()
{
    m_state.setFieldsEditable(false);
    // There is no record to return to yet, hence 0.
    reload(0);
}

void TForm_packageList::reload(qint64 recId)
{
    DBGrid1->setRows(LoadPackages());
    MoveToRecID(DBGrid1, recId);
    // Called directly, so that the fields match the new rows even if the cursor did not move.
    showCurrentRow();
}

// Overwrites all four fields, so text being entered is lost; call it only when no entry is
// pending.
void TForm_packageList::showCurrentRow()
{
    const auto text = [this](const char *field) {
        return RecordTableModel::valueText(DBGrid1->currentValue(QString::fromLatin1(field)));
    };
    DBEdit1->setText(text("package"));
    DBEdit2->setText(text("cost"));
    DBEdit3->setText(text("weight"));
    DBMemo1->setPlainText(text("Remark"));
}

bool TForm_packageList::save()
{
    PackageRecord record;
    // The record to change is the one under the cursor. When adding, RecID keeps its initial
    // value.
    if (m_state.mode() == CatalogueEditState::Mode::Modifying)
        record.RecID = DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong();
    record.package = DBEdit1->text();
    record.cost = DBEdit2->text();
    record.weight = DBEdit3->text();
    record.Remark = DBMemo1->toPlainText();
    // A refused value returns before finish(): the mode and the typed text stay, and the focus
    // goes to the field to correct.
    switch (SavePackage(record)) {
    case SavePackageResult::EmptyName:
        dialogs().message(QStringLiteral("包装不能为空！!"));
        DBEdit1->setFocus();
        return false;
    case SavePackageResult::BadCost:
        dialogs().error(QStringLiteral("成本必须是数值！"));
        DBEdit2->setFocus();
        return false;
    case SavePackageResult::BadWeight:
        dialogs().error(QStringLiteral("重量必须是数值！"));
        DBEdit3->setFocus();
        return false;
    case SavePackageResult::Saved:
        break;
    }
    // Editing ends before the reload, so a row move caused by the new rows finds no pending entry
    // to drop.
    m_state.finish();
    reload(record.RecID);
    return true;
}

void TForm_packageList::BitBtn1Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Adding) {
        save();
        return;
    }
    // The grid gets no new row yet: only the fields are emptied, and the row appears with the
    // reload after saving.
    m_state.beginAdd();
    DBEdit1->clear();
    DBEdit2->clear();
    DBEdit3->clear();
    DBMemo1->clear();
    DBEdit1->setFocus();
}

void TForm_packageList::BitBtn2Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Modifying) {
        save();
        return;
    }
    if (DBGrid1->isEmpty())
        return;
    // Nothing is loaded here, since the fields already show the current row.
    m_state.beginModify();
    DBEdit1->setFocus();
}

void TForm_packageList::BitBtn3Click()
{
    if (DBGrid1->isEmpty()) {
        dialogs().message(QStringLiteral("目录为空，操作失败！"));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("确定删除吗？"), QStringLiteral("Zorbin")))
        return;
    // The position is taken before the reload, because the deleted record can no longer be found
    // by its RecID afterwards.
    const int row = DBGrid1->currentRow();
    DeletePackage(DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong());
    DBGrid1->setRows(LoadPackages());
    MoveToRowOrLast(DBGrid1, row);
    showCurrentRow();
}

bool TForm_packageList::eventFilter(QObject *watched, QEvent *event)
{
    // Enter walks through the three line edits and ends on a button, BitBtn2 if it is enabled and
    // BitBtn1 otherwise. The remark is not in the list, so Enter there still starts a new line.
    if (FocusNextOnEnter(watched, event, {DBEdit1, DBEdit2, DBEdit3},
                         BitBtn2->isEnabled() ? BitBtn2 : BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}

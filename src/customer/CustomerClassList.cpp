/*
 * Lets the user add, rename and delete customer classes in a grid with one text field beside it.
 * Adding and renaming take two clicks on the same button: the first puts m_state into its mode,
 * the second saves the field, and finishSave ends the mode only on success. After a change the
 * grid is read anew with its signals blocked, and showCurrentRow then brings the field into line.
 * Moving to another row abandons a pending edit.
 */
#include "customer/CustomerClassList.h"

#include "customer/CustomerClasses.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/CatalogueButtons.h"
#include "ui/DialogParts.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_customerclassList::TForm_customerclassList(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("客户分类"));
    buildUi();
}

void TForm_customerclassList::buildUi()
{
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{QStringLiteral("类别"), QStringLiteral("Class"), 160}});
    suiDBEdit1 = NewFilteredLineEdit(QStringLiteral("suiDBEdit1"), this);
    NewCatalogueButtons(this, BitBtn1, BitBtn2, BitBtn3);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);
    // Push buttons in a QDialog are autoDefault, so Enter in the text field would press one of
    // them. Here eventFilter decides what Enter does.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        button->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("客户类别："), suiDBEdit1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(right);
    resize(420, 320);

    m_state.setButtons(BitBtn1, BitBtn2, {BitBtn3});
    m_state.setFields({suiDBEdit1});
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_customerclassList::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_customerclassList::suitempBitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_customerclassList::suitempBitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_customerclassList::BitBtn4Click);
    connect(DBGrid2, &RecordGrid::rowMoved, this, [this] {
        // Moving to another class drops a pending one.
        if (m_state.isEditing())
            m_state.finish();
        showCurrentRow();
    });
}

void TForm_customerclassList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_customerclassList::FormShow()
{
    m_state.finish();
    reload(QString());
}

// Blocking the grid's signals keeps the rowMoved handler from running during the load, which is
// why showCurrentRow is called by hand. A name that matches no row leaves the position setRows
// produced.
void TForm_customerclassList::reload(const QString &current)
{
    const QSignalBlocker blocker(DBGrid2);
    DBGrid2->setRows(LoadCustomerClasses());
    for (int row = 0; row < DBGrid2->records()->rowCount(); ++row) {
        if (DBGrid2->records()->value(row, QStringLiteral("Class")).toString() == current)
            DBGrid2->moveTo(row);
    }
    showCurrentRow();
}

void TForm_customerclassList::showCurrentRow()
{
    suiDBEdit1->setText(DBGrid2->currentValue(QStringLiteral("Class")).toString());
}

// The first click empties the field, the second saves it. The reload looks for the stored name
// rather than the typed one, since the two may differ.
void TForm_customerclassList::suitempBitBtn1Click()
{
    if (m_state.mode() != CatalogueEditState::Mode::Adding) {
        m_state.beginAdd();
        suiDBEdit1->clear();
        suiDBEdit1->setFocus();
        return;
    }
    QString stored;
    const CustomerClassResult result = AddCustomerClass(suiDBEdit1->text(), &stored);
    finishSave(result, stored, QStringLiteral("客户类别名称不能为空！"),
               QStringLiteral("客户类别重复，添加失败！"), BitBtn1);
}

void TForm_customerclassList::suitempBitBtn2Click()
{
    if (m_state.mode() != CatalogueEditState::Mode::Modifying) {
        if (DBGrid2->isEmpty())
            return;
        // The old name has to be kept now: the user types over the field, and RenameCustomerClass
        // needs both names at the second click.
        m_oldName = DBGrid2->currentValue(QStringLiteral("Class")).toString();
        m_state.beginModify();
        suiDBEdit1->setFocus();
        return;
    }
    QString stored;
    const CustomerClassResult result = RenameCustomerClass(m_oldName, suiDBEdit1->text(), &stored);
    finishSave(result, stored, QStringLiteral("类别不能为空！"),
               QStringLiteral("类别名称重复，修改失败！"), BitBtn2);
}

// An empty or duplicate name leaves the mode and the typed text alone, so the user can correct it
// and click the same button again. Only a saved name ends the mode and reloads the grid.
void TForm_customerclassList::finishSave(CustomerClassResult result, const QString &stored,
                                         const QString &emptyMessage,
                                         const QString &duplicateMessage, QPushButton *button)
{
    switch (result) {
    case CustomerClassResult::EmptyName:
        dialogs().message(emptyMessage);
        suiDBEdit1->setFocus();
        return;
    case CustomerClassResult::DuplicateName:
        dialogs().message(duplicateMessage);
        suiDBEdit1->setFocus();
        return;
    case CustomerClassResult::Saved:
        break;
    }
    m_state.finish();
    reload(stored);
    button->setFocus();
}

void TForm_customerclassList::suitempBitBtn3Click()
{
    if (DBGrid2->isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？"), QStringLiteral("请确认")))
        return;
    // Taken before the deletion because setRows loses the position. After deleting row 1 of five,
    // the following class has moved up to row 1; after deleting row 4, only rows 0 to 3 are left
    // and the last one is taken.
    const int row = DBGrid2->currentRow();
    DeleteCustomerClass(DBGrid2->currentValue(QStringLiteral("Class")).toString());
    {
        const QSignalBlocker blocker(DBGrid2);
        DBGrid2->setRows(LoadCustomerClasses());
        MoveToRowOrLast(DBGrid2, row);
    }
    showCurrentRow();
}

void TForm_customerclassList::BitBtn4Click()
{
    close();
}

bool TForm_customerclassList::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the field leads to the button that saves: BitBtn1 while it is enabled, otherwise
    // BitBtn2.
    if (FocusNextOnEnter(watched, event, {suiDBEdit1}, BitBtn1->isEnabled() ? BitBtn1 : BitBtn2))
        return true;
    return QDialog::eventFilter(watched, event);
}

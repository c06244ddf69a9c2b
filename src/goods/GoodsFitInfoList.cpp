/*
 * Edits one component of a bundle in a modal dialog on a pending row lent by the opener, who also
 * sets the bundle ID and the mode before running it. The mode decides what happens after a save:
 * in "Edit" the same component is opened again, otherwise a new one is begun, filled from
 * remembered values if the check box is ticked. SaveComponent checks and stores the typed texts,
 * and the stored record is then read back into the row. The goods number can be typed or taken
 * from the goods picker.
 */
#include "goods/GoodsFitInfoList.h"

#include "catalogue/SelGoods.h"
#include "goods/BundleRecords.h"
#include "goods/PendingRow.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace goodsfitinfolist_detail {} // namespace goodsfitinfolist_detail

TForm_GoodsFitInfoList::TForm_GoodsFitInfoList(QWidget *owner)
    : EntryDialog(owner)
{
    setWindowTitle(QStringLiteral("包含产品信息"));
    buildUi();
}

void TForm_GoodsFitInfoList::buildUi()
{
    suiDBEdit2 = NewNamedLineEdit("suiDBEdit2", this);
    BitBtn4 = new QPushButton(QStringLiteral("..."), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setFixedWidth(28);
    suiDBEdit1 = NewNamedLineEdit("suiDBEdit1", this);
    DBEdit1 = NewNamedLineEdit("DBEdit1", this);
    suiDBComboBox2 = new QComboBox(this);
    suiDBComboBox2->setObjectName(QStringLiteral("suiDBComboBox2"));
    suiDBComboBox2->setEditable(true);
    suiDBComboBox2->setInsertPolicy(QComboBox::NoInsert);
    suiDBEdit4 = NewNamedLineEdit("suiDBEdit4", this);
    FitToMoney(suiDBEdit4);
    suiDBEdit5 = NewNamedLineEdit("suiDBEdit5", this);
    suiCheckBox1 = new QCheckBox(QStringLiteral("新记录复制前一记录信息"), this);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    suiButton1 = new QPushButton(EntryEditState::saveCaption(), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    // Keeps Enter in a field from clicking one of these buttons, as a dialog does with
    // auto-default buttons.
    for (QPushButton *button : {BitBtn4, suiButton1, suiButton2})
        button->setAutoDefault(false);

    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(2);
    numberRow->addWidget(suiDBEdit2, 1);
    numberRow->addWidget(BitBtn4);
    auto *grid = new QGridLayout;
    grid->addWidget(NewFieldCaption(QStringLiteral("编号："), this), 0, 0);
    grid->addLayout(numberRow, 0, 1);
    grid->addWidget(NewFieldCaption(QStringLiteral("名称："), this), 1, 0);
    grid->addWidget(suiDBEdit1, 1, 1);
    grid->addWidget(NewFieldCaption(QStringLiteral("规格："), this), 2, 0);
    grid->addWidget(DBEdit1, 2, 1);
    grid->addWidget(NewFieldCaption(QStringLiteral("单位："), this), 3, 0);
    grid->addWidget(suiDBComboBox2, 3, 1);
    grid->addWidget(NewFieldCaption(QStringLiteral("单价："), this), 4, 0);
    grid->addWidget(suiDBEdit4, 4, 1);
    grid->addWidget(NewFieldCaption(QStringLiteral("数量："), this), 5, 0);
    grid->addWidget(suiDBEdit5, 5, 1);
    grid->setColumnMinimumWidth(1, 220);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suiCheckBox1);
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_entry.setButton(suiButton1);
    // The picker button is registered apart from the fields: it has no text to lock, yet it writes
    // into them and so must follow the editing state.
    m_entry.setFields({suiDBEdit2, suiDBEdit1, DBEdit1, suiDBComboBox2, suiDBEdit4, suiDBEdit5});
    m_entry.setEditingOnlyWidgets({BitBtn4});
    // DataSource1 is read at the time of the call, because the opener sets it after the
    // constructor.
    m_entry.setDiscard([this] {
        if (DataSource1)
            DataSource1->cancel();
    });
    DBEdit1->installEventFilter(this);

    connect(BitBtn4, &QPushButton::clicked, this,
            Guarded(this, &TForm_GoodsFitInfoList::BitBtn4Click));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_GoodsFitInfoList::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &TForm_GoodsFitInfoList::suiButton2Click);
}

// An exact, case-sensitive comparison: anything but "Edit", an empty mode included, counts as
// adding.
bool TForm_GoodsFitInfoList::isEditMode() const
{
    return Mode == QStringLiteral("Edit");
}

// The mode and the row are set between construction and the first show, so neither can be used
// earlier than here.
void TForm_GoodsFitInfoList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_GoodsFitInfoList::FormShow()
{
    // Chooses the button's caption for the time after a save: edit again or new, matching the two
    // branches of nextRecord.
    m_entry.setSavedCaption(isEditMode() ? EntryEditState::SavedCaption::Edit
                                         : EntryEditState::SavedCaption::New);
    m_entry.beginEditing();
    if (DataSource1)
        showEntry(ComponentEntryFromRow(DataSource1->values()));
    // Must follow showEntry, which puts the stored number into the field. The save needs it to
    // tell the component's own number from one held by another component of the bundle. In add
    // mode it stays empty.
    if (isEditMode())
        OpenedGoodsNO = suiDBEdit2->text();
    // Adding items to an empty combo box makes the first one current and overwrites the edit text.
    // A component in "盒" would turn into the list's first unit, say "个", so the text is kept and
    // put back.
    const QString unit = suiDBComboBox2->currentText();
    suiDBComboBox2->addItems(UnitListNames());
    suiDBComboBox2->setEditText(unit);
    SetFieldsAccess(QStringLiteral("Read"));
    suiDBEdit2->setFocus();
}

// Fills the six fields; an empty entry blanks them. typedEntry below is its counterpart and must
// cover the same fields.
void TForm_GoodsFitInfoList::showEntry(const ComponentEntry &e)
{
    suiDBEdit2->setText(e.GoodsNO);
    suiDBEdit1->setText(e.Name);
    DBEdit1->setText(e.Spec);
    suiDBComboBox2->setEditText(e.Unit);
    suiDBEdit4->setText(e.Price);
    suiDBEdit5->setText(e.Count);
}

ComponentEntry TForm_GoodsFitInfoList::typedEntry() const
{
    ComponentEntry e;
    e.GoodsNO = suiDBEdit2->text();
    e.Name = suiDBEdit1->text();
    e.Spec = DBEdit1->text();
    e.Unit = suiDBComboBox2->currentText();
    e.Price = suiDBEdit4->text();
    e.Count = suiDBEdit5->text();
    return e;
}

// Takes number, name, specification, unit and retail price from the picked goods and sets the
// count to 1, replacing whatever was typed. An empty number means that nothing was picked, and the
// fields stay as they are. Nothing is stored until the save.
void TForm_GoodsFitInfoList::BitBtn4Click()
{
    TForm_selgoods picker(this);
    picker.PickContext = QStringLiteral("Fitdetail");
    picker.exec();
    if (picker.SelGoodsNO.isEmpty())
        return;
    suiDBEdit2->setText(picker.SelGoodsNO);
    suiDBEdit1->setText(picker.SelGoodsName);
    DBEdit1->setText(picker.SelSpec);
    suiDBComboBox2->setEditText(picker.SelUnit);
    suiDBEdit4->setText(picker.SelPriceDetail);
    suiDBEdit5->setText(QStringLiteral("1"));
}

void TForm_GoodsFitInfoList::suiButton1Click()
{
    if (m_entry.isEditing())
        save();
    else
        nextRecord();
}

// A refusal leaves the method before the row is posted, so the dialog stays open for editing with
// the focus on the field at fault. After success the fields are locked until the button is pressed
// again.
void TForm_GoodsFitInfoList::save()
{
    const ComponentEntry entry = typedEntry();
    const ComponentMode mode = isEditMode() ? ComponentMode::Edit : ComponentMode::Add;
    const ComponentSaveResult result =
        SaveComponent(entry, mode, BundleId, OpenedGoodsNO, DataSource1 ? DataSource1->recId() : 0);
    switch (result.status) {
    case ComponentSaveResult::Status::EmptyNumber:
        dialogs().message(QStringLiteral("编号不能为空！"));
        suiDBEdit2->setFocus();
        return;
    case ComponentSaveResult::Status::EmptyName:
        dialogs().message(QStringLiteral("名称不能为空！"));
        suiDBEdit1->setFocus();
        return;
    case ComponentSaveResult::Status::DuplicateInBundle:
        dialogs().message(isEditMode() ? QStringLiteral("编号重复,请重新输入!")
                                       : QStringLiteral("编号重复,请重新输入！"));
        suiDBEdit2->setFocus();
        return;
    case ComponentSaveResult::Status::Saved:
        break;
    }
    // The record is read back, so the grid shows the stored values and not the typed ones.
    if (DataSource1)
        DataSource1->post(ReadComponentRow(result.recId));
    if (isEditMode()) {
        // The saved number is the component's own from now on, so saving it again passes.
        OpenedGoodsNO = entry.GoodsNO;
    } else if (suiCheckBox1->isChecked()) {
        // Remembered from the typed entry, and just when the box is ticked at the moment of
        // saving; nextRecord asks the box again before using the values.
        PrevGoodsNO = entry.GoodsNO;
        PrevName = entry.Name;
        PrevSpec = entry.Spec;
        PrevUnit = entry.Unit;
        PrevPrice = entry.Price;
        PrevCount = entry.Count;
    }
    m_entry.markSaved();
    SetFieldsAccess(QStringLiteral("ReadOnly"));
}

// In edit mode the posted row is opened again and the fields keep their texts. In add mode a new
// row is appended and the fields are overwritten, either with the remembered values or with
// blanks. Either way the row must be pending again before the next save posts to it.
void TForm_GoodsFitInfoList::nextRecord()
{
    if (isEditMode()) {
        if (DataSource1)
            DataSource1->edit();
    } else {
        if (DataSource1)
            DataSource1->append();
        ComponentEntry next;
        if (suiCheckBox1->isChecked()) {
            next.GoodsNO = PrevGoodsNO;
            next.Name = PrevName;
            next.Spec = PrevSpec;
            next.Unit = PrevUnit;
            next.Price = PrevPrice;
            next.Count = PrevCount;
        }
        showEntry(next);
    }
    m_entry.beginEditing();
    SetFieldsAccess(QStringLiteral("Read"));
    suiDBEdit2->setFocus();
}

// "Read" opens the fields for typing and "ReadOnly" locks them. Another word changes nothing; the
// argument is returned in every case.
QString TForm_GoodsFitInfoList::SetFieldsAccess(const QString &access)
{
    if (access == QStringLiteral("ReadOnly"))
        m_entry.setFieldsReadOnly(true);
    else if (access == QStringLiteral("Read"))
        m_entry.setFieldsReadOnly(false);
    return access;
}

// Enter in the specification jumps to the price and passes over the unit.
void TForm_GoodsFitInfoList::DBEdit1KeyPress()
{
    suiDBEdit4->setFocus();
}

void TForm_GoodsFitInfoList::suiButton2Click()
{
    close();
}

// Only the specification field has this filter installed; its Enter is consumed here so that it
// does not reach the dialog.
bool TForm_GoodsFitInfoList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEdit1 && IsEnterKeyPress(event)) {
        DBEdit1KeyPress();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

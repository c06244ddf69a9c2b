/*
 * Edits one bundle in a modal dialog on a pending row lent by the opener. The opener sets the row,
 * the bundle ID and the old number after construction and before the dialog runs; the first show
 * then fills the fields from the row. One button alternates between saving and starting the next
 * new bundle, depending on the state kept in m_entry. A save hands the typed texts to SaveBundle,
 * reads the stored record back and posts it to the row, so the list and the fields show what was
 * stored.
 */
#include "goods/GoodsFitInfo.h"

#include "core/DataHelpers.h"
#include "core/TextHelpers.h"
#include "goods/BundleRecords.h"
#include "goods/PendingRow.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DropDownComboBox.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// DataSource1, BundleId and OldGoodsNO are still unset while this runs, so nothing here may read
// them; FormShow does that later.
TForm_GoodsFitInfo::TForm_GoodsFitInfo(QWidget *owner)
    : EntryDialog(owner)
{
    setWindowTitle(QStringLiteral("组合装产品信息"));
    buildUi();
}

void TForm_GoodsFitInfo::buildUi()
{
    suiDBEdit2 = NewNamedLineEdit("suiDBEdit2", this);
    suiDBEdit1 = NewNamedLineEdit("suiDBEdit1", this);
    suiDBEdit4 = NewNamedLineEdit("suiDBEdit4", this);
    suiDBComboBox2 = new QComboBox(this);
    suiDBComboBox2->setObjectName(QStringLiteral("suiDBComboBox2"));
    suiDBComboBox2->setEditable(true);
    suiDBComboBox2->setInsertPolicy(QComboBox::NoInsert);
    DBEdit4 = NewNamedLineEdit("DBEdit4", this);
    DBEdit5 = NewNamedLineEdit("DBEdit5", this);
    DBEdit6 = NewNamedLineEdit("DBEdit6", this);
    suiDBEdit7 = NewNamedLineEdit("suiDBEdit7", this);
    suiDBEdit8 = NewNamedLineEdit("suiDBEdit8", this);
    suiDBEdit9 = NewNamedLineEdit("suiDBEdit9", this);
    suiDBEdit10 = NewNamedLineEdit("suiDBEdit10", this);
    suiDBEdit11 = NewNamedLineEdit("suiDBEdit11", this);
    // The prices and the commission.
    for (QLineEdit *money :
         {DBEdit4, DBEdit5, DBEdit6, suiDBEdit7, suiDBEdit8, suiDBEdit9, suiDBEdit11})
        FitToMoney(money);
    // Held as DropDownComboBox locally because the aboutToDropDown signal belongs to that type,
    // while the members are plain QComboBox pointers.
    auto *tradeName1 = new DropDownComboBox(QStringLiteral("suiDBComboBox1"), this);
    auto *tradeName2 = new DropDownComboBox(QStringLiteral("DBComboBox9"), this);
    auto *tradeName3 = new DropDownComboBox(QStringLiteral("suiDBComboBox3"), this);
    connect(tradeName1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_GoodsFitInfo::suiDBComboBox1DropDown));
    connect(tradeName2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_GoodsFitInfo::DBComboBox9DropDown));
    connect(tradeName3, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_GoodsFitInfo::suiDBComboBox3DropDown));
    suiDBComboBox1 = tradeName1;
    DBComboBox9 = tradeName2;
    suiDBComboBox3 = tradeName3;
    suiDBEdit6 = NewNamedLineEdit("suiDBEdit6", this);
    Label33 = NewFieldCaption(QStringLiteral("自定价1："), this);
    Label33->setObjectName(QStringLiteral("Label33"));
    Label34 = NewFieldCaption(QStringLiteral("自定价2："), this);
    Label34->setObjectName(QStringLiteral("Label34"));
    Label35 = NewFieldCaption(QStringLiteral("自定价3："), this);
    Label35->setObjectName(QStringLiteral("Label35"));
    BitBtn1 = new QPushButton(EntryEditState::saveCaption(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // In a dialog an auto-default button is clicked by Enter; without this, Enter in a field could
    // save or close.
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    int row = 0;
    // Puts a caption and its field side by side in one of two halves: half 0 uses grid columns 0
    // and 1, half 1 uses 2 and 3. The row is captured by reference, so the ++row between the calls
    // moves the next pair down.
    const auto pair = [&](int column, QLabel *label, QWidget *field) {
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    pair(0, NewFieldCaption(QStringLiteral("编号："), this), suiDBEdit2);
    pair(1, NewFieldCaption(QStringLiteral("名称："), this), suiDBEdit1);
    ++row;
    pair(0, NewFieldCaption(QStringLiteral("规格："), this), suiDBEdit4);
    pair(1, NewFieldCaption(QStringLiteral("单位："), this), suiDBComboBox2);
    ++row;
    pair(0, NewFieldCaption(QStringLiteral("零售价："), this), DBEdit4);
    pair(1, NewFieldCaption(QStringLiteral("批发价："), this), DBEdit5);
    ++row;
    pair(0, NewFieldCaption(QStringLiteral("会员价："), this), DBEdit6);
    pair(1, Label33, suiDBEdit7);
    ++row;
    pair(0, Label34, suiDBEdit8);
    pair(1, Label35, suiDBEdit9);
    ++row;
    pair(0, NewFieldCaption(QStringLiteral("积分："), this), suiDBEdit10);
    pair(1, NewFieldCaption(QStringLiteral("提成："), this), suiDBEdit11);
    ++row;
    // The caption goes in column 0 and the field spans columns 1 to 3. The increment sits in the
    // second call, after the caption has used the same row; the six paired rows take 0 to 5, so
    // these land in rows 6 to 9.
    const auto wide = [&](const QString &text, QWidget *field) {
        grid->addWidget(NewFieldCaption(text, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 3);
    };
    wide(QStringLiteral("交易名1："), suiDBComboBox1);
    wide(QStringLiteral("交易名2："), DBComboBox9);
    wide(QStringLiteral("交易名3："), suiDBComboBox3);
    wide(QStringLiteral("备注："), suiDBEdit6);
    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnMinimumWidth(3, 150);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so it cannot be resized by hand and grows when FormShow
    // sets longer price captions.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_entry.setButton(BitBtn1);
    // A field added to the dialog must also join this list, or it will not follow the change
    // between editable and read-only.
    m_entry.setFields({suiDBEdit2, suiDBEdit1, suiDBEdit4, suiDBComboBox2, DBEdit4, DBEdit5,
                       DBEdit6, suiDBEdit7, suiDBEdit8, suiDBEdit9, suiDBEdit10, suiDBEdit11,
                       suiDBComboBox1, DBComboBox9, suiDBComboBox3, suiDBEdit6});
    // Looks at DataSource1 when it is called, not now; the pointer is still null at this point and
    // is set by the opener.
    m_entry.setDiscard([this] {
        if (DataSource1)
            DataSource1->cancel();
    });
    // Enter may arrive at the box or at the line edit inside it, so both are watched, and
    // eventFilter compares against both.
    for (QComboBox *box : {suiDBComboBox1, DBComboBox9, suiDBComboBox3}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_GoodsFitInfo::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_GoodsFitInfo::suiButton2Click);
}

// Loading waits for the first show because the opener assigns the row after the constructor has
// finished. A later show does not overwrite what has been typed.
void TForm_GoodsFitInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// Opens the fields, fills them from the pending row and replaces the captions of the three custom
// prices.
void TForm_GoodsFitInfo::FormShow()
{
    m_entry.beginEditing();
    SetFieldsReadOnly(false);
    if (DataSource1)
        showEntry(BundleEntryFromRow(DataSource1->values()));
    QLabel *labels[] = {Label33, Label34, Label35};
    // Price n belongs to labels[n - 1]. A caption of "VIP" becomes "VIP：", and an empty one leaves
    // the built-in text from buildUi.
    for (int n = 1; n <= 3; ++n) {
        const QString caption = GetUserPriceCaption(n);
        if (!caption.isEmpty())
            labels[n - 1]->setText(caption + QStringLiteral("："));
    }
    suiDBEdit2->setFocus();
}

// Writes the sixteen fields; an empty entry therefore blanks the whole dialog, which startNew
// uses. The combo boxes get their text through setEditText, as it need not be among their items.
// typedEntry reads the same fields back, so the two must be changed together.
void TForm_GoodsFitInfo::showEntry(const BundleEntry &e)
{
    suiDBEdit2->setText(e.GoodsNO);
    suiDBEdit1->setText(e.Name);
    suiDBEdit4->setText(e.Spec);
    suiDBComboBox2->setEditText(e.Unit);
    DBEdit4->setText(e.Price_detail);
    DBEdit5->setText(e.Price_wholesale);
    DBEdit6->setText(e.Price_member);
    suiDBEdit7->setText(e.price1);
    suiDBEdit8->setText(e.price2);
    suiDBEdit9->setText(e.price3);
    suiDBEdit10->setText(e.nScore);
    suiDBEdit11->setText(e.nDedute);
    suiDBComboBox1->setEditText(e.TradeName);
    DBComboBox9->setEditText(e.Trade_name2);
    suiDBComboBox3->setEditText(e.Trade_name3);
    suiDBEdit6->setText(e.Remark);
}

// Passes the texts on exactly as typed, untrimmed and unconverted; the number is judged by
// SaveBundle.
BundleEntry TForm_GoodsFitInfo::typedEntry() const
{
    BundleEntry e;
    e.GoodsNO = suiDBEdit2->text();
    e.Name = suiDBEdit1->text();
    e.Spec = suiDBEdit4->text();
    e.Unit = suiDBComboBox2->currentText();
    e.Price_detail = DBEdit4->text();
    e.Price_wholesale = DBEdit5->text();
    e.Price_member = DBEdit6->text();
    e.price1 = suiDBEdit7->text();
    e.price2 = suiDBEdit8->text();
    e.price3 = suiDBEdit9->text();
    e.nScore = suiDBEdit10->text();
    e.nDedute = suiDBEdit11->text();
    e.TradeName = suiDBComboBox1->currentText();
    e.Trade_name2 = DBComboBox9->currentText();
    e.Trade_name3 = suiDBComboBox3->currentText();
    e.Remark = suiDBEdit6->text();
    return e;
}

// The same button saves while the fields are open and begins another bundle once they are locked.
void TForm_GoodsFitInfo::BitBtn1Click()
{
    if (m_entry.isEditing())
        save();
    else
        startNew();
}

// A refused number returns early, before post and markSaved: the row stays pending, the typed
// texts remain, and the focus goes to the number for another try.
void TForm_GoodsFitInfo::save()
{
    if (DataSource1 && DataSource1->isPending()) {
        const BundleSaveResult result =
            SaveBundle(typedEntry(), BundleId, OldGoodsNO, DataSource1->recId());
        switch (result.status) {
        case BundleSaveResult::Status::EmptyNumber:
            dialogs().message(QStringLiteral("编号不能为空！"));
            suiDBEdit2->setFocus();
            return;
        case BundleSaveResult::Status::DuplicateNumber:
            dialogs().message(QStringLiteral("编号不能重复！"));
            suiDBEdit2->setFocus();
            return;
        case BundleSaveResult::Status::Saved:
            break;
        }
        // Read back by the ID the save reports, as a new bundle has its record number only after
        // being stored.
        const QSqlRecord saved = ReadBundleRow(result.recId);
        DataSource1->post(saved);
        showEntry(BundleEntryFromRow(saved));
    }
    m_entry.markSaved();
}

// Entered after a save, when the earlier row has already been posted, so the append opens a second
// row and leaves the first in the list.
void TForm_GoodsFitInfo::startNew()
{
    if (DataSource1)
        DataSource1->append();
    // Components are found by bundle ID, so keeping the previous one would give two bundles the
    // same components. The old number is cleared as well, since it belongs to the bundle just
    // saved and a new one has none.
    BundleId = NewUniqueId();
    OldGoodsNO.clear();
    showEntry(BundleEntry());
    m_entry.beginEditing();
    suiDBEdit2->setFocus();
}

void TForm_GoodsFitInfo::SetFieldsReadOnly(bool readOnly)
{
    m_entry.setFieldsReadOnly(readOnly);
}

// The leading :: in the body selects the free function. Without it the name would resolve to this
// member, which would call itself without end.
void TForm_GoodsFitInfo::RenameBundleGoodsNO(const QString &oldNo, const QString &newNo)
{
    ::RenameBundleGoodsNO(oldNo, newNo);
}

// Offers the current bundle name as the single suggestion, rebuilt at each drop-down so that it
// follows the name field. Clearing the box and adding a first item both change the edit text, so
// the text is saved before and restored after. With the name "A" and the trade name "B", the list
// offers "A" while the field still says "B".
void TForm_GoodsFitInfo::dropDownName(QComboBox *box)
{
    const QString text = box->currentText();
    box->clear();
    box->addItem(suiDBEdit1->text());
    box->setEditText(text);
}

void TForm_GoodsFitInfo::suiDBComboBox1DropDown()
{
    dropDownName(suiDBComboBox1);
}

void TForm_GoodsFitInfo::DBComboBox9DropDown()
{
    dropDownName(DBComboBox9);
}

void TForm_GoodsFitInfo::suiDBComboBox3DropDown()
{
    dropDownName(suiDBComboBox3);
}

void TForm_GoodsFitInfo::suiButton2Click()
{
    close();
}

// Enter walks from trade name 1 to 2 to 3 and on to the remark. Returning true consumes the key,
// so the box does not handle it as well.
bool TForm_GoodsFitInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterKeyPress(event)) {
        const std::pair<QComboBox *, QWidget *> moves[] = {
            {suiDBComboBox1, DBComboBox9},
            {DBComboBox9, suiDBComboBox3},
            {suiDBComboBox3, suiDBEdit6},
        };
        for (const auto &[box, next] : moves) {
            if (watched == box || watched == box->lineEdit()) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Edits one customer's data, or takes in a new customer, and stores it through SaveCustomer.
 * buildUi creates the widgets and registers them with the focus chain and the edit state; FormShow
 * then shows a blank entry or the customer named by EditCustomerID, which must therefore be set
 * before the dialog is first shown. showEntry and typedEntry carry a CustomerEntry to the boxes
 * and back. BitBtn1 saves while an entry is being edited and otherwise starts a new one. Enter
 * walks through the fields by way of eventFilter, which checks class and member grade on the way.
 */
#include "customer/CustomerEdit.h"

#include "customer/CustomerLookups.h"
#include "customer/CustomerRecord.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DropDownComboBox.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace customeredit_detail {

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace customeredit_detail

TForm_customerEdit::TForm_customerEdit(QWidget *owner)
    : EntryDialog(owner)
{
    setWindowTitle(QStringLiteral("客户信息编辑"));
    buildUi();
}

// The order matters: the grid, the focus chain, the edit state and the connections all use widget
// pointers that the first part sets. A new field has to be added to the grid, to m_chain if Enter
// should stop there, to m_entry, and to both showEntry and typedEntry.
void TForm_customerEdit::buildUi()
{
    DBEdit1 = NewNamedLineEdit(QStringLiteral("DBEdit1"), this);
    DBEdit2 = NewNamedLineEdit(QStringLiteral("DBEdit2"), this);
    DBComboBox1 = new DropDownComboBox(QStringLiteral("DBComboBox1"), this);
    suiDBComboBox2 = new DropDownComboBox(QStringLiteral("suiDBComboBox2"), this);
    suiDBComboBox3 = new DropDownComboBox(QStringLiteral("suiDBComboBox3"), this);
    suiDBComboBox4 = new DropDownComboBox(QStringLiteral("suiDBComboBox4"), this);
    DBEdit3 = NewNamedLineEdit(QStringLiteral("DBEdit3"), this);
    DBEdit5 = NewNamedLineEdit(QStringLiteral("DBEdit5"), this);
    DBEdit8 = NewNamedLineEdit(QStringLiteral("DBEdit8"), this);
    suiDBEdit3 = NewNamedLineEdit(QStringLiteral("suiDBEdit3"), this);
    DBEdit6 = NewNamedLineEdit(QStringLiteral("DBEdit6"), this);
    DBEdit9 = NewNamedLineEdit(QStringLiteral("DBEdit9"), this);
    DBComboBox2 = new DropDownComboBox(QStringLiteral("DBComboBox2"), this);
    suiDBEdit2 = NewNamedLineEdit(QStringLiteral("suiDBEdit2"), this);
    suiDBEdit1 = NewNamedLineEdit(QStringLiteral("suiDBEdit1"), this);
    suiDBEdit4 = NewNamedLineEdit(QStringLiteral("suiDBEdit4"), this);
    FitToMoney(suiDBEdit4);
    suiDBComboBox7 = new DropDownComboBox(QStringLiteral("suiDBComboBox7"), this);
    // The four lists from here on are fixed in the code. Class, grade, province, city and area are
    // filled by lookups when needed, and the three user-defined boxes by FormShow.
    suiDBComboBox7->addItems({QStringLiteral("豁达，易沟通"), QStringLiteral("细心，易沟通"),
                              QStringLiteral("过于计较"), QStringLiteral("未知")});
    suiDBComboBox8 = new DropDownComboBox(QStringLiteral("suiDBComboBox8"), this);
    suiDBComboBox8->addItems(
        {QStringLiteral("强"), QStringLiteral("中"), QStringLiteral("弱"), QStringLiteral("未知")});
    suiDBComboBox9 = new DropDownComboBox(QStringLiteral("suiDBComboBox9"), this);
    suiDBComboBox9->addItems(
        {QStringLiteral("低"), QStringLiteral("中"), QStringLiteral("高"), QStringLiteral("未知")});
    suiDBComboBox10 = new DropDownComboBox(QStringLiteral("suiDBComboBox10"), this);
    suiDBComboBox10->addItems({QStringLiteral("好"), QStringLiteral("良"), QStringLiteral("一般"),
                               QStringLiteral("差"), QStringLiteral("未知")});
    suiDBEdit5 = NewNamedLineEdit(QStringLiteral("suiDBEdit5"), this);
    suiDBComboBox5 = new DropDownComboBox(QStringLiteral("suiDBComboBox5"), this);
    suiDBComboBox6 = new DropDownComboBox(QStringLiteral("suiDBComboBox6"), this);
    suiDBComboBox11 = new DropDownComboBox(QStringLiteral("suiDBComboBox11"), this);
    // These captions are placeholders that FormShow replaces with the defined ones.
    ReservedCaption1 = NewFieldCaption(QStringLiteral("自定义1："), this);
    ReservedCaption2 = NewFieldCaption(QStringLiteral("自定义2："), this);
    ReservedCaption3 = NewFieldCaption(QStringLiteral("自定义3："), this);
    ReservedCaption1->setObjectName(QStringLiteral("ReservedCaption1"));
    ReservedCaption2->setObjectName(QStringLiteral("ReservedCaption2"));
    ReservedCaption3->setObjectName(QStringLiteral("ReservedCaption3"));
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setFixedHeight(70);
    suiDBCheckBox2 = new QCheckBox(QStringLiteral("订单登记时提示备注信息"), this);
    suiDBCheckBox2->setObjectName(QStringLiteral("suiDBCheckBox2"));
    suiDBCheckBox1 = new QCheckBox(QStringLiteral("黑名单"), this);
    suiDBCheckBox1->setObjectName(QStringLiteral("suiDBCheckBox1"));
    BitBtn1 = new QPushButton(EntryEditState::saveCaption(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn4 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
    // Here Enter is meant to move between fields.
    for (QPushButton *button : {BitBtn1, BitBtn4})
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    int row = 0;
    // The grid has four columns: column 0 puts the caption in 0 and the field in 1, column 1 uses
    // 2 and 3. The lambda captures row by reference and does not advance it, so two calls share a
    // row until the ++row that follows. The caption is returned for callers that need to hide it.
    const auto pair = [&](int column, const QString &text, QWidget *field) {
        QLabel *label = NewFieldCaption(text, this);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
        return label;
    };
    auto *nickRow = new QHBoxLayout;
    nickRow->addWidget(DBEdit1);
    nickRow->addWidget(NewGreyNote(QStringLiteral("*唯一"), this));
    grid->addWidget(NewFieldCaption(QStringLiteral("网名："), this), row, 0);
    grid->addLayout(nickRow, row, 1);
    pair(1, QStringLiteral("姓名："), DBEdit2);
    ++row;
    pair(0, QStringLiteral("类别："), DBComboBox1);
    ++row;
    grid->addWidget(customeredit_detail::separator(this), row++, 0, 1, 4);
    pair(0, QStringLiteral("省/州："), suiDBComboBox2);
    pair(1, QStringLiteral("市/县："), suiDBComboBox3);
    ++row;
    pair(0, QStringLiteral("镇/区："), suiDBComboBox4);
    ++row;
    grid->addWidget(NewFieldCaption(QStringLiteral("地址："), this), row, 0);
    grid->addWidget(DBEdit3, row++, 1, 1, 3);
    pair(0, QStringLiteral("邮编："), DBEdit5);
    pair(1, QStringLiteral("电话："), DBEdit8);
    ++row;
    pair(0, QStringLiteral("手机："), suiDBEdit3);
    pair(1, QStringLiteral("Email："), DBEdit6);
    ++row;
    pair(0, QStringLiteral("QQ/MSN："), DBEdit9);
    ++row;
    grid->addWidget(customeredit_detail::separator(this), row++, 0, 1, 4);
    pair(0, QStringLiteral("会员等级："), DBComboBox2);
    pair(1, QStringLiteral("会员编号："), suiDBEdit2);
    ++row;
    pair(0, QStringLiteral("消费积分："), suiDBEdit1);
    pair(1, QStringLiteral("预存余额："), suiDBEdit4);
    ++row;
    // The credit limit is kept but not offered.
    QLabel *creditCaption = pair(0, QStringLiteral("欠款额度："), suiDBEdit5);
    QLabel *creditHint = NewGreyNote(QStringLiteral("*挂账最高额度"), this);
    grid->addWidget(creditHint, row++, 2, 1, 2);
    // The hidden box still takes part in loading and saving: showEntry fills it and typedEntry
    // reads it back. Without it, typedEntry would hand SaveCustomer an empty ArrearageValue. The
    // casts give the braced list one element type, which the loop needs.
    for (QWidget *hidden : {static_cast<QWidget *>(creditCaption),
                            static_cast<QWidget *>(suiDBEdit5), static_cast<QWidget *>(creditHint)})
        hidden->hide();
    grid->addWidget(customeredit_detail::separator(this), row++, 0, 1, 4);
    pair(0, QStringLiteral("风格："), suiDBComboBox7);
    pair(1, QStringLiteral("购买力："), suiDBComboBox8);
    ++row;
    pair(0, QStringLiteral("价格敏感："), suiDBComboBox9);
    pair(1, QStringLiteral("客户印象："), suiDBComboBox10);
    ++row;
    grid->addWidget(ReservedCaption1, row, 0);
    grid->addWidget(suiDBComboBox5, row, 1);
    grid->addWidget(ReservedCaption2, row, 2);
    grid->addWidget(suiDBComboBox6, row++, 3);
    grid->addWidget(ReservedCaption3, row, 0);
    grid->addWidget(suiDBComboBox11, row++, 1);
    grid->addWidget(customeredit_detail::separator(this), row++, 0, 1, 4);
    grid->addWidget(NewFieldCaption(QStringLiteral("备注："), this), row, 0,
                    Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(DBMemo1, row++, 1, 1, 3);
    auto *checks = new QHBoxLayout;
    checks->addWidget(suiDBCheckBox2);
    checks->addWidget(suiDBCheckBox1);
    checks->addStretch();
    grid->addLayout(checks, row++, 1, 1, 3);
    grid->setColumnMinimumWidth(1, 170);
    grid->setColumnMinimumWidth(3, 170);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, and it adjusts by itself when
    // FormShow sets longer or shorter captions.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order in which Enter visits the fields, ending at the save button. The hidden suiDBEdit5
    // is left out, because focus cannot go to a hidden box. DBMemo1 is left out too, so Enter
    // there still starts a new line.
    m_chain.setFields({DBEdit1,        DBEdit2,        DBComboBox1,     suiDBComboBox2,
                       suiDBComboBox3, suiDBComboBox4, DBEdit3,         DBEdit5,
                       DBEdit8,        suiDBEdit3,     DBEdit6,         DBEdit9,
                       DBComboBox2,    suiDBEdit2,     suiDBEdit1,      suiDBEdit4,
                       suiDBComboBox7, suiDBComboBox8, suiDBComboBox9,  suiDBComboBox10,
                       suiDBComboBox5, suiDBComboBox6, suiDBComboBox11, BitBtn1});
    // The button is a target of the chain but is not watched, as no field follows it.
    for (QWidget *field : m_chain.fields()) {
        if (field != BitBtn1)
            m_chain.watch(field);
    }

    m_entry.setButton(BitBtn1);
    // Unlike the chain, this list includes the hidden credit box, the remark and the two check
    // boxes, since they belong to the entry even though Enter does not stop at them.
    m_entry.setFields(
        {DBEdit1,        DBEdit2,         DBComboBox1,     suiDBComboBox2, suiDBComboBox3,
         suiDBComboBox4, DBEdit3,         DBEdit5,         DBEdit8,        suiDBEdit3,
         DBEdit6,        DBEdit9,         DBComboBox2,     suiDBEdit2,     suiDBComboBox7,
         suiDBComboBox8, suiDBComboBox9,  suiDBComboBox10, suiDBEdit5,     suiDBComboBox5,
         suiDBComboBox6, suiDBComboBox11, DBMemo1,         suiDBCheckBox2, suiDBCheckBox1});
    // Points and pre-deposit are displayed here but not typed. They remain stops in the Enter
    // chain, and typedEntry still reads them back.
    m_entry.setAlwaysReadOnlyFields({suiDBEdit1, suiDBEdit4});

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_customerEdit::suitempBitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_customerEdit::suitempBitBtn4Click);
    // The three address lists are filled just before they open, so city and area can follow what
    // is typed in the boxes before them. Class and grade are filled on focus instead, in
    // eventFilter.
    connect(suiDBComboBox2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_customerEdit::suiDBComboBox2DropDown));
    connect(suiDBComboBox3, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_customerEdit::suiDBComboBox3DropDown));
    connect(suiDBComboBox4, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_customerEdit::suiDBComboBox4DropDown));
}

// m_shown limits FormShow to the first show, so hiding the dialog and showing it again does not
// throw away typed text.
void TForm_customerEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_customerEdit::FormShow()
{
    const auto fields = LoadCustomerDefinedFields();
    // The two arrays run parallel to the defined fields. The third field belongs to
    // suiDBComboBox11, not to a box numbered 7, so keep the order when changing either array.
    QLabel *captions[] = {ReservedCaption1, ReservedCaption2, ReservedCaption3};
    DropDownComboBox *boxes[] = {suiDBComboBox5, suiDBComboBox6, suiDBComboBox11};
    for (int i = 0; i < 3; ++i) {
        captions[i]->setText(fields[i].caption);
        boxes[i]->replaceItems(fields[i].choices);
    }

    // Done before the customer is read, so a new customer is ready at the early return below, and
    // a failed read leaves blank boxes behind the message.
    m_entry.beginEditing();
    showBlankEntry();
    // An empty id means a new customer; there is nothing to read.
    if (EditCustomerID.isEmpty())
        return;
    const std::optional<LoadedCustomer> loaded = ReadCustomerForEdit(EditCustomerID);
    if (!loaded) {
        dialogs().message(QStringLiteral("无效的记录，当前客户可能被删除或者客户ID重复的记录"));
        // This runs inside showEvent, while the dialog is still being shown. Queuing the call lets
        // the show finish and closes the dialog from the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    showEntry(loaded->entry);
}

// Overwrites every entry widget, so nothing of the customer shown before remains. The combo boxes
// get their text through setEditText instead of by choosing an item, because the class, grade and
// address lists may still be empty at this point, and a stored value need not be in its list. Keep
// it in step with typedEntry: a field read there but not set here would be saved with whatever its
// box happened to hold.
void TForm_customerEdit::showEntry(const CustomerEntry &e)
{
    DBEdit1->setText(e.customerID);
    DBEdit2->setText(e.Name);
    DBComboBox1->setEditText(e.Class);
    suiDBComboBox2->setEditText(e.province);
    suiDBComboBox3->setEditText(e.City);
    suiDBComboBox4->setEditText(e.Area);
    DBEdit3->setText(e.Adr);
    DBEdit5->setText(e.Zip);
    DBEdit8->setText(e.Tel);
    suiDBEdit3->setText(e.cellphone);
    DBEdit6->setText(e.eMail);
    DBEdit9->setText(e.QQ);
    DBComboBox2->setEditText(e.memberGrade);
    suiDBEdit2->setText(e.memberID);
    suiDBEdit1->setText(e.score);
    suiDBEdit4->setText(e.preDeposit);
    suiDBComboBox7->setEditText(e.style);
    suiDBComboBox8->setEditText(e.purchasing_power);
    suiDBComboBox9->setEditText(e.price_sensitive);
    suiDBComboBox10->setEditText(e.feelings);
    suiDBEdit5->setText(e.ArrearageValue);
    suiDBComboBox5->setEditText(e.Reserved1);
    suiDBComboBox6->setEditText(e.Reserved2);
    suiDBComboBox11->setEditText(e.Reserved3);
    DBMemo1->setPlainText(e.Remark);
    suiDBCheckBox2->setChecked(e.HintRemark);
    suiDBCheckBox1->setChecked(e.blacklist);
}

// Goes through showEntry so that the boxes are reset in one place. Points and pre-deposit start at
// "0"; the other fields take the defaults of CustomerEntry.
void TForm_customerEdit::showBlankEntry()
{
    CustomerEntry blank;
    blank.score = QStringLiteral("0");
    blank.preDeposit = QStringLiteral("0");
    showEntry(blank);
}

// Takes the text exactly as it stands, without trimming or checking. Problems with the nickname
// are reported by SaveCustomer through its status.
CustomerEntry TForm_customerEdit::typedEntry() const
{
    CustomerEntry e;
    e.customerID = DBEdit1->text();
    e.Name = DBEdit2->text();
    e.Class = DBComboBox1->currentText();
    e.province = suiDBComboBox2->currentText();
    e.City = suiDBComboBox3->currentText();
    e.Area = suiDBComboBox4->currentText();
    e.Adr = DBEdit3->text();
    e.Zip = DBEdit5->text();
    e.Tel = DBEdit8->text();
    e.cellphone = suiDBEdit3->text();
    e.eMail = DBEdit6->text();
    e.QQ = DBEdit9->text();
    e.memberGrade = DBComboBox2->currentText();
    e.memberID = suiDBEdit2->text();
    e.score = suiDBEdit1->text();
    e.preDeposit = suiDBEdit4->text();
    e.style = suiDBComboBox7->currentText();
    e.purchasing_power = suiDBComboBox8->currentText();
    e.price_sensitive = suiDBComboBox9->currentText();
    e.feelings = suiDBComboBox10->currentText();
    e.ArrearageValue = suiDBEdit5->text();
    e.Reserved1 = suiDBComboBox5->currentText();
    e.Reserved2 = suiDBComboBox6->currentText();
    e.Reserved3 = suiDBComboBox11->currentText();
    e.Remark = DBMemo1->toPlainText();
    e.HintRemark = suiDBCheckBox2->isChecked();
    e.blacklist = suiDBCheckBox1->isChecked();
    return e;
}

// One button has two roles, decided by the edit state and not by its caption.
void TForm_customerEdit::suitempBitBtn1Click()
{
    if (m_entry.isEditing())
        save();
    else
        startNew();
}

// The typed nickname and the one the customer was opened under are passed separately, because the
// nickname itself can be edited. With "anna" opened and "anna2" typed, the entry carries "anna2"
// while EditCustomerID is still "anna", which tells SaveCustomer which customer is meant.
void TForm_customerEdit::save()
{
    const CustomerSaveResult result = SaveCustomer(typedEntry(), EditCustomerID, EditRecID);
    // Each refusal returns before markSaved, so the entry stays in editing with the typed text
    // kept. For an empty or duplicate nickname the focus goes back to its box; a missing row is
    // not tied to a field, so the focus is left alone.
    switch (result.status) {
    case CustomerSaveResult::Status::EmptyNickname:
        dialogs().message(QStringLiteral("网名不能为空！"));
        DBEdit1->setFocus();
        return;
    case CustomerSaveResult::Status::DuplicateNickname:
        dialogs().message(QStringLiteral("网名重复！"));
        DBEdit1->setFocus();
        return;
    case CustomerSaveResult::Status::MissingRow:
        dialogs().message(QStringLiteral("无效的记录，当前客户可能被删除或者客户ID重复的记录"));
        return;
    case CustomerSaveResult::Status::Saved:
        break;
    }
    m_entry.markSaved();
}

// Both ids must be cleared, or the next save would be directed at the customer edited before. The
// captions and choices set by FormShow are kept.
void TForm_customerEdit::startNew()
{
    EditCustomerID.clear();
    EditRecID.clear();
    m_entry.beginEditing();
    DBEdit1->setFocus();
    showBlankEntry();
}

void TForm_customerEdit::SetEditorReadOnly(bool readOnly)
{
    m_entry.setFieldsReadOnly(readOnly);
}

void TForm_customerEdit::suitempBitBtn4Click()
{
    close();
}

// The list is loaded on the first focus and then reused, so a class added later does not show up
// in it. If no classes were found the count stays 0 and the next focus asks again.
void TForm_customerEdit::DBComboBox1Enter()
{
    if (DBComboBox1->count() == 0)
        DBComboBox1->replaceItems(CustomerClassNames());
}

// Runs when Enter is pressed in the class box. An empty class is accepted; an unknown one gives a
// message and the focus stays put. The check asks CustomerClassExists and not the list, which may
// be older than the stored classes.
void TForm_customerEdit::DBComboBox1KeyPress()
{
    const QString text = DBComboBox1->currentText();
    if (!text.isEmpty() && !CustomerClassExists(text)) {
        dialogs().message(QStringLiteral("不存在此客户类别"));
        return;
    }
    // Names the next stop directly instead of asking m_chain, so a change to the chain's order has
    // to be repeated here.
    suiDBComboBox2->setFocus();
}

void TForm_customerEdit::DBComboBox2Enter()
{
    if (DBComboBox2->count() == 0)
        DBComboBox2->replaceItems(MemberGradeNames());
}

// The same check for the member grade: empty passes, unknown keeps the focus here, and a valid one
// moves on to the member number, the next stop in the chain.
void TForm_customerEdit::DBComboBox2KeyPress()
{
    const QString text = DBComboBox2->currentText();
    if (!text.isEmpty() && !MemberGradeExists(text)) {
        dialogs().message(QStringLiteral("不存在此会员等级"));
        DBComboBox2->setFocus();
        return;
    }
    suiDBEdit2->setFocus();
}

// Provinces depend on no other box, so one load is enough.
void TForm_customerEdit::suiDBComboBox2DropDown()
{
    if (suiDBComboBox2->count() == 0)
        suiDBComboBox2->replaceItems(ProvinceNames());
}

// Reloaded at each opening, because the cities depend on the province text at that moment; a
// cached list could belong to another province.
void TForm_customerEdit::suiDBComboBox3DropDown()
{
    suiDBComboBox3->replaceItems(CityNames(suiDBComboBox2->currentText()));
}

// Depends on both province and city, so it is likewise reloaded each time.
void TForm_customerEdit::suiDBComboBox4DropDown()
{
    suiDBComboBox4->replaceItems(
        AreaNames(suiDBComboBox2->currentText(), suiDBComboBox3->currentText()));
}

// Handles two events of the watched fields: focus arriving, which fills the class and grade lists,
// and Enter, which moves on. For example, Enter in DBEdit2 moves the focus to DBComboBox1, whose
// FocusIn then loads the class names. Objects that do not belong to a chain field go to the base
// class.
bool TForm_customerEdit::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *field = m_chain.fieldOf(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (field == DBComboBox1)
            Guarded(this, &TForm_customerEdit::DBComboBox1Enter)();
        else if (field == DBComboBox2)
            Guarded(this, &TForm_customerEdit::DBComboBox2Enter)();
        // Focus events are only observed; they are passed on so the field still takes the focus
        // normally.
        return QDialog::eventFilter(watched, event);
    }
    if (!IsEnterKeyPress(event))
        return QDialog::eventFilter(watched, event);
    if (field == DBComboBox1)
        Guarded(this, &TForm_customerEdit::DBComboBox1KeyPress)();
    else if (field == DBComboBox2)
        Guarded(this, &TForm_customerEdit::DBComboBox2KeyPress)();
    else
        m_chain.moveFocusAfter(field);
    // Enter is consumed even when a check refused the value, so it reaches neither the field nor
    // the dialog.
    return true;
}

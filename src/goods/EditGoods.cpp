/*
 * Edits one goods record in a dialog that can also copy a record or start a blank one. FormShow
 * picks the mode from the members the opener set before showing, and showEntry and typedEntry
 * carry the record between the boxes and a GoodsEntry. The event filter drives the typing: Enter
 * walks the field chain, entering some fields fills in a proposal or a choice list, and leaving
 * certain number boxes checks them. Saving hands the typed entry to SaveGoods, after which the
 * same button starts a new record.
 */
#include "goods/EditGoods.h"

#include "goods/CreateMultiSpec.h"
#include "goods/GoodsComboBox.h"
#include "goods/GoodsNumbering.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace editgoods_detail {

QToolButton *pickerButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    // Without focus of its own, a click on the button does not take the focus from the box being
    // edited, and Tab passes it by.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A box followed by a button or a note on one line.
QHBoxLayout *boxWith(QWidget *box, QWidget *after)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // The stretch goes to the box, so the button or note keeps its natural width.
    row->addWidget(box, 1);
    row->addWidget(after);
    return row;
}

} // namespace editgoods_detail

TForm_EditGoods::TForm_EditGoods(QWidget *owner, EditGoodsProfile profile)
    : EntryDialog(owner)
    , m_profile(profile)
{
    setWindowTitle(QStringLiteral("编辑货品信息"));
    buildUi();
}

void TForm_EditGoods::buildUi()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("基础信息"));

    ComboBox1 = new GoodsComboBox(QStringLiteral("ComboBox1"), page);
    SpeedButton7 = editgoods_detail::pickerButton(QStringLiteral("SpeedButton7"), page);
    Edit1 = NewNamedLineEdit(QStringLiteral("Edit1"), page);
    ComboBox2 = new GoodsComboBox(QStringLiteral("ComboBox2"), page);
    ComboBox2->addItems({QStringLiteral("停产"), QStringLiteral("缺货"), QStringLiteral("正常"),
                         QStringLiteral("特价"), QStringLiteral("新品"), QStringLiteral("促销"),
                         QStringLiteral("赠品"), QStringLiteral("待下架"),
                         QStringLiteral("已下架")});
    // Adding items to an empty combo box selects the first one, so a new record would start as 停产
    // without this.
    ComboBox2->setEditText(QString());
    Edit2 = NewNamedLineEdit(QStringLiteral("Edit2"), page);
    ComboBox3 = new GoodsComboBox(QStringLiteral("ComboBox3"), page);
    SpeedButton3 = editgoods_detail::pickerButton(QStringLiteral("SpeedButton3"), page);
    ComboBox4 = new GoodsComboBox(QStringLiteral("ComboBox4"), page);
    Edit3 = NewNamedLineEdit(QStringLiteral("Edit3"), page);
    Edit4 = NewNamedLineEdit(QStringLiteral("Edit4"), page);
    Edit5 = NewNamedLineEdit(QStringLiteral("Edit5"), page);
    Edit6 = NewNamedLineEdit(QStringLiteral("Edit6"), page);
    Edit7 = NewNamedLineEdit(QStringLiteral("Edit7"), page);
    Edit8 = NewNamedLineEdit(QStringLiteral("Edit8"), page);
    Edit9 = NewNamedLineEdit(QStringLiteral("Edit9"), page);
    Edit10 = NewNamedLineEdit(QStringLiteral("Edit10"), page);
    Edit11 = NewNamedLineEdit(QStringLiteral("Edit11"), page);
    Edit12 = NewNamedLineEdit(QStringLiteral("Edit12"), page);
    Edit13 = NewNamedLineEdit(QStringLiteral("Edit13"), page);
    Edit14 = NewNamedLineEdit(QStringLiteral("Edit14"), page);
    ComboBox5 = new GoodsComboBox(QStringLiteral("ComboBox5"), page);
    SpeedButton12 = editgoods_detail::pickerButton(QStringLiteral("SpeedButton12"), page);
    ComboBox6 = new GoodsComboBox(QStringLiteral("ComboBox6"), page);
    Edit15 = NewNamedLineEdit(QStringLiteral("Edit15"), page);
    Edit16 = NewNamedLineEdit(QStringLiteral("Edit16"), page);
    ComboBox7 = new GoodsComboBox(QStringLiteral("ComboBox7"), page);
    ComboBox8 = new GoodsComboBox(QStringLiteral("ComboBox8"), page);
    Edit17 = NewNamedLineEdit(QStringLiteral("Edit17"), page);
    // The prices, the cost and the commission.
    for (QLineEdit *money : {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit13})
        FitToMoney(money);
    ComboBox9 = new GoodsComboBox(QStringLiteral("ComboBox9"), page);
    ComboBox10 = new GoodsComboBox(QStringLiteral("ComboBox10"), page);
    ComboBox11 = new GoodsComboBox(QStringLiteral("ComboBox11"), page);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = new QPlainTextEdit(page);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    for (QPlainTextEdit *memo : {Memo1, Memo2}) {
        // Tab would otherwise type a tab character, and the memos are outside the Enter chain, so
        // the keyboard needs this way out.
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(54);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("代销"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label21 = new QLabel(QStringLiteral("*"), page);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label33 = NewFieldCaption(QStringLiteral("自定价1："), page);
    Label34 = NewFieldCaption(QStringLiteral("自定价2："), page);
    Label35 = NewFieldCaption(QStringLiteral("自定价3："), page);
    Label33->setObjectName(QStringLiteral("Label33"));
    Label34->setObjectName(QStringLiteral("Label34"));
    Label35->setObjectName(QStringLiteral("Label35"));
    Button3 = new QPushButton(EntryEditState::saveCaption(), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("取消[&C]"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    // The event filter handles Enter; an auto-default button would let the dialog click it for an
    // Enter pressed elsewhere.
    for (QPushButton *button : {Button3, Button4})
        button->setAutoDefault(false);

    // Three columns of caption and box, in the order the Enter key walks them.
    auto *grid = new QGridLayout(page);
    int row = 0;
    int column = 0;
    // Advances the cell shared by the helpers below. Each logical column takes two grid columns,
    // so columns 0, 1 and 2 put captions at 0, 2 and 4 and boxes at 1, 3 and 5; after the third,
    // the next row begins.
    const auto next = [&] {
        if (++column == 3) {
            column = 0;
            ++row;
        }
    };
    const auto add = [&](QWidget *label, QWidget *box) {
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        next();
    };
    const auto addRow = [&](QWidget *label, QLayout *box) {
        grid->addWidget(label, row, column * 2);
        grid->addLayout(box, row, column * 2 + 1);
        next();
    };
    // Ends a partly filled row and does nothing at the start of one, so it cannot leave a blank
    // row.
    const auto newLine = [&] {
        if (column != 0) {
            column = 0;
            ++row;
        }
    };
    addRow(NewFieldCaption(QStringLiteral("类别："), page),
           editgoods_detail::boxWith(ComboBox1, SpeedButton7));
    add(NewFieldCaption(QStringLiteral("编号："), page), Edit1);
    add(NewFieldCaption(QStringLiteral("状态："), page), ComboBox2);
    // The three cells before this filled row 0, so the position is already at the start of row 1.
    // The name box spans the five grid columns after its caption, and row++ moves on by hand
    // because next is not called.
    grid->addWidget(NewFieldCaption(QStringLiteral("名称："), page), row, 0);
    grid->addWidget(Edit2, row++, 1, 1, 5);
    addRow(NewFieldCaption(QStringLiteral("规格："), page),
           editgoods_detail::boxWith(ComboBox3, SpeedButton3));
    add(NewFieldCaption(QStringLiteral("单位："), page), ComboBox4);
    // 规格 and 单位 fill two of the three cells in row 2; this makes the prices start in row 3 instead
    // of the free cell.
    newLine();
    add(NewFieldCaption(QStringLiteral("进货价："), page), Edit3);
    add(NewFieldCaption(QStringLiteral("零售价："), page), Edit4);
    add(NewFieldCaption(QStringLiteral("批发价："), page), Edit5);
    add(NewFieldCaption(QStringLiteral("会员价："), page), Edit6);
    add(Label33, Edit7);
    add(Label34, Edit8);
    add(Label35, Edit9);
    add(NewFieldCaption(QStringLiteral("成本价："), page), Edit10);
    addRow(NewFieldCaption(QStringLiteral("期初库存："), page),
           editgoods_detail::boxWith(Edit11, NewGreyNote(QStringLiteral("*盘点后生效"), page)));
    add(NewFieldCaption(QStringLiteral("积分："), page), Edit12);
    addRow(NewFieldCaption(QStringLiteral("提成："), page),
           editgoods_detail::boxWith(Edit13, new QLabel(QStringLiteral("元"), page)));
    add(NewFieldCaption(QStringLiteral("警戒库存："), page), Edit14);
    addRow(NewFieldCaption(QStringLiteral("货位："), page),
           editgoods_detail::boxWith(ComboBox5, SpeedButton12));
    add(NewFieldCaption(QStringLiteral("产地："), page), ComboBox6);
    addRow(NewFieldCaption(QStringLiteral("重量："), page),
           editgoods_detail::boxWith(Edit15, new QLabel(QStringLiteral("克"), page)));
    add(NewFieldCaption(QStringLiteral("条码："), page), Edit16);
    add(NewFieldCaption(QStringLiteral("保质期："), page), ComboBox7);
    add(NewFieldCaption(QStringLiteral("供应商："), page), ComboBox8);
    add(NewFieldCaption(QStringLiteral("供货商货号："), page), Edit17);
    // 供货商货号 stands alone in its row, and the full-width rows below write to fixed columns, so they
    // need a fresh row.
    newLine();
    const QString tradeCaptions[] = {QStringLiteral("交易名1："), QStringLiteral("交易名2："),
                                     QStringLiteral("交易名3：")};
    GoodsComboBox *tradeBoxes[] = {ComboBox9, ComboBox10, ComboBox11};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(NewFieldCaption(tradeCaptions[i], page), row, 0);
        grid->addWidget(tradeBoxes[i], row++, 1, 1, 5);
    }
    grid->addWidget(NewGreyNote(QStringLiteral("*用来建单匹配货品。"), page), row++, 1, 1, 5);
    grid->addWidget(NewFieldCaption(QStringLiteral("描述："), page), row, 0,
                    Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Memo1, row++, 1, 1, 5);
    grid->addWidget(NewFieldCaption(QStringLiteral("备注："), page), row, 0,
                    Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Memo2, row++, 1, 1, 5);
    grid->addWidget(CheckBox1, row, 1);
    // Takes grid columns 2 to 5, beside the tick box in column 1; loadRow puts the stock line
    // here.
    grid->addWidget(Label21, row++, 2, 1, 4);
    for (int c : {1, 3, 5})
        grid->setColumnMinimumWidth(c, 130);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order the Enter key follows. The memos and the tick box are left out, so Enter in a memo
    // still starts a new line.
    m_chain.setFields({ComboBox1, Edit1,     ComboBox2, Edit2,  ComboBox3, ComboBox4,  Edit3,
                       Edit4,     Edit5,     Edit6,     Edit7,  Edit8,     Edit9,      Edit10,
                       Edit11,    Edit12,    Edit13,    Edit14, ComboBox5, ComboBox6,  Edit15,
                       Edit16,    ComboBox7, ComboBox8, Edit17, ComboBox9, ComboBox10, ComboBox11});
    // Must stay the last element: Enter in ComboBox11 then leads to the save button, and the field
    // list for m_entry below is cut on that assumption.
    m_chain.append(Button3);
    const QList<QWidget *> &chain = m_chain.fields();
    for (QWidget *field : chain)
        m_chain.watch(field);
    // Each call places the second widget after the first, so the pairs have to be set from the
    // front of the chain to its end.
    setTabOrder(chain.constFirst(), chain.at(1));
    for (int i = 1; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));

    // Also decides which boxes are checked on leaving: the event filter runs CheckNumberBox only
    // for the keys of this map. A box added here needs its own message.
    m_numberMessages = {{Edit3, QStringLiteral("进货价必须为数字！")},
                        {Edit11, QStringLiteral("数量必须为数字！")},
                        {Edit12, QStringLiteral("积分必须为数字！")},
                        {Edit13, QStringLiteral("提成必须为数字！")},
                        {Edit15, QStringLiteral("重量必须为数字！")}};

    m_entry.setButton(Button3);
    // The chain without its last element, Button3, which is handed over separately as the button.
    // The memos and the tick box are added because the chain does not hold them.
    QList<QWidget *> fields(chain.begin(), chain.end() - 1);
    fields << Memo1 << Memo2 << CheckBox1;
    m_entry.setFields(fields);
    m_entry.setEditingOnlyWidgets({SpeedButton7, SpeedButton3, SpeedButton12});

    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm_EditGoods::Button3Click));
    connect(Button4, &QPushButton::clicked, this, &TForm_EditGoods::Button4Click);
    connect(SpeedButton7, &QToolButton::clicked, this,
            Guarded(this, &TForm_EditGoods::SpeedButton7Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_EditGoods::SpeedButton3Click));
    connect(SpeedButton12, &QToolButton::clicked, this,
            Guarded(this, &TForm_EditGoods::SpeedButton12Click));
    // These three lists are read when first opened, not when the dialog is built.
    connect(ComboBox3, &GoodsComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_EditGoods::ComboBox3DropDown));
    connect(ComboBox4, &GoodsComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_EditGoods::ComboBox4DropDown));
    connect(ComboBox5, &GoodsComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_EditGoods::ComboBox5DropDown));
}

void TForm_EditGoods::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Running FormShow on a later show would load the record again over what the user has typed.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_EditGoods::FormShow()
{
    m_entry.beginEditing();
    ComboBox1->replaceItems(LoadRecentValues(RecentClassType, 10));
    ComboBox6->replaceItems(LoadRecentValues(RecentOriginType, 10));
    ComboBox7->replaceItems(LoadRecentValues(RecentKeepTimeType, 10));

    // Right-aligned captions keep their right edge where the design caption had it.
    const auto names = GoodsCustomPriceNames();
    QLabel *labels[] = {Label33, Label34, Label35};
    // A name that is not set leaves the caption from buildUi, such as 自定价1：. A set name replaces
    // it and gets the same full-width colon.
    for (int i = 0; i < 3; ++i) {
        if (names[i])
            labels[i]->setText(*names[i] + QStringLiteral("："));
    }

    // EditGoodsNO selects the edit mode and wins over CopyRecID, but the row itself is found by
    // EditRecID, so an opener has to set both. PresetClass is used only when neither mode applies.
    // A failed load returns early because the dialog is about to close.
    if (!EditGoodsNO.isEmpty()) {
        if (!loadRow(EditRecID, false))
            return;
    } else if (!CopyRecID.isEmpty()) {
        if (!loadRow(CopyRecID, true))
            return;
    } else {
        ComboBox1->setEditText(PresetClass);
    }
    ComboBox1->setFocus();
}

// Reads a row into the boxes and returns false when it no longer exists. For a copy, the stock
// line is not shown, as it belongs to the source record.
bool TForm_EditGoods::loadRow(const QString &recId, bool copy)
{
    const std::optional<LoadedGoods> loaded = ReadGoodsForEdit(recId);
    if (!loaded) {
        dialogs().message(QStringLiteral("无效的记录，当前货品可能被删除"));
        // Queued because this runs while the dialog is still being shown; the rejection takes
        // place once control is back in the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
    showEntry(loaded->entry);
    // An emptied number lets Edit1Enter propose a new one for the copy, since it fills only an
    // empty box.
    if (copy)
        Edit1->clear();
    else
        Label21->setText(GoodsStockLine(loaded->Stock, loaded->OrderCount));
    return true;
}

// The counterpart of typedEntry. The two must cover the same fields: one filled here but not read
// back there would reach SaveGoods without its loaded value.
void TForm_EditGoods::showEntry(const GoodsEntry &e)
{
    ComboBox1->setEditText(e.Class);
    Edit1->setText(e.GoodsNO);
    ComboBox2->setEditText(e.Status);
    Edit2->setText(e.Name);
    ComboBox3->setEditText(e.Spec);
    ComboBox4->setEditText(e.Unit);
    Edit3->setText(e.Price_cost);
    Edit4->setText(e.Price_detail);
    Edit5->setText(e.Price_wholesale);
    Edit6->setText(e.Price_member);
    Edit7->setText(e.price1);
    Edit8->setText(e.price2);
    Edit9->setText(e.price3);
    Edit10->setText(e.Price_aver);
    // The boxes do not follow the numbering here: StockCheck belongs to Edit11 and Stocks_warning
    // to Edit14, after the score and commission boxes.
    Edit11->setText(e.StockCheck);
    Edit14->setText(e.Stocks_warning);
    Edit12->setText(e.nScore);
    Edit13->setText(e.nDedute);
    ComboBox5->setEditText(e.Stock_Place);
    ComboBox6->setEditText(e.producingArea);
    Edit15->setText(e.weight);
    Edit16->setText(e.barCode);
    ComboBox7->setEditText(e.KeepTime);
    ComboBox8->setEditText(e.Provider);
    Edit17->setText(e.ProviderGoodsNO);
    ComboBox9->setEditText(e.Trade_name);
    ComboBox10->setEditText(e.Trade_name2);
    ComboBox11->setEditText(e.Trade_name3);
    Memo1->setPlainText(e.Description);
    Memo2->setPlainText(e.Remark);
    CheckBox1->setChecked(e.bOutSnd);
}

// Collects the boxes as plain text, neither trimmed nor converted, so SaveGoods receives numbers
// exactly as typed.
GoodsEntry TForm_EditGoods::typedEntry() const
{
    GoodsEntry e;
    e.Class = ComboBox1->currentText();
    e.GoodsNO = Edit1->text();
    e.Status = ComboBox2->currentText();
    e.Name = Edit2->text();
    e.Spec = ComboBox3->currentText();
    e.Unit = ComboBox4->currentText();
    e.Price_cost = Edit3->text();
    e.Price_detail = Edit4->text();
    e.Price_wholesale = Edit5->text();
    e.Price_member = Edit6->text();
    e.price1 = Edit7->text();
    e.price2 = Edit8->text();
    e.price3 = Edit9->text();
    e.Price_aver = Edit10->text();
    e.StockCheck = Edit11->text();
    e.Stocks_warning = Edit14->text();
    e.nScore = Edit12->text();
    e.nDedute = Edit13->text();
    e.Stock_Place = ComboBox5->currentText();
    e.producingArea = ComboBox6->currentText();
    e.weight = Edit15->text();
    e.barCode = Edit16->text();
    e.KeepTime = ComboBox7->currentText();
    e.Provider = ComboBox8->currentText();
    e.ProviderGoodsNO = Edit17->text();
    e.Trade_name = ComboBox9->currentText();
    e.Trade_name2 = ComboBox10->currentText();
    e.Trade_name3 = ComboBox11->currentText();
    e.Description = Memo1->toPlainText();
    e.Remark = Memo2->toPlainText();
    e.bOutSnd = CheckBox1->isChecked();
    return e;
}

// One button has two roles: it saves while the entry is being edited and begins the next record
// otherwise.
void TForm_EditGoods::Button3Click()
{
    if (m_entry.isEditing())
        save();
    else
        startNew();
}

void TForm_EditGoods::save()
{
    // The number and record id the dialog was opened with go along with the typed entry, so a
    // changed number in Edit1 does not replace the old one.
    const GoodsSaveResult result =
        SaveGoods(typedEntry(), EditGoodsNO, EditRecID, m_profile.pinyinCode);
    // A refused save keeps the dialog open with its texts and skips markSaved, so the user can
    // correct the box and press the button again.
    if (!result.saved()) {
        dialogs().message(result.message);
        if (QWidget *box = boxOfColumn(result.column))
            box->setFocus();
        return;
    }
    m_entry.markSaved();
}

void TForm_EditGoods::startNew()
{
    EditGoodsNO.clear();
    m_entry.beginEditing();
    // A default-constructed entry overwrites the texts of the record just saved. PresetClass is
    // not applied again here.
    showEntry(GoodsEntry());
    Label21->clear();
    PageControl1->setCurrentIndex(0);
    ComboBox1->setFocus();
}

// Translates the column named by a failed save into its box. A name not in the table gives null,
// and save then leaves the focus alone.
QWidget *TForm_EditGoods::boxOfColumn(const QString &column) const
{
    const QHash<QString, QWidget *> boxes{
        {QStringLiteral("GoodsNO"), Edit1},         {QStringLiteral("barCode"), Edit16},
        {QStringLiteral("Price_cost"), Edit3},      {QStringLiteral("Price_detail"), Edit4},
        {QStringLiteral("Price_wholesale"), Edit5}, {QStringLiteral("Price_member"), Edit6},
        {QStringLiteral("price1"), Edit7},          {QStringLiteral("price2"), Edit8},
        {QStringLiteral("price3"), Edit9},          {QStringLiteral("Price_aver"), Edit10},
        {QStringLiteral("Stocks_warning"), Edit14}, {QStringLiteral("nScore"), Edit12},
        {QStringLiteral("nDedute"), Edit13},        {QStringLiteral("weight"), Edit15},
    };
    return boxes.value(column);
}

void TForm_EditGoods::Button4Click()
{
    close();
}

void TForm_EditGoods::SpeedButton7Click()
{
    TForm_selGoodsClass picker(this, m_profile.classPicker);
    picker.exec();
    // An empty path means nothing was picked, and the class already typed stays.
    if (!picker.SelClassPath.isEmpty())
        ComboBox1->setEditText(picker.SelClassPath);
}

void TForm_EditGoods::SpeedButton3Click()
{
    TForm_CreateMultiSpec dialog(this);
    dialog.exec();
    // The count is tested first because constFirst needs a non-empty list. This editor holds one
    // record, so only the first combination is used: red and blue with S and M put redS in the
    // box.
    if (dialog.CombinationCount > 0)
        ComboBox3->setEditText(Text::trim(dialog.Combinations.constFirst()));
}

void TForm_EditGoods::SpeedButton12Click()
{
    TForm_baseInfo picker(this, m_profile.placePicker);
    // The mode and the table have to be set before exec, which returns only when the picker is
    // closed.
    picker.PickMode = 1;
    picker.ListTable = QStringLiteral("zt_place");
    picker.exec();
    if (!picker.PickedValue.isEmpty())
        ComboBox5->setEditText(picker.PickedValue);
}

// Proposes a number from the class typed so far, which is why the class box comes before this one
// in the chain. A number already present is kept.
void TForm_EditGoods::Edit1Enter()
{
    if (Edit1->text().isEmpty())
        Edit1->setText(ProposeGoodsNO(ComboBox1->currentText()));
}

// Offers the purchase price as the cost: with 12.5 in Edit3 and Edit10 empty, entering Edit10 puts
// 12.5 there. A cost already typed is not touched.
void TForm_EditGoods::Edit10Enter()
{
    if (Edit10->text().isEmpty() && !Edit3->text().isEmpty())
        Edit10->setText(Edit3->text());
}

void TForm_EditGoods::ComboBox3DropDown()
{
    // An already filled list is not read again; one that came back empty is tried again at the
    // next opening.
    if (ComboBox3->count() == 0)
        ComboBox3->replaceItems(GoodsChoices(GoodsChoiceList::Spec));
}

void TForm_EditGoods::ComboBox4DropDown()
{
    if (ComboBox4->count() == 0)
        ComboBox4->replaceItems(GoodsChoices(GoodsChoiceList::Unit));
}

void TForm_EditGoods::ComboBox5DropDown()
{
    if (ComboBox5->count() == 0)
        ComboBox5->replaceItems(GoodsChoices(GoodsChoiceList::Place));
}

// Unlike the three lists above, this one is filled when the focus enters the box, before it is
// opened.
void TForm_EditGoods::ComboBox8Enter()
{
    if (ComboBox8->count() == 0)
        ComboBox8->replaceItems(GoodsChoices(GoodsChoiceList::Provider));
}

// Offers the current goods name as the single choice. The list is replaced at each entry because
// the name may have changed since the last one.
void TForm_EditGoods::TradeNameEnter(GoodsComboBox *box)
{
    box->replaceItems({Edit2->text()});
}

// Accepts an empty box, since these numbers are optional at this point; other text is judged by
// the profile's number rule. A bad text stays in the box for correction.
bool TForm_EditGoods::CheckNumberBox(QLineEdit *box)
{
    const QString text = box->text();
    if (text.isEmpty() || IsNumericText(text, m_profile.numberRule))
        return true;
    dialogs().message(m_numberMessages.value(box));
    // Later, so that the focus change under way finishes first.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
    return false;
}

// Runs the preparation a field needs before typing. The number proposal and the provider list go
// through Guarded, while the other two only copy text between boxes.
void TForm_EditGoods::fieldEntered(QWidget *field)
{
    if (field == Edit1)
        Guarded(this, &TForm_EditGoods::Edit1Enter)();
    else if (field == Edit10)
        Edit10Enter();
    else if (field == ComboBox8)
        Guarded(this, &TForm_EditGoods::ComboBox8Enter)();
    else if (field == ComboBox9 || field == ComboBox10 || field == ComboBox11)
        TradeNameEnter(static_cast<GoodsComboBox *>(field));
}

// Sees the events of the chain's widgets. Focus events are acted on but still passed on, as the
// boxes need them for their own cursor and selection; only Enter is consumed.
bool TForm_EditGoods::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *field = m_chain.fieldOf(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus gains that are not moves within the window do not count as entering, so they
        // trigger no proposal or list.
        if (IsFocusMoveInWindow(event))
            fieldEntered(field);
        break;
    case QEvent::FocusOut:
        // The cast gives null for combo boxes and the button, so only line edits with a message
        // are checked, and only when the field is really left.
        if (auto *box = qobject_cast<QLineEdit *>(field);
            box && m_numberMessages.contains(box) && IsFieldLeft(event))
            CheckNumberBox(box);
        break;
    default:
        if (!IsEnterKeyPress(event))
            break;
        // The button is not auto-default, so it would not react to Enter by itself. Elsewhere
        // Enter moves to the next field.
        if (field == Button3)
            Button3->click();
        else
            m_chain.moveFocusAfter(field);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Opens the editor modally for the given number; an empty number starts a new record. When the
// lookup finds nothing, EditRecID stays empty while EditGoodsNO is set, so FormShow still takes
// the edit path.
void RunGoodsEditor(QWidget *owner, const QString &goodsNo)
{
    TForm_EditGoods editor(owner);
    editor.EditGoodsNO = goodsNo;
    if (!goodsNo.isEmpty()) {
        const std::optional<qint64> recId = FindGoodsRecID(goodsNo);
        if (recId)
            editor.EditRecID = QString::number(*recId);
    }
    editor.exec();
}

// Registers RunGoodsEditor with Openers, so callers can open the editor through it without knowing
// the dialog class. This has to run before the first such call.
void InstallGoodsEditorOpener()
{
    Openers::goodsEditor().install(&RunGoodsEditor);
}

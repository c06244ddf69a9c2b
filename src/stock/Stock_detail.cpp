/*
 * Shows the stock details of one goods and saves the four that can be edited: place, status,
 * description and remark. FormShow fills the boxes for GoodsNumber, which therefore has to be set
 * before the first show. Modified links the parts: user edits set it, loading and a successful
 * save clear it, and both buttons consult it. SaveGoodsStockDetail does the writing, and its
 * outcome supplies the message and decides whether the dialog closes.
 */
#include "stock/Stock_detail.h"

#include "catalogue/BaseInfo.h"
#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "stock/GoodsViews.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace stock_detail_detail {

QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// The fixed height adds the frame and the document margin, top and bottom, to the text lines: with
// a line spacing of 16, a frame of 1 and a margin of 4 it is 64 + 2 + 8 = 74 pixels.
QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next box instead of typing a tab character into the text.
    edit->setTabChangesFocus(true);
    // Four lines each, so the dialog with both fits a screen 768 pixels high.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 2 * edit->frameWidth() +
                         2 * int(edit->document()->documentMargin()));
    return edit;
}

} // namespace stock_detail_detail

TForm_stock_detail::TForm_stock_detail(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_stock_detail"));
    setWindowTitle(QStringLiteral("库存商品明细"));
    buildUi();
}

void TForm_stock_detail::buildUi()
{
    using namespace stock_detail_detail;
    Edit1 = readOnlyEdit("Edit1", this);
    Edit2 = readOnlyEdit("Edit2", this);
    Edit3 = readOnlyEdit("Edit3", this);
    Edit4 = readOnlyEdit("Edit4", this);
    Edit5 = readOnlyEdit("Edit5", this);
    Edit6 = readOnlyEdit("Edit6", this);
    FitToMoney(Edit6);
    Edit7 = readOnlyEdit("Edit7", this);
    Edit8 = readOnlyEdit("Edit8", this);
    Edit9 = readOnlyEdit("Edit9", this);
    Edit11 = readOnlyEdit("Edit11", this);
    ComboBox2 = new DropDownComboBox(QStringLiteral("ComboBox2"), this);
    SpeedButton12 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton12"), this);
    ComboBox1 = NewTypingComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->addItems({QStringLiteral("停产"), QStringLiteral("缺货"), QStringLiteral("正常"),
                         QStringLiteral("特价"), QStringLiteral("新品"), QStringLiteral("促销"),
                         QStringLiteral("赠品"), QStringLiteral("待下架"),
                         QStringLiteral("已下架")});
    // Adding items to an empty combo box selects the first one; -1 takes that back, so no status
    // shows before the goods is loaded.
    ComboBox1->setCurrentIndex(-1);
    Memo1 = memo("Memo1", this);
    Memo2 = memo("Memo2", this);
    BitBtn8 = NewNamedButton(QStringLiteral("保存[&S]"), QStringLiteral("BitBtn8"), this);
    BitBtn1 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn1"), this);
    // Push buttons in a dialog are auto-default, so Enter in a box could press one of them; this
    // turns that off.
    for (QPushButton *button : {BitBtn8, BitBtn1})
        button->setAutoDefault(false);

    auto *place = new QHBoxLayout;
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(ComboBox2, 1);
    place->addWidget(SpeedButton12);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), Edit1);
    form->addRow(QStringLiteral("类别："), Edit2);
    form->addRow(QStringLiteral("商品名称："), Edit3);
    form->addRow(QStringLiteral("库存："), Edit4);
    form->addRow(QStringLiteral("订货量："), Edit5);
    form->addRow(QStringLiteral("成本价："), Edit6);
    form->addRow(QStringLiteral("单位："), Edit7);
    form->addRow(QStringLiteral("规格："), Edit8);
    form->addRow(QStringLiteral("警戒库存："), Edit9);
    form->addRow(QStringLiteral("仓位："), place);
    form->addRow(QStringLiteral("状态："), ComboBox1);
    form->addRow(QStringLiteral("供货商："), Edit11);
    form->addRow(QStringLiteral("描述："), Memo1);
    form->addRow(QStringLiteral("备注："), Memo2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(NewRightAlignedRow({BitBtn8, BitBtn1}));

    using W = TForm_stock_detail;
    connect(BitBtn8, &QPushButton::clicked, this, Guarded(this, &W::suitempBitBtn8Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &W::suitempBitBtn1Click));
    connect(SpeedButton12, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton12Click));
    connect(ComboBox2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::ComboBox2DropDown));
    // What the user types or picks from the list is a change; loading the list is none.
    for (QComboBox *box : {static_cast<QComboBox *>(ComboBox2), ComboBox1}) {
        // textEdited and activated come only from the user, so setEditText in FormShow does not
        // count as a change.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, &W::changed);
        connect(box, &QComboBox::activated, this, &W::changed);
    }
    // A plain text box has no such user-only signal: textChanged also fires for setPlainText,
    // which is why FormShow clears Modified after filling the boxes.
    for (QPlainTextEdit *box : {Memo1, Memo2})
        connect(box, &QPlainTextEdit::textChanged, this, &W::changed);
    ComboBox2->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    // At least 420 wide, with the height left to the layout: a size hint of 380 × 600 gives 420 ×
    // 600.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void TForm_stock_detail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_stock_detail::FormShow()
{
    // A goods row that is gone leaves every box empty.
    const GoodsStockDetail detail = ReadGoodsStockDetail(GoodsNumber).value_or(GoodsStockDetail());
    // Pairs each read-only box with its field; the four editable fields follow separately because
    // their widgets take text differently.
    const std::pair<QLineEdit *, QString> edits[] = {
        {Edit1, detail.GoodsNO},  {Edit2, detail.Class},      {Edit3, detail.Name},
        {Edit4, detail.Stock},    {Edit5, detail.OrderCount}, {Edit6, detail.Price_aver},
        {Edit7, detail.Unit},     {Edit8, detail.Spec},       {Edit9, detail.Stocks_warning},
        {Edit11, detail.Provider}};
    for (const auto &[edit, text] : edits)
        edit->setText(text);
    ComboBox2->setEditText(detail.Stock_Place);
    ComboBox1->setEditText(detail.Status);
    Memo1->setPlainText(detail.Description);
    Memo2->setPlainText(detail.Remark);
    BitBtn1->setFocus();
    // Filling the boxes is no change.
    Modified = 0;
}

void TForm_stock_detail::changed()
{
    Modified = 1;
}

// Modified is passed along, so the outcome can depend on whether anything was changed. The message
// is shown in every case.
void TForm_stock_detail::save()
{
    // The number shown is the one saved, not the member.
    const GoodsStockSaveOutcome outcome =
        SaveGoodsStockDetail({Edit1->text(), ComboBox2->currentText(), ComboBox1->currentText(),
                              Memo1->toPlainText(), Memo2->toPlainText()},
                             Modified != 0);
    dialogs().message(outcome.message);
    // Any other outcome keeps the mark, so the edits still count as unsaved.
    if (outcome.kind == GoodsStockSaveOutcome::Kind::Saved)
        Modified = 0;
    if (outcome.closes)
        reject();
}

void TForm_stock_detail::suitempBitBtn8Click()
{
    save();
}

void TForm_stock_detail::suitempBitBtn1Click()
{
    // The question comes only when something was changed. Whatever the answer or the outcome of
    // the save, the dialog closes.
    if (Modified != 0 && dialogs().confirm(QStringLiteral("内容已经改变，保存更改吗？")))
        save();
    // The opener reads the row again after this button, whatever happened.
    Modified = 1;
    // save() may already have called reject(); accept() comes after it, so the result ends as
    // Accepted either way.
    accept();
}

void TForm_stock_detail::ComboBox2DropDown()
{
    // The places are read at the first drop-down and kept while the dialog lives. If the table was
    // empty, the next drop-down reads it again.
    if (ComboBox2->count() > 0)
        return;
    ComboBox2->replaceItems(FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("SELECT Place FROM zt_place ORDER BY Hot, rowid"))));
}

void TForm_stock_detail::SpeedButton12Click()
{
    TForm_baseInfo picker(this);
    picker.PickMode = 1;
    picker.ListTable = QStringLiteral("zt_place");
    picker.exec();
    // Closing the picker without a choice leaves the place as it was.
    if (!picker.PickedValue.isEmpty())
        ComboBox2->setEditText(picker.PickedValue);
    // setEditText raises no textEdited, so the mark has to be set by hand here.
    Modified = 1;
}

bool TForm_stock_detail::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the combo box never sees it; events that are not
    // taken go on to QDialog.
    if (FocusNextOnEnter(watched, event, {ComboBox2, ComboBox1}, Memo1))
        return true;
    return QDialog::eventFilter(watched, event);
}

/*
 * Shows the receipt of one order for confirmation and hands the result back to the opener. The
 * opener's receipt is copied into the part of the dialog it inherits, the first show spreads it
 * over the widgets, and after the run that part is copied back. While the dialog is open, leaving
 * an amount field checks it, and a change of focus away from the postage can recalculate the
 * receivable. Confirming and sending the notice both work on a snapshot of the widgets and report
 * through the same kind of outcome, which names a message and a field to return to.
 */
#include "accounts/TradeRcvMoney.h"

#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_TradeRcvMoney::TForm_TradeRcvMoney(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_TradeRcvMoney"));
    setWindowTitle(QStringLiteral("收款结算"));
    buildUi();
}

void TForm_TradeRcvMoney::buildUi()
{
    const auto amountBox = [this](const char *name, bool readOnly) {
        QLineEdit *box = NewNamedLineEdit(QString::fromLatin1(name), this);
        box->setReadOnly(readOnly);
        box->setAlignment(Qt::AlignRight);
        FitToMoney(box);
        return box;
    };
    suiNumberEdit1 = amountBox("suiNumberEdit1", true);
    suiNumberEdit2 = amountBox("suiNumberEdit2", true);
    suiNumberEdit3 = amountBox("suiNumberEdit3", true);
    suiNumberEdit4 = amountBox("suiNumberEdit4", false);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    suiComboBox4 = new QComboBox(this);
    suiComboBox4->setObjectName(QStringLiteral("suiComboBox4"));
    // A settlement type outside the list can be typed; NoInsert keeps Enter from adding it to the
    // list.
    suiComboBox4->setEditable(true);
    suiComboBox4->setInsertPolicy(QComboBox::NoInsert);
    // The leading :: is needed because the inherited member ChargeType, the receipt's own text,
    // hides the global name inside this class.
    suiComboBox4->addItems(::ChargeType::all());
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), this);
    // A payment's transaction number (28 digits at Alipay) shows whole.
    suiEdit1->setMinimumWidth(
        FittingWidth(suiEdit1->fontMetrics(), FittingSample(QStringLiteral("RcvID"))));
    suiMemo1 = new QPlainTextEdit(this);
    suiMemo1->setObjectName(QStringLiteral("suiMemo1"));
    suiMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab would otherwise put a tab character into the remark instead of moving on.
    suiMemo1->setTabChangesFocus(true);

    auto *fields = new QGridLayout;
    const auto place = [&](const QString &caption, QWidget *field, int row, int column) {
        QLabel *label = NewFieldCaption(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    place(QStringLiteral("货款合计："), suiNumberEdit1, 0, 0);
    place(QStringLiteral("应收邮资："), suiNumberEdit2, 1, 0);
    place(QStringLiteral("合计应收："), suiNumberEdit3, 2, 0);
    place(QStringLiteral("结算金额："), suiNumberEdit4, 3, 0);
    place(QStringLiteral("收款日期："), DateTimePicker1, 0, 2);
    place(QStringLiteral("结算方式："), suiComboBox4, 1, 2);
    place(QStringLiteral("支付交易号："), suiEdit1, 2, 2);
    fields->addWidget(NewGreyNote(QStringLiteral("*如支付宝、安付通交易号等。"), this), 3, 3);
    QLabel *memoLabel = NewFieldCaption(QStringLiteral("备注："), this);
    memoLabel->setBuddy(suiMemo1);
    fields->addWidget(memoLabel, 4, 0, Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(suiMemo1, 4, 1, 1, 3);

    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("到款通知"), QStringLiteral("BitBtn3"), this);
    // Enter in a field moves on; only a button that has the focus takes it.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The width is 560 unless the contents need more: a minimum hint of 610 gives 610, so long
    // captions or wide fonts are not cut off. The height stays at 300.
    setFixedSize(qMax(560, minimumSizeHint().width()), 300);

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeRcvMoney::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_TradeRcvMoney::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeRcvMoney::BitBtn3Click));
    // The remark is left out so that Enter starts a new line there. The date is watched but is not
    // among the chain's fields set in FormShow, so eventFilter sends its Enter on by itself.
    const QList<QWidget *> watched = {suiNumberEdit1, suiNumberEdit2, suiNumberEdit3,
                                      suiNumberEdit4, suiComboBox4,   suiEdit1,
                                      DateTimePicker1};
    for (QWidget *field : watched)
        m_chain.watch(field);
}

void TForm_TradeRcvMoney::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_TradeRcvMoney::FormShow()
{
    // The receipt is dated today whatever date the order brought.
    DateTimePicker1->setDate(Clock::today());
    suiNumberEdit1->setText(Total);
    suiNumberEdit2->setText(PostFee);
    suiNumberEdit3->setText(TradeValue);
    // An open order with nothing settled yet is offered its full receivable: RcvValue "0" and
    // TradeValue "120" show 120. The test is on the exact text "0"; any other value, or an order
    // already received, shows RcvValue as it is.
    suiNumberEdit4->setText(RcvValue == QStringLiteral("0") && NotYetReceived ? TradeValue
                                                                              : RcvValue);
    suiComboBox4->setEditText(ChargeType);
    suiEdit1->setText(RcvID);
    // The editor works with bare line feeds, and entry() turns them back into CR LF. The copy
    // keeps Remark itself unchanged, since replace works in place.
    suiMemo1->setPlainText(QString(Remark).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    BitBtn1->setEnabled(NotYetReceived);
    BitBtn3->setEnabled(Openers::noticeMail().installed());
    // The chain is set here and not in buildUi because its end depends on the order: a disabled
    // BitBtn1 cannot take the focus, so an order already received ends on 取消.
    m_chain.setFields({suiNumberEdit1, suiNumberEdit2, suiNumberEdit3, suiNumberEdit4, suiComboBox4,
                       suiEdit1, NotYetReceived ? BitBtn1 : BitBtn2});
    suiNumberEdit4->setFocus();
}

bool TForm_TradeRcvMoney::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *field = m_chain.fieldOf(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    if (IsEnterKeyPress(event)) {
        // From the date Enter goes straight to 确定, or nowhere when that button is disabled. Either
        // way the key is consumed, so QDialog cannot press a default button with it.
        if (field != DateTimePicker1)
            m_chain.moveFocusAfter(field);
        else if (BitBtn1->isEnabled())
            BitBtn1->setFocus();
        return true;
    }
    // The check runs beside the normal handling: the event is still passed on, so the field
    // completes its own loss of focus.
    if (IsFieldLeft(event)) {
        if (const ReceiptField amount = amountFieldOf(field); amount != ReceiptField::None)
            RunGuarded([&] { amountFieldLeft(amount); });
    }
    return QDialog::eventFilter(watched, event);
}

// The reverse of fieldWidget for the four amounts. The settlement type, the transaction number and
// the date give None, so leaving them triggers no check.
ReceiptField TForm_TradeRcvMoney::amountFieldOf(const QWidget *widget) const
{
    for (const ReceiptField field : {ReceiptField::Total, ReceiptField::PostFee,
                                     ReceiptField::TradeValue, ReceiptField::RcvValue}) {
        if (fieldWidget(field) == widget)
            return field;
    }
    return ReceiptField::None;
}

QWidget *TForm_TradeRcvMoney::fieldWidget(ReceiptField field) const
{
    switch (field) {
    case ReceiptField::Total:
        return suiNumberEdit1;
    case ReceiptField::PostFee:
        return suiNumberEdit2;
    case ReceiptField::TradeValue:
        return suiNumberEdit3;
    case ReceiptField::RcvValue:
        return suiNumberEdit4;
    case ReceiptField::ChargeType:
        return suiComboBox4;
    case ReceiptField::None:
        break;
    }
    return nullptr;
}

void TForm_TradeRcvMoney::amountFieldLeft(ReceiptField which)
{
    // The cast holds because the caller passes only the four amount fields, which are line edits;
    // ChargeType would yield a combo box.
    auto *field = static_cast<QLineEdit *>(fieldWidget(which));
    const QString refusal = ReceiptFieldRefusal(which, field->text());
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        // The focus returns only after the message has been closed, and the return keeps a refused
        // postage out of the calculation below.
        field->setFocus();
        return;
    }
    if (which != ReceiptField::PostFee)
        return;
    if (const std::optional<QString> receivable =
            ReceivableFor(suiNumberEdit1->text(), suiNumberEdit2->text(), favourableMoney)) {
        // Both the receivable and the settlement amount take the new figure, so a settlement
        // amount typed earlier is replaced. Without a result both stay as they were.
        suiNumberEdit3->setText(*receivable);
        suiNumberEdit4->setText(*receivable);
    }
}

// Reads the widgets, not the inherited receipt, so the callers see what is on the screen now.
// Amounts stay unparsed text.
ReceiptEntry TForm_TradeRcvMoney::entry() const
{
    ReceiptEntry typed;
    typed.Total = suiNumberEdit1->text();
    typed.PostFee = suiNumberEdit2->text();
    typed.TradeValue = suiNumberEdit3->text();
    typed.RcvValue = suiNumberEdit4->text();
    typed.ReceiptDate = DateTimePicker1->date();
    typed.ChargeType = suiComboBox4->currentText();
    typed.RcvID = suiEdit1->text();
    typed.Remark = suiMemo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return typed;
}

void TForm_TradeRcvMoney::showOutcome(const ReceiptOutcome &outcome)
{
    // Either part may be absent: an empty message shows nothing, and a focus of None finds no
    // widget and leaves the focus alone. The message comes first so that the field has the focus
    // afterwards.
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    if (QWidget *field = fieldWidget(outcome.focus))
        field->setFocus();
}

void TForm_TradeRcvMoney::BitBtn1Click()
{
    // The receipt and the typed entry go in separately, and questions come back through the
    // callback. Only a passed outcome closes the dialog; otherwise the user can correct the entry
    // and try again.
    const ReceiptOutcome outcome = ConfirmTradeReceipt(
        *this, entry(), [](const QString &question) { return dialogs().confirmYesNo(question); });
    if (!outcome.passed) {
        showOutcome(outcome);
        return;
    }
    accept();
}

void TForm_TradeRcvMoney::BitBtn2Click()
{
    // RunTradeReceipt copies this field back after a cancel too, so it must say that nothing was
    // confirmed.
    Confirmed = 0;
    reject();
}

void TForm_TradeRcvMoney::BitBtn3Click()
{
    // The notice uses the entry as typed, confirmed or not, and the button state tells whether the
    // order is still open for receipt. The dialog stays open whatever the outcome.
    const ReceiptOutcome outcome =
        SendReceiptNotice(*this, entry(), BitBtn1->isEnabled(), [this](Openers::NoticeMail &mail) {
            Openers::noticeMail().open(this, mail);
        });
    if (!outcome.passed)
        showOutcome(outcome);
}

void RunTradeReceipt(QWidget *owner, Openers::TradeReceipt &receipt)
{
    TForm_TradeRcvMoney dialog(owner);
    // The cast assigns only the inherited receipt and leaves the widgets alone. It has to precede
    // exec, because FormShow fills the fields from it.
    static_cast<Openers::TradeReceipt &>(dialog) = receipt;
    // Set after the copy, which would otherwise bring in the opener's old value; closing by the
    // title bar then also counts as unconfirmed.
    dialog.Confirmed = 0;
    dialog.exec();
    // Copies the inherited part back on every way out, so the opener has to look at Confirmed; the
    // result of exec is not passed on.
    receipt = dialog;
}

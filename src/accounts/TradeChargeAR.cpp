/*
 * Runs the collection of one order's receivable as a modal dialog. The order's key must be set
 * before the dialog runs, because the first show reads the stored charge state by it and fills the
 * fields and the button states. The three booking buttons hand the typed text to a booking
 * function and act on the outcome it returns: refusals common to them all go through one shared
 * handler first, then each button deals with what is left. The state inside the outcome refreshes
 * the display, so the order is not read a second time.
 */
#include "accounts/TradeChargeAR.h"

#include "core/MoneyText.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tradechargear_detail {

const QString ReopenHint = QStringLiteral("如果要重新收款请重新打开点击“收款清零”按钮！");

QString amountText(double amount)
{
    return MoneyFigure::of(amount).text();
}

} // namespace tradechargear_detail

TForm_TradeChargeAR::TForm_TradeChargeAR(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_TradeChargeAR"));
    setWindowTitle(QStringLiteral("核销应收款"));
    buildUi();
}

void TForm_TradeChargeAR::buildUi()
{
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit1->setReadOnly(true);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit2->setReadOnly(true);
    Edit1 = NewNamedLineEdit(QStringLiteral("Edit1"), this);
    for (QLineEdit *money : {suiEdit1, suiEdit2, Edit1})
        FitToMoney(money);
    Edit2 = NewNamedLineEdit(QStringLiteral("Edit2"), this);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    auto *fields = new QGridLayout;
    const auto place = [&](const QString &caption, QLineEdit *field, int row) {
        QLabel *label = NewFieldCaption(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
    };
    place(QStringLiteral("应收总额："), suiEdit1, 0);
    place(QStringLiteral("累计收款："), suiEdit2, 1);
    place(QStringLiteral("本次收款："), Edit1, 2);
    place(QStringLiteral("收款备注："), Edit2, 3);
    fields->addWidget(Label5, 2, 2);

    BitBtn1 = NewNamedButton(QStringLiteral("收款"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("坏账注销"), QStringLiteral("BitBtn2"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("收款清零"), QStringLiteral("BitBtn3"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭"), QStringLiteral("BitBtn4"), this);
    // With autoDefault a button that has the focus is pressed by Enter as well as by Space, and
    // none of them starts as the default.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}));
    setFixedSize(420, 200);

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeChargeAR::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeChargeAR::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeChargeAR::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // Enter leads from the amount to the remark and then to 收款. Only the two edits are watched, so
    // Enter on the button itself still presses it.
    m_chain.setFields({Edit1, Edit2, BitBtn1});
    m_chain.watch(Edit1);
    m_chain.watch(Edit2);
}

void TForm_TradeChargeAR::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The constructor cannot load the order, since TradeID is set between construction and exec.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_TradeChargeAR::eventFilter(QObject *watched, QEvent *event)
{
    if (QWidget *field = m_chain.fieldOf(watched); field && IsEnterKeyPress(event)) {
        m_chain.moveFocusAfter(field);
        // The key ends here. Passed on, Enter would reach QDialog, which may click a default
        // button and so book money from inside a field.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_TradeChargeAR::FormShow()
{
    Label5->clear();
    const std::optional<ChargeState> state = ReadChargeState(TradeID);
    if (!state) {
        // Closed once the run has begun: a dialog cannot end before it runs.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    showState(*state);
    // The stored status alone decides which buttons are open; the amounts play no part in it.
    enableCommands(state->CashStatus);
    Edit1->setFocus();
}

void TForm_TradeChargeAR::showState(const ChargeState &state)
{
    using tradechargear_detail::amountText;
    const MoneyFigure left = state.Cashleft();
    suiEdit1->setText(amountText(state.RcvValue));
    suiEdit2->setText(amountText(state.CashMoney));
    Edit1->setText(left.text());
    // With 70 left, Edit1 is prefilled with 70 and the label shows the same 70 after its caption.
    // With nothing left, or a negative rest, the label is empty.
    Label5->setText(MoneyFigure() < left ? QStringLiteral("待收款：") + left.text() : QString());
}

void TForm_TradeChargeAR::enableCommands(const QString &cashStatus)
{
    const ChargeCommands commands = ChargeCommandsFor(cashStatus);
    BitBtn1->setEnabled(commands.receive);
    BitBtn2->setEnabled(commands.badDebt);
    BitBtn3->setEnabled(commands.reset);
}

// Closes the dialog itself on a refusal, so a caller has to return at once on true. Results not
// listed here give false without a message and stay the caller's business.
bool TForm_TradeChargeAR::refused(const ChargeOutcome &outcome)
{
    switch (outcome.result) {
    case ChargeResult::Missing:
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        break;
    case ChargeResult::AlreadyComplete:
        dialogs().message(QStringLiteral("该笔订单的应收款已经“收款完毕”或者做了“坏账注销”操作"
                                         "不能进行核销了！\n") +
                          tradechargear_detail::ReopenHint);
        break;
    default:
        return false;
    }
    reject();
    return true;
}

void TForm_TradeChargeAR::BitBtn1Click()
{
    using tradechargear_detail::amountText;
    // The amount goes over as typed; whether it is a number and fits the rest is told by the
    // result. The three input refusals below keep the dialog open, with the typed text in place
    // and the focus back on the amount.
    const ChargeOutcome outcome = BookChargeReceipt(TradeID, Edit1->text(), Edit2->text());
    if (refused(outcome))
        return;
    switch (outcome.result) {
    case ChargeResult::NotANumber:
        dialogs().message(QStringLiteral("请正确输入本次收款金额！"));
        Edit1->setFocus();
        return;
    case ChargeResult::TooLarge:
        dialogs().message(QStringLiteral("本次收款金额不能大于“待收款”的金额！"));
        Edit1->setFocus();
        return;
    case ChargeResult::Refused:
        dialogs().message(outcome.refusal);
        Edit1->setFocus();
        return;
    case ChargeResult::Complete:
        // The message box below leaves this dialog visible behind it, so the buttons and the
        // collected total are brought up to date first.
        BitBtn1->setEnabled(false);
        BitBtn2->setEnabled(false);
        suiEdit2->setText(amountText(outcome.state.CashMoney));
        dialogs().message(QStringLiteral("该笔订单全部收款完毕！"));
        accept();
        return;
    default:
        break;
    }
    // Reached after a part receipt, which is already booked: answering no only closes the dialog
    // and takes nothing back.
    if (!dialogs().confirmYesNo(QStringLiteral("本次收款成功，是否继续收款吗？"))) {
        accept();
        return;
    }
    // The next receipt starts from the new rest. If 70 was owed and 30 has just been booked, the
    // outcome's state should leave 40 as the prefilled amount.
    showState(outcome.state);
    Edit1->setFocus();
}

// Takes only the remark; the amount in Edit1 has no influence on the write-off.
void TForm_TradeChargeAR::BitBtn2Click()
{
    const ChargeOutcome outcome = WriteOffBadDebt(TradeID, Edit2->text());
    if (refused(outcome))
        return;
    dialogs().message(QStringLiteral("坏账注销完毕！\n") + tradechargear_detail::ReopenHint);
    enableCommands(outcome.state.CashStatus);
    accept();
}

void TForm_TradeChargeAR::BitBtn3Click()
{
    const ChargeOutcome outcome = ResetCharge(TradeID, Edit2->text());
    if (refused(outcome))
        return;
    dialogs().message(QStringLiteral("收款金额清零,状态恢复到没有核销过！\n      可以重新核销！"));
    enableCommands(outcome.state.CashStatus);
    // Unlike the write-off, a reset keeps the dialog open, so the totals and the prefilled amount
    // must be shown afresh before the user collects again.
    showState(outcome.state);
    Edit1->setFocus();
}

void RunTradeChargeAR(QWidget *owner, const QString &tradeId)
{
    TForm_TradeChargeAR dialog(owner);
    // Has to come before exec, whose first show reads the order by this key. The result of exec is
    // not needed, as the bookings happen in the button handlers.
    dialog.TradeID = tradeId;
    dialog.exec();
}

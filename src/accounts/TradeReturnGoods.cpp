/*
 * Takes goods of one order back through a modal dialog. RunTradeReturnGoods copies the request in,
 * runs the dialog and copies the result out; the grid of order lines is made at the first show,
 * because reading them needs the TradeID set after construction. A typed count flows through
 * recomputeTotals into the amount boxes and from there into the loss. OK gathers the lines and the
 * box texts into one GoodsReturnEntry for BookGoodsReturn, whose outcome either closes the dialog
 * with Done at 1 or names the field that gets the focus back.
 */
#include "accounts/TradeReturnGoods.h"

#include "accounts/GoodsReturn.h"
#include "accounts/ReturnGoodsGrid.h"
#include "core/MoneyText.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace tradereturngoods_detail {

// Shared by buildUi and recomputeTotals, so the label keeps its caption when the number behind it
// changes.
const QString QuantityCaption = QStringLiteral("数量合计：");

} // namespace tradereturngoods_detail

TForm_TradeReturnGoods::TForm_TradeReturnGoods(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_TradeReturnGoods"));
    setWindowTitle(QStringLiteral("退货入库"));
    buildUi();
}

void TForm_TradeReturnGoods::buildUi()
{
    // The "0" is set before the textChanged connections further down exist, so building the form
    // runs no money check.
    const auto amountBox = [this](const char *name, bool readOnly) {
        QLineEdit *box = NewNamedLineEdit(QString::fromLatin1(name), this);
        box->setReadOnly(readOnly);
        box->setText(QStringLiteral("0"));
        FitToMoney(box);
        return box;
    };
    suiEdit4 = amountBox("suiEdit4", true);
    suiEdit1 = amountBox("suiEdit1", false);
    suiEdit2 = amountBox("suiEdit2", false);
    suiEdit3 = amountBox("suiEdit3", true);
    suiEdit5 = amountBox("suiEdit5", true);
    Edit1 = NewNamedLineEdit(QStringLiteral("Edit1"), this);
    Label23 = new QLabel(tradereturngoods_detail::QuantityCaption + u'0', this);
    Label23->setObjectName(QStringLiteral("Label23"));

    auto *amounts = new QWidget(this);
    auto *fields = new QGridLayout(amounts);
    const auto place = [&](const QString &caption, QLineEdit *field, int row, int column) {
        QLabel *label = NewFieldCaption(caption, amounts);
        label->setBuddy(field);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    place(QStringLiteral("原销售货款："), suiEdit4, 0, 0);
    place(QStringLiteral("邮资或其他费用："), suiEdit1, 0, 2);
    place(QStringLiteral("退客户款："), suiEdit2, 0, 4);
    place(QStringLiteral("货品价值："), suiEdit3, 1, 0);
    place(QStringLiteral("毛利损失："), suiEdit5, 1, 4);
    fields->addWidget(
        NewGreyNote(QStringLiteral("*客户退回货品邮资由我方负担 或者一些其他费用"), amounts), 1, 2,
        1, 2);

    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        // Lets Enter press the button that has the focus, which is how the Enter chain ends at
        // BitBtn1.
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    auto *remarkRow = new QHBoxLayout;
    QLabel *remarkCaption = NewFieldCaption(QStringLiteral("退货备注："), this);
    remarkCaption->setBuddy(Edit1);
    remarkRow->addWidget(remarkCaption);
    remarkRow->addWidget(Edit1, 1);
    remarkRow->addWidget(Label23);

    // Stays empty until FormShow adds the grid; being first in the layout with the stretch keeps
    // the top of the dialog for it.
    m_gridPlace = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_gridPlace, 1);
    layout->addLayout(remarkRow);
    layout->addWidget(NewGroupAround(
        QStringLiteral("退货损失(邮资或其他费用+退客户款-货品价值=原订单毛利将减少)"), amounts,
        this));
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));
    setFixedSize(780, 473);

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeReturnGoods::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeReturnGoods::BitBtn2Click));
    // textChanged also fires for texts set by the program, so the setText of suiEdit2 in
    // recomputeTotals runs suiEdit2Change as typing does.
    connect(suiEdit1, &QLineEdit::textChanged, this,
            [this] { RunGuarded([this] { suiEdit1Change(); }); });
    connect(suiEdit2, &QLineEdit::textChanged, this,
            [this] { RunGuarded([this] { suiEdit2Change(); }); });
    // BitBtn1 is a target of the chain but is not watched: Enter on it is left to the button,
    // which it presses.
    m_chain.setFields({suiEdit1, suiEdit2, Edit1, BitBtn1});
    for (QWidget *field : {suiEdit1, suiEdit2, Edit1})
        m_chain.watch(field);
}

// A window can be shown more than once. m_shown keeps FormShow to the first time, as each run of
// it makes another grid.
void TForm_TradeReturnGoods::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_TradeReturnGoods::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed here; passed on, it could reach the dialog and press its default button.
    if (QWidget *field = m_chain.fieldOf(watched); field && IsEnterKeyPress(event)) {
        m_chain.moveFocusAfter(field);
        return true;
    }
    // StringGrid1 is null until FormShow has run. Both the table and its editor are tested, since
    // either may hold the focus, and the event still goes on to the base class, so the focus
    // change itself is not stopped.
    if (StringGrid1 && (watched == StringGrid1 || watched == StringGrid1->InplaceEditor) &&
        leavesGrid(event))
        RunGuarded([this] { StringGrid1Exit(); });
    return QDialog::eventFilter(watched, event);
}

bool TForm_TradeReturnGoods::leavesGrid(QEvent *event) const
{
    if (!IsFieldLeft(event))
        return false;
    // The editor and the table hand the focus to each other as the current cell moves.
    const QWidget *next = QApplication::focusWidget();
    // By the time the focus-out event arrives, focusWidget() is already the new holder. None at
    // all, as when the user turns to another program, does not count as leaving, so no check pops
    // up then.
    return next && next != StringGrid1 && !StringGrid1->isAncestorOf(next);
}

void TForm_TradeReturnGoods::FormShow()
{
    Done = 0;
    // Reads the lines by TradeID, which the opener must have set before the dialog is shown. The
    // dialog is the grid's parent and deletes it.
    StringGrid1 = new ReturnGoodsGrid(ReadReturnLines(TradeID), this);
    m_gridPlace->addWidget(StringGrid1);
    // Made while the dialog is being shown: shown at once, so that it can take the focus.
    StringGrid1->show();
    ReturnGridCells *cells = StringGrid1->cells();
    // The grid reports back through these two callbacks: an edited count updates the totals, and
    // Enter on the last row leads out of the grid into the first money box.
    cells->countEdited = [this](int row) { StringGrid1SetEditText(row); };
    cells->enterOnLastRow = [this] { suiEdit1->setFocus(); };
    StringGrid1->installEventFilter(this);
    StringGrid1->InplaceEditor->installEventFilter(this);
    focusCount(1);
}

void TForm_TradeReturnGoods::focusCount(int row)
{
    StringGrid1->selectCell(row, ReturnGridCells::ReturnColumn);
    StringGrid1->setFocus();
}

// A refused count is only reported. This method leaves the text as typed and still brings the
// totals up to date with it; StringGrid1Exit looks at the lines again when the focus leaves the
// grid.
void TForm_TradeReturnGoods::StringGrid1SetEditText(int row)
{
    const ReturnGridCells *cells = StringGrid1->cells();
    const QString refusal = ReturnCountRefusal(cells->cell(row, ReturnGridCells::ReturnColumn),
                                               cells->cell(row, ReturnGridCells::CanReturnColumn),
                                               ReturnCountCheck::Typing);
    if (!refusal.isEmpty())
        dialogs().message(refusal);
    recomputeTotals();
}

// Adds up the lines as they stand in the grid after a count edit. A refund typed by hand lasts
// only until the next such edit, so the counts have to be entered before a differing refund.
void TForm_TradeReturnGoods::recomputeTotals()
{
    const ReturnTotals totals = ComputeReturnTotals(StringGrid1->cells()->lines());
    Label23->setText(tradereturngoods_detail::QuantityCaption + totals.quantity.text());
    suiEdit4->setText(totals.saleValue.text());
    // A new count proposes the sale value as the refund again.
    suiEdit2->setText(totals.saleValue.text());
    suiEdit3->setText(totals.costValue.text());
    // If the refund text changed above, its textChanged has already worked out the loss with the
    // old cost value. This run, after suiEdit3 is set, gives the figure that stays.
    recomputeLoss();
}

// Postage plus refund less the value of the goods, as the group's caption says: 10 + 100 - 70
// shows 40. If one of the three texts is no number, suiEdit5 keeps its last figure.
void TForm_TradeReturnGoods::recomputeLoss()
{
    double postage = 0;
    double refund = 0;
    double cost = 0;
    if (ParseMoneyText(suiEdit1->text(), &postage) && ParseMoneyText(suiEdit2->text(), &refund) &&
        ParseMoneyText(suiEdit3->text(), &cost))
        suiEdit5->setText(ReturnProfitLoss(MoneyFigure::of(postage), MoneyFigure::of(refund),
                                           MoneyFigure::of(cost))
                              .text());
}

// Runs at each change of the text, not on leaving the box, so the message comes with the keystroke
// that spoils the number.
void TForm_TradeReturnGoods::checkMoneyBox(QLineEdit *box, const QString &message)
{
    if (ParseMoneyText(box->text())) {
        recomputeLoss();
        return;
    }
    dialogs().message(message);
    box->setFocus();
}

void TForm_TradeReturnGoods::suiEdit1Change()
{
    checkMoneyBox(suiEdit1, QStringLiteral("邮资或其他费用必须为数字！请重新输入！"));
}

void TForm_TradeReturnGoods::suiEdit2Change()
{
    checkMoneyBox(suiEdit2, QStringLiteral("客户退款金额必须为数字！请重新输入！"));
}

// A negative index means that no line is at fault. Otherwise the focus is pulled back after the
// message, away from the widget the user had gone to, and lands on the first reported line's
// count.
void TForm_TradeReturnGoods::StringGrid1Exit()
{
    const ReturnLineFault fault = FindReturnLineFault(StringGrid1->cells()->lines());
    if (fault.index < 0)
        return;
    dialogs().message(fault.message);
    focusCount(fault.index + 1);
}

void TForm_TradeReturnGoods::BitBtn1Click()
{
    if (!StringGrid1)
        return;
    // Keeps a second click from starting another booking while this one is asking its questions.
    // The guard enables the button again on each way out, also when an exception passes through.
    BitBtn1->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { BitBtn1->setEnabled(true); });
    GoodsReturnEntry entry;
    entry.TradeID = TradeID;
    entry.TradeNO = TradeNO;
    entry.lines = StringGrid1->cells()->lines();
    // The amounts go in as text. BookGoodsReturn judges them and names the box to return to in
    // outcome.focus.
    entry.postage = suiEdit1->text();
    entry.refund = suiEdit2->text();
    entry.remark = Edit1->text();
    entry.paidFromPreDeposit = PaidFromPreDeposit;
    entry.customerId = CustomerID;
    // The question about the pre-deposit is handed over as a callback, so BookGoodsReturn decides
    // whether and when it is put.
    const GoodsReturnOutcome outcome = BookGoodsReturn(
        entry, AskThroughDialogs(), [this](double refund) { return askRefundTransfer(refund); });
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    if (!outcome.transferNote.isEmpty())
        dialogs().message(outcome.transferNote);
    // The results are stored before accept() ends the run, because RunTradeReturnGoods reads them
    // as soon as exec() returns.
    if (outcome.done) {
        RefundAmount = outcome.refund;
        ReturnBillNo = outcome.billNo;
        Done = 1;
        accept();
        return;
    }
    // Not booked: the dialog stays open with its entries, and the focus goes to the field that
    // held the booking up, if there is one.
    switch (outcome.focus) {
    case ReturnFocus::Count:
        focusCount(outcome.line + 1);
        break;
    case ReturnFocus::Postage:
        suiEdit1->setFocus();
        break;
    case ReturnFocus::Refund:
        suiEdit2->setFocus();
        break;
    case ReturnFocus::None:
        break;
    }
}

RefundTransfer TForm_TradeReturnGoods::askRefundTransfer(double refund)
{
    if (dialogs().ask(QStringLiteral("原订单是用客户预存款结算：退货款是否增加客户预存款？"),
                      QStringLiteral("请确认"),
                      UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok)
        return {RefundTransfer::Choice::ReturnOnly};
    const QString proposed = RefundToPreDepositText(refund);
    // Repeats until an amount is accepted or the box is cancelled. Each round proposes the full
    // refund again, not the refused text: with 50 proposed, a typed 30 moves 30 and Cancel moves
    // the 50.
    for (;;) {
        const std::optional<QString> typed =
            dialogs().input(QStringLiteral("退客户货款转预存款"),
                            QStringLiteral("  该客户预存款增加：      "), proposed);
        // Cancelled, the box gives the amount it proposed; a refund of nothing moves nothing.
        const PreDepositAmount amount = ReadRefundToPreDeposit(typed.value_or(proposed));
        // Cancelled while the proposal itself is refused: asking again could go on for ever, so
        // the goods are returned without a transfer.
        if (!typed && !amount.refusal.isEmpty())
            return {RefundTransfer::Choice::ReturnOnly};
        if (amount.refusal.isEmpty())
            return {RefundTransfer::Choice::ToPreDeposit, amount.amount};
        dialogs().message(amount.refusal);
    }
}

// Closing the window by its title bar does not pass through here; Done is 0 then because FormShow
// cleared it.
void TForm_TradeReturnGoods::BitBtn2Click()
{
    Done = 0;
    reject();
}

// The order's data must be in place before exec(), since FormShow reads TradeID during it.
void RunTradeReturnGoods(QWidget *owner, Openers::TradeReturnGoods &request)
{
    TForm_TradeReturnGoods dialog(owner);
    dialog.TradeID = request.TradeID;
    dialog.TradeNO = request.TradeNO;
    dialog.PaidFromPreDeposit = request.PaidFromPreDeposit;
    dialog.CustomerID = request.CustomerID;
    dialog.exec();
    request.Done = dialog.Done;
    // Without a booking the amount and number are blanked, so the request cannot carry values left
    // from an earlier run.
    request.RefundAmount = dialog.Done == 1 ? dialog.RefundAmount : 0;
    request.ReturnBillNo = dialog.Done == 1 ? dialog.ReturnBillNo : QString();
}

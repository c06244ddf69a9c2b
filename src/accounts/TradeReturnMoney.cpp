/*
 * Asks for the amount of a refund and hands it back once the user has confirmed it.
 * RunTradeReturnMoney copies the request into a modal dialog, whose first show reads the order's
 * figures by TradeID, so that must be set before exec(). OK passes both box texts to
 * ConfirmRefund: a message or a declined confirmation keeps the dialog open, while a confirmed
 * amount is stored and closes it.
 */
#include "accounts/TradeReturnMoney.h"

#include "accounts/RefundConfirmation.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_TradeReturnMoney::TForm_TradeReturnMoney(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_TradeReturnMoney"));
    setWindowTitle(QStringLiteral("退款记帐"));
    buildUi();
}

void TForm_TradeReturnMoney::buildUi()
{
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), this);
    // Grey as a shown figure, yet not read-only.
    QPalette grey = suiEdit1->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    suiEdit1->setPalette(grey);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), this);
    // The only field with the filter, so eventFilter sees Enter in the refund box alone.
    suiEdit2->installEventFilter(this);
    FitToMoney(suiEdit1);
    FitToMoney(suiEdit2);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QPalette red = Label5->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label5->setPalette(red);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);

    auto *fields = new QGridLayout;
    const auto place = [&](const QString &caption, QLineEdit *field, int row) {
        QLabel *label = NewFieldCaption(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
    };
    place(QStringLiteral("实际收款："), suiEdit1, 0);
    place(QStringLiteral("退款额："), suiEdit2, 1);
    fields->addWidget(Label5, 0, 2);

    BitBtn4 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn4"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn3"), this);
    for (QPushButton *button : {BitBtn4, BitBtn3}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(NewRightAlignedRow({BitBtn4, BitBtn3}));
    setFixedSize(344, 127);

    connect(BitBtn4, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeReturnMoney::BitBtn4Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeReturnMoney::BitBtn3Click));
}

void TForm_TradeReturnMoney::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_TradeReturnMoney::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves to OK and is consumed, so the first press does not confirm; a second one, now on
    // the button, does the click.
    if (watched == suiEdit2 && IsEnterKeyPress(event)) {
        BitBtn4->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Confirmed is cleared before the order is read, so the early way out without figures also reports
// 0.
void TForm_TradeReturnMoney::FormShow()
{
    Label5->clear();
    Confirmed = 0;
    const std::optional<RefundFigures> figures = ReadRefundFigures(TradeID);
    if (!figures) {
        // Closed once the run has begun: a dialog cannot end before it runs.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    suiEdit1->setText(figures->received);
    Label5->setText(RefundedBeforeText(figures->refunded));
    suiEdit2->setFocus();
}

void TForm_TradeReturnMoney::BitBtn4Click()
{
    // The received amount is taken from its box and not from the figures read at the start, so a
    // change made there by the user counts in this check.
    const RefundDecision decision =
        ConfirmRefund(suiEdit1->text(), suiEdit2->text(), AskThroughDialogs());
    if (!decision.message.isEmpty()) {
        dialogs().message(decision.message);
        suiEdit2->setFocus();
        return;
    }
    // No message and no confirmation: the dialog stays open with the amount in place, to be
    // changed or cancelled.
    if (!decision.confirmed)
        return;
    // Set before accept(), because the opener's side reads both as soon as exec() returns.
    RefundAmount = decision.amount;
    Confirmed = 1;
    accept();
}

void TForm_TradeReturnMoney::BitBtn3Click()
{
    Confirmed = 0;
    reject();
}

// The dialog lives only in this function, so its results are copied out before it ends. An amount
// counts only with Confirmed at 1; otherwise 0 replaces whatever the request held.
void RunTradeReturnMoney(QWidget *owner, Openers::TradeReturnMoney &request)
{
    TForm_TradeReturnMoney dialog(owner);
    dialog.TradeID = request.TradeID;
    dialog.TradeNO = request.TradeNO;
    dialog.CustomerID = request.CustomerID;
    dialog.CustomerName = request.CustomerName;
    dialog.ShopName = request.ShopName;
    dialog.exec();
    request.Confirmed = dialog.Confirmed;
    request.RefundAmount = dialog.Confirmed == 1 ? dialog.RefundAmount : 0;
}

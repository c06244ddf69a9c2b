/*
 * Asks for courier, date, paid amount and remark of a settlement and derives from the two amounts
 * how the difference is to be treated. The caller fills the public fields before running the
 * dialog; the first show copies them into the boxes, and a confirmed OK copies the boxes back.
 * SettlementKind supplies the wording, so one class serves both directions of payment. The results
 * hold once bOK is 1, and entry() packs them for the settlement.
 */
#include "accounts/SettlementMoneyDialog.h"

#include "catalogue/SelSndStyle.h"
#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog keeps a reference to `kind`, which must outlive it. The boxes stay unfilled here,
// since the caller sets its inputs after construction.
SettlementMoneyDialog::SettlementMoneyDialog(const SettlementKind &kind, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
    , m_kind(kind)
{
    setWindowTitle(kind.dialogCaption);
    buildUi();
}

void SettlementMoneyDialog::buildUi()
{
    suiComboBox4 = new DropDownComboBox(QStringLiteral("suiComboBox4"), this);
    SpeedButton6 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton6"), this,
                                 QStringLiteral("单击选择客户"));
    DateTimePicker1 = new QDateTimeEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    DateTimePicker1->setCalendarPopup(true);
    suiNumberEdit3 = NewNamedLineEdit(QStringLiteral("suiNumberEdit3"), this);
    suiNumberEdit3->setReadOnly(true);
    suiNumberEdit4 = NewNamedLineEdit(QStringLiteral("suiNumberEdit4"), this);
    FitToMoney(suiNumberEdit3);
    FitToMoney(suiNumberEdit4);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), this);
    Label10 = NewFieldCaption(m_kind.dueLabel, this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label11 = NewFieldCaption(m_kind.paidLabel, this);
    Label11->setObjectName(QStringLiteral("Label11"));

    auto *courier = new QHBoxLayout;
    courier->setContentsMargins(0, 0, 0, 0);
    courier->addWidget(suiComboBox4, 1);
    courier->addWidget(SpeedButton6);

    auto *fields = new QGridLayout;
    // Makes a caption tied to its field as buddy. Label10 and Label11 are built apart because they
    // are members with object names.
    const auto caption = [this](const QString &text, QWidget *buddy) {
        QLabel *label = NewFieldCaption(text, this);
        label->setBuddy(buddy);
        return label;
    };
    fields->addWidget(caption(QStringLiteral("快递公司："), suiComboBox4), 0, 0);
    fields->addLayout(courier, 0, 1);
    fields->addWidget(caption(m_kind.dateLabel, DateTimePicker1), 1, 0);
    fields->addWidget(DateTimePicker1, 1, 1);
    Label10->setBuddy(suiNumberEdit3);
    fields->addWidget(Label10, 2, 0);
    fields->addWidget(suiNumberEdit3, 2, 1);
    Label11->setBuddy(suiNumberEdit4);
    fields->addWidget(Label11, 3, 0);
    fields->addWidget(suiNumberEdit4, 3, 1);
    fields->addWidget(caption(QStringLiteral("备注："), suiEdit2), 4, 0);
    fields->addWidget(suiEdit2, 4, 1);

    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    // An auto-default button takes Enter while it has the focus, which lets the Enter chain end in
    // a confirmation on BitBtn1.
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));
    setFixedSize(360, 230);

    connect(SpeedButton6, &QToolButton::clicked, this,
            Guarded(this, &SettlementMoneyDialog::SpeedButton6Click));
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &SettlementMoneyDialog::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &SettlementMoneyDialog::BitBtn2Click));
    // Enter walks from courier to paid amount, remark and OK, passing over the date and the
    // read-only due amount. BitBtn1 is a target but is not watched, so Enter on it reaches the
    // button itself.
    m_chain.setFields({suiComboBox4, suiNumberEdit4, suiEdit2, BitBtn1});
    for (QWidget *field :
         {static_cast<QWidget *>(suiComboBox4), static_cast<QWidget *>(suiNumberEdit4),
          static_cast<QWidget *>(suiEdit2)})
        m_chain.watch(field);
}

void SettlementMoneyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The inputs are copied on the first show alone, so a later show does not overwrite what was
    // typed.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool SettlementMoneyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (QWidget *field = m_chain.fieldOf(watched)) {
        if (IsEnterKeyPress(event)) {
            m_chain.moveFocusAfter(field);
            // The key press is consumed here; passed on, it could reach the dialog and trigger a
            // button.
            return true;
        }
        // The courier list is loaded when the focus moves to the box within the window, not when
        // the window itself is activated.
        if (field == suiComboBox4 && event->type() == QEvent::FocusIn && IsFocusMoveInWindow(event))
            RunGuarded([this] { suiComboBox4Enter(); });
    }
    return QDialog::eventFilter(watched, event);
}

void SettlementMoneyDialog::FormShow()
{
    // Cleared at the start, so closing by any way other than OK leaves the caller with 0.
    bOK = 0;
    suiComboBox4->setEditText(FreightCorp);
    suiEdit2->setText(Remark);
    suiNumberEdit3->setText(Text::generalNumber(m_due));
    suiNumberEdit4->setText(Text::generalNumber(CashMoney));
    DateTimePicker1->setDateTime(Clock::now());
}

void SettlementMoneyDialog::suiComboBox4Enter()
{
    suiComboBox4->replaceItems(CourierStyles());
}

void SettlementMoneyDialog::SpeedButton6Click()
{
    QString picked;
    {
        TForm_selSndStyle picker(this);
        picker.exec();
        picked = picker.SelSndStyle;
    }
    // Leaving the picker without a choice keeps the courier already entered.
    if (!picked.isEmpty())
        suiComboBox4->setEditText(picked);
}

// Checks run in order: courier, number, zero amount, mismatch. A failed check or a declined
// question returns with the dialog open and the focus on the box concerned, and no result is
// stored.
void SettlementMoneyDialog::BitBtn1Click()
{
    if (Text::trim(suiComboBox4->currentText()).isEmpty()) {
        suiComboBox4->setFocus();
        dialogs().message(QStringLiteral("快递公司不能为空！"));
        return;
    }
    double typed = 0;
    if (!ParseMoneyText(suiNumberEdit4->text(), &typed)) {
        dialogs().message(QStringLiteral("金额必须为数字！"));
        suiNumberEdit4->setFocus();
        return;
    }
    // Rounded to currency before the comparisons, so digits beyond what is stored cannot make
    // equal amounts differ.
    const double paid = Db::ToCurrency(typed);
    // A paid 0 against a due 100 asks this question and then the mismatch one; 0 against 0 asks
    // this one alone.
    if (paid == 0 && !dialogs().confirmYesNo(m_kind.zeroQuestion)) {
        suiNumberEdit4->setFocus();
        return;
    }
    double shown = m_due;
    Text::parseNumber(suiNumberEdit3->text(), &shown);
    const double due = Db::ToCurrency(shown);
    if (due == paid) {
        nMode = 0;
    } else {
        if (!dialogs().confirmYesNo(m_kind.mismatchQuestion)) {
            suiNumberEdit4->setFocus();
            return;
        }
        // Testing the due amount first keeps a zero out of the division below. Due 0 and paid 5
        // give mode 1, due 100 and paid 0 mode 2, due 100 and paid 80 mode 3 with Ratio 0.8.
        if (due == 0) {
            nMode = 1;
        } else if (paid == 0) {
            nMode = 2;
        } else {
            nMode = 3;
            Ratio = paid / due;
        }
    }
    // Nothing refuses from here on, so the results are stored as one set before accept() ends the
    // modal run.
    bOK = 1;
    m_date = Clock::dateText(DateTimePicker1->date());
    m_due = due;
    CashMoney = paid;
    FreightCorp = suiComboBox4->currentText();
    Remark = suiEdit2->text();
    accept();
}

void SettlementMoneyDialog::BitBtn2Click()
{
    bOK = 0;
    reject();
}

// To be read after a confirmed run; m_date is empty until then. Ratio carries meaning with nMode 3
// alone.
SettlementEntry SettlementMoneyDialog::entry() const
{
    SettlementEntry values;
    values.nMode = nMode;
    values.CashMoney = CashMoney;
    values.Ratio = Ratio;
    values.FreightCorp = FreightCorp;
    values.Remark = Remark;
    values.Date = m_date;
    return values;
}

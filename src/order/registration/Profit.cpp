/*
 * Shows one order's estimated gross profit and works it out again as the user types other fees.
 * The first show event runs FormShow, which loads the amounts for TradeID into m_amounts, so
 * TradeID has to be set before the dialog is shown. After that no further reading takes place: a
 * change in the fee field updates m_otherFees, and showEstimate combines it with the loaded
 * amounts.
 */
#include "order/registration/Profit.h"

#include "core/MoneyText.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Profit::TForm_Profit(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Profit"));
    setWindowTitle(QStringLiteral("预估毛利"));
    buildUi();
}

void TForm_Profit::buildUi()
{
    auto label = [this](const char *name, const QString &caption) {
        auto *result = new QLabel(caption, this);
        result->setObjectName(QString::fromLatin1(name));
        return result;
    };
    Label1 = label("Label1", QStringLiteral("应收货款："));
    Label2 = label("Label2", QStringLiteral("应收邮资："));
    Label3 = label("Label3", QStringLiteral("货品成本："));
    Label4 = label("Label4", QStringLiteral("包装成本："));
    Label5 = label("Label5", QStringLiteral("预估毛利："));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label5->setStyleSheet(QStringLiteral("color: red;"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    FitToMoney(Edit1);
    auto *note = label("Label7", QStringLiteral("*仅作参考，无统计意义。"));
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    // The grid and the rows are created without a parent; addLayout hands each of them to the
    // layout it is put into, and so finally to the dialog.
    auto *panel = new QGridLayout;
    panel->addWidget(Label1, 0, 0);
    panel->addWidget(Label2, 0, 1);
    panel->addWidget(Label3, 1, 0);
    panel->addWidget(Label4, 1, 1);
    auto *feesRow = new QHBoxLayout;
    feesRow->addWidget(label("Label6", QStringLiteral("其它费用：")));
    feesRow->addWidget(Edit1);
    panel->addLayout(feesRow, 2, 0);
    panel->addWidget(Label5, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addLayout(buttons);
    // The dialog takes its layout's preferred size, so it grows when FormShow makes the captions
    // longer, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, &TForm_Profit::Edit1Change));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm_Profit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again does not reload; the amounts stay those of the first
    // show.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_Profit::FormShow()
{
    // Reset before anything is displayed, so the first estimate contains no fees left from an
    // earlier call.
    m_otherFees = 0;
    m_amounts = ReadProfitEstimate(TradeID);
    // An unknown order leaves the captions without figures and the fee field empty.
    if (!m_amounts.found)
        return;
    const auto shown = [](double amount) { return MoneyFigure::of(amount).text(); };
    Label1->setText(QStringLiteral("应收货款：") + shown(m_amounts.goodsAmount));
    Label2->setText(QStringLiteral("应收邮资：") + shown(m_amounts.postage));
    Label3->setText(QStringLiteral("货品成本：") + m_amounts.goodsCost.text());
    Label4->setText(QStringLiteral("包装成本：") + shown(m_amounts.packageCost));
    // Called directly because setText below emits no change signal when the field already holds
    // "0".
    showEstimate();
    // Counts as the user's typing: the estimate is shown again with the fees.
    Edit1->setText(QStringLiteral("0"));
}

void TForm_Profit::Edit1Change()
{
    double fees = 0;
    // Anything that is no number (an empty field too) leaves fees and estimate as they were.
    if (!ParseMoneyText(Edit1->text(), &fees))
        return;
    m_otherFees = fees;
    showEstimate();
}

void TForm_Profit::showEstimate()
{
    // With goods 100, postage 10, goods cost 60, package 2 and fees 3 this shows 45. A loss
    // appears as a negative figure.
    Label5->setText(QStringLiteral("预估毛利：") + m_amounts.estimate(m_otherFees).text());
}

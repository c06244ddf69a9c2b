/*
 * Asks for a shipping period and a shop and shows the postage charged, the postage paid and their
 * difference. The constructor builds the controls, and the first show presets them through
 * FormShow without computing anything. The shop list is read late, when the combo gains focus or
 * is about to open, both paths ending in suiComboBox1Enter. 确定 checks the dates, has
 * ComputePostageProfit work out the figures and writes them into the three boxes, which stay as
 * they were when the dates are refused.
 */
#include "statistics/staPostageProfit.h"

#include "core/LedgerPeriod.h"
#include "statistics/PeriodPickers.h"
#include "statistics/PostageProfit.h"
#include "statistics/StatisticsChoices.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/LedgerFrame.h"
#include "ui/SampleFit.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_staPostageProfit::TForm_staPostageProfit(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("邮资收益"));
    buildUi();
}

void TForm_staPostageProfit::buildUi()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), panel);
    suiComboBox1->setMinimumWidth(120);
    DateTimePicker1 = NewDatePicker("DateTimePicker1", panel);
    DateTimePicker2 = NewDatePicker("DateTimePicker2", panel);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), panel);
    auto *shopLabel = new QLabel(QStringLiteral("店铺："), panel);
    shopLabel->setBuddy(suiComboBox1);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(shopLabel);
    row->addWidget(suiComboBox1);
    row->addSpacing(12);
    AddPeriodPickers(row, DateTimePicker1, DateTimePicker2);
    row->addSpacing(12);
    row->addWidget(suiButton1);

    const auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(160);
        return edit;
    };
    Edit1 = box("Edit1");
    Edit2 = box("Edit2");
    Edit3 = box("Edit3");
    for (QLineEdit *money : {Edit1, Edit2, Edit3})
        FitToMoney(money);
    auto *profitRow = new QHBoxLayout;
    profitRow->addWidget(Edit3);
    profitRow->addWidget(new QLabel(QStringLiteral("(预收邮资-实际邮资)"), this));
    profitRow->addStretch(1);
    auto *figures = new QFormLayout;
    figures->addRow(QStringLiteral("预收邮资："), Edit1);
    figures->addRow(QStringLiteral("实际邮资："), Edit2);
    figures->addRow(QStringLiteral("邮资收益："), profitRow);
    figures->setContentsMargins(24, 16, 24, 16);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addLayout(figures);
    layout->addStretch(1);

    // The two ways into the combo are caught apart: the filter sees it gain focus, by Tab for
    // instance, and aboutToDropDown below sees its list about to open. Either may come first,
    // since suiComboBox1Enter does nothing once the list is filled.
    suiComboBox1->installEventFilter(this);
    using W = TForm_staPostageProfit;
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(suiComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::suiComboBox1Enter));
}

bool TForm_staPostageProfit::eventFilter(QObject *watched, QEvent *event)
{
    // The slot is wrapped in Guarded here as in the connects, because this call comes straight
    // from Qt's event delivery.
    if (watched == suiComboBox1 && event->type() == QEvent::FocusIn)
        Guarded(this, &TForm_staPostageProfit::suiComboBox1Enter)();
    // The event is passed on, not consumed, so the combo still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void TForm_staPostageProfit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_staPostageProfit::FormShow()
{
    // The presets are set from code at the first show; a later show keeps what the user chose.
    // EveryOne goes in as edit text, not as an item, so the combo still counts 0 items and its
    // list is still loaded on first use.
    const LedgerPeriod period = DefaultLedgerPeriod();
    DateTimePicker1->setDate(period.from);
    DateTimePicker2->setDate(period.to);
    suiComboBox1->setEditText(EveryOne);
    suiButton1->setFocus();
}

void TForm_staPostageProfit::suiComboBox1Enter()
{
    // An empty answer leaves the count at 0, so the next focus or opening asks again.
    if (suiComboBox1->count() > 0)
        return;
    suiComboBox1->replaceItems(StatisticsShopChoices());
}

void TForm_staPostageProfit::suiButton1Click()
{
    if (!CheckLastDayNotBeforeFirst(DateTimePicker1, DateTimePicker2,
                                    QStringLiteral("日期不正确，请重新选择！")))
        return;
    const LedgerPeriod period{DateTimePicker1->date(), DateTimePicker2->date()};
    // The figures are complete before a box is touched: should the computation throw, the three
    // boxes still show one earlier result and not a mix of two.
    const PostageProfit postage = ComputePostageProfit(period, suiComboBox1->currentText());
    // A figure beyond range says so, as a list's cell does.
    Edit1->setText(QVariant::fromValue(postage.charged).toString());
    Edit2->setText(QVariant::fromValue(postage.actual).toString());
    Edit3->setText(QVariant::fromValue(postage.profit()).toString());
}

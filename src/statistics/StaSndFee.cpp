/*
 * Shows the delivery costs of a period per shipping style as a pie, for one shop or for all.
 * FormShow only sets the period; the button's slot calls RunSndFeeChart, which checks the dates,
 * reads the costs and draws them. The shop names are read separately, when the combo box gets the
 * focus or is about to open.
 */
#include "statistics/StaSndFee.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "statistics/ChartData.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"

#include <QChart>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QPieSeries>
#include <QPushButton>

TForm_staSndFee::TForm_staSndFee(QWidget *parent)
    : StatChartWindow(QStringLiteral("配送费用统计"), parent)
{
    setObjectName(QStringLiteral("Form_staSndFee"));
    buildUi();
    resize(800, 520);
}

void TForm_staSndFee::buildUi()
{
    Label1 = new QLabel(QStringLiteral("店铺："), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), Panel1);
    // Only the edit text is set, no item is added: a run for all shops works before the list is
    // filled, and count() stays 0 so that suiComboBox1Enter still fills it.
    suiComboBox1->setEditText(QStringLiteral("所有"));
    suiComboBox1->setMinimumContentsLength(12);
    DateTimePicker1 = NewDatePicker("DateTimePicker1", Panel1);
    Label2 = new QLabel(QStringLiteral("至"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker2 = NewDatePicker("DateTimePicker2", Panel1);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);

    toolRow()->addWidget(Label1);
    toolRow()->addWidget(suiComboBox1);
    toolRow()->addWidget(DateTimePicker1);
    toolRow()->addWidget(Label2);
    toolRow()->addWidget(DateTimePicker2);
    toolRow()->addWidget(suiButton1);

    Series1 = addPieSeries();
    chart()->setTitle(QString());
    suiComboBox1->installEventFilter(this);
    connect(suiComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_staSndFee::suiComboBox1Enter));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_staSndFee::suiButton1Click));
}

bool TForm_staSndFee::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: the event goes on to the base class, so the combo box still handles
    // its focus as usual.
    if (watched == suiComboBox1 && event->type() == QEvent::FocusIn)
        RunGuarded([this] { suiComboBox1Enter(); });
    return StatChartWindow::eventFilter(watched, event);
}

void TForm_staSndFee::FormShow()
{
    SetCurrentMonthPeriod(DateTimePicker1, DateTimePicker2);
    // The focus goes to the button and not to the combo box, whose FocusIn would read the shop
    // names.
    suiButton1->setFocus();
}

void TForm_staSndFee::suiComboBox1Enter()
{
    // Focus and drop-down can both lead here for one click. The entry for all shops makes the
    // count at least 1 after the first filling, even when there are no shops, so the names are
    // read once per window.
    if (suiComboBox1->count() > 0)
        return;
    suiComboBox1->replaceItems(QStringList{QStringLiteral("所有")} + ReadShopNames());
}

void TForm_staSndFee::suiButton1Click()
{
    RunSndFeeChart();
}

void TForm_staSndFee::RunSndFeeChart()
{
    const QDate first = DateTimePicker1->date();
    const QDate last = DateTimePicker2->date();
    // A start one day after the end passes: an empty period, not a wrong one.
    if (last.addDays(1) < first) {
        // With an end of 4 May, a start of 5 May goes on and one of 6 May is refused. The return
        // comes before the pie is cleared, so the last chart stays.
        dialogs().message(QStringLiteral("日期不正确，请重新选择！"));
        DateTimePicker1->setFocus();
        return;
    }
    const QString shopText = suiComboBox1->currentText();
    Series1->clear();
    // No value stands for all shops. Any other text is passed on as a shop name, an empty one too.
    const std::optional<QString> shop =
        shopText == QStringLiteral("所有") ? std::nullopt : std::optional<QString>(shopText);
    const QList<ChartCategory> styles = ReadDeliveryCosts(shop, first, last);
    // The pie is already cleared here, so the message appears over an empty chart and not over the
    // figures of the previous period.
    if (styles.isEmpty()) {
        dialogs().message(QStringLiteral("您要统计的数据不存在！"));
        return;
    }
    showCategories(styles, SliceTest::NotZero);
}

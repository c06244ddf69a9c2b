/*
 * Shows one month's figures per shop as a pie, for the year, month and measure picked in the tool
 * row. RunForCurrentMonth and a click on a measure both press suiButton1, whose guarded slot
 * copies the boxes into m_year and m_month and then calls RunStatChart. RunStatChart works from
 * those two fields and not from the boxes, so they have to be set before it is called.
 */
#include "statistics/StaChart.h"

#include "platform/datetime/Clock.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

TForm_staChart::TForm_staChart(QWidget *parent)
    : StatChartWindow(QStringLiteral("统计"), parent)
{
    setObjectName(QStringLiteral("Form_staChart"));
    buildUi();
    resize(900, 560);
}

void TForm_staChart::buildUi()
{
    // The year runs far enough ahead for the years the shop will see.
    CSpinEdit2 = NewChartSpinBox("CSpinEdit2", 2003, 2100, Panel1);
    CSpinEdit1 = NewChartSpinBox("CSpinEdit1", 1, 12, Panel1);
    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *measures = new QHBoxLayout(GroupBox1);
    measures->setContentsMargins(6, 2, 6, 2);
    const auto radio = [this, measures](const char *caption, const char *name) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), GroupBox1);
        button->setObjectName(QString::fromLatin1(name));
        measures->addWidget(button);
        // Qt emits clicked for a press or a call of click(), not for setChecked, so checking
        // RadioButton1 in buildUi starts no calculation.
        connect(button, &QRadioButton::clicked, this, [this, button] { measureClicked(button); });
        return button;
    };
    RadioButton1 = radio("按交易次数", "RadioButton1");
    RadioButton2 = radio("按营业额", "RadioButton2");
    RadioButton3 = radio("按毛利", "RadioButton3");
    RadioButton4 = radio("按货品成本", "RadioButton4");
    RadioButton5 = radio("按邮资", "RadioButton5");
    RadioButton6 = radio("按其他费用", "RadioButton6");
    // The opener computes at once, so a measure is chosen from the start.
    RadioButton1->setChecked(true);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);

    toolRow()->addWidget(CSpinEdit2);
    toolRow()->addWidget(new QLabel(QStringLiteral("年"), Panel1));
    toolRow()->addWidget(CSpinEdit1);
    toolRow()->addWidget(new QLabel(QStringLiteral("月"), Panel1));
    toolRow()->addWidget(GroupBox1);
    toolRow()->addWidget(suiButton1);

    Series1 = addPieSeries();
    setChartTitle(QStringLiteral("TChart"));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_staChart::suiButton1Click));
}

void TForm_staChart::measureClicked(QRadioButton *button)
{
    // Pressing the button instead of calling RunStatChart takes the month from the boxes again and
    // runs inside the Guarded slot.
    if (button->isChecked())
        suiButton1->click();
}

std::optional<ShopMeasure> TForm_staChart::chosenMeasure() const
{
    // The radio buttons share GroupBox1 as parent and so exclude each other: at most one pair can
    // match, and the order of the pairs does not matter.
    const std::pair<QRadioButton *, ShopMeasure> choices[] = {
        {RadioButton1, ShopMeasure::TradeCount}, {RadioButton2, ShopMeasure::Turnover},
        {RadioButton3, ShopMeasure::Profit},     {RadioButton4, ShopMeasure::GoodsCost},
        {RadioButton5, ShopMeasure::Postage},    {RadioButton6, ShopMeasure::OtherFee},
    };
    for (const auto &[button, measure] : choices) {
        if (button->isChecked())
            return measure;
    }
    return std::nullopt;
}

void TForm_staChart::RunForCurrentMonth()
{
    const QDate today = Clock::today();
    m_year = today.year();
    m_month = today.month();
    // A QSpinBox holds a value from outside its range at the nearest bound. The click below reads
    // both boxes back, so the fields end up with what the boxes show.
    CSpinEdit2->setValue(m_year);
    CSpinEdit1->setValue(m_month);
    suiButton1->click();
}

void TForm_staChart::suiButton1Click()
{
    m_year = CSpinEdit2->value();
    m_month = CSpinEdit1->value();
    RunStatChart();
}

void TForm_staChart::RunStatChart()
{
    setWindowTitle(QStringLiteral("统计－按店铺"));
    const std::optional<ShopMeasure> measure = chosenMeasure();
    const QString title = ShopChartTitle(measure, m_month);
    // Cleared before the read, so that without a measure the pie is left empty instead of keeping
    // the slices of the previous run.
    Series1->clear();
    if (measure)
        showCategories(ReadShopMonthValues(*measure, m_year, m_month), SliceTest::NotZero);
    setChartTitle(title);
}

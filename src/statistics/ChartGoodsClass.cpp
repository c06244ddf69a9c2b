/*
 * Draws a pie of goods classes in one of two forms, chosen by the profile given to the
 * constructor. The profile decides which controls buildUi creates, what FormShow prepares and
 * which measures and title parts BuildClassChart uses. With a period, the button starts a run;
 * without one, a click on a measure does. A run goes from the checked measure through the title
 * and the class figures to the slices.
 */
#include "statistics/ChartGoodsClass.h"

#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>

// The window keeps only a reference to its profile, so the profile is a static that outlives every
// window. The values are positional and must follow the field order of GoodsClassChartProfile. The
// title parts end in an open bracket, which BuildClassChart closes after the dates.
const GoodsClassChartProfile &SoldGoodsChartProfile()
{
    static const GoodsClassChartProfile profile{
        QStringLiteral("售出商品分布"),
        true,
        QStringLiteral("按发生营业额"),
        QStringLiteral("按售出数量"),
        ClassMeasure::SoldValue,
        ClassMeasure::SoldCount,
        QStringLiteral("售出商品分布情况"),
        QStringLiteral("－按营业额（"),
        QStringLiteral("－按售出量（"),
        SliceTest::NotZero,
        false,
    };
    return profile;
}

// These title parts have no bracket, as no period follows them.
const GoodsClassChartProfile &StockChartProfile()
{
    static const GoodsClassChartProfile profile{
        QStringLiteral("库存分布统计"),
        false,
        QStringLiteral("按库存量"),
        QStringLiteral("按库存价值"),
        ClassMeasure::StockCount,
        ClassMeasure::StockValue,
        QStringLiteral("库存分布统计"),
        QStringLiteral("-按当库存量"),
        QStringLiteral("-按库存价值"),
        SliceTest::AboveZero,
        true,
    };
    return profile;
}

GoodsClassChartWindow::GoodsClassChartWindow(const GoodsClassChartProfile &profile, QWidget *parent)
    : StatChartWindow(profile.caption, parent)
    , m_profile(profile)
{
    buildUi();
    resize(800, 520);
}

void GoodsClassChartWindow::buildUi()
{
    // Without a period the pickers stay null, so later code tests m_profile.sold before using
    // them.
    if (m_profile.sold) {
        DateTimePicker1 = NewDatePicker("DateTimePicker1", Panel1);
        DateTimePicker2 = NewDatePicker("DateTimePicker2", Panel1);
        toolRow()->addWidget(DateTimePicker1);
        toolRow()->addWidget(new QLabel(QStringLiteral("至"), Panel1));
        toolRow()->addWidget(DateTimePicker2);
    }
    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *measures = new QHBoxLayout(GroupBox1);
    measures->setContentsMargins(6, 2, 6, 2);
    RadioButton1 = new QRadioButton(m_profile.measure1, GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(m_profile.measure2, GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    measures->addWidget(RadioButton1);
    measures->addWidget(RadioButton2);
    toolRow()->addWidget(GroupBox1);

    if (m_profile.sold) {
        // A measure is preselected because the button needs one to run; the stock form starts with
        // none checked and so with an empty pie.
        RadioButton1->setChecked(true);
        suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);
        toolRow()->addWidget(suiButton1);
        connect(suiButton1, &QPushButton::clicked, this,
                Guarded(this, &GoodsClassChartWindow::BuildClassChart));
    } else {
        Label1 = new QLabel(QStringLiteral("库存总价值："), Panel1);
        Label1->setObjectName(QStringLiteral("Label1"));
        toolRow()->addWidget(Label1);
        // The clicked signal fires once per user click, even on the measure already checked, which
        // reruns the chart. With toggled, a change of measure would run it twice, once per button.
        for (QRadioButton *button : {RadioButton1, RadioButton2})
            connect(button, &QRadioButton::clicked, this,
                    Guarded(this, &GoodsClassChartWindow::BuildClassChart));
    }

    Series1 = addPieSeries(m_profile.plainSlices);
    setChartTitle(m_profile.caption);
}

void GoodsClassChartWindow::FormShow()
{
    if (m_profile.sold) {
        SetCurrentMonthPeriod(DateTimePicker1, DateTimePicker2);
        suiButton1->setFocus();
    } else {
        // The totals are read here only; a click on a measure redraws the pie but not this header.
        Label1->setText(StockHeaderText());
    }
}

void GoodsClassChartWindow::BuildClassChart()
{
    const bool first = RadioButton1->isChecked();
    if (!first && !RadioButton2->isChecked())
        return;
    // Both dates stay null for the stock measures, which ignore them.
    QDate from;
    QDate to;
    QString title = m_profile.titleHead + (first ? m_profile.titlePart1 : m_profile.titlePart2);
    if (m_profile.sold) {
        from = DateTimePicker1->date();
        to = DateTimePicker2->date();
        // Equal dates pass and cover that single day, since both ends are included. A refused
        // period returns before anything is cleared, so the previous pie and title stay.
        if (to < from) {
            dialogs().message(QStringLiteral("时间不正确！"));
            DateTimePicker1->setFocus();
            return;
        }
        title += Clock::dateText(from) + QStringLiteral("至") + Clock::dateText(to) +
                 QStringLiteral("）");
    }
    // Emptying and retitling come before the read, so if it throws, no old slices stand under the
    // new title.
    Series1->clear();
    setChartTitle(title);
    showCategories(
        ReadClassDistribution(first ? m_profile.classMeasure1 : m_profile.classMeasure2, from, to),
        m_profile.test);
}

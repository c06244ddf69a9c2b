/*
 * Shows what the customers of each group brought in, as a pie for one grouping and one of two
 * measures. A change of the combo box text, a click on a measure and FormShow all end in
 * ComboBox1Change, which reads the controls afresh, so no choice is stored elsewhere.
 */
#include "statistics/StaCustomer_contribute.h"

#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>

namespace stacustomercontribute_detail {

struct ContributionMode
{
    const char *text;
    CustomerGrouping grouping;
    const char *title; // followed by the measure
};

// The texts have to match the items added in buildUi exactly. Each title is left open after the
// hyphen, for the measure and the closing bracket to follow.
const ContributionMode Modes[] = {
    {"按客户类别统计", CustomerGrouping::Class, "客户贡献分析（客户类别-"},
    {"按会员等级统计", CustomerGrouping::Grade, "客户贡献分析（会员等级-"},
    {"按地域分布统计", CustomerGrouping::Region, "客户贡献分析（地域-"},
};

} // namespace stacustomercontribute_detail

TForm_staCustomer_contribute::TForm_staCustomer_contribute(QWidget *parent)
    : StatChartWindow(QStringLiteral("客户贡献统计"), parent)
{
    setObjectName(QStringLiteral("Form_staCustomer_contribute"));
    buildUi();
    resize(800, 520);
}

void TForm_staCustomer_contribute::buildUi()
{
    ComboBox1 = NewTypingComboBox(QStringLiteral("ComboBox1"), Panel1);
    ComboBox1->addItems({QStringLiteral("按客户类别统计"), QStringLiteral("按会员等级统计"),
                         QStringLiteral("按地域分布统计")});
    // The first text is set before the connection below exists, so no figures are read until
    // FormShow.
    ComboBox1->setCurrentText(QStringLiteral("按客户类别统计"));
    ComboBox1->setMinimumContentsLength(10);
    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *measures = new QHBoxLayout(GroupBox1);
    measures->setContentsMargins(6, 2, 6, 2);
    RadioButton1 = new QRadioButton(QStringLiteral("毛利"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("交易额"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    measures->addWidget(RadioButton1);
    measures->addWidget(RadioButton2);
    toolRow()->addWidget(ComboBox1);
    toolRow()->addWidget(GroupBox1);

    Series1 = addPieSeries();
    setChartTitle(QStringLiteral("TChart"));
    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            [this] { RunGuarded([this] { ComboBox1Change(); }); });
    // With clicked, changing the measure runs the chart once; toggled would fire for the button
    // going off as well as for the one going on.
    for (QRadioButton *button : {RadioButton1, RadioButton2})
        connect(button, &QRadioButton::clicked, this,
                Guarded(this, &TForm_staCustomer_contribute::ComboBox1Change));
}

void TForm_staCustomer_contribute::FormShow()
{
    ComboBox1Change();
}

void TForm_staCustomer_contribute::ComboBox1Change()
{
    using namespace stacustomercontribute_detail;
    Series1->clear();
    const QString text = ComboBox1->currentText();
    // Profit is the fallback: it applies whenever RadioButton2 is not checked, so there is no
    // state without a measure.
    const bool profit = !RadioButton2->isChecked();
    for (const ContributionMode &mode : Modes) {
        if (text != QString::fromUtf8(mode.text))
            continue;
        // For the region and profit this gives "客户贡献分析（地域-毛利）". The title is set before the read,
        // so if the read throws, the new title already stands over the cleared pie.
        setChartTitle(QString::fromUtf8(mode.title) +
                      (profit ? QStringLiteral("毛利）") : QStringLiteral("交易额）")));
        showCategories(ReadCustomerContribution(mode.grouping, profit
                                                                   ? ContributionMeasure::Profit
                                                                   : ContributionMeasure::Received),
                       SliceTest::AboveZero);
        return;
    }
}

/*
 * Shows how the customers divide among the groups of one grouping, as a pie with a line of totals
 * beside the combo box. The text of the combo box is the only state: FormShow and each change of
 * the text lead to suiComboBox1Change, which looks the text up in Modes, reads the distribution
 * and fills pie, title and label.
 */
#include "statistics/StaCustomer.h"

#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>

namespace stacustomer_detail {

struct DistributionMode
{
    const char *text;
    CustomerGrouping grouping;
    const char *title;
};

// The first text of an entry has to equal an item added in buildUi character for character, since
// the lookup compares whole strings.
const DistributionMode Modes[] = {
    {"客户类别", CustomerGrouping::Class, "客户分布情况（按类别）统计"},
    {"会员等级", CustomerGrouping::Grade, "客户分布情况（按会员等级）统计"},
    {"地域分布", CustomerGrouping::Region, "客户分布情况（按地域）统计"},
};

} // namespace stacustomer_detail

TForm_staCustomer::TForm_staCustomer(QWidget *parent)
    : StatChartWindow(QStringLiteral("客户分布统计"), parent)
{
    setObjectName(QStringLiteral("Form_staCustomer"));
    buildUi();
    resize(800, 520);
}

void TForm_staCustomer::buildUi()
{
    suiComboBox1 = NewTypingComboBox(QStringLiteral("suiComboBox1"), Panel1);
    suiComboBox1->addItems(
        {QStringLiteral("客户类别"), QStringLiteral("会员等级"), QStringLiteral("地域分布")});
    // Filled and set before the signal is connected below, so building the window reads nothing;
    // the first read comes from FormShow.
    suiComboBox1->setCurrentText(QStringLiteral("客户类别"));
    suiComboBox1->setMinimumContentsLength(8);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    toolRow()->addWidget(new QLabel(QStringLiteral("统计分类："), Panel1));
    toolRow()->addWidget(suiComboBox1);
    toolRow()->addSpacing(12);
    toolRow()->addWidget(Label1);

    Series1 = addPieSeries();
    setPieMarks(PieMarks::PercentAndTotal);
    setChartTitle(QStringLiteral("TChart"));
    connect(suiComboBox1, &QComboBox::currentTextChanged, this,
            [this] { RunGuarded([this] { suiComboBox1Change(); }); });
}

void TForm_staCustomer::FormShow()
{
    suiComboBox1Change();
}

void TForm_staCustomer::suiComboBox1Change()
{
    using namespace stacustomer_detail;
    Series1->clear();
    const QString text = suiComboBox1->currentText();
    for (const DistributionMode &mode : Modes) {
        // A text that matches no mode reads nothing: the pie stays cleared, while title and label
        // keep what they last showed.
        if (text != QString::fromUtf8(mode.text))
            continue;
        const CustomerDistribution distribution = ReadCustomerDistribution(mode.grouping);
        showCategories(distribution.categories, SliceTest::AboveZero);
        setChartTitle(QString::fromUtf8(mode.title));
        // With 3 category rows and 120 customers this reads "共3类，120个客户".
        Label1->setText(QStringLiteral("共%1类，%2个客户")
                            .arg(distribution.categoryRows)
                            .arg(distribution.total));
        return;
    }
}

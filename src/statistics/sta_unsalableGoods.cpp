/*
 * Lists slow-selling goods by adding two number filters, sales and stock, to the shared ledger
 * window. The columns come from the profile shared with the goods ranking; reportRead replaces the
 * reading function with one that also takes both limits.
 */
#include "statistics/sta_unsalableGoods.h"

#include "statistics/GoodsRanking.h"
#include "statistics/sta_GoodsOrder.h"

#include <QLabel>
#include <QSpinBox>

namespace staunsalablegoods_detail {

QSpinBox *wholeNumberBox(const char *name, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The wide range replaces Qt's default of 0 to 99, which would cap larger limits.
    box->setRange(-99999999, 99999999);
    box->setValue(value);
    return box;
}

} // namespace staunsalablegoods_detail

TForm_sta_unsalableGoods::TForm_sta_unsalableGoods(QWidget *parent)
    : StatisticsLedgerWindow(GoodsRankProfile(QStringLiteral("滞销商品分析"), false), parent)
{
    using namespace staunsalablegoods_detail;
    CSpinEdit1 = wholeNumberBox("CSpinEdit1", 1, this);
    CSpinEdit2 = wholeNumberBox("CSpinEdit2", 0, this);
    auto *label1 = new QLabel(QStringLiteral("销量小于："), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("库存大于："), this);
    label2->setObjectName(QStringLiteral("Label2"));
    addFilter(label1);
    addFilter(CSpinEdit1);
    addFilter(label2);
    addFilter(CSpinEdit2);
    // The three calls form one chain: last day, sales limit, stock limit, SpeedButton1.
    setTabOrder(DateTimePicker2, CSpinEdit1);
    setTabOrder(CSpinEdit1, CSpinEdit2);
    setTabOrder(CSpinEdit2, SpeedButton1);
    // Every column in view.
    resize(800, 500);
}

std::function<Db::RowSet()> TForm_sta_unsalableGoods::reportRead() const
{
    // The filter values are copied when the function is built, so running it later touches no
    // widget and ignores changes made since.
    return [period = period(), sales = CSpinEdit1->value(), stock = CSpinEdit2->value()] {
        return ReadUnsalableGoods(period, sales, stock);
    };
}

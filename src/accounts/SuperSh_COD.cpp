/*
 * Supplies the bill search dialog with its captions, courier list and size, and picks the key and
 * date columns that fit the kind of bill being searched.
 */
#include "accounts/SuperSh_COD.h"

#include "accounts/MoneyBills.h"

namespace supershcod_detail {

BillSearchShape shape()
{
    const SettlementKind &bills = CodCollection();
    BillSearchShape shape;
    shape.keyColumn = bills.billKeyColumn;
    shape.dateColumn = bills.billDateColumn;
    shape.dateCaption = QStringLiteral("收款日期：");
    shape.filterCaption = QStringLiteral("快递公司：");
    shape.filterColumn = QStringLiteral("FreightCorp");
    shape.filterEmpty = QStringLiteral("快递公司不能为空！");
    shape.filterItems = &CourierStyles;
    shape.clientSize = QSize(320, 172);
    return shape;
}

} // namespace supershcod_detail

TForm_SuperSh_COD::TForm_SuperSh_COD(QWidget *owner)
    : BillSearchDialog(supershcod_detail::shape(), owner)
{
    setObjectName(QStringLiteral("Form_SuperSh_COD"));
}

std::pair<QString, QString> TForm_SuperSh_COD::conditionColumns() const
{
    // BillKind is set after the constructor has run, so the columns are chosen here, at each call;
    // any kind but the postage one gets the collection columns.
    const SettlementKind &bills =
        BillKind == PostageBills().billKind ? PostagePayment() : CodCollection();
    return {bills.billKeyColumn, bills.billDateColumn};
}

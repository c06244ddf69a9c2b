/*
 * Fills the shared bill search shape with the stock-out reasons and leaves its suppliers member as
 * StockBillSearchShape gives it; the base dialog is built from that shape, so the constructor body
 * only adds the object name.
 */
#include "stock/SuperSh_StockOUT.h"

namespace superstockout_detail {

BillSearchShape shape()
{
    BillSearchShape shape = StockBillSearchShape();
    shape.filterCaption = QStringLiteral("出库原因：");
    shape.filterEmpty = QStringLiteral("出库原因不能为空！");
    shape.filterItems = [] {
        return QStringList{QStringLiteral("出售"), QStringLiteral("赠送"), QStringLiteral("自用"),
                           QStringLiteral("报废"), QStringLiteral("退货"), QStringLiteral("其它")};
    };
    shape.clientSize = QSize(320, 172);
    return shape;
}

} // namespace superstockout_detail

TForm_SuperSh_StockOUT::TForm_SuperSh_StockOUT(QWidget *owner)
    : BillSearchDialog(superstockout_detail::shape(), owner)
{
    setObjectName(QStringLiteral("Form_SuperSh_StockOUT"));
}

/*
 * Turns the shared bill search dialog into the stock-in search by filling a BillSearchShape with a
 * fixed list of reasons and a supplier list read from zt_Provider, then handing it to the base
 * constructor.
 */
#include "stock/SuperSH_StockIN.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"

namespace superstockin_detail {

// Every supplier, newest first.
QStringList supplierNames()
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("SELECT Name FROM zt_Provider ORDER BY RecID DESC")));
}

BillSearchShape shape()
{
    BillSearchShape shape = StockBillSearchShape();
    shape.filterCaption = QStringLiteral("入库原因：");
    shape.filterEmpty = QStringLiteral("入库原因不能为空！");
    shape.filterItems = [] {
        return QStringList{QStringLiteral("采购入库"), QStringLiteral("退货入库"),
                           QStringLiteral("进货"), QStringLiteral("获赠"), QStringLiteral("其它")};
    };
    // The function is handed over, not its result, so no supplier is read while the shape is being
    // filled.
    shape.suppliers = &supplierNames;
    shape.clientSize = QSize(320, 198);
    return shape;
}

} // namespace superstockin_detail

TForm_SuperSH_StockIN::TForm_SuperSH_StockIN(QWidget *owner)
    : BillSearchDialog(superstockin_detail::shape(), owner)
{
    setObjectName(QStringLiteral("Form_SuperSH_StockIN"));
}

#include "stock/SuperSH_StockIN.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace superstockin_detail {

// Every supplier, newest first.
QStringList supplierNames()
{
    QStringList names;
    for (const QSqlRecord &row : Db::select(
             MainConnStr, QStringLiteral("SELECT Name FROM zt_Provider ORDER BY RecID DESC")))
        names << row.value(0).toString();
    return names;
}

BillSearchShape shape()
{
    BillSearchShape shape;
    shape.keyColumn = QStringLiteral("BillID");
    shape.dateColumn = QStringLiteral("Date");
    shape.dateCaption = QStringLiteral("发生日期：");
    shape.filterCaption = QStringLiteral("入库原因：");
    shape.filterColumn = QStringLiteral("Reason");
    shape.filterEmpty = QStringLiteral("入库原因不能为空！");
    shape.filterItems = [] {
        return QStringList{QStringLiteral("采购入库"), QStringLiteral("退货入库"),
                           QStringLiteral("进货"), QStringLiteral("获赠"), QStringLiteral("其它")};
    };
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

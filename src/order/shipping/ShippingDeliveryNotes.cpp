/*
 * Marks orders as having a delivery note, builds the list statement that shows a finished run, and
 * collects the report's rows. A run calls these in that order: the places stored while marking are
 * what the report query sorts by. The two queries take RecIDs, while marking and the goods lines
 * go by the order's ID.
 */
#include "order/shipping/ShippingDeliveryNotes.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "order/review/OrderSearchData.h"
#include "order/review/SearchPrinting.h"
#include "order/shipping/ShippingConditions.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace shippingdeliverynotes_detail {

// A count of 3 gives "?, ?, ?". The number of marks must equal the number of ids bound.
QString recIdMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace shippingdeliverynotes_detail

void MarkDeliveryNote(const QString &tradeId, std::optional<int> place)
{
    // Count and place are stored together or not at all. Without a place, an earlier PrintOrder is
    // left untouched here.
    Db::Transaction transaction(MainConnStr);
    CountDeliveryNote(tradeId);
    if (place)
        StoreOrderPrintPlace(tradeId, *place);
    transaction.commit();
}

BoundSql ShippingDeliveryNoteSelection(const QList<qint64> &recIds, const QString &fieldList)
{
    using namespace shippingdeliverynotes_detail;
    // The stage is bound first because its mark stands before the RecID marks in the statement.
    QVariantList values{ShippingStage};
    for (qint64 recId : recIds)
        values << recId;
    // An empty run still needs a valid condition, and this one adds no mark, so the stage stays
    // the only bound value.
    const QString which = recIds.isEmpty() ? QStringLiteral("RecID = -1")
                                           : QStringLiteral("RecID IN (") +
                                                 recIdMarks(recIds.size()) + QStringLiteral(")");
    return {QStringLiteral("SELECT ") + fieldList +
                QStringLiteral(" FROM V_TradeCustomer WHERE TradeStatus = ? AND ") + which +
                QStringLiteral(" ORDER BY RecID"),
            values};
}

Report::ReportData ShippingDeliveryNoteData(const QList<qint64> &recIds)
{
    using namespace shippingdeliverynotes_detail;
    Db::Rows orders;
    // With no ids the query is skipped and D1 is set with no rows.
    if (!recIds.isEmpty()) {
        QVariantList values;
        for (qint64 recId : recIds)
            values << recId;
        // PrintOrder is stored as text: compared as a number, 10 comes after 9.
        orders = Db::select(MainConnStr,
                            QStringLiteral("SELECT * FROM V_TradeCustomer WHERE RecID IN (") +
                                recIdMarks(recIds.size()) +
                                QStringLiteral(") ORDER BY CAST(PrintOrder AS INTEGER) DESC, "
                                               "RecID"),
                            values);
    }
    Report::ReportData data;
    data.setRows(QStringLiteral("D1"), orders);
    // The goods lines are looked up by the ID of the row passed in, so the D1 query must keep that
    // column.
    data.setDetail(QStringLiteral("D2"), [](const QSqlRecord &order) {
        return DeliveryNoteGoodsLines(order.value(QStringLiteral("ID")).toString());
    });
    return data;
}

/*
 * Builds goods labels in two stages: goods are read from the main database and turned into text
 * rows in the local table barCode, then the printout is made from that table alone.
 * WriteGoodsLabels and WriteLabelCopies both empty the table before filling it, so
 * PrintGoodsLabels has to follow one of them to print a new set. The table is the only state the
 * two stages share.
 */
#include "goods/GoodsLabels.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "shell/ReportFiles.h"

namespace goodslabels_detail {

const QString LabelReport = QStringLiteral("商品标签");

// NULL becomes an empty string. Floating-point values go through generalNumber, while every other
// type uses the plain QVariant conversion.
QString labelText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Text::generalNumber(value.toDouble());
    default:
        return value.toString();
    }
}

void clearLabels()
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM barCode"));
}

void insertLabel(const GoodsLabel &label)
{
    Db::insertRow(LocalConnStr, QStringLiteral("barCode"),
                  {{QStringLiteral("GoodsNO"), label.GoodsNO},
                   {QStringLiteral("Name"), label.Name},
                   {QStringLiteral("Spec"), label.Spec},
                   {QStringLiteral("Price_detail"), label.Price_detail},
                   {QStringLiteral("Price_member"), label.Price_member},
                   {QStringLiteral("barCode"), label.barCode},
                   {QStringLiteral("Stock_Place"), label.Stock_Place}});
}

} // namespace goodslabels_detail

std::optional<GoodsLabel> ReadGoodsLabel(qint64 recId)
{
    using goodslabels_detail::labelText;
    // The value indexes below follow the column order of this SELECT, so a change to one needs the
    // same change to the other.
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO, Name, Spec, Price_detail, Price_member, "
                                  "barCode, Stock_Place FROM zt_Goods WHERE RecID = ?"),
                   {recId});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    GoodsLabel label;
    label.GoodsNO = labelText(row.value(0));
    label.Name = labelText(row.value(1));
    label.Spec = labelText(row.value(2));
    label.Price_detail = labelText(row.value(3));
    label.Price_member = labelText(row.value(4));
    label.barCode = labelText(row.value(5));
    label.Stock_Place = labelText(row.value(6));
    return label;
}

// The check makes repeated calls harmless, since adding an existing column would fail. Rows
// already in the table get an empty string as their place.
void EnsureLabelPlaceColumn()
{
    if (!Db::columnExists(LocalConnStr, QStringLiteral("barCode"), QStringLiteral("Stock_Place")))
        Db::exec(LocalConnStr, QStringLiteral("ALTER TABLE barCode ADD COLUMN Stock_Place "
                                              "TEXT COLLATE NOCASE DEFAULT ''"));
}

int WriteGoodsLabels(const QList<qint64> &recIds)
{
    // insertLabel names Stock_Place, so the column has to exist before the first insert.
    EnsureLabelPlaceColumn();
    Db::Transaction tx(LocalConnStr);
    // Clearing and refilling share one transaction on the local database. The goods themselves are
    // read through the main connection, outside it.
    goodslabels_detail::clearLabels();
    int written = 0;
    for (const qint64 recId : recIds) {
        // With three ids of which one is gone, two rows are written and the answer is 2. A
        // repeated id gives a repeated label.
        if (const auto label = ReadGoodsLabel(recId)) {
            goodslabels_detail::insertLabel(*label);
            ++written;
        }
    }
    tx.commit();
    return written;
}

void WriteLabelCopies(const GoodsLabel &label, int copies)
{
    EnsureLabelPlaceColumn();
    Db::Transaction tx(LocalConnStr);
    goodslabels_detail::clearLabels();
    // With copies at 0 or below the loop does not run, but the clearing is still committed, so the
    // table ends up empty.
    for (int i = 0; i < copies; ++i)
        goodslabels_detail::insertLabel(label);
    tx.commit();
}

LabelPrintResult PrintGoodsLabels(QWidget *parent, QString *error)
{
    // Ordering by rowid prints the labels in the order they were inserted.
    const Db::Rows rows =
        Db::select(LocalConnStr, QStringLiteral("SELECT * FROM barCode ORDER BY rowid"));
    if (rows.isEmpty())
        return LabelPrintResult::NoRows;
    Report::ReportData data;
    data.setRows(QStringLiteral("D1"), rows);
    QString reason;
    if (PrintReport(goodslabels_detail::LabelReport, data, parent, QString(), &reason))
        return LabelPrintResult::Printed;
    if (error)
        *error = reason;
    // An empty reason after a failed print is what tells a missing template from a real failure,
    // so the caller may get NoTemplate with an empty error text.
    return reason.isEmpty() ? LabelPrintResult::NoTemplate : LabelPrintResult::Failed;
}

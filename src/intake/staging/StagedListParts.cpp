/*
 * Colours and sorts a staging list, finds its first selected row and keeps the detail widgets in
 * step with it. ShowStagedRowDetails fills the copy boxes and goods lines from one row, and
 * LetGoOfLeftRows connects a handler that empties them again. Both need the same widgets for this
 * to work.
 */
#include "intake/staging/StagedListParts.h"

#include "core/AppGlobals.h"
#include "intake/staging/StagedListQueries.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"

#include <QHeaderView>
#include <QLineEdit>

QColor StagedRowBackground(const RecordGrid *list, int row)
{
    static const QColor heldBackground(0x00, 0xff, 0x00); // lime
    LayoutRowColours colours;
    const QVariant flag = list->records()->value(row, QStringLiteral("sFlag"));
    if (!flag.isNull() && flag.toDouble() == FlagCode::Held)
        colours.background = heldBackground;
    // The held colour goes in as the base, so the ticked or selected colour can replace it.
    return TickedOrSelectedColours(list, row, colours).background;
}

void SortStagedListByText(RecordGrid *list, int column, bool ascending)
{
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    list->horizontalHeader()->setSortIndicatorShown(true);
    list->horizontalHeader()->setSortIndicator(column, order);
    list->records()->sortByShownText(column, order);
}

int FirstSelectedRow(const RecordGrid *list)
{
    int first = -1;
    // Qt promises no order for selectedRows(), so the smallest is sought: 7, 3, 5 gives 3.
    for (const QModelIndex &index : list->selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void LetGoOfLeftRows(RecordGrid *list, const QList<QLineEdit *> &copies, RecordGrid *lines)
{
    // `lines` is the context object, so the connection ends with it; `list` and the boxes are
    // captured as plain pointers and must live as long.
    QObject::connect(list->records(), &ListRowsModel::listRowsChanged, lines, [=](int change) {
        if (change >= 0 || FirstSelectedRow(list) >= 0)
            return;
        for (QLineEdit *copy : copies)
            copy->clear();
        lines->setRows({});
    });
}

void ShowStagedRowDetails(const RecordGrid *list, int row, const QList<QLineEdit *> &copies,
                          RecordGrid *lines)
{
    static const char *const fields[] = {"TradeNO", "CustomerID", "Remark", "Adr"};
    const RecordTableModel *rows = list->records();
    for (int i = 0; i < copies.size() && i < 4; ++i)
        copies.at(i)->setText(rows->text(row, QString::fromLatin1(fields[i])));
    lines->setRowSet(StagedGoodsRows(rows->value(row, QStringLiteral("OrderID")).toString()));
}

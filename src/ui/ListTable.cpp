/*
 * Turns selection moves and double clicks in a list into signals, and carries its column layout
 * between the screen and storage. Sorting is only recorded here: takeTitleClick answers a
 * direction and leaves the rows to its caller. saveShownColumns reads the columns off the header,
 * while showConfiguredColumns applies a set of them to the view and drops the sort state. A model
 * must be set before the selection or the columns are read.
 */
#include "ui/ListTable.h"

#include "ui/ExportGridToExcel.h"
#include "ui/GridDesign.h"
#include "ui/ListRowsModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

namespace listtable_detail {

// Draws a selected cell as if it were not selected, on a background of its own, so the style does
// not put the selection's text colour over the cell's font colour.
class SelectionColourDelegate : public QStyledItemDelegate
{
public:
    SelectionColourDelegate(const QColor &background, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_background(background)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills in the model's colours first; the background set below then wins
        // over the model's.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = QBrush(m_background);
        }
    }

private:
    QColor m_background;
};

} // namespace listtable_detail

ListTable::ListTable(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

void ListTable::showSelectionAs(const QColor &background)
{
    // A view does not own its delegate, so the parent `this` is what deletes it.
    setItemDelegate(new listtable_detail::SelectionColourDelegate(background, this));
}

void ListTable::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // The base class makes a new selection model for a new model, so the connection has to come
    // after that call.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ListTable::selectionChangedBy);
}

ListRowsModel *ListTable::listRows() const
{
    return qobject_cast<ListRowsModel *>(model());
}

int ListTable::firstSelectedRow() const
{
    // selectedRows() promises no order from top to bottom, so the lowest number is searched for:
    // rows 7 and 3 give 3.
    int first = -1;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void ListTable::selectOnly(int row)
{
    // A row outside the list leaves the selection as it was.
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
}

void ListTable::tickSelected()
{
    ListRowsModel *rows = listRows();
    if (!rows)
        return;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows->setTicked(index.row(), true);
}

Qt::SortOrder ListTable::takeTitleClick(int column, bool showOnTitle, bool ascendingFirst)
{
    // The column is compared before m_sortColumn is overwritten. With the defaults, a first click
    // on column 2 sorts descending, a second ascending, and a click on column 5 then descending
    // again.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : ascendingFirst;
    m_sortColumn = column;
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (showOnTitle) {
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(column, order);
    }
    return order;
}

void ListTable::forgetTitleSort()
{
    // No column has the number -1, so the next click takes its caller's first direction.
    m_sortColumn = -1;
    m_sortAscending = false;
    horizontalHeader()->setSortIndicatorShown(false);
}

bool ListTable::runColumnDialog(const QString &table, const QString &gridName)
{
    TForm_GridDesign designer(window());
    designer.TableName = table;
    designer.GridName = gridName;
    designer.exec();
    // Tells only that a layout was saved; showing it is left to the caller.
    return designer.Saved == 1;
}

void ListTable::showConfiguredColumns(const QList<GridColumn> &columns)
{
    m_configured = columns;
    for (int i = 0; i < model()->columnCount(); ++i) {
        // With 3 configured columns in a model of 5, columns 0 to 2 show and 3 and 4 are hidden.
        // Showing is set as well as hiding, as an earlier layout may have hidden a column that is
        // now wanted.
        const bool hidden = i >= configuredColumnCount();
        setColumnHidden(i, hidden);
        if (!hidden)
            setColumnWidth(i, m_configured.at(i).width);
    }
    forgetTitleSort();
}

void ListTable::saveConfiguredColumns(const QString &gridName)
{
    m_configured = saveShownColumns(gridName);
}

QList<GridColumn> ListTable::saveShownColumns(const QString &gridName) const
{
    QList<GridColumn> columns;
    const QHeaderView *header = horizontalHeader();
    // Walks the places on screen, not the model's columns, so titles the user dragged are stored
    // in the order seen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        columns.append({model()->headerData(logical, Qt::Horizontal).toString(),
                        model()->headerData(logical, Qt::Horizontal, GridFieldNameRole).toString(),
                        columnWidth(logical)});
    }
    SaveGridLayout(gridName, columns);
    return columns;
}

void ListTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked(firstSelectedRow() >= 0);
}

void ListTable::selectionChangedBy(const QItemSelection &selected, const QItemSelection &deselected)
{
    // A selection that has become empty is not reported.
    if (!selectionModel()->hasSelection())
        return;
    // A newly selected row goes before a deselected one: moving from row 2 to row 5 reports 5. The
    // deselected row is reported only when nothing was added, as when one of several rows is
    // dropped.
    int changed = -1;
    if (!selected.isEmpty())
        changed = selected.indexes().first().row();
    else if (!deselected.isEmpty())
        changed = deselected.indexes().first().row();
    emit selectionMoved(changed);
}

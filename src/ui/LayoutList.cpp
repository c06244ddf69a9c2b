#include "ui/LayoutList.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/PagedList.h"
#include "ui/RowCount.h"

#include <QHeaderView>
#include <QPainter>
#include <QSqlField>
#include <QSqlRecord>
#include <QStyledItemDelegate>

namespace layoutlist_detail {

const QColor TickedOrSelected(Qt::yellow);

// Draws a row in the colours of its list's rule and hands the cell itself to the delegate the
// grid had (numbers in their general form, ticks of yes/no columns).
class RowColourDelegate : public QStyledItemDelegate
{
public:
    RowColourDelegate(LayoutList *list, QAbstractItemDelegate *cells)
        : QStyledItemDelegate(list)
        , m_list(list)
        , m_cells(qobject_cast<QStyledItemDelegate *>(cells))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const LayoutRowColours colours = m_list->rowColours(index.row());
        QStyleOptionViewItem cell = option;
        // The row's colours take the place of the selection's.
        cell.state &= ~QStyle::State_Selected;
        if (colours.background.isValid())
            painter->fillRect(option.rect, colours.background);
        if (colours.text.isValid()) {
            cell.palette.setColor(QPalette::Text, colours.text);
            cell.palette.setColor(QPalette::HighlightedText, colours.text);
        }
        if (m_cells)
            m_cells->paint(painter, cell, index);
        else
            QStyledItemDelegate::paint(painter, cell, index);
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return m_cells ? m_cells->displayText(value, locale)
                       : QStyledItemDelegate::displayText(value, locale);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_cells ? m_cells->sizeHint(option, index)
                       : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    const LayoutList *m_list;
    QStyledItemDelegate *m_cells;
};

bool containsField(const QStringList &fields, const QString &field)
{
    for (const QString &name : fields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The table's own spelling of `field`; empty when the table has no such column.
QString tableSpelling(const QStringList &tableFields, const QString &field)
{
    for (const QString &name : tableFields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

} // namespace layoutlist_detail

LayoutList::LayoutList(const LayoutListSpec &spec, QWidget *parent)
    : RecordGrid(parent)
    , m_spec(spec)
    , m_pageSize(PagedList::configuredPageSize())
    , m_count(new RowCount(this))
{
    connect(m_count, &RowCount::counted, this, &LayoutList::takeCount);
    records()->setTickable(true);
    setShowGrid(true);
    setItemDelegate(new layoutlist_detail::RowColourDelegate(this, itemDelegate()));
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LayoutList::ColumnClick);
    // A tick recolours the whole row, not only the cell of its box.
    connect(records(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::CheckStateRole))
                    viewport()->update();
            });
}

void LayoutList::SetupColumns()
{
    using namespace layoutlist_detail;
    const QStringList tableFields = Db::columnNames(MainConnStr, m_spec.table);
    useLayout(m_spec.gridName, tableFields);
    QList<RecordColumn> columns = records()->columns();
    if (columns.isEmpty()) {
        for (const GridColumn &column : LoadBuiltInGridLayout(m_spec.gridName, tableFields))
            columns.append({column.caption, column.fieldName, column.width});
    }
    m_gridColumns.clear();
    QStringList selected;
    for (const RecordColumn &column : std::as_const(columns)) {
        m_gridColumns.append({column.title, column.field, column.width});
        selected.append(Db::quoteName(column.field));
    }
    const int configured = ColumnCount();
    for (int i = 0; i < m_spec.hiddenValues.size(); ++i) {
        const QString field = tableSpelling(tableFields, m_spec.hiddenValues.at(i));
        // A hidden value the table lacks reads as empty.
        selected.append(field.isEmpty()
                            ? QStringLiteral("NULL AS ") + Db::quoteName(m_spec.hiddenValues.at(i))
                            : Db::quoteName(field));
        if (i < m_spec.hiddenColumnCount)
            columns.append({m_spec.hiddenValues.at(i), m_spec.hiddenValues.at(i), 0});
    }
    m_selectFields = selected.join(u',');
    setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const bool hidden = i >= configured;
        setColumnHidden(i, hidden);
        if (!hidden)
            setColumnWidth(i, m_gridColumns.at(i).width);
    }
    m_sortAsText = true;
    forgetTitleSort();
}

int LayoutList::hiddenIndex(int row, const QString &field) const
{
    if (row < 0 || row >= records()->rowCount())
        return -1;
    int hidden = -1;
    for (int i = 0; i < m_spec.hiddenValues.size(); ++i) {
        if (m_spec.hiddenValues.at(i).compare(field, Qt::CaseInsensitive) == 0) {
            hidden = i;
            break;
        }
    }
    // Hidden values stand after the configured fields, which may name the same fields.
    const int index = hidden < 0 ? -1 : ColumnCount() + hidden;
    return index < records()->record(row).count() ? index : -1;
}

QString LayoutList::hiddenValue(int row, const QString &field) const
{
    const int index = hiddenIndex(row, field);
    if (index < 0)
        return QString();
    return RecordTableModel::valueText(records()->record(row).value(index));
}

void LayoutList::setHiddenValue(int row, const QString &field, const QVariant &value)
{
    const int index = hiddenIndex(row, field);
    if (index < 0)
        return;
    QSqlRecord record = records()->record(row);
    record.setValue(index, value);
    records()->setRecord(row, record);
    viewport()->update();
}

bool LayoutList::RefreshRow(int row, qint64 recId, bool withHiddenValues)
{
    if (row < 0 || row >= records()->rowCount())
        return false;
    const Db::Rows fresh =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT ") + m_selectFields + QStringLiteral(" FROM ") +
                       Db::quoteName(m_spec.table) + QStringLiteral(" WHERE RecID = ?"),
                   {recId});
    if (fresh.isEmpty())
        return false;
    QSqlRecord record = records()->record(row);
    const QSqlRecord &read = fresh.first();
    const int count = withHiddenValues ? read.count() : qMin(ColumnCount(), read.count());
    for (int i = 0; i < count && i < record.count(); ++i)
        record.setValue(i, read.value(i));
    records()->setRecord(row, record);
    return true;
}

LayoutRowColours LayoutList::rowColours(int row) const
{
    LayoutRowColours colours;
    if (row < 0 || row >= records()->rowCount())
        return colours;
    if (m_colourRule)
        colours = m_colourRule(*this, row);
    if (records()->isTicked(row) || selectionModel()->isRowSelected(row, QModelIndex()))
        colours.background = layoutlist_detail::TickedOrSelected;
    return colours;
}

void LayoutList::ColumnClick(int column)
{
    using namespace layoutlist_detail;
    if (column < 0 || column >= records()->columnCount())
        return;
    const Qt::SortOrder order = takeTitleClick(column, true);
    m_sortAsText = column == 0 || column >= ColumnCount() ||
                   !containsField(m_spec.numericFields, m_gridColumns.at(column).fieldName);
    if (m_sortAsText)
        records()->sortByShownText(column, order);
    else
        records()->sortByShownNumber(column, order);
}

void LayoutList::SaveLayout()
{
    m_gridColumns = saveShownColumns(m_spec.gridName);
}

bool LayoutList::ConfigureColumns()
{
    if (!runColumnDialog(m_spec.table, m_spec.gridName))
        return false;
    if (!m_spec.layoutSavedMessage.isEmpty())
        dialogs().message(m_spec.layoutSavedMessage);
    return true;
}

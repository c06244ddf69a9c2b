/*
 * Lists the rows of one table in the columns of the user's layout, with further values kept behind
 * those columns in each record. SetupColumns has to run first: it builds the field list of the
 * queries, and its order (configured fields, then hidden values) is what the hidden value lookup
 * and the single-row refresh count on. PagedList gets that field list and reads its rows through
 * this class. Colours are worked out per row from the current record, so changing a hidden value
 * can change how the row is drawn.
 */
#include "ui/LayoutList.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/ListCounts.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"

#include <QHeaderView>
#include <QSqlField>
#include <QSqlRecord>

namespace layoutlist_detail {

// Letter case is ignored, so a layout that spells a column differently from the spec still
// matches.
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
    , m_pages(new PagedList(spec.table, QStringLiteral("*"), spec.keyColumn))
{
    // Ties the pages to the list by Qt ownership, so they are deleted with it.
    m_pages->setParent(this);
    m_pages->setKeyOrder(spec.descending, spec.tieBreaker);
    m_pages->setShowAllNewestFirst(spec.descending);
    m_pages->setLinkRules(spec.links);
    m_pages->setRowReader([this](const BoundSql &query) { return readRows(query); });
    connect(m_pages, &PagedList::counted, this, &LayoutList::takeCount);
    // A row the window's own command adds or takes out counts against the finished count.
    connect(records(), &ListRowsModel::listRowsChanged, this, [this] { m_pages->totalRows(); });
    m_bar = new PagedListBar(m_pages, this, parent);
    connect(m_bar, &PagedListBar::pageLoaded, this, [this] {
        m_query.reset(); // a page of the filter is on show again
        showLoaded();
    });
    records()->setTickable(true);
    setShowGrid(true);
    DrawRowsInColours(this, [this](int row) { return rowColours(row); });
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LayoutList::ColumnClick);
}

LayoutList::~LayoutList()
{
    // A bar with a parent is deleted by that parent, and the QPointer reads null if that has
    // already happened. Only a bar that was never given a parent is left to delete here.
    if (m_bar && !m_bar->parent())
        delete m_bar.data();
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
    QList<GridColumn> configured;
    QStringList selected;
    for (const RecordColumn &column : std::as_const(columns)) {
        configured.append({column.title, column.field, column.width});
        selected.append(Db::quoteName(column.field));
    }
    // Each hidden value adds exactly one field, a NULL where the table has no such column, because
    // hiddenIndex finds values by position; leaving one out would shift all those after it.
    for (int i = 0; i < m_spec.hiddenValues.size(); ++i) {
        const QString field = tableSpelling(tableFields, m_spec.hiddenValues.at(i));
        // A hidden value the table lacks reads as empty.
        selected.append(field.isEmpty()
                            ? QStringLiteral("NULL AS ") + Db::quoteName(m_spec.hiddenValues.at(i))
                            : Db::quoteName(field));
        // The columns with a title are the first hidden values, so column and field positions stay
        // equal: with 5 configured columns and a hiddenColumnCount of 2, columns 5 and 6 are
        // hidden values 0 and 1.
        if (i < m_spec.hiddenColumnCount)
            columns.append({m_spec.hiddenValues.at(i), m_spec.hiddenValues.at(i), 0});
    }
    m_selectFields = selected.join(u',');
    m_pages->setFieldList(m_selectFields);
    setColumns(columns);
    showConfiguredColumns(configured);
    m_sortAsText = true;
}

// Position of a hidden value in the row's record: with 5 configured columns, the value at place 2
// of the spec is field 7. Answers -1 for a row out of range, a name not in the spec or a record
// too short to hold the field.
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
    // The change is made in a copy of the record and takes effect only once setRecord puts it
    // back. The whole viewport is then redrawn, since the colour rule may read this value.
    QSqlRecord record = records()->record(row);
    record.setValue(index, value);
    records()->setRecord(row, record);
    viewport()->update();
}

bool LayoutList::RefreshRow(int row, qint64 recId, bool withHiddenValues)
{
    if (row < 0 || row >= records()->rowCount())
        return false;
    // Uses the list's own field list, so field i read here belongs at field i of the record on
    // show.
    const Db::Rows fresh =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT ") + m_selectFields + QStringLiteral(" FROM ") +
                       Db::quoteName(m_spec.table) + QStringLiteral(" WHERE RecID = ?"),
                   {recId});
    if (fresh.isEmpty())
        return false;
    QSqlRecord record = records()->record(row);
    const QSqlRecord &read = fresh.first();
    // Configured fields come first, so stopping at ColumnCount() leaves the hidden values of the
    // row as they were.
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
    return TickedOrSelectedColours(this, row, colours, m_spec.tickedColours);
}

void LayoutList::ColumnClick(int column)
{
    using namespace layoutlist_detail;
    if (column < 0 || column >= records()->columnCount())
        return;
    // The test for column >= ColumnCount() has to come before the field lookup: GridColumns()
    // holds just the configured columns, and at() must not be called with the index of a hidden
    // one.
    m_sortAsText = column == 0 || column >= ColumnCount() ||
                   !containsField(m_spec.numericFields, GridColumns().at(column).fieldName);
    // Ascending first is asked for only when the column is numeric and the spec wants it; a text
    // column passes false.
    const Qt::SortOrder order =
        takeTitleClick(column, true, !m_sortAsText && m_spec.numbersAscendingFirst);
    if (m_sortAsText)
        records()->sortByShownText(column, order);
    else
        records()->sortByShownNumber(column, order);
}

void LayoutList::SaveLayout()
{
    saveConfiguredColumns(m_spec.gridName);
}

bool LayoutList::ConfigureColumns()
{
    if (!runColumnDialog(m_spec.table, m_spec.gridName))
        return false;
    // An empty message in the spec means the save is not announced, though the answer is still
    // true.
    if (!m_spec.layoutSavedMessage.isEmpty())
        dialogs().message(m_spec.layoutSavedMessage);
    return true;
}

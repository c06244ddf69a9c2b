#include "order/review/OrderList.h"

#include "core/AppGlobals.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderWindowParts.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ui/GridDesign.h"
#include "ui/Importprocess.h"
#include "ui/PagedList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSqlRecord>

#include <algorithm>

namespace orderlist_detail {

QString viewNameOf(OrderListProfile profile)
{
    if (profile == OrderListProfile::Shipping)
        return QStringLiteral("zt_Trade");
    return profile == OrderListProfile::Review ? QStringLiteral("V_Tradef2")
                                               : QStringLiteral("V_Trade");
}

// The built-in columns of a layout, whatever the user stored.
QList<GridColumn> builtInLayout(const QString &gridName)
{
    QList<GridColumn> columns;
    const Db::Rows rows = Db::select(
        InitConnStr, QStringLiteral("select * from defaultGrid where GridType=? order by Pos"),
        {gridName});
    for (const QSqlRecord &row : rows)
        columns.append({row.value(QStringLiteral("FieldCaption")).toString(),
                        row.value(QStringLiteral("FieldName")).toString(),
                        row.value(QStringLiteral("nWidth")).toInt()});
    return columns;
}

} // namespace orderlist_detail

OrderList::OrderList(OrderListProfile profile, QWidget *parent)
    : QTableView(parent)
    , m_model(new OrderListModel(profile, this))
    , m_pages(std::make_unique<PagedList>(orderlist_detail::viewNameOf(profile), QString()))
{
    m_pages->setShowAllNewestFirst(true);
    connect(m_pages.get(), &PagedList::counted, this,
            [this] { RecordCount = m_pages->totalRows(); });
    GridName = OrderGridName(profile);
    setModel(m_model);
    setItemDelegate(NewYellowSelectionDelegate(this));
    SetUpOrderTable(this);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &OrderList::ColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OrderList::selectionMoved);
}

OrderList::~OrderList() = default;

QString OrderList::viewName() const
{
    return orderlist_detail::viewNameOf(profile());
}

QString OrderList::designerTableName() const
{
    return profile() == OrderListProfile::Review ? QStringLiteral("V_TradeF2")
                                                 : QStringLiteral("V_Trade");
}

void OrderList::SetupColumns()
{
    QStringList fields = Db::columnNames(MainConnStr, viewName());
    if (profile() == OrderListProfile::Shipping) {
        // Every configured column is shown; one the table lacks stays empty instead of failing
        // each load. A layout without a shown column falls back to the built-in one, and the
        // key needs one column at least.
        m_model->setReadableFields(fields);
        Columns = LoadGridLayout(GridName);
        if (Columns.isEmpty())
            Columns = orderlist_detail::builtInLayout(GridName);
        if (Columns.isEmpty())
            Columns = {{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 110}};
    } else {
        fields << QStringLiteral("Remark2") << QStringLiteral("Days");
        Columns = LoadGridLayout(GridName, fields);
    }
    ColumnCount = int(Columns.size());
    m_model->setColumns(Columns);
    FieldList = m_model->fieldList();
    m_pages->setFieldList(FieldList);
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const bool hidden = i >= ColumnCount;
        setColumnHidden(i, hidden);
        if (!hidden)
            setColumnWidth(i, Columns.at(i).width);
    }
    m_sortedColumn = -1;
    m_sortedDescending = false;
}

int OrderList::QueryStagePage()
{
    const int count = CountRows(viewName(), Condition);
    PageSql.sql = QStringLiteral("select ") + FieldList + QStringLiteral(" from ") + viewName();
    if (!Condition.isEmpty())
        PageSql.sql += QStringLiteral(" where ") + Condition.sql;
    PageSql.values = Condition.isEmpty() ? QVariantList() : Condition.values;
    LoadListRows();
    RecordCount = count;
    return count;
}

int OrderList::QueryFirstPage()
{
    showFirstPage();
    return m_pages->totalRows(); // waits for a count still running in the background
}

void OrderList::showFirstPage()
{
    // The list is empty while the count and the page run, so a failing query leaves no old
    // rows behind.
    m_model->clear();
    m_pages->setCondition(Condition);
    showPage();
}

void OrderList::showPage()
{
    PageSql = m_pages->lastQuery();
    // Page 1 shows before a long count is in; the count follows (see the constructor).
    if (m_pages->isCounted())
        RecordCount = m_pages->totalRows();
    showRecords(m_pages->rows());
}

int OrderList::PageCount() const
{
    return m_pages->pageCount();
}

int OrderList::CurrentPage() const
{
    return m_pages->currentPage();
}

int OrderList::pageSize() const
{
    return m_pages->pageSize();
}

void OrderList::setPageSize(int size)
{
    m_pages->setPageSize(qMax(1, size));
}

void OrderList::LoadListRows()
{
    // The search list is empty while its query runs, so a failing query leaves no old rows.
    if (profile() == OrderListProfile::Search)
        m_model->clear();
    showRecords(Db::select(MainConnStr, PageSql.sql, PageSql.values));
}

void OrderList::showRecords(const Db::Rows &records)
{
    // Rows are read whole and filled in one step; nothing else runs in between, so no click
    // can start another load meanwhile.
    TForm_Importprocess progress(this);
    progress.ProgressBar1->setRange(0, int(records.size()));
    progress.show();
    m_model->setRecords(records, Clock::now());
    progress.ProgressBar1->setValue(int(records.size()));
    progress.hide();
    emit rowsLoaded(int(records.size()));
    if (!records.isEmpty())
        selectOnly(0);
}

void OrderList::RefreshRow(int row)
{
    const QString key = m_model->key(row);
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Db::Rows records =
        Db::select(MainConnStr,
                   QStringLiteral("select ") + FieldList + QStringLiteral(" from ") + viewName() +
                       QStringLiteral(" where ID=? order by RecID limit 1"),
                   {key});
    if (!records.isEmpty())
        m_model->refreshRecord(row, records.first(), Clock::now());
}

QString OrderList::totalText() const
{
    return QStringLiteral("总记录：%1条").arg(RecordCount);
}

QString OrderList::positionText(int row) const
{
    if (profile() == OrderListProfile::Search)
        return m_pages->positionText(row);
    return QStringLiteral("当前第：%1条").arg(qint64(row) + 1);
}

void OrderList::LoadTradeMarks(QComboBox *box)
{
    QStringList offered;
    m_model->setMarks(ReadTradeMarks(&offered));
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(offered);
    box->setCurrentIndex(-1);
}

void OrderList::SetMark(const QString &text)
{
    QList<int> rows = m_model->tickedRows();
    if (rows.isEmpty()) {
        const int row = currentRow();
        if (row < 0)
            return;
        rows = {row};
    }
    std::reverse(rows.begin(), rows.end());
    QStringList keys;
    for (int row : rows)
        keys.append(m_model->key(row));
    StoreTradeMark(keys, text);
    for (int row : rows)
        m_model->setHidden(row, OrderListModel::MarkCell, text);
}

int OrderList::currentRow() const
{
    return FirstSelectedRow(this);
}

QString OrderList::currentKey() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->key(row);
}

void OrderList::selectOnly(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
}

void OrderList::tickSelected()
{
    for (const QModelIndex &index : selectionModel()->selectedRows())
        m_model->setTicked(index.row(), true);
}

void OrderList::ColumnClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    Sort.column = column;
    Sort.kind = column < ColumnCount ? OrderColumnSortKind(Columns.at(column).fieldName)
                                     : OrderSortKind::Text;
    // A column sorted descending turns ascending; anything else starts descending.
    Sort.ascending = m_sortedColumn == column && m_sortedDescending;
    Sort.emptyNumberIsZero = profile() == OrderListProfile::Shipping;
    m_sortedColumn = column;
    m_sortedDescending = !Sort.ascending;
    m_model->sortRows(Sort);
}

bool OrderList::ConfigureColumns()
{
    TForm_GridDesign designer(window());
    designer.TableName = designerTableName();
    designer.GridName = GridName;
    designer.exec();
    if (designer.Saved != 1)
        return false;
    m_model->clear();
    SetupColumns();
    if (profile() == OrderListProfile::Shipping)
        return true;
    if (profile() == OrderListProfile::Review) {
        PageSql = {QStringLiteral("select ") + FieldList +
                       QStringLiteral(" from V_Tradef2 where TradeStatus=?"),
                   {Stage}};
        LoadListRows();
    } else {
        showFirstPage();
    }
    return true;
}

void OrderList::SaveLayout()
{
    QList<GridColumn> shown;
    for (int i = 0; i < ColumnCount; ++i) {
        GridColumn column = Columns.at(i);
        column.width = columnWidth(i);
        shown.append(column);
    }
    SaveGridLayout(GridName, shown);
    Columns = shown;
}

void OrderList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked(currentRow() >= 0);
}

void OrderList::selectionMoved(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!selectionModel()->hasSelection())
        return;
    int changed = -1;
    if (!selected.isEmpty())
        changed = selected.indexes().first().row();
    else if (!deselected.isEmpty())
        changed = deselected.indexes().first().row();
    emit currentOrderChanged(changed);
}

#include "order/review/OrderList.h"

#include "core/AppGlobals.h"
#include "order/review/OrderListData.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/ListCounts.h"
#include "ui/PagedList.h"
#include "ui/PartFill.h"

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSqlRecord>

#include <algorithm>

namespace orderlist_detail {

// A whole stage comes in parts: the first at once, the others while the window is free.
constexpr int NextPart = 1000;

} // namespace orderlist_detail

OrderList::OrderList(OrderListProfile profile, QWidget *parent)
    : ListTable(parent)
    , m_model(new OrderListModel(profile, this))
    , m_pages(std::make_unique<PagedList>(m_model->spec().view, QString()))
    , m_filler(new PartFiller(this))
{
    connect(m_filler, &PartFiller::filled, this, [this] {
        wholeListCounted();
        emit rowsLoaded(m_model->rowCount());
    });
    m_model->setCompleteRows([this] { finishFill(); });
    m_pages->setShowAllNewestFirst(true);
    connect(m_pages.get(), &PagedList::counted, this,
            [this] { m_recordCount = m_pages->totalRows(); });
    connect(m_model, &ListRowsModel::listRowsChanged, this, [this](int change) {
        if (spec().paged)
            m_pages->rowsChanged(change);
        m_recordCount = ChangedCount(m_recordCount, change);
        emit countChanged();
    });
    setModel(m_model);
    showSelectionAs(OrderYellow);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &OrderList::ColumnClick);
}

OrderList::~OrderList() = default;

const BoundSql &OrderList::Condition() const
{
    // The pages of the search list keep the condition they page.
    return spec().paged ? m_pages->condition() : m_condition;
}

void OrderList::SetupColumns()
{
    QStringList fields = Db::columnNames(MainConnStr, spec().view);
    QList<GridColumn> columns;
    if (spec().keepsUnknownFields) {
        // Every configured column is shown; one the table lacks stays empty instead of failing
        // each load. A layout without a shown column falls back to the built-in one, and the
        // key needs one column at least.
        m_model->setReadableFields(fields);
        columns = LoadGridLayout(GridName());
        if (columns.isEmpty())
            columns = LoadBuiltInGridLayout(GridName());
        if (columns.isEmpty())
            columns = {{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 110}};
    } else {
        fields << QStringLiteral("Remark2") << QStringLiteral("Days");
        columns = LoadGridLayout(GridName(), fields);
    }
    m_model->setColumns(columns);
    m_fieldList = m_model->fieldList();
    m_pages->setFieldList(m_fieldList);
    showConfiguredColumns(columns);
}

int OrderList::QueryStagePage(const BoundSql &condition)
{
    m_condition = condition;
    return QueryStagePage();
}

int OrderList::QueryStagePage()
{
    const int count = CountRows(spec().view, m_condition);
    BoundSql query{QStringLiteral("select ") + m_fieldList + QStringLiteral(" from ") + spec().view,
                   {}};
    if (!m_condition.isEmpty()) {
        query.sql += QStringLiteral(" where ") + m_condition.sql;
        query.values = m_condition.values;
    }
    showQuery(query);
    m_recordCount = count;
    return count;
}

int OrderList::QueryFirstPage(const BoundSql &condition)
{
    showFirstPage(condition);
    return m_pages->totalRows(); // waits for a count still running in the background
}

int OrderList::QueryFirstPage()
{
    return QueryFirstPage(Condition());
}

void OrderList::showFirstPage(const BoundSql &condition)
{
    // The list is empty while the count and the page run, so a failing query leaves no old
    // rows behind.
    m_model->clear();
    m_pages->setCondition(condition);
    showPage();
}

void OrderList::showPage()
{
    using namespace orderlist_detail;
    m_pageSql = m_pages->lastQuery();
    m_showsPage = true;
    // Page 1 shows before a long count is in; the count follows (see the constructor).
    if (m_pages->isCounted())
        m_recordCount = m_pages->totalRows();
    // A large page shows its first rows; the others follow while the window is free.
    if (PartFiller::Reader rest = m_pages->restOfPage())
        m_filler->follow(std::move(rest), NextPart, appendPart());
    else
        m_filler->stop();
    showRecords(m_pages->page());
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
    m_pages->setPageSize(size);
}

void OrderList::showQuery(const BoundSql &query)
{
    keepQuery(query);
    LoadListRows();
}

void OrderList::LoadListRows()
{
    using namespace orderlist_detail;
    m_filler->stop();
    // The search list is empty while its query runs, so a failing query leaves no old rows.
    if (spec().paged)
        m_model->clear();
    if (m_showsPage) {
        // A page read again comes as it came the first time: a large one in parts.
        m_pages->reload();
        showPage();
        return;
    }
    // A statement with a limit or an order of its own is read whole; the others come in
    // parts by RecID.
    const std::optional<PartedQuery> parted =
        spec().paged ? std::nullopt : PartedByKey(m_pageSql, QStringLiteral("RecID"));
    if (!parted) {
        showRecords(Db::selectRows(MainConnStr, m_pageSql.sql, m_pageSql.values));
        return;
    }
    showRecords(
        m_filler->start(MainConnStr, *parted, PartFiller::FirstPart, NextPart, appendPart()));
}

PartFiller::Sink OrderList::appendPart()
{
    return [this](const Db::RowSet &part) { m_model->appendRecords(part, Clock::now()); };
}

void OrderList::finishFill()
{
    m_filler->finish();
}

bool OrderList::isFilling() const
{
    return m_filler->isFilling();
}

void OrderList::wholeListCounted()
{
    // A list that holds every order of its query counts what it holds.
    if (!spec().paged)
        m_recordCount = m_model->rowCount();
}

void OrderList::showRecords(const Db::RowSet &records)
{
    // Rows are read whole and filled in one step; nothing else runs in between, so no click
    // can start another load meanwhile.
    TForm_Importprocess progress(this);
    progress.ProgressBar1->setRange(0, records.rowCount());
    progress.show();
    m_model->setRecords(records, Clock::now());
    progress.ProgressBar1->setValue(records.rowCount());
    progress.hide();
    if (!m_filler->isFilling())
        wholeListCounted();
    emit rowsLoaded(records.rowCount());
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
                   QStringLiteral("select ") + m_fieldList + QStringLiteral(" from ") +
                       spec().view + QStringLiteral(" where ID=? order by RecID limit 1"),
                   {key});
    if (!records.isEmpty())
        m_model->refreshRecord(row, records.first(), Clock::now());
}

QString OrderList::totalText() const
{
    return RowCountText(m_recordCount);
}

QString OrderList::positionText(int row) const
{
    if (spec().paged)
        return m_pages->positionText(row);
    return RowPositionText(qint64(row) + 1);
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

QString OrderList::currentKey() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->key(row);
}

void OrderList::ColumnClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    finishFill();
    OrderSortState sort;
    sort.column = column;
    sort.kind = column < ColumnCount() ? OrderColumnSortKind(Columns().at(column).fieldName)
                                       : OrderSortKind::Text;
    sort.ascending = takeTitleClick(column) == Qt::AscendingOrder;
    sort.emptyNumberIsZero = spec().emptyNumberIsZero;
    m_model->sortRows(sort);
}

bool OrderList::ConfigureColumns()
{
    if (!runColumnDialog(spec().designerTable, GridName()))
        return false;
    m_model->clear();
    SetupColumns();
    switch (spec().afterLayout) {
    case OrderListSpec::AfterLayout::WholeStage:
        showQuery({QStringLiteral("select ") + m_fieldList + QStringLiteral(" from ") +
                       spec().view + QStringLiteral(" where TradeStatus=?"),
                   {Stage()}});
        break;
    case OrderListSpec::AfterLayout::FirstPage:
        showFirstPage(Condition());
        break;
    case OrderListSpec::AfterLayout::Empty:
        break;
    }
    return true;
}

void OrderList::SaveLayout()
{
    saveConfiguredColumns(GridName());
}

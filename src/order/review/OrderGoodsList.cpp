/*
 * Shows one order's goods lines in a table whose look, query and sorting depend on the profile
 * given at construction. A load runs that profile's query and hands the records to the model,
 * which turns them into cells; the view keeps no rows of its own. Selection and title clicks work
 * on model rows directly, with no proxy between. Column widths are read and written by caption on
 * request; neither the constructor nor a load applies the stored ones.
 */
#include "order/review/OrderGoodsList.h"

#include "core/AppGlobals.h"
#include "order/review/OrderListModel.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/GridLayout.h"

#include <QHeaderView>

OrderGoodsList::OrderGoodsList(OrderListProfile profile, QWidget *parent)
    : ListTable(parent)
    , m_model(new OrderGoodsModel(profile, this))
{
    // The model must be set before any width or hiding below, because the header has no sections
    // until it knows the columns.
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    QList<int> widths = m_model->designWidths();
    // A goods number of 13 characters shows whole; remembered widths still win.
    widths[OrderGoodsModel::GoodsNoColumn] =
        qMax(widths.at(OrderGoodsModel::GoodsNoColumn),
             FittingWidth(fontMetrics(), FittingSample(QStringLiteral("GoodsNO"))));
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
    if (profile == OrderListProfile::Review) {
        showSelectionAs(OrderYellow);
        // Hiding affects the view only. The model still fills this cell, and belowCost reads it to
        // colour the line.
        setColumnHidden(OrderGoodsModel::CostColumn, true);
    } else if (profile == OrderListProfile::Shipping) {
        // Remembered widths come back as stored, however narrow.
        horizontalHeader()->setMinimumSectionSize(0);
    }
    if (profile != OrderListProfile::Search) {
        horizontalHeader()->setSectionsClickable(true);
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                &OrderGoodsList::ColumnClick);
    }
}

const QString &OrderGoodsList::GridName() const
{
    return OrderListSpecOf(profile()).gridName;
}

void OrderGoodsList::LoadGoodsLines(const QString &key)
{
    // lineOf picks fields by name, so each select must deliver the names its profile asks for,
    // such as the aliases Stock and OrderCount in the shipping query. Column order in the select
    // does not matter.
    Db::Rows records;
    if (profile() == OrderListProfile::Review)
        records = Db::select(
            MainConnStr,
            QStringLiteral("select * from V_TradeGoods where TradeID=? order by RecNO"), {key});
    else if (profile() == OrderListProfile::Shipping)
        // Goods the catalogue does not know (a bundle among them) have stock 0.
        records = Db::select(
            MainConnStr,
            QStringLiteral("select l.RecID,l.RecNO,l.GoodsNO,l.GoodsName,l.Spec,l.Unit,l.\"Count\","
                           "l.Price,l.Dis,l.Total,l.Remark,l.bGift,coalesce((select Stock from "
                           "zt_Goods g where g.GoodsNO=l.GoodsNO order by g.RecID limit 1), 0) as "
                           "Stock,coalesce((select OrderCount from zt_Goods g where "
                           "g.GoodsNO=l.GoodsNO order by g.RecID limit 1), 0) as OrderCount "
                           "from zt_TradeGoods l where l.TradeID=? order by l.RecNO"),
            {key});
    else
        records = Db::select(
            MainConnStr,
            QStringLiteral("select RecID,GoodsNO,Spec,bFitGoods,\"Count\",RecNO,GoodsName,Unit,"
                           "Price,Dis,Total,Remark,Count_sellback,bGift from zt_TradeGoods "
                           "where TradeID=? order by RecNO"),
            {key});
    m_model->setRecords(records);
}

void OrderGoodsList::LoadGoodsColumnWidths()
{
    // Keyed by caption, not by position, so a stored width still finds its column after columns
    // are moved. Renaming a caption loses its width.
    QHash<QString, int> widths;
    // A later row of the same caption wins, as applying the rows one by one does.
    for (const CaptionWidth &stored : LoadCaptionWidths(GridName()))
        widths.insert(stored.caption, stored.width.value_or(0));
    const QStringList &captions = m_model->captions();
    for (int i = 0; i < captions.size(); ++i) {
        const auto found = widths.constFind(captions.at(i));
        if (found == widths.constEnd())
            continue;
        // The cost column stays hidden: no wider than one pixel.
        if (profile() == OrderListProfile::Review && i == OrderGoodsModel::CostColumn)
            continue;
        setColumnWidth(i, found.value());
    }
}

void OrderGoodsList::SaveGoodsColumnWidths()
{
    QList<CaptionWidth> widths;
    const QStringList &captions = m_model->captions();
    for (int i = 0; i < captions.size(); ++i) {
        const int width = columnWidth(i);
        // A hidden section reports width 0, so the review list's cost column is stored as 6.
        // LoadGoodsColumnWidths skips that column, so the 6 never reaches it.
        widths.append({captions.at(i), width == 0 ? 6 : width});
    }
    SaveCaptionWidths(GridName(), widths);
    dialogs().message(QStringLiteral("当前表格布局被保存！"));
}

QString OrderGoodsList::selectedGoodsNo() const
{
    // The row can index the model as it stands, since sorting rearranges the model's own lines.
    const int line = selectedLine();
    return line < 0 ? QString() : m_model->cell(line, OrderGoodsModel::GoodsNoColumn);
}

void OrderGoodsList::ColumnClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    OrderSortState sort;
    sort.column = column;
    sort.kind = GoodsColumnSortKind(profile(), column);
    sort.emptyNumberIsZero = OrderListSpecOf(profile()).emptyNumberIsZero;
    // Asked for after the range check, so a click that is turned away does not count towards the
    // alternating direction.
    sort.ascending = takeTitleClick(column) == Qt::AscendingOrder;
    m_model->sortRows(sort);
}

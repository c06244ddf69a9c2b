#include "order/review/OrderGoodsList.h"

#include "core/AppGlobals.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderWindowParts.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"

#include <QHeaderView>

OrderGoodsList::OrderGoodsList(OrderListProfile profile, QWidget *parent)
    : QTableView(parent)
    , m_model(new OrderGoodsModel(profile, this))
{
    GridName = OrderGridName(profile);
    setModel(m_model);
    SetUpOrderTable(this);
    const QList<int> widths = m_model->designWidths();
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
    if (profile == OrderListProfile::Review) {
        setItemDelegate(NewYellowSelectionDelegate(this));
        setColumnHidden(OrderGoodsModel::CostColumn, true);
        horizontalHeader()->setSectionsClickable(true);
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                &OrderGoodsList::ColumnClick);
    } else if (profile == OrderListProfile::Shipping) {
        // Remembered widths come back as stored, however narrow.
        horizontalHeader()->setMinimumSectionSize(0);
        horizontalHeader()->setSectionsClickable(true);
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                &OrderGoodsList::ColumnClick);
    }
}

void OrderGoodsList::LoadGoodsLines(const QString &key)
{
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
    GoodsLineIds = m_model->lineIds();
}

void OrderGoodsList::clearLines()
{
    m_model->clear();
    GoodsLineIds.clear();
}

void OrderGoodsList::LoadGoodsColumnWidths()
{
    const QHash<QString, int> widths = LoadGoodsWidths(GridName);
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
    QList<QPair<QString, int>> columns;
    const QStringList &captions = m_model->captions();
    for (int i = 0; i < captions.size(); ++i)
        columns.append({captions.at(i), columnWidth(i)});
    SaveGoodsWidths(GridName, columns);
    dialogs().message(QStringLiteral("当前表格布局被保存！"));
}

int OrderGoodsList::selectedLine() const
{
    return FirstSelectedRow(this);
}

QString OrderGoodsList::selectedGoodsNo() const
{
    const int line = selectedLine();
    return line < 0 ? QString() : m_model->cell(line, OrderGoodsModel::GoodsNoColumn);
}

void OrderGoodsList::ColumnClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    Sort.column = column;
    Sort.kind = GoodsColumnSortKind(profile(), column);
    Sort.emptyNumberIsZero = profile() == OrderListProfile::Shipping;
    Sort.ascending = m_sortedColumn == column && m_sortedDescending;
    m_sortedColumn = column;
    m_sortedDescending = !Sort.ascending;
    m_model->sortRows(Sort);
}

void OrderGoodsList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked(selectedLine() >= 0);
}

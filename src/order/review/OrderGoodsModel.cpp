/*
 * Holds the goods lines of one order as ready-made text, with a picture number and the RecID
 * beside each, and serves them to a table view. The profile is fixed at construction and decides
 * the captions, the cells built from a record and the picture rule. Captions and cells are matched
 * by position alone, so the constructor, lineOf, holdsFigures and the Column enum have to change
 * together. Loading replaces all lines; sorting moves whole lines, which keeps text, picture and
 * RecID together.
 */
#include "order/review/OrderGoodsModel.h"

#include "order/review/OrderListModel.h"
#include "platform/text/TextUtil.h"

namespace ordergoodsmodel_detail {

// A currency value in its shortest form (2, 1.5); empty for none.
QString plainNumber(const QVariant &value)
{
    return value.isNull() ? QString() : Text::generalNumber(value.toDouble());
}

QString tick(const QVariant &value)
{
    // A null or a text that is no number converts to 0 and so shows the cross.
    return value.toInt() != 0 ? QStringLiteral("√") : QStringLiteral("×");
}

} // namespace ordergoodsmodel_detail

OrderGoodsModel::OrderGoodsModel(OrderListProfile profile, QObject *parent)
    : ListRowsModel(parent)
    , m_profile(profile)
{
    // These nine captions are columns 0 to 8 in each profile, which lets GoodsNoColumn,
    // PriceColumn and DiscountColumn hold for all of them.
    QStringList captions = {QStringLiteral("序"),   QStringLiteral("编号"), QStringLiteral("名称"),
                            QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("数量"),
                            QStringLiteral("单价"), QStringLiteral("折扣"), QStringLiteral("合计")};
    // From column 9 on the profiles differ: 赠品 is column 12 in the review and shipping lists but
    // 10 in the search list. Review ends at 13, the cost column; the other two end at 12.
    if (m_profile == OrderListProfile::Review)
        captions << QStringLiteral("备注") << QStringLiteral("库存") << QStringLiteral("订货量")
                 << QStringLiteral("赠品") << QString();
    else if (m_profile == OrderListProfile::Shipping)
        captions << QStringLiteral("备注") << QStringLiteral("库存") << QStringLiteral("订货量")
                 << QStringLiteral("赠品");
    else
        captions << QStringLiteral("组合装") << QStringLiteral("赠品") << QStringLiteral("备注")
                 << QStringLiteral("退货");
    m_captions = captions;
}

QList<int> OrderGoodsModel::designWidths() const
{
    QList<int> widths = {30, 70, 250, 70, 40, 40};
    while (widths.size() < captions().size())
        widths.append(50);
    // Has to follow the loop: the list starts with six widths, and index 13 exists only once it
    // has grown to the 14 review columns.
    if (m_profile == OrderListProfile::Review)
        widths[CostColumn] = 0;
    return widths;
}

bool OrderGoodsModel::holdsFigures(int column) const
{
    if (column == NumberColumn || (column >= 5 && column <= 8))
        return true;
    switch (m_profile) {
    case OrderListProfile::Review:
        return column == 10 || column == 11 || column == CostColumn;
    case OrderListProfile::Shipping:
        return column == 10 || column == 11;
    case OrderListProfile::Search:
        break;
    }
    // Reached by the search list alone, where column 12 is 退货. In the other two lists column 12 is
    // the 赠品 tick and no figure.
    return column == 12;
}

OrderGoodsModel::Line OrderGoodsModel::lineOf(const QSqlRecord &record) const
{
    using namespace ordergoodsmodel_detail;
    const auto text = [&record](const char *field) {
        return valueText(record.value(QLatin1String(field)));
    };
    // A field the record lacks comes back as an invalid value, which plainNumber shows as empty
    // and tick as a cross.
    const auto value = [&record](const char *field) { return record.value(QLatin1String(field)); };
    Line line;
    line.recId = value("RecID").toLongLong();
    // The order must be that of the captions, since cells are later fetched by column number.
    line.cells = {text("RecNO"), text("GoodsNO"), text("GoodsName"),
                  text("Spec"),  text("Unit"),    plainNumber(value("Count")),
                  text("Price"), text("Dis"),     text("Total")};
    if (m_profile == OrderListProfile::Review) {
        line.cells << text("Remark") << plainNumber(value("Stock"))
                   << plainNumber(value("OrderCount")) << tick(value("bGift"))
                   << plainNumber(value("Price_aver"));
        // Stock and order count go in as raw values, so a null can still be told from 0. The
        // shipping rule below gets plain numbers, where a null has already become 0.
        line.image = GoodsLinePicture(value("Stock"), value("OrderCount"),
                                      value("bOutSnd").toInt() != 0, value("Count").toDouble());
    } else if (m_profile == OrderListProfile::Shipping) {
        line.cells << text("Remark") << plainNumber(value("Stock"))
                   << plainNumber(value("OrderCount")) << tick(value("bGift"));
        line.image = ShippingGoodsLinePicture(value("Stock").toDouble(), value("Count").toDouble());
    } else {
        line.cells << tick(value("bFitGoods")) << tick(value("bGift")) << text("Remark")
                   << text("Count_sellback");
    }
    return line;
}

void OrderGoodsModel::setRecords(const QList<QSqlRecord> &records)
{
    clear();
    // An empty load stops here, because the insert below would announce rows 0 to -1, which is no
    // valid range. Three records announce rows 0 to 2.
    if (records.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, int(records.size()) - 1);
    for (const QSqlRecord &record : records)
        m_lines.append(lineOf(record));
    endInsertRows();
}

void OrderGoodsModel::clear()
{
    if (m_lines.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_lines.size()) - 1);
    m_lines.clear();
    endRemoveRows();
}

QString OrderGoodsModel::cell(int row, int column) const
{
    // The row is checked by hand because at() requires a valid index, while value() answers an
    // empty text for a column out of range.
    return row >= 0 && row < m_lines.size() ? m_lines.at(row).cells.value(column) : QString();
}

int OrderGoodsModel::image(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines.at(row).image : NoPicture;
}

QList<qint64> OrderGoodsModel::lineIds() const
{
    // Follows the present order of the lines, so after a sort the ids still match the rows on
    // screen.
    QList<qint64> ids;
    for (const Line &line : m_lines)
        ids.append(line.recId);
    return ids;
}

bool OrderGoodsModel::belowCost(int row) const
{
    // The profile is tested first because only review lines have a cell at CostColumn.
    return m_profile == OrderListProfile::Review &&
           GoodsLineBelowCost(cell(row, PriceColumn), cell(row, DiscountColumn),
                              cell(row, CostColumn));
}

void OrderGoodsModel::sortRows(const OrderSortState &sort)
{
    // The comparison reads the cells by their present row numbers, so m_lines must stay unchanged
    // until the new order is complete.
    ListRowsModel::sortRows(
        OrderRowsBefore(sort, [this](int row, int column) { return cell(row, column); }));
}

void OrderGoodsModel::reorderRows(const QList<int> &order)
{
    m_lines = Reordered(m_lines, order);
}

int OrderGoodsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent answers 0, as Qt expects of flat models.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int OrderGoodsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant OrderGoodsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    const Line &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line.cells.value(index.column());
    case Qt::DecorationRole:
        // The picture sits in the first column only, beside the line number.
        if (index.column() == 0 && line.image != NoPicture)
            return OrderPictureIcon(line.image);
        return QVariant();
    case Qt::ForegroundRole:
        // The column is not looked at, so the whole line turns red. The test runs on each request
        // and needs no stored flag.
        return belowCost(index.row()) ? QVariant(OrderRed) : QVariant();
    default:
        return QVariant();
    }
}

QVariant OrderGoodsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return ListRowsModel::headerData(section, orientation, role);
}

#include "order/review/OrderListModel.h"

#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <numeric>

namespace orderlistmodel_detail {

const char *const ReviewFields = " RecID,ID,flag,bNOConfirm,bRcv,CustomerCount,GoodsError,"
                                 "SndStyleStatus,actionURL";
const char *const SearchFields = " RecID,ID,flag,bDrawback,drawbackValue,TradeStatus,TradeStyle";
const char *const ShippingFields =
    " RecID,ID,flag,bSnd,bWarning,bPackage,bRcv,ChargeType,PrintExpressCHK,PrintSndBillCHK";

QString yesNo(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isField(const GridColumn &column, const char *name)
{
    return column.fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QPixmap picture(const QColor &fill, const QString &letter)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(150));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace orderlistmodel_detail

QString OrderFieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

QIcon OrderPictureIcon(int number)
{
    using orderlistmodel_detail::picture;
    // Made once: the lists ask for them at every paint.
    static const QHash<int, QIcon> icons = {
        {StockShortPicture, QIcon(picture(QColor(230, 180, 0), QStringLiteral("!")))},
        {GoodsErrorPicture, QIcon(picture(QColor(230, 120, 0), QStringLiteral("!")))},
        {RepeatBuyerPicture, QIcon(picture(QColor(40, 100, 220), QStringLiteral("+")))},
        {InvalidGoodsPicture, QIcon(picture(QColor(220, 0, 0), QStringLiteral("×")))},
        {ConsignedPicture, QIcon(picture(QColor(0, 150, 80), QStringLiteral("代")))},
        {WaybillPrintedPicture, QIcon(picture(QColor(60, 140, 60), QStringLiteral("✓")))},
    };
    return icons.value(number);
}

OrderListModel::OrderListModel(OrderListProfile profile, QObject *parent)
    : QAbstractTableModel(parent)
    , m_profile(profile)
{}

QStringList OrderListModel::hiddenCaptions(OrderListProfile profile)
{
    if (profile == OrderListProfile::Review)
        return {QStringLiteral("ID"),         QStringLiteral("标记"),
                QStringLiteral("通知客户"),   QStringLiteral("建议警告"),
                QStringLiteral("未人工确认"), QStringLiteral("已收款")};
    if (profile == OrderListProfile::Shipping)
        return {QStringLiteral("ID"),     QStringLiteral("标记"),   QStringLiteral("已收款"),
                QStringLiteral("已发货"), QStringLiteral("已配货"), QStringLiteral("结算方式"),
                QStringLiteral("货运单"), QStringLiteral("配货单")};
    return {QStringLiteral("ID"),          QStringLiteral("flag"),
            QStringLiteral("bDrawback"),   QStringLiteral("drawbackValue"),
            QStringLiteral("TradeStatus"), QStringLiteral("TradeStyle")};
}

void OrderListModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    endResetModel();
}

QString OrderListModel::fieldList() const
{
    using namespace orderlistmodel_detail;
    QString fields = QString::fromLatin1(m_profile == OrderListProfile::Review   ? ReviewFields
                                         : m_profile == OrderListProfile::Search ? SearchFields
                                                                                 : ShippingFields);
    for (const GridColumn &column : m_columns) {
        if (isField(column, "Remark2"))
            fields += QStringLiteral(",Remark,CustomerNeeds");
        else if (isField(column, "Days"))
            fields += m_profile == OrderListProfile::Search ? QStringLiteral(",TradeTime")
                                                            : QStringLiteral(",TradeTime,PayTime");
        else if (m_readableFields.isEmpty() ||
                 m_readableFields.contains(column.fieldName, Qt::CaseInsensitive))
            fields += u',' + Db::quoteName(column.fieldName);
    }
    return fields;
}

QStringList OrderListModel::configuredCells(const QSqlRecord &record, const QDateTime &now) const
{
    using orderlistmodel_detail::isField;
    QStringList cells;
    cells.reserve(m_columns.size());
    for (const GridColumn &column : m_columns) {
        if (isField(column, "Remark2")) {
            cells.append(record.value(QStringLiteral("CustomerNeeds")).toString() + u',' +
                         record.value(QStringLiteral("Remark")).toString());
        } else if (isField(column, "Days")) {
            const QString payTime = m_profile != OrderListProfile::Search
                                        ? record.value(QStringLiteral("PayTime")).toString()
                                        : QString();
            cells.append(
                OrderAgeText(payTime, record.value(QStringLiteral("TradeTime")).toString(), now));
        } else if (m_readableFields.isEmpty() ||
                   m_readableFields.contains(column.fieldName, Qt::CaseInsensitive)) {
            cells.append(OrderFieldText(record.value(column.fieldName)));
        } else {
            cells.append(QString());
        }
    }
    return cells;
}

QStringList OrderListModel::hiddenCells(const QSqlRecord &record) const
{
    using orderlistmodel_detail::yesNo;
    const auto text = [&record](const char *field) {
        return OrderFieldText(record.value(QLatin1String(field)));
    };
    const auto on = [&record](const char *field) {
        return record.value(QLatin1String(field)).toLongLong() != 0;
    };
    if (m_profile == OrderListProfile::Search)
        return {
            text("ID"),          text("flag"),      yesNo(on("bDrawback")), text("drawbackValue"),
            text("TradeStatus"), text("TradeStyle")};
    if (m_profile == OrderListProfile::Shipping)
        return {text("ID"),
                text("flag"),
                yesNo(on("bRcv")),
                yesNo(on("bSnd")),
                yesNo(on("bPackage")),
                text("ChargeType"),
                yesNo(on("PrintExpressCHK")),
                yesNo(on("PrintSndBillCHK"))};
    return {text("ID"),
            text("flag"),
            QStringLiteral("0"),
            yesNo(!Text::trim(text("actionURL")).isEmpty()),
            yesNo(on("bNOConfirm")),
            yesNo(on("bRcv")),
            yesNo(text("SndStyleStatus") == QLatin1String("1")),
            yesNo(record.value(QStringLiteral("GoodsError")).toDouble() == 0),
            yesNo(record.value(QStringLiteral("CustomerCount")).toDouble() < 2)};
}

int OrderListModel::rowImage(const QSqlRecord &record) const
{
    if (m_profile == OrderListProfile::Shipping)
        return record.value(QStringLiteral("PrintExpressCHK")).toLongLong() != 0
                   ? WaybillPrintedPicture
                   : NoPicture;
    if (m_profile != OrderListProfile::Review)
        return NoPicture;
    return OrderRowPicture(record.value(QStringLiteral("CustomerCount")).toDouble(),
                           record.value(QStringLiteral("GoodsError")).toDouble());
}

void OrderListModel::setRecords(const QList<QSqlRecord> &records, const QDateTime &now)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (const QSqlRecord &record : records)
        rows.append({configuredCells(record, now) + hiddenCells(record), false, rowImage(record)});
    clear();
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
    m_rows = rows;
    endInsertRows();
}

void OrderListModel::refreshRecord(int row, const QSqlRecord &record, const QDateTime &now)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &target = m_rows[row];
    const QStringList configured = configuredCells(record, now);
    for (int i = 0; i < configured.size(); ++i)
        target.cells[i] = configured.at(i);
    if (m_profile == OrderListProfile::Search)
        refreshHidden(row, record);
    else
        target.image = rowImage(record);
    rowChanged(row);
}

void OrderListModel::refreshHidden(int row, const QSqlRecord &record)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QStringList hidden = hiddenCells(record);
    for (int i = MarkCell; i < hidden.size(); ++i)
        m_rows[row].cells[configuredCount() + i] = hidden.at(i);
    rowChanged(row);
}

void OrderListModel::clear()
{
    // Rows go without a model reset, so the list keeps its column widths and hidden columns.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

void OrderListModel::removeOrderRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

QString OrderListModel::cell(int row, int cell) const
{
    if (row < 0 || row >= m_rows.size() || cell < 0 || cell >= m_rows.at(row).cells.size())
        return QString();
    return m_rows.at(row).cells.at(cell);
}

void OrderListModel::setCell(int row, int cell, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || cell < 0 || cell >= m_rows.at(row).cells.size())
        return;
    m_rows[row].cells[cell] = text;
    rowChanged(row);
}

int OrderListModel::rowOfKey(const QString &key) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (this->key(row) == key)
            return row;
    }
    return -1;
}

int OrderListModel::image(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).image : NoPicture;
}

QStringList OrderListModel::cells(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).cells : QStringList();
}

bool OrderListModel::isTicked(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).ticked;
}

void OrderListModel::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).ticked == ticked)
        return;
    m_rows[row].ticked = ticked;
    rowChanged(row);
}

void OrderListModel::tickAll()
{
    for (int row = 0; row < m_rows.size(); ++row)
        setTicked(row, true);
}

void OrderListModel::invertTicks()
{
    for (int row = 0; row < m_rows.size(); ++row)
        setTicked(row, !m_rows.at(row).ticked);
}

QList<int> OrderListModel::tickedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).ticked)
            rows.append(row);
    }
    return rows;
}

void OrderListModel::setMarks(const QList<OrderMark> &marks)
{
    m_marks = marks;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

RowColours OrderListModel::rowColours(int row, bool highlighted) const
{
    const auto on = [&](HiddenCell cell) { return hidden(row, cell) == QLatin1String("1"); };
    if (m_profile == OrderListProfile::Review)
        return ReviewRowColours(
            {on(BundleCell), on(NotConfirmedCell), on(PaidCell), hidden(row, MarkCell)}, m_marks,
            highlighted);
    if (m_profile == OrderListProfile::Shipping)
        return ShippingRowColours(
            {on(ReceivedCell), on(ShippedCell), hidden(row, ChargeTypeCell), hidden(row, MarkCell)},
            m_marks, highlighted);
    return SearchRowColours(
        {on(ReturnedCell), hidden(row, RefundCell), hidden(row, StageCell), hidden(row, MarkCell)},
        m_marks, highlighted);
}

void OrderListModel::sortRows(const OrderSortState &sort)
{
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QStringList &x = m_rows.at(a).cells;
        const QStringList &y = m_rows.at(b).cells;
        return CompareOrderRows(sort, x.value(0), x.value(sort.column), y.value(0),
                                y.value(sort.column)) < 0;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(order.size());
    QList<Row> rows;
    rows.reserve(order.size());
    for (int i = 0; i < order.size(); ++i) {
        newRowOf[order.at(i)] = i;
        rows.append(m_rows.at(order.at(i)));
    }
    m_rows = rows;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf.value(old.row(), old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void OrderListModel::rowChanged(int row)
{
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OrderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : configuredCount() + int(hiddenCaptions(m_profile).size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.value(index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return row.ticked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::DecorationRole:
        if (index.column() == 0 && row.image != NoPicture)
            return OrderPictureIcon(row.image);
        return QVariant();
    case Qt::ForegroundRole: {
        const QColor font = rowColours(index.row(), row.ticked).font;
        return font.isValid() ? QVariant(font) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor background = rowColours(index.row(), row.ticked).background;
        return background.isValid() ? QVariant(background) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool OrderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 ||
        index.row() >= m_rows.size())
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < configuredCount())
        return m_columns.at(section).caption;
    return hiddenCaptions(m_profile).value(section - configuredCount());
}

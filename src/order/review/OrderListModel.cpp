/*
 * Describes the three order lists in one spec each and serves their rows to Qt views through one
 * model. A loaded record is turned into configured cells followed by the profile's hidden cells,
 * and both go as one run of texts into a shared packed store. Keys, colours and figure columns are
 * then found by position behind the configured cells, so the columns must be set before rows are
 * loaded. Colours are worked out from the hidden cells at each request, while the row image is
 * stored when a record is read.
 */
#include "order/review/OrderListModel.h"

#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace orderlistmodel_detail {

QString yesNo(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Field names are compared without regard to case, since column layouts may spell them differently
// from the table.
bool isField(const GridColumn &column, const char *name)
{
    return column.fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString text(const OrderRecord &record, const char *field)
{
    return ListRowsModel::valueText(record.value(QLatin1String(field)));
}

// Any whole number but 0 counts as on: -1 gives "1", while 0, null or text that is no number gives
// "0".
QString flag(const OrderRecord &record, const char *field)
{
    return yesNo(record.value(QLatin1String(field)).toLongLong() != 0);
}

// A list too short to hold the cell reads as off, because value() then returns an empty string.
bool on(const QStringList &hidden, int cell)
{
    return hidden.value(cell) == QLatin1String("1");
}

// The order must match the review values of HiddenCell, as every reader finds these cells by
// position.
QStringList reviewCells(const OrderRecord &record)
{
    // With SndStyleStatus "1", GoodsError 0 and CustomerCount 3 the last three cells are "1", "1",
    // "0". A null GoodsError or CustomerCount converts to 0 and so gives "1".
    return {text(record, "ID"),
            text(record, "flag"),
            QStringLiteral("0"),
            yesNo(!Text::trim(text(record, "actionURL")).isEmpty()),
            flag(record, "bNOConfirm"),
            flag(record, "bRcv"),
            yesNo(text(record, "SndStyleStatus") == QLatin1String("1")),
            yesNo(record.value(QStringLiteral("GoodsError")).toDouble() == 0),
            yesNo(record.value(QStringLiteral("CustomerCount")).toDouble() < 2)};
}

// The positions follow the search values of HiddenCell. The refund amount and the two trade texts
// stay as they were read, only bDrawback is reduced to "1" or "0".
QStringList searchCells(const OrderRecord &record)
{
    return {text(record, "ID"),          text(record, "flag"),
            flag(record, "bDrawback"),   text(record, "drawbackValue"),
            text(record, "TradeStatus"), text(record, "TradeStyle")};
}

// The positions follow the shipping values of HiddenCell, and each of the eight has a caption in
// shippingSpec, so the two lists must change together.
QStringList shippingCells(const OrderRecord &record)
{
    return {text(record, "ID"),
            text(record, "flag"),
            flag(record, "bRcv"),
            flag(record, "bSnd"),
            flag(record, "bPackage"),
            text(record, "ChargeType"),
            flag(record, "PrintExpressCHK"),
            flag(record, "PrintSndBillCHK")};
}

int reviewImage(const OrderRecord &record)
{
    return OrderRowPicture(record.value(QStringLiteral("CustomerCount")).toDouble(),
                           record.value(QStringLiteral("GoodsError")).toDouble());
}

int noImage(const OrderRecord &)
{
    return NoPicture;
}

// The picture comes from the record and not from the hidden waybill cell. Changing that cell
// through setCell or refreshHidden therefore leaves the picture as it is until refreshRecord runs.
int shippingImage(const OrderRecord &record)
{
    return record.value(QStringLiteral("PrintExpressCHK")).toLongLong() != 0 ? WaybillPrintedPicture
                                                                             : NoPicture;
}

using Cell = OrderListModel::HiddenCell;

// The flags are handed over by position inside the braces, so their order must stay in step with
// the structure ReviewRowColours takes.
RowColours reviewColours(const QStringList &hidden, const QList<OrderMark> &marks, bool highlighted)
{
    return ReviewRowColours({on(hidden, Cell::BundleCell), on(hidden, Cell::NotConfirmedCell),
                             on(hidden, Cell::PaidCell), hidden.value(Cell::MarkCell)},
                            marks, highlighted);
}

RowColours searchColours(const QStringList &hidden, const QList<OrderMark> &marks, bool highlighted)
{
    return SearchRowColours({on(hidden, Cell::ReturnedCell), hidden.value(Cell::RefundCell),
                             hidden.value(Cell::StageCell), hidden.value(Cell::MarkCell)},
                            marks, highlighted);
}

RowColours shippingColours(const QStringList &hidden, const QList<OrderMark> &marks,
                           bool highlighted)
{
    return ShippingRowColours({on(hidden, Cell::ReceivedCell), on(hidden, Cell::ShippedCell),
                               hidden.value(Cell::ChargeTypeCell), hidden.value(Cell::MarkCell)},
                              marks, highlighted);
}

OrderListSpec reviewSpec()
{
    OrderListSpec spec;
    spec.profile = OrderListProfile::Review;
    spec.gridName = QStringLiteral("确认订单");
    spec.stage = QStringLiteral("确认订单");
    spec.view = QStringLiteral("V_Tradef2");
    spec.designerTable = QStringLiteral("V_TradeF2");
    // Every field that reviewCells and reviewImage look up by name has to be listed here, because
    // the configured columns may not include it.
    spec.readFields = QStringLiteral(
        " RecID,ID,flag,bNOConfirm,bRcv,CustomerCount,GoodsError,SndStyleStatus,actionURL");
    // Six captions stand against nine cells from reviewCells. The column count follows the
    // captions, so the last three cells can be read by the model's methods but get no column.
    spec.hiddenCaptions = {QStringLiteral("ID"),         QStringLiteral("标记"),
                           QStringLiteral("通知客户"),   QStringLiteral("建议警告"),
                           QStringLiteral("未人工确认"), QStringLiteral("已收款")};
    spec.hiddenFigures = {Cell::NoticeCell, Cell::BundleCell, Cell::NotConfirmedCell,
                          Cell::PaidCell};
    spec.afterLayout = OrderListSpec::AfterLayout::WholeStage;
    spec.hiddenCells = reviewCells;
    spec.image = reviewImage;
    spec.colours = reviewColours;
    return spec;
}

// The stage stays empty, as this list is not tied to one. The age in "Days" is counted from
// TradeTime alone, so fieldList does not ask for PayTime either.
OrderListSpec searchSpec()
{
    OrderListSpec spec;
    spec.profile = OrderListProfile::Search;
    spec.gridName = QStringLiteral("订单查询");
    spec.view = QStringLiteral("V_Trade");
    spec.designerTable = QStringLiteral("V_Trade");
    spec.readFields =
        QStringLiteral(" RecID,ID,flag,bDrawback,drawbackValue,TradeStatus,TradeStyle");
    spec.hiddenCaptions = {QStringLiteral("ID"),          QStringLiteral("flag"),
                           QStringLiteral("bDrawback"),   QStringLiteral("drawbackValue"),
                           QStringLiteral("TradeStatus"), QStringLiteral("TradeStyle")};
    spec.hiddenFigures = {Cell::ReturnedCell, Cell::RefundCell};
    spec.paged = true;
    spec.ageFromPayTime = false;
    spec.refreshRewritesHidden = true;
    spec.afterLayout = OrderListSpec::AfterLayout::FirstPage;
    spec.hiddenCells = searchCells;
    spec.image = noImage;
    spec.colours = searchColours;
    return spec;
}

OrderListSpec shippingSpec()
{
    OrderListSpec spec;
    spec.profile = OrderListProfile::Shipping;
    spec.gridName = QStringLiteral("收款发货");
    spec.stage = QStringLiteral("收款发货");
    spec.view = QStringLiteral("zt_Trade");
    spec.designerTable = QStringLiteral("V_Trade");
    spec.readFields = QStringLiteral(
        " RecID,ID,flag,bSnd,bWarning,bPackage,bRcv,ChargeType,PrintExpressCHK,PrintSndBillCHK");
    spec.hiddenCaptions = {QStringLiteral("ID"),     QStringLiteral("标记"),
                           QStringLiteral("已收款"), QStringLiteral("已发货"),
                           QStringLiteral("已配货"), QStringLiteral("结算方式"),
                           QStringLiteral("货运单"), QStringLiteral("配货单")};
    // The settlement type is left out because it is text; the other cells after the mark are flags
    // held as "1" or "0".
    spec.hiddenFigures = {Cell::ReceivedCell, Cell::ShippedCell, Cell::PickedCell,
                          Cell::WaybillPrintedCell, Cell::DeliveryNotePrintedCell};
    spec.keepsUnknownFields = true;
    spec.emptyNumberIsZero = true;
    spec.hiddenCells = shippingCells;
    spec.image = shippingImage;
    spec.colours = shippingColours;
    return spec;
}

QPixmap picture(const QColor &fill, const QString &letter)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined content, so it is cleared before the circle is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(150));
    painter.setBrush(fill);
    // The one-pixel margin leaves room for the outline, which would otherwise be cut at the edge
    // of the 16 by 16 picture.
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // A size in pixels keeps the letter in proportion to the fixed picture, whatever the screen's
    // resolution.
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace orderlistmodel_detail

// The specs are built at the first call and live until the program ends, which is why a model may
// keep a mere reference to its spec.
const OrderListSpec &OrderListSpecOf(OrderListProfile profile)
{
    using namespace orderlistmodel_detail;
    static const OrderListSpec review = reviewSpec();
    static const OrderListSpec search = searchSpec();
    static const OrderListSpec shipping = shippingSpec();
    switch (profile) {
    case OrderListProfile::Review:
        return review;
    case OrderListProfile::Search:
        return search;
    case OrderListProfile::Shipping:
        break;
    }
    return shipping;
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
    // A number without an entry gives a null icon.
    return icons.value(number);
}

// The returned function owns copies of the sort state and of `cell`, but whatever `cell` itself
// refers to must outlive it. Rows that compare equal give false both ways, as a strict ordering
// requires.
std::function<bool(int, int)> OrderRowsBefore(const OrderSortState &sort,
                                              std::function<QString(int, int)> cell)
{
    return [sort, cell = std::move(cell)](int a, int b) {
        return CompareOrderRows(sort, cell(a, 0), cell(a, sort.column), cell(b, 0),
                                cell(b, sort.column)) < 0;
    };
}

OrderListModel::OrderListModel(OrderListProfile profile, QObject *parent)
    : ListRowsModel(parent)
    , m_spec(OrderListSpecOf(profile))
{
    setTickable(true);
}

QStringList OrderListModel::hiddenCaptions(OrderListProfile profile)
{
    return OrderListSpecOf(profile).hiddenCaptions;
}

void OrderListModel::setColumns(const QList<GridColumn> &columns)
{
    // The old rows go inside the reset because their cells were laid out for the old columns;
    // kept, their key and flags would be looked for at the wrong positions.
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    m_texts.clear();
    untickAll(0);
    endResetModel();
}

// The choice of fields mirrors configuredCells branch by branch: a field that is skipped here must
// get an empty cell there, and the fields behind a worked-out column must be read here.
QString OrderListModel::fieldList() const
{
    using orderlistmodel_detail::isField;
    QString fields = m_spec.readFields;
    for (const GridColumn &column : m_columns) {
        if (isField(column, "Remark2"))
            fields += QStringLiteral(",Remark,CustomerNeeds");
        else if (isField(column, "Days"))
            fields += m_spec.ageFromPayTime ? QStringLiteral(",TradeTime,PayTime")
                                            : QStringLiteral(",TradeTime");
        else if (m_readableFields.isEmpty() ||
                 m_readableFields.contains(column.fieldName, Qt::CaseInsensitive))
            fields += u',' + Db::quoteName(column.fieldName);
    }
    return fields;
}

QStringList OrderListModel::configuredCells(const OrderRecord &record, const QDateTime &now) const
{
    using orderlistmodel_detail::isField;
    QStringList cells;
    cells.reserve(m_columns.size());
    for (const GridColumn &column : m_columns) {
        if (isField(column, "Remark2")) {
            // The comma is written even when a part is empty: "gift" and "fragile" give
            // "gift,fragile", and two empty fields give ",".
            cells.append(record.value(QStringLiteral("CustomerNeeds")).toString() + u',' +
                         record.value(QStringLiteral("Remark")).toString());
        } else if (isField(column, "Days")) {
            // An empty payment time stands for a list that counts from TradeTime only; PayTime was
            // then not selected.
            const QString payTime = m_spec.ageFromPayTime
                                        ? record.value(QStringLiteral("PayTime")).toString()
                                        : QString();
            cells.append(
                OrderAgeText(payTime, record.value(QStringLiteral("TradeTime")).toString(), now));
        } else if (m_readableFields.isEmpty() ||
                   m_readableFields.contains(column.fieldName, Qt::CaseInsensitive)) {
            cells.append(valueText(record.value(column.fieldName)));
        } else {
            // The empty cell keeps the place of its column. Without it the later cells and all
            // hidden ones would move one to the left.
            cells.append(QString());
        }
    }
    return cells;
}

// An empty result still clears the list, since the rows on show are removed before anything is
// appended.
void OrderListModel::setRecords(const Db::RowSet &records, const QDateTime &now)
{
    clear();
    appendRecords(records, now);
}

void OrderListModel::appendRecords(const Db::RowSet &records, const QDateTime &now)
{
    if (records.isEmpty())
        return;
    QList<Row> rows;
    rows.reserve(records.rowCount());
    for (int i = 0; i < records.rowCount(); ++i) {
        const OrderRecord record(records, i);
        // With 10 configured columns a review row gets 19 cells: 0 to 9 configured, the key at 10,
        // the mark at 11 and the last flag at 18. The list itself shows 16 columns.
        rows.append({m_texts.add(configuredCells(record, now) + m_spec.hiddenCells(record)),
                     m_spec.image(record)});
    }
    // Closed once after the whole part, so that all rows read together share one block of the
    // store.
    m_texts.closeBlock();
    appendLoadedRows(m_rows, rows);
}

void OrderListModel::refreshRecord(int row, const QSqlRecord &record, const QDateTime &now)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &target = m_rows[row];
    const QStringList configured = configuredCells(OrderRecord(record), now);
    // The old cells are the starting point, so the hidden ones survive unless the profile asks for
    // them to be rewritten below.
    QStringList cells = m_texts.toList(target.cells);
    for (int i = 0; i < configured.size() && i < cells.size(); ++i)
        cells[i] = configured.at(i);
    target.cells = m_texts.add(cells);
    target.image = m_spec.image(OrderRecord(record));
    if (m_spec.refreshRewritesHidden)
        refreshHidden(row, record);
    rowChanged(row);
}

void OrderListModel::refreshHidden(int row, const QSqlRecord &record)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QStringList hidden = m_spec.hiddenCells(OrderRecord(record));
    QStringList cells = m_texts.toList(m_rows.at(row).cells);
    // Starting at the mark leaves the key alone, which rowOfKey and key() rely on. With 10
    // configured columns the first cell written is 11.
    for (int i = MarkCell; i < hidden.size() && configuredCount() + i < cells.size(); ++i)
        cells[configuredCount() + i] = hidden.at(i);
    m_rows[row].cells = m_texts.add(cells);
    rowChanged(row);
}

void OrderListModel::clear()
{
    // Rows go without a model reset, so the list keeps its column widths and hidden columns.
    if (m_rows.isEmpty()) {
        // Without rows the range to remove would be 0 to -1, which beginRemoveRows does not
        // accept. The store is emptied all the same, as it may still hold texts of rows removed
        // one by one.
        m_texts.clear();
        return;
    }
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    m_texts.clear();
    untickAll(0);
    endRemoveRows();
}

void OrderListModel::removeOrderRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    removeListRow(m_rows, row);
    // Sent after the removal, so a receiver already finds the list without the row.
    emit orderRowRemoved();
}

QString OrderListModel::cell(int row, int cell) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    return m_texts.text(m_rows.at(row).cells, cell);
}

void OrderListModel::setCell(int row, int cell, const QString &text)
{
    // The limit is the number of cells the row holds and not the column count, so the review cells
    // without a column can be set too.
    if (row < 0 || row >= m_rows.size() || cell < 0 || cell >= m_texts.size(m_rows.at(row).cells))
        return;
    m_rows[row].cells = m_texts.replaced(m_rows.at(row).cells, cell, text);
    rowChanged(row);
}

// Looks through the rows from the top and returns the first exact match, so the cost grows with
// the length of the list.
int OrderListModel::rowOfKey(const QString &key) const
{
    const qsizetype keyCell = configuredCount() + KeyCell;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_texts.at(m_rows.at(row).cells, keyCell) == key)
            return row;
    }
    return -1;
}

int OrderListModel::image(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).image : NoPicture;
}

bool OrderListModel::holdsFigures(int column, const QStringList &figureFields) const
{
    if (column < configuredCount())
        return column >= 0 &&
               figureFields.contains(m_columns.at(column).fieldName, Qt::CaseInsensitive);
    // Counted from the key: with 10 configured columns, column 13 is hidden cell 3, a figure in
    // the review list, while column 11 is the mark and is not.
    return m_spec.hiddenFigures.contains(column - configuredCount());
}

QStringList OrderListModel::cells(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_texts.toList(m_rows.at(row).cells) : QStringList();
}

QStringList OrderListModel::hiddenCells(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_texts.toList(m_rows.at(row).cells, configuredCount())
                                           : QStringList();
}

void OrderListModel::setMarks(const QList<OrderMark> &marks)
{
    m_marks = marks;
    // New marks can recolour any row, so all cells are reported. An empty list has no valid index
    // to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A row outside the list has no hidden cells, so its flags all read as off.
RowColours OrderListModel::rowColours(int row, bool highlighted) const
{
    return m_spec.colours(hiddenCells(row), m_marks, highlighted);
}

void OrderListModel::sortRows(const OrderSortState &sort)
{
    // Must come before the texts are collected: the comparison looks them up by row number, and a
    // row added afterwards would have no entry.
    completeRows();
    // The two cells a row is compared by, taken once rather than at each comparison.
    QStringList first;
    QStringList sorted;
    first.reserve(m_rows.size());
    sorted.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows)) {
        first.append(m_texts.text(row.cells, 0));
        sorted.append(m_texts.text(row.cells, sort.column));
    }
    // The comparison refers to the two local lists, so it must not be kept beyond this call. When
    // the first column is the sorted one, both lists hold the same texts.
    ListRowsModel::sortRows(OrderRowsBefore(sort, [&first, &sorted](int row, int column) {
        return column == 0 ? first.at(row) : sorted.at(row);
    }));
}

void OrderListModel::reorderRows(const QList<int> &order)
{
    // Only the row entries move, each taking its image along; the packed texts stay where they are
    // in the store.
    m_rows = Reordered(m_rows, order);
}

// Reports the whole row even for one changed cell, because a hidden flag can alter the colours of
// every column.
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
    // Counts captions and not cells, which keeps the extra review cells out of the view.
    return parent.isValid() ? 0 : configuredCount() + int(m_spec.hiddenCaptions.size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_texts.text(row.cells, index.column());
    case Qt::CheckStateRole:
        return tickState(index);
    case Qt::DecorationRole:
        if (index.column() == 0 && row.image != NoPicture)
            return OrderPictureIcon(row.image);
        return QVariant();
    case Qt::ForegroundRole: {
        // Only the tick counts as highlighting here. An invalid colour becomes an empty value,
        // which leaves the view to use its own.
        const QColor font = rowColours(index.row(), isTicked(index.row())).font;
        return font.isValid() ? QVariant(font) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor background = rowColours(index.row(), isTicked(index.row())).background;
        return background.isValid() ? QVariant(background) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0)
        return ListRowsModel::headerData(section, orientation, role);
    if (role == GridFieldNameRole && section < configuredCount())
        return m_columns.at(section).fieldName;
    if (role != Qt::DisplayRole)
        return ListRowsModel::headerData(section, orientation, role);
    if (section < configuredCount())
        return m_columns.at(section).caption;
    // A section past the last hidden column gives an empty caption.
    return m_spec.hiddenCaptions.value(section - configuredCount());
}

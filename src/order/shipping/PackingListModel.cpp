/*
 * Serves the packing list to a grid from rows held in memory and writes each edit straight to
 * storage. A reload replaces all rows inside a model reset, and data then answers from that copy
 * without touching the database. An edit goes the other way: setData stores the cell first and
 * changes the copy only if that succeeded, so the grid does not show a value that was refused. The
 * column numbers tie the methods together, since the header titles and the table of stored columns
 * are both indexed by them.
 */
#include "order/shipping/PackingListModel.h"

#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QApplication>
#include <QPalette>

PackingListModel::PackingListModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void PackingListModel::reload()
{
    // The swap has to sit between begin and end, so that views drop their indexes and selection
    // before the old rows vanish. Row numbers from before a reload are no longer valid, which is
    // why reloadAndFind looks the row up again by its recId.
    beginResetModel();
    m_rows = ReadTradePackage();
    endResetModel();
}

int PackingListModel::reloadAndFind(qint64 recId)
{
    reload();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).recId == recId)
            return row;
    }
    return -1;
}

int PackingListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent must report zero rows; the same holds for the
    // columns below.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PackingListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PackingListModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reload may point past a list that has become shorter.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const PackingRow &row = m_rows.at(index.row());
    // Sets the checked quantity apart by colour, using the tool tip background of the current
    // palette.
    if (role == Qt::BackgroundRole && index.column() == CheckColumn)
        return QApplication::palette().brush(QPalette::ToolTipBase);
    // Display and edit share one text, so the editor opens with exactly what the cell showed.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case NoColumn:
        return row.goodsNo;
    case NameColumn:
        return row.name;
    case SpecColumn:
        return row.spec;
    case UnitColumn:
        return row.unit;
    case CountColumn:
        return Text::generalNumber(row.count);
    case CheckColumn:
        return Text::generalNumber(row.checkedCount);
    case RemarkColumn:
        return row.remark;
    default:
        return QVariant();
    }
}

QVariant PackingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles must stand in the order of the Column enum. setData reads them too, to name the
    // column in its message.
    static const QStringList titles{QStringLiteral("商品编号"), QStringLiteral("名称"),
                                    QStringLiteral("规格"),     QStringLiteral("单位"),
                                    QStringLiteral("数量"),     QStringLiteral("校验量"),
                                    QStringLiteral("备注")};
    return titles.value(section);
}

Qt::ItemFlags PackingListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != NoColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PackingListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == NoColumn ||
        index.row() >= m_rows.size())
        return false;
    // Indexed by the grid column: CountColumn is 4 and finds PackingColumn::Count. The first entry
    // only fills the place of NoColumn, which was refused above, so it is never used.
    static const PackingColumn columns[] = {PackingColumn::Name,  PackingColumn::Name,
                                            PackingColumn::Spec,  PackingColumn::Unit,
                                            PackingColumn::Count, PackingColumn::CheckedCount,
                                            PackingColumn::Remark};
    PackingRow &row = m_rows[index.row()];
    const QString text = value.toString();
    // A refusal returns before the row is touched, so the old value stays. For CountColumn the
    // message reads "数量必须是数字！".
    if (!UpdatePackingCell(row.recId, columns[index.column()], text)) {
        dialogs().message(headerData(index.column(), Qt::Horizontal).toString() +
                          QStringLiteral("必须是数字！"));
        return false;
    }
    switch (index.column()) {
    case NameColumn:
        row.name = text;
        break;
    case SpecColumn:
        row.spec = text;
        break;
    case UnitColumn:
        row.unit = text;
        break;
    case CountColumn:
        // The copy holds the parsed amount, not the typed text, so the cell is shown again through
        // generalNumber. A text that does not parse counts as 0.
        row.count = Db::ToCurrency(ParseTypedNumber(text).value_or(0.0));
        break;
    case CheckColumn:
        row.checkedCount = Db::ToCurrency(ParseTypedNumber(text).value_or(0.0));
        break;
    // Only RemarkColumn is left at this point.
    default:
        row.remark = text;
        break;
    }
    // Views repaint the cell on this signal; without it they could go on showing the old text.
    emit dataChanged(index, index);
    return true;
}

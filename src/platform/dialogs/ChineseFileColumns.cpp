/*
 * Rewrites what the file dialog's list displays while rows and columns stay those of the file
 * system model. Display texts of the size, kind and date columns are made here from the file's
 * QFileInfo; names, other roles and unknown columns pass through from the source model.
 */
#include "platform/dialogs/ChineseFileColumns.h"

#include "platform/dialogs/NameOnlyFileIcons.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace chinesefilecolumns_detail {

const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// The file system model's columns.
enum Column { NameColumn, SizeColumn, KindColumn, DateColumn };

} // namespace chinesefilecolumns_detail

QVariant ChineseFileColumns::data(const QModelIndex &index, int role) const
{
    using namespace chinesefilecolumns_detail;
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    // Icons, alignment and other non-display roles must pass through, as must everything when the
    // source is not a QFileSystemModel.
    if (!files || role != Qt::DisplayRole || !index.isValid() || index.column() == NameColumn)
        return QIdentityProxyModel::data(index, role);
    // The file system model knows only its own indexes, so the proxy's index is mapped first.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale locale;
    switch (index.column()) {
    case SizeColumn:
        // Folders show no size. Units step by 1024 with one decimal: 1536 bytes give 1.5 KB.
        return info.isDir()
                   ? QString()
                   : locale.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
    case KindColumn:
        return NameOnlyFileIcons::kindOf(info);
    case DateColumn:
        return locale.toString(info.lastModified(), chinesefilecolumns_detail::DateFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant ChineseFileColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    using namespace chinesefilecolumns_detail;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QIdentityProxyModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("名称");
    case SizeColumn:
        return QStringLiteral("大小");
    case KindColumn:
        return QStringLiteral("类型");
    case DateColumn:
        return QStringLiteral("修改日期");
    default:
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
}

void ChineseFileColumns::fitDates(QTreeView *list)
{
    using namespace chinesefilecolumns_detail;
    // A sample date in the width of DateFormat is measured in the list's own font, plus 24 pixels;
    // change both together.
    const int needed =
        list->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-13 23:59")) + 24;
    // A column that is already wider keeps its width.
    if (list->header()->sectionSize(DateColumn) < needed)
        list->header()->resizeSection(DateColumn, needed);
}

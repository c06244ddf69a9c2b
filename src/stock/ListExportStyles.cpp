/*
 * Builds export styles whose column test asks the list's model for the title each time it is
 * called, so a test follows whatever titles the list then has.
 */
#include "stock/ListExportStyles.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace listexport_detail {

// Without a model every title is empty, so no caption matches.
QString titleOf(const QTableView *list, int column)
{
    return list->model() ? list->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

ListExportStyle clipboardStyle()
{
    ListExportStyle style;
    style.leaveOnClipboard = true;
    return style;
}

} // namespace listexport_detail

ListExportStyle GoodsColumnsExportStyle(const QTableView *list)
{
    using namespace listexport_detail;
    ListExportStyle style = clipboardStyle();
    style.textColumn = [list](int column) {
        const QString title = titleOf(list, column);
        return title == QStringLiteral("货品编号") || title == QStringLiteral("品名");
    };
    return style;
}

ListExportStyle AllButOneTextExportStyle(const QTableView *list, const QString &numberCaption)
{
    using namespace listexport_detail;
    ListExportStyle style = clipboardStyle();
    // The caption is copied into the test, which outlives this call; the list is held by pointer
    // and must still exist when the test runs.
    style.textColumn = [list, numberCaption](int column) {
        return titleOf(list, column) != numberCaption;
    };
    return style;
}

ListExportStyle CollectionExportStyle(const QTableView *list)
{
    return AllButOneTextExportStyle(list, QStringLiteral("金额"));
}

ListExportStyle PostageExportStyle(const QTableView *list)
{
    return AllButOneTextExportStyle(list, QStringLiteral("邮资"));
}

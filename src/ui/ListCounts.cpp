/*
 * Words the list figures and does their arithmetic; ShowListCounts ties two labels to a list's
 * model and selection, rewriting both through one lambda on each connected signal.
 */
#include "ui/ListCounts.h"

#include "ui/ListTable.h"

#include <QItemSelectionModel>
#include <QLabel>

QString RowCountText(std::optional<int> rows)
{
    return QStringLiteral("总记录：") + (rows ? QString::number(*rows) : QStringLiteral("…")) +
           QStringLiteral("条");
}

QString PageCountText(std::optional<int> pages, int page)
{
    return QStringLiteral("总") + (pages ? QString::number(*pages) : QStringLiteral("…")) +
           QStringLiteral("页，当前第") + QString::number(page) + QStringLiteral("页");
}

QString RowPositionText(qint64 number)
{
    return QStringLiteral("当前第：") + QString::number(number) + QStringLiteral("条");
}

int PagesOf(int rows, int pageSize)
{
    if (pageSize <= 0)
        return 0;
    // The remainder adds the part-filled page: 61 rows at 30 a page give 2 + 1 = 3, 60 give 2, 0
    // give 0.
    return rows / pageSize + (rows % pageSize != 0 ? 1 : 0);
}

int ChangedCount(int rows, int change)
{
    return qMax(0, rows + change);
}

void ShowListCounts(ListTable *list, QLabel *countLabel, QLabel *positionLabel,
                    std::function<QString(int rows)> countText)
{
    // The model and selection model are fetched once, so the list needs its model set before this
    // call.
    QAbstractItemModel *model = list->model();
    // Captured by value, since the lambda outlives this call; positionLabel must live as long as
    // countLabel, the connections' context.
    const auto show = [list, model, countLabel, positionLabel, countText] {
        countLabel->setText(countText(model->rowCount()));
        if (!positionLabel)
            return;
        const int row = list->firstSelectedRow();
        positionLabel->setText(row >= 0 ? RowPositionText(row + 1) : QString());
    };
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, countLabel, show);
    QObject::connect(model, &QAbstractItemModel::modelReset, countLabel, show);
    // A sort can move the selected row without a selectionChanged.
    QObject::connect(model, &QAbstractItemModel::layoutChanged, countLabel, show);
    if (positionLabel)
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                         countLabel, show);
    show();
}

#pragma once

#include <QAbstractItemModel>
#include <QTableView>
#include <QWidget>

// The rows a window's visible lists show, all lists together; -1 when it shows none. What a
// statistics window has put on show once its run is over, for the timing runs and the tests.
inline int ShownListRows(const QWidget *window)
{
    int rows = -1;
    for (const QTableView *list : window->findChildren<QTableView *>()) {
        if (list->isVisible() && list->model())
            rows = qMax(rows, 0) + list->model()->rowCount();
    }
    return rows;
}

/*
 * Picks out statistics windows by the first characters of their menu, runs one over a period, and
 * measures whether its result lists fit. RunStatisticsWindow finds the pickers by object name and
 * the button by caption, and counts only visible buttons, so the window must be shown first.
 * ColumnsOffScreen passes over hidden lists and lists without columns.
 */
#include "StatisticsRuns.h"

#include "platform/datetime/Clock.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

namespace testkit {

bool IsStatisticsMenu(const QString &menu)
{
    return menu.startsWith(QStringLiteral("统计")) || menu.startsWith(QStringLiteral("分析"));
}

LedgerPeriod WholeShopPeriod()
{
    return {QDate(2000, 1, 1), Clock::today()};
}

bool RunStatisticsWindow(QWidget *window, const LedgerPeriod &period)
{
    for (auto *picker : window->findChildren<QDateEdit *>(QStringLiteral("DateTimePicker1")))
        picker->setDate(period.from);
    for (auto *picker : window->findChildren<QDateEdit *>(QStringLiteral("DateTimePicker2")))
        picker->setDate(period.to);
    // The first visible, enabled match is clicked and the search ends. When none matches, the
    // pickers keep their new dates.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->isEnabled() &&
            QString(button->text()).remove(u'&') == QStringLiteral("确定")) {
            button->click();
            return true;
        }
    }
    return false;
}

QStringList ColumnsOffScreen(QWidget *window)
{
    QStringList off;
    for (const QTableView *list : window->findChildren<QTableView *>()) {
        const QHeaderView *header = list->horizontalHeader();
        if (!list->isVisible() || !list->model() || header->count() == 0)
            continue;
        // The viewport excludes a vertical scroll bar: columns of 900 pixels in an 880 pixel
        // viewport are reported.
        if (header->length() > list->viewport()->width()) {
            const int last = header->logicalIndex(header->count() - 1);
            off << window->windowTitle() + u' ' + list->objectName() +
                       QStringLiteral(" runs off screen at ") +
                       list->model()->headerData(last, Qt::Horizontal).toString();
        }
    }
    return off;
}

} // namespace testkit

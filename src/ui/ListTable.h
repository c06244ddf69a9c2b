#pragma once

#include "ui/GridLayout.h"

#include <QList>
#include <QTableView>

class ListRowsModel;

// The table view every list of the kit stands on (RecordGrid, LayoutList, the order lists): it
// forwards the moves of the selection, finds the first selected row, ticks the selected rows,
// keeps the order a title click sorts in, runs the column dialog and stores the columns on show
// as the user's layout. The ticks are those of its model, a ListRowsModel.
//
// Its look is that of the lists: whole rows picked, nothing edited in place, no wrapping,
// 20-pixel rows without numbers, titles that do not light up.
class ListTable : public QTableView
{
    Q_OBJECT

public:
    explicit ListTable(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // A selected row is drawn like a ticked one: `background` behind its own font colour, not
    // in the selection colours.
    void showSelectionAs(const QColor &background);

    // The selected row that stands first in the list, or -1 when none is selected.
    int firstSelectedRow() const;
    // Makes `row` the only selected row, and the current one.
    void selectOnly(int row);
    // Ticks every selected row, leaving the other ticks.
    void tickSelected();

    // A click on the title of `column`: the column clicked last turns the other way, any other
    // column starts descending (ascending when `ascendingFirst`). Answers the order the click
    // sorts in; the title shows it when `showOnTitle`.
    Qt::SortOrder takeTitleClick(int column, bool showOnTitle = false, bool ascendingFirst = false);
    // The column of the last title click (-1 before any) and whether it sorted ascending.
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    // The next click starts anew; the titles show no order.
    void forgetTitleSort();

    // 配置显示列: the column dialog (the fields of `table`, the layout `gridName`) over the window
    // of the list. Answers whether the user saved a layout.
    bool runColumnDialog(const QString &table, const QString &gridName);
    // 保存表格布局: the columns on show, in their order and with the widths they have on screen,
    // become the user's own layout `gridName` (one transaction); the list opens with it from
    // then on. Answers the columns stored.
    QList<GridColumn> saveShownColumns(const QString &gridName) const;

    // The columns of the user's layout a list shows first, in display order; the model's
    // columns after them (the values a row carries for the window) are hidden.
    const QList<GridColumn> &configuredColumns() const { return m_configured; }
    int configuredColumnCount() const { return int(m_configured.size()); }
    // After the model took its columns: `columns` become the configured ones, each as wide as
    // its layout says, every later column hidden, and the titles carry no sort.
    void showConfiguredColumns(const QList<GridColumn> &columns);
    // 保存表格布局 of the columns on show (saveShownColumns); they are the configured ones from
    // then on.
    void saveConfiguredColumns(const QString &gridName);

signals:
    // The selection changed while a row stays selected; `changedRow` is the row whose selection
    // changed.
    void selectionMoved(int changedRow);
    // A double click; `onRow` is false when no row is selected.
    void listDoubleClicked(bool onRow);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    ListRowsModel *listRows() const;

private:
    void selectionChangedBy(const QItemSelection &selected, const QItemSelection &deselected);

    QList<GridColumn> m_configured;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};

#pragma once

#include <QString>

#include <functional>
#include <optional>

class ListTable;
class QLabel;

// The figures under every list window, written one way and kept true: the row count
// ("总记录：61条"), the pages ("总3页，当前第1页") and the place of the current row ("当前第：31条").
//
// They follow the rows the window's own commands add to the list, take out of it or move out of
// its stage, not only the last load: a list read page by page (PagedList, LayoutList, the order
// lists) keeps the count of its condition and adds the rows reported by
// ListRowsModel::listRowsChanged since; a list holding every row of its query shows how many it
// holds (ShowListCounts).

// "总记录：61条"; "总记录：…条" while the count is still running (none).
QString RowCountText(std::optional<int> rows);
// "总3页，当前第1页"; the page count "…" while it is not known.
QString PageCountText(std::optional<int> pages, int page);
// "当前第：31条" for the row numbered `number` from 1.
QString RowPositionText(qint64 number);
// The pages `rows` rows fill at `pageSize` a page.
int PagesOf(int rows, int pageSize);
// A count moved by `change` rows, never below 0.
int ChangedCount(int rows, int change);

// For a list that holds every row of its query: keeps `countLabel` on the number of rows the
// list holds (in `countText`'s words), and `positionLabel` (none: null) on the current row's
// place (the first selected row; empty for none), through loads, sorts and the window's own
// commands alike.
void ShowListCounts(ListTable *list, QLabel *countLabel, QLabel *positionLabel = nullptr,
                    std::function<QString(int rows)> countText = [](int rows) {
                        return RowCountText(rows);
                    });

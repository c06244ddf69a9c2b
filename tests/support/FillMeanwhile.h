#pragma once

#include <QList>
#include <QString>

#include <functional>

class LayoutList;
class QAbstractButton;

// A list window whose page of more than 2,000 rows fills in parts while the window is idle, and
// what may happen before the fill ends: another program (a second connection to the same data
// file) adds and deletes rows above the fill's place and below it, and the window's own 删除
// takes the selected row and ticked rows. After the fill the list holds each row of its page
// once: the rows it showed before, less those the window deleted (a row the other program
// deleted after it was shown stays on show until the next read), then the rows after the last
// of them as the table holds them now, as many as make the page's number of rows.
//
// The table's rows have even RecIDs (2, 4, ...), so that a row the other program adds with an
// odd one stands between two of them in the list's order.
namespace fillmeanwhile {

// The connection the other program writes through.
extern const QString OtherProgram;

struct ListUnderTest
{
    QString table;          // the table listed
    bool descending = true; // the list's order: newest RecID first, else oldest first
    // The RecIDs of the rows on show, top to bottom.
    std::function<QList<qint64>()> shown;
    std::function<bool()> filling;
    // The other program adds the row `recId` through OtherProgram.
    std::function<void(qint64 recId)> add;
    // The window's 删除 of the row on show at `row` selected, and of the rows ticked.
    std::function<void(int row)> deleteSelected;
    // Empty for a window that deletes no ticked rows.
    std::function<void(const QList<int> &rows)> deleteTicked;
    // 下一页.
    std::function<void()> nextPage;
};

// The parts of ListUnderTest that every list of the kit's LayoutList has alike: its rows' RecIDs
// on show, its fill, 下一页, and the window's 删除 (`deleteButton`, answered by `confirm`) of the
// selected row and of ticked rows.
ListUnderTest LayoutListUnderTest(LayoutList *list, QAbstractButton *deleteButton,
                                  const std::function<void()> &confirm);

// `table` holds, in place of its rows, two pages of `pageSize` rows and 500 more, with the RecIDs
// 2, 4, ...: `insert` is an INSERT ... SELECT that takes each row's RecID as x from the table
// named after it.
void HoldEvenRows(const QString &table, const QString &insert, int pageSize);
// The other program's add of one more row through the same `insert` (for ListUnderTest::add).
std::function<void(qint64 recId)> AddingThrough(const QString &insert);

// Page `page` (1 or 2) of `list`, open on page 1 with only its first rows on show (the window
// shown, no event taken since), `pageSize` rows a page, goes through the changes above while it
// fills; for page 2, page 1 fills first and must be the table's first rows, and page 2 must
// start right after it.
void ExpectEachRowOnce(const ListUnderTest &list, int pageSize, int page);

// Page 1 of `list`, open with only its first rows on show (the window shown, no event taken
// since), `pageSize` rows a page: `command` runs the window's 删除 of rows on show (it gets their
// RecIDs, top to bottom) with the box it shows held open until the fill has ended
// (ScriptedDialogs::holdMessagesOpen), as a person answers it a moment later, and answers the
// RecIDs it deleted. After the fill the page holds the table's first `pageSize` rows as the
// table holds them now, each once, and page 2 starts right after them.
void ExpectAFullPageAfterTheMessage(
    const ListUnderTest &list, int pageSize,
    const std::function<QList<qint64>(const QList<qint64> &shown)> &command);

} // namespace fillmeanwhile

/*
 * Drives a list window through callbacks while its page is still filling, changes the table under
 * it, and compares the rows on show with an expectation worked out from fresh reads of the table.
 * The table is first given even RecIDs, so a row can be slipped in beside a known one. Both checks
 * need the fill to be under way when they begin, and they take the rows shown so far as their
 * starting point.
 */
#include "support/FillMeanwhile.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/LayoutList.h"

#include <QAbstractButton>

#include <QSet>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace fillmeanwhile {

const QString OtherProgram = QStringLiteral("otherProgram");

ListUnderTest LayoutListUnderTest(LayoutList *list, QAbstractButton *deleteButton,
                                  const std::function<void()> &confirm)
{
    // The caller still has to set the table, the order and the add function. The lambdas keep the
    // bare pointers, so the list and the button must outlive the result.
    ListUnderTest under;
    under.shown = [list] {
        QList<qint64> keys;
        for (int row = 0; row < list->records()->rowCount(); ++row)
            keys << list->hiddenValue(row, QStringLiteral("RecID")).toLongLong();
        return keys;
    };
    under.filling = [list] { return list->isFilling(); };
    under.deleteSelected = [list, deleteButton, confirm](int row) {
        list->selectRow(row);
        // Called before the click, because the click is handled before mouseClick returns.
        confirm();
        QTest::mouseClick(deleteButton, Qt::LeftButton);
    };
    under.deleteTicked = [list, deleteButton, confirm](const QList<int> &rows) {
        for (const int row : rows)
            list->records()->setTicked(row, true);
        confirm();
        QTest::mouseClick(deleteButton, Qt::LeftButton);
    };
    under.nextPage = [list] { list->nextPage(); };
    return under;
}

void HoldEvenRows(const QString &table, const QString &insert, int pageSize)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM ") + Db::quoteName(table));
    // The recursion adds 2 while x is below the bound, so the bound itself is the last RecID. With
    // a page of 2500 rows the bound is 11000, giving 5500 rows: two pages and 500 more. The insert
    // text must end where a table name or a subquery can follow.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 2 FROM n WHERE x < ?) " +
                 insert + "n",
             {2 * (2 * pageSize + 500)});
}

std::function<void(qint64 recId)> AddingThrough(const QString &insert)
{
    // The insert text is captured by value, so it may outlive the argument. OtherProgram must be
    // open whenever the function is called.
    return [insert](qint64 recId) { Db::exec(OtherProgram, insert + "(SELECT ? AS x)", {recId}); };
}

namespace {

constexpr int FillWaitMs = 60000;

// Every RecID of the table in the list's order, as the table holds it now.
QList<qint64> tableOrder(const ListUnderTest &list)
{
    QList<qint64> keys;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("SELECT RecID FROM ") + Db::quoteName(list.table) +
                                    (list.descending ? QStringLiteral(" ORDER BY RecID DESC")
                                                     : QStringLiteral(" ORDER BY RecID")));
    for (const QSqlRecord &row : rows)
        keys << row.value(0).toLongLong();
    return keys;
}

// The RecID that stands right after `recId` in the list's order, free while the rows have even
// ones.
qint64 besideAfter(const ListUnderTest &list, qint64 recId)
{
    // In descending order the row after 100 is 98, so 99 falls between them; ascending, 101 falls
    // between 100 and 102.
    return list.descending ? recId - 1 : recId + 1;
}

bool filled(const ListUnderTest &list)
{
    // Waiting this way keeps events running, which the fill needs to go on; it ends as soon as the
    // fill does, or gives false at the time limit.
    return QTest::qWaitFor([&] { return !list.filling(); }, FillWaitMs);
}

} // namespace

// A failed ASSERT leaves only this function, so a caller with further steps has to check for a
// fatal failure itself.
void ExpectEachRowOnce(const ListUnderTest &list, int pageSize, int page)
{
    if (page == 2) {
        ASSERT_TRUE(filled(list));
        const QList<qint64> first = list.shown();
        EXPECT_EQ(first, tableOrder(list).mid(0, pageSize)) << "page 1";
        list.nextPage();
        const QList<qint64> order = tableOrder(list);
        ASSERT_FALSE(list.shown().isEmpty());
        EXPECT_EQ(order.indexOf(list.shown().first()), order.indexOf(first.last()) + 1)
            << "page 2 starts right after the last row of page 1";
    }
    ASSERT_TRUE(list.filling());
    const QList<qint64> before = list.shown();
    // Rows up to index 30 are deleted below; with at least 40 on show, the last one stays in the
    // table and can mark the fill's place.
    ASSERT_GE(before.size(), 40);
    const QList<qint64> order = tableOrder(list);
    const qsizetype place = order.indexOf(before.last());
    ASSERT_GT(order.size(), place + pageSize);

    // The other program: above the fill's place a row on show goes and a row comes beside one
    // on show; below it, among the rows still to read, one goes and two come.
    Db::openConnection(OtherProgram, Db::filePathOf(MainConnStr));
    const QString remove = QStringLiteral("DELETE FROM ") + Db::quoteName(list.table) +
                           QStringLiteral(" WHERE RecID = ?");
    // The positions come from lists read before any change, so these deletions and additions do
    // not shift the later ones.
    Db::exec(OtherProgram, remove, {before.at(3)});
    list.add(besideAfter(list, before.at(12)));
    Db::exec(OtherProgram, remove, {order.at(place + 100)});
    list.add(besideAfter(list, order.at(place + 300)));
    list.add(besideAfter(list, order.at(place + 301)));
    Db::closeConnection(OtherProgram);

    // The window: two ticked rows (or, where it deletes no ticked rows, two selected ones one
    // after the other), then the selected one.
    const QList<qint64> byWindow = {before.at(5), before.at(20), before.at(30)};
    if (list.deleteTicked) {
        list.deleteTicked(
            {int(list.shown().indexOf(byWindow.at(0))), int(list.shown().indexOf(byWindow.at(1)))});
    } else {
        // Each index is looked up afresh, since the first deletion moves the rows under it up.
        list.deleteSelected(int(list.shown().indexOf(byWindow.at(0))));
        list.deleteSelected(int(list.shown().indexOf(byWindow.at(1))));
    }
    list.deleteSelected(int(list.shown().indexOf(byWindow.at(2))));
    for (const qint64 key : byWindow)
        ASSERT_FALSE(list.shown().contains(key)) << key;

    ASSERT_TRUE(filled(list));
    const QList<qint64> shown = list.shown();
    // The row the other program deleted at index 3 stays in the expectation, and the one it added
    // after index 12 is absent, as both lie above the fill's place.
    QList<qint64> expected = before;
    for (const qint64 key : byWindow)
        expected.removeOne(key);
    const QList<qint64> now = tableOrder(list);
    // Rows the window deleted are made up from below. With 2500 rows a page and 100 shown before,
    // 97 remain and 2500 - 100 + 3 = 2403 follow, which makes 2500 again.
    expected += now.mid(now.indexOf(before.last()) + 1, pageSize - before.size() + byWindow.size());
    EXPECT_EQ(shown.size(), pageSize);
    EXPECT_EQ(QSet<qint64>(shown.cbegin(), shown.cend()).size(), shown.size());
    EXPECT_EQ(shown, expected);
}

void ExpectAFullPageAfterTheMessage(
    const ListUnderTest &list, int pageSize,
    const std::function<QList<qint64>(const QList<qint64> &shown)> &command)
{
    ASSERT_TRUE(list.filling());
    const QList<qint64> before = list.shown();
    ASSERT_GE(before.size(), 40);
    const QList<qint64> deleted = command(before);
    ASSERT_FALSE(deleted.isEmpty());
    // The command must return only after the fill is over, otherwise the page compared below would
    // be incomplete.
    ASSERT_FALSE(list.filling()) << "the box stayed open until the fill had ended";
    const QList<qint64> order = tableOrder(list);
    for (const qint64 key : deleted)
        ASSERT_FALSE(order.contains(key)) << key;
    const QList<qint64> shown = list.shown();
    EXPECT_EQ(QSet<qint64>(shown.cbegin(), shown.cend()).size(), shown.size());
    // Only the window has changed the table here, so the page must equal the table's own first
    // rows, with no stale row allowed for.
    EXPECT_EQ(shown, order.mid(0, pageSize));

    list.nextPage();
    ASSERT_FALSE(list.shown().isEmpty());
    // If the table has no row past the first page, value() gives 0 instead of reading out of
    // bounds, and the comparison fails.
    EXPECT_EQ(list.shown().first(), order.value(pageSize)) << "page 2 starts right after page 1";
}

} // namespace fillmeanwhile

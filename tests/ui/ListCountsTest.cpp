/*
 * Drives shop windows through their own commands and checks that the figures printed under a list
 * keep up with its rows. Each entry of a case table names a menu command, a list and an action.
 * The loop opens the window, reads the labels, runs the action with scripted dialog answers, reads
 * the labels again and compares them with the expected change, the list's model and the page size.
 * One shop object serves the cases in turn, so the dialog script is cleared after each.
 */
#include "order/review/OrderList.h"
#include "support/RowBuilders.h"
#include "support/ShopWindows.h"
#include "ui/ListCounts.h"
#include "ui/ListTable.h"
#include "ui/PagedList.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The figures a window's labels show under its list.
struct Figures
{
    // An empty optional means no label matched, which differs from a label showing 0.
    std::optional<int> rows;     // 总记录：N条 (the notepad: 总条目：N)
    std::optional<int> pages;    // 总P页，当前第C页
    std::optional<int> position; // 当前第：K条; none when the label is empty
};

// Takes the first label that matches; the pattern must hold its digits in capture group 1.
std::optional<int> firstNumber(const QList<QLabel *> &labels, const QRegularExpression &pattern)
{
    for (const QLabel *label : labels) {
        const QRegularExpressionMatch match = pattern.match(label->text());
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return std::nullopt;
}

Figures readFigures(const QWidget &window)
{
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    // The alternatives sit in a non-capturing group so that the digits remain group 1: "总记录：25条"
    // gives 25. This pattern and the next are unanchored and may match inside a longer text, while
    // the position pattern must match the whole label.
    static const QRegularExpression rows(QStringLiteral("总(?:记录|条目)：(\\d+)"));
    static const QRegularExpression pages(QStringLiteral("总(\\d+)页"));
    static const QRegularExpression position(QStringLiteral("^当前第：(\\d+)条$"));
    return {firstNumber(labels, rows), firstNumber(labels, pages), firstNumber(labels, position)};
}

// A missing child is recorded as a failure but does not stop the test, so the result can be null
// and the callers below test it first.
template <typename T> T *named(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no " << name << " in " << window.windowTitle().toStdString();
    return found;
}

void click(const QWidget &window, const char *name)
{
    // A disabled button ignores click(), so a command that is not available shows up later as a
    // row count that did not change.
    if (auto *button = named<QAbstractButton>(window, name))
        button->click();
}

void trigger(const QWidget &window, const char *name)
{
    if (auto *action = named<QAction>(window, name))
        action->trigger();
}

// Makes `row` of the list the only selected one, as a click does.
void selectRow(const QWidget &window, const char *list, int row)
{
    if (auto *table = named<ListTable>(window, list))
        table->selectOnly(row);
    testkit::settle();
}

struct CountCase
{
    const char *what;    // the command done, for the failure message
    const char *command; // the menu command opening the window
    const char *list;    // the list's object name
    const char *pane;    // a list under it showing the current row's lines (none: null)
    // Negative for rows taken out. It also sets how many rows the list must have beforehand: -2
    // needs at least 2.
    int change;          // the rows the command adds to the list or takes out
    // Answers are queued before the click or trigger, because the command runs, dialogs included,
    // before that call returns.
    std::function<void(QWidget &window, ScriptedDialogs &dialogs)> act;
};

} // namespace

// A window's own commands that take rows out of its list (delete, cancel, move to another
// stage) or add some: the count, the page count and the position follow at once, and the panes
// under an order list let go of an order that left.
TEST(ListCountsTest, LabelsFollowTheRowsAWindowsOwnCommandsAddOrTakeOut)
{
    testkit::ShopWindows shop;
    // Rows that the commands below may delete: a goods and a customer without history, and
    // staged platform orders.
    rows::goods("0000-DEL").add();
    rows::customer("待删客户").add();
    for (const char *tradeNo : {"9001", "9002", "9003", "9004"})
        rows::stagedOrder(QString::fromLatin1(tradeNo)).line(rows::stagedLine("0000-DEL", 1)).add();

    using Answer = UserDialogs::Answer;
    const QList<CountCase> cases = {
        {"订单审核 取消 (current order)", "N33", "ListView2", "ListView1", -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "ListView2", 0);
             dialogs.answer(Answer::Yes);
             click(window, "SpeedButton5");
         }},
        {"订单审核 取消 (two ticked orders)", "N33", "ListView2", nullptr, -2,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             // Ticks rows 0 and 1 rather than selecting one, so a single press of the button must
             // lower the count by two.
             auto *list = named<OrderList>(window, "ListView2");
             list->rows()->setTicked(0, true);
             list->rows()->setTicked(1, true);
             dialogs.answer(Answer::Yes);
             click(window, "SpeedButton5");
         }},
        {"发货出库 返回审核", "N63", "ListView2", "ListView1", -1,
         [](QWidget &window, ScriptedDialogs &) {
             selectRow(window, "ListView2", 0);
             trigger(window, "N1");
         }},
        {"订单查询 删除 (a finished order)", "N163", "ListView2", nullptr, -1,
         [](QWidget &window, ScriptedDialogs &) {
             auto *list = named<OrderList>(window, "ListView2");
             // The stage is read from a hidden cell; the search stops at the first order that is
             // finished or cancelled, leaving just that row selected.
             for (int row = 0; row < list->rows()->rowCount(); ++row) {
                 const QString stage = list->rows()->hidden(row, OrderListModel::StageCell);
                 if (stage == QStringLiteral("交易完成") || stage == QStringLiteral("交易取消")) {
                     selectRow(window, "ListView2", row);
                     break;
                 }
             }
             trigger(window, "N22");
         }},
        {"货品目录 删除", "N23", "ListView2", nullptr, -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "ListView2", 0);
             dialogs.answer(Answer::Yes);
             click(window, "SpeedButton13");
         }},
        {"客户档案 删除", "N7", "ListView1", nullptr, -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "ListView1", 0);
             dialogs.answer(Answer::Yes);
             click(window, "SpeedButton17");
         }},
        {"组合装货品 删除", "N157", "DBGrid1", nullptr, -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "DBGrid1", 0);
             dialogs.answer(Answer::Ok);
             click(window, "SpeedButton3");
         }},
        {"入库单 删除", "N152", "DBGrid1", "DBGrid2", -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "DBGrid1", 0);
             dialogs.answer(Answer::Ok);
             click(window, "SpeedButton1");
         }},
        {"记事本 新建", "N140", "DBGrid1", nullptr, 1,
         [](QWidget &window, ScriptedDialogs &) { click(window, "ToolButtonNew"); }},
        {"记事本 新建, 删除", "N140", "DBGrid1", nullptr, 0,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             // Adds a note and deletes one, so the net change is 0: a count of 5 must read 5 again
             // at the end.
             click(window, "ToolButtonNew");
             dialogs.answer(Answer::Ok);
             click(window, "ToolButtonDelete");
         }},
        {"订单下载 取消", "N171", "ListView2", "ListView1", -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "ListView2", 0);
             dialogs.answer(Answer::Yes);
             dialogs.answer(Answer::Ok); // "…不建议取消!" of a paid order
             click(window, "SpeedButton4");
         }},
        {"API订单 取消", "API1", "cxListView5", "cxListView6", -1,
         [](QWidget &window, ScriptedDialogs &dialogs) {
             selectRow(window, "cxListView5", 0);
             dialogs.answer(Answer::Yes);
             dialogs.answer(Answer::Ok);
             click(window, "SpeedButton4");
         }},
    };

    for (const CountCase &test : cases) {
        SCOPED_TRACE(test.what);
        bool opened = false;
        shop.openEach(QString::fromLatin1(test.command), [&](QWidget *window) {
            // Uses findChild rather than named(), since a window without the list is passed over,
            // not failed. Only the first window that has it is tested.
            const auto *list = window->findChild<ListTable *>(QString::fromLatin1(test.list));
            if (opened || !list)
                return;
            opened = true;
            const Figures before = readFigures(*window);
            // A failed ASSERT leaves only this lambda, so the remaining cases still run.
            ASSERT_TRUE(before.rows) << "no count on show";
            ASSERT_GE(*before.rows, -test.change) << "too few rows to take out";
            // For a paged list this is the current page, not the total. With 45 rows and 20 to a
            // page it is 20, and still 20 after one delete, so the model is compared below only if
            // the total fitted on one page.
            const int shownBefore = list->model()->rowCount();
            test.act(*window, shop.dialogs());
            testkit::settle();
            const Figures after = readFigures(*window);
            ASSERT_TRUE(after.rows);
            EXPECT_EQ(*after.rows, *before.rows + test.change)
                << shop.dialogs().texts().join(u'|').toStdString();
            // A paged list read again after a delete fills its page from the next one.
            if (!after.pages || *before.rows <= PagedList::configuredPageSize())
                EXPECT_EQ(list->model()->rowCount(), shownBefore + test.change);
            if (after.pages)
                EXPECT_EQ(*after.pages, PagesOf(*after.rows, PagedList::configuredPageSize()));
            else
                EXPECT_EQ(*after.rows, list->model()->rowCount()) << "a whole list counts its rows";
            // Catches a position left behind: after the last of 5 rows goes, a label still at 5
            // exceeds the new total of 4.
            if (after.position)
                EXPECT_LE(*after.position, *after.rows);
            // If the command leaves another row selected, the pane may rightly show that row's
            // lines, so it must be empty only when nothing is selected.
            if (test.pane && list->firstSelectedRow() < 0) {
                const auto *pane = named<QAbstractItemView>(*window, test.pane);
                ASSERT_TRUE(pane);
                EXPECT_EQ(pane->model()->rowCount(), 0) << "the lines of an order that left";
                // The prefix alone is 5 characters long and passes; "交易编号：9001" has 9 and fails,
                // as it still names an order.
                for (const QLabel *label : window->findChildren<QLabel *>())
                    EXPECT_FALSE(label->text().startsWith(QStringLiteral("交易编号：")) &&
                                 label->text().size() > 5)
                        << "the strip still names " << label->text().toStdString();
            }
        });
        // Without this, a case whose list was never found would pass with nothing checked.
        EXPECT_TRUE(opened) << test.command;
        shop.dialogs().clear();
    }
}

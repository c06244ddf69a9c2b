/*
 * Checks the rules behind the shipping lists without a window or a database: how a title click
 * sorts cells, which colours and pictures rows get, and how the note pane and dispatch texts are
 * put together. Most tests run a table of cases through one function, and `what` names the failing
 * case in the output.
 */
#include "order/review/OrderListRules.h"
#include "order/shipping/ShippingNotes.h"
#include "support/OrderSortCells.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Sorts `cells` of one column as the list does after a title click: stable, first column
// compared by its own cells.
QStringList sortedShipping(OrderSortState sort, QStringList cells)
{
    // Set here for all cases, so the tables give only column, kind and direction. It makes an
    // empty number sort as 0, between 5 and -3.
    sort.emptyNumberIsZero = true;
    return testkit::sortedByTitleClick(sort, cells);
}

// The last value of each sort state is the direction: false is the first click, descending, and
// true is ascending. Column 0 ignores the given kind and compares as text: descending, "2012-3-9"
// comes before "2012-03-10" because "3" is greater than "0", though its date is earlier.
TEST(ShippingSortTest, TitleClicksCompareAsTheColumnsSay)
{
    const struct
    {
        const char *what;
        OrderSortState sort;
        QStringList cells;
        QStringList expected;
    } cases[] = {
        {"first column compares as text even for dates",
         {0, OrderColumnSortKind(u8("TradeTime")), false},
         {u8("2012-3-9"), u8("2012-03-10")},
         {u8("2012-3-9"), u8("2012-03-10")}},
        {"first column ascending on a second click",
         {0, OrderSortKind::Number, true},
         {u8("9"), u8("10")},
         {u8("10"), u8("9")}},
        {"empty dates sort as the oldest",
         {3, OrderColumnSortKind(u8("PayTime")), false},
         {u8(""), u8("2012-03-01 10:00:00"), u8("2011-01-01")},
         {u8("2012-03-01 10:00:00"), u8("2011-01-01"), u8("")}},
        {"empty amounts sort as 0",
         {2, OrderColumnSortKind(u8("Total")), false},
         {u8("-3"), u8(""), u8("5")},
         {u8("5"), u8(""), u8("-3")}},
        {"empty amounts ascending",
         {2, OrderColumnSortKind(u8("weight")), true},
         {u8("1"), u8(""), u8("-1")},
         {u8("-1"), u8(""), u8("1")}},
        {"large amounts do not overflow",
         {2, OrderColumnSortKind(u8("RcvValue")), false},
         {u8("1"), u8("922337203685477"), u8("-922337203685477")},
         {u8("922337203685477"), u8("1"), u8("-922337203685477")}},
        {"waits by hours",
         {1, OrderColumnSortKind(u8("Days")), false},
         {u8("23小时"), u8("-2小时"), u8("1天")},
         {u8("1天"), u8("23小时"), u8("-2小时")}},
        {"other fields as text, descending first",
         {4, OrderColumnSortKind(u8("CustomerID")), false},
         {u8("abc"), u8("ABD")},
         {u8("ABD"), u8("abc")}},
        {"赠品 of the goods list as text",
         {12, GoodsColumnSortKind(OrderListProfile::Shipping, 12), false},
         {u8("×"), u8("√")},
         {u8("√"), u8("×")}},
        {"库存 of the goods list as numbers, empty as 0",
         {10, GoodsColumnSortKind(OrderListProfile::Shipping, 10), false},
         {u8("2"), u8(""), u8("10")},
         {u8("10"), u8("2"), u8("")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sortedShipping(c.sort, c.cells), c.expected) << c.what;
}

TEST(ShippingSortTest, CloseValuesCompareEqual)
{
    const auto compare = [](OrderSortKind kind, const char *a, const char *b) {
        // Compares through column 2 with both first-column texts empty, so the result comes from
        // the two cells alone. The last two values mean descending, and empty numbers as 0.
        return CompareOrderRows({2, kind, false, true}, QString(), u8(a), QString(), u8(b));
    };
    EXPECT_EQ(compare(OrderSortKind::Number, "10.00001", "10.00006"), 0); // 0.00005 apart
    // These are 0.0002 apart, which is enough to count as different.
    EXPECT_NE(compare(OrderSortKind::Number, "10.0001", "10.0003"), 0);
    // Dates have a tolerance too: 8 seconds still count as equal and 9 do not. One ten-thousandth
    // of a day, 8.64 seconds, lies between them.
    EXPECT_EQ(compare(OrderSortKind::Date, "2012-03-01 10:00:00", "2012-03-01 10:00:08"), 0);
    // The sort is descending, so the earlier time compares as greater and goes below the later
    // one.
    EXPECT_GT(compare(OrderSortKind::Date, "2012-03-01 10:00:00", "2012-03-01 10:00:09"), 0);
    // Ages are brought to one unit before they are compared: 2 days are 48 hours.
    EXPECT_EQ(compare(OrderSortKind::Age, "2天", "48小时"), 0);
    // The goods columns that sort as numbers. The loop asks for all thirteen, so a column that
    // changes its kind fails here under its own number.
    const int numbers[] = {5, 6, 7, 8, 10, 11};
    for (int column = 0; column < 13; ++column) {
        const bool number =
            std::find(std::begin(numbers), std::end(numbers), column) != std::end(numbers);
        EXPECT_EQ(GoodsColumnSortKind(OrderListProfile::Shipping, column),
                  number ? OrderSortKind::Number : OrderSortKind::Text)
            << column;
    }
    // For column 12 the review profile must give the same kind as the call without a profile.
    EXPECT_EQ(GoodsColumnSortKind(OrderListProfile::Review, 12), GoodsColumnSortKind(12));
}

// The rules apply in turn, and a later one replaces what an earlier one set: paid or shipped, then
// cash on delivery, then the mark, then the tick. The tick changes only the background, so a
// ticked row with the mark 急 keeps its blue font on yellow.
TEST(ShippingColoursTest, LaterRulesWin)
{
    // A mark holds its name, font colour and background, with red in the highest byte: 0x0000FF
    // gives blue and 0xFF0000 red. The nameless entry must not colour rows that have no mark, as
    // the plain case shows.
    const QList<OrderMark> marks = {{u8("急"), 0x0000FF, 0xFF0000}, {QString(), 255, 255}};
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const struct
    {
        const char *what;
        // In order: paid, shipped, charge type, mark.
        ShippingRowFlags flags;
        bool highlighted;
        RowColours colours;
    } cases[] = {
        {"plain", {}, false, {}},
        {"paid green", {true, false, {}, {}}, false, {OrderGreen, {}}},
        {"paid and shipped blue", {true, true, {}, {}}, false, {OrderBlue, {}}},
        {"paid cash on delivery maroon",
         {true, false, u8("快递代收"), {}},
         false,
         {OrderMaroon, {}}},
        {"shipped cash on delivery maroon",
         {false, true, u8("快递代收"), {}},
         false,
         {OrderMaroon, {}}},
        {"mark colours", {true, false, {}, u8("急")}, false, {blue, red}},
        {"ticked with a mark: its font on yellow",
         {true, false, {}, u8("急")},
         true,
         {blue, OrderYellow}},
        {"an unknown mark", {false, true, {}, u8("无")}, false, {OrderBlue, {}}},
        {"ticked", {}, true, {{}, OrderYellow}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShippingRowColours(c.flags, marks, c.highlighted), c.colours) << c.what;
    EXPECT_EQ(ShippingGoodsLinePicture(2, 2), int(NoPicture));
    // Only a stock below the wanted count gets the picture: 1 of 2 is short, while 2 of 2 and 0 of
    // 0 are not.
    EXPECT_EQ(ShippingGoodsLinePicture(1, 2), int(StockShortPicture));
    EXPECT_EQ(ShippingGoodsLinePicture(0, 0), int(NoPicture));
}

TEST(ShippingNotesTest, NotePaneTextsAndColours)
{
    const struct
    {
        const char *what;
        QString text;
        QString note;
        // Each run is start, length and colour. In the first case the marker's "(" is at 2 and its
        // ")" at 7, which gives {2, 6}; the stamp runs from 11 to 33, which gives {11, 23}. The
        // grey runs come first, the green one for the note last.
        QList<ColourRun> runs;
    } cases[] = {
        {"note, marker and stamps",
         NotePaneText(u8("快发"), u8("改(  2012-03-01 10:00:00)")),
         u8("快发"),
         {{2, 6, OrderGray}, {11, 23, OrderGray}, {0, 2, OrderGreen}}},
        {"a ) right after the (", u8("a()b"), QString(), {{1, 2, OrderGray}}},
        {"no ) : to the end", u8("x(yz"), QString(), {{1, 3, OrderGray}}},
        {"nested: each ( to the next )",
         u8("((a)"),
         QString(),
         {{0, 4, OrderGray}, {1, 3, OrderGray}}},
        {"note not found", u8("abc"), u8("zz"), {}},
        {"the note's first place only", u8("ab ab"), u8("ab"), {{0, 2, OrderGreen}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotePaneColourRuns(c.text, c.note), c.runs) << c.what;

    EXPECT_EQ(NotePaneText(QString(), u8("备注")), u8("备注"));
    // The marker and line break follow the customer's note even when nothing comes after them;
    // without a note, as above, both are left out.
    EXPECT_EQ(NotePaneText(u8("留言"), QString()), u8("留言(客户备注)\r\n"));
    // Empty parts are dropped together with their space, so no blanks remain at either end.
    EXPECT_EQ(DispatchText(QString(), QString(), u8("SF1")), u8("SF1"));
    EXPECT_EQ(DispatchText(u8("2012-03-18"), u8("顺丰"), QString()), u8("2012-03-18 顺丰"));
    EXPECT_EQ(DispatchText(QString(), QString(), QString()), QString());
}

} // namespace

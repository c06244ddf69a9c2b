#include "order/review/OrderListRules.h"
#include "order/review/SoldItemsPage.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/OrderSortCells.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QList<OrderMark> SixMarks = {
    {QStringLiteral("加急"), 255, 16777215},   // red behind white
    {QString(), 0, 16777215},                  // a row without a name
    {QStringLiteral("缺货"), 65535, 16711680}, // yellow behind blue
    {QStringLiteral("加急"), 32768, 0},        // the later entry of a name wins
    {QString(), 0, 16777215},
    {QString(), 0, 16777215},
};

TEST(OrderRowColoursTest, ReviewRulesOverrideEachOtherInTurn)
{
    const struct
    {
        const char *what;
        ReviewRowFlags flags;
        bool highlighted;
        RowColours expected;
    } cases[] = {
        {"plain", {}, false, {}},
        {"bundle", {true, false, false, {}}, false, {OrderRed, {}}},
        {"not confirmed over bundle", {true, true, false, {}}, false, {OrderBlue, {}}},
        {"paid over both", {true, true, true, {}}, false, {OrderGreen, {}}},
        {"mark over paid, later entry wins",
         {true, true, true, QStringLiteral("加急")},
         false,
         {QColor(0, 0, 0), QColor(0, 128, 0)}},
        {"ticked: yellow behind the mark's font",
         {false, false, true, QStringLiteral("缺货")},
         true,
         {QColor(0, 0, 255), OrderYellow}},
        {"无 names no mark", {false, false, true, QStringLiteral("无")}, false, {OrderGreen, {}}},
        {"unknown mark", {false, false, false, QStringLiteral("第七")}, false, {}},
        {"highlighted plain row", {}, true, {{}, OrderYellow}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReviewRowColours(c.flags, SixMarks, c.highlighted), c.expected) << c.what;
}

TEST(OrderRowColoursTest, SearchRulesOverrideEachOtherInTurn)
{
    const struct
    {
        const char *what;
        SearchRowFlags flags;
        RowColours expected;
    } cases[] = {
        {"plain", {false, QStringLiteral("0"), QStringLiteral("交易完成"), {}}, {}},
        {"returned", {true, QStringLiteral("0"), QStringLiteral("交易完成"), {}}, {OrderRed, {}}},
        {"refunded",
         {false, QStringLiteral("12.5"), QStringLiteral("交易完成"), {}},
         {OrderRed, {}}},
        {"cancelled with a refund is grey",
         {true, QStringLiteral("12.5"), QStringLiteral("交易取消"), {}},
         {OrderGray, {}}},
        {"mark over cancelled",
         {false, QStringLiteral("0"), QStringLiteral("交易取消"), QStringLiteral("缺货")},
         {QColor(0, 0, 255), QColor(255, 255, 0)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchRowColours(c.flags, SixMarks, false), c.expected) << c.what;
}

TEST(OrderRowColoursTest, ColourNumbersAreBlueGreenRed)
{
    EXPECT_EQ(ColourOfNumber(255), QColor(255, 0, 0));
    EXPECT_EQ(ColourOfNumber(16711680), QColor(0, 0, 255));
    EXPECT_EQ(ColourOfNumber(8421504), QColor(128, 128, 128));
    // System colours are no RGB value: the list keeps its own.
    EXPECT_FALSE(ColourOfNumber(-16777211).isValid());
}

TEST(GoodsLineColourTest, RedBelowAverageCost)
{
    const struct
    {
        const char *price;
        const char *discount;
        const char *cost;
        bool red;
    } cases[] = {
        {"8", "1", "10", true},
        {"10", "1", "10", false},
        {"12", "0.8", "10", true},
        {"8", "1", "0", false},
        {"8", "1", "", false},
        {"abc", "1", "10", false},
        {"8", "", "10", false},
        {"0", "1", "10", true},
        // Sold exactly at cost: the price at its discount is the money product, 0.912.
        {"1.14", "0.8", "0.912", false},
        {"1.14", "0.8", "0.9121", true},
        {"3606131897838.2749", "0.3", "1081839569351.4825", false},
        {"3606131897838.2749", "0.3", "1081839569351.4826", true},
        {"3", "249822260190.8144", "749466780572.4432", false},
        // A cost below 0: the ratio is below 1 for a product above it.
        {"1", "1", "-5", true},
        {"-6", "1", "-5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GoodsLineBelowCost(QString::fromUtf8(c.price), QString::fromUtf8(c.discount),
                                     QString::fromUtf8(c.cost)),
                  c.red)
            << c.price << " " << c.discount << " " << c.cost;
}

TEST(OrderPicturesTest, RowAndLineImages)
{
    EXPECT_EQ(OrderRowPicture(2, 1), GoodsErrorPicture);
    EXPECT_EQ(OrderRowPicture(2, 0), RepeatBuyerPicture);
    EXPECT_EQ(OrderRowPicture(1, 1), GoodsErrorPicture);
    EXPECT_EQ(OrderRowPicture(1, 0), NoPicture);

    const struct
    {
        const char *what;
        QVariant stock;
        QVariant orderCount;
        bool consigned;
        double count;
        int picture;
    } lines[] = {
        {"unknown goods", QVariant(), QVariant(), false, 1, InvalidGoodsPicture},
        {"consigned with stock", 5.0, 0.0, true, 1, ConsignedPicture},
        {"consigned without stock", 0.0, 0.0, true, 3, ConsignedPicture},
        {"stock 1 for 2", 1.0, 0.0, false, 2, StockShortPicture},
        {"stock equal", 2.0, 0.0, false, 2, NoPicture},
        {"stock above", 9.0, 1.0, false, 2, NoPicture},
    };
    for (const auto &line : lines)
        EXPECT_EQ(GoodsLinePicture(line.stock, line.orderCount, line.consigned, line.count),
                  line.picture)
            << line.what;
}

TEST(OrderAgeTest, DaysFromOneDayOnElseHours)
{
    const QDateTime now(QDate(2012, 3, 19), QTime(10, 0, 0));
    const struct
    {
        const char *payTime;
        const char *tradeTime;
        const char *age;
    } cases[] = {
        {"2012-03-18 04:00:00", "2012-03-01 00:00:00", "1天"},
        {"2012-03-19 04:10:00", "", "5小时"},
        {"", "2012-03-16 09:00:00", "3天"},
        {"", "2012-03-19 09:59:00", "0小时"},
        {"2012-03-19 15:30:00", "2012-03-01 00:00:00", "-5小时"},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrderAgeText(QString::fromUtf8(c.payTime), QString::fromUtf8(c.tradeTime), now),
                  QString::fromUtf8(c.age))
            << c.payTime << " | " << c.tradeTime;
}

TEST(OrderSortTest, TitleClicksSortAsThePartsSay)
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    const struct
    {
        const char *what;
        OrderSortState sort;
        QStringList cells;
        QStringList expected;
    } cases[] = {
        {"first column always text, ascending",
         {0, OrderSortKind::Number, true},
         {s("20"), s("100")},
         {s("100"), s("20")}},
        {"text descending first, letters folded",
         {2, OrderSortKind::Text, false},
         {s("abc"), s("ABD"), s("b")},
         {s("b"), s("ABD"), s("abc")}},
        {"letters fold to capitals: _ after them",
         {2, OrderSortKind::Text, true},
         {s("_x"), s("ax")},
         {s("ax"), s("_x")}},
        {"numbers descending: no overflow",
         {3, OrderSortKind::Number, false},
         {s("100"), s("300000"), s("5")},
         {s("300000"), s("100"), s("5")}},
        {"large amounts",
         {3, OrderSortKind::Number, false},
         {s("1"), s("9e15")},
         {s("9e15"), s("1")}},
        {"ages: 3 days before 20 hours descending",
         {1, OrderSortKind::Age, false},
         {s("20小时"), s("3天")},
         {s("3天"), s("20小时")}},
        {"ages ascending",
         {1, OrderSortKind::Age, true},
         {s("3天"), s("20小时")},
         {s("20小时"), s("3天")}},
        {"an empty date is the oldest",
         {4, OrderSortKind::Date, true},
         {s("2012-03-01 10:00:00"), s(""), s("2011-01-01")},
         {s(""), s("2011-01-01"), s("2012-03-01 10:00:00")}},
        {"cells that are no numbers compare as text",
         {5, OrderSortKind::Number, true},
         {s("√"), s("×")},
         {s("×"), s("√")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(testkit::sortedByTitleClick(c.sort, c.cells), c.expected) << c.what;
}

TEST(OrderSortTest, ClosenessWithinAHundredthOfAThousandth)
{
    const OrderSortState numbers{3, OrderSortKind::Number, false};
    const auto compare = [](const OrderSortState &sort, const char *a, const char *b) {
        return CompareOrderRows(sort, QString(), QString::fromUtf8(a), QString(),
                                QString::fromUtf8(b));
    };
    EXPECT_EQ(compare(numbers, "10.00001", "10.00008"), 0);
    EXPECT_NE(compare(numbers, "10.0001", "10.0003"), 0);
    EXPECT_GT(compare(numbers, "10.0001", "10.0003"), 0); // descending: the larger first
    const OrderSortState dates{4, OrderSortKind::Date, false};
    EXPECT_EQ(compare(dates, "2012-03-01 10:00:00", "2012-03-01 10:00:05"), 0);
    EXPECT_NE(compare(dates, "2012-03-01 10:00:00", "2012-03-01 10:00:09"), 0);
    EXPECT_EQ(GoodsColumnSortKind(5), OrderSortKind::Number);
    EXPECT_EQ(GoodsColumnSortKind(9), OrderSortKind::Text);
    EXPECT_EQ(GoodsColumnSortKind(12), OrderSortKind::Number);
    EXPECT_EQ(OrderColumnSortKind(QStringLiteral("TradeValue")), OrderSortKind::Number);
    EXPECT_EQ(OrderColumnSortKind(QStringLiteral("regTime")), OrderSortKind::Date);
    EXPECT_EQ(OrderColumnSortKind(QStringLiteral("Days")), OrderSortKind::Age);
    EXPECT_EQ(OrderColumnSortKind(QStringLiteral("TradeNO")), OrderSortKind::Text);
}

// Numbers compare on their decimals as written, to the ten-thousandth, however large; a text
// that is no plain decimal compares as the number it reads as.
TEST(OrderSortTest, NumbersCompareOnTheirDecimals)
{
    const struct
    {
        const char *a;
        const char *b;
        int order; // descending: the larger first
        bool emptyIsZero = false;
    } cases[] = {
        {"274877906944.0001", "274877906944.0002", 1},
        {"274877906944.0002", "274877906944.0001", -1},
        {"922337203685476.75", "922337203685476.7501", 1},
        {"-922337203685476.75", "-922337203685476.7501", -1},
        {"274877906944.0001", " 274877906944.00010 ", 0},
        {"749466780572.4431", "749466780572.4432", 1},
        {"0.00011", "0.00009", 0},
        {"0.0002", "0.00009", -1},
        {"", "0.0001", 1, true},
        {"-0.0001", "", 1, true},
        {"1e3", "999.99", -1},
        {"abc", "abd", 1},
    };
    for (const auto &c : cases) {
        OrderSortState sort{3, OrderSortKind::Number, false};
        sort.emptyNumberIsZero = c.emptyIsZero;
        const int order = CompareOrderRows(sort, QString(), QString::fromUtf8(c.a), QString(),
                                           QString::fromUtf8(c.b));
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " " << c.b;
    }
}

TEST(RemarkColoursTest, BracketedNotesGreyBuyerMessageGreen)
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    const struct
    {
        const char *what;
        QString text;
        QString message;
        QList<ColourRun> runs;
    } cases[] = {
        {"note through ) and the carriage return",
         s("老客户(已付款)\r\n加急"),
         QString(),
         {{3, 6, OrderGray}}},
        {"buyer's message green",
         s("老客户(已付款)\r\n加急"),
         s("老客户"),
         {{3, 6, OrderGray}, {0, 3, OrderGreen}}},
        {"message, tag and remarks",
         RemarkBoxText(s("快点"), s("改地址(  2012-03-01 10:00:00)\r\n")),
         s("快点"),
         {{2, 7, OrderGray}, {13, 24, OrderGray}, {0, 2, OrderGreen}}},
        {") right after two characters takes no extra",
         s("a(b)cd"),
         QString(),
         {{1, 3, OrderGray}}},
        {"no ) : to the end", s("x(yz"), QString(), {{1, 3, OrderGray}}},
        {"a last ) is not looked at", s("x(yz)"), QString(), {{1, 4, OrderGray}}},
        {"message not found", s("abc"), s("zz"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemarkColourRuns(c.text, c.message), c.runs) << c.what;
    EXPECT_EQ(RemarkBoxText(QString(), s("备注")), s("备注"));
    EXPECT_EQ(RemarkBoxText(s("留言"), s("备注")), s("留言(客户备注)\r\n备注"));
}

TEST(SoldItemsPageTest, OnlyTheTradeHostOverHttpsGetsTheNick)
{
    const QString host = QStringLiteral("http://trade.example.com");
    EXPECT_EQ(SoldItemsPageUrl(host).toString(),
              QStringLiteral("https://trade.example.com/trade/itemlist/list_sold_items.htm"));
    EXPECT_EQ(SoldItemsPageUrl(QStringLiteral("http://127.0.0.1:8080")).toString(),
              QStringLiteral("http://127.0.0.1:8080/trade/itemlist/list_sold_items.htm"));
    EXPECT_EQ(PageBodyText(QStringLiteral("a&amp;nbsp;b&nbsp;c&amp;d")), QStringLiteral("a b c&d"));

    const QString marker = QStringLiteral("<h1>已卖出的宝贝</h1>");
    const struct
    {
        const char *what;
        QString body;
        const char *address;
        bool shows;
    } cases[] = {
        {"the page", marker, "https://trade.example.com/trade/itemlist/list_sold_items.htm?x=1",
         true},
        {"another page of the host", marker, "https://TRADE.example.com/other.htm", true},
        {"plain http", marker, "http://trade.example.com/trade/itemlist/list_sold_items.htm",
         false},
        {"another host", marker, "https://evil.example.org/trade/itemlist/list_sold_items.htm",
         false},
        {"another port", marker, "https://trade.example.com:8443/x", false},
        {"without the marker", QStringLiteral("<p>登录</p>"), "https://trade.example.com/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShowsSoldItems(c.body, QString::fromUtf8(c.address), host), c.shows) << c.what;
}

TEST(SoldItemsPageTest, FormValuesTravelAsJson)
{
    const QString nick = QStringLiteral("a'b\"c\\d</script><b>买家\u2028");
    const QString script =
        FormSubmitScript(QStringLiteral("queryconditionform"), QStringLiteral("buyernick"), nick);
    EXPECT_FALSE(script.contains(QStringLiteral("</script>")));
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    // The one argument of the script is a JSON array holding the three texts as they are.
    const qsizetype open = script.lastIndexOf(QStringLiteral("})(")) + 3;
    const qsizetype close = script.lastIndexOf(QStringLiteral(");"));
    ASSERT_GT(open, 3);
    const QJsonArray arguments =
        QJsonDocument::fromJson(script.mid(open, close - open).toUtf8()).array();
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments.at(0).toString(), QStringLiteral("queryconditionform"));
    EXPECT_EQ(arguments.at(1).toString(), QStringLiteral("buyernick"));
    EXPECT_EQ(arguments.at(2).toString(), nick);
}

} // namespace

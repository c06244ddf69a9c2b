/*
 * Tests the data side of the customer window: building filter conditions, changing and reading
 * single customers, contact links, export column types and remembered window sizes. Most filter
 * tests insert customers, build a condition and pass it to found, which returns nicknames oldest
 * first, so results compare directly with the insertion order. Nicknames are matched without
 * regard to letter case, which is why several tests store near-identical ones. Optional results
 * separate "nothing there" from a value that is merely empty.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerFileData.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class CustomerFileDataTest : public ::testing::Test
{
protected:
    // The nicknames of the customers `condition` finds, oldest first.
    static QStringList found(const BoundSql &condition)
    {
        return rows::keysFound("zt_Customer", "customerID", condition);
    }

    TestProgramFolder folder;
};

// Every mode searches its own column (case of A to Z ignored) on customers whose times is not
// -1000; a customer without times is in no search. Texts are bound: quotes, % and _ are plain.
TEST_F(CustomerFileDataTest, SearchModesLookInTheirColumns)
{
    // The rows are chosen to expose a search in the wrong column: 高 is bob's purchasing power but
    // carl's style. Two more customers resemble bob's 张三 but have times null or -1000, so the name
    // search must return bob alone.
    rows::customer("o'neil").name("Tom").set("City", "杭州").set("py", "ZS").add();
    rows::customer("bob").name("张三").set("purchasing_power", "高").set("QQ", "12345").add();
    rows::customer("carl").set("style", "高").set("Adr", "100%_路").add();
    rows::customer("nulltimes").name("张三丰").set("times", QVariant()).add();
    rows::customer("hidden").name("张三").times(-1000).add();
    rows::customer("ann").set("memberID", "M-7").email("ann@x.cn").add();

    struct Case
    {
        int mode;
        QString text;
        QStringList expected;
    };
    // For the address 100%_路, the text 0%_ is found as it stands. As wildcards, 1_0 and 1%路 would
    // match it too; both must find nothing.
    const Case cases[] = {
        {CustomerByNickname, "O'NEIL", {"o'neil"}},
        {CustomerByName, "张三", {"bob"}},
        {CustomerByEmail, "@X.CN", {"ann"}},
        {CustomerByCity, "杭", {"o'neil"}},
        {CustomerByAddress, "0%_", {"carl"}},
        {CustomerByAddress, "1_0", {}},
        {CustomerByAddress, "1%路", {}},
        {CustomerByQQ, "234", {"bob"}},
        {CustomerByStyle, "高", {"carl"}},
        {CustomerByPurchasingPower, "高", {"bob"}},
        {CustomerByMemberID, "m-", {"ann"}},
        // 显示全部 with a text lists every customer in a search, whatever the text.
        {CustomerShowAll, "nothing like it", {"o'neil", "bob", "carl", "ann"}},
        // The fuzzy search, 显示黑名单's search and no mode look in twelve columns.
        {CustomerFuzzy, "zs", {"o'neil"}},
        {CustomerFuzzy, "12345", {"bob"}},
        {CustomerBlacklist, "m-7", {"ann"}},
        {-1, "张三", {"bob"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("mode %1 text %2").arg(c.mode).arg(c.text).toStdString());
        const BoundSql condition = CustomerSearchCondition(c.mode, c.text);
        EXPECT_FALSE(condition.sql.contains(c.text)) << "the text is bound";
        EXPECT_EQ(found(condition), c.expected);
    }
}

TEST_F(CustomerFileDataTest, ModeFiltersAndSuggestions)
{
    rows::customer("old").set("style", "爽快").set("City", "").add();
    rows::customer("black").blacklisted().set("style", "爽快").set("City", "宁波").add();
    // Together with old and black this makes 57 customers. The cities run from 城0 to 城54, with 城54
    // the newest.
    for (int i = 0; i < 55; ++i)
        rows::customer(QString("c%1").arg(i)).set("City", QString("城%1").arg(i)).add();

    // The modes that filter at once; the others only offer suggestions.
    EXPECT_EQ(found(*CustomerModeFilter(CustomerShowAll)).size(), 57);
    // Two kinds of nothing: here a filter is returned but holds no condition, while the modes in
    // the loop below return no filter at all, so dereferencing their result would be invalid.
    EXPECT_TRUE(CustomerModeFilter(CustomerFuzzy)->isEmpty());
    EXPECT_TRUE(CustomerModeFilter(-1)->isEmpty());
    EXPECT_EQ(found(*CustomerModeFilter(CustomerBlacklist)), QStringList{"black"});
    for (int mode = CustomerByNickname; mode <= CustomerByMemberID; ++mode)
        EXPECT_FALSE(CustomerModeFilter(mode).has_value()) << mode;

    // Fifty newest values, empty ones left out; every distinct value for the style columns.
    const QStringList cities = CustomerSearchSuggestions(CustomerByCity);
    // Newest first, 城54 down to 城5 makes exactly 50 values. The older 宁波 falls outside the limit,
    // and the empty city of old is not counted.
    EXPECT_EQ(cities.size(), 50);
    EXPECT_EQ(cities.first(), "城54");
    EXPECT_EQ(cities.last(), "城5");
    // Two customers share this style, but it is offered once.
    EXPECT_EQ(CustomerSearchSuggestions(CustomerByStyle), QStringList{"爽快"});
    EXPECT_TRUE(CustomerSearchSuggestions(CustomerFuzzy).isEmpty());
    EXPECT_TRUE(CustomerSearchSuggestions(CustomerShowAll).isEmpty());
    EXPECT_EQ(CustomerSearchModes().size(), 17);
    EXPECT_EQ(CustomerSearchModes().at(CustomerByPurchasingPower), "按客户购买力查询");
}

// The tree's nodes filter by text in a fixed order; names are bound, so a quote is plain.
TEST_F(CustomerFileDataTest, TreeNodesFilterByClassOrGrade)
{
    // The first two classes differ in the case of one letter and belong to the same node. The
    // empty class of none1 and the absent one of none2 both count as 未分类.
    rows::customer("a1").className("客户'A").add();
    rows::customer("a2").className("客户'a").grade("金卡").add();
    rows::customer("b1").className("B").add();
    rows::customer("none1").className("").add();
    rows::customer("none2").without("Class").add();
    // Having no times keeps a customer out of the searches, but the tree filters still list it.
    rows::customer("g1").className("B").grade("银卡").set("times", QVariant()).add();
    struct Case
    {
        QString text;
        QString parent;
        QStringList expected;
    };
    const QStringList all = {"a1", "a2", "b1", "none1", "none2", "g1"};
    // The parent decides between class and grade for ordinary names. The fixed names win over it:
    // 未分类 under 会员级别 still lists the customers without a class.
    const Case cases[] = {
        {"客户分类", "", all},
        {"会员级别", "", all},
        {"客户'A", "客户分类", {"a1", "a2"}},
        {"B", "客户分类", {"b1", "g1"}},
        {"未分类", "客户分类", {"none1", "none2"}},
        {"金卡", "会员级别", {"a2"}},
        {"银卡", "会员级别", {"g1"}},
        // A class named as a root or "未分类" is taken for it.
        {"会员级别", "客户分类", all},
        {"未分类", "会员级别", {"none1", "none2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.parent + "/" + c.text).toStdString());
        EXPECT_EQ(found(CustomerTreeFilter(c.text, c.parent)), c.expected);
    }
}

TEST_F(CustomerFileDataTest, RowColoursFollowBlacklistThenMark)
{
    const QColor black(Qt::black), white(Qt::white), teal(0, 128, 128);
    EXPECT_EQ(CustomerRowColours("0", "0"), LayoutRowColours());
    EXPECT_EQ(CustomerRowColours("1", "0"), (LayoutRowColours{white, black}));
    EXPECT_EQ(CustomerRowColours("0", "1"), (LayoutRowColours{white, teal}));
    // With both arguments set, the second one prevails: teal replaces black.
    EXPECT_EQ(CustomerRowColours("1", "1"), (LayoutRowColours{white, teal}));
}

// The commands on one customer change the first row of the nickname; a nickname no row
// carries writes nothing and says so to the caller.
TEST_F(CustomerFileDataTest, CommandsOnOneCustomer)
{
    // twin and TWIN count as one nickname. Commands that change a single customer must touch the
    // first row alone, so the second serves as a control.
    const qint64 first = rows::customer("twin").className("A").email("t@x.cn").add();
    const qint64 second = rows::customer("TWIN").className("A").add();
    rows::customer("o'neil").set("QQ", " 123 ").set("Remark", "备").add();
    rows::order("JY1").customer("twin").add();
    // Reads by RecID because a lookup by nickname could not tell the twins apart.
    auto value = [](qint64 recId, const char *column) {
        return rows::valueOf("zt_Customer", "RecID", recId, column);
    };

    EXPECT_TRUE(SetCustomerFlag("twin", CustomerFlag::Mark, true));
    EXPECT_TRUE(SetCustomerFlag("Twin", CustomerFlag::Blacklist, true));
    EXPECT_EQ(value(first, "flag").toInt(), 1);
    EXPECT_EQ(value(first, "blacklist").toInt(), 1);
    EXPECT_EQ(value(second, "flag").toInt(), 0);
    EXPECT_TRUE(SetCustomerFlag("twin", CustomerFlag::Mark, false));
    EXPECT_EQ(value(first, "flag").toInt(), 0);
    EXPECT_TRUE(AssignClassToCustomer("twin", "B'B"));
    EXPECT_EQ(value(first, "Class").toString(), "B'B");
    EXPECT_EQ(value(second, "Class").toString(), "A");

    EXPECT_EQ(ReadCustomerEmail("twin"), "t@x.cn");
    // The stored blanks come back untouched; the reader does not trim them.
    EXPECT_EQ(ReadCustomerQQ("o'neil"), " 123 ");
    // Relies on consecutive RecIDs: o'neil was inserted third, two after the first twin.
    EXPECT_EQ(ReadCustomerRemarkByRecId(first + 2), "备");
    EXPECT_FALSE(ReadCustomerRemarkByRecId(999).has_value());

    // An empty nickname behaves like an unknown one: the changing commands report false and the
    // reading ones return no value.
    for (const QString &gone : {QString("nobody"), QString("")}) {
        EXPECT_FALSE(SetCustomerFlag(gone, CustomerFlag::Mark, true));
        EXPECT_FALSE(AssignClassToCustomer(gone, "A"));
        EXPECT_FALSE(DeleteCustomerRows(gone));
        EXPECT_FALSE(ReadCustomerEmail(gone).has_value());
        EXPECT_FALSE(ReadCustomerQQ(gone).has_value());
    }

    // Deleting takes every row of the nickname; orders stay.
    EXPECT_TRUE(DeleteCustomerRows("twin"));
    // Unlike the flag and class commands, deletion takes both twins, leaving o'neil out of three.
    // The order of twin remains without its customer.
    EXPECT_EQ(rows::countRows("zt_Customer"), 1);
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    EXPECT_FALSE(DeleteCustomerRows("twin"));
}

TEST_F(CustomerFileDataTest, TradesOfACustomerInEveryStage)
{
    rows::order("A1").customer("o'neil").stage("交易完成").total(20).add();
    rows::order("A2").customer("o'neil").stage("交易取消").add();
    rows::order("B1").customer("other").add();
    const Db::Rows trades = ReadCustomerTrades("o'neil");
    // A cancelled trade is listed beside the completed one, while the other customer's B1 is left
    // out.
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades.at(1).value("TradeStatus").toString(), "交易取消");
    EXPECT_EQ(trades.at(0).value("ID").toString(), "A1");
    EXPECT_TRUE(CustomerTradeExists("A2"));
    EXPECT_FALSE(CustomerTradeExists("A9"));
    const QList<CustomerTradeColumn> columns = CustomerTradeColumns();
    ASSERT_EQ(columns.size(), 18);
    // The two constants are positions in the column list. Checking the titles at both ends reveals
    // a column inserted or moved without adjusting them.
    EXPECT_STREQ(columns.at(FirstTradeMoneyColumn).title, "货款合计");
    EXPECT_STREQ(columns.at(LastTradeMoneyColumn).title, "实际收费");
    // The trailing blank belongs to the title, and the export test below uses the same spelling.
    EXPECT_STREQ(columns.at(14).title, "邮包号 ");
    EXPECT_STREQ(columns.last().field, "RecID");
}

TEST_F(CustomerFileDataTest, ContactLinksCarryTheirValuesEncoded)
{
    const QUrl qq = QqChatUrl("http://chat.example.com/", "12345", "http://www.shop.cn/?a=1&b");
    EXPECT_EQ(qq.host(), "chat.example.com");
    EXPECT_EQ(qq.path(), "/msgrd");
    const QUrlQuery query(qq);
    EXPECT_EQ(query.queryItemValue("V"), "1");
    EXPECT_EQ(query.queryItemValue("Uin"), "12345");
    EXPECT_EQ(query.queryItemValue("Exe"), "QQ");
    // The site address contains & and =. Unencoded, its "&b" would become an item of its own and
    // the query would hold six instead of five.
    EXPECT_EQ(query.queryItemValue("Site", QUrl::FullyDecoded), "http://www.shop.cn/?a=1&b");
    EXPECT_EQ(query.queryItemValue("Menu"), "No");
    EXPECT_EQ(query.queryItems().size(), 5) << "the site adds no item";

    const QUrl ww = WangwangUrl("https://ww.example.com:8080/base", "a b&c=d");
    // The base address keeps its path and port, and the missing slash after /base is supplied.
    EXPECT_EQ(ww.path(), "/base/wangwang.asp");
    EXPECT_EQ(ww.port(), 8080);
    // The blank becomes %20, & becomes %26 and = becomes %3D, so the whole name remains one value.
    EXPECT_TRUE(ww.toString(QUrl::FullyEncoded).endsWith("?strID=a%20b%26c%3Dd"))
        << ww.toString(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(QUrlQuery(ww).queryItems().size(), 1);

    struct Case
    {
        QString qq;
        bool number;
    };
    // At least one character is required, and ASCII digits alone pass: a blank inside, letters,
    // and the full-width １２３, which Unicode also classes as digits, are refused.
    const Case cases[] = {{"12345", true},   {"0", true},      {"", false},
                          {"12 345", false}, {"qq123", false}, {"１２３", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsQqNumber(c.qq), c.number) << c.qq.toStdString();
}

TEST_F(CustomerFileDataTest, ExportWritesAmountsAsNumbersAndEverythingElseAsText)
{
    const QStringList numbers = {"交易额",   "交易额(含邮)", "应收邮资",   "实际邮资",
                                 "交易次数", "毛利",         "预存余额",   "挂账金额",
                                 "实际收费", "其他费用",     "最后成交价", "货款合计"};
    for (const QString &caption : numbers)
        EXPECT_FALSE(IsCustomerExportTextColumn(caption)) << caption.toStdString();
    // Text is the default, even for 消费积分, which sounds like an amount. The whole caption has to
    // match: 毛利 is a number, 毛利率 is not.
    const QStringList texts = {"消费积分", "交易编号", "客户网名", "RecID",
                               "flag",     "邮包号 ",  "毛利率",   ""};
    for (const QString &caption : texts)
        EXPECT_TRUE(IsCustomerExportTextColumn(caption)) << caption.toStdString();
}

TEST_F(CustomerFileDataTest, WindowMemory)
{
    // Before anything is saved, the search mode falls back to the nickname and both sizes to -1.
    // That keeps a saved width of 0 distinct from no saved width.
    EXPECT_EQ(LoadCustomerSearchMode(), CustomerByNickname);
    EXPECT_EQ(LoadCustomerTreeWidth(), -1);
    EXPECT_EQ(LoadCustomerTabsHeight(), -1);
    SaveCustomerSearchMode(CustomerBlacklist);
    SaveCustomerTreeWidth(0);
    SaveCustomerTabsHeight(250);
    // Saving again replaces the stored height, so four saves leave three rows, one per setting.
    SaveCustomerTabsHeight(240);
    EXPECT_EQ(LoadCustomerSearchMode(), CustomerBlacklist);
    EXPECT_EQ(LoadCustomerTreeWidth(), 0);
    EXPECT_EQ(LoadCustomerTabsHeight(), 240);
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", "Customer_Bottom", "Remark").toString(),
              "客户管理-底部明细高度");
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", "Customer_SelIndex", "Remark").toString(),
              "客户管理-默认查询条件");
    EXPECT_EQ(rows::countRows("MyStyle"), 3);
}

} // namespace

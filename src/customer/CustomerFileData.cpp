/*
 * Builds the conditions, list setup and links behind the customer list, and runs the commands on
 * one customer directly against the database. The number of a search mode ties the enum, the texts
 * of CustomerSearchModes and ModeColumns together, so all three must keep the same order. Search
 * text travels beside the SQL as bound values, while column names become part of the SQL itself.
 * The commands that write look the nickname up first, inside their transaction, and return false
 * before writing when it is not found.
 */
#include "customer/CustomerFileData.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "operations/CustomerRow.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/PagedList.h"

#include <QSqlRecord>
#include <QUrlQuery>

namespace customerfiledata_detail {

const QString Table = QStringLiteral("zt_Customer");
// The three memory names are shared by the matching load and save functions below; a changed name
// leaves the value stored under the old one unread.
const QString SearchModeMemory = QStringLiteral("Customer_SelIndex");
const QString TreeWidthMemory = QStringLiteral("Customer_Left");
const QString TabsHeightMemory = QStringLiteral("Customer_Bottom");

// Customers that are not set aside: a customer whose times is empty is in no search.
const QString SearchBase = QStringLiteral("times <> -1000");

// The column of each mode that searches one column, by index; empty for the others.
const char *const ModeColumns[] = {
    "",
    "customerID",
    "Name",
    "eMail",
    "City",
    "Adr",
    "Zip",
    "Tel",
    "cellphone",
    "QQ",
    "style",
    "purchasing_power",
    "price_sensitive",
    "feelings",
    "memberID",
};
// This is 15, one past CustomerByMemberID (14). CustomerFuzzy (15) and CustomerBlacklist (16)
// therefore lie outside the table and must not be used as an index into it.
constexpr int ModeColumnCount = int(sizeof(ModeColumns) / sizeof(ModeColumns[0]));

QStringList fuzzyColumns()
{
    return {QStringLiteral("customerID"), QStringLiteral("Name"),      QStringLiteral("eMail"),
            QStringLiteral("City"),       QStringLiteral("Adr"),       QStringLiteral("Zip"),
            QStringLiteral("Tel"),        QStringLiteral("cellphone"), QStringLiteral("memberID"),
            QStringLiteral("Remark"),     QStringLiteral("py"),        QStringLiteral("QQ")};
}

// The first customer row (by RecID) of the nickname, or an invalid value.
QVariant firstRecId(const QString &customerId)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT RecID FROM zt_Customer WHERE customerID = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {customerId});
}

// nullopt means that no row carries the nickname, while a NULL column comes back as an empty
// string, so callers can tell a missing customer from one without a value. A column name cannot be
// bound like a value, which is why it is quoted into the SQL.
std::optional<QString> firstValue(const QString &customerId, const QString &column)
{
    const Db::Rows rows = Db::select(MainConnStr,
                                     QStringLiteral("SELECT ") + Db::quoteName(column) +
                                         QStringLiteral(" FROM zt_Customer WHERE customerID = ? "
                                                        "ORDER BY RecID LIMIT 1"),
                                     {customerId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

// `host` with `path` after its own path.
QUrl urlAt(const QString &host, const QString &path)
{
    QUrl url(host.trimmed());
    QString base = url.path();
    // Both paths bring a slash, so those at the end of the host's path go first: "/im/" and
    // "/msgrd" join to "/im/msgrd", and a bare "/" gives "/msgrd".
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

// Adds a query item whose value is sent as it is, every character that could end or start an
// item encoded.
void addEncoded(QUrlQuery &query, const QString &key, const QString &value)
{
    // The encoded form is plain ASCII, so fromLatin1 loses nothing: "a&b" is added as "a%26b" and
    // stays one value.
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

} // namespace customerfiledata_detail

QStringList CustomerSearchModes()
{
    // The position of a text is its mode number, for example "按城市查询" at 4 for CustomerByCity. A
    // text inserted in the middle shifts the modes after it, and also the meaning of a remembered
    // search mode.
    return {QStringLiteral("显示全部"),
            QStringLiteral("按网名查询"),
            QStringLiteral("按姓名查询"),
            QStringLiteral("按电子邮件查询"),
            QStringLiteral("按城市查询"),
            QStringLiteral("按地址查询"),
            QStringLiteral("按邮编查询"),
            QStringLiteral("按电话号码查询"),
            QStringLiteral("按手机号码查询"),
            QStringLiteral("按QQ/MSN查询"),
            QStringLiteral("按客户风格查询"),
            QStringLiteral("按客户购买力查询"),
            QStringLiteral("按客户价格敏感度查询"),
            QStringLiteral("按客户印象查询"),
            QStringLiteral("按会员编号查询"),
            QStringLiteral("模糊查询"),
            QStringLiteral("显示黑名单")};
}

BoundSql CustomerSearchCondition(int mode, const QString &text)
{
    using namespace customerfiledata_detail;
    BoundSql condition{SearchBase, {}};
    if (mode == CustomerShowAll)
        return condition;
    QStringList columns;
    // CustomerShowAll has returned already, so the empty entry at index 0 is never taken as a
    // column. Mode 4 searches City alone, while 15, 16 and -1 take the else branch.
    if (mode > CustomerShowAll && mode < ModeColumnCount)
        columns = {QString::fromLatin1(ModeColumns[mode])};
    else
        columns = fuzzyColumns();
    // A text of three characters or more is found through the customers' text index where it
    // holds the columns searched; the LIKE test still decides.
    const BoundSql term = TextSearchCondition(QStringLiteral("zt_Customer"), columns, text);
    // Without a search term the base condition stands alone; going on would add an empty pair of
    // brackets, which is not valid SQL.
    if (term.isEmpty())
        return condition;
    // The brackets keep an OR between several columns from escaping the times condition, because
    // AND binds tighter than OR.
    condition.sql += QStringLiteral(" AND (") + term.sql + u')';
    // Replacing the values is enough only because SearchBase has no placeholder. If it gained one,
    // its value would have to stay in front of these.
    condition.values = term.values;
    return condition;
}

QStringList CustomerSearchSuggestions(int mode)
{
    using namespace customerfiledata_detail;
    switch (mode) {
    case CustomerByStyle:
    case CustomerByPurchasingPower:
    case CustomerByPriceSensitivity:
    case CustomerByFeelings:
        // These columns are read in full with duplicates removed by the query, unlike the default
        // branch, which reads a limited number of recent rows.
        return NonEmptyFirstColumn(QStringLiteral("SELECT DISTINCT ") +
                                   Db::quoteName(QString::fromLatin1(ModeColumns[mode])) +
                                   QStringLiteral(" FROM zt_Customer"));
    default:
        // Keeps the index inside ModeColumns: -1, 0, 15 and 16 all end here with no suggestions.
        if (mode <= CustomerShowAll || mode >= ModeColumnCount)
            return {};
        // The limit counts rows, not usable values, so empty values among the newest 50 customers
        // make the list shorter. The query does not remove repeated values either.
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT ") + Db::quoteName(QString::fromLatin1(ModeColumns[mode])) +
            QStringLiteral(" FROM zt_Customer ORDER BY RecID DESC LIMIT 50"));
    }
}

std::optional<BoundSql> CustomerModeFilter(int mode)
{
    // An empty condition inside the optional means a list without restriction, which is different
    // from nullopt. Numbers outside the enum, such as -1 or 17, are treated like CustomerShowAll.
    if (mode < 0 || mode == CustomerShowAll || mode == CustomerFuzzy || mode > CustomerBlacklist)
        return BoundSql{};
    if (mode == CustomerBlacklist)
        return BoundSql{QStringLiteral("blacklist = 1"), {}};
    return std::nullopt;
}

BoundSql CustomerTreeFilter(const QString &text, const QString &parentText)
{
    // The node's own text is compared before its parent's, so the two root texts and "未分类" are
    // recognised under whatever parent they appear.
    if (text == CustomerClassRootText || text == MemberGradeRootText)
        return {};
    // Customers made without a class may hold none at all.
    if (text == UnclassifiedCustomerText)
        return NoClassCondition(QStringLiteral("Class"));
    if (parentText == CustomerClassRootText)
        return EqualsCondition(QStringLiteral("Class"), text);
    return EqualsCondition(QStringLiteral("memberGrade"), text);
}

LayoutListSpec CustomerListSpec()
{
    LayoutListSpec spec;
    spec.table = customerfiledata_detail::Table;
    spec.gridName = QStringLiteral("客户档案");
    spec.hiddenValues = {QStringLiteral("RecID"), QStringLiteral("customerID"),
                         QStringLiteral("blacklist"), QStringLiteral("flag"),
                         QStringLiteral("Class")};
    // Covers the first four names of hiddenValues, RecID to flag, which have a zero-width column.
    // Class is carried without one and so has to stay behind them; a new hidden column means
    // changing both the order and this count.
    spec.hiddenColumnCount = 4;
    spec.keyColumn = QStringLiteral("RecID");
    spec.descending = true;
    spec.links = PageLinkRules::CustomerFile;
    spec.numericFields = {QStringLiteral("amount"),        QStringLiteral("times"),
                          QStringLiteral("profit"),        QStringLiteral("score"),
                          QStringLiteral("preDeposit"),    QStringLiteral("amount_include_ship"),
                          QStringLiteral("ArrearageValue")};
    spec.layoutSavedMessage = QStringLiteral("配置完毕,重新打开该界面后生效！");
    return spec;
}

LayoutRowColours CustomerRowColours(const QString &blacklist, const QString &flag)
{
    LayoutRowColours colours;
    if (blacklist == u"1") {
        colours.background = QColor(Qt::black);
        colours.text = QColor(Qt::white);
    }
    // Comes after the blacklist test and overwrites both colours, which is what lets the mark win;
    // swapping the two blocks would turn a marked, blacklisted row black.
    if (flag == u"1") {
        colours.background = QColor(0x00, 0x80, 0x80); // teal
        colours.text = QColor(Qt::white);
    }
    return colours;
}

bool SetCustomerFlag(const QString &customerId, CustomerFlag flag, bool on)
{
    Db::Transaction tx(MainConnStr);
    // Looked up inside the transaction that also holds the update, so that both work on the same
    // row. The early return below happens before anything is written.
    const QVariant recId = customerfiledata_detail::firstRecId(customerId);
    if (!recId.isValid())
        return false;
    // Just one member is filled in: a Mark call hands over flag alone, a Blacklist call blacklist
    // alone.
    CustomerValues values;
    (flag == CustomerFlag::Mark ? values.flag : values.blacklist) = on;
    UpdateCustomer(recId.toLongLong(), values);
    tx.commit();
    return true;
}

bool AssignClassToCustomer(const QString &customerId, const QString &className)
{
    Db::Transaction tx(MainConnStr);
    const QVariant recId = customerfiledata_detail::firstRecId(customerId);
    if (!recId.isValid())
        return false;
    // Carries the class and nothing else to the update, in the same sequence of lookup, update and
    // commit as SetCustomerFlag.
    CustomerValues values;
    values.Class = className;
    UpdateCustomer(recId.toLongLong(), values);
    tx.commit();
    return true;
}

bool DeleteCustomerRows(const QString &customerId)
{
    Db::Transaction tx(MainConnStr);
    // The RecID found here only decides the result. The deletion itself goes by nickname, so it is
    // not limited to this first row.
    if (!customerfiledata_detail::firstRecId(customerId).isValid())
        return false;
    DeleteCustomersByNickname(customerId);
    tx.commit();
    return true;
}

std::optional<QString> ReadCustomerEmail(const QString &customerId)
{
    return customerfiledata_detail::firstValue(customerId, QStringLiteral("eMail"));
}

std::optional<QString> ReadCustomerQQ(const QString &customerId)
{
    return customerfiledata_detail::firstValue(customerId, QStringLiteral("QQ"));
}

std::optional<QString> ReadCustomerRemarkByRecId(qint64 recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT RecID, Remark FROM zt_Customer WHERE RecID = ?"),
        {recId});
    if (rows.isEmpty())
        return std::nullopt;
    // Remark is the second column of the query, hence index 1; index 0 holds the RecID.
    return rows.first().value(1).toString();
}

QList<CustomerTradeColumn> CustomerTradeColumns()
{
    // The order is tied to FirstTradeMoneyColumn and LastTradeMoneyColumn: counted from 0, Total
    // is 6 and RcvValue is 11. Moving, adding or removing a column up to there means adjusting
    // those constants too.
    return {{"交易编号", "TradeNO", 120},     {"商品摘要", "GoodsList", 180},
            {"成交日期", "TradeTime", 80},    {"结算日期", "RcvTime", 80},
            {"发货日期", "sndTime", 50},      {"交易状态", "TradeStatus", 60},
            {"货款合计", "Total", 50},        {"应收邮资", "PostFee", 60},
            {"最后成交价", "TradeValue", 60}, {"实际邮资", "PostFee2", 60},
            {"其他费用", "otherFee", 60},     {"实际收费", "RcvValue", 60},
            {"交易方式", "TradeStyle", 60},   {"所在店铺", "Shop", 60},
            {"邮包号 ", "PostID", 80},        {"发货方式", "sndStyle", 87},
            {"完成日期", "overTime", 70},     {"", "RecID", 0}};
}

Db::Rows ReadCustomerTrades(const QString &customerId)
{
    // Selects each field named in CustomerTradeColumns, plus ID and CustomerID, which have no
    // column there. A field added to that list has to be added here as well.
    return Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, ID, CustomerID, TradeNO, GoodsList, TradeTime, RcvTime, "
                       "sndTime, TradeStatus, Total, PostFee, TradeValue, PostFee2, otherFee, "
                       "RcvValue, TradeStyle, Shop, PostID, sndStyle, overTime FROM zt_Trade "
                       "WHERE CustomerID = ? ORDER BY RecID"),
        {customerId});
}

bool CustomerTradeExists(const QString &tradeId)
{
    return OrderExists(tradeId);
}

bool IsQqNumber(const QString &qq)
{
    return Text::isAsciiDigits(qq);
}

QUrl QqChatUrl(const QString &host, const QString &qq, const QString &site)
{
    using namespace customerfiledata_detail;
    QUrl url = urlAt(host, QStringLiteral("/msgrd"));
    QUrlQuery query;
    addEncoded(query, QStringLiteral("V"), QStringLiteral("1"));
    addEncoded(query, QStringLiteral("Uin"), qq);
    addEncoded(query, QStringLiteral("Exe"), QStringLiteral("QQ"));
    addEncoded(query, QStringLiteral("Site"), site);
    addEncoded(query, QStringLiteral("Menu"), QStringLiteral("No"));
    // Replaces whatever query the host address carried; only its path is extended.
    url.setQuery(query);
    return url;
}

QUrl WangwangUrl(const QString &host, const QString &nickname)
{
    using namespace customerfiledata_detail;
    QUrl url = urlAt(host, QStringLiteral("/wangwang.asp"));
    QUrlQuery query;
    // Characters outside ASCII, such as a Chinese nickname, go out as percent-encoded UTF-8.
    addEncoded(query, QStringLiteral("strID"), nickname);
    url.setQuery(query);
    return url;
}

bool IsCustomerExportTextColumn(const QString &caption)
{
    // These two are matched anywhere in the title, so "应收邮资" and "实际邮资" both count as amounts. The
    // names below must match the whole title: "毛利" is an amount, but a title such as "毛利率" would
    // be exported as text.
    if (caption.contains(QStringLiteral("交易额")) || caption.contains(QStringLiteral("邮资")))
        return false;
    static const QStringList amounts = {QStringLiteral("交易次数"),   QStringLiteral("毛利"),
                                        QStringLiteral("预存余额"),   QStringLiteral("挂账金额"),
                                        QStringLiteral("实际收费"),   QStringLiteral("其他费用"),
                                        QStringLiteral("最后成交价"), QStringLiteral("货款合计")};
    return !amounts.contains(caption);
}

int LoadCustomerSearchMode()
{
    return LoadStyleValue(customerfiledata_detail::SearchModeMemory, CustomerByNickname);
}

void SaveCustomerSearchMode(int mode)
{
    SaveStyleValue(customerfiledata_detail::SearchModeMemory, mode,
                   QStringLiteral("客户管理-默认查询条件"));
}

int LoadCustomerTreeWidth()
{
    return LoadStyleValue(customerfiledata_detail::TreeWidthMemory, -1);
}

int LoadCustomerTabsHeight()
{
    return LoadStyleValue(customerfiledata_detail::TabsHeightMemory, -1);
}

void SaveCustomerTreeWidth(int width)
{
    SaveStyleValue(customerfiledata_detail::TreeWidthMemory, width,
                   QStringLiteral("客户管理-左侧导航宽度"));
}

void SaveCustomerTabsHeight(int height)
{
    SaveStyleValue(customerfiledata_detail::TabsHeightMemory, height,
                   QStringLiteral("客户管理-底部明细高度"));
}

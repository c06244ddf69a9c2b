/*
 * Turns a quick-search kind with its text, or a clicked filter-tree node, into a parameterised SQL
 * condition, and supplies the queries that fill the find box. The public functions branch by
 * window: review conditions begin with the stage test and add a clause, while search conditions
 * stand alone. A kind number is an index into the caption lists, and the switches over kinds
 * depend on that numbering, which differs between the windows from 11 on. Placeholders are
 * positional, so SQL pieces and their values must be appended in the same order.
 */
#include "order/review/OrderSearchConditions.h"

#include "catalogue/ShopRecord.h"
#include "core/TextIndexes.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/PagedList.h"

#include <iterator>

namespace ordersearchconditions_detail {

// The position is the kind number used by reviewClause, QuickSearchKindChoice and FindListQuery,
// so inserting or moving a caption means renumbering their cases too. For example, 按商品条码查询 stands
// at 11 and is answered by case 11 of reviewClause.
const char *const ReviewKinds[] = {
    "显示全部",           "按交易编号查询",   "按商品名称查询",   "按商品编号查询",
    "按客户网名查询",     "按客户姓名查询",   "按客户Email查询",  "按客户电话号码查询",
    "按客户所在城市查询", "按客户地址查询",   "按客户QQ/MSN查询", "按商品条码查询",
    "按所在店铺查询",     "按支付交易号查询", "按备注查询",       "模糊查询"};

// Positions 0 to 10 mean the same kinds as in the review list; from 11 they part. The shop search
// is 11 here and 12 there, the barcode search 16 here and 11 there, so a kind number says nothing
// without its window.
const char *const SearchKinds[] = {"显示全部",
                                   "按交易编号查询",
                                   "按商品名称查询",
                                   "按商品编号查询",
                                   "按客户网名查询",
                                   "按客户/收货人姓名查询",
                                   "按客户Email地址查询",
                                   "按客户电话号码查询",
                                   "按客户所在城市查询",
                                   "按客户地址查询",
                                   "按客户QQ/MSN查询",
                                   "按所在店铺查询",
                                   "按邮件包裹编号查询",
                                   "按接受汇款方式查询",
                                   "按支付交易号查询",
                                   "按发货方式查询",
                                   "按商品条码查询",
                                   "按备注查询",
                                   "模糊查询"};

// Columns of the fuzzy search, in the order they are tested.
const char *const ReviewFuzzyColumns[] = {
    "TradeNO", "CustomerID", "CustomerName", "Shop",  "SndTo",    "phone", "CustomerNeeds",
    "City",    "Adr",        "Zip",          "RcvID", "sTradeNO", "Remark"};
const char *const SearchFuzzyColumns[] = {
    "TradeNO", "CustomerID", "CustomerName", "Shop", "PostID",        "sndStyle", "SndTo", "phone",
    "City",    "RcvID",      "Adr",          "Zip",  "CustomerNeeds", "sTradeNO", "Remark"};

// Each use carries one placeholder and so needs one bound pattern. The ESCAPE clause names the
// backslash that pattern() relies on to have a percent sign in the find text matched literally.
const QString LikeEscape = QStringLiteral(" LIKE ? ESCAPE '\\'");

QString pattern(const QString &text)
{
    // Escaping comes before the outer percent signs are added, so only those two act as wildcards:
    // 50% becomes %50\%%. An empty text leaves just the wildcards, which match any value except
    // NULL.
    return u'%' + Db::escapeLike(text) + u'%';
}

// `column` holds `text`.
BoundSql holds(const QString &column, const QString &text)
{
    return {column + LikeEscape, {pattern(text)}};
}

// Builds one OR term per column and binds the same pattern once for each, so 13 columns give 13
// placeholders and 13 values. The array arrives as a bare pointer, so `count` must not exceed its
// length.
BoundSql fuzzy(const char *const *columns, int count, const QString &qualifier, const QString &text)
{
    BoundSql condition;
    QStringList terms;
    for (int i = 0; i < count; ++i) {
        terms.append(qualifier + QString::fromLatin1(columns[i]) + LikeEscape);
        condition.values.append(pattern(text));
    }
    // The parentheses keep the alternatives together. The review window puts the stage test and an
    // AND in front, and since AND binds tighter than OR, orders of other stages would otherwise
    // match on any term but the first.
    condition.sql = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    return condition;
}

// Orders whose buyer's customer record has `column` holding `text`.
BoundSql customerHolds(const QString &orderColumn, const QString &column, const QString &text)
{
    // The test reads the customer record rather than the order, so kind 8 goes by the city in that
    // record even where the order carries another one.
    return {orderColumn +
                QStringLiteral(" IN (SELECT customerID FROM zt_Customer WHERE "
                               "zt_Customer.") +
                column + LikeEscape + u')',
            {pattern(text)}};
}

// The goods clauses of kinds 2 and 3 refer back to the outer order row as V_Tradef2.ID, so they
// work only in a query that has V_Tradef2 under that name in its FROM.
BoundSql reviewClause(int kind, const QString &t)
{
    switch (kind) {
    case 1:
        return holds(QStringLiteral("TradeNO"), t);
    case 2:
        return {QStringLiteral("EXISTS (SELECT * FROM zt_TradeGoods WHERE "
                               "TradeID=V_Tradef2.ID AND zt_TradeGoods.GoodsName") +
                    LikeEscape + u')',
                {pattern(t)}};
    case 3:
        return {QStringLiteral("EXISTS (SELECT * FROM zt_TradeGoods WHERE "
                               "TradeID=V_Tradef2.ID AND zt_TradeGoods.GoodsNO=?)"),
                {t}};
    case 4:
        return holds(QStringLiteral("CustomerID"), t);
    case 5:
        return holds(QStringLiteral("CustomerName"), t);
    case 6:
        return customerHolds(QStringLiteral("V_Tradef2.CustomerID"), QStringLiteral("eMail"), t);
    case 7:
        return holds(QStringLiteral("phone"), t);
    case 8:
        return customerHolds(QStringLiteral("V_Tradef2.CustomerID"), QStringLiteral("City"), t);
    case 9:
        return customerHolds(QStringLiteral("V_Tradef2.CustomerID"), QStringLiteral("Adr"), t);
    case 10:
        return customerHolds(QStringLiteral("V_Tradef2.CustomerID"), QStringLiteral("QQ"), t);
    case 11:
        return {QStringLiteral("V_Tradef2.ID IN (SELECT TradeID FROM zt_TradeGoods WHERE "
                               "zt_TradeGoods.GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE "
                               "barCode") +
                    LikeEscape + QStringLiteral("))"),
                {pattern(t)}};
    case 12:
        return holds(QStringLiteral("Shop"), t);
    case 13:
        return holds(QStringLiteral("RcvID"), t);
    case 14:
        return holds(QStringLiteral("Remark"), t);
    case 0:
        return {};
    default:
        // Reached by the fuzzy kind 15 and by -1, the number of a kind typed into the box.
        return fuzzy(ReviewFuzzyColumns, int(std::size(ReviewFuzzyColumns)),
                     QStringLiteral("V_Tradef2."), t);
    }
}

// The same orders of V_Trade found through the orders' text index: the search window's list
// reads every order, and a text of three characters or more need not read them all.
BoundSql indexedSearch(int kind, const QString &t)
{
    const QString view = QStringLiteral("V_Trade");
    BoundSql condition;
    switch (kind) {
    case 2:
        condition = OrderGoodsCondition(view, t);
        break;
    case 4:
        condition = TextSearchCondition(view, {QStringLiteral("CustomerID")}, t);
        break;
    case 5:
        condition =
            TextSearchCondition(view, {QStringLiteral("CustomerName"), QStringLiteral("SndTo")}, t);
        break;
    case 7:
        condition = TextSearchCondition(view, {QStringLiteral("phone")}, t);
        break;
    default:
        // The empty result is a signal here, not a match for every order: searchCondition then
        // goes on to its LIKE form.
        return {};
    }
    condition.sql = u'(' + condition.sql + u')';
    return condition;
}

BoundSql searchCondition(int kind, const QString &t)
{
    // The index is tried first, and only for a text it can find. Kinds 2, 4, 5 and 7 have an
    // indexed form; any other kind, or a text too short, falls through to the switch. A change to
    // one form of these four kinds therefore needs the same change in the other.
    if (TextIndexFinds(t)) {
        const BoundSql indexed = indexedSearch(kind, t);
        if (!indexed.isEmpty())
            return indexed;
    }
    switch (kind) {
    case 0:
        return {};
    case 1:
        return holds(QStringLiteral("TradeNO"), t);
    case 2:
        return {QStringLiteral("ID IN (SELECT TradeID FROM zt_TradeGoods WHERE "
                               "zt_TradeGoods.GoodsName") +
                    LikeEscape + u')',
                {pattern(t)}};
    case 3:
        return {QStringLiteral("ID IN (SELECT TradeID FROM zt_TradeGoods WHERE "
                               "zt_TradeGoods.GoodsNO=?)"),
                {t}};
    case 4:
        return holds(QStringLiteral("CustomerID"), t);
    case 5:
        return {QStringLiteral("(CustomerName") + LikeEscape + QStringLiteral(" OR SndTo") +
                    LikeEscape + u')',
                {pattern(t), pattern(t)}};
    case 6:
        return customerHolds(QStringLiteral("CustomerID"), QStringLiteral("eMail"), t);
    case 7:
        return holds(QStringLiteral("phone"), t);
    case 8:
        return customerHolds(QStringLiteral("CustomerID"), QStringLiteral("City"), t);
    case 9:
        return customerHolds(QStringLiteral("CustomerID"), QStringLiteral("Adr"), t);
    case 10:
        return customerHolds(QStringLiteral("CustomerID"), QStringLiteral("QQ"), t);
    case 11:
        return holds(QStringLiteral("Shop"), t);
    case 12:
        return holds(QStringLiteral("PostID"), t);
    case 13:
        return holds(QStringLiteral("RcvStyle"), t);
    case 14:
        return holds(QStringLiteral("RcvID"), t);
    case 15:
        return holds(QStringLiteral("sndStyle"), t);
    case 16:
        return {QStringLiteral("ID IN (SELECT TradeID FROM zt_TradeGoods WHERE "
                               "zt_TradeGoods.GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE "
                               "barCode") +
                    LikeEscape + QStringLiteral("))"),
                {pattern(t)}};
    case 17:
        return holds(QStringLiteral("Remark"), t);
    default:
        return fuzzy(SearchFuzzyColumns, int(std::size(SearchFuzzyColumns)), QString(), t);
    }
}

BoundSql newest(const QString &column, const QString &table)
{
    // The limit counts rows, not distinct values: fifty lines for the same goods yield that name
    // fifty times. FindListValues later drops empty ones, so the box may offer fewer than 50.
    return {QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                QStringLiteral(" ORDER BY RecID DESC LIMIT 50"),
            {}};
}

BoundSql newestOfStage(const QString &column, const QString &table, const QString &stage)
{
    return {QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                QStringLiteral(" WHERE TradeStatus=? ORDER BY RecID DESC LIMIT 50"),
            {stage}};
}

// Lists both windows draw alike.
BoundSql sharedList(int kind)
{
    // These kinds carry the same number in both windows, which is why one switch serves them. No
    // stage is applied, so the review window too is offered goods and customer values from outside
    // its stage.
    switch (kind) {
    case 2:
        return newest(QStringLiteral("GoodsName"), QStringLiteral("zt_TradeGoods"));
    case 3:
        return newest(QStringLiteral("GoodsNO"), QStringLiteral("zt_TradeGoods"));
    case 6:
        return newest(QStringLiteral("eMail"), QStringLiteral("zt_Customer"));
    case 7:
        return newest(QStringLiteral("Tel"), QStringLiteral("zt_Customer"));
    case 8:
        return newest(QStringLiteral("City"), QStringLiteral("zt_Customer"));
    case 9:
        return newest(QStringLiteral("Adr"), QStringLiteral("zt_Customer"));
    case 10:
        return newest(QStringLiteral("QQ"), QStringLiteral("zt_Customer"));
    default:
        return {};
    }
}

// A caption for binding: an empty caption stays a text, never NULL.
QString caption(const QString &text)
{
    // With NULL bound, a comparison such as Shop=? would be true for no row, not even one with an
    // empty shop.
    return text.isNull() ? QStringLiteral("") : text;
}

// D(x), as the list queries compare dates.
QString day(const QDate &date)
{
    return Clock::dateText(date);
}

// The day texts of `column` from `from` through `to`.
BoundSql dayRange(const QString &column, const QDate &from, const QDate &to)
{
    // Cutting the stored value to ten characters drops the time of day, so the last day counts in
    // full: 18:30 on the 15th is reduced to the text of the 15th and passes the <= test, while the
    // longer uncut text would sort above it and fail.
    const QString text = QStringLiteral("substr(") + column + QStringLiteral(",1,10)");
    return {text + QStringLiteral(">=? AND ") + text + QStringLiteral("<=?"), {day(from), day(to)}};
}

std::optional<BoundSql> reviewNode(const QString &node, const QString &parent, const QDate &today,
                                   const QString &stage)
{
    BoundSql clause;
    const QDate monthStart(today.year(), today.month(), 1);
    // Qt counts Monday as 1 to Sunday as 7, and the remainder turns Sunday into 0. The result is
    // the number of days back to the start of the week: on Wednesday the 15th it is 3, so 本周
    // starts on Sunday the 12th.
    const int weekday = today.dayOfWeek() % 7; // 0 for Sunday
    // The upper bound is the day after the last one wanted and is itself excluded. A full time
    // text of the 15th sorts after the bare day text of the 15th and before that of the 16th, so
    // the column can be compared without cutting off its time.
    const QString from = QStringLiteral("TradeTime>=? AND TradeTime<?");
    if (parent == QStringLiteral("店铺"))
        clause = {QStringLiteral("Shop=?"), {caption(node)}};
    else if (parent == QStringLiteral("订单标记"))
        clause = {QStringLiteral("flag=?"), {caption(node)}};
    else if (node == QStringLiteral("今天"))
        clause = {from, {day(today), day(today.addDays(1))}};
    else if (node == QStringLiteral("昨天"))
        clause = {from, {day(today.addDays(-1)), day(today)}};
    else if (node == QStringLiteral("本周"))
        clause = {from, {day(today.addDays(-weekday)), day(today.addDays(1))}};
    else if (node == QStringLiteral("本月"))
        clause = {from, {day(monthStart), day(today.addDays(1))}};
    else if (node == QStringLiteral("更早"))
        clause = {QStringLiteral("TradeTime<?"), {day(monthStart)}};
    else if (node == QStringLiteral("库存不足"))
        clause = {QStringLiteral("GoodsError>0"), {}};
    else if (node == QStringLiteral("货运方式误"))
        clause = {QStringLiteral("SndStyleStatus=0"), {}};
    else if (node == QStringLiteral("关联套餐"))
        clause = {QStringLiteral("actionURL<>'' AND actionURL IS NOT NULL"), {}};
    else if (node == QStringLiteral("同名未合并"))
        clause = {QStringLiteral("CustomerCount>1"), {}};
    else if (node != QStringLiteral("全部"))
        return std::nullopt;
    // An unknown caption has already returned nullopt, while 全部 arrives here with an empty clause
    // and yields the stage test alone. The stage is bound first because its placeholder comes
    // first.
    BoundSql condition{QStringLiteral("TradeStatus=?"), {stage}};
    if (!clause.isEmpty()) {
        condition.sql += QStringLiteral(" AND ") + clause.sql;
        condition.values += clause.values;
    }
    return condition;
}

std::optional<BoundSql> searchNode(const QString &node, const QString &parent, const QDate &today)
{
    if (parent == QStringLiteral("店铺"))
        return BoundSql{QStringLiteral("Shop=?"), {caption(node)}};
    const QDate yesterday = today.addDays(-1);
    const QDate monthStart(today.year(), today.month(), 1);
    const int weekday = today.dayOfWeek() % 7; // 0 for Sunday
    // Both ends are included, so a single day stands as the same date twice, and the week runs
    // from its Sunday up to today. The first matching caption wins, so captions must stay
    // distinct.
    const struct
    {
        const char *caption;
        const char *column;
        QDate from;
        QDate to;
    } days[] = {
        {"今天登记", "TradeTime", today, today},
        {"今天收款", "RcvTime", today, today},
        {"今天发货", "sndTime", today, today},
        {"今天关闭", "overTime", today, today},
        {"昨天登记", "TradeTime", yesterday, yesterday},
        {"昨天收款", "RcvTime", yesterday, yesterday},
        {"昨天发货", "sndTime", yesterday, yesterday},
        {"昨天关闭", "overTime", yesterday, yesterday},
        {"本周登记", "TradeTime", today.addDays(-weekday), today},
        {"本月登记", "TradeTime", monthStart, today},
    };
    for (const auto &d : days) {
        if (node == QString::fromUtf8(d.caption))
            return dayRange(QString::fromLatin1(d.column), d.from, d.to);
    }
    // Orders of earlier months: those of the 1st belong to this month only.
    if (node == QStringLiteral("本月外登记"))
        return BoundSql{QStringLiteral("substr(TradeTime,1,10)<?"), {day(monthStart)}};
    // The caption shown and the stage stored can differ: 取消交易 selects orders whose TradeStatus is
    // 交易取消. The second column must therefore hold the stored text exactly.
    const struct
    {
        const char *caption;
        const char *stage;
    } stages[] = {{"确认订单", "确认订单"},
                  {"收款发货", "收款发货"},
                  {"取消交易", "交易取消"},
                  {"交易完成", "交易完成"}};
    for (const auto &s : stages) {
        if (node == QString::fromUtf8(s.caption))
            return BoundSql{QStringLiteral("TradeStatus=?"), {QString::fromUtf8(s.stage)}};
    }
    if (node == QStringLiteral("未发货同步"))
        return BoundSql{QStringLiteral("(bSnd<>0 AND bSndReg=0)"), {}};
    // An order of no particular kind is no counter sale either.
    if (node == QStringLiteral("邮购销售"))
        return BoundSql{QStringLiteral("coalesce(TradeStyle,'')<>?"), {QStringLiteral("现款销售")}};
    if (node == QStringLiteral("现款销售"))
        return BoundSql{QStringLiteral("TradeStyle=?"), {QStringLiteral("现款销售")}};
    // This is a real condition, not an empty one: it leaves out orders whose TradeStatus is the
    // text 0 and, as SQL compares, those where it is NULL.
    if (node == QStringLiteral("全部"))
        return BoundSql{QStringLiteral("TradeStatus<>?"), {QStringLiteral("0")}};
    return std::nullopt;
}

} // namespace ordersearchconditions_detail

QStringList QuickSearchKinds(OrderListProfile window)
{
    using namespace ordersearchconditions_detail;
    QStringList kinds;
    if (window == OrderListProfile::Review) {
        for (const char *kind : ReviewKinds)
            kinds.append(QString::fromUtf8(kind));
    } else {
        for (const char *kind : SearchKinds)
            kinds.append(QString::fromUtf8(kind));
    }
    return kinds;
}

int QuickSearchFuzzyKind(OrderListProfile window)
{
    // These are the last positions of the 16 and 19 captions, so adding a caption to either list
    // shifts the number to return.
    return window == OrderListProfile::Review ? 15 : 18;
}

QString PreparedFindText(const QString &text)
{
    // The cut at the NUL comes first, so that blanks standing before it become the end of the text
    // and are trimmed as well.
    return Text::trim(Text::beforeNul(text));
}

BoundSql QuickSearchCondition(OrderListProfile window, int kind, const QString &text,
                              const QString &stage)
{
    using namespace ordersearchconditions_detail;
    const QString t = PreparedFindText(text);
    if (window == OrderListProfile::Search)
        return searchCondition(kind, t);
    BoundSql condition{QStringLiteral("TradeStatus=?"), {stage}};
    const BoundSql clause = reviewClause(kind, t);
    if (!clause.isEmpty()) {
        condition.sql += QStringLiteral(" AND ") + clause.sql;
        condition.values += clause.values;
    }
    return condition;
}

KindChoice QuickSearchKindChoice(OrderListProfile window, int kind)
{
    if (window == OrderListProfile::Review) {
        if (kind == 0 || kind == -1)
            return KindChoice::ReloadAll;
        // Barcode, shop, payment number and fuzzy search (11, 12, 13 and 15) get no list in this
        // window.
        if ((kind >= 1 && kind <= 10) || kind == 14)
            return KindChoice::FillList;
        return KindChoice::Nothing;
    }
    // Unlike in the review window, choosing the fuzzy kind itself reloads here, so 18 belongs to
    // this test and not to the range below.
    if (kind == 0 || kind == 18 || kind == -1)
        return KindChoice::ReloadAll;
    return kind >= 1 && kind <= 17 ? KindChoice::FillList : KindChoice::Nothing;
}

BoundSql FindListQuery(OrderListProfile window, int kind, const QString &stage)
{
    using namespace ordersearchconditions_detail;
    // This check keeps the queries in step with QuickSearchKindChoice. A kind newly given a list
    // there also needs a case below, or its query comes out empty.
    if (QuickSearchKindChoice(window, kind) != KindChoice::FillList)
        return {};
    const QString trade = QStringLiteral("zt_Trade");
    if (window == OrderListProfile::Review) {
        switch (kind) {
        case 1:
            return newestOfStage(QStringLiteral("TradeNO"), trade, stage);
        case 4:
            return newestOfStage(QStringLiteral("CustomerID"), QStringLiteral("V_Trade"), stage);
        case 5:
            return newestOfStage(QStringLiteral("CustomerName"), QStringLiteral("V_Trade"), stage);
        case 14:
            return newestOfStage(QStringLiteral("Remark"), trade, stage);
        default:
            // Kinds 2, 3 and 6 to 10 are left for the shared lists.
            return sharedList(kind);
        }
    }
    switch (kind) {
    case 1:
        return newest(QStringLiteral("TradeNO"), trade);
    case 4:
        return newest(QStringLiteral("CustomerID"), trade);
    case 5:
        return newest(QStringLiteral("CustomerName"), trade);
    case 11:
        return ShopNamesStatement();
    case 12:
        return newest(QStringLiteral("PostID"), trade);
    case 13:
        return {QStringLiteral("SELECT Name FROM zt_Accounts ORDER BY RecID DESC"), {}};
    case 14:
        // The stage is fixed to 收款发货 here whatever the `stage` argument says, and the number of
        // rows is not limited.
        return {
            QStringLiteral("SELECT RcvID FROM zt_Trade WHERE TradeStatus=? ORDER BY RecID DESC"),
            {QStringLiteral("收款发货")}};
    case 15:
        return {QStringLiteral("SELECT Style FROM zt_SndStyle ORDER BY RecID DESC"), {}};
    case 16:
        return newest(QStringLiteral("barCode"), QStringLiteral("zt_Goods"));
    case 17:
        return newest(QStringLiteral("Remark"), trade);
    default:
        return sharedList(kind);
    }
}

TreeNodeRole FilterTreeNodeRole(OrderListProfile window, const QString &node)
{
    if (node == QStringLiteral("店铺"))
        return TreeNodeRole::ShopRoot;
    if (window == OrderListProfile::Review) {
        if (node == QStringLiteral("异常"))
            return TreeNodeRole::Inert;
        if (node == QStringLiteral("订单标记"))
            return TreeNodeRole::MarkRoot;
        // Captions without a condition get this role too; FilterTreeCondition then answers nullopt
        // for them.
        return TreeNodeRole::Filter;
    }
    if (node == QStringLiteral("状态") || node == QStringLiteral("类别"))
        return TreeNodeRole::Inert;
    return TreeNodeRole::Filter;
}

std::optional<BoundSql> FilterTreeCondition(OrderListProfile window, const QString &node,
                                            const QString &parent, const QDate &today,
                                            const QString &stage)
{
    using namespace ordersearchconditions_detail;
    if (window == OrderListProfile::Review)
        return reviewNode(node, parent, today, stage);
    // The stage argument is dropped here, because in this tree a stage is itself a node to click.
    return searchNode(node, parent, today);
}

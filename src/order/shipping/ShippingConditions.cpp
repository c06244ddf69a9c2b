/*
 * Builds the SQL for listing, filtering, searching and locating orders of the shipping stage,
 * along with the texts of the window's tree and search modes. The builders return statements
 * instead of running them, each with its bound values in the order of the placeholders. A tree
 * node goes through TreeNodeListSql; a search goes from the mode's text to its position in
 * SearchModes, and that number selects both the condition and the suggestions. The tree texts and
 * the mode positions are therefore keys as well as labels.
 */
#include "order/shipping/ShippingConditions.h"

#include "catalogue/ShopRecord.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

namespace shippingconditions_detail {

// The position in this table is the mode number that modeCondition and SearchSuggestionQuery
// switch on, so inserting or moving an entry means renumbering the cases in both.
const char *const SearchModes[] = {
    "显示全部",           "按交易编号查询",     "按商品名称查询",
    "按商品编号查询",     "按客户网名查询",     "按客户/收货人姓名查询",
    "按客户Email查询",    "按客户电话号码查询", "按客户所在城市查询",
    "按客户地址查询",     "按客户QQ/MSN查询",   "按所在店铺查询",
    "按邮件包裹编号查询", "按支付交易号查询",   "按发货方式查询",
    "按商品条码查询",     "按备注查询",         "模糊查询"};
constexpr int ModeCount = int(std::size(SearchModes));
constexpr int FuzzyMode = 17;

// The fields the fuzzy search looks through, in this order.
const char *const FuzzyFields[] = {"TradeNO", "CustomerID", "CustomerName",  "Shop",  "RcvID",
                                   "PostID",  "sndStyle",   "sTradeNO",      "SndTo", "phone",
                                   "City",    "Adr",        "CustomerNeeds", "Zip",   "Remark"};

// The escape clause belongs with Db::escapeLike, which prepares the pattern. The field name
// becomes part of the SQL text itself, so it must come from the constants here and not from typed
// input.
QString like(const QString &field)
{
    return field + QStringLiteral(" like ? escape '\\'");
}

// The condition a search mode adds after the stage; `pattern` is the LIKE pattern of the text.
BoundSql modeCondition(int mode, const QString &text)
{
    // Finds the text anywhere in the field. An empty text gives %%, which matches every value
    // except NULL.
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    const auto one = [&](const QString &sql) { return BoundSql{sql, {pattern}}; };
    // Searches the customer's record rather than the copies on the order: mode 8 looks at
    // zt_Customer.City, while the fuzzy search looks at zt_Trade.City.
    const auto ofCustomer = [&](const char *field) {
        return one(QStringLiteral(" and zt_Trade.CustomerID in (select customerID from "
                                  "zt_Customer where ") +
                   like(QStringLiteral("zt_Customer.") + QLatin1String(field)) + u')');
    };
    switch (mode) {
    case 0:
        return {};
    case 1:
        return one(QStringLiteral(" and ") + like(QStringLiteral("TradeNO")));
    case 2:
        return one(QStringLiteral(" and zt_Trade.ID in (select TradeID from zt_TradeGoods where ") +
                   like(QStringLiteral("zt_TradeGoods.GoodsName")) + u')');
    // The goods number must match as a whole, so the plain text is bound instead of the pattern:
    // A1 does not find A12 here, though the name search above would match such a part.
    case 3:
        return {QStringLiteral(" and zt_Trade.ID in (select TradeID from zt_TradeGoods where "
                               "zt_TradeGoods.GoodsNO=?)"),
                {text}};
    case 4:
        return one(QStringLiteral(" and ") + like(QStringLiteral("CustomerID")));
    // Two placeholders need the pattern twice. The brackets keep the \"or\" inside the stage
    // condition; without them a matching SndTo would bring in orders of other stages.
    case 5:
        return {QStringLiteral(" and (") + like(QStringLiteral("CustomerName")) +
                    QStringLiteral(" or ") + like(QStringLiteral("SndTo")) + u')',
                {pattern, pattern}};
    case 6:
        return ofCustomer("eMail");
    case 7:
        return one(QStringLiteral(" and ") + like(QStringLiteral("phone")));
    case 8:
        return ofCustomer("City");
    case 9:
        return ofCustomer("Adr");
    case 10:
        return ofCustomer("QQ");
    case 11:
        return one(QStringLiteral(" and ") + like(QStringLiteral("Shop")));
    case 12:
        return one(QStringLiteral(" and ") + like(QStringLiteral("PostID")));
    case 13:
        return one(QStringLiteral(" and ") + like(QStringLiteral("RcvID")));
    case 14:
        return one(QStringLiteral(" and ") + like(QStringLiteral("sndStyle")));
    // Goes from the bar code to goods numbers in zt_Goods and from there to the orders with such a
    // line; the two closing brackets end both subqueries.
    case 15:
        return one(QStringLiteral(" and zt_Trade.ID in (select TradeID from zt_TradeGoods where "
                                  "zt_TradeGoods.GoodsNO in (select GoodsNO from zt_Goods where ") +
                   like(QStringLiteral("barCode")) + QStringLiteral("))"));
    case 16:
        return one(QStringLiteral(" and ") + like(QStringLiteral("Remark")));
    // The fuzzy mode 17 arrives here, and so does any number without a case, such as the -1 that
    // ShippingSearchMode gives for an unknown text.
    default:
        break;
    }
    BoundSql fuzzy{QStringLiteral(" and ("), {}};
    for (const char *field : FuzzyFields) {
        // An empty value list marks the first field, which takes no \"or\" in front. Each pass
        // adds one placeholder and one value, so the 15 fields end with 15 bound patterns.
        if (!fuzzy.values.isEmpty())
            fuzzy.sql += QStringLiteral(" or ");
        fuzzy.sql += like(QStringLiteral("zt_Trade.") + QLatin1String(field));
        fuzzy.values.append(pattern);
    }
    fuzzy.sql += u')';
    return fuzzy;
}

// Only the condition's values are bound; the field list is pasted in as SQL. The condition must
// not be empty, because it directly follows \"where\". The highest RecID comes first.
BoundSql listOf(const QString &fieldList, const BoundSql &condition)
{
    return {QStringLiteral("select ") + fieldList + QStringLiteral(" from zt_Trade where ") +
                condition.sql + QStringLiteral(" order by RecID desc"),
            condition.values};
}

// `more` is either empty or starts with \" and \". The stage is bound first because its
// placeholder leads: \" and Shop=?\" with shop X gives the values ShippingStage, X.
BoundSql stageAnd(const QString &more, const QVariantList &values = {})
{
    return {QStringLiteral("TradeStatus=?") + more, QVariantList{ShippingStage} + values};
}

} // namespace shippingconditions_detail

BoundSql StageListSql(const QString &fieldList)
{
    using namespace shippingconditions_detail;
    return listOf(fieldList, stageAnd(QString()));
}

// TreeNodeListSql compares the parent's text with three of these names to choose the column, so a
// renamed root has to be changed there too.
QStringList LazyTreeRoots()
{
    return {QStringLiteral("店铺"), QStringLiteral("订单标记"), QStringLiteral("打印状态"),
            QStringLiteral("货运方式")};
}

// Each of these texts has its entry in the table of TreeNodeListSql; one changed only here would
// no longer yield a list.
QStringList StateTreeNodes()
{
    return {QStringLiteral("未收款"),       QStringLiteral("未发货"),
            QStringLiteral("已收款未发货"), QStringLiteral("已发货未收款"),
            QStringLiteral("已收款已发货"), QStringLiteral("未收款未发货")};
}

QStringList PrintStateNodes()
{
    return {QStringLiteral("发货单未打印"), QStringLiteral("货运单未打印"),
            QStringLiteral("发货单已打印"), QStringLiteral("货运单已打印")};
}

// Tests the level first, then the parent, and the node's own text last, because the same text can
// stand in different places. 货运单未打印 at level 2 also filters by the style above it; as a designed
// node elsewhere it selects by print state alone.
std::optional<BoundSql> TreeNodeListSql(const ShippingTreeNode &node, const QString &fieldList)
{
    using namespace shippingconditions_detail;
    // A print state under a shipping style: that style and the waybill's print state.
    if (node.level == 2)
        return listOf(fieldList,
                      stageAnd(node.text == QStringLiteral("货运单未打印")
                                   ? QStringLiteral(" and sndStyle=? and PrintExpressCHK<1")
                                   : QStringLiteral(" and sndStyle=? and PrintExpressCHK>0"),
                               {node.parentText}));
    // A shop, mark or style: by its name, whatever the name says.
    if (!node.designed) {
        // Names that come from data are handled before the table below, or a shop called 未发货 would
        // list the unshipped orders instead of its own.
        if (node.parentText == QStringLiteral("店铺"))
            return listOf(fieldList, stageAnd(QStringLiteral(" and Shop=?"), {node.text}));
        if (node.parentText == QStringLiteral("订单标记"))
            return listOf(fieldList, stageAnd(QStringLiteral(" and flag=?"), {node.text}));
        if (node.parentText == QStringLiteral("货运方式"))
            return listOf(fieldList, stageAnd(QStringLiteral(" and sndStyle=?"), {node.text}));
    }
    // These conditions contain no placeholders, so the stage stays the only bound value. A print
    // column of 0 counts as not printed and 1 or more as printed; NULL meets neither comparison.
    static const QList<QPair<QString, QString>> byText = {
        {QStringLiteral("全部"), QString()},
        {QStringLiteral("未收款"), QStringLiteral(" and bRcv=0")},
        {QStringLiteral("未发货"), QStringLiteral(" and bSnd=0")},
        {QStringLiteral("已收款未发货"), QStringLiteral(" and bSnd=0 and bRcv=1")},
        {QStringLiteral("已发货未收款"), QStringLiteral(" and bSnd=1 and bRcv=0")},
        {QStringLiteral("已收款已发货"), QStringLiteral(" and bSnd=1 and bRcv=1")},
        {QStringLiteral("未收款未发货"), QStringLiteral(" and bSnd=0 and bRcv=0")},
        {QStringLiteral("发货单未打印"), QStringLiteral(" and PrintSndBillCHK<1")},
        {QStringLiteral("货运单未打印"), QStringLiteral(" and PrintExpressCHK<1")},
        {QStringLiteral("发货单已打印"), QStringLiteral(" and PrintSndBillCHK>0")},
        {QStringLiteral("货运单已打印"), QStringLiteral(" and PrintExpressCHK>0")},
    };
    for (const auto &[text, more] : byText) {
        if (node.text == text)
            return listOf(fieldList, stageAnd(more));
    }
    // The names from LazyTreeRoots have no entry above, so selecting such a root gives no
    // statement.
    return std::nullopt;
}

QStringList ShippingSearchModes()
{
    QStringList modes;
    for (const char *mode : shippingconditions_detail::SearchModes)
        modes.append(QString::fromUtf8(mode));
    return modes;
}

// The text must match an entry exactly. Otherwise the result is -1, which SearchListSql treats as
// a fuzzy search and SearchSuggestionQuery answers with nullopt.
int ShippingSearchMode(const QString &text)
{
    return int(ShippingSearchModes().indexOf(text));
}

QString ShippingSearchText(const QString &typed)
{
    return Text::trim(Text::beforeNul(typed));
}

// The stage placeholder stands before the condition, so its value comes first: mode 5 with the
// text li binds ShippingStage, %li%, %li%.
BoundSql SearchListSql(int mode, const QString &text)
{
    using namespace shippingconditions_detail;
    const BoundSql condition = modeCondition(mode, text);
    return {QStringLiteral("select * from zt_Trade where TradeStatus=?") + condition.sql +
                QStringLiteral(" order by RecID desc"),
            QVariantList{ShippingStage} + condition.values};
}

std::optional<SuggestionQuery> SearchSuggestionQuery(int mode)
{
    // Suggestions from orders of the shipping stage only; `recent` limits them to the 50 newest,
    // otherwise the whole stage is read. The field name is returned too, as the column to read
    // from the result.
    const auto ofStage = [](const char *field, bool recent) {
        const QString name = QLatin1String(field);
        return SuggestionQuery{{QStringLiteral("select ") + name +
                                    QStringLiteral(" from zt_Trade where TradeStatus=? order by "
                                                   "RecID desc") +
                                    (recent ? QStringLiteral(" limit 50") : QString()),
                                {ShippingStage}},
                               name};
    };
    // Takes the 50 newest rows of a table without looking at the stage, so it can suggest values
    // that no order in this stage has.
    const auto recentOf = [](const char *table, const char *field) {
        const QString name = QLatin1String(field);
        return SuggestionQuery{{QStringLiteral("select ") + name + QStringLiteral(" from ") +
                                    QLatin1String(table) +
                                    QStringLiteral(" order by RecID desc limit 50"),
                                {}},
                               name};
    };
    switch (mode) {
    case 1:
        return ofStage("TradeNO", true);
    case 2:
        return recentOf("zt_TradeGoods", "GoodsName");
    case 3:
        return recentOf("zt_TradeGoods", "GoodsNO");
    case 4:
        return ofStage("CustomerID", true);
    case 5:
        return ofStage("CustomerName", true);
    case 6:
        return recentOf("zt_Customer", "eMail");
    case 7:
        return recentOf("zt_Customer", "Tel");
    case 8:
        return recentOf("zt_Customer", "City");
    case 9:
        return recentOf("zt_Customer", "Adr");
    case 10:
        return recentOf("zt_Customer", "QQ");
    case 11:
        return SuggestionQuery{ShopNamesStatement(), QStringLiteral("Name")};
    case 12:
        return ofStage("PostID", false);
    case 13:
        return ofStage("RcvID", false);
    case 14:
        return SuggestionQuery{
            {QStringLiteral("select Style from zt_SndStyle order by RecID desc"), {}},
            QStringLiteral("Style")};
    case 15:
        return recentOf("zt_Goods", "barCode");
    // The fuzzy search looks through many fields but offers only remarks as suggestions.
    case 16:
    case 17:
        return ofStage("Remark", false);
    // Mode 0 lists everything and needs no text, so it has no suggestions either.
    default:
        return std::nullopt;
    }
}

// Both the order number and the waybill number must match in full, hence the text is bound twice.
// The brackets make the stage condition apply to either match.
BoundSql LocateListSql(const QString &text, const QString &fieldList)
{
    return {QStringLiteral("select ") + fieldList +
                QStringLiteral(" from zt_Trade where (TradeNO=? or PostID=?) and TradeStatus=?"),
            {text, text, ShippingStage}};
}

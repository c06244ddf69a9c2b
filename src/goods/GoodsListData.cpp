/*
 * Supplies the data side of the goods window as free functions that keep no state between calls. A
 * search mode and text, or a class path, become a bound condition that the list described by
 * GoodsListSpec can be filtered with. The hidden values named in that description are what the
 * window later reads back from a row to address a goods and to colour it. Details, memos and marks
 * are read afresh from the database on each call, with an empty optional for a goods that is not
 * found. The detail captions and detail fields are two separate lists joined only by position, so
 * they must be changed together.
 */
#include "goods/GoodsListData.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"
#include "ui/PagedList.h"

#include <QSqlRecord>

namespace goodslistdata_detail {

const QString Table = QStringLiteral("zt_Goods");
const QString TabMemory = QStringLiteral("GoodsList_Index");

// The columns searched by the fuzzy mode; a match in one of them is enough to find the goods.
QStringList fuzzyColumns()
{
    return {QStringLiteral("Name"),        QStringLiteral("GoodsNO"),
            QStringLiteral("Class"),       QStringLiteral("pyCode"),
            QStringLiteral("barCode"),     QStringLiteral("Remark"),
            QStringLiteral("Trade_name"),  QStringLiteral("Provider"),
            QStringLiteral("Description"), QStringLiteral("Trade_name2"),
            QStringLiteral("Trade_name3"), QStringLiteral("Spec"),
            QStringLiteral("Stock_Place"), QStringLiteral("ProviderGoodsNO")};
}

// The detail rows' fields, in the panel's order.
const char *const DetailFields[GoodsDetailRows] = {
    "Class",         "GoodsNO",      "Name",
    "Spec",          "Unit",         "Price_detail",
    "Price_cost",    "Price_member", "Price_wholesale",
    "price1",        "price2",       "price3",
    "Status",        "Stock_Place",  "Provider",
    "producingArea", "KeepTime",     "Stocks_warning",
    "weight",        "nDedute",      "nScore",
    "barCode",       "Stock",        "pyCode",
    "Remark",        "Trade_name",   "Trade_name2",
    "Trade_name3"};

} // namespace goodslistdata_detail

// The position in this list is the mode number, so the order must follow GoodsSearchMode: the
// fourth entry, 按规格查询, has index 3, which is GoodsBySpec.
QStringList GoodsSearchModes()
{
    return {QStringLiteral("显示全部"),     QStringLiteral("按名称查询"),
            QStringLiteral("按编号查询"),   QStringLiteral("按规格查询"),
            QStringLiteral("按仓位查询"),   QStringLiteral("按状态查询"),
            QStringLiteral("按供应商查询"), QStringLiteral("模糊查询")};
}

BoundSql GoodsSearchCondition(int mode, const QString &text)
{
    switch (mode) {
    case GoodsShowAll:
        // An empty condition places no restriction on the list, whatever the text says.
        return {};
    case GoodsByName:
        return ContainsAnyCondition({QStringLiteral("Name")}, text);
    case GoodsByNumber:
        return ContainsAnyCondition({QStringLiteral("GoodsNO")}, text);
    case GoodsBySpec:
        return ContainsAnyCondition({QStringLiteral("Spec")}, text);
    case GoodsByPlace:
        return ContainsAnyCondition({QStringLiteral("Stock_Place")}, text);
    case GoodsByStatus:
        return ContainsAnyCondition({QStringLiteral("Status")}, text);
    case GoodsByProvider:
        return ContainsAnyCondition({QStringLiteral("Provider")}, text);
    // GoodsFuzzy lands here, and so does a number outside the enum, such as the -1 of a combo box
    // without a selection.
    default:
        return ContainsAnyCondition(goodslistdata_detail::fuzzyColumns(), text);
    }
}

QStringList GoodsSearchSuggestions(int mode)
{
    switch (mode) {
    case GoodsByName:
        // The limit counts rows read, and empty names drop out afterwards: 50 rows with 8 empty
        // names give 42 suggestions. Equal names are not merged.
        return NonEmptyFirstColumn(QStringLiteral("SELECT Name FROM zt_Goods LIMIT 50"));
    case GoodsByNumber:
        return NonEmptyFirstColumn(QStringLiteral("SELECT GoodsNO FROM zt_Goods LIMIT 50"));
    case GoodsBySpec:
        // Many goods share a variant, so duplicates are removed in the query, which has no limit.
        return NonEmptyFirstColumn(QStringLiteral("SELECT DISTINCT Spec FROM zt_Goods"));
    case GoodsByPlace:
        // Places come from their own table rather than from the goods, so a place that holds no
        // goods can be offered too.
        return NonEmptyFirstColumn(QStringLiteral("SELECT Place FROM zt_place LIMIT 50"));
    case GoodsByStatus:
        return {QStringLiteral("正常"), QStringLiteral("缺货"), QStringLiteral("停产"),
                QStringLiteral("特价"), QStringLiteral("新品"), QStringLiteral("促销"),
                QStringLiteral("赠品")};
    case GoodsByProvider:
        // The descending order applies before the limit, so with more than 50 providers the ones
        // kept are the last by name.
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Name FROM zt_Provider ORDER BY Name DESC LIMIT 50"));
    default:
        return {};
    }
}

BoundSql GoodsClassFilter(const QString &classPath)
{
    return ClassPathCondition(QStringLiteral("Class"), classPath);
}

BoundSql UnclassifiedGoodsFilter()
{
    return NoClassCondition(QStringLiteral("Class"));
}

LayoutListSpec GoodsListSpec()
{
    LayoutListSpec spec;
    spec.table = goodslistdata_detail::Table;
    spec.gridName = QStringLiteral("商品目录");
    // Window code fetches these by name through hiddenValue, for instance RecID for deletion and
    // GoodsNO for the details. Removing one breaks those commands even though the user never sees
    // the column.
    spec.hiddenValues = {QStringLiteral("RecID"),   QStringLiteral("GoodsNO"),
                         QStringLiteral("flag"),    QStringLiteral("Status"),
                         QStringLiteral("bOutSnd"), QStringLiteral("bEdit")};
    // Must equal the number of entries in hiddenValues, six at present.
    spec.hiddenColumnCount = 6;
    spec.keyColumn = QStringLiteral("GoodsNO");
    spec.descending = false;
    // Goods numbers can repeat, so RecID gives goods with the same number a fixed order, which
    // paging needs to avoid showing a row twice or skipping one.
    spec.tieBreaker = QStringLiteral("RecID");
    spec.links = PageLinkRules::Catalogue;
    // Columns missing here would sort as text, where "10" comes before "9".
    spec.numericFields = {QStringLiteral("Stocks_warning"),  QStringLiteral("Price_detail"),
                          QStringLiteral("Price_cost"),      QStringLiteral("Price_member"),
                          QStringLiteral("Price_wholesale"), QStringLiteral("Stock"),
                          QStringLiteral("OrderCount"),      QStringLiteral("Price_aver"),
                          QStringLiteral("Price1"),          QStringLiteral("Price2"),
                          QStringLiteral("Price3")};
    spec.layoutSavedMessage = QStringLiteral("配置完毕，重新打开该界面后生效！");
    return spec;
}

LayoutRowColours GoodsRowColours(const GoodsRowFlags &flags)
{
    // The tests run in turn and each match overwrites the colour before it. A goods with flag "1",
    // bEdit "1" and status 缺货 goes teal, red and ends blue; with status 正常 it stays red. If
    // nothing matches, the default colours are returned.
    LayoutRowColours colours;
    if (flags.flag == u"1")
        colours.text = QColor(0x00, 0x80, 0x80); // teal
    if (flags.bOutSnd == u"1")
        colours.text = QColor(0x00, 0x80, 0x00); // green
    if (flags.bEdit == u"1")
        colours.text = QColor(0xFF, 0x00, 0x00); // red
    if (flags.Status == u"缺货")
        colours.text = QColor(0x00, 0x00, 0xFF); // blue
    else if (flags.Status == u"停产")
        colours.text = QColor(0x80, 0x00, 0x00); // maroon
    return colours;
}

QStringList GoodsDetailCaptions()
{
    // Nine fixed captions, three user-named prices and sixteen more make the 28 of
    // GoodsDetailRows, in the same order as DetailFields. The leading space sets the text off from
    // the cell's edge.
    QStringList captions = {
        QStringLiteral(" 类别"),   QStringLiteral(" 编号"),   QStringLiteral(" 名称"),
        QStringLiteral(" 规格"),   QStringLiteral(" 单位"),   QStringLiteral(" 零售价"),
        QStringLiteral(" 进货价"), QStringLiteral(" 会员价"), QStringLiteral(" 批发价")};
    // The names of the custom prices are fetched on each call, for n from 1 to 3, and line up with
    // price1 to price3 in DetailFields.
    for (int n = 1; n <= 3; ++n)
        captions.append(u' ' + GetUserPriceCaption(n));
    captions << QStringLiteral(" 状态") << QStringLiteral(" 仓位") << QStringLiteral(" 供应商")
             << QStringLiteral(" 产地") << QStringLiteral(" 保质期") << QStringLiteral(" 警戒库存")
             << QStringLiteral(" 重量") << QStringLiteral(" 提成") << QStringLiteral(" 积分")
             << QStringLiteral(" 条码") << QStringLiteral(" 初始库存") << QStringLiteral(" 拼音码")
             << QStringLiteral(" 备注") << QStringLiteral(" 交易名1") << QStringLiteral(" 交易名2")
             << QStringLiteral(" 交易名3");
    return captions;
}

std::optional<QStringList> ReadGoodsDetail(const QString &goodsNo)
{
    // Should several goods share the number, the one with the lowest RecID supplies the values.
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID"),
        {goodsNo});
    if (rows.isEmpty())
        return std::nullopt;
    QStringList values;
    for (const char *field : goodslistdata_detail::DetailFields)
        values.append(RecordTableModel::valueText(rows.first().value(QLatin1String(field))));
    return values;
}

std::optional<GoodsMemos> ReadGoodsMemos(qint64 recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, Remark, Description FROM zt_Goods WHERE RecID = ?"), {recId});
    // No row means the goods is gone, which differs from a goods whose memos are merely empty.
    if (rows.isEmpty())
        return std::nullopt;
    return GoodsMemos{rows.first().value(QStringLiteral("Remark")).toString(),
                      rows.first().value(QStringLiteral("Description")).toString()};
}

std::optional<bool> ReadGoodsMark(qint64 recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT flag FROM zt_Goods WHERE RecID = ?"), {recId});
    if (rows.isEmpty())
        return std::nullopt;
    // A NULL flag converts to 0 and so counts as unmarked.
    return rows.first().value(0).toInt() != 0;
}

void SetGoodsMark(qint64 recId, bool marked)
{
    // Changes the table only. The list's own copy of the flag is updated by the caller, and a
    // RecID that no longer exists changes nothing.
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET flag = ? WHERE RecID = ?"),
             {marked ? 1 : 0, recId});
}

QStringList GoodsTextFields()
{
    return FirstColumnTexts(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE upper(type) "
                                  "LIKE 'TEXT%'"),
                   {goodslistdata_detail::Table}));
}

int LoadGoodsListTab()
{
    return LoadStyleValue(goodslistdata_detail::TabMemory, -1);
}

void SaveGoodsListTab(int index)
{
    SaveStyleValue(goodslistdata_detail::TabMemory, index, QString());
}

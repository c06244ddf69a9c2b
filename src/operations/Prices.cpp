/*
 * Answers what a price name, a goods title, a packaging material or a shipping style stands for,
 * by reading the main database and writing nothing. A price name is first turned from a user's
 * caption into its built-in name, then into a column from a fixed table, and GetGoodsPrice builds
 * its statement around that column. For waybill text, BuildGoodsDescText loads one template and
 * has FillGoodsDescLine fill it for each goods line. Nothing is kept between calls here.
 */
#include "operations/Prices.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/GoodsTitleCut.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace prices_detail {

struct PriceColumn
{
    const char16_t *name;
    const char *column;
};

// The only columns a price name can lead to; SQL takes its column from here and nowhere else.
constexpr PriceColumn kPriceColumns[] = {
    {u"批发价", "Price_wholesale"}, {u"会员价", "Price_member"}, {u"自定价1", "price1"},
    {u"自定价2", "price2"},         {u"自定价3", "price3"},      {u"进货价", "Price_cost"},
};
constexpr const char *kDefaultPriceColumn = "Price_detail";

// The built-in price name behind a user's caption, or the name itself.
QString builtInPriceName(const QString &priceName)
{
    // A caption wins over a built-in name: if a user captioned 自定价1 as "批发价", then "批发价" leads to
    // price1, not Price_wholesale. When several rows carry the same caption, the one with the
    // lowest rowid counts.
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT DefineField FROM zt_MyField WHERE \"Type\" = 'Goods' "
                                  "AND DefineFieldName = ? ORDER BY rowid LIMIT 1"),
                   {priceName});
    return rows.isEmpty() ? priceName : rows.first().value(0).toString();
}

// The caption is resolved before the purchase price is tested, so a user's own caption for 进货价 is
// held back as well when `withPurchasePrice` is false. A name that matches no entry is not an
// error; it quietly gives the retail column.
QString priceColumn(const QString &priceName, bool withPurchasePrice)
{
    const QString name = builtInPriceName(priceName);
    // Prices on orders never come from the purchase price.
    if (!withPurchasePrice && name == QStringLiteral("进货价"))
        return QString::fromLatin1(kDefaultPriceColumn);
    for (const PriceColumn &entry : kPriceColumns) {
        if (name == QString::fromUtf16(entry.name))
            return QString::fromLatin1(entry.column);
    }
    return QString::fromLatin1(kDefaultPriceColumn);
}

} // namespace prices_detail

// 进货价 is let through here and gives Price_cost, unlike in GetGoodsPrice, because the answer is a
// column name and not a price.
QString GetPriceField(const QString &priceName)
{
    return prices_detail::priceColumn(priceName, true);
}

double GetGoodsPrice(bool isKit, const QString &priceName, const QString &goodsNo)
{
    // A column name cannot be bound as a value, so it is joined into the text; the goods number is
    // bound. For 会员价 on a bundle the statement tests Price_member in zt_GoodsFit and takes
    // Price_detail of the same row when it is empty.
    const QString column = prices_detail::priceColumn(priceName, false);
    const QString table = isKit ? QStringLiteral("zt_GoodsFit") : QStringLiteral("zt_Goods");
    // A price nobody set (Null, or an empty text from an import) is the retail price, not 0.
    const QString sql = QStringLiteral("SELECT CASE WHEN ") + column +
                        QStringLiteral(" IS NULL OR trim(") + column +
                        QStringLiteral(") = '' THEN Price_detail ELSE ") + column +
                        QStringLiteral(" END FROM ") + table +
                        QStringLiteral(" WHERE GoodsNO = ? ORDER BY RecID LIMIT 1");
    return Db::scalar(MainConnStr, sql, {goodsNo}).toDouble();
}

// Price_detail is not in the table and so answers false, like Price_cost. Letter case is ignored
// so that a column name spelled differently by the caller still matches.
bool FallsBackToRetailPrice(const QString &column)
{
    for (const prices_detail::PriceColumn &entry : prices_detail::kPriceColumns) {
        const QString name = QString::fromLatin1(entry.column);
        if (name != QStringLiteral("Price_cost") &&
            name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString FillGoodsDescLine(const QString &templateText, const QString &goodsNo,
                          const QString &goodsName, const QString &count, const QString &spec,
                          const QString &remark, const QString &stockPlace)
{
    if (templateText.isEmpty())
        return templateText;
    // The order of the passes shows when a value itself holds a placeholder: a goods name
    // containing "{.备注.}" gets the remark filled in later, while one containing "{.货品编号.}" keeps
    // it as typed.
    QString text = ReplaceAllText(templateText, QStringLiteral("{.货品编号.}"), goodsNo);
    text = ReplaceAllText(text, QStringLiteral("{.货品名称.}"), goodsName);
    text = ReplaceAllText(text, QStringLiteral("{.货品数量.}"), count);
    text = ReplaceAllText(text, QStringLiteral("{.货品规格.}"), spec);
    text = ReplaceAllText(text, QStringLiteral("{.备注.}"), remark);
    return ReplaceAllText(text, QStringLiteral("{.所在货位.}"), stockPlace);
}

QString BuildGoodsDescText(const QString &tradeKey)
{
    const Db::Rows desc = Db::select(
        MainConnStr,
        QStringLiteral("SELECT DefineModal,bOK FROM zt_GoodsDesc ORDER BY rowid LIMIT 1"));
    // A Null bOK reads as 0 and counts as switched off, so the order's lines are not read at all.
    if (desc.isEmpty() || desc.first().value(1).toInt() == 0)
        return QString();
    const QString templateText = desc.first().value(0).toString();

    const Db::Rows lines =
        ReadOrderLines(tradeKey, {QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"),
                                  QStringLiteral("Count"), QStringLiteral("Spec"),
                                  QStringLiteral("Remark"), QStringLiteral("Stock_Place")});
    QString text;
    for (const QSqlRecord &line : lines) {
        text +=
            FillGoodsDescLine(templateText, line.value(QStringLiteral("GoodsNO")).toString(),
                              line.value(QStringLiteral("GoodsName")).toString(),
                              Text::generalNumber(line.value(QStringLiteral("Count")).toDouble()),
                              line.value(QStringLiteral("Spec")).toString(),
                              line.value(QStringLiteral("Remark")).toString(),
                              line.value(QStringLiteral("Stock_Place")).toString());
    }
    return text;
}

double GetPackageCost(const QString &package)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT cost FROM zt_packageList WHERE package = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {package})
        .toDouble();
}

QString CutGoodsNoFromName(const QString &title)
{
    return CutGoodsNoFromTitle(title, TitleCutPolicy::StoredSettings);
}

QString FindGoodsNoByName(const QString &title)
{
    // Two or more goods with this title are treated like none: no number is picked among them, and
    // the marks inside the title decide.
    const QStringList numbers = GoodsNosByName(title);
    if (numbers.size() == 1)
        return numbers.first();
    return CutGoodsNoFromName(title);
}

QString GetWaybillTemplate(const QString &style)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT Reserved FROM zt_SndStyle WHERE Style = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {style})
        .toString();
}

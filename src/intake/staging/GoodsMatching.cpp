/*
 * Works out which catalogue goods or bundle a platform line names and fills in the texts it is
 * staged with. The seller code may first be swapped for the goods number its barcode names; a
 * number still missing is sought by title; spec, name and unit are then read by that number. The
 * queries here fetch at most two rows, enough to tell a single answer from an ambiguous one. The
 * caller's CatalogueHit decides whether ambiguity matters for barcode and spec, while names and
 * units need a single row.
 */
#include "intake/staging/GoodsMatching.h"

#include "core/AppGlobals.h"
#include "operations/GoodsTitleCut.h"
#include "platform/db/Database.h"

#include <optional>

namespace goodsmatching_detail {

// A number or title a page could not read is "未知"; it counts as none.
bool isMissing(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral("未知");
}

// The row a look-up accepts of the (at most two) rows it found.
std::optional<QSqlRecord> acceptedRow(const Db::Rows &rows, CatalogueHit hit)
{
    // Two rows mean the value is ambiguous: OnlyRow then accepts none, while FirstRow takes the
    // one with the lower RecID.
    if (rows.isEmpty() || (hit == CatalogueHit::OnlyRow && rows.size() > 1))
        return std::nullopt;
    return rows.first();
}

// `column` of the first two rows of `table` with that goods number; both names are fixed
// texts of this file, never outside input.
Db::Rows rowsOfNumber(const char *table, const char *column, const QString &goodsNO)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT %1 FROM %2 WHERE GoodsNO = ? ORDER BY RecID LIMIT 2")
                          .arg(QLatin1String(column), QLatin1String(table)),
                      {goodsNO});
}

} // namespace goodsmatching_detail

BarcodeGoods FindGoodsByBarcode(const QString &code, CatalogueHit hit)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO,Spec FROM zt_Goods WHERE barCode = ? "
                                  "ORDER BY RecID LIMIT 2"),
                   {code});
    const std::optional<QSqlRecord> row = goodsmatching_detail::acceptedRow(rows, hit);
    if (!row)
        return {};
    return {row->value(0).toString(), row->value(1).toString()};
}

void MatchSellerCodeAsBarcode(QString &code, QString &spec, CatalogueHit hit)
{
    if (code.isEmpty() || !BaseSettings.TaobaoCode2GoodsSpec)
        return;
    // When no row is accepted both texts come back empty, so code and spec stay as they were and
    // the code goes on as a goods number.
    const BarcodeGoods found = FindGoodsByBarcode(code, hit);
    if (!found.goodsNO.isEmpty())
        code = found.goodsNO;
    if (!found.spec.isEmpty())
        spec = found.spec;
}

QString FindGoodsNoByTradeName(const QString &title, TitleCutPolicy policy,
                               const GoodsNoTags &windowCopy)
{
    // Trade names and bundle names are stored without blanks.
    const QString name = QString(title).remove(u' ');
    // The window copy reads its tags from the title without blanks; other policies get the title
    // as it came.
    const QString tagged = CutGoodsNoFromTitle(
        policy == TitleCutPolicy::WindowCopy ? name : title, policy, windowCopy);
    if (!tagged.isEmpty())
        return tagged;

    const QStringList goods = GoodsNosByName(name);
    if (goods.size() == 1)
        return goods.first();
    if (goods.size() > 1)
        return QString();
    // Each placeholder needs its own value, hence the name four times. A bundle matching in
    // several columns is still one row, so it does not count as ambiguous.
    const Db::Rows bundles =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO FROM zt_GoodsFit WHERE Name = ? OR TradeName = ? "
                                  "OR Trade_name2 = ? OR Trade_name3 = ? ORDER BY RecID LIMIT 2"),
                   {name, name, name, name});
    return bundles.size() == 1 ? bundles.first().value(0).toString() : QString();
}

QString LookupGoodsSpec(const QString &goodsNO, const QString &spec, CatalogueHit hit)
{
    if (!spec.isEmpty() || goodsNO.isEmpty())
        return spec;
    const std::optional<QSqlRecord> row = goodsmatching_detail::acceptedRow(
        goodsmatching_detail::rowsOfNumber("zt_Goods", "Spec", goodsNO), hit);
    return row ? row->value(0).toString() : QString();
}

QString LookupGoodsUnit(const QString &goodsNO)
{
    if (goodsmatching_detail::isMissing(goodsNO))
        return QString();
    const Db::Rows rows = goodsmatching_detail::rowsOfNumber("zt_Goods", "Unit", goodsNO);
    return rows.size() == 1 ? rows.first().value(0).toString() : QString();
}

QString GoodsOrKitName(const QString &goodsNO, const QString &name)
{
    return GoodsOrKitName(goodsNO, name, BaseSettings.bTradeNameAsGoodsName);
}

QString GoodsOrKitName(const QString &goodsNO, const QString &name, bool tradeNameAsGoodsName)
{
    if (goodsmatching_detail::isMissing(goodsNO) || tradeNameAsGoodsName)
        return name;
    Db::Rows rows = goodsmatching_detail::rowsOfNumber("zt_Goods", "Name", goodsNO);
    // Bundles are tried only when no goods has the number; two goods of that number fall through
    // to the title.
    if (rows.isEmpty())
        rows = goodsmatching_detail::rowsOfNumber("zt_GoodsFit", "Name", goodsNO);
    return rows.size() == 1 ? rows.first().value(0).toString() : name;
}

MatchedGoods CompleteGoodsMatch(const QString &goodsNO, const QString &spec, const QString &title,
                                CatalogueHit hit)
{
    QString code = goodsNO;
    // A failed title search leaves the number empty, replacing even "未知"; with no usable title to
    // search by, "未知" stays.
    if (goodsmatching_detail::isMissing(code) && !goodsmatching_detail::isMissing(title))
        code = FindGoodsNoByTradeName(title);
    // The number must be final here, since spec, name and unit are all looked up by it. The values
    // fill MatchedGoods by position, so reordering its fields would silently swap texts.
    return {code, LookupGoodsSpec(code, spec, hit), GoodsOrKitName(code, title),
            QString(title).remove(u' '), LookupGoodsUnit(code)};
}

MatchedGoods MatchOrderLine(const DownloadedGoodsLine &line, const SpecReducer &reduceSpec)
{
    QString code;
    // With the setting on, the code stays empty, the barcode step does nothing and the number can
    // come only from the title.
    if (!BaseSettings.bSkipTaobaoCode)
        code = line.variantCode.isEmpty() ? line.itemCode : line.variantCode;
    QString spec = reduceSpec ? reduceSpec(line.propertyText) : line.propertyText;
    // Has to run before the completion, which uses the code as a goods number; a spec found by
    // barcode also replaces the one from the property text.
    MatchSellerCodeAsBarcode(code, spec, CatalogueHit::FirstRow);
    return CompleteGoodsMatch(code, spec, line.title, CatalogueHit::FirstRow);
}

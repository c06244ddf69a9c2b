/*
 * Reports how much of a goods item or bundle is on hand or free, and raises or lowers the reserved
 * quantity kept in OrderCount. Free stock is Stock less OrderCount for plain goods, and for a
 * bundle it follows from its components. Reserving or releasing a bundle changes its own row and
 * then its components through AdjustGoodsOrderCount. The two check functions compare with Stock
 * alone, so reservations do not count there. Nothing here changes Stock itself.
 */
#include "operations/StockReservations.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"

#include <cmath>

namespace stockreserve_detail {

// Marks "no component seen yet" while looking for the smallest component ratio.
constexpr double NoComponent = 10000001.0;

// Flag 0 reserves and any other value releases. Because of the floor, a release is not always
// undone by an equal reservation: 5 less 8 gives 0, and adding 8 again gives 8.
double newOrderCount(double current, int releaseFlag, double quantity)
{
    const double v = releaseFlag == 0 ? current + quantity : current - quantity;
    // Also catches NaN: a reservation never goes below nothing.
    return v >= 0 ? v : 0.0;
}

} // namespace stockreserve_detail

double GetGoodsStock(bool bundle, const QString &goodsNO, const QString & /*spec*/)
{
    const QString sql =
        bundle
            ? QStringLiteral(
                  "SELECT Stock FROM zt_GoodsFit WHERE GoodsNO = ? ORDER BY RecID LIMIT 1")
            : QStringLiteral("SELECT Stock FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID LIMIT 1");
    // An unknown number reads as 0, the same as goods that have run out.
    return Db::scalar(MainConnStr, sql, {goodsNO}).toDouble();
}

double GetAvailableStock(bool bundle, const QString &goodsNO, const QString & /*spec*/)
{
    if (!bundle) {
        const std::optional<QSqlRecord> goods =
            FirstGoodsRow(QStringLiteral("zt_Goods"), QStringLiteral("Stock, OrderCount"), goodsNO);
        if (!goods)
            return 0.0;
        // Can be negative when more is reserved than is on hand.
        return Db::ToCurrency(goods->value(0).toDouble() - goods->value(1).toDouble());
    }

    double smallest = stockreserve_detail::NoComponent;
    const QVariant kitId = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT ID FROM zt_GoodsFit WHERE GoodsNO = ? ORDER BY RecID LIMIT 1"),
        {goodsNO});
    if (kitId.isValid()) {
        const Db::Rows parts = Db::select(
            MainConnStr,
            QStringLiteral("SELECT GoodsNO, Spec, \"Count\" FROM zt_GoodsFit_Detail WHERE ID = ? "
                           "ORDER BY RecID"),
            {kitId.toString()});
        for (const QSqlRecord &part : parts) {
            // Components are looked up as plain goods, so a bundle listed inside another bundle is
            // not expanded.
            const double available =
                GetAvailableStock(false, part.value(0).toString(), part.value(1).toString());
            const double count = part.value(2).toDouble();
            // The scarcest component sets the limit: 10 free at 3 per bundle and 8 free at 2 per
            // bundle give 3.33 and 4, so the answer is 3.33, not cut to whole bundles. A component
            // with a count of 0, or one missing from zt_Goods, gives 0.
            const double ratio = count == 0.0 ? 0.0 : available / count;
            if (ratio < smallest)
                smallest = ratio;
        }
    }
    // A bundle that is unknown or has no component rows leaves the marker in place and counts as
    // 0.
    return smallest == stockreserve_detail::NoComponent ? 0.0 : smallest;
}

double AdjustGoodsOrderCount(int releaseFlag, const QString &goodsNO, const QString & /*spec*/,
                             const QString & /*name*/, double quantity, OrderCountMark mark)
{
    if (goodsNO.isEmpty())
        return 0.0;
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> goods =
        FirstGoodsRow(QStringLiteral("zt_Goods"), QStringLiteral("RecID, OrderCount"), goodsNO);
    if (!goods) {
        tx.commit();
        return 0.0;
    }
    const double v =
        stockreserve_detail::newOrderCount(goods->value(1).toDouble(), releaseFlag, quantity);
    // The OR means bOrderChg can be set here but not cleared; another mark leaves it as it was.
    // The column gets the rounded count, while the caller gets `v` unrounded.
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET OrderCount = ?, bOrderChg = bOrderChg OR ? "
                            "WHERE RecID = ?"),
             {Db::ToCurrency(v), mark == OrderCountMark::Changed, goods->value(0)});
    tx.commit();
    return v;
}

double AdjustKitOrderCount(int releaseFlag, const QString &kitNO, double quantity,
                           OrderCountMark mark)
{
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> found = FirstGoodsRow(
        QStringLiteral("zt_GoodsFit"), QStringLiteral("RecID, OrderCount, ID"), kitNO);
    // Without a bundle row there is no ID to find components by, so no reservation changes.
    if (!found) {
        tx.commit();
        return 0.0;
    }
    const QSqlRecord &kit = *found;
    const double v =
        stockreserve_detail::newOrderCount(kit.value(1).toDouble(), releaseFlag, quantity);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_GoodsFit SET OrderCount = ?, bOrderChg = bOrderChg OR ? "
                            "WHERE RecID = ?"),
             {Db::ToCurrency(v), mark == OrderCountMark::Changed, kit.value(0)});

    const Db::Rows parts =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO, Spec, \"Count\", Name FROM zt_GoodsFit_Detail "
                                  "WHERE ID = ? ORDER BY RecID"),
                   {kit.value(2).toString()});
    // The component quantity is the count per bundle times the bundles, so 3 bundles with 2 of a
    // part move that part by 6. The floor at 0 applies to each row separately.
    const double bundles = Db::ToCurrency(quantity);
    for (const QSqlRecord &part : parts) {
        const double n = Db::ToCurrency(part.value(2).toDouble() * bundles);
        AdjustGoodsOrderCount(releaseFlag, part.value(0).toString(), part.value(1).toString(),
                              part.value(3).toString(), n, mark);
    }
    tx.commit();
    return v;
}

void ReleaseTradeReservations(const QString &tradeID)
{
    // Call this once per order: nothing here records that the lines were released, so a second
    // call would subtract the same quantities again, eating into what other orders hold.
    Db::Transaction tx(MainConnStr);
    const Db::Rows lines = ReadOrderLines(
        tradeID, {QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"), QStringLiteral("Spec"),
                  QStringLiteral("Count"), QStringLiteral("bFitGoods")});
    for (const QSqlRecord &line : lines) {
        const QString goodsNO = line.value(0).toString();
        const double count = line.value(3).toDouble();
        // A bundle line releases its components too, so it must not go through the plain goods
        // path.
        if (line.value(4).toBool())
            AdjustKitOrderCount(1, goodsNO, count);
        else
            AdjustGoodsOrderCount(1, goodsNO, line.value(2).toString(), line.value(1).toString(),
                                  count);
    }
    tx.commit();
}

int CheckGoodsStock(const QString &goodsNO, const QString & /*spec*/, double quantity)
{
    const QVariant stock = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT Stock FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID LIMIT 1"),
        {goodsNO});
    // 2 means the goods are unknown, 1 that stock is short, and 0 that the quantity may go out.
    // With 5 on hand, asking for 6 gives 1, or 0 when the negativeStock setting allows it.
    if (!stock.isValid())
        return 2;
    if (quantity > stock.toDouble())
        return BaseSettings.negativeStock ? 0 : 1;
    return 0;
}

int CheckKitStock(const QString &kitNO, double quantity)
{
    const QVariant stock = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT Stock FROM zt_GoodsFit WHERE GoodsNO = ? ORDER BY RecID LIMIT 1"),
        {kitNO});
    // Uses the same result codes as CheckGoodsStock, judged by the bundle's own Stock and not by
    // its components.
    if (!stock.isValid())
        return 2;
    // Whole bundles only, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
    const double whole = std::nearbyint(stock.toDouble());
    if (whole >= quantity)
        return 0;
    return BaseSettings.negativeStock ? 0 : 1;
}

QString GetKitId(const QString &goodsNO)
{
    // This ID, not the goods number, is what zt_GoodsFit_Detail rows are matched by; it is empty
    // when there is no such bundle.
    return Db::scalar(MainConnStr,
                      QStringLiteral(
                          "SELECT ID FROM zt_GoodsFit WHERE GoodsNO = ? ORDER BY RecID LIMIT 1"),
                      {goodsNO})
        .toString();
}

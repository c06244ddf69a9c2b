#include "ui/Openers.h"

namespace Openers {

Opener<QWidget *, const TradeDetailRequest &> &tradeDetail()
{
    static Opener<QWidget *, const TradeDetailRequest &> opener;
    return opener;
}

Opener<QWidget *, const QString &> &goodsEditor()
{
    static Opener<QWidget *, const QString &> opener;
    return opener;
}

Opener<QWidget *, const PackageBillRequest &> &packageBill()
{
    static Opener<QWidget *, const PackageBillRequest &> opener;
    return opener;
}

Opener<QWidget *, const QString &> &goodsSalesList()
{
    static Opener<QWidget *, const QString &> opener;
    return opener;
}

Opener<QWidget *, const QString &> &goodsStockMoves()
{
    static Opener<QWidget *, const QString &> opener;
    return opener;
}

Opener<QWidget *, TradeReceipt &> &tradeReceipt()
{
    static Opener<QWidget *, TradeReceipt &> opener;
    return opener;
}

} // namespace Openers

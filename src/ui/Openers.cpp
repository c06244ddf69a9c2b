/*
 * Holds the one opener behind each function, so the code that installs a window and the code that
 * opens it meet at the same object. Each is a static inside its function, made empty on the first
 * call, so it can be used whatever the order in which other statics are built. Callers must keep
 * to the reference, since a copy would miss a later install or uninstall.
 */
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

// Shares its type with goodsSalesList but has a static of its own, so installing one leaves the
// other as it was.
Opener<QWidget *, const QString &> &goodsStockMoves()
{
    static Opener<QWidget *, const QString &> opener;
    return opener;
}

// The record goes by plain reference: what the installed function writes into it is in the
// caller's object when open() returns.
Opener<QWidget *, TradeReceipt &> &tradeReceipt()
{
    static Opener<QWidget *, TradeReceipt &> opener;
    return opener;
}

Opener<QWidget *> &invalidGoods()
{
    static Opener<QWidget *> opener;
    return opener;
}

Opener<QWidget *, const SmsRequest &> &orderSms()
{
    static Opener<QWidget *, const SmsRequest &> opener;
    return opener;
}

Opener<QWidget *, const QList<BulkSmsRow> &> &bulkSms()
{
    static Opener<QWidget *, const QList<BulkSmsRow> &> opener;
    return opener;
}

Opener<QWidget *, NoticeMail &> &noticeMail()
{
    static Opener<QWidget *, NoticeMail &> opener;
    return opener;
}

Opener<QWidget *, const CustomerNotifyRequest &> &customerNotify()
{
    static Opener<QWidget *, const CustomerNotifyRequest &> opener;
    return opener;
}

Opener<QWidget *, TradeReturnGoods &> &tradeReturnGoods()
{
    static Opener<QWidget *, TradeReturnGoods &> opener;
    return opener;
}

Opener<QWidget *, TradeReturnMoney &> &tradeReturnMoney()
{
    static Opener<QWidget *, TradeReturnMoney &> opener;
    return opener;
}

Opener<QWidget *, const QString &> &tradeChargeAR()
{
    static Opener<QWidget *, const QString &> opener;
    return opener;
}

Opener<QWidget *> &upgradeFrom21()
{
    static Opener<QWidget *> opener;
    return opener;
}

} // namespace Openers

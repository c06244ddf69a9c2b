#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rules every order (zt_Trade with its lines in zt_TradeGoods) keeps, whoever writes it: the
// texts of its states, the forms of its key, its goods summary and its Currency arithmetic.

// Stage of an order (TradeStatus).
namespace TradeStage {
inline const QString Confirm = QStringLiteral("确认订单");    // new, awaiting review
inline const QString PayAndShip = QStringLiteral("收款发货"); // settled, awaiting shipping
inline const QString Done = QStringLiteral("交易完成");
inline const QString Cancelled = QStringLiteral("交易取消");
} // namespace TradeStage

// Settlement method of an order (ChargeType).
namespace ChargeType {
inline const QString Escrow = QStringLiteral("担保交易");
inline const QString Bank = QStringLiteral("银行收款");
inline const QString Cash = QStringLiteral("现金收款");
inline const QString CashOnDelivery = QStringLiteral("快递代收");
inline const QString OnAccount = QStringLiteral("欠款计应收");
inline const QString PreDeposit = QStringLiteral("客户预存款");
// All six, in the order the settlement boxes list them.
QStringList all();
} // namespace ChargeType

// Collection state of an order's money (CashStatus).
namespace CashStatus {
inline const QString Waiting = QStringLiteral("待收款");
inline const QString Ready = QStringLiteral("准备收");
inline const QString Partial = QStringLiteral("部分收款");
inline const QString Collected = QStringLiteral("收款完毕");
} // namespace CashStatus

// Postage state of an order (PostStatus).
namespace PostStatus {
inline const QString PaidAtSending = QStringLiteral("邮资现付");
inline const QString Unpaid = QStringLiteral("邮资待付");
inline const QString Ready = QStringLiteral("准备付");
inline const QString Paid = QStringLiteral("邮资已付");
} // namespace PostStatus

// The key (ID) of an order registered by hand: its business number followed by a new unique
// id, so the key begins with the TradeNO. Readers treat keys as opaque.
QString RegisteredTradeId(const QString &tradeNo);
// The key of a counter sale: a new unique id alone.
QString CashSaleTradeId();

// One entry of the goods summary: the line's name and its quantity as the grid shows it. A
// bundle line is one entry with the bundle's own name and quantity, never its parts.
struct GoodsListEntry
{
    GoodsListEntry(const QString &name, const QString &countText)
        : name(name)
        , countText(countText)
    {}
    // The quantity in its shortest decimal form (2, 1.5).
    GoodsListEntry(const QString &name, double count);

    QString name;
    QString countText;
};

// The goods summary (GoodsList) of an order: "name(quantity)" per line in line order, joined by
// one blank. Above 80 GBK bytes it is cut to 77 bytes (76 when a Chinese character would be
// split) and "..." is appended, so it never exceeds 80 bytes nor ends in half a character.
QString BuildGoodsList(const QList<GoodsListEntry> &lines);
constexpr int GoodsListMaxBytes = 80;

// Currency arithmetic: values are whole numbers of 1/10000. A typed decimal becomes Currency by
// Db::ToCurrency; a product of two Currency values (quantity x price, amount x factor) is the
// exact product of the scaled integers, rounded to the nearest 1/10000 with halves to even
// (MoneyFigure::times), and then the double a currency column stores for it. A product no such
// column keeps as it is throws std::domain_error (MoneyFigure::checkedValue): it is never
// handed on as another figure. Where the figure is summed or refused by its box, work on
// MoneyFigure itself.
double CurrencyProduct(double a, double b);

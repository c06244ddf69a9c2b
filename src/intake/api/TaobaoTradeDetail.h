#pragma once

#include "core/MoneyText.h"
#include "operations/Staging.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

// A paid Taobao trade from its detail reply (taobao.trade.fullinfo.get) to staging rows: the
// reply is read whole and every value it needs checked before anything is written; then its
// goods lines and its header go into qv_OrderDetail and qv_TradeLog together or not at all.

// One order line of the reply, its texts as the platform sent them; an element the line lacks
// is empty (never the previous line's).
struct TaobaoOrderLine
{
    int position = 0; // from 0 within its `orders` element: selects the line's seller codes
    QString status;
    QString refundStatus;
    bool hasRefundStatus = false;
    QString title;
    QString skuPropertiesName;
    QString num;
    QString price;
    QString totalFee;
    QString itemMealName;
};

// The trade element's values that staging reads, by element name; an element met twice keeps
// its last text.
struct TaobaoTradeDetail
{
    QStringList tids; // the text of every `tid` element, in document order
    QString buyerNick;
    QString type;
    QString payTime;
    QString created;
    QString payment;
    QString postFee;
    QString sellerMemo;
    QString alipayNo;
    QString buyerMessage;
    QString receiverName;
    QString receiverState;
    QString receiverCity;
    QString receiverDistrict;
    QString receiverAddress;
    QString receiverZip;
    QString receiverMobile;
    QString receiverPhone;
    QString buyerEmail;
    QString shippingType;
    QList<TaobaoOrderLine> lines; // every child of every `orders` element, in document order

    // Whether a `tid` element names another trade than `tid`.
    bool namesAnotherTrade(const QString &tid) const;
};

// Reads the trade element, the first child element of the reply's document element; an empty
// detail when there is none.
TaobaoTradeDetail ReadTaobaoTradeDetail(const QDomDocument &reply);

// The seller's codes of a trade's order lines as the trade list gave them, by line position. A
// detail line beyond them has no code of its own.
struct SellerCodes
{
    QStringList outerIids;   // the item codes (outer_iid)
    QStringList outerSkuIds; // the variant codes (outer_sku_id)
};

// What staging a trade takes besides its reply.
struct PaidTradeContext
{
    QString tid;        // the trade number asked for
    QString orderId;    // the staging key of the trade
    QString shopName;   // the shop of the run
    QString chargeType; // the shop's charge type, for trades that are not cash on delivery
    SellerCodes codes;
};

// Reads the amounts, quantities and times of a platform reply and remembers the first that is
// none ("element：text"), or the first figure worked out from them that no currency column
// keeps (FigureRefusal); a value that is none reads as 0 or an invalid time.
class ReplyValueReader
{
public:
    // An amount or quantity held as currency, by the money rule: one no currency column keeps
    // as written is none.
    double currency(const char *element, const QString &text);
    // An amount that enters a figure: the number its text writes, exactly, to the
    // ten-thousandth.
    MoneyFigure figure(const char *element, const QString &text);
    // Remembers a figure worked out from `from` that no currency column keeps.
    void check(const QString &from, const QString &name, const MoneyFigure &figure);
    QDateTime moment(const char *element, const QString &text);
    void fail(const QString &what, const QString &text);
    void fail(const char *element, const QString &text) { fail(QLatin1String(element), text); }
    const QString &problem() const { return m_problem; }

private:
    QString m_problem;
};

// A trade checked and turned into rows, or why it cannot be staged now.
struct PaidTradeRows
{
    enum class Problem {
        None,
        // A line without a refund status: the trade waits for a later run, so a paid order is
        // never staged ready without some of its goods.
        NoRefundStatus,
        // An amount, quantity or time that is not one, or a figure worked out from them that no
        // currency column keeps; `detail` names the element and its text, or the figure.
        Unreadable,
    };
    Problem problem = Problem::None;
    QString detail;

    QList<StagedLine> lines; // the staged goods lines, numbered from 1, with the trade's key
    StagedOrder header;      // the columns of a new header row
};

// The lines and header of the trade. A line is staged when its status is
// "WAIT_SELLER_SEND_GOODS" and its refund status "NO_REFUND"; a line of any other refund status
// counts as refunded, and its total comes off the trade's amounts. Each staged line is matched
// to the catalogue (MatchOrderLine); its Dis is (total_fee / num) / price in currency, each
// quotient cut at four decimals, and 0 when the price or the quantity is 0.
PaidTradeRows BuildPaidTradeRows(const TaobaoTradeDetail &trade, const PaidTradeContext &context);

// The columns a paid trade sets in its header, copied from `paid` into `row`. The platform
// number, the shop, the buyer, the receiver and the posting state stay as `row` has them, as do
// the columns a paid trade does not set: a completed placeholder keeps them.
void ApplyPaidHeaderColumns(StagedOrder &row, const StagedOrder &paid);

enum class PaidTradeWrite {
    Staged,    // lines and header written
    Duplicate, // the number was staged more than once: its extra rows removed, nothing written
    PlaceholderGone, // the unpaid placeholder to complete is no longer there: nothing written
};

// Writes the trade in one immediate transaction: a new header row, or with
// `completePlaceholder` the one staged row of the number completed in place. A duplicate
// number keeps only a copy already made into an order (RemoveDuplicateStagedRows). Throws
// (Db::SqlError), with nothing written, when a statement fails.
PaidTradeWrite WritePaidTrade(const PaidTradeRows &rows, bool completePlaceholder);

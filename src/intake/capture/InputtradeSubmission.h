#pragma once

#include <QString>
#include <QStringList>

// Turning a staged Excel order into an order of the first stage ("确认订单").

// What became of one staged order.
struct ExcelOrderSubmission
{
    enum class Kind {
        Created,        // the order was written
        Missing,        // no staged order has that key
        Refused,        // the buyer is black-listed and the settings refuse such buyers
        AlreadyOrdered, // an order was made of it before; nothing new was written
        // a figure of the order no currency column keeps (a line's amount, a bundle part's
        // count or amount, the goods total): nothing written, `message` says which
        Unkept,
    };
    Kind kind = Kind::Missing;
    QString tradeId; // the order's key (zt_Trade.ID) when created or made before
    // For the caller to show: "黑名单客户，被阻止！" when refused, the figure's refusal when
    // unkept.
    QString message;
    QStringList notices; // what the queued SMS could not fill, for the caller to show

    // Whether the staged rows have served and go.
    bool isDone() const { return kind == Kind::Created || kind == Kind::AlreadyOrdered; }
};

// Writes the staged order `stagedKey` as an order: the buyer found or added as a customer (an
// existing one is never changed), a "JY" number, one line per staged line (a bundle as one line
// per component), the reservations, the order row with its goods summary, weight and totals,
// the log entry "录入订单" and the notices of a new order, all in one transaction: a failure
// leaves nothing written. The amounts are worked out exactly (a line's amount 单价 × 数量 × 折扣,
// each product rounded to the ten-thousandth; the goods total their sum), and an order with a
// figure no currency column keeps is refused before anything is written. The order's key is its
// number followed by the staged key, and a staged order whose key already ends an order's key is
// not written again. The staging tables are left as they are.
ExcelOrderSubmission ImportExcelOrder(const QString &stagedKey);

// ImportExcelOrder under the operator name "Excel", then the staged rows removed when the
// order is written or was made before.
ExcelOrderSubmission SubmitExcelStagedOrder(const QString &stagedKey);

/*
 * Works out series of waybill numbers and stores them in the orders. A series is built purely from
 * text, through one of two ways of counting: S10 numbers step their serial and get a new check
 * digit, plain numbers are added to digit by digit. Storing runs over all entries in one
 * transaction on the main database, and each order is written only while it is still in the
 * shipping stage.
 */
#include "order/shipping/WaybillNumbers.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "operations/StagingMarks.h"
#include "order/shipping/ShippingConditions.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace waybillnumbers_detail {

// Accepts only the ASCII digits 0 to 9, so full-width digits fail, and so does an empty text.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Decimal text plus `add`, at the same length; nullopt when it would need another digit.
std::optional<QString> addToDigits(const QString &digits, qint64 add)
{
    // The whole amount starts as the carry and is worked off from the right. 0199 plus 1 gives
    // 0200; 98 plus 15 leaves 3 with carry 2, then 1 with carry 1, and as no digit is left the
    // result is nullopt.
    QString result = digits;
    qint64 carry = add;
    for (qsizetype i = result.size() - 1; i >= 0 && carry > 0; --i) {
        const qint64 sum = result.at(i).digitValue() + carry;
        result[i] = QChar(u'0' + int(sum % 10));
        carry = sum / 10;
    }
    if (carry > 0)
        return std::nullopt;
    return result;
}

// Tests only the length and a capital E at any position. Whether the serial is numeric is checked
// separately by MakeWaybillSeries.
bool isS10(const QString &first)
{
    return first.size() == 13 && first.contains(u'E');
}

} // namespace waybillnumbers_detail

QString NextWaybillNumber(const QString &serial, const QString &first)
{
    using namespace waybillnumbers_detail;
    if (serial.size() != 8 || !allDigits(serial) || first.size() != 13)
        return QString();
    const std::optional<QString> next = addToDigits(serial, 1);
    if (!next)
        return QString();
    // Each serial digit is multiplied by the weight at its place. For 12345678 the sum is 204,
    // which leaves 6 when divided by 11, so the check digit is 11 - 6 = 5.
    static const int weights[8] = {8, 6, 4, 2, 3, 5, 9, 7};
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += weights[i] * next->at(i).digitValue();
    // The result lies between 1 and 11, but only one digit fits: remainder 0 gives 11 and becomes
    // 5, remainder 1 gives 10 and becomes 0.
    int check = 11 - sum % 11;
    if (check == 11)
        check = 5;
    else if (check == 10)
        check = 0;
    // Only the two letters at each end come from the first number; its own check digit at index 10
    // is dropped and replaced.
    return first.left(2) + *next + QString::number(check) + first.mid(11, 2);
}

WaybillSeries MakeWaybillSeries(const QString &first, int count)
{
    using namespace waybillnumbers_detail;
    WaybillSeries series;
    if (first.size() <= 7) {
        series.error = InvalidWaybillNumberText;
        return series;
    }
    QStringList numbers;
    if (isS10(first)) {
        if (!allDigits(first.mid(2, 8))) {
            series.error = InvalidWaybillNumberText;
            return series;
        }
        // The first number goes into the series as typed, without comparing its check digit.
        QString current = first;
        for (int i = 0; i < count; ++i) {
            // An empty text means the previous serial was 99999999. The numbers gathered so far
            // are dropped, so the caller gets a full series or none.
            if (current.isEmpty()) {
                series.error = InvalidWaybillNumberText;
                return series;
            }
            numbers << current;
            if (i + 1 < count)
                current = NextWaybillNumber(current.mid(2, 8), first);
        }
    } else {
        if (!allDigits(first)) {
            series.error = WaybillNumberNotNumericText;
            return series;
        }
        // Counted in decimal text, so no length loses a digit and leading zeros stay.
        if (count > 0 && !addToDigits(first, count - 1)) {
            series.error = InvalidWaybillNumberText;
            return series;
        }
        // The largest step, count - 1, has already been found to fit, so each smaller one yields a
        // value. From 0098 a count of 3 gives 0098, 0099 and 0100.
        for (int i = 0; i < count; ++i)
            numbers << *addToDigits(first, i);
    }
    series.numbers = numbers;
    return series;
}

std::optional<WaybillNumberOrder> ReadWaybillNumberOrder(const QString &tradeId)
{
    const std::optional<QSqlRecord> found = ReadOrderColumns(
        tradeId, {QStringLiteral("ID"), QStringLiteral("TradeNO"), QStringLiteral("CustomerID"),
                  QStringLiteral("SndTo"), QStringLiteral("PostID")});
    if (!found)
        return std::nullopt;
    // The indexes follow the order of the column names passed to ReadOrderColumns.
    const QSqlRecord &row = *found;
    WaybillNumberOrder order;
    order.id = row.value(0).toString();
    order.tradeNo = row.value(1).toString();
    order.customerId = row.value(2).toString();
    order.receiver = row.value(3).toString();
    order.postId = row.value(4).toString();
    return order;
}

bool HasValidShippingStyle(const QString &tradeId)
{
    // A missing order and a NULL style both count as having no valid style.
    const std::optional<QSqlRecord> order = ReadOrderColumns(tradeId, {QStringLiteral("SndStyle")});
    if (!order || order->value(0).isNull())
        return false;
    return Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_SndStyle WHERE Style = ?"),
                      {order->value(0)});
}

void SaveWaybillNumbers(const QList<WaybillNumberEntry> &entries, const std::function<void()> &step)
{
    Db::Transaction transaction(MainConnStr);
    for (const WaybillNumberEntry &entry : entries) {
        // An order that has left the stage since it was listed keeps its old number, and the other
        // entries still go through.
        OrderGuard waiting;
        waiting.stage = ShippingStage;
        WriteOrderChanges(entry.id, {{QStringLiteral("PostID"), entry.number}}, waiting);
        if (BaseSettings.bSndSysAftP) {
            // Read again under the same guard, so an order that has left the stage is not marked
            // shipped either. The values are then handed over in the opposite order to the
            // columns: sTradeNO first, then SndStyle.
            const std::optional<QSqlRecord> found = ReadOrderColumns(
                entry.id, {QStringLiteral("SndStyle"), QStringLiteral("sTradeNO")}, waiting);
            if (found)
                MarkTradesShipped(found->value(1).toString(), found->value(0).toString(),
                                  entry.number);
        }
        // Runs while the transaction is still open and also for orders the guard passed over, so
        // it reports progress and not a stored number.
        if (step)
            step();
    }
    transaction.commit();
}

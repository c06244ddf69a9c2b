/*
 * Reads an order and its customer into rows of text, checks typed texts and writes back the
 * columns that changed. Two tables tie each database column to a struct member and a kind of
 * value; reading, comparing and writing all loop over them, so a column added to a table takes
 * part in all three. A text goes through TradeDetailValueProblem before it is converted, and two
 * texts of a number or date are compared by what they would store. SaveTradeDetail puts the order,
 * the customer and the log entry in one transaction.
 */
#include "order/registration/TradeDetailSave.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/CustomerRow.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace tradedetailsave_detail {

using Kind = TradeDetailValueKind;

// The member pointer lets one loop read or compare any column of a row; the kind decides how its
// text is shown, checked and converted.
template <typename Row> struct ColumnOf
{
    const char *name;
    QString Row::*member;
    Kind kind;
};

// The order columns the window reads and may write, with the kind of value each takes.
const ColumnOf<TradeDetailOrder> orderColumns[] = {
    {"TradeNO", &TradeDetailOrder::TradeNO, Kind::Text},
    {"TradeTime", &TradeDetailOrder::TradeTime, Kind::DateTime},
    {"sTradeNO", &TradeDetailOrder::sTradeNO, Kind::Text},
    {"Shop", &TradeDetailOrder::Shop, Kind::Text},
    {"CustomerNeeds", &TradeDetailOrder::CustomerNeeds, Kind::Text},
    {"actionURL", &TradeDetailOrder::actionURL, Kind::Text},
    {"Total", &TradeDetailOrder::Total, Kind::Number},
    {"PostFee", &TradeDetailOrder::PostFee, Kind::Number},
    {"TradeValue", &TradeDetailOrder::TradeValue, Kind::Number},
    {"PayTime", &TradeDetailOrder::PayTime, Kind::DateTime},
    {"otherFee", &TradeDetailOrder::otherFee, Kind::Number},
    // Settlement and shipping dates are text columns: they take any text.
    {"RcvTime", &TradeDetailOrder::RcvTime, Kind::Text},
    {"ChargeType", &TradeDetailOrder::ChargeType, Kind::Text},
    {"RcvValue", &TradeDetailOrder::RcvValue, Kind::Number},
    {"RcvID", &TradeDetailOrder::RcvID, Kind::Text},
    {"sndStyle", &TradeDetailOrder::sndStyle, Kind::Text},
    {"PostFee2", &TradeDetailOrder::PostFee2, Kind::Number},
    {"sndTime", &TradeDetailOrder::sndTime, Kind::Text},
    {"PostID", &TradeDetailOrder::PostID, Kind::Text},
    {"weight", &TradeDetailOrder::weight, Kind::Number},
    {"weight2", &TradeDetailOrder::weight2, Kind::Number},
    {"packaging", &TradeDetailOrder::packaging, Kind::Text},
    {"drawbackValue", &TradeDetailOrder::drawbackValue, Kind::Number},
    {"SndTo", &TradeDetailOrder::SndTo, Kind::Text},
    {"phone", &TradeDetailOrder::phone, Kind::Text},
    {"Zip", &TradeDetailOrder::Zip, Kind::Text},
    {"province", &TradeDetailOrder::Province, Kind::Text},
    {"City", &TradeDetailOrder::City, Kind::Text},
    {"Area", &TradeDetailOrder::Area, Kind::Text},
    {"Adr", &TradeDetailOrder::Adr, Kind::Text},
    {"CustomerID", &TradeDetailOrder::CustomerID, Kind::Text},
    {"CustomerName", &TradeDetailOrder::CustomerName, Kind::Text},
    {"Remark", &TradeDetailOrder::Remark, Kind::Text},
    {"Country", &TradeDetailOrder::Country, Kind::Text},
    {"Currency", &TradeDetailOrder::Currency, Kind::Text},
    {"RcvStyle", &TradeDetailOrder::RcvStyle, Kind::Text},
    {"Days", &TradeDetailOrder::Days, Kind::Number},
    {"bReach", &TradeDetailOrder::bReach, Kind::Number},
    {"bEvaluate_Get", &TradeDetailOrder::bEvaluate_Get, Kind::Number},
    {"bEvaluate_Post", &TradeDetailOrder::bEvaluate_Post, Kind::Number},
    {"bDrawback", &TradeDetailOrder::bDrawback, Kind::Number},
    {"bTrouble", &TradeDetailOrder::bTrouble, Kind::Number},
};

// The customer columns the window reads and may write, all text, and where each goes in the
// customer row's values.
struct CustomerColumn
{
    const char *name;
    QString TradeDetailCustomer::*member;
    Kind kind;
    // Left unset for a column that did not change; see writeCustomerChanges.
    std::optional<QString> CustomerValues::*value;
};
const CustomerColumn customerColumns[] = {
    {"customerID", &TradeDetailCustomer::customerID, Kind::Text, &CustomerValues::customerID},
    {"Name", &TradeDetailCustomer::Name, Kind::Text, &CustomerValues::Name},
    {"Class", &TradeDetailCustomer::Class, Kind::Text, &CustomerValues::Class},
    {"Tel", &TradeDetailCustomer::Tel, Kind::Text, &CustomerValues::Tel},
    {"Country", &TradeDetailCustomer::Country, Kind::Text, &CustomerValues::Country},
    {"province", &TradeDetailCustomer::province, Kind::Text, &CustomerValues::province},
    {"City", &TradeDetailCustomer::City, Kind::Text, &CustomerValues::City},
    {"Area", &TradeDetailCustomer::Area, Kind::Text, &CustomerValues::Area},
    {"Adr", &TradeDetailCustomer::Adr, Kind::Text, &CustomerValues::Adr},
    {"Zip", &TradeDetailCustomer::Zip, Kind::Text, &CustomerValues::Zip},
    {"eMail", &TradeDetailCustomer::eMail, Kind::Text, &CustomerValues::eMail},
    {"QQ", &TradeDetailCustomer::QQ, Kind::Text, &CustomerValues::QQ},
    {"memberGrade", &TradeDetailCustomer::memberGrade, Kind::Text, &CustomerValues::memberGrade},
    {"memberID", &TradeDetailCustomer::memberID, Kind::Text, &CustomerValues::memberID},
    {"purchasing_power", &TradeDetailCustomer::purchasing_power, Kind::Text,
     &CustomerValues::purchasing_power},
    {"price_sensitive", &TradeDetailCustomer::price_sensitive, Kind::Text,
     &CustomerValues::price_sensitive},
    {"feelings", &TradeDetailCustomer::feelings, Kind::Text, &CustomerValues::feelings},
    {"style", &TradeDetailCustomer::style, Kind::Text, &CustomerValues::style},
};

QString shownValue(const QVariant &value, Kind kind)
{
    // Tested before the kind, since a NULL number would otherwise turn into 0 and look like an
    // entered amount.
    if (value.isNull())
        return QString();
    // Every number column is currency: shown whole, so that the text stores what it came from.
    if (kind == Kind::Number)
        return MoneyFigure::of(value.toDouble()).text();
    return value.toString();
}

// The value written for a text of the window; throws when the column refuses it.
QVariant storedValue(const QString &text, Kind kind)
{
    // The check comes before the conversion, so the cases below can take the text as parseable or
    // blank.
    const QString problem = TradeDetailValueProblem(kind, text);
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::Number: {
        // A cleared number is stored as NULL, not as 0; a text of blanks counts as cleared.
        if (Text::trim(text).isEmpty())
            return QVariant();
        double number = 0;
        Text::parseNumber(text, &number);
        return Db::ToCurrency(number);
    }
    case Kind::DateTime: {
        if (Text::trim(text).isEmpty())
            return QVariant();
        const QDateTime moment = Clock::parseDateTime(text);
        // The colon decides whether a time is stored: a date followed by 10:30 keeps its time, a
        // date alone is written without one.
        return text.contains(u':') ? Clock::dateTimeText(moment) : Clock::dateText(moment.date());
    }
    }
    // Each kind returns inside the switch; this line serves only a value outside the enumeration.
    return text;
}

// Whether `edited` stores as something else than `loaded`.
bool differs(const QString &loaded, const QString &edited, Kind kind)
{
    if (loaded == edited)
        return false;
    // A plain text counts as changed by any character, blanks included. A number or date that
    // cannot be converted also counts as changed, and is caught here because storedValue would
    // throw on it.
    if (kind == Kind::Text || !TradeDetailValueProblem(kind, edited).isEmpty() ||
        !TradeDetailValueProblem(kind, loaded).isEmpty())
        return true;
    // Both sides are converted, so typing 82.90 over 82.9 is no change although the texts differ.
    return storedValue(loaded, kind) != storedValue(edited, kind);
}

// Uses the same comparison as changedColumns and writeCustomerChanges, so what is reported as a
// change matches what they pick for writing. It stops at the first difference.
template <typename Row, typename Column, size_t N>
bool rowDiffers(const Row &loaded, const Row &edited, const Column (&columns)[N])
{
    for (const auto &column : columns) {
        if (differs(loaded.*column.member, edited.*column.member, column.kind))
            return true;
    }
    return false;
}

template <typename Row, typename Column, size_t N>
Row readRow(const QSqlRecord &record, const Column (&columns)[N])
{
    Row row;
    // A name the record lacks yields an invalid value and so the empty text, which means a
    // misspelt column name shows up as an empty field and not as an error.
    for (const auto &column : columns)
        row.*column.member =
            shownValue(record.value(QString::fromLatin1(column.name)), column.kind);
    return row;
}

// The columns of `edited` that differ from `loaded`, with their stored values.
template <typename Row, size_t N>
Db::Named changedColumns(const Row &loaded, const Row &edited, const ColumnOf<Row> (&columns)[N])
{
    Db::Named changed;
    // storedValue throws on the first refused text, so the caller gets either the complete set of
    // changes or none.
    for (const auto &column : columns) {
        if (differs(loaded.*column.member, edited.*column.member, column.kind))
            changed.add(QString::fromLatin1(column.name),
                        storedValue(edited.*column.member, column.kind));
    }
    return changed;
}

// Writes the customer columns the window changed, through the customer row's writer.
void writeCustomerChanges(const TradeDetailCustomer &loaded, const TradeDetailCustomer &edited)
{
    // Starts with every value unset; only the columns that differ are filled in below.
    CustomerValues values;
    bool changed = false;
    for (const CustomerColumn &column : customerColumns) {
        if (!differs(loaded.*column.member, edited.*column.member, column.kind))
            continue;
        // Taken as typed, without storedValue, which holds as long as every row of customerColumns
        // is of the Text kind.
        values.*column.value = edited.*column.member;
        changed = true;
    }
    // The row is found by the RecID it was read with, so a changed nickname corrects the same
    // customer. With no difference nothing is written.
    if (changed)
        UpdateCustomer(loaded.RecID.toLongLong(), values);
}

} // namespace tradedetailsave_detail

std::optional<TradeDetailOrder> ReadTradeDetailOrder(const QString &tradeId)
{
    using namespace tradedetailsave_detail;
    const std::optional<QSqlRecord> found = ReadOrder(tradeId);
    if (!found)
        return std::nullopt;
    const QSqlRecord &record = *found;
    TradeDetailOrder order = readRow<TradeDetailOrder>(record, orderColumns);
    // This and the fields below are not in orderColumns: they are read here, but are neither
    // compared nor written by the save.
    order.ID = record.value(QStringLiteral("ID")).toString();
    order.favourableMoney =
        shownValue(record.value(QStringLiteral("favourableMoney")), Kind::Number);
    // A NULL converts to 0 and so reads as false.
    order.bRcv = record.value(QStringLiteral("bRcv")).toInt() != 0;
    order.bPackage = record.value(QStringLiteral("bPackage")).toInt() != 0;
    order.bSnd = record.value(QStringLiteral("bSnd")).toInt() != 0;
    return order;
}

std::optional<TradeDetailCustomer> ReadTradeDetailCustomer(const QString &customerId)
{
    const std::optional<QSqlRecord> record = FindCustomerByNickname(customerId);
    if (!record)
        return std::nullopt;
    TradeDetailCustomer customer =
        readRow<TradeDetailCustomer>(*record, tradedetailsave_detail::customerColumns);
    // Kept beside the table columns because the save needs it to address the row.
    customer.RecID = record->value(QStringLiteral("RecID")).toString();
    return customer;
}

QString TradeDetailValueProblem(TradeDetailValueKind kind, const QString &text)
{
    const QString trimmed = Text::trim(text);
    switch (kind) {
    case TradeDetailValueKind::Text:
        return QString();
    case TradeDetailValueKind::Number: {
        // Every number column of the window is written as currency.
        const TypedMoney typed = ReadTypedMoney(trimmed);
        // An empty amount is no fault: it clears the column, as storedValue does with it.
        if (typed.ok() || typed.fault == MoneyTextFault::Empty)
            return QString();
        return QStringLiteral("“%1”不是有效的数值").arg(trimmed);
    }
    case TradeDetailValueKind::DateTime:
        // The blank text is let through before parsing, since it clears the column.
        if (trimmed.isEmpty() || Clock::parseDateTime(trimmed).isValid())
            return QString();
        return QStringLiteral("“%1”不是有效的日期时间").arg(trimmed);
    }
    return QString();
}

QString TradeDetailMoneyText(double value)
{
    // The same form shownValue gives a number read from the database, so a recomputed amount that
    // equals the stored one also has the same text.
    return MoneyFigure::of(value).text();
}

bool TradeDetailChanged(const TradeDetailEdits &edits)
{
    using namespace tradedetailsave_detail;
    // Without a loaded order SaveTradeDetail writes nothing, so edits of the customer alone do not
    // count.
    if (!edits.loadedOrder)
        return false;
    // The customer is compared only when it was read; otherwise edits.customer is a blank row with
    // nothing to compare it to.
    return rowDiffers(*edits.loadedOrder, edits.order, orderColumns) ||
           (edits.loadedCustomer &&
            rowDiffers(*edits.loadedCustomer, edits.customer, customerColumns));
}

void SaveTradeDetail(const TradeDetailEdits &edits, const TradeLogWriter &writeLog)
{
    using namespace tradedetailsave_detail;
    if (!edits.loadedOrder)
        return;
    // A copy, because the name and nickname are adjusted for the write while the caller's edits
    // stay as they are.
    TradeDetailOrder order = edits.order;
    if (edits.loadedCustomer) {
        const QString name = Text::trim(edits.customer.Name);
        // A customer name of "  A  " goes into the order as "A"; a blank one leaves the order's
        // own name alone.
        if (!name.isEmpty())
            order.CustomerName = name;
    }
    const QString nickname = Text::trim(order.CustomerID);
    // A nickname of blanks only is not replaced by the empty text; it stays as typed.
    if (!nickname.isEmpty())
        order.CustomerID = nickname;

    // Opened before the first write and committed after the last, so an exception anywhere between
    // leaves without the commit.
    Db::Transaction transaction(MainConnStr);
    // The key comes from the row as read, so nothing edited in the window can direct the write to
    // another order.
    WriteOrderChanges(edits.loadedOrder->ID, changedColumns(*edits.loadedOrder, order, orderColumns));
    if (edits.loadedCustomer)
        writeCustomerChanges(*edits.loadedCustomer, edits.customer);
    // The entry follows the rows, so a failed write leaves no entry behind.
    if (writeLog)
        writeLog(edits.loadedOrder->ID, TradeDetailSavedEvent);
    else
        AddTradeLog(edits.loadedOrder->ID, TradeDetailSavedEvent);
    // Reached only when both rows and the log entry went through.
    transaction.commit();
}

#pragma once

#include "operations/PlaceholderFill.h"

#include <QString>
#include <QStringList>

// The values of the order notice mails: the 45 placeholders of the notice window, filled from
// the order, its goods, its buyer, the seller and the order's shop.

// The values both notice mails share, under their keys: "clock.date" and "clock.time" (now,
// as "yyyy-MM-dd" and "HH:mm:ss"); "seller." + a column of the first zt_UserInfo row (false
// when there is none); "buyer." + a column of the zt_Customer row of `customerId` (false when
// there is none). Amounts in their plain decimal form, an empty column as the empty text.
void PutClockNoticeValues(PlaceholderValues &values);
bool PutSellerNoticeValues(PlaceholderValues &values);
bool PutBuyerNoticeValues(PlaceholderValues &values, const QString &customerId);

// The 45 placeholders in their order of filling. Keys name the source: "trade.", "buyer.",
// "seller." + a column (the shop's columns replace seller values), "goods." for the goods
// texts, "clock." for the moment of loading, and "none" for the two that are always empty.
const PlaceholderTable &OrderNoticePlaceholders();

// What loading found: the values by key, and the loading messages in the order they came.
struct NoticeValueSet
{
    PlaceholderValues values;
    QStringList messages;
};

// Loads the values of order `tradeKey` (zt_Trade.ID) step by step; a step that finds nothing
// adds its message and loading goes on. Texts: text columns as stored, amounts in their plain
// decimal form, TradeTime as "yyyy-MM-dd" with the time unless it is midnight, sndTime and
// RcvTime as stored, an empty column as the empty text. The date and time of loading are
// always set; an empty key ends the loading with its message before anything is read.
NoticeValueSet LoadTradeNoticeValues(const QString &tradeKey);

// The 22 placeholders of the customer mail in their order of filling; keys as above, with
// "customer.id" for the customer's nickname.
const PlaceholderTable &CustomerNoticePlaceholders();

// Loads the values of the customer mail to `customerId`: the date and time of loading always;
// an empty nickname ends the loading with its message; then the seller and the customer, each
// missing row adding its message while loading goes on.
NoticeValueSet LoadCustomerMailValues(const QString &customerId);

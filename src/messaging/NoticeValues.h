#pragma once

#include "operations/PlaceholderFill.h"

#include <QString>
#include <QStringList>

// The values of the order notice mails: the 45 placeholders of the notice window, filled from
// the order, its goods, its buyer, the seller and the order's shop.

// The 45 placeholders in their order of filling. Keys name the source: "trade.", "buyer.",
// "seller." + a column (the shop's columns replace seller values), "goods." for the goods
// texts, "clock." for the moment of loading, and "none" for the two that are always empty.
const PlaceholderTable &OrderNoticePlaceholders();

// What loading found: the values by key, and the loading messages in the order they came.
struct TradeNoticeValues
{
    PlaceholderValues values;
    QStringList messages;
};

// Loads the values of order `tradeKey` (zt_Trade.ID) step by step; a step that finds nothing
// adds its message and loading goes on. Texts: text columns as stored, amounts in their plain
// decimal form, TradeTime as "yyyy-MM-dd" with the time unless it is midnight, sndTime and
// RcvTime as stored, an empty column as the empty text. The date and time of loading are
// always set; an empty key ends the loading with its message before anything is read.
TradeNoticeValues LoadTradeNoticeValues(const QString &tradeKey);

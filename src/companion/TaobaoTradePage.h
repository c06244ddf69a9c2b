#pragma once

#include "companion/ParsedPage.h"

// The Taobao seller's trade detail page ("尽享淘宝乐趣"), older generation (capital tags,
// unquoted values) or newer (lower case, quoted): the buyer, the receiving address row, the
// message, memo and shipping text, the payment and order numbers, the time, the postage and
// every goods line not cancelled, its discount as a factor. Each header value is cut with the
// older markers from the page brought to the old form (OldFormPage) and, when that gives
// "未知", with the newer ones from the page as given; newer goods lines are read only when the
// old form has no older one, and come after the boxes. A missing marker gives "未知"
// or an empty box, never a stop.
ParsedPage ParseTaobaoTradePage(const QString &page);

#pragma once

#include "companion/ParsedPage.h"

// The seller's view of one Paipai order ("腾讯旗下网站"): the purchase layout when the page
// holds "商品列表" and "买家购买信息", else the deal layout, read on the page's main deal
// block. Either gives the nickname with the QQ number in brackets, the receiver, phones,
// address, postcode, message, payment and order numbers and the postage, and exactly one goods
// line, added after the boxes. Postage, price and quantity convert in one attempt: the first
// that is no number leaves itself and the ones after it 0. Each cut is tried on the page
// brought to the old form first, then on the page as given.
ParsedPage ParsePaipaiTradePage(const QString &page);

#pragma once

#include "companion/ParsedPage.h"

// A Dangdang order page ("我的当当") or the merchant system's ("B2C平台商家管理系统"), which
// carry the same markers: the buyer's account as nickname (and as e-mail when it holds "@"),
// the receiver with the address split at full-width commas and the postcode its last field,
// the remark as the buyer's message, the order number and postage, and the first goods line
// only, added before the boxes. The payment number is emptied, the time left alone. Each cut
// is tried on the page brought to the old form first, then on the page as given.
ParsedPage ParseDangdangPage(const QString &page);

#pragma once

#include "companion/ParsedPage.h"

// A Japanese shop system's order-received page ("受注情報"), most values in form fields: the
// customer id as nickname, the receiver, the delivery company as shipping text, the contact
// remark, and every goods line not "已取消", each at the fixed factor 1.05, added before the
// boxes. The address is not split: province, city and area are emptied. The page has no
// postcode, so the postcode box keeps what the customer look-up put there. Each value is cut
// from the page brought to the old form first, then from the page as given.
ParsedPage ParseJapanOrderPage(const QString &page);

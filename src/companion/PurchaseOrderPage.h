#pragma once

#include "companion/ParsedPage.h"

// A distributor's purchase-order page ("我的采购单"): the distributor as nickname, the buyer
// section as receiver, the remark as the buyer's message, and every goods line, added before
// the boxes, the order discount spread evenly over the lines as discount factors. The page has
// no status: every line is added. Each cut is tried on the page brought to the old form first,
// then on the page as given.
ParsedPage ParsePurchaseOrderPage(const QString &page);

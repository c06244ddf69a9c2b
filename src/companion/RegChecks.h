#pragma once

#include "core/Questions.h"
#include "order/registration/OrderRegistrationPosting.h"

// The checks the companion's registration window runs before a save, in the manual order
// window's order (postage, receivable, nickname, customer, pre-deposit, goods lines) with the
// companion's differences: no time check, a nickname "未知" (a page without one) refused like an
// empty one, a black-listed customer refused without a question while bRefuseBlackList is on,
// and of the goods lines only the goods number of every line with a name. Questions go through
// `ask`; nothing is written: a passed check says whether the save updates a stored customer or
// adds one.
OrderDraftCheckOptions RegDraftCheckOptions();
OrderDraftCheck CheckRegDraft(const OrderDraft &draft, const AskUser &ask);

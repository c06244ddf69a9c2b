#pragma once

#include "core/Questions.h"
#include "order/registration/OrderRegistrationPosting.h"

// The checks the companion's registration window runs before a save, in the manual order
// window's order (postage, receivable, time, nickname, customer, pre-deposit, goods lines) with
// the companion's differences: the page's time (ReadPageTime), a nickname "未知" (a page
// without one) refused like an empty one, a black-listed customer refused without a question
// while bRefuseBlackList is on, and of the goods lines the goods number of every line with a
// name and every cell as a number, with no stock check. Questions go through `ask`; nothing is
// written: a passed check says whether the save updates a stored customer or adds one.
OrderDraftCheckOptions RegDraftCheckOptions();
OrderDraftCheck CheckRegDraft(const OrderDraft &draft, const AskUser &ask);

// The order time of a page: "yyyy-M-d" or "yyyy/M/d", with "H:mm" or "H:mm:ss" after a blank
// or not at all; an invalid QDateTime for any other text ("未知" and the empty text among them).
QDateTime ReadPageTime(const QString &text);

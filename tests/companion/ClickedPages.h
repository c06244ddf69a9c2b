#pragma once

#include "shell/BrowserLink.h"

#include <QString>

// A click of the bookmarklet "订单登记-Zorbin" as the companion's link tells it, and the
// clipboard text the bookmarklet writes for a page on that click.
inline const CompanionClick TestClick{true, 0, QStringLiteral("0123456789abcdef")};

inline QString AsClickedPage(const QString &page, const QString &nonce = TestClick.nonce)
{
    return QStringLiteral("ZorbinQuilldesk ") + nonce +
           QStringLiteral(" 2012-03-19T02:00:00.000Z https://trade.example.com/detail.htm?id=7\n") +
           page;
}

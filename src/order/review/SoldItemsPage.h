#pragma once

#include <QString>
#include <QUrl>

// The platform's sold-items page, on which the review window's web tab looks up the buyer of
// the current order. Its host is the setting PeerSettings::taobaoTradeHost(), always reached
// over HTTPS (a server on this machine excepted, as tests run one).

// The sold-items page of the trade host `tradeHost`.
QUrl SoldItemsPageUrl(const QString &tradeHost);

// The text a page is judged by: its body HTML with every "amp;" removed and every "&nbsp;"
// as a blank.
QString PageBodyText(const QString &bodyHtml);

// Whether the page at `address` with body text `bodyText` is the sold-items page: it holds
// "已卖出的宝贝" and lies on the trade host (same scheme, host and port), so that the buyer's
// nickname goes to no other site.
bool ShowsSoldItems(const QString &bodyText, const QString &address, const QString &tradeHost);

// Whether `address` lies on the trade host `tradeHost` as its sold-items page is reached (same
// scheme, host and port).
bool OnTradeHost(const QString &address, const QString &tradeHost);

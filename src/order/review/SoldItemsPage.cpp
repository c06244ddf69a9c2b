/*
 * Builds the sold-items address and judges from a page's text and address whether the browser is
 * there; the functions keep no state.
 */
#include "order/review/SoldItemsPage.h"

#include "platform/http/HttpClient.h"

QUrl SoldItemsPageUrl(const QString &tradeHost)
{
    QUrl url = Http::secureUrl(QUrl(tradeHost));
    url.setPath(QStringLiteral("/trade/itemlist/list_sold_items.htm"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString PageBodyText(const QString &bodyHtml)
{
    QString text = bodyHtml;
    // The order matters: "&amp;nbsp;" first shrinks to "&nbsp;" and only then becomes a blank.
    text.remove(QStringLiteral("amp;"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return text;
}

bool ShowsSoldItems(const QString &bodyText, const QString &address, const QString &tradeHost)
{
    return bodyText.contains(QStringLiteral("已卖出的宝贝")) && OnTradeHost(address, tradeHost);
}

bool OnTradeHost(const QString &address, const QString &tradeHost)
{
    const QUrl page(address);
    const QUrl host = SoldItemsPageUrl(tradeHost);
    // Missing ports are filled in by scheme, so an https page without a port equals a host given
    // with 443. An empty trade host matches nothing.
    return page.isValid() && !host.host().isEmpty() &&
           page.scheme().compare(host.scheme(), Qt::CaseInsensitive) == 0 &&
           page.host().compare(host.host(), Qt::CaseInsensitive) == 0 &&
           page.port(page.scheme() == QLatin1String("https") ? 443 : 80) ==
               host.port(host.scheme() == QLatin1String("https") ? 443 : 80);
}

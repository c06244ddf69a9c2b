#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class EmbeddedBrowser;
class QLabel;
class QWidget;

// The tab "订单检视" of the order windows: the platform's sold-items page in an embedded
// browser, searched for the buyer of the current order; an order without a platform order
// number has nothing to look up there and shows an empty page. The buyer's nickname is filled
// in only on a page of the trade host (PeerSettings::taobaoTradeHost(), over HTTPS), so it goes
// to no other site. The engine starts when the tab is first shown, so a window opens without
// waiting for it. Without a browser engine the tab stays empty and every step does nothing; an
// engine that cannot start, or stops, leaves a message in the tab instead, and the window
// works on without it.
class SoldItemsWebTab : public QObject
{
    Q_OBJECT

public:
    // Waits for `tab` to be shown; then creates the browser (silent: no boxes of the page's
    // own), puts its view into the layout of `tab` and emits started().
    explicit SoldItemsWebTab(QWidget *tab);
    ~SoldItemsWebTab() override;

    // The browser; null until the tab was first shown, where the program has no browser engine
    // or the engine cannot start.
    EmbeddedBrowser *browser() const { return m_browser.get(); }
    // The message the tab shows in place of the web page; empty while the engine works.
    QString failureText() const;

    // The search step for order `key`: on the sold-items page the buyer is searched at once,
    // elsewhere the browser goes to that page (which clears searchDone()).
    void showBuyer(const QString &key);
    // From now on every page the browser completes while no search has been placed on it is
    // searched once for the buyer of the order `currentKey` names (none for an empty key), as
    // soon as it shows the order table ("订单编号").
    void searchEachLoad(std::function<QString()> currentKey);
    // Whether the search has been placed on the page now loaded.
    bool searchDone() const { return m_searchDone; }

    // The body HTML of the page on show with every "amp;" removed and every "&nbsp;" as a
    // blank; an engine answers later.
    void requestPageText(std::function<void(const QString &text)> done);
    // Fills `nickname` into the input "buyernick" of the form "queryconditionform" and
    // submits it.
    void searchBuyer(const QString &nickname);

signals:
    // The tab was first shown and the engine asked to start (browser() may still be null).
    void started();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void showFailure(const QString &reason);
    void pageRead(const QString &key, const QString &text);
    void documentComplete();

    QWidget *m_tab;
    std::unique_ptr<EmbeddedBrowser> m_browser;
    QLabel *m_failureLabel = nullptr;
    std::function<QString()> m_currentKey;
    bool m_searchDone = false;
    bool m_started = false;
};

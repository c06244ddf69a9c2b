/*
 * Runs an embedded browser in a tab and searches the platform's sold-items page for the buyer of
 * the current order. The browser is created once, on the tab's first show or the first showBuyer.
 * A search then goes one of two ways: at once when the page is already open, or after navigating
 * there, when documentComplete finds the page loaded. m_searchDone links the two and keeps the
 * load that a submitted search causes from starting another.
 */
#include "order/review/SoldItemsWebTab.h"

#include "order/review/OrderListData.h"
#include "order/review/SoldItemsPage.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/http/PeerSettings.h"
#include "ui/Guarded.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <QWidget>

SoldItemsWebTab::SoldItemsWebTab(QWidget *tab)
    : QObject(tab)
    , m_tab(tab)
{
    tab->installEventFilter(this);
}

bool SoldItemsWebTab::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still reaches the tab.
    if (watched == m_tab && event->type() == QEvent::Show && !m_started)
        RunGuarded([this] { start(); });
    return QObject::eventFilter(watched, event);
}

void SoldItemsWebTab::start()
{
    if (m_started)
        return;
    // Set before the browser is created, so a failed start is not tried again.
    m_started = true;
    m_tab->removeEventFilter(this);
    // Told however the start ends, so the window sees the browser or its absence.
    const auto announce = qScopeGuard([this] { emit started(); });
    m_browser = createEmbeddedBrowser(m_tab);
    if (!m_browser)
        return;
    if (const QString failure = m_browser->failure(); !failure.isEmpty()) {
        // The window works on without its web tab.
        m_browser.reset();
        showFailure(failure);
        return;
    }
    m_browser->setSilent(true);
    if (QWidget *view = m_browser->widget(); view && m_tab->layout())
        m_tab->layout()->addWidget(view);
    // A failure after the start hides the view but keeps the browser object, unlike the failure
    // above, which drops it.
    connect(m_browser.get(), &EmbeddedBrowser::failed, this, [this](const QString &reason) {
        if (QWidget *view = m_browser->widget())
            view->hide();
        showFailure(reason);
    });
    // Covers a searchEachLoad call made before the browser existed; a later call makes this
    // connection itself.
    if (m_currentKey)
        connect(m_browser.get(), &EmbeddedBrowser::documentComplete, this,
                &SoldItemsWebTab::documentComplete);
}

void SoldItemsWebTab::showFailure(const QString &reason)
{
    if (!m_failureLabel) {
        m_failureLabel = new QLabel(m_tab);
        m_failureLabel->setObjectName(QStringLiteral("WebTabFailure"));
        m_failureLabel->setAlignment(Qt::AlignCenter);
        m_failureLabel->setWordWrap(true);
        if (m_tab->layout())
            m_tab->layout()->addWidget(m_failureLabel);
    }
    m_failureLabel->setText(QStringLiteral("网页浏览组件无法使用：") + reason +
                            QStringLiteral("\n这一页不能显示网页，窗口的其他功能照常使用。"));
    m_failureLabel->show();
}

QString SoldItemsWebTab::failureText() const
{
    // isHidden() asks about the label itself, so the text is also returned while the tab around it
    // is not on screen.
    return m_failureLabel && !m_failureLabel->isHidden() ? m_failureLabel->text() : QString();
}

SoldItemsWebTab::~SoldItemsWebTab() = default;

void SoldItemsWebTab::requestPageText(std::function<void(const QString &)> done)
{
    // Without a browser the callback runs at once with empty text; otherwise it runs when the
    // engine answers, and not at all if this object is gone by then.
    if (!m_browser) {
        done(QString());
        return;
    }
    // The engine reads the page later; the tab may be gone by then.
    QPointer<SoldItemsWebTab> self(this);
    m_browser->requestBodyHtml([self, done = std::move(done)](const QString &html) {
        if (self)
            done(PageBodyText(html));
    });
}

void SoldItemsWebTab::showBuyer(const QString &key)
{
    start();
    if (!m_browser)
        return;
    if (!OrderHasPlatformNumber(key)) {
        // Nothing of this order is on the platform's pages: an empty page, not a page the
        // seller would have to sign in to or that cannot be reached.
        m_searchDone = false;
        const QUrl blank(QStringLiteral("about:blank"));
        if (m_browser->currentAddress() != blank.toString())
            m_browser->navigate(blank);
        return;
    }
    requestPageText([this, key](const QString &text) { RunGuarded([&] { pageRead(key, text); }); });
}

void SoldItemsWebTab::pageRead(const QString &key, const QString &text)
{
    const QString host = PeerSettings::taobaoTradeHost();
    if (ShowsSoldItems(text, m_browser->currentAddress(), host)) {
        // Set before the form is sent, because the result page fires documentComplete again.
        m_searchDone = true;
        searchBuyer(CustomerOfOrder(key));
    } else {
        // Leaves the search open for documentComplete, which carries it out once the page has
        // loaded and a key source is set.
        m_searchDone = false;
        m_browser->navigate(SoldItemsPageUrl(host));
    }
}

void SoldItemsWebTab::searchEachLoad(std::function<QString()> currentKey)
{
    // With a key source already set, only the function is replaced; connecting again would run the
    // handler twice for each load.
    const bool connected = bool(m_currentKey);
    m_currentKey = std::move(currentKey);
    if (m_browser && !connected)
        connect(m_browser.get(), &EmbeddedBrowser::documentComplete, this,
                &SoldItemsWebTab::documentComplete);
}

void SoldItemsWebTab::documentComplete()
{
    if (m_searchDone || !m_currentKey || m_currentKey().isEmpty())
        return;
    // A page without "订单编号" or on another host, such as about:blank, leaves m_searchDone false, so
    // the next load is tried again. The key is read afresh in the callback, so the search is for
    // the order current by then.
    requestPageText([this](const QString &text) {
        RunGuarded([&] {
            // The page may have been searched meanwhile, or the order let go.
            const QString key = m_currentKey();
            if (m_searchDone || key.isEmpty() || !text.contains(QStringLiteral("订单编号")) ||
                !OnTradeHost(m_browser->currentAddress(), PeerSettings::taobaoTradeHost()))
                return;
            m_searchDone = true;
            searchBuyer(CustomerOfOrder(key));
        });
    });
}

void SoldItemsWebTab::searchBuyer(const QString &nickname)
{
    if (m_browser)
        m_browser->submitForm(QStringLiteral("queryconditionform"), QStringLiteral("buyernick"),
                              nickname);
}

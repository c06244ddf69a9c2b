#include "platform/webview/WebEngineBrowser.h"

#include "platform/http/EmbeddedBrowser.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page that can be told to keep quiet: no script boxes.
class QuietPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

    bool silent = false;

protected:
    void javaScriptAlert(const QUrl &origin, const QString &text) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override
    {
        return silent ? false : QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value,
                          QString *result) override
    {
        return silent ? false : QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }
};

class WebEngineBrowser : public EmbeddedBrowser
{
public:
    explicit WebEngineBrowser(QWidget *parent)
        : m_view(new QWebEngineView(parent))
        , m_page(new QuietPage(m_view))
    {
        m_view->setPage(m_page);
        connect(m_view, &QWebEngineView::loadFinished, this,
                [this](bool) { emit documentComplete(currentAddress()); });
    }

    QWidget *widget() override { return m_view; }
    void setSilent(bool silent) override { m_page->silent = silent; }
    void navigate(const QUrl &url) override { m_view->load(url); }
    QString currentAddress() const override { return m_view->url().toString(); }
    void requestBodyHtml(std::function<void(const QString &)> done) override
    {
        m_page->runJavaScript(
            QStringLiteral("document.body ? document.body.innerHTML : ''"),
            [done = std::move(done)](const QVariant &html) { done(html.toString()); });
    }
    void submitForm(const QString &formName, const QString &inputName,
                    const QString &value) override
    {
        m_page->runJavaScript(FormSubmitScript(formName, inputName, value));
    }

private:
    QWebEngineView *m_view; // owned by the window it sits in
    QuietPage *m_page;
};

} // namespace

void installWebEngineBrowser()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    setEmbeddedBrowserFactory([](QWidget *parent) -> std::unique_ptr<EmbeddedBrowser> {
        return std::make_unique<WebEngineBrowser>(parent);
    });
}

/*
 * Puts Qt WebEngine behind the EmbeddedBrowser interface. installWebEngineBrowser prepares the
 * process environment and registers a factory; each browser the factory makes checks for the
 * engine's page process first and creates its view and page only when that is found. Calls then go
 * down to the view as loads or to the page as scripts, and the engine's signals come back up as
 * EmbeddedBrowser's own. After a failed check the view and page stay null, and the calls that need
 * them do nothing or answer empty or false.
 */
#include "platform/webview/WebEngineBrowser.h"

#include "platform/http/EmbeddedBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>

#include <unistd.h>

namespace {

// A page that can be told to keep quiet: no script boxes.
class QuietPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

    // Read at the moment a script opens a box, so a change takes effect on the page already
    // loaded.
    bool silent = false;
    // Where pages this page opens in a new window go; none refuses them.
    std::function<QWebEnginePage *()> newWindowHost;

protected:
    // The engine loads the new window's address into the page returned here; a null return drops
    // the request.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        return newWindowHost ? newWindowHost() : nullptr;
    }
    void javaScriptAlert(const QUrl &origin, const QString &text) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    // A silent page answers as if the user had pressed Cancel, so the script goes on without
    // waiting.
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

// The engine's page process, where the engine looks for it. Without it the engine would end
// the whole program at its first view.
QString pageProcessPath()
{
    // A path set in the environment wins over the library's own folder and is returned unchecked;
    // startFailure does the checking.
    const QString configured = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (!configured.isEmpty())
        return configured;
    return QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
        .filePath(QStringLiteral("QtWebEngineProcess"));
}

// Empty when the page process is an executable file, otherwise the message for the user, naming
// the path that was tried.
QString startFailure()
{
    const QString process = pageProcessPath();
    const QFileInfo file(process);
    if (!file.isFile() || !file.isExecutable())
        return QStringLiteral("找不到网页组件的进程 ") + QDir::toNativeSeparators(process) +
               QStringLiteral("（Debian 软件包 qt6-webengine）");
    return QString();
}

// One browser: a view, its page and the state the interface asks for. m_view and m_page are set
// together in the constructor or not at all, so testing either one is enough.
class WebEngineBrowser : public EmbeddedBrowser
{
public:
    QWebEnginePage *page() const { return m_page; }

    explicit WebEngineBrowser(QWidget *parent)
        : m_failure(startFailure())
    {
        // Leaves before any engine object exists, since creating the view is what would start the
        // engine.
        if (!m_failure.isEmpty())
            return;
        m_view = new QWebEngineView(parent);
        m_page = new QuietPage(m_view);
        m_view->setPage(m_page);
        connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_loading = true; });
        // The success flag is ignored, so a failed load reports documentComplete too. m_loading is
        // cleared before the signal, so a listener that asks isLoading() already gets false.
        connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) {
            m_loading = false;
            emit documentComplete(currentAddress());
        });
        connect(m_page, &QWebEnginePage::loadProgress, this, &EmbeddedBrowser::progressChanged);
        connect(m_page, &QWebEnginePage::linkHovered, this,
                &EmbeddedBrowser::statusTextChanged);
        // A site whose certificate does not hold is never shown, silent or not.
        connect(m_page, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
        // The page is made without a profile of its own and so uses the default one, shared with
        // the other browsers made here. Their downloads raise this signal as well; takeDownload
        // picks out its own.
        connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest *download) { takeDownload(download); });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    // A normal end of the page process is no failure; a crash, a kill or an
                    // abnormal exit is reported.
                    if (status == QWebEnginePage::NormalTerminationStatus)
                        return;
                    emit failed(QStringLiteral("网页进程意外退出（代码 %1）").arg(exitCode));
                });
    }

    QWidget *widget() override { return m_view; }
    QString failure() const override { return m_failure; }
    void setSilent(bool silent) override
    {
        if (m_page)
            m_page->silent = silent;
    }
    void navigate(const QUrl &url) override
    {
        if (m_view)
            m_view->load(url);
    }
    QString currentAddress() const override
    {
        return m_view ? m_view->url().toString() : QString();
    }
    // With an engine the answer comes later, from the event loop; without one `done` is called
    // with an empty text before this returns. The script tests document.body because a page may
    // not have one yet.
    void requestBodyHtml(std::function<void(const QString &)> done) override
    {
        if (!m_page) {
            done(QString());
            return;
        }
        m_page->runJavaScript(
            QStringLiteral("document.body ? document.body.innerHTML : ''"),
            [done = std::move(done)](const QVariant &html) { done(html.toString()); });
    }
    void submitForm(const QString &formName, const QString &inputName,
                    const QString &value) override
    {
        if (m_page)
            m_page->runJavaScript(FormSubmitScript(formName, inputName, value));
    }

    void clickLinkByText(const QString &text) override
    {
        if (m_page)
            m_page->runJavaScript(LinkClickScript(text));
    }
    // True means only that the script was handed to the page: it runs later, and its result is not
    // reported. False when there is no engine or no address has been loaded.
    bool runPageScript(const QString &script) override
    {
        if (!m_page || m_view->url().isEmpty())
            return false;
        m_page->runJavaScript(script); // the page's own world
        return true;
    }
    void reload() override
    {
        if (m_view)
            m_view->reload();
    }
    bool isLoading() const override { return m_loading; }
    void hostNewWindowsIn(EmbeddedBrowser *host) override
    {
        if (!m_page)
            return;
        auto *engineHost = dynamic_cast<WebEngineBrowser *>(host);
        // A null host, one of another kind or one whose engine did not start clears the
        // redirection, and new windows are refused again.
        if (!engineHost || !engineHost->page()) {
            m_page->newWindowHost = nullptr;
            return;
        }
        // The host may be destroyed before this browser; the guarded pointer then turns null and
        // the window is refused.
        QPointer<WebEngineBrowser> target(engineHost);
        m_page->newWindowHost = [this, target]() -> QWebEnginePage * {
            if (!target)
                return nullptr;
            // Sent by the browser that opened the window, not by the host, and before the engine
            // gets the host's page.
            emit newWindowOpened();
            return target->page();
        };
    }
    void setDownloadFolder(const QString &folder) override { m_downloadFolder = folder; }

private:
    // Downloads asked for by this browser's page land in its download folder under the name
    // the site gave, reduced to a plain file name.
    void takeDownload(QWebEngineDownloadRequest *download)
    {
        // Skips downloads of other browsers on the shared profile, and those another handler has
        // already accepted or cancelled.
        if (download->page() != m_page || download->state() !=
                                               QWebEngineDownloadRequest::DownloadRequested)
            return;
        // Without a folder there is no place for the file, so the download is refused.
        if (m_downloadFolder.isEmpty()) {
            download->cancel();
            return;
        }
        // Drops any folders in the site's name: "a/b/report.pdf" becomes "report.pdf". An empty
        // name or one that starts with a dot, such as ".." or ".profile", becomes "download".
        QString name = QFileInfo(download->downloadFileName()).fileName();
        if (name.isEmpty() || name.startsWith(u'.'))
            name = QStringLiteral("download");
        download->setDownloadDirectory(m_downloadFolder);
        download->setDownloadFileName(name);
        // Finished covers cancelled and broken-off downloads too, so the state tells whether the
        // file is complete.
        connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
            const bool ok = download->state() == QWebEngineDownloadRequest::DownloadCompleted;
            emit downloadFinished(QDir(download->downloadDirectory())
                                      .filePath(download->downloadFileName()),
                                  ok);
        });
        // Comes last: folder and name can be set only until the download is accepted.
        download->accept();
    }

    QString m_failure;
    QString m_downloadFolder;
    bool m_loading = false;
    QWebEngineView *m_view = nullptr; // owned by the window it sits in
    QuietPage *m_page = nullptr;
};

} // namespace

void installWebEngineBrowser()
{
    // Chromium refuses to start its sandbox as root and ends the program; as root the engine
    // runs without it, the only way it runs at all.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Nothing of the engine starts here; that waits until the first browser is made.
    setEmbeddedBrowserFactory([](QWidget *parent) -> std::unique_ptr<EmbeddedBrowser> {
        return std::make_unique<WebEngineBrowser>(parent);
    });
}

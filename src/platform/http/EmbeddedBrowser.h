#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// A web browser a window embeds to walk a platform's pages (authorisation and the like).
// The real engine lives in a library of its own that only Kelvo links; everything else sees
// this interface, and tests install a fake.
class EmbeddedBrowser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The view to place in the window; nullptr when the browser has none.
    virtual QWidget *widget() = 0;
    // Why the engine shows no pages (it could not start); empty while it works. A browser
    // that failed does nothing at any call.
    virtual QString failure() const { return QString(); }
    // A silent browser shows no boxes of its own (script alerts, certificate questions).
    virtual void setSilent(bool silent) = 0;
    virtual void navigate(const QUrl &url) = 0;
    // The address of the page now shown, as the address bar would show it.
    virtual QString currentAddress() const = 0;
    // Hands the HTML inside the body of the page now shown to `done` (the empty text when no
    // page is shown). An engine answers later, once the page has been asked.
    virtual void requestBodyHtml(std::function<void(const QString &html)> done) { done(QString()); }
    // Sets every input named `inputName` of each form named `formName` (names without regard
    // to letter case) to `value`, as text, and submits those forms. Nothing happens on a page
    // without such a form.
    virtual void submitForm(const QString &formName, const QString &inputName, const QString &value)
    {
        Q_UNUSED(formName);
        Q_UNUSED(inputName);
        Q_UNUSED(value);
    }

    // Clicks the first link of the page (in document order) whose visible text equals `text`;
    // nothing on a page without one.
    virtual void clickLinkByText(const QString &text) { Q_UNUSED(text); }
    // Runs one statement of script in the page's own world, where the page's functions live.
    // False when no page is shown to run it in.
    virtual bool runPageScript(const QString &script)
    {
        Q_UNUSED(script);
        return false;
    }
    virtual void reload() {}
    // True while a page is being loaded.
    virtual bool isLoading() const { return false; }
    // Pages this browser's pages open in a new window are shown in `host` instead (none: a
    // new window is refused). newWindowOpened() tells when one is.
    virtual void hostNewWindowsIn(EmbeddedBrowser *host) { Q_UNUSED(host); }
    // Files a page hands over for download are saved into `folder` (through this browser's
    // own profile; nothing of the desktop's browsers changes); an empty folder refuses them.
    virtual void setDownloadFolder(const QString &folder) { Q_UNUSED(folder); }

signals:
    // A page (or a frame of one) has finished loading; `address` is the current address.
    void documentComplete(const QString &address);
    // The engine stopped working after it had started (its page process died); `reason`
    // says so in words for the user.
    void failed(const QString &reason);
    // The text a browser shows in its status bar (the address under the pointer and the like).
    void statusTextChanged(const QString &text);
    // How far the current page has loaded, 0 to 100.
    void progressChanged(int percent);
    // A page opened a new window, now shown by the host browser.
    void newWindowOpened();
    // A download ended: saved to `path`, or failed (`ok` false).
    void downloadFinished(const QString &path, bool ok);
};

// The page script behind clickLinkByText(); the text travels as JSON, never as script.
QString LinkClickScript(const QString &text);

// The page script behind submitForm(). The three texts travel as one JSON array, so that
// quotes, backslashes or markup in them arrive as plain text and never as script.
QString FormSubmitScript(const QString &formName, const QString &inputName, const QString &value);

using EmbeddedBrowserFactory = std::function<std::unique_ptr<EmbeddedBrowser>(QWidget *parent)>;

// The factory in force; programs without a browser engine install none.
void setEmbeddedBrowserFactory(EmbeddedBrowserFactory factory);
// A new browser for a window, or nullptr when no factory is installed.
std::unique_ptr<EmbeddedBrowser> createEmbeddedBrowser(QWidget *parent);

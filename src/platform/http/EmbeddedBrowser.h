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
    // A silent browser shows no boxes of its own (script alerts, certificate questions).
    virtual void setSilent(bool silent) = 0;
    virtual void navigate(const QUrl &url) = 0;
    // The address of the page now shown, as the address bar would show it.
    virtual QString currentAddress() const = 0;

signals:
    // A page (or a frame of one) has finished loading; `address` is the current address.
    void documentComplete(const QString &address);
};

using EmbeddedBrowserFactory = std::function<std::unique_ptr<EmbeddedBrowser>(QWidget *parent)>;

// The factory in force; programs without a browser engine install none.
void setEmbeddedBrowserFactory(EmbeddedBrowserFactory factory);
// A new browser for a window, or nullptr when no factory is installed.
std::unique_ptr<EmbeddedBrowser> createEmbeddedBrowser(QWidget *parent);

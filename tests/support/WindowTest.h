#pragma once

#include "platform/http/EmbeddedBrowser.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAbstractScrollArea;
class QLineEdit;
class QSplitter;
class QTextEdit;

// What window tests share: a fake browser engine, the modal-dialog hook and a fixture that
// opens one window of type W in a temporary program folder.
namespace testkit {

// Stands in for the browser engine: the test sets the page on show and completes loads; what
// the window asks of it is recorded.
class FakeBrowser : public EmbeddedBrowser
{
public:
    QWidget *widget() override { return nullptr; }
    QString failure() const override { return startFailure; }
    void setSilent(bool on) override { silent = on; }
    void navigate(const QUrl &url) override { visited.append(url); }
    QString currentAddress() const override { return address; }
    void requestBodyHtml(std::function<void(const QString &)> done) override { done(body); }
    void submitForm(const QString &form, const QString &input, const QString &value) override
    {
        submitted.append({form, input, value});
    }
    void clickLinkByText(const QString &text) override { clickedLinks.append(text); }
    bool runPageScript(const QString &script) override
    {
        scripts.append(script);
        return !address.isEmpty();
    }
    void reload() override { ++reloads; }
    bool isLoading() const override { return loading; }
    void hostNewWindowsIn(EmbeddedBrowser *host) override { newWindowHost = host; }
    void setDownloadFolder(const QString &folder) override { downloadFolder = folder; }
    // A page has been loaded.
    void complete(const QString &pageAddress, const QString &pageBody)
    {
        address = pageAddress;
        body = pageBody;
        emit documentComplete(address);
    }

    // The engine's stop after it had started, as its page process dying reports it.
    void die(const QString &reason) { emit failed(reason); }

    QString startFailure; // the engine cannot start: why
    bool silent = false;
    QString address;
    QString body;
    QList<QUrl> visited;
    QList<QStringList> submitted;
    QStringList clickedLinks;
    QStringList scripts;
    int reloads = 0;
    bool loading = false;
    EmbeddedBrowser *newWindowHost = nullptr;
    QString downloadFolder;
};

// Runs `check` on the modal dialog of type D once it is up, then closes it (accepted when
// `accept` is set).
template <typename D> void whenShown(std::function<void(D *)> check, bool accept = false)
{
    QTimer::singleShot(0, [check, accept] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<D *>(modal))
            check(dialog);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            accept ? dialog->accept() : dialog->reject();
    });
}

// Runs `act` on the modal dialog of type D once it is up; what closes it is up to `act`.
template <typename D> void whenUp(std::function<void(D *)> act)
{
    QTimer::singleShot(0, [act] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget()))
            act(dialog);
    });
}

// Runs `act` on the dialog of type D that the next modal run shows; a dialog `act` leaves
// open is closed, so the run always ends.
template <typename D> void onNextDialog(std::function<void(D &)> act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog of the expected kind is open";
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(*dialog);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
}

// The window, shown and made the active one.
template <typename W> std::unique_ptr<W> shownActive(std::unique_ptr<W> window)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    return window;
}

// Puts `text` into the box as the user types it (QTest's key clicks know only ASCII).
void typeText(QLineEdit *box, const QString &text);

// One turn of the mouse wheel over the middle of the list: a negative `delta` turns it towards
// the user.
void turnWheel(QAbstractScrollArea *list, int delta);

// A new window of type W at `width` × `height`, shown and laid out.
template <typename W> std::unique_ptr<W> openSized(int width, int height)
{
    auto window = std::make_unique<W>();
    window->resize(width, height);
    window->show();
    QApplication::processEvents();
    return window;
}

// The browser engine the fixture's windows get: the program's own, none, or a FakeBrowser
// (the last one made is `lastBrowser`).
enum class Browser { Own, None, Fake };

template <typename W, Browser engine = Browser::None> class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (engine == Browser::None)
            setEmbeddedBrowserFactory(
                [](QWidget *) -> std::unique_ptr<EmbeddedBrowser> { return nullptr; });
        else if (engine == Browser::Fake)
            setEmbeddedBrowserFactory([this](QWidget *) -> std::unique_ptr<EmbeddedBrowser> {
                auto browser = std::make_unique<FakeBrowser>();
                browser->startFailure = failingEngine;
                lastBrowser = browser.get();
                return browser;
            });
    }
    void TearDown() override
    {
        setEmbeddedBrowserFactory({});
        Openers::tradeDetail().uninstall();
    }

    // The window, shown and active.
    std::unique_ptr<W> open() { return shownActive(std::make_unique<W>()); }

    TestProgramFolder folder;
    FakeBrowser *lastBrowser = nullptr;
    // Set before a window opens, its fake engine cannot start, for this reason.
    QString failingEngine;
};

// Moves a splitter's handle as the user drags it: the first pane to `first`, or (with `first`
// negative) the second pane to `second`.
void dragSplitter(QSplitter *splitter, int first, int second);

// The text colour of the character at `position` of the box's document (a line break is one
// position).
QColor textColourAt(QTextEdit *box, int position);

} // namespace testkit

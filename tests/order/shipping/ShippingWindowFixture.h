#pragma once

#include "order/shipping/Gatheringconsigment.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace shipping_test {

// Stands in for the browser engine: the test sets the page on show and completes loads; what
// the window asks of it is recorded.
class FakeBrowser : public EmbeddedBrowser
{
public:
    QWidget *widget() override { return nullptr; }
    void setSilent(bool on) override { silent = on; }
    void navigate(const QUrl &url) override { visited.append(url); }
    QString currentAddress() const override { return address; }
    void requestBodyHtml(std::function<void(const QString &)> done) override { done(body); }
    void submitForm(const QString &form, const QString &input, const QString &value) override
    {
        submitted.append({form, input, value});
    }
    // A page has been loaded.
    void complete(const QString &pageAddress, const QString &pageBody)
    {
        address = pageAddress;
        body = pageBody;
        emit documentComplete(address);
    }

    bool silent = false;
    QString address;
    QString body;
    QList<QUrl> visited;
    QList<QStringList> submitted;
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

// A temporary program folder with a fake browser engine; opens the shipping window.
class ShippingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEmbeddedBrowserFactory([this](QWidget *) -> std::unique_ptr<EmbeddedBrowser> {
            auto browser = std::make_unique<FakeBrowser>();
            lastBrowser = browser.get();
            return browser;
        });
    }
    void TearDown() override
    {
        setEmbeddedBrowserFactory({});
        Openers::tradeDetail().uninstall();
    }

    std::unique_ptr<TForm_gatheringconsigment> open()
    {
        auto window = std::make_unique<TForm_gatheringconsigment>();
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    static QStringList keys(const TForm_gatheringconsigment &window)
    {
        QStringList keys;
        for (int row = 0; row < window.ListView2->rows()->rowCount(); ++row)
            keys << window.rowKey(row);
        return keys;
    }

    // The cells of one configured column, top to bottom.
    static QStringList column(const TForm_gatheringconsigment &window, int column)
    {
        QStringList cells;
        for (int row = 0; row < window.ListView2->rows()->rowCount(); ++row)
            cells << window.ListView2->rows()->cell(row, column);
        return cells;
    }

    TestProgramFolder folder;
    FakeBrowser *lastBrowser = nullptr;
};

} // namespace shipping_test

#pragma once

#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/CollectorRun.h"
#include "intake/capture/Getorder.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "support/WindowTest.h"

#include <QSqlRecord>
#include <QStringList>

#include <memory>

// What the collector's tests share.
namespace collectortest {

// Every platform host of the collector set to `base`.
inline void setCollectorHosts(const QString &base)
{
    for (const char *key : {CollectorHosts::TaobaoLoginHostKey,
                            CollectorHosts::TaobaoSellerHostKey,
                            CollectorHosts::PaipaiSellerHostKey})
        Settings::setValue(key, base);
}

// The events of the download log, oldest first.
inline QStringList logEvents()
{
    QStringList events;
    for (const QSqlRecord &row : Db::select(MainConnStr, "SELECT Event FROM Log ORDER BY rowid"))
        events << row.value(0).toString();
    return events;
}

// A collector run (of type `Run`) on two fake browsers, with what it shows recorded; the test
// steps its timers itself. makeRun() after the hosts are set.
template <typename Run = CollectorRun>
class RunTest : public testkit::WindowTest<Run>
{
protected:
    void makeRun(const QString &shop)
    {
        run = std::make_unique<Run>(browser.get(), exportPage.get());
        run->captureTask().TaskShopName = shop;
        run->setPollInterval(3600000);
        TForm_GetOrder::showMessagesOf(run.get(), run.get());
        QObject::connect(run.get(), &CollectorRun::statusText,
                         [this](const QString &text) { status = text; });
        QObject::connect(run.get(), &CollectorRun::reportPanelShown,
                         [this](bool shown) { reportPanel = shown; });
        QObject::connect(run.get(), &CollectorRun::reportHint, [this](const QString &) {
            hintShown = true;
        });
        QObject::connect(run.get(), &CollectorRun::manualImportOffered, [this](bool offered) {
            importOffered = offered;
            hintShown = offered;
        });
    }

    std::unique_ptr<testkit::FakeBrowser> browser = std::make_unique<testkit::FakeBrowser>();
    std::unique_ptr<testkit::FakeBrowser> exportPage = std::make_unique<testkit::FakeBrowser>();
    std::unique_ptr<Run> run; // goes before the browsers it walks
    QString status;           // the last status text
    bool reportPanel = false; // the report bar is open
    bool hintShown = false;   // the hint next to it shows
    bool importOffered = false;
};

} // namespace collectortest

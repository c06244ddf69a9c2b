// The collector's Taobao order report: the export started from the sold list, the watch of
// the export page, the download of both report files through the browser, and their import.

#include "intake/capture/CollectorRun.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/TaobaoReportImport.h"
#include "platform/http/EmbeddedBrowser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace collectorrunreport_detail {

// A report larger than this is not a report the seller site sends; it is not kept.
constexpr qint64 MaxReportBytes = 64 * 1024 * 1024;
// One limit of two minutes covers both downloads together, not each file.
constexpr int DownloadWaitMs = 120000;

// The address of a report link of the export page: the href between the link's first mention
// and its own text.
QString reportLink(const QString &page, const QString &caption)
{
    // For 下载订单报表 … <a href="/r?id=1">下载订单报表 the first cut stops before the > of the link text, and
    // the second takes /r?id=1 from what remains. The caption must therefore appear once before
    // the link itself.
    const QString piece =
        ExtractBetweenMarkers(0, page, caption, 0, QStringLiteral(">") + caption);
    return ExtractBetweenMarkers(0, piece, QStringLiteral("href=\""), 0, QStringLiteral("\""));
}

// Whether the address lies on the configured seller site (same scheme, host and port).
bool onSellerSite(const QUrl &url)
{
    // The port is compared with the scheme's default filled in, so an https address without a port
    // equals one with :443. An empty configured host matches nothing, and the path plays no part.
    const QUrl site(CollectorHosts::taobaoSellerHost());
    return url.isValid() && site.isValid() && !site.host().isEmpty() &&
           url.scheme().compare(site.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(site.host(), Qt::CaseInsensitive) == 0 &&
           url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
               site.port(site.scheme() == QLatin1String("https") ? 443 : 80);
}

// Downloads both addresses through the browser into its download folder under the two names
// and waits until both have ended; true when both were saved.
bool downloadBoth(EmbeddedBrowser *browser, const QList<QPair<QUrl, QString>> &files)
{
    if (!browser)
        return false;
    int finished = 0;
    bool allSaved = true;
    // Connected before the first download starts, so that an early finish is still counted. The
    // handler refers to local variables, which is why it must be disconnected before this function
    // returns.
    const QMetaObject::Connection link = QObject::connect(
        browser, &EmbeddedBrowser::downloadFinished, browser, [&](const QString &, bool ok) {
            ++finished;
            allSaved = allSaved && ok;
        });
    for (const auto &[url, name] : files)
        browser->downloadTo(url, name);
    const QDeadlineTimer deadline(DownloadWaitMs);
    // Events have to be processed here, or the finish signals could not arrive during the wait.
    while (finished < files.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(link);
    // Both conditions are needed: if one file is saved and the other times out, allSaved is still
    // true but finished is 1 of 2, and the result is false.
    return allSaved && finished >= files.size();
}

} // namespace collectorrunreport_detail

void CollectorRun::Timer3Timer()
{
    // The timer keeps running while the page loads, so the next tick tests again. Once the page is
    // done it is stopped first, and the export script runs once.
    if (!DocumentDone)
        return;
    Timer3->stop();
    RunPageScript(QStringLiteral("applyExport()"));
    emit exportPagesShown(true);
    // Cleared before Timer2 starts, so that a notice seen during an earlier export does not count
    // for this one.
    ReportWaitSeen = false;
    Timer2->start();
    emit reportPanelShown(true);
    setBarValue(3, 0);
    emit reportText(QString());
    emit reportHint(QStringLiteral("如果长时间不响应，可在页面点右键“刷新”。"));
}

void CollectorRun::Timer2Timer()
{
    // The page text arrives through a callback, by which time the collector may be gone or the
    // watch stopped. Both are tested before any member is used.
    QPointer<CollectorRun> self(this);
    GetPageText(CppWebBrowser2, [self](const QString &text) {
        if (!self || !self->Timer2->isActive())
            return;
        self->reportFailure([&] {
            if (text.contains(QStringLiteral("耐心等待"))) {
                self->ReportWaitSeen = true;
            } else if (text.contains(QStringLiteral("数据超过5000条"))) {
                emit self->exportPagesShown(false);
                self->Timer2->stop();
                emit self->warned(QStringLiteral("数据量过大，设置为“订单分段下载”看看！"));
                emit self->manualImportOffered(true);
            } else if (text.contains(QStringLiteral("需要控制在"))) {
                self->Timer2->stop();
                // The download links count only after the waiting notice has been seen, so links
                // already on the page at the start do not trigger a download.
                self->StopTask();
            } else if (text.contains(QStringLiteral("下载订单报表")) && self->ReportWaitSeen) {
                // Stopped before the download, because the download processes events and a further
                // tick could otherwise start it a second time.
                self->Timer2->stop();
                self->ReportPageText = text;
                if (!self->DownloadReportFiles()) {
                    emit self->warned(QStringLiteral("自动下载失败，请手动保存csv文件！"));
                    emit self->manualImportOffered(true);
                }
            }
        });
    });
}

// Fetches and imports both reports, then begins the detail pass. With ResumeDetailPass set it
// skips straight to that pass, and the flag is cleared after one use. On false the flag is
// unchanged and the caller offers the manual import.
bool CollectorRun::DownloadReportFiles()
{
    namespace d = collectorrunreport_detail;
    emit manualImportOffered(false);
    if (!ResumeDetailPass) {
        const QString orderLink = d::reportLink(ReportPageText, QStringLiteral("下载订单报表"));
        const QString lineLink = d::reportLink(ReportPageText, QStringLiteral("下载宝贝报表"));
        const QString downloads = CollectorDownloadFolder();
        const QString orderFile = QDir(downloads).filePath(QStringLiteral("OrderList.csv"));
        const QString lineFile = QDir(downloads).filePath(QStringLiteral("OrderDetail.csv"));
        // A relative link is resolved against the page it came from; an absolute one stays as it
        // is and must still pass the site test.
        const QUrl orderUrl = QUrl(CppWebBrowser2 ? CppWebBrowser2->currentAddress() : QString())
                                  .resolved(QUrl(orderLink));
        const QUrl lineUrl = QUrl(CppWebBrowser2 ? CppWebBrowser2->currentAddress() : QString())
                                 .resolved(QUrl(lineLink));
        // Both addresses are tested before either is fetched, so one foreign link prevents both
        // downloads.
        bool saved = d::onSellerSite(orderUrl) && d::onSellerSite(lineUrl) &&
                     d::downloadBoth(CppWebBrowser2,
                                     {{orderUrl, QStringLiteral("OrderList.csv")},
                                      {lineUrl, QStringLiteral("OrderDetail.csv")}});
        // This check also runs after a failed download, so an oversized file does not stay in the
        // folder. A missing file has size 0 and passes through to the next test.
        for (const QString &file : {orderFile, lineFile}) {
            if (QFileInfo(file).size() > d::MaxReportBytes) {
                QFile::remove(file);
                saved = false;
            }
        }
        if (!saved || ReadFileStart(orderFile) == 0 || ReadFileStart(lineFile) == 0) {
            WriteDownloadLog(QStringLiteral("文件下载失败：") + orderLink + QStringLiteral("，") +
                             lineLink);
            return false;
        }
        ImportTaobaoCsv();
    }
    ResumeDetailPass = false;
    BeginDetailPass();
    return true;
}

// Reads at most 1024 bytes, enough to tell an empty file from a filled one. A file that cannot be
// opened gives 0 as well, so the caller treats both as a failed download.
int CollectorRun::ReadFileStart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.read(1024).size());
}

// The manual route, for files the user has saved: it imports from the same download folder and
// then continues as DownloadReportFiles does.
void CollectorRun::ImportSavedReports()
{
    if (!ResumeDetailPass)
        ImportTaobaoCsv();
    ResumeDetailPass = false;
    BeginDetailPass();
    emit manualImportOffered(false);
}

void CollectorRun::ImportTaobaoCsv()
{
    // All three timers are stopped first, because the progress callback processes events and a
    // tick could otherwise run in the middle of the import.
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    const TaobaoReportResult result = ImportTaobaoReport(
        captureTask(), CollectorDownloadFolder(), CollectorHistoryFolder(),
        [this](int done, int total) {
            // The maximum is set on each call and before the value, so the value is shown against
            // the right total.
            setBarMaximum(3, total);
            setBarValue(3, done);
            emit reportText(QString::number(done) + u'/' + QString::number(total));
            QCoreApplication::processEvents();
        });
    if (!result.filesFound) {
        emit warned(QStringLiteral("下载文件没有找到，导入失败！"));
        return;
    }
    if (!result.error.isEmpty())
        emit warned(result.error);
}

// The collector's Taobao order report: the export started from the sold list, the watch of
// the export page, the download of both report files through the browser, and their import.

#include "intake/capture/Getorder.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/TaobaoReportImport.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/EmbeddedBrowser.h"
#include "ui/Guarded.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

namespace getorderreport_detail {

// A report larger than this is not a report the seller site sends; it is not kept.
constexpr qint64 MaxReportBytes = 64 * 1024 * 1024;
// One limit for both files together: downloadBoth starts its deadline once, so a slow first report
// leaves less of the 120 seconds to the second.
constexpr int DownloadWaitMs = 120000;

// The address of a report link of the export page: the href between the link's first mention
// and its own text.
QString reportLink(const QString &page, const QString &caption)
{
    // Narrowing to the text before the caption comes first, so the href search below works on that
    // piece and not on the whole page with its other links.
    const QString piece =
        ExtractBetweenMarkers(0, page, caption, 0, QStringLiteral(">") + caption);
    return ExtractBetweenMarkers(0, piece, QStringLiteral("href=\""), 0, QStringLiteral("\""));
}

// Whether the address lies on the configured seller site (same scheme, host and port).
bool onSellerSite(const QUrl &url)
{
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
    // Connected before the downloads are started, so one that ends at once is still counted.
    const QMetaObject::Connection link = QObject::connect(
        browser, &EmbeddedBrowser::downloadFinished, browser, [&](const QString &, bool ok) {
            ++finished;
            allSaved = allSaved && ok;
        });
    for (const auto &[url, name] : files)
        browser->downloadTo(url, name);
    const QDeadlineTimer deadline(DownloadWaitMs);
    // Events are pumped here so the download signals can arrive while this call waits. Timers and
    // user input run too, so callers must first stop whatever must not re-enter.
    while (finished < files.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // The handler holds references to finished and allSaved. After a timeout a late signal would
    // write to locals that no longer exist, so the link is cut before returning.
    QObject::disconnect(link);
    // Both tests are needed: after a timeout with one good file allSaved is still true, but
    // finished is 1 of 2 and the result is false.
    return allSaved && finished >= files.size();
}

} // namespace getorderreport_detail

// Until the page has loaded this returns without stopping Timer3, so a later tick tries again.
// Once loaded, it asks the page for the export and hands the watch over to Timer2.
void TForm_GetOrder::Timer3Timer()
{
    if (!DocumentDone)
        return;
    Timer3->stop();
    RunPageScript(QStringLiteral("applyExport()"));
    if (CppWebBrowser2 && CppWebBrowser2->widget())
        CppWebBrowser2->widget()->show();
    // Cleared before Timer2 starts: report links count only after the waiting notice has been seen
    // for this export, so links already on the page do not trigger a download.
    ReportWaitSeen = false;
    Timer2->start();
    Panel5->setFixedHeight(41);
    ProgressBar3->setValue(0);
    Label4->clear();
    Label2->setText(QStringLiteral("如果长时间不响应，可在页面点右键“刷新”。"));
    Label2->show();
}

// Reads the export page's text on each tick and decides by the phrases in it. The answer comes
// through a callback, hence the QPointer, as the window may be gone by then, and the check of
// Timer2, as an earlier answer may already have ended the watch.
void TForm_GetOrder::Timer2Timer()
{
    QPointer<TForm_GetOrder> self(this);
    GetPageText(CppWebBrowser2.get(), [self](const QString &text) {
        if (!self || !self->Timer2->isActive())
            return;
        RunGuarded([&] {
            // Tested first, so while the waiting notice is on the page none of the other phrases
            // is acted on and the watch goes on.
            if (text.contains(QStringLiteral("耐心等待"))) {
                self->ReportWaitSeen = true;
            } else if (text.contains(QStringLiteral("数据超过5000条"))) {
                if (self->CppWebBrowser2 && self->CppWebBrowser2->widget())
                    self->CppWebBrowser2->widget()->hide();
                // Stopped before the message is shown, so no further tick can raise the same
                // message again while it is open.
                self->Timer2->stop();
                dialogs().message(QStringLiteral("数据量过大，设置为“订单分段下载”看看！"),
                                  self->windowTitle(), UserDialogs::Icon::Warning);
                self->SpeedButton2->show();
                self->Label2->show();
            } else if (text.contains(QStringLiteral("需要控制在"))) {
                self->Timer2->stop();
                self->StopTask();
            } else if (text.contains(QStringLiteral("下载订单报表")) && self->ReportWaitSeen) {
                // DownloadReportFiles pumps events for up to two minutes; with Timer2 still
                // running, a tick in that time could start a second download.
                self->Timer2->stop();
                self->ReportPageText = text;
                if (!self->DownloadReportFiles()) {
                    dialogs().message(QStringLiteral("自动下载失败，请手动保存csv文件！"),
                                      self->windowTitle(), UserDialogs::Icon::Warning);
                    // DownloadReportFiles has hidden the button and the hint. They come back so
                    // the user can save the files by hand and go on through SpeedButton2Click.
                    self->SpeedButton2->show();
                    self->Label2->show();
                }
            }
        });
    });
}

// Fetches the files, imports them and starts the detail pass. With ResumeDetailPass set, download
// and import are skipped and the pass starts directly. False means the files could not be fetched;
// errors of the import are shown by ImportTaobaoCsv and do not change the result.
bool TForm_GetOrder::DownloadReportFiles()
{
    namespace d = getorderreport_detail;
    SpeedButton2->hide();
    Label2->hide();
    if (!ResumeDetailPass) {
        const QString orderLink = d::reportLink(ReportPageText, QStringLiteral("下载订单报表"));
        const QString lineLink = d::reportLink(ReportPageText, QStringLiteral("下载宝贝报表"));
        const QString downloads = CollectorDownloadFolder();
        const QString orderFile = QDir(downloads).filePath(QStringLiteral("OrderList.csv"));
        const QString lineFile = QDir(downloads).filePath(QStringLiteral("OrderDetail.csv"));
        // A relative link such as /report/a.csv takes the host of the page now shown, while an
        // absolute one keeps its own, which onSellerSite then checks.
        const QUrl orderUrl = QUrl(CppWebBrowser2 ? CppWebBrowser2->currentAddress() : QString())
                                  .resolved(QUrl(orderLink));
        const QUrl lineUrl = QUrl(CppWebBrowser2 ? CppWebBrowser2->currentAddress() : QString())
                                 .resolved(QUrl(lineLink));
        // Both addresses are checked before either download starts, so one foreign link means
        // neither file is requested.
        bool saved = d::onSellerSite(orderUrl) && d::onSellerSite(lineUrl) &&
                     d::downloadBoth(CppWebBrowser2.get(),
                                     {{orderUrl, QStringLiteral("OrderList.csv")},
                                      {lineUrl, QStringLiteral("OrderDetail.csv")}});
        // A missing file has size 0 and passes here; ReadFileStart catches it below. Exactly
        // 67108864 bytes is still accepted, one byte more removes the file and fails the run.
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
    // The flag holds for one run, so the next report is downloaded and imported again.
    ResumeDetailPass = false;
    BeginDetailPass();
    return true;
}

// Gives the number of bytes read, at most 1024: a 3000-byte file gives 1024, a missing, unreadable
// or empty one 0. The caller uses it as a test for content.
int TForm_GetOrder::ReadFileStart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.read(1024).size());
}

// The manual way on after a failed download: it imports what lies in the download folder, or skips
// that when ResumeDetailPass is set, and then runs the detail pass.
void TForm_GetOrder::SpeedButton2Click()
{
    if (!ResumeDetailPass)
        ImportTaobaoCsv();
    ResumeDetailPass = false;
    BeginDetailPass();
    SpeedButton2->hide();
    Label2->hide();
}

void TForm_GetOrder::ImportTaobaoCsv()
{
    // The progress callback below processes events, so a running timer could fire in the middle of
    // the import and act on the page or begin another download.
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    const TaobaoReportResult result = ImportTaobaoReport(
        captureTask(), CollectorDownloadFolder(), CollectorHistoryFolder(),
        [this](int done, int total) {
            // The maximum is set before the value because QProgressBar ignores a value outside its
            // range: 150 of 200 would be dropped on a bar still ending at 100.
            ProgressBar3->setMaximum(total);
            ProgressBar3->setValue(done);
            Label4->setText(QString::number(done) + u'/' + QString::number(total));
            Label4->repaint();
            QCoreApplication::processEvents();
        });
    if (!result.filesFound) {
        dialogs().message(QStringLiteral("下载文件没有找到，导入失败！"), windowTitle(),
                          UserDialogs::Icon::Warning);
        return;
    }
    if (!result.error.isEmpty())
        dialogs().message(result.error, windowTitle(), UserDialogs::Icon::Warning);
}

/*
 * Runs the collecting task as a chain of awaited pages. AwaitPage stores the markers and starts
 * Timer1; each tick asks the first browser for its page text, and examinePage compares it with the
 * markers. On a match the timer stops and the platform step for the page runs, which arms the next
 * wait. StartTask begins the chain at the login page and StopTask ends it from wherever it stands.
 * TaskStep, WaitMarkers and the two counters are shared by all of these, and progress leaves only
 * as signals.
 */
#include "intake/capture/CollectorRun.h"

#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/PageText.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/text/TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace collectorrun_detail {

// PollCount is compared before it is raised, so 501 polls are made and the next tick gives up:
// about 17 minutes at the 2000 ms interval, longer when ticks are skipped.
constexpr int MaxPolls = 500;
constexpr int MaxReloads = 10; // reloads after the first: 11 in all

const QStringList &errorPageTexts()
{
    static const QStringList texts = {
        QStringLiteral("无法显示网页"), QStringLiteral("数据查询错误"),
        QStringLiteral("没有可以显示的页面"), QStringLiteral("找不到网页"),
        QStringLiteral("请求错误"), QStringLiteral("无法找到该网页")};
    return texts;
}

// QString finds an empty text in every text. The guard turns that round: an empty required marker
// can never be met, and an empty excluded one never blocks.
bool holds(const QString &text, const QString &marker)
{
    return !marker.isEmpty() && text.contains(marker);
}

// The timer is returned stopped and belongs to `parent`.
QTimer *newTimer(const char *name, int interval, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace collectorrun_detail

CollectorRun::CollectorRun(EmbeddedBrowser *pages, EmbeddedBrowser *exports, QObject *parent)
    : QObject(parent)
    , CppWebBrowser1(pages)
    , CppWebBrowser2(exports)
{
    using collectorrun_detail::newTimer;
    WaitMarkers = QStringList(5, QString());
    Timer1 = newTimer("Timer1", 2000, this);
    Timer2 = newTimer("Timer2", 1000, this);
    Timer3 = newTimer("Timer3", 2000, this);
    // Each handler runs inside reportFailure, because an exception must not pass out of a slot
    // into Qt's event loop; it becomes failed() instead.
    connect(Timer1, &QTimer::timeout, this, [this] { reportFailure([this] { Timer1Timer(); }); });
    connect(Timer2, &QTimer::timeout, this, [this] { reportFailure([this] { Timer2Timer(); }); });
    connect(Timer3, &QTimer::timeout, this, [this] { reportFailure([this] { Timer3Timer(); }); });
    connectBrowsers();
}

CollectorRun::~CollectorRun() = default;

QString CollectorRun::title()
{
    return QStringLiteral("采集订单");
}

QString CollectorRun::browserProblem() const
{
    if (!CppWebBrowser1 || !CppWebBrowser2)
        return QStringLiteral("这个程序没有网页组件，无法采集订单。");
    if (!CppWebBrowser1->failure().isEmpty())
        return QStringLiteral("网页组件无法启动：") + CppWebBrowser1->failure();
    if (!CppWebBrowser2->failure().isEmpty())
        return QStringLiteral("网页组件无法启动：") + CppWebBrowser2->failure();
    return QString();
}

// Without two working browsers nothing is connected. StartTask makes the same check, so no task
// begins in that state.
void CollectorRun::connectBrowsers()
{
    if (!browserProblem().isEmpty())
        return;
    EmbeddedBrowser *first = CppWebBrowser1;
    connect(first, &EmbeddedBrowser::documentComplete, this,
            [this] { reportFailure([this] { CppWebBrowser1DocumentComplete(); }); });
    connect(first, &EmbeddedBrowser::newWindowOpened, this, [this] { emit exportPagesShown(true); });
    connect(first, &EmbeddedBrowser::failed, this,
            [this](const QString &reason) { WriteDownloadLog(reason); });
    first->hostNewWindowsIn(CppWebBrowser2);
}

void CollectorRun::setPollInterval(int milliseconds)
{
    Timer1->setInterval(milliseconds);
}

// Bars are numbered 1 to 3 and stored from index 0; callers must keep to that range.
int CollectorRun::bar(int bar) const
{
    return m_bars[bar - 1].value;
}

int CollectorRun::barMaximum(int bar) const
{
    return m_bars[bar - 1].maximum;
}

void CollectorRun::setBarValue(int bar, int value)
{
    Bar &moved = m_bars[bar - 1];
    // A maximum of 0 sets no bounds, so any value is then taken.
    if (moved.value == value || ((value > moved.maximum || value < 0) && moved.maximum != 0))
        return;
    moved.value = value;
    emit barMoved(bar, moved.value, moved.maximum);
}

void CollectorRun::setBarMaximum(int bar, int maximum)
{
    Bar &moved = m_bars[bar - 1];
    moved.maximum = maximum;
    // -1 is the empty bar: a value of 60 under a new maximum of 50 becomes -1, and the next count
    // brings it to 0.
    if (moved.value < -1 || moved.value > maximum)
        moved.value = -1;
    emit barMoved(bar, moved.value, moved.maximum);
}

void CollectorRun::setBarRange(int bar, int maximum, int value)
{
    // The maximum goes first. With an old maximum of 50, a value of 80 meant for a new maximum of
    // 100 would be ignored if it were set before.
    setBarMaximum(bar, maximum);
    setBarValue(bar, value);
}

QString CollectorRun::countDetailPage(int bar, const QString &number)
{
    // A bar at 3 of 10 moves to 4 and the text reads 4/10. At its maximum the bar ignores the
    // move, so the text repeats the last count.
    setBarValue(bar, this->bar(bar) + 1);
    return QStringLiteral("订单详情（%1/%2）：%3")
        .arg(this->bar(bar))
        .arg(barMaximum(bar))
        .arg(number);
}

FlagProgress CollectorRun::flagProgress()
{
    FlagProgress progress;
    progress.showText = [this](const QString &text) { emit statusText(text); };
    progress.showBar = [this](int position, int maximum) {
        // An empty pass reports a maximum of 0; it is raised to 1 so that the bar keeps a real
        // range.
        setBarRange(1, qMax(1, maximum), position);
        // Lets the window repaint during a long pass. Timers and user actions are served here too,
        // so other methods of this object can run before the pass ends.
        QCoreApplication::processEvents();
    };
    return progress;
}

void CollectorRun::start()
{
    const bool running = TaskStep == LoginAwaited || TaskStep == LoggedIn ||
                         TaskStep == OrderList || TaskStep == DetailPage;
    if (running || m_task.FilterRunning)
        return;
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(QUrl(QStringLiteral("about:blank")));
    TaskStartTime = Clock::now();
    StartTask();
}

void CollectorRun::WriteDownloadLog(const QString &event)
{
    WriteLogRow(event, m_task.TaskShopName);
}

void CollectorRun::AwaitPage(const QString &marker1, const QString &marker2,
                             const QString &marker3, const QString &excluded1,
                             const QString &excluded2, int minimumLength)
{
    // Each wait gets the full allowance of polls and reloads, whatever the previous page used up.
    PollCount = 0;
    RefreshCount = 0;
    MinPageLength = minimumLength;
    WaitMarkers = {marker1, marker2, marker3, excluded1, excluded2};
    Timer1->start();
    WaitArmed = true;
}

// `done` is called at once with an empty text when there is no working browser, and otherwise when
// the browser delivers its HTML, so callers must be ready for both.
void CollectorRun::GetPageText(EmbeddedBrowser *browser, std::function<void(const QString &)> done)
{
    if (!browser || !browser->failure().isEmpty()) {
        done(QString());
        return;
    }
    browser->requestBodyHtml(
        [done = std::move(done)](const QString &html) { done(PageTextOfBody(html)); });
}

void CollectorRun::NavigateTo(const QString &url)
{
    // Kept for the log line that timeOut writes. A page reached through a clicked link does not
    // change it.
    LastUrl = url;
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(QUrl(url));
}

void CollectorRun::ClickLinkByText(const QString &text)
{
    if (CppWebBrowser1)
        CppWebBrowser1->clickLinkByText(text);
}

bool CollectorRun::RunPageScript(const QString &script)
{
    return CppWebBrowser1 && CppWebBrowser1->runPageScript(script);
}

void CollectorRun::Timer1Timer()
{
    emit pollCounted(PollCount);
    if (PollCount > collectorrun_detail::MaxPolls) {
        timeOut();
        // Comes after timeOut, whose StopTask clicks the sign-out link and needs the seller page
        // still open for that.
        showOverduePage();
        return;
    }
    // One request is out at a time. A tick that finds the last one unanswered is skipped and does
    // not count as a poll.
    if (!WaitArmed || m_pollPending)
        return;
    ++PollCount;
    // Set before the request, because GetPageText may answer within the call and the answer clears
    // it.
    m_pollPending = true;
    // The answer can arrive after this object is destroyed; the guarded pointer is null by then
    // and the text is dropped.
    QPointer<CollectorRun> self(this);
    GetPageText(CppWebBrowser1, [self](const QString &text) {
        if (!self)
            return;
        self->m_pollPending = false;
        self->PageText = text;
        self->reportFailure([&] { self->examinePage(text); });
    });
}

// The tests run in a fixed order: the Paipai notice wins over the markers, then come the awaited
// page, the refused order and the error pages. A text that fits none changes nothing, and the next
// tick reads the page again.
void CollectorRun::examinePage(const QString &text)
{
    using collectorrun_detail::holds;
    if (text.contains(QStringLiteral("拍拍网提醒您"))) {
        DispatchPaipaiStep();
        return;
    }
    const bool required = holds(text, WaitMarkers.value(0)) && holds(text, WaitMarkers.value(1)) &&
                          holds(text, WaitMarkers.value(2));
    const bool excluded = holds(text, WaitMarkers.value(3)) || holds(text, WaitMarkers.value(4));
    // The length must be exceeded: with a minimum of 100, a page of 50 Chinese characters, which
    // is 100 GBK bytes, is still waited for.
    if (required && !excluded && Text::gbkLength(text) > MinPageLength) {
        // Stopped before the step runs, since the step arms the next wait on this same timer and a
        // later stop would end that wait.
        Timer1->stop();
        DispatchPageStep();
        return;
    }
    if (text.contains(QStringLiteral("无权查看"))) {
        // Only the order whose detail page is open is dropped, and only from this shop.
        if (!CurrentTradeNo.isEmpty())
            DeleteShopStagedOrder(CurrentTradeNo, m_task.TaskShopName);
        OpenNextTaobaoDetail();
        return;
    }
    for (const QString &error : collectorrun_detail::errorPageTexts()) {
        if (!text.contains(error))
            continue;
        // Counts 0 to 10 pass, so the twelfth poll that meets an error text ends the task. Polls
        // are counted here, not page loads.
        if (RefreshCount <= collectorrun_detail::MaxReloads) {
            ++RefreshCount;
            CppWebBrowser1->reload();
        } else {
            timeOut();
        }
        return;
    }
}

void CollectorRun::timeOut()
{
    WriteDownloadLog(QStringLiteral("超期：") + LastUrl);
    StopTask();
}

void CollectorRun::showOverduePage()
{
    if (CppWebBrowser1)
        CppWebBrowser1->navigate(
            QUrl::fromLocalFile(QDir(AppDir).filePath(QStringLiteral("OverDue.html"))));
}

void CollectorRun::CppWebBrowser1DocumentComplete()
{
    // A completion reported while the browser is still loading is not the end of the page and is
    // passed over.
    if (CppWebBrowser1->isLoading())
        return;
    WaitArmed = true;
    DocumentDone = true;
}

void CollectorRun::StartTask()
{
    // Both checks come before anything is changed, so a refused start leaves the step, the log and
    // the download folder as they were.
    const QStringList missing = CollectorHosts::missingHostKeys();
    if (!missing.isEmpty()) {
        emit warned(QStringLiteral("请先在设置中填写平台网址：") +
                    missing.join(QStringLiteral("、")) + QStringLiteral("。采集任务没有开始。"));
        return;
    }
    const QString problem = browserProblem();
    if (!problem.isEmpty()) {
        emit warned(problem);
        return;
    }
    CppWebBrowser1->setSilent(true);
    ClearTaskArrays();
    // Downloads of the task land in tempCSV alone, emptied first.
    const QString downloads = CollectorDownloadFolder();
    DeleteFolder(downloads);
    // Creates the folder again, and also succeeds where DeleteFolder had to leave it in place.
    QDir().mkpath(downloads);
    CppWebBrowser1->setDownloadFolder(downloads);
    CppWebBrowser2->setDownloadFolder(downloads);
    WriteDownloadLog(QStringLiteral("开始任务"));
    TaskStep = LoginAwaited;
    WaitArmed = false;
    AwaitPage(QStringLiteral("淘宝"), QStringLiteral("忘记密码"), QStringLiteral("免费注册"),
              QStringLiteral("54525252554"), QStringLiteral("146546487876"), 100);
    NavigateTo(CollectorHosts::taobaoLoginHost() + QStringLiteral("/member/login.jhtml"));
    emit statusText(QStringLiteral("登陆"));
}

// Can be called at any step. Stopped is not among the steps that start() takes for a running task,
// so a new one can begin afterwards.
void CollectorRun::StopTask()
{
    if (CppWebBrowser1)
        CppWebBrowser1->setDownloadFolder(QString());
    if (CppWebBrowser2)
        CppWebBrowser2->setDownloadFolder(QString());
    emit exportPagesShown(false);
    emit reportPanelShown(false);
    setBarValue(2, 0);
    setBarValue(3, 0);
    emit reportText(QString());
    emit manualImportOffered(false);
    TaskStep = Stopped;
    // All three are stopped, as the task may end during a page wait or during the report export.
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    ClickLinkByText(QStringLiteral("退出"));
    WriteDownloadLog(QStringLiteral("退出任务"));
    // Emitted last, because the window showing the task closes on it.
    emit stopped();
}

void CollectorRun::ClearTaskArrays()
{
    m_task.startTask();
    DealCount = 0;
    PagesRead = 0;
}

// Gives only the seconds part of the elapsed time, 0 to 59 unless the clock is set back. After
// 3725 seconds, 3600 for the hour and 120 for two minutes come off, leaving 5.
int CollectorRun::SecondsSinceTaskStart() const
{
    const qint64 seconds = TaskStartTime.secsTo(Clock::now());
    return int(seconds - 3600 * (seconds / 3600) - 60 * ((seconds % 3600) / 60));
}

// The leading :: reaches the free function, which the member of the same name would otherwise
// hide.
void CollectorRun::FlagPostableOrders()
{
    ::FlagPostableOrders(m_task, flagProgress());
}

void CollectorRun::RunPostableFilter()
{
    ::RunPostableFilter(m_task, flagProgress());
}

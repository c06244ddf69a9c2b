#pragma once

#include "core/Failures.h"
#include "intake/staging/CapturedOrderStaging.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

class EmbeddedBrowser;
class QTimer;

// The web order collector's task, without a window: it walks a shop's seller pages in the
// browsers it is given, recognises each awaited page by marker texts in its page text
// (PageTextOfBody) and hands it to the platform's steps, which stage what they read. It arms
// and polls the page waits, starts and stops the task and keeps the downloads in the program
// folder's tempCSV. TForm_GetOrder shows it.
//
// The caller sets ShopUser, ShopPassword and the task's shop and charge type, then start();
// the texts, bars and panels a window shows come as signals.
class CollectorRun : public QObject
{
    Q_OBJECT

public:
    // `pages` walks the seller pages; `exports` hosts the windows they open (the report
    // export). Neither is owned; either may be null when no engine is there.
    CollectorRun(EmbeddedBrowser *pages, EmbeddedBrowser *exports, QObject *parent = nullptr);
    ~CollectorRun() override;

    // The step of the task.
    enum Step { NotStarted = 0, LoginAwaited = 1, LoggedIn = 2, OrderList = 5, DetailPage = 7,
                MemoPage = 8, Stopped = 10 };

    // The caption of the collector's warnings.
    static QString title();

    CaptureTask &captureTask() { return m_task; }
    // Why no page can be walked: no browser, or an engine that could not start; empty else.
    QString browserProblem() const;

    // Starts the task unless one runs (or the postable filter does): the working browser shows
    // a blank page first.
    void start();
    // The position and maximum of bar `bar`: 1 the flagging pass, 2 the detail pages of the
    // first pass, 3 the report import and the detail pass.
    int bar(int bar) const;
    int barMaximum(int bar) const;

    // --- the frame the platform steps use

    // Arms the page wait: the three required markers must all occur in the page text, the
    // two excluded ones must not, and the text must be longer than `minimumLength` GBK bytes.
    // An empty marker counts as not found.
    void AwaitPage(const QString &marker1, const QString &marker2, const QString &marker3,
                   const QString &excluded1, const QString &excluded2, int minimumLength);
    // Hands the page text of the browser's current page to `done`.
    void GetPageText(EmbeddedBrowser *browser, std::function<void(const QString &)> done);
    void NavigateTo(const QString &url);
    void ClickLinkByText(const QString &text);
    bool RunPageScript(const QString &script);
    // Begins a task: refused (warned, naming them) while a platform host is not set.
    void StartTask();
    // Ends the task: the browsers take no more downloads, the seller is signed out, stopped().
    void StopTask();
    void ClearTaskArrays();
    int SecondsSinceTaskStart() const;
    void WriteDownloadLog(const QString &event);

    // Classes the task's shop's paid rows, the progress in the status text and bar 1; the
    // filter step says so first.
    void FlagPostableOrders();
    void RunPostableFilter();

    // The platform steps. Each arms the next wait itself.
    virtual void DispatchPageStep();
    virtual void OpenNextTaobaoDetail();
    virtual void DispatchPaipaiStep();

    // --- the Taobao order report: export, download and import

    void Timer3Timer(); // starts the export once the sold list has reloaded
    void Timer2Timer(); // watches the export page
    // Fetches both report files from the export page's links and imports them; for a resumed
    // task goes straight to the detail pass. False when a file could not be had.
    bool DownloadReportFiles();
    // The bytes (at most 1024) the file starts with; 0 when it cannot be opened.
    static int ReadFileStart(const QString &path);
    // The seller's own import of the report files saved by hand ("导入"), then the detail pass.
    void ImportSavedReports();
    void ImportTaobaoCsv();
    // Starts the pass over the shop's orders whose details wait to be read from their pages.
    virtual void BeginDetailPass();

    // --- the Taobao seller pages

    // Fills the shop's account into the login form `formId` and submits it; only on a page of
    // the configured login host, else the seller signs in by hand.
    void LoginWithForm(const QString &formId, bool clickStandardLoginFirst);
    void OpenSoldList();
    void SelectBuyerNickEntry();
    void ParseTaobaoDetailPage();
    void ParseMemoPage();
    // The detail pass without the browser: every waiting order's detail page fetched with the
    // browser's session and read as the server wrote it; no memo page.
    void FetchTaobaoDetailPages();
    // A goods line's discount ratio from its discount text; `quantity` and `price` get the
    // line's values (1 and 0 when their texts do not convert), and `total` the line's amount
    // worked out exactly: quantity × price less the discounts where the ratio takes them off,
    // which is what quantity × price × ratio comes to.
    static double TaobaoLineRatio(const QString &discount, const QString &quantityText,
                                  const QString &priceText, int *quantity, double *price,
                                  MoneyFigure *total = nullptr);
    int CountStagedAtStep3();
    // Opens the detail page of the shop's oldest order waiting for it, or ends the pass.
    void OpenNextSecondPassDetail();

    // --- the Paipai seller pages

    void OpenPaipaiPendingList();
    void ParsePaipaiOrderList();
    // Opens the detail page of the shop's oldest deal not yet opened, or ends the pass.
    void OpenNextPaipaiDetail();
    void ParsePaipaiDetailPage();
    // Ends a Paipai task and signs the seller out; the window stays open.
    void StopPaipaiTask();
    // The 10000 characters from the first "<DIV class=m950" (or from the start without one).
    static QString CutPaipaiDealBlock(const QString &text);
    // The text after the last blank that is not the last character, trimmed.
    static QString LastWord(const QString &text);
    // The staged state of a detail page's state text.
    static QString PaipaiDealState(const QString &raw);

    // The end of a pass: the shop's captured rows not yet complete go back to 0 for the next
    // task (rows of other shops and of the platform download stay as they are).
    void ResetUnfinishedRows();
    // The shop's oldest listed row (GetStatus 0) taken for its detail page (GetStatus 1, and
    // GetTime now when `stampTime`); its number, or empty when none is left, after the pass has
    // ended: the unfinished rows reset, the task stopped by `stop`, the rows flagged.
    QString TakeNextListedRow(bool stampTime, void (CollectorRun::*stop)());
    // Lets the browser finish loading, serving events meanwhile; false when it is still busy.
    bool WaitForIdleBrowser();

    // --- handlers

    void Timer1Timer();
    void CppWebBrowser1DocumentComplete();
    void setPollInterval(int milliseconds);

    // --- the task's state

    QString ShopUser;
    QString ShopPassword;
    QString PageText;
    int TaskStep = NotStarted;
    QStringList WaitMarkers;
    int MinPageLength = 0;
    bool WaitArmed = false;
    int PollCount = 0;
    int RefreshCount = 0;
    bool DocumentDone = false;
    QString LastUrl;
    QString CurrentTradeNo;
    QDateTime TaskStartTime;
    int DealCount = 0;
    int PagesRead = 0;
    QString ReportPageText; // the export page when its report links were found
    bool ReportWaitSeen = false; // the export page has said "耐心等待" since the export began
    bool ResumeDetailPass = false; // the task found orders waiting for their detail pages

    EmbeddedBrowser *CppWebBrowser1 = nullptr; // the seller pages
    EmbeddedBrowser *CppWebBrowser2 = nullptr; // the windows they open: the report export
    QTimer *Timer1 = nullptr; // polls the awaited page
    QTimer *Timer2 = nullptr; // watches the export page
    QTimer *Timer3 = nullptr; // waits for the sold list to reload before the export

signals:
    // The task's state in words ("登陆", "获取订单列表..." and the like).
    void statusText(const QString &text);
    // Where the report import and the detail pass stand, in words (empty: cleared).
    void reportText(const QString &text);
    // Bar `bar` (see bar()) now stands at `value` of `maximum`.
    void barMoved(int bar, int value, int maximum);
    // The report bar opened (a report export or detail pass begins) or closed.
    void reportPanelShown(bool shown);
    // A hint for the seller next to the report bar.
    void reportHint(const QString &text);
    // The seller's own import of saved report files offered (with its hint) or withdrawn.
    void manualImportOffered(bool offered);
    // The export browser's pages shown or hidden.
    void exportPagesShown(bool shown);
    // How often the awaited page has been polled.
    void pollCounted(int polls);
    // The task has ended; the window showing it closes.
    void stopped();
    // Something the seller must hear (a refused start, a report that cannot be had); the
    // window shows it as a warning under title().
    void warned(const QString &text);
    // A step failed (a database error above all); the task goes on as the step left it.
    void failed(const QString &message);

private:
    // Runs one step of a timer or a page; its failure is reported by failed().
    template <typename Work> void reportFailure(Work &&work)
    {
        if (const std::optional<QString> failure = FailureOf(std::forward<Work>(work)))
            emit failed(*failure);
    }

    struct Bar
    {
        int value = 0;
        int maximum = 100;
    };
    void connectBrowsers();
    // Poll steps 5 to 9 on the page text just read.
    void examinePage(const QString &text);
    void timeOut();
    // The page of a finished task.
    void showOverduePage();
    // A bar moved as a progress bar moves: a value outside its range is ignored, a range that
    // no longer holds the value empties it.
    void setBarValue(int bar, int value);
    void setBarMaximum(int bar, int maximum);
    void setBarRange(int bar, int maximum, int value);
    FlagProgress flagProgress();
    // One more detail page counted on bar `bar`; the words that say so.
    QString countDetailPage(int bar, const QString &number);
    // Opens the Taobao detail page of CurrentTradeNo, awaited by its `heading` and counted on
    // bar `bar` (2: the status text says so, 3: the report text).
    void openTaobaoDetailPage(const QString &heading, int bar);

    CaptureTask m_task;
    Bar m_bars[3];
    bool m_pollPending = false;
};

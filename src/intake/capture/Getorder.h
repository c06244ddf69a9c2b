#pragma once

#include "intake/staging/CapturedOrderStaging.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class EmbeddedBrowser;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

// "采集订单": the web order collector. It walks a shop's seller pages in an embedded browser,
// recognises each awaited page by marker texts in its page text (PageTextOfBody) and hands it
// to the platform's steps, which stage what they read. The frame here arms and polls the page
// waits, starts and stops the task and keeps the downloads in the program folder's tempCSV.
//
// The opener sets ShopUser, ShopPassword and the task's shop and charge type, then runs the
// window modally; showing it starts the task, and the task's end closes it.
class TForm_GetOrder : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_GetOrder(QWidget *owner = nullptr);
    ~TForm_GetOrder() override;

    // The step of the task.
    enum Step { NotStarted = 0, LoginAwaited = 1, LoggedIn = 2, OrderList = 5, DetailPage = 7,
                MemoPage = 8, Stopped = 10 };

    CaptureTask &captureTask() { return m_task; }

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
    // Begins a task: refused (with a message naming them) while a platform host is not set.
    void StartTask();
    void StopTask();
    void ClearTaskArrays();
    int SecondsSinceTaskStart() const;
    void WriteDownloadLog(const QString &event);

    // Classes the task's shop's paid rows, the progress in Label1 and ProgressBar1; the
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
    void SpeedButton2Click(); // 导入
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
    // line's values (1 and 0 when their texts do not convert).
    static double TaobaoLineRatio(const QString &discount, const QString &quantityText,
                                  const QString &priceText, int *quantity, double *price);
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
    static QString CutDealBlock(const QString &text);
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
    QString TakeNextListedRow(bool stampTime, void (TForm_GetOrder::*stop)());
    // Lets the browser finish loading, serving events meanwhile; false when it is still busy.
    bool WaitForIdleBrowser();

    // --- handlers

    void FormShow();
    void Timer1Timer();
    void CppWebBrowser1DocumentComplete();
    void SpeedButton1Click(); // 诊断 / 继续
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

    // --- controls

    QFrame *Panel5 = nullptr;
    QLabel *Label4 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 导入
    QToolButton *SpeedButton4 = nullptr; // 诊断
    QLabel *Label2 = nullptr;
    QProgressBar *ProgressBar3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // 诊断
    QToolButton *SpeedButton5 = nullptr; // 导入
    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    std::unique_ptr<EmbeddedBrowser> CppWebBrowser1;
    std::unique_ptr<EmbeddedBrowser> CppWebBrowser2;
    QLabel *BrowserFailure = nullptr; // why no page can be shown, when the engine cannot start
    QStatusBar *StatusBar2 = nullptr;
    QLabel *Panel7 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void connectBrowsers();
    // Poll steps 5 to 9 on the page text just read.
    void examinePage(const QString &text);
    void showSecondBrowser(bool shown);
    void timeOut();
    // The page of a finished task.
    void showOverduePage();
    QString browserProblem() const;

    CaptureTask m_task;
    bool m_pollPending = false;
    bool m_shown = false;
};

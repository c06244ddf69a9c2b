#pragma once

#include "intake/capture/CapturedOrderStaging.h"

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

#pragma once

#include "intake/capture/CollectorRun.h"

#include <QDialog>

#include <memory>

class EmbeddedBrowser;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QToolButton;

// "采集订单": the web order collector's window. It embeds the two browsers the collector's
// task (CollectorRun) walks, shows the task's state, bars and report panel, and offers the
// diagnostics and the import of report files saved by hand.
//
// The opener sets the run's ShopUser, ShopPassword and the task's shop and charge type, then
// runs the window modally; showing it starts the task, and the task's end closes it.
class TForm_GetOrder : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_GetOrder(QWidget *owner = nullptr);
    ~TForm_GetOrder() override;

    CollectorRun &run() { return *m_run; }
    CaptureTask &captureTask() { return m_run->captureTask(); }
    // Shows what `run` tells while `context` lives: its warnings under the collector's title,
    // its failures as errors.
    static void showMessagesOf(CollectorRun *run, QObject *context);

    // --- handlers

    void FormShow();
    void SpeedButton1Click(); // 诊断 / 继续
    void SpeedButton2Click(); // 导入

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void showRun();
    void showSecondBrowser(bool shown);
    void showReportPanel(bool shown);
    QProgressBar *progressBar(int bar) const;

    CollectorRun *m_run = nullptr;
    bool m_shown = false;
};

#pragma once

#include "intake/api/ApiDownloadRun.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

// "API订单采集": shows one shop's download run (ApiDownloadRun) with its log and bars. The API
// order window creates it, sets the shop's members, runs it modally and frees it; nothing is
// read back. The log stays on view until the user closes the window.
class TForm_APIDownload : public QDialog
{
    Q_OBJECT

    // First, so that the names below can refer to its members.
    ApiDownloadRun m_run;

public:
    explicit TForm_APIDownload(QWidget *owner = nullptr);

    ApiDownloadRun &run() { return m_run; }
    // Shows what `run` tells while `context` lives: its messages as they stand, its failure as
    // an error.
    static void showMessagesOf(ApiDownloadRun *run, QObject *context);

    // The shop's name into the run's DownloadShopName and Timer1 started: the run begins
    // 100 ms after the window shows.
    void FormShow();
    // The run, once per window (Timer1 stops first); the window closes after it when a close
    // was asked for meanwhile.
    void Timer1Timer();
    // Closing the window while a run goes on stops the run, the exchange under way at once;
    // the window closes when the run has ended.
    void reject() override;

    // Set by the opener (the run's members); empty until then.
    QString &ShopName = m_run.ShopName;
    QString &PlatformType = m_run.PlatformType;
    QString &AppKey = m_run.AppKey;
    QString &AppSecret = m_run.AppSecret;
    QString &Session = m_run.Session;
    QString &Uin = m_run.Uin;
    QString &Token = m_run.Token;
    QString &Spid = m_run.Spid;
    QString &Seckey = m_run.Seckey;
    QString &ChargeType = m_run.ChargeType;

    QGroupBox *GroupBox1 = nullptr;    // 抓单日志
    QPlainTextEdit *cxMemo1 = nullptr; // the log view
    QGroupBox *GroupBox25 = nullptr;   // progress, shown while a run goes on
    QLabel *Label1 = nullptr;
    QProgressBar *cxProgressBar1 = nullptr; // 总进度：the current step
    QLabel *Label2 = nullptr;
    QProgressBar *cxProgressBar2 = nullptr; // 获取当前返回数据：pages of the current list
    QLabel *Label3 = nullptr;
    QProgressBar *cxProgressBar3 = nullptr; // 同步数据库：rows of the current page
    QLabel *cxLabel43 = nullptr; // the automatic submission's count, hidden until it runs
    QProgressBar *cxProgressBar5 = nullptr; // and its bar
    QTimer *Timer1 = nullptr;               // one shot of 100 ms that starts the run

signals:
    // The run has ended (or there was none for the shop's platform type).
    void runFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The controls and the timer. The date texts of the staging rows are fixed forms, so no
    // date format is set here.
    void FormCreate();
    // The run's log, bars, panel and submission shown in the controls.
    void showRun();

    bool m_closeRequested = false;
};

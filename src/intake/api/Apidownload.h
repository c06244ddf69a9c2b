#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

// "API订单采集": fetches one shop's platform orders into the staging tables and logs every
// event. The API order window creates it, sets the shop's members, runs it modally and frees
// it; nothing is read back. The log stays on view until the user closes the window.
class TForm_APIDownload : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_APIDownload(QWidget *owner = nullptr);

    // The shop's name into DownloadShopName, before the run.
    void FormShow();

    // Appends the event to the download log (table Log, with the error text) and then a line
    // to the log view: the moment, six blanks, the shop, ":" and three blanks, the event. The
    // error text never shows in the view. A failed write leaves the view as it was.
    void WriteDownloadLog(const QString &event, const QString &shop, const QString &error);

    // The check of the staged orders of DownloadShopName that ends a run.
    void CheckStagedOrders();

    // Set by the opener; empty until then.
    QString ShopName; // zt_Shop.Name
    QString PlatformType; // zt_Shop.Type: "淘宝网" runs the Taobao steps, "拍拍网" the Paipai ones
    QString AppKey;       // the program's platform application key
    QString AppSecret;  // the program's platform application secret
    QString Session;    // zt_Shop.Ssession, the Taobao session key
    QString Uin;        // zt_Shop.uin, the Paipai seller number
    QString Token;      // zt_Shop.token
    QString Spid;       // zt_Shop.spid
    QString Seckey;     // zt_Shop.seckey, the Paipai signing key
    QString ChargeType; // zt_Shop.ChargeType, given to every staged order of the run

    // State of the run.
    QString DownloadShopName; // the shop being downloaded; every step logs and stages under it
    int StopFlag = 0;         // 1: the run must stop after the step under way
    int UnpaidCount = 0;      // unpaid placeholders appended by the unpaid-trade step
    int PaidCount = 0;        // paid orders staged by the paid-trade step
    int LineCount = 0;        // order lines of the trade being staged
    QStringList OuterIids;    // by line: the seller's item code of each line of that trade
    QStringList OuterSkuIds;  // by line: the seller's variant code

    QGroupBox *GroupBox1 = nullptr;    // 抓单日志
    QPlainTextEdit *cxMemo1 = nullptr; // the log view
    QGroupBox *GroupBox25 = nullptr;   // progress, shown while a run goes on
    QLabel *Label1 = nullptr;
    QProgressBar *cxProgressBar1 = nullptr; // 总进度：the current step
    QLabel *Label2 = nullptr;
    QProgressBar *cxProgressBar2 = nullptr; // 获取当前返回数据：pages of the current list
    QLabel *Label3 = nullptr;
    QProgressBar *cxProgressBar3 = nullptr; // 同步数据库：rows of the current page
    QTimer *Timer1 = nullptr;               // one shot of 100 ms that starts the run

protected:
    void showEvent(QShowEvent *event) override;
};

#pragma once

#include "intake/api/Newapi.h"
#include "intake/api/PaipaiDeals.h"
#include "intake/api/TaobaoListReply.h"
#include "intake/api/TaobaoTradeDetail.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One download of a shop's platform orders into the staging tables, every event logged: the
// run of "API订单采集" (TForm_APIDownload shows it), without a window. The caller sets the
// shop's members and DownloadShopName and calls start(); the run owns its exchanges and their
// clients. Its log lines, bar positions, progress panel and the automatic submission's
// progress come as signals.
class ApiDownloadRun : public QObject
{
    Q_OBJECT

public:
    explicit ApiDownloadRun(QObject *parent = nullptr);

    // The run. A Taobao shop: the closed, unpaid and paid trades, each step only while
    // StopFlag is clear, then the check of the staged orders, "抓单结束" and a line of hyphens.
    // A Paipai shop runs its deal steps; any other platform type does nothing. The progress
    // panel shows while the run lasts. A failure that ends the run is shown to the user;
    // whatever was staged before it stays. finished() at the end.
    void start();
    // Stops the run after the exchange under way (nothing when none runs).
    void stop();
    bool isRunning() const { return m_running; }
    // Whether stop() was asked for during the run.
    bool stopRequested() const { return m_stopRequested; }
    // The positions of the three bars (1 the step, 2 the pages of its list, 3 the rows of its
    // page), as last moved.
    int bar(int bar) const { return m_bars[bar - 1]; }

    // Appends the event to the download log (table Log, with the error text) and then a line
    // to the log (logLine): the moment, six blanks, the shop, ":" and three blanks, the event. The
    // error text never shows in the view. A failed write leaves the view as it was.
    void WriteDownloadLog(const QString &event, const QString &shop, const QString &error);
    // An ordinary event of the run: logged for DownloadShopName with an empty error text.
    void LogEvent(const QString &event);

    // The check of the staged orders of DownloadShopName that ends a run.
    void CheckStagedOrders();

    // Taobao exchanges. A missing setting (router host, application key or secret) or an
    // exchange whose four attempts all failed is logged ("连接淘宝服务器失败，强制终止！") and
    // sets StopFlag; nothing is sent without every setting.

    // The router host of the settings with the run's key, secret and session.
    TaobaoApiKeys TaobaoKeys() const;
    // One page of a trade list: state `status`, `fields`, page ApiPageNo. Pending events are
    // processed first. True when a reply came: its text stands in XMLOrderGet and ApiPageNo
    // has moved on to the next page; false when the step must end (StopFlag is set).
    bool RunListExchange(const QString &status, const QString &fields);
    // The full data of one trade. A mismatched reply that could not be kept is logged.
    NewAPIResult RunDetailExchange(const QString &tid);
    // An error reply of a list: logs "信息错误：" and its message (the message as the error
    // text) and sets StopFlag.
    void LogListError(const TaobaoListReply &reply);
    // One page of a trade list fetched (RunListExchange) and classed. A failed exchange or an
    // error reply ends the step: logged, StopFlag set, none given. A data reply to the first
    // page logs `totalLine` followed by its total.
    std::optional<TaobaoListReply> ReadListPage(const QString &status, const QString &fields,
                                                const QString &totalLine);
    // The pages of one list from the first to the last (ReadListPage): `onPage` handles each
    // page with the page count its total gives. An empty list runs `onEmpty` and ends the walk,
    // as do a failed exchange, an error reply and StopFlag set by a page. True when every page
    // was handled.
    bool WalkListPages(const QString &status, const QString &fields, const QString &totalLine,
                       const std::function<void()> &onEmpty,
                       const std::function<void(int pageCount)> &onPage);
    // Positions of the three bars: the step, the pages of its list, the rows of its page.
    void SetBars(int overall, int pages, int rows);
    void setBar(int bar, int value);

    // The closed trades of the last 7 days in state `status` ("TRADE_CLOSED" or
    // "TRADE_CLOSED_BY_TAOBAO"), page by page: each withdraws its unpaid placeholder
    // (ApplyClosedTrades). A failing statement is not caught (Db::SqlError).
    void FetchClosedTrades(const QString &status);
    // Applies the closed trades of the list reply in XMLOrderGet.
    void ApplyClosedTrades();
    // Every trade waiting for the buyer's payment, page by page, staged as a placeholder
    // (StageUnpaidTrades); ends with the count of placeholders written.
    void FetchUnpaidTrades();
    // Stages the trades of the list reply in XMLOrderGet, each in a transaction of its own; a
    // trade that cannot be written is logged and the page goes on.
    void StageUnpaidTrades();
    // Every paid trade waiting for shipment ("WAIT_SELLER_SEND_GOODS"), page by page, staged in
    // detail (StagePaidTradeList); ends with the count of trades staged.
    void FetchPaidTrades();
    // Walks the trades of the list reply in XMLOrderGet: the seller's codes of each trade's
    // order lines by position, then DownloadTradeDetail; returns when StopFlag is set.
    void StagePaidTradeList();
    // Stages one paid trade: a trade not yet staged as a new row, an unpaid placeholder by
    // completing it; a trade staged otherwise is left alone, one staged twice has its extra
    // rows removed. The detail is fetched, read whole and checked, then its lines and header
    // are written together; a trade that cannot be staged is logged (or, when the write fails,
    // shown) and skipped, and the run goes on. A failed exchange sets StopFlag.
    void DownloadTradeDetail(const QString &tid);

    // Writes a paid trade or deal read and checked into `rows`: a new row, or with `completing`
    // its unpaid placeholder completed. Unreadable values and a write that fails are logged
    // (a failed write shown as well) and skip it; the run goes on. True when it was staged.
    bool StagePaidRows(const QString &tradeNo, const PaidTradeRows &rows, bool completing);

    // Paipai deal lists, from the seller API with the shop's uin, token, spid and seckey. Each
    // page is posted through IdPPUnGet in up to four attempts; when all fail the step logs
    // "连接拍拍服务器失败，强制终止！", adds the hyphens to the view and sets StopFlag. An error
    // reply is logged (its message as event and error) and ends the step only.

    // Where a walk of a deal list stands, for the steps' bars.
    struct PaipaiPages
    {
        int pageCount = 2;   // the first pageTotal of the step sets it
        int replyPage = 0;   // the pageIndex of the reply
        int total = 0;       // the countTotal of the first data reply
        int dealsSeen = 0;   // deals handed over in the step, this one included
        int dealsOnPage = 0; // deals handed over from this page, this one included
        int pagesDone = 0;   // pages walked
    };
    enum class PaipaiWalkEnd {
        Walked, // every page
        Error,  // an error reply, logged
        Empty,  // a total of 0, its zero line logged
        Failed, // no reply after four attempts (StopFlag set), or a stop was asked for
    };
    // One post of a page: `dealState` on the first attempt, `retryState` on the three others.
    // True when a reply that is XML came: its text stands in XMLDocumentPPUnGet.
    bool PostPaipaiPage(const PaipaiDealQuery &query, const QString &dealState,
                        const QString &retryState, int pageIndex);
    // The pages of a deal list from the first while the page count (2 until a reply gives
    // pageTotal) is not passed: the first data reply logs `countLine` and its total, a total of
    // 0 logs `zeroLine`; each deal of each dealList goes to `onDeal`, each walked page to
    // `onPage`.
    PaipaiWalkEnd WalkPaipaiDeals(
        const PaipaiDealQuery &query, const QString &dealState, const QString &retryState,
        const QString &zeroLine, const QString &countLine,
        const std::function<void(const QDomElement &deal, const PaipaiPages &pages)> &onDeal,
        const std::function<void(const PaipaiPages &pages)> &onPage);
    // The deals cancelled or closed within the last 7 days: each withdraws its unpaid Paipai
    // placeholder (rows of every shop, never a Taobao row).
    void FetchPaipaiClosedDeals(const QString &shop, const QString &uin, const QString &token,
                                const QString &spid, const QString &seckey);
    // The deals waiting for the buyer's payment, each staged as an unpaid placeholder unless
    // any row has its number; ends with the count of placeholders written.
    void FetchPaipaiUnpaidDeals(const QString &shop, const QString &uin, const QString &token,
                                const QString &spid, const QString &seckey);
    // The paid deals waiting for shipment, each staged with its goods lines (a placeholder
    // completed under a new key; a deal staged otherwise is left alone); ends with the count of
    // deals staged.
    void FetchPaipaiPaidDeals(const QString &shop, const QString &uin, const QString &token,
                              const QString &spid, const QString &seckey);
    // Whether the ready staged orders are submitted at the end of a Paipai run (the setting
    // "Download/AutoSubmitAfterDownload"; off unless set).
    static bool AutoSubmitAfterDownload();
    // What that submission runs: SubmitStagedOrders, its progress as submissionMoved(), or a
    // test's stand-in.
    using AutoSubmission = std::function<void()>;
    void setAutoSubmission(AutoSubmission submission) { m_autoSubmission = std::move(submission); }

    // Whole seconds from 1970-01-01 00:00:00 to the program clock's local time, both read as
    // the same zone (no time-zone correction): the tail of the Taobao staging keys.
    static qint64 UnixSecondsNow();

    // Set by the caller; empty until then.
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
    int LineCount = 0;        // order lines of the trade being read from the paid list
    QStringList OuterIids;    // by line position: the seller's item code of each line of it
    QStringList OuterSkuIds;  // by line position: the seller's variant code
    int ApiPageNo = 1;        // the page the next Taobao list exchange asks for
    QString XMLOrderGet;      // the XML text of the last Taobao list reply
    std::unique_ptr<Http::Client> IdPPUnGet; // the Paipai client of the run; keeps its cookies
    QString XMLDocumentPPUnGet;              // the text of the last Paipai reply

signals:
    // A line for the log view.
    void logLine(const QString &line);
    // Bar `bar` (1 to 3) moved to `value`.
    void barMoved(int bar, int value);
    // The progress panel shown at the start of the steps and hidden at the end of the run.
    void progressShown(bool shown);
    // The automatic submission's label text and its bar's share.
    void submissionMoved(const QString &text, int percent);
    // The run has ended (or there was none for the shop's platform type).
    void finished();
    // A message for the seller: an order that could not be written (the run goes on).
    void told(const QString &text);
    // The run stopped on a failure (a database error above all), before finished().
    void failed(const QString &message);

private:
    void RunTaobaoSteps();
    void RunPaipaiSteps();
    bool stopped() const { return StopFlag == 1; }

    AutoSubmission m_autoSubmission;
    bool m_running = false;
    bool m_stopRequested = false;
    Http::Run *m_exchanges = nullptr; // the exchanges of the run under way
    int m_bars[3] = {0, 0, 0};
};

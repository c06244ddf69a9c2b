/*
 * Downloads the orders of one shop from its platform into staging and reports the progress by
 * signals. start() runs the Taobao or the Paipai steps: closed trades, unpaid trades, paid trades,
 * then the check of the staged orders. For Taobao, a walk reads one list page at a time into
 * XMLOrderGet and calls back to have that text parsed before the next page replaces it; a paid
 * trade may need a detail exchange of its own. Failed exchanges and stop() both set StopFlag,
 * which the steps test between pieces of work, while m_stopRequested records a call of stop()
 * alone.
 */
#include "intake/api/ApiDownloadRun.h"

#include "core/Failures.h"
#include "core/TextHelpers.h"
#include "intake/api/ErrorFolder.h"
#include "intake/api/TaobaoListReply.h"
#include "intake/api/TaobaoTradeDetail.h"
#include "intake/api/TaobaoTradeLists.h"
#include "intake/staging/StagedOrderCheck.h"
#include "intake/staging/StagedSubmitters.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>

#include <functional>

ApiDownloadRun::ApiDownloadRun(QObject *parent)
    : QObject(parent)
    , m_autoSubmission([this] {
        SubmitStagedOrders(
            [this](const QString &text, int percent) { emit submissionMoved(text, percent); });
    })
{}

void ApiDownloadRun::start()
{
    // Set before the steps begin, because stop() does nothing while it is false; a slot called
    // during the run can thus stop it.
    m_running = true;
    m_stopRequested = false;
    // Stopping the run ends the exchange under way at once.
    Http::Run exchanges;
    // The pointer lets stop() reach an object on this function's stack, so it must be null again
    // before the function returns.
    m_exchanges = &exchanges;
    // FailureOf hands an error of the steps back as text, so the clean-up below runs after a
    // failure too. Any other PlatformType runs no steps and still ends with finished.
    const std::optional<QString> failure = FailureOf([this] {
        if (PlatformType == QStringLiteral("淘宝网"))
            RunTaobaoSteps();
        else if (PlatformType == QStringLiteral("拍拍网"))
            RunPaipaiSteps();
    });
    if (failure)
        emit failed(*failure);
    m_exchanges = nullptr;
    emit progressShown(false);
    // Cleared before finished is emitted, so a stop() from a slot of that signal has no effect on
    // a run that is over.
    m_running = false;
    emit finished();
}

void ApiDownloadRun::stop()
{
    if (!m_running)
        return;
    // Both flags are needed: StagePaidTradeList sets StopFlag anew for its page and takes the
    // value from m_stopRequested, which stays set until the next start().
    m_stopRequested = true;
    StopFlag = 1;
    if (m_exchanges)
        m_exchanges->stop();
}

void ApiDownloadRun::RunTaobaoSteps()
{
    StopFlag = 0;
    SetBars(0, 0, 0);
    emit progressShown(true);
    LogEvent(QStringLiteral("开始抓单"));
    FetchClosedTrades(QStringLiteral("TRADE_CLOSED"));
    if (!stopped())
        FetchClosedTrades(QStringLiteral("TRADE_CLOSED_BY_TAOBAO"));
    if (!stopped())
        FetchUnpaidTrades();
    if (!stopped())
        FetchPaidTrades();
    // A stopped run leaves out the check of the staged orders and the closing log lines.
    if (stopped())
        return;
    LogEvent(QStringLiteral("正在订单检测"));
    CheckStagedOrders();
    LogEvent(QStringLiteral("抓单结束"));
    emit logLine(QString(56, u'-'));
}

void ApiDownloadRun::RunPaipaiSteps()
{
    StopFlag = 0;
    UnpaidCount = 0;
    PaidCount = 0;
    SetBars(0, 0, 0);
    emit progressShown(true);
    // Made anew for the fetches of this run and dropped before the check. The assignment also
    // replaces a client left behind by a run that ended in an exception.
    IdPPUnGet = std::make_unique<Http::Client>();
    FetchPaipaiClosedDeals(DownloadShopName, Uin, Token, Spid, Seckey);
    // The unpaid deals are fetched even when the closed ones could not be.
    if (!m_stopRequested)
        FetchPaipaiUnpaidDeals(DownloadShopName, Uin, Token, Spid, Seckey);
    if (!stopped())
        FetchPaipaiPaidDeals(DownloadShopName, Uin, Token, Spid, Seckey);
    IdPPUnGet.reset();
    if (stopped())
        return;
    LogEvent(QStringLiteral("正在订单检测"));
    CheckStagedOrders();
    if (AutoSubmitAfterDownload()) {
        LogEvent(QStringLiteral("正在递交检测"));
        m_autoSubmission();
    }
    LogEvent(QStringLiteral("抓单结束"));
    emit logLine(QString(56, u'-'));
}

void ApiDownloadRun::WriteDownloadLog(const QString &event, const QString &shop,
                                      const QString &error)
{
    // The error text goes into the log row alone; the line sent to the window has the time, the
    // shop and the event.
    WriteLogRow(event, shop, error);
    emit logLine(Clock::dateTimeOrDateText(Clock::now()) + QStringLiteral("      ") + shop +
                 QStringLiteral(":   ") + event);
}

void ApiDownloadRun::LogEvent(const QString &event)
{
    WriteDownloadLog(event, DownloadShopName, QStringLiteral(""));
}

// The leading :: in the call picks the free function. Without it the name would mean this method,
// which takes no argument.
void ApiDownloadRun::CheckStagedOrders()
{
    ::CheckStagedOrders(DownloadShopName);
}

// The exchanges ask for the keys each time, so a Session changed during the run counts from the
// next exchange on.
TaobaoApiKeys ApiDownloadRun::TaobaoKeys() const
{
    return {PeerSettings::taobaoRestHost(), AppKey, AppSecret, Session};
}

namespace apidownload_detail {

// Logs what keeps a Taobao exchange from being sent and stops the run; false then.
bool taobaoReady(ApiDownloadRun &run, const TaobaoApiKeys &keys)
{
    const QString missing = keys.missingSetting();
    if (missing.isEmpty())
        return true;
    run.WriteDownloadLog(QStringLiteral("未设置") + missing + QStringLiteral("，强制终止！"),
                         run.DownloadShopName, QStringLiteral("未设置") + missing);
    run.StopFlag = 1;
    return false;
}

// Nothing is thrown here: the loops of the run end at their next stopped() test.
void stopOnFailedExchange(ApiDownloadRun &run)
{
    run.WriteDownloadLog(QStringLiteral("连接淘宝服务器失败，强制终止！"), run.DownloadShopName,
                         QStringLiteral("连接淘宝服务器失败"));
    run.StopFlag = 1;
}

} // namespace apidownload_detail

bool ApiDownloadRun::RunListExchange(const QString &status, const QString &fields)
{
    // Lets waiting events in before the exchange, such as a click that calls stop().
    QCoreApplication::processEvents();
    // Emptied first, so a refused or failed exchange does not leave the text of the previous page
    // behind.
    XMLOrderGet.clear();
    const TaobaoApiKeys keys = TaobaoKeys();
    if (!apidownload_detail::taobaoReady(*this, keys))
        return false;
    NewAPI exchange(keys, status, fields);
    exchange.Mode = NewAPI::ListMode;
    exchange.ApiPageNo = ApiPageNo;
    const NewAPIResult result = exchange.Execute();
    if (result.ApiFailed) {
        apidownload_detail::stopOnFailedExchange(*this);
        return false;
    }
    XMLOrderGet = result.ReplyText;
    // Raised after a successful exchange, so ApiPageNo then names the next page to read; code that
    // means the page just read has to subtract 1.
    ++ApiPageNo;
    return true;
}

NewAPIResult ApiDownloadRun::RunDetailExchange(const QString &tid)
{
    const TaobaoApiKeys keys = TaobaoKeys();
    if (!apidownload_detail::taobaoReady(*this, keys)) {
        // Missing keys are returned as a failed exchange, so the caller needs one test for both.
        // The log line is written and StopFlag set by then.
        NewAPIResult refused;
        refused.ApiFailed = true;
        return refused;
    }
    NewAPI exchange(keys, tid, QStringLiteral("tid"));
    exchange.Mode = NewAPI::DetailMode;
    const NewAPIResult result = exchange.Execute();
    // A failed exchange stops the run; a KeepProblem is just logged, and the reply is still used.
    if (result.ApiFailed)
        apidownload_detail::stopOnFailedExchange(*this);
    else if (!result.KeepProblem.isEmpty())
        LogEvent(result.KeepProblem);
    return result;
}

void ApiDownloadRun::LogListError(const TaobaoListReply &reply)
{
    WriteDownloadLog(QStringLiteral("信息错误：") + reply.message, DownloadShopName, reply.message);
    StopFlag = 1;
}

std::optional<TaobaoListReply>
ApiDownloadRun::ReadListPage(const QString &status, const QString &fields, const QString &totalLine)
{
    // Taken before the exchange, which raises ApiPageNo: afterwards the first page would show 2
    // and the total would not be logged. Later pages of the walk do not log it again.
    const bool firstPage = ApiPageNo == 1;
    if (!RunListExchange(status, fields))
        return std::nullopt;
    const TaobaoListReply reply = ClassifyTaobaoListReply(XMLOrderGet);
    if (reply.kind == TaobaoListReply::Kind::Error) {
        LogListError(reply);
        return std::nullopt;
    }
    if (reply.kind == TaobaoListReply::Kind::Data && firstPage)
        LogEvent(totalLine + QString::number(reply.total));
    return reply;
}

void ApiDownloadRun::SetBars(int overall, int pages, int rows)
{
    setBar(1, overall);
    setBar(2, pages);
    setBar(3, rows);
}

void ApiDownloadRun::setBar(int bar, int value)
{
    // Bars are numbered from 1 and the array from 0, so bar 3 is kept in m_bars[2].
    m_bars[bar - 1] = value;
    emit barMoved(bar, value);
}

// Returns true when the walk got through its last page without a stop. An error, an empty list and
// a stop give false, so the callers log their count of written records after a full walk and not
// otherwise.
bool ApiDownloadRun::WalkListPages(const QString &status, const QString &fields,
                                   const QString &totalLine, const std::function<void()> &onEmpty,
                                   const std::function<void(int pageCount)> &onPage)
{
    ApiPageNo = 1;
    // Starts at 1 so that the first page is read; the reply then gives the real count. With two
    // pages, the first read makes ApiPageNo 2 and pageCount 2, the second makes ApiPageNo 3, and
    // the loop ends.
    int pageCount = 1;
    while (pageCount >= ApiPageNo) {
        const std::optional<TaobaoListReply> reply = ReadListPage(status, fields, totalLine);
        if (!reply)
            return false;
        if (reply->kind == TaobaoListReply::Kind::Empty) {
            onEmpty();
            return false;
        }
        // Worked out from the newest reply, so a total that changes during the walk changes how
        // many pages are read.
        pageCount = TaobaoPageCount(reply->total);
        onPage(pageCount);
        if (stopped())
            return false;
    }
    return true;
}

void ApiDownloadRun::FetchClosedTrades(const QString &status)
{
    // The flag chooses the wording of the log lines; the trades of both statuses are then
    // withdrawn in the same way.
    const bool byBuyerOrSeller = status == QLatin1String("TRADE_CLOSED");
    WalkListPages(
        status, QStringLiteral("tid"),
        byBuyerOrSeller ? QStringLiteral("分析7天内主动关闭的当前量订单：")
                        : QStringLiteral("分析7天内淘宝关闭的当前量订单："),
        [this, byBuyerOrSeller] {
            LogEvent(byBuyerOrSeller ? QStringLiteral("分析7天内主动关闭的订单：0")
                                     : QStringLiteral("分析7天内淘宝关闭的订单：0"));
        },
        [this](int) { ApplyClosedTrades(); });
}

void ApiDownloadRun::ApplyClosedTrades()
{
    QDomDocument reply;
    reply.setContent(XMLOrderGet);
    for (const QDomElement &trade : TaobaoTradeElements(reply)) {
        if (trade.tagName() != QLatin1String("trade"))
            continue;
        WithdrawClosedTrade(LastChildText(trade, QStringLiteral("tid")), GetStyleCode::Taobao);
        QCoreApplication::processEvents();
    }
}

void ApiDownloadRun::FetchUnpaidTrades()
{
    // The count runs over the pages of the walk, so it is reset here and not in StageUnpaidTrades,
    // which is called once a page.
    UnpaidCount = 0;
    const bool walked = WalkListPages(
        QStringLiteral("WAIT_BUYER_PAY"), QStringLiteral("tid,buyer_nick,created,receiver_name"),
        QStringLiteral("获取等待买家付款订单当前量： "),
        [this] {
            LogEvent(QStringLiteral("等待买家付款订单为：0"));
            SetBars(25, 100, 100);
        },
        [this](int) { StageUnpaidTrades(); });
    if (walked)
        LogEvent(QStringLiteral("写入数据库记录数：") + QString::number(UnpaidCount));
}

void ApiDownloadRun::StageUnpaidTrades()
{
    QDomDocument reply;
    reply.setContent(XMLOrderGet);
    const QList<QDomElement> trades = TaobaoTradeElements(reply);
    const qsizetype n = trades.size();
    if (n == 0) {
        SetBars(25, 0, 0);
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        UnpaidTrade trade;
        if (trades[i].tagName() == QLatin1String("trade")) {
            trade.tid = LastChildText(trades[i], QStringLiteral("tid"));
            trade.created = LastChildText(trades[i], QStringLiteral("created"));
            trade.receiverName = LastChildText(trades[i], QStringLiteral("receiver_name"));
            trade.buyerNick = LastChildText(trades[i], QStringLiteral("buyer_nick"));
        }
        // A trade that cannot be written is logged and the loop goes on, so one failure does not
        // cost the rest of the page.
        try {
            if (StageUnpaidPlaceholder(trade, DownloadShopName, ChargeType, GetStyleCode::Taobao) ==
                UnpaidStaging::Staged)
                ++UnpaidCount;
        } catch (const std::exception &) {
            LogEvent(QStringLiteral("订单号为：") + trade.tid + QStringLiteral("写入失败！"));
        }
        // The bar moves after a failed trade as well: the third of 8 trades (i = 2) gives 3 * 100
        // / 8 = 37. A stop that comes in through processEvents below takes effect when the page is
        // done, as this loop does not test for it.
        setBar(3, int((i + 1) * 100 / n));
        QCoreApplication::processEvents();
    }
}

void ApiDownloadRun::FetchPaidTrades()
{
    PaidCount = 0;
    const bool walked = WalkListPages(
        QStringLiteral("WAIT_SELLER_SEND_GOODS"),
        QStringLiteral("tid,orders.outer_iid,orders.outer_sku_id,pay_time"),
        QStringLiteral("获取买家已付款订单当前量："),
        [this] {
            LogEvent(QStringLiteral("买家已付款订单为：0"));
            SetBars(75, 100, 100);
        },
        [this](int pageCount) {
            // This must come first: it reads the details of the page's trades and may stop the
            // run, and the bars then stay where they are.
            StagePaidTradeList();
            if (stopped())
                return;
            // ApiPageNo already counts the page just read.
            setBar(1, (ApiPageNo - 1) * 50 / pageCount + 25);
            // With 4 pages and page 2 just read, ApiPageNo is 3: bar 1 goes to 2 * 50 / 4 + 25 =
            // 50 and bar 2 to 2 * 100 / 4 = 50. The last page brings bar 1 to 75 and bar 2 to 100.
            setBar(2, (ApiPageNo - 1) * 100 / pageCount);
        });
    if (walked)
        LogEvent(QStringLiteral("写入数据库记录数：") + QString::number(PaidCount));
}

void ApiDownloadRun::StagePaidTradeList()
{
    QDomDocument reply;
    reply.setContent(XMLOrderGet);
    // A close asked for during the run is a stop the list must not clear.
    StopFlag = m_stopRequested ? 1 : 0;
    int n = 1;
    for (const QDomElement &trade : TaobaoTradeElements(reply)) {
        // The codes belong to one trade. Without the clearing, DownloadTradeDetail would pass on
        // the codes of the trades before it as well.
        LineCount = 0;
        OuterIids.clear();
        OuterSkuIds.clear();
        QString tid;
        if (trade.tagName() == QLatin1String("trade")) {
            for (QDomElement child = trade.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                if (child.tagName() == QLatin1String("tid")) {
                    tid = child.text();
                    continue;
                }
                if (child.tagName() != QLatin1String("orders"))
                    continue;
                for (QDomElement line = child.firstChildElement(); !line.isNull();
                     line = line.nextSiblingElement()) {
                    // Both lists get one entry for a line, even an empty one, so the same index
                    // means the same order line in both.
                    OuterIids << LastChildText(line, QStringLiteral("outer_iid"));
                    OuterSkuIds << LastChildText(line, QStringLiteral("outer_sku_id"));
                    ++LineCount;
                    QCoreApplication::processEvents();
                }
            }
        }
        // Asked for after the whole element has been read, so tid and orders may come in either
        // order. An element without a tid is passed over.
        if (!tid.isEmpty())
            DownloadTradeDetail(tid);
        if (stopped())
            return;
        // Bar 2 is full at 40 trades: the tenth gives 10 * 100 / 40 = 25.
        setBar(2, n * 100 / 40);
        ++n;
    }
}

void ApiDownloadRun::DownloadTradeDetail(const QString &tid)
{
    const QString shop = DownloadShopName;
    // What is already staged under the number decides what happens. No row means a new order, and
    // one unpaid row is a placeholder to complete. One row in another state is left alone without
    // an exchange, and several rows are cleaned up without downloading the trade in this pass.
    const QList<StagedOrder> staged = StagedOrdersOfTradeNo(tid);
    if (staged.size() > 1) {
        WriteDownloadLog(QStringLiteral("发现异常订单") + tid, shop, QStringLiteral("已做处理"));
        RemoveDuplicateStagedRows(tid);
        return;
    }
    const bool completing = staged.size() == 1;
    if (completing && !IsCode(staged.first().GetStatus, GetStatusCode::Unpaid))
        return;

    setBar(3, 25);
    const NewAPIResult result = RunDetailExchange(tid);
    // RunDetailExchange has already logged the failure and set StopFlag, so the loop over the list
    // ends after this return.
    if (result.ApiFailed)
        return;
    const QString skipped = QStringLiteral("跳过订单：") + tid + QStringLiteral("！");
    if (result.ApiTidMismatch) {
        WriteDownloadLog(QStringLiteral("线程中发现淘宝返回错误信息，") + skipped, shop,
                         QStringLiteral("已做处理"));
        return;
    }

    QDomDocument reply;
    reply.setContent(result.ApiDetailReply);
    PaidTradeContext context;
    context.tid = tid;
    context.orderId = NewUniqueId() + QString::number(UnixSecondsNow());
    context.shopName = shop;
    context.chargeType = ChargeType;
    // The codes come from the list page and not from the detail reply, so both lists must still
    // hold the lines of this tid.
    context.codes = {OuterIids, OuterSkuIds};
    setBar(3, 50);

    const TaobaoTradeDetail trade = ReadTaobaoTradeDetail(reply);
    // A second test for a reply about another trade, made on the parsed detail. The reply is kept
    // with the request summary, and a problem in keeping it is logged without stopping the run.
    if (trade.namesAnotherTrade(tid)) {
        WriteDownloadLog(QStringLiteral("发现淘宝返回错误信息，") + skipped, shop,
                         QStringLiteral("已做处理"));
        const KeptReply kept = KeepMismatchedReply(tid, QString(), result.ApiDetailReply.toUtf8(),
                                                   result.ApiRequestSummary, Clock::now());
        if (!kept.problem.isEmpty())
            LogEvent(kept.problem);
        return;
    }
    const PaidTradeRows rows = BuildPaidTradeRows(trade, context);
    // Nothing is staged in this case, so an unpaid placeholder stays as it is and a later run that
    // lists the trade tries it again. The other problem, Unreadable, is dealt with in
    // StagePaidRows.
    if (rows.problem == PaidTradeRows::Problem::NoRefundStatus) {
        WriteDownloadLog(QStringLiteral("订单明细缺少退款状态，留待下次抓单：") + tid, shop,
                         QStringLiteral("未作处理"));
        return;
    }
    setBar(3, 75);
    if (StagePaidRows(tid, rows, completing))
        ++PaidCount;
    setBar(3, 100);
}

// Returns true when the rows were written, and PaidCount counts just those. The refusals and the
// write error caught here do not set StopFlag, so the run goes on with the next trade.
bool ApiDownloadRun::StagePaidRows(const QString &tradeNo, const PaidTradeRows &rows,
                                   bool completing)
{
    const QString shop = DownloadShopName;
    const QString skipped = QStringLiteral("跳过订单：") + tradeNo + QStringLiteral("！");
    if (rows.problem == PaidTradeRows::Problem::Unreadable) {
        WriteDownloadLog(QStringLiteral("订单数据无法识别，") + skipped, shop, rows.detail);
        return false;
    }
    PaidTradeWrite written = PaidTradeWrite::Staged;
    try {
        written = WritePaidTrade(rows, completing);
    } catch (const std::exception &e) {
        WriteDownloadLog(QStringLiteral("订单写入失败，") + skipped, shop,
                         QString::fromUtf8(e.what()));
        // A write error is also sent as a told signal; the other outcomes go to the log alone.
        emit told(QStringLiteral("Order Write error"));
        return false;
    }
    switch (written) {
    case PaidTradeWrite::Staged:
        return true;
    case PaidTradeWrite::Duplicate:
        WriteDownloadLog(QStringLiteral("发现异常订单") + tradeNo + QStringLiteral("，已做处理"),
                         shop, QStringLiteral("写入做处理"));
        break;
    case PaidTradeWrite::PlaceholderGone:
        WriteDownloadLog(QStringLiteral("没有找到未付款订单，单号为：") + tradeNo, shop,
                         QStringLiteral("未作处理"));
        break;
    }
    return false;
}

qint64 ApiDownloadRun::UnixSecondsNow()
{
    const QDateTime now = Clock::now();
    // The date and time on the clock are counted as if they were UTC, whatever zone they belong
    // to: 1970-01-01 08:00 gives 28800. The result forms the tail of the order id in
    // DownloadTradeDetail and differs from real Unix time by the offset of the clock's zone.
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

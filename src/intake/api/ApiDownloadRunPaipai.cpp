// The Paipai steps of the download run: closed, unpaid and paid deals.

#include "intake/api/ApiDownloadRun.h"

#include "catalogue/ShopAccountCheck.h"
#include "core/TextHelpers.h"
#include "intake/api/PaipaiDeals.h"
#include "intake/api/TaobaoTradeLists.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <stdexcept>

namespace apidownloadpaipai_detail {

// A bar's position as an integer quotient; a divisor of 0 or less (a reply whose totals, pages
// and deals disagree) shows the bar full.
int barValue(int numerator, int divisor)
{
    // Truncates, so callers multiply before dividing: 3 of 7 pages arrive as 300 and 7 and give
    // 42.
    return divisor <= 0 ? 100 : numerator / divisor;
}

// The rows bar: the deals of this page over 20, or over the deals left for the last page.
int pageRowsBar(const ApiDownloadRun::PaipaiPages &pages)
{
    // The integer quotient is 0 until the reply's page reaches the page count: with 3 pages, 1/3
    // and 2/3 give 0 and 3/3 gives 1. Testing pageCount first keeps a count of 0 out of the
    // division.
    const bool lastPage = pages.pageCount > 0 && pages.replyPage / pages.pageCount != 0;
    // With 45 deals on 3 pages, the last page holds 45 - 2 * 20 = 5, so its second deal shows 200
    // / 5 = 40; on page 1 the fifth deal shows 500 / 20 = 25.
    return barValue(pages.dealsOnPage * 100,
                    lastPage ? pages.total - (pages.replyPage - 1) * 20 : 20);
}

int integerOf(const QString &element, const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty text fails here too. The walk does not catch the exception, so an unreadable total or
    // page number ends the whole step instead of being taken as 0.
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("拍拍返回的%1不是整数：%2").arg(element, text).toUtf8().toStdString());
    return value;
}

PaipaiDealQuery query(const QString &uin, const QString &token, const QString &spid,
                      const QString &seckey, const QString &listItem)
{
    // The time range stays unset here; only the closed-deal step fills it in afterwards.
    PaipaiDealQuery query;
    query.uin = uin;
    query.token = token;
    query.spid = spid;
    query.seckey = seckey;
    query.listItem = listItem;
    return query;
}

// The pages bar after a walked page.
void showPages(ApiDownloadRun &run, const ApiDownloadRun::PaipaiPages &pages)
{
    run.setBar(2, barValue(pages.pagesDone * 100, pages.pageCount));
}

// The end of the unpaid or paid step: the bars of an empty list (and with `errorFillsPages` of
// an error reply), then the count of rows written, unless no reply came.
void endListStep(ApiDownloadRun &run, ApiDownloadRun::PaipaiWalkEnd end, int written,
                 const QString &shop, bool errorFillsPages)
{
    using End = ApiDownloadRun::PaipaiWalkEnd;
    // The failed exchange has already logged its own line, or a stop was asked for. Rows written
    // before that stay staged, but their count is not logged.
    if (end == End::Failed)
        return;
    if (end == End::Empty)
        run.SetBars(25, 100, 100);
    if (end == End::Error && errorFillsPages)
        run.setBar(2, 100);
    // Reached after a full walk, an empty list and an error reply alike. After an error on a later
    // page the count covers the deals staged from the pages before it.
    run.WriteDownloadLog(QStringLiteral("写入数据库记录数：") + QString::number(written), shop,
                         QString());
}

// A deal without its number cannot be staged or found again: it is left out.
void logDealWithoutCode(ApiDownloadRun &run, const QString &shop)
{
    run.WriteDownloadLog(QStringLiteral("拍拍订单没有订单号，已跳过"), shop, QString());
}

} // namespace apidownloadpaipai_detail

bool ApiDownloadRun::AutoSubmitAfterDownload()
{
    return Settings::value(QStringLiteral("Download/AutoSubmitAfterDownload"), false).toBool();
}

bool ApiDownloadRun::PostPaipaiPage(const PaipaiDealQuery &query, const QString &dealState,
                                    const QString &retryState, int pageIndex)
{
    // Created at the first post and then reused by later pages and steps, so the cookies of one
    // exchange are there for the next.
    if (!IdPPUnGet)
        IdPPUnGet = std::make_unique<Http::Client>();
    // A failed response and a reply that is not XML each use up one attempt; the next follows at
    // once, without a pause.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Cleared before each attempt, so that after four failures the member is empty and does
        // not still hold the previous page.
        XMLDocumentPPUnGet.clear();
        // The form is built inside the loop because the state can differ between the first attempt
        // and the others. The unpaid and paid steps pass the same state twice.
        Http::Request request = PaipaiDealListRequest(
            PaipaiDealListForm(query, attempt == 0 ? dealState : retryState, pageIndex));
        request.headers.append({QByteArrayLiteral("User-Agent"),
                                QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)")});
        const Http::Response response = IdPPUnGet->send(request);
        if (response.failed())
            continue;
        const QString text = response.text();
        // The parse is only a test and its document is dropped; WalkPaipaiDeals parses the kept
        // text again.
        if (!QDomDocument().setContent(text))
            continue;
        XMLDocumentPPUnGet = text;
        return true;
    }
    WriteDownloadLog(QStringLiteral("连接拍拍服务器失败，强制终止！"), DownloadShopName,
                     QStringLiteral("连接拍拍服务器失败"));
    // Sent to the view only; unlike the line before it, this one is not written to the log table.
    emit logLine(QString(56, u'-'));
    StopFlag = 1;
    return false;
}

ApiDownloadRun::PaipaiWalkEnd ApiDownloadRun::WalkPaipaiDeals(
    const PaipaiDealQuery &query, const QString &dealState, const QString &retryState,
    const QString &zeroLine, const QString &countLine,
    const std::function<void(const QDomElement &deal, const PaipaiPages &pages)> &onDeal,
    const std::function<void(const PaipaiPages &pages)> &onPage)
{
    namespace d = apidownloadpaipai_detail;
    // The starting page count of 2 lets the loop enter for page 1, whose pageTotal then replaces
    // it. The loop condition reads the count afresh each time: a pageTotal of 1 ends the walk
    // after one page, while replies without one lead to a request for page 2.
    PaipaiPages pages;
    // Both flags hold for the whole walk: page count and total come from the first reply that
    // gives them, so later replies cannot move the end of the loop or log the count line again.
    bool pageCountTaken = false;
    bool counted = false;
    for (int page = 1; page <= pages.pageCount; ++page) {
        if (!PostPaipaiPage(query, dealState, retryState, page))
            return PaipaiWalkEnd::Failed;
        const PaipaiListReply reply = ClassifyPaipaiListReply(XMLDocumentPPUnGet);
        if (reply.kind == PaipaiListReply::Kind::Error) {
            WriteDownloadLog(reply.message, DownloadShopName, reply.message);
            return PaipaiWalkEnd::Error;
        }
        if (reply.kind == PaipaiListReply::Kind::Empty) {
            LogEvent(zeroLine);
            return PaipaiWalkEnd::Empty;
        }
        if (!counted) {
            pages.total = d::integerOf(QStringLiteral("countTotal"), reply.totalText);
            LogEvent(countLine + QString::number(pages.total));
            counted = true;
        }

        QDomDocument document;
        // The result needs no check, since PostPaipaiPage accepted this same text as XML.
        document.setContent(XMLDocumentPPUnGet);
        pages.dealsOnPage = 0;
        // Children are handled in document order, so a pageTotal or pageIndex affects the bars
        // only for deals that stand after it in the reply.
        for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == QLatin1String("pageTotal") && !pageCountTaken) {
                pages.pageCount = d::integerOf(name, child.text());
                pageCountTaken = true;
            } else if (name == QLatin1String("pageIndex")) {
                pages.replyPage = d::integerOf(name, child.text());
            } else if (name == QLatin1String("dealList")) {
                // Every child element of dealList counts as a deal, whatever its tag.
                for (QDomElement deal = child.firstChildElement(); !deal.isNull();
                     deal = deal.nextSiblingElement()) {
                    ++pages.dealsSeen;
                    ++pages.dealsOnPage;
                    onDeal(deal, pages);
                    // Keeps the window responsive, and a stop can be requested from here. The walk
                    // looks at that request only after the page, so the remaining deals of the
                    // page are still handed over.
                    QCoreApplication::processEvents();
                }
            }
            QCoreApplication::processEvents();
        }
        // Raised before onPage, so the bar includes the page just walked: of 3 pages, 33, 66 and
        // 100.
        ++pages.pagesDone;
        onPage(pages);
        // Stands in as the page number should the next reply carry no pageIndex; otherwise that
        // element overwrites it.
        ++pages.replyPage;
        QCoreApplication::processEvents();
        // A close asked for during the exchange ends the walk after it.
        if (m_stopRequested)
            return PaipaiWalkEnd::Failed;
    }
    // A stop requested during the last page returns Failed above instead, and the step then leaves
    // out its count line.
    return PaipaiWalkEnd::Walked;
}

void ApiDownloadRun::FetchPaipaiClosedDeals(const QString &shop, const QString &uin,
                                            const QString &token, const QString &spid,
                                            const QString &seckey)
{
    namespace d = apidownloadpaipai_detail;
    // This line goes under `shop`, while the walk logs under DownloadShopName; the two must name
    // the same shop for the step's lines to stay together.
    WriteDownloadLog(QStringLiteral("开始获取拍拍订单"), shop, QString());
    PaipaiDealQuery query = d::query(uin, token, spid, seckey, QStringLiteral("0"));
    // The clock is read once, so both ends of the range come from the same moment and lie exactly
    // 7 days apart.
    const QDateTime now = Clock::now();
    query.timeBegin = now.addDays(-7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    query.timeEnd = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The result of the walk is not used: this step has no closing count and moves no bars.
    WalkPaipaiDeals(
        query, PaipaiDealState::Cancelled, PaipaiDealState::Closed,
        QStringLiteral("分析7天内关闭的订单：0"), QStringLiteral("分析7天内关闭的订单："),
        [](const QDomElement &deal, const PaipaiPages &) {
            const QString dealCode = LastChildText(deal, QStringLiteral("dealCode"));
            // A deal without a number is passed over silently here, whereas the unpaid and paid
            // steps log it. An exception from the withdrawal is not caught in this step and would
            // end the walk.
            if (!dealCode.isEmpty())
                WithdrawClosedTrade(dealCode, GetStyleCode::Paipai);
        },
        [](const PaipaiPages &) {});
}

void ApiDownloadRun::FetchPaipaiUnpaidDeals(const QString &shop, const QString &uin,
                                            const QString &token, const QString &spid,
                                            const QString &seckey)
{
    namespace d = apidownloadpaipai_detail;
    // Reset so that the count logged at the end belongs to this step alone.
    UnpaidCount = 0;
    const PaipaiWalkEnd end = WalkPaipaiDeals(
        d::query(uin, token, spid, seckey, QStringLiteral("1")), PaipaiDealState::WaitBuyerPay,
        PaipaiDealState::WaitBuyerPay, QStringLiteral("等待买家付款订单为：0"),
        QStringLiteral("获取等待买家付款订单： "),
        [this, &shop](const QDomElement &deal, const PaipaiPages &pages) {
            UnpaidTrade trade;
            trade.tid = LastChildText(deal, QStringLiteral("dealCode"));
            trade.created = LastChildText(deal, QStringLiteral("createTime"));
            trade.receiverName = LastChildText(deal, QStringLiteral("receiverName"));
            trade.buyerNick = LastChildText(deal, QStringLiteral("buyerUin"));
            if (trade.tid.isEmpty()) {
                d::logDealWithoutCode(*this, shop);
            } else {
                // Caught for each deal, so one that cannot be written is logged with its number
                // and the walk goes on to the next.
                try {
                    // Any result other than Staged leaves the count alone, so the closing line
                    // gives placeholders written, not deals seen.
                    if (StageUnpaidPlaceholder(trade, shop, ChargeType, GetStyleCode::Paipai) ==
                        UnpaidStaging::Staged)
                        ++UnpaidCount;
                } catch (const std::exception &e) {
                    WriteDownloadLog(QStringLiteral("订单号为：") + trade.tid +
                                         QStringLiteral("写入失败！"),
                                     shop, QString::fromUtf8(e.what()));
                }
            }
            // This step moves the first bar through roughly its first quarter: with 10 deals, the
            // fourth gives 5 * 25 / 10 = 12.
            setBar(1, d::barValue((pages.dealsSeen + 1) * 25, pages.total));
            setBar(3, d::pageRowsBar(pages));
        },
        [this](const PaipaiPages &pages) { d::showPages(*this, pages); });
    d::endListStep(*this, end, UnpaidCount, shop, true);
}

void ApiDownloadRun::FetchPaipaiPaidDeals(const QString &shop, const QString &uin,
                                          const QString &token, const QString &spid,
                                          const QString &seckey)
{
    namespace d = apidownloadpaipai_detail;
    PaidCount = 0;
    // Read once before the walk, so every deal of the step gets the same domain. The callback
    // holds it by reference, which works because the walk calls it before returning.
    const QString mailDomain = PeerSettings::paipaiMailDomain();
    const PaipaiWalkEnd end = WalkPaipaiDeals(
        d::query(uin, token, spid, seckey, QStringLiteral("1")),
        PaipaiDealState::WaitSellerDelivery, PaipaiDealState::WaitSellerDelivery,
        QStringLiteral("买家已付款订单为：0"), QStringLiteral("获取买家已付款订单： "),
        [this, &shop, &mailDomain](const QDomElement &element, const PaipaiPages &pages) {
            const PaipaiDeal deal = ReadPaipaiDeal(element);
            if (deal.dealCode.isEmpty()) {
                d::logDealWithoutCode(*this, shop);
            } else {
                const QList<StagedOrder> staged = StagedOrdersOfTradeNo(deal.dealCode);
                const bool completing = !staged.isEmpty();
                // No staged row means a new one is written, and a first row still unpaid is
                // completed. With any other status the deal is skipped, so a repeated download
                // does not stage it again.
                if (!completing || IsCode(staged.first().GetStatus, GetStatusCode::Unpaid)) {
                    PaipaiDealContext context;
                    // A fresh key is made for each deal, also when a placeholder is being
                    // completed.
                    context.orderId = NewUniqueId() + QString::number(UnixSecondsNow());
                    context.shopName = shop;
                    context.chargeType = ChargeType;
                    context.mailDomain = mailDomain;
                    // StagePaidRows logs unreadable values and failed writes itself and returns
                    // false, so only deals really staged are counted.
                    if (StagePaidRows(deal.dealCode, BuildPaipaiDealRows(deal, context),
                                      completing))
                        ++PaidCount;
                }
            }
            // Continues from 25 to 100: with 8 deals, the second gives 150 / 8 = 18, plus 25 is
            // 43. A total of 0 or less is tested here because the 100 from barValue plus 25 would
            // make 125.
            setBar(1, pages.total <= 0 ? 100 : d::barValue(pages.dealsSeen * 75, pages.total) + 25);
            setBar(3, d::pageRowsBar(pages));
        },
        [this](const PaipaiPages &pages) { d::showPages(*this, pages); });
    // Unlike in the unpaid step, an error reply leaves the pages bar where it stood.
    d::endListStep(*this, end, PaidCount, shop, false);
}

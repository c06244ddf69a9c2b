// The collector's Paipai seller pages: the wait for the seller's sign-in, the list of deals
// waiting for shipment, and each staged deal's detail page.

#include "intake/capture/CollectorRun.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/CollectorFiles.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/text/TextUtil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace collectorrunpaipai_detail {

// Parsers in this file compare cut results with this text and treat a match as no value found.
const QString Unknown = QStringLiteral("未知");
constexpr int IdleWaitMs = 30000;

// Both helpers take the text between two markers. The occurrence counts from zero, so this one
// asks for the first match, while the order list passes its row index to cutAt.
QString cut(const QString &text, const QString &start, const QString &end)
{
    return ExtractBetweenMarkers(0, text, start, 0, end);
}

QString cutAt(int occurrence, const QString &text, const QString &start, const QString &end)
{
    return ExtractBetweenMarkers(occurrence, text, start, 0, end);
}

// Turns the marker for a missing value into an empty string, so that it is not stored as if the
// page had said it.
QString emptyWhenUnknown(const QString &text)
{
    return text == Unknown ? QString() : text;
}

// The deal's detail page on the payment site.
QString detailPageAddress(const QString &dealId)
{
    // Percent-encoding keeps the number inside its own query parameter: an ID of 12&3 would become
    // 12%263 and could not start a new one.
    return CollectorHosts::paipaiSellerHost() +
           QStringLiteral("/cgi-bin/deal_detail/view?deal_id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(dealId)) + QStringLiteral("&flag=0");
}

// What a detail page gives.
struct DealDetail
{
    // The fields hold page text, not converted values; ParsePaipaiDetailPage turns freight, price
    // and count into numbers. Any field except message can still hold the unknown marker after a
    // layout has filled it. Layout A does not set email, mobile, zip or shipping, so they stay
    // empty there.
    QString buyerNumber;
    QString buyer;
    QString receiver;
    QString email;
    QString freight;
    QString price;
    QString count;
    QString goodsName;
    QString address;
    QString phone;
    QString mobile;
    QString zip;
    QString message;
    QString shipping;
    QString payId;
    QString dealId;
};

// Reads the layout that has both a goods list and a buyer section. ParsePaipaiDetailPage tests for
// those two headings before calling it, and the same headings bound the goods cut below.
DealDetail layoutA(const QString &page)
{
    DealDetail d;
    d.buyerNumber = Text::trim(CutCellText(cut(page, QStringLiteral("uin=\""), QStringLiteral("\""))));
    // Two cuts are needed because the link's attributes vary. From <A href=x>Li</A>( the outer cut
    // leaves href=x>Li<, and the inner one takes Li. The outer end marker leaves out the < so that
    // the inner cut still finds its end.
    d.buyer = cut(cut(page, QStringLiteral("买家昵称：</SPAN><A"), QStringLiteral("/A>(")),
                  QStringLiteral(">"), QStringLiteral("<"));
    // Freight, price and count are searched in this section alone, because markers as short as ×
    // or price> could match elsewhere on the page.
    const QString goods = cut(page, QStringLiteral("商品列表"), QStringLiteral("买家购买信息"));
    d.freight = cut(goods, QStringLiteral("=freight>"), QStringLiteral("<"));
    d.price = cut(goods, QStringLiteral("price>"), QStringLiteral("<"));
    d.count = cut(goods, QStringLiteral("×"), QStringLiteral("</TD>"));
    d.goodsName = cut(cut(page, QStringLiteral("class=name><"), QStringLiteral("</SPAN>")),
                      QStringLiteral(">"), QStringLiteral("</A>"));
    d.address = cut(page, QStringLiteral("收货地址：</SPAN>"), QStringLiteral("<LI>"));
    d.phone = cut(page, QStringLiteral("联系电话：</SPAN>"), QStringLiteral("<LI>"));
    d.message = emptyWhenUnknown(cut(page, QStringLiteral("附言：</SPAN>"), QStringLiteral("<LI>")));
    d.payId = cut(page, QStringLiteral("财付通订单号：</SPAN>"), QStringLiteral("</LI>"));
    d.dealId = Text::trim(cut(page, QStringLiteral("订单编号：</SPAN>"), QStringLiteral("<LI>")));
    // This layout has no receiver field of its own, so the last word of the address serves as the
    // name. The address must therefore be cut first.
    d.receiver = Text::trim(CutCellText(CollectorRun::LastWord(d.address)));
    return d;
}

// Reads the other layout, from text that CutPaipaiDealBlock has already shortened. Some cuts
// depend on earlier ones: the address needs both the receiver and the zip.
DealDetail layoutB(const QString &page)
{
    DealDetail d;
    d.buyer = cut(cut(page, QStringLiteral("买家信息"), QStringLiteral("(")),
                  QStringLiteral("_blank>"), QStringLiteral("</A>"));
    d.email = cut(page, QStringLiteral("email = \""), QStringLiteral("\""));
    const QString goods =
        cut(page, QStringLiteral("deal_info_value_tr"), QStringLiteral("transport_desc"));
    // The plus sign marks the freight only within the goods section, which is why it is cut from
    // there and not from the page.
    d.freight = cut(goods, QStringLiteral("+"), QStringLiteral("<SPAN"));
    d.price = cut(goods, QStringLiteral("middle>"), QStringLiteral("</TD>"));
    d.count = cut(goods, QStringLiteral("×"), QStringLiteral("</TD>"));
    d.goodsName = cut(cut(page, QStringLiteral("商品名称</TD>"), QStringLiteral("</TD>")),
                      QStringLiteral("blank>"), QStringLiteral("</A>"));
    const QString receiving = cut(page, QStringLiteral("收货信息</TD>"), QStringLiteral("</TR>"));
    d.receiver = cut(receiving, QStringLiteral("recv_addr>"), QStringLiteral(" "));
    d.phone = cut(receiving, QStringLiteral("电话:"), QStringLiteral("</SPAN>"));
    d.mobile = cut(receiving, QStringLiteral("手机:"), QStringLiteral(" "));
    // The first attempt ends the mobile number at a blank. When neither number was found, this
    // second attempt ends it at the closing tag, which covers a number with no blank after it.
    if (d.phone == Unknown && d.mobile == Unknown)
        d.mobile = cut(receiving, QStringLiteral("手机:"), QStringLiteral("</SPAN>"));
    d.zip = cut(receiving, QStringLiteral("("), QStringLiteral(")"));
    const QString message = cut(page, QStringLiteral("填写购买留言："), QStringLiteral("</SPAN>"));
    // The buyer's text stands in square brackets. For [abc] open is 0 and close is 4, so mid(1, 3)
    // gives abc. Missing or reversed brackets give an empty message.
    if (message != Unknown) {
        const qsizetype open = message.indexOf(u'[');
        const qsizetype close = message.indexOf(u']');
        d.message = open >= 0 && close > open ? message.mid(open + 1, close - open - 1)
                                              : QString();
    }
    // With a zip code present the address ends at the bracket that opens it; without one it runs
    // to the line break. The zip must be read before this choice.
    const QString addressEnd = d.zip.isEmpty() || d.zip == Unknown ? QStringLiteral("<BR>")
                                                                   : QStringLiteral("(");
    // The receiver's name is the start marker here, as the address follows it in the same cell.
    d.address = CutCellText(cut(receiving, d.receiver, addressEnd));
    d.shipping = CutCellText(cut(page, QStringLiteral("transport_desc>("), QStringLiteral(")")));
    d.buyerNumber = cut(page, QStringLiteral("showUinInfo("), QStringLiteral(","));
    d.payId = cut(page, QStringLiteral("该笔交易订单号为："), QStringLiteral("。"));
    // One number serves as both the payment number and the deal number in this layout, and the
    // staged row is completed under it.
    d.dealId = d.payId;
    return d;
}

} // namespace collectorrunpaipai_detail

// Maps the page's wording to a staged trade status by substring search. The rules are tried from
// top to bottom and the first hit wins, so a text with both 交易成功 and 退款 gives Succeeded. Moving a
// rule can change the result for such texts.
QString CollectorRun::PaipaiDealState(const QString &raw)
{
    struct Rule
    {
        QStringList patterns;
        QString state;
    };
    static const QList<Rule> rules = {
        {{"等待买家收货", "等待买家确认收货"}, StagedTradeStatus::SellerSent},
        {{"交易成功"}, StagedTradeStatus::Succeeded},
        {{"交易关闭", "交易取消", "退款"}, StagedTradeStatus::Closed},
        {{"等待买家付款"}, StagedTradeStatus::WaitBuyerPay},
        {{"等待卖家发货"}, StagedTradeStatus::BuyerPaid}};
    for (const Rule &rule : rules) {
        for (const QString &pattern : rule.patterns) {
            if (raw.contains(pattern))
                return rule.state;
        }
    }
    // Wording that no rule knows gets this state, and ParsePaipaiDetailPage compares with the same
    // literal to pass over the deal. The two must stay equal.
    return QStringLiteral("其它");
}

QString CollectorRun::CutPaipaiDealBlock(const QString &text)
{
    // When the block is missing, indexOf gives -1 and the cut starts at the beginning of the text.
    // At most 10000 characters are kept, and a shorter text is kept to its end.
    const qsizetype start = text.indexOf(QStringLiteral("<DIV class=m950"));
    return text.mid(start < 0 ? 0 : start, 10000);
}

QString CollectorRun::LastWord(const QString &text)
{
    // The search starts one before the last character, so a single trailing blank does not count
    // as the separator. "上海 张三 " has six characters; the search starts at index 4, finds the blank
    // at 2 and returns 张三. Text of one character or none skips the loop and comes back trimmed.
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        if (text.at(i) == u' ')
            return Text::trim(text.mid(i + 1));
    }
    return Text::trim(text);
}

// Keeps handling events while the page loads, for up to 30 seconds. A missing browser counts as
// idle. Timers and slots run during the wait, so members may have changed when it returns. False
// means the page was still loading at the deadline, and both parsers then leave without reading
// it.
bool CollectorRun::WaitForIdleBrowser()
{
    const QDeadlineTimer deadline(collectorrunpaipai_detail::IdleWaitMs);
    while (CppWebBrowser1 && CppWebBrowser1->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return !(CppWebBrowser1 && CppWebBrowser1->isLoading());
}

void CollectorRun::ResetUnfinishedRows()
{
    ResetUnfinishedWebRows(captureTask().TaskShopName);
}

// Routes an arrived page by TaskStep. Error pages are tested first, so that they end the task at
// any step instead of being parsed as a list or a deal.
void CollectorRun::DispatchPaipaiStep()
{
    for (const char16_t *error : {u"无法显示网页", u"数据查询错误", u"没有可以显示的页面"}) {
        if (PageText.contains(QString::fromUtf16(error))) {
            StopPaipaiTask();
            return;
        }
    }
    // Moving to LoggedIn makes this block run once per sign-in. There is no return after it, so
    // the same page is still tested for the pending-shipment link.
    if (TaskStep == LoginAwaited && PageText.contains(QStringLiteral("快速登录"))) {
        TaskStep = LoggedIn;
        AwaitPage(QStringLiteral("卖家成绩表"), QStringLiteral("卖家提醒"),
                  QStringLiteral("财付通专区"), QStringLiteral("12131364654"),
                  QStringLiteral("564465464"), 1000);
        emit statusText(QStringLiteral("登陆拍拍网..."));
    }
    // Both steps are accepted because a seller who is already signed in may reach the deals page
    // without the sign-in page ever showing.
    if (TaskStep == LoginAwaited || TaskStep == LoggedIn) {
        if (PageText.contains(QStringLiteral("等待卖家发货"))) {
            OpenPaipaiPendingList();
            emit statusText(QStringLiteral("获取订单列表..."));
        }
        return;
    }
    if (TaskStep == OrderList)
        ParsePaipaiOrderList();
    else if (TaskStep == DetailPage)
        ParsePaipaiDetailPage();
}

void CollectorRun::OpenPaipaiPendingList()
{
    // The step and the awaited texts are set before the click, so that the page it brings is
    // routed to ParsePaipaiOrderList.
    TaskStep = OrderList;
    AwaitPage(QStringLiteral("近期交易记录"), QStringLiteral("成交时间"), QStringLiteral("全选"),
              QStringLiteral("ssdafafasdfafdfd"), QStringLiteral("54654df"), 1200);
    ClickLinkByText(QStringLiteral("等待卖家发货"));
}

// Works in two passes: it first collects new deals from the page into the task's list, then
// inserts the missing ones as staged rows. After that it starts the detail loop, which takes its
// work from the table and not from this list.
void CollectorRun::ParsePaipaiOrderList()
{
    using namespace collectorrunpaipai_detail;
    if (!WaitForIdleBrowser())
        return;
    // The row count comes from a marker expected once per row, and it limits the index passed to
    // cutAt.
    const int rows = CountOccurrences(PageText, QStringLiteral("sItemTitle"));
    if (rows == 0) {
        StopPaipaiTask();
        return;
    }
    CaptureTask &task = captureTask();
    for (int i = 0; i < rows; ++i) {
        const QString row = cutAt(i, PageText, QStringLiteral("mouseAction=\"over\""),
                                  QStringLiteral("点击查看交易详情"));
        const QString dealId = Text::trim(cut(row, QStringLiteral("sDealId=\""), QStringLiteral("\"")));
        const QString timeCell = cut(row, QStringLiteral("fontGray"), QStringLiteral("</TD>"));
        // Date and time share one cell, split by a line break: >2010-05-01<BR>12:30:00< becomes
        // 2010-05-01 12:30:00, which is the form handed to the parser.
        const QString timeText = Text::trim(cut(timeCell, QStringLiteral(">"), QStringLiteral("<"))) +
                                 u' ' +
                                 Text::trim(cut(timeCell, QStringLiteral("<BR>"), QStringLiteral("<")));
        const QString stateCell =
            Text::trim(cut(row, QStringLiteral("DealStateInfo"), QStringLiteral("</DIV>")));
        // Index 1 takes the second > of the cell, since the first one closes the tag that carries
        // DealStateInfo and the text follows a further tag.
        const QString state = Text::trim(cutAt(1, stateCell, QStringLiteral(">"), QStringLiteral("<")));
        const QString title = Text::trim(cut(row, QStringLiteral("sItemTitle=\""), QStringLiteral("\">")));
        const QString buyer = cut(row, QStringLiteral("nBuyerUin=\""), QStringLiteral("\""));
        // Rows without a deal number are dropped, as are those that fail either duplicate check,
        // so reading the same list again does not add a deal twice.
        if (dealId == Unknown || !IsNotYetStaged(task, dealId) || !IsNewInTask(task, dealId))
            continue;
        const QDateTime dealTime = Clock::parseDateTime(timeText);
        // A deal whose time cannot be read is logged and left out of both the list and DealCount.
        if (!dealTime.isValid()) {
            WriteDownloadLog(QStringLiteral("成交时间无法识别：") + dealId + u' ' + timeText);
            continue;
        }
        task.DealList.append({dealId, state, title, dealTime, buyer, QString()});
        ++DealCount;
    }
    // Going backwards inserts the lowest row on the page first. Rows are later taken in RecID
    // order, so the insert order influences the order in which details are opened.
    for (qsizetype i = task.DealList.size() - 1; i >= 0; --i) {
        const CollectedDeal &deal = task.DealList.at(i);
        // The list can hold deals collected earlier in the task, so each one is checked against
        // the table for this shop before it is inserted.
        const bool stagedHere = Db::exists(
            MainConnStr,
            QStringLiteral("SELECT 1 FROM qv_TradeLog WHERE TradeNO = ? AND ShopName = ?"),
            {deal.TradeNO, task.TaskShopName});
        if (!stagedHere)
            InsertListRow(task, {deal.TradeNO, deal.Status, task.TaskShopName, deal.Title,
                                 deal.DealTime, deal.Buyer, QString()});
    }
    // The total counts all Listed rows of the shop, including those left by earlier runs, and can
    // therefore exceed the number of deals just read.
    const int waiting =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT COUNT(*) FROM qv_TradeLog "
                                  "WHERE GetStatus = ? AND ShopName = ?"),
                   {GetStatusCode::Listed, task.TaskShopName})
            .toInt();
    setBarMaximum(2, waiting);
    setBarValue(2, 0);
    emit statusText(QStringLiteral("订单详情（0/%1）").arg(waiting));
    OpenNextPaipaiDetail();
}

// Hands out the Listed row with the lowest RecID and returns its trade number. An empty result
// means that nothing is left and the task has already been shut down here, so the caller just
// returns. The stop routine is a parameter so that a caller can supply the one for its own site.
QString CollectorRun::TakeNextListedRow(bool stampTime, void (CollectorRun::*stop)())
{
    const auto next = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, TradeNO FROM qv_TradeLog WHERE GetStatus = ? "
                       "AND ShopName = ? ORDER BY RecID LIMIT 1"),
        {GetStatusCode::Listed, captureTask().TaskShopName});
    if (!next) {
        ResetUnfinishedRows();
        (this->*stop)();
        TaskStep = Stopped;
        FlagPostableOrders();
        return QString();
    }
    // The row has to leave the Listed status before the next call, or the query would pick it
    // again and the loop would not advance.
    MarkStagedRowReading(next->value(0).toLongLong(),
                         stampTime ? std::optional<QString>(
                                         Clock::dateTimeOrDateText(Clock::now()))
                                   : std::nullopt);
    return next->value(1).toString();
}

void CollectorRun::OpenNextPaipaiDetail()
{
    const QString dealId = TakeNextListedRow(false, &CollectorRun::StopPaipaiTask);
    if (dealId.isEmpty())
        return;
    CurrentTradeNo = dealId;
    // The deal number is among the awaited texts, which ties the wait to this deal's page and not
    // to the one before it.
    AwaitPage(dealId, QStringLiteral("状态"), QStringLiteral("单价"),
              QStringLiteral("99999999999999"), QStringLiteral("7777777777777777"), 1000);
    emit statusText(countDetailPage(2, dealId));
    NavigateTo(collectorrunpaipai_detail::detailPageAddress(dealId));
    TaskStep = DetailPage;
}

// Handles one deal and then opens the next, so the detail pass runs as a chain: page arrives, deal
// is stored, next address is loaded. The chain ends when TakeNextListedRow finds no row.
void CollectorRun::ParsePaipaiDetailPage()
{
    using namespace collectorrunpaipai_detail;
    if (!WaitForIdleBrowser())
        return;
    const bool layoutIsA = PageText.contains(QStringLiteral("商品列表")) &&
                           PageText.contains(QStringLiteral("买家购买信息"));
    QString raw;
    if (layoutIsA) {
        raw = cut(PageText, QStringLiteral("订单状态："), QStringLiteral("。"));
    } else {
        // PageText itself is replaced, so both the state below and layoutB read the shortened
        // block.
        PageText = CutPaipaiDealBlock(PageText);
        raw = cut(PageText, QStringLiteral("state_desc>"), QStringLiteral("</SPAN>"));
    }
    const QString state = PaipaiDealState(raw);
    // Deals that are unpaid or in an unrecognised state are passed over before anything is
    // written.
    if (state == StagedTradeStatus::WaitBuyerPay || state == QStringLiteral("其它")) {
        OpenNextPaipaiDetail();
        return;
    }
    DealDetail d = layoutIsA ? layoutA(PageText) : layoutB(PageText);
    const QString address = d.address;
    const QString blank = QStringLiteral(" ");
    const qsizetype firstBlank = address.indexOf(u' ');
    // The address parts are split at blanks. In 浙江省 杭州市 西湖区 文三路1号 the text before the first blank
    // is the province, the text between the first two is the city, and the town follows the city
    // and its blank. Without a blank the province is empty.
    QString province = CutCellText(firstBlank < 0 ? QString() : address.left(firstBlank + 1));
    QString city = CutCellText(cut(address, blank, blank));
    QString town = CutCellText(cut(address, city + blank, blank));
    const QString buyer = d.buyer + u'(' + d.buyerNumber + u')';

    // The first text that does not convert leaves it and the ones after it at 0.
    double freight = 0, price = 0, count = 0;
    // Freight 10.00, price abc and count 2 give 10, 0 and 0: the count is not tried once the price
    // has failed.
    bool ok = false;
    const double freightValue = d.freight.toDouble(&ok);
    if (ok) {
        freight = freightValue;
        const double priceValue = d.price.toDouble(&ok);
        if (ok) {
            price = priceValue;
            const int countValue = d.count.toInt(&ok);
            if (ok)
                count = countValue;
        }
    }
    // Must run before the phone numbers are joined, or the unknown marker would end up inside the
    // combined phone text.
    for (QString *text : {&d.message, &province, &city, &town, &d.address, &d.phone, &d.mobile,
                          &d.zip})
        *text = emptyWhenUnknown(*text);
    if (!d.mobile.isEmpty())
        d.phone = d.phone.isEmpty() ? d.mobile : d.phone + u' ' + d.mobile;

    CapturedOrderLine line;
    // The whole deal is stored as a single line, and the buyer's message goes on both the line and
    // the order.
    line.RecNO = 1;
    line.Title = d.goodsName;
    line.Price = price;
    line.GoodsCount = count;
    line.Dis = 1;
    line.Remark = d.message;

    CapturedOrderDetail detail;
    detail.OrderID = NewUniqueId() + d.dealId;
    detail.TradeNO = d.dealId;
    detail.CustomerID = buyer;
    detail.CustomerName = d.receiver;
    detail.Adr = d.address;
    detail.Phone = d.phone;
    detail.City = city;
    detail.Email = d.email;
    detail.Zip = d.zip;
    detail.Province = province;
    detail.Town = town;
    detail.PostFee = freight;
    detail.Remark = d.message;
    detail.SndStyle = d.shipping;
    detail.PayID = d.payId;
    detail.TradeStatus = state;
    detail.QQ = d.buyerNumber;
    try {
        // The deal's total is what the buyer pays: the goods and the freight.
        const MoneyFigure total = CapturedLineTotal(line) + MoneyFigure::of(freight);
        // A total that cannot be kept is thrown so that it shares the handler below with a failed
        // write. The order is then not written, and the log names the figures involved.
        if (!total.kept())
            throw std::domain_error(FigureRefusal(QStringLiteral("单价、数量和运费"),
                                                  QStringLiteral("订单总金额"), total)
                                        .toStdString());
        detail.TotalPrice = total.value();
        WriteStagedOrderDetail(captureTask(), detail, {line});
    } catch (const std::exception &failure) {
        // The failure is logged and goes no further, so one bad deal does not end the pass over
        // the remaining ones.
        WriteDownloadLog(QStringLiteral("订单写入失败：") + d.dealId + u' ' +
                         QString::fromStdString(failure.what()));
    }
    CompleteStagedOrder(d.dealId);
    OpenNextPaipaiDetail();
}

// Shared end of the task, reached from an error page, an empty order list or the end of the detail
// pass. Timer1 is stopped and the step set to Stopped before the sign-out click, so
// DispatchPaipaiStep parses nothing from the page that follows.
void CollectorRun::StopPaipaiTask()
{
    TaskStep = Stopped;
    Timer1->stop();
    AwaitPage(QStringLiteral("拍拍"), QStringLiteral("拍拍"), QStringLiteral("登录"),
              QStringLiteral("12131364654"), QStringLiteral("564465464"), 1000);
    ClickLinkByText(QStringLiteral("[退出]"));
    WriteDownloadLog(QStringLiteral("退出任务"));
    emit reportPanelShown(false);
    setBarValue(2, 0);
}

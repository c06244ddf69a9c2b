#include "intake/api/Apidownload.h"

#include "intake/api/StagedOrderCheck.h"
#include "intake/api/TaobaoListReply.h"
#include "intake/api/TaobaoTradeLists.h"
#include "operations/DownloadLog.h"
#include "platform/datetime/Clock.h"
#include "platform/http/PeerSettings.h"
#include "ui/DialogParts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TForm_APIDownload::TForm_APIDownload(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_APIDownload"));
    setWindowTitle(QStringLiteral("API订单采集"));
    resize(1192, 514);

    cxMemo1 = new QPlainTextEdit(this);
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setReadOnly(true);
    cxMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupBox1 = NewGroupAround(QStringLiteral("抓单日志"), cxMemo1, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    GroupBox25 = new QGroupBox(this);
    GroupBox25->setObjectName(QStringLiteral("GroupBox25"));
    auto *bars = new QGridLayout(GroupBox25);
    auto addBar = [this, bars](int row, const QString &caption, QLabel *&label,
                               QProgressBar *&bar) {
        label = new QLabel(caption, GroupBox25);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        bar = new QProgressBar(GroupBox25);
        bar->setObjectName(QStringLiteral("cxProgressBar%1").arg(row + 1));
        bar->setRange(0, 100);
        bar->setValue(0);
        label->setBuddy(bar);
        bars->addWidget(label, row, 0);
        bars->addWidget(bar, row, 1);
    };
    addBar(0, QStringLiteral("总进度："), Label1, cxProgressBar1);
    addBar(1, QStringLiteral("获取当前返回数据："), Label2, cxProgressBar2);
    addBar(2, QStringLiteral("同步数据库："), Label3, cxProgressBar3);
    bars->setColumnStretch(1, 1);
    GroupBox25->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox25);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
}

void TForm_APIDownload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_APIDownload::FormShow()
{
    DownloadShopName = ShopName;
}

void TForm_APIDownload::WriteDownloadLog(const QString &event, const QString &shop,
                                         const QString &error)
{
    WriteLogRow(event, shop, error);
    cxMemo1->appendPlainText(Clock::dateTimeOrDateText(Clock::now()) + QStringLiteral("      ") +
                             shop + QStringLiteral(":   ") + event);
}

void TForm_APIDownload::LogEvent(const QString &event)
{
    WriteDownloadLog(event, DownloadShopName, QStringLiteral(""));
}

void TForm_APIDownload::CheckStagedOrders()
{
    ::CheckStagedOrders(DownloadShopName);
}

TaobaoApiKeys TForm_APIDownload::TaobaoKeys() const
{
    return {PeerSettings::taobaoRestHost(), AppKey, AppSecret, Session};
}

namespace apidownload_detail {

// Logs what keeps a Taobao exchange from being sent and stops the run; false then.
bool taobaoReady(TForm_APIDownload &window, const TaobaoApiKeys &keys)
{
    const QString missing = keys.missingSetting();
    if (missing.isEmpty())
        return true;
    window.WriteDownloadLog(QStringLiteral("未设置") + missing + QStringLiteral("，强制终止！"),
                            window.DownloadShopName, QStringLiteral("未设置") + missing);
    window.StopFlag = 1;
    return false;
}

void stopOnFailedExchange(TForm_APIDownload &window)
{
    window.WriteDownloadLog(QStringLiteral("连接淘宝服务器失败，强制终止！"),
                            window.DownloadShopName, QStringLiteral("连接淘宝服务器失败"));
    window.StopFlag = 1;
}

} // namespace apidownload_detail

bool TForm_APIDownload::RunListExchange(const QString &status, const QString &fields)
{
    QCoreApplication::processEvents();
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
    ++ApiPageNo;
    return true;
}

NewAPIResult TForm_APIDownload::RunDetailExchange(const QString &tid)
{
    const TaobaoApiKeys keys = TaobaoKeys();
    if (!apidownload_detail::taobaoReady(*this, keys)) {
        NewAPIResult refused;
        refused.ApiFailed = true;
        return refused;
    }
    NewAPI exchange(keys, tid, QStringLiteral("tid"));
    exchange.Mode = NewAPI::DetailMode;
    const NewAPIResult result = exchange.Execute();
    if (result.ApiFailed)
        apidownload_detail::stopOnFailedExchange(*this);
    else if (!result.KeepProblem.isEmpty())
        LogEvent(result.KeepProblem);
    return result;
}

void TForm_APIDownload::LogListError(const TaobaoListReply &reply)
{
    WriteDownloadLog(QStringLiteral("信息错误：") + reply.message, DownloadShopName, reply.message);
    StopFlag = 1;
}

std::optional<TaobaoListReply> TForm_APIDownload::ReadListPage(const QString &status,
                                                               const QString &fields,
                                                               const QString &totalLine)
{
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

void TForm_APIDownload::SetBars(int overall, int pages, int rows)
{
    cxProgressBar1->setValue(overall);
    cxProgressBar2->setValue(pages);
    cxProgressBar3->setValue(rows);
}

void TForm_APIDownload::FetchClosedTrades(const QString &status)
{
    const bool byBuyerOrSeller = status == QLatin1String("TRADE_CLOSED");
    ApiPageNo = 1;
    int pageCount = 1;
    while (pageCount >= ApiPageNo) {
        const std::optional<TaobaoListReply> reply =
            ReadListPage(status, QStringLiteral("tid"),
                         byBuyerOrSeller ? QStringLiteral("分析7天内主动关闭的当前量订单：")
                                         : QStringLiteral("分析7天内淘宝关闭的当前量订单："));
        if (!reply)
            return;
        if (reply->kind == TaobaoListReply::Kind::Empty) {
            LogEvent(byBuyerOrSeller ? QStringLiteral("分析7天内主动关闭的订单：0")
                                     : QStringLiteral("分析7天内淘宝关闭的订单：0"));
            continue;
        }
        pageCount = TaobaoPageCount(reply->total);
        ApplyClosedTrades();
        if (StopFlag == 1)
            return;
    }
}

void TForm_APIDownload::ApplyClosedTrades()
{
    QDomDocument reply;
    reply.setContent(XMLOrderGet);
    for (const QDomElement &trade : TaobaoTradeElements(reply)) {
        if (trade.tagName() != QLatin1String("trade"))
            continue;
        WithdrawClosedTrade(LastChildText(trade, QStringLiteral("tid")));
        QCoreApplication::processEvents();
    }
}

void TForm_APIDownload::FetchUnpaidTrades()
{
    UnpaidCount = 0;
    ApiPageNo = 1;
    int pageCount = 1;
    while (pageCount >= ApiPageNo) {
        const std::optional<TaobaoListReply> reply =
            ReadListPage(QStringLiteral("WAIT_BUYER_PAY"),
                         QStringLiteral("tid,buyer_nick,created,receiver_name"),
                         QStringLiteral("获取等待买家付款订单当前量： "));
        if (!reply)
            return;
        if (reply->kind == TaobaoListReply::Kind::Empty) {
            LogEvent(QStringLiteral("等待买家付款订单为：0"));
            SetBars(25, 100, 100);
            return;
        }
        pageCount = TaobaoPageCount(reply->total);
        StageUnpaidTrades();
        if (StopFlag == 1)
            return;
    }
    LogEvent(QStringLiteral("写入数据库记录数：") + QString::number(UnpaidCount));
}

void TForm_APIDownload::StageUnpaidTrades()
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
        try {
            if (StageUnpaidPlaceholder(trade, DownloadShopName, ChargeType) ==
                UnpaidStaging::Staged)
                ++UnpaidCount;
        } catch (const std::exception &) {
            LogEvent(QStringLiteral("订单号为：") + trade.tid + QStringLiteral("写入失败！"));
        }
        cxProgressBar3->setValue(int((i + 1) * 100 / n));
        QCoreApplication::processEvents();
    }
}

qint64 TForm_APIDownload::UnixSecondsNow()
{
    const QDateTime now = Clock::now();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

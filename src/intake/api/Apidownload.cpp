#include "intake/api/Apidownload.h"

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
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

TForm_APIDownload::TForm_APIDownload(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      m_autoSubmission(&SubmitStagedOrders)
{
    FormCreate();
}

void TForm_APIDownload::FormCreate()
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

    cxLabel43 = new QLabel(this);
    cxLabel43->setObjectName(QStringLiteral("cxLabel43"));
    cxLabel43->hide();
    cxProgressBar5 = new QProgressBar(this);
    cxProgressBar5->setObjectName(QStringLiteral("cxProgressBar5"));
    cxProgressBar5->setRange(0, 100);
    cxProgressBar5->setValue(0);
    cxProgressBar5->hide();
    auto *submission = new QHBoxLayout;
    submission->addWidget(cxLabel43);
    submission->addWidget(cxProgressBar5, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox25);
    layout->addLayout(submission);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm_APIDownload::Timer1Timer);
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
    Timer1->start();
}

void TForm_APIDownload::Timer1Timer()
{
    Timer1->stop();
    m_running = true;
    RunGuarded([this] {
        if (PlatformType == QStringLiteral("淘宝网"))
            RunTaobaoSteps();
        else if (PlatformType == QStringLiteral("拍拍网"))
            RunPaipaiSteps();
    });
    GroupBox25->hide();
    m_running = false;
    emit runFinished();
    if (m_closeRequested)
        QDialog::reject();
}

void TForm_APIDownload::reject()
{
    Timer1->stop();
    if (m_running) {
        m_closeRequested = true;
        StopFlag = 1;
        return;
    }
    QDialog::reject();
}

void TForm_APIDownload::RunTaobaoSteps()
{
    StopFlag = 0;
    SetBars(0, 0, 0);
    GroupBox25->show();
    LogEvent(QStringLiteral("开始抓单"));
    FetchClosedTrades(QStringLiteral("TRADE_CLOSED"));
    if (!stopped())
        FetchClosedTrades(QStringLiteral("TRADE_CLOSED_BY_TAOBAO"));
    if (!stopped())
        FetchUnpaidTrades();
    if (!stopped())
        FetchPaidTrades();
    if (stopped())
        return;
    LogEvent(QStringLiteral("正在订单检测"));
    CheckStagedOrders();
    LogEvent(QStringLiteral("抓单结束"));
    cxMemo1->appendPlainText(QString(56, u'-'));
}

void TForm_APIDownload::RunPaipaiSteps()
{
    StopFlag = 0;
    UnpaidCount = 0;
    PaidCount = 0;
    SetBars(0, 0, 0);
    GroupBox25->show();
    IdPPUnGet = std::make_unique<Http::Client>();
    FetchPaipaiClosedDeals(DownloadShopName, Uin, Token, Spid, Seckey);
    // The unpaid deals are fetched even when the closed ones could not be.
    if (!m_closeRequested)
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
        cxProgressBar5->show();
        m_autoSubmission(cxProgressBar5, cxLabel43);
    }
    LogEvent(QStringLiteral("抓单结束"));
    cxMemo1->appendPlainText(QString(56, u'-'));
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

bool TForm_APIDownload::WalkListPages(const QString &status, const QString &fields,
                                      const QString &totalLine,
                                      const std::function<void()> &onEmpty,
                                      const std::function<void(int pageCount)> &onPage)
{
    ApiPageNo = 1;
    int pageCount = 1;
    while (pageCount >= ApiPageNo) {
        const std::optional<TaobaoListReply> reply = ReadListPage(status, fields, totalLine);
        if (!reply)
            return false;
        if (reply->kind == TaobaoListReply::Kind::Empty) {
            onEmpty();
            return false;
        }
        pageCount = TaobaoPageCount(reply->total);
        onPage(pageCount);
        if (stopped())
            return false;
    }
    return true;
}

void TForm_APIDownload::FetchClosedTrades(const QString &status)
{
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

void TForm_APIDownload::ApplyClosedTrades()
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

void TForm_APIDownload::FetchUnpaidTrades()
{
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
            if (StageUnpaidPlaceholder(trade, DownloadShopName, ChargeType, GetStyleCode::Taobao) ==
                UnpaidStaging::Staged)
                ++UnpaidCount;
        } catch (const std::exception &) {
            LogEvent(QStringLiteral("订单号为：") + trade.tid + QStringLiteral("写入失败！"));
        }
        cxProgressBar3->setValue(int((i + 1) * 100 / n));
        QCoreApplication::processEvents();
    }
}

void TForm_APIDownload::FetchPaidTrades()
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
            StagePaidTradeList();
            if (stopped())
                return;
            // ApiPageNo already counts the page just read.
            cxProgressBar1->setValue((ApiPageNo - 1) * 50 / pageCount + 25);
            cxProgressBar2->setValue((ApiPageNo - 1) * 100 / pageCount);
        });
    if (walked)
        LogEvent(QStringLiteral("写入数据库记录数：") + QString::number(PaidCount));
}

void TForm_APIDownload::StagePaidTradeList()
{
    QDomDocument reply;
    reply.setContent(XMLOrderGet);
    // A close asked for during the run is a stop the list must not clear.
    StopFlag = m_closeRequested ? 1 : 0;
    int n = 1;
    for (const QDomElement &trade : TaobaoTradeElements(reply)) {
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
                    OuterIids << LastChildText(line, QStringLiteral("outer_iid"));
                    OuterSkuIds << LastChildText(line, QStringLiteral("outer_sku_id"));
                    ++LineCount;
                    QCoreApplication::processEvents();
                }
            }
        }
        if (!tid.isEmpty())
            DownloadTradeDetail(tid);
        if (stopped())
            return;
        cxProgressBar2->setValue(n * 100 / 40);
        ++n;
    }
}

void TForm_APIDownload::DownloadTradeDetail(const QString &tid)
{
    const QString shop = DownloadShopName;
    const QList<StagedOrder> staged = StagedOrdersOfTradeNo(tid);
    if (staged.size() > 1) {
        WriteDownloadLog(QStringLiteral("发现异常订单") + tid, shop, QStringLiteral("已做处理"));
        RemoveDuplicateStagedRows(tid);
        return;
    }
    const bool completing = staged.size() == 1;
    if (completing && !IsCode(staged.first().GetStatus, GetStatusCode::Unpaid))
        return;

    cxProgressBar3->setValue(25);
    const NewAPIResult result = RunDetailExchange(tid);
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
    context.codes = {OuterIids, OuterSkuIds};
    cxProgressBar3->setValue(50);

    const TaobaoTradeDetail trade = ReadTaobaoTradeDetail(reply);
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
    if (rows.problem == PaidTradeRows::Problem::NoRefundStatus) {
        WriteDownloadLog(QStringLiteral("订单明细缺少退款状态，留待下次抓单：") + tid, shop,
                         QStringLiteral("未作处理"));
        return;
    }
    cxProgressBar3->setValue(75);
    if (StagePaidRows(tid, rows, completing))
        ++PaidCount;
    cxProgressBar3->setValue(100);
}

bool TForm_APIDownload::StagePaidRows(const QString &tradeNo, const PaidTradeRows &rows,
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
        dialogs().message(QStringLiteral("Order Write error"));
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

qint64 TForm_APIDownload::UnixSecondsNow()
{
    const QDateTime now = Clock::now();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

// The collector's Taobao seller pages: sign-in, the sold list, and the detail pass that
// completes the orders the report import staged.

#include "intake/capture/Getorder.h"

#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"

#include <QLabel>
#include <QProgressBar>
#include <QUrl>
#include <QWidget>

namespace getordertaobao_detail {

// The detail page of a platform order on the seller site.
QString detailPageAddress(const QString &tradeNo)
{
    // Encoding keeps the number one parameter value: digits pass unchanged, while a character such
    // as & becomes %26 and cannot start another parameter.
    return CollectorHosts::taobaoSellerHost() +
           QStringLiteral("/trade/detail/trade_item_detail.htm?biz_order_id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(tradeNo)) + QStringLiteral("&his=false");
}

} // namespace getordertaobao_detail

// Filters by the same status and shop as the query in OpenNextSecondPassDetail, so the progress
// maximum matches the orders that pass will visit. Keep the two conditions alike.
int TForm_GetOrder::CountStagedAtStep3()
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT COUNT(*) FROM qv_TradeLog "
                                     "WHERE GetStatus = ? AND ShopName = ?"),
                      {GetStatusCode::DetailsWritten, captureTask().TaskShopName})
        .toInt();
}

// Sets the bar to the number of waiting orders, counted once at the start, hides the browser and
// opens the first order. With none waiting, OpenNextSecondPassDetail ends the task at once.
void TForm_GetOrder::BeginDetailPass()
{
    const int count = CountStagedAtStep3();
    ProgressBar3->setMaximum(count);
    ProgressBar3->setValue(0);
    Label4->setText(QStringLiteral("0/") + QString::number(count));
    Label4->repaint();
    if (CppWebBrowser2 && CppWebBrowser2->widget())
        CppWebBrowser2->widget()->hide();
    OpenNextSecondPassDetail();
}

// Each call takes the waiting order with the lowest RecID. Nothing here marks an order as visited,
// so its GetStatus must have moved on before the next call, or the same order is opened again.
void TForm_GetOrder::OpenNextSecondPassDetail()
{
    const auto next = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT TradeNO FROM qv_TradeLog WHERE GetStatus = ? AND ShopName = ? "
                       "ORDER BY RecID LIMIT 1"),
        {GetStatusCode::DetailsWritten, captureTask().TaskShopName});
    // No order left is the normal end of the pass: the task is stopped and the postable filter
    // runs over the result.
    if (!next) {
        StopTask();
        TaskStep = Stopped;
        RunPostableFilter();
        return;
    }
    CurrentTradeNo = next->value(0).toString();
    // The expected page is registered before navigation starts, so the wait is already in place
    // when the page begins to load.
    AwaitPage(CurrentTradeNo, QStringLiteral("成交时间"), QStringLiteral("订单信息"),
              QStringLiteral("999978789999999999"), QStringLiteral("7777112777777777777"), 500);
    NavigateTo(getordertaobao_detail::detailPageAddress(CurrentTradeNo));
    ProgressBar3->setValue(ProgressBar3->value() + 1);
    Label4->setText(QStringLiteral("订单详情（%1/%2）：%3")
                        .arg(ProgressBar3->value())
                        .arg(ProgressBar3->maximum())
                        .arg(CurrentTradeNo));
    Label4->repaint();
    TaskStep = DetailPage;
}

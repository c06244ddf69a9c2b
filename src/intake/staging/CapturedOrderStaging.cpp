/*
 * Takes a captured platform order from its first listing to a row ready for submission. A list row
 * is appended under the platform number; later its details are written into that row and its goods
 * lines are stored under the staging key, and a separate step marks it complete. The checks on
 * numbers and statuses are left to the caller and must run first, because the writers do not
 * repeat them. Amounts and dates that can throw are worked out before a detail transaction opens.
 * The flagging pass then classes a shop's paid rows and holds FilterRunning meanwhile.
 */
#include "intake/staging/CapturedOrderStaging.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QScopeGuard>

#include <stdexcept>

namespace capturedorderstaging_detail {

const QString Unknown = QStringLiteral("未知");

bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (text.contains(QString::fromUtf16(word)))
            return true;
    }
    return false;
}

// An invalid moment gives an empty text, so a list row without a readable trade time is still
// staged; paymentTime below throws instead.
QString momentText(const QDateTime &moment)
{
    return moment.isValid() ? Clock::dateTimeOrDateText(moment) : QString();
}

// The platform status a detail is staged with: the shipped, finished or closed word alone
// when the text holds one (in that order of precedence), else the text as it came.
QString normalisedStatus(const QString &status)
{
    for (const QString &word : {StagedTradeStatus::SellerSent, StagedTradeStatus::Succeeded,
                                StagedTradeStatus::Closed}) {
        if (status.contains(word))
            return word;
    }
    return status;
}

// Throws with the offending text quoted, so the caller never has to test for an invalid moment.
QDateTime paymentTime(const QString &text)
{
    const QDateTime moment = Clock::parseDateTime(text);
    if (!moment.isValid())
        throw std::runtime_error(
            QStringLiteral("“%1”不是有效的日期时间").arg(text).toStdString());
    return moment;
}

} // namespace capturedorderstaging_detail

bool DetailsWanted(const QString &status, const QString &stagedState)
{
    if (status == StagedTradeStatus::WaitBuyerPay)
        return false;
    // FindStagedByTradeNo answers WaitBuyerPay for a row below DetailsWritten whatever its
    // TradeStatus, so a paid order that was listed but never read in detail still passes here.
    if (status == StagedTradeStatus::BuyerPaid || status == StagedTradeStatus::CashOnDelivery ||
        status == StagedTradeStatus::Closed)
        return stagedState.isEmpty() || stagedState == StagedTradeStatus::WaitBuyerPay;
    return stagedState.isEmpty();
}

bool IsUsableTradeNo(const QString &tradeNo)
{
    // GBK counts two bytes for a Chinese character, so the limit is 200 digits or 100 such
    // characters.
    return !tradeNo.isEmpty() && tradeNo != capturedorderstaging_detail::Unknown &&
           Text::gbkLength(tradeNo) <= 200;
}

bool IsNotYetStaged(const CaptureTask &task, const QString &tradeNo)
{
    // An unusable number is refused without a log row; only a real duplicate is logged.
    if (!IsUsableTradeNo(tradeNo))
        return false;
    if (StagedOrdersOfTradeNo(tradeNo).isEmpty())
        return true;
    WriteLogRow(QStringLiteral("重复订单：") + tradeNo, task.TaskShopName);
    return false;
}

bool IsNewInTask(const CaptureTask &task, const QString &tradeNo)
{
    if (!IsUsableTradeNo(tradeNo))
        return false;
    // Looks only at the deals in memory and adds nothing: the caller has to append the deal to
    // DealList itself, or the same number passes again.
    for (const CollectedDeal &deal : task.DealList) {
        if (deal.TradeNO == tradeNo) {
            WriteLogRow(QStringLiteral("重复订单2：") + tradeNo, task.TaskShopName);
            return false;
        }
    }
    return true;
}

QString FindStagedByTradeNo(const CaptureTask &task, const QString &tradeNo)
{
    if (!IsUsableTradeNo(tradeNo))
        return QString();
    // This look-up also writes, so the read and the write-back of the whole row share one
    // transaction.
    Db::Transaction tx(MainConnStr);
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo(tradeNo);
    if (rows.isEmpty()) {
        // Ended, not dropped: a group this look-up runs in goes on.
        tx.commit();
        return QString();
    }
    StagedOrder order = rows.first();
    order.dTimeStamp = double(task.ImportTimestamp);
    if (IsCode(order.PostStatus, PostStatusCode::Partial)) {
        order.PostStatus = PostStatusCode::PartialHandled;
        order.GoodsList = QStringLiteral("部分成功");
    }
    WriteStagedOrder(order);
    tx.commit();
    // An empty capture state counts as 0.
    if (order.GetStatus.value_or(GetStatusCode::Listed) < GetStatusCode::DetailsWritten)
        return StagedTradeStatus::WaitBuyerPay;
    // A row listed as closed starts at 5, above the 3 of written details, so it answers its own
    // status although no details were read.
    return order.TradeStatus;
}

int ListedGetStatus(const QString &status)
{
    using capturedorderstaging_detail::containsAny;
    // Paid or cash on delivery, then shipped, finished or refunded: details to read.
    if (containsAny(status, {u"买家已付款", u"等待卖家发货", u"货到付款", u"交易成功",
                             u"卖家已发货", u"退款", u"等待买家收货", u"等待买家确认收货"}))
        return GetStatusCode::Listed;
    if (containsAny(status, {u"交易关闭", u"交易取消"}))
        return GetStatusCode::Closed;
    // A text with none of the words above, an empty one included, counts as unpaid.
    return GetStatusCode::Unpaid;
}

void InsertListRow(const CaptureTask &task, const ListedOrder &listed)
{
    StagedOrder order;
    order.TradeNO = listed.TradeNO;
    order.TradeStatus = listed.Status;
    order.ShopName = listed.ShopName;
    order.TradeGetTime = Clock::dateTimeOrDateText(Clock::now());
    order.TradeName = listed.Title;
    order.TradeTime = capturedorderstaging_detail::momentText(listed.TradeTime);
    order.CustomerID = listed.CustomerID;
    order.CustomerName = listed.CustomerName;
    // Empty but not null, a difference QString keeps; QString() would not be the same value.
    order.PayID = QStringLiteral("");
    order.SndID = QStringLiteral("");
    order.SndStyle = QStringLiteral("");
    order.SndStatus = 0;
    order.PostStatus = PostStatusCode::NotPosted;
    order.dTimeStamp = double(task.ImportTimestamp);
    order.GetStatus = ListedGetStatus(listed.Status);
    WriteStagedOrder(order);
}

MoneyFigure CapturedLineTotal(const CapturedOrderLine &line)
{
    // With discount 0.3333, quantity 3 and price 12.345, the first product is 0.9999 and needs no
    // rounding; the second, 12.3437655, becomes 12.3438.
    return MoneyFigure::of(line.Dis)
        .times(MoneyFigure::of(line.GoodsCount))
        .times(MoneyFigure::of(line.Price));
}

// The total includes the postage: 58.5 with 8.5 postage leaves 50. The range is tested only when a
// caller asks for checkedValue().
MoneyFigure CapturedGoodsFee(const CapturedOrderDetail &detail)
{
    return MoneyFigure::of(detail.TotalPrice) - MoneyFigure::of(detail.PostFee);
}

void WriteOrderLine(const QString &orderId, const CapturedOrderLine &line)
{
    // Comes before the matching and the write, so a total that cannot be stored throws with no
    // line added.
    const double total = CapturedLineTotal(line).checkedValue();
    // The captured number, spec and title are only input; the row takes what the match returns,
    // while price, quantity and discount stay as captured.
    const MatchedGoods goods =
        MatchCapturedLine({line.GoodsNO, line.Spec, line.Title}, line.source);
    StagedLine staged;
    staged.OrderID = orderId;
    staged.RecNO = line.RecNO;
    staged.GoodsNO = goods.GoodsNO;
    staged.GoodsName = goods.GoodsName;
    staged.TradeName = goods.TradeName;
    staged.Spec = goods.Spec;
    staged.Unit = goods.Unit;
    staged.Price = line.Price;
    staged.GoodsCount = line.GoodsCount;
    staged.Dis = line.Dis;
    staged.TotalPrice = total;
    staged.Remark = line.Remark;
    staged.OtherGoods = line.OtherGoods;
    WriteStagedLine(staged);
}

DetailWrite WriteStagedOrderDetail(const CaptureTask &task, const CapturedOrderDetail &detail,
                                   const QList<CapturedOrderLine> &lines)
{
    namespace d = capturedorderstaging_detail;
    if (detail.CustomerID.isEmpty() || detail.CustomerID == d::Unknown)
        return DetailWrite::NoBuyer;
    const QString status = d::normalisedStatus(detail.TradeStatus);
    // Plain equality is enough because normalisedStatus has already cut a longer text down to the
    // bare word.
    const bool history = status == StagedTradeStatus::SellerSent ||
                         status == StagedTradeStatus::Succeeded ||
                         status == StagedTradeStatus::Closed;
    QString payTime;
    if (!detail.PayTime.isEmpty())
        payTime = Clock::dateTimeOrDateText(d::paymentTime(detail.PayTime));
    const double goodsFee = CapturedGoodsFee(detail).checkedValue();
    // The results are dropped; the loop runs for its exceptions alone, so a bad last line stops
    // the order before its row or first line is written. WriteOrderLine works each total out
    // again.
    for (const CapturedOrderLine &line : lines)
        CapturedLineTotal(line).checkedValue();

    Db::Transaction tx(MainConnStr);
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo(detail.TradeNO);
    if (rows.isEmpty()) {
        WriteLogRow(QStringLiteral("订单定位失败：") + detail.TradeNO, task.TaskShopName);
        tx.commit();
        return DetailWrite::NotFound;
    }
    // The row is changed, not rebuilt: what is not assigned below, such as ShopName, TradeName,
    // TradeTime and PostStatus, keeps its value from the listing.
    StagedOrder order = rows.first();
    order.OrderID = detail.OrderID;
    order.PayID = detail.PayID;
    order.ChargeType = status.contains(StagedTradeStatus::CashOnDelivery)
                           ? QStringLiteral("快递代收")
                           : task.ShopChargeType;
    order.SndStatus = 0;
    // From here on FindStagedByTradeNo answers the row's real status instead of WaitBuyerPay.
    order.GetStatus = GetStatusCode::DetailsWritten;
    order.sFlag = history ? FlagCode::History : FlagCode::Unclassed;
    order.Adr = Text::trim(detail.Adr);
    order.Phone = Text::trim(detail.Phone);
    order.City = Text::trim(detail.City);
    order.Email = Text::trim(detail.Email);
    order.Zip = Text::trim(detail.Zip);
    order.GoodsList = Text::trim(detail.GoodsList);
    order.TotalPrice = detail.TotalPrice;
    order.PostFee = detail.PostFee;
    order.GoodsFee = goodsFee;
    order.TradeURL = Text::trim(detail.TradeURL);
    order.Province = Text::trim(detail.Province);
    order.Town = Text::trim(detail.Town);
    order.Remark = Text::trim(detail.Remark);
    order.SndStyle = Text::trim(detail.SndStyle);
    order.TradeStatus = Text::trim(status);
    order.CustomerID = Text::trim(detail.CustomerID);
    order.CustomerName = Text::trim(detail.CustomerName);
    order.QQ = Text::trim(detail.QQ);
    order.TradeFlag = Text::trim(detail.TradeFlag);
    order.DownloadTime = Clock::dateTimeOrDateText(Clock::now());
    if (!payTime.isEmpty())
        order.PayTime = payTime;
    WriteStagedOrder(order);
    // The lines take the OrderID just put into the row, which ties the two together, so both
    // belong in this transaction.
    for (const CapturedOrderLine &line : lines)
        WriteOrderLine(detail.OrderID, line);
    tx.commit();
    return DetailWrite::Written;
}

// Meant to follow the detail write, since the flagging pass takes complete rows only. It does not
// test the capture state: the first row of the number is completed whatever its state.
void CompleteStagedOrder(const QString &tradeNo)
{
    Db::Transaction tx(MainConnStr);
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo(tradeNo);
    if (rows.isEmpty()) {
        tx.commit();
        return;
    }
    StagedOrder order = rows.first();
    order.TradeFlag = QStringLiteral("");
    order.GetStatus = GetStatusCode::Complete;
    WriteStagedOrder(order);
    tx.commit();
}

bool IsOrderImported(const QString &tradeNo)
{
    // A short number could turn up inside unrelated longer ones, so it is not searched for.
    if (Text::gbkLength(tradeNo) < 8)
        return false;
    // A substring search finds the number anywhere in a merged list, but also inside a longer
    // number: 12345678 matches 1234567890. The escaping keeps % and _ in the number literal and
    // relies on the ESCAPE clause.
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_Trade WHERE sTradeNO LIKE ? ESCAPE '\\'"),
                      {QLatin1Char('%') + Db::escapeLike(tradeNo) + QLatin1Char('%')});
}

void FlagPostableOrders(CaptureTask &task, const FlagProgress &progress)
{
    task.FilterRunning = true;
    // A pass that fails must not leave the collector refusing every later task.
    const auto done = qScopeGuard([&task] { task.FilterRunning = false; });
    // The list is read once, so rows that become eligible during the pass wait for the next one.
    const QList<PaidRowToClass> rows = PaidRowsToClass(task.TaskShopName);
    const int count = int(rows.size());
    const QString total = QString::number(count);
    progress.showBar(0, count);
    progress.showText(QStringLiteral("过滤可递交订单：1/") + total);
    // Taken once, so every row is judged against the same day even when the pass runs over
    // midnight.
    const QDate today = Clock::today();
    for (int i = 0; i < count; ++i) {
        const PaidRowToClass &row = rows.at(i);
        ClassPaidRow(row, IsOrderImported(row.TradeNO), today);
        progress.showText(QStringLiteral("过滤可递交订单：") + QString::number(i + 1) +
                          QLatin1Char('/') + total);
        progress.showBar(i + 1, count);
    }
    progress.showBar(0, count);
    progress.showText(QString());
    // Cleared before the last text, because showText may let window events run and they should
    // find the pass ended. The guard covers the exits by exception.
    task.FilterRunning = false;
    progress.showText(QStringLiteral("就绪"));
}

void RunPostableFilter(CaptureTask &task, const FlagProgress &progress)
{
    // Set before the first text is shown, as events may run there and must already see the filter
    // as running.
    task.FilterRunning = true;
    progress.showText(QStringLiteral("过滤可递交订单..."));
    FlagPostableOrders(task, progress);
}

#include "intake/staging/StagedOrderSubmission.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "intake/staging/SubmitLookups.h"
#include "operations/DownloadLog.h"
#include "operations/GoodsLookups.h"
#include "operations/Notices.h"
#include "operations/Staging.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

#include <stdexcept>

namespace stagedsubmission_detail {

const QString SubmittingUser = QStringLiteral("下载");
const QString EmptyText = QStringLiteral("");

// A text to compare with: no text compares as the empty text.
QString bound(const QString &text)
{
    return text.isNull() ? EmptyText : text;
}

// A list of texts of the merged orders: it starts with the first value that is not empty, and
// every later value follows the separator, an empty one too.
class TextList
{
public:
    explicit TextList(QChar separator)
        : m_separator(separator)
    {}
    void append(const QString &value)
    {
        if (m_text.isEmpty())
            m_text = value;
        else
            m_text += m_separator + value;
    }
    const QString &text() const { return m_text; }

private:
    QChar m_separator;
    QString m_text;
};

// A staged order to merge with its goods lines, and whether it goes into the order. One
// without lines met before any line stays out and unposted: it adds nothing, so it still
// counts whole when it is submitted later.
struct MergedOrder
{
    StagedOrder order;
    QList<StagedLine> lines;
    bool goesIn = false;
};

// The ready or held staged orders of the selected order's buyer, receiver, address and shop,
// in table order. An empty text and no text match alike.
QList<StagedOrder> mergeableOrders(const StagedOrder &selected)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT * FROM qv_TradeLog WHERE GetStatus = :got AND PostStatus = :open "
                       "AND (sFlag = :ready OR sFlag = :held) AND CustomerID = :buyer "
                       "AND ifnull(Adr, '') = :adr AND ifnull(ShopName, '') = :shop "
                       "AND ifnull(CustomerName, '') = :receiver ORDER BY RecID"),
        Db::Named{{QStringLiteral(":got"), GetStatusCode::Complete},
                  {QStringLiteral(":open"), PostStatusCode::NotPosted},
                  {QStringLiteral(":ready"), FlagCode::Ready},
                  {QStringLiteral(":held"), FlagCode::Held},
                  {QStringLiteral(":buyer"), selected.CustomerID},
                  {QStringLiteral(":adr"), bound(selected.Adr)},
                  {QStringLiteral(":shop"), bound(selected.ShopName)},
                  {QStringLiteral(":receiver"), bound(selected.CustomerName)}});
    QList<StagedOrder> orders;
    for (const QSqlRecord &row : rows)
        orders.append(ReadStagedOrder(row));
    return orders;
}

QList<MergedOrder> readMerge(const StagedOrder &selected, bool finished)
{
    QList<MergedOrder> merge;
    const QList<StagedOrder> orders =
        finished ? QList<StagedOrder>{selected} : mergeableOrders(selected);
    bool lineMet = false;
    for (const StagedOrder &order : orders) {
        MergedOrder merged{order, StagedLinesOf(order.OrderID), false};
        lineMet = lineMet || !merged.lines.isEmpty();
        merged.goesIn = lineMet;
        merge.append(merged);
    }
    return merge;
}

// The order's pay time: the selected order's, else the first of the merged orders that have
// one. A text that is no date and time stops the submission before anything is written.
std::optional<QDateTime> payTimeOf(const StagedOrder &selected, const QList<MergedOrder> &merge)
{
    QString text = selected.PayTime;
    QString source = selected.OrderID;
    for (const MergedOrder &merged : merge) {
        if (!text.isEmpty())
            break;
        if (merged.goesIn) {
            text = merged.order.PayTime;
            source = merged.order.OrderID;
        }
    }
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime moment = Clock::parseDateTime(text);
    if (!moment.isValid())
        throw std::runtime_error(
            QStringLiteral("订单%1的付款时间“%2”不是有效的日期时间，订单未递交。")
                .arg(source, text)
                .toStdString());
    return moment;
}

// What the merged orders add up to.
struct OrderSums
{
    TextList platformNos{u','};
    TextList paymentNos{u','};
    TextList buyerNotes{u','};
    TextList sellerNotes{u','};
    TextList packages{u' '};
    QList<GoodsListEntry> summary;
    MoneyFigure postage;
    MoneyFigure orderTotal;
    MoneyFigure lineTotal;
    double weight = 0;
    int lines = 0;
    QString seller;
};

// Writes the lines of one staged line from `recNo` on and answers the next line number: a
// bundle as one line per component, anything else (an unknown number, "未知", no number) as
// the line itself. Each written line reserves its goods first.
int writeLines(const QString &tradeId, int recNo, const StagedOrder &order, const StagedLine &line,
               bool downloadColumns)
{
    const auto insert = [&](Db::Named columns) {
        columns.add(QStringLiteral("ShopName"), order.ShopName);
        if (downloadColumns)
            columns.add(QStringLiteral("purchases"), 0);
        InsertOrderLine(tradeId, QString::number(recNo++), columns);
    };
    if (IsOrderBundleNumber(line.GoodsNO)) {
        OrderDraftLine cells;
        cells.remark = line.Remark;
        for (const QSqlRecord &part : BundlePartRows(line.GoodsNO)) {
            const double partCount = CurrencyProduct(part.value(5).toDouble(), line.GoodsCount);
            const double reserved =
                AdjustGoodsOrderCount(0, part.value(0).toString(), part.value(2).toString(),
                                      part.value(1).toString(), partCount);
            Db::Named columns = BundlePartColumns(part, cells, partCount, line.Dis);
            columns.add(QStringLiteral("OrderCount"), Db::ToCurrency(reserved));
            insert(columns);
        }
        return recNo;
    }
    AdjustGoodsOrderCount(0, line.GoodsNO, line.Spec, line.GoodsName, line.GoodsCount);
    insert(ImportedLineColumns(line.GoodsNO, line.GoodsName, line.Spec, line.Unit, line.Remark,
                               {line.GoodsCount, line.Price, line.Dis, line.TotalPrice}));
    return recNo;
}

// Adds one merged order to the sums and writes its lines from `recNo` on; answers the next
// line number.
int addOrder(OrderSums &sums, const QString &tradeId, int recNo, const MergedOrder &merged,
             bool downloadColumns)
{
    const StagedOrder &order = merged.order;
    sums.platformNos.append(order.TradeNO);
    sums.paymentNos.append(order.PayID);
    sums.buyerNotes.append(order.Remark);
    sums.sellerNotes.append(order.TradeFlag);
    if (sums.seller.isEmpty())
        sums.seller = order.Seller;
    sums.postage = sums.postage + MoneyFigure::of(order.PostFee);
    sums.orderTotal = sums.orderTotal + MoneyFigure::of(order.TotalPrice);
    for (const StagedLine &line : merged.lines) {
        ++sums.lines;
        sums.summary.append(GoodsListEntry(line.GoodsName, line.GoodsCount));
        sums.packages.append(line.OtherGoods);
        // A bundle weighs what its components weigh, as it does in every other submission.
        sums.weight += line.GoodsCount *
                       GetGoodsOrKitWeight(line.GoodsNO, IsOrderBundleNumber(line.GoodsNO));
        recNo = writeLines(tradeId, recNo, order, line, downloadColumns);
        sums.lineTotal = sums.lineTotal + MoneyFigure::of(line.TotalPrice);
    }
    return recNo;
}

// Throws, naming the staged orders, for a sum of theirs no currency column keeps.
void checkSums(const OrderSums &sums)
{
    const QString source = QStringLiteral("订单%1的货品金额和邮资").arg(sums.platformNos.text());
    const struct
    {
        MoneyFigure figure;
        QString name;
    } figures[] = {{sums.lineTotal, QStringLiteral("货款合计")},
                   {sums.postage, QStringLiteral("邮资")},
                   {sums.orderTotal, QStringLiteral("应收合计")},
                   {sums.lineTotal + sums.postage - sums.orderTotal, QStringLiteral("优惠金额")}};
    for (const auto &[figure, name] : figures) {
        if (!figure.kept())
            throw std::runtime_error(FigureRefusal(source, name, figure).toStdString());
    }
}

void insertOrder(const StagedSubmission &result, const StagedOrder &selected,
                 const QString &shipStyle, bool finished, const OrderSums &sums,
                 const std::optional<QDateTime> &payTime, bool downloadColumns)
{
    Db::Named columns{
        {QStringLiteral("ID"), result.tradeId},
        {QStringLiteral("TradeNO"), result.tradeNo},
        {QStringLiteral("CustomerID"), selected.CustomerID},
        {QStringLiteral("CustomerName"), selected.CustomerName},
        {QStringLiteral("SndTo"), selected.CustomerName},
        {QStringLiteral("Adr"), selected.Adr},
        {QStringLiteral("Zip"), selected.Zip},
        {QStringLiteral("phone"), selected.Phone},
        {QStringLiteral("City"), selected.City},
        {QStringLiteral("province"), selected.Province},
        {QStringLiteral("Area"), selected.Town},
        {QStringLiteral("TradeTime"), selected.TradeTime},
        {QStringLiteral("Total"), sums.lineTotal.checkedValue()},
        {QStringLiteral("PostFee"), sums.postage.checkedValue()},
        {QStringLiteral("favourableMoney"),
         (sums.lineTotal + sums.postage - sums.orderTotal).checkedValue()},
        {QStringLiteral("TradeValue"), sums.orderTotal.checkedValue()},
        {QStringLiteral("TradeStatus"), finished ? TradeStage::Done : TradeStage::Confirm},
        {QStringLiteral("Shop"), selected.ShopName},
        {QStringLiteral("CustomerNeeds"), sums.buyerNotes.text()},
        {QStringLiteral("Remark"), sums.sellerNotes.text()},
        {QStringLiteral("regTime"), Clock::dateTimeText(Clock::now())},
        {QStringLiteral("actionURL"), sums.packages.text()},
        {QStringLiteral("GoodsList"), BuildGoodsList(sums.summary)},
        {QStringLiteral("sndStyle"), shipStyle},
        {QStringLiteral("RcvID"), sums.paymentNos.text()},
        {QStringLiteral("sTradeNO"), sums.platformNos.text()},
        {QStringLiteral("ChargeType"), selected.ChargeType},
        {QStringLiteral("weight"), Db::ToCurrency(sums.weight)}};
    if (payTime)
        columns.add(QStringLiteral("PayTime"), Clock::dateTimeOrDateText(*payTime));
    if (downloadColumns) {
        columns.add(QStringLiteral("Country"), selected.Country);
        columns.add(QStringLiteral("Currency"), EmptyText);
        columns.add(QStringLiteral("Operator"), EmptyText);
        columns.add(QStringLiteral("Seller"),
                    selected.Seller.isEmpty() ? sums.seller : selected.Seller);
        columns.add(QStringLiteral("RcvStyle"), selected.PayAccount);
        columns.add(QStringLiteral("Rate"), 1);
    }
    InsertNewOrderRow(columns);
}

} // namespace stagedsubmission_detail

StagedSubmitPolicy ApiWindowSubmitPolicy()
{
    StagedSubmitPolicy policy;
    policy.customerOperator = stagedsubmission_detail::SubmittingUser;
    policy.qqForPaipaiBuyers = true;
    policy.shipStyle = [](const StagedOrder &selected) {
        return MapPlatformShipStyle(selected.SndStyle, selected.Province, selected.Town,
                                    selected.Adr);
    };
    return policy;
}

bool IsFinishedPlatformStatus(const QString &tradeStatus)
{
    return tradeStatus == StagedTradeStatus::Succeeded ||
           tradeStatus == StagedTradeStatus::SellerSent || tradeStatus == StagedTradeStatus::Closed;
}

StagedSubmission SubmitStagedOrder(const QString &orderId, bool finished,
                                   const StagedSubmitPolicy &policy)
{
    using namespace stagedsubmission_detail;
    StagedSubmission result;
    Db::Transaction transaction(MainConnStr);
    const std::optional<StagedOrder> selected = FindStagedOrder(orderId);
    if (!selected)
        return result;
    if (IsCode(selected->PostStatus, PostStatusCode::Posted)) {
        WriteLogRow(QStringLiteral("递交订单时，定位订单失败：") + orderId, EmptyText);
        transaction.commit();
        result.kind = StagedSubmission::Kind::AlreadyPosted;
        return result;
    }

    // Everything is read before the first write, so that a pay time that is no date leaves
    // no customer and no used number behind.
    const QList<MergedOrder> merge = readMerge(*selected, finished);
    const std::optional<QDateTime> payTime = payTimeOf(*selected, merge);
    const QString shipStyle = policy.shipStyle ? policy.shipStyle(*selected) : selected->SndStyle;

    FindOrCreateCustomer(selected->CustomerID, selected->CustomerName, selected->City,
                         selected->Email, selected->Phone, selected->Adr, selected->Zip,
                         selected->Province, selected->Town, selected->ShopName,
                         policy.customerOperator, policy.qqForPaipaiBuyers);
    result.tradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    result.tradeId = result.tradeNo + orderId;
    if (merge.isEmpty()) {
        transaction.commit();
        result.kind = StagedSubmission::Kind::NothingToMerge;
        return result;
    }

    OrderSums sums;
    int recNo = 1;
    for (const MergedOrder &merged : merge) {
        if (!merged.goesIn) {
            WriteLogRow(QStringLiteral("明细为空，写入订单失败：") + result.tradeNo, EmptyText);
            continue;
        }
        recNo = addOrder(sums, result.tradeId, recNo, merged, policy.downloadColumns);
        StagedOrder posted = merged.order;
        posted.PostStatus = PostStatusCode::Posted;
        posted.TradeURL = result.tradeNo;
        WriteStagedOrder(posted);
        if (posted.RecID == selected->RecID)
            result.selectedPosted = true;
    }
    if (sums.lines == 0) {
        WriteLogRow(QStringLiteral("明细为空，写入订单失败：%1，%2")
                        .arg(result.tradeNo, selected->CustomerID),
                    selected->ShopName);
        transaction.commit();
        result.kind = StagedSubmission::Kind::NoLines;
        result.tradeId.clear();
        return result;
    }

    checkSums(sums);
    insertOrder(result, *selected, shipStyle, finished, sums, payTime, policy.downloadColumns);
    AddTradeLog(result.tradeId, QStringLiteral("录入订单"), SubmittingUser);
    transaction.commit();
    result.kind = StagedSubmission::Kind::Written;
    if (policy.queueNotices) {
        QueueTradeMail(1, result.tradeId);
        result.notices = QueueTradeSms(1, result.tradeId);
    }
    return result;
}

#include "order/registration/OrderRegistrationPosting.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/DocumentNumbering.h"
#include "core/TextHelpers.h"
#include "operations/CustomerTotals.h"
#include "operations/GoodsLookups.h"
#include "operations/Notices.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/OrderCustomerRow.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/PostageSuggestions.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QSqlRecord>

#include <stdexcept>

namespace orderregistrationposting_detail {

const QString ConfirmTitle = QStringLiteral("请确认");
constexpr int DuplicateTestMinBytes = 6;

OrderCheckResult stopAt(const QString &message, OrderDraftField focus = OrderDraftField::None)
{
    dialogs().message(message);
    return {true, focus};
}

bool isNumber(const QString &text, double *value = nullptr)
{
    double parsed = 0;
    const bool ok = Text::parseNumber(text, &parsed);
    if (value)
        *value = parsed;
    return ok;
}

QString lineMessage(int row, const QString &what)
{
    return QStringLiteral("第【%1】行货品的%2").arg(row).arg(what);
}

OrderCheckResult checkLines(const OrderDraft &draft)
{
    if (const std::optional<QString> fault =
            FindDraftLineFault(draft.lines, DraftLineRules::Registration, GetAvailableStock))
        return stopAt(*fault);
    return {};
}

bool isUsed(const OrderDraftLine &line)
{
    return !line.goodsNO.isEmpty() || !line.name.isEmpty();
}

// 数量 and 单价 as numeric texts; with `converted` also as numbers, and 折扣 and 金额 too.
std::optional<QString> cellFault(const OrderDraftLine &line, bool numericText, bool converted)
{
    const auto fails = [&](const QString &text) {
        return (numericText && !IsNumericText(text)) || (converted && !isNumber(text));
    };
    if (fails(line.count))
        return lineMessage(line.row, QStringLiteral("数量必须为数字！"));
    if (fails(line.price))
        return lineMessage(line.row, QStringLiteral("单价必须为数字！"));
    if (!converted)
        return std::nullopt;
    if (!isNumber(line.dis))
        return lineMessage(line.row, QStringLiteral("折扣必须为数字！"));
    if (!isNumber(line.total))
        return lineMessage(line.row, QStringLiteral("金额必须为数字！"));
    return std::nullopt;
}

// With bRefuseCreateOrder the rows of one goods share its available stock.
class StockCheck
{
public:
    explicit StockCheck(const AvailableStockLookup &available)
        : m_available(available)
    {}

    std::optional<QString> fault(const OrderDraftLine &line)
    {
        double count = 0;
        if (!BaseSettings.bRefuseCreateOrder || line.goodsNO.isEmpty() ||
            !isNumber(line.count, &count))
            return std::nullopt;
        const QString key = (line.bundle ? QStringLiteral("K:") : QStringLiteral("G:")) +
                            line.goodsNO.toCaseFolded();
        m_asked[key] += count;
        if (m_asked[key] > m_available(line.bundle, line.goodsNO, line.spec))
            return lineMessage(line.row, QStringLiteral("可用库存不足，操作被取消！"));
        return std::nullopt;
    }

private:
    const AvailableStockLookup &m_available;
    QHash<QString, double> m_asked;
};

// Customer values of the window, trimmed; an empty one never replaces a stored value.
void writeCustomer(const OrderDraft &draft)
{
    const QString nickname = Text::trim(draft.nickname);
    const QString name = Text::trim(draft.name);
    const OrderCustomerValues values{
        {QStringLiteral("Name"), name},
        {QStringLiteral("py"), GetPinyinInitials(name)},
        {QStringLiteral("City"), Text::trim(draft.city)},
        {QStringLiteral("eMail"), Text::trim(draft.email)},
        {QStringLiteral("Tel"), Text::trim(draft.tel)},
        {QStringLiteral("Adr"), Text::trim(draft.address)},
        {QStringLiteral("Zip"), Text::trim(draft.zip)},
        {QStringLiteral("Class"), Text::trim(draft.customerClass)},
        {QStringLiteral("province"), Text::trim(draft.province)},
        {QStringLiteral("Area"), Text::trim(draft.area)},
        {QStringLiteral("QQ"), Text::trim(draft.qq)},
    };

    WriteOrderCustomer(nickname, values, Text::trim(draft.memberGrade));
}

struct LineSums
{
    double total = 0;
    double weight = 0;
    QList<GoodsListEntry> summary;
};

void insertLine(const QString &tradeId, int recNo, const Db::Named &columns)
{
    Db::Named all{{QStringLiteral("TradeID"), tradeId}, {QStringLiteral("RecNO"), recNo}};
    all.values.append(columns.values);
    all.values.append({{QStringLiteral("bFitGoods"), 0},
                       {QStringLiteral("TradeNO"), QString()},
                       {QStringLiteral("bOver"), 0},
                       {QStringLiteral("Profit"), 0},
                       {QStringLiteral("Count_sellback"), 0}});
    Db::insertRow(MainConnStr, QStringLiteral("zt_TradeGoods"), all);
}

// The lines of a bundle row are its parts; each part reserves its own quantity. The bundle's
// own OrderCount is left alone: no release path would find it again.
int writeBundleParts(const QString &tradeId, int recNo, const OrderDraftLine &line, double count,
                     double dis)
{
    for (const QSqlRecord &part : BundlePartRows(line.goodsNO)) {
        const double partCount = CurrencyProduct(part.value(5).toDouble(), count);
        insertLine(tradeId, recNo++, BundlePartColumns(part, line, partCount, dis));
        AdjustGoodsOrderCount(0, part.value(0).toString(), part.value(2).toString(),
                              part.value(1).toString(), partCount);
    }
    return recNo;
}

LineSums writeLines(const QString &tradeId, const OrderDraft &draft)
{
    LineSums sums;
    int recNo = 1;
    for (const OrderDraftLine &line : draft.lines) {
        if (line.goodsNO.isEmpty())
            continue;
        const double count = CheckedCellNumber(line.count);
        const double dis = CheckedCellNumber(line.dis);
        const double amount = CheckedCellNumber(line.total);
        sums.summary.append(GoodsListEntry(line.name, line.count));
        sums.weight += count * GetGoodsOrKitWeight(line.goodsNO, line.bundle);
        if (line.bundle) {
            recNo = writeBundleParts(tradeId, recNo, line, count, dis);
        } else {
            insertLine(tradeId, recNo++, TypedLineColumns(line, count, dis));
            AdjustGoodsOrderCount(0, line.goodsNO, line.spec, line.name, count);
        }
        sums.total += amount;
    }
    return sums;
}

// A receiver field as typed; only an empty one takes the customer's value.
QString receiverOr(const QString &receiver, const QString &customer)
{
    return receiver.isEmpty() ? Text::trim(customer) : receiver;
}

} // namespace orderregistrationposting_detail

bool CheckDuplicateOrder(const QString &platformNo)
{
    using namespace orderregistrationposting_detail;
    if (Text::gbkLength(platformNo) < DuplicateTestMinBytes)
        return false;
    const QVariant count = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT count(*) FROM zt_Trade WHERE sTradeNO LIKE ? ESCAPE '\\'"),
        {QLatin1Char('%') + Db::escapeLike(platformNo) + QLatin1Char('%')});
    if (count.toLongLong() <= 0)
        return false;
    dialogs().message(QStringLiteral("该订单已经被登记，操作被阻止！"));
    return true;
}

OrderCheckResult CheckOrderCustomer(const OrderDraft &draft)
{
    using namespace orderregistrationposting_detail;
    if (!isNumber(Text::trim(draft.postage)))
        return stopAt(QStringLiteral("应收邮资应该为数字！"), OrderDraftField::Postage);
    double due = 0;
    if (!isNumber(draft.receivable, &due))
        return stopAt(QStringLiteral("应收款必须为数字！"), OrderDraftField::Receivable);
    if (!Clock::parseDateTime(Text::trim(draft.time)).isValid())
        return stopAt(QStringLiteral("时间应该为日期时间（yyyy-mm-dd hh:mm:ss）！"),
                      OrderDraftField::Time);

    const QString nickname = Text::trim(draft.nickname);
    if (nickname.isEmpty())
        return stopAt(QStringLiteral("客户网名/编号不能为空，请重新输入！"),
                      OrderDraftField::Nickname);

    if (!ConfirmOrderCustomer(nickname, Text::trim(draft.name)))
        return {true, OrderDraftField::Nickname};

    if (draft.chargeType == ChargeType::PreDeposit && !HasEnoughPreDeposit(nickname, due) &&
        dialogs().ask(QStringLiteral("该客户的预存余额不足，是否继续交易？"), ConfirmTitle,
                      UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes)
        return {true, OrderDraftField::None};

    return checkLines(draft);
}

RegisteredOrder WriteOrderDraft(const OrderDraft &draft)
{
    using namespace orderregistrationposting_detail;
    const QString postageText = Text::trim(draft.postage);
    const double postage = CheckedCellNumber(postageText);
    const QDateTime tradeTime = Clock::parseDateTime(Text::trim(draft.time));
    if (!tradeTime.isValid())
        throw std::runtime_error("the order time is no date and time");

    Db::Transaction transaction(MainConnStr);
    RegisteredOrder order;
    order.tradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    order.tradeId = RegisteredTradeId(order.tradeNo);

    writeCustomer(draft);
    const LineSums sums = writeLines(order.tradeId, draft);

    const QString customerName = Text::trim(draft.name);
    Db::insertRow(
        MainConnStr, QStringLiteral("zt_Trade"),
        {{QStringLiteral("ID"), order.tradeId},
         {QStringLiteral("TradeNO"), order.tradeNo},
         {QStringLiteral("CustomerID"), Text::trim(draft.nickname)},
         {QStringLiteral("CustomerNeeds"), Text::trim(draft.customerNeeds)},
         {QStringLiteral("SndTo"), receiverOr(draft.receiverName, draft.name)},
         {QStringLiteral("CustomerName"), customerName},
         {QStringLiteral("Adr"), receiverOr(draft.receiverAddress, draft.address)},
         {QStringLiteral("Zip"), receiverOr(draft.receiverZip, draft.zip)},
         {QStringLiteral("phone"), receiverOr(draft.receiverTel, draft.tel)},
         {QStringLiteral("City"), receiverOr(draft.receiverCity, draft.city)},
         {QStringLiteral("province"), receiverOr(draft.receiverProvince, draft.province)},
         {QStringLiteral("Area"), receiverOr(draft.receiverArea, draft.area)},
         {QStringLiteral("TradeTime"), Clock::dateTimeText(tradeTime)},
         {QStringLiteral("Total"), Db::ToCurrency(sums.total)},
         {QStringLiteral("PostFee"), Db::ToCurrency(postage)},
         {QStringLiteral("TradeValue"), Db::ToCurrency(sums.total + postage)},
         {QStringLiteral("TradeStatus"), TradeStage::Confirm},
         {QStringLiteral("Shop"), draft.shop},
         {QStringLiteral("ChargeType"), draft.chargeType},
         {QStringLiteral("Remark"), draft.remark + QLatin1Char(' ') + Text::trim(draft.longRemark)},
         {QStringLiteral("regTime"), Clock::dateTimeText(Clock::now())},
         {QStringLiteral("GoodsList"), BuildGoodsList(sums.summary)},
         {QStringLiteral("sndStyle"), draft.sndStyle},
         {QStringLiteral("PriceSpec"), draft.priceSpec},
         {QStringLiteral("PriceDis"), Db::ToCurrency(draft.gradeDiscount)},
         {QStringLiteral("RcvValue"), 0},
         {QStringLiteral("drawbackValue"), 0},
         {QStringLiteral("flag"), QString()},
         {QStringLiteral("RcvID"), draft.paymentNo},
         {QStringLiteral("weight"), Db::ToCurrency(sums.weight)},
         {QStringLiteral("sTradeNO"), draft.platformNo}});

    AddTradeLog(order.tradeId, QStringLiteral("录入订单"));
    QueueTradeMail(1, order.tradeId);
    QueueTradeSms(1, order.tradeId);
    PostageSuggestions::remember(postageText);
    transaction.commit();
    return order;
}

std::optional<QString> FindDraftLineFault(const QList<OrderDraftLine> &lines, DraftLineRules rules,
                                          const AvailableStockLookup &available)
{
    using namespace orderregistrationposting_detail;
    StockCheck stock(available);
    const bool registration = rules == DraftLineRules::Registration;
    for (const OrderDraftLine &line : lines) {
        if (!isUsed(line))
            continue;
        if (registration && line.goodsNO.isEmpty())
            return QStringLiteral("第%1行【%2】的编号不能为空！").arg(line.row).arg(line.name);
        std::optional<QString> fault = cellFault(line, true, registration);
        if (!fault)
            fault = stock.fault(line);
        if (fault)
            return fault;
    }
    if (registration)
        return std::nullopt;
    for (const OrderDraftLine &line : lines) {
        if (!isUsed(line))
            continue;
        if (std::optional<QString> fault = cellFault(line, false, true))
            return fault;
    }
    return std::nullopt;
}

OrderRegistrationResult RegisterOrder(const OrderDraft &draft)
{
    OrderRegistrationResult result;
    if (CheckDuplicateOrder(draft.platformNo))
        return result;
    const OrderCheckResult check = CheckOrderCustomer(draft);
    if (check.stop) {
        result.focus = check.focus;
        return result;
    }
    result.order = WriteOrderDraft(draft);
    return result;
}

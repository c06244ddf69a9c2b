/*
 * Checks a typed order and writes it with its customer, lines, stock reservations, log entry and
 * notices. RegisterOrder is the whole path: the duplicate test, then CheckOrderDraft, which may
 * ask the user questions, then WriteOrderDraft, which does the writing in one transaction. The
 * check hands its parsed amounts and lines on in a CheckedOrderDraft, so the writing step does not
 * parse the texts again. A refusal travels back as a message and the field to focus, and success
 * shows in the result's order being set.
 */
#include "order/registration/OrderRegistrationPosting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "core/SearchConditions.h"
#include "core/TextHelpers.h"
#include "operations/CustomerTotals.h"
#include "operations/GoodsLookups.h"
#include "operations/Notices.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/OrderCustomerRow.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/OrderTextValues.h"
#include "order/registration/PostageSuggestions.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace orderregistrationposting_detail {

const QString ConfirmTitle = QStringLiteral("请确认");
const QString ReceivableMessage = QStringLiteral("应收款必须为数字！");
const QString PostageBox = QStringLiteral("应收邮资");
const QString ReceivableBox = QStringLiteral("合计应收");
constexpr int DuplicateTestMinBytes = 6;

// Leaves checked unset, which is how RegisterOrder recognises a stop. An empty message means a
// silent stop, used when the user has answered No.
OrderDraftCheck stopAt(const QString &message, OrderDraftField focus = OrderDraftField::None)
{
    OrderDraftCheck stop;
    stop.message = message;
    stop.focus = focus;
    return stop;
}

// Customer values of the window, trimmed; an empty one never replaces a stored value.
void writeCustomer(const OrderDraft &draft, const OrderWriteOptions &options)
{
    const auto value = [&](const QString &typed) {
        const QString text = Text::trim(typed);
        return !options.emptyCustomerText.isEmpty() && text == options.emptyCustomerText
                   ? QString()
                   : text;
    };
    const QString name = value(draft.name);
    CustomerValues values;
    values.Name = name;
    values.py = options.pinyin(name);
    values.City = value(draft.city);
    values.eMail = value(draft.email);
    values.Tel = value(draft.tel);
    values.Adr = value(draft.address);
    values.Zip = value(draft.zip);
    values.Class = value(draft.customerClass);
    values.province = value(draft.province);
    values.Area = value(draft.area);
    values.QQ = value(draft.qq);
    WriteOrderCustomer(Text::trim(draft.nickname), values, Text::trim(draft.memberGrade));
}

// The order's goods total: the sum of its lines' 金额 as they are stored.
MoneyFigure linesTotal(const QList<CheckedDraftLine> &lines)
{
    // The sum may leave the range that can be stored. CheckOrderDraft asks kept() about it before
    // anything is written.
    MoneyFigure total;
    for (const CheckedDraftLine &line : lines)
        total = total + MoneyFigure::of(line.numbers.total);
    return total;
}

// Gathered while the lines are written and needed afterwards for the weight and GoodsList of the
// order row.
struct LineSums
{
    double weight = 0;
    QList<GoodsListEntry> summary;
};

// The lines of a bundle row are its parts. By default each part reserves its own quantity and
// the bundle's own OrderCount is left alone (no release path would find it again); the
// companion reserves the bundle itself, and its parts through it, once the parts are written.
int writeBundleParts(const QString &tradeId, int recNo, const CheckedDraftLine &line,
                     const OrderWriteOptions &options)
{
    for (const QSqlRecord &part : BundlePartRows(line.cells.goodsNO)) {
        // Column 5 is the quantity of the part in one bundle. With 2 in it and 3 bundles ordered,
        // the line and the reservation are both for 6.
        const double partCount = CurrencyProduct(part.value(5).toDouble(), line.numbers.count);
        // Each part takes a record number of its own. Starting at 2 with three parts, the lines
        // get 2, 3 and 4, and 5 is returned for the next line of the order.
        InsertOrderLine(tradeId, recNo++,
                   BundlePartColumns(part, line.cells, partCount, line.numbers.dis));
        // The arguments are goods number, spec and name, as in writeLines, which is why column 2
        // comes before column 1.
        if (!options.reserveBundleItself)
            AdjustGoodsOrderCount(0, part.value(0).toString(), part.value(2).toString(),
                                  part.value(1).toString(), partCount, options.reservationMark);
    }
    if (options.reserveBundleItself)
        AdjustKitOrderCount(0, line.cells.goodsNO, line.numbers.count, options.reservationMark);
    return recNo;
}

// Writes and reserves the lines in the order of the draft, with record numbers from 1 running on
// through the parts of bundles.
LineSums writeLines(const QString &tradeId, const CheckedOrderDraft &checked,
                    const OrderWriteOptions &options)
{
    LineSums sums;
    int recNo = 1;
    for (const CheckedDraftLine &line : checked.lines) {
        const OrderDraftLine &cells = line.cells;
        // A bundle enters the summary under its own name and count, although its stored lines are
        // its parts.
        sums.summary.append(GoodsListEntry(cells.name, cells.count));
        // Count times unit weight: 3 pieces of 0.5 add 1.5. The sum stays a double until the order
        // row converts it.
        sums.weight += line.numbers.count * GetGoodsOrKitWeight(cells.goodsNO, cells.bundle);
        if (cells.bundle) {
            recNo = writeBundleParts(tradeId, recNo, line, options);
        } else {
            InsertOrderLine(tradeId, recNo++, TypedLineColumns(line));
            AdjustGoodsOrderCount(0, cells.goodsNO, cells.spec, cells.name, line.numbers.count,
                                  options.reservationMark);
        }
    }
    return sums;
}

// A receiver field as typed; only an empty one takes the customer's value.
QString receiverOr(const QString &receiver, const QString &customer)
{
    // The receiver is tested untrimmed, so a field holding only a space counts as typed and is
    // kept.
    return receiver.isEmpty() ? Text::trim(customer) : receiver;
}

} // namespace orderregistrationposting_detail

std::optional<QString> CheckDuplicateOrder(const QString &platformNo)
{
    using namespace orderregistrationposting_detail;
    // The length is counted in GBK bytes, where a Chinese character takes two: "12345" is not
    // tested, "123456" and three Chinese characters are. The test below is a contains test, so a
    // very short number would match many unrelated orders. An empty number also passes here.
    if (Text::gbkLength(platformNo) < DuplicateTestMinBytes)
        return std::nullopt;
    // The number's text index gives the candidates, the contains test decides.
    const BoundSql entered =
        TextSearchCondition(QStringLiteral("zt_Trade"), {QStringLiteral("sTradeNO")}, platformNo);
    if (!Db::exists(MainConnStr,
                    QStringLiteral("SELECT 1 FROM zt_Trade WHERE ") + entered.sql +
                        QStringLiteral(" LIMIT 1"),
                    entered.values))
        return std::nullopt;
    return QStringLiteral("该订单已经被登记，操作被阻止！");
}

// The first failure ends the check, so the order of the steps decides which message the user sees.
// The amounts, line numbers, time and nickname come before the steps that may ask the user
// something, so no question is put for a draft that these would refuse.
OrderDraftCheck CheckOrderDraft(const OrderDraft &draft, const AskUser &ask,
                                const OrderDraftCheckOptions &options)
{
    using namespace orderregistrationposting_detail;
    CheckedOrderDraft checked;
    checked.draft = draft;
    const TypedMoney postage = ReadTypedMoney(draft.postage);
    if (!postage.ok())
        return stopAt(AmountBoxRefusal(postage, PostageBox, QStringLiteral("应收邮资应该为数字！")),
                      OrderDraftField::Postage);
    checked.postage = postage.value;
    if (const std::optional<QString> line = LineNumberBeyondRange(draft.lines))
        return stopAt(*line);
    const TypedMoney receivable = ReadTypedMoney(draft.receivable);
    if (!receivable.ok())
        return stopAt(AmountBoxRefusal(receivable, ReceivableBox, ReceivableMessage),
                      OrderDraftField::Receivable);
    checked.receivable = receivable.value;
    // Without readTime, checked.time is not assigned here. The write options should then have
    // tradeTimeIsSaveTime set, so that the order takes the time of saving.
    if (options.readTime) {
        checked.time = options.readTime(Text::trim(draft.time));
        if (!checked.time.isValid())
            return stopAt(options.timeMessage, OrderDraftField::Time);
    }

    const QString nickname = Text::trim(draft.nickname);
    // NotFoundText can stand in the nickname box as the result of a failed lookup. With
    // refuseUnknownNickname it is treated like an empty nickname.
    if (nickname.isEmpty() || (options.refuseUnknownNickname && nickname == NotFoundText))
        return stopAt(QStringLiteral("客户网名/编号不能为空，请重新输入！"),
                      OrderDraftField::Nickname);

    const OrderCustomerCheck customer =
        ConfirmOrderCustomer(nickname, Text::trim(draft.name), ask, options.blackList);
    // After a refusal no field gets the focus; when the check stops for another reason, the user
    // is sent back to the nickname.
    if (!customer.goOn)
        return stopAt(customer.message,
                      customer.refused ? OrderDraftField::None : OrderDraftField::Nickname);
    checked.customerStored = customer.stored;

    // The conditions are tested from left to right, so the balance is looked up only for a
    // pre-deposit order and the question appears only when the balance is too low. Yes goes on
    // with the order, No stops without a message.
    if (draft.chargeType == ChargeType::PreDeposit &&
        !HasEnoughPreDeposit(nickname, checked.receivable) &&
        !ask({QStringLiteral("该客户的预存余额不足，是否继续交易？"), Question::Buttons::YesNo,
              ConfirmTitle}))
        return stopAt(QString());

    CheckedDraftLines lines = CheckDraftLines(draft.lines, options.lineRules, GetAvailableStock);
    if (lines.fault)
        return stopAt(*lines.fault);
    // From here on the lines are in checked.lines; lines.lines has been moved from.
    checked.lines = std::move(lines.lines);
    // The order stores the sum of its lines and that sum with the postage, which every line and
    // the postage within the range may still carry beyond it, or to cents no stored value keeps;
    // so may the parts of a bundle line.
    const MoneyFigure goods = linesTotal(checked.lines);
    if (!goods.kept())
        return stopAt(MoneyBoxRefusal(QStringLiteral("货款合计"), goods.fault()));
    // Goods of 100.00 and postage of 12.00 give 112.00, which WriteOrderDraft stores as
    // TradeValue. The receivable typed by the user is not stored there; in this check it serves
    // the pre-deposit test.
    const MoneyFigure due = goods + MoneyFigure::of(checked.postage);
    if (!due.kept())
        return stopAt(MoneyBoxRefusal(ReceivableBox, due.fault()), OrderDraftField::Receivable);
    if (const std::optional<QString> part = BundleLinesRefusal(checked.lines))
        return stopAt(*part);
    OrderDraftCheck passed;
    passed.checked = std::move(checked);
    return passed;
}

// Expects a draft that CheckOrderDraft has passed: the amounts and sums are taken as they are, and
// no question is asked any more.
OrderRegistrationResult WriteOrderDraft(const CheckedOrderDraft &checked,
                                        const OrderWriteOptions &options)
{
    using namespace orderregistrationposting_detail;
    const OrderDraft &draft = checked.draft;

    OrderRegistrationResult result;
    Db::Transaction transaction(MainConnStr);
    // Tested again inside the transaction, because another station may have registered the same
    // number while the user was answering questions. The return comes before a document number is
    // drawn or a row is written.
    if (const std::optional<QString> duplicate = CheckDuplicateOrder(draft.platformNo)) {
        result.messages << *duplicate;
        return result;
    }
    RegisteredOrder order;
    order.tradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    // The ID comes from the document number and is needed before the order row exists, since the
    // lines refer to it.
    order.tradeId = RegisteredTradeId(order.tradeNo);

    writeCustomer(draft, options);
    // The lines go in before the order row, which needs their weight and summary.
    const LineSums sums = writeLines(order.tradeId, checked, options);
    const MoneyFigure goods = linesTotal(checked.lines);
    // Read once, so that regTime and a TradeTime taken from the save time are identical.
    const QDateTime saved = Clock::now();

    const QString customerName = Text::trim(draft.name);
    // The receiver fields fall back to the customer one by one: a typed receiver name with an
    // empty address is stored with the customer's address. Total and TradeValue are computed from
    // the checked lines and the postage, and the received and refunded amounts start at 0.
    AddOrderRow(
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
         {QStringLiteral("TradeTime"),
          Clock::dateTimeText(options.tradeTimeIsSaveTime ? saved : checked.time)},
         {QStringLiteral("Total"), goods.checkedValue()},
         {QStringLiteral("PostFee"), Db::CheckedCurrency(checked.postage)},
         {QStringLiteral("TradeValue"), (goods + MoneyFigure::of(checked.postage)).checkedValue()},
         {QStringLiteral("TradeStatus"), TradeStage::Confirm},
         {QStringLiteral("Shop"), draft.shop},
         {QStringLiteral("ChargeType"), draft.chargeType},
         {QStringLiteral("Remark"),
          draft.remark + options.remarkSeparator + Text::trim(draft.longRemark)},
         {QStringLiteral("regTime"), Clock::dateTimeText(saved)},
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

    // This optional hook runs when the order row and its lines are in place but before the commit,
    // so a caller can add its own rows for the order using the ID and number in order.
    if (options.afterOrderRow)
        options.afterOrderRow(checked, order);
    // Without a logUser the entry goes under the current operator.
    AddTradeLog(order.tradeId, QStringLiteral("录入订单"), options.logUser.value_or(CurrentOperator));
    QueueTradeMail(1, order.tradeId, options.noticeTimes);
    // The notices are texts for the user and do not mean failure. A caller must judge success by
    // result.order, not by messages being empty.
    order.notices = QueueTradeSms(1, order.tradeId, options.noticeTimes);
    PostageSuggestions::remember(Text::trim(draft.postage));
    // The commit follows all the writing steps, and result.order is set only after it. An
    // exception on the way leaves through the caller without an order being reported.
    transaction.commit();
    // Must come before the next line, which moves order and its notices away.
    result.messages = order.notices;
    result.order = std::move(order);
    return result;
}

// The duplicate test comes first, so the user is not led through questions about an order that
// would be blocked anyway.
OrderRegistrationResult RegisterOrder(const OrderDraft &draft, const AskUser &ask,
                                      const OrderDraftCheckOptions &checks,
                                      const OrderWriteOptions &writes)
{
    OrderRegistrationResult result;
    if (const std::optional<QString> duplicate = CheckDuplicateOrder(draft.platformNo)) {
        result.messages << *duplicate;
        return result;
    }
    OrderDraftCheck check = CheckOrderDraft(draft, ask, checks);
    if (!check.checked) {
        result.focus = check.focus;
        // A No from the user arrives with an empty message and adds nothing to the list, so the
        // window has nothing to show.
        if (!check.message.isEmpty())
            result.messages << check.message;
        return result;
    }
    return WriteOrderDraft(*check.checked, writes);
}

/*
 * Books a counter sale from the typed fields of a draft to stored rows. The settlement fields are
 * checked first, then the lines against stock, then the derived figures against what a currency
 * column can keep, and the writing starts after that. The step that turns checked lines into goods
 * rows with costs runs twice, once to refuse and once to write, so both runs sit in one
 * transaction and see the same costs. Stops travel back as a message and a field to focus; a
 * customer total refused late arrives as an exception and becomes the same kind of result. The
 * receipt is built afterwards from the stored order, found by its key.
 */
#include "order/registration/CashSalePosting.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "operations/CustomerTotals.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/OrderCustomerRow.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "shell/ReportFiles.h"

#include <QHash>
#include <QSqlRecord>

#include <tuple>

namespace cashsaleposting_detail {

const QString ConfirmTitle = QStringLiteral("请确认");
const QString ReceiptName = QStringLiteral("现款销售单");
const QString StockOutReason = QStringLiteral("现款销售");
const QString DueBox = QStringLiteral("合计应收");
const QString ReceivedBox = QStringLiteral("实际结算");

// Leaves `amounts` unset, and that is what makes the result a stop, not the message. A declined
// question can therefore stop the sale with an empty message.
SaleCheckResult stopAt(const QString &message, SaleField focus = SaleField::None)
{
    SaleCheckResult stop;
    stop.message = message;
    stop.focus = focus;
    return stop;
}

// A grid cell read as a number: empty is `empty`; false when the text is no number.
bool cellNumber(const QString &text, double empty, double *value)
{
    // Trimming first makes a cell of blanks count as empty instead of failing as a number.
    if (Text::trim(text).isEmpty()) {
        *value = empty;
        return true;
    }
    return ParseMoneyText(text, value);
}

// The cells of a line, or the message naming the first one that is no number.
std::optional<DraftLineNumbers> lineNumbers(const SaleDraftLine &line, QString *message)
{
    DraftLineNumbers numbers;
    // Ties each cell to its value when empty, its target in `numbers` and the caption for the
    // message. The order decides which fault is named: with both 数量 and 单价 unreadable, 数量 is
    // reported. The tuples hold pointers into `line` and `numbers`, so the list must not outlive
    // them.
    const QList<std::tuple<const QString *, double, double *, const char *>> cells{
        {&line.count, 0, &numbers.count, "数量"},
        {&line.price, 0, &numbers.price, "单价"},
        {&line.dis, 1, &numbers.dis, "折扣"},
        {&line.total, 0, &numbers.total, "金额"},
    };
    for (const auto &[text, empty, value, caption] : cells) {
        if (!cellNumber(*text, empty, value)) {
            *message = QStringLiteral("第【%1】行货品的%2必须为数字！")
                           .arg(line.row)
                           .arg(QString::fromUtf8(caption));
            return std::nullopt;
        }
    }
    return numbers;
}

// One detail row of a bundle. `price` is the part's own price from the bundle's detail table, not
// a share of the price typed on the bundle line.
struct BundlePart
{
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    double price = 0;
    double count = 0; // of one bundle
};

// Finds the kit's ID from its goods number, then reads its detail rows in RecID order, which
// becomes the order of the goods rows. Fields are taken by column position, so the SELECT list and
// the append below must change together. A kit without detail rows gives an empty list.
QList<BundlePart> bundleParts(const QString &bundleNO)
{
    QList<BundlePart> parts;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Name, Spec, Unit, Price, \"Count\" FROM zt_GoodsFit_Detail "
                       "WHERE ID = ? ORDER BY RecID"),
        {GetKitId(bundleNO)});
    for (const QSqlRecord &row : rows)
        parts.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                      row.value(3).toString(), row.value(4).toDouble(), row.value(5).toDouble()});
    return parts;
}

QString shortStockMessage(const QString &goodsNO)
{
    return goodsNO +
           QStringLiteral(":该商品库存不足，出库失败，操作被取消。\r您如果不需要库存限制，"
                          "可以在系统设置中设置“允许负库存。”");
}

// Adds `count` to what the sale asks of `goodsNO` and checks the whole against its stock;
// the message when the sale cannot have it.
std::optional<QString> takeFromStock(QHash<QString, double> &asked, const QString &goodsNO,
                                     const QString &spec, double count)
{
    // Asking for a count of 0 separates goods missing from the catalogue (result 2) from goods
    // that are merely short, which get a different message below.
    if (CheckGoodsStock(goodsNO, spec, 0) == 2)
        return QStringLiteral("编号为“") + goodsNO +
               QStringLiteral("”的商品库存不足（货品目录里不存在），销售失败！");
    // The running total is kept per goods number regardless of case, and the spec is not part of
    // the key. Rows of 3 “A01” and 4 “a01” are tested as 3 and then as 7, so two rows cannot each
    // pass on the same stock.
    double &total = asked[goodsNO.toCaseFolded()];
    total += count;
    if (CheckGoodsStock(goodsNO, spec, total) > 0)
        return shortStockMessage(goodsNO);
    return std::nullopt;
}

// Starts from a fresh result, so lines accepted before the fault are not handed back with it.
CheckedDraftLines lineFault(const QString &message)
{
    CheckedDraftLines fault;
    fault.fault = message;
    return fault;
}

// The window's customer values, trimmed; an empty one never replaces a stored value, and the
// columns the counter does not show (city, class, province, area) stay as they are, empty on a
// new customer.
void writeSaleCustomer(const SaleDraft &draft)
{
    const QString name = Text::trim(draft.name);
    CustomerValues values;
    values.py = GetPinyinInitials(name);
    values.Name = name;
    values.eMail = Text::trim(draft.email);
    values.Tel = Text::trim(draft.tel);
    values.Adr = Text::trim(draft.address);
    values.Zip = Text::trim(draft.zip);
    values.QQ = Text::trim(draft.qq);
    values.City = QString();
    values.Class = QString();
    values.province = QString();
    values.Area = QString();
    WriteOrderCustomer(Text::trim(draft.nickname), values, Text::trim(draft.memberGrade));
}

// One goods row the sale writes (a bundle line writes one for each part) with the figures it
// stores: its count and amount, and the cost of the goods it issues.
struct SoldRow
{
    // Points into the `lines` of the CheckedSaleDraft the figures were made from. That draft must
    // stay alive and its list unchanged while the row is in use.
    const CheckedDraftLine *line = nullptr;
    std::optional<BundlePart> part; // a part of the bundle of `line`
    BundlePartFigures figures;      // count and total as stored
    double unitCost = 0;
    // Worked out on each call from the stored count: 3 pieces at a unit cost of 2.5 cost 7.5.
    MoneyFigure cost() const { return figures.count.times(MoneyFigure::of(unitCost)); }
    // Serves the check before writing. The profit itself is stored by SettleTrade, so a value the
    // column cannot keep has to be found here first.
    MoneyFigure profit() const
    {
        return LineProfit(figures.total.value(), figures.count.value(), MoneyFigure::of(unitCost));
    }
};

// What the sale stores that it works out from its amounts, each figure exact: the goods rows,
// the goods cost (the rows' costs added) and the order's profit, 实际结算 less the goods cost
// and the other cost.
struct SaleFigures
{
    // Follows the draft's lines and, within a bundle, the order of its parts; sellLines numbers
    // the goods rows in this order.
    QList<SoldRow> rows;
    MoneyFigure goodsCost;
    MoneyFigure profit;
};

// Reads unit costs and bundle parts from the database but writes nothing, so it can be called once
// for the check and again for the writing. The two results agree as long as both calls see the
// same stored costs.
SaleFigures saleFigures(const CheckedSaleDraft &checked)
{
    SaleFigures figures;
    for (const CheckedDraftLine &line : checked.lines) {
        const DraftLineNumbers &n = line.numbers;
        if (!line.cells.bundle) {
            // A plain line keeps the amount typed in 金额; it is not recalculated from count, price
            // and discount.
            figures.rows.append(
                {&line, std::nullopt,
                 BundlePartFigures{MoneyFigure::of(n.count), MoneyFigure::of(n.total)},
                 GetUnitCost(line.cells.goodsNO)});
            continue;
        }
        // A part's count and amount come from its own count and price in the bundle together with
        // the line's count and discount. The price and amount typed on the bundle line do not
        // enter the stored figures.
        for (const BundlePart &part : bundleParts(line.cells.goodsNO))
            figures.rows.append({&line, part,
                                 BundlePartFiguresOf(part.count, part.price, n.count, n.dis),
                                 GetUnitCost(part.goodsNO)});
    }
    for (const SoldRow &row : figures.rows)
        figures.goodsCost = figures.goodsCost + row.cost();
    // Starts from the amount received, not the amount due, so a reduction granted at the counter
    // lowers the profit. With 100 received, rows costing 30 and 25 and other costs of 5, the
    // profit is 40.
    figures.profit = MoneyFigure::of(checked.amounts.received) - figures.goodsCost -
                     MoneyFigure::of(checked.amounts.otherCost);
    return figures;
}

// The refusal of the first figure no currency column keeps, naming the box it is worked out
// from; none when the sale can store every one as it is.
std::optional<QString> figuresRefusal(const SaleFigures &figures, SaleField *focus)
{
    // The sums over the whole sale are tested before the single rows. This one comes from many
    // rows and no single field, so the focus is left as the caller had it.
    if (!figures.goodsCost.kept())
        return FigureRefusal(QStringLiteral("各行货品的数量"), QStringLiteral("货品成本"),
                             figures.goodsCost);
    if (!figures.profit.kept()) {
        *focus = SaleField::Received;
        return FigureRefusal(ReceivedBox, QStringLiteral("利润"), figures.profit);
    }
    for (const SoldRow &row : figures.rows) {
        const int at = row.line->cells.row;
        // The count and amount of a part are worked out, so they are tested here. Those of a plain
        // row were typed, which leaves its cost and profit as the derived figures to test below.
        if (row.part) {
            if (std::optional<QString> part = BundlePartRefusal(at, row.part->goodsNO, row.figures))
                return part;
        }
        const QString line = QStringLiteral("第【%1】行货品的").arg(at);
        if (!row.cost().kept())
            return FigureRefusal(line + QStringLiteral("数量"), QStringLiteral("成本"), row.cost());
        if (!row.profit().kept())
            return FigureRefusal(line + QStringLiteral("金额"), QStringLiteral("利润"),
                                 row.profit());
    }
    return std::nullopt;
}

// What the order row needs to know about the lines once they are written.
struct SoldLines
{
    double lastDis = 1; // 折扣 of the last line, the order's PriceDis
    // One entry per draft line, so a bundle appears under its own name here although its parts are
    // what the goods rows hold.
    QList<GoodsListEntry> summary;
};

// The goods rows are written open (bOver 0): SettleTrade books the sale on the customer, then
// stores each row's profit and marks it completed.
void insertSaleLine(const QString &tradeId, int recNo, const Db::Named &columns)
{
    // Works on a copy, so both callers can pass just their own columns and the gift flag is set to
    // 0 in one place.
    Db::Named all = columns;
    all.add(QStringLiteral("bGift"), 0);
    AddOrderLine(tradeId, recNo, all);
}

SoldLines sellLines(const CheckedSaleDraft &checked, const SaleFigures &figures,
                    const QString &tradeId, const QString &billKey)
{
    SoldLines sold;
    // Runs over the draft lines, not the goods rows. Discounts of 0.9 and then 0.8 leave 0.8 for
    // the order, and a sale without lines keeps 1.
    for (const CheckedDraftLine &sale : checked.lines) {
        sold.lastDis = sale.numbers.dis;
        sold.summary.append(GoodsListEntry(sale.cells.name, sale.numbers.count));
    }
    // Counts goods rows, not draft lines: a plain line followed by a bundle of two parts gets the
    // numbers 1, 2 and 3.
    int recNo = 1;
    // Goes on the goods rows of bundle parts; a plain row carries the remark of its own line.
    const QString orderRemark = Text::trim(checked.draft.remark);
    for (const SoldRow &row : figures.rows) {
        const SaleDraftLine &line = row.line->cells;
        const DraftLineNumbers &n = row.line->numbers;
        if (!row.part) {
            // Looked up once, so the goods row and the bill line name the same place.
            const QString place = LookupStockPlace(line.goodsNO);
            insertSaleLine(tradeId, recNo++,
                           {{QStringLiteral("GoodsNO"), line.goodsNO},
                            {QStringLiteral("GoodsName"), line.name},
                            {QStringLiteral("Count"), Db::ToCurrency(n.count)},
                            {QStringLiteral("Unit"), line.unit},
                            {QStringLiteral("Spec"), line.spec},
                            {QStringLiteral("Price"), Db::ToCurrency(n.price)},
                            {QStringLiteral("Dis"), Db::ToCurrency(n.dis)},
                            {QStringLiteral("Total"), Db::ToCurrency(n.total)},
                            {QStringLiteral("Remark"), line.remark},
                            {QStringLiteral("Stock_Place"), place}});
            // The bill line and the stock decrease belong together: changing the count in one
            // without the other would make the bill disagree with the stock.
            AddStockOutLine(billKey, line.goodsNO, line.name, line.spec, line.unit, n.count,
                            n.price, place, line.remark);
            PostStockOut(line.goodsNO, line.spec, n.count);
            continue;
        }
        // A bundle is sold as its parts: a goods row, a bill line and a stock decrease each.
        const BundlePart &part = *row.part;
        // The goods row, the bill line and the stock decrease all use this one stored count, so
        // they cannot differ by a rounding.
        const double count = row.figures.count.checkedValue();
        const QString place = LookupStockPlace(part.goodsNO);
        insertSaleLine(tradeId, recNo++,
                       {{QStringLiteral("GoodsNO"), part.goodsNO},
                        {QStringLiteral("GoodsName"), part.name},
                        {QStringLiteral("Stock_Place"), place},
                        {QStringLiteral("Spec"), part.spec},
                        {QStringLiteral("Unit"), part.unit},
                        {QStringLiteral("Price"), Db::ToCurrency(part.price)},
                        {QStringLiteral("Count"), count},
                        {QStringLiteral("Dis"), Db::ToCurrency(n.dis)},
                        {QStringLiteral("Total"), row.figures.total.checkedValue()},
                        {QStringLiteral("TradeNO"), QString()},
                        {QStringLiteral("Remark"), orderRemark}});
        AddStockOutLine(billKey, part.goodsNO, part.name, part.spec, part.unit, count, part.price,
                        place, QString());
        PostStockOut(part.goodsNO, part.spec, count);
    }
    return sold;
}

// Money of these types is collected later; any other type is paid at the counter.
bool collectedLater(const QString &chargeType)
{
    return chargeType == ChargeType::OnAccount || chargeType == ChargeType::CashOnDelivery ||
           chargeType == ChargeType::Escrow;
}

} // namespace cashsaleposting_detail

// Each failing step returns at once, so the order of the blocks is the order in which the user
// meets messages and questions. The amounts are read before the first question, because the later
// steps depend on them.
SaleCheckResult CheckSettlement(const SaleDraft &draft, const AskUser &ask)
{
    using namespace cashsaleposting_detail;
    const QString due = Text::trim(draft.due);
    const QString received = Text::trim(draft.received);
    SaleAmounts amounts;
    if (const std::optional<QString> line = LineNumberBeyondRange(draft.lines))
        return stopAt(*line);
    const TypedMoney dueAmount = ReadTypedMoney(due);
    if (!dueAmount.ok())
        return stopAt(AmountBoxRefusal(dueAmount, DueBox, QStringLiteral("应收款应该为数字！")),
                      SaleField::Due);
    amounts.due = dueAmount.value;
    const TypedMoney receivedAmount = ReadTypedMoney(received);
    if (!receivedAmount.ok())
        return stopAt(
            AmountBoxRefusal(receivedAmount, ReceivedBox, QStringLiteral("实收款应该为数字！")),
            SaleField::Received);
    amounts.received = receivedAmount.value;
    // No cost is none; any other text is stored as typed or refused, never taken for 0.
    const TypedMoney otherCost = ReadTypedMoney(draft.otherCost);
    if (!otherCost.ok() && otherCost.fault != MoneyTextFault::Empty)
        return stopAt(MoneyBoxRefusal(QStringLiteral("其它费用"), otherCost.fault),
                      SaleField::OtherCost);
    amounts.otherCost = otherCost.value;
    // Compares the trimmed texts, not the amounts, so 100 against 100.00 also asks. Declining
    // returns no message, just the focus on the received amount.
    if (due != received && !ask({QStringLiteral("实收款和应收款不符，请确认！"),
                                 Question::Buttons::OkCancel, ConfirmTitle}))
        return stopAt(QString(), SaleField::Received);

    const QString chargeType = Text::trim(draft.chargeType);
    // Requires a settlement type for a positive amount only. A sale that receives 0 gets past this
    // point, and PostCashSale looks at it again after the stock check.
    if (amounts.received > 0 && chargeType.isEmpty())
        return stopAt(QStringLiteral("请选择有效的结算方式！"), SaleField::ChargeType);

    // Setting the amounts is what marks the result as passed, so this waits until they have all
    // been read.
    SaleCheckResult passed;
    passed.amounts = amounts;
    // Returns before the nickname is required, so an anonymous sale may leave it empty.
    if (draft.anonymous) {
        // Without a customer there is nobody whose pre-deposit could pay.
        if (chargeType == ChargeType::PreDeposit)
            return stopAt(QStringLiteral("不记录客户信息的销售不能用客户预存款结算！"),
                          SaleField::ChargeType);
        return passed;
    }

    const QString nickname = Text::trim(draft.nickname);
    if (nickname.isEmpty())
        return stopAt(QStringLiteral("客户网名/编号不能为空，请重新输入！"), SaleField::Nickname);

    // May put questions of its own through `ask`. When it does not want to go on, its message is
    // passed along unchanged.
    const OrderCustomerCheck customer = ConfirmOrderCustomer(nickname, Text::trim(draft.name), ask);
    if (!customer.goOn)
        return stopAt(customer.message, SaleField::Nickname);

    // The balance is looked up for pre-deposit sales only, and the question appears only when it
    // falls short. Answering yes lets the sale continue in spite of the shortage.
    if (chargeType == ChargeType::PreDeposit && !HasEnoughPreDeposit(nickname, amounts.received) &&
        !ask({QStringLiteral("该客户的预存余额不足，是否继续交易？"), Question::Buttons::YesNo,
              ConfirmTitle}))
        return stopAt(QString());
    return passed;
}

CheckedDraftLines CheckLineStock(const SaleDraft &draft)
{
    using namespace cashsaleposting_detail;
    // Shared by plain lines and bundle parts. Two pieces sold directly plus three bundles holding
    // one piece each are tested as 5 of the same goods.
    QHash<QString, double> asked;
    CheckedDraftLines checked;
    for (const SaleDraftLine &line : draft.lines) {
        // A row without a goods number is passed over and does not reach the checked lines, so its
        // other cells are not read either.
        if (line.goodsNO.isEmpty())
            continue;
        QString message;
        const std::optional<DraftLineNumbers> numbers = lineNumbers(line, &message);
        if (!numbers)
            return lineFault(message);
        if (!line.bundle) {
            if (const std::optional<QString> fault =
                    takeFromStock(asked, line.goodsNO, line.spec, numbers->count))
                return lineFault(*fault);
            checked.lines.append({line, *numbers});
            continue;
        }
        // A count of 0 asks about the bundle itself; the quantities are tested on its parts below.
        if (CheckKitStock(line.goodsNO, 0) == 2)
            return lineFault(QStringLiteral("编号为“") + line.goodsNO +
                             QStringLiteral("”的商品库存不足，销售失败！"));
        // Each part is asked for its count per bundle times the bundles sold: 2 per bundle and 3
        // bundles ask for 6.
        for (const BundlePart &part : bundleParts(line.goodsNO)) {
            if (const std::optional<QString> fault = takeFromStock(
                    asked, part.goodsNO, part.spec, CurrencyProduct(part.count, numbers->count)))
                return lineFault(*fault);
        }
        checked.lines.append({line, *numbers});
    }
    return checked;
}

// Expects a draft that has passed the checks and asks nothing itself. The order of the steps
// matters: the bill key is needed by the lines, and the lines supply the goods summary and
// discount for the order row.
PostedSale WriteCashSale(const CheckedSaleDraft &checked)
{
    using namespace cashsaleposting_detail;
    const SaleDraft &draft = checked.draft;
    const double due = checked.amounts.due;
    const double received = checked.amounts.received;
    const double otherCost = checked.amounts.otherCost;
    const QString nickname = Text::trim(draft.nickname);
    const QString name = Text::trim(draft.name);
    const QString chargeType = Text::trim(draft.chargeType);

    // Opened here too, although PostCashSale already holds one on the same connection, so that a
    // direct call also writes all or nothing.
    Db::Transaction transaction(MainConnStr);
    PostedSale sale;
    sale.tradeNo = GetNextDocumentNo(QStringLiteral("JY"), true);
    // Anonymous skips the customer row alone; the order row below still takes the nickname and
    // name as they were typed.
    if (!draft.anonymous)
        writeSaleCustomer(draft);
    sale.tradeId = CashSaleTradeId();

    // Worked out before the stock is decreased, so the unit costs are those that held before this
    // sale issued its goods.
    const SaleFigures figures = saleFigures(checked);
    const QString billKey = AddStockOutBill(sale.tradeNo, sale.tradeId, StockOutReason,
                                            name + QLatin1Char('(') + nickname + QLatin1Char(')'));
    const SoldLines sold = sellLines(checked, figures, sale.tradeId, billKey);
    const bool later = collectedLater(chargeType);
    // Total and TradeValue hold the amount due and RcvValue the amount received, so a sale of 103
    // settled at 100 shows both. CashMoney is then 100 with status Collected, or 0 with status
    // Waiting when the type is collected later.
    AddOrderRow(
        {{QStringLiteral("Shop"), Text::trim(draft.shop)},
         {QStringLiteral("ID"), sale.tradeId},
         {QStringLiteral("TradeNO"), sale.tradeNo},
         {QStringLiteral("TradeTime"), Clock::dateTimeText(Clock::now())},
         {QStringLiteral("TradeStatus"), TradeStage::Done},
         {QStringLiteral("TradeStyle"), StockOutReason},
         {QStringLiteral("CustomerID"), nickname},
         {QStringLiteral("CustomerName"), name},
         {QStringLiteral("SndTo"), name},
         {QStringLiteral("Adr"), Text::trim(draft.address)},
         {QStringLiteral("Zip"), Text::trim(draft.zip)},
         {QStringLiteral("phone"), Text::trim(draft.tel)},
         {QStringLiteral("goodsCost"), figures.goodsCost.checkedValue()},
         {QStringLiteral("Total"), Db::CheckedCurrency(due)},
         {QStringLiteral("TradeValue"), Db::CheckedCurrency(due)},
         {QStringLiteral("RcvTime"), draft.saleDate},
         {QStringLiteral("PostFee"), 0},
         {QStringLiteral("sndTime"), draft.saleDate},
         {QStringLiteral("PostFee2"), 0},
         {QStringLiteral("RcvValue"), Db::CheckedCurrency(received)},
         {QStringLiteral("overTime"), draft.saleDate},
         {QStringLiteral("bRcv"), 1},
         {QStringLiteral("bSnd"), 1},
         {QStringLiteral("Days"), 0},
         {QStringLiteral("regTime"), Clock::dateText(Clock::today())},
         {QStringLiteral("Profit"), figures.profit.checkedValue()},
         {QStringLiteral("Remark"), Text::trim(draft.remark)},
         {QStringLiteral("drawbackValue"), 0},
         {QStringLiteral("bWarning_Cancel"), 0},
         {QStringLiteral("bWarning"), 0},
         {QStringLiteral("GoodsList"), BuildGoodsList(sold.summary)},
         {QStringLiteral("sndStyle"), QString()},
         {QStringLiteral("PriceSpec"), draft.priceSpec},
         {QStringLiteral("ChargeType"), chargeType},
         {QStringLiteral("PriceDis"), Db::ToCurrency(sold.lastDis)},
         {QStringLiteral("otherFee"), Db::CheckedCurrency(otherCost)},
         {QStringLiteral("CashMoney"), later ? 0.0 : Db::ToCurrency(received)},
         {QStringLiteral("CashStatus"), later ? CashStatus::Waiting : CashStatus::Collected}});

    // Runs after the goods rows and the order row are in place, since it completes the rows that
    // sellLines wrote open.
    SettleTrade(sale.tradeId, name, nickname, received, received, QString());
    // Called for any settlement type once the amount is not 0, with the type passed along; this
    // function does not itself decide whether the deposit is touched.
    if (received != 0)
        PayFromPreDeposit(received, chargeType, nickname, sale.tradeNo, sale.tradeId, QString(),
                          QString(), QString());
    transaction.commit();
    return sale;
}

// The checks run without a transaction, so no write lock is held while a question waits for its
// answer.
CashSaleResult PostCashSale(const SaleDraft &draft, const AskUser &ask)
{
    using namespace cashsaleposting_detail;
    CashSaleResult result;
    const SaleCheckResult check = CheckSettlement(draft, ask);
    if (check.stop()) {
        result.focus = check.focus;
        // A declined question has no message. The caller then gets an empty list and must rely on
        // posted() to see that nothing was sold.
        if (!check.message.isEmpty())
            result.messages << check.message;
        return result;
    }
    CheckedDraftLines lines = CheckLineStock(draft);
    if (lines.fault) {
        result.messages << *lines.fault;
        return result;
    }
    const QString due = Text::trim(draft.due);
    // Catches the sale of nothing that CheckSettlement lets through without a settlement type.
    // Coming after the stock check, it lets a fault in the lines be reported first.
    if (Text::trim(draft.chargeType).isEmpty() && (due.isEmpty() || due == QLatin1String("0"))) {
        result.messages << QStringLiteral("结算方式不能为空！");
        result.focus = SaleField::ChargeType;
        return result;
    }
    // The amounts can be dereferenced because a stopped check has already returned. The lines are
    // moved out, so `lines` must not be read after this.
    const CheckedSaleDraft checked{draft, *check.amounts, std::move(lines.lines)};
    // The figures are worked out and the sale written under one write lock, so that the costs
    // they read are the costs the sale books.
    Db::Transaction transaction(MainConnStr);
    // Returning from here leaves the transaction uncommitted. The focus is handed in directly and
    // changes only when the refused figure belongs to a field.
    if (const std::optional<QString> refusal =
            figuresRefusal(saleFigures(checked), &result.focus)) {
        result.messages << *refusal;
        return result;
    }
    // Only the refusal of a customer total becomes a message; other exceptions, such as database
    // errors, pass on to the caller.
    try {
        result.sale = WriteCashSale(checked);
    } catch (const CustomerTotalRefused &refused) {
        // Rolled back with the transaction: nothing of the sale stays.
        result.messages << refused.refusalOf(ReceivedBox);
        result.focus = SaleField::Received;
        return result;
    }
    // The writer's own commit comes first; this one closes the transaction that also covers the
    // figure check.
    transaction.commit();
    return result;
}

// Reads stored rows by the order key, so the sale must be written before this is called.
Report::ReportData CashSaleReceiptData(const QString &tradeId)
{
    Report::ReportData data;
    data.setRows(QStringLiteral("D4"),
                 Db::select(MainConnStr,
                            QStringLiteral("SELECT * FROM V_TradeCustomer WHERE ID = ?"),
                            {tradeId}));
    data.setRows(QStringLiteral("D5"), ReadOrderLines(tradeId));
    return data;
}

ReceiptResult PrintCashSaleReceipt(const QString &tradeId, QWidget *parent, QString *error)
{
    using namespace cashsaleposting_detail;
    QString reason;
    if (!PrintReport(ReceiptName, CashSaleReceiptData(tradeId), parent, QString(), &reason)) {
        // `error` may be null. It is also filled when no template was found, then with an empty
        // text, and is left untouched on success.
        if (error)
            *error = reason;
        // The empty reason is what tells a missing template from a real failure.
        return reason.isEmpty() ? ReceiptResult::NoTemplate : ReceiptResult::Failed;
    }
    // Logged after PrintReport succeeded, so a failed attempt leaves no entry in the order's log.
    AddTradeLog(tradeId, QStringLiteral("打印现款销售单"));
    return ReceiptResult::Shown;
}

#include "GridDraftLine.h"

#include "core/AppGlobals.h"
#include "order/registration/CashSalePosting.h"
#include "order/registration/OrderAmendmentPosting.h"
#include "order/registration/OrderRegistrationPosting.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/HostileAmounts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace hostileamountpostingstest {

constexpr auto orderLine = registrationtest::gridDraftLine<OrderDraftLine>;

// Everything the postings below could write.
QString written()
{
    return Db::scalar(
               MainConnStr,
               "SELECT (SELECT group_concat(ID || ':' || ifnull(Total, '') || '/' ||"
               " ifnull(PostFee, '') || '/' || ifnull(TradeValue, '') || '/' || ifnull(RcvValue, "
               "'')"
               " || '/' || ifnull(otherFee, ''), ',') FROM zt_Trade) || '|' || (SELECT"
               " group_concat(ifnull(Price, '') || '/' || ifnull(Total, ''), ',') FROM"
               " zt_TradeGoods) || '|' || (SELECT count(*) FROM zt_TradeLog) || '|' || (SELECT"
               " count(*) FROM zt_NO) || '|' || (SELECT group_concat(customerID || ':' ||"
               " ifnull(amount, '') || '/' || ifnull(amount_include_ship, '') || '/' ||"
               " ifnull(profit, '') || '/' || ifnull(preDeposit, ''), ',') FROM"
               " zt_Customer) || '|' || (SELECT group_concat(GoodsNO || '=' || Stock || '/' ||"
               " ifnull(OrderCount, ''), ',') FROM zt_Goods) || '|' || (SELECT count(*) FROM"
               " zt_StockOut) || '|' || (SELECT count(*) FROM zt_preDeposit)")
        .toString();
}

QSqlRecord newestOrder()
{
    return *Db::selectFirst(MainConnStr, "SELECT * FROM zt_Trade ORDER BY RecID DESC LIMIT 1");
}

class HostileAmountPostingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseSettings = TBaseSettings();
        rows::goods("G0").stock(1000).add();
        rows::customer("buyer").name("张三").add();
    }

    // One line of G0 sold for nothing to "buyer"; the box under test then takes the text.
    static OrderDraft orderDraft()
    {
        OrderDraft d;
        d.time = QStringLiteral("2012-03-18 09:05:00");
        d.nickname = QStringLiteral("buyer");
        d.name = QStringLiteral("张三");
        d.postage = QStringLiteral("0");
        d.receivable = QStringLiteral("0");
        d.lines << orderLine(1, "G0", "1", "0", "1", "0");
        return d;
    }

    static SaleDraft saleDraft()
    {
        SaleDraft d;
        d.due = QStringLiteral("0");
        d.received = QStringLiteral("0");
        d.nickname = QStringLiteral("buyer");
        d.name = QStringLiteral("张三");
        d.chargeType = QStringLiteral("现金收款");
        d.saleDate = QStringLiteral("2012-03-18");
        d.lines << registrationtest::gridDraftLine<SaleDraftLine>(1, "G0", "1", "", "1", "0");
        return d;
    }

    TestProgramFolder folder;
};

// Each box of the three postings, called without a window: every hostile amount is refused before
// anything is written, with a message naming the box and saying what is wrong with the number
// (beyond the range, or more digits than are kept); the largest amounts are stored as typed (the
// line's price of the registration allows nine characters, and refuses them for their length).
TEST_F(HostileAmountPostingsTest, EachAmountIsRefusedBeforeAnyWriteOrStoredAsTyped)
{
    // A posting run on the text in one box: its messages, empty when it posted.
    using Post = std::function<QStringList(const QString &)>;
    const auto registerWith = [](std::function<void(OrderDraft &, const QString &)> put) -> Post {
        return [put](const QString &text) {
            OrderDraft d = orderDraft();
            put(d, text);
            AskScript ask;
            const OrderRegistrationResult result = RegisterOrder(d, ask.ask());
            return result.registered() ? QStringList() : result.messages;
        };
    };
    const auto sellWith = [](std::function<void(SaleDraft &, const QString &)> put) -> Post {
        return [put](const QString &text) {
            SaleDraft d = saleDraft();
            put(d, text);
            AskScript ask({true}); // the amounts differ: go on
            const CashSaleResult result = PostCashSale(d, ask.ask());
            return result.posted() ? QStringList() : result.messages;
        };
    };
    const auto amendWith = [](std::function<void(OrderAmendment &, const QString &)> put) -> Post {
        return [put](const QString &text) {
            OrderAmendment a;
            a.tradeId = QStringLiteral("T9");
            a.customerId = QStringLiteral("buyer");
            a.orderChanged = true;
            a.order.postage = QStringLiteral("0");
            put(a, text);
            const std::optional<AmendmentFault> fault = SaveOrderAmendment(a);
            return fault ? QStringList{fault->message} : QStringList();
        };
    };
    rows::order("T9").customer("buyer").total(0).postage(0).tradeValue(0).add();
    const auto newest = [] { return newestOrder(); };
    const auto amended = [] { return rows::record("zt_Trade", "ID", "T9"); };

    // What a box says of a number no amount holds, and of cents a stored value cannot keep.
    const auto beyond = [](const QString &box) {
        return box + "超出了可记的范围（-922337203685477到922337203685477）！";
    };
    const auto digits = [](const QString &box) { return box + "的位数太多，无法准确记下！"; };
    const struct
    {
        const char *box;
        Post post;
        QString named;                     // how the refusals name the box
        std::function<QSqlRecord()> order; // none: the largest amounts are refused too
        QStringList columns;               // storing the amount typed
        QString largestRefused = {};       // the refusal of the largest amounts, where they are
    } boxes[] = {
        {"订单登记 应收邮资",
         registerWith([](OrderDraft &d, const QString &t) { d.postage = t; }),
         "应收邮资",
         newest,
         {"PostFee", "TradeValue"}},
        {"订单登记 合计应收",
         registerWith([](OrderDraft &d, const QString &t) { d.receivable = t; }),
         "合计应收",
         newest,
         {}},
        {"订单登记 单价",
         registerWith([](OrderDraft &d, const QString &t) { d.lines[0].price = t; }),
         "第【1】行货品的单价",
         nullptr,
         {},
         "第【1】行货品的单价不能超过9个字符！"},
        {"订单登记 金额",
         registerWith([](OrderDraft &d, const QString &t) { d.lines[0].total = t; }),
         "第【1】行货品的金额",
         newest,
         {"Total", "TradeValue"}},
        {"现款销售 合计应收",
         sellWith([](SaleDraft &d, const QString &t) { d.due = t; }),
         "合计应收",
         newest,
         {"Total", "TradeValue"}},
        {"现款销售 实际结算",
         sellWith([](SaleDraft &d, const QString &t) { d.received = t; }),
         "实际结算",
         newest,
         {"RcvValue", "CashMoney", "Profit"}},
        {"现款销售 其它费用",
         sellWith([](SaleDraft &d, const QString &t) { d.otherCost = t; }),
         "其它费用",
         newest,
         {"otherFee"}},
        {"现款销售 单价",
         sellWith([](SaleDraft &d, const QString &t) { d.lines[0].price = t; }),
         "第【1】行货品的单价",
         newest,
         {}},
        {"现款销售 金额",
         sellWith([](SaleDraft &d, const QString &t) { d.lines[0].total = t; }),
         "第【1】行货品的金额",
         newest,
         {}},
        {"修改订单 应收邮资",
         amendWith([](OrderAmendment &a, const QString &t) { a.order.postage = t; }),
         "应收邮资",
         amended,
         {"PostFee"}},
        {"修改订单 货款合计",
         amendWith([](OrderAmendment &a, const QString &t) { a.order.goodsTotal = t; }),
         "货款合计",
         amended,
         {"Total"}},
        {"修改订单 应收合计",
         amendWith([](OrderAmendment &a, const QString &t) { a.order.receivable = t; }),
         "应收合计",
         amended,
         {"TradeValue"}},
    };
    for (const auto &box : boxes) {
        for (const QString &text : hostile::refusedAmounts()) {
            SCOPED_TRACE(std::string(box.box) + " " + text.toStdString());
            const QString before = written();
            EXPECT_EQ(box.post(text), QStringList{beyond(box.named)});
            EXPECT_EQ(written(), before);
        }
        for (const QString &text : hostile::overPreciseAmounts()) {
            SCOPED_TRACE(std::string(box.box) + " " + text.toStdString());
            const QString before = written();
            EXPECT_EQ(box.post(text), QStringList{digits(box.named)});
            EXPECT_EQ(written(), before);
        }
        for (const QString &text : hostile::largestAmounts()) {
            SCOPED_TRACE(std::string(box.box) + " " + text.toStdString());
            if (!box.order) {
                EXPECT_EQ(box.post(text), QStringList{box.largestRefused});
                continue;
            }
            EXPECT_EQ(box.post(text), QStringList());
            const QSqlRecord order = box.order();
            for (const QString &column : box.columns)
                EXPECT_EQ(order.value(column).toDouble(), text.toDouble()) << column.toStdString();
        }
    }
}

// Figures the postings work out from amounts each kept exactly (the goods total, the amount
// due, a bundle part's amount, a sale's profit, a customer's running totals) are stored with
// their cents, or refused before anything is written, naming the box they come from and, for a
// running total, the customer.
TEST_F(HostileAmountPostingsTest, FiguresMadeFromTheLargestAmountsKeepTheirCentsOrAreRefused)
{
    rows::goods("C").cost(218.92).stock(1000).add();
    rows::goods("H").cost(218.75).stock(1000).add();
    rows::goods("A").stock(1000).add();
    rows::bundle("K1").part(rows::part("A", 1000).price(1000000)).add();
    rows::customer("regular").name("李四").set("amount", 78315.25).add();
    rows::customer("gainer").name("王五").set("profit", 0.01).add();
    rows::customer("saver").name("赵六").preDeposit(0.01).add();
    rows::order("T9").customer("buyer").total(0).postage(0).tradeValue(0).add();

    // A sale of one goods at `price` to `nickname`, 实际结算 `received`.
    const auto sale = [](const char *goods, const QString &price, const QString &received,
                         const QString &nickname = "buyer") {
        SaleDraft d = saleDraft();
        d.nickname = nickname;
        d.name = rows::valueOf("zt_Customer", "customerID", nickname, "Name").toString();
        d.lines[0] =
            registrationtest::gridDraftLine<SaleDraftLine>(1, goods, "1", price, "1", price);
        d.due = price;
        d.received = received;
        return d;
    };
    const auto sell = [](const SaleDraft &d) {
        AskScript ask({true, true}); // the amounts differ, the pre-deposit is short: go on
        return PostCashSale(d, ask.ask());
    };
    const auto registerOrder = [](const OrderDraft &d) {
        AskScript ask;
        return RegisterOrder(d, ask.ask()).messages;
    };
    const QString beyondRange = "超出了可记的范围（-922337203685477到922337203685477）";
    const QString largest = "922337203685477";

    const struct
    {
        const char *what;
        std::function<QStringList()> post;
        QString message;
    } refused[] = {
        {"现款销售 利润", [&] { return sell(sale("C", largest, largest)).messages; },
         "由实际结算算出的利润（922337203685258.08）位数太多，无法准确记下！"},
        {"现款销售 一行的利润", [&] { return sell(sale("C", largest, "0")).messages; },
         "由第【1】行货品的金额算出的利润（922337203685258.08）位数太多，无法准确记下！"},
        {"现款销售 客户的累计交易额",
         [&] { return sell(sale("H", largest, largest, "regular")).messages; },
         "客户“regular”的累计交易额将成为922337203763792.25，" + beyondRange +
             "，实际结算不能记入！"},
        {"现款销售 客户的累计毛利",
         [&] { return sell(sale("G0", "922337203685000", "922337203685000", "gainer")).messages; },
         "客户“gainer”的累计毛利将成为922337203685000.01，位数太多，无法准确记下，"
         "实际结算不能记入！"},
        {"现款销售 客户的预存余额",
         [&] {
             SaleDraft d = sale("G0", "922337203685000", "922337203685000", "saver");
             d.chargeType = "客户预存款";
             return sell(d).messages;
         },
         "客户“saver”的预存余额将成为-922337203684999.99，位数太多，无法准确记下，"
         "实际结算不能记入！"},
        {"订单登记 货款合计",
         [&] {
             OrderDraft d = orderDraft();
             d.lines = {orderLine(1, "G0", "1", "0", "1", "922337203685000"),
                        orderLine(2, "A", "1", "0", "1", "0.01")};
             return registerOrder(d);
         },
         "货款合计的位数太多，无法准确记下！"},
        {"订单登记 合计应收",
         [&] {
             OrderDraft d = orderDraft();
             d.lines[0].total = "100000000000000";
             d.postage = "0.01";
             return registerOrder(d);
         },
         "合计应收的位数太多，无法准确记下！"},
        {"订单登记 合计应收超出范围",
         [&] {
             OrderDraft d = orderDraft();
             d.lines[0].total = largest;
             d.postage = "1";
             return registerOrder(d);
         },
         "合计应收超出了可记的范围（-922337203685477到922337203685477）！"},
        {"订单登记 组合装配件的金额",
         [&] {
             OrderDraft d = orderDraft();
             d.lines[0] = orderLine(1, "K1", "999999999", "0", "1", "0");
             d.lines[0].bundle = true;
             return registerOrder(d);
         },
         "由第【1】行货品的数量算出的配件“A”的金额（999999999000000000）" + beyondRange + "！"},
        {"修改订单 组合装配件的金额",
         [&] {
             OrderAmendment a;
             a.tradeId = "T9";
             a.customerId = "buyer";
             a.linesChanged = true;
             a.lines = {orderLine(1, "K1", "999999999", "0", "1", "0")};
             a.lines[0].bundle = true;
             const std::optional<AmendmentFault> fault = SaveOrderAmendment(a);
             return fault ? QStringList{fault->message} : QStringList();
         },
         "由第【1】行货品的数量算出的配件“A”的金额（999999999000000000）" + beyondRange + "！"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        const QString before = written();
        EXPECT_EQ(c.post(), QStringList{c.message});
        EXPECT_EQ(written(), before);
    }
    // The sale's focus goes to 实际结算, which the refusal names.
    EXPECT_EQ(sell(sale("C", largest, largest)).focus, SaleField::Received);
    EXPECT_EQ(sell(sale("H", largest, largest, "regular")).focus, SaleField::Received);

    // At a cost whose cents a double holds there, the same sale is stored with them.
    const CashSaleResult kept = sell(sale("H", largest, largest));
    ASSERT_TRUE(kept.posted());
    const auto cents = [](const QVariant &stored) {
        return QString::number(stored.toDouble(), 'f', 2);
    };
    const QSqlRecord order = newestOrder();
    EXPECT_EQ(cents(order.value("Profit")), "922337203685258.25");
    EXPECT_EQ(cents(order.value("goodsCost")), "218.75");
    EXPECT_EQ(cents(rows::valueOf("zt_TradeGoods", "TradeID", kept.sale->tradeId, "Profit")),
              "922337203685258.25");
    EXPECT_EQ(cents(rows::valueOf("zt_Customer", "customerID", "buyer", "profit")),
              "922337203685258.25");
}

// A posting handed amounts no check has seen (a caller without a window) refuses them at its
// write and leaves nothing behind: no order, no line, no number, no customer total.
TEST_F(HostileAmountPostingsTest, AWriteHandedAnAmountBeyondTheRangeLeavesNothing)
{
    CheckedOrderDraft order;
    order.draft = orderDraft();
    order.time = QDateTime(QDate(2012, 3, 18), QTime(9, 5));
    order.customerStored = true;
    order.postage = 1e308;
    CheckedSaleDraft sale;
    sale.draft = saleDraft();
    sale.amounts.due = 0;
    sale.amounts.received = -1e20;
    const QString before = written();
    EXPECT_THROW(WriteOrderDraft(order), std::domain_error);
    EXPECT_EQ(written(), before);
    EXPECT_THROW(WriteCashSale(sale), std::domain_error);
    EXPECT_EQ(written(), before);
}

} // namespace hostileamountpostingstest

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
               " ifnull(amount, '') || '/' || ifnull(amount_include_ship, ''), ',') FROM"
               " zt_Customer) || '|' || (SELECT group_concat(GoodsNO || '=' || Stock || '/' ||"
               " ifnull(OrderCount, ''), ',') FROM zt_Goods)")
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
        return box + "必须是-922337203685477到922337203685477之间的数字！";
    };
    const auto digits = [](const QString &box) { return box + "的位数太多，无法准确记下！"; };
    const struct
    {
        const char *box;
        Post post;
        QString named; // how the refusals name the box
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

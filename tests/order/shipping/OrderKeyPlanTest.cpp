#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "order/review/Settlement.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/ShippingRevoke.h"
#include "order/shipping/WaybillNumbers.h"
#include "platform/db/Database.h"
#include "platform/db/Statements.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Every statement the main connection runs while it is alive (statements of triggers left out).
class StatementLog
{
public:
    StatementLog()
        : m_handle(Db::detail::connection(MainConnStr).handle)
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementLog::traced, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }

    const QStringList &statements() const { return m_statements; }

private:
    static int traced(unsigned, void *self, void *stmt, void *text)
    {
        if (QByteArray(static_cast<const char *>(text)).startsWith("--"))
            return 0; // a trigger's statement
        auto *log = static_cast<StatementLog *>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
        if (!log->m_seen.contains(sql)) {
            log->m_seen.insert(sql);
            log->m_statements.append(sql);
        }
        return 0;
    }

    sqlite3 *m_handle;
    QSet<QString> m_seen;
    QStringList m_statements;
};

// The statements that find orders by their key, whatever else they test.
bool findsOrderByKey(const QString &sql)
{
    static const QRegularExpression orders(QStringLiteral("\\bzt_Trade\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byKey(
        QStringLiteral("\\bwhere\\s+(\\w+\\.)?ID\\s*=\\s*(\\?|:\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return orders.match(sql).hasMatch() && byKey.match(sql).hasMatch();
}

// The plan SQLite makes of `sql`, its values left unbound (the plan does not weigh them).
QString planOf(const QString &sql)
{
    sqlite3 *db = Db::detail::connection(MainConnStr).handle;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    if (sqlite3_prepare_v2(db, explain.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("cannot explain: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QStringList steps;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return steps.join(u'\n');
}

} // namespace

// A stage holds most of a shop's orders; an order read by its key with its stage must be
// found through the key's index, never by walking the stage.
TEST(OrderKeyPlanTest, OrderRoadLooksUpOrdersThroughTheirKey)
{
    TestProgramFolder folder;
    rows::goods("A").stock(10).orderCount(4).averageCost(4).add();
    rows::customer("buyer").name("张三").add();
    rows::courier("顺丰");
    shipping_test::paidOrder("T1").line(rows::line("A", 2).total(28)).add();
    shipping_test::paidOrder("T2").line(rows::line("A", 2).total(28)).add();
    rows::order("T3").customer("buyer").stage("确认订单").line(rows::line("A", 1)).add();

    QStringList statements;
    {
        const StatementLog log;
        ASSERT_TRUE(ReadShipDialogOrder("T1"));
        EXPECT_EQ(ReadShipState("T1"), ShipState::Ready);
        ASSERT_TRUE(ReadShipGridOrder("T1"));
        ASSERT_TRUE(ReadWaybillNumberOrder("T1"));
        SaveWaybillNumbers({{"T1", "SF001"}});
        ShipmentEntry entry;
        entry.shipDate = "2012-03-19";
        entry.sndStyle = "顺丰";
        entry.waybillNo = "SF001";
        EXPECT_EQ(WriteOrderShipment("T1", entry).result, ShipResult::Shipped);
        EXPECT_EQ(FinishTrade("T1").result, FinishResult::Finished);
        EXPECT_TRUE(ReturnOrderToReview("T2").isEmpty());
        CheckSameNameOrders("T3", "确认订单", [](const StopOrGoQuestion &) { return true; });
        EXPECT_TRUE(ChangeOrderStage("T3", "确认订单", "收款发货"));
        statements = log.statements();
    }

    int checked = 0;
    for (const QString &sql : statements) {
        if (!findsOrderByKey(sql))
            continue;
        ++checked;
        const QString plan = planOf(sql);
        EXPECT_FALSE(plan.contains(QStringLiteral("zt_Trade_TradeStatus"))) << qPrintable(sql)
                                                                           << "\n"
                                                                           << qPrintable(plan);
        // An update that needs nothing but the row's key reads the key index alone (covering).
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX zt_Trade_ID (ID=?)"))
                    || plan.contains(QStringLiteral("USING COVERING INDEX zt_Trade_ID (ID=?)")))
            << qPrintable(sql) << "\n"
            << qPrintable(plan);
    }
    EXPECT_GE(checked, 8);
}

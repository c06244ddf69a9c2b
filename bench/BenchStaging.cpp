#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "intake/api/TaobaoTradeLists.h"
#include "platform/datetime/Clock.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstaging_detail {

constexpr int Buyers = 2000;

QString buyerOf(int i)
{
    return QStringLiteral("buyer%1").arg(i % Buyers);
}

} // namespace benchstaging_detail

QList<BenchRow> BenchStaging(const BenchOptions &options)
{
    using benchstaging_detail::buyerOf;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString shop = QStringLiteral("淘宝小店");
    const QString created = Clock::dateTimeText(Clock::now().addDays(-1));
    const std::string waiting = "等待买家付款";

    // The same placeholder by hand: a look-up of the number and the row's own columns, in one
    // immediate transaction.
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement staged(db, "SELECT 1 FROM qv_TradeLog WHERE TradeNO = ? LIMIT 1");
    Bare::Statement insert(
        db, "INSERT INTO qv_TradeLog (TradeNO, TradeStatus, ShopName, ChargeType, CustomerID, "
            "CustomerName, GetStatus, PostStatus, GetStyle, dTimeStamp, TradeGetTime, TradeTime) "
            "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 1, 1, ?, ?)");
    const auto bareStage = [&](const QString &tid, const QString &buyer) {
        begin.run();
        staged.bind(1, tid);
        if (staged.step())
            staged.reset();
        else
            insert.run(tid, waiting, shop, "款到发货", buyer, "收货人",
                       Clock::dateTimeText(Clock::now()), created);
        commit.run();
    };

    BenchRow stage;
    stage.path = QStringLiteral("unpaid placeholder StageUnpaidPlaceholder, each");
    stage.ratioMark = 2.0;
    for (int i = 0; i < options.operations; ++i) {
        const UnpaidTrade trade{QStringLiteral("F%1").arg(i), created, QStringLiteral("收货人"),
                                buyerOf(i)};
        stage.function.add(Timing::measure(
            [&] { StageUnpaidPlaceholder(trade, shop, QStringLiteral("款到发货")); }));
        const QString tid = QStringLiteral("B%1").arg(i);
        const QString buyer = buyerOf(i);
        stage.bare.add(Timing::measure([&] { bareStage(tid, buyer); }));
    }
    stage.note = QStringLiteral("%1 placeholders each side, %2 buyers")
                     .arg(options.operations)
                     .arg(benchstaging_detail::Buyers);

    // The same withdrawal by hand: the placeholder's buyer, the rows of the number, and the
    // buyer's paid rows once no unpaid row of theirs is left.
    Bare::Statement buyerOfNumber(db, "SELECT CustomerID FROM qv_TradeLog WHERE GetStyle = 1 AND "
                                      "TradeNO = ? AND TradeStatus = ? ORDER BY RecID LIMIT 1");
    Bare::Statement remove(db, "DELETE FROM qv_TradeLog WHERE TradeNO = ?");
    Bare::Statement waitingLeft(db, "SELECT 1 FROM qv_TradeLog WHERE GetStyle = 1 AND "
                                    "TradeStatus = ? AND CustomerID = ? LIMIT 1");
    Bare::Statement release(db, "UPDATE qv_TradeLog SET sFlag = 1 WHERE GetStyle = 1 AND "
                                "CustomerID = ? AND PostStatus = 0 AND TradeStatus = ?");
    const auto bareWithdraw = [&](const QString &tid) {
        begin.run();
        buyerOfNumber.bindAll(tid, waiting);
        if (!buyerOfNumber.step()) {
            commit.run();
            return;
        }
        const QString buyer = buyerOfNumber.qtext(0);
        buyerOfNumber.reset();
        remove.run(tid);
        waitingLeft.bindAll(waiting, buyer);
        if (waitingLeft.step())
            waitingLeft.reset();
        else
            release.run(buyer, "买家已付款");
        commit.run();
    };

    BenchRow withdraw;
    withdraw.path = QStringLiteral("closed trade WithdrawClosedTrade, each");
    withdraw.ratioMark = 2.0;
    for (int i = 0; i < options.operations; ++i) {
        const QString function = QStringLiteral("F%1").arg(i);
        withdraw.function.add(Timing::measure([&] { WithdrawClosedTrade(function); }));
        const QString bare = QStringLiteral("B%1").arg(i);
        withdraw.bare.add(Timing::measure([&] { bareWithdraw(bare); }));
    }
    Bare::Statement left(db, "SELECT count(*) FROM qv_TradeLog WHERE TradeNO LIKE 'F%' OR "
                             "TradeNO LIKE 'B%'");
    left.step();
    const std::int64_t remaining = left.integer(0);
    left.reset();
    if (remaining != 0)
        throw std::runtime_error("placeholders of closed trades were left");
    withdraw.note =
        QStringLiteral("%1 closed trades each side, taking turns").arg(options.operations);
    return {stage, withdraw};
}

/*
 * Times three writes on staged trades, each through its library function and through hand-written
 * SQL: staging an unpaid placeholder, withdrawing a closed trade, and completing a placeholder
 * with a paid trade. The order of the parts matters, because the withdrawals consume the F and B
 * placeholders that the first part leaves in qv_TradeLog. The paid part makes its own, numbered PF
 * and PB, before its timing starts. The hand-written sides share the connection and one pair of
 * begin and commit statements, and in each loop the two sides alternate.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "intake/api/TaobaoTradeDetail.h"
#include "intake/api/TaobaoTradeLists.h"
#include "platform/datetime/Clock.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstaging_detail {

constexpr int Buyers = 2000;

QString buyerOf(int i)
{
    // Nicknames repeat after 2,000, so buyerOf(2001) is buyer1 again and longer runs give a buyer
    // several trades.
    return QStringLiteral("buyer%1").arg(i % Buyers);
}

constexpr int PaidLines = 3;

// A paid trade of three goods lines, as the detail download hands it to its write.
PaidTradeRows paidTrade(const QString &tid, const QString &now)
{
    // The amounts agree with PaidLines: three lines of 30 make the GoodsFee of 90, and the PostFee
    // of 10 brings TotalPrice to 100. A different line count needs new fees as well.
    PaidTradeRows rows;
    StagedOrder &header = rows.header;
    // The K prefix turns trade PF0 into order KPF0, the value that ties the lines to their header.
    header.OrderID = QStringLiteral("K") + tid;
    header.TradeNO = tid;
    header.TradeStatus = QStringLiteral("买家已付款");
    header.ChargeType = QStringLiteral("款到发货");
    header.TradeGetTime = now;
    header.TradeTime = now;
    header.PayID = QStringLiteral("2012031800001");
    header.dTimeStamp = 0;
    header.SndStyle = QStringLiteral("快递");
    header.GetStatus = 4;
    header.Province = QStringLiteral("浙江省");
    header.City = QStringLiteral("杭州市");
    header.Town = QStringLiteral("西湖区");
    header.Adr = QStringLiteral("浙江省 杭州市 西湖区 文三路1号");
    header.Zip = QStringLiteral("310000");
    header.Phone = QStringLiteral("13800000000");
    header.Email = QStringLiteral("buyer@example.com");
    header.Remark = QStringLiteral("请快发");
    header.PostFee = 10;
    header.GoodsFee = 90;
    header.TotalPrice = 100;
    header.TradeFlag = QString();
    header.sFlag = 1;
    header.DownloadTime = now;
    header.GetStyle = 1;
    for (int n = 1; n <= PaidLines; ++n) {
        StagedLine line;
        line.OrderID = header.OrderID;
        line.RecNO = n;
        line.GoodsNO = QStringLiteral("G%1").arg(n);
        line.GoodsName = QStringLiteral("货品%1").arg(n);
        line.TradeName = QStringLiteral("货品%1").arg(n);
        line.Spec = QStringLiteral("红色M");
        line.Unit = QStringLiteral("件");
        line.Price = 30;
        line.GoodsCount = 1;
        line.Dis = 1;
        line.TotalPrice = 30;
        rows.lines << line;
    }
    return rows;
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
    // These two serve all the hand-written writes. Each path that returns has to end in commit,
    // since SQLite rejects a BEGIN inside an open transaction.
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement staged(db, "SELECT 1 FROM qv_TradeLog WHERE TradeNO = ? LIMIT 1");
    Bare::Statement insert(
        db, "INSERT INTO qv_TradeLog (TradeNO, TradeStatus, ShopName, ChargeType, CustomerID, "
            "CustomerName, GetStatus, PostStatus, GetStyle, dTimeStamp, TradeGetTime, TradeTime) "
            "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 1, 1, ?, ?)");
    // Stages a number only once: when the look-up finds it, nothing is inserted and the
    // transaction commits empty. The look-up is reset in that case because it stopped on a row and
    // would otherwise stay open.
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
        // The trade is built outside the measured call, as are the number and buyer of the
        // hand-written side, so their formatting is not timed.
        const UnpaidTrade trade{QStringLiteral("F%1").arg(i), created, QStringLiteral("收货人"),
                                buyerOf(i)};
        stage.function.add(Timing::measure([&] {
            StageUnpaidPlaceholder(trade, shop, QStringLiteral("款到发货"), GetStyleCode::Taobao);
        }));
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
    // Withdraws one number: the buyer is read first, because the delete removes the row that names
    // them. An unknown number changes nothing.
    const auto bareWithdraw = [&](const QString &tid) {
        begin.run();
        buyerOfNumber.bindAll(tid, waiting);
        if (!buyerOfNumber.step()) {
            // The transaction is already open here, so even this early way out has to close it.
            commit.run();
            return;
        }
        // The name is copied out before the reset, which ends access to the row.
        const QString buyer = buyerOfNumber.qtext(0);
        buyerOfNumber.reset();
        // The delete must come before the search for waiting rows, or the withdrawn placeholder
        // would itself count as unpaid and block the release.
        remove.run(tid);
        // B0 and B2000 both belong to buyer0, so in a run long enough to have both, deleting B0
        // still leaves B2000 waiting. The paid, unposted rows get sFlag 1 only once the buyer's
        // last waiting row is gone.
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
        withdraw.function.add(
            Timing::measure([&] { WithdrawClosedTrade(function, GetStyleCode::Taobao); }));
        const QString bare = QStringLiteral("B%1").arg(i);
        withdraw.bare.add(Timing::measure([&] { bareWithdraw(bare); }));
    }
    // Counts the leftovers of both sides at once. The patterns match any number starting with F or
    // B, so the table must hold no such trades from elsewhere; the PF and PB numbers start with P
    // and do not match.
    Bare::Statement left(db, "SELECT count(*) FROM qv_TradeLog WHERE TradeNO LIKE 'F%' OR "
                             "TradeNO LIKE 'B%'");
    left.step();
    const std::int64_t remaining = left.integer(0);
    left.reset();
    if (remaining != 0)
        throw std::runtime_error("placeholders of closed trades were left");
    withdraw.note =
        QStringLiteral("%1 closed trades each side, taking turns").arg(options.operations);

    // Paid trades completing their placeholders (made first, untimed): the function against the
    // look-up of the number, the lines' inserts and the header's update written by hand, in one
    // immediate transaction.
    const QString now = Clock::dateTimeText(Clock::now());
    for (int i = 0; i < options.operations; ++i) {
        // Both sides' placeholders come from the same function, so the hand-written update starts
        // from the same kind of row as WritePaidTrade.
        for (const QString &tid : {QStringLiteral("PF%1").arg(i), QStringLiteral("PB%1").arg(i)})
            StageUnpaidPlaceholder({tid, created, QStringLiteral("收货人"), buyerOf(i)}, shop,
                                   QStringLiteral("款到发货"), GetStyleCode::Taobao);
    }
    // LIMIT 2 is enough to tell one match from several without reading them all.
    Bare::Statement placeholder(db, "SELECT RecID FROM qv_TradeLog WHERE TradeNO = ? LIMIT 2");
    Bare::Statement line(db, "INSERT INTO qv_OrderDetail (OrderID, RecNO, GoodsNO, GoodsName, "
                             "TradeName, Spec, Unit, Price, GoodsCount, Dis, TotalPrice, "
                             "OtherGoods) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The constants for dTimeStamp, GetStatus, sFlag and GetStyle repeat what paidTrade puts in
    // its header and must change with it. Buyer, receiver, shop and PostStatus are not set, so
    // they keep the placeholder's values.
    Bare::Statement complete(
        db, "UPDATE qv_TradeLog SET OrderID = ?, TradeStatus = ?, ChargeType = ?, "
            "TradeGetTime = ?, TradeTime = ?, PayID = ?, dTimeStamp = 0, SndStyle = ?, "
            "GetStatus = 4, Province = ?, City = ?, Town = ?, Adr = ?, Zip = ?, Phone = ?, "
            "Email = ?, Remark = ?, PostFee = ?, GoodsFee = ?, TotalPrice = ?, TradeFlag = ?, "
            "sFlag = 1, DownloadTime = ?, GetStyle = 1 WHERE RecID = ?");
    const auto bareComplete = [&](const PaidTradeRows &rows) {
        begin.run();
        placeholder.bind(1, rows.header.TradeNO);
        std::int64_t recId = 0;
        int found = 0;
        while (placeholder.step()) {
            recId = placeholder.integer(0);
            ++found;
        }
        // Exactly one row must match: with none there is nothing to complete, and with two the
        // RecID kept would be an arbitrary choice.
        if (found != 1)
            throw std::runtime_error("a paid trade's placeholder is missing");
        // Lines and header are written in one transaction, so no reader sees a completed order
        // without its lines.
        for (const StagedLine &l : rows.lines)
            line.run(l.OrderID, l.RecNO, l.GoodsNO, l.GoodsName, l.TradeName, l.Spec, l.Unit,
                     l.Price, l.GoodsCount, l.Dis, l.TotalPrice, l.OtherGoods);
        const StagedOrder &h = rows.header;
        complete.run(h.OrderID, h.TradeStatus, h.ChargeType, h.TradeGetTime, h.TradeTime, h.PayID,
                     h.SndStyle, h.Province, h.City, h.Town, h.Adr, h.Zip, h.Phone, h.Email,
                     h.Remark, h.PostFee, h.GoodsFee, h.TotalPrice, h.TradeFlag, h.DownloadTime,
                     recId);
        commit.run();
    };

    BenchRow paid;
    paid.path = QStringLiteral("paid trade WritePaidTrade (placeholder completed), each");
    paid.ratioMark = 2.0;
    for (int i = 0; i < options.operations; ++i) {
        const PaidTradeRows function =
            benchstaging_detail::paidTrade(QStringLiteral("PF%1").arg(i), now);
        const PaidTradeRows bare =
            benchstaging_detail::paidTrade(QStringLiteral("PB%1").arg(i), now);
        // Starting from a value other than Staged means the check below passes only if the write
        // itself reported success. The check stays outside the measured call.
        PaidTradeWrite written = PaidTradeWrite::PlaceholderGone;
        paid.function.add(Timing::measure([&] { written = WritePaidTrade(function, true); }));
        if (written != PaidTradeWrite::Staged)
            throw std::runtime_error("a paid trade was not staged");
        paid.bare.add(Timing::measure([&] { bareComplete(bare); }));
    }
    paid.note = QStringLiteral("%1 trades of %2 lines each side, taking turns")
                    .arg(options.operations)
                    .arg(benchstaging_detail::PaidLines);
    return {stage, withdraw, paid};
}

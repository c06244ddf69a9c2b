#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "order/review/Settlement.h"
#include "order/shipping/ShipOrders.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"
#include "stock/StockInPosting.h"
#include "support/DiskFaults.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace failedwritestest {

// A posting as the seller starts it, and what it writes, read back as one text.
struct Posting
{
    const char *what;
    std::function<void()> setUp;
    std::function<void()> post; // throws what the window shows
    std::function<QString()> footprint;
};

QString counts(const QStringList &tables)
{
    QStringList parts;
    for (const QString &table : tables)
        parts << QStringLiteral("%1=%2").arg(table).arg(rows::countRows(table));
    return parts.join(u' ');
}

QString stockOf(const QString &goodsNO)
{
    return QStringLiteral(" stock=%1 reserved=%2")
        .arg(rows::goodsValue(goodsNO, "Stock").toDouble())
        .arg(rows::goodsValue(goodsNO, "OrderCount").toDouble());
}

const Posting Postings[] = {
    {"a stock-in bill", [] { rows::goods("A").stock(10).averageCost(4).add(); },
     [] {
         StockInBill bill;
         bill.date = QStringLiteral("2012-03-19");
         bill.reason = QStringLiteral("进货");
         bill.provider = QStringLiteral("甲厂");
         bill.lines = {{1, "A", "A名", {}, {}, "件", "3", "5", "15"},
                       {2, "N1", "新货", {}, {}, "件", "2", "7", "14"}};
         StockBillCheck check;
         PostStockInBill(bill, &check);
         ASSERT_TRUE(check.passed());
     },
     [] {
         return counts({"zt_StockIN", "zt_StockIN_Detail", "zt_Goods", "zt_StockChgLog"}) +
                stockOf("A");
     }},
    {"a shipment",
     [] {
         rows::goods("A").stock(10).orderCount(2).averageCost(4).add();
         rows::customer("buyer").add();
         rows::package("纸箱", 1.5);
         rows::courier("顺丰");
         rows::order("T1")
             .customer("buyer")
             .stage("收款发货")
             .chargeType("银行收款")
             .paid()
             .received(30)
             .tradeValue(30)
             .total(28)
             .line(rows::line("A", 2).total(28))
             .add();
     },
     [] {
         ShipmentEntry entry;
         entry.shipDate = QStringLiteral("2012-03-19");
         entry.sndStyle = QStringLiteral("顺丰");
         entry.waybillNo = QStringLiteral("SF001");
         entry.packageName = QStringLiteral("纸箱");
         entry.postage = 12.5;
         ASSERT_EQ(WriteOrderShipment(QStringLiteral("T1"), entry).result, ShipResult::Shipped);
     },
     [] {
         const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
         return counts({"zt_StockOut", "zt_StockOut_Detail", "zt_TradeLog", "zt_StockChgLog"}) +
                stockOf("A") +
                QStringLiteral(" shipped=%1 waybill=%2 profit=%3")
                    .arg(order.value("bSnd").toInt())
                    .arg(order.value("PostID").toString())
                    .arg(order.value("Profit").toDouble());
     }},
};

// What the posting writes when nothing fails.
QString footprintWhenWritten(const Posting &posting)
{
    TestProgramFolder folder;
    posting.setUp();
    posting.post();
    return posting.footprint();
}

// A posting whose commit cannot be synced (a full disk, a failing one, from the first sync of the
// file on or later) is, once the program has closed the file and opened it again, there exactly
// when the seller was told it was written, whole; told failed, the seller is told why once, and
// nothing of it is there, so that entering it again counts it once.
TEST(FailedWritesTest, APostingIsInTheFileExactlyWhenTheSellerWasToldSo)
{
    for (const Posting &posting : Postings) {
        const QString written = footprintWhenWritten(posting);
        for (const int error : {ENOSPC, EIO}) {
            for (int nth = 1; nth <= 3; ++nth) {
                SCOPED_TRACE(QStringLiteral("%1, errno %2, syncs failing from the %3th")
                                 .arg(posting.what)
                                 .arg(error)
                                 .arg(nth)
                                 .toStdString());
                DiskFaults faults;
                TestProgramFolder folder;
                posting.setUp();
                const QString before = posting.footprint();

                faults.failSyncsFrom(nth, error);
                QString told;
                try {
                    posting.post();
                } catch (const std::exception &e) {
                    told = FailureText(e);
                }
                if (!told.isEmpty()) {
                    const QString why =
                        error == ENOSPC
                            ? QStringLiteral(
                                  "磁盘空间不足：数据文件所在的磁盘只剩 [0-9.]+ [KMG]B 可用。")
                            : QStringLiteral("读写数据文件“%1”时磁盘出错。")
                                  .arg(QRegularExpression::escape(MainDbPath));
                    EXPECT_TRUE(QRegularExpression("^" + why + "$").match(told).hasMatch())
                        << told.toStdString();
                }
                Db::closeAllConnections();
                faults.failSyncsFrom(0, 0);

                Db::openConnection(MainConnStr, MainDbPath);
                EXPECT_EQ(posting.footprint().toStdString(),
                          (told.isEmpty() ? written : before).toStdString());
                EXPECT_EQ(Db::scalar(MainConnStr, "PRAGMA integrity_check").toString(), "ok");
            }
        }
    }
}

// A write refused on a full disk names the room the disk has left and no room it would need,
// which the program cannot know for a statement: not the room a session needs at the start.
TEST(FailedWritesTest, AWriteRefusedOnAFullDiskNamesTheRoomLeft)
{
    DiskFaults faults;
    TestProgramFolder folder;
    rows::order("T1").shop("甲店").stage("确认订单").total(80).tradeValue(80).add();
    faults.leaveRoom(2 * 1024);

    QString told;
    try {
        SettleOrderBatch(QStringLiteral("T1"), QStringLiteral("确认订单"));
    } catch (const std::exception &e) {
        told = FailureText(e);
    }
    EXPECT_EQ(told.toStdString(), QStringLiteral("磁盘空间不足：数据文件所在的磁盘只剩 %1 可用。")
                                      .arg(Db::sizeText(faults.roomLeft()))
                                      .toStdString());
    EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), "确认订单");
}

} // namespace failedwritestest

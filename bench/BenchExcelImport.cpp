/*
 * Times two things done with orders staged from Excel sheets, listing them and submitting them,
 * each against SQLite statements written by hand. BenchExcelImport opens a Local.db in a scratch
 * folder, fills it through stageOrders and times the list first, because submitting deletes the
 * staged rows. It then walks the staged keys in pairs: the first of each pair goes to
 * SubmitExcelStagedOrder, the second to BareImporter::submit. Both sides write to the same main
 * database and empty the same staging tables. A failed step or a differing list size throws, so no
 * figures are returned for that run.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "intake/capture/InputtradeStaging.h"
#include "intake/capture/InputtradeSubmission.h"
#include "platform/datetime/Clock.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace benchexcelimport_detail {

// A Local.db of its own beside the copy: the staging tables start empty.
void openScratchLocal(const QTemporaryDir &dir)
{
    const QString schema = QDir(dir.path()).filePath(QStringLiteral("Local.sql"));
    QFile file(schema);
    if (!file.open(QIODevice::WriteOnly) || file.write(DataFiles::shippedSchema("Local")) < 0)
        throw std::runtime_error("cannot write the Local schema");
    // Closed before createFromSql opens the script by its path, so that no bytes are still waiting
    // in QFile's buffer.
    file.close();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Local.db"));
    QString error;
    if (!DataFiles::createFromSql(path, {schema}, &error))
        throw std::runtime_error(error.toStdString());
    // From here LocalConnStr names the scratch file, for the program's own functions as well as
    // for Bare::handleOf. The folder belongs to the caller and must stay in place while the
    // connection is used.
    Db::openConnection(LocalConnStr, path);
}

// Staged orders as a sheet leaves them: buyers of 2,000 nicknames (new at first, then known),
// two lines each, the first a goods number of the shop, the second a bundle on every fourth
// order and a goods number otherwise.
QStringList stageOrders(sqlite3 *main, sqlite3 *local, int count)
{
    QStringList goods, bundles;
    // Takes the goods whose RecID divides by 7, a spread over the catalogue instead of its first
    // rows.
    Bare::Statement goodsRows(main, "SELECT GoodsNO FROM zt_Goods WHERE RecID % 7 = 0");
    while (goodsRows.step())
        goods << goodsRows.qtext(0);
    // Only numbers with a single zt_GoodsFit row are picked, because BareImporter::submit treats a
    // number as a bundle only when it finds exactly one such row.
    Bare::Statement bundleRows(main, "SELECT GoodsNO FROM zt_GoodsFit GROUP BY GoodsNO "
                                     "HAVING count(*) = 1");
    while (bundleRows.step())
        bundles << bundleRows.qtext(0);
    // Both lists are indexed by a remainder of their size below, so an empty one would mean a
    // division by zero.
    if (goods.isEmpty() || bundles.isEmpty())
        throw std::runtime_error("the shop has no goods or bundles");
    Bare::Statement header(local, "INSERT INTO InputTrade_Excel (TradeID, CustomerID, "
                                  "CustomerName, phone, Email, province, City, Area, Adr, Zip, "
                                  "Remark, ShopName, bInput) VALUES (?, ?, '王小明', ?, '', "
                                  "'浙江省', '杭州市', '西湖区', ?, '310000', '', '表格店', 0)");
    Bare::Statement line(local, "INSERT INTO InputTradeDetail_Excel (TradeID, GoodsNO, GoodsName, "
                                "Spec, Unit, Price, \"Count\", Dis, Total, Remark) "
                                "VALUES (?, ?, ?, '', '', ?, ?, 1, ?, '')");
    QStringList keys;
    // One transaction around all the inserts, so that SQLite does not commit, and sync to disk,
    // once per row.
    Bare::exec(local, "BEGIN IMMEDIATE");
    for (int i = 0; i < count; ++i) {
        // Order 5 gets the key XL1000005. Keys are unique within a run, and submit later finds an
        // order by the key at the end of its ID.
        const QString key = QStringLiteral("XL%1").arg(1000000 + i);
        // The buyer repeats after 2,000 orders while the phone does not: orders 0 and 2000 share a
        // buyer but carry 13920000000 and 13920002000.
        header.run(key, QStringLiteral("表格买家%1").arg(i % 2000),
                   QStringLiteral("139%1").arg(20000000 + i),
                   QStringLiteral("文三路%1号").arg(i % 500));
        const QString first = goods.at(i % goods.size());
        // Price 25, count 2 and the fixed discount of 1 give the total of 50.
        line.run(key, first, QStringLiteral("货品"), 25.0, 2.0, 50.0);
        const QString second = i % 4 == 0 ? bundles.at(i % bundles.size())
                                          : goods.at((i * 3 + 1) % goods.size());
        line.run(key, second, QStringLiteral("另一件"), 40.0, 1.0, 40.0);
        keys << key;
    }
    Bare::exec(local, "COMMIT");
    return keys;
}

// What the submission writes, with the statements a careful hand would prepare once: the
// staged order read, then in one immediate transaction the guard against a second order, the
// buyer (added when new), the number, each line with its goods look-ups, row and reservation
// (a bundle as its components), the order row, its log line and the notice policy look-ups;
// the staged rows deleted after.
class BareImporter
{
public:
    // Prepares every statement once, so that preparing them is not part of a timed submit. The day
    // is fixed here too: m_numbers gets it once and is used for each later order.
    BareImporter(sqlite3 *main, sqlite3 *local, const std::string &day, const std::string &yymmdd)
        : m_main(main)
        , m_local(local)
        , m_numbers(main, "JY", day, yymmdd)
        , m_header(local, "SELECT CustomerID, CustomerName, phone, Email, province, City, Area, "
                          "Adr, Zip, Remark, ShopName FROM InputTrade_Excel WHERE TradeID = ? "
                          "ORDER BY RecID LIMIT 1")
        , m_lines(local, "SELECT GoodsNO, GoodsName, Spec, Unit, Remark, Price, \"Count\", Dis "
                         "FROM InputTradeDetail_Excel WHERE TradeID = ? ORDER BY rowid")
        , m_made(main, "SELECT ID FROM zt_Trade WHERE CustomerID = ? AND "
                       "substr(ID, -length(?2)) = ?2 COLLATE BINARY LIMIT 1")
        , m_customer(main, "SELECT blacklist FROM zt_Customer WHERE customerID = ? "
                           "ORDER BY RecID LIMIT 1")
        , m_addCustomer(main, "INSERT INTO zt_Customer (customerID, Name, City, eMail, Tel, Adr, "
                              "Zip, RegTime, province, Area, Operator) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '蜘蛛')")
        , m_goods(main, "SELECT count(*), sum(weight) FROM zt_Goods WHERE GoodsNO = ?")
        , m_bundles(main, "SELECT count(*), min(ID), min(RecID) FROM zt_GoodsFit WHERE GoodsNO = ?")
        , m_parts(main, "SELECT d.GoodsNO, d.Name, d.Spec, d.Unit, d.Price, d.\"Count\", "
                        "(SELECT weight FROM zt_Goods g WHERE g.GoodsNO = d.GoodsNO) "
                        "FROM zt_GoodsFit_Detail d WHERE d.ID = ? ORDER BY d.RecID")
        , m_reserveBundle(main, "UPDATE zt_GoodsFit SET OrderCount = "
                                "max(0, round(OrderCount + ?, 4)) WHERE RecID = ?")
        , m_reserve(main, "UPDATE zt_Goods SET OrderCount = max(0, round(OrderCount + ?, 4)) "
                          "WHERE RecID = (SELECT RecID FROM zt_Goods WHERE GoodsNO = ?2 "
                          "ORDER BY RecID LIMIT 1) RETURNING OrderCount, Stock_Place")
        , m_line(main, "INSERT INTO zt_TradeGoods (TradeID, RecNO, GoodsNO, GoodsName, "
                       "Stock_Place, Spec, Unit, Price, \"Count\", Dis, Total, OrderCount, "
                       "bFitGoods, bGift, TradeNO, Remark, bOver, Profit, Count_sellback) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?, 0, 0, 0)")
        , m_order(main, "INSERT INTO zt_Trade (ID, TradeNO, CustomerID, CustomerName, SndTo, Adr, "
                        "Zip, phone, City, province, Area, TradeTime, Total, PostFee, TradeValue, "
                        "TradeStatus, Shop, TradeStyle, CustomerNeeds, Remark, regTime, "
                        "actionURL, bSnd, bRcv, bNotify, bNOConfirm, bWarning_Cancel, bWarning, "
                        "GoodsList, priceSpec, PriceDis, RcvValue, drawbackValue, Days, flag, "
                        "RcvID, sTradeNO, ChargeType, packaging, weight) VALUES (?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '确认订单', ?, '', '', ?, ?, '', 0, 0, 0, "
                        "1, 0, 0, ?, '', 1, 0, 0, '0', '', '', '', '', '', ?)")
        , m_log(main, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                      "VALUES (?, ?, 'Excel', '录入订单')")
        , m_policy(main, "SELECT Content FROM zt_MailPolicy WHERE Reserved1 = ? AND Snd = ? "
                         "ORDER BY rowid LIMIT 1")
        , m_deleteLines(local, "DELETE FROM InputTradeDetail_Excel WHERE TradeID = ?")
        , m_deleteHeader(local, "DELETE FROM InputTrade_Excel WHERE TradeID = ?")
    {}

    // Moves one staged order into the main database and then deletes it from Local.db. The two
    // databases are written in separate transactions, the main one committed first: a stop between
    // them leaves the staged order behind, where the guard on m_made refuses to enter it again.
    // Neither connection may have a transaction open on entry, as SQLite does not nest BEGIN.
    void submit(const QString &key, const QString &now, const QString &time, const QString &today)
    {
        m_header.bind(1, key);
        if (!m_header.step())
            throw std::runtime_error("staged order missing");
        // Indexes into h follow the SELECT of m_header: 0 buyer ID, 1 name, 2 phone, 3 mail, 4
        // province, 5 city, 6 area, 7 address, 8 zip, 9 remark, 10 shop. The inserts below list
        // their columns in another order, so a change to that SELECT must be carried through to
        // them.
        QStringList h;
        for (int c = 0; c < 11; ++c)
            h << m_header.qtext(c);
        m_header.reset();

        // IMMEDIATE takes the write lock before the guard reads, so no other connection can add
        // the same order between the check and the inserts.
        Bare::exec(m_main, "BEGIN IMMEDIATE");
        // The guard compares the end of the buyer's order IDs with the key: for XL1000001 that is
        // the last 9 characters. It works because tradeId below is the order number followed by
        // the key.
        m_made.bindAll(h.at(0), key);
        if (m_made.step())
            throw std::runtime_error("already ordered");
        // Only whether the buyer has a row matters here; the blacklist value read is not used.
        m_customer.bind(1, h.at(0));
        if (!m_customer.step())
            m_addCustomer.run(h.at(0), h.at(1), h.at(5), h.at(3), h.at(2), h.at(7), h.at(8),
                              today, h.at(4), h.at(6));
        m_customer.reset();
        const QString tradeNo = QString::fromStdString(m_numbers.next());
        const QString tradeId = tradeNo + key;

        double total = 0, weight = 0;
        QString summary;
        int recNo = 1;
        m_lines.bind(1, key);
        while (m_lines.step()) {
            const QString no = m_lines.qtext(0), name = m_lines.qtext(1);
            const double price = m_lines.real(5), count = m_lines.real(6), dis = m_lines.real(7);
            // The staged lines give 25 * 2 * 1 = 50 and 40 * 1 * 1 = 40, an order total of 90.
            const double amount = price * count * dis;
            // Builds the GoodsList text, name and count of each staged line parted by a space:
            // 货品(2) 另一件(1).
            summary += (summary.isEmpty() ? QString() : QStringLiteral(" ")) + name +
                       QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
            // An aggregate without GROUP BY returns one row even when nothing matches, so the step
            // needs no check; an unknown number shows as a count of 0.
            m_goods.bind(1, no);
            m_goods.step();
            const std::int64_t goodsRows = m_goods.integer(0);
            weight += m_goods.real(1) * count;
            m_goods.reset();
            bool bundle = false;
            QString bundleId;
            std::int64_t bundleRecId = 0;
            // Goods come before bundles: a number found in zt_Goods is never looked up as a
            // bundle.
            if (goodsRows == 0) {
                m_bundles.bind(1, no);
                m_bundles.step();
                // With no row or several, the line is written as plain goods under its own number.
                // With exactly one, min(ID) and min(RecID) are simply that row's values.
                bundle = m_bundles.integer(0) == 1;
                bundleId = m_bundles.qtext(1);
                bundleRecId = m_bundles.integer(2);
                m_bundles.reset();
            }
            if (bundle) {
                m_reserveBundle.run(count, bundleRecId);
                m_parts.bind(1, bundleId);
                while (m_parts.step()) {
                    const QString partNo = m_parts.qtext(0);
                    // The quantity per bundle times the bundles ordered: 3 in a bundle and 2
                    // bundles reserve 6.
                    const double partCount = m_parts.real(5) * count;
                    weight += m_parts.real(6) * partCount;
                    m_reserve.bindAll(partCount, partNo);
                    // RETURNING gives a row only if the goods exist. A component missing from
                    // zt_Goods is still written, with nothing reserved and no stock place.
                    const bool found = m_reserve.step();
                    const double reserved = found ? m_reserve.real(0) : 0;
                    const QString place = found ? m_reserve.qtext(1) : QString();
                    // The values are copied out first, then the reset ends the UPDATE; one still
                    // in progress would make the COMMIT fail.
                    m_reserve.reset();
                    // recNo counts rows written, not staged lines, so a bundle of three components
                    // takes three numbers. Discount and remark come from the staged line, the
                    // price from the component.
                    m_line.run(tradeId, recNo++, partNo, m_parts.qtext(1), place,
                               m_parts.qtext(2), m_parts.qtext(3), m_parts.real(4), partCount,
                               dis, partCount * m_parts.real(4) * dis, reserved, m_lines.qtext(4));
                }
            } else {
                m_reserve.bindAll(count, no);
                const QString place = m_reserve.step() ? m_reserve.qtext(1) : QString();
                m_reserve.reset();
                m_line.bindAll(tradeId, recNo++, no, name, place, m_lines.qtext(2),
                               m_lines.qtext(3), price, count, dis, amount);
                // The reserved count, the 12th parameter, stays NULL for plain goods, while bundle
                // components store theirs. bindAll fills the first 11, so the remark is bound by
                // hand as the 13th.
                m_line.bind(12, nullptr);
                m_line.bind(13, m_lines.qtext(4));
                m_line.run();
            }
            // A bundle adds its staged price once; the amounts of its components do not enter the
            // order total.
            total += amount;
        }
        // The name is passed twice, as buyer and as receiver, and the total twice, as Total and as
        // TradeValue, since the postage is written as 0.
        m_order.run(tradeId, tradeNo, h.at(0), h.at(1), h.at(1), h.at(7), h.at(8), h.at(2),
                    h.at(5), h.at(4), h.at(6), now, total, total, h.at(10), h.at(9), time,
                    summary, weight);
        m_log.run(tradeId, now);
        // The rows found are dropped: the look-ups are here for the time they take.
        for (const char *kind : {"mail", "sms"}) {
            m_policy.bindAll(kind, "登记订单");
            m_policy.step();
            m_policy.reset();
        }
        Bare::exec(m_main, "COMMIT");

        // Lines and header go in one transaction, so a staged order never remains with only half
        // of its rows.
        Bare::exec(m_local, "BEGIN IMMEDIATE");
        m_deleteLines.run(key);
        m_deleteHeader.run(key);
        Bare::exec(m_local, "COMMIT");
    }

private:
    // Borrowed handles: the class does not close them, so both connections must outlive it and its
    // statements.
    sqlite3 *m_main;
    sqlite3 *m_local;
    BareNumbers m_numbers;
    // Reused for each order. SQLite refuses new values for a statement still in progress, which is
    // why submit resets those it leaves before their last row.
    Bare::Statement m_header, m_lines, m_made, m_customer, m_addCustomer, m_goods, m_bundles,
        m_parts, m_reserveBundle, m_reserve, m_line, m_order, m_log, m_policy, m_deleteLines,
        m_deleteHeader;
};

} // namespace benchexcelimport_detail

QList<BenchRow> BenchExcelImport(const BenchOptions &options)
{
    using namespace benchexcelimport_detail;
    // Declared first and so destroyed last, after the statements and the importer that work on the
    // Local.db inside it.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("no scratch folder for Local.db");
    openScratchLocal(scratch);
    sqlite3 *main = Bare::handleOf(MainConnStr);
    sqlite3 *local = Bare::handleOf(LocalConnStr);
    // Twice the operations, as each order can be submitted only once and each side needs its own:
    // 100 operations stage 200 orders.
    const QStringList keys = stageOrders(main, local, 2 * options.operations);

    // The import list as the window opens it: every staged order, newest first.
    Bare::Statement bareList(local, "SELECT * FROM InputTrade_Excel WHERE bInput = 0 "
                                    "ORDER BY RecID DESC");
    BenchRow list;
    list.path = QStringLiteral("Excel import list, all staged");
    list.ratioMark = 1.5;
    list.msMark = Timing::FirstRowsMarkMs;
    Db::RowSet listed;
    Bare::Cells bareCells;
    for (int i = 0; i < options.repeats; ++i) {
        list.function.add(Timing::measure([&] { listed = ExcelStagingListRows(); }));
        list.bare.add(Timing::measure([&] { Bare::keepCells(bareList, bareCells); }));
    }
    // Compares the number of cells only, not their contents: 200 rows of 14 columns must give
    // 2,800 kept cells.
    if (size_t(listed.rowCount()) * size_t(listed.columnCount()) != bareCells.size())
        throw std::runtime_error("the Excel import lists differ");
    list.note = QStringLiteral("%1 rows of %2 columns").arg(listed.rowCount()).arg(listed.columnCount());

    const QDate day = Clock::today();
    // Built outside the timed part, so preparing its statements does not count against the first
    // order.
    BareImporter bare(main, local, Clock::dateText(day).toStdString(),
                      day.toString(QStringLiteral("yyMMdd")).toStdString());
    BenchRow posting;
    posting.path = QStringLiteral("Excel order submitted, each");
    posting.ratioMark = 2.0;
    // Alternating the sides lets both meet the main database at about the same size as it grows.
    for (int i = 0; i + 1 < keys.size(); i += 2) {
        posting.function.add(Timing::measure([&] {
            if (SubmitExcelStagedOrder(keys.at(i)).kind != ExcelOrderSubmission::Kind::Created)
                throw std::runtime_error("a staged Excel order was not submitted");
        }));
        // The clock is read before timing starts; turning the time into text is part of the timed
        // work.
        const QDateTime now = Clock::now();
        posting.bare.add(Timing::measure([&] {
            bare.submit(keys.at(i + 1), Clock::dateTimeText(now), Clock::timeText(now.time()),
                        Clock::dateText(now.date()));
        }));
    }
    posting.note = QStringLiteral("%1 orders of 2 lines each side, one in four with a bundle")
                       .arg(posting.function.count());
    return QList<BenchRow>{list, posting} + BenchSheetImports(options);
}

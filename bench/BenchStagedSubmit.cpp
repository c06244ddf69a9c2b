/*
 * Times the submission of staged orders two ways: through SubmitStagedOrder, and by hand with
 * prepared SQLite statements. stageOrders first fills qv_TradeLog and qv_OrderDetail and returns
 * one key per pair. The benchmark then gives the even-indexed keys to the function and the odd
 * ones to BareSubmitter::submit, so neither is handed a key the other has used. Taking turns keeps
 * the growth of the tables from falling on one side only. The submitter's statements live as long
 * as the object and are bound anew for each order.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "intake/staging/StagedOrderSubmission.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstagedsubmit_detail {

// Ready staged orders in pairs of one buyer, receiver, address and shop, so that each
// submission merges two: buyers of 2,000 nicknames (new at first, then known), two lines per
// staged order, the first a goods number of the shop, the second a bundle on every fourth
// order and a goods number otherwise. Answers the first staging key of each pair.
QStringList stageOrders(sqlite3 *db, int pairs)
{
    QStringList goods, bundles;
    Bare::Statement goodsRows(db, "SELECT GoodsNO FROM zt_Goods WHERE RecID % 7 = 0");
    while (goodsRows.step())
        goods << goodsRows.qtext(0);
    // Only numbers with exactly one zt_GoodsFit row qualify, because submit resolves a bundle only
    // when its count is 1 and handles a number with two rows as a plain line.
    Bare::Statement bundleRows(db, "SELECT GoodsNO FROM zt_GoodsFit GROUP BY GoodsNO "
                                   "HAVING count(*) = 1");
    while (bundleRows.step())
        bundles << bundleRows.qtext(0);
    // Both lists are indexed modulo their size below, so an empty one would mean a division by
    // zero.
    if (goods.isEmpty() || bundles.isEmpty())
        throw std::runtime_error("the shop has no goods or bundles");
    Bare::Statement header(
        db, "INSERT INTO qv_TradeLog (OrderID, TradeNO, TradeStatus, ShopName, ChargeType, "
            "CustomerID, CustomerName, Province, City, Town, Adr, Zip, Phone, Remark, TradeFlag, "
            "TradeTime, PayTime, PayID, PostFee, TotalPrice, SndStyle, GetStatus, PostStatus, "
            "sFlag, GetStyle) VALUES (?, ?, '买家已付款', '接口店', '担保交易', ?, '王小明', "
            "'浙江省', '杭州市', '西湖区', ?, '310000', ?, ?, '', '2012-03-18 09:00:00', ?, ?, 10, "
            "130, '快递', 4, 0, 1, 1)");
    Bare::Statement line(db, "INSERT INTO qv_OrderDetail (OrderID, RecNO, GoodsNO, GoodsName, "
                             "Spec, Unit, Price, GoodsCount, Dis, TotalPrice, Remark, OtherGoods) "
                             "VALUES (?, ?, ?, ?, '', '件', ?, ?, 1, ?, '', '')");
    QStringList keys;
    // One transaction around all the inserts spares a commit for each row.
    Bare::exec(db, "BEGIN IMMEDIATE");
    for (int i = 0; i < 2 * pairs; ++i) {
        // Integer division puts orders 0 and 1 in pair 0, 2 and 3 in pair 1. Pairs 0 and 2000
        // share the nickname 接口买家0 but not the street number, so the merge look-up keeps them
        // apart.
        const int pair = i / 2;
        const QString tradeNo = QStringLiteral("API%1").arg(1000000 + i);
        const QString key = tradeNo + QStringLiteral("-K");
        // The even order of a pair has no PayTime and the odd one has, so a submission started
        // from the even key must find the pay time among the merged rows.
        header.run(key, tradeNo, QStringLiteral("接口买家%1").arg(pair % 2000),
                   QStringLiteral("文三路%1号").arg(pair),
                   QStringLiteral("139%1").arg(20000000 + pair),
                   i % 3 == 0 ? QString() : QStringLiteral("周末送"),
                   i % 2 == 0 ? QString() : QStringLiteral("2012-03-18 09:05:00"),
                   QStringLiteral("P") + tradeNo);
        // The two lines come to 90 + 40 = 130, the header's TotalPrice, which leaves out its
        // PostFee of 10.
        line.run(key, 1, goods.at(i % goods.size()), QStringLiteral("货品"), 45.0, 2.0, 90.0);
        const QString second =
            i % 4 == 0 ? bundles.at(i % bundles.size()) : goods.at((i * 3 + 1) % goods.size());
        line.run(key, 2, second, QStringLiteral("另一件"), 40.0, 1.0, 40.0);
        // Only the even order's key is kept; its partner is left for the merge look-up to find.
        if (i % 2 == 0)
            keys << key;
    }
    Bare::exec(db, "COMMIT");
    return keys;
}

// What the submission writes, with the statements a careful hand would prepare once: in one
// immediate transaction the selected staged order, the orders to merge with their lines, the
// ship-style pairs, the buyer (added when new, the shop's type looked up), the number, each
// line with its goods look-ups, reservation and row (a bundle as its components), the posted
// marks, the order row and its log line.
class BareSubmitter
{
public:
    // Prepares the statements once, so that submit only binds and steps them. The connection is
    // borrowed and must outlive the object. The day texts for the numbers are fixed here, while
    // submit takes its dates with each call.
    BareSubmitter(sqlite3 *db, const std::string &day, const std::string &yymmdd)
        : m_db(db)
        , m_numbers(db, "JY", day, yymmdd)
        , m_selected(db, "SELECT RecID, PostStatus, CustomerID, CustomerName, ShopName, Province, "
                         "City, Town, Adr, Zip, Phone, Email, TradeTime, SndStyle, PayTime, "
                         "ChargeType FROM qv_TradeLog WHERE OrderID = ? ORDER BY RecID LIMIT 1")
        , m_merge(db, "SELECT RecID, OrderID, TradeNO, PayID, Remark, TradeFlag, PayTime, "
                      "PostFee, TotalPrice FROM qv_TradeLog WHERE GetStatus = 4 AND "
                      "PostStatus = 0 AND (sFlag = 1 OR sFlag = 2) AND CustomerID = ?1 AND "
                      "ifnull(Adr, '') = ?2 AND ifnull(ShopName, '') = ?3 AND "
                      "ifnull(CustomerName, '') = ?4 ORDER BY RecID")
        , m_lines(db, "SELECT GoodsNO, GoodsName, Spec, Unit, Price, GoodsCount, Dis, TotalPrice, "
                      "Remark, OtherGoods FROM qv_OrderDetail WHERE OrderID = ? ORDER BY RecNO")
        , m_pairs(db, "SELECT SndStyle1_Shop, SndStyle2_Shop, SndStyle3_Shop, SndStyle1_Soft, "
                      "SndStyle2_Soft, SndStyle3_Soft FROM zt_baseInfo ORDER BY RecID LIMIT 1")
        , m_customer(db, "SELECT 1 FROM zt_Customer WHERE customerID = ? LIMIT 1")
        , m_shopType(db, "SELECT Type FROM zt_Shop WHERE Name = ? ORDER BY RecID LIMIT 1")
        , m_addCustomer(db, "INSERT INTO zt_Customer (customerID, Name, City, eMail, Tel, Adr, "
                            "Zip, RegTime, province, Area, QQ, Operator) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '下载')")
        , m_goods(db, "SELECT count(*), sum(weight) FROM zt_Goods WHERE GoodsNO = ?")
        , m_bundles(db, "SELECT count(*), min(ID) FROM zt_GoodsFit WHERE GoodsNO = ?")
        , m_parts(db, "SELECT GoodsNO, Name, Spec, Unit, Price, \"Count\" FROM "
                      "zt_GoodsFit_Detail WHERE ID = ? ORDER BY RecID")
        , m_reserve(db, "UPDATE zt_Goods SET OrderCount = max(0, round(OrderCount + ?, 4)) "
                        "WHERE RecID = (SELECT RecID FROM zt_Goods WHERE GoodsNO = ?2 "
                        "ORDER BY RecID LIMIT 1) RETURNING OrderCount, Stock_Place")
        , m_line(db, "INSERT INTO zt_TradeGoods (TradeID, RecNO, ShopName, GoodsNO, GoodsName, "
                     "Stock_Place, Spec, Unit, Price, \"Count\", Dis, Total, OrderCount, "
                     "bFitGoods, bGift, TradeNO, Remark, bOver, Profit, Count_sellback) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?, 0, 0, 0)")
        , m_posted(db, "UPDATE qv_TradeLog SET PostStatus = 1, TradeURL = ? WHERE RecID = ?")
        , m_order(db, "INSERT INTO zt_Trade (ID, TradeNO, CustomerID, CustomerName, SndTo, Adr, "
                      "Zip, phone, City, province, Area, TradeTime, Total, PostFee, "
                      "favourableMoney, TradeValue, TradeStatus, Shop, TradeStyle, CustomerNeeds, "
                      "Remark, regTime, actionURL, bSnd, bRcv, bNotify, bNOConfirm, "
                      "bWarning_Cancel, bWarning, GoodsList, sndStyle, priceSpec, PriceDis, "
                      "RcvValue, drawbackValue, Days, flag, RcvID, sTradeNO, ChargeType, "
                      "packaging, weight, PayTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, '确认订单', ?, '', ?, ?, ?, ?, 0, 0, 0, 1, 0, 0, ?, ?, '', 1, "
                      "0, 0, '0', '', ?, ?, ?, '', ?, ?)")
        , m_log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                    "VALUES (?, ?, '下载', '录入订单')")
    {}

    // Posts the order of this key together with the waiting ones that share its buyer, address,
    // shop and receiver. The time goes into the order and log rows, the date into a new buyer's
    // RegTime.
    void submit(const QString &key, const QString &now, const QString &today)
    {
        // IMMEDIATE takes the write lock before the first read, so no other connection can change
        // the rows between reading them and marking them posted.
        Bare::exec(m_db, "BEGIN IMMEDIATE");
        m_selected.bind(1, key);
        // An order merged into an earlier submission has PostStatus 1 too, so its own key cannot
        // post it a second time.
        if (!m_selected.step() || m_selected.integer(1) == 1)
            throw std::runtime_error("staged order missing or posted");
        QStringList h;
        // Column c lands at h.at(c - 2): Adr is column 8 and h.at(6), ChargeType is column 15 and
        // h.at(13). Reordering the SELECT shifts the indexes used below.
        for (int c = 2; c < 16; ++c)
            h << m_selected.qtext(c);
        m_selected.reset();
        // These are references into h, so h must stay unchanged from here on.
        const QString &buyer = h.at(0), &receiver = h.at(1), &shop = h.at(2), &adr = h.at(6);

        struct Merged
        {
            std::int64_t recId;
            QStringList texts; // TradeNO, PayID, Remark, TradeFlag, PayTime
            QString orderId;
            double postFee, total;
        };
        // The rows are copied out before any is written, because marking them posted changes the
        // PostStatus that the query filters on. The selected order is found here as well, provided
        // its GetStatus is 4 and its sFlag 1 or 2. RecID order decides the order of the joined
        // lists.
        std::vector<Merged> merged;
        m_merge.bindAll(buyer, adr, shop, receiver);
        while (m_merge.step())
            merged.push_back({m_merge.integer(0),
                              {m_merge.qtext(2), m_merge.qtext(3), m_merge.qtext(4),
                               m_merge.qtext(5), m_merge.qtext(6)},
                              m_merge.qtext(1),
                              m_merge.real(7),
                              m_merge.real(8)});
        // The selected order's own pay time wins, then the first one present in RecID order. For
        // orders 0 and 1 the former is empty, so 09:05:00 comes from order 1.
        QString payTime = h.at(12);
        for (const Merged &m : merged)
            if (payTime.isEmpty())
                payTime = m.texts.at(4);

        QString shipStyle = h.at(11);
        if (m_pairs.step()) {
            // Columns 0 to 2 are compared and 3 to 5 hold the replacements, so a match in column 1
            // yields column 4. The first match wins; without one the staged style stays.
            for (int pair = 0; pair < 3; ++pair)
                if (m_pairs.qtext(pair) == h.at(11)) {
                    shipStyle = m_pairs.qtext(pair + 3);
                    break;
                }
        }
        m_pairs.reset();

        m_customer.bind(1, buyer);
        // Pair 1 adds 接口买家1 here; pair 2001 has the same nickname, finds the row and skips the
        // insert.
        if (!m_customer.step()) {
            m_shopType.bind(1, shop);
            // A shop that is not found counts as another type, which leaves the new buyer's QQ
            // column empty.
            const bool paipai =
                m_shopType.step() && m_shopType.qtext(0) == QStringLiteral("拍拍网");
            m_shopType.reset();
            m_addCustomer.run(buyer, receiver, h.at(4), h.at(9), h.at(8), adr, h.at(7), today,
                              h.at(3), h.at(5), paipai ? buyer : QString());
        }
        m_customer.reset();
        const QString tradeNo = QString::fromStdString(m_numbers.next());
        const QString tradeId = tradeNo + key;

        // A list starts with its first value that is not empty; later ones follow the separator.
        const auto append = [](QString &list, const QString &value, QChar separator) {
            list = list.isEmpty() ? value : list + separator + value;
        };
        QString lists[4];
        QString summary, packages;
        double postage = 0, orderTotal = 0, lineTotal = 0, weight = 0;
        int recNo = 1;
        for (const Merged &m : merged) {
            // The lists follow the order of texts; the fifth text, PayTime, was used above. Orders
            // 2 and 3 have the remarks 周末送 and none, which join to "周末送," with the comma kept.
            for (int i = 0; i < 4; ++i)
                append(lists[i], m.texts.at(i), u',');
            postage += m.postFee;
            orderTotal += m.total;
            m_lines.bind(1, m.orderId);
            while (m_lines.step()) {
                const QString no = m_lines.qtext(0), name = m_lines.qtext(1);
                const double count = m_lines.real(5), dis = m_lines.real(6);
                append(summary, name + QLatin1Char('(') + QString::number(count) + QLatin1Char(')'),
                       u' ');
                append(packages, m_lines.qtext(9), u' ');
                m_goods.bind(1, no);
                // An aggregate without GROUP BY returns one row even when nothing matches, so the
                // result of the step needs no test.
                m_goods.step();
                const std::int64_t goodsRows = m_goods.integer(0);
                weight += m_goods.real(1) * count;
                m_goods.reset();
                QString bundleId;
                // Goods take precedence: a number is tried as a bundle only when no goods row has
                // it. If it is no unique bundle either, bundleId stays empty and the line is
                // written as it stands.
                if (goodsRows == 0) {
                    m_bundles.bind(1, no);
                    m_bundles.step();
                    if (m_bundles.integer(0) == 1)
                        bundleId = m_bundles.qtext(1);
                    m_bundles.reset();
                }
                if (!bundleId.isEmpty()) {
                    m_parts.bind(1, bundleId);
                    while (m_parts.step()) {
                        // Two of a component in a bundle ordered three times make 6, and that
                        // figure is both reserved and written.
                        const double partCount = m_parts.real(5) * count;
                        m_reserve.bindAll(partCount, m_parts.qtext(0));
                        // The update touches only the lowest RecID of a number and returns the new
                        // OrderCount and the place in the same step. A component without a goods
                        // row updates nothing, yet its line is still written, with 0 and an empty
                        // place.
                        const bool found = m_reserve.step();
                        const double reserved = found ? m_reserve.real(0) : 0;
                        const QString place = found ? m_reserve.qtext(1) : QString();
                        // Until it is reset, a RETURNING statement that has delivered a row counts
                        // as a write in progress, and SQLite refuses the COMMIT.
                        m_reserve.reset();
                        // recNo runs on through components, plain lines and merged orders, so no
                        // number repeats within the order.
                        m_line.run(tradeId, QString::number(recNo++), shop, m_parts.qtext(0),
                                   m_parts.qtext(1), place, m_parts.qtext(2), m_parts.qtext(3),
                                   m_parts.real(4), partCount, dis,
                                   partCount * m_parts.real(4) * dis, reserved, m_lines.qtext(8));
                    }
                } else {
                    m_reserve.bindAll(count, no);
                    const QString place = m_reserve.step() ? m_reserve.qtext(1) : QString();
                    m_reserve.reset();
                    m_line.run(tradeId, QString::number(recNo++), shop, no, name, place,
                               m_lines.qtext(2), m_lines.qtext(3), m_lines.real(4), count, dis,
                               m_lines.real(7), 0.0, m_lines.qtext(8));
                }
                // The staged line's own total is added once, even for a bundle whose component
                // rows come to a different sum.
                lineTotal += m_lines.real(7);
            }
            m_posted.run(tradeNo, m.recId);
        }
        // The values are bound by position. Two orders of stageOrders give lines of 260, postage
        // of 20 and staged totals of 260, so favourableMoney is 260 + 20 - 260 = 20.
        m_order.bindAll(tradeId, tradeNo, buyer, receiver, receiver, adr, h.at(7), h.at(8), h.at(4),
                        h.at(3), h.at(5), h.at(10), lineTotal, postage,
                        lineTotal + postage - orderTotal, orderTotal, shop, lists[2], lists[3], now,
                        packages, summary, shipStyle, lists[1], lists[0], h.at(13), weight,
                        payTime);
        m_order.run();
        m_log.run(tradeId, now);
        Bare::exec(m_db, "COMMIT");
    }

private:
    sqlite3 *m_db;
    BareNumbers m_numbers;
    Bare::Statement m_selected, m_merge, m_lines, m_pairs, m_customer, m_shopType, m_addCustomer,
        m_goods, m_bundles, m_parts, m_reserve, m_line, m_posted, m_order, m_log;
};

} // namespace benchstagedsubmit_detail

QList<BenchRow> BenchStagedSubmit(const BenchOptions &options)
{
    using namespace benchstagedsubmit_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // 100 operations stage 200 pairs, or 400 orders, and return 200 keys; the loop uses two keys a
    // round and so takes 100 samples for each side.
    const QStringList keys = stageOrders(db, 2 * options.operations);

    const QDate day = Clock::today();
    BareSubmitter bare(db, Clock::dateText(day).toStdString(),
                       day.toString(QStringLiteral("yyMMdd")).toStdString());
    const StagedSubmitPolicy policy = ApiWindowSubmitPolicy();
    BenchRow posting;
    posting.path = QStringLiteral("staged order submitted, each");
    posting.ratioMark = 2.0;
    for (int i = 0; i + 1 < keys.size(); i += 2) {
        // Throwing on an unwritten result keeps a submission that gave up early from passing as a
        // quick sample.
        posting.function.add(Timing::measure([&] {
            if (!SubmitStagedOrder(keys.at(i), false, policy).written())
                throw std::runtime_error("a staged order was not submitted");
        }));
        const QDateTime now = Clock::now();
        posting.bare.add(Timing::measure([&] {
            bare.submit(keys.at(i + 1), Clock::dateTimeText(now), Clock::dateText(now.date()));
        }));
    }
    posting.note = QStringLiteral("%1 orders of two staged orders with 2 lines each, each side, "
                                  "one in four with a bundle")
                       .arg(posting.function.count());
    return {posting};
}

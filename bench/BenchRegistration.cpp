/*
 * Times RegisterOrder against a hand-written registration that stores the same kind of order
 * through prepared statements. draftSource reads two goods, a customer and a shop name once,
 * draftOf turns them into a fresh draft for each order, and the two sides register drafts in turn
 * under consecutive platform numbers. Afterwards the orders and lines written are counted, so a
 * side that skipped work fails the run. The shop must not yet hold platform numbers from this
 * range, because they would be taken for duplicates or upset the count.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "order/registration/OrderRegistrationPosting.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <stdexcept>

namespace benchregistration_detail {

// A goods line of the draft and what the bare side writes for it.
struct DraftGoods
{
    // The stock place is needed by the bare side only: draftOf does not copy it into the draft.
    QString goodsNO, name, spec, unit, place;
};

// The order RegisterOrder writes, written by hand in one immediate transaction: the duplicate
// test through the platform number's text index (the contains test deciding), the number, the
// customer's fields, each line with its reservation, the order row and its log line.
class BareRegistration
{
public:
    // All statements are prepared here, before any timing starts, and are reused for each order.
    // The number source gets today's date once, so an instance is meant for the day it was made.
    explicit BareRegistration(sqlite3 *db)
        : m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_duplicate(db, "SELECT 1 FROM zt_Trade WHERE RecID IN (SELECT rowid FROM "
                          "zt_Trade_platform_search WHERE zt_Trade_platform_search MATCH ?) "
                          "AND sTradeNO LIKE ? ESCAPE '\\' LIMIT 1")
        , m_numbers(db, "JY", Clock::dateText(Clock::today()).toStdString(),
                    Clock::yymmdd(Clock::today()).toStdString())
        , m_customer(db, "UPDATE zt_Customer SET customerID = ?1, Name = ?2, py = ?3, Tel = ?4, "
                         "Adr = ?5, City = ?6 WHERE RecID = (SELECT RecID FROM zt_Customer "
                         "WHERE customerID = ?1 ORDER BY RecID LIMIT 1)")
        , m_line(db, "INSERT INTO zt_TradeGoods (TradeID, RecNO, GoodsNO, GoodsName, "
                     "Stock_Place, Spec, Unit, Price, \"Count\", Dis, Total, bGift, Remark, "
                     "bFitGoods, TradeNO, bOver, Profit, Count_sellback) VALUES (?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, 1, ?, 0, '', 0, '', 0, 0, 0)")
        , m_reserve(db, "UPDATE zt_Goods SET OrderCount = round(OrderCount + ?1, 4) WHERE "
                        "RecID = (SELECT RecID FROM zt_Goods WHERE GoodsNO = ?2 ORDER BY RecID "
                        "LIMIT 1)")
        , m_order(db, "INSERT INTO zt_Trade (ID, TradeNO, CustomerID, CustomerNeeds, SndTo, "
                      "CustomerName, Adr, Zip, phone, City, province, Area, TradeTime, Total, "
                      "PostFee, TradeValue, TradeStatus, Shop, ChargeType, Remark, regTime, "
                      "GoodsList, sndStyle, PriceSpec, PriceDis, RcvValue, drawbackValue, flag, "
                      "RcvID, weight, sTradeNO) VALUES (?, ?, ?, '', ?, ?, ?, '', ?, ?, '', '', "
                      "?, ?, ?, ?, ?, ?, ?, ' ', ?, ?, ?, '', 1, 0, 0, '', '', 0, ?)")
        , m_log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                    "VALUES (?, ?, ?, ?)")
    {}

    // Expects goods to run parallel to draft.lines: line i of the draft is priced and counted for
    // goods i. The row values of the order depend on the lines, so the lines go first and the
    // order row follows with their total.
    void registerOrder(const OrderDraft &draft, const QList<DraftGoods> &goods)
    {
        m_begin.run();
        // The quotes make the number one phrase for the text index, and escapeLike keeps % and _
        // in it from acting as wildcards in the deciding LIKE. A draft numbered 990000000002 is
        // thus searched as "990000000002" and as %990000000002%.
        m_duplicate.bindAll(u'"' + draft.platformNo + u'"',
                            u'%' + Db::escapeLike(draft.platformNo) + u'%');
        if (m_duplicate.step())
            throw std::runtime_error("platform number entered twice");
        // Taken after BEGIN IMMEDIATE, when this connection already holds the write lock. The
        // trade ID is derived from the number and keys the lines, the order row and the log, so it
        // has to exist before them.
        const QString tradeNo = QString::fromStdString(m_numbers.next());
        const QString tradeId = RegisteredTradeId(tradeNo);
        m_customer.run(draft.nickname, draft.name, GetPinyinInitials(draft.name), draft.tel,
                       draft.address, draft.city);
        double total = 0;
        QList<GoodsListEntry> summary;
        for (qsizetype i = 0; i < goods.size(); ++i) {
            const OrderDraftLine &line = draft.lines.at(i);
            const double count = line.count.toDouble();
            // Rounded for each line before it is added up. The benchmark's two lines of 1 at 88
            // give a total of 176, and with the postage of 10 a TradeValue of 186.
            const double lineTotal = Db::ToCurrency(count * line.price.toDouble());
            m_line.run(tradeId, int(i + 1), goods.at(i).goodsNO, goods.at(i).name,
                       goods.at(i).place, goods.at(i).spec, goods.at(i).unit,
                       line.price.toDouble(), count, lineTotal);
            // Raises the ordered count and leaves Stock as it is. Of several rows with the same
            // GoodsNO, the one with the lowest RecID is changed.
            m_reserve.run(count, goods.at(i).goodsNO);
            summary.append(GoodsListEntry(line.name, line.count));
            total += lineTotal;
        }
        const double postage = draft.postage.toDouble();
        const QString now = Clock::dateTimeText(Clock::now());
        // The customer's name is passed twice on purpose of the column list, for SndTo and for
        // CustomerName. The values must keep the order of the placeholders, as the columns between
        // them are filled with constants in the SQL.
        m_order.run(tradeId, tradeNo, draft.nickname, draft.name, draft.name, draft.address,
                    draft.tel, draft.city, draft.time, Db::ToCurrency(total), postage,
                    Db::ToCurrency(total + postage), TradeStage::Confirm, draft.shop,
                    draft.chargeType, now, BuildGoodsList(summary), draft.sndStyle,
                    draft.platformNo);
        m_log.run(tradeId, now, CurrentOperator, QStringLiteral("录入订单"));
        m_commit.run();
    }

private:
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    Bare::Statement m_duplicate;
    BareNumbers m_numbers;
    Bare::Statement m_customer;
    Bare::Statement m_line;
    Bare::Statement m_reserve;
    Bare::Statement m_order;
    Bare::Statement m_log;
};

// Two goods of good stock and a regular customer of the shop.
struct DraftSource
{
    // Holds exactly two entries once draftSource has returned, which the line count at the end of
    // the benchmark relies on.
    QList<DraftGoods> goods;
    QString nickname, name, tel, address, city, shop, sndStyle;
};

DraftSource draftSource(sqlite3 *db)
{
    DraftSource source;
    // Goods listed in zt_GoodsFit are left out, and the largest stocks come first.
    Bare::Statement goods(db, "SELECT GoodsNO, Name, Spec, Unit, Stock_Place FROM zt_Goods "
                              "WHERE GoodsNO NOT IN (SELECT GoodsNO FROM zt_GoodsFit) "
                              "ORDER BY Stock DESC LIMIT 2");
    while (goods.step())
        source.goods.append({goods.qtext(0), goods.qtext(1), goods.qtext(2), goods.qtext(3),
                             goods.qtext(4)});
    Bare::Statement customer(db, "SELECT customerID, Name, Tel, Adr, City FROM zt_Customer "
                                 "WHERE blacklist = 0 AND customerID <> '' ORDER BY RecID LIMIT 1");
    if (!customer.step() || source.goods.size() < 2)
        throw std::runtime_error("the shop has no goods or customers to register an order with");
    source.nickname = customer.qtext(0);
    source.name = customer.qtext(1);
    source.tel = customer.qtext(2);
    source.address = customer.qtext(3);
    source.city = customer.qtext(4);
    customer.reset();
    Bare::Statement last(db, "SELECT Shop, sndStyle FROM zt_Trade WHERE Shop <> '' "
                             "ORDER BY RecID DESC LIMIT 1");
    // Without an order that names a shop, shop and sndStyle simply stay empty; unlike missing
    // goods or customers this is not an error.
    if (last.step()) {
        source.shop = last.qtext(0);
        source.sndStyle = last.qtext(1);
        last.reset();
    }
    return source;
}

// Builds a draft that differs from the others only in its platform number and time. The figures
// are text, as the draft keeps them.
OrderDraft draftOf(const DraftSource &source, const QString &platformNo)
{
    OrderDraft draft;
    draft.platformNo = platformNo;
    draft.shop = source.shop;
    draft.time = Clock::dateTimeText(Clock::now());
    draft.nickname = source.nickname;
    draft.name = source.name;
    draft.tel = source.tel;
    draft.address = source.address;
    draft.city = source.city;
    draft.chargeType = ChargeType::Bank;
    draft.sndStyle = source.sndStyle;
    draft.postage = QStringLiteral("10");
    draft.receivable = QStringLiteral("0");
    for (const DraftGoods &goods : source.goods) {
        OrderDraftLine line;
        // Counted before the line is appended, so the rows are numbered 1 and 2.
        line.row = int(draft.lines.size()) + 1;
        line.goodsNO = goods.goodsNO;
        line.name = goods.name;
        line.spec = goods.spec;
        line.unit = goods.unit;
        line.count = QStringLiteral("1");
        line.price = QStringLiteral("88");
        line.dis = QStringLiteral("1");
        // Count 1 times price 88 at discount 1; change these texts together.
        line.total = QStringLiteral("88");
        draft.lines.append(line);
    }
    return draft;
}

} // namespace benchregistration_detail

QList<BenchRow> BenchRegistration(const BenchOptions &options)
{
    using namespace benchregistration_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const DraftSource source = draftSource(db);
    BareRegistration bare(db);
    // Answers yes to whatever RegisterOrder asks, so no question can hold up the run.
    const AskUser yes = [](const Question &) { return true; };

    BenchRow row;
    row.path = QStringLiteral("RegisterOrder with a platform number, each");
    row.ratioMark = 2.0;
    // At most 2000 orders a side, however many operations are asked for.
    const int orders = qMin(options.operations, 2000);
    // Raised before each use: the application gets 990000000001, the bare side 990000000002, and
    // so on. After 2000 rounds the last number is 990000004000.
    qint64 platformNo = 990000000000;
    for (int i = 0; i < orders; ++i) {
        // Drafts are built outside the timed calls on both sides.
        const OrderDraft function = draftOf(source, QString::number(++platformNo));
        row.function.add(Timing::measure([&] {
            if (!RegisterOrder(function, yes).registered())
                throw std::runtime_error("RegisterOrder refused the draft");
        }));
        const OrderDraft byHand = draftOf(source, QString::number(++platformNo));
        row.bare.add(Timing::measure([&] { bare.registerOrder(byHand, source.goods); }));
    }
    // Both sides wrote every order once, with its lines.
    Bare::Statement written(db, "SELECT count(*), (SELECT count(*) FROM zt_TradeGoods g WHERE "
                                "g.TradeID IN (SELECT ID FROM zt_Trade WHERE sTradeNO >= "
                                "'990000000001')) FROM zt_Trade WHERE sTradeNO >= '990000000001'");
    written.step();
    // Two sides with two lines an order: 2000 rounds must leave 4000 orders and 8000 lines.
    if (written.integer(0) != 2 * orders || written.integer(1) != 2 * orders * 2)
        throw std::runtime_error("the two sides did not write the same orders");
    written.reset();
    // A number entered before is found, through the index, by both.
    const QString again = QString::number(platformNo);
    if (!CheckDuplicateOrder(again))
        throw std::runtime_error("CheckDuplicateOrder missed a number entered before");
    row.note = QStringLiteral("%1 orders of 2 lines each side, alternating").arg(orders);
    return {row};
}

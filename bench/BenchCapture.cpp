/*
 * Times the program's staging of captured orders, its file imports and its order lists against
 * hand-written SQLite statements on the same database. drawOrders() makes orders from goods
 * already in the shop; half are staged by the program and half by BareStager, and the same orders
 * later fill the Paipai and Taobao files. The parts run in sequence and share state: the rows
 * staged first are marked ready and become content of the lists timed afterwards. List results are
 * compared between the sides, and a mismatch or a failed import throws instead of giving a row.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "intake/staging/CapturedOrderStaging.h"
#include "intake/capture/PaipaiCsvImport.h"
#include "intake/staging/StagedListQueries.h"
#include "intake/capture/TaobaoReportImport.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"
#include "Timing.h"
#include "ui/PagedList.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <stdexcept>

namespace benchcapture_detail {

// The task, the bare rows, the sweep's filter and the log lines all use this name, so the sweep
// finds the rows that the bare import has just written.
const QString Shop = QStringLiteral("基准店");

// One captured order: its listing, its details and two goods lines whose titles name goods
// (or bundles) of the shop.
struct Captured
{
    ListedOrder listed;
    CapturedOrderDetail detail;
    QList<CapturedOrderLine> lines;
};

// Builds `count` orders with distinct trade numbers. Their titles are taken in turn from names in
// the shop's own tables, so the look-ups made while staging have something to match.
std::vector<Captured> drawOrders(sqlite3 *db, int count)
{
    QStringList titles;
    // Goods whose RecID divides by 7 and all bundles, so that both look-ups of stageLine() get
    // work.
    Bare::Statement names(db, "SELECT Name FROM zt_Goods WHERE RecID % 7 = 0 UNION ALL "
                              "SELECT Name FROM zt_GoodsFit");
    while (names.step())
        titles << names.qtext(0);
    // The titles are indexed modulo their number below, so an empty list would mean a division by
    // zero.
    if (titles.isEmpty())
        throw std::runtime_error("the shop has no goods");
    std::vector<Captured> orders;
    // One time serves all the orders, so sorting these rows by TradeTime leaves ties that RecID
    // has to settle.
    const QDateTime time = Clock::now().addDays(-1);
    for (int i = 0; i < count; ++i) {
        Captured c;
        const QString tradeNo = QStringLiteral("BS%1").arg(1000000000 + i);
        c.listed = {tradeNo, StagedTradeStatus::BuyerPaid, Shop, titles.at(i % titles.size()),
                    time, QStringLiteral("买家%1").arg(i % 997), QStringLiteral("收货人")};
        c.detail.OrderID = NewUniqueId() + tradeNo;
        c.detail.TradeNO = tradeNo;
        c.detail.CustomerID = c.listed.CustomerID;
        c.detail.CustomerName = c.listed.CustomerName;
        c.detail.Adr = QStringLiteral("浙江省 杭州市 西湖区 文一路%1号").arg(i % 300);
        c.detail.Phone = QStringLiteral("139%1").arg(10000000 + i);
        c.detail.City = QStringLiteral("杭州市");
        c.detail.Province = QStringLiteral("浙江省");
        c.detail.Town = QStringLiteral("西湖区");
        c.detail.Zip = QStringLiteral("310000");
        c.detail.TotalPrice = 100 + i % 50;
        c.detail.PostFee = 10;
        c.detail.PayID = QStringLiteral("P") + tradeNo;
        c.detail.TradeStatus = StagedTradeStatus::BuyerPaid;
        c.detail.PayTime = Clock::dateTimeText(time);
        // Walks the titles two per order and wraps at the end: with 5 titles, order 0 gets titles
        // 1 and 2, order 1 gets 3 and 4, order 2 gets 0 and 1. The two lines have counts 1 and 2
        // at price 45.
        for (int line = 0; line < 2; ++line)
            c.lines.append({line + 1, QString(), titles.at((i * 2 + line + 1) % titles.size()),
                            QString(), 45, 1 + double(line), 1});
        orders.push_back(c);
    }
    return orders;
}

// The rows the staging writers leave, with the statements a careful hand would write: the
// listing, then in one transaction the row found by its number, its details and each line
// with one look-up of its goods (a bundle only when no goods has the title).
class BareStager
{
public:
    // Prepares each statement once. run() and a step() loop that reaches its end reset them, so
    // one object can stage order after order. The placeholders are positional: a column added here
    // needs its value at the same place in stage() or stageLine().
    explicit BareStager(sqlite3 *db)
        : m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_list(db, "INSERT INTO qv_TradeLog (TradeNO, TradeStatus, ShopName, TradeGetTime, "
                     "TradeName, TradeTime, CustomerID, CustomerName, PayID, SndID, SndStyle, "
                     "SndStatus, PostStatus, dTimeStamp, GetStatus) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', '', 0, 0, 0, 0)")
        , m_find(db, "SELECT RecID FROM qv_TradeLog WHERE TradeNO = ? ORDER BY RecID LIMIT 1")
        , m_detail(db, "UPDATE qv_TradeLog SET OrderID = ?, PayID = ?, ChargeType = ?, "
                       "SndStatus = 0, GetStatus = 3, sFlag = 0, Adr = ?, Phone = ?, City = ?, "
                       "Email = '', Zip = ?, GoodsList = '', TotalPrice = ?, PostFee = ?, "
                       "GoodsFee = ?, TradeURL = '', Province = ?, Town = ?, Remark = '', "
                       "SndStyle = '', TradeStatus = ?, CustomerID = ?, CustomerName = ?, "
                       "QQ = '', TradeFlag = '', DownloadTime = ?, PayTime = ? WHERE RecID = ?")
        , m_goods(db, "SELECT GoodsNO, Spec, Name, Unit FROM zt_Goods WHERE Name = ?1 OR "
                      "Trade_name = ?1 OR Trade_name2 = ?1 OR Trade_name3 = ?1 "
                      "ORDER BY RecID LIMIT 2")
        , m_bundle(db, "SELECT GoodsNO, Name FROM zt_GoodsFit WHERE Name = ?1 OR "
                       "TradeName = ?1 OR Trade_name2 = ?1 OR Trade_name3 = ?1 "
                       "ORDER BY RecID LIMIT 2")
        , m_line(db, "INSERT INTO qv_OrderDetail (OrderID, RecNO, GoodsNO, GoodsName, TradeName, "
                     "Spec, Unit, Price, GoodsCount, Dis, TotalPrice, Remark, OtherGoods) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')")
    {}

    // Must be called with no transaction open on the connection, because it issues its own BEGIN
    // IMMEDIATE and SQLite refuses to nest one.
    void stage(const Captured &c, const QString &now, const QString &chargeType)
    {
        const ListedOrder &l = c.listed;
        // Runs before BEGIN, so the listing is committed by itself. It leaves GetStatus at 0, and
        // the detail update below raises it to 3.
        m_list.run(l.TradeNO, l.Status, l.ShopName, now, l.Title,
                   Clock::dateTimeText(l.TradeTime), l.CustomerID, l.CustomerName);
        m_begin.run();
        // Looks the listing up again by its number instead of using the insert's row id. If
        // several rows carry the number, the one with the lowest RecID is taken.
        m_find.bind(1, c.detail.TradeNO);
        if (!m_find.step())
            throw std::runtime_error("listed row missing");
        const std::int64_t recId = m_find.integer(0);
        // One row was read without stepping to the end, so the statement is still in mid-run.
        // SQLite refuses new values until it is reset, and the next order has to bind its own
        // number here.
        m_find.reset();
        const CapturedOrderDetail &d = c.detail;
        // The values follow the placeholders of the UPDATE, with the RecID for its WHERE last. The
        // goods fee is derived: a total of 100 with postage of 10 gives 90.
        m_detail.run(d.OrderID, d.PayID, chargeType, d.Adr, d.Phone, d.City, d.Zip,
                     d.TotalPrice, d.PostFee, d.TotalPrice - d.PostFee, d.Province, d.Town,
                     d.TradeStatus, d.CustomerID, d.CustomerName, now, d.PayTime, recId);
        for (const CapturedOrderLine &line : c.lines)
            stageLine(d.OrderID, line);
        m_commit.run();
    }

private:
    // Resolves a title to one goods or one bundle and writes the line in either case. A single
    // goods match fills number, spec, name and unit. Several matches leave the number empty and
    // keep the captured title, and no match at all leads to the bundles.
    void stageLine(const QString &orderId, const CapturedOrderLine &line)
    {
        // The spaces go for the look-up and for the stored TradeName, while the fallback in `name`
        // keeps the title as it was captured.
        const QString title = QString(line.Title).remove(u' ');
        QString goodsNo, spec, name = line.Title, unit;
        int found = 0;
        m_goods.bind(1, title);
        // The query's LIMIT 2 is enough to tell one match from several. Running the loop to its
        // end also resets the statement for the next line.
        while (m_goods.step()) {
            if (++found == 1) {
                goodsNo = m_goods.qtext(0);
                spec = m_goods.qtext(1);
                name = m_goods.qtext(2);
                unit = m_goods.qtext(3);
            }
        }
        // An ambiguous title must not keep the values of the first match, and it does not go on to
        // the bundles either.
        if (found > 1) {
            goodsNo.clear();
            spec.clear();
            name = line.Title;
            unit.clear();
        } else if (found == 0) {
            int bundles = 0;
            m_bundle.bind(1, title);
            while (m_bundle.step()) {
                if (++bundles == 1) {
                    goodsNo = m_bundle.qtext(0);
                    name = m_bundle.qtext(1);
                }
            }
            // Covers no bundle and several bundles alike: the line is then written without a goods
            // number. Spec and unit were never filled on this branch, so they need no clearing.
            if (bundles != 1) {
                goodsNo.clear();
                name = line.Title;
            }
        }
        // The line total is factor times count times price: 1 * 2 * 45 gives 90.
        m_line.run(orderId, line.RecNO, goodsNo, name, title, spec, unit, line.Price,
                   line.GoodsCount, line.Dis, line.Dis * line.GoodsCount * line.Price);
    }

    Bare::Statement m_begin;
    Bare::Statement m_commit;
    Bare::Statement m_list;
    Bare::Statement m_find;
    Bare::Statement m_detail;
    Bare::Statement m_goods;
    Bare::Statement m_bundle;
    Bare::Statement m_line;
};

// A Paipai order file of `count` paid orders, each a first row and a continuation row whose
// titles name goods of the shop.
QString writePaipaiFile(const QString &folder, int file, const std::vector<Captured> &orders,
                        int count)
{
    QString text = PaipaiCsvColumns().join(u',') + QStringLiteral("\r\n");
    const auto row = [](const QStringList &cells) { return cells.join(u',') + "\r\n"; };
    for (int i = 0; i < count; ++i) {
        // Starts again from the first order if a file needs more than were drawn. The number is
        // built from file and position, such as PP3-0, so a reused order still gets one of its
        // own.
        const Captured &c = orders.at(size_t(i) % orders.size());
        const QString number = QStringLiteral("PP%1-%2").arg(file).arg(i);
        text += row({number, QStringLiteral("买家已付款"), c.lines.at(0).Title, QString(),
                     QStringLiteral("45"), QStringLiteral("1"), QStringLiteral("-5"),
                     QStringLiteral("2012-03-01 09:30:00"), QStringLiteral("2012-03-01 10:00:00"),
                     QStringLiteral("CFT") + number, c.detail.CustomerID, c.detail.CustomerName,
                     QStringLiteral("快递"), c.detail.Province,
                     QStringLiteral("浙江 杭州市 西湖区 文一路1号"), QStringLiteral("0571-1"),
                     QStringLiteral("13900000000"), c.detail.Zip, QString(), QString(),
                     QStringLiteral("145"), QStringLiteral("10")});
        // The continuation row is as wide as the header but has only its title (2), price (4) and
        // count (5) filled. It has no order number, so its place right after the first row is what
        // ties it to the order.
        QStringList more(PaipaiCsvColumns().size());
        more[2] = c.lines.at(1).Title;
        more[4] = QStringLiteral("50");
        more[5] = QStringLiteral("2");
        text += row(more);
    }
    const QString path = QDir(folder).filePath(QStringLiteral("paipai%1.csv").arg(file));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write the order file");
    return path;
}

// The bare side of the file import: the same reader, then per order the careful statements
// of BareStager, the sweep and the log line.
void bareImportPaipaiFile(BareStager &stager, Bare::Statement &sweep, Bare::Statement &log,
                          const QString &path, const QString &chargeType)
{
    Sheet::Table table;
    if (!Sheet::readTable(path, QString(), &table))
        throw std::runtime_error("cannot read the order file");
    // Taken once per file, so its orders and the log line carry the same time.
    const QString now = Clock::dateTimeText(Clock::now());
    // Rows come in pairs, so `r` moves by two and row r + 1 must exist. A single row left over at
    // the end is not read.
    for (int r = 0; r + 1 < table.rowCount(); r += 2) {
        Captured c;
        const QString number = table.text(r, QStringLiteral("订单号"));
        c.listed = {number, StagedTradeStatus::BuyerPaid, Shop,
                    table.text(r, QStringLiteral("商品名称")),
                    Clock::parseDateTime(table.text(r, QStringLiteral("订单创建时间"))),
                    table.text(r, QStringLiteral("买家QQ")),
                    table.text(r, QStringLiteral("收货人姓名"))};
        c.detail.OrderID = NewUniqueId() + number;
        c.detail.TradeNO = number;
        c.detail.CustomerID = c.listed.CustomerID;
        c.detail.CustomerName = c.listed.CustomerName;
        c.detail.Province = table.text(r, QStringLiteral("收货地址-省市"));
        c.detail.Adr = c.detail.Province + u' ' + table.text(r, QStringLiteral("收货地址-街道地址"));
        c.detail.Phone = table.text(r, QStringLiteral("收货人电话")) + u' ' +
                         table.text(r, QStringLiteral("收货人手机"));
        c.detail.City = QStringLiteral("杭州市");
        c.detail.Town = QStringLiteral("西湖区");
        c.detail.Zip = table.text(r, QStringLiteral("邮编"));
        c.detail.TotalPrice = table.text(r, QStringLiteral("总金额")).toDouble();
        c.detail.PostFee = table.text(r, QStringLiteral("运费")).toDouble();
        c.detail.PayID = table.text(r, QStringLiteral("财付通订单号"));
        c.detail.TradeStatus = StagedTradeStatus::BuyerPaid;
        c.detail.PayTime = table.text(r, QStringLiteral("财付通付款时间"));
        // The order's own fields came from row r; its goods lines are rows r and r + 1.
        for (int line = 0; line < 2; ++line) {
            const int at = r + line;
            const double price = table.text(at, QStringLiteral("商品单价")).toDouble();
            const double count = table.text(at, QStringLiteral("商品数量")).toDouble();
            const double adjustment = table.text(at, QStringLiteral("调价")).toDouble();
            // Turns an amount added to the line into a factor: price 45, count 1 and adjustment -5
            // give 1 - 5/45, about 0.889, which stageLine() multiplies back to 40. An empty
            // adjustment reads as 0 and gives 1. Price and count must not be zero.
            c.lines.append({line + 1, QString(), table.text(at, QStringLiteral("商品名称")),
                            QString(), price, count, 1 + adjustment / (price * count)});
        }
        stager.stage(c, now, chargeType);
    }
    // stage() leaves its rows at GetStatus 3. One update after the last order moves those of this
    // shop to 4, which spares an update per order.
    sweep.run(Shop);
    log.run(now, Shop, QStringLiteral("CSV导入"));
}

// A Taobao report pair in `folder` ("OrderList.csv" and "OrderDetail.csv", GBK as the platform
// writes them): `count` paid orders of two lines each whose titles name goods of the shop.
void writeTaobaoReports(const QString &folder, int round, const std::vector<Captured> &orders,
                        int count)
{
    const auto csv = [](const QStringList &cells) { return cells.join(u',') + "\r\n"; };
    QString list = csv(TaobaoOrderReportColumns());
    QString lines = csv(TaobaoLineReportColumns());
    for (int i = 0; i < count; ++i) {
        const Captured &c = orders.at(size_t(i) % orders.size());
        const QString number = QStringLiteral("TB%1-%2").arg(round).arg(i);
        list += csv({number, QStringLiteral("买家已付款，等待卖家发货"), c.lines.at(0).Title,
                     QStringLiteral("2012-03-01 09:30:00"), QStringLiteral("2012-03-01 10:00:00"),
                     c.detail.CustomerID, c.detail.CustomerName, QStringLiteral("快递"),
                     QStringLiteral("浙江省 杭州市 西湖区 文一路1号(310000)"),
                     QStringLiteral("13900000000"), QStringLiteral("0571-1"), QString(), QString(),
                     QStringLiteral("pay@example.com"), QStringLiteral("145"),
                     QStringLiteral("10")});
        // Two rows per order in the second file, tied to the first file by the order number alone.
        for (int line = 0; line < 2; ++line)
            lines += csv({number, QString(), c.lines.at(line).Title, QString(), QString(),
                          QStringLiteral("45"), QStringLiteral("1"), QString()});
    }
    // The file names are fixed, so each report pair needs a folder of its own or it would
    // overwrite the one before.
    QDir().mkpath(folder);
    for (const auto &[name, text] : {std::pair{QStringLiteral("OrderList.csv"), list},
                                     std::pair{QStringLiteral("OrderDetail.csv"), lines}}) {
        QFile out(QDir(folder).filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(Text::toGbk(text)) < 0)
            throw std::runtime_error("cannot write the report");
    }
}

// The bare side of the report import: the same reader for both files, the lines grouped by
// order once, per order the careful statements of BareStager, the log lines and the copies.
void bareImportTaobaoReports(BareStager &stager, Bare::Statement &log, const QString &folder,
                             const QString &history, const QString &chargeType)
{
    Sheet::Table orders;
    Sheet::Table lines;
    if (!Sheet::readTable(QDir(folder).filePath(QStringLiteral("OrderList.csv")), QString(),
                          &orders) ||
        !Sheet::readTable(QDir(folder).filePath(QStringLiteral("OrderDetail.csv")), QString(),
                          &lines))
        throw std::runtime_error("cannot read the report");
    // Maps each order number to its rows in the line report, in file order. With it an order finds
    // its lines in one look-up instead of a pass over the whole file.
    QHash<QString, QList<int>> linesOf;
    for (int r = 0; r < lines.rowCount(); ++r)
        linesOf[lines.text(r, QStringLiteral("订单编号"))].append(r);
    const QString now = Clock::dateTimeText(Clock::now());
    for (int r = 0; r < orders.rowCount(); ++r) {
        Captured c;
        const QString number = orders.text(r, QStringLiteral("订单编号"));
        // The names for the title, the phone and the payment time end in a space. It is part of
        // the name asked for, so trimming it would ask for another column.
        c.listed = {number, StagedTradeStatus::BuyerPaid, Shop,
                    orders.text(r, QStringLiteral("宝贝标题 ")),
                    Clock::parseDateTime(orders.text(r, QStringLiteral("订单创建时间"))),
                    orders.text(r, QStringLiteral("买家会员名")),
                    orders.text(r, QStringLiteral("收货人姓名"))};
        c.detail.OrderID = NewUniqueId() + number;
        c.detail.TradeNO = number;
        c.detail.CustomerID = c.listed.CustomerID;
        c.detail.CustomerName = c.listed.CustomerName;
        // These constants repeat the address that writeTaobaoReports() puts in each row, so this
        // side parses no address and suits only files written there.
        c.detail.Province = QStringLiteral("浙江省");
        c.detail.City = QStringLiteral("杭州市");
        c.detail.Town = QStringLiteral("西湖区");
        c.detail.Zip = QStringLiteral("310000");
        c.detail.Adr = QStringLiteral("浙江省 杭州市 西湖区 文一路1号");
        c.detail.Phone = orders.text(r, QStringLiteral("联系电话 ")) + u' ' +
                         orders.text(r, QStringLiteral("联系手机"));
        c.detail.Email = orders.text(r, QStringLiteral("买家支付宝账号"));
        c.detail.TotalPrice = orders.text(r, QStringLiteral("买家实际支付金额")).toDouble();
        c.detail.PostFee = orders.text(r, QStringLiteral("买家应付邮费")).toDouble();
        c.detail.TradeStatus = StagedTradeStatus::BuyerPaid;
        c.detail.PayTime = orders.text(r, QStringLiteral("订单付款时间 "));
        // A number without lines gives an empty list here, and the order is then staged with none.
        // The line number is the count so far plus one.
        for (const int at : linesOf.value(number))
            c.lines.append({int(c.lines.size()) + 1, QString(),
                            lines.text(at, QStringLiteral("标题")), QString(),
                            lines.text(at, QStringLiteral("价格")).toDouble(),
                            lines.text(at, QStringLiteral("购买数量")).toDouble(), 1});
        stager.stage(c, now, chargeType);
    }
    log.run(now, Shop, QStringLiteral("CSV导入"));
    QDir().mkpath(history);
    // The copies have the first four characters of `now` before their names. QFile::copy does not
    // replace an existing file, and the caller passes a different history folder each round.
    for (const QString &name : {QStringLiteral("OrderList.csv"), QStringLiteral("OrderDetail.csv")})
        QFile::copy(QDir(folder).filePath(name), QDir(history).filePath(now.left(4) + name));
    log.run(now, Shop, QStringLiteral("CSV文件备份"));
}

// The API order window's pages of the ready orders: oldest first, orders of one time by RecID.
// The kit side pages as the window does (PagedList, page 1 by its button); the bare side is the
// one statement a careful hand would write, prepared once, read into kept cells.
QList<BenchRow> apiOrderPages(const BenchOptions &options)
{
    constexpr int pageSize = 30;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString fields = StagedListRow::fields().join(u',');
    PagedList pages(QStringLiteral("qv_TradeLog"), fields, QStringLiteral("TradeTime"));
    pages.setKeyOrder(false, QStringLiteral("RecID"));
    pages.setPageSize(pageSize);
    pages.setCondition(ListableStagedRows(StagedClassCondition(StagedClassNode::Ready)));
    const int total = pages.totalRows();
    // Spells out by hand the condition that the program's side gets from its own helpers. If the
    // two stop selecting the same rows, the comparison below throws.
    Bare::Statement bare(db, "SELECT " + fields.toStdString() +
                                 " FROM qv_TradeLog WHERE GetStatus = 4 AND PostStatus = 0 "
                                 "AND sFlag = 1 ORDER BY TradeTime, RecID LIMIT ? OFFSET ?");
    Bare::Cells bareCells;
    // Page 3 of 30 rows skips 60; the product is taken in 64 bits. The rows stay in bareCells for
    // the comparison after the timing.
    const auto readBare = [&](int page) {
        bare.bind(1, pageSize);
        bare.bind(2, std::int64_t(pageSize) * (page - 1));
        Bare::keepCells(bare, bareCells);
    };

    // At least one page even with no ready orders, so the offset cannot become negative. Of 7
    // pages the middle one is 4; with a single page all three entries are page 1.
    const int last = qMax(1, pages.pageCount());
    const QList<QPair<QString, int>> wanted = {{QStringLiteral("first"), 1},
                                               {QStringLiteral("middle"), (last + 1) / 2},
                                               {QStringLiteral("last"), last}};
    QList<BenchRow> rows;
    for (const auto &[which, page] : wanted) {
        BenchRow row;
        row.path = QStringLiteral("API order list, page %1").arg(which);
        row.note = QStringLiteral("page %1 of %2, %3 ready orders").arg(page).arg(last).arg(total);
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] {
                // Page 1 goes through the list object, while the other pages run the paging SQL
                // directly with the same condition, fields and order.
                if (page == 1) {
                    pages.firstPage();
                } else {
                    const BoundSql sql =
                        BuildTiedPagedSql(QStringLiteral("qv_TradeLog"), pages.condition(), fields,
                                          page, false, QStringLiteral("TradeTime"),
                                          QStringLiteral("RecID"), pageSize);
                    Db::selectRows(MainConnStr, sql.sql, sql.values);
                }
            }));
            row.bare.add(Timing::measure([&] { readBare(page); }));
        }
        // Both sides must list the same orders.
        const BoundSql sql = BuildTiedPagedSql(QStringLiteral("qv_TradeLog"), pages.condition(),
                                               fields, page, false, QStringLiteral("TradeTime"),
                                               QStringLiteral("RecID"), pageSize);
        // Read once more outside the timing, because the timed calls keep no rows for a
        // comparison. bareCells still holds the last timed read of this page, which needs
        // options.repeats to be at least 1.
        const Db::RowSet kit = Db::selectRows(MainConnStr, sql.sql, sql.values);
        const size_t columns = size_t(bare.columnCount());
        // First the number of cells, then the first column of each row in order. Row i starts at
        // cell i * columns: with 4 columns, row 2 starts at cell 8.
        bool same = size_t(kit.rowCount()) * columns == bareCells.size();
        for (int i = 0; same && i < kit.rowCount(); ++i)
            same = kit.value(i, 0).toLongLong() == bareCells.integer(size_t(i) * columns);
        if (!same)
            throw std::runtime_error("the API order list pages differ");
        // The ratio mark is set for page 1 alone, the time mark below for each page.
        if (page == 1)
            row.ratioMark = 1.5;
        row.msMark = Timing::FirstRowsMarkMs;
        rows << row;
    }
    return rows;
}

} // namespace benchcapture_detail

QList<BenchRow> BenchCapture(const BenchOptions &options)
{
    using namespace benchcapture_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // Two orders per operation, one for each side, so neither side meets a trade number that the
    // other has staged.
    const std::vector<Captured> orders = drawOrders(db, 2 * options.operations);

    CaptureTask task;
    task.TaskShopName = Shop;
    task.ShopChargeType = QStringLiteral("在线支付");
    BareStager bare(db);
    BenchRow staging;
    staging.path = QStringLiteral("stage captured order, each");
    staging.ratioMark = 2.0; // at least half the rate of the bare statements
    // Even positions go to the program and odd ones to the bare statements. Taking turns keeps the
    // tables about equally large for both sides as they grow.
    for (size_t i = 0; i + 1 < orders.size(); i += 2) {
        const Captured &mine = orders.at(i);
        staging.function.add(Timing::measure([&] {
            InsertListRow(task, mine.listed);
            if (WriteStagedOrderDetail(task, mine.detail, mine.lines) != DetailWrite::Written)
                throw std::runtime_error("a captured order was not staged");
        }));
        // Made before the measured call, so formatting this time does not count for the bare side.
        const QString now = Clock::dateTimeText(Clock::now());
        staging.bare.add(Timing::measure([&] { bare.stage(orders.at(i + 1), now, task.ShopChargeType); }));
    }
    staging.note = QStringLiteral("%1 orders of 2 lines each side, alternating")
                       .arg(staging.function.count());

    // Every staged order complete and ready: the list the staging window opens with.
    Bare::exec(db, "UPDATE qv_TradeLog SET GetStatus = 4, sFlag = 1 WHERE GetStatus = 3");
    const BoundSql query = DefaultStagedListQuery();
    // The staged rows pass this filter because of the update above: stage() itself leaves
    // GetStatus at 3 and sFlag at 0.
    Bare::Statement bareList(db, "SELECT " + StagedListRow::fields().join(u',').toStdString() +
                                     " FROM qv_TradeLog WHERE GetStatus = 4 AND PostStatus = 0 "
                                     "AND sFlag = 1 ORDER BY RecID");
    BenchRow list;
    list.path = QStringLiteral("staging list, ready orders");
    list.ratioMark = 1.5;
    list.msMark = Timing::FirstRowsMarkMs;
    Db::RowSet listed;
    // The bare side keeps every row it reads, as the list must.
    Bare::Cells bareCells;
    for (int i = 0; i < options.repeats; ++i) {
        list.function.add(Timing::measure(
            [&] { listed = Db::selectRows(MainConnStr, query.sql, query.values); }));
        list.bare.add(Timing::measure([&] { Bare::keepCells(bareList, bareCells); }));
    }
    const size_t listedCells = size_t(listed.rowCount()) * size_t(listed.columnCount());
    // Compares the number of cells, not their contents. The row count must also reach the number
    // of orders staged, 1000 for 500 operations, so rows missing on both sides are noticed too.
    if (listedCells != bareCells.size() || listed.rowCount() < int(orders.size()))
        throw std::runtime_error("the staging lists differ");
    list.note = QStringLiteral("%1 rows of %2 columns, the whole list")
                    .arg(listed.rowCount())
                    .arg(listed.columnCount());

    // Paipai order files imported whole, the import against the bare statements, taking turns.
    QTemporaryDir files;
    if (!files.isValid())
        throw std::runtime_error("no folder for the order files");
    // One order per 50 operations, so 500 give files of 10 orders. Below 50 the division yields 0,
    // and the minimum of 1 keeps the files from being empty.
    const int perFile = qMax(1, options.operations / 50);
    Bare::Statement sweep(db, "UPDATE qv_TradeLog SET GetStatus = 4 WHERE GetStatus = 3 AND "
                              "ShopName = ?");
    Bare::Statement log(db, "INSERT INTO Log (\"Time\", Shop, Event) VALUES (?, ?, ?)");
    BenchRow csv;
    csv.path = QStringLiteral("Paipai order file import, whole file");
    csv.ratioMark = 2.0;
    for (int i = 0; i < 10; ++i) {
        // Even file numbers for the program and odd ones for the bare side, which keeps their
        // order numbers apart (PP0-0 and PP1-0). Both files are written before the clock starts.
        const QString mine = writePaipaiFile(files.path(), 2 * i, orders, perFile);
        const QString theirs = writePaipaiFile(files.path(), 2 * i + 1, orders, perFile);
        csv.function.add(Timing::measure([&] {
            if (!ImportPaipaiCsv(task, mine).error.isEmpty())
                throw std::runtime_error("an order file was not imported");
        }));
        csv.bare.add(Timing::measure(
            [&] { bareImportPaipaiFile(bare, sweep, log, theirs, task.ShopChargeType); }));
    }
    csv.note = QStringLiteral("10 files of %1 orders of 2 rows each side").arg(perFile);

    // Taobao report pairs imported whole, the import against the bare statements, taking turns.
    BenchRow report;
    report.path = QStringLiteral("Taobao order report import, both files");
    report.ratioMark = 2.0;
    for (int i = 0; i < 10; ++i) {
        // Each side gets its own folder, tb0 and tb1 in the first round, and with it a separate
        // history folder beneath.
        const QString mine = QDir(files.path()).filePath(QStringLiteral("tb%1").arg(2 * i));
        const QString theirs = QDir(files.path()).filePath(QStringLiteral("tb%1").arg(2 * i + 1));
        writeTaobaoReports(mine, 2 * i, orders, perFile);
        writeTaobaoReports(theirs, 2 * i + 1, orders, perFile);
        report.function.add(Timing::measure([&] {
            const TaobaoReportResult result =
                ImportTaobaoReport(task, mine, QDir(mine).filePath(QStringLiteral("his")));
            // An import that reports no error but staged fewer orders than the file holds counts
            // as failed too, since its time would cover less work.
            if (!result.error.isEmpty() || result.stagedOrders != perFile)
                throw std::runtime_error("a report was not imported");
        }));
        report.bare.add(Timing::measure([&] {
            bareImportTaobaoReports(bare, log, theirs, QDir(theirs).filePath(QStringLiteral("his")),
                                    task.ShopChargeType);
        }));
    }
    report.note = QStringLiteral("10 reports of %1 orders of 2 lines each side").arg(perFile);
    // The paged list comes last because it needs ready orders in the table, which the parts above
    // have left there.
    return QList<BenchRow>{staging, list, csv, report} + apiOrderPages(options);
}

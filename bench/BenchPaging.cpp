#include "BarePages.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "stock/BillSh.h"
#include "stock/Bill_IN.h"
#include "stock/StockBills.h"
#include "Timing.h"
#include "ui/PagedList.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QVariant>

#include <memory>
#include <stdexcept>

namespace benchpaging_detail {

constexpr int PageSize = 30;
constexpr double FirstPageMark = 1.5;

// One list as a window pages it: the kit's table and field list, and the table the bare
// statement reads the same rows from.
struct List
{
    QString name;
    QString table;
    QString fields;
    QString bareTable;
    BoundSql condition;
};

BarePager barePagerOf(sqlite3 *db, const List &list)
{
    return BarePager(db, list.fields, list.bareTable, list.condition.sql, list.condition.values,
                     PageSize);
}

// A page as the kit reads it (PagedList: BuildPagedSql through Db::selectRows).
Db::RowSet kitPage(const List &list, int page)
{
    const BoundSql sql = BuildPagedSql(list.table, list.condition, list.fields, page, true,
                                       QStringLiteral("RecID"), PageSize);
    return Db::selectRows(MainConnStr, sql.sql, sql.values);
}

// Both sides must return the same rows, or the comparison means nothing.
void checkSameRows(const Db::RowSet &kit, BarePager &bare, int page, const QString &what)
{
    bare.page(page);
    const std::vector<std::int64_t> bareKeys = bare.keysRead();
    const int key = kit.columnIndex(QStringLiteral("RecID"));
    bool same = key >= 0 && kit.rowCount() == int(bareKeys.size());
    for (int i = 0; same && i < kit.rowCount(); ++i)
        same = kit.value(i, key).toLongLong() == bareKeys[size_t(i)];
    if (!same)
        throw std::runtime_error("the two sides return different rows: " + what.toStdString());
}

QList<BenchRow> benchList(const List &list, const BenchOptions &options, bool withCount)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BarePager bare = barePagerOf(db, list);
    QList<BenchRow> rows;
    const int total = CountRows(list.table, list.condition);
    if (withCount) {
        BenchRow count;
        count.path = QStringLiteral("count, ") + list.name;
        for (int r = 0; r < options.repeats; ++r) {
            int counted = 0;
            count.function.add(
                Timing::measure([&] { counted = CountRows(list.table, list.condition); }));
            std::int64_t bareCounted = 0;
            count.bare.add(Timing::measure([&] { bareCounted = bare.count(); }));
            if (bareCounted != counted || counted != total)
                throw std::runtime_error("counts differ for " + list.name.toStdString());
        }
        count.note = QStringLiteral("%1 rows").arg(total);
        rows << count;
    }

    const int pages = qMax(1, (total + PageSize - 1) / PageSize);
    const QList<QPair<QString, int>> wanted = {{QStringLiteral("first"), 1},
                                               {QStringLiteral("middle"), (pages + 1) / 2},
                                               {QStringLiteral("last"), pages}};
    PagedList paged(list.table, list.fields);
    paged.setPageSize(PageSize);
    paged.setCondition(list.condition);
    paged.totalRows(); // the count is in
    for (const auto &[which, page] : wanted) {
        BenchRow row;
        row.path = QStringLiteral("page %1, %2").arg(which, list.name);
        row.note = QStringLiteral("page %1 of %2").arg(page).arg(pages);
        checkSameRows(kitPage(list, page), bare, page, row.path);
        for (int r = 0; r < options.repeats; ++r) {
            if (page == 1) {
                // The page button itself.
                row.function.add(Timing::measure([&] { paged.firstPage(); }));
                checkSameRows(paged.page(), bare, 1, row.path);
            } else {
                row.function.add(Timing::measure([&] { kitPage(list, page); }));
            }
            row.bare.add(Timing::measure([&] { bare.page(page); }));
        }
        // Page 1 is what the window shows first; a later page's time is printed only.
        if (page == 1) {
            row.ratioMark = FirstPageMark;
            row.msMark = Timing::FirstRowsMarkMs;
        }
        rows << row;
    }
    return rows;
}

// One page far larger than the list, as a page size of a million gives it: page 1 shows its
// first rows at once (against the same rows by hand) and the list reads the rest part by part
// while the window is idle; the parts, read one after another, are timed and printed.
BenchRow benchLargePage(const List &list, const BenchOptions &options)
{
    constexpr int LargePage = 1000000;
    constexpr int TimedFills = 3;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BarePager bare(db, list.fields, list.bareTable, list.condition.sql, list.condition.values,
                   PartFiller::FirstPart);
    BenchRow row;
    row.path = QStringLiteral("page of %1, %2").arg(LargePage).arg(list.name);
    row.ratioMark = FirstPageMark;
    row.msMark = Timing::FirstRowsMarkMs;
    PagedList paged(list.table, list.fields);
    paged.setPageSize(LargePage);
    paged.setCondition(list.condition);
    Timing::Samples fill;
    Timing::Samples atOnce;
    int listed = 0;
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { paged.firstPage(); }));
        checkSameRows(paged.page(), bare, 1, row.path);
        row.bare.add(Timing::measure([&] { bare.page(1); }));
        if (r >= TimedFills)
            continue;
        PartFiller::Reader rest = paged.restOfPage();
        listed = paged.page().rowCount();
        fill.add(Timing::measure([&] {
            for (Db::RowSet part = rest(RecordGrid::RowsInPart); !part.isEmpty();
                 part = rest(RecordGrid::RowsInPart))
                listed += part.rowCount();
        }));
        // What the first rows would wait for if the page were read whole.
        const BoundSql whole = paged.lastQuery();
        atOnce.add(Timing::measure([&] { Db::selectRows(MainConnStr, whole.sql, whole.values); }));
    }
    if (listed != paged.totalRows() || paged.pageCount() != 1)
        throw std::runtime_error("the large page lists other rows: " + row.path.toStdString());
    row.note = QStringLiteral("first %1 rows; all %2 in parts of %3 while idle: %4 ms (read "
                              "whole: %5 ms)")
                   .arg(PartFiller::FirstPart)
                   .arg(listed)
                   .arg(RecordGrid::RowsInPart)
                   .arg(fill.median(), 0, 'f', 0)
                   .arg(atOnce.median(), 0, 'f', 0);
    return row;
}

// A bill browser opened as the seller opens it: made and shown with page 1 of every bill (the
// count follows in the background), against page 1 by hand, prepared once.
template <typename W> BenchRow benchBillBrowser(const QString &path, const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BenchRow row;
    row.path = path;
    row.msMark = Timing::FirstRowsMarkMs;
    std::unique_ptr<BarePager> bare;
    int shown = 0;
    int total = 0;
    for (int r = 0; r < options.repeats; ++r) {
        std::unique_ptr<W> window;
        row.function.add(Timing::measure([&] {
            window = std::make_unique<W>();
            window->show(); // the first show lists page 1
        }));
        shown = window->DBGrid1->records()->rowCount();
        total = window->list().totalRows(); // the count in before the next round
        if (!bare)
            bare =
                std::make_unique<BarePager>(db, QStringLiteral("*"), window->list().table(),
                                            QString(), QVariantList(), window->list().pageSize());
        row.bare.add(Timing::measure([&] { bare->page(1); }));
        const std::vector<std::int64_t> read = bare->keysRead();
        if (int(read.size()) != shown || shown == 0 ||
            read.front() !=
                window->DBGrid1->records()->value(0, QStringLiteral("RecID")).toLongLong())
            throw std::runtime_error("the window lists other bills: " + path.toStdString());
        window.reset();
    }
    row.note = QStringLiteral("page 1 shown, count in the background; %1 bills").arg(total);
    return row;
}

} // namespace benchpaging_detail

QList<BenchRow> BenchPagedOrders(const BenchOptions &options)
{
    using namespace benchpaging_detail;
    const QString surname = QStringLiteral("%王%");
    const QString orders = QStringLiteral("V_Trade");
    const QList<List> lists = {
        {QStringLiteral("all orders"), orders, QStringLiteral("*"), QStringLiteral("zt_Trade"),
         BoundSql()},
        {QStringLiteral("stage 交易完成"), orders, QStringLiteral("*"), QStringLiteral("zt_Trade"),
         BoundSql{QStringLiteral("TradeStatus = ?"), {QStringLiteral("交易完成")}}},
        {QStringLiteral("name like %王%"), orders, QStringLiteral("*"), QStringLiteral("zt_Trade"),
         BoundSql{QStringLiteral("CustomerName LIKE ? ESCAPE '\\' OR SndTo LIKE ? ESCAPE '\\'"),
                  {surname, surname}}},
    };
    QList<BenchRow> rows;
    for (const List &list : lists)
        rows += benchList(list, options, true);
    return rows;
}

QList<BenchRow> BenchPagedLists(const BenchOptions &options)
{
    using namespace benchpaging_detail;
    // The customer picker's field list, and the goods browser's.
    const QString customerFields = QStringLiteral(
        "RecID,customerID,Name,City,Adr,Zip,Tel,eMail,QQ,cellphone,RegTime,Class,memberGrade,"
        "memberID,score,preDeposit,province,Area,Remark,HintRemark,blacklist");
    const QList<List> lists = {
        {QStringLiteral("all customers"), QStringLiteral("zt_Customer"), customerFields,
         QStringLiteral("zt_Customer"), BoundSql()},
        {QStringLiteral("all goods"), QStringLiteral("zt_Goods"), QStringLiteral("*"),
         QStringLiteral("zt_Goods"), BoundSql()},
    };
    QList<BenchRow> rows;
    for (const List &list : lists)
        rows += benchList(list, options, false);
    rows << benchLargePage(lists.first(), options);
    return rows;
}

QList<BenchRow> BenchPagedBills(const BenchOptions &options)
{
    using namespace benchpaging_detail;
    // A goods number that stock bills carry, as a seller searches for it.
    const QString goodsNo =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT GoodsNO FROM zt_StockOut_Detail ORDER BY RecID LIMIT 1"))
            .toString();
    const StockBillSearch outGoods =
        StockBillSearchCondition(StockBillKind::Out, BillSearchGoodsNumber, goodsNo);
    const StockBillSearch inGoods =
        StockBillSearchCondition(StockBillKind::In, BillSearchGoodsNumber, goodsNo);
    const QString out = StockBillProfileOf(StockBillKind::Out).headerTable;
    const QString in = StockBillProfileOf(StockBillKind::In).headerTable;
    const QString outView = StockBillProfileOf(StockBillKind::Out).goodsView;
    const QList<List> lists = {
        {QStringLiteral("all out-bills"), out, QStringLiteral("*"), out, BoundSql()},
        {QStringLiteral("all in-bills"), in, QStringLiteral("*"), in, BoundSql()},
        // One row per matching line, read from the join of bills and lines.
        {QStringLiteral("out-bill lines, goods ") + goodsNo, outView, QStringLiteral("*"), outView,
         outGoods.condition},
        {QStringLiteral("in-bills, goods ") + goodsNo, in, QStringLiteral("*"), in,
         inGoods.condition},
    };
    QList<BenchRow> rows;
    rows << benchBillBrowser<TForm_billSh>(QStringLiteral("open, 出库单 (all out-bills)"), options);
    rows << benchBillBrowser<TForm_bill_IN>(QStringLiteral("open, 入库单 (all in-bills)"), options);
    for (const List &list : lists)
        rows += benchList(list, options, !list.condition.isEmpty());
    return rows;
}

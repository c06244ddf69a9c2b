#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "stock/StockActions.h"
#include "stock/StockRecords.h"
#include "stock/Stock_IN_OUT.h"
#include "Timing.h"
#include "ui/PagedList.h"
#include "ui/RecordGrid.h"

#include <QTabWidget>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchstockrecords_detail {

constexpr double ReadMark = 1.5;

// The first column of every row a hand-written read returns, every other cell read as text.
std::vector<std::string> bareRead(Bare::Statement &statement, const QVariantList &values)
{
    statement.bindTexts(values);
    std::vector<std::string> first;
    const int columns = statement.columnCount();
    while (statement.step()) {
        first.emplace_back(statement.text(0));
        for (int c = 1; c < columns; ++c)
            (void)statement.text(c);
    }
    return first;
}

void checkSame(const Db::RowSet &function, const std::vector<std::string> &bare,
               const QString &what)
{
    bool same = function.rowCount() == int(bare.size());
    for (int i = 0; same && i < function.rowCount(); ++i)
        same = function.value(i, 0).toString().toStdString() == bare[size_t(i)];
    if (!same)
        throw std::runtime_error("the two sides return different rows: " + what.toStdString());
}

// The first and the last page of one list of the records window, as its pager reads them, against
// the same page read by hand (the last one by OFFSET over the goods' lines).
QList<BenchRow> benchRecordList(sqlite3 *db, StockRecordKind kind, const QString &name,
                                const QString &goodsNo, const BenchOptions &options)
{
    const StockRecordListSpec spec = StockRecordListOf(kind);
    PagedList paged(spec.view, spec.fields);
    paged.setCondition(StockRecordCondition(goodsNo));
    const int pageSize = paged.pageSize();
    const int pages = qMax(1, paged.pageCount());
    const std::string select = "SELECT " + spec.fields.toStdString() + " FROM " +
                               spec.view.toStdString() +
                               " WHERE GoodsNO = ? ORDER BY RecID DESC LIMIT " +
                               std::to_string(pageSize);
    Bare::Statement first(db, select);
    Bare::Statement last(db, select + " OFFSET " + std::to_string((pages - 1) * pageSize));
    const QVariantList values = {goodsNo};

    BenchRow firstRow;
    firstRow.path = QStringLiteral("stock records, %1, first page").arg(name);
    firstRow.ratioMark = ReadMark;
    firstRow.note = QStringLiteral("%1 lines, goods %2").arg(paged.totalRows()).arg(goodsNo);
    paged.firstPage();
    checkSame(paged.page(), bareRead(first, values), firstRow.path);
    BenchRow lastRow;
    lastRow.path = QStringLiteral("stock records, %1, last page").arg(name);
    lastRow.note = QStringLiteral("page %1").arg(pages);
    paged.lastPage();
    checkSame(paged.page(), bareRead(last, values), lastRow.path);
    // The first pages take turns among themselves, then the last pages: a first page timed
    // right after the other side's long last page would start from cold caches.
    for (int r = 0; r < options.repeats; ++r) {
        firstRow.function.add(Timing::measure([&] { paged.firstPage(); }));
        firstRow.bare.add(Timing::measure([&] { bareRead(first, values); }));
    }
    for (int r = 0; r < options.repeats; ++r) {
        lastRow.function.add(Timing::measure([&] { paged.lastPage(); }));
        lastRow.bare.add(Timing::measure([&] { bareRead(last, values); }));
    }
    return {firstRow, lastRow};
}

// Page 1 of `kind`'s list of `goodsNo` by hand, prepared once.
class BareFirstPage
{
public:
    BareFirstPage(sqlite3 *db, StockRecordKind kind, const QString &goodsNo, int pageSize)
        : m_goodsNo(goodsNo)
        , m_statement(db, "SELECT " + StockRecordListOf(kind).fields.toStdString() + " FROM " +
                              StockRecordListOf(kind).view.toStdString() +
                              " WHERE GoodsNO = ? ORDER BY RecID DESC LIMIT " +
                              std::to_string(pageSize))
    {}
    std::vector<std::string> read() { return bareRead(m_statement, {m_goodsNo}); }

private:
    QString m_goodsNo;
    Bare::Statement m_statement;
};

// The records window as the goods windows open it: made and shown with page 1 of the stock-in
// lines of `inGoods` (the count follows in the background); then, on a window opened for
// `outGoods`, its stock-out tab chosen. Each against page 1 by hand.
QList<BenchRow> benchRecordsWindow(sqlite3 *db, const QString &inGoods, const QString &outGoods,
                                   const BenchOptions &options)
{
    const int pageSize = PagedList::configuredPageSize();
    BareFirstPage bareIn(db, StockRecordKind::In, inGoods, pageSize);
    BareFirstPage bareOut(db, StockRecordKind::Out, outGoods, pageSize);
    BenchRow open;
    open.path = QStringLiteral("open, 出入库记录 (stock-in tab)");
    open.msMark = Timing::FirstRowsMarkMs;
    BenchRow tab;
    tab.path = QStringLiteral("tab, 出入库记录 stock-out");
    tab.msMark = Timing::FirstRowsMarkMs;
    int inLines = 0;
    int outLines = 0;
    for (int r = 0; r < options.repeats; ++r) {
        std::unique_ptr<TForm_Stock_IN_OUT> window;
        open.function.add(Timing::measure([&] {
            window = std::make_unique<TForm_Stock_IN_OUT>();
            window->GoodsNumber = inGoods;
            window->show(); // the first show lists the stock-in tab's page 1
        }));
        const TForm_Stock_IN_OUT::RecordTab &in = window->recordTab(StockRecordKind::In);
        inLines = in.list->totalRows();
        std::vector<std::string> read;
        open.bare.add(Timing::measure([&] { read = bareIn.read(); }));
        checkSame(in.list->page(), read, open.path);
        window.reset();

        window = std::make_unique<TForm_Stock_IN_OUT>();
        window->GoodsNumber = outGoods;
        window->show();
        (void)window->recordTab(StockRecordKind::In).list->totalRows();
        tab.function.add(Timing::measure([&] { window->PageControl2->setCurrentWidget(window->TabSheet5); }));
        const TForm_Stock_IN_OUT::RecordTab &out = window->recordTab(StockRecordKind::Out);
        outLines = out.list->totalRows();
        tab.bare.add(Timing::measure([&] { read = bareOut.read(); }));
        checkSame(out.list->page(), read, tab.path);
        window.reset();
    }
    open.note = QStringLiteral("page 1 shown, count in the background; %1 lines, goods %2")
                    .arg(inLines)
                    .arg(inGoods);
    tab.note = QStringLiteral("page 1 shown, count in the background; %1 lines, goods %2")
                   .arg(outLines)
                   .arg(outGoods);
    return {open, tab};
}

// The goods of the most lines in `table`.
QString busiestGoods(const QString &table)
{
    return Db::scalar(MainConnStr, QStringLiteral("SELECT GoodsNO FROM ") + table +
                                       QStringLiteral(" WHERE coalesce(GoodsNO, '') <> '' "
                                                      "GROUP BY GoodsNO ORDER BY count(*) DESC, "
                                                      "GoodsNO LIMIT 1"))
        .toString();
}

} // namespace benchstockrecords_detail

QList<BenchRow> BenchStockRecords(const BenchOptions &options)
{
    using namespace benchstockrecords_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;
    const QString outGoods = busiestGoods(QStringLiteral("zt_StockOut_Detail"));
    const QString inGoods = busiestGoods(QStringLiteral("zt_StockIN_Detail"));
    rows += benchRecordsWindow(db, inGoods, outGoods, options);
    rows += benchRecordList(db, StockRecordKind::Out, QStringLiteral("stock-out"), outGoods,
                            options);
    rows += benchRecordList(db, StockRecordKind::In, QStringLiteral("stock-in"), inGoods, options);
    const QString counted = busiestGoods(QStringLiteral("zt_StockCheck_Detail"));
    if (!counted.isEmpty())
        rows += benchRecordList(db, StockRecordKind::Check, QStringLiteral("counts"), counted,
                                options);

    // 今日断货 on the day of the newest stock-out, against the same statement by hand.
    const QDate day = Clock::parseDate(
        Db::scalar(MainConnStr, QStringLiteral("SELECT max(substr(Chg0, 1, 10)) FROM zt_Goods"))
            .toString());
    const BoundSql query = OutOfStockOnDay(day);
    Bare::Statement bare(db, query.sql.toStdString());
    BenchRow outOfStock;
    outOfStock.path = QStringLiteral("out of stock on ") + Clock::dateText(day);
    outOfStock.ratioMark = ReadMark;
    const Db::RowSet found = Db::selectRows(MainConnStr, query.sql, query.values);
    checkSame(found, bareRead(bare, query.values), outOfStock.path);
    outOfStock.note = QStringLiteral("%1 goods").arg(found.rowCount());
    for (int r = 0; r < options.repeats; ++r) {
        outOfStock.function.add(
            Timing::measure([&] { Db::selectRows(MainConnStr, query.sql, query.values); }));
        outOfStock.bare.add(Timing::measure([&] { bareRead(bare, query.values); }));
    }
    rows << outOfStock;
    return rows;
}

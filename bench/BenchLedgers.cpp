#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "stock/GoodsViews.h"
#include "stock/StockLedgers.h"
#include "Timing.h"
#include "ui/RecordGrid.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace benchledgers_detail {

constexpr double ReadMark = 1.5;

// What a hand-written read keeps of its rows: every cell as a list keeps it, and the first
// column of each row as text (to compare).
struct BareRows
{
    Bare::Cells cells;
    std::vector<std::string> first;
};

BareRows bareRead(Bare::Statement &statement, const QVariantList &values)
{
    statement.bindTexts(values);
    BareRows rows;
    Bare::keepCells(statement, rows.cells);
    const size_t columns = size_t(statement.columnCount());
    for (size_t i = 0; columns > 0 && i < rows.cells.size(); i += columns)
        rows.first.emplace_back(rows.cells.text(i));
    return rows;
}

void checkSame(const QStringList &function, const BareRows &bare, const QString &what)
{
    bool same = function.size() == qsizetype(bare.first.size());
    for (qsizetype i = 0; same && i < function.size(); ++i)
        same = function.at(i).toStdString() == bare.first[size_t(i)];
    if (!same)
        throw std::runtime_error("the two sides return different rows: " + what.toStdString());
}

QStringList firstColumn(const Db::RowSet &rows)
{
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.value(row, 0).toString();
    return values;
}

// The ledger's statement as it read every row before it showed any, written by hand: the
// reference the parted statement must give the same rows as.
std::string wholeLedgerStatement(StockBillKind kind, const StockLedgerFilter &filter,
                                 QVariantList &values)
{
    const StockBillProfile &bills = StockBillProfileOf(kind);
    std::string sql = "SELECT h.BillID FROM " + bills.headerTable.toStdString() + " h JOIN " +
                      bills.lineTable.toStdString() + " l ON l.ID = h.ID WHERE h." +
                      bills.statusColumn.toStdString() + " = ?";
    values = {QStringLiteral("已审核")};
    if (filter.dateOn) {
        sql += " AND h.\"Date\" >= ? AND h.\"Date\" < ?";
        values << Clock::dateText(filter.from) << Clock::dateText(filter.to.addDays(1));
    }
    if (filter.goodsOn) {
        sql += " AND l.GoodsNO = ?";
        values << filter.goodsNo;
    }
    if (filter.classOn) {
        sql += " AND l.GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE coalesce(Class, '') = ?)";
        values << filter.classPath;
    }
    return sql + " ORDER BY h.RecID, l.RecID";
}

// One ledger query as the window shows it, its first rows (RecordGrid::fillInParts: the first
// part at once, the rest while the window is idle) against the same first part prepared once
// by hand. The whole result must be the rows the statement of old read before it showed any.
BenchRow benchLedger(sqlite3 *db, const QString &path, StockBillKind kind,
                     const StockLedgerFilter &filter, const BenchOptions &options)
{
    const PartedQuery query = StockLedgerQuery(kind, filter);
    const BoundSql whole = OrderedPartedQuery(query);
    QVariantList wholeValues;
    Bare::Statement reference(db, wholeLedgerStatement(kind, filter, wholeValues));
    const QStringList found = firstColumn(ReadStockLedger(kind, filter));
    checkSame(found, bareRead(reference, wholeValues), path);

    RecordGrid grid;
    grid.fillInParts(MainConnStr, query);
    const int shown = grid.records()->rowCount();
    Bare::Statement bare(db, (whole.sql + QStringLiteral(" LIMIT %1").arg(shown)).toStdString());
    checkSame(found.mid(0, shown), bareRead(bare, whole.values), path + QStringLiteral(", first"));

    BenchRow row;
    row.path = path;
    row.ratioMark = ReadMark;
    row.msMark = Timing::FirstRowsMarkMs;
    row.note = QStringLiteral("%1 of %2 lines first").arg(shown).arg(found.size());
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { grid.fillInParts(MainConnStr, query); }));
        row.bare.add(Timing::measure([&] { bareRead(bare, whole.values); }));
    }
    grid.finishFill();
    return row;
}

// The goods sales detail of the goods sold most often, against the same statement by hand.
BenchRow benchGoodsSales(sqlite3 *db, const BenchOptions &options)
{
    const QString goodsNo =
        Db::scalar(MainConnStr, QStringLiteral("SELECT GoodsNO FROM zt_TradeGoods "
                                               "WHERE coalesce(GoodsNO, '') <> '' GROUP BY GoodsNO "
                                               "ORDER BY count(*) DESC, GoodsNO LIMIT 1"))
            .toString();
    Bare::Statement bare(
        db, "SELECT t.TradeNO AS TradeNO, t.Shop AS Shop, t.TradeTime AS TradeTime, "
            "t.CustomerID AS CustomerID, l.GoodsNO AS GoodsNO, l.GoodsName AS GoodsName, "
            "l.Spec AS Spec, l.Unit AS Unit, l.Price AS Price, l.\"Count\" AS \"Count\", "
            "l.Dis AS Dis, l.Total AS Total, l.Remark AS Remark "
            "FROM zt_TradeGoods l JOIN zt_Trade t ON t.ID = l.TradeID "
            "WHERE l.GoodsNO = ? AND +t.TradeStatus = ? ORDER BY t.RecID, l.RecID");
    const QVariantList values = {goodsNo, QStringLiteral("交易完成")};
    BenchRow row;
    row.path = QStringLiteral("goods sales detail, goods ") + goodsNo;
    row.ratioMark = ReadMark;
    row.msMark = Timing::FirstRowsMarkMs;
    const QStringList found = firstColumn(ReadGoodsSales(goodsNo));
    checkSame(found, bareRead(bare, values), row.path);
    row.note = QStringLiteral("%1 lines").arg(found.size());
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { ReadGoodsSales(goodsNo); }));
        row.bare.add(Timing::measure([&] { bareRead(bare, values); }));
    }
    return row;
}

// Saving the goods stock detail (the goods row counted by its number, then its place, status,
// description and remark written, in one transaction) against the same count and update by
// hand in an immediate transaction, over the catalogue's goods, taking turns.
BenchRow benchStockDetailSave(sqlite3 *db, const BenchOptions &options)
{
    const Db::RowSet goods =
        Db::selectRows(MainConnStr,
                       QStringLiteral("SELECT GoodsNO FROM zt_Goods GROUP BY GoodsNO "
                                      "HAVING count(*) = 1 ORDER BY GoodsNO LIMIT ?"),
                       {qint64(options.operations)});
    if (goods.rowCount() == 0)
        throw std::runtime_error("the shop has no goods for the stock detail");
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement count(db, "SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?");
    Bare::Statement update(db, "UPDATE zt_Goods SET Stock_Place = ?, Status = ?, Remark = ?, "
                               "Description = ? WHERE GoodsNO = ?");
    BenchRow row;
    row.path = QStringLiteral("save, goods stock detail, one goods");
    row.ratioMark = 2.0;
    for (int r = 0; r < options.operations; ++r) {
        const QString goodsNo = goods.value(r % goods.rowCount(), 0).toString();
        const QString place = QStringLiteral("A%1").arg(r % 40);
        const QString remark = QStringLiteral("盘点后核对 %1").arg(r);
        const GoodsStockEdits edits{goodsNo, place, QStringLiteral("正常"), QString(), remark};
        row.function.add(Timing::measure([&] {
            const GoodsStockSaveOutcome outcome = SaveGoodsStockDetail(edits, true);
            if (outcome.kind != GoodsStockSaveOutcome::Kind::Saved)
                throw std::runtime_error("the stock detail was not saved: " +
                                         outcome.message.toStdString());
        }));
        row.bare.add(Timing::measure([&] {
            begin.run();
            count.bind(1, goodsNo);
            if (!count.step() || count.integer(0) != 1)
                throw std::runtime_error("the bare side found no single goods row");
            count.reset();
            // A remark of its own: an update that leaves the row as it was writes nothing.
            update.run(place, QStringLiteral("正常"), remark + QStringLiteral("。"),
                       QStringLiteral(""), goodsNo);
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 saves").arg(options.operations);
    return row;
}

} // namespace benchledgers_detail

QList<BenchRow> BenchLedgers(const BenchOptions &options)
{
    using namespace benchledgers_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;

    // The window's default, a month up to its last day: the month of the newest bill of each
    // kind (the newest orders are not shipped yet).
    const auto monthOf = [](StockBillKind kind) {
        const QDate last = Clock::parseDate(
            Db::scalar(MainConnStr, QStringLiteral("SELECT max(substr(\"Date\", 1, 10)) FROM ") +
                                        StockBillProfileOf(kind).headerTable)
                .toString());
        StockLedgerFilter month;
        month.from = QDate(last.year(), last.month(), 1);
        month.to = last;
        return month;
    };
    const StockLedgerFilter outMonth = monthOf(StockBillKind::Out);
    rows << benchLedger(db, QStringLiteral("ledger, stock-out, one month"), StockBillKind::Out,
                        outMonth, options);
    rows << benchLedger(db, QStringLiteral("ledger, stock-in, one month"), StockBillKind::In,
                        monthOf(StockBillKind::In), options);

    // One goods over all dates, as a seller follows one item.
    StockLedgerFilter goods;
    goods.dateOn = false;
    goods.goodsOn = true;
    goods.goodsNo = Db::scalar(MainConnStr, QStringLiteral("SELECT GoodsNO FROM "
                                                           "zt_StockOut_Detail ORDER BY RecID "
                                                           "LIMIT 1"))
                        .toString();
    rows << benchLedger(db, QStringLiteral("ledger, stock-out, goods ") + goods.goodsNo,
                        StockBillKind::Out, goods, options);
    rows << benchLedger(db, QStringLiteral("ledger, stock-in, goods ") + goods.goodsNo,
                        StockBillKind::In, goods, options);

    // The class filter over one month: a sub-query over the catalogue.
    StockLedgerFilter byClass = outMonth;
    byClass.classOn = true;
    byClass.classPath =
        Db::scalar(MainConnStr, QStringLiteral("SELECT Class FROM zt_Goods WHERE Class <> '' "
                                               "ORDER BY RecID LIMIT 1"))
            .toString();
    rows << benchLedger(db, QStringLiteral("ledger, stock-out, one month, one class"),
                        StockBillKind::Out, byClass, options);

    // The invalid goods of the orders not yet shipped, against the function's statement prepared
    // once.
    Bare::Statement bare(db, InvalidGoodsSql().toStdString());
    BenchRow invalid;
    invalid.path = QStringLiteral("invalid goods, orders not yet shipped");
    invalid.ratioMark = ReadMark;
    invalid.msMark = Timing::FirstRowsMarkMs;
    QStringList found;
    for (const InvalidGoodsRow &goodsRow : ReadInvalidGoods())
        found << goodsRow.goodsNo;
    checkSame(found, bareRead(bare, {}), invalid.path);
    invalid.note = QStringLiteral("%1 rows").arg(found.size());
    for (int r = 0; r < options.repeats; ++r) {
        invalid.function.add(Timing::measure([&] { ReadInvalidGoods(); }));
        invalid.bare.add(Timing::measure([&] { bareRead(bare, {}); }));
    }
    rows << invalid;

    rows << benchGoodsSales(db, options);
    rows << benchStockDetailSave(db, options);
    return rows;
}

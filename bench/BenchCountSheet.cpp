/*
 * Measures the stock count sheet against hand-written SQL on the same database and returns its
 * rows in one list. Two listings, all goods and a search by name, are first timed for their
 * opening rows, then loaded in full through the window and compared with the bare select. After
 * that, confirmations of 20 counted goods are timed, with each side given goods of its own. The
 * comparisons and the set-up of the counts stay outside the measured time. A difference in the
 * listings, or a catalogue that is too small, ends the run with an exception.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/CountConfirmation.h"
#include "stock/CountSheetCells.h"
#include "stock/PD.h"
#include "ui/PartFill.h"
#include "Timing.h"

#include <stdexcept>

namespace benchcountsheet_detail {

// Goods on one confirmation sheet. It also divides a sheet's time into time per goods and sets the
// number of marks in the clearing statement, so that statement and sheetOf must go on using the
// same value.
constexpr int SheetGoods = 20;
// The rows the sheet shows at once.
constexpr int FirstRows = PartFiller::FirstPart;

// The sheet's texts read by hand: the same select, each value as the sheet shows it.
QList<CountSheetRow> bareSheet(Bare::Statement &select)
{
    QList<CountSheetRow> sheet;
    // Turns a column of the current row into sheet text: NULL becomes an empty text, a
    // floating-point value goes through generalNumber, and the rest is read as stored text.
    const auto text = [&select](int column) {
        if (select.isNull(column))
            return QString();
        // The type is asked before the text is read, because SQLite leaves sqlite3_column_type
        // undefined once a value has been converted.
        if (sqlite3_column_type(select.handle(), column) == SQLITE_FLOAT)
            return Text::generalNumber(select.real(column));
        return select.qtext(column);
    };
    while (select.step()) {
        // The indices are out of order on purpose: the select gives Spec before Name and
        // Price_aver before Stock_Place, while the row is filled with Name first and Stock_Place
        // first. A change to the select's column order must be matched here.
        sheet.append({text(0), text(2), text(1), text(3), text(4), text(6), text(5), text(7),
                      text(8)});
    }
    return sheet;
}

// The listing of `count` goods by their keys, as a condition.
CountSheetSql sheetOf(const std::vector<qint64> &keys, size_t first)
{
    CountSheetSql sql;
    QStringList marks;
    // Marks and values grow in the same pass, so the nth mark belongs to the nth key. With first =
    // 5 the sheet takes keys[5] to keys[24]; the indexing is unchecked, so the caller must leave
    // 20 keys from first onwards.
    for (int i = 0; i < SheetGoods; ++i) {
        marks.append(QStringLiteral("?"));
        sql.condition.values.append(keys[first + size_t(i)]);
    }
    sql.condition.sql = QStringLiteral("RecID IN (") + marks.join(u',') + u')';
    return sql;
}

// Counted quantities for the goods of a sheet: the book quantity give or take a few.
void countSheet(const CountSheetSql &sheet, Timing::Draws &draws)
{
    for (const QVariant &key : sheet.condition.values) {
        // With two arguments max is SQLite's scalar function, here a floor at zero: a stock of 2
        // with a change of -3 is counted as 0, not -1. The cast stores the count as text, and the
        // change is bound before the key.
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_Goods SET StockCheck = CAST(max(0, Stock + ?) AS "
                                "TEXT) WHERE RecID = ?"),
                 {int(draws.below(7)) - 3, key});
    }
}

} // namespace benchcountsheet_detail

QList<BenchRow> BenchCountSheet(const BenchOptions &options)
{
    using namespace benchcountsheet_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);

    // The listing: every goods, and a search by name, against the same select by hand.
    QList<BenchRow> result;
    const struct
    {
        QString path;
        CountSheetSql sql;
        // Must list its columns in the order bareSheet reads them, and sort by GoodsNO and RecID,
        // since the two sides are compared row by row at the same position.
        const char *bare;
        // The pattern for ?1, left empty for the select that has no such parameter.
        QString bound;
    } listings[] = {
        {QStringLiteral("count sheet, all goods"),
         {},
         "SELECT GoodsNO, Spec, Name, Stock, StockCheck, Price_aver, Stock_Place, RecID, barCode "
         "FROM zt_Goods ORDER BY GoodsNO, RecID",
         QString()},
        {QStringLiteral("count sheet, name like %衬衫%"),
         {CountSearchCondition(CountByName, QStringLiteral("衬衫"))},
         "SELECT GoodsNO, Spec, Name, Stock, StockCheck, Price_aver, Stock_Place, RecID, barCode "
         "FROM zt_Goods WHERE Name LIKE ?1 ESCAPE '\\' ORDER BY GoodsNO, RecID",
         QStringLiteral("%衬衫%")},
    };
    // The window lists the first goods at once and the rest part by part while it is idle:
    // its first rows against the same first rows by hand, then the whole sheet, filled,
    // against the whole select by hand.
    TForm_PD window;
    for (const auto &listing : listings) {
        BenchRow row;
        row.path = listing.path;
        row.ratioMark = 1.5;
        row.msMark = Timing::FirstRowsMarkMs;
        // The explicit number keeps the limit at index 2 in both listings, whether or not the
        // select uses ?1, so the loop can bind it the same way each time.
        Bare::Statement first(db, std::string(listing.bare) + " LIMIT ?2");
        Bare::Statement whole(db, listing.bare);
        const auto bind = [&listing](Bare::Statement &select) {
            if (!listing.bound.isEmpty())
                select.bind(1, listing.bound);
        };
        PartFiller filler;
        // Compares by position the key, the count and the average price. Two empty lists count as
        // different, so a listing that finds nothing fails instead of passing unnoticed.
        const auto sameRows = [](const QList<CountSheetRow> &a, const QList<CountSheetRow> &b) {
            if (a.size() != b.size() || a.isEmpty())
                return false;
            for (qsizetype r = 0; r < a.size(); ++r) {
                if (a.at(r).RecID != b.at(r).RecID || a.at(r).StockCheck != b.at(r).StockCheck ||
                    a.at(r).Price_aver != b.at(r).Price_aver)
                    return false;
            }
            return true;
        };
        for (int i = 0; i < options.repeats; ++i) {
            // The first part as the window reads it into the sheet's texts.
            QList<CountSheetRow> mineFirst;
            // The conversion into sheet rows is inside the measured time, as it is on the bare
            // side, where bareSheet builds the same kind of list.
            row.function.add(Timing::measure([&] {
                mineFirst = CountSheetRows(
                    filler.start(MainConnStr, listing.sql.parted(), FirstRows, FirstRows, {}));
            }));
            // Ends the filling after its first part, before the bare side is timed and before the
            // next repeat starts the same filler again.
            filler.stop();
            QList<CountSheetRow> bareFirst;
            row.bare.add(Timing::measure([&] {
                bind(first);
                first.bind(2, FirstRows);
                bareFirst = bareSheet(first);
            }));
            if (!sameRows(mineFirst, bareFirst))
                throw std::runtime_error("the count sheet shows other first rows");
        }
        // The window's sheet, filled, is the whole select.
        window.LoadCountSheet(listing.sql);
        // Has to be read before FinishCountSheet, which lists the remaining goods. The check below
        // expects exactly FirstRows here, so each listing needs at least that many goods in the
        // shop.
        const int shown = window.cells()->listedCount();
        window.FinishCountSheet();
        bind(whole);
        const QList<CountSheetRow> mine = window.cells()->rows();
        if (shown != FirstRows || !sameRows(mine, bareSheet(whole)))
            throw std::runtime_error("the count sheet and the bare select differ");
        row.note = QStringLiteral("%1 goods shown first of %2; bare: the same first rows")
                       .arg(shown)
                       .arg(mine.size());
        result.append(row);
    }

    // The confirmation: sheets of 20 counted goods each side, taking turns.
    std::vector<qint64> keys;
    Bare::Statement all(db, "SELECT RecID FROM zt_Goods ORDER BY RecID");
    while (all.step())
        keys.push_back(all.integer(0));
    // Whole sheets only, but at least one: 50 operations give 2 sheets, and 10 still give 1.
    const int sheets = std::max(1, options.operations / SheetGoods);
    if (keys.size() < size_t(2 * SheetGoods))
        throw std::runtime_error("the shop has too few goods for count sheets");

    const QString today = Clock::dateText(Clock::today());
    BareNumbers numbers(db, "PD", today.toStdString(), Clock::yymmdd(Clock::today()).toStdString());
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement cost(db, "SELECT Price_aver FROM zt_Goods WHERE RecID = ?");
    // Unit is a fixed empty text, so nine values are bound for ten columns; the number of the bill
    // comes last.
    Bare::Statement line(db, "INSERT INTO zt_StockCheck_Detail (GoodsNO, Name, Spec, Unit, Stock, "
                             "Price, StockCheck, \"Count\", \"Money\", BillID) VALUES (?, ?, ?, "
                             "'', ?, ?, ?, ?, ?, ?)");
    Bare::Statement stock(db, "UPDATE zt_Goods SET Stock = ? WHERE RecID = ?");
    // The number is bound once as ?1 and fills both BillID and ID.
    Bare::Statement bill(db, "INSERT INTO zt_StockCheck (BillID, ID, \"Date\", Remark, \"Money\", "
                             "\"Count\") VALUES (?1, ?1, ?2, '', ?3, ?4)");
    QStringList marks;
    for (int i = 0; i < SheetGoods; ++i)
        marks.append(QStringLiteral("?"));
    Bare::Statement reset(db, (QStringLiteral("UPDATE zt_Goods SET StockCheck = '' WHERE RecID IN (") +
                               marks.join(u',') + u')')
                                  .toStdString());

    BenchRow confirm;
    confirm.path = QStringLiteral("count confirmation, each goods");
    confirm.ratioMark = 2.0;
    Timing::Draws draws(616161);
    for (int s = 0; s < sheets; ++s) {
        // Both sheets are cut from one stretch of 40 neighbouring keys: with first = 5 the
        // function gets keys[5] to keys[24] and the bare side keys[25] to keys[44]. Neither side
        // therefore confirms goods the other has just changed.
        const size_t first = size_t(draws.below(keys.size() - 2 * SheetGoods));
        const CountSheetSql mineSheet = sheetOf(keys, first);
        const CountSheetSql bareSheetSql = sheetOf(keys, first + SheetGoods);
        // The counts must be stored before the sheets are read below, since the rows carry
        // StockCheck and Stock into the confirmation. None of this is timed.
        countSheet(mineSheet, draws);
        countSheet(bareSheetSql, draws);
        const QList<CountSheetRow> mineRows = ReadCountSheet(mineSheet);
        const QList<CountSheetRow> bareRows = ReadCountSheet(bareSheetSql);

        confirm.function.add(Timing::measure([&] {
                                 ConfirmStockCount(mineRows, mineSheet, today, QString());
                             }) /
                             SheetGoods);
        // The measured time covers the whole transaction, from BEGIN IMMEDIATE through the number,
        // lines, stock, bill and clearing to the commit.
        confirm.bare.add(Timing::measure([&] {
                             begin.run();
                             const std::string number = numbers.next();
                             double netCount = 0;
                             double netMoney = 0;
                             for (const CountSheetRow &row : bareRows) {
                                 const qint64 key = row.RecID.toLongLong();
                                 cost.bind(1, std::int64_t(key));
                                 // The price is taken before the reset, which ends the row; the
                                 // reset in turn is needed before the next key can be bound. Goods
                                 // that are not found are priced at 0.
                                 const double price = cost.step() ? cost.real(0) : 0.0;
                                 cost.reset();
                                 const double counted = row.StockCheck.toDouble();
                                 const double book = row.Stock.toDouble();
                                 // Positive when more was counted than the book holds: 12 counted
                                 // against 10 at a price of 5 adds 2 to the net count and 10 to
                                 // the net money. A shortage lowers both, so the bill carries net
                                 // sums.
                                 const double difference = counted - book;
                                 netCount += difference;
                                 netMoney += price * difference;
                                 line.run(row.GoodsNO, row.Name, row.Spec, Db::ToCurrency(book),
                                          Db::ToCurrency(price), Db::ToCurrency(counted),
                                          Db::ToCurrency(difference),
                                          Db::ToCurrency(price * difference), number);
                                 stock.run(Db::ToCurrency(counted), std::int64_t(key));
                             }
                             // Written after the lines because its totals are complete only when
                             // every row has been added up.
                             bill.run(number, today, Db::ToCurrency(netMoney),
                                      Db::ToCurrency(netCount));
                             // SQLite numbers parameters from 1, while the list of keys starts at
                             // 0.
                             for (int i = 0; i < SheetGoods; ++i)
                                 reset.bind(i + 1, std::int64_t(bareSheetSql.condition.values[i].toLongLong()));
                             reset.run();
                             commit.run();
                         }) /
                         SheetGoods);
    }
    confirm.note = QStringLiteral("%1 sheets of %2 counted goods each side").arg(sheets).arg(
        SheetGoods);
    result.append(confirm);
    return result;
}

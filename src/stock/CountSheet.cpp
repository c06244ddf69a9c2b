/*
 * Lists, edits and exports the goods of a stock count through free functions working on zt_Goods.
 * A CountSheetSql holds a condition with its bound values; ReadCountSheet runs it as a select and
 * CountSheetRows turns the result into texts, while ResetCountColumn puts the same condition into
 * an UPDATE. Typed cells come back through WriteCountRow, which finds the goods by RecID, so a row
 * must keep the RecID it was read with. The scan helpers and the workbook writer use no database
 * and work on the texts they are given.
 */
#include "stock/CountSheet.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"

namespace countsheet_detail {

// CountSheetRows reads these columns by position, so inserting or moving one here shifts the
// indexes there. The sort fields and RecID have to stay in the list, because reading in parts goes
// on from their values in the last row.
const QString SheetColumns = QStringLiteral(
    "SELECT GoodsNO, Spec, Name, Stock, StockCheck, Price_aver, Stock_Place, RecID, barCode "
    "FROM zt_Goods");

// The field each search mode looks into; the fuzzy search looks into all of these.
const QStringList FuzzyFields = {
    QStringLiteral("Name"),       QStringLiteral("GoodsNO"),     QStringLiteral("Class"),
    QStringLiteral("pyCode"),     QStringLiteral("barCode"),     QStringLiteral("Remark"),
    QStringLiteral("Trade_name"), QStringLiteral("Provider"),    QStringLiteral("Description"),
    QStringLiteral("Spec"),       QStringLiteral("Stock_Place"),
};

// The empty result for any other mode is what sends CountSearchCondition to the fuzzy search.
QString fieldOfMode(int mode)
{
    switch (mode) {
    case CountByGoodsNO:
        return QStringLiteral("GoodsNO");
    case CountByName:
        return QStringLiteral("Name");
    case CountByClass:
        return QStringLiteral("Class");
    case CountBySpec:
        return QStringLiteral("Spec");
    case CountByUnit:
        return QStringLiteral("Unit");
    default:
        return QString();
    }
}

// NULL becomes the empty text, so a count that is NULL and one that is empty look the same in the
// sheet: not counted.
QString shownText(const Db::RowSet &rows, int row, int column)
{
    const QVariant value = rows.value(row, column);
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

// The cost as the figure it holds.
QString costText(const Db::RowSet &rows, int row, int column)
{
    const QVariant value = rows.value(row, column);
    // Only a value that arrives as a double is formatted as money; NULL or text takes the common
    // path.
    if (value.typeId() != QMetaType::Double)
        return shownText(rows, row, column);
    return MoneyFigure::of(value.toDouble()).text();
}

// A count as the sheet accepts it: a short number that also reads as one, so a lone "-" is
// refused like letters.
bool isCountText(const QString &text)
{
    // Empty text passes before the number tests, since emptying the cell is how a goods goes back
    // to not counted.
    return text.isEmpty() || (IsNumericText(text) && Text::parseNumber(text, nullptr));
}

} // namespace countsheet_detail

BoundSql CountSheetSql::statement() const
{
    return OrderedPartedQuery(parted());
}

PartedQuery CountSheetSql::parted() const
{
    // The condition's values travel with its text; their order must match the order of the
    // question marks in it.
    BoundSql select{countsheet_detail::SheetColumns, condition.values};
    if (!condition.isEmpty())
        select.sql += QStringLiteral(" WHERE ") + condition.sql;
    // RecID as second key gives goods with the same place a fixed order. Without it, a part ending
    // among several goods at one place could not tell where the next part begins.
    const QString first = order == CountSheetOrder::StockPlace ? QStringLiteral("Stock_Place")
                                                                : QStringLiteral("GoodsNO");
    return {select, {first, QStringLiteral("RecID")}, false};
}

QStringList CountSearchModes()
{
    // The position of each label is its CountSearchMode value: index 2, 按名称查询, is CountByName.
    // Change both orders together.
    return {QStringLiteral("显示全部"),   QStringLiteral("按编号查询"), QStringLiteral("按名称查询"),
            QStringLiteral("按类别查询"), QStringLiteral("按规格查询"), QStringLiteral("按单位查询"),
            QStringLiteral("模糊查询")};
}

BoundSql CountSearchCondition(int mode, const QString &text)
{
    using namespace countsheet_detail;
    if (mode == CountShowAll)
        return {};
    // The typed text is escaped and each test names the backslash as escape character, so that the
    // two outer % signs serve as the wildcards. An empty text gives %%, which matches every goods
    // whose field is not NULL.
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    const QString field = fieldOfMode(mode);
    if (!field.isEmpty())
        return {field + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern}};
    BoundSql condition;
    QStringList tests;
    for (const QString &fuzzy : FuzzyFields) {
        tests.append(fuzzy + QStringLiteral(" LIKE ? ESCAPE '\\'"));
        // Each test has its own question mark, so the same pattern is bound once per field, eleven
        // times in all.
        condition.values.append(pattern);
    }
    // The brackets keep the OR chain a single test when another condition is joined to it with
    // AND.
    condition.sql = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    return condition;
}

BoundSql IssuedTodayCondition()
{
    // The date is compared as text, so it matches only where Chg holds the form that
    // Clock::dateText gives.
    return {QStringLiteral("Chg = ?"), {Clock::dateText(Clock::today())}};
}

QList<CountSheetRow> ReadCountSheet(const CountSheetSql &sql)
{
    const BoundSql select = sql.statement();
    return CountSheetRows(Db::selectRows(MainConnStr, select.sql, select.values));
}

QList<CountSheetRow> CountSheetRows(const Db::RowSet &rows)
{
    using countsheet_detail::costText;
    using countsheet_detail::shownText;
    QList<CountSheetRow> sheet;
    sheet.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The values follow the field order of CountSheetRow, not that of the select: Name is
        // column 2 and Spec column 1, Stock_Place 6 and Price_aver 5. All fields are QString, so
        // the compiler does not notice a swap.
        sheet.append({shownText(rows, row, 0), shownText(rows, row, 2), shownText(rows, row, 1),
                      shownText(rows, row, 3), shownText(rows, row, 4), shownText(rows, row, 6),
                      costText(rows, row, 5), shownText(rows, row, 7), shownText(rows, row, 8)});
    }
    return sheet;
}

QString CountRowWriteMessage(CountRowWrite result)
{
    switch (result) {
    case CountRowWrite::CountNotNumeric:
        return QStringLiteral("库存量必须为数字！");
    case CountRowWrite::CostNotNumeric:
        return QStringLiteral("价格必须为数字！");
    default:
        return QString();
    }
}

CountRowWrite WriteCountRow(const CountRowEdit &edit)
{
    if (edit.RecID.isEmpty())
        return CountRowWrite::NoRecID;
    if (edit.count && !countsheet_detail::isCountText(*edit.count))
        return CountRowWrite::CountNotNumeric;
    // When keepCost is false, `cost` is known to hold a value; the lines below rely on that when
    // they dereference it.
    const bool keepCost = !edit.cost || *edit.cost == u'-';
    if (!keepCost && !edit.cost->isEmpty() && !IsNumericText(*edit.cost))
        return CountRowWrite::CostNotNumeric;

    // `sets` and `values` grow in step, and RecID is bound last for the WHERE. A typed count "12"
    // with an emptied cost gives "StockCheck = ?, Price_aver = ?" and the values "12", 0 and
    // RecID.
    QStringList sets;
    QVariantList values;
    if (edit.count) {
        sets.append(QStringLiteral("StockCheck = ?"));
        values.append(*edit.count);
    }
    if (edit.place) {
        sets.append(QStringLiteral("Stock_Place = ?"));
        values.append(*edit.place);
    }
    if (!keepCost) {
        sets.append(QStringLiteral("Price_aver = ?"));
        values.append(Db::ToCurrency(edit.cost->isEmpty() ? 0.0 : edit.cost->toDouble()));
    }
    // An UPDATE without assignments is no valid SQL. An edit with no cell set, or with only the
    // cost "-", therefore ends here and counts as written.
    if (sets.isEmpty())
        return CountRowWrite::Written;
    values.append(edit.RecID.toLongLong());
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE RecID = ?"),
             values);
    return CountRowWrite::Written;
}

void ResetCountColumn(const CountSheetSql &sql)
{
    // The empty text means not counted, unlike the '0' of ZeroCountColumn, which is a count of
    // none. It is a literal, so the condition's values remain the only ones to bind. With no
    // condition every goods is reset.
    QString update = QStringLiteral("UPDATE zt_Goods SET StockCheck = ''");
    if (!sql.condition.isEmpty())
        update += QStringLiteral(" WHERE ") + sql.condition.sql;
    Db::exec(MainConnStr, update, sql.condition.values);
}

void ZeroCountColumn()
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET StockCheck = '0'"));
}

int FindScannedRow(const QStringList &barcodes, const QString &barcode)
{
    for (int row = 0; row < barcodes.size(); ++row) {
        // Only the listed barcode is trimmed; `barcode` is compared as passed, so the caller has
        // to remove blanks around a scan. Empty entries are skipped, so an empty scan does not
        // land on them.
        if (!barcodes.at(row).isEmpty() && Text::trim(barcodes.at(row)) == barcode)
            return row;
    }
    return -1;
}

std::optional<QString> CountAfterScan(const QString &count)
{
    if (count.isEmpty())
        return QStringLiteral("1");
    bool whole = false;
    // "12" becomes "13" and "-3" becomes "-2", while "2.5" fails the conversion and yields
    // nothing, leaving the count for the user to correct.
    const qlonglong pieces = count.toLongLong(&whole);
    if (!whole)
        return std::nullopt;
    return QString::number(pieces + 1);
}

QString CountNotWholeMessage(const QString &goodsNo, const QString &count)
{
    return QStringLiteral("货品%1的实际库存“%2”不是整数，扫描不能加1，请直接修改实际库存！")
        .arg(goodsNo, count);
}

bool WriteCountSheetBook(const QString &path, const QStringList &titles,
                         const QList<QStringList> &rows, const std::function<void()> &step,
                         QString *error)
{
    const auto [plain, caption, text] = GridExportFormats(QStringLiteral("宋体"), 9);

    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("导出资料"));
    for (int column = 0; column < titles.size(); ++column)
        book.writeText(0, column, titles.at(column), caption);
    // The writer counts rows from 0 and the titles take row 0, so entry 0 goes to row 1.
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &cells = rows.at(row);
        for (int column = 0; column < titles.size(); ++column) {
            // The titles set the width: value() gives an empty text for a cell the row lacks, and
            // cells beyond the last title are left out.
            const QString cell = cells.value(column);
            double number = 0;
            // The first column stays text even when it looks like a number; as a number, "00123"
            // would lose its leading zeros.
            if (column == 0)
                book.writeText(row + 1, column, cell, text);
            else if (!cell.isEmpty() && Text::parseNumber(cell, &number))
                book.writeNumber(row + 1, column, number, plain);
            else
                book.writeText(row + 1, column, cell, plain);
        }
        // Calling an empty std::function throws, so a caller without a progress display may pass
        // none.
        if (step)
            step();
    }
    return book.save(error);
}

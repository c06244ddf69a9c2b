/*
 * Times whole sheet imports of goods and customers against the same rows inserted by hand. A
 * SheetKind describes one import as data: the columns, their boxes, a generator for the cells, and
 * the SQL and binding of the bare side. benchImport turns it into two generated sheets with
 * different keys, runs RunSheetImport on one and bareImport on the other, and compares what each
 * left in the table. Rows are told apart by RecID: what lies above the highest one before the run
 * belongs to the run and is deleted afterwards.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "system/InputGoods.h"
#include "Timing.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace benchsheetimport_detail {

// One kind of sheet import as the bench runs it: the sheet's columns, the boxes they are
// mapped to, and the rows the bare side writes for the same sheet.
struct SheetKind
{
    // A reference, so the object given here must outlive the SheetKind.
    const SheetImportKind &kind;
    QString table;
    // The positions in this list are the column numbers that cell and bindRow use, so a change of
    // order has to be made in all three.
    QStringList sheetColumns;
    QHash<QString, QString> boxes; // box -> sheet column
    // A cell of row `i` of the sheet, by sheet column.
    std::function<QString(int i, int column, const QString &prefix)> cell;
    // The key's existence and the row's INSERT, as a careful hand writes them.
    const char *lookUp;
    // Parameter 1 is the key in both statements; bareImport binds it and leaves the rest to
    // bindRow.
    const char *insert;
    // Binds row `row` of `sheet` to the INSERT; the key is bound already.
    std::function<void(Bare::Statement &insert, const Sheet::Table &sheet, int row)> bindRow;
    // The rows written, without the run's own key prefix, to tell the two sides wrote the same.
    const char *written;
};

Sheet::Table sheetOf(const SheetKind &kind, const QString &prefix, int rows)
{
    Sheet::Table sheet;
    sheet.columns = kind.sheetColumns;
    sheet.rows.setWidth(int(kind.sheetColumns.size()));
    for (int i = 0; i < rows; ++i) {
        Sheet::Rows::Cells cells;
        for (int c = 0; c < kind.sheetColumns.size(); ++c) {
            const QString text = kind.cell(i, c, prefix);
            // Empty cells are left out of the row instead of being stored as empty text. Row 1 of
            // the goods sheet has no cell in column 11, as 1 % 5 is not 0.
            if (!text.isEmpty())
                cells.append({c, text});
        }
        sheet.rows.append(std::move(cells));
    }
    return sheet;
}

SheetImportRequest requestOf(const SheetKind &kind)
{
    SheetImportRequest request;
    // The request lists the columns in the order of the kind's fields. A box with no entry in
    // boxes gives an empty string, since QHash::value then returns a default.
    for (const SheetImportField &field : kind.kind.fields)
        request.columns.append(kind.boxes.value(field.box.name));
    return request;
}

double amount(const QString &text)
{
    return std::nearbyint(text.toDouble() * 10000.0) / 10000.0;
}

// An amount, or no value for an empty cell.
void bindAmount(Bare::Statement &statement, int index, const QString &text)
{
    if (text.isEmpty())
        statement.bind(index, nullptr);
    else
        statement.bind(index, amount(text));
}

// A seller's goods list: numbers new to the shop, a third of the member prices left empty,
// no custom prices.
SheetKind goodsKind()
{
    // The braces fill SheetKind's members in the order of their declaration. In the last statement
    // Price_member and the three custom prices go through ifnull because a NULL makes a whole ||
    // chain NULL, and group_concat skips NULL: goods without a member price would drop out of the
    // comparison.
    return {
        GoodsImportKind(),
        QStringLiteral("zt_Goods"),
        {"编号", "类别", "名称", "规格", "单位", "零售价", "进货价", "会员价", "批发价", "库存",
         "条码", "备注", "供应商"},
        {{"ComboBox1", "编号"},
         {"ComboBox2", "类别"},
         {"ComboBox3", "名称"},
         {"ComboBox4", "规格"},
         {"ComboBox5", "单位"},
         {"ComboBox6", "零售价"},
         {"ComboBox7", "进货价"},
         {"ComboBox8", "会员价"},
         {"ComboBox9", "批发价"},
         {"ComboBox10", "库存"},
         {"ComboBox12", "条码"},
         {"ComboBox13", "备注"},
         {"ComboBox14", "供应商"}},
        [](int i, int column, const QString &prefix) -> QString {
            // The values follow from the row number, so both sides get equal rows apart from the
            // key prefix. Row 8 of run 0 has the key F0-100008, the price 60.9 (59.9 + 8 % 7) and
            // the member price 49, as 8 % 3 is not 0.
            switch (column) {
            case 0:
                return prefix + QString::number(100000 + i);
            case 1:
                return QStringLiteral("服装/T恤");
            case 2:
                return QStringLiteral("纯棉圆领T恤%1号").arg(i % 50);
            case 3:
                return QStringLiteral("XL");
            case 4:
                return QStringLiteral("件");
            case 5:
                return QString::number(59.9 + i % 7);
            case 6:
                return QStringLiteral("30.5");
            case 7:
                return i % 3 == 0 ? QString() : QStringLiteral("49");
            case 8:
                return QStringLiteral("45");
            case 9:
                return QString::number(i % 40);
            case 10:
                return QStringLiteral("69%1").arg(10000000 + i);
            case 11:
                return i % 5 == 0 ? QStringLiteral("新款") : QString();
            default:
                return QStringLiteral("供应商%1").arg(i % 20);
            }
        },
        "SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?",
        "INSERT INTO zt_Goods (GoodsNO, Class, Name, pyCode, Spec, Unit, Price_detail, "
        "Price_cost, Price_aver, Price_member, Price_wholesale, Stock, barCode, Description, "
        "Provider, price1, price2, price3) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, NULL)",
        [](Bare::Statement &insert, const Sheet::Table &sheet, int row) {
            const auto cell = [&](int column) { return sheet.rows.cell(row, column); };
            insert.bind(2, cell(1));
            insert.bind(3, cell(2));
            // The initials have no sheet column of their own. From here a parameter's number is
            // its cell's plus 2, and after the second use of cell 6 it is plus 3.
            insert.bind(4, GetPinyinInitials(cell(2)));
            insert.bind(5, cell(3));
            insert.bind(6, cell(4));
            bindAmount(insert, 7, cell(5));
            bindAmount(insert, 8, cell(6));
            // The purchase price fills both Price_cost and Price_aver, so new goods start with
            // their cost as the average.
            bindAmount(insert, 9, cell(6));
            bindAmount(insert, 10, cell(7));
            bindAmount(insert, 11, cell(8));
            // An empty stock cell becomes 0 and not NULL, unlike the prices.
            insert.bind(12, cell(9).isEmpty() ? 0.0 : amount(cell(9)));
            insert.bind(13, cell(10));
            insert.bind(14, cell(11));
            insert.bind(15, cell(12));
        },
        "SELECT group_concat(substr(GoodsNO, 4) || Class || Name || pyCode || Spec || Unit || "
        "Price_detail || Price_cost || Price_aver || ifnull(Price_member, '-') || "
        "Price_wholesale || Stock || barCode || Description || Provider || "
        "ifnull(price1, '-') || ifnull(price2, '-') || ifnull(price3, '-'), ',') "
        "FROM (SELECT * FROM zt_Goods WHERE RecID > ? ORDER BY RecID)"};
}

// A seller's customer list: nicknames new to the shop, each with name, address and contact.
SheetKind customerKind()
{
    return {
        CustomerImportKind(),
        QStringLiteral("zt_Customer"),
        {"网名", "姓名", "类别", "省", "电话", "地址", "邮编", "邮件", "QQ", "备注", "国家", "市",
         "区", "手机"},
        {{"ComboBox1", "网名"},
         {"ComboBox2", "姓名"},
         {"ComboBox3", "类别"},
         {"ComboBox4", "省"},
         {"ComboBox5", "电话"},
         {"ComboBox6", "地址"},
         {"ComboBox7", "邮编"},
         {"ComboBox8", "邮件"},
         {"ComboBox9", "QQ"},
         {"ComboBox10", "备注"},
         {"ComboBox11", "国家"},
         {"ComboBox12", "市"},
         {"ComboBox13", "区"},
         {"ComboBox14", "手机"}},
        [](int i, int column, const QString &prefix) -> QString {
            switch (column) {
            case 0:
                return prefix + QStringLiteral("买家%1").arg(i);
            case 1:
                return QStringLiteral("王小明%1").arg(i % 300);
            case 2:
                return QStringLiteral("老客户");
            case 3:
                return QStringLiteral("浙江省");
            case 4:
                return QStringLiteral("0571-%1").arg(80000000 + i);
            case 5:
                return QStringLiteral("文三路%1号").arg(i % 500);
            case 6:
                return QStringLiteral("310000");
            case 7:
                return QStringLiteral("buyer%1@example.com").arg(i);
            case 8:
                return QString::number(10000 + i);
            case 9:
                return i % 4 == 0 ? QStringLiteral("只收顺丰") : QString();
            case 10:
                return QStringLiteral("中国");
            case 11:
                return QStringLiteral("杭州市");
            case 12:
                return QStringLiteral("西湖区");
            default:
                return QStringLiteral("139%1").arg(20000000 + i);
            }
        },
        "SELECT count(*) FROM zt_Customer WHERE customerID = ?",
        "INSERT INTO zt_Customer (customerID, Name, py, Class, province, Tel, Adr, Zip, eMail, QQ, "
        "Remark, Country, City, Area, cellphone, RegTime) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        [](Bare::Statement &insert, const Sheet::Table &sheet, int row) {
            insert.bind(2, sheet.rows.cell(row, 1));
            insert.bind(3, GetPinyinInitials(sheet.rows.cell(row, 1)));
            // Sheet columns 2 to 13 stand in the same order as INSERT parameters 4 to 15, two
            // apart because the key starts at 1 and the initials took number 3.
            for (int column = 2; column < 14; ++column)
                insert.bind(column + 2, sheet.rows.cell(row, column));
            // RegTime has no sheet column, yet the comparison includes it, so the import has to
            // enter the same day.
            insert.bind(16, Clock::dateText(Clock::today()));
        },
        "SELECT group_concat(substr(customerID, 4) || Name || py || Class || province || Tel || "
        "Adr || Zip || eMail || QQ || Remark || Country || City || Area || cellphone || "
        "RegTime, ',') FROM (SELECT * FROM zt_Customer WHERE RecID > ? ORDER BY RecID)"};
}

// The same rows written by hand: in one immediate transaction, per row the key looked up and
// the row inserted with statements prepared once, each number cell read once.
void bareImport(sqlite3 *db, const SheetKind &kind, const Sheet::Table &sheet)
{
    Bare::Statement lookUp(db, kind.lookUp);
    Bare::Statement insert(db, kind.insert);
    // One transaction means one commit for the whole sheet instead of one per row; IMMEDIATE takes
    // the write lock at the start.
    Bare::exec(db, "BEGIN IMMEDIATE");
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const QString key = Text::trim(sheet.rows.cell(row, 0));
        // The lookup runs inside the transaction and so also sees the rows inserted before it: a
        // key that occurs twice in the sheet is inserted once.
        lookUp.bind(1, key);
        lookUp.step();
        const bool known = lookUp.integer(0) != 0;
        lookUp.reset();
        if (key.isEmpty() || known)
            continue;
        insert.bind(1, key);
        kind.bindRow(insert, sheet, row);
        insert.run();
    }
    Bare::exec(db, "COMMIT");
}

BenchRow benchImport(const SheetKind &kind, const QString &path, const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const int rows = 2 * options.operations;
    const SheetImportRequest request = requestOf(kind);
    // ifnull gives 0 for an empty table, so that RecID > ? still has a number to compare with.
    const QString lastRecId = QStringLiteral("SELECT ifnull(max(RecID), 0) FROM ") + kind.table;
    const QString removeRows = QStringLiteral("DELETE FROM ") + kind.table +
                               QStringLiteral(" WHERE RecID > ?");
    BenchRow row;
    row.path = path;
    row.ratioMark = 2.0;
    // Each side imports a sheet of its own new keys, and its rows are taken out again after,
    // so that every run finds the table as the first did.
    const int runs = qMin(options.repeats, 5);
    for (int i = 0; i < runs; ++i) {
        // The prefix must stay three characters long, because kind.written cuts that many off the
        // key with substr(..., 4): F0-100000 and B0-100000 both become 100000. runs is at most 5,
        // so i has one digit.
        const Sheet::Table mine = sheetOf(kind, QStringLiteral("F%1-").arg(i), rows);
        const Sheet::Table bare = sheetOf(kind, QStringLiteral("B%1-").arg(i), rows);
        const qint64 before = Db::scalar(MainConnStr, lastRecId).toLongLong();
        SheetImportRun run;
        row.function.add(Timing::measure([&] { run = RunSheetImport(mine, kind.kind, request, 0); }));
        if (run.refusal || run.appended != rows)
            throw std::runtime_error("the sheet import did not take every row: " +
                                     run.refusal.value_or(QString()).toStdString());
        // Taken before the rows are removed, because the bare side's rows are later compared with
        // this text.
        const QString written = Db::scalar(MainConnStr, kind.written, {before}).toString();
        Db::exec(MainConnStr, removeRows, {before});
        row.bare.add(Timing::measure([&] { bareImport(db, kind, bare); }));
        if (Db::scalar(MainConnStr, kind.written, {before}).toString() != written)
            throw std::runtime_error("the sheet import and the bare statements wrote different rows");
        Db::exec(MainConnStr, removeRows, {before});
    }
    row.note = QStringLiteral("%1 rows, %2 columns mapped, each side %3 runs")
                   .arg(rows)
                   .arg(kind.boxes.size())
                   .arg(runs);
    return row;
}

} // namespace benchsheetimport_detail

QList<BenchRow> BenchSheetImports(const BenchOptions &options)
{
    using namespace benchsheetimport_detail;
    // Entries of a braced list are evaluated from left to right, so the goods import is finished
    // before the customer import starts.
    return {benchImport(goodsKind(), QStringLiteral("Goods sheet imported, whole"), options),
            benchImport(customerKind(), QStringLiteral("Customer sheet imported, whole"),
                        options)};
}

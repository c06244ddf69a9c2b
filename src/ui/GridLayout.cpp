/*
 * Turns rows of the layout tables into column lists and writes edited lists back through Db. A
 * load looks at the switch table first and reads the user's rows when Custom is 1; otherwise it
 * reads defaultGrid, whose widths are then fitted to the program's font. The overloads taking
 * field names run the same load and filter its result. Saves that touch several rows open a
 * transaction and commit last, while SaveGridLayoutRow opens none, so SaveGridLayoutEdits can run
 * it inside its own. The rebuild and the editor's list of names both walk layoutSources, which
 * fixes their order.
 */
#include "ui/GridLayout.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyle>

#include <algorithm>
#include <stdexcept>

namespace gridlayout_detail {

// The column names are parameters because the tables name the same three things differently:
// byName, Field_Name and nLength in the user's rows, FieldCaption, FieldName and nWidth in the
// built-in ones. A null or non-numeric width becomes 0.
GridColumn column(const QSqlRecord &row, const char *caption, const char *field, const char *width)
{
    return GridColumn{row.value(QLatin1String(caption)).toString(),
                      row.value(QLatin1String(field)).toString(),
                      row.value(QLatin1String(width)).toInt()};
}

struct FittingSampleOf
{
    const char *field;
    const char *sample;
};
// Searched from the top with the first match winning, so a field repeated in another letter case
// further down would not be reached. Field names are ASCII and compared as Latin-1; the samples
// hold Chinese text and are decoded as UTF-8.
constexpr FittingSampleOf kFittingSamples[] = {
    {"TradeNO", "JY-261213-004"},         {"BillID", "RKD-261213-004"},
    {"GoodsNO", "ABC-261213-XL"},         {"PostID", "ZT7000000123456"},
    {"cellphone", "13812345678"},         {"mobile", "13812345678"},
    {"phone", "0571-88886666"},           {"Tel", "0571-88886666"},
    {"CustomerID", "xiaomei_2012"},       {"TradeTime", "2012-03-19 10:00:00"},
    {"RegTime", "2012-03-19 10:00:00"},   {"SndTime", "2012-03-19 10:00:00"},
    {"RcvTime", "2012-03-19 10:00:00"},   {"overTime", "2012-03-19 10:00:00"},
    {"PayTime", "2012-03-19 10:00:00"},   {"RcvID", "2012031900001000270012345678"},
    {"province", "内蒙古自治区"},         {"City", "呼和浩特市"},
};

// The designed width, or the width the field's sample needs in the program's font (with room
// for the tick box and a row's small picture in a first column). The designed widths were made
// for a narrower font.
int fittingWidth(const GridColumn &column, bool first)
{
    const QString sample = FittingSample(column.fieldName);
    // Without windows (a tool reading a layout) there is no font to measure.
    if (sample.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return column.width;
    // Measured when the layout is loaded, so a later change of the program's font reaches only
    // layouts loaded after it.
    int needed = FittingWidth(QFontMetrics(QApplication::font()), sample);
    // With a tick box of 13 pixels and a small icon of 16, the first column needs 13 + 16 + 12 =
    // 41 pixels more than its sample.
    if (first) {
        const QStyle *style = QApplication::style();
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth) +
                  style->pixelMetric(QStyle::PM_SmallIconSize) + 12;
    }
    // The sample can only widen a column: a designed 120 stays 120 when 96 is needed and becomes
    // 140 when 140 is needed.
    return qMax(column.width, needed);
}

QList<GridColumn> builtInColumns(const QString &gridName)
{
    QList<GridColumn> columns;
    const Db::Rows rows = Db::select(
        InitConnStr, QStringLiteral("select * from defaultGrid where GridType=? order by Pos"),
        {gridName});
    for (const QSqlRecord &row : rows) {
        GridColumn built = column(row, "FieldCaption", "FieldName", "nWidth");
        // The list is still empty while the first row is handled, which is how the first column is
        // recognised; the width must therefore be worked out before the append.
        built.width = fittingWidth(built, columns.isEmpty());
        columns.append(built);
    }
    return columns;
}

// Keeps the order of the layout, not that of `fields`. With a layout of goodsno and Colour and the
// fields Price and GoodsNO, the result is one column named GoodsNO.
QList<GridColumn> knownColumns(const QList<GridColumn> &layout, const QStringList &fields)
{
    QList<GridColumn> known;
    // Taken by value, since the field name is overwritten below and the caller's layout must stay
    // as it is.
    for (GridColumn column : layout) {
        for (const QString &field : fields) {
            if (field.compare(column.fieldName, Qt::CaseInsensitive) == 0) {
                column.fieldName = field;
                known.append(column);
                // Stops at the first match, so two spellings of one name in `fields` do not give
                // the column twice.
                break;
            }
        }
    }
    return known;
}

} // namespace gridlayout_detail

QString FittingSample(const QString &fieldName)
{
    for (const gridlayout_detail::FittingSampleOf &entry : gridlayout_detail::kFittingSamples) {
        if (fieldName.compare(QLatin1String(entry.field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(entry.sample);
    }
    return QString();
}

int FittingWidth(const QFontMetrics &metrics, const QString &sample)
{
    return metrics.horizontalAdvance(sample) + 16;
}

int FittedColumnWidth(int width, const QString &caption, const QString &sample)
{
    // The cast also fails when there is no application object yet, so the width comes back before
    // any font is touched.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return width;
    // For a width of 50, a caption measuring 48 and a sample measuring 60, the candidates are 50,
    // 56 and 76, and 76 wins. An empty text counts as 0 and so cannot widen a column.
    const QFontMetrics metrics(QApplication::font());
    // A title has the margins of a column title only.
    return std::max({width, caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption) + 8,
                     sample.isEmpty() ? 0 : FittingWidth(metrics, sample)});
}

// Only the count is matched by its ending; the others must be the whole caption. 订货数量 gets the
// count sample, while 成本单价 is not 单价 and gets none.
QString SaleLineSampleOf(const QString &caption)
{
    if (caption.endsWith(QStringLiteral("数量")))
        return SaleLineSamples::count();
    if (caption == QStringLiteral("单价"))
        return SaleLineSamples::price();
    if (caption == QStringLiteral("折扣"))
        return SaleLineSamples::discount();
    if (caption == QStringLiteral("金额"))
        return SaleLineSamples::amount();
    if (caption == QStringLiteral("库存"))
        return SaleLineSamples::stock();
    return QString();
}

int FittedSaleLineWidth(int width, const QString &caption)
{
    return FittedColumnWidth(width, caption, SaleLineSampleOf(caption));
}

int TableWidthShowing(const QAbstractScrollArea *table, int columnsWidth)
{
    // The frame counts once on the left and once on the right. The bar's size hint is used because
    // it holds even while the bar is hidden: a frame of 1, columns of 400 and a bar of 17 give 2 +
    // 400 + 17 = 419.
    return 2 * table->frameWidth() + columnsWidth + table->verticalScrollBar()->sizeHint().width();
}

QList<GridColumn> LoadGridLayout(const QString &gridName)
{
    QList<GridColumn> columns;
    if (Db::exists(MainConnStr,
                   QStringLiteral("select * from zt_DBGridSet where GridName=? and Custom=1"),
                   {gridName})) {
        const Db::Rows rows =
            Db::select(MainConnStr,
                       QStringLiteral("select * from zt_DBGridDetail where Grid=? and bShow=1 "
                                      "order by ShowSequence"),
                       {gridName});
        for (const QSqlRecord &row : rows)
            columns.append(gridlayout_detail::column(row, "byName", "Field_Name", "nLength"));
        // Returned even when empty: a switched-on layout whose rows are all hidden shows no column
        // and does not fall back to defaultGrid.
        return columns;
    }
    return gridlayout_detail::builtInColumns(gridName);
}

QList<GridColumn> LoadGridLayout(const QString &gridName, const QStringList &fields)
{
    return gridlayout_detail::knownColumns(LoadGridLayout(gridName), fields);
}

// Does not look at the switch, so the answer is the same whether or not the user has a layout of
// their own.
QList<GridColumn> LoadBuiltInGridLayout(const QString &gridName)
{
    return gridlayout_detail::builtInColumns(gridName);
}

QList<GridColumn> LoadBuiltInGridLayout(const QString &gridName, const QStringList &fields)
{
    return gridlayout_detail::knownColumns(gridlayout_detail::builtInColumns(gridName), fields);
}

void SaveGridLayout(const QString &gridName, const QList<GridColumn> &columns)
{
    Db::Transaction tx(MainConnStr);
    // Both tables are cleared first, so a shorter list leaves no old rows behind. Hidden rows of
    // this grid go too, as everything written below is shown. An empty list still switches the
    // layout on, and LoadGridLayout then gives no column.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_DBGridSet where GridName=?"), {gridName});
    Db::exec(MainConnStr, QStringLiteral("delete from zt_DBGridDetail where Grid=?"), {gridName});
    Db::insertRow(MainConnStr, QStringLiteral("zt_DBGridSet"),
                  {{QStringLiteral("GridName"), gridName}, {QStringLiteral("Custom"), 1}});
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns.at(i);
        Db::insertRow(MainConnStr, QStringLiteral("zt_DBGridDetail"),
                      {{QStringLiteral("Grid"), gridName},
                       {QStringLiteral("bShow"), 1},
                       {QStringLiteral("ShowSequence"), i},
                       {QStringLiteral("Field_Name"), c.fieldName},
                       {QStringLiteral("nLength"), c.width},
                       {QStringLiteral("byName"), c.caption}});
    }
    tx.commit();
}

// Widths come as stored, without the font fitting that builtInColumns applies.
QList<GridColumn> GridFieldIndex(const QString &tableName)
{
    QList<GridColumn> fields;
    const Db::Rows rows =
        Db::select(InitConnStr, QStringLiteral("select * from TableFieldIndex where TableName=?"),
                   {tableName});
    for (const QSqlRecord &row : rows)
        fields.append(gridlayout_detail::column(row, "FieldCaption", "FieldName", "nWidth"));
    return fields;
}

std::optional<GridColumn> GridFieldIndexEntry(const QString &tableName, const QString &fieldName)
{
    const Db::Rows rows = Db::select(
        InitConnStr,
        QStringLiteral("select * from TableFieldIndex where TableName=? and FieldName=?"),
        {tableName, fieldName});
    if (rows.isEmpty())
        return std::nullopt;
    return gridlayout_detail::column(rows.first(), "FieldCaption", "FieldName", "nWidth");
}

namespace gridlayout_detail {

// Null and empty text both mean no value, while a stored 0 stays 0. Other text that is not a
// number reads as 0 too.
std::optional<int> optionalInt(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toInt();
}

// The way back from optionalInt: no value becomes an empty QVariant, which is bound as NULL. A
// field read as empty text is therefore written back as NULL.
QVariant nullable(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Where the rebuild takes each layout's columns from: per source table the layouts it feeds,
// one row per column for each of them in this order.
struct LayoutSource
{
    const char *table;
    QList<const char *> grids;
};
const QList<LayoutSource> &layoutSources()
{
    // Built once, at the first call, and handed out by reference. zt_Goods stands here twice on
    // purpose of order: joining its two entries would move 商品目录 ahead of 客户档案 in the list of
    // names.
    static const QList<LayoutSource> sources = {
        {"zt_Trade", {"确认订单", "收款发货", "售后跟踪", "订单查询"}},
        {"zt_Goods", {"库存查询"}},
        {"zt_Customer", {"客户档案"}},
        {"zt_Goods", {"商品目录"}},
        {"zt_Provider", {"供货商目录"}},
    };
    return sources;
}

// Changes existing rows only; for a grid without a switch row it writes nothing, which is why
// SaveGridLayoutEdits looks for one first.
void writeSwitch(const QString &gridName, bool custom)
{
    Db::exec(MainConnStr, QStringLiteral("update zt_DBGridSet set Custom=? where GridName=?"),
             {custom ? 1 : 0, gridName});
}

} // namespace gridlayout_detail

QStringList GridLayoutNames()
{
    QStringList names;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("select GridName from zt_DBGridSet order by rowid"));
    for (const QSqlRecord &row : rows)
        names.append(row.value(0).toString());
    return names;
}

QList<GridLayoutRow> LoadGridLayoutRows(const QString &gridName)
{
    using gridlayout_detail::optionalInt;
    QList<GridLayoutRow> list;
    // The values are read below by position, so the select list and the indexes 0 to 6 must change
    // together. The rowid settles ties: after a rebuild no row has a position, and the order of
    // insertion decides.
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select rowid, Grid, Field_Name, byName, nLength, bShow, ShowSequence "
                       "from zt_DBGridDetail where Grid=? order by ShowSequence, rowid"),
        {gridName});
    for (const QSqlRecord &row : rows) {
        list.append(GridLayoutRow{row.value(0).toLongLong(), row.value(1).toString(),
                                  row.value(2).toString(), row.value(3).toString(),
                                  optionalInt(row.value(4)), row.value(5).toInt() != 0,
                                  optionalInt(row.value(6))});
    }
    return list;
}

std::optional<bool> LoadGridLayoutSwitch(const QString &gridName)
{
    // Should a grid have several switch rows, the one with the lowest rowid answers. A null Custom
    // reads as off, which stays distinct from having no row.
    const auto row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select Custom from zt_DBGridSet where GridName=? order by rowid"),
        {gridName});
    if (!row)
        return std::nullopt;
    return row->value(0).toInt() != 0;
}

// Only caption, width, visibility and position can change here; grid and field name serve to find
// the row.
void SaveGridLayoutRow(const GridLayoutRow &row)
{
    using gridlayout_detail::nullable;
    // The row is found by its place and what it was read as: after a rebuild the place may
    // hold another grid's column.
    const int written = Db::exec(
        MainConnStr,
        QStringLiteral("update zt_DBGridDetail set byName=?, nLength=?, bShow=?, ShowSequence=? "
                       "where rowid=? and Grid=? and Field_Name=?"),
        {row.caption, nullable(row.width), row.shown ? 1 : 0, nullable(row.sequence), row.rowId,
         row.grid, row.fieldName});
    // SQLite counts a matched row even when its values stay the same, so saving an unedited row
    // does not end up here.
    if (written == 0) {
        throw std::runtime_error(
            QStringLiteral("列 %1 的布局已不存在，请重新选择表格。").arg(row.fieldName).toStdString());
    }
}

bool SaveGridLayoutEdits(const QString &gridName, const std::optional<GridLayoutRow> &pending,
                         bool custom)
{
    Db::Transaction tx(MainConnStr);
    // Comes before the switch: if the row is gone, the exception leaves before the switch is
    // written and before the commit. The row is stored under its own grid; `gridName` steers only
    // the switch.
    if (pending)
        SaveGridLayoutRow(*pending);
    // Asks whether a switch row exists, not how it is set, so a grid that is switched off can be
    // switched on.
    const bool hasSwitch = LoadGridLayoutSwitch(gridName).has_value();
    if (hasSwitch)
        gridlayout_detail::writeSwitch(gridName, custom);
    tx.commit();
    return hasSwitch;
}

QStringList EditableGridLayoutNames()
{
    QStringList names;
    for (const gridlayout_detail::LayoutSource &source : gridlayout_detail::layoutSources()) {
        for (const char *grid : source.grids) {
            if (!names.contains(QString::fromUtf8(grid)))
                names.append(QString::fromUtf8(grid));
        }
    }
    return names;
}

QString ExcelFieldCaption(const QString &tableName, const QString &columnName)
{
    // A missing row and an empty caption give the same empty answer; of several rows the one with
    // the lowest rowid counts.
    const auto row = Db::selectFirst(
        LocalConnStr,
        QStringLiteral("select \"别名\" from ExcelField where \"表名\"=? and \"字段名\"=? "
                       "order by rowid"),
        {tableName, columnName});
    return row ? row->value(0).toString() : QString();
}

void ResetGridLayouts()
{
    // Read before the write lock is taken: the captions live in another file.
    struct Column
    {
        QString grid;
        QString field;
        QString caption;
    };
    QList<Column> columns;
    // Remembers each lookup, because zt_Goods is walked twice and its captions would otherwise be
    // queried twice.
    QHash<QString, QString> captions;
    for (const gridlayout_detail::LayoutSource &source : gridlayout_detail::layoutSources()) {
        const QString table = QString::fromUtf8(source.table);
        for (const QString &field : Db::columnNames(MainConnStr, table)) {
            // The line break keeps the two names apart: without it, table "ab" with field "c" and
            // table "a" with field "bc" would share a key.
            const QString key = table + u'\n' + field;
            // Tests for the key, not for a caption, since an empty caption is a valid result and
            // need not be looked up again.
            if (!captions.contains(key))
                captions.insert(key, ExcelFieldCaption(table, field));
            // Rows of grids sharing a table alternate: the first field for all of them, then the
            // second. Within one grid they still follow the table's columns, which is the order
            // LoadGridLayoutRows falls back to.
            for (const char *grid : source.grids)
                columns.append(Column{QString::fromUtf8(grid), field, captions.value(key)});
        }
    }

    Db::Transaction tx(MainConnStr);
    // Without a condition on the grid, so layouts stored by SaveGridLayout for other grids go as
    // well.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_DBGridSet"));
    Db::exec(MainConnStr, QStringLiteral("delete from zt_DBGridDetail"));
    // With Custom at 0, LoadGridLayout uses the built-in columns for these grids until the switch
    // is turned on.
    for (const QString &grid : EditableGridLayoutNames()) {
        Db::insertRow(MainConnStr, QStringLiteral("zt_DBGridSet"),
                      {{QStringLiteral("GridName"), grid}, {QStringLiteral("Custom"), 0}});
    }
    for (const Column &column : columns) {
        Db::insertRow(MainConnStr, QStringLiteral("zt_DBGridDetail"),
                      {{QStringLiteral("Grid"), column.grid},
                       {QStringLiteral("Field_Name"), column.field},
                       {QStringLiteral("byName"), column.caption},
                       {QStringLiteral("nLength"), 60},
                       {QStringLiteral("bShow"), 0},
                       {QStringLiteral("ShowSequence"), QVariant()}});
    }
    tx.commit();
}

QList<CaptionWidth> LoadCaptionWidths(const QString &grid)
{
    QList<CaptionWidth> widths;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select Field_Name, nLength from zt_GridDetail where Grid=? order by rowid"),
        {grid});
    for (const QSqlRecord &row : rows) {
        CaptionWidth width{row.value(0).toString(), std::nullopt};
        // A NULL width stays empty, so callers can tell it from a stored 0.
        if (!row.value(1).isNull())
            width.width = row.value(1).toInt();
        widths.append(width);
    }
    return widths;
}

void SaveCaptionWidths(const QString &grid, const QList<CaptionWidth> &widths)
{
    Db::Transaction tx(MainConnStr);
    for (const CaptionWidth &column : widths) {
        // A null string would be bound as NULL, and in SQL `Field_Name=?` does not match NULL: the
        // row would not be found again and each save would add another.
        const QString caption = column.caption.isNull() ? QString::fromUtf8("") : column.caption;
        // Looked up inside the loop, so a caption that occurs twice in `widths` finds the row
        // added for its first occurrence and updates it.
        const QVariant row = Db::scalar(
            MainConnStr,
            QStringLiteral("select rowid from zt_GridDetail where Grid=? and Field_Name=? "
                           "order by rowid limit 1"),
            {grid, caption});
        if (!row.isValid()) {
            Db::Named values{{QStringLiteral("Grid"), grid},
                             {QStringLiteral("Field_Name"), caption}};
            if (column.width)
                values.add(QStringLiteral("nLength"), *column.width);
            Db::insertRow(MainConnStr, QStringLiteral("zt_GridDetail"), values);
        } else if (column.width) {
            Db::exec(MainConnStr,
                     QStringLiteral("update zt_GridDetail set Grid=?, Field_Name=?, nLength=? "
                                    "where rowid=?"),
                     {grid, caption, *column.width, row});
        }
    }
    tx.commit();
}

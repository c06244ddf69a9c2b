#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace Sheet {
struct Table;
}

// The Excel order import's staging tables in Local.db: InputTrade_Excel (one row per staged
// order, keyed by TradeID) and InputTradeDetail_Excel (its goods line). The mapping window
// fills them from a sheet, the import list shows, submits and cancels what they hold.

// The staged fields a sheet column can be mapped to, in the mapping window's order.
enum class ExcelField {
    CustomerID,
    CustomerName,
    Phone,
    Email,
    QQ,
    Province,
    City,
    Area,
    Adr,
    Zip,
    ShopName,
    Remark,
    GoodsNO,
    GoodsName,
    Spec,
    Unit,
    Count,
    Price,
    LineRemark,
};
constexpr int ExcelFieldCount = int(ExcelField::LineRemark) + 1;

// How the mapping window shows a field and where it goes: its group ("客户" or "货品"), its label,
// the object name of its box and the staging column it fills.
struct ExcelFieldInfo
{
    ExcelField field;
    QString group;
    QString label;
    QString box;
    QString column;
};
// The nineteen fields in the order above.
const QList<ExcelFieldInfo> &ExcelOrderFields();

// The sheet column chosen for each field; an empty name leaves the field unmapped.
struct ExcelOrderMapping
{
    std::array<QString, ExcelFieldCount> columns;
    // 系统自动生成: rows without a nickname get a new customer number.
    bool generateCustomerNo = false;

    const QString &column(ExcelField field) const { return columns[size_t(field)]; }
    void set(ExcelField field, const QString &column) { columns[size_t(field)] = column; }
    bool isMapped(ExcelField field) const { return !column(field).isEmpty(); }
};

// What a staging run did: a refusal (nothing staged), or the number of rows staged.
struct ExcelStagingRun
{
    std::optional<QString> refusal;
    int staged = 0;
};

// Stages the sheet's data rows from `fromRow` (from 0) to its end: each row becomes one staged
// order with one goods line, written together. Before anything is written the mapping is
// checked (a nickname source; every box names a column of the sheet) and every quantity and
// price of those rows must read as a number; a failure refuses the run with a message naming
// the box, or the record and column. A row without a nickname gets a new "KH" customer number.
// `step` runs after each staged row (the progress window's bar).
ExcelStagingRun StageExcelSheet(const Sheet::Table &table, const ExcelOrderMapping &mapping,
                                int fromRow, const std::function<void()> &step = {});

// Adds the shop column to an InputTrade_Excel of an older Local.db; a failure is ignored.
void EnsureExcelStagingShopColumn();

// The staged orders not yet submitted, newest first: every column of InputTrade_Excel.
Db::RowSet ExcelStagingListRows();
// The goods lines of the staged order `tradeId`.
Db::RowSet ExcelStagedLineRows(const QString &tradeId);
// Removes the staged order `tradeId`: its lines, then its header, in one transaction.
void DeleteExcelStagedRows(const QString &tradeId);

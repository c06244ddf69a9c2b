/*
 * Turns sheet rows into staged orders in the local database and lists or deletes what is staged.
 * StageExcelSheet first checks the mapping and all amounts of the rows to come, and only then
 * writes, so a refusal leaves the tables untouched. Each row is written in a transaction of its
 * own, with a fresh TradeID joining the header to its goods line. The field list in
 * ExcelOrderFields drives the checks, the header columns and the mapping window alike, so a change
 * there reaches all three.
 */
#include "intake/capture/InputtradeStaging.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/SheetAmounts.h"
#include "core/TextHelpers.h"
#include "operations/GoodsLookups.h"
#include "operations/Prices.h"
#include "order/registration/TradeRecord.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"

namespace inputtradestaging_detail {

// These texts are both the headings the window shows and the keys stageRow compares, so a changed
// wording must also be changed where the window looks its groups up.
const QString Customer = QStringLiteral("客户");
const QString Goods = QStringLiteral("货品");

// A quantity or price cell read by the amount rule (from its text as AmountCellText gives it);
// an empty cell is 0, as the sheet driver read it.
TypedMoney cellAmount(const Sheet::Table &table, int row, const QString &column)
{
    const QString text = AmountCellText(table, row, column);
    // A cell holding only blanks counts as empty too and gives 0 without a fault.
    if (Text::trim(text).isEmpty())
        return {0, MoneyTextFault::None};
    return ReadTypedMoney(text);
}

// Returns the message for the first problem found, or nothing when the mapping can be used.
// Unmapped fields pass, apart from the nickname, which needs either a column or the generated
// number.
std::optional<QString> checkMapping(const Sheet::Table &table, const ExcelOrderMapping &mapping)
{
    if (!mapping.isMapped(ExcelField::CustomerID) && !mapping.generateCustomerNo)
        return QStringLiteral("“网名/编号”为必填写项目,如果没有,请选择“系统自动生成”！");
    for (const ExcelFieldInfo &info : ExcelOrderFields()) {
        const QString &column = mapping.column(info.field);
        // The boxes accept typed text, so a chosen name need not exist in the sheet. The message
        // drops the label's closing colon: “网名：” is shown as “网名”.
        if (!column.isEmpty() && !table.hasColumn(column))
            return QStringLiteral("%1“%2”选择的“%3”不是数据表中的列，请重新选择！")
                .arg(info.group, info.label.chopped(1), column);
    }
    return std::nullopt;
}

// Runs over all remaining rows before any is written. The first pass makes sure each quantity and
// price can be read, and the second relies on that when it multiplies them.
std::optional<QString> checkAmounts(const Sheet::Table &table, const ExcelOrderMapping &mapping,
                                    int fromRow)
{
    for (const ExcelField field : {ExcelField::Count, ExcelField::Price}) {
        const QString &column = mapping.column(field);
        if (column.isEmpty())
            continue;
        for (int row = fromRow; row < table.rowCount(); ++row) {
            const TypedMoney amount = cellAmount(table, row, column);
            if (amount.ok())
                continue;
            // Rows count from 0 in the table but from 1 in the message, so a fault in row 0 is
            // reported as record 1.
            return QStringLiteral("第%1条记录“%2”列的“%3”%4，没有导入任何记录！")
                .arg(row + 1)
                .arg(column, AmountCellText(table, row, column),
                     AmountFaultWords(amount.fault, QStringLiteral("不是有效的数字")));
        }
    }
    // Each line's amount is its price times its quantity, which two amounts kept may not be.
    for (int row = fromRow; row < table.rowCount(); ++row) {
        const MoneyFigure total =
            MoneyFigure::of(cellAmount(table, row, mapping.column(ExcelField::Price)).value)
                .times(MoneyFigure::of(
                    cellAmount(table, row, mapping.column(ExcelField::Count)).value));
        if (!total.kept())
            return FigureRefusal(QStringLiteral("第%1条记录的单价和数量").arg(row + 1),
                                 QStringLiteral("金额"), total) +
                   QStringLiteral("没有导入任何记录！");
    }
    return std::nullopt;
}

// Writes one sheet row as a header and a line. It expects checkMapping and checkAmounts to have
// passed, since it takes the amounts without looking at their faults.
void stageRow(const Sheet::Table &table, const ExcelOrderMapping &mapping, int row)
{
    const auto cell = [&](ExcelField field) { return table.text(row, mapping.column(field)); };
    const QString key = NewUniqueId();
    QString nickname = cell(ExcelField::CustomerID);
    // Also reached for a blank cell in a mapped nickname column, whether or not the generated
    // number was ticked.
    if (nickname.isEmpty())
        nickname = GetNextDocumentNo(QStringLiteral("KH"), true);

    // bInput 0 marks the order as not yet submitted, which is what ExcelStagingListRows selects.
    Db::Named header{{QStringLiteral("TradeID"), key},
                     {QStringLiteral("CustomerID"), nickname},
                     {QStringLiteral("bInput"), 0}};
    for (const ExcelFieldInfo &info : ExcelOrderFields()) {
        // The nickname is left out because the header already has it, possibly as a generated
        // number. Unmapped fields are not named in the insert at all, so the table's default
        // applies.
        if (info.group == Customer && info.field != ExcelField::CustomerID &&
            mapping.isMapped(info.field))
            header.add(info.column, cell(info.field));
    }

    const QString sheetNo = cell(ExcelField::GoodsNO);
    const QString sheetName = cell(ExcelField::GoodsName);
    Db::Named line{{QStringLiteral("TradeID"), key}};
    // The sheet's number wins over its name. With only a number, the name is looked up; with only
    // a name, the number is; with neither, GoodsNO is left out and GoodsName is stored empty.
    if (!sheetNo.isEmpty())
        line.add(QStringLiteral("GoodsNO"), sheetNo);
    else if (!sheetName.isEmpty())
        line.add(QStringLiteral("GoodsNO"), FindGoodsNoByName(sheetName));
    line.add(QStringLiteral("GoodsName"), sheetName.isEmpty() && !sheetNo.isEmpty()
                                              ? GetGoodsName(sheetNo)
                                              : sheetName);
    // Spec and unit come from the catalogue only for a number the sheet gives.
    if (mapping.isMapped(ExcelField::Spec))
        line.add(QStringLiteral("Spec"), cell(ExcelField::Spec));
    else if (!sheetNo.isEmpty())
        line.add(QStringLiteral("Spec"), GetGoodsSpec(sheetNo));
    if (mapping.isMapped(ExcelField::Unit))
        line.add(QStringLiteral("Unit"), cell(ExcelField::Unit));
    else if (!sheetNo.isEmpty())
        line.add(QStringLiteral("Unit"), GetGoodsUnit(sheetNo));
    const double count =
        Db::ToCurrency(cellAmount(table, row, mapping.column(ExcelField::Count)).value);
    const double price =
        Db::ToCurrency(cellAmount(table, row, mapping.column(ExcelField::Price)).value);
    line.add(QStringLiteral("Price"), price);
    line.add(QStringLiteral("Count"), count);
    line.add(QStringLiteral("Dis"), 1);
    // Computed from the converted price and count stored beside it, not from the cell texts, so
    // the line agrees with itself: 12.5 times 3 gives 37.5, with Dis at 1.
    line.add(QStringLiteral("Total"), CurrencyProduct(price, count));
    if (mapping.isMapped(ExcelField::LineRemark))
        line.add(QStringLiteral("Remark"), cell(ExcelField::LineRemark));

    // Opened after the catalogue lookups and the numbering, so it spans just the two inserts.
    Db::Transaction transaction(LocalConnStr);
    Db::insertRow(LocalConnStr, QStringLiteral("InputTrade_Excel"), header);
    Db::insertRow(LocalConnStr, QStringLiteral("InputTradeDetail_Excel"), line);
    transaction.commit();
}

} // namespace inputtradestaging_detail

// The list's order is the order of the window's rows and of the mapping checks. Box names do not
// follow it, so find a box by its field, not by its position. Both remark fields fill a column
// called Remark, but the group sends one to the header and the other to the goods line.
const QList<ExcelFieldInfo> &ExcelOrderFields()
{
    using namespace inputtradestaging_detail;
    static const QList<ExcelFieldInfo> fields = {
        {ExcelField::CustomerID, Customer, QStringLiteral("网名："), QStringLiteral("ComboBox1"),
         QStringLiteral("CustomerID")},
        {ExcelField::CustomerName, Customer, QStringLiteral("姓名："),
         QStringLiteral("ComboBox2"), QStringLiteral("CustomerName")},
        {ExcelField::Phone, Customer, QStringLiteral("电话："), QStringLiteral("ComboBox4"),
         QStringLiteral("phone")},
        {ExcelField::Email, Customer, QStringLiteral("Email："), QStringLiteral("ComboBox5"),
         QStringLiteral("Email")},
        {ExcelField::QQ, Customer, QStringLiteral("QQ："), QStringLiteral("ComboBox3"),
         QStringLiteral("QQ")},
        {ExcelField::Province, Customer, QStringLiteral("州省："), QStringLiteral("ComboBox6"),
         QStringLiteral("province")},
        {ExcelField::City, Customer, QStringLiteral("市县："), QStringLiteral("ComboBox9"),
         QStringLiteral("City")},
        {ExcelField::Area, Customer, QStringLiteral("区镇："), QStringLiteral("ComboBox15"),
         QStringLiteral("Area")},
        {ExcelField::Adr, Customer, QStringLiteral("地址："), QStringLiteral("ComboBox16"),
         QStringLiteral("Adr")},
        {ExcelField::Zip, Customer, QStringLiteral("邮编："), QStringLiteral("ComboBox7"),
         QStringLiteral("Zip")},
        {ExcelField::ShopName, Customer, QStringLiteral("店铺："), QStringLiteral("ComboBox21"),
         QStringLiteral("ShopName")},
        {ExcelField::Remark, Customer, QStringLiteral("备注："), QStringLiteral("ComboBox17"),
         QStringLiteral("Remark")},
        {ExcelField::GoodsNO, Goods, QStringLiteral("商品号："), QStringLiteral("ComboBox10"),
         QStringLiteral("GoodsNO")},
        {ExcelField::GoodsName, Goods, QStringLiteral("品名："), QStringLiteral("ComboBox11"),
         QStringLiteral("GoodsName")},
        {ExcelField::Spec, Goods, QStringLiteral("规格："), QStringLiteral("ComboBox12"),
         QStringLiteral("Spec")},
        {ExcelField::Unit, Goods, QStringLiteral("单位："), QStringLiteral("ComboBox19"),
         QStringLiteral("Unit")},
        {ExcelField::Count, Goods, QStringLiteral("数量："), QStringLiteral("ComboBox13"),
         QStringLiteral("Count")},
        {ExcelField::Price, Goods, QStringLiteral("单价："), QStringLiteral("ComboBox14"),
         QStringLiteral("Price")},
        {ExcelField::LineRemark, Goods, QStringLiteral("备注："), QStringLiteral("ComboBox18"),
         QStringLiteral("Remark")},
    };
    return fields;
}

ExcelStagingRun StageExcelSheet(const Sheet::Table &table, const ExcelOrderMapping &mapping,
                                int fromRow, const std::function<void()> &step)
{
    using namespace inputtradestaging_detail;
    ExcelStagingRun run;
    run.refusal = checkMapping(table, mapping);
    if (!run.refusal)
        run.refusal = checkAmounts(table, mapping, fromRow);
    // Leaves with staged still 0, before the first write.
    if (run.refusal)
        return run;
    for (int row = qMax(0, fromRow); row < table.rowCount(); ++row) {
        stageRow(table, mapping, row);
        // Counted after the row's commit. If a later row throws, the caller gets no run back, yet
        // the rows before it stay staged; the step callback is how the caller knows how far it
        // came.
        ++run.staged;
        if (step)
            step();
    }
    return run;
}

void EnsureExcelStagingShopColumn()
{
    try {
        // Asked first because adding a column that exists is an SQL error; this way the call can
        // be repeated on the same file.
        if (!Db::columnExists(LocalConnStr, QStringLiteral("InputTrade_Excel"),
                              QStringLiteral("ShopName")))
            Db::exec(LocalConnStr, QStringLiteral("ALTER TABLE InputTrade_Excel ADD COLUMN "
                                                  "ShopName TEXT COLLATE NOCASE"));
    } catch (const Db::SqlError &) {
        // An older file the column cannot be added to still lists and submits its orders.
    }
}

Db::RowSet ExcelStagingListRows()
{
    // RecID stands for the order of staging here, so the descending sort puts the latest order on
    // top.
    return Db::selectRows(LocalConnStr,
                          QStringLiteral("SELECT * FROM InputTrade_Excel WHERE bInput = 0 "
                                         "ORDER BY RecID DESC"));
}

Db::RowSet ExcelStagedLineRows(const QString &tradeId)
{
    return Db::selectRows(LocalConnStr,
                          QStringLiteral("SELECT * FROM InputTradeDetail_Excel WHERE TradeID = ?"),
                          {tradeId});
}

// An unknown tradeId removes nothing and still commits. Submitted orders are not spared: bInput is
// not looked at.
void DeleteExcelStagedRows(const QString &tradeId)
{
    Db::Transaction transaction(LocalConnStr);
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM InputTradeDetail_Excel WHERE TradeID = ?"),
             {tradeId});
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM InputTrade_Excel WHERE TradeID = ?"),
             {tradeId});
    transaction.commit();
}

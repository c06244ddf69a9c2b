#include "catalogue/BatchLines.h"
#include "core/AppGlobals.h"
#include "customer/CustomerUpdatePredeposit.h"
#include "customer/CustomerUpdateScore.h"
#include "intake/capture/InputtradeStaging.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "stock/CountImport.h"
#include "stock/StockInGrid.h"
#include "stock/StockInPosting.h"
#include "stock/StockInSheet.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "system/InputGoods.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

// Every import of amounts and counts from a workbook reads a cell the file keeps no value for
// (an error value, a formula saved without its result) as what the sheet shows of it, which is
// no number: each refuses it, naming row and column, as it refuses a text, and writes nothing,
// where it would take an empty cell as 0 or as no price.
namespace importedcells_test {

struct Import
{
    const char *name;
    QStringList titles;
    QVariantList row; // a row each import takes
    int spoiled;      // the column the valueless cell goes into
    // Runs the import on the workbook: what the seller is told, empty when it went ahead.
    std::function<QString(const QString &path, TestProgramFolder &folder)> run;
    // How many rows it wrote.
    std::function<qint64()> written;
    // What a refusal names: the row and the column (or the field the column was mapped to).
    QString names;
};

Sheet::Table read(const QString &path)
{
    Sheet::Table table;
    QString error;
    EXPECT_TRUE(Sheet::readTable(path, QString(), &table, &error)) << error.toStdString();
    return table;
}

qint64 rowsOf(const QString &connection, const char *table)
{
    return Db::scalar(connection, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))
        .toLongLong();
}

QString orderImport(const QString &path, TestProgramFolder &)
{
    ExcelOrderMapping mapping;
    mapping.set(ExcelField::CustomerID, QStringLiteral("网名"));
    mapping.set(ExcelField::Count, QStringLiteral("数量"));
    mapping.set(ExcelField::Price, QStringLiteral("单价"));
    return StageExcelSheet(read(path), mapping, 0).refusal.value_or(QString());
}

QString goodsImport(const QString &path, TestProgramFolder &)
{
    const Sheet::Table table = read(path);
    SheetImportRequest request;
    for (const SheetImportField &field : GoodsImportKind().fields) {
        const QString label = field.box.label;
        request.columns << (label == u"商品编号："   ? QStringLiteral("编号")
                            : label == u"商品名称：" ? QStringLiteral("名称")
                            : label == u"零售价："   ? QStringLiteral("零售价")
                                                     : QString());
    }
    return RunSheetImport(table, GoodsImportKind(), request, 0).refusal.value_or(QString());
}

template <typename Dialog> QString balanceImport(const QString &path, TestProgramFolder &folder)
{
    Dialog dialog;
    dialog.WorkbookPath = path;
    dialog.SheetName = QStringLiteral("客户");
    dialog.show();
    QApplication::processEvents();
    dialog.ComboBox1->setCurrentIndex(0);
    dialog.ComboBox2->setCurrentIndex(1);
    dialog.BitBtn1->click();
    const QString told = folder.dialogs().lastText();
    if (told.startsWith(QStringLiteral("校验合法"))) {
        dialog.suiButton1->click();
        return QString();
    }
    return told;
}

QString countImport(const QString &path, TestProgramFolder &)
{
    const CountCheck check =
        CheckCountLines(CountLinesFromSheet(read(path), 0, 1), QStringLiteral("导入产品条码为空"));
    if (!check.complete())
        return CountCheckStopMessage(check);
    if (!check.refused.isEmpty())
        return check.refused.join(u'\n');
    const CountImportOutcome outcome = ImportCounts(check.accepted, CountImportMode::Replace);
    return outcome.written ? QString() : BrokenCountMessage(outcome);
}

QString stockInImport(const QString &path, TestProgramFolder &)
{
    const StockInSheetRows sheet = ReadStockInSheet(path, QString(), 100);
    if (!sheet.error.isEmpty())
        return sheet.error;
    StockInBill bill;
    bill.date = QStringLiteral("2012-03-19");
    bill.reason = QStringLiteral("采购");
    for (const EntryCells &cells : sheet.rows) {
        StockInLine line;
        line.row = int(bill.lines.size()) + 1;
        for (const auto &[column, text] : cells) {
            switch (column) {
            case StockInGrid::GoodsNOColumn:
                line.goodsNO = text;
                break;
            case StockInGrid::NameColumn:
                line.name = text;
                break;
            case StockInGrid::CountColumn:
                line.count = text;
                break;
            case StockInGrid::PriceColumn:
                line.price = text;
                break;
            case StockInGrid::AmountColumn:
                line.amount = text;
                break;
            default:
                break;
            }
        }
        bill.lines << line;
    }
    StockBillCheck check;
    const QString number = PostStockInBill(bill, &check);
    return number.isEmpty() ? check.message : QString();
}

QString batchImport(const QString &path, TestProgramFolder &)
{
    QString error;
    return ImportBatchLines(read(path), &error) < 0 ? error : QString();
}

const QList<Import> &imports()
{
    static const QList<Import> all = {
        {"Excel订单 单价",
         {"网名", "数量", "单价"},
         {"amy", 2.0, 10.5},
         2,
         orderImport,
         [] { return rowsOf(LocalConnStr, "InputTradeDetail_Excel"); },
         "第1条记录“单价”列的“"},
        {"Excel订单 数量",
         {"网名", "数量", "单价"},
         {"amy", 2.0, 10.5},
         1,
         orderImport,
         [] { return rowsOf(LocalConnStr, "InputTradeDetail_Excel"); },
         "第1条记录“数量”列的“"},
        {"导入货品 零售价",
         {"编号", "名称", "零售价"},
         {"N1", "茶杯", 12.5},
         2,
         goodsImport,
         [] { return rowsOf(MainConnStr, "zt_Goods") - 1; },
         "第【2】行【零售价】的值"},
        {"积分初始化",
         {"网名", "数值"},
         {"amy", 5.0},
         1,
         balanceImport<TForm_CustomerUpdateScore>,
         [] { return rowsOf(MainConnStr, "zt_CustomerScore"); },
         "第【1】条记录的客户"},
        {"预存款初始化",
         {"网名", "数值"},
         {"amy", 5.0},
         1,
         balanceImport<TForm_CustomerUpdatePredeposit>,
         [] { return rowsOf(MainConnStr, "zt_preDeposit"); },
         "第【1】条记录的客户"},
        {"盘点 数量",
         {"条码", "数量"},
         {"690123", 3.0},
         1,
         countImport,
         [] {
             return Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Goods WHERE "
                                                           "StockCheck <> ''"))
                 .toLongLong();
         },
         "导入产品第【2】行的数量"},
        {"入库单 单价",
         {"编号", "名称", "类别", "单位", "规格", "数量", "单价", "金额", "备注"},
         {"G1", "围巾", "", "件", "", 2.0, 10.5, 21.0, ""},
         6,
         stockInImport,
         [] { return rowsOf(MainConnStr, "zt_StockIN"); },
         "第1行:单价"},
        {"批量订单货品 单价",
         {"编号", "名称", "规格", "单位", "数量", "单价", "折扣", "金额", "赠品", "组合装",
          "交易号", "备注"},
         {"G1", "围巾", "", "件", 2.0, 10.5, 1.0, 21.0, "", "", "", ""},
         5,
         batchImport,
         [] { return rowsOf(LocalConnStr, "Quilldesk_batch"); },
         "第1行数据的“单价”"},
    };
    return all;
}

TEST(ImportedCellsTest, EveryImportRefusesACellWithoutAValueByRowAndColumn)
{
    for (const Import &import : imports()) {
        // The row as it stands goes in, so a refusal below is the spoiled cell's.
        {
            SCOPED_TRACE(import.name);
            TestProgramFolder folder;
            rows::goods("G1").barcode("690123").add();
            rows::customer("amy").add();
            const QString path = folder.filePath(QStringLiteral("good.xlsx"));
            ASSERT_TRUE(hostile::writeHandMadeBook(path, "客户", import.titles, import.row));
            EXPECT_EQ(import.run(path, folder), QString());
            EXPECT_GT(import.written(), 0);
        }
        for (const hostile::ValuelessCell &cell : hostile::valuelessCells()) {
            SCOPED_TRACE((QString::fromUtf8(import.name) + u' ' + cell.what).toStdString());
            TestProgramFolder folder;
            rows::goods("G1").barcode("690123").add();
            rows::customer("amy").add();
            const QString path = folder.filePath(QStringLiteral("spoiled.xlsx"));
            QVariantList row = import.row;
            row[import.spoiled] = QVariant::fromValue(cell);
            ASSERT_TRUE(hostile::writeHandMadeBook(path, "客户", import.titles, row));
            const QString told = import.run(path, folder);
            EXPECT_TRUE(told.contains(import.names)) << told.toStdString();
            EXPECT_EQ(import.written(), 0);
        }
    }
}

// An import that quotes the cell quotes it as the seller reads it: a cell without a value as
// the sheet shows it, a number no column keeps in the digits the workbook wrote, or the fewest
// that read back as it where it wrote more (a large one as a spreadsheet writes it), never in
// 309 digits.
TEST(ImportedCellsTest, ARefusalQuotesTheCellAsTheSellerReadsIt)
{
    const QString range = "超出了可记的范围（-922337203685477到922337203685477）";
    const QString digits = "位数太多，无法准确记下";
    struct Case
    {
        QVariant cell;
        QString quoted;
        QString fault;
    };
    QList<Case> cases = {
        {1e308, "1E+308", range},
        {1.7976931348623157e308, "1.7976931348623157E+308", range},
        {-1e20, "-1E+20", range},
        // Held as 99999999999999.984375: its fifteen digits would show 100000000000000.
        {99999999999999.99, "99999999999999.98", digits},
        {"99999999999999.99", "99999999999999.99", digits},
        // The same numbers as a program that writes the digits typed wrote them.
        {QVariant::fromValue(hostile::WrittenNumber{"99999999999999.99"}), "99999999999999.99",
         digits},
        {QVariant::fromValue(hostile::WrittenNumber{"1e308"}), "1E+308", range},
    };
    for (const hostile::ValuelessCell &cell : hostile::valuelessCells())
        cases.append({QVariant::fromValue(cell), cell.shown, "不是有效的数字"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quoted.toStdString());
        TestProgramFolder folder;
        const QString path = folder.filePath(QStringLiteral("spoiled.xlsx"));
        ASSERT_TRUE(hostile::writeHandMadeBook(path, "订单", {"网名", "数量", "单价"},
                                               {"amy", 2.0, c.cell}));
        EXPECT_EQ(
            orderImport(path, folder),
            QStringLiteral("第1条记录“单价”列的“%1”%2，没有导入任何记录！").arg(c.quoted, c.fault));
    }
}

} // namespace importedcells_test

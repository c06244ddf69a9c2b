#include "core/AppGlobals.h"
#include "operations/Prices.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/Quilldesk.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "support/SourcePaths.h"
#include "support/TestProgramFolder.h"
#include "system/InputGoods.h"
#include "system/InputdataCustomer.h"
#include "ui/InputExcel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>

namespace inputgoodstest {

Sheet::Table table(const QStringList &columns, const QList<QStringList> &rows)
{
    return {columns, Sheet::Rows(rows)};
}

// The request for `kind` with the named fields (by box) mapped to sheet columns.
SheetImportRequest request(const SheetImportKind &kind, const QHash<QString, QString> &byBox,
                           bool generate = false)
{
    SheetImportRequest r;
    for (const SheetImportField &f : kind.fields)
        r.columns.append(byBox.value(f.box.name));
    r.generateKeys = generate;
    return r;
}

int count(const QString &sql)
{
    return Db::scalar(MainConnStr, sql).toInt();
}

QVariant goodsValue(const QString &goodsNo, const QString &column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT %1 FROM zt_Goods WHERE GoodsNO = ?").arg(column),
                      {goodsNo});
}

// Every goods row as "number=name", in the order written.
QString goodsNumbers()
{
    return Db::scalar(MainConnStr, "SELECT group_concat(GoodsNO || '=' || Name, ' ') FROM "
                                   "(SELECT GoodsNO, Name FROM zt_Goods ORDER BY RecID)")
        .toString();
}

// The goods number is trimmed, looked up without regard to case and skipped when present;
// money fields taken as text leave an empty cell NULL, number fields in a column of numbers
// take 0; 进货价 fills two columns and 备注 the description.
TEST(InputGoodsTest, GoodsRowsAreKeyedTrimmedAndTakenByTheirKind)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO, Name) VALUES ('b-2', '旧')");
    const Sheet::Table sheet = table({"编号", "名称", "零售价", "进货价", "库存", "备注"},
                                     {{" A-1 ", "蓝色T恤", "", "12.5", "", "首批"},
                                      {"A-1", "重复", "1", "1", "1", ""},
                                      {"B-2", "已有", "1", "1", "1", ""},
                                      {"", "无号", "1", "1", "1", ""},
                                      {"C'3", "引号", "8", "", "4", ""}});
    const SheetImportRun run = RunSheetImport(sheet, GoodsImportKind(),
                                              request(GoodsImportKind(), {{"ComboBox1", "编号"},
                                                                          {"ComboBox3", "名称"},
                                                                          {"ComboBox6", "零售价"},
                                                                          {"ComboBox7", "进货价"},
                                                                          {"ComboBox10", "库存"},
                                                                          {"ComboBox13", "备注"}}),
                                              0);
    ASSERT_FALSE(run.refusal) << run.refusal->toStdString();
    EXPECT_EQ(run.appended, 2);
    EXPECT_EQ(run.nextRow, 5);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 3);
    EXPECT_TRUE(goodsValue("A-1", "Price_detail").isNull());
    EXPECT_EQ(goodsValue("A-1", "Price_cost").toDouble(), 12.5);
    EXPECT_EQ(goodsValue("A-1", "Price_aver").toDouble(), 12.5);
    EXPECT_EQ(goodsValue("A-1", "Stock").toDouble(), 0.0);
    EXPECT_FALSE(goodsValue("A-1", "Stock").isNull());
    EXPECT_EQ(goodsValue("A-1", "Description").toString(), "首批");
    EXPECT_EQ(goodsValue("A-1", "Name").toString(), "蓝色T恤");
    EXPECT_FALSE(goodsValue("A-1", "pyCode").toString().isEmpty());
    EXPECT_EQ(goodsValue("C'3", "Stock").toDouble(), 4.0);
    EXPECT_TRUE(goodsValue("C'3", "Price_cost").isNull());

    // Without the name list no initials are written.
    RunSheetImport(table({"编号"}, {{"D-4"}}), GoodsImportKind(),
                   request(GoodsImportKind(), {{"ComboBox1", "编号"}}), 0);
    EXPECT_TRUE(goodsValue("D-4", "pyCode").isNull());
}

// A cell a number or money field cannot read refuses the whole run: nothing is written, generated
// numbers included; the corrected sheet then goes in whole.
TEST(InputGoodsTest, UnreadableCellRefusesTheRunAndWritesNothing)
{
    TestProgramFolder folder;
    QList<QStringList> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append({QStringLiteral("货品%1").arg(i), i == 5 ? "x" : QString::number(i)});
    const auto map =
        request(GoodsImportKind(), {{"ComboBox3", "名称"}, {"ComboBox10", "库存"}}, true);
    const int numbers = count("SELECT count(*) FROM zt_NO");
    const SheetImportRun refused =
        RunSheetImport(table({"名称", "库存"}, rows), GoodsImportKind(), map, 0);
    ASSERT_TRUE(refused.refusal);
    // Named as the spreadsheet numbers it: the fifth data row lies under the header, on row 6.
    EXPECT_EQ(*refused.refusal, "第【6】行【库存】的值必须为数字！");
    EXPECT_EQ(refused.nextRow, 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_NO"), numbers);

    rows[4][1] = "5";
    const SheetImportRun run =
        RunSheetImport(table({"名称", "库存"}, rows), GoodsImportKind(), map, 0);
    EXPECT_EQ(run.appended, 6);
    EXPECT_EQ(goodsNumbers(), "SP-120319-001=货品1 SP-120319-002=货品2 SP-120319-003=货品3 "
                              "SP-120319-004=货品4 SP-120319-005=货品5 SP-120319-006=货品6");
}

// A generated number that is already a goods number skips its row and stays spent: the next
// row takes the number after it.
TEST(InputGoodsTest, ARowSkippedOnAGeneratedNumberSpendsIt)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO, Name) VALUES ('SP-120319-002', '旧')");
    const SheetImportRun run =
        RunSheetImport(table({"名称"}, {{"甲"}, {"乙"}, {"丙"}}), GoodsImportKind(),
                       request(GoodsImportKind(), {{"ComboBox3", "名称"}}, true), 0);
    EXPECT_EQ(run.appended, 2);
    EXPECT_EQ(goodsNumbers(), "SP-120319-002=旧 SP-120319-001=甲 SP-120319-003=丙");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT group_concat(OperationNO, ' ') FROM "
                                      "(SELECT OperationNO FROM zt_NO ORDER BY rowid)")
                  .toString(),
              "SP-120319-001 SP-120319-002 SP-120319-003");
}

// Every amount column reads its cell by the one money rule: a cell beyond what a currency
// column holds, with more digits than it keeps, or no finite number refuses the run, named by
// spreadsheet row and column, and nothing is written; an accepted amount is stored as it
// stands (a fraction below the ten-thousandth rounded away, as the currency always did).
TEST(InputGoodsTest, EveryAmountColumnTakesTheAmountAsTheSheetHoldsItOrRefusesIt)
{
    TestProgramFolder folder;
    const QString range =
        "第【3】行【金额】的值超出了可记的范围（-922337203685477到922337203685477）！";
    const QString noNumber = "第【3】行【金额】的值必须为数字！";
    const struct
    {
        const char *cell;
        QString message; // empty: stored as `stored`
        double stored = 0;
    } cases[] = {
        {"1e308", range},
        {"-1e308", range},
        {"1.7976931348623157e308", range},
        {"1e300", range},
        {"1e20", range},
        {"-1e20", range},
        {"922337203685478", range},
        {"922337203685477.01", range},
        {"nan", noNumber},
        {"NaN", noNumber},
        {"inf", noNumber},
        {"-inf", noNumber},
        {"99999999999999.99", "第【3】行【金额】的值位数太多，无法准确记下！"},
        {"0.00001", {}, 0},
        {"922337203685477", {}, 922337203685477.0},
        {"-922337203685477", {}, -922337203685477.0},
    };
    // Every field taken as an amount, by its box, and the column it fills.
    QList<QPair<QString, QString>> amountFields;
    for (const SheetImportField &f : GoodsImportKind().fields) {
        if (f.as != SheetCellAs::Text)
            amountFields.append({f.box.name, f.columns.first()});
    }
    EXPECT_EQ(amountFields.size(), 12);
    for (const auto &[box, column] : amountFields) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.cell) + " " + column.toStdString());
            Db::exec(MainConnStr, "DELETE FROM zt_Goods");
            const SheetImportRun run = RunSheetImport(
                table({"编号", "金额"}, {{"A", "1"}, {"B", c.cell}, {"C", "2"}}),
                GoodsImportKind(),
                request(GoodsImportKind(), {{"ComboBox1", "编号"}, {box, "金额"}}), 0);
            if (c.message.isEmpty()) {
                ASSERT_FALSE(run.refusal) << run.refusal->toStdString();
                EXPECT_EQ(goodsValue("B", column).toDouble(), c.stored);
                continue;
            }
            ASSERT_TRUE(run.refusal);
            EXPECT_EQ(*run.refusal, c.message);
            EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
        }
    }
}

// A price that orders replace by the retail price while it holds none (会员价, 批发价, the
// custom prices) stores no value when its column is left unmapped or its cell empty, as the
// goods editor stores an empty box; a 0 in the sheet stays 0.
TEST(InputGoodsTest, PricesNotGivenStoreNoValue)
{
    TestProgramFolder folder;
    RunSheetImport(
        table({"编号", "零售价", "会员价", "批发价"},
              {{"EMPTY", "12", "", ""}, {"ZERO", "12", "0", "0"}, {"SET", "12", "9", "10"}}),
        GoodsImportKind(),
        request(GoodsImportKind(), {{"ComboBox1", "编号"},
                                    {"ComboBox6", "零售价"},
                                    {"ComboBox8", "会员价"},
                                    {"ComboBox9", "批发价"}}),
        0);
    const auto stored = [](const char *goodsNo, const char *column) {
        const QVariant value = goodsValue(goodsNo, column);
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    };
    const struct
    {
        const char *goodsNo;
        const char *member;
        const char *wholesale;
    } rows[] = {{"EMPTY", "NULL", "NULL"}, {"ZERO", "0", "0"}, {"SET", "9", "10"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.goodsNo);
        EXPECT_EQ(stored(row.goodsNo, "Price_member"), row.member);
        EXPECT_EQ(stored(row.goodsNo, "Price_wholesale"), row.wholesale);
        for (const char *custom : {"price1", "price2", "price3"})
            EXPECT_EQ(stored(row.goodsNo, custom), "NULL") << custom;
        EXPECT_EQ(stored(row.goodsNo, "Price_detail"), "12");
    }

    // Without any price column: every price that falls back to the retail price is unset.
    RunSheetImport(table({"编号"}, {{"BARE"}}), GoodsImportKind(),
                   request(GoodsImportKind(), {{"ComboBox1", "编号"}}), 0);
    int fallbacks = 0;
    for (const QString &column : Db::columnNames(MainConnStr, "zt_Goods")) {
        if (!FallsBackToRetailPrice(column))
            continue;
        ++fallbacks;
        EXPECT_TRUE(goodsValue("BARE", column).isNull()) << column.toStdString();
    }
    EXPECT_EQ(fallbacks, 5);
}

// The checks of a run, as a table: each refuses with its message and writes nothing.
TEST(InputGoodsTest, RunChecksTheMappingAndEveryCellFirst)
{
    TestProgramFolder folder;
    const Sheet::Table sheet =
        table({"编号", "零售价", "库存", "混合", "空在前"},
              {{"A", "1.5", "", "7", ""}, {"B", "abc", "", "x", "5"}, {"C", "", "3", "", "y"}});
    const struct
    {
        const char *name;
        QHash<QString, QString> map;
        bool generate;
        const char *message;
    } cases[] = {
        {"no key, not generated",
         {{"ComboBox3", "编号"}},
         false,
         "“商品编号”为必填写项目,如果没有,请选择“系统自动生成”！"},
        {"a column the sheet lacks",
         {{"ComboBox1", "编号"}, {"ComboBox4", "规格"}},
         false,
         "数据表中没有字段【规格】！"},
        {"money that is no number",
         {{"ComboBox1", "编号"}, {"ComboBox6", "零售价"}},
         false,
         "第【3】行【零售价】的值必须为数字！"},
        {"an empty cell of a text column for a number field",
         {{"ComboBox1", "编号"}, {"ComboBox9", "混合"}},
         false,
         "第【3】行【混合】的值必须为数字！"},
        {"an empty cell above a text of a number field",
         {{"ComboBox1", "编号"}, {"ComboBox22", "空在前"}},
         false,
         "第【2】行【空在前】的值必须为数字！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetImportRun run = RunSheetImport(sheet, GoodsImportKind(),
                                                  request(GoodsImportKind(), c.map, c.generate), 0);
        ASSERT_TRUE(run.refusal);
        EXPECT_EQ(*run.refusal, c.message);
        EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
    }
}

// With the number list set the box changes nothing: the sheet's numbers are used and rows
// with an empty number skipped. A header row alone appends nothing.
TEST(InputGoodsTest, SheetNumbersWinOverTheGeneratedOnes)
{
    TestProgramFolder folder;
    const SheetImportRun run =
        RunSheetImport(table({"编号"}, {{"A"}, {""}, {"B"}}), GoodsImportKind(),
                       request(GoodsImportKind(), {{"ComboBox1", "编号"}}, true), 0);
    EXPECT_EQ(run.appended, 2);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods WHERE GoodsNO IN ('A', 'B')"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM zt_NO"), 0);

    const SheetImportRun empty =
        RunSheetImport(table({"编号"}, {}), GoodsImportKind(),
                       request(GoodsImportKind(), {{"ComboBox1", "编号"}}), 0);
    EXPECT_FALSE(empty.refusal);
    EXPECT_EQ(empty.appended, 0);
}

QVariant customerValue(const QString &key, const QString &column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT %1 FROM zt_Customer WHERE customerID = ? "
                                     "COLLATE BINARY")
                          .arg(column),
                      {key});
}

// Customer keys stand as they are: " abc" is not "abc"; a second row of one new key is
// skipped; py only with the name list; RegTime on every row; an empty key skipped.
TEST(InputGoodsTest, CustomerKeysAreTakenAsTheyStand)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "INSERT INTO zt_Customer (customerID) VALUES ('abc')");
    const SheetImportRun run = RunSheetImport(
        table({"网名", "姓名", "国家"}, {{" abc", "张三", "中国"},
                                         {"新客", "李四", ""},
                                         {"新客", "王五", ""},
                                         {"", "空", ""},
                                         {"ABC", "大写", ""}}),
        CustomerImportKind(),
        request(CustomerImportKind(),
                {{"ComboBox1", "网名"}, {"ComboBox2", "姓名"}, {"ComboBox11", "国家"}}, true),
        0);
    ASSERT_FALSE(run.refusal);
    EXPECT_EQ(run.appended, 2);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Customer"), 3);
    EXPECT_EQ(customerValue(" abc", "Name").toString(), "张三");
    EXPECT_EQ(customerValue(" abc", "Country").toString(), "中国");
    EXPECT_FALSE(customerValue(" abc", "py").toString().isEmpty());
    EXPECT_EQ(customerValue("新客", "Name").toString(), "李四");
    EXPECT_EQ(customerValue("新客", "RegTime").toString(), "2012-03-19");
    EXPECT_EQ(count("SELECT count(*) FROM zt_NO"), 0);

    // Generated keys, and no name list: no initials.
    const SheetImportRun generated =
        RunSheetImport(table({"电话"}, {{"1"}, {"2"}}), CustomerImportKind(),
                       request(CustomerImportKind(), {{"ComboBox5", "电话"}}, true), 0);
    EXPECT_EQ(generated.appended, 2);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT group_concat(customerID || '=' || Tel, ' ') FROM "
                                      "(SELECT customerID, Tel FROM zt_Customer WHERE py IS NULL "
                                      "AND RegTime = '2012-03-19' ORDER BY RecID)")
                  .toString(),
              "KH-120319-001=1 KH-120319-002=2");
    const SheetImportRun noKey =
        RunSheetImport(table({"电话"}, {{"1"}}), CustomerImportKind(),
                       request(CustomerImportKind(), {{"ComboBox5", "电话"}}), 0);
    ASSERT_TRUE(noKey.refusal);
    EXPECT_EQ(*noKey.refusal, "“网名/编号”为必填写项目,如果没有,请选择“系统自动生成”！");
}

// The window reads the sheet at show, of whatever format; a second 确定 after a finished run
// appends nothing.
TEST(InputGoodsTest, WindowRunsOnceOverTheSheet)
{
    TestProgramFolder folder;
    const QString xlsx = folder.filePath("goods book.xlsx");
    {
        Sheet::WorkbookWriter book(xlsx);
        book.addSheet("货品");
        book.writeText(0, 0, "编号");
        book.writeText(0, 1, "数量");
        book.writeText(1, 0, "X-1");
        book.writeNumber(1, 1, 3);
        book.writeText(2, 0, "X-2");
        ASSERT_TRUE(book.save());
    }
    const QString xls = QString::fromUtf8(ZorbinTestSourceDir) + "/platform/fixtures/goods.xls";
    const QString csv = QString::fromUtf8(ZorbinTestSourceDir) + "/platform/fixtures/goods.csv";
    const struct
    {
        QString path;
        QString sheet;
        QString stockColumn;
        int rows;
    } cases[] = {{xlsx, "货品", "数量", 2}, {xls, "", "数量", 3}, {csv, "goods.csv", "数量", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        folder.dialogs().clear();
        TForm_InputGoods window;
        window.ExcelConnStr = ExcelConnectionString(c.path);
        window.SheetName = c.sheet;
        window.show();
        ASSERT_GE(window.box("ComboBox1")->count(), 2);
        window.box("ComboBox1")->setEditText("编号");
        window.box("ComboBox10")->setEditText(c.stockColumn);
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(),
                  (QStringList{QStringLiteral("成功导入：%1条记录！").arg(c.rows),
                               "成功导入：0条记录！"}));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), c.rows);
    }
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods WHERE GoodsNO = '00123' AND Stock = 3"), 1);
}

// Writes a workbook of the one sheet "货品": `rows` from sheet row `headerRow` (from 0) on, the
// names first; a cell that reads as a number is written as a number, as a spreadsheet keeps it.
void writeGoodsBook(const QString &path, int headerRow, const QList<QStringList> &rows)
{
    Sheet::WorkbookWriter book(path);
    book.addSheet("货品");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            bool number = false;
            const double value = rows.at(r).at(c).toDouble(&number);
            // "nan" and "inf" typed into a spreadsheet stay texts.
            if (number && std::isfinite(value))
                book.writeNumber(headerRow + r, c, value);
            else
                book.writeText(headerRow + r, c, rows.at(r).at(c));
        }
    }
    ASSERT_TRUE(book.save());
}

// Reads the goods workbook `path` in the import window with the boxes `byBox` mapped, and runs
// it; answers what the window said.
QStringList importThroughWindow(TestProgramFolder &folder, const QString &path,
                                const QHash<QString, QString> &byBox)
{
    folder.dialogs().clear();
    TForm_InputGoods window;
    window.ExcelConnStr = ExcelConnectionString(path);
    window.SheetName = "货品";
    window.show();
    for (auto mapped = byBox.cbegin(); mapped != byBox.cend(); ++mapped)
        window.box(mapped.key())->setEditText(mapped.value());
    QTest::mouseClick(window.suiButton1, Qt::LeftButton);
    return folder.dialogs().texts();
}

// A refusal names the row the spreadsheet shows, whatever blank rows stand above the header.
TEST(InputGoodsTest, RefusalNamesTheRowAsTheSpreadsheetShowsIt)
{
    TestProgramFolder folder;
    const QString path = folder.filePath("goods.xlsx");
    // Row 1 is blank, the names stand on row 2 and the faulty cell on row 6.
    writeGoodsBook(path, 1,
                   {{"编号", "数量"}, {"G0", "1"}, {"G1", "2"}, {"G2", "3"}, {"G3", "多"}});
    EXPECT_EQ(importThroughWindow(folder, path, {{"ComboBox1", "编号"}, {"ComboBox10", "数量"}}),
              QStringList{"第【6】行【数量】的值必须为数字！"});
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
}

// Amounts a currency column cannot hold, as a spreadsheet keeps them (1e308 and 1e20 numbers,
// nan and inf texts), are refused by row and column through the window, and nothing is written.
TEST(InputGoodsTest, TheWindowRefusesAmountsNoCurrencyColumnHolds)
{
    TestProgramFolder folder;
    const QString path = folder.filePath("goods.xlsx");
    const struct
    {
        const char *cell;
        const char *box;
        const char *message;
    } cases[] = {
        {"1e308", "ComboBox10",
         "第【3】行【金额】的值超出了可记的范围（-922337203685477到922337203685477）！"},
        {"1e20", "ComboBox6",
         "第【3】行【金额】的值超出了可记的范围（-922337203685477到922337203685477）！"},
        {"-1e20", "ComboBox8",
         "第【3】行【金额】的值超出了可记的范围（-922337203685477到922337203685477）！"},
        {"nan", "ComboBox10", "第【3】行【金额】的值必须为数字！"},
        {"inf", "ComboBox6", "第【3】行【金额】的值必须为数字！"},
        {"-inf", "ComboBox9", "第【3】行【金额】的值必须为数字！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.box);
        writeGoodsBook(path, 0, {{"编号", "金额"}, {"G1", "12"}, {"G2", c.cell}, {"G3", "3"}});
        EXPECT_EQ(importThroughWindow(folder, path, {{"ComboBox1", "编号"}, {c.box, "金额"}}),
                  QStringList{c.message});
        EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
    }
}

// Amounts as a sheet writer keeps them in number cells, NaN and infinity included: each is
// taken as the number the cell holds, whatever the fifteen digits shown of it, so that
// 99999999999999.99, held as 99999999999999.984375, is refused for its digits rather than
// stored as 100000000000000; nothing is written on a refusal.
TEST(InputGoodsTest, NumberCellsAreTakenAsTheNumbersTheyHold)
{
    TestProgramFolder folder;
    const QString path = folder.filePath("numbers.xlsx");
    const QString range =
        "第【3】行【金额】的值超出了可记的范围（-922337203685477到922337203685477）！";
    const QString noNumber = "第【3】行【金额】的值必须为数字！";
    const QString digits = "第【3】行【金额】的值位数太多，无法准确记下！";
    const struct
    {
        double cell;
        const char *box;
        QString message; // empty: stored as `stored`
        double stored = 0;
    } cases[] = {
        {1e308, "ComboBox6", range},
        {-1e308, "ComboBox6", range},
        {1.7976931348623157e308, "ComboBox6", range},
        {1e300, "ComboBox6", range},
        {1e20, "ComboBox6", range},
        {922337203685478, "ComboBox6", range},
        {std::nan(""), "ComboBox6", noNumber},
        {INFINITY, "ComboBox6", noNumber},
        {-INFINITY, "ComboBox9", noNumber},
        {99999999999999.99, "ComboBox6", digits},
        {99999999999999.99, "ComboBox7", digits},
        {99999999999999.99, "ComboBox22", digits},
        {0.00001, "ComboBox6", {}, 0},
        {922337203685477, "ComboBox6", {}, 922337203685477.0},
        // The nearest double, which is what the cell holds, is the largest amount itself.
        {922337203685477.01, "ComboBox6", {}, 922337203685477.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.cell, 'g', 17).toStdString() + " " + c.box);
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        ASSERT_NE(book, nullptr);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "货品");
        worksheet_write_string(sheet, 0, 0, "编号", nullptr);
        worksheet_write_string(sheet, 0, 1, "金额", nullptr);
        for (lxw_row_t row = 1; row <= 3; ++row) {
            worksheet_write_string(sheet, row, 0, QByteArray("G").append(char('0' + row)).constData(),
                                   nullptr);
            worksheet_write_number(sheet, row, 1, row == 2 ? c.cell : 12.5, nullptr);
        }
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
        const QStringList said =
            importThroughWindow(folder, path, {{"ComboBox1", "编号"}, {c.box, "金额"}});
        if (c.message.isEmpty()) {
            EXPECT_EQ(said, QStringList{"成功导入：3条记录！"});
            EXPECT_EQ(goodsValue("G2", "Price_detail").toDouble(), c.stored);
            continue;
        }
        EXPECT_EQ(said, QStringList{c.message});
        EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
    }
}

// A cell of a goods workbook as a spreadsheet program keeps it: a number, a text, a formula with
// the value it last worked out, or nothing.
struct BookCell
{
    enum Kind { Empty, Number, Text, Formula } kind = Empty;
    QString text;     // a text, or a formula ("=SUM(C2:C3)")
    double value = 0; // a number, or a formula's last value
};

BookCell num(double value)
{
    return {BookCell::Number, {}, value};
}
BookCell txt(const char *text)
{
    return {BookCell::Text, QString::fromUtf8(text), 0};
}
BookCell sum(const char *formula, double value)
{
    return {BookCell::Formula, QString::fromUtf8(formula), value};
}

// Writes the one sheet "货品" with the names 编号, 名称, 库存, 进货价 on its first row.
void writeGoodsBookWithFormulas(const QString &path, const QList<QList<BookCell>> &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "货品");
    const char *names[] = {"编号", "名称", "库存", "进货价"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), names[c], nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const BookCell &cell = rows.at(r).at(c);
            const QByteArray text = cell.text.toUtf8();
            const auto row = lxw_row_t(r + 1);
            const auto column = lxw_col_t(c);
            if (cell.kind == BookCell::Number)
                worksheet_write_number(sheet, row, column, cell.value, nullptr);
            else if (cell.kind == BookCell::Text)
                worksheet_write_string(sheet, row, column, text.constData(), nullptr);
            else if (cell.kind == BookCell::Formula)
                worksheet_write_formula_num(sheet, row, column, text.constData(), nullptr,
                                            cell.value);
        }
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A sheet as sellers keep it, with total rows under the goods: "合计" with no goods number (or a
// blank one) and "共计" under a goods number already in the catalogue. Those rows are skipped
// whatever their number columns hold (a label, a SUM), and their texts make no column a column
// of texts; the goods rows go in. A cell that is no number in a row that is appended still
// refuses the whole run by its row and column.
TEST(InputGoodsTest, TotalRowsUnderTheGoodsAreSkippedUnread)
{
    TestProgramFolder folder;
    const QString path = folder.filePath("goods with totals.xlsx");
    const QList<QList<BookCell>> goods{
        {txt("G1"), txt("茶杯"), num(5), num(2.5)},
        {txt("G2"), txt("茶壶"), {}, sum("=D2*4", 10)},
    };
    const QList<QList<BookCell>> totals{
        {{}, txt("合计"), sum("=SUM(C2:C3)", 5), txt("见明细")},
        {txt(" "), txt("小计"), txt("共5件"), sum("=SUM(D2:D3)", 12.5)},
        {txt("OLD"), txt("共计"), txt("合计"), sum("=SUM(D2:D3)", 12.5)},
    };
    const QHash<QString, QString> map{{"ComboBox1", "编号"},
                                      {"ComboBox3", "名称"},
                                      {"ComboBox10", "库存"},
                                      {"ComboBox7", "进货价"}};
    const struct
    {
        const char *name;
        QList<QList<BookCell>> rows;
        const char *said;
        const char *numbers; // the goods afterwards, as number=name
    } cases[] = {
        {"totals under the goods", goods + totals, "成功导入：2条记录！", "OLD=旧 G1=茶杯 G2=茶壶"},
        {"totals between the goods",
         QList<QList<BookCell>>{goods.first()} + totals + QList<QList<BookCell>>{goods.last()},
         "成功导入：2条记录！", "OLD=旧 G1=茶杯 G2=茶壶"},
        {"a goods row with no number after the totals",
         QList<QList<BookCell>>{goods.first(), {txt("G2"), txt("茶壶"), num(3), num(10)}} + totals +
             QList<QList<BookCell>>{{txt("G3"), txt("茶盘"), txt("三"), num(4)}},
         "第【7】行【库存】的值必须为数字！", "OLD=旧"},
        {"a goods row with no price between the totals",
         goods + QList<QList<BookCell>>{totals.first(),
                                        {txt("G3"), txt("茶盘"), num(1), txt("四元")},
                                        totals.last()},
         "第【5】行【进货价】的值必须为数字！", "OLD=旧"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
        Db::exec(MainConnStr,
                 "INSERT INTO zt_Goods (GoodsNO, Name, Stock) VALUES ('OLD', '旧', 7)");
        writeGoodsBookWithFormulas(path, c.rows);
        EXPECT_EQ(importThroughWindow(folder, path, map), QStringList{c.said});
        EXPECT_EQ(goodsNumbers(), c.numbers);
        EXPECT_EQ(goodsValue("OLD", "Stock").toDouble(), 7.0);
        if (c.numbers == QStringLiteral("OLD=旧"))
            continue;
        // As the goods rows hold it: an empty 库存 is 0 though the totals hold texts there, and
        // a formula gives its value.
        EXPECT_EQ(goodsValue("G1", "Stock").toDouble(), 5.0);
        EXPECT_EQ(goodsValue("G1", "Price_cost").toDouble(), 2.5);
        EXPECT_EQ(goodsValue("G2", "Stock").toDouble(), 0.0);
        EXPECT_FALSE(goodsValue("G2", "Stock").isNull());
        EXPECT_EQ(goodsValue("G2", "Price_aver").toDouble(), 10.0);
    }
}

// Goods imported from a sheet without 会员价, 批发价 or custom price columns sell in 订单登记
// at their retail price under those price types, as goods the editor saved with the boxes
// empty.
TEST(InputGoodsTest, ImportedGoodsWithoutGradePricesSellAtTheRetailPrice)
{
    TestProgramFolder folder;
    BaseSettings = TBaseSettings();
    const QString path = folder.filePath("goods.xlsx");
    writeGoodsBook(path, 0, {{"编号", "名称", "零售价", "库存"}, {"G1", "茶杯", "12.5", "5"}});
    EXPECT_EQ(importThroughWindow(folder, path,
                                  {{"ComboBox1", "编号"},
                                   {"ComboBox3", "名称"},
                                   {"ComboBox6", "零售价"},
                                   {"ComboBox10", "库存"}}),
              QStringList{"成功导入：1条记录！"});

    for (const char *priceType : {"会员价", "批发价", "自定价1", "零售价"}) {
        SCOPED_TRACE(priceType);
        TForm_Quilldesk window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.suiComboBox2->setText(priceType);
        QTest::keyClicks(window.StringGrid1->InplaceEditor, "G1");
        QTest::keyClick(window.StringGrid1->InplaceEditor, Qt::Key_Return);
        EXPECT_EQ(window.StringGrid1->lines()->cell(1, OrderGoodsGridModel::PriceColumn), "12.5");
    }
}

} // namespace inputgoodstest

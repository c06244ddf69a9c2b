#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "support/SourcePaths.h"
#include "support/TestProgramFolder.h"
#include "system/InputGoods.h"
#include "system/InputdataCustomer.h"
#include "ui/InputExcel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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

// A cell a number or money field cannot read refuses the whole run before any write, generated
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
    EXPECT_EQ(*refused.refusal, "第【5】行【库存】的值必须为数字！");
    EXPECT_EQ(refused.nextRow, 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM zt_NO"), numbers);

    rows[4][1] = "5";
    const SheetImportRun run =
        RunSheetImport(table({"名称", "库存"}, rows), GoodsImportKind(), map, 0);
    EXPECT_EQ(run.appended, 6);
    EXPECT_EQ(count("SELECT count(*) FROM zt_Goods WHERE GoodsNO LIKE 'SP-120319-%'"), 6);
}

// The checks before the run, as a table: each refuses with its message and writes nothing.
TEST(InputGoodsTest, RunChecksTheMappingAndEveryCellFirst)
{
    TestProgramFolder folder;
    const Sheet::Table sheet =
        table({"编号", "零售价", "库存", "混合"},
              {{"A", "1.5", "", "7"}, {"B", "abc", "", "x"}, {"C", "", "3", ""}});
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
         "第【2】行【零售价】的值必须为数字！"},
        {"an empty cell of a text column for a number field",
         {{"ComboBox1", "编号"}, {"ComboBox9", "混合"}},
         false,
         "第【2】行【混合】的值必须为数字！"},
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
    EXPECT_EQ(count("SELECT count(*) FROM zt_Customer WHERE customerID LIKE 'KH%' "
                    "AND py IS NULL AND RegTime = '2012-03-19'"),
              2);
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

} // namespace inputgoodstest

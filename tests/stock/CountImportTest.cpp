#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"
#include "stock/CountImport.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class CountImportTest : public ::testing::Test
{
protected:
    // A goods numbered after its barcode, with counted quantity `count` (null: never counted).
    static void goodsWithBarcode(const QString &barcode, const QVariant &count = QVariant())
    {
        rows::goods("G-" + barcode).barcode(barcode).set("StockCheck", count).add();
    }

    static QVariant countOf(const QString &barcode)
    {
        return rows::goodsValue("G-" + barcode, "StockCheck");
    }

    // What the check makes of one row: the accepted "barcode|quantity", the refusal, or
    // "stop N" for a quantity that is no number.
    static QString outcomeOf(const CountLine &line, const QString &emptyBarcode)
    {
        const CountCheck check = CheckCountLines({line}, emptyBarcode);
        if (!check.complete())
            return QStringLiteral("stop %1").arg(check.stoppedAt);
        if (!check.accepted.isEmpty())
            return check.accepted.first().barcode + u'|' + check.accepted.first().quantity;
        return check.refused.value(0);
    }

    static QList<CountEntry> entries(const QList<QPair<QString, QString>> &rows)
    {
        QList<CountEntry> out;
        for (const auto &[barcode, quantity] : rows) {
            double value = 0;
            EXPECT_TRUE(Text::parseNumber(quantity, &value)) << qPrintable(quantity);
            out.append({barcode, quantity, value});
        }
        return out;
    }

    TestProgramFolder folder;
};

TEST_F(CountImportTest, SheetRowsAreCheckedInTheirOrderOfRefusals)
{
    goodsWithBarcode("A01");
    goodsWithBarcode("DUP");
    rows::goods("G-DUP2").barcode("DUP").add();
    struct Case
    {
        QStringList cells; // barcode, quantity
        QString outcome;
    };
    const QList<Case> cases = {
        {{"A01", "5"}, "A01|5"},
        {{" A01 ", " 2.50"}, "A01| 2.50"},
        {{"a01", "1"}, "a01|1"}, // barcodes compare without regard to case
        {{"A01", "0"}, "A01|0"},
        {{"A01", "1.5"}, "A01|1.5"},
        {{"A01", "1e2"}, "A01|1e2"},
        {{"A01", ""}, "导入产品数量为空(A01,)"},
        {{"", ""}, "导入产品编号为空(,)"},
        {{"  ", "3"}, "导入产品编号为空(,3)"},
        {{"", "abc"},
         "导入产品编号为空(,abc)"}, // the quantity of a row without barcode is not read
        {{"A01", "-1"}, "导入产品数量为负(A01,-1)"},
        {{"NOPE", "-1"}, "导入产品数量为负(NOPE,-1)"},
        {{"NOPE", "1"}, "产品条码不存在(NOPE,1)"},
        {{"DUP", "1"}, "系统中该条码重复(DUP,1)"},
        {{"A'01", "1"}, "产品条码不存在(A'01,1)"},
        {{"A01", "abc"}, "stop 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cells.join(u'|').toStdString());
        Sheet::Table table;
        table.columns = {"条码", "数量"};
        table.rows = Sheet::Rows({c.cells});
        const QList<CountLine> lines = CountLinesFromSheet(table, 0, 1);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().number, 2);
        EXPECT_EQ(outcomeOf(lines.first(), "导入产品编号为空"), c.outcome);
    }
}

TEST_F(CountImportTest, QuantitiesMustBeFiniteDecimalNumbers)
{
    goodsWithBarcode("A01");
    const QStringList numbers = {"7", "+7", " 7 ", "7.", ".5", "-0", "1E3", "0.0001"};
    const QStringList others = {"abc",  "inf", "-inf", "nan", "1e999", "1,5",
                                "0x10", "--1", ".",    "1e",  "5件",   "１"};
    for (const QString &quantity : numbers) {
        SCOPED_TRACE(quantity.toStdString());
        EXPECT_EQ(outcomeOf({"A01", quantity, "A01," + quantity, 2}, "空"), "A01|" + quantity);
    }
    for (const QString &quantity : others) {
        SCOPED_TRACE(quantity.toStdString());
        EXPECT_EQ(outcomeOf({"A01", quantity, "A01," + quantity, 9}, "空"), "stop 9");
    }
}

TEST_F(CountImportTest, ANonNumericQuantityStopsTheCheckKeepingTheRowsBefore)
{
    goodsWithBarcode("A01");
    Sheet::Table table;
    table.columns = {"数量", "备注", "条码"};
    table.rows =
        Sheet::Rows({{"5", "", "A01"}, {"1", "", "NOPE"}, {"abc", "x", "A01"}, {"7", "", "A01"}});
    int steps = 0;
    const CountCheck check =
        CheckCountLines(CountLinesFromSheet(table, 2, 0), "导入产品编号为空", [&] { ++steps; });
    EXPECT_FALSE(check.complete());
    EXPECT_EQ(check.stoppedAt, 4);
    ASSERT_EQ(check.accepted.size(), 1);
    EXPECT_EQ(check.accepted.first().barcode, "A01");
    EXPECT_EQ(check.accepted.first().value, 5);
    EXPECT_EQ(check.refused, QStringList{"产品条码不存在(NOPE,1)"});
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(NotNumericCountMessage(4), "导入产品第【4】行的数量只能为数字，请重新修改！");
}

TEST_F(CountImportTest, CountsAreStoredAsTextInTheGeneralNumberForm)
{
    struct Case
    {
        const char *name;
        CountImportMode mode;
        QVariant before;
        QString quantity;
        QString after;
    };
    const QList<Case> cases = {
        {"replace with blanks and zeros", CountImportMode::Replace, "7", " 2.50", "2.5"},
        {"replace with an exponent", CountImportMode::Replace, "7", "1e2", "100"},
        {"replace with zero", CountImportMode::Replace, "7", "0", "0"},
        {"replace with minus zero", CountImportMode::Replace, "7", "-0", "0"},
        {"replace a null count", CountImportMode::Replace, QVariant(), "1.5", "1.5"},
        {"replace a count that is no number", CountImportMode::Replace, "-", "3", "3"},
        {"add to a count", CountImportMode::Add, "3", "2", "5"},
        {"add to an empty count", CountImportMode::Add, "", "2", "2"},
        {"add to a null count", CountImportMode::Add, QVariant(), "4", "4"},
        {"add without binary noise", CountImportMode::Add, "0.2", "0.1", "0.3"},
        {"add to a count with blanks", CountImportMode::Add, " 3 ", "1.5", "4.5"},
        {"add to a count ending in a point", CountImportMode::Add, "5.", "1", "6"},
        {"add zero", CountImportMode::Add, "2.25", "0", "2.25"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString barcode = QStringLiteral("B%1").arg(++n);
        goodsWithBarcode(barcode, c.before);
        const CountImportOutcome outcome = ImportCounts(entries({{barcode, c.quantity}}), c.mode);
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(countOf(barcode).toString(), c.after);
    }
}

TEST_F(CountImportTest, ABarcodeOnTwoRowsKeepsTheLaterOrAddsBoth)
{
    goodsWithBarcode("A01", "1");
    goodsWithBarcode("B01", "9");
    rows::goods("G-OTHER").barcode("C01").stock(8).set("StockCheck", "6").add();
    int steps = 0;
    const auto step = [&] { ++steps; };
    const QList<CountEntry> rows = entries({{"A01", "2"}, {"B01", "1"}, {"A01", "3"}});

    ImportCounts(rows, CountImportMode::Replace, step);
    EXPECT_EQ(countOf("A01").toString(), "3");
    EXPECT_EQ(countOf("B01").toString(), "1");
    EXPECT_EQ(steps, 3);

    Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '1' WHERE barCode = 'A01'");
    ImportCounts(rows, CountImportMode::Add, step);
    EXPECT_EQ(countOf("A01").toString(), "6");
    EXPECT_EQ(countOf("B01").toString(), "2");

    // Nothing but the counted quantities of the rows' goods changes.
    EXPECT_EQ(rows::goodsValue("G-OTHER", "StockCheck").toString(), "6");
    EXPECT_EQ(rows::goodsValue("G-OTHER", "Stock").toDouble(), 8);
    EXPECT_EQ(rows::goodsValue("G-A01", "Stock").toDouble(), 0);
}

TEST_F(CountImportTest, AddingToACountThatIsNoNumberWritesNothing)
{
    goodsWithBarcode("A01", "1");
    goodsWithBarcode("B01", "两件");
    const CountImportOutcome outcome =
        ImportCounts(entries({{"A01", "2"}, {"B01", "1"}}), CountImportMode::Add);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.brokenBarcode, "B01");
    EXPECT_EQ(outcome.brokenCount, "两件");
    EXPECT_EQ(countOf("A01").toString(), "1");
    EXPECT_EQ(countOf("B01").toString(), "两件");
    EXPECT_TRUE(BrokenCountMessage(outcome).contains("B01"));
}

TEST_F(CountImportTest, AFailedWriteLeavesEveryCountAsItWas)
{
    goodsWithBarcode("A01", "1");
    goodsWithBarcode("B01", "2");
    goodsWithBarcode("C01");
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_b01 BEFORE UPDATE OF StockCheck ON zt_Goods "
                          "WHEN NEW.barCode = 'B01' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    for (const CountImportMode mode : {CountImportMode::Replace, CountImportMode::Add}) {
        EXPECT_THROW(ImportCounts(entries({{"A01", "5"}, {"B01", "5"}, {"C01", "5"}}), mode),
                     Db::SqlError);
        EXPECT_EQ(countOf("A01").toString(), "1");
        EXPECT_EQ(countOf("B01").toString(), "2");
        EXPECT_TRUE(countOf("C01").isNull());
        EXPECT_FALSE(Db::inTransaction(MainConnStr));
    }
}

TEST_F(CountImportTest, NoRowsWriteNothing)
{
    goodsWithBarcode("A01", "1");
    EXPECT_TRUE(ImportCounts({}, CountImportMode::Add).written);
    EXPECT_EQ(countOf("A01").toString(), "1");
}

TEST_F(CountImportTest, ModeTextChoosesReplacingOnlyForCover)
{
    EXPECT_EQ(CountImportModeOf("Cover"), CountImportMode::Replace);
    for (const QString mode : {"Add", "", "cover"})
        EXPECT_EQ(CountImportModeOf(mode), CountImportMode::Add) << qPrintable(mode);
}

TEST_F(CountImportTest, DeviceLinesAreCutAtEverySeparator)
{
    goodsWithBarcode("A01");
    goodsWithBarcode("123");
    goodsWithBarcode("5");
    goodsWithBarcode("A01 ");
    goodsWithBarcode("甲乙01");
    struct Case
    {
        QString line;
        QString outcome;
        QString separator = ",";
        int barcodeField = 1;
        int quantityField = 2;
    };
    const QList<Case> cases = {
        {"A01,5", "A01|5"},
        {"A01,5,x", "A01|5"},
        {"甲乙01,2", "甲乙01|2"},
        {",5", "导入产品条码为空(,5)"},
        {"123", "导入产品数量为空(123)"},
        {"A01,", "导入产品数量为空(A01,)"},
        {"", "导入产品条码为空()"},
        {"A01 ,5", "A01 |5"}, // blanks stay: the goods whose barcode ends in one
        {"A02 ,5", "产品条码不存在(A02 ,5)"},
        {"A01, 5", "A01| 5"},
        {"A01,-2", "导入产品数量为负(A01,-2)"},
        {"A01,x5", "stop 1"},
        {"条码,数量", "stop 1"},
        {"A01", "导入产品数量为空(A01)"},
        {"A01||7", "A01|7", "||"},
        {"A01|7", "导入产品数量为空(A01|7)", "||"},
        {"A01|||7", "stop 1", "||"}, // the third bar begins the quantity field
        {"A01\t5", "A01|5", "\t"},
        {"5,A01", "A01|5", ",", 2, 1},
        {"x,A01,3", "A01|3", ",", 2, 3},
        {"A01,5", "导入产品数量为空(A01,5)", ",", 1, 3},
        {"A01,5", "导入产品数量为空(A01,5)", "", 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString() + " / " + c.separator.toStdString());
        const CountLine line =
            CutCountLine(c.line, 1, c.separator, c.barcodeField, c.quantityField);
        EXPECT_EQ(line.label, c.line);
        EXPECT_EQ(outcomeOf(line, "导入产品条码为空"), c.outcome);
    }
}

TEST_F(CountImportTest, DeviceFilesAreReadAsLinesOfGbkOrMarkedUtf8)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    const QList<Case> cases = {
        {"GBK with CR LF", Text::toGbk("甲01,2\r\n乙02,3\r\n"), {"甲01,2", "乙02,3"}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + QString("甲01,2\n乙02,3").toUtf8(),
         {"甲01,2", "乙02,3"}},
        {"UTF-8 without a mark is taken as GBK",
         QString("甲").toUtf8(),
         {Text::fromGbk(QString("甲").toUtf8())}},
        {"LF, CR and an empty line", "A,1\nB,2\rC,3\n\nD,4", {"A,1", "B,2", "C,3", "", "D,4"}},
        {"no line break at the end", "A,1", {"A,1"}},
        {"one empty line", "\r\n", {""}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountFileLines(c.bytes), c.lines);
    }
}

} // namespace

/*
 * Checks how counted quantities become stored counts, by calling the import functions directly,
 * without a window. CutCountLine and CountLinesFromSheet make lines, CheckCountLines sorts them
 * into accepted and refused ones or stops at a row, and ImportCounts writes entries to StockCheck
 * by replacing or adding. A test first adds goods to the database of its program folder, then runs
 * a step and reads the outcome or the stored count back. ImportCounts takes its entries as given,
 * so the tests that store counts build them without going through the check.
 */
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"
#include "stock/CountImport.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture object for each test, so the program folder below is made anew each
// time and a test has to add the goods it needs itself.
class CountImportTest : public ::testing::Test
{
protected:
    // A goods numbered after its barcode, with counted quantity `count` (null: never counted).
    static void goodsWithBarcode(const QString &barcode, const QVariant &count = QVariant())
    {
        // countOf finds the goods by this same "G-" prefix, so the two must change together. Two
        // goods sharing a barcode cannot come from here, as they would share the number too.
        rows::goods("G-" + barcode).barcode(barcode).set("StockCheck", count).add();
    }

    // Hands back the QVariant itself, so that a test can tell a null count from an empty or zero
    // one.
    static QVariant countOf(const QString &barcode)
    {
        return rows::goodsValue("G-" + barcode, "StockCheck");
    }

    // What the check makes of one row: the accepted "barcode|quantity", the refusal, or
    // "stop N" for a quantity that is no number.
    static QString outcomeOf(const CountLine &line, const QString &emptyBarcode)
    {
        const CountCheck check = CheckCountLines({line}, emptyBarcode);
        // Must be asked first: a row that stops the check lands in neither list, and without this
        // branch the result would be an empty text.
        if (!check.complete())
            return QStringLiteral("stop %1").arg(check.stoppedAt);
        // Shows the quantity as text rather than the parsed value, so blanks and exponents that
        // the check keeps stay visible, as in "A01| 2.50".
        if (!check.accepted.isEmpty())
            return check.accepted.first().barcode + u'|' + check.accepted.first().quantity;
        // value(0) gives an empty text when nothing was refused, so a row lost by the check fails
        // the comparison instead of reading past the list.
        return check.refused.value(0);
    }

    // Parses each quantity as the check would have to, but skips its refusals, so even "-0" can
    // reach ImportCounts. The row number is left at its default; tests that need it write their
    // entries out.
    static QList<CountEntry> entries(const QList<QPair<QString, QString>> &rows)
    {
        QList<CountEntry> out;
        for (const auto &[barcode, quantity] : rows) {
            double value = 0;
            // EXPECT and not ASSERT, because ASSERT returns without a value and this function has
            // to return a list.
            EXPECT_TRUE(Text::parseNumber(quantity, &value)) << qPrintable(quantity);
            out.append({barcode, quantity, value});
        }
        return out;
    }

    TestProgramFolder folder;
};

// The cases with two faults fix the order: an empty barcode wins over "abc" as quantity, and a
// negative quantity wins over an unknown barcode, so NOPE is named for "-1" in one case and for
// its barcode in the other.
TEST_F(CountImportTest, SheetRowsAreCheckedInTheirOrderOfRefusals)
{
    goodsWithBarcode("A01");
    goodsWithBarcode("DUP");
    // Added directly, with a number of its own, so that the barcode DUP belongs to two goods and
    // cannot be resolved to one.
    rows::goods("G-DUP2").barcode("DUP").add();
    struct Case
    {
        QStringList cells; // barcode, quantity
        QString outcome;
    };
    // Sheet barcodes lose their outer blanks, so "  " counts as empty and the label reads "(,3)",
    // while an accepted quantity keeps its blanks. The quote in A'01 has to reach the lookup as
    // part of the barcode and end in an ordinary refusal, not in an SQL error.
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
        // ASSERT, because the lines below take the first element, which an empty list does not
        // have.
        ASSERT_EQ(lines.size(), 1);
        // The column titles count as row 1, so the first row of data is row 2.
        EXPECT_EQ(lines.first().number, 2);
        EXPECT_EQ(outcomeOf(lines.first(), "导入产品编号为空"), c.outcome);
    }
}

// Signs, outer blanks, a point without digits on one side and exponents are accepted. Infinity,
// "nan", a value too large for a double, a decimal comma, hexadecimal, a unit and full-width
// digits stop the check.
TEST_F(CountImportTest, QuantitiesMustBeFiniteDecimalNumbers)
{
    goodsWithBarcode("A01");
    const QStringList numbers = {"7", "+7", " 7 ", "7.", ".5", "1E3", "0.0001"};
    const QStringList others = {"abc",  "inf", "-inf", "nan", "1e999", "1,5",
                                "0x10", "--1", ".",    "1e",  "5件",   "１"};
    for (const QString &quantity : numbers) {
        SCOPED_TRACE(quantity.toStdString());
        EXPECT_EQ(outcomeOf({"A01", quantity, "A01," + quantity, 2}, "空"), "A01|" + quantity);
    }
    for (const QString &quantity : others) {
        SCOPED_TRACE(quantity.toStdString());
        // The row number is made up: 9 coming back shows that the check reports the number carried
        // by the line, not its position in the list.
        EXPECT_EQ(outcomeOf({"A01", quantity, "A01," + quantity, 9}, "空"), "stop 9");
    }
}

// A count must be a number a stock and a bill keep as written: beyond the currency range, or
// with more digits than are kept, the check stops at the row; "-0" is refused as negative; two
// rows of one barcode that add up to more than a count keeps stop the import with the row
// named; a line of megabytes is named in short. Nothing is written in any of these cases.
TEST_F(CountImportTest, CountsStayNumbersACountHolds)
{
    // The stored 3 is what the add mode starts from further down.
    goodsWithBarcode("A01", "3");
    const struct
    {
        const char *quantity;
        const char *outcome;
    } cases[] = {
        {"1e308", "stop 7"},
        {"1e305", "stop 7"},
        {"1e20", "stop 7"},
        {"-1e20", "stop 7"},
        {"nan", "stop 7"},
        {"inf", "stop 7"},
        {"922337203685478", "stop 7"},
        {"922337203685477.01", "stop 7"},
        {"99999999999999.99", "stop 7"},
        {"-0", "导入产品数量为负(A01,-0)"},
        {"922337203685477", "A01|922337203685477"},
        {"123456789012.3456", "A01|123456789012.3456"},
    };
    // The upper limit itself, 922337203685477, is accepted and a hundredth more stops. The number
    // of digits alone does not decide: 99999999999999.99 and 123456789012.3456 both have sixteen,
    // yet only the second is accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        const QString quantity = QString::fromLatin1(c.quantity);
        EXPECT_EQ(outcomeOf({"A01", quantity, "A01," + quantity, 7}, "空"), c.outcome);
    }
    const QString range = "超出了可记的范围（-922337203685477到922337203685477）";
    // The same stop has three messages: out of range, no number, and too many digits. The check
    // result must carry enough to choose between them.
    CountCheck beyond = CheckCountLines({{"A01", "1e308", "A01,1e308", 7}}, "空");
    EXPECT_EQ(CountCheckStopMessage(beyond), "导入产品第【7】行的数量" + range + "，请重新修改！");
    beyond = CheckCountLines({{"A01", "abc", "A01,abc", 7}}, "空");
    EXPECT_EQ(CountCheckStopMessage(beyond), "导入产品第【7】行的数量只能为数字，请重新修改！");
    beyond = CheckCountLines({{"A01", "99999999999999.99", "A01,99999999999999.99", 7}}, "空");
    EXPECT_EQ(CountCheckStopMessage(beyond),
              "导入产品第【7】行的数量位数太多，无法准确记下，请重新修改！");

    // Each row fits; their sum in the add mode does not.
    const QList<CountEntry> twice = {{"A01", "500000000000000", 5e14, 2},
                                     {"A01", "500000000000000", 5e14, 3}};
    // From the stored 3, row 2 makes 500000000000003, which is within the limit; row 3 makes
    // 1000000000000003, which is not, so row 3 is the one named.
    CountImportOutcome outcome = ImportCounts(twice, CountImportMode::Add);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.overflowRow, 3);
    EXPECT_EQ(BrokenCountMessage(outcome),
              "导入产品第【3】行（条码“A01”）的数量加上已有的盘点数量后" + range +
                  "。本次没有导入任何数量，请重新修改！");
    // The sum of row 2 would have fitted, but it is not kept either: an import is written whole or
    // not at all.
    EXPECT_EQ(countOf("A01").toString(), "3");
    // Replacing makes no sum, so the same two rows pass. The count this leaves is the start for
    // the next step.
    EXPECT_TRUE(ImportCounts(twice, CountImportMode::Replace).written);
    EXPECT_EQ(countOf("A01").toString(), "500000000000000");
    // A cent more is a count no stored number keeps, where a sum in doubles would drop the cent.
    outcome = ImportCounts({{"A01", "0.01", 0.01, 4}}, CountImportMode::Add);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(BrokenCountMessage(outcome),
              "导入产品第【4】行（条码“A01”）的数量加上已有的盘点数量后位数太多，无法准确记下。"
              "本次没有导入任何数量，请重新修改！");
    EXPECT_EQ(countOf("A01").toString(), "500000000000000");

    // A stored count beyond the range is no count to add to.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '1e308'");
    // "1e308" can be read as a double, so parsing alone would let it through. The outcome returns
    // the stored text for the message.
    outcome = ImportCounts({{"A01", "1", 1, 2}}, CountImportMode::Add);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.brokenCount, "1e308");

    // A line of 10 MB: refused with a label cut short, or stopped when its quantity is that long.
    const QString longField(10 * 1024 * 1024, u'7');
    // With the comma at the very end, the ten million digits are the barcode and the quantity is
    // empty, so the refusal has to quote a huge line and still stay under 300 characters.
    const CountCheck longBarcode =
        CheckCountLines({CutCountLine(longField + u',', 4, ",", 1, 2)}, "空");
    ASSERT_EQ(longBarcode.refused.size(), 1);
    EXPECT_LT(longBarcode.refused.first().size(), 300);
    EXPECT_TRUE(longBarcode.refused.first().startsWith("导入产品数量为空(7777"));
    // Here the digits are the quantity, far beyond the range, so the check stops with the line's
    // number.
    EXPECT_EQ(outcomeOf(CutCountLine("A01," + longField, 4, ",", 1, 2), "空"), "stop 4");
}

// An empty return text means that the file was read into the bytes; otherwise the text says why
// not. A file over the limit and a missing file give different texts.
TEST_F(CountImportTest, DeviceFilesBeyondTheSizeLimitAreNotRead)
{
    const QString path = folder.filePath("counts.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("A01,1\r\n") > 0);
    // Closing flushes the buffered bytes; before that the reader could find the file empty.
    file.close();
    QByteArray bytes;
    EXPECT_EQ(ReadCountDeviceFile(path, &bytes), "");
    EXPECT_EQ(bytes, QByteArray("A01,1\r\n"));

    // One byte over the limit is enough to be refused. resize works on the closed file by its name
    // and spares writing the content.
    ASSERT_TRUE(file.resize(CountFileSizeLimit + 1));
    // Emptied first, so that the bytes of the earlier read cannot be taken for those of the
    // refused one.
    bytes.clear();
    EXPECT_TRUE(ReadCountDeviceFile(path, &bytes).contains("超过16MB"));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(
        ReadCountDeviceFile(folder.filePath("none.txt"), &bytes).startsWith("无法读取文件"));
}

// The columns stand in another order than barcode and quantity, so the positions passed, 2 and 0,
// decide what is read. The good row after "abc" must not show up in the result.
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
    // "abc" is in the third row of data, which is row 4 with the titles counted.
    EXPECT_EQ(check.stoppedAt, 4);
    ASSERT_EQ(check.accepted.size(), 1);
    EXPECT_EQ(check.accepted.first().barcode, "A01");
    EXPECT_EQ(check.accepted.first().value, 5);
    EXPECT_EQ(check.refused, QStringList{"产品条码不存在(NOPE,1)"});
    // The step runs once for each row that was dealt with, accepted or refused, but not for the
    // row that stops.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(NotNumericCountMessage(4), "导入产品第【4】行的数量只能为数字，请重新修改！");
}

// Replacing does not read the old count, so "-" may stand there; adding takes an empty or null
// count as nothing. 0.2 + 0.1 in doubles prints as 0.30000000000000004, where "0.3" is expected.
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
        // Each case gets a barcode of its own, B1, B2 and so on, because all cases share one
        // database.
        const QString barcode = QStringLiteral("B%1").arg(++n);
        goodsWithBarcode(barcode, c.before);
        const CountImportOutcome outcome = ImportCounts(entries({{barcode, c.quantity}}), c.mode);
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(countOf(barcode).toString(), c.after);
    }
}

// Replacing leaves A01 at 3, its later row. Adding from 1 gives 1 + 2 + 3 = 6, so the second row
// of a barcode must build on the first and not on the stored count.
TEST_F(CountImportTest, ABarcodeOnTwoRowsKeepsTheLaterOrAddsBoth)
{
    goodsWithBarcode("A01", "1");
    goodsWithBarcode("B01", "9");
    rows::goods("G-OTHER").barcode("C01").stock(8).set("StockCheck", "6").add();
    int steps = 0;
    const auto step = [&] { ++steps; };
    // The variable hides the namespace of the same name, yet rows::goodsValue below still
    // compiles, since a name before "::" is looked up among namespaces and types only.
    const QList<CountEntry> rows = entries({{"A01", "2"}, {"B01", "1"}, {"A01", "3"}});

    ImportCounts(rows, CountImportMode::Replace, step);
    EXPECT_EQ(countOf("A01").toString(), "3");
    EXPECT_EQ(countOf("B01").toString(), "1");
    // One step for each row, also for the repeated barcode.
    EXPECT_EQ(steps, 3);

    // Only A01 is set back. B01 keeps the 1 from replacing, so adding 1 gives 2.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '1' WHERE barCode = 'A01'");
    ImportCounts(rows, CountImportMode::Add, step);
    EXPECT_EQ(countOf("A01").toString(), "6");
    EXPECT_EQ(countOf("B01").toString(), "2");

    // Nothing but the counted quantities of the rows' goods changes.
    EXPECT_EQ(rows::goodsValue("G-OTHER", "StockCheck").toString(), "6");
    EXPECT_EQ(rows::goodsValue("G-OTHER", "Stock").toDouble(), 8);
    EXPECT_EQ(rows::goodsValue("G-A01", "Stock").toDouble(), 0);
}

// The unreadable count belongs to the second row, so the first has already passed by then; A01
// staying at 1 shows that it was not written.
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
    // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open in
    // SQLite. The import has to roll back A01's update itself, and the last check in the loop sees
    // that no transaction is left behind.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_b01 BEFORE UPDATE OF StockCheck ON zt_Goods "
                          "WHEN NEW.barCode = 'B01' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The second mode runs on the same goods, which works only because the first one left them
    // unchanged.
    for (const CountImportMode mode : {CountImportMode::Replace, CountImportMode::Add}) {
        EXPECT_THROW(ImportCounts(entries({{"A01", "5"}, {"B01", "5"}, {"C01", "5"}}), mode),
                     Db::SqlError);
        EXPECT_EQ(countOf("A01").toString(), "1");
        EXPECT_EQ(countOf("B01").toString(), "2");
        EXPECT_TRUE(countOf("C01").isNull());
        EXPECT_FALSE(Db::inTransaction(MainConnStr));
    }
}

// An empty list counts as written, so a caller does not take it for a failure.
TEST_F(CountImportTest, NoRowsWriteNothing)
{
    goodsWithBarcode("A01", "1");
    EXPECT_TRUE(ImportCounts({}, CountImportMode::Add).written);
    EXPECT_EQ(countOf("A01").toString(), "1");
}

// The comparison is exact: "cover" in small letters adds, as does an empty text.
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
    // With both "A01" and "A01 " in stock, a trimmed barcode would be accepted as "A01|5" and give
    // itself away.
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
    // Field positions count from 1, and a position past the last field yields an empty text, as
    // for "A01,5" with quantity field 3. An empty separator cuts nothing, so the quantity is
    // missing there too. A title line is treated like any other and stops at its quantity.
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

// Only the UTF-8 mark switches the decoding; everything else is read as GBK.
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
        // A break at the end closes the last line and opens no further one, while an empty line in
        // between is kept, so later lines keep their numbers in messages.
        EXPECT_EQ(CountFileLines(c.bytes), c.lines);
    }
}

} // namespace

/*
 * Checks how workbooks and text files become one kind of table, with a header row and rows of
 * text. Ready-made fixtures cover the common path, where the same rows must come out of each
 * format. Other inputs are built in a temporary folder: XML parts zipped by writeXlsx, a fixture
 * with patched bytes, or raw text. Beside its text a cell may carry the number it really holds,
 * the digits the file wrote for it, or what the sheet shows when no value was saved; rows and
 * columns count from 0 below the header.
 */
#include "platform/sheet/SheetReader.h"
#include "support/SourcePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString fixture(const QString &name)
{
    return QString::fromUtf8(ZorbinTestSourceDir) + QStringLiteral("/platform/fixtures/") + name;
}

// Gives empty bytes when the file cannot be read, so a test has to check the result before it cuts
// or patches it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this function, and the test goes on. The QFile closes on return, so
// the bytes are written out before a reader opens the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A zip of the given parts, as a spreadsheet program would write it.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, data] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr,
                                      0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        zipWriteInFileInZip(zip, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Holds the inner XML of each part, which is put in as it is. Empty sharedStrings or styles leave
// that part out of the zip, although the workbook's relationships still name it.
struct CraftedBook
{
    QByteArray sheetData;
    QByteArray sharedStrings;
    QByteArray styles;
    bool date1904 = false;
};

// A one-sheet .xlsx made of hand-written parts, for what other programs may write.
void writeXlsx(const QString &path, const CraftedBook &book)
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QList<QPair<QString, QByteArray>> parts;
    parts.append({"_rels/.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                      rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    // The second sheet is a chart: rId9 leads to a chartsheet part that is not put in the zip. The
    // reader has to pass over it, so that only 数据 is listed.
    parts.append({"xl/workbook.xml",
                  "<workbook " + main + " xmlns:r=\"" + rel + "\"><workbookPr date1904=\"" +
                      (book.date1904 ? "1" : "0") +
                      "\"/><sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/>"
                      "<sheet name=\"图表\" sheetId=\"2\" r:id=\"rId9\"/></sheets></workbook>"});
    // Targets come in both allowed forms: relative to the workbook's folder, and absolute from the
    // root of the package, as for the shared strings.
    parts.append({"xl/_rels/workbook.xml.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"" +
                      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
                      "<Relationship Id=\"rId9\" Type=\"" + rel +
                      "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>" +
                      "<Relationship Id=\"rId2\" Type=\"" + rel +
                      "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>" +
                      "<Relationship Id=\"rId3\" Type=\"" + rel +
                      "/styles\" Target=\"styles.xml\"/></Relationships>"});
    parts.append({"xl/worksheets/sheet1.xml", "<worksheet " + main + "><sheetData>" +
                                                  book.sheetData + "</sheetData></worksheet>"});
    if (!book.sharedStrings.isEmpty())
        parts.append(
            {"xl/sharedStrings.xml", "<sst " + main + ">" + book.sharedStrings + "</sst>"});
    if (!book.styles.isEmpty())
        parts.append(
            {"xl/styles.xml", "<styleSheet " + main + ">" + book.styles + "</styleSheet>"});
    writeZip(path, parts);
}

// The text goes in unescaped, so it must already be valid XML. An inline cell needs no entry among
// the shared strings.
QByteArray inlineCell(const QByteArray &reference, const QByteArray &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

} // namespace

TEST(SheetReaderTest, SameRowsFromXlsXlsxAndCsvInEitherEncoding)
{
    const QStringList columns{"编号", "名称", "规格", "数量", "单价", "日期", "备注"};
    // Codes keep their leading zeros and numbers come without padding. The comma and the quotes in
    // the last row need quoting in CSV, and an empty cell is an empty string in each format.
    const QList<QStringList> rows{
        {"00123", "蓝色T恤", "XL", "3", "35.5", "2012-03-19", "首批"},
        {"A-77", "帆布包", "", "1", "-0.125", "2012-12-31 18:30:00", ""},
        {"00456", "毛巾, 加厚", "大号", "12", "1234.56", "", "说\"好\"的"},
    };
    for (const QString name : {"goods.xlsx", "goods.xls", "goods.csv", "goods-gbk.csv"}) {
        SCOPED_TRACE(name.toStdString());
        // Filled beforehand to show that a success clears an old message.
        QString error = "stale";
        const QStringList sheets = Sheet::sheetNames(fixture(name), &error);
        ASSERT_EQ(sheets.size(), 1) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());

        Sheet::Table table;
        ASSERT_TRUE(Sheet::readTable(fixture(name), sheets.first(), &table, &error))
            << error.toStdString();
        EXPECT_EQ(table.columns, columns);
        EXPECT_EQ(table.rows, rows);
        EXPECT_EQ(table.text(2, "名称"), "毛巾, 加厚");
        EXPECT_EQ(table.text(0, "没有这一列"), "");
    }
    // A text file has no named sheets, so its one sheet bears the file's name.
    EXPECT_EQ(Sheet::sheetNames(fixture("goods.csv")), QStringList{"goods.csv"});
}

TEST(SheetReaderTest, SheetsInWorkbookOrderAndFoundByTheirOldNames)
{
    for (const QString name : {"sheets.xlsx", "sheets.xls"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Sheet::sheetNames(fixture(name)), (QStringList{"订单", "Sheet1"}));

        // The second sheet starts at B3: its first filled row names the columns.
        for (const QString sheet : {"Sheet1", "sheet1", "Sheet1$", "'Sheet1$'"}) {
            // Letter case, a trailing $ and quotes around the name make no difference to the
            // search.
            Sheet::Table table;
            ASSERT_TRUE(Sheet::readTable(fixture(name), sheet, &table)) << sheet.toStdString();
            EXPECT_EQ(table.columns, (QStringList{"交易号", "数量"}));
            EXPECT_EQ(table.rows, QList<QStringList>{(QStringList{"T001", "2"})});
        }
        // An empty sheet name stands for the first sheet, here 订单.
        Sheet::Table first;
        ASSERT_TRUE(Sheet::readTable(fixture(name), QString(), &first));
        EXPECT_EQ(first.columns, QStringList{"编号"});

        Sheet::Table none;
        QString error;
        EXPECT_FALSE(Sheet::readTable(fixture(name), "库存", &none, &error));
        EXPECT_TRUE(error.contains("库存")) << error.toStdString();
        EXPECT_TRUE(none.columns.isEmpty());
    }
}

TEST(SheetReaderTest, DamagedOrForeignFilesGiveAMessage)
{
    QTemporaryDir dir;
    const QByteArray xlsx = fileBytes(fixture("goods.xlsx"));
    const QByteArray xls = fileBytes(fixture("goods.xls"));
    ASSERT_FALSE(xlsx.isEmpty());
    ASSERT_FALSE(xls.isEmpty());
    // The signature of a compound file with nothing valid behind it: by its first 8 bytes this
    // looks like an .xls, and it can only fail on what follows.
    QByteArray compoundJunk = QByteArray::fromHex("D0CF11E0A1B11AE1");
    compoundJunk += QByteArray(600, 'x');

    // Most names promise something the content does not keep, so the extension alone must not
    // decide; the two halves are real workbooks cut short. The picture's size of 16 is given
    // because its bytes include NULs, at which a plain literal would end.
    const QList<QPair<QString, QByteArray>> files{
        {"empty.xlsx", QByteArray()},
        {"letter.xls", "Dear customer, this is not a workbook."},
        {"page.xlsx", "<html><body>export</body></html>"},
        {"half.xlsx", xlsx.left(xlsx.size() / 2)},
        {"half.xls", xls.left(3000)},
        {"junk.xls", compoundJunk},
        {"picture.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"notes.doc", "plain words"},
    };
    QStringList paths;
    for (const auto &[name, bytes] : files) {
        paths << dir.filePath(name);
        writeFile(paths.last(), bytes);
    }
    // A sound zip without a workbook in it, followed by a path where no file exists.
    paths << dir.filePath("archive.xlsx");
    writeZip(paths.last(), {{"readme.txt", "hello"}});
    paths << dir.filePath("missing.xlsx");

    for (const QString &path : std::as_const(paths)) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_TRUE(Sheet::sheetNames(path, &error).isEmpty());
        EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
        Sheet::Table table;
        // Emptied so that the check below cannot pass on the message left by sheetNames.
        error.clear();
        EXPECT_FALSE(Sheet::readTable(path, "goods", &table, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(table.columns.isEmpty() && table.rows.isEmpty());
    }
}

TEST(SheetReaderTest, XlsxCellsAsOtherProgramsWriteThem)
{
    QTemporaryDir dir;
    CraftedBook book;
    // Cells point to these entries by position from 0. Entry 1 joins its runs 蓝 and 色 and leaves
    // out the phonetic あお. In entry 2 the _x000D_ and _x000A_ escapes stand for carriage return
    // and line feed.
    book.sharedStrings = "<si><t>值</t></si>"
                         "<si><r><t>蓝</t></r><r><rPr><b/></rPr><t>色</t></r>"
                         "<rPh sb=\"0\" eb=\"1\"><t>あお</t></rPh></si>"
                         "<si><t>第一行_x000D__x000A_第二行</t></si>";
    // A cell's s counts the xf entries of cellXfs from 0, so s=3 is format 164, a date. The xf
    // under cellStyleXfs must not be counted: it would shift the list by one, and s=4, the percent
    // format, would turn into date format 164. The d in [Red] and the quoted "d" do not mean a
    // day, so formats 166 and 167 stay plain numbers.
    book.styles = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d h:mm\"/>"
                  "<numFmt numFmtId=\"165\" formatCode=\"0.00%\"/>"
                  "<numFmt numFmtId=\"166\" formatCode=\"[Red]#,##0.00\"/>"
                  "<numFmt numFmtId=\"167\" formatCode=\"&quot;d&quot;0\"/></numFmts>"
                  "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
                  "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"31\"/>"
                  "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
                  "<xf numFmtId=\"21\"/><xf numFmtId=\"167\"/></cellXfs>";
    struct Case
    {
        QByteArray label;
        QByteArray cell; // attributes and content of the B cell
        QString expected;
        // The number a number cell holds where its text shows another.
        std::optional<double> held = std::nullopt;
    };
    // Serial 40987 is the day 2012-03-19 and its fraction is the time: .4375 of 24 hours is 10:30.
    // Below 1 there is only a time, so 0.75 gives 18:00:00. Text keeps 15 significant digits, so
    // 35.499999999999993 shows as 35.5 and the exact value is reported as held. A percent comes
    // out as the stored 0.125.
    const QList<Case> cases{
        {"rich text", "t=\"s\"><v>1</v>", "蓝色"},
        {"inline", "t=\"inlineStr\"><is><r><t>半</t></r><r><t>角</t></r></is>", "半角"},
        {"escaped", "t=\"s\"><v>2</v>", "第一行\r\n第二行"},
        {"date", "s=\"1\"><v>40987</v>", "2012-03-19"},
        {"chinese date", "s=\"2\"><v>40987.4375</v>", "2012-03-19 10:30:00"},
        {"custom date", "s=\"3\"><v>40987.5</v>", "2012-03-19 12:00:00"},
        {"percent", "s=\"4\"><v>0.125</v>", "0.125"},
        {"red", "s=\"5\"><v>1234.5</v>", "1234.5"},
        {"time", "s=\"6\"><v>0.75</v>", "18:00:00"},
        {"quoted d", "s=\"7\"><v>5</v>", "5"},
        {"float noise", "><v>35.499999999999993</v>", "35.5", 35.499999999999993},
        {"many digits", "><v>99999999999999.98</v>", "100000000000000", 99999999999999.984375},
        {"typed digits", "><v>99999999999999.99</v>", "100000000000000", 99999999999999.984375},
        {"not a number", "><v>NAN</v>", "nan"},
        {"infinite", "><v>-INF</v>", "-inf"},
        {"boolean", "t=\"b\"><v>1</v>", "True"},
        {"error", "t=\"e\"><v>#N/A</v>", ""},
        {"formula", "t=\"str\"><f>A1&amp;\"\"</f><v>公式值</v>", "公式值"},
    };
    QByteArray data =
        "<row r=\"1\">" + inlineCell("A1", "名称") + "<c r=\"B1\" t=\"s\"><v>0</v></c></row>";
    QList<QStringList> expected;
    // Row 1 is the header, so case i sits in sheet row i + 2 and in table row i.
    int row = 2;
    for (const Case &c : cases) {
        const QByteArray r = QByteArray::number(row++);
        data += "<row r=\"" + r + "\">" + inlineCell("A" + r, c.label) + "<c r=\"B" + r + "\" " +
                c.cell + "</c></row>";
        expected.append(QStringList{QString::fromUtf8(c.label), c.expected});
    }
    // A row of formatted empty cells is blank; a row and cells without positions follow on.
    expected.append(QStringList{"", ""});
    data += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row) +
            "\" s=\"1\"/><c r=\"B" + QByteArray::number(row) + "\" t=\"s\"><v></v></c></row>";
    // With no position given, this row follows the blank one before it, row 20, and becomes row
    // 21, with its cells in A and B.
    data += "<row><c t=\"inlineStr\"><is><t>无位置</t></is></c><c><v>7</v></c></row>";
    expected.append(QStringList{"无位置", "7"});
    book.sheetData = data;
    writeXlsx(dir.filePath("crafted.xlsx"), book);

    EXPECT_EQ(Sheet::sheetNames(dir.filePath("crafted.xlsx")), QStringList{"数据"});
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("crafted.xlsx"), "数据", &table, &error))
        << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"名称", "值"}));
    ASSERT_EQ(table.rowCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(table.rows.at(i), expected.at(i)) << "row " << i + 2;
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(table.rows.heldNumber(i, 1), cases.at(i).held) << "row " << i + 2;
        EXPECT_FALSE(table.rows.heldNumber(i, 0)) << "row " << i + 2;
        // A held number keeps the digits the file wrote for it, for a refusal to quote.
        const QString cell = QString::fromUtf8(cases.at(i).cell);
        // Cuts the digits from between the v tags. They are needed because 99999999999999.98 and
        // 99999999999999.99 parse to the same double, 99999999999999.984375: doubles of that size
        // lie 0.015625 apart, so only the written text tells the two from each other.
        const QString written =
            cell.section(QStringLiteral("<v>"), 1).section(QStringLiteral("</v>"), 0, 0);
        EXPECT_EQ(table.rows.writtenNumber(i, 1),
                  cases.at(i).held ? std::optional<QString>(written) : std::nullopt)
            << "row " << i + 2;
    }
}

// A cell the file keeps no value for reads as empty text, and says what the sheet shows of it,
// so that an import refuses it where it would take an empty cell as 0. A number too long for
// its text is held as well.
TEST(SheetReaderTest, CellsWithoutAValueSayWhatTheSheetShows)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray label;
        QByteArray cell; // attributes and content of the B cell
        QString text;
        std::optional<QString> valueless;
        std::optional<double> held = std::nullopt;
    };
    // An error gives its code. A formula without a saved result gives = and its text, or =… when a
    // shared formula has no text of its own here. A v element that is present but empty counts as
    // a saved empty text, not as a missing value. 1E+308 is written out as 1 and 308 zeros, and
    // its number is held too.
    const QList<Case> cases{
        {"error", "t=\"e\"><v>#DIV/0!</v>", "", "#DIV/0!"},
        {"formula, no result", "><f>C3*D3</f>", "", "=C3*D3"},
        {"shared formula, no result", "><f t=\"shared\" si=\"0\"/>", "", "=…"},
        {"text formula, no result", "t=\"str\"><f>A1&amp;\"\"</f>", "", "=A1&\"\""},
        {"formula with its result", "><f>C3*D3</f><v>12.5</v>", "12.5", std::nullopt},
        {"formula of an empty text", "t=\"str\"><f>\"\"</f><v></v>", "", std::nullopt},
        {"error of a formula", "t=\"e\"><f>1/0</f><v>#DIV/0!</v>", "", "#DIV/0!"},
        {"empty", "/>", "", std::nullopt},
        {"huge", "><v>1E+308</v>", QString(309, u'0').replace(0, 1, u'1'), std::nullopt, 1e308},
    };
    CraftedBook book;
    QByteArray data =
        "<row r=\"1\">" + inlineCell("A1", "名称") + inlineCell("B1", "值") + "</row>";
    int row = 2;
    for (const Case &c : cases) {
        const QByteArray r = QByteArray::number(row++);
        // A cell given as /> has already closed itself, so it gets no end tag.
        data += "<row r=\"" + r + "\">" + inlineCell("A" + r, c.label) + "<c r=\"B" + r + "\" " +
                c.cell + (c.cell == "/>" ? "" : "</c>") + "</row>";
    }
    // A last row of nothing but an error value is a data row all the same.
    const QByteArray last = QByteArray::number(row);
    data += "<row r=\"" + last + "\"><c r=\"B" + last + "\" t=\"e\"><v>#N/A</v></c></row>";
    book.sheetData = data;
    writeXlsx(dir.filePath("valueless.xlsx"), book);
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("valueless.xlsx"), "数据", &table, &error))
        << error.toStdString();
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases.at(i).label.constData());
        EXPECT_EQ(table.rows.cell(i, 1), cases.at(i).text);
        EXPECT_EQ(table.rows.valuelessCell(i, 1), cases.at(i).valueless);
        EXPECT_EQ(table.rows.heldNumber(i, 1), cases.at(i).held);
        EXPECT_FALSE(table.rows.valuelessCell(i, 0));
    }
    // The cases and the error row after them: both texts of that last row are empty, yet it is not
    // dropped as a blank tail.
    ASSERT_EQ(table.rowCount(), cases.size() + 1);
    EXPECT_EQ(table.rows.at(cases.size()), (QStringList{"", ""}));
    EXPECT_EQ(table.rows.valuelessCell(cases.size(), 1), "#N/A");

    // A .xls sheet keeps an error as a value of its own or as a formula's result; freexl reads
    // the one as the number 1 and the other as an empty cell. The 单价 of the fixture's second
    // row (-0.125) is made each in turn.
    const QByteArray fixtureBytes = fileBytes(fixture("goods.xls"));
    // The record of that cell: NUMBER, 14 bytes, row 2, column 4.
    const int at = int(fixtureBytes.indexOf(QByteArray::fromHex("03020e00020004000f00")));
    // The search gives -1 when the fixture could not be read or has no such record.
    ASSERT_GT(at, 0);
    // Writes each word as two bytes, low byte first: 0x0205 becomes 05 02.
    const auto little = [](std::initializer_list<int> words) {
        QByteArray bytes;
        for (const int word : words)
            bytes += char(word & 0xFF), bytes += char((word >> 8) & 0xFF);
        return bytes;
    };
    // Each replaces the 18 bytes of the NUMBER record, filled up with a record read past.
    const QByteArray filler = little({0x01AF, 2, 0});
    const QByteArray typedError =
        little({0x0205, 8, 2, 4, 0x0F}) + QByteArray("\x07\x01", 2) + filler;
    // Differs from typedError in the value byte and in the flag after it, which is 1 for an error
    // and 0 for a truth value. The size 2 is given because the literal holds a NUL.
    const QByteArray typedTrue =
        little({0x0205, 8, 2, 4, 0x0F}) + QByteArray("\x01\x00", 2) + filler;
    // A formula (=7) whose saved result is the error #NUM!.
    const QByteArray formulaError = little({0x0006, 25, 2, 4, 0x0F}) +
                                    QByteArray::fromHex("0200240000"
                                                        "00ffff") +
                                    little({0, 0, 0, 3}) + QByteArray::fromHex("1e0700") +
                                    little({0x01AF, 3}) + QByteArray(3, '\0');
    struct XlsCase
    {
        const char *what;
        QByteArray record;
        QString text;
        std::optional<QString> valueless;
    };
    const XlsCase xlsCases[] = {
        {"error value", typedError, "", "#DIV/0!"},
        {"true", typedTrue, "1", std::nullopt},
    };
    for (const XlsCase &c : xlsCases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = fixtureBytes;
        // The new record must be exactly as long as the old one, so that nothing after it moves
        // and the offsets stored in the workbook still fit.
        ASSERT_EQ(c.record.size(), 18);
        bytes.replace(at, 18, c.record);
        writeFile(dir.filePath("error.xls"), bytes);
        Sheet::Table xls;
        ASSERT_TRUE(Sheet::readTable(dir.filePath("error.xls"), QString(), &xls, &error))
            << error.toStdString();
        // The record's row 2 counts the header as row 0, so it is table row 1.
        EXPECT_EQ(xls.rows.cell(1, 4), c.text);
        EXPECT_EQ(xls.rows.valuelessCell(1, 4), c.valueless);
        // 数量 really holds the number 1, the same that freexl gives for an error value, and must
        // not be taken for an error.
        EXPECT_EQ(xls.rows.cell(1, 3), "1");
        EXPECT_FALSE(xls.rows.valuelessCell(1, 3));
    }
    // The formula takes the NUMBER record after it too (the 日期 of the same row).
    QByteArray bytes = fixtureBytes;
    // The formula takes 4 + 25 bytes and its filler 4 + 3, which together cover two NUMBER records
    // of 18 bytes.
    ASSERT_EQ(formulaError.size(), 36);
    bytes.replace(at, 36, formulaError);
    writeFile(dir.filePath("formula.xls"), bytes);
    Sheet::Table xls;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("formula.xls"), QString(), &xls, &error))
        << error.toStdString();
    EXPECT_EQ(xls.rows.cell(1, 4), "");
    EXPECT_EQ(xls.rows.valuelessCell(1, 4), "#NUM!");
}

TEST(SheetReaderTest, XlsxDateBaseHeadersAndFarCells)
{
    QTemporaryDir dir;
    CraftedBook book;
    // Days count from 1904 here, 1462 days later than in the usual system: 39525 + 1462 = 40987,
    // which is 2012-03-19 again.
    book.date1904 = true;
    book.styles = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
    // Untitled columns get F-names; a lone cell far down gives blank rows up to it.
    book.sheetData =
        "<row r=\"1\">" + inlineCell("A1", "日期") +
        "</row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>39525</v></c><c r=\"C2\"><v>1</v></c></row>"
        "<row r=\"200000\"><c r=\"B200000\"><v>2</v></c></row>";
    writeXlsx(dir.filePath("far.xlsx"), book);

    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("far.xlsx"), "数据", &table, &error))
        << error.toStdString();
    // The header row has only A1, but C2 widens the table to three columns. The number in F2 and
    // F3 is the column's position, counted from 1.
    EXPECT_EQ(table.columns, (QStringList{"日期", "F2", "F3"}));
    // Sheet rows 2 to 200000, with the header left out.
    ASSERT_EQ(table.rowCount(), 199999);
    EXPECT_EQ(table.rows.first(), (QStringList{"2012-03-19", "", "1"}));
    EXPECT_EQ(table.rows.at(100000), (QStringList{"", "", ""}));
    EXPECT_EQ(table.rows.last(), (QStringList{"", "2", ""}));

    // Cells beyond the largest sheet and broken sheet XML are damage, not a crash.
    for (const QByteArray &broken :
         {QByteArray("<row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row>"),
          QByteArray("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
          QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")}) {
        // The first two cells lie one past the limits, which are row 1048576 and column XFD; in
        // the third text the c element is not closed.
        book.sheetData = broken;
        writeXlsx(dir.filePath("broken.xlsx"), book);
        Sheet::Table damaged;
        error.clear();
        EXPECT_FALSE(Sheet::readTable(dir.filePath("broken.xlsx"), "数据", &damaged, &error))
            << broken.constData();
        EXPECT_TRUE(error.contains("broken.xlsx")) << error.toStdString();
        QFile::remove(dir.filePath("broken.xlsx"));
    }
}

TEST(SheetReaderTest, TextFilesDecodedAndSplitAsSpreadsheetsWriteThem)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QList<QStringList> rows; // header first
    };
    const QByteArray chinese = "编号,名称\r\n001,毛巾\r\n";
    // The mark FF FE announces the low byte first. The loop copies each QChar as it lies in
    // memory, which agrees with the mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar ch : QStringLiteral("编号\t名称\r\n001\t毛巾\r\n"))
        utf16 += QByteArray(reinterpret_cast<const char *>(&ch), 2);
    // Covers doubled quotes and a line break inside quotes, a byte order mark that must not stick
    // to 编号, GBK with nothing to announce it, and a lone carriage return as the line end. The
    // empty line in gaps.csv stays as a row of empty cells, and its last line counts although no
    // line end follows.
    const QList<Case> cases{
        {"quoted.csv",
         "a,b,c\n\"x, y\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
         {{"a", "b", "c"}, {"x, y", "say \"hi\"", "two\nlines"}}},
        {"bom.csv", "\xEF\xBB\xBF" + chinese, {{"编号", "名称"}, {"001", "毛巾"}}},
        {"gbk.csv",
         QStringEncoder("GBK").encode(QString::fromUtf8(chinese)),
         {{"编号", "名称"}, {"001", "毛巾"}}},
        {"unicode.txt", utf16, {{"编号", "名称"}, {"001", "毛巾"}}},
        {"tabs.txt", "a\tb\n1\t\n", {{"a", "b"}, {"1", ""}}},
        {"gaps.csv", "a,b\r1,2\r\r3,4", {{"a", "b"}, {"1", "2"}, {"", ""}, {"3", "4"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        writeFile(path, c.bytes);
        Sheet::Table table;
        QString error;
        ASSERT_TRUE(Sheet::readTable(path, QString::fromUtf8(c.name), &table, &error))
            << error.toStdString();
        EXPECT_EQ(table.columns, c.rows.first());
        EXPECT_EQ(table.rows, c.rows.mid(1));
    }
}

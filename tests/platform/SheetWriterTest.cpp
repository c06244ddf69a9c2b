/*
 * Round-trips small workbooks through a temporary folder: what the writer saves is read back with
 * the sheet reader, so the two are checked against each other. Cells go to the sheet added last,
 * and save() is the step that creates the file and reports failures, including a sheet name
 * refused earlier.
 */
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SheetWriterTest, WrittenWorkbookReadsBack)
{
    QTemporaryDir dir;
    // Non-ASCII letters and a space in the name check that the path survives both writing and
    // reading.
    const QString path = dir.filePath("导出 资料.xlsx");
    Sheet::CellFormat text;
    text.numberFormat = "@";
    Sheet::CellFormat framed;
    framed.border = true;
    framed.fill = QColor(0x80, 0x80, 0x80);
    framed.fontName = "宋体";
    framed.fontSize = 9;

    Sheet::WorkbookWriter book(path);
    ASSERT_TRUE(book.addSheet("商品"));
    book.writeText(0, 0, "编号", framed);
    book.writeText(0, 1, "名称", framed);
    book.writeText(0, 2, "单价", framed);
    book.writeText(0, 3, "备注", framed);
    book.writeText(1, 0, "00123", text);
    book.writeText(1, 1, "蓝色T恤");
    // 35.5, like -0.125 below, is exact in binary, so its text can be compared without rounding.
    book.writeNumber(1, 2, 35.5);
    book.writeBlank(1, 3, framed);
    // Nineteen digits are more than a double holds exactly, so this number survives only as text.
    // Column 1 of this row stays unwritten.
    book.writeText(2, 0, "9876543210123456789", text);
    book.writeNumber(2, 2, -0.125, framed);
    book.writeText(2, 3, QString(40000, QChar(u'长')));
    book.setColumnWidth(1, 20);
    ASSERT_TRUE(book.addSheet("Sheet2"));
    book.writeText(0, 0, "交易号");
    book.writeText(1, 0, "T001");
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written before save";
    QString error;
    ASSERT_TRUE(book.save(&error)) << error.toStdString();

    EXPECT_EQ(Sheet::sheetNames(path), (QStringList{"商品", "Sheet2"}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "商品", &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"编号", "名称", "单价", "备注"}));
    // Three sheet rows were written; the first becomes the column names, so sheet row 2 is table
    // row 1.
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rows.at(0), (QStringList{"00123", "蓝色T恤", "35.5", ""}));
    EXPECT_EQ(table.text(1, "编号"), "9876543210123456789");
    EXPECT_EQ(table.text(1, "单价"), "-0.125");
    // Longer texts than a cell holds are cut, not lost.
    EXPECT_EQ(table.text(1, "备注"), QString(32767, QChar(u'长')));
    // Reusing the table shows that a read replaces the earlier rows instead of adding to them.
    ASSERT_TRUE(Sheet::readTable(path, "Sheet2", &table, &error));
    EXPECT_EQ(table.rows, QList<QStringList>{QStringList{"T001"}});
}

TEST(SheetWriterTest, RefusedSheetOrUnwritablePlaceFailsWithAMessage)
{
    QTemporaryDir dir;
    {
        const QString path = dir.filePath("bad-name.xlsx");
        Sheet::WorkbookWriter book(path);
        EXPECT_FALSE(book.addSheet("a/b"));
        // Writing after a refused sheet must be harmless; the refusal is kept until save() returns
        // it.
        book.writeText(0, 0, "x");
        QString error;
        EXPECT_FALSE(book.save(&error));
        EXPECT_TRUE(error.contains("a/b")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        const QString path = dir.filePath("no-such-folder/book.xlsx");
        Sheet::WorkbookWriter book(path);
        ASSERT_TRUE(book.addSheet("Sheet1"));
        book.writeText(0, 0, "x");
        QString error;
        EXPECT_FALSE(book.save(&error));
        EXPECT_TRUE(error.contains("book.xlsx")) << error.toStdString();
    }
    {
        const QString path = dir.filePath("dropped.xlsx");
        {
            // The inner scope destroys the writer before the check, proving that destruction
            // without save() leaves no file.
            Sheet::WorkbookWriter book(path);
            book.addSheet("Sheet1");
            book.writeText(0, 0, "x");
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

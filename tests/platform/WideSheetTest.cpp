#include "platform/sheet/SheetReader.h"
#include "support/ProcessMemory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One cell in the last column of a sheet must not make every row as wide as the sheet.
TEST(WideSheetTest, OneFarCellCostsOneCell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.csv");
    {
        QByteArray text = "编号\n";
        for (int i = 1; i < 10000; ++i) {
            text += "G" + QByteArray::number(i);
            if (i == 5000)
                text += QByteArray(16383, ',') + "far";
            text += '\n';
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    const bool measured = ResetPeakMemory();
    const qint64 before = ResidentKb();
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(path, QString(), &table, &error)) << error.toStdString();
    const qint64 peak = PeakKb();
    if (measured)
        EXPECT_LT(peak - before, 50 * 1024) << "kB above the start of the read";

    EXPECT_EQ(table.columns.size(), 16384);
    EXPECT_EQ(table.columns.last(), "F16384");
    EXPECT_EQ(table.rowCount(), 9999);
    EXPECT_EQ(table.rows.cellCount(), 10000); // 9999 numbers and the far cell
    EXPECT_EQ(table.text(4999, "F16384"), "far");
    EXPECT_EQ(table.text(4998, "F16384"), "");
    EXPECT_EQ(table.text(0, "编号"), "G1");
    // A row still reads as the full width.
    const QStringList row = table.rows.at(4999);
    ASSERT_EQ(row.size(), 16384);
    EXPECT_EQ(row.first(), "G5000");
    EXPECT_EQ(row.last(), "far");
    EXPECT_EQ(table.rows.at(0).size(), 16384);
}

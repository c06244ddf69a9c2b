#include "platform/sheet/SheetReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace widesheet_detail {

// Peak memory of this process in kB; the peak is reset first when the system allows it.
qint64 peakKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace widesheet_detail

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

    const bool measured = widesheet_detail::resetPeak();
    const qint64 before = widesheet_detail::residentKb();
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(path, QString(), &table, &error)) << error.toStdString();
    const qint64 peak = widesheet_detail::peakKb();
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

/*
 * Checks how goods are turned into rows of the local label table and how those rows are printed.
 * WriteGoodsLabels writes one row for each goods found and WriteLabelCopies repeats one label;
 * both replace what the table held. PrintGoodsLabels then builds a report from the rows with the
 * template that SetUp copies, and the report is caught in folder.reports().
 */
#include "core/AppGlobals.h"
#include "goods/GoodsLabels.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class GoodsLabelsTest : public ::testing::Test
{
protected:
    // The shipped label template in the test's Report folder.
    void SetUp() override
    {
        QDir().mkpath(folder.filePath("Report"));
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/商品标签.xml"),
                    folder.filePath("Report/商品标签.xml"));
    }

    // The label rows as "number|name|spec|retail|member|barcode|place".
    static QStringList labelRows()
    {
        // Ordering by rowid gives the rows in the order they were written, which is the order in
        // which labels are printed.
        QStringList rows;
        for (const QSqlRecord &row :
             Db::select(LocalConnStr, "SELECT GoodsNO, Name, Spec, Price_detail, Price_member, "
                                      "barCode, Stock_Place FROM barCode ORDER BY rowid")) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values << row.value(i).toString();
            rows << values.join('|');
        }
        return rows;
    }

    TestProgramFolder folder;
};

TEST_F(GoodsLabelsTest, OneRowPerGoodsReplacingTheLastRun)
{
    const qint64 shirt = rows::goods("T1")
                             .name("衬衫")
                             .spec("红;XL")
                             .retailPrice(12.5)
                             .memberPrice(30)
                             .barcode("6901234567892")
                             .place("A-01")
                             .add();
    // T2 has no name at all, and its label shows an empty text for it.
    const qint64 bare = rows::goods("T2").without("Name").add();
    // Added and then deleted, so its id is a real one that no longer leads to a goods. Such an id
    // is skipped without an error: three ids give two rows.
    const qint64 gone = rows::goods("T3").add();
    Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE RecID = ?", {gone});
    WriteLabelCopies(GoodsLabel{"OLD", "旧", "", "", "", "", ""}, 3);

    EXPECT_EQ(WriteGoodsLabels({bare, gone, shirt}), 2);
    // The rows follow the order of the ids passed in, not the order of the goods. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(labelRows(), (QStringList{"T2|||0|0||", "T1|衬衫|红;XL|12.5|30|6901234567892|A-01"}));
    const auto label = ReadGoodsLabel(shirt);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Price_detail, "12.5");
    EXPECT_FALSE(ReadGoodsLabel(gone));

    // An empty selection still clears the rows of the run before.
    EXPECT_EQ(WriteGoodsLabels({}), 0);
    EXPECT_TRUE(labelRows().isEmpty());
}

TEST_F(GoodsLabelsTest, CopiesOfOneLabel)
{
    const GoodsLabel label{"T1", "改过的名", "红", "12", "10", "690", "B-2"};
    // The cases run one after another on the same table, so 1 row after 4 shows that the earlier
    // copies are replaced. Zero and negative counts leave the table empty.
    const struct
    {
        int copies;
        int rows;
    } cases[] = {{4, 4}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto &c : cases) {
        WriteLabelCopies(label, c.copies);
        const QStringList rows = labelRows();
        EXPECT_EQ(rows.size(), c.rows) << c.copies;
        for (const QString &row : rows)
            EXPECT_EQ(row, "T1|改过的名|红|12|10|690|B-2");
    }
}

TEST_F(GoodsLabelsTest, AnOlderLabelTableGetsItsPlaceColumn)
{
    // Takes the column away to imitate an older table; the next write must add it again before it
    // can store the place C-3.
    Db::exec(LocalConnStr, "ALTER TABLE barCode DROP COLUMN Stock_Place");
    ASSERT_FALSE(Db::columnExists(LocalConnStr, "barCode", "Stock_Place"));
    const qint64 recId = rows::goods("T1").place("C-3").add();
    EXPECT_EQ(WriteGoodsLabels({recId}), 1);
    EXPECT_TRUE(Db::columnExists(LocalConnStr, "barCode", "Stock_Place"));
    EXPECT_EQ(labelRows(), QStringList{"T1|T1名||0|0||C-3"});
    // Once there, the column is left alone.
    EXPECT_NO_THROW(WriteLabelCopies(GoodsLabel{"T1"}, 1));
}

TEST_F(GoodsLabelsTest, PrintsTheRowsWithTheLabelTemplate)
{
    EXPECT_EQ(PrintGoodsLabels(nullptr), LabelPrintResult::NoRows);
    WriteLabelCopies(GoodsLabel{"T1", "衬衫", "红", "12.5", "10", "6901234567892", "A-01"}, 2);
    EXPECT_EQ(PrintGoodsLabels(nullptr), LabelPrintResult::Printed);
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const auto &shown = folder.reports().shown().first();
    EXPECT_FALSE(shown.printed) << "previewed";
    EXPECT_EQ(shown.report.name, "商品标签");
    ASSERT_EQ(shown.report.pages.size(), 2) << "a label a page";
    const QString texts = shown.report.pages.first().texts().join('\n');
    for (const char *expected : {"衬衫", "编号：T1", "规格：红", "零售价：12.5", "货位：A-01"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The barcode is looked for among the page's items, since its digits are held as barcode data.
    bool barcode = false;
    for (const auto &item : shown.report.pages.first().items)
        barcode = barcode || item.barcodeData == "6901234567892";
    EXPECT_TRUE(barcode);

    // With this setting the report goes straight to the printer instead of to the preview.
    BaseSettings.SkipPreView = true;
    EXPECT_EQ(PrintGoodsLabels(nullptr), LabelPrintResult::Printed);
    ASSERT_EQ(folder.reports().shown().size(), 2);
    EXPECT_TRUE(folder.reports().shown().last().printed);

    // Without a template the rows stay for a later print.
    Db::exec(AuxConnStr, "UPDATE report SET Style = '无此样式' WHERE ReportName = '商品标签'");
    EXPECT_EQ(PrintGoodsLabels(nullptr), LabelPrintResult::NoTemplate);
    EXPECT_EQ(labelRows().size(), 2);
    EXPECT_EQ(folder.reports().shown().size(), 2);
}

} // namespace

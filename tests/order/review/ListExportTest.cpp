/*
 * Exports the order and goods lists of the review and search windows to real workbooks and checks
 * what was written. Each export asks for a file name, so a test queues its answer first, then
 * triggers the export and reads the file back. Values are read as a table, while cell types,
 * fonts, borders and number formats come from the workbook's own parts. The recurring rule is that
 * figures become number cells and other values stay text, so that leading zeros survive.
 */
#include "order/review/Contact.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderListExport.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/Importprocess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace listexporttest_detail {

// The review window's web tab without a browser engine.
class NoBrowser : public EmbeddedBrowser
{
public:
    QWidget *widget() override { return nullptr; }
    void setSilent(bool) override {}
    void navigate(const QUrl &) override {}
    QString currentAddress() const override { return QString(); }
    // Answers at once with an empty page, so that a caller waiting for the text is not left
    // hanging.
    void requestBodyHtml(std::function<void(const QString &)> done) override { done(QString()); }
    void submitForm(const QString &, const QString &, const QString &) override {}
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the caller gets whatever the table holds and its own checks go on from there.
Sheet::Table readBack(const QString &path)
{
    Sheet::Table table;
    QString error;
    EXPECT_TRUE(Sheet::readTable(path, QStringLiteral("导出资料"), &table, &error))
        << error.toStdString();
    return table;
}

QStringList lastColumns(const QStringList &row, int count)
{
    return row.mid(row.size() - count);
}

class ListExportTest : public ::testing::Test
{
protected:
    // The factory is shared by the whole program, so it is set before a test builds a window and
    // emptied again in TearDown, or later tests would get this engine too.
    void SetUp() override
    {
        setEmbeddedBrowserFactory([](QWidget *) -> std::unique_ptr<EmbeddedBrowser> {
            return std::make_unique<NoBrowser>();
        });
    }
    void TearDown() override { setEmbeddedBrowserFactory({}); }

    // Queues the path as the answer to the next file question, so it must be called before the
    // export is triggered. The file lies in the temporary folder, which is removed with the
    // fixture.
    QString exportTo(const QString &name)
    {
        const QString path = dir.filePath(name);
        folder.dialogs().answerText(path);
        return path;
    }

    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
};

TEST_F(ListExportTest, SearchOrderExportFollowsTheSortAndEndsWithTheHiddenValues)
{
    rows::order("A").stage("交易完成").total(5).add();
    // B carries a value in each of the hidden columns, while A leaves them at their defaults. The
    // two rows show both how set values and how missing ones are written.
    rows::order("B")
        .stage("交易取消")
        .total(30)
        .mark("加急")
        .refunded(2.5)
        .set("bDrawback", 1)
        .set("TradeStyle", "现款销售")
        .add();
    rows::order("C").stage("确认订单").total(12).add();
    TForm_TradeSearch window;
    window.show();
    const int totalColumn = 6; // 货款
    ASSERT_EQ(window.ListView2->rows()->headerData(totalColumn, Qt::Horizontal).toString(), "货款");
    // One click sorts by amount from the largest down. The expected 30, 12, 5 also shows a numeric
    // sort, since as text 5 would come before 30.
    window.ListView2->ColumnClick(totalColumn);
    ASSERT_TRUE(window.SpeedButton3->isEnabled());

    const QString path = exportTo("查询.xlsx");
    window.SpeedButton3->click();

    EXPECT_EQ(opened.paths, QStringList{path});
    const Sheet::Table table = readBack(path);
    const int columns = window.ListView2->rows()->columnCount();
    ASSERT_EQ(table.columns.size(), columns);
    // The values that the list keeps but does not show follow the visible columns and go by their
    // field names.
    EXPECT_EQ(
        lastColumns(table.columns, 6),
        (QStringList{"ID", "flag", "bDrawback", "drawbackValue", "TradeStatus", "TradeStyle"}));
    ASSERT_EQ(table.rows.size(), 3);
    QStringList totals;
    for (const QStringList &row : table.rows)
        totals << row.at(totalColumn);
    EXPECT_EQ(totals, (QStringList{"30", "12", "5"}));
    EXPECT_EQ(lastColumns(table.rows.at(0), 6),
              (QStringList{"B", "加急", "1", "2.5", "交易取消", "现款销售"}));
    // An order without them has an empty mark and style, but 0 for the refund flag and the refund
    // value.
    EXPECT_EQ(lastColumns(table.rows.at(2), 6), (QStringList{"A", "", "0", "0", "交易完成", ""}));

    // Column letter of the last column, for example N for 14 columns; this works only up to Z, the
    // 26th.
    const QString last = QString(QChar(u'A' + columns - 1));
    for (const QString &cell : {QStringLiteral("A1"), last + "1"}) {
        const sheetlook::CellLook header = sheetlook::lookOf(path, cell);
        EXPECT_EQ(header.fill, "FF808080") << cell.toStdString();
        EXPECT_EQ(header.align, "center") << cell.toStdString();
        EXPECT_EQ(header.font, "宋体") << cell.toStdString();
        EXPECT_EQ(header.fontSize, 9) << cell.toStdString();
        EXPECT_TRUE(header.bordered) << cell.toStdString();
    }
    // Row 1 is the header and the three orders fill rows 2 to 4, so these are the first cell, one
    // in the amount column and the last.
    for (const QString &cell : {QStringLiteral("A2"), QStringLiteral("G4"), last + "4"}) {
        const sheetlook::CellLook body = sheetlook::lookOf(path, cell);
        EXPECT_TRUE(body.bordered) << cell.toStdString();
        EXPECT_EQ(body.font, "宋体") << cell.toStdString();
        EXPECT_EQ(body.fontSize, 9) << cell.toStdString();
        EXPECT_EQ(body.fill, "") << cell.toStdString();
        // 49 is the number format that the goods export gives its text columns; the order list
        // does not use it.
        EXPECT_NE(body.numberFormat, 49) << cell.toStdString();
    }
    // The amounts are number cells, so that a sheet can sum them.
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    // Column index 6 is G. The pattern allows only a style before the value, so a text cell, which
    // carries a type attribute as well, does not match.
    EXPECT_TRUE(QRegularExpression(R"(<c r="G2" s="\d+"><v>30</v></c>)").match(sheet).hasMatch())
        << sheet.toStdString();
}

// A cell of an exported list as the sheet holds it: a number cell (its value as a sheet shows
// it, to fifteen significant digits) or a text.
struct WrittenCell
{
    bool number = false;
    QString value;
    bool right = false; // set at the right of its cell

    // Compares the alignment too, so a long figure written as text but not set at the right counts
    // as wrong.
    bool operator==(const WrittenCell &other) const = default;
};

// Lets a failed comparison print the cell in words instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const WrittenCell &cell)
{
    return out << (cell.number ? "number " : "text ") << cell.value.toStdString()
               << (cell.right ? " (right)" : "");
}

// Leaves right at false: a number cell is expected to carry no right alignment of its own.
WrittenCell number(const char *value)
{
    return {true, QString::fromUtf8(value)};
}

WrittenCell text(const char *value, bool right = false)
{
    return {false, QString::fromUtf8(value), right};
}

// The cell of row 2 under `caption` in the workbook at `path`.
WrittenCell writtenCell(const QString &path, const QString &caption)
{
    // The table gives the column's position and the text values; the sheet's XML decides whether
    // the cell is a number.
    const Sheet::Table table = readBack(path);
    const qsizetype column = table.columns.indexOf(caption);
    // The reference below is built from a single letter, so column 26 and beyond are refused. The
    // text returned matches none of the expected cells and makes the comparison fail with a
    // readable reason.
    if (column < 0 || column >= 26 || table.rows.isEmpty())
        return text("no such column");
    const QString reference = QChar(char16_t(u'A' + column)) + QStringLiteral("2");
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    // Group 1 is the type attribute and group 2 the value. A cell with a value and no type is a
    // number; one with a type, or without a value, is taken as text.
    const QRegularExpressionMatch cell =
        QRegularExpression(QStringLiteral(R"(<c r="%1"[^>]*?( t="\w+")?>(?:<v>([^<]*)</v>)?)")
                               .arg(reference))
            .match(sheet);
    WrittenCell written;
    written.number = cell.hasMatch() && cell.captured(1).isEmpty() && !cell.captured(2).isEmpty();
    // Fifteen digits hide the tail of a binary fraction: 99999999999.989998 in the file reads as
    // 99999999999.99.
    written.value = written.number ? QString::number(cell.captured(2).toDouble(), 'g', 15)
                                   : table.rows.first().at(column);
    written.right = sheetlook::lookOf(path, reference).align == QLatin1String("right");
    return written;
}

// Both order windows' exports write the figures (amounts, counts, flags) as number cells with
// their exact value, a figure of more than fifteen digits as its exact text at the right, and
// every other cell as text, however much it looks like a number: order, phone and goods
// numbers, nicknames, names, remarks.
TEST_F(ListExportTest, FiguresAreNumberCellsAndNumbersOfOtherKindsStayText)
{
    rows::goods("00123").add();
    // The numbers with leading zeros would lose them in a number cell. The amounts lie on both
    // sides of the limit: 99999999999.99 has 13 digits and stays a number, 922337203685476.75 has
    // 17 and must be written as text.
    rows::order("A")
        .number("0012345")
        .customer("12345")
        .customerName("007")
        .receiver("110")
        .phone("13800138000")
        .stage("确认订单")
        .total(99999999999.99)
        .postage(0)
        .tradeValue(922337203685476.75)
        .refunded(2.5)
        .set("bDrawback", 1)
        .line(rows::line("00123", 3)
                  .recNo(1)
                  .spec("0012")
                  .price(33333333333.33)
                  .total(99999999999.99)
                  .remark("0012"))
        .add();
    const QList<std::pair<const char *, WrittenCell>> orderCells = {
        {"交易编号", text("0012345")},
        {"客户网名", text("12345")},
        {"姓名", text("007")},
        {"收货人", text("110")},
        {"联系电话", text("13800138000")},
        {"货款", number("99999999999.99")},
        {"邮资", number("0")},
        {"合计应收", text("922337203685476.75", true)},
        {"ID", text("A")},
    };
    const QList<std::pair<const char *, WrittenCell>> lineCells = {
        {"序", number("1")},        {"编号", text("00123")},
        {"规格", text("0012")},     {"数量", number("3")},
        {"单价", number("33333333333.33")}, {"合计", number("99999999999.99")},
        {"备注", text("0012")},
    };

    TForm_contact review;
    review.show();
    TForm_TradeSearch search;
    search.show();
    // Both windows are checked against the same cells. Only the hidden columns differ: the review
    // window gives them captions, the search window uses field names.
    const struct
    {
        const char *window;
        QAbstractButton *exportOrders;
        QAction *exportLines;
        QList<std::pair<const char *, WrittenCell>> hidden;
    } windows[] = {
        {"订单审核", review.SpeedButton19, review.Excel1, {{"已收款", number("0")}}},
        {"订单查询",
         search.SpeedButton3,
         search.Excel1,
         {{"bDrawback", number("1")}, {"drawbackValue", number("2.5")}}},
    };
    // Each window writes its orders and its lines to files of their own, so no check can read a
    // workbook left by the export before it.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window);
        const QString orders = exportTo(QStringLiteral("%1订单.xlsx").arg(w.window));
        w.exportOrders->click();
        for (const auto &[caption, cell] : orderCells + w.hidden)
            EXPECT_EQ(writtenCell(orders, caption), cell) << caption;
        const QString lines = exportTo(QStringLiteral("%1货品.xlsx").arg(w.window));
        // No order is selected here, so this exports the lines of the order that is current when
        // the window opens.
        w.exportLines->trigger();
        for (const auto &[caption, cell] : lineCells)
            EXPECT_EQ(writtenCell(lines, caption), cell) << caption;
    }
}

// What the three order lists read: amounts, weights, flags and the review view's counts are
// figures; keys and the numbers of other kinds are not.
TEST_F(ListExportTest, TheOrderListsFiguresAreTheirNumberColumns)
{
    const QStringList figures = {"Total", "PostFee", "TradeValue", "drawbackValue", "weight",
                                 "bRcv", "bDrawback"};
    const QStringList texts = {"RecID", "ID", "TradeNO", "sTradeNO", "CustomerID", "phone",
                               "Zip", "PostID", "RcvID", "TradeTime"};
    for (const char *view : {"V_Tradef2", "V_Trade", "zt_Trade"}) {
        const QStringList fields = OrderFigureFields(view);
        for (const QString &field : figures)
            EXPECT_TRUE(fields.contains(field)) << view << " " << field.toStdString();
        // Ignores case for the texts, so that a key listed in another spelling is still found; the
        // figures above have to match exactly.
        for (const QString &field : texts)
            EXPECT_FALSE(fields.contains(field, Qt::CaseInsensitive))
                << view << " " << field.toStdString();
    }
    // The two counts are asked only of the review view, not of the other two lists.
    const QStringList counts = OrderFigureFields("V_Tradef2");
    EXPECT_TRUE(counts.contains("CustomerCount") && counts.contains("GoodsError"))
        << counts.join(u' ').toStdString();
}

TEST_F(ListExportTest, ReviewExportsHeaderOnlyWhenEmptyAndGoodsWithTextColumns)
{
    TForm_contact empty;
    empty.show();
    const QString header = exportTo("空.xlsx");
    // With no orders the export still runs and writes a workbook with all the captions and no
    // rows.
    empty.SpeedButton19->click();
    const Sheet::Table emptyTable = readBack(header);
    EXPECT_TRUE(emptyTable.rows.isEmpty());
    EXPECT_EQ(lastColumns(emptyTable.columns, 6),
              (QStringList{"ID", "标记", "通知客户", "建议警告", "未人工确认", "已收款"}));
    EXPECT_EQ(emptyTable.columns.size(), empty.ListView2->rows()->columnCount());

    // Added after the first window has loaded, so a second window is opened to list the order.
    rows::goods("00123").averageCost(4).stock(9).add();
    rows::order("R1")
        .stage("确认订单")
        .line(rows::line("00123", 2).spec("0012").unit("007").price(5).total(10))
        .add();
    TForm_contact window;
    window.show();
    ASSERT_EQ(window.ListView1->lines()->rowCount(), 1);
    const QString path = exportTo("货品.xlsx");
    window.Excel1->trigger();

    const Sheet::Table table = readBack(path);
    ASSERT_EQ(table.columns.size(), 14);
    EXPECT_EQ(table.columns.mid(0, 5), (QStringList{"序", "编号", "名称", "规格", "单位"}));
    // The caption-less cost column: an empty, framed header cell (read back under its number).
    EXPECT_EQ(table.columns.last(), "F14");
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    // The cell has a style but no value: the closing slash follows the style directly.
    EXPECT_TRUE(QRegularExpression(R"(<c r="N1" s="\d+"/>)").match(sheet).hasMatch())
        << sheet.toStdString();
    EXPECT_EQ(sheetlook::lookOf(path, "N1").fill, "FF808080");
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.first().at(1), "00123");
    EXPECT_EQ(table.rows.first().at(3), "0012");
    EXPECT_EQ(table.rows.first().last(), "4"); // the cost column keeps its value
    // The columns 编号, 名称, 规格 and 单位 are formatted as text, so 00123 and 007 stay as they are. The
    // columns A, F and N checked below are not.
    for (const char *cell : {"B2", "C2", "D2", "E2"})
        EXPECT_EQ(sheetlook::lookOf(path, cell).numberFormat, 49) << cell;
    for (const char *cell : {"A2", "F2", "N2"}) {
        EXPECT_NE(sheetlook::lookOf(path, cell).numberFormat, 49) << cell;
        EXPECT_TRUE(sheetlook::lookOf(path, cell).bordered) << cell;
    }
    // Both workbooks were opened after writing, the one without rows included, in the order of the
    // exports.
    EXPECT_EQ(opened.paths, (QStringList{header, path}));
}

TEST_F(ListExportTest, AWorkbookThatCannotBeWrittenIsReportedAfterTheProgressCloses)
{
    rows::order("A").add();
    TForm_TradeSearch window;
    window.show();
    // The folder in this path does not exist, so writing the file has to fail.
    folder.dialogs().answerText(dir.filePath("没有的文件夹/导出.xlsx"));
    window.SpeedButton3->click();
    EXPECT_TRUE(folder.dialogs().lastText().startsWith("导出到Excel文件出错，文件没有写成！"))
        << folder.dialogs().lastText().toStdString();
    EXPECT_TRUE(opened.paths.isEmpty());
    // A progress window may still exist as an object, but none may be visible once the error has
    // been reported.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TForm_Importprocess *>(top) && top->isVisible());

    // A cancelled file choice writes nothing and says nothing.
    folder.dialogs().clear();
    window.Excel1->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"导出到Excel"});
    EXPECT_TRUE(opened.paths.isEmpty());
}

} // namespace listexporttest_detail

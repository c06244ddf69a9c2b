/*
 * Checks the order lines gathered in a stored table, which the sheet import, the edit functions
 * and the batch window all write to. The tests read them back through LoadBatchLines(), often by
 * way of storedLines(), so they judge what was stored and not only what a grid shows. Opening the
 * window empties that table; confirming or cancelling leaves the lines there, and Confirmed tells
 * the caller whether to use them. The last test also catches the sample file on its way to the
 * desktop.
 */
#include "catalogue/BatchLines.h"
#include "catalogue/GoodsBrowser.h"
#include "catalogue/SelGoodsBatchTrade.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "support/HostileCells.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/InputExcel.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Receives file addresses in place of the desktop's own program and keeps them for the test.
// QDesktopServices calls the slot by its name, which needs Q_OBJECT and therefore the moc file
// included at the end.
class BatchFileOpener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The name is passed as text to setUrlHandler, so the compiler does not notice when the two no
    // longer agree.
    void open(const QUrl &url) { opened.append(url); }
};

// The stored lines, one text per line: "GoodsNO|Name|Spec|Unit|Count|Price|Dis|Total|bGift|
// bFitGoods|TradeNO|Remark", numbers in their general form, empty for none.
QStringList storedLines()
{
    QStringList lines;
    for (const QSqlRecord &line : LoadBatchLines()) {
        QStringList cells;
        for (const char *field : {"GoodsNO", "Name", "Spec", "Unit", "Count", "Price", "Dis",
                                  "Total", "bGift", "bFitGoods", "TradeNO", "Remark"}) {
            const QVariant value = line.value(QString::fromLatin1(field));
            // A null figure becomes an empty text and not 0, so "盒||50" in an expected line means
            // that no count was stored.
            cells.append(value.isNull() ? QString() : RecordTableModel::valueText(value));
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// Builds the sheet in memory, so the import rules can be tested without a workbook. Cells go by
// position and must follow the order of these titles.
Sheet::Table orderLineSheet(const QList<QStringList> &rows)
{
    Sheet::Table sheet;
    sheet.columns = {"编号", "名称", "规格", "单位",   "数量",   "单价",
                     "折扣", "金额", "赠品", "组合装", "交易号", "备注"};
    sheet.rows = rows;
    return sheet;
}

class SelGoodsBatchTradeTest : public ::testing::Test
{
protected:
    // The goods costs 10 at retail and 8 wholesale, so the price on a line tells which of the two
    // was taken. The bundle lives beside it to give lines with bFitGoods set.
    void SetUp() override
    {
        rows::goods("G1")
            .name("茶杯")
            .spec("大")
            .unit("只")
            .retailPrice(10)
            .wholesalePrice(8)
            .add();
        rows::bundle("K1").name("礼盒").unit("盒").wholesalePrice(50).add();
    }

    // The price type is chosen before the window shows, and lines added from its lists then carry
    // the wholesale price.
    std::unique_ptr<TForm_selgoods_batch_Trade> open()
    {
        auto window = std::make_unique<TForm_selgoods_batch_Trade>();
        window->PriceType = "批发价";
        window->show();
        return window;
    }

    // As a member it is built before SetUp() runs and outlives the windows, which are locals of
    // the tests.
    TestProgramFolder folder;
};

TEST_F(SelGoodsBatchTradeTest, ImportTakesTheTwelveColumns)
{
    // Row 2 has no goods number and is passed over without an error. X9 is no known goods and is
    // kept as the sheet gives it. Empty names, specs and units are filled from the goods, while
    // the last row keeps its own.
    const QList<QStringList> rows = {
        {"G1", "", "", "", "2", "10", "0.9", "27", "是", "false", "T100", "送货上门"},
        {"", "跳过", "", "", "1", "1", "1", "1", "", "", "", ""},
        {"K1", "礼盒", "红", "盒", "", "50", "1", "50", "true", "True", "", ""},
        {"X9", "", "", "", "1", "3", "1", "3", "Yes", "1", "", ""},
        {"G1", "自填名", "小", "个", "1", "5", "1", "5", "TRUE", "否", "", ""},
    };
    QString error;
    // The result counts the lines stored, so five rows with one passed over give 4.
    EXPECT_EQ(ImportBatchLines(orderLineSheet(rows), &error), 4) << error.toStdString();
    // The amount is taken from the sheet and not worked out: 2 × 10 × 0.9 would be 18, but 27
    // stays. Flags go by exact spelling: 是, true and True give 1, while TRUE, Yes, 1 and 否 give 0.
    // The empty count of K1 stays empty.
    EXPECT_EQ(storedLines(), (QStringList{
                                 "G1|茶杯|大|只|2|10|0.9|27|1|0|T100|送货上门",
                                 "K1|礼盒|红|盒||50|1|50|1|1||",
                                 "X9||||1|3|1|3|0|0||",
                                 "G1|自填名|小|个|1|5|1|5|0|0||",
                             }));
}

TEST_F(SelGoodsBatchTradeTest, ImportRefusesABrokenSheetWhole)
{
    // Eleven cells go with the eleven titles that are left once the last one is removed.
    Sheet::Table missing = orderLineSheet({{"G1", "", "", "", "1", "1", "1", "1", "", "", ""}});
    missing.columns.removeLast();
    QString error;
    // A refused sheet gives -1, which keeps it apart from a sheet that merely holds no lines to
    // take.
    EXPECT_EQ(ImportBatchLines(missing, &error), -1);
    EXPECT_EQ(error, "表格中缺少列：备注");

    const QList<QStringList> rows = {
        {"G1", "", "", "", "1", "1", "1", "1", "", "", "", ""},
        {"G1", "", "", "", "两个", "1", "1", "1", "", "", "", ""},
    };
    EXPECT_EQ(ImportBatchLines(orderLineSheet(rows), &error), -1);
    // Rows are counted from 1 without the title row, so the second entry of the list is 第2行.
    EXPECT_EQ(error, "第2行数据的“数量”不是数字：两个");
    // The first row is good by itself. That it is not stored either shows that a sheet goes in
    // whole or not at all.
    EXPECT_TRUE(storedLines().isEmpty());
}

// A quantity or amount comes in as its cell holds it, a number cell by its number and not by
// the fifteen digits a spreadsheet shows of it, or the sheet is refused naming row and column.
TEST_F(SelGoodsBatchTradeTest, ImportTakesFiguresAsTheSheetHoldsThem)
{
    const QStringList columns = orderLineSheet({}).columns;
    // Each round writes a workbook under a new name, so none reads the file of an earlier round.
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::sheetAmounts()) {
        for (const char *name : {"数量", "金额"}) {
            SCOPED_TRACE((name + (" " + c.describe())).toStdString());
            // Earlier lines must go, because the checks below look at the first stored line or
            // expect none.
            ClearBatchLines();
            const QString path = folder.filePath(QStringLiteral("h%1.xlsx").arg(++n));
            QVariantList row(columns.size());
            // A row without a goods number would be passed over, and its figures would never be
            // looked at.
            row[0] = "G1";
            // All four figures start as a plain 1, and then the tested one is replaced. A refusal
            // can thus come only from the cell under test.
            for (const char *other : {"数量", "单价", "折扣", "金额"})
                row[columns.indexOf(other)] = 1.0;
            row[columns.indexOf(name)] = c.cell;
            ASSERT_TRUE(hostile::writeBook(path, "明细", columns, row));
            Sheet::Table sheet;
            ASSERT_TRUE(Sheet::readTable(path, "明细", &sheet));
            QString error;
            // An empty kept value marks a case the import must refuse.
            if (c.kept.isEmpty()) {
                const QString fault = c.faultWords("不是数字");
                EXPECT_EQ(ImportBatchLines(sheet, &error), -1);
                // Only the start of the message is compared; what follows the colon depends on the
                // cell.
                EXPECT_TRUE(
                    error.startsWith(QStringLiteral("第1行数据的“%1”%2：").arg(name, fault)))
                    << error.toStdString();
                EXPECT_TRUE(storedLines().isEmpty());
                continue;
            }
            EXPECT_EQ(ImportBatchLines(sheet, &error), 1) << error.toStdString();
            const QString field = QString(name) == "数量" ? "Count" : "Total";
            // The two are compared as exact doubles, without a tolerance, so a figure rounded on
            // its way in would fail.
            EXPECT_EQ(LoadBatchLines().value(0).value(field).toDouble(), c.kept.toDouble());
        }
    }
}

TEST_F(SelGoodsBatchTradeTest, ShippedSampleImports)
{
    Sheet::Table sample;
    QString error;
    ASSERT_TRUE(Sheet::readTable(
        QDir(TestProgramFolder::sourceDataDir()).filePath("sample_TradeGoodsList.xls"), QString(),
        &sample, &error))
        << error.toStdString();
    // Any positive count will do, so rows can be added to the sample without changing the test.
    EXPECT_GT(ImportBatchLines(sample, &error), 0) << error.toStdString();
}

TEST_F(SelGoodsBatchTradeTest, EditingRecomputesTheAmount)
{
    // The line starts with count 1 at the retail price of 10, and the returned id is what the
    // edits below address.
    const qint64 line =
        AddBatchLine(Db::select(MainConnStr, "SELECT * FROM zt_Goods").first(), false, "零售价");
    // The steps build on one another, so their order matters: 1 × 10 × 0.9 = 9, then 3 × 10 × 0.9
    // = 27. A refused text leaves count and amount alone. Amounts keep four decimals: 0.90018
    // becomes 0.9002, and -1 × 0.3334 × 0.9 = -0.30006 becomes -0.3001. A negative count is
    // accepted.
    const struct
    {
        BatchValue value;
        const char *text;
        bool accepted;
        const char *total;
    } steps[] = {
        {BatchValue::Dis, "0.9", true, "9"},
        {BatchValue::Count, "3", true, "27"},
        {BatchValue::Count, "三", false, "27"},
        {BatchValue::Price, "0.3334", true, "0.9002"}, // 3 × 0.3334 = 1.0002, × 0.9
        {BatchValue::Count, "-1", true, "-0.3001"},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(SetBatchLineValue(line, step.value, QString::fromUtf8(step.text)), step.accepted)
            << step.text;
        EXPECT_EQ(RecordTableModel::valueText(LoadBatchLines().first().value("Total")), step.total)
            << step.text;
    }
}

TEST_F(SelGoodsBatchTradeTest, WindowGathersEditsAndConfirmsLines)
{
    // This line is stored before the window opens, only to show that opening removes it.
    AddBatchLine(Db::select(MainConnStr, "SELECT * FROM zt_Goods").first(), false, "零售价");
    auto window = open();
    EXPECT_TRUE(storedLines().isEmpty()); // an earlier run's lines are gone
    EXPECT_FALSE(window->Confirmed);

    // Each double-click on the goods adds a line at the wholesale price.
    RecordGrid *goods = window->Goods->DBGrid1;
    const QRect cell = goods->visualRect(goods->model()->index(0, 0));
    // The same goods twice makes two lines of count 1, not one line of count 2, so each can have
    // its own price or gift mark.
    QTest::mouseDClick(goods->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(goods->viewport(), Qt::LeftButton, {}, cell.center());
    window->PageControl3->setCurrentWidget(window->TabSheet2);
    window->DBGrid4DblClick();
    EXPECT_EQ(storedLines(),
              (QStringList{"G1|茶杯|大|只|1|8|1|8|0|0||", "G1|茶杯|大|只|1|8|1|8|0|0||",
                           "K1|礼盒||盒|1|50|1|50|0|1||"}));
    // The line added last becomes the current one.
    EXPECT_EQ(window->DBGrid3->currentRow(), 2);

    // Quantity 3, discount 0.9, price 10 on the first line: amount 27.
    window->DBGrid3->setCurrentCell(0, TForm_selgoods_batch_Trade::PriceColumn);
    // The answer is laid ready first, because the button's handler asks for the value and uses it
    // before it returns. The button edits the column of the current cell, so that is set before
    // each call.
    folder.dialogs().answerText("10");
    window->DBGrid3EditButtonClick();
    window->DBGrid3->setCurrentCell(0, TForm_selgoods_batch_Trade::CountColumn);
    folder.dialogs().answerText("3");
    window->DBGrid3EditButtonClick();
    window->DBGrid3->setCurrentCell(0, TForm_selgoods_batch_Trade::DisColumn);
    folder.dialogs().answerText("0.9");
    window->DBGrid3EditButtonClick();
    window->DBGrid3->setCurrentCell(0, TForm_selgoods_batch_Trade::DisColumn);
    // A discount in words is no number. The window says so and the line keeps 0.9, so the amount
    // stays 3 × 10 × 0.9 = 27.
    folder.dialogs().answerText("九折");
    window->DBGrid3EditButtonClick();
    EXPECT_EQ(folder.dialogs().lastText(), "无效的值");
    EXPECT_EQ(window->DBGrid3->item(0, TForm_selgoods_batch_Trade::TotalColumn)->text(), "27");

    // Typed cells are stored; a double-click removes the current line.
    window->DBGrid3->item(0, TForm_selgoods_batch_Trade::GiftColumn)->setText("true");
    window->DBGrid3->item(0, TForm_selgoods_batch_Trade::TradeNOColumn)->setText("T1");
    // Row 1 is the untouched second line of G1, so its removal leaves the edited line and the
    // bundle.
    window->DBGrid3->setCurrentCell(1, 0);
    window->DBGrid3DblClick();

    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton); // 确定
    EXPECT_TRUE(window->Confirmed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedLines(),
              (QStringList{"G1|茶杯|大|只|3|10|0.9|27|1|0|T1|", "K1|礼盒||盒|1|50|1|50|0|1||"}));
}

// The chosen lines show a price up to 9999.99, a count up to 9999, a discount factor and an
// amount up to 99999.99 whole; a wider figure ends in "…" before the button of its cell.
TEST_F(SelGoodsBatchTradeTest, LinesShowTheirFiguresWholeOrMarkedAsCut)
{
    using W = TForm_selgoods_batch_Trade;
    auto window = open();
    window->resize(1300, 600);
    QTableWidget *lines = window->DBGrid3;
    struct Case
    {
        int row;
        int column;
        QString text;
        bool whole;
    };
    // Row 0 holds the widest figures that must fit and row 1 figures that cannot. The discount has
    // no wide case.
    const Case cases[] = {
        {0, W::PriceColumn, "9999.99", true},     {0, W::CountColumn, "9999", true},
        {0, W::DisColumn, "0.95", true},          {0, W::TotalColumn, "99999.99", true},
        {1, W::PriceColumn, "1234567.89", false}, {1, W::CountColumn, "1234567", false},
        {1, W::TotalColumn, "123456789.12", false},
    };
    {
        // As typed into the cells, without the amount worked out again.
        const QSignalBlocker quiet(lines);
        lines->setRowCount(2);
        for (const Case &c : cases)
            lines->setItem(c.row, c.column, new QTableWidgetItem(c.text));
    }
    // The painted texts are needed here, since the item keeps its full text even when the cell
    // draws only part of it.
    const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(lines->viewport());
    const QFontMetrics metrics = lines->fontMetrics();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QRect room = lines->visualRect(lines->model()->index(c.row, c.column));
        // The amount is worked out and has no edit button, so its text may use the full width of
        // the cell.
        if (c.column != W::TotalColumn)
            room.setRight(room.right() - 18); // the button
        QList<testkit::PaintedText> inCell;
        for (const testkit::PaintedText &text : painted)
            if (room.contains(text.at.toPoint()))
                inCell.append(text);
        // Exactly one text must start inside the cell; none would mean that the figure was not
        // drawn there at all.
        ASSERT_EQ(inCell.size(), 1);
        const QString shown = inCell.first().text;
        if (c.whole) {
            EXPECT_EQ(shown, c.text);
        } else {
            ASSERT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            // Without the mark, the rest must be the beginning of the figure, so digits may be
            // lost only at the end.
            EXPECT_TRUE(c.text.startsWith(shown.chopped(1)));
        }
        // right() is the last pixel inside the rectangle, so the edge lies one further: a cell
        // from 0 to 9 has room up to 10.
        EXPECT_LE(inCell.first().at.x() + metrics.horizontalAdvance(shown), room.right() + 1);
    }
}

TEST_F(SelGoodsBatchTradeTest, ImportThroughTheWindowAndCancel)
{
    const QString path = folder.filePath("lines.xlsx");
    {
        Sheet::WorkbookWriter book(path);
        book.addSheet("Sheet1");
        const QStringList titles = {"编号", "名称", "规格", "单位",   "数量",   "单价",
                                    "折扣", "金额", "赠品", "组合装", "交易号", "备注"};
        for (int c = 0; c < titles.size(); ++c)
            book.writeText(0, c, titles.at(c));
        // Name, spec and unit are left out on purpose, so the import has to fill them from the
        // goods.
        book.writeText(1, 0, "G1");
        book.writeNumber(1, 4, 3);
        book.writeNumber(1, 5, 10);
        book.writeNumber(1, 6, 0.9);
        book.writeNumber(1, 7, 27);
        book.writeText(1, 8, "是");
        ASSERT_TRUE(book.save());
    }
    auto window = open();
    // 导入 asks the workbook and the sheet in the sheet picker: browsed to `file`, the first
    // sheet taken when the file is there, else cancelled.
    const auto pickThen = [&](const QString &file) {
        // The click on 导入 returns only once the sheet picker is closed. Both the file answer and
        // the timer must therefore be set before it, and the timer fires inside the picker's own
        // event loop.
        folder.dialogs().answerText(file);
        QTimer::singleShot(0, [] {
            auto *picker = qobject_cast<TForm_InputExcel *>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker);
            QTest::mouseClick(picker->SpeedButton1, Qt::LeftButton);
            // No sheet in the box means the file could not be read. The picker must then be
            // cancelled, or the click that opened it would never return.
            if (picker->suiComboBox1->count() > 0) {
                picker->suiComboBox1->setCurrentIndex(0);
                QTest::mouseClick(picker->suiButton1, Qt::LeftButton);
            } else {
                QTest::mouseClick(picker->suiButton2, Qt::LeftButton);
            }
        });
        QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    };
    pickThen(path);
    EXPECT_EQ(storedLines(), QStringList{"G1|茶杯|大|只|3|10|0.9|27|1|0||"});
    EXPECT_EQ(window->DBGrid3->rowCount(), 1);

    pickThen(folder.filePath("nothing.xls"));
    EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");
    // The failed import leaves the line of the earlier one in place.
    EXPECT_EQ(storedLines().size(), 1);

    BatchFileOpener opener;
    // From here on every file address goes to the opener. The handler is removed right after the
    // call, before the opener, a local, goes away.
    QDesktopServices::setUrlHandler("file", &opener, "open");
    window->Label11Click();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.first().toLocalFile().endsWith("/sample_TradeGoodsList.xls"));

    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton); // 取消
    EXPECT_FALSE(window->Confirmed);
    EXPECT_EQ(storedLines().size(), 1); // left in the table, unread
}

} // namespace

#include "SelGoodsBatchTradeTest.moc"

/*
 * Checks three goods windows and the queries behind them: the list of invalid goods in open
 * orders, the stock detail dialog, and the sales detail of one goods. Each test sets up its
 * program folder, writes orders and goods with the row builders, then calls the query or shows the
 * window and compares grids, boxes, dialogs and stored rows. The windows read their data when
 * shown, so rows and GoodsNumber have to be set before that. Dialog answers and actions on modal
 * windows are likewise prepared before the click or exec that needs them.
 */
#include "catalogue/BaseInfo.h"
#include "core/TextIndexes.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "stock/GoodsOOS.h"
#include "stock/GoodsViews.h"
#include "stock/ShowGoodsSellList.h"
#include "stock/Stock_detail.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace goodsviewstest {

using Answer = UserDialogs::Answer;

// "mark:number:name:spec" per row.
QStringList invalidRows(const QList<InvalidGoodsRow> &rows)
{
    // The mark is written as its number: 0 for a line without a goods number, 1 for a number the
    // catalogue does not hold.
    QStringList texts;
    for (const InvalidGoodsRow &row : rows)
        texts << QString::number(int(row.mark)) + ":" + row.goodsNo + ":" + row.name + ":" +
                     row.spec;
    return texts;
}

// Reads the records behind the grid in row order, so the result does not depend on what is painted
// or scrolled into view.
QStringList gridColumn(const RecordGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        values << grid->records()->text(row, field);
    return values;
}

// Lines without a number once per (spec, name); a missing number once per name and spec; a
// number the catalogue holds never, whatever the spec.
TEST(GoodsViewsTest, InvalidGoodsAreTheDistinctUnservableLines)
{
    TestProgramFolder folder;
    rows::goods("G1").add();
    rows::order("A")
        .stage("确认订单")
        .line(rows::line("", 1).name("散货").spec("红"))
        .line(rows::line("", 2).name("散货").spec("红"))
        .line(rows::line("", 1).name("散货").spec("蓝"))
        .line(rows::line("X9", 1).name("旧款").spec(""))
        .line(rows::line("G1", 1).name("随便").spec("不存在的规格"))
        .add();
    // X9 returns here under another name and so gives a second row, while g1 matches the
    // catalogue's G1 and gives none.
    rows::order("B")
        .stage("收款结算")
        .line(rows::line("X9", 1).name("老款").spec(""))
        .line(rows::line("g1", 1).name("小写"))
        .add();
    // Written with an empty number first and then set to NULL by its RecID. It must fall together
    // with the other 散货/红 lines and not add a row of its own.
    const qint64 nullLine =
        rows::line("", 1).name("散货").spec("红").addTo("B");
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET GoodsNO = NULL WHERE RecID = ?", {nullLine});
    // Eight lines come down to four rows: the three 散货/红 lines are one, and both G1 lines drop
    // out.
    EXPECT_EQ(invalidRows(ReadInvalidGoods()),
              QStringList({"0::散货:红", "0::散货:蓝", "1:X9:旧款:", "1:X9:老款:"}));
}

// The stages examined: the orders not yet shipped, the settled ones waiting for shipment too.
TEST(GoodsViewsTest, InvalidGoodsExamineTheOrdersNotYetShipped)
{
    TestProgramFolder folder;
    const struct
    {
        const char *stage;
        bool examined;
    } cases[] = {{"确认订单", true},  {"收款结算", true},  {"收款发货", true},
                 {"交易完成", false}, {"交易取消", false}, {"已发货", false}};
    QStringList expected;
    int n = 0;
    for (const auto &c : cases) {
        // Every stage gets a number of its own, so the result shows exactly which stages were
        // examined.
        const QString goodsNo = QStringLiteral("X%1").arg(++n);
        rows::order(QStringLiteral("T%1").arg(n)).stage(c.stage).line(rows::line(goodsNo, 1))
            .add();
        // A line built without a name carries its number followed by 品名, for example X1品名.
        if (c.examined)
            expected << "1:" + goodsNo + ":" + goodsNo + "品名:";
    }
    EXPECT_EQ(invalidRows(ReadInvalidGoods()), expected);
}

// The cases where finding the unknown numbers first could part from looking up each open line's
// number: NULL and empty numbers, numbers of shipped orders, case variants (the catalogue matches
// any case; a letter beyond ASCII is not folded), a bundle's own number, a number with a quote
// and a backslash.
TEST(GoodsViewsTest, InvalidGoodsTableOfNumbers)
{
    TestProgramFolder folder;
    rows::goods("K1").add();
    rows::goods("ä7").add();
    // The bundle is known under TZ1, but that number is not among the goods, so its line is
    // expected in the list as unknown.
    rows::bundle("TZ1").part("K1", 2).add();
    // Both orders start without lines; the table below then sends each line to OPEN or DONE by its
    // shipped flag.
    rows::order("OPEN").stage("收款发货").add();
    rows::order("DONE").stage("交易完成").add();
    // Some rows work in pairs: S1 stands only in the shipped order and is not listed, B1 stands in
    // both and is listed once, and U2 gives three rows because name or spec differs each time.
    const struct
    {
        const char *goodsNo; // nullptr: NULL
        const char *name;
        const char *spec;
        bool shipped;
        bool bundle;
    } lines[] = {
        {"", "散货", "红", false, false},      {nullptr, "散货", "红", false, false},
        {nullptr, "散货", "蓝", false, false}, {nullptr, "旧货", "", true, false},
        {"S1", "只在已发", "", true, false},   {"U1", "未发", "", false, false},
        {"B1", "两边", "", false, false},      {"B1", "两边", "", true, false},
        {"U2", "双规格", "大", false, false},  {"U2", "双规格", "小", false, false},
        {"U2", "改名", "大", false, false},    {"k1", "小写已知", "", false, false},
        {"K1", "已知", "任意", false, false},  {"U3", "大写", "", false, false},
        {"u3", "小写", "", false, false},      {"u3", "小写", "", true, false},
        {"TZ1", "套装", "", false, true},      {"Ä7", "变音", "", false, false},
        {"ä7", "变音已知", "", false, false},  {"Q\"1\\", "引号", "", false, false},
    };
    for (const auto &l : lines) {
        // A null pointer must not reach the text conversion as a number, so such a line is written
        // empty and set to NULL afterwards.
        const qint64 recId = rows::line(QString::fromUtf8(l.goodsNo ? l.goodsNo : ""), 1)
                                 .name(QString::fromUtf8(l.name))
                                 .spec(QString::fromUtf8(l.spec))
                                 .bundle(l.bundle)
                                 .addTo(l.shipped ? "DONE" : "OPEN");
        if (!l.goodsNo)
            Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET GoodsNO = NULL WHERE RecID = ?",
                     {recId});
    }
    // Lines without a number come first. The U2 rows show the order after that: by number, then
    // spec, then name. U3 and u3 stay apart only because their names differ.
    const QStringList expected = {
        "0::散货:红",     "0::散货:蓝", "1:B1:两边:",     "1:Q\"1\\:引号:",
        "1:TZ1:套装:",    "1:U1:未发:", "1:U2:双规格:大", "1:U2:改名:大",
        "1:U2:双规格:小", "1:U3:大写:", "1:u3:小写:",     "1:Ä7:变音:"};
    EXPECT_EQ(invalidRows(ReadInvalidGoods()), expected);
}

// Lines that differ only in the letter case of number, name and spec are one goods, as the
// columns compare; a group of them is listed when any of its lines is in an open order.
TEST(GoodsViewsTest, InvalidGoodsGroupInAnyLetterCase)
{
    TestProgramFolder folder;
    rows::order("OPEN").stage("确认订单").add();
    rows::order("DONE").stage("交易完成").add();
    rows::line("V1", 1).name("Cap").spec("Red").addTo("DONE");
    // The only one of the three in an open order; it alone brings the whole group into the list.
    rows::line("v1", 1).name("CAP").spec("red").addTo("OPEN");
    rows::line("V1", 1).name("cap").spec("RED").addTo("DONE");
    const QList<InvalidGoodsRow> found = ReadInvalidGoods();
    // Stops the test here on a wrong size, because the checks below read element 0.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).mark, InvalidGoodsMark::UnknownNumber);
    // Which of the three spellings stands for the group is left open, so the texts are compared in
    // lower case.
    EXPECT_EQ(found.at(0).goodsNo.toLower(), "v1");
    EXPECT_EQ(found.at(0).name.toLower(), "cap");
    EXPECT_EQ(found.at(0).spec.toLower(), "red");
}

// The kept numbers of the unfinished orders' lines follow every write of the lines, and a file
// without them gets them whole at start-up.
TEST(GoodsViewsTest, OpenNumbersFollowTheLines)
{
    TestProgramFolder folder;
    // "number:lines" per row of `sql`, letters folded.
    const auto numbers = [](const char *sql) {
        QStringList texts;
        for (const QSqlRecord &row : Db::select(MainConnStr, sql))
            texts << row.value(0).toString() + ":" + row.value(1).toString();
        return texts;
    };
    const auto kept = [&] {
        return numbers("SELECT lower(GoodsNO), Lines FROM zt_TradeGoods_open_numbers ORDER BY 1");
    };
    // Counts the same numbers straight from the lines, as a yardstick for the kept table. The
    // condition GoodsNO > '' drops empty numbers and NULL alike, since a comparison with NULL is
    // not true.
    const auto counted = [&] {
        return numbers("SELECT lower(GoodsNO), count(*) FROM zt_TradeGoods "
                       "WHERE bOver = 0 AND GoodsNO > '' GROUP BY GoodsNO ORDER BY 1");
    };
    // Each write works on what the one before left, so the order matters. The insert has two open
    // lines for A1 in either case, giving a1:2, and B2 appears only once its bOver becomes 0.
    // COLLATE BINARY picks a single spelling, so one A1 can move to C3 while a1 stays. D4 ends at
    // 2 because it takes the line inserted with NULL and the former B2 line; the line with the
    // empty number is never counted.
    const struct
    {
        const char *write;
        const char *expected; // the kept rows after it
    } steps[] = {
        {"INSERT INTO zt_TradeGoods (TradeID, GoodsNO, bOver) VALUES "
         "('T1', 'A1', 0), ('T1', 'a1', 0), ('T1', 'B2', 1), ('T1', NULL, 0), ('T1', '', 0)",
         "a1:2"},
        {"UPDATE zt_TradeGoods SET bOver = 0 WHERE GoodsNO = 'B2'", "a1:2 b2:1"},
        {"UPDATE zt_TradeGoods SET GoodsNO = 'C3' WHERE GoodsNO = 'A1' COLLATE BINARY",
         "a1:1 b2:1 c3:1"},
        {"UPDATE zt_TradeGoods SET GoodsNO = 'A1' WHERE GoodsNO = 'a1' COLLATE BINARY",
         "a1:1 b2:1 c3:1"},
        {"UPDATE zt_TradeGoods SET bOver = 1 WHERE TradeID = 'T1'", ""},
        {"UPDATE zt_TradeGoods SET bOver = 0 WHERE TradeID = 'T1'", "a1:1 b2:1 c3:1"},
        {"UPDATE zt_TradeGoods SET GoodsNO = NULL WHERE GoodsNO = 'B2'", "a1:1 c3:1"},
        {"UPDATE zt_TradeGoods SET GoodsNO = 'D4' WHERE GoodsNO IS NULL", "a1:1 c3:1 d4:2"},
        {"UPDATE zt_TradeGoods SET Remark = 'x'", "a1:1 c3:1 d4:2"},
        {"DELETE FROM zt_TradeGoods WHERE GoodsNO = 'D4'", "a1:1 c3:1"},
        {"DELETE FROM zt_TradeGoods", ""},
    };
    for (const auto &step : steps) {
        Db::exec(MainConnStr, step.write);
        // Skipping empty parts turns an empty expectation into an empty list; a plain split would
        // give one empty text.
        const QStringList expected =
            QString::fromUtf8(step.expected).split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(kept(), expected) << step.write;
        EXPECT_EQ(counted(), expected) << step.write;
    }

    rows::order("OPEN")
        .stage("确认订单")
        .line(rows::line("X1", 1))
        .line(rows::line("x1", 2))
        .line(rows::line("Y2", 1))
        .add();
    // Dropping the trigger and emptying the table imitates a file that lacks the kept numbers.
    // EnsureKeptTables has to bring back both the counts and the trigger.
    Db::exec(MainConnStr, "DROP TRIGGER zt_TradeGoods_open_numbers_update");
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods_open_numbers");
    EnsureKeptTables(MainConnStr);
    EXPECT_EQ(kept(), QStringList({"x1:2", "y2:1"}));
    // Proves that the trigger works again: without it y2:1 would remain in the kept table.
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET bOver = 1 WHERE GoodsNO = 'Y2'");
    EXPECT_EQ(kept(), QStringList({"x1:2"}));
    // X1 and x1 also carry names that differ only in letter case, so they form one row.
    EXPECT_EQ(invalidRows(ReadInvalidGoods()), QStringList({"1:X1:X1品名:"}));
}

// The window: a row per invalid goods with its mark, the number-less ones ticked, the count
// in the label; built again at each showing.
TEST(GoodsViewsTest, InvalidGoodsWindowMarksTicksAndCounts)
{
    TestProgramFolder folder;
    TForm_GoodsOOS window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "无效货品");
    EXPECT_EQ(window.Label1->text(), "数量：0");
    // The list is read when the window appears, so the same window has to be hidden and shown
    // again to pick up the new order.
    window.hide();

    rows::order("A").stage("确认订单").line(rows::line("", 1).name("散货").spec("红"))
        .line(rows::line("X9", 1).name("旧款"))
        .add();
    window.show();
    EXPECT_EQ(window.Label1->text(), "数量：2");
    const RecordTableModel *rows = window.ListView2->records();
    EXPECT_EQ(gridColumn(window.ListView2, "GoodsNO"), QStringList({"", "X9"}));
    EXPECT_EQ(gridColumn(window.ListView2, "GoodsName"), QStringList({"散货", "旧款"}));
    EXPECT_EQ(gridColumn(window.ListView2, "Spec"), QStringList({"红", ""}));
    EXPECT_TRUE(rows->isTicked(0));
    EXPECT_FALSE(rows->isTicked(1));
    // The mark is visible only as an icon in column 0. Cache keys tell whether the two rows carry
    // different icons without comparing pixels.
    const QIcon noNumber = rows->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon unknown = rows->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(noNumber.isNull());
    EXPECT_FALSE(unknown.isNull());
    EXPECT_NE(noNumber.cacheKey(), unknown.cacheKey());
    EXPECT_FALSE(rows->index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(window.ListView2->toolTip(), "感叹号：货品编号为空，灯泡：货品目录里没有该编号，"
                                           "手指：多规格的规格不存在");
}

// 导出 asks nothing; an empty list gives the three header cells; a number is written as text.
TEST(GoodsViewsTest, InvalidGoodsExportWritesTheListWithoutAQuestion)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.xlsx");
    {
        TForm_GoodsOOS window;
        window.show();
        // The file name is queued before the click, because the export asks for it while the click
        // is being handled.
        folder.dialogs().answerText(empty);
        window.SpeedButton19->click();
    }
    // Only the file choice: no question first.
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"导出到Excel"}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(empty, "导出资料", &table));
    EXPECT_EQ(table.columns, QStringList({"编号", "名称", "规格"}));
    EXPECT_EQ(table.rowCount(), 0);

    // Both 007 and 12 look like numbers; as a numeric cell the first would lose its leading zeros.
    rows::order("A").stage("确认订单").line(rows::line("007", 1).name("袜子").spec("12"))
        .add();
    const QString full = dir.filePath("full.xlsx");
    TForm_GoodsOOS window;
    window.show();
    folder.dialogs().answerText(full);
    window.SpeedButton19->click();
    ASSERT_TRUE(Sheet::readTable(full, "导出资料", &table));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.rows.at(0), QStringList({"007", "袜子", "12"}));
    // A2 is the goods number of the first data row, as A1 belongs to the header.
    const sheetlook::CellLook number = sheetlook::lookOf(full, "A2");
    EXPECT_EQ(number.numberFormat, 49);
    EXPECT_EQ(number.fontSize, 9);
    EXPECT_EQ(number.font, "宋体");
    EXPECT_TRUE(number.bordered);
    EXPECT_EQ(sheetlook::lookOf(full, "A1").fill, "FF808080");
}

// The stock detail as its opener runs it: GoodsNumber set, run modally, Modified read.
class StockDetailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Name and unit are left to the builder, which is why the boxes are later expected to show
        // G1名 and 件. The remark 旧备注 is the mark by which later tests see whether anything was
        // saved.
        rows::goods("G1")
            .className("服装>>上衣")
            .stock(12.5)
            .set("OrderCount", 2)
            .set("Price_aver", 30.25)
            .set("Spec", "XL")
            .set("Stocks_warning", 3)
            .set("Stock_Place", "A1")
            .set("Status", "正常")
            .set("Provider", "甲厂")
            .set("Description", "棉")
            .set("Remark", "旧备注")
            .add();
    }

    // Runs the dialog for `goodsNo`, doing `act` while it is up; answers Modified.
    static int run(const QString &goodsNo, std::function<void(TForm_stock_detail &)> act)
    {
        // The action is registered before exec, since exec returns only when the dialog is closed;
        // `act` therefore has to close it. Modified is read afterwards, while the dialog object
        // still exists.
        TForm_stock_detail dialog;
        dialog.GoodsNumber = goodsNo;
        testkit::onNextDialog<TForm_stock_detail>(std::move(act));
        dialog.exec();
        return dialog.Modified;
    }

    static QString stored(const char *column)
    {
        return rows::goodsValue("G1", column).toString();
    }

    static void typeRemark(TForm_stock_detail &dialog, const QString &text)
    {
        // The selected text is replaced by the insertion, so the memo ends up holding exactly
        // `text`.
        dialog.Memo2->setFocus();
        dialog.Memo2->selectAll();
        dialog.Memo2->insertPlainText(text);
    }

    // Members are built before SetUp runs, so the folder is ready when G1 is written.
    TestProgramFolder folder;
};

// Loading fills every box, numbers in their general form, and is no change.
TEST_F(StockDetailTest, LoadingFillsTheBoxesAndIsNoChange)
{
    TForm_stock_detail dialog;
    dialog.GoodsNumber = "G1";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "库存商品明细");
    // The values of G1 all differ, so two boxes filled from each other's column would show up in
    // the comparison.
    const QStringList shown = {dialog.Edit1->text(), dialog.Edit2->text(), dialog.Edit3->text(),
                               dialog.Edit4->text(), dialog.Edit5->text(), dialog.Edit6->text(),
                               dialog.Edit7->text(), dialog.Edit8->text(), dialog.Edit9->text(),
                               dialog.ComboBox2->currentText(), dialog.ComboBox1->currentText(),
                               dialog.Edit11->text(), dialog.Memo1->toPlainText(),
                               dialog.Memo2->toPlainText()};
    EXPECT_EQ(shown, QStringList({"G1", "服装>>上衣", "G1名", "12.5", "2", "30.25", "件", "XL",
                                  "3", "A1", "正常", "甲厂", "棉", "旧备注"}));
    // Filling the boxes by program must not be taken for an edit, or 保存[&S] would write on a
    // dialog nobody touched.
    EXPECT_EQ(dialog.Modified, 0);
    EXPECT_TRUE(dialog.Edit1->isReadOnly());
    EXPECT_TRUE(dialog.Edit11->isReadOnly());
    EXPECT_FALSE(dialog.Memo2->isReadOnly());

    // A number without a goods row still opens the dialog, with its boxes left empty.
    TForm_stock_detail gone;
    gone.GoodsNumber = "nothing";
    gone.show();
    EXPECT_EQ(gone.Edit1->text(), QString());
    EXPECT_EQ(gone.Memo2->toPlainText(), QString());
}

// How the dialog is left, and what it writes and reports.
TEST_F(StockDetailTest, LeavingTheDialog)
{
    // Leaving through 关闭 reports Modified as 1 in all three cases, even unedited or after Cancel.
    // The close box asks nothing and reports 1 only after an edit. The remark is written in just
    // one case, 关闭 answered with OK; Cancel drops the edit and still closes the dialog.
    const struct
    {
        const char *what;
        bool edit;
        std::function<void(TForm_stock_detail &)> leave;
        QList<Answer> answers;
        QStringList texts;
        QString remark;
        int modified;
    } cases[] = {
        {"关闭 unedited", false, [](auto &d) { d.BitBtn1->click(); }, {}, {}, "旧备注", 1},
        {"关闭 edited, Cancel", true, [](auto &d) { d.BitBtn1->click(); }, {Answer::Cancel},
         {"内容已经改变，保存更改吗？"}, "旧备注", 1},
        {"关闭 edited, OK", true, [](auto &d) { d.BitBtn1->click(); }, {Answer::Ok},
         {"内容已经改变，保存更改吗？", "您的修改被保存！"}, "O'Neil 说", 1},
        {"close box edited", true, [](auto &d) { d.close(); }, {}, {}, "旧备注", 1},
        {"close box unedited", false, [](auto &d) { d.close(); }, {}, {}, "旧备注", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        folder.dialogs().clear();
        for (const Answer answer : c.answers)
            folder.dialogs().answer(answer);
        bool closed = false;
        const int modified = run("G1", [&](TForm_stock_detail &dialog) {
            // The quote in the text also checks that it reaches the table unharmed.
            if (c.edit)
                typeRemark(dialog, "O'Neil 说");
            c.leave(dialog);
            // Noted inside the action, because after exec has returned the dialog is hidden in
            // every case and the check would prove nothing.
            closed = !dialog.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(modified, c.modified);
        EXPECT_EQ(folder.dialogs().texts(), c.texts);
        if (!c.texts.isEmpty())
            EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
        EXPECT_EQ(stored("Remark"), c.remark);
        // Puts the remark back for the next case, as the OK case has overwritten it.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET Remark = '旧备注'");
    }
}

// 保存[&S] writes the four texts when something changed, then says there is nothing to save;
// a status typed by hand is stored as typed; the dialog stays open.
TEST_F(StockDetailTest, SaveWritesOnceAfterAChange)
{
    TForm_stock_detail dialog;
    dialog.GoodsNumber = "G1";
    dialog.show();
    // Nothing has been edited yet, so this click gives only the message that there was no change.
    dialog.BitBtn8->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您没有做修改，直接保存！");

    dialog.ComboBox1->setFocus();
    // Typed into the combo box's line edit with a space on either side; the stored status is
    // expected without them.
    testkit::typeText(dialog.ComboBox1->lineEdit(), " 清仓 ");
    EXPECT_EQ(dialog.Modified, 1);
    dialog.Memo1->setPlainText("全棉");
    dialog.BitBtn8->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您的修改被保存！");
    // A successful save sets Modified back to 0, and so the second click below finds nothing to
    // write.
    EXPECT_EQ(dialog.Modified, 0);
    EXPECT_EQ(stored("Status"), "清仓");
    EXPECT_EQ(stored("Description"), "全棉");
    EXPECT_EQ(stored("Stock_Place"), "A1");
    dialog.BitBtn8->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您没有做修改，直接保存！");
    EXPECT_TRUE(dialog.isVisible());
}

// The place picker closed without a pick still counts as a change: 保存[&S] writes the
// unchanged texts; a pick becomes the place.
TEST_F(StockDetailTest, PlacePickerCountsAsAChange)
{
    TForm_stock_detail dialog;
    dialog.GoodsNumber = "G1";
    dialog.show();
    // Changes the row behind the open dialog. When 旧备注 is back after the save, the dialog must
    // have written its own loaded text, although no text was edited.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Remark = '别处改的'");
    // Set up before the click that opens the picker. It checks that the picker is opened for
    // choosing from zt_place, and picks nothing.
    testkit::whenShown<TForm_baseInfo>([](TForm_baseInfo *picker) {
        EXPECT_EQ(picker->PickMode, 1);
        EXPECT_EQ(picker->ListTable, "zt_place");
    });
    dialog.SpeedButton12->click();
    EXPECT_EQ(dialog.Modified, 1);
    EXPECT_EQ(dialog.ComboBox2->currentText(), "A1");
    dialog.BitBtn8->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您的修改被保存！");
    EXPECT_EQ(stored("Remark"), "旧备注");

    testkit::whenUp<TForm_baseInfo>([](TForm_baseInfo *picker) {
        // The value has to be in place before accept closes the picker, as the dialog then takes
        // it over as the place.
        picker->PickedValue = "货柜B";
        picker->accept();
    });
    dialog.SpeedButton12->click();
    dialog.BitBtn8->click();
    EXPECT_EQ(stored("Stock_Place"), "货柜B");
}

// A goods row gone or doubled by the time of saving: the message, nothing written, the dialog
// closes.
TEST_F(StockDetailTest, SaveRefusesAMissingOrDoubledRow)
{
    // The first case leaves two G1 rows behind, so the next dialog opens on a doubled number; the
    // delete in the second case removes both.
    const struct
    {
        const char *what;
        std::function<void()> change;
        QString message;
    } cases[] = {
        {"doubled", [] { rows::goods("G1").set("Remark", "旧备注").add(); },
         "存在编号相同的货品，重复了！"},
        {"gone", [] { Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'G1'"); },
         "无效的记录，当前货品可能被删除"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TForm_stock_detail dialog;
        dialog.GoodsNumber = "G1";
        dialog.show();
        typeRemark(dialog, "新");
        // Comes after loading and editing, so the refusal can only arise from a check made at the
        // time of saving.
        c.change();
        dialog.BitBtn8->click();
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_FALSE(dialog.isVisible());
        // Counts over the whole table, so a new remark on either of two doubled rows would be
        // noticed.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Goods WHERE Remark = '新'")
                      .toInt(),
                  0);
    }
}

// The place list loads once, by heat, keeping the place shown; Enter moves from the place to
// the status and on to the description.
TEST_F(StockDetailTest, PlaceListAndEnterMoves)
{
    Db::exec(MainConnStr, "DELETE FROM zt_place");
    // Inserted with the higher Hot first, so the expected order 前柜, 后仓 shows sorting by rising Hot
    // and not by insertion.
    Db::exec(MainConnStr, "INSERT INTO zt_place (Place, Hot) VALUES ('后仓', 2), ('前柜', 1)");
    TForm_stock_detail dialog;
    dialog.GoodsNumber = "G1";
    dialog.show();
    // A widget reports focus only in the active window, and the hasFocus checks below depend on
    // it.
    QApplication::setActiveWindow(&dialog);
    dialog.ComboBox2DropDown();
    EXPECT_EQ(dialog.ComboBox2->items(), QStringList({"前柜", "后仓"}));
    EXPECT_EQ(dialog.ComboBox2->currentText(), "A1");
    EXPECT_EQ(dialog.Modified, 0);
    // With Hot 0 this place would head a list read anew; the count staying at 2 shows that the
    // second drop-down does not load again.
    Db::exec(MainConnStr, "INSERT INTO zt_place (Place, Hot) VALUES ('新仓', 0)");
    dialog.ComboBox2DropDown();
    EXPECT_EQ(dialog.ComboBox2->count(), 2);

    dialog.ComboBox2->setFocus();
    QTest::keyClick(dialog.ComboBox2, Qt::Key_Return);
    EXPECT_TRUE(dialog.ComboBox1->hasFocus());
    QTest::keyClick(dialog.ComboBox1, Qt::Key_Return);
    EXPECT_TRUE(dialog.Memo1->hasFocus());
    // Return in a dialog can trigger its default button, so the test makes sure that the key only
    // moved the focus.
    EXPECT_TRUE(dialog.isVisible());
}

// The sales detail: lines of complete orders only, every spec, one row per line.
TEST(GoodsViewsTest, SalesDetailListsTheLinesOfCompleteOrders)
{
    TestProgramFolder folder;
    const struct
    {
        const char *id;
        const char *stage;
    } orders[] = {{"A", "交易完成"}, {"B", "确认订单"}, {"C", "收款发货"},
                  {"D", "交易取消"}, {"E", "交易完成"}};
    // All five orders hold the same goods line and differ only in number and stage, so the stage
    // alone decides which ones appear. The quotes in the shop and goods number check that the
    // query copes with them.
    for (const auto &o : orders)
        rows::order(o.id)
            .stage(o.stage)
            .shop("O'Neil店")
            .customer("amy")
            .tradeTime("2012-03-01 09:00:00")
            .line(rows::line("O'1", 1).spec("红").price(10))
            .add();
    rows::line("O'1", 2).spec("蓝").addTo("E");
    // Another goods in a complete order; it must stay out of the list for O'1.
    rows::line("OTHER", 1).addTo("E");

    TForm_ShowGoodsSellList window;
    window.GoodsNumber = "O'1";
    window.show();
    EXPECT_EQ(window.windowTitle(), "货品销售明细");
    // A gives one row and E two, since its lines of spec 红 and 蓝 are not added together.
    EXPECT_EQ(gridColumn(window.DBGrid2, "TradeNO"), QStringList({"A", "E", "E"}));
    EXPECT_EQ(gridColumn(window.DBGrid2, "Spec"), QStringList({"红", "红", "蓝"}));
    EXPECT_EQ(gridColumn(window.DBGrid2, "Count"), QStringList({"1", "1", "2"}));
    EXPECT_EQ(gridColumn(window.DBGrid2, "Shop"), QStringList(3, "O'Neil店"));
    EXPECT_EQ(window.DBGrid2->records()->columns().size(), 13);
}

// 导出Excel asks first; an empty list then writes nothing and asks for no file.
TEST(GoodsViewsTest, SalesDetailExportOfAnEmptyListWritesNothing)
{
    TestProgramFolder folder;
    TForm_ShowGoodsSellList window;
    window.GoodsNumber = "G1";
    window.show();
    EXPECT_TRUE(window.DBGrid2->isEmpty());
    folder.dialogs().answer(Answer::Ok);
    window.Excel1->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"导出需要一些时间，确定导出当前数据吗？"}));
    // The queued OK has been used up by the question, and the single dialog shown proves that no
    // file choice followed it.
    EXPECT_EQ(folder.dialogs().pendingAnswers(), 0);
    EXPECT_EQ(folder.dialogs().shown().size(), 1);
}

} // namespace goodsviewstest

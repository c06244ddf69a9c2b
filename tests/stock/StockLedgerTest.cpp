#include "catalogue/SelGoods.h"
#include "core/AppGlobals.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "stock/Stock_In_List.h"
#include "stock/Stock_Out_List.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stockledgertest {

using Kind = rows::StockBill::Kind;

template <typename Window> std::unique_ptr<Window> open()
{
    return testkit::shownActive(std::make_unique<Window>());
}

QStringList column(const RecordGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        values << grid->records()->text(row, field);
    return values;
}

QStringList billNumbers(const StockLedgerWindow &window)
{
    return column(window.DBGrid2, "BillID");
}

QStringList goodsNumbers(const StockLedgerWindow &window)
{
    return column(window.DBGrid2, "GoodsNO");
}

// An approved bill of one line dated `date`.
void addBill(Kind kind, const QString &id, const QString &date, const QString &goodsNo = "G1")
{
    rows::stockBill(id, kind).date(date).set(kind == Kind::In ? "curStatus" : "Status", "已审核")
        .line(goodsNo, 1)
        .add();
}

StockLedgerFilter noFilter()
{
    StockLedgerFilter filter;
    filter.dateOn = false;
    return filter;
}

QStringList ledgerBills(StockBillKind kind, const StockLedgerFilter &filter)
{
    const Db::RowSet rows = ReadStockLedger(kind, filter);
    QStringList numbers;
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers << rows.value(row, "BillID").toString();
    return numbers;
}

// The date range runs from the first to the last day whole, whatever the time of a bill; a
// start one day after the end finds nothing; unticked, every date counts.
TEST(StockLedgerTest, DateRangeIncludesTheLastDayAndUntickedListsEveryDate)
{
    TestProgramFolder folder;
    for (const Kind kind : {Kind::In, Kind::Out}) {
        const QString prefix = kind == Kind::In ? "R" : "C";
        addBill(kind, prefix + "1", "2012-02-28");
        addBill(kind, prefix + "2", "2012-03-01");
        addBill(kind, prefix + "3", "2012-03-19 23:59:59");
        addBill(kind, prefix + "4", "2012-03-20");
    }
    const struct
    {
        bool on;
        QDate from;
        QDate to;
        QStringList bills;
    } cases[] = {
        {true, {2012, 3, 1}, {2012, 3, 19}, {"2", "3"}},
        {true, {2012, 3, 19}, {2012, 3, 19}, {"3"}},
        {true, {2012, 3, 20}, {2012, 3, 19}, {}},
        {false, {2012, 3, 20}, {2012, 3, 1}, {"1", "2", "3", "4"}},
    };
    for (const StockBillKind kind : {StockBillKind::In, StockBillKind::Out}) {
        const QString prefix = kind == StockBillKind::In ? "R" : "C";
        for (const auto &c : cases) {
            SCOPED_TRACE((prefix + c.from.toString() + " " + c.to.toString()).toStdString());
            StockLedgerFilter filter;
            filter.dateOn = c.on;
            filter.from = c.from;
            filter.to = c.to;
            EXPECT_FALSE(CheckStockLedgerFilter(kind, filter));
            QStringList expected;
            for (const QString &bill : c.bills)
                expected << prefix + bill;
            EXPECT_EQ(ledgerBills(kind, filter), expected);
        }
    }
}

// The checks in their order, each with its message and the control that gets the focus; an
// unticked filter is never checked, and the class is never checked.
TEST(StockLedgerTest, ChecksComeInOrderWithTheirFocus)
{
    TestProgramFolder folder;
    const auto filter = [](const std::function<void(StockLedgerFilter &)> &set) {
        StockLedgerFilter f;
        f.from = QDate(2012, 3, 1);
        f.to = QDate(2012, 3, 19);
        set(f);
        return f;
    };
    const struct
    {
        StockBillKind kind;
        StockLedgerFilter filter;
        QString message; // empty: passes
        QString control;
    } cases[] = {
        {StockBillKind::In, filter([](auto &f) { f.from = QDate(2012, 3, 21); }),
         "日期不正确，请重新选择！", "DateTimePicker1"},
        {StockBillKind::In,
         filter([](auto &f) {
             f.from = QDate(2012, 3, 21);
             f.dateOn = false;
             f.reasonOn = true;
         }),
         "请选择入库原因！", "suiComboBox1"},
        {StockBillKind::Out, filter([](auto &f) { f.reasonOn = true; }), "请选择出库原因！",
         "suiComboBox1"},
        {StockBillKind::In,
         filter([](auto &f) {
             f.goodsOn = true;
             f.supplierOn = true;
         }),
         "请选择商品编号！", "suiEdit1"},
        {StockBillKind::In, filter([](auto &f) { f.supplierOn = true; }), "请选择供应商！",
         "suiComboBox4"},
        // The stock-out ledger has no supplier filter.
        {StockBillKind::Out, filter([](auto &f) { f.supplierOn = true; }), "", ""},
        {StockBillKind::In,
         filter([](auto &f) {
             f.classOn = true;
             f.reason = "x";
             f.goodsNo = "G1";
         }),
         "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto problem = CheckStockLedgerFilter(c.kind, c.filter);
        EXPECT_EQ(problem ? problem->message : QString(), c.message);
        EXPECT_EQ(problem ? problem->control : QString(), c.control);
    }
}

// Only approved bills; reason, goods number, supplier (quotes and all) and class match
// exactly; a ticked class with an empty text lists goods without a class.
TEST(StockLedgerTest, FiltersMatchExactlyOnApprovedBillsOnly)
{
    TestProgramFolder folder;
    rows::goods("A").className("服装>>上衣").add();
    rows::goods("B").className("服装").add();
    rows::goods("C").className("").add();
    rows::goods("D").set("Class", QVariant()).add();
    rows::goods("E").className("Tops").add();
    const auto in = [](const QString &id, const QString &status) {
        return rows::stockBill(id).date("2012-03-05").set("curStatus", status);
    };
    in("R1", "已审核").reason("采购入库").provider("O'Neil").line("A", 1).line("B", 2).add();
    in("R2", "已审核").reason("退货入库").provider("O'Neill").line("C", 1).add();
    in("R3", "待审核").reason("采购入库").provider("O'Neil").line("A", 1).add();
    in("R4", "被取消").reason("采购入库").provider("O'Neil").line("A", 1).add();
    in("R5", "已审核").reason("采购入库").provider("o'neil").line("D", 1).add();
    in("R6", "已审核").reason("获赠").provider("x").line("e", 1).add();
    rows::stockBill("C1", Kind::Out).date("2012-03-05").set("Status", "已审核").reason("出售")
        .line("A", 1)
        .add();
    rows::stockBill("C2", Kind::Out).date("2012-03-05").set("Status", "待审核").reason("出售")
        .line("A", 1)
        .add();

    const auto with = [](const std::function<void(StockLedgerFilter &)> &set) {
        StockLedgerFilter f = noFilter();
        set(f);
        return f;
    };
    const struct
    {
        const char *what;
        StockBillKind kind;
        StockLedgerFilter filter;
        QStringList lines; // bill:goods
    } cases[] = {
        {"all", StockBillKind::In, noFilter(), {"R1:A", "R1:B", "R2:C", "R5:D", "R6:e"}},
        {"out, approved only", StockBillKind::Out, noFilter(), {"C1:A"}},
        {"reason", StockBillKind::In, with([](auto &f) {
             f.reasonOn = true;
             f.reason = "退货入库";
         }),
         {"R2:C"}},
        {"supplier with a quote", StockBillKind::In, with([](auto &f) {
             f.supplierOn = true;
             f.supplier = "O'Neil";
         }),
         {"R1:A", "R1:B", "R5:D"}},
        {"goods number, letter case ignored", StockBillKind::In, with([](auto &f) {
             f.goodsOn = true;
             f.goodsNo = "b";
         }),
         {"R1:B"}},
        {"whole class path", StockBillKind::In, with([](auto &f) {
             f.classOn = true;
             f.classPath = "服装";
         }),
         {"R1:B"}},
        {"no class", StockBillKind::In, with([](auto &f) { f.classOn = true; }),
         {"R2:C", "R5:D"}},
        {"class path in its letter case, goods number in any", StockBillKind::In,
         with([](auto &f) {
             f.classOn = true;
             f.classPath = "Tops";
         }),
         {"R6:e"}},
        {"class path in another letter case", StockBillKind::In, with([](auto &f) {
             f.classOn = true;
             f.classPath = "tops";
         }),
         {}},
        {"supplier not ticked", StockBillKind::In, with([](auto &f) { f.supplier = "nobody"; }),
         {"R1:A", "R1:B", "R2:C", "R5:D", "R6:e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Db::RowSet rows = ReadStockLedger(c.kind, c.filter);
        QStringList lines;
        for (int row = 0; row < rows.rowCount(); ++row)
            lines << rows.value(row, "BillID").toString() + ":" +
                         rows.value(row, "GoodsNO").toString();
        EXPECT_EQ(lines, c.lines);
    }
}

// The reason lists: the table's causes, the stock-out ledger adding its three fixed ones, also
// to an empty table; loaded on the first drop-down only.
TEST(StockLedgerTest, ReasonListsLoadOnceWithTheFixedStockOutReasons)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_StockOut_Reason");
    EXPECT_EQ(StockLedgerReasons(StockBillKind::Out),
              QStringList({"出售", "现款销售", "换货增货"}));
    for (const char *cause : {"赠送", "报废"})
        Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES (?)", {cause});
    Db::exec(MainConnStr, "DELETE FROM zt_StockIN_Reason");
    Db::exec(MainConnStr, "INSERT INTO zt_StockIN_Reason (Cause) VALUES ('获赠')");

    auto out = open<TForm_Stock_Out_List>();
    out->suiComboBox1->showPopup();
    out->suiComboBox1->hidePopup();
    EXPECT_EQ(out->suiComboBox1->items(), QStringList({"赠送", "报废", "出售", "现款销售", "换货增货"}));
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES ('其它')");
    out->suiComboBox1DropDown();
    EXPECT_EQ(out->suiComboBox1->items().size(), 5);

    auto in = open<TForm_Stock_In_List>();
    in->suiComboBox1DropDown();
    EXPECT_EQ(in->suiComboBox1->items(), QStringList({"获赠"}));
    EXPECT_EQ(in->suiComboBox1->currentText(), QString());
}

// Opening: the dates from the first of the month to today, the date filter ticked, the
// supplier list filled in entry order (stock-in only) with no supplier chosen, the grid empty.
// The supplier drop-down loads only while the list is empty.
TEST(StockLedgerTest, OpeningSetsTheDatesAndTheSupplierList)
{
    TestProgramFolder folder;
    auto out = open<TForm_Stock_Out_List>();
    EXPECT_EQ(out->windowTitle(), "出库明细账");
    EXPECT_EQ(out->suiCheckBox6, nullptr);
    EXPECT_EQ(out->suiCheckBox2->text(), "出库原因");
    EXPECT_EQ(out->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(out->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_TRUE(out->suiCheckBox1->isChecked());
    EXPECT_TRUE(out->DBGrid2->isEmpty());

    auto empty = open<TForm_Stock_In_List>();
    for (const char *name : {"乙厂", "甲厂"})
        Db::exec(MainConnStr, "INSERT INTO zt_Provider (Name) VALUES (?)", {name});
    empty->suiComboBox4DropDown();
    EXPECT_EQ(empty->suiComboBox4->items(), QStringList({"乙厂", "甲厂"}));

    auto in = open<TForm_Stock_In_List>();
    EXPECT_EQ(in->windowTitle(), "入库明细账");
    EXPECT_EQ(in->suiComboBox4->items(), QStringList({"乙厂", "甲厂"}));
    EXPECT_EQ(in->suiComboBox4->currentText(), QString());
    Db::exec(MainConnStr, "INSERT INTO zt_Provider (Name) VALUES ('丙厂')");
    in->suiComboBox4DropDown();
    EXPECT_EQ(in->suiComboBox4->items().size(), 2);
}

// 确定: a refused filter shows its message, moves the focus and leaves the grid; a query that
// finds nothing says so; the status panels count the rows and follow the current one.
TEST(StockLedgerTest, QueryShowsRowsMessagesAndStatus)
{
    TestProgramFolder folder;
    addBill(Kind::In, "R1", "2012-03-02");
    rows::stockBill("R2").date("2012-03-03").set("curStatus", "已审核").line("G1", 1).line("G2", 2)
        .add();
    auto window = open<TForm_Stock_In_List>();
    window->suiButton2->click();
    EXPECT_EQ(goodsNumbers(*window), QStringList({"G1", "G1", "G2"}));
    EXPECT_EQ(window->panelText(0), "总记录：3条");
    EXPECT_EQ(window->panelText(1), "当前第：1条");
    window->DBGrid2->moveTo(2);
    EXPECT_EQ(window->panelText(1), "当前第：3条");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    window->suiCheckBox3->setChecked(true);
    window->suiEdit1->setText("  ");
    window->suiButton2->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"请选择商品编号！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->suiEdit1);
    EXPECT_EQ(goodsNumbers(*window), QStringList({"G1", "G1", "G2"}));

    folder.dialogs().clear();
    window->suiEdit1->setText(" G9 ");
    window->QueryStockInLedger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"入库数据不存在！"}));
    EXPECT_TRUE(window->DBGrid2->isEmpty());
    EXPECT_EQ(window->panelText(0), "总记录：0条");

    folder.dialogs().clear();
    window->DateTimePicker1->setDate(QDate(2012, 3, 21));
    window->suiButton2->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"日期不正确，请重新选择！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);

    auto out = open<TForm_Stock_Out_List>();
    out->suiButton2->click();
    EXPECT_EQ(folder.dialogs().lastText(), "出库数据不存在！");
}

// Ticks rule, not boxes: with every tick off, the typed or picked texts do not filter, and the
// date tick off lists every date.
TEST(StockLedgerTest, UntickedFiltersDoNotFilter)
{
    TestProgramFolder folder;
    rows::goods("G1").add();
    addBill(Kind::In, "R1", "2011-05-02", "G1");
    addBill(Kind::In, "R2", "2012-03-03", "G2");
    auto window = open<TForm_Stock_In_List>();
    testkit::whenUp<TForm_selgoods>([](TForm_selgoods *picker) {
        picker->SelGoodsNO = "G1";
        picker->accept();
    });
    window->SpeedButton9->click();
    EXPECT_EQ(window->suiEdit1->text(), "G1");
    EXPECT_FALSE(window->suiCheckBox3->isChecked());
    window->suiComboBox1->setEditText("采购入库");
    window->suiComboBox4->setEditText("甲厂");
    window->suiEdit2->setText("服装");
    window->suiButton2->click();
    EXPECT_EQ(billNumbers(*window), QStringList({"R2"}));
    window->suiCheckBox1->setChecked(false);
    window->suiButton2->click();
    EXPECT_EQ(billNumbers(*window), QStringList({"R1", "R2"}));
    window->suiCheckBox3->setChecked(true);
    window->suiButton2->click();
    EXPECT_EQ(billNumbers(*window), QStringList({"R1"}));
}

// The class picker closed without a choice empties the class box; a goods picker closed
// without a pick leaves the goods box.
TEST(StockLedgerTest, PickersClosedWithoutAChoice)
{
    TestProgramFolder folder;
    auto window = open<TForm_Stock_Out_List>();
    window->suiEdit2->setText("服装");
    window->suiEdit1->setText("G1");
    testkit::whenShown<TForm_selGoodsClass>([](TForm_selGoodsClass *) {});
    window->suiButton1->click();
    EXPECT_EQ(window->suiEdit2->text(), QString());
    testkit::whenShown<TForm_selgoods>([](TForm_selgoods *) {});
    window->SpeedButton9->click();
    EXPECT_EQ(window->suiEdit1->text(), "G1");
}

// Before the first query a title click or a wheel turn changes nothing; afterwards the same
// title sorts ascending, descending, ascending and the wheel moves one row.
TEST(StockLedgerTest, TitleClicksAndWheelWaitForTheFirstQuery)
{
    TestProgramFolder folder;
    addBill(Kind::Out, "C1", "2012-03-02", "B");
    addBill(Kind::Out, "C2", "2012-03-03", "C");
    addBill(Kind::Out, "C3", "2012-03-04", "A");
    auto window = open<TForm_Stock_Out_List>();
    QHeaderView *titles = window->DBGrid2->horizontalHeader();
    const int goodsColumn = 3;
    emit titles->sectionClicked(goodsColumn);
    testkit::turnWheel(window->DBGrid2, -120);
    EXPECT_TRUE(window->DBGrid2->isEmpty());
    EXPECT_EQ(window->DBGrid2->records()->sortText(), QString());
    EXPECT_EQ(window->panelText(1), QString());

    window->suiButton2->click();
    EXPECT_EQ(goodsNumbers(*window), QStringList({"B", "C", "A"}));
    const QStringList orders[] = {{"A", "B", "C"}, {"C", "B", "A"}, {"A", "B", "C"}};
    for (const QStringList &order : orders) {
        emit titles->sectionClicked(goodsColumn);
        EXPECT_EQ(goodsNumbers(*window), order);
    }
    testkit::turnWheel(window->DBGrid2, -120);
    EXPECT_EQ(window->DBGrid2->currentRow(), 1);
    EXPECT_EQ(window->panelText(1), "当前第：2条");
    testkit::turnWheel(window->DBGrid2, 120);
    EXPECT_EQ(window->DBGrid2->currentRow(), 0);
}

// 导出 asks first and writes the columns shown, goods numbers as text.
TEST(StockLedgerTest, ExportWritesTheColumnsShown)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    rows::stockBill("R1").date("2012-03-02").set("curStatus", "已审核").provider("甲厂")
        .line(rows::billLine("007", 2).price(1.5).name("袜子"))
        .add();
    auto window = open<TForm_Stock_In_List>();
    window->suiButton2->click();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(dir.filePath("ledger.xlsx"));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts().first(), "导出需要一些时间，确定导出当前数据吗？");
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("ledger.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.columns,
              QStringList({"单据编号", "填单时间", "入库原因", "供应商", "商品编号", "商品名称",
                           "规格", "单位", "进货单价", "数量", "总金额"}));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.rows.at(0).mid(3, 3), QStringList({"甲厂", "007", "袜子"}));
}

// A month of 3,300 lines shows its first rows at once and the rest while the window is idle,
// part by part in bill and line order, with a class filter tested line by line; once filled,
// the grid holds the rows and totals of a whole read and the counter their number. Bills of
// other days, of another class and not approved stay out.
TEST(StockLedgerTest, ALongLedgerFillsInPartsToTheRowsOfAWholeRead)
{
    TestProgramFolder folder;
    rows::goods("G1").className("服装>>上衣").add();
    rows::goods("G2").className("服装>>上衣").add();
    rows::goods("G3").className("服装>>裤子").add();
    // Bill i is dated in March except every tenth (February); every seventh is not approved.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1400) "
             "INSERT INTO zt_StockOut (ID, BillID, \"Date\", Reason, Status) "
             "SELECT 'K' || i, 'CK' || i, "
             "CASE WHEN i % 10 = 0 THEN '2012-02-20' ELSE '2012-03-' || printf('%02d', 1 + i % 19) "
             "END, '出售', CASE WHEN i % 7 = 0 THEN '待审核' ELSE '已审核' END FROM n");
    Db::exec(MainConnStr,
             "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", Price, Total) "
             "SELECT h.ID, 'G' || k.j, k.j, 2.5, k.j * 2.5 + h.RecID FROM zt_StockOut h, "
             "(SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3) k ORDER BY h.RecID DESC, k.j");
    auto window = open<TForm_Stock_Out_List>();
    window->suiCheckBox4->setChecked(true);
    window->suiEdit2->setText("服装>>上衣");
    window->suiButton2->click();
    RecordGrid *grid = window->DBGrid2;
    EXPECT_TRUE(grid->isFilling());
    EXPECT_LT(grid->records()->rowCount(), 100);
    EXPECT_EQ(window->panelText(0), "总记录：…条");

    const Db::RowSet whole = ReadStockLedger(StockBillKind::Out, window->filter());
    ASSERT_GT(whole.rowCount(), 2000);
    const QString counted = QStringLiteral("总记录：%1条").arg(whole.rowCount());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->panelText(0) == counted; }, 10000))
        << window->panelText(0).toStdString();
    EXPECT_FALSE(grid->isFilling());
    double wholeTotal = 0;
    double gridTotal = 0;
    for (int row = 0; row < whole.rowCount(); ++row) {
        wholeTotal += whole.value(row, "Total").toDouble();
        gridTotal += grid->records()->value(row, "Total").toDouble();
    }
    EXPECT_EQ(gridTotal, wholeTotal);
    QStringList wholeLines;
    for (int row = 0; row < whole.rowCount(); ++row)
        wholeLines << whole.value(row, "BillID").toString() + ':' +
                          whole.value(row, "GoodsNO").toString();
    QStringList gridLines;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        gridLines << grid->records()->text(row, "BillID") + ':' +
                         grid->records()->text(row, "GoodsNO");
    EXPECT_EQ(gridLines, wholeLines);
    // The statement of old, every row read at once, finds the same lines.
    QStringList before;
    for (const QSqlRecord &row : Db::select(
             MainConnStr,
             "SELECT h.BillID, l.GoodsNO FROM zt_StockOut h JOIN zt_StockOut_Detail l "
             "ON l.ID = h.ID WHERE h.Status = '已审核' AND h.\"Date\" >= ? AND h.\"Date\" < ? "
             "AND l.GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE coalesce(Class, '') = ?) "
             "ORDER BY h.RecID, l.RecID",
             {"2012-03-01", "2012-03-20", "服装>>上衣"}))
        before << row.value(0).toString() + ':' + row.value(1).toString();
    EXPECT_EQ(wholeLines, before);
    EXPECT_EQ(wholeLines.size(), 2 * (1400 - 140 - 200 + 20));
}

} // namespace stockledgertest

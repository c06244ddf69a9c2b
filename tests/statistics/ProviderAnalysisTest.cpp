#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "statistics/ProviderAnalysis.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/staProvider.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace provideranalysistest {

using billlist::column;

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

void provider(const QString &name)
{
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", name}});
}

void goodsOf(const QString &goodsNo, const QString &supplier, double stock, double cost)
{
    rows::goods(goodsNo).set("Provider", supplier).stock(stock).cost(cost).add();
}

void sale(const QString &id, const QString &stage, const QString &finished,
          const QString &goodsNo, double total, double profit)
{
    rows::order(id)
        .stage(stage)
        .set("overTime", finished)
        .line(rows::line(goodsNo, 1).total(total).set("Profit", profit))
        .add();
}

// sta_Provider as "Name|Stock|Total|Sale|Profit" per row, as shown.
QStringList providerRows()
{
    return scratchtest::tableTexts(ProviderLedger());
}

// The shared shop of these tests: three suppliers (one named twice, one with a quote, one
// without goods), goods of a supplier that is none, and orders in and out of the period.
void supplierShop()
{
    provider("甲厂");
    provider("乙厂");
    provider("O'Brien");
    provider("甲厂");
    goodsOf("G1", "甲厂", 10, 2);
    goodsOf("G1", "甲厂", 1, 0); // the number twice under one supplier
    goodsOf("G2", "甲厂", -3, 5);
    goodsOf("G3", "丙厂", 100, 1);
    goodsOf("G4", "O'Brien", 1, 1.5);
    sale("F1", "交易完成", "2012-03-01", "G1", 50, 10);
    sale("F2", "交易完成", "2012-03-19", "G2", 20, 4);
    sale("F3", "收款发货", "2012-03-10", "G1", 999, 999);
    sale("F4", "交易取消", "2012-03-10", "G1", 999, 999);
    sale("F5", "交易完成", "2012-03-20", "G1", 999, 999);
    sale("F6", "交易完成", "2012-02-29", "G1", 999, 999);
    sale("F7", "交易完成", "2012-03-05", "G3", 999, 999);
    sale("F8", "交易完成", "2012-03-05", "G4", 7, -1);
}

// Stock and value of the goods naming the supplier (negative stock lowering both), and the
// sales of the orders completed from the first day through the last; a line counts once
// however often its supplier lists the number; other stages and other suppliers' goods never
// count; a supplier without goods gives zeros; a supplier named twice gives two equal rows.
TEST(ProviderAnalysisTest, SumsStockAndSalesPerSupplier)
{
    TestProgramFolder folder;
    supplierShop();
    RunProviderAnalysis(March);
    EXPECT_EQ(providerRows(), QStringList({"O'Brien|1|1.5|7|-1", "乙厂|0|0|0|0",
                                           "甲厂|8|5|70|14", "甲厂|8|5|70|14"}));

    const struct
    {
        LedgerPeriod period;
        QStringList rows;
    } cases[] = {
        {{QDate(2012, 3, 19), QDate(2012, 3, 19)},
         {"O'Brien|1|1.5|0|0", "乙厂|0|0|0|0", "甲厂|8|5|20|4", "甲厂|8|5|20|4"}},
        {{QDate(2012, 1, 1), QDate(2012, 1, 31)},
         {"O'Brien|1|1.5|0|0", "乙厂|0|0|0|0", "甲厂|8|5|0|0", "甲厂|8|5|0|0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.startText().toStdString());
        RunProviderAnalysis(c.period);
        EXPECT_EQ(providerRows(), c.rows);
    }

    // Sales follow the supplier the goods name now.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Provider = '乙厂' WHERE GoodsNO = 'G2'");
    RunProviderAnalysis(March);
    EXPECT_EQ(providerRows().at(1), "乙厂|-3|-15|20|4");
    EXPECT_EQ(providerRows().at(2), "甲厂|11|20|50|10");
}

// The window: a title click sorts; 导出 writes the rows as sorted, without a question, on the
// sheet "供应商分析" with the figures as plain number texts, the titles centred on grey and thin
// lines over exactly the rows written; an empty grid says so and writes no file.
TEST(ProviderAnalysisTest, ExportWritesTheRowsAsSortedAndFramesThem)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    supplierShop();
    auto window = testkit::shownActive(std::make_unique<TForm_staProvider>());
    EXPECT_EQ(window->windowTitle(), "供应商分析");
    const QString path = dir.filePath("provider.xlsx");
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"数据为空，导出失败！"}));
    EXPECT_FALSE(QFile::exists(path));

    window->SpeedButton1->click();
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(column(window->DBGrid1, "Name"), QStringList({"O'Brien", "乙厂", "甲厂", "甲厂"}));
    emit window->DBGrid1->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(column(window->DBGrid1, "Profit"), QStringList({"-1", "0", "14", "14"}));

    folder.dialogs().answerText(path);
    window->SpeedButton5->click();
    // The file is asked for at once: no question before it.
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"数据为空，导出失败！", "导出到Excel"}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "供应商分析", &table));
    EXPECT_EQ(table.columns,
              QStringList({"供应商名称", "库存商品数量", "库存商品金额", "销售额", "毛利"}));
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.rows.at(0), QStringList({"O'Brien", "1", "1.5", "7", "-1"}));
    EXPECT_EQ(table.rows.at(1), QStringList({"乙厂", "0", "0", "0", "0"}));
    EXPECT_EQ(table.rows.at(3), QStringList({"甲厂", "8", "5", "70", "14"}));

    const sheetlook::CellLook title = sheetlook::lookOf(path, "C1");
    EXPECT_EQ(title.fill, "FF808080");
    EXPECT_EQ(title.align, "center");
    EXPECT_TRUE(title.bordered);
    EXPECT_EQ(title.fontSize, 10);
    const sheetlook::CellLook last = sheetlook::lookOf(path, "E5");
    EXPECT_TRUE(last.bordered);
    EXPECT_EQ(last.fontSize, 10);
    EXPECT_TRUE(last.fill.isEmpty());
    EXPECT_FALSE(sheetlook::lookOf(path, "E6").found);
    EXPECT_FALSE(sheetlook::lookOf(path, "F1").found);
}

// 供应商分析 closes the other windows and opens without a tab; its date check compares the last
// day itself, so a start one day after it is refused and the table keeps its rows.
TEST(ProviderAnalysisTest, MenuOpensItAndTheLastDayItselfIsChecked)
{
    TestProgramFolder folder;
    provider("甲厂");
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.show();
    main.runMenuCommand("N214");
    main.runMenuCommand("N187");
    EXPECT_EQ(main.statusPanelText(2), " 供应商分析");
    auto *window = qobject_cast<TForm_staProvider *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    for (QWidget *child : main.childWindows())
        EXPECT_NE(child->windowTitle(), "销售汇总账");
    window->SpeedButton1->click();
    EXPECT_EQ(providerRows(), QStringList({"甲厂|0|0|0|0"}));
    window->DateTimePicker1->setDate(window->DateTimePicker2->date().addDays(1));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(providerRows().size(), 1);
}

} // namespace provideranalysistest

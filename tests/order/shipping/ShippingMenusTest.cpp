/*
 * Exercises the shipping window's menu commands on single orders and goods lines, and its two
 * spreadsheet exports. Each case seeds orders, opens the window bound to one of them, triggers an
 * action and then reads the database, the recorded dialogs or the written file. Modal windows are
 * answered by hooks registered before the trigger, and the refund dialog is replaced by a scripted
 * opener. Several orders start with an implausible stored value such as 999, so a command that
 * fails to write cannot pass unnoticed.
 */
#include "ShippingWindowFixture.h"

#include "catalogue/ShowPic.h"
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "order/registration/Profit.h"
#include "order/registration/TradeCode.h"
#include "order/review/OrderGoodsList.h"
#include "order/shipping/ShippingTools.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/UrlCatcher.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using namespace shipping_test;

// Replaces the refund dialog: each opening is recorded, and the refunds list decides whether it is
// confirmed.
class ShippingMenusTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        // Takes the next amount from the front of the list. Once the list is empty the request
        // goes back unconfirmed, just as if the user had cancelled.
        Openers::tradeReturnMoney().install([this](QWidget *, Openers::TradeReturnMoney &dialog) {
            refundDialogs << dialog;
            if (!refunds.isEmpty()) {
                dialog.Confirmed = 1;
                dialog.RefundAmount = refunds.takeFirst();
            }
        });
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's pointer, so it must be gone before the fixture
        // is.
        Openers::tradeReturnMoney().uninstall();
        ShippingWindowTest::TearDown();
    }
    QList<double> refunds; // the amounts confirmed, one per dialog; none: cancelled
    QList<Openers::TradeReturnMoney> refundDialogs;
};

TEST_F(ShippingMenusTest, WeightIsPackagePlusGoodsStoredAndShown)
{
    struct Case
    {
        const char *package;
        double count;
        const char *shown;
    };
    // The total is goods weight times count plus the package: 2 x 150 + 20 = 320. A package that
    // is not in the list adds nothing, which leaves 150, and an order with neither gives 0.
    const Case cases[] = {
        {"", 0, "总重量为：0克"},
        {"小盒", 2, "总重量为：320克"},
        {"没有的盒", 1, "总重量为：150克"},
    };
    Db::insertRow(
        MainConnStr, QStringLiteral("zt_packageList"),
        {{QStringLiteral("package"), QStringLiteral("小盒")}, {QStringLiteral("weight"), 20}});
    rows::goods("G1").weight(150).add();
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        rows::Order order = rows::order(QStringLiteral("W%1").arg(i));
        // The stale 999 must be replaced by the computed weight, even when that is 0.
        order.stage("收款发货").weight(999).packaging(QString::fromUtf8(c.package));
        if (c.count > 0)
            order.line(rows::line("G1", c.count));
        order.add();
    }
    auto window = openBound();
    for (int i = 0; i < 3; ++i) {
        const QString key = QStringLiteral("W%1").arg(i);
        window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey(key));
        window->N46->trigger();
        const QString shown = QString::fromUtf8(cases[i].shown);
        EXPECT_EQ(folder.dialogs().lastText(), shown) << cases[i].package;
        // Takes the number back out of the message: mid(5) skips the five characters up to the
        // colon and chopped(1) drops the unit, so 总重量为：320克 gives 320.
        EXPECT_EQ(rows::orderValue(key, "weight").toDouble(), shown.mid(5).chopped(1).toDouble());
    }
}

TEST_F(ShippingMenusTest, RefundsAddUpLogAndRecomputeTheProfit)
{
    rows::order("T1")
        .number("NO1")
        .customer("buyer")
        .customerName("张三")
        .shop("小店")
        .stage("收款发货")
        .paid()
        .shipped()
        .received(100)
        .profit(999)
        .add();
    auto window = openBound("T1");
    refunds = {5, 7.5, 2.25};
    for (int i = 0; i < 3; ++i)
        window->N48->trigger();
    // 5 + 7.5 + 2.25 = 14.75. Each refund is added to the stored sum and does not replace it.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "drawbackValue").toDouble(), 14.75);
    EXPECT_EQ(rows::tradeLog("T1"), (QStringList{"退款：5", "退款：7.5", "退款：2.25"}));
    // The order has no goods lines, so the profit is the 100 received less 14.75 refunded.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Profit").toDouble(), 85.25);
    ASSERT_EQ(refundDialogs.size(), 3);
    EXPECT_EQ(refundDialogs.first().TradeID, "T1");
    EXPECT_EQ(refundDialogs.first().TradeNO, "NO1");
    EXPECT_EQ(refundDialogs.first().CustomerID, "buyer");
    EXPECT_EQ(refundDialogs.first().CustomerName, "张三");
    EXPECT_EQ(refundDialogs.first().ShopName, "小店");

    // A cancelled dialog books nothing but the profit follows the stored refunds.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set Profit=999 where ID='T1'"));
    // The list of amounts was used up by the three refunds above, so this dialog counts as
    // cancelled.
    window->N48->trigger();
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "drawbackValue").toDouble(), 14.75);
    EXPECT_EQ(rows::tradeLog("T1").size(), 3);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Profit").toDouble(), 85.25);
}

TEST_F(ShippingMenusTest, ActualProfitOfAnUnshippedOrderIsRefusedAndWritesNothing)
{
    // Paid but not shipped, which is not enough for the actual profit. The stored 7 has to survive
    // the refusal.
    rows::order("T1").stage("收款发货").paid().received(100).profit(7).add();
    auto window = openBound("T1");
    window->N58->trigger();
    EXPECT_EQ(folder.dialogs().lastText(),
              QStringLiteral("尚未收款发货，无法计算毛利。请使用预估毛利功能！"));
    EXPECT_EQ(rows::orderValue("T1", "Profit").toDouble(), 7.0);
    EXPECT_TRUE(rows::orderValue("T1", "profitCalc").toString().isEmpty());
}

TEST_F(ShippingMenusTest, BuyersOrdersProfitAndOrderTextOpenForTheSelectedOrder)
{
    // The customer record carries the count of three, matching the three finished orders seeded
    // below.
    rows::customer("buyer").times(3).add();
    for (int i = 1; i <= 5; ++i)
        rows::order(QStringLiteral("O%1").arg(i))
            .customer("buyer")
            .stage(i <= 3 ? "交易完成" : "收款发货")
            .add();
    rows::order("X").customer("other").stage("收款发货").add();
    auto window = openBound("O4");
    // Called by hand to stand for the opening of the menu, where the entry's text is brought up to
    // date.
    window->PopupMenu1Popup();
    EXPECT_EQ(window->N01->text(), QStringLiteral("3笔历史业务"));

    int listed = -1;
    whenShown<TForm_ShowTradeList>([&](TForm_ShowTradeList *list) {
        EXPECT_EQ(list->TradeListCustomerID, "buyer");
        listed = list->DBGrid1->model()->rowCount();
    });
    window->N01->trigger();
    // All five orders of the buyer are listed, finished or not, while X belongs to someone else.
    EXPECT_EQ(listed, 5);

    QString profitOf;
    whenShown<TForm_Profit>([&](TForm_Profit *dialog) { profitOf = dialog->TradeID; });
    window->N31->trigger();
    EXPECT_EQ(profitOf, "O4");
    QString codeOf;
    whenShown<TForm_tradeCode>([&](TForm_tradeCode *dialog) { codeOf = dialog->TradeID; });
    window->N34->trigger();
    EXPECT_EQ(codeOf, "O4");
}

TEST_F(ShippingMenusTest, LineMovesSwapNeighboursOfTheOrderOnly)
{
    rows::order("A")
        .stage("收款发货")
        .line(rows::line("G1", 1).recNo(1))
        .line(rows::line("G2", 1).recNo(2))
        .line(rows::line("G3", 1).recNo(3))
        .add();
    // B uses the same positions 1 and 2, so an update that went by position without the order
    // would disturb it.
    rows::order("B")
        .stage("收款发货")
        .line(rows::line("H1", 1).recNo(1))
        .line(rows::line("H2", 1).recNo(2))
        .add();
    auto window = openBound("A");
    OrderGoodsList *lines = window->ListView1;
    ASSERT_EQ(lines->lines()->rowCount(), 3);

    lines->selectRow(1);
    window->N51->trigger();
    // G2 moves up by trading numbers with G1. The rows keep their stored sequence and just the
    // position numbers change.
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:2 G2:1 G3:3");
    EXPECT_EQ(rows::orderValue("A", "bEditSort").toInt(), 1);
    // A move clears the selection, so each further move below has to select its line first.
    EXPECT_EQ(lines->selectedLine(), -1);
    EXPECT_EQ(lines->selectedGoodsNo(), QString());

    // The first line up and the last line down write nothing.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bEditSort=0 where ID='A'"));
    lines->selectRow(0);
    window->N51->trigger();
    lines->selectRow(2);
    window->N52->trigger();
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:2 G2:1 G3:3");
    EXPECT_EQ(rows::orderValue("A", "bEditSort").toInt(), 0);

    lines->selectRow(1); // G1, now second
    window->N52->trigger();
    // G1 had position 2 and trades with G3, which had 3; G2 keeps its 1.
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:3 G2:1 G3:2");
    EXPECT_EQ(rows::lineNumbers("B", rows::LineSort::AsWritten), "H1:1 H2:2");
    EXPECT_EQ(rows::orderValue("B", "bEditSort").toInt(), 0);
}

TEST_F(ShippingMenusTest, ALineWithoutPositionIsNotMoved)
{
    rows::order("A")
        .stage("收款发货")
        .line(rows::line("G1", 1).recNo(1))
        .line(rows::line("G2", 1).without("RecNO"))
        .add();
    auto window = openBound("A");
    OrderGoodsList *lines = window->ListView1;
    // Whether the line without a number sorts first or last is left open, so the row is looked up
    // by its empty first cell. The assertion after it guards against neither row being blank.
    const int unnumbered = lines->lines()->cell(0, 0).isEmpty() ? 0 : 1;
    ASSERT_TRUE(lines->lines()->cell(unnumbered, 0).isEmpty());
    lines->selectRow(unnumbered);
    window->N51->trigger();
    // Selected again, so that the move down is tried on the same line whatever the first attempt
    // did to the selection.
    lines->selectRow(unnumbered);
    window->N52->trigger();
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:1 G2:");
    EXPECT_EQ(rows::orderValue("A", "bEditSort").toInt(), 0);
}

TEST_F(ShippingMenusTest, GoodsInformationOpensForTheSelectedLine)
{
    // The leading zeros show that the goods number is passed on as text.
    rows::goods("00123").add();
    rows::order("A").stage("收款发货").line(rows::line("00123", 1).recNo(1)).add();
    auto window = openBound("A");
    QStringList shown;
    whenShown<TForm_ShowPic>([&](TForm_ShowPic *dialog) { shown << dialog->GoodsNumber; });
    window->ListView1->clearSelection();
    window->N45->trigger(); // no line selected
    QApplication::processEvents();
    window->ListView1->selectRow(0);
    whenShown<TForm_ShowPic>([&](TForm_ShowPic *dialog) { shown << dialog->GoodsNumber; });
    window->N45->trigger();
    // One entry for two triggers: without a selected line nothing was opened.
    EXPECT_EQ(shown, QStringList{"00123"});
}

TEST_F(ShippingMenusTest, ExportsWriteEveryColumnWithTheHiddenOnes)
{
    // Created before the first export, as it records the paths that the exports open.
    OpenedFiles opened;
    QTemporaryDir dir;
    // Reads a written file back by its sheet name. A failed read is reported with the reader's
    // message, and the table returned may then be empty.
    const auto readBack = [](const QString &path) {
        Sheet::Table table;
        QString error;
        EXPECT_TRUE(Sheet::readTable(path, QStringLiteral("导出资料"), &table, &error))
            << error.toStdString();
        return table;
    };

    {
        // The inner scope closes this window before the first order exists, so the empty export
        // cannot pick it up.
        auto empty = openBound();
        const QString path = dir.filePath("空.xlsx");
        folder.dialogs().answerText(path);
        EXPECT_FALSE(empty->SpeedButton19->isEnabled()); // no rows
        // A click on a disabled button does nothing in Qt, so the handler is called directly to
        // see the headings written without rows.
        empty->SpeedButton19Click();
        const Sheet::Table table = readBack(path);
        EXPECT_TRUE(table.rows.isEmpty());
        EXPECT_EQ(table.columns.size(), empty->ListView2->rows()->columnCount());
        // The last eight columns are the hidden ones; the checks further down count back from the
        // end in the same way.
        EXPECT_EQ(table.columns.mid(table.columns.size() - 8),
                  (QStringList{"ID", "标记", "已收款", "已发货", "已配货", "结算方式", "货运单",
                               "配货单"}));
    }

    rows::goods("00123").add();
    rows::order("A")
        .stage("收款发货")
        .paid()
        .chargeType("银行收款")
        .line(rows::line("00123", 2).spec("0012").unit("007").recNo(1))
        .add();
    auto window = openBound("A");
    ASSERT_TRUE(window->SpeedButton19->isEnabled());
    const QString orders = dir.filePath("订单.xlsx");
    folder.dialogs().answerText(orders);
    window->SpeedButton19->click();
    const Sheet::Table orderTable = readBack(orders);
    ASSERT_EQ(orderTable.rows.size(), 1);
    EXPECT_EQ(orderTable.rows.first().mid(orderTable.columns.size() - 8),
              (QStringList{"A", "", "1", "0", "0", "银行收款", "0", "0"}));
    for (const char *cell : {"A1", "B1"}) {
        const sheetlook::CellLook header = sheetlook::lookOf(orders, cell);
        EXPECT_EQ(header.fill, "FF808080") << cell;
        EXPECT_EQ(header.align, "center") << cell;
        EXPECT_EQ(header.font, "宋体") << cell;
        EXPECT_EQ(header.fontSize, 9) << cell;
        EXPECT_TRUE(header.bordered) << cell;
    }
    EXPECT_TRUE(sheetlook::lookOf(orders, "B2").bordered);
    // The flags are number cells a sheet can count; the key and the charge type stay text.
    const auto numberCell = [](const QString &path, qsizetype column) {
        QString letters;
        // Column letters are base 26 without a zero, hence the n - 1 in both places. Column 5
        // gives n = 6 and F; column 26 gives n = 27, first A, then n = 1 and another A, so AA.
        for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
        const QString sheet =
            QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
        const QRegularExpressionMatch cell =
            QRegularExpression(QStringLiteral("<c r=\"") + letters +
                               QStringLiteral(R"(2"[^>]*?( t="\w+")?><v>)"))
                .match(sheet);
        return cell.hasMatch() && cell.captured(1).isEmpty();
    };
    const qsizetype hidden = orderTable.columns.size() - 8;
    // The mark column, hidden + 1, is left out of the pairs; it is blank in this order.
    const QList<std::pair<qsizetype, bool>> orderCells = {
        {hidden, false},     {hidden + 2, true}, {hidden + 3, true}, {hidden + 4, true},
        {hidden + 5, false}, {hidden + 6, true}, {hidden + 7, true}};
    for (const auto &[column, number] : orderCells)
        EXPECT_EQ(numberCell(orders, column), number) << orderTable.columns.at(column).toStdString();

    const QString goods = dir.filePath("货品.xlsx");
    folder.dialogs().answerText(goods);
    window->Excel1->trigger();
    const Sheet::Table goodsTable = readBack(goods);
    ASSERT_EQ(goodsTable.rows.size(), 1);
    EXPECT_EQ(goodsTable.columns.mid(0, 5), (QStringList{"序", "编号", "名称", "规格", "单位"}));
    EXPECT_EQ(goodsTable.rows.first().at(1), "00123");
    // 49 is the spreadsheet's built-in text format. It keeps 00123, 0012 and 007 from losing their
    // zeros when a cell is edited.
    for (const char *cell : {"B2", "C2", "D2", "E2"})
        EXPECT_EQ(sheetlook::lookOf(goods, cell).numberFormat, 49) << cell;
    EXPECT_NE(sheetlook::lookOf(goods, "A2").numberFormat, 49);
    EXPECT_EQ(goodsTable.columns.at(5), "数量");
    EXPECT_TRUE(numberCell(goods, 5));
    EXPECT_FALSE(numberCell(goods, 1));
    // One path for each export: the empty list, the orders and the goods.
    EXPECT_EQ(opened.paths.size(), 3);
}

} // namespace

#include "MenuCommands.h"
#include "StatisticsRuns.h"
#include "TextFit.h"
#include "WindowLists.h"
#include "accounts/TradeReturnGoods.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/TradeRecord.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/SndGoods2.h"
#include "order/shipping/SndGoods3.h"
#include "platform/db/Database.h"
#include "stock/EntryGridModel.h"
#include "stock/StockIN.h"
#include "stock/StockInGrid.h"
#include "stock/Stock_IN_OUT.h"
#include "support/ShopWindows.h"
#include "ui/GridLayout.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString firstValue(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values).toString();
}

// A stock-in line as the seller types it: the shop's goods with a large count and amount.
void fillStockIn(QWidget *window)
{
    using namespace StockInGrid;
    auto *stockIn = qobject_cast<TForm_StockIN *>(window);
    if (!stockIn)
        return;
    const Db::Rows goods = Db::select(
        MainConnStr, QStringLiteral("SELECT GoodsNO, Name, Spec, Unit FROM zt_Goods LIMIT 3"));
    for (int row = 0; row < goods.size(); ++row) {
        const QSqlRecord &line = goods.at(row);
        EntryGridModel *lines = stockIn->lines();
        lines->setCell(row + 1, GoodsNOColumn, line.value(0).toString());
        lines->setCell(row + 1, NameColumn, line.value(1).toString());
        lines->setCell(row + 1, SpecColumn, line.value(2).toString());
        lines->setCell(row + 1, UnitColumn, line.value(3).toString());
        lines->setCell(row + 1, CountColumn, QStringLiteral("1200"));
        lines->setCell(row + 1, PriceColumn, QStringLiteral("1234.56"));
        stockIn->RecalcRow(row + 1);
    }
    testkit::settle();
}

// Goods lines of an order window (订单登记, 现款销售) with the largest figures a sale line is
// made to show whole.
void fillOrderLines(QWidget *window)
{
    using Grid = OrderGoodsGridModel;
    auto *grid = window->findChild<OrderGoodsGrid *>(QStringLiteral("StringGrid1"));
    if (!grid)
        return;
    Grid *lines = grid->lines();
    const QString goodsNo = firstValue(QStringLiteral("SELECT GoodsNO FROM zt_Goods LIMIT 1"));
    lines->setCell(1, Grid::GoodsNOColumn, goodsNo);
    lines->setCell(1, Grid::CountColumn, SaleLineSamples::count());
    lines->setCell(1, Grid::PriceColumn, SaleLineSamples::price());
    lines->setCell(1, Grid::DisColumn, SaleLineSamples::discount());
    lines->setCell(1, Grid::TotalColumn, SaleLineSamples::amount());
    if (lines->traits().stockColumn > 0)
        lines->setCell(1, lines->traits().stockColumn, SaleLineSamples::stock());
    testkit::settle();
}

template <typename W> void showAndCheck(std::unique_ptr<W> window, QStringList &cuts)
{
    window->show();
    testkit::settle();
    cuts << testkit::CutTexts(window.get());
}

// A statistics window run over the whole shop: its results (a list of them is not empty, and
// none of its columns lies beyond its right edge), and no message said twice by one run.
void runStatistics(QWidget *window, testkit::ShopWindows &shop, QStringList &cuts)
{
    const int before = int(shop.dialogs().texts().size());
    if (!testkit::RunStatisticsWindow(window, testkit::WholeShopPeriod()))
        return;
    testkit::settle();
    if (ShownListRows(window) == 0)
        cuts << window->windowTitle() + QStringLiteral(" shows no rows of the shop");
    cuts << testkit::ColumnsOffScreen(window);
    const QStringList said = shop.dialogs().texts().mid(before);
    for (const QString &text : said) {
        const QString twice = window->windowTitle() + QStringLiteral(" said twice: ") + text;
        if (said.count(text) > 1 && !cuts.contains(twice))
            cuts << twice;
    }
}

} // namespace

// Every window a seller opens from the menus, over a small shop at 1366×768: no figure, caption
// or label is cut, no list row is lower than its text, and no window is larger than the screen.
// The statistics windows are looked at with the results of a run over the whole shop.
TEST(WindowFitTest, EveryWindowOfTheMenusShowsItsTextsWholeAt1366x768)
{
    testkit::ShopWindows shop;
    QStringList cuts;
    QStringList opened;
    for (const testkit::ShopWindows::Command &command : shop.commands()) {
        if (testkit::CommandsWithoutWindow().contains(command.name))
            continue;
        shop.openEach(command.name, [&](QWidget *window) {
            opened << command.caption + QStringLiteral(" → ") + window->windowTitle();
            fillStockIn(window);
            fillOrderLines(window);
            if (testkit::IsStatisticsMenu(command.menu))
                runStatistics(window, shop, cuts);
            cuts << testkit::CutTexts(window);
        });
        // A child window must not stretch the main window beyond the screen.
        if (shop.main().width() > 1366 || shop.main().height() > 768)
            cuts << command.caption + QStringLiteral(" made the main window %1×%2")
                                          .arg(shop.main().width())
                                          .arg(shop.main().height());
        shop.main().resize(1366, 768);
    }
    EXPECT_GT(opened.size(), 40) << opened.join(u'\n').toStdString();
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " cut:\n" << cuts.join(u'\n').toStdString();
}

// The same for the windows other windows open on the shop's orders and goods: 批量发货 (both
// kinds), 出入库记录, 退货入库, the goods editor, the order detail, the receipt dialog,
// 货品销售明细, 无效货品 and 核销应收款.
TEST(WindowFitTest, WindowsOpenedFromOtherWindowsShowTheirTextsWhole)
{
    testkit::ShopWindows shop;
    QStringList cuts;
    // Orders waiting to ship, with a waybill number as long as a courier's.
    const Db::Rows shipped =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT ID FROM zt_Trade WHERE +TradeStatus = ? AND bSnd = 0 "
                                  "AND coalesce(ChargeType, '') <> ? LIMIT 5"),
                   {TradeStage::PayAndShip, ChargeType::CashOnDelivery});
    ASSERT_FALSE(shipped.isEmpty());
    for (const QSqlRecord &order : shipped)
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Trade SET PostID = ? WHERE ID = ?"),
                 {QStringLiteral("ZT7000000123456"), order.value(0)});
    {
        auto dialog = std::make_unique<TForm_SndGoods2>(&shop.main());
        auto other = std::make_unique<TForm_SndGoods3>(&shop.main());
        for (const QSqlRecord &order : shipped) {
            const std::optional<ShipGridOrder> found = ReadShipGridOrder(order.value(0).toString());
            ASSERT_TRUE(found);
            dialog->AddOrder(*found);
            other->AddOrder(*found);
        }
        showAndCheck(std::move(dialog), cuts);
        showAndCheck(std::move(other), cuts);
    }
    {
        auto records = std::make_unique<TForm_Stock_IN_OUT>(&shop.main());
        records->GoodsNumber = firstValue(QStringLiteral(
            "SELECT GoodsNO FROM zt_StockOut_Detail GROUP BY GoodsNO ORDER BY count(*) DESC"));
        showAndCheck(std::move(records), cuts);
    }
    {
        auto returns = std::make_unique<TForm_TradeReturnGoods>(&shop.main());
        returns->TradeID = firstValue(
            QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeStatus = '交易完成' LIMIT 1"));
        returns->TradeNO = firstValue(QStringLiteral("SELECT TradeNO FROM zt_Trade WHERE ID = ?"),
                                      {returns->TradeID});
        showAndCheck(std::move(returns), cuts);
    }
    const QString goodsNo = firstValue(
        QStringLiteral("SELECT GoodsNO FROM zt_Goods ORDER BY length(GoodsNO) DESC LIMIT 1"));
    const QString tradeId = firstValue(
        QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeStatus = '交易完成' LIMIT 1"));
    int opened = 0;
    const auto check = [&](QWidget *window) {
        ++opened;
        cuts << testkit::CutTexts(window);
    };
    shop.openEach([&] { Openers::goodsEditor().open(&shop.main(), goodsNo); }, check);
    shop.openEach(
        [&] {
            Openers::tradeDetail().open(
                &shop.main(),
                Openers::viewOnlyTrade(tradeId, Openers::DetailButton::State::Hidden));
        },
        check);
    Openers::TradeReceipt receipt;
    receipt.TradeID = tradeId;
    receipt.TradeNO =
        firstValue(QStringLiteral("SELECT TradeNO FROM zt_Trade WHERE ID = ?"), {tradeId});
    receipt.PlatformOrderNo = QStringLiteral("180000001931");
    receipt.CustomerID =
        firstValue(QStringLiteral("SELECT CustomerID FROM zt_Trade WHERE ID = ?"), {tradeId});
    receipt.Total = receipt.TradeValue = receipt.RcvValue = QStringLiteral("12345.67");
    receipt.PostFee = QStringLiteral("12");
    receipt.RcvTime = QStringLiteral("2012-03-19");
    receipt.RcvID = FittingSample(QStringLiteral("RcvID"));
    shop.openEach([&] { Openers::tradeReceipt().open(&shop.main(), receipt); }, check);
    shop.openEach([&] { Openers::goodsSalesList().open(&shop.main(), goodsNo); }, check);
    shop.openEach([&] { Openers::invalidGoods().open(&shop.main()); }, check);
    shop.openEach([&] { Openers::tradeChargeAR().open(&shop.main(), tradeId); }, check);
    EXPECT_EQ(opened, 6);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " cut:\n" << cuts.join(u'\n').toStdString();
}

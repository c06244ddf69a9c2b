#include "core/AppGlobals.h"
#include "order/review/Contact.h"
#include "order/shipping/Gatheringconsigment.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"

#include <QElapsedTimer>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int Orders = 50000; // half of them in review, half waiting to be shipped
constexpr int Stage = Orders / 2;

void addLargeShop()
{
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO zt_Trade (ID, TradeNO, CustomerID, CustomerName, SndTo, TradeStatus, "
             "TradeTime, PayTime, ChargeType, bRcv, bSnd, Total, TradeValue) "
             "SELECT 'K' || i, 'JY' || i, 'buyer' || (i % 700), '买家', '收货人', "
             "CASE i % 2 WHEN 0 THEN '确认订单' ELSE '收款发货' END, '2012-03-01 10:00:00', "
             "'2012-03-01 11:00:00', '银行收款', 1, 0, 30, 30 FROM n",
             {Orders});
}

// A whole-stage list shows its first orders as the window opens and the rest follow; a
// generous bound guards against the whole stage being read before the window shows.
template <typename W> void expectFirstRowsAtOnce(testkit::WindowTest<W> &)
{
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<W>();
    window->show();
    const qint64 opened = clock.elapsed();
    OrderList *list = window->ListView2;
    EXPECT_GT(list->rows()->rowCount(), 0);
    EXPECT_LT(list->rows()->rowCount(), Stage) << "the whole stage was read before the first show";
    EXPECT_TRUE(list->isFilling());
    EXPECT_LT(opened, 5000);

    // The rest comes in; every order of the stage once.
    list->finishFill();
    EXPECT_FALSE(list->isFilling());
    ASSERT_EQ(list->rows()->rowCount(), Stage);
    QSet<QString> keys;
    for (int row = 0; row < Stage; ++row)
        keys.insert(list->rows()->key(row));
    EXPECT_EQ(keys.size(), Stage);
}

class ReviewFillTest : public testkit::WindowTest<TForm_contact>
{};
class ShippingFillTest : public testkit::WindowTest<TForm_gatheringconsigment>
{};

} // namespace

TEST_F(ReviewFillTest, ALargeStageShowsItsFirstOrdersAtOnce)
{
    addLargeShop();
    expectFirstRowsAtOnce(*this);
}

TEST_F(ShippingFillTest, ALargeStageShowsItsFirstOrdersAtOnce)
{
    addLargeShop();
    expectFirstRowsAtOnce(*this);
}

// Parts still to come are read before an operation, a tick over the list or a title sort
// works on the rows; the parts that follow by themselves end with the whole stage.
TEST_F(ShippingFillTest, TheRestFollowsByItselfAndBeforeTicksOverTheList)
{
    addLargeShop();
    auto window = open();
    OrderList *list = window->ListView2;
    ASSERT_TRUE(list->isFilling());
    window->findChild<QToolButton *>(QStringLiteral("Label6"))->click(); // 全选
    EXPECT_FALSE(list->isFilling());
    EXPECT_EQ(list->rows()->tickedRows().size(), Stage);

    list->LoadListRows();
    ASSERT_TRUE(list->isFilling());
    QElapsedTimer waited;
    waited.start();
    while (list->isFilling() && waited.elapsed() < 60000)
        QApplication::processEvents();
    EXPECT_EQ(list->rows()->rowCount(), Stage);
}

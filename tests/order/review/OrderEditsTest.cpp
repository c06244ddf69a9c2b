#include "ReviewWindowFixture.h"

#include "catalogue/SelSndStyle.h"
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "order/registration/Addtradeinfo.h"
#include "order/review/Contact.h"
#include "order/review/OrderEdits.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/Tradesearch.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ordereditstest_detail {

QString orderText(const QString &id, const char *column)
{
    return rows::orderValue(id, QString::fromLatin1(column)).toString();
}

using testkit::whenUp;

} // namespace ordereditstest_detail

class OrderEditsTest : public review_test::ReviewWindowTest<>
{
protected:
    static int styleColumn(const TForm_contact &window)
    {
        for (int column = 0; column < window.ListView2->Columns().size(); ++column)
            if (window.ListView2->Columns().at(column).fieldName == QLatin1String("sndStyle"))
                return column;
        return -1;
    }
};

TEST_F(OrderEditsTest, ShippingStyleGoesToTheTickedOrdersElseTheSelectedOne)
{
    using namespace ordereditstest_detail;
    for (const char *id : {"A", "B", "C", "D"})
        rows::order(QString::fromLatin1(id)).stage("确认订单").shippingStyle("平邮").add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();
    const int column = styleColumn(*window);
    ASSERT_GE(column, 0);
    for (const char *id : {"A", "B", "C"})
        list->setTicked(list->rowOfKey(QString::fromLatin1(id)), true);
    window->ListView2->selectOnly(list->rowOfKey("D"));

    whenUp<TForm_selSndStyle>([](TForm_selSndStyle *dialog) {
        dialog->SelSndStyle = QStringLiteral("EMS");
        dialog->accept();
    });
    window->suiButton4->click();
    for (const char *name : {"A", "B", "C"}) {
        const QString id = QString::fromLatin1(name);
        EXPECT_EQ(orderText(id, "sndStyle"), "EMS") << name;
        EXPECT_EQ(rows::tradeLog(id), QStringList{"修改订单"}) << name;
        EXPECT_EQ(list->cell(list->rowOfKey(id), column), "EMS") << name;
    }
    EXPECT_EQ(orderText("D", "sndStyle"), "平邮");

    // Without ticks the selected order alone; a closed picker changes nothing.
    for (int row = 0; row < list->rowCount(); ++row)
        list->setTicked(row, false);
    whenUp<TForm_selSndStyle>([](TForm_selSndStyle *dialog) { dialog->reject(); });
    window->suiButton4->click();
    EXPECT_EQ(orderText("D", "sndStyle"), "平邮");
    EXPECT_TRUE(rows::tradeLog("D").isEmpty());
    whenUp<TForm_selSndStyle>([](TForm_selSndStyle *dialog) {
        dialog->SelSndStyle = QStringLiteral("顺丰");
        dialog->accept();
    });
    window->suiButton4->click();
    EXPECT_EQ(orderText("D", "sndStyle"), "顺丰");
    EXPECT_EQ(list->cell(list->rowOfKey("D"), column), "顺丰");
    EXPECT_EQ(orderText("A", "sndStyle"), "EMS");
}

TEST_F(OrderEditsTest, WeightIsThePackagePlusTheLinesWithBundlesByTheirParts)
{
    using namespace ordereditstest_detail;
    rows::goods("P1").weight(100).add();
    rows::goods("P2").weight(30).add();
    rows::bundle("K1").part("P1", 1).part("P2", 2).add();
    rows::package("盒", 1);
    Db::exec(MainConnStr, "update zt_packageList set weight=50 where package='盒'");
    rows::order("KIT").stage("确认订单").line(rows::line("K1", 2).bundle()).add();
    rows::order("BOX").stage("确认订单").packaging("盒").line(rows::line("P1", 2)).add();
    rows::order("HALF").stage("确认订单").line(rows::line("P2", 0.5)).add();
    struct Case
    {
        const char *id;
        const char *shown;
        double stored;
    };
    const Case cases[] = {
        {"KIT", "总重量为：320克", 320},
        {"BOX", "总重量为：250克", 250},
        {"HALF", "总重量为：15克", 15},
    };
    auto window = open();
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        folder.dialogs().clear();
        window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey(id));
        window->N31->trigger();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{QString::fromUtf8(c.shown)}) << c.id;
        EXPECT_DOUBLE_EQ(rows::orderValue(id, "weight").toDouble(), c.stored) << c.id;
    }
}

TEST_F(OrderEditsTest, LineMovesSwapNeighboursAndMarkTheOrder)
{
    using namespace ordereditstest_detail;
    rows::order("A")
        .stage("确认订单")
        .line(rows::line("G1", 1).recNo(1))
        .line(rows::line("G2", 1).recNo(2))
        .line(rows::line("G3", 1).recNo(3))
        .add();
    rows::order("B")
        .stage("确认订单")
        .line(rows::line("H1", 1).recNo(1))
        .line(rows::line("H2", 1).recNo(2))
        .add();
    auto window = open();
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("A"));
    window->LoadGoodsLines();
    OrderGoodsList *lines = window->ListView1;
    ASSERT_EQ(lines->lines()->rowCount(), 3);

    lines->selectRow(0);
    window->N34->trigger();
    EXPECT_EQ(rows::lineNumbers("A"), "G2:1 G1:2 G3:3");
    EXPECT_EQ(rows::orderValue("A", "bEditSort").toInt(), 1);
    EXPECT_EQ(lines->lines()->cell(1, OrderGoodsModel::GoodsNoColumn), "G1");

    // The first line up and the last line down do nothing.
    lines->selectRow(0);
    window->N33->trigger();
    lines->selectRow(2);
    window->N34->trigger();
    EXPECT_EQ(rows::lineNumbers("A"), "G2:1 G1:2 G3:3");

    lines->selectRow(2);
    window->N33->trigger();
    EXPECT_EQ(rows::lineNumbers("A"), "G2:1 G3:2 G1:3");
    EXPECT_EQ(rows::lineNumbers("B"), "H1:1 H2:2");
    EXPECT_EQ(rows::orderValue("B", "bEditSort").toInt(), 0);
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
}

TEST_F(OrderEditsTest, HistoryListsEveryOrderOfTheBuyer)
{
    rows::customer("buyer").add();
    for (int i = 1; i <= 5; ++i)
        rows::order(QStringLiteral("O%1").arg(i))
            .customer("buyer")
            .stage(i == 1 ? "确认订单" : "交易完成")
            .add();
    rows::order("X").customer("other").stage("交易完成").add();
    auto window = open();
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("O1"));
    int listed = -1;
    QString customer;
    testkit::whenUp<TForm_ShowTradeList>([&](TForm_ShowTradeList *list) {
        customer = list->TradeListCustomerID;
        listed = list->DBGrid1->model()->rowCount();
        list->reject();
    });
    window->N01->trigger();
    EXPECT_EQ(customer, "buyer");
    EXPECT_EQ(listed, 5);
}

TEST_F(OrderEditsTest, AmendmentNeedsTheOrderStillInTheStageAndLogsASave)
{
    using namespace ordereditstest_detail;
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("确认订单").add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();

    window->ListView2->selectOnly(list->rowOfKey("A"));
    Db::exec(MainConnStr, "update zt_Trade set TradeStatus='收款发货' where ID='A'");
    bool opened = false;
    whenUp<TForm_addinfo>([&](TForm_addinfo *dialog) {
        opened = true;
        dialog->reject();
    });
    window->SpeedButton3->click();
    QApplication::processEvents(); // the watcher finds no dialog
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该订单不存在，操作失败！"});
    EXPECT_FALSE(opened);
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    // Closed unsaved: no log; saved: "修改订单" (from the menu entry too).
    window->ListView2->selectOnly(list->rowOfKey("B"));
    QString given;
    whenUp<TForm_addinfo>([&](TForm_addinfo *dialog) {
        given = dialog->TradeID;
        dialog->reject();
    });
    window->SpeedButton3->click();
    EXPECT_EQ(given, "B");
    EXPECT_TRUE(rows::tradeLog("B").isEmpty());
    whenUp<TForm_addinfo>([](TForm_addinfo *dialog) {
        dialog->Saved = 1;
        dialog->reject();
    });
    window->N8->trigger();
    EXPECT_EQ(rows::tradeLog("B"), QStringList{"修改订单"});
}

TEST_F(OrderEditsTest, RemarkAppendInBothWindowsKeepsAnEntryWrittenMeanwhile)
{
    using namespace ordereditstest_detail;
    rows::order("A").stage("确认订单").remark("老客户").buyerMessage("要红色").add();
    const QRegularExpression stamped(
        QStringLiteral("^(\\S+)\\(  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)$"));
    const auto entries = [&] {
        QStringList typed;
        for (const QString &entry : orderText("A", "Remark").split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch match = stamped.match(entry);
            typed << (match.hasMatch() ? match.captured(1) : entry);
        }
        return typed;
    };

    auto window = open();
    window->ListView2->selectOnly(0);
    // Blanks and Cancel change nothing.
    folder.dialogs().answerText(QStringLiteral("   "));
    window->SpeedButton7->click();
    folder.dialogs().answerCancel();
    window->SpeedButton7->click();
    EXPECT_EQ(orderText("A", "Remark"), "老客户");

    // Someone else appends after the window loaded the order.
    Db::exec(MainConnStr,
             "update zt_Trade set Remark='别人(  2012-01-01 00:00:00)' || char(13,10) || Remark");
    folder.dialogs().answerText(QStringLiteral("已电话确认"));
    window->SpeedButton7->click();
    EXPECT_EQ(entries(), (QStringList{"已电话确认", "别人", "老客户"}));
    EXPECT_EQ(window->RemarkText, orderText("A", "Remark"));
    EXPECT_TRUE(
        window->remarkBoxText().startsWith(QStringLiteral("要红色(客户备注)\r\n已电话确认")));
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    TForm_TradeSearch search;
    search.show();
    search.ListView2->selectOnly(search.ListView2->rows()->rowOfKey("A"));
    folder.dialogs().answerText(QStringLiteral("已发货"));
    search.SpeedButton5->click();
    EXPECT_EQ(entries(), (QStringList{"已发货", "已电话确认", "别人", "老客户"}));
    EXPECT_EQ(search.RemarkText, orderText("A", "Remark"));
}

// 补充>> of the review and search windows stamps its entry with the program's clock, as every
// stored time is.
TEST_F(OrderEditsTest, RemarkAppendStampsTheProgramsClock)
{
    using namespace ordereditstest_detail;
    rows::order("A").stage("确认订单").remark("老客户").add();
    auto review = open();
    TForm_TradeSearch search;
    search.show();
    const struct
    {
        const char *window;
        QTime at;
        const char *typed;
        std::function<void()> click;
    } cases[] = {
        {"订单审核", QTime(10, 20, 30), "已电话确认", [&] { review->SpeedButton7->click(); }},
        {"订单查询", QTime(11, 5, 0), "已发货", [&] { search.SpeedButton5->click(); }},
    };
    QString expected = QStringLiteral("老客户");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        Clock::pin(QDateTime(QDate(2011, 12, 31), c.at));
        review->ListView2->selectOnly(0);
        search.ListView2->selectOnly(search.ListView2->rows()->rowOfKey("A"));
        folder.dialogs().answerText(QString::fromUtf8(c.typed));
        c.click();
        expected = QString::fromUtf8(c.typed) + QStringLiteral("(  2011-12-31 ") +
                   c.at.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(")\r\n") + expected;
        EXPECT_EQ(orderText("A", "Remark"), expected);
    }
}

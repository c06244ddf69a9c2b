#include "OrderGoodsGridFixtures.h"
#include "OrderTextPrinting.h"
#include "core/AppGlobals.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/PastedOrderAnalysis.h"
#include "order/registration/Quilldesk.h"
#include "order/registration/Sell.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pastedordertest {

using Window = PastedOrderWindow;
using Grid = OrderGoodsGridModel;

QMap<QString, QString> fieldsOf(const PastedOrder &o)
{
    return {{"platform", o.platform},
            {"shop", o.shop},
            {"nickname", o.nickname},
            {"name", o.name},
            {"tel", o.tel},
            {"email", o.email},
            {"qq", o.qq},
            {"province", o.province},
            {"city", o.city},
            {"town", o.town},
            {"address", o.address},
            {"zip", o.zip},
            {"remark", o.remark},
            {"buyerName", o.buyerName},
            {"goodsNO", o.goodsNO},
            {"goodsName", o.goodsName},
            {"goodsCount", o.goodsCount},
            {"goodsPrice", o.goodsPrice}};
}

QString paipaiPage()
{
    return crlf({"交易操作记录", "订单号为：PP20120319001。", "商品名称 纯棉T恤",
                 "商品  金额(元)  邮费(元)", "金额(元)59.00×2+10.00(快递)",
                 "收货信息 李四 深圳市南山区科技园(518000) 手机:13900000001 电话:0755-1234 修改",
                 "买家信息 王五(12345678) 联系方式 Email:w@qq.com", "购买留言：[请包装好]", ""});
}

// A 淘宝 page of the manual order window's kind that lacks its address line.
QString taobaoPageWithoutAddress()
{
    return crlf({"买家信息", "昵称：buyer01 旺旺 真实姓名：张三", "宝贝  单价(元)  数量  运费(元)",
                 " 纯棉T恤  -  59.00 2  等待发货", "订单编号：JY20120319", ""});
}

class PastedOrderAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override { BaseSettings = TBaseSettings(); }

    static void templateRows()
    {
        Db::insertRow(
            MainConnStr, "zt_TradeInfoTemplateIndex",
            {{"TemplateType", "新建订单"}, {"KewWord", "我的小店"}, {"TemplateName", "小店"}});
        for (const auto &[item, head, tail] : QList<std::tuple<QString, QString, QString>>{
                 {"CustomerID", "买家:", "\r"}, {"RcvName", "收件:", "\r"}})
            Db::insertRow(MainConnStr, "zt_TradeInfoTemplate",
                          {{"TemplateName", "小店"},
                           {"ItemName", item},
                           {"tagHead", head},
                           {"tagTail", tail}});
    }

    TestProgramFolder folder;
};

TEST_F(PastedOrderAnalysisTest, TextsGiveTheFieldsOfEachWindow)
{
    rows::goods("G7").name("纯棉T恤").add();
    templateRows();
    const struct
    {
        const char *what;
        Window window;
        QString text;
        QMap<QString, QString> expected;
    } cases[] = {
        {"telephone and mobile lines",
         Window::ManualOrder,
         crlf({"网名： buyer ", "电话：0571-888", "手机：13900001111", "邮编： 310000 ", ""}),
         {{"nickname", "buyer"}, {"tel", "0571-888 13900001111"}, {"zip", "310000"}}},
        {"a mobile line alone",
         Window::CashSale,
         crlf({"手机：13900001111", ""}),
         {{"tel", "13900001111"}}},
        {"a telephone holding a mobile number stays whole",
         Window::ManualOrder,
         crlf({"电话：010-12345678 13900001111", ""}),
         {{"tel", "010-12345678 13900001111"}}},
        {"a 拍拍 page",
         Window::ManualOrder,
         paipaiPage(),
         {{"platform", "拍拍"},
          {"shop", "拍拍"},
          {"nickname", "12345678"},
          {"qq", "12345678"},
          {"buyerName", "王五"},
          {"name", "李四"},
          {"tel", "0755-1234 13900000001"},
          {"address", "深圳市南山区科技园"},
          {"remark", "请包装好"},
          {"goodsNO", "G7"},
          {"goodsName", "纯棉T恤"},
          {"goodsCount", "2"},
          {"goodsPrice", "59.00"}}},
        {"a 淘宝 page without 收货地址",
         Window::ManualOrder,
         taobaoPageWithoutAddress(),
         {{"platform", "淘宝"},
          {"name", "未知"},
          {"address", "未知"},
          {"zip", "未知"},
          {"tel", ""},
          {"province", ""},
          {"city", ""},
          {"town", ""}}},
        {"a template of the cash sale, its nick tag missing",
         Window::CashSale,
         crlf({"我的小店 订单", "收件: 张三", ""}),
         {{"nickname", "未知"}, {"name", "张三"}}},
        {"the manual order window reads labels, not templates",
         Window::ManualOrder,
         crlf({"我的小店 订单", "收件: 张三", "姓名：李五", ""}),
         {{"nickname", ""}, {"name", "李五"}}},
        {"commas leave the price in the manual order window",
         Window::ManualOrder,
         crlf({"交易名称： 大衣 ", "单价：1,280.00元", "数量： 2 ", ""}),
         {{"goodsName", "大衣"}, {"goodsPrice", "1280.00"}, {"goodsCount", "2"}}},
        {"the cash sale keeps them and trims",
         Window::CashSale,
         crlf({"交易名称： 大衣 ", "单价：1,280.00元", "数量： 2 ", ""}),
         {{"goodsName", "大衣"}, {"goodsPrice", "1,280.00"}, {"goodsCount", "2"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, QString> fields = fieldsOf(AnalysePastedOrder(c.text, c.window));
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(fields.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(PastedOrderAnalysisTest, ATextOfBlanksFindsNothing)
{
    for (const Window window : {Window::ManualOrder, Window::CashSale}) {
        const PastedOrder order = AnalysePastedOrder("   \r\n  ", window);
        const QMap<QString, QString> fields = fieldsOf(order);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            EXPECT_EQ(it.value(), "") << it.key().toStdString();
    }
}

TEST_F(PastedOrderAnalysisTest, TheShopFollowsThePlatform)
{
    const struct
    {
        const char *what;
        QList<QPair<QString, QString>> shops; // name, type
        QString platform;
        QString expected;
    } cases[] = {
        {"no shop", {}, "淘宝", "淘宝"},
        {"no shop, no platform", {}, "", ""},
        {"one shop of any type", {{"唯一店", "其它"}}, "淘宝", "唯一店"},
        {"a shop typed as the platform text", {{"甲", "淘宝网"}, {"乙", "淘宝"}}, "淘宝", "乙"},
        {"the shop editor's 淘宝网", {{"甲", "拍拍网"}, {"乙", "淘宝网"}}, "淘宝", "乙"},
        {"the shop editor's 拍拍网", {{"甲", "拍拍网"}, {"乙", "淘宝网"}}, "拍拍", "甲"},
        {"易趣 has no editor value", {{"甲", "拍拍网"}, {"乙", "其它"}}, "易趣", ""},
        {"none of the platform", {{"甲", "其它"}, {"乙", "其它"}}, "淘宝", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Db::exec(MainConnStr, "DELETE FROM zt_Shop");
        for (const auto &[name, type] : c.shops)
            rows::shop(name).type(type).add();
        EXPECT_EQ(ShopForPastedPlatform(c.platform), c.expected);
    }
}

TEST_F(PastedOrderAnalysisTest, TheLineGoesIntoRowOneOfTheManualOrderGrid)
{
    rows::goods("G7").name("纯棉T恤").stock(9).orderCount(2).weight(10).add();
    goodsgridtest::FakeHost host;
    host.postage = "5";
    Grid lines(OrderGridVariant::ManualOrder, &host);
    const OrderGridTraits &t = lines.traits();
    for (const auto &[column, text] : QList<QPair<int, QString>>{{Grid::GoodsNOColumn, "OLD"},
                                                                 {Grid::NameColumn, "旧"},
                                                                 {Grid::SpecColumn, "红"},
                                                                 {Grid::UnitColumn, "件"},
                                                                 {Grid::CountColumn, "1"},
                                                                 {Grid::PriceColumn, "3"},
                                                                 {Grid::DisColumn, "0.5"},
                                                                 {Grid::TotalColumn, "1.5"},
                                                                 {t.giftColumn, "√"},
                                                                 {t.fitColumn, "×"},
                                                                 {t.remarkColumn, "留着"}})
        lines.setCell(1, column, text);
    lines.StringGrid1SelectCell(3, Grid::NameColumn);

    WritePastedOrderLine(lines, AnalysePastedOrder(paipaiPage(), Window::ManualOrder));

    EXPECT_EQ(lines.currentRow(), 1);
    EXPECT_EQ(lines.currentColumn(), Grid::NameColumn);
    QStringList cells;
    for (int column = 1; column < lines.columnCount(); ++column)
        cells << lines.cell(1, column);
    EXPECT_EQ(cells.join('|'), "G7|纯棉T恤|||2|59.00|1|118|√|×|留着|7");
    EXPECT_EQ(host.goodsTotal, "118");
    EXPECT_EQ(host.receivable, "123");
    EXPECT_EQ(host.weight, "20");
}

TEST_F(PastedOrderAnalysisTest, TheCashSaleWritesItsCurrentRowAndRecomputesNothing)
{
    goodsgridtest::FakeHost host;
    Grid lines(OrderGridVariant::CashSale, &host);
    lines.setCell(2, Grid::SpecColumn, "红");
    lines.setCell(2, Grid::DisColumn, "0.9");
    lines.setCell(2, Grid::TotalColumn, "7");
    lines.StringGrid1SelectCell(2, Grid::GoodsNOColumn);

    WritePastedOrderLine(lines, AnalysePastedOrder(paipaiPage(), Window::CashSale));

    QStringList cells;
    for (int column = 1; column < lines.columnCount(); ++column)
        cells << lines.cell(2, column);
    // No goods is named so: the number stays empty.
    EXPECT_EQ(cells.join('|'), "|纯棉T恤|红||2|59.00|0.9|7||");
    EXPECT_EQ(host.totalReports, 0);
}

class PastedOrderWindowTest : public PastedOrderAnalysisTest
{
protected:
    std::unique_ptr<TForm_Quilldesk> open()
    {
        auto window = std::make_unique<TForm_Quilldesk>();
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
};

TEST_F(PastedOrderWindowTest, TheManualOrderWindowAnalysesTheClipboard)
{
    rows::goods("G7").name("纯棉T恤").stock(4).add();
    rows::shop("拍拍小店").type("拍拍网").add();
    rows::shop("淘宝小店").type("淘宝网").add();
    auto window = open();
    EXPECT_FALSE(window->SpeedButton2->isVisible());
    EXPECT_FALSE(window->RichEdit1->isVisible());
    window->suiComboBox13->setText("圆通");

    // The clipboard of this system ends its lines with LF.
    QString pasted = paipaiPage();
    pasted.replace("\r\n", "\n");
    QGuiApplication::clipboard()->setText(pasted);
    window->SpeedButton2->click();

    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(window->RichEdit1->toPlainText(), pasted);
    EXPECT_EQ(window->Edit6->text(), "12345678");
    EXPECT_EQ(window->Edit7->text(), "李四");
    EXPECT_EQ(window->Edit11->text(), "0755-1234 13900000001");
    EXPECT_EQ(window->suiEdit8->text(), "12345678");
    EXPECT_EQ(window->Edit9->text(), "w@qq.com");
    EXPECT_EQ(window->Edit14->text(), "深圳市南山区科技园");
    EXPECT_EQ(window->Edit15->text(), "518000");
    EXPECT_EQ(window->ComboBox1->text(), "拍拍小店");
    EXPECT_EQ(window->suiComboBox13->text(), "");
    EXPECT_EQ(window->suiEdit6->text(), "王五");
    EXPECT_EQ(window->suiEdit9->text(), "请包装好");
    const Grid *lines = window->StringGrid1->lines();
    EXPECT_EQ(lines->cell(1, Grid::GoodsNOColumn), "G7");
    EXPECT_EQ(lines->cell(1, Grid::TotalColumn), "118");
    EXPECT_EQ(lines->cell(1, lines->traits().stockColumn), "4");
    EXPECT_EQ(window->suiEdit7->text(), "118");
    // Text the program puts into the shop box is not remembered.
    EXPECT_FALSE(LocalMemory::read(LocalMemory::Keys::QuilldeskShop).has_value());

    // A blank text is analysed too and empties the fields.
    QGuiApplication::clipboard()->setText("  ");
    window->SpeedButton2->click();
    EXPECT_EQ(window->Edit6->text(), "");
    EXPECT_EQ(window->Edit11->text(), "");
    EXPECT_EQ(lines->cell(1, Grid::NameColumn), "");
    EXPECT_EQ(lines->cell(1, Grid::DisColumn), "1");

    // An empty clipboard changes nothing.
    window->Edit7->setText("留下");
    QGuiApplication::clipboard()->clear();
    window->SpeedButton2->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"内容不能为空！"});
    EXPECT_EQ(window->Edit7->text(), "留下");
}

TEST_F(PastedOrderWindowTest, TheCashSaleAnalysesTheClipboardIntoItsCurrentRow)
{
    rows::goods("G7").name("纯棉T恤").stock(4).add();
    rows::shop("拍拍小店").type("拍拍网").add();
    auto window = std::make_unique<TForm_sell>();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(window->SpeedButton2->isVisible());

    QGuiApplication::clipboard()->setText(paipaiPage());
    window->SpeedButton2->click();

    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(window->Edit3->text(), "12345678");
    EXPECT_EQ(window->Edit8->text(), "李四");
    EXPECT_EQ(window->Edit6->text(), "深圳市南山区科技园");
    EXPECT_EQ(window->Edit7->text(), "518000");
    EXPECT_EQ(window->suiComboBox3->text(), "拍拍小店");
    const Grid *lines = window->StringGrid1->lines();
    EXPECT_EQ(lines->cell(lines->currentRow(), Grid::NameColumn), "纯棉T恤");

    // An empty clipboard changes nothing.
    QGuiApplication::clipboard()->clear();
    window->SpeedButton2->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"内容不能为空！"});
    EXPECT_EQ(window->Edit8->text(), "李四");
}

} // namespace pastedordertest

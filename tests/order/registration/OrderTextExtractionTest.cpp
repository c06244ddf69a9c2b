#include "core/AppGlobals.h"
#include "order/registration/OrderTextExtraction.h"
#include "OrderTextPrinting.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

} // namespace

TEST(OrderTextExtractionTest, PastedLineEndsBecomeCrLf)
{
    const struct
    {
        QString pasted;
        QString expected;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
        {"", ""},
        {"无换行", "无换行"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToCrLfLineEnds(c.pasted), c.expected) << c.pasted.toStdString();
}

TEST(OrderTextExtractionTest, LabelledValues)
{
    using F = OrderTextField;
    const struct
    {
        const char *what;
        QString text;
        F field;
        QString expected;
    } cases[] = {
        {"full-width colon", crlf({"收件人：张三", ""}), F::RcvName, "张三"},
        {"colon and blank endings", crlf({"邮编:310000", "电话 0571-1234", ""}), F::RcvZip,
         "310000"},
        {"blank ending", crlf({"邮编:310000", "电话 0571-1234", ""}), F::RcvTel, "0571-1234"},
        {"stems in order", crlf({"手机：13900000001", "手机号码：13800000000", ""}), F::RcvMS,
         "13800000000"},
        {"the first label found decides even when empty", crlf({"会员名：", "用户名：buyer", ""}),
         F::CustomerID, ""},
        {"a label inside a longer one", crlf({"收货地址：浙江 杭州 文三路", ""}), F::RcvAdr,
         "浙江 杭州 文三路"},
        {"e-mail inside 电子邮件", crlf({"电子邮件：a@b.cn", ""}), F::Email, "a@b.cn"},
        {"only the first occurrence counts", crlf({"备注：", "备注：第二", ""}), F::Remark, ""},
        {"no line end after the label", "QQ：123456", F::QQ, ""},
        {"English country label", crlf({"Country: China", ""}), F::RcvCountry, "China"},
        {"English label with the full-width colon", crlf({"Country：China", ""}), F::RcvCountry,
         ""},
        {"Chinese country label", crlf({"国家：中国", ""}), F::RcvCountry, "中国"},
        {"goods number", crlf({"库存编码：G-01", ""}), F::GoodsNO, "G-01"},
        {"trimmed, full-width blank kept", crlf({"姓名：  　李四 ", ""}), F::RcvName, "　李四"},
        {"no label at all", crlf({"hello", ""}), F::TradeNO, ""},
        {"price up to 元", crlf({"单价：12.50元", ""}), F::GoodsPrice, "12.50"},
        {"price without 元 anywhere: to the line end", crlf({"单价：12.50", ""}), F::GoodsPrice,
         "12.50"},
        {"price runs to a later 元", crlf({"单价：12.50", "运费：8元", ""}), F::GoodsPrice,
         "12.50\r\n运费：8"},
        {"postage", crlf({"单价：12.50", "运费：8元", ""}), F::Postage, "8元"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractLabelledValue(c.text, c.field), c.expected) << c.what;
}

class OrderTemplateTest : public ::testing::Test
{
protected:
    static void keyword(const QString &type, const QString &keyword, const QString &name)
    {
        Db::insertRow(MainConnStr, "zt_TradeInfoTemplateIndex",
                      {{"TemplateType", type}, {"KewWord", keyword}, {"TemplateName", name}});
    }
    static void item(const QString &name, const QString &itemName, const QString &head,
                     const QString &tail)
    {
        Db::insertRow(
            MainConnStr, "zt_TradeInfoTemplate",
            {{"TemplateName", name}, {"ItemName", itemName}, {"tagHead", head}, {"tagTail", tail}});
    }

    TestProgramFolder folder;
};

TEST_F(OrderTemplateTest, KeywordChoosesTheFirstMatchingTemplate)
{
    EXPECT_EQ(FindTemplateByKeyword("任何文字"), "");
    keyword("新建订单", "", "空关键字");
    keyword("其他用途", "订单", "别的用途");
    keyword("新建订单", "Shop", "大小写");
    keyword("新建订单", "订单", "第一个");
    keyword("新建订单", "编号", "第二个");
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"订单编号：1", "第一个"}, // two keywords match: the row stored first wins
        {"编号：1", "第二个"},     {"shop 123", ""}, // keywords match case-sensitively
        {"Shop 123", "大小写"},    {"什么都没有", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindTemplateByKeyword(c.text), c.expected) << c.text.toStdString();
}

TEST_F(OrderTemplateTest, TemplateItemsFillTheirFields)
{
    const QString name = "商城's 模板"; // a quote in the name is only a character
    item(name, "CustomerID", "买家：", "\r");
    item(name, "RcvName", "收货人[", "]");
    item(name, "RcvAdr", "地址<", ">");     // tail missing after the head
    item(name, "SndStyle", "快递：", "\r"); // no such field
    item(name, "Remark", "", "\r");         // empty head
    item(name, "rcvzip", "邮编：", "\r");   // names compare with letter case
    item(name, "GoodsNO", "编号：", "\r");  // not a template field
    item(name, "TradeNO", "单号：", "\r");
    item(name, "TradeNO", "号码：", "\r"); // a later item for a field wins
    item("别的模板", "Email", "买家：", "\r");

    const QString text = crlf({"买家： nick01 ", "收货人[王五]", "地址<杭州", "快递：EMS",
                               "邮编：310000", "编号：G1", "单号：A1", "号码：B2", ""});
    OrderTextValues values;
    values.Remark = "原有备注";
    values.RcvZip = "原有邮编";
    ParseOrderTextByTemplate(name, text, values);

    OrderTextValues expected;
    expected.CustomerID = "nick01";
    expected.RcvName = "王五";
    expected.RcvAdr = "未知";
    expected.TradeNO = "B2";
    expected.Remark = "原有备注";
    expected.RcvZip = "原有邮编";
    EXPECT_EQ(values, expected);

    OrderTextValues untouched;
    ParseOrderTextByTemplate("没有的模板", text, untouched);
    EXPECT_EQ(untouched, OrderTextValues());
}

/*
 * Checks that saved order pages of several shops are recognised and parsed into the expected field
 * values, whichever browser form the page was saved in. One builder for each kind of order sets up
 * the expected ParsedPage, and pageCases pairs those values with a page name, the page kind and
 * the parser. The main test runs every pair through both forms: recognise the page, parse it,
 * compare field by field, then search the parsed texts for leftover markup. The remaining tests
 * pin down how Chromium's form of the fixtures is written, and follow one page through the
 * registration window into the database.
 */
#include "companion/DangdangPage.h"
#include "companion/JapanOrderPage.h"
#include "companion/PageRecognition.h"
#include "companion/PaipaiTradePage.h"
#include "companion/PurchaseOrderPage.h"
#include "companion/TaobaoTradePage.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "PageForms.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace browserpagestest {

// One page of tests/companion/pages and what the seller should find in the window for it.
struct PageCase
{
    // Handed to TestPage together with the form, so one name stands for two stored versions of the
    // same order.
    QString name;
    CompanionPageKind kind;
    // A plain function pointer, so each case chooses its parser directly; the result of
    // RecogniseCompanionPage is checked separately and does not select it.
    ParsedPage (*parse)(const QString &);
    ParsedPage values;
};

// Both Taobao layouts carry the same order, so the one thing that varies is linesFirst. Several
// texts hold a bare & or < on purpose: they must come out of the parser as a reader sees them,
// neither cut short nor still escaped.
ParsedPage taobaoValues(bool linesFirst)
{
    ParsedPage p;
    p.orderNo = "T2026121500001";
    p.payNo = "2026121522001100";
    p.time = "2026-12-15 10:20:30";
    p.nickname = "tb_buyer&co";
    p.postage = "10";
    p.name = "O'Brien\"<i>";
    p.phone = "13800138000 021-88888888";
    p.email = "buyer@example.com";
    // A municipality: province and city are one name, the area follows the city.
    p.province = "上海市";
    p.city = "上海市";
    p.area = "浦东新区";
    p.address = "上海市 上海市 浦东新区 世纪大道1号";
    p.postcode = "200120";
    p.shipText = "快递";
    p.message = "尺码<S<M，周末送货 & 请包好";
    p.memo = "老客户 & 回头客";
    // The values are goods number, name, specification, price, count and discount. The price stays
    // text, while the discount is a factor: 0.95 means 95 percent of the price.
    p.lines = {{"", "连衣裙 [A001]", "红M", "50", 2, 0.95}};
    p.notices = {"注意套餐信息：情侣装"};
    p.linesFirst = linesFirst;
    return p;
}

// The memo is left unassigned here. An optional without a value is not equal to one that holds an
// empty text, so the difference between leaving a field out and setting it to "" is part of what
// the comparison checks.
ParsedPage paipaiPurchaseValues()
{
    ParsedPage p;
    p.orderNo = "PP20261215001";
    p.payNo = "900001";
    // Chromium closes the list item the old page left open: "</LI>" is no part of the time.
    p.time = "2026-12-15 08:00:00";
    p.nickname = "小李&小王(12345)";
    p.postage = "10";
    p.name = "李四";
    p.phone = "0571-1234 13900000000";
    p.email = "";
    p.province = "浙江省";
    p.city = "杭州市";
    p.area = "西湖区";
    p.address = "浙江省 杭州市 西湖区 文三路1号";
    p.postcode = "310000";
    p.shipText = "";
    p.message = "周末送货";
    p.lines = {{"", "T恤 红 & 白", "", "50", 2, 1}};
    p.linesFirst = false;
    return p;
}

ParsedPage paipaiDealValues()
{
    ParsedPage p;
    p.orderNo = "DEAL20261215001";
    // On this page the order number and the payment number are expected to be the same text.
    p.payNo = "DEAL20261215001";
    p.time = "";
    p.nickname = "小张(54321)";
    p.postage = "10";
    p.name = "李四";
    p.phone = "0571-1234 13900000000";
    p.email = "zhang@example.com";
    p.province = "浙江省";
    p.city = "杭州市";
    p.area = "西湖区";
    p.address = "浙江省 杭州市 西湖区 文三路1号";
    p.postcode = "310000";
    p.shipText = "快递";
    p.message = "送礼物 & 贺卡";
    p.lines = {{"", "T恤", "", "50", 2, 1}};
    p.linesFirst = false;
    return p;
}

ParsedPage purchaseOrderValues()
{
    ParsedPage p;
    // The number alone: the discount's element beside it is no part of it.
    p.orderNo = "CG20261215001";
    p.payNo = "2026121500111";
    p.time = "2026-12-15 09:30:00";
    p.nickname = "分销小王";
    p.postage = "8";
    p.name = "O'Brien\"<i>";
    p.phone = "13900000000";
    p.email = "w@example.com";
    p.province = "上海市";
    p.city = "上海市";
    p.area = "浦东新区";
    p.address = "上海市 上海市 浦东新区 世纪大道1号";
    p.postcode = "200120";
    // "快递</LI>" on Chromium's page: the cleaner once left 快递LI.
    p.shipText = "快递";
    p.message = "请开发票 & 包好";
    p.lines = {{"", "T恤 \"新款\"", "红", "50", 1, 0.9}, {"", "衬衫", "白", "50", 1, 0.9}};
    p.linesFirst = true;
    return p;
}

// No time is assigned, so the parser has to leave it without a value; the empty payNo and
// shipText, by contrast, must be set. The buyer's mail address serves as nickname too, and the
// postcode 100020 is expected both in its own field and at the end of the address.
ParsedPage dangdangValues()
{
    ParsedPage p;
    p.orderNo = "DD20261215001";
    p.payNo = "";
    p.nickname = "buyer@example.com";
    p.postage = "5";
    p.name = "李四";
    p.phone = "13900000000";
    p.email = "buyer@example.com";
    p.province = "北京市";
    p.city = "北京市";
    p.area = "朝阳区";
    p.address = "北京市，北京市，朝阳区，建国路1号，100020";
    p.postcode = "100020";
    p.shipText = "";
    p.message = "请包好 & 周末送";
    p.lines = {{"G001", "连衣裙 & 腰带", "", "51", 1, 1}};
    p.linesFirst = true;
    return p;
}

// Province, city and area must be present but empty, with the whole address kept in one text,
// while the postcode is not set at all. The discount of 1.05 shows that the factor may lie above
// 1.
ParsedPage japanValues()
{
    ParsedPage p;
    p.orderNo = "J20261215001";
    p.payNo = "P001";
    // The slashes stay: the save reads this time.
    p.time = "2026/12/15 11:22:33";
    p.nickname = "C001";
    p.postage = "500";
    p.name = "山田";
    p.phone = "03-1234-5678";
    p.email = "j@example.jp";
    p.province = "";
    p.city = "";
    p.area = "";
    p.address = "東京都 港区 芝公園1-1";
    p.shipText = "ヤマト";
    p.message = "急ぎ & 丁寧に";
    p.lines = {{"G001", "着物 限定", "红", "1200", 2, 1.05}};
    p.linesFirst = true;
    return p;
}

// The two Paipai layouts share a kind and a parser, and so do the two Taobao ones, so those
// parsers must tell the layouts apart from the page alone. A new page needs its fixture in both
// forms and one row here.
QList<PageCase> pageCases()
{
    return {
        {"taobao-older", CompanionPageKind::Taobao, ParseTaobaoTradePage, taobaoValues(true)},
        {"taobao-newer", CompanionPageKind::Taobao, ParseTaobaoTradePage, taobaoValues(false)},
        {"paipai-purchase", CompanionPageKind::Paipai, ParsePaipaiTradePage,
         paipaiPurchaseValues()},
        {"paipai-deal", CompanionPageKind::Paipai, ParsePaipaiTradePage, paipaiDealValues()},
        {"purchase-order", CompanionPageKind::PurchaseOrder, ParsePurchaseOrderPage,
         purchaseOrderValues()},
        {"dangdang", CompanionPageKind::Dangdang, ParseDangdangPage, dangdangValues()},
        {"japan", CompanionPageKind::Japan, ParseJapanOrderPage, japanValues()},
    };
}

// Gathers the texts that are searched for markup: the fields that have a value, the texts of the
// goods lines and the notices. Prices, counts and discounts are left out.
QStringList filledTexts(const ParsedPage &page)
{
    QStringList texts;
    for (const std::optional<QString> &value :
         {page.orderNo, page.payNo, page.time, page.nickname, page.postage, page.name,
          page.phone, page.email, page.province, page.city, page.area, page.address,
          page.postcode, page.shipText, page.message, page.memo}) {
        if (value)
            texts << *value;
    }
    for (const ParsedGoodsLine &line : page.lines)
        texts << line.goodsNO << line.tradeName << line.spec;
    return texts + page.notices;
}

// Reports each differing field separately, so one run shows everything a parser got wrong.
void expectValues(const ParsedPage &actual, const ParsedPage &expected)
{
    EXPECT_EQ(actual.orderNo, expected.orderNo);
    EXPECT_EQ(actual.payNo, expected.payNo);
    EXPECT_EQ(actual.time, expected.time);
    EXPECT_EQ(actual.nickname, expected.nickname);
    EXPECT_EQ(actual.postage, expected.postage);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.phone, expected.phone);
    EXPECT_EQ(actual.email, expected.email);
    EXPECT_EQ(actual.province, expected.province);
    EXPECT_EQ(actual.city, expected.city);
    EXPECT_EQ(actual.area, expected.area);
    EXPECT_EQ(actual.address, expected.address);
    EXPECT_EQ(actual.postcode, expected.postcode);
    EXPECT_EQ(actual.shipText, expected.shipText);
    EXPECT_EQ(actual.message, expected.message);
    EXPECT_EQ(actual.memo, expected.memo);
    EXPECT_EQ(actual.notices, expected.notices);
    EXPECT_EQ(actual.linesFirst, expected.linesFirst);
    // The loop below reads both lists with the same index, so unequal sizes must stop here.
    // ASSERT_EQ leaves only this function; the calling test goes on with its markup search.
    ASSERT_EQ(actual.lines.size(), expected.lines.size());
    for (qsizetype i = 0; i < actual.lines.size(); ++i) {
        const ParsedGoodsLine &a = actual.lines.at(i);
        const ParsedGoodsLine &e = expected.lines.at(i);
        EXPECT_EQ(a.goodsNO, e.goodsNO);
        EXPECT_EQ(a.tradeName, e.tradeName);
        EXPECT_EQ(a.spec, e.spec);
        EXPECT_EQ(a.price, e.price);
        EXPECT_DOUBLE_EQ(a.count, e.count);
        // 0.95 and 1.05 have no exact binary form, so a discount worked out by a slightly
        // different route may differ in its last bits.
        EXPECT_NEAR(a.discount, e.discount, 1e-9);
    }
}

TEST(BrowserPagesTest, TheOldBrowsersPageAndChromiumsFillTheSameValues)
{
    // A closing tag, or a reference a reader never sees.
    static const QRegularExpression markup(
        QStringLiteral("</[A-Za-z]|&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z]+);"));
    // The pattern wants a letter straight after "</", or a name or number between "&" and ";". So
    // "S<S<M", "<i>" and a lone "&" between blanks pass as ordinary text, while "&amp;" or "</LI"
    // left in a value fails.
    for (const PageCase &c : pageCases()) {
        for (const PageForm form : {PageForm::OldBrowser, PageForm::Chromium}) {
            const QString page = TestPage(c.name, form);
            SCOPED_TRACE(c.name.toStdString() +
                         (form == PageForm::Chromium ? " as Chromium wrote it" : " old form"));
            // Stops the test when the page text is empty, because each later check would then fail
            // for a misleading reason.
            ASSERT_FALSE(page.isEmpty());
            EXPECT_EQ(RecogniseCompanionPage(page), c.kind);
            const ParsedPage parsed = c.parse(page);
            expectValues(parsed, c.values);
            // Searches the parsed result and not the expected values, so a leftover is found even
            // in a field that already differs.
            for (const QString &text : filledTexts(parsed))
                EXPECT_FALSE(text.contains(markup)) << text.toStdString();
        }
    }
}

TEST(BrowserPagesTest, ChromiumWritesThePagesItsOwnWay)
{
    // What the fixtures are for: Chromium closes what the old page left open, quotes every
    // value, writes lower case and puts the rows into a table body.
    const QString purchase = TestPage("paipai-purchase", PageForm::Chromium);
    // The line break before the closing tag belongs to the page, so the parser has to drop both
    // the break and the tag to get the bare time.
    EXPECT_TRUE(purchase.contains("2026-12-15 08:00:00\r\n</li>"));
    const QString order = TestPage("purchase-order", PageForm::Chromium);
    // The discount's element sits in the same cell as the number, which is why purchaseOrderValues
    // expects CG20261215001 alone.
    EXPECT_TRUE(order.contains("<td colspan=\"3\">CG20261215001<em>折扣：10</em></td>"));
    EXPECT_TRUE(order.contains("<tbody>"));
    // In running text the angle brackets are escaped but the quote and the apostrophe are not, so
    // the parser meets both kinds in one name.
    EXPECT_TRUE(order.contains("O'Brien\"&lt;i&gt;"));
}

using BrowserPageWindowTest = PageWindowTest;

// Follows one time through the whole path: the window shows it with slashes just as the page wrote
// it, and the save turns it into the hyphenated form the database holds.
TEST_F(BrowserPageWindowTest, TheJapanesePagesTimeIsSaved)
{
    // The goods must be in the catalogue before the window opens on the page, whose one goods line
    // carries the number G001.
    rows::goods("G001").stock(10).add();
    auto window = openOn(TestPage("japan", PageForm::Chromium));
    EXPECT_EQ(window->suiEdit1->text(), "2026/12/15 11:22:33");
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, OrderGoodsGridModel::GoodsNOColumn), "G001");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // On failure the texts of all dialogs are printed, joined by a bar, so the message that
    // appeared in place of the success one can be read.
    EXPECT_TRUE(folder.dialogs().texts().contains("登记完成！")) << folder.dialogs().texts().join(
        u'|').toStdString();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT TradeTime FROM qv_TradeLog WHERE TradeNO = ?",
                         {"J20261215001"})
                  .toString(),
              "2026-12-15 11:22:33");
}

} // namespace browserpagestest

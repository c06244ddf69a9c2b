/*
 * Checks how the mail to a customer gets its text and how its window behaves, on seller, customer
 * and template rows written by the fixtures. The value tests fill texts directly through
 * LoadCustomerMailValues() and FillPlaceholderTable(); the window tests open TForm_CustomerNotify
 * on the same rows and read the result off its fields. Rows must be in place before open(),
 * because templates and values are read while the window opens. Messages collect in the fixture's
 * dialogs(), which a test clears before a further step it checks; mail and chat links are caught
 * instead of being launched.
 */
#include "MailFixtures.h"
#include "core/AppGlobals.h"
#include "messaging/CustomerNotify.h"
#include "messaging/NoticeValues.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the mailto links in place of the mail client.
class CustomerMailCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt finds the receiver by the slot's name, so "open" has to match the slot below. The
    // registration is process-wide and holds a plain pointer, hence the unset in the destructor: a
    // later mailto link would otherwise go to a destroyed object.
    CustomerMailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~CustomerMailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    QList<QUrl> links;

public slots:
    void open(const QUrl &url) { links << url; }
};

// The seller and customer "buyer" with every column the mail reads.
class CustomerNoticeValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        putFullSeller();
        rows::customer("buyer")
            .set("Name", "张三")
            .tel("0571-1")
            .email("buyer@x.cn")
            .preDeposit(12.50)
            .set("Adr", "买家地址")
            .set("Zip", "310001")
            .set("QQ", "12345")
            .set("City", "宁波")
            .add();
    }

    // Loads the values afresh on each call, so a row changed by the test shows in the next filled
    // text. The loading messages are dropped here; tests that need them call
    // LoadCustomerMailValues() themselves.
    static QString filled(const QString &text, const QString &customerId = "buyer")
    {
        return FillPlaceholderTable(text, CustomerNoticePlaceholders(),
                                    LoadCustomerMailValues(customerId).values);
    }

    // Built with the fixture object, before SetUp() writes its rows. GoogleTest makes a new
    // fixture for each test, so recorded dialogs do not carry over.
    TestProgramFolder folder;
};

TEST_F(CustomerNoticeValuesTest, TheTwentyTwoPlaceholdersTakeTheirValues)
{
    // The first 22 rows are the placeholders of this mail, the last four must come back untouched.
    // {.我的Email.} is filled while {.我的email.} stays, so names are matched with their letter case.
    const struct
    {
        const char *placeholder;
        const char *value;
    } cases[] = {
        {"{.我的主页.}", "http://me"},
        {"{.客户姓名.}", "张三"},
        {"{.客户网名.}", "buyer"},
        {"{.客户电话.}", "0571-1"},
        {"{.客户地址.}", "买家地址"},
        {"{.客户邮编.}", "310001"},
        {"{.客户电邮.}", "buyer@x.cn"},
        {"{.客户城市.}", "宁波"},
        {"{.当前时间.}", "10:00:00"},
        {"{.可接受汇款方式.}", ""},
        {"{.我的地址.}", "卖家地址"},
        {"{.我的邮编.}", "310000"},
        {"{.我的电话.}", "0571-5555"},
        {"{.我的手机.}", "13900001111"},
        {"{.我的姓名.}", "王老板"},
        {"{.我的网名.}", "卖家"},
        {"{.我的Email.}", "me@shop.cn"},
        {"{.客户QQ.}", "12345"},
        {"{.我的QQ.}", "8888"},
        {"{.预存余额.}", "12.5"},
        {"{.当前日期.}", "2012-03-19"},
        {"{.交易须知.}", ""},
        // Order, goods, receiver and shop values are no business of this mail.
        {"{.包裹编号.}", "{.包裹编号.}"},
        {"{.交易编码.}", "{.交易编码.}"},
        {"{.收货人.}", "{.收货人.}"},
        {"{.我的email.}", "{.我的email.}"},
    };
    // Catches a placeholder added to the table without a row here, which the loop below could not
    // notice.
    EXPECT_EQ(CustomerNoticePlaceholders().size(), 22);
    // The angle brackets make an empty value visible: {.交易须知.} must give "<>", not the placeholder
    // and not a lost bracket.
    for (const auto &c : cases)
        EXPECT_EQ(filled(QString("<") + c.placeholder + ">"), QString("<") + c.value + ">")
            << c.placeholder;
}

TEST_F(CustomerNoticeValuesTest, ThePreDepositReadsAsAPlainNumber)
{
    // Trailing zeros and a bare decimal point go, so 12.50 reads 12.5 and 3.00 reads 3. The value
    // 1234567.8 would fail with a six-digit general format, which turns it into 1.23457e+06.
    const struct
    {
        double amount;
        const char *text;
    } cases[] = {{12.50, "12.5"}, {3.00, "3"}, {0, "0"}, {1234567.8, "1234567.8"}, {-2.25, "-2.25"}};
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "UPDATE zt_Customer SET preDeposit = ?", {c.amount});
        EXPECT_EQ(filled("{.预存余额.}"), c.text) << c.amount;
    }
}

// One pass per placeholder in the table's order: a value is never expanded again by its own
// pass, while a later pass fills what an earlier value brought in.
TEST_F(CustomerNoticeValuesTest, ValuesHoldingPlaceholdersAreFilledOnlyByLaterPasses)
{
    // The address value names itself and the customer's name. The name's pass has already run when
    // the address is put in, so both stay as text; the phone's pass comes after the home page's
    // and turns "w{.客户电话.}" into "w0571-1".
    Db::exec(MainConnStr, "UPDATE zt_Customer SET Adr = '{.客户地址.}路{.客户姓名.}'");
    Db::exec(MainConnStr, "UPDATE zt_UserInfo SET website = 'w{.客户电话.}'");
    EXPECT_EQ(filled("{.客户地址.}|{.我的主页.}"), "{.客户地址.}路{.客户姓名.}|w0571-1");
    EXPECT_EQ(filled(""), "");
}

TEST_F(CustomerNoticeValuesTest, WhatCannotBeLoadedIsSaidAndLeftEmpty)
{
    // An empty id leaves even the seller's nickname blank although the seller's row exists, while
    // an unknown id still fills {.客户网名.} with the id itself. The order of the rows matters: the
    // deleted seller is not put back, so cases that need one must stand before "no seller".
    const struct
    {
        const char *what;
        const char *customer;
        bool seller;
        QStringList messages;
        const char *filled;
    } cases[] = {
        {"all there", "buyer", true, {}, "卖家|张三|buyer|2012-03-19"},
        // Only the date and time of opening.
        {"no nickname", "", true, {"客户编号不能为空，模板翻译失败！"}, "|||2012-03-19"},
        {"no customer", "ghost", true, {"获取客户信息失败！"}, "卖家||ghost|2012-03-19"},
        // The seller's row is gone from here on.
        {"no seller", "buyer", false, {"获取基本信息失败，请进一步完善您的基本信息！"},
         "|张三|buyer|2012-03-19"},
        {"neither", "ghost", false,
         {"获取基本信息失败，请进一步完善您的基本信息！", "获取客户信息失败！"},
         "||ghost|2012-03-19"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.seller)
            Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
        const NoticeValueSet loaded = LoadCustomerMailValues(c.customer);
        EXPECT_EQ(loaded.messages, c.messages);
        EXPECT_EQ(FillPlaceholderTable("{.我的网名.}|{.客户姓名.}|{.客户网名.}|{.当前日期.}",
                                       CustomerNoticePlaceholders(), loaded.values),
                  c.filled);
    }
}

// The mail window on "buyer": two 客户管理 templates and one of another type.
class CustomerNotifyTest : public CustomerNoticeValuesTest
{
protected:
    // The base rows come first, then the templates that refer to them. {.包裹编号.} in the first body
    // is not among this mail's placeholders and so shows up unfilled in the window.
    void SetUp() override
    {
        CustomerNoticeValuesTest::SetUp();
        addMailTemplate("问候", "客户管理", "{.客户姓名.}您好", "{.客户网名.}：余额{.预存余额.}，单号{.包裹编号.}");
        addMailTemplate("第二", "客户管理", "", "第二封");
        addMailTemplate("发货X", "发货通知", "发货{.客户姓名.}", "已发货");
        // The hosts for the two chat links; the chat test compares path and query of the caught
        // links, not the host.
        Settings::setValue(PeerSettings::QqChatHostKey, "http://chat.example.com");
        Settings::setValue(PeerSettings::WangwangHostKey, "http://ww.example.com");
    }

    // Recipient and customer are set between construction and showing, as opening fills the fields
    // from them. The defaults match the customer row of the fixture.
    std::unique_ptr<TForm_CustomerNotify> open(const QString &customerId = "buyer",
                                               const QString &mailTo = "buyer@x.cn")
    {
        auto window = std::make_unique<TForm_CustomerNotify>();
        window->MailTo = mailTo;
        window->CustomerID = customerId;
        return testkit::shownActive(std::move(window));
    }

    static QStringList listed(const QComboBox *box)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }
};

TEST_F(CustomerNotifyTest, OpeningOffersTheCustomerTemplatesAndAppliesTheFirst)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "通知客户");
    EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");
    // 发货X is missing from the list because its type is 发货通知. The first entry is applied without
    // any choice by the user.
    EXPECT_EQ(listed(window->suitempComboBox1), QStringList({"问候", "第二"}));
    EXPECT_EQ(window->suitempComboBox1->currentText(), "问候");
    EXPECT_EQ(window->suiEdit2->text(), "张三您好");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "buyer：余额12.5，单号{.包裹编号.}");
    EXPECT_EQ(window->StatusPanel1->text(), "发送方式：默认客户端");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(CustomerNotifyTest, TheLoadingMessagesComeInTurnAndTheWindowOpensAnyway)
{
    // Both rows are missing now, and the seller's message comes before the customer's. Neither
    // stops the template from being applied: the nickname comes from the id, the balance stays
    // empty.
    Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
    auto window = open("ghost");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"获取基本信息失败，请进一步完善您的基本信息！", "获取客户信息失败！"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->RichEdit1->toPlainText(), "ghost：余额，单号{.包裹编号.}");

    folder.dialogs().clear();
    // The seller is still missing, yet a single message appears: an empty id ends the loading
    // before the seller is looked up.
    auto nameless = open("");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"客户编号不能为空，模板翻译失败！"}));
    EXPECT_EQ(nameless->suiEdit2->text(), "您好");
}

TEST_F(CustomerNotifyTest, WithoutACustomerTemplateTheMailIsWrittenByHandAndSent)
{
    // Leaves 发货X as the fixture's remaining template, which is not offered in this window. The
    // list is then empty and nothing is applied to subject or body.
    Db::exec(MainConnStr, "DELETE FROM zt_MailTemplate WHERE \"Type\" = '客户管理'");
    CustomerMailCatcher client;
    auto window = open();
    EXPECT_EQ(window->suitempComboBox1->count(), 0);
    EXPECT_EQ(window->suitempComboBox1->currentText(), "");
    EXPECT_EQ(window->suiEdit2->text(), "");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");

    window->suiEdit2->setText("你好");
    window->RichEdit1->setPlainText("新品到了");
    QTest::mouseClick(window->ToolButton1, Qt::LeftButton);
    ASSERT_EQ(client.links.size(), 1);
    EXPECT_EQ(client.links.first().path(), "buyer@x.cn");
    // The body travels percent-encoded in the link's query, so it has to be fully decoded before
    // it can be compared with the Chinese text.
    EXPECT_EQ(QUrlQuery(client.links.first()).queryItemValue("body", QUrl::FullyDecoded),
              "新品到了");
    EXPECT_TRUE(window->Sent);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CustomerNotifyTest, AChosenOrTypedNameOfAnyTypeReplacesSubjectAndBody)
{
    // The whole subject and body are replaced, even by nothing: 第二 has an empty title and wipes
    // the handwritten subject. A name that matches no template changes neither field.
    const struct
    {
        bool typed;
        const char *name;
        const char *subject;
        const char *body;
    } cases[] = {
        {false, "第二", "", "第二封"},
        // A template of another type, by its name.
        {true, "发货X", "发货张三", "已发货"},
        // Letter case as the data compares it.
        {true, "发货x", "发货张三", "已发货"},
        // No such template: what is there stays.
        {true, "没有", "我写的标题", "我写的正文"},
        {true, "", "我写的标题", "我写的正文"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = open();
        window->suiEdit2->setText("我写的标题");
        window->RichEdit1->setPlainText("我写的正文");
        if (c.typed) {
            // Clearing passes through an empty name, which matches no template and leaves the
            // handwritten text alone. The name then goes in as a whole, so no half-typed name is
            // looked up on the way.
            window->suitempComboBox1->lineEdit()->clear();
            window->suitempComboBox1->lineEdit()->insert(QString::fromUtf8(c.name));
        } else {
            window->suitempComboBox1->setCurrentIndex(
                window->suitempComboBox1->findText(QString::fromUtf8(c.name)));
        }
        EXPECT_EQ(window->suiEdit2->text(), c.subject);
        EXPECT_EQ(window->RichEdit1->toPlainText(), c.body);
        EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");
    }
}

TEST_F(CustomerNotifyTest, TheChatsGoToTheCustomerOfTheWindow)
{
    // A QQ of blanks counts as missing, so this customer gets the same refusal as one without a
    // number.
    rows::customer("noqq").set("QQ", "  ").add();
    const struct
    {
        const char *customer;
        const char *qqMessage; // empty: the chat opens
        const char *uin;
    } cases[] = {
        {"buyer", "", "12345"},
        {"noqq", "该客户QQ信息不存在！", ""},
        {"ghost", "提取客户信息失败，操作失败！", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        auto window = open(c.customer);
        UrlCatcher browser;
        // Opening on "ghost" has already shown a loading message; without the clear it would be
        // counted with the chat's own.
        folder.dialogs().clear();
        QTest::mouseClick(window->ToolButton3, Qt::LeftButton);
        if (*c.qqMessage) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList({c.qqMessage}));
            EXPECT_TRUE(browser.urls.isEmpty());
        } else {
            ASSERT_EQ(browser.urls.size(), 1);
            EXPECT_EQ(browser.urls.first().path(), "/msgrd");
            EXPECT_EQ(QUrlQuery(browser.urls.first()).queryItemValue("Uin"), c.uin);
            // The chat link carries no text, so the mail's body is put on the clipboard for
            // pasting into the chat.
            EXPECT_EQ(QApplication::clipboard()->text(), window->RichEdit1->toPlainText());
        }
        // Wangwang needs no customer row: the page of the window's nickname.
        browser.urls.clear();
        // Runs for "noqq" and "ghost" too, where the QQ chat was refused: the id of the window
        // goes into strID as it is.
        window->N33->trigger();
        ASSERT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(browser.urls.first().path(), "/wangwang.asp");
        EXPECT_EQ(QUrlQuery(browser.urls.first()).queryItemValue("strID"), c.customer);
    }
}

TEST_F(CustomerNotifyTest, ClearEmptiesTheBodyAndCloseEndsTheWindow)
{
    auto window = open();
    // Clearing empties the body alone; the subject filled from the template must survive it.
    window->N32->trigger();
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
    EXPECT_EQ(window->suiEdit2->text(), "张三您好");
    window->N29->trigger();
    EXPECT_FALSE(window->isVisible());
}

} // namespace

#include "CustomerNotifyTest.moc"

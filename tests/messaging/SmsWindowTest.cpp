#include "SmsFixture.h"

#include "core/DataHelpers.h"
#include "messaging/MS.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "support/HttpLimits.h"
#include "platform/secrets/Secrets.h"
#include "support/RowBuilders.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace smswindowtest_detail {

void addTemplate(const QString &title, const QString &content)
{
    Db::exec(MainConnStr, "insert into zt_sms_title (Title, Content) values (?, ?)",
             {title, content});
}

} // namespace smswindowtest_detail

class SmsWindowTest : public SmsFixture
{
protected:
    std::unique_ptr<TForm_MS> open(const QString &number = QString(),
                                   const QString &tradeId = QString(),
                                   const QString &stage = QString())
    {
        auto window = std::make_unique<TForm_MS>();
        window->PhoneNumbers = number;
        window->TradeID = tradeId;
        window->CallerStage = stage;
        window->show();
        // What the opening has to say comes once the window stands.
        QApplication::processEvents();
        return window;
    }
};

// The check goes out with the account as stored, at the send page's showing and again as an
// opening step; only a whole "1" means the account works.
TEST_F(SmsWindowTest, TheAccountCheckTellsTheGatewayState)
{
    const struct
    {
        QByteArray reply;
        const char *state;
        const char *colour;
    } cases[] = {
        {"1", "短信网关：正常", "green"},
        {"0", "短信网关：异常", "red"},
        {"1\r\n", "短信网关：异常", "red"},
        {"OK", "短信网关：异常", "red"},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        checkReply = c.reply;
        auto window = open();
        EXPECT_EQ(window->Label10->text(), QString::fromUtf8(c.state)) << c.reply.constData();
        EXPECT_TRUE(window->Label10->styleSheet().contains(c.colour));
        const auto checks = requestsOf("smsAU");
        ASSERT_EQ(checks.size(), 2);
        EXPECT_EQ(checks.first().target, "/smsAPI.aspx?Msg=smsAU&User=shop1&PWD=pw9");
    }

    // Showing the send page again checks again, with the account as it is stored now.
    auto window = open();
    SaveSmsAccount("shop1", "pw&9");
    window->PageControl1->setCurrentIndex(3);
    window->PageControl1->setCurrentIndex(0);
    const LocalHttpServer::Request last = requestsOf("smsAU").last();
    EXPECT_EQ(last.formValue("PWD"), "pw&9");
    EXPECT_EQ(last.formFields().size(), 3) << last.target.constData();
}

// A gateway that cannot be reached: an error box naming the host only, Label10 empty, and no
// remembered template taken.
TEST_F(SmsWindowTest, AnUnreachableGatewayLeavesTheWindowUsable)
{
    smswindowtest_detail::addTemplate("甲", "你好");
    Db::exec(MainConnStr, "insert into MyStyle (Type, Value, Remark) values ('Snd__SMsModal', 0, '')");
    server.setReply({500, "oops"});
    auto window = open("13912345678", QString(), "发货出库");
    const QStringList shown = folder.dialogs().texts();
    ASSERT_EQ(shown.size(), 2);
    for (const QString &text : shown) {
        EXPECT_TRUE(text.contains("127.0.0.1")) << text.toStdString();
        EXPECT_FALSE(text.contains("pw9")) << text.toStdString();
    }
    EXPECT_TRUE(window->Label10->text().isEmpty());
    EXPECT_EQ(window->ComboBox2->currentIndex(), -1);
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
}

// No gateway address yet: one message once the window stands, the state in Label10, the
// templates and the address book at hand, and a send refused with the same message.
TEST_F(SmsWindowTest, WithoutAGatewayTheWindowSaysSoOnceAndStaysUsable)
{
    Settings::setValue(PeerSettings::SmsGatewayHostKey, QString());
    smswindowtest_detail::addTemplate("甲", "你好");
    auto window = open("13912345678");
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"未设置短信网关地址，无法发送短信！"});
    EXPECT_EQ(window->Label10->text(), "短信网关：未设置");
    EXPECT_GT(window->width(), 300);
    EXPECT_GT(window->height(), 200);

    // Going back to the send page does not say it again.
    window->PageControl1->setCurrentIndex(1);
    window->PageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(folder.dialogs().texts().size(), 1);

    window->ComboBox2->setEditText("甲");
    EXPECT_EQ(window->Memo1->toPlainText(), "你好");
    folder.dialogs().clear();
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"未设置短信网关地址，无法发送短信！"});
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SmsWindowTest, SendShowsTheReplysMessage)
{
    const struct
    {
        QByteArray reply;
        int status;
        const char *message; // empty: none
    } cases[] = {
        {"0", 200, "发短信失败,账户无效（发送到：13912345678）"},
        {"1", 200, "发短信成功,发送到：（13912345678）"},
        {"2", 200, "发短信失败,余额不足（发送到：13912345678）"},
        {"3", 200, "发短信失败,被拒绝（发送到：13912345678）"},
        {"OK", 200, "发短信结果不明,短信网关的回复无法识别（发送到：13912345678）"},
        {"1\r\n", 200, "发短信结果不明,短信网关的回复无法识别（发送到：13912345678）"},
        {"", 200, "发短信结果不明,短信网关的回复无法识别（发送到：13912345678）"},
        {"<html><body>维护中</body></html>", 200,
         "发短信结果不明,短信网关的回复无法识别（发送到：13912345678）"},
        {QByteArray("\x00\xff\x01", 3), 200,
         "发短信结果不明,短信网关的回复无法识别（发送到：13912345678）"},
    };
    auto window = open("13912345678");
    window->Memo1->setPlainText("A-B_C&x=1");
    for (const auto &c : cases) {
        folder.dialogs().clear();
        sendReply = c.reply;
        window->SpeedButton5->click();
        const QStringList expected =
            *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(folder.dialogs().texts(), expected) << c.reply.constData();
    }
    // The text arrives as one Body value. (The URL layer writes "-", "_", "." and "~" as
    // themselves, which the gateway reads as the same text as "%2D", "%5F", ...)
    const LocalHttpServer::Request sent = requestsOf("smsSnd").last();
    EXPECT_TRUE(sent.target.startsWith("/smsAPI.aspx?Msg=smsSnd&User=shop1&PWD=pw9&Tel=13912345678&Body="))
        << sent.target.constData();
    EXPECT_TRUE(sent.target.endsWith("&Body=A-B_C%26x%3D1")) << sent.target.constData();
    EXPECT_EQ(sent.formValue("Body"), "A-B_C&x=1");
    EXPECT_EQ(sent.formFields().size(), 5);

    // An HTTP error: the error box names the host, never the password or the address.
    folder.dialogs().clear();
    server.setReply({500, "oops"});
    window->SpeedButton5->click();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    const QString error = folder.dialogs().lastText();
    EXPECT_TRUE(error.contains("127.0.0.1")) << error.toStdString();
    EXPECT_FALSE(error.contains("pw9"));
    EXPECT_FALSE(error.contains("smsAPI"));
}

// A gateway that drips its answer a byte at a time never falls silent: the send ends at the
// total limit with an error, and closing the window during it ends it at once.
TEST_F(SmsWindowTest, ADrippingGatewayEndsInTimeAndOnClosing)
{
    auto window = open("13912345678");
    window->Memo1->setPlainText("你好");
    server.setHandler([](const LocalHttpServer::Request &) {
        LocalHttpServer::Reply drip;
        drip.body = QByteArray(500, '1');
        drip.dripMs = 20;
        return drip;
    });
    QElapsedTimer clock;
    clock.start();
    {
        const testkit::ScopedHttpLimits limits(300);
        window->SpeedButton5->click();
    }
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().icon, UserDialogs::Icon::Error);

    // Closed while the gateway drips, with the default limit of minutes: at once, and quietly.
    folder.dialogs().clear();
    server.setHandler([&window](const LocalHttpServer::Request &) {
        QTimer::singleShot(0, window.get(), [&window] { window->close(); });
        LocalHttpServer::Reply drip;
        drip.body = QByteArray(500, '1');
        drip.dripMs = 20;
        return drip;
    });
    clock.restart();
    window->SpeedButton5->click();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// What 发送 puts into Tel and Body.
TEST_F(SmsWindowTest, SendTakesTheNumberAsTypedAndDropsBlanksAndLineBreaks)
{
    const struct
    {
        const char *number;
        const char *message;
        const char *query; // the end of the request
    } cases[] = {
        {"13912345678", "您 好\n再见 ", "&Tel=13912345678&Body=%E6%82%A8%E5%A5%BD%E5%86%8D%E8%A7%81"},
        {"13912345678", "a　b\tc", "&Body=a%E3%80%80b+c"}, // full-width blank and tab stay
        {"13900000001,13900000002", "", "&Tel=13900000001%2C13900000002&Body="},
        {" 139", "x", "&Tel=%20139&Body=x"}, // not trimmed
    };
    auto window = open();
    for (const auto &c : cases) {
        window->ComboBox1->setEditText(QString::fromUtf8(c.number));
        window->Memo1->setPlainText(QString::fromUtf8(c.message));
        window->SpeedButton5->click();
        const QByteArray target = requestsOf("smsSnd").last().target;
        EXPECT_TRUE(target.endsWith(c.query)) << target.constData();
    }
    EXPECT_EQ(requestsOf("smsSnd").size(), 4);

    // A long text goes out whole, past the 1999 bytes of the old encoder.
    window->ComboBox1->setEditText("13912345678");
    window->Memo1->setPlainText(QString(300, QChar(0x4E2D)));
    window->SpeedButton5->click();
    EXPECT_EQ(requestsOf("smsSnd").last().formValue("Body"), QString(300, QChar(0x4E2D)).toUtf8());

    // No number: nothing goes out.
    folder.dialogs().clear();
    window->ComboBox1->setEditText(QString());
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"目标号码不能为空！"});
    EXPECT_EQ(requestsOf("smsSnd").size(), 5);
}

// From the shipping window: the remembered position selects the template, which is filled from
// the order; choosing another stores its position for the stage.
TEST_F(SmsWindowTest, TheTemplateOfTheStageIsRememberedByPosition)
{
    using smswindowtest_detail::addTemplate;
    addTemplate("催付", "{.客户网名.}请付款");
    addTemplate("到账", "{.实际收款.}元已收到");
    rows::order("T1").customer("buyer").line(rows::line("A", 1)).set("RcvValue", 12.5).add();
    SaveStyleValue("Snd__SMsModal", 1, "发货出库-单条短信默认模板");

    auto window = open("13912345678", "T1", "发货出库");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty())
        << folder.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(window->ComboBox2->currentIndex(), 1);
    EXPECT_EQ(window->ComboBox2->currentText(), "到账");
    EXPECT_EQ(window->Memo1->toPlainText(), "12.5元已收到");
    EXPECT_EQ(window->Label2->text(), "字符数：8");

    window->ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(window->Memo1->toPlainText(), "buyer请付款");
    const Db::Rows stored =
        Db::select(MainConnStr, "select Value, Remark from MyStyle where Type = 'Snd__SMsModal'");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(0).toInt(), 0);
    EXPECT_EQ(stored.first().value(1).toString(), "发货出库-单条短信默认模板");

    // A title typed that is no template: the message stays, the position is -1.
    window->ComboBox2->setEditText("无此模板");
    EXPECT_EQ(window->Memo1->toPlainText(), "buyer请付款");
    EXPECT_EQ(LoadStyleValue("Snd__SMsModal", 9), -1);

    // From the main menu: no order, no stage; every placeholder becomes empty.
    auto plain = open();
    EXPECT_EQ(plain->ComboBox2->currentIndex(), -1);
    plain->ComboBox2->setFocus();
    plain->ComboBox2Enter();
    plain->ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(plain->Memo1->toPlainText(), "元已收到");
    EXPECT_EQ(LoadStyleValue("Snd__SMsModal", 9), -1);
}

TEST_F(SmsWindowTest, OrderValuesFillTheTemplates)
{
    using smswindowtest_detail::addTemplate;
    addTemplate("多件", "{.商品名称.}/{.客户姓名.}/{.店铺名称.}");
    addTemplate("空", "");
    addTemplate("无", "原样 文字");
    rows::order("T2")
        .customer("buyer")
        .customerName("张{.客户姓名.}")
        .shop("小店")
        .line(rows::line("A", 1).name("T恤"))
        .line(rows::line("B", 1).name("裤"))
        .line(rows::line("C", 1).name("帽"))
        .add();
    SaveStyleValue("Contact_SMsModal", 0, "");

    auto window = open("13912345678", "T2", "订单审核");
    EXPECT_EQ(window->Memo1->toPlainText(), "T恤等/张{.客户姓名.}/小店");
    window->ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(window->Memo1->toPlainText(), "原样 文字");
    window->ComboBox2->setCurrentIndex(1);
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(window->Label2->text(), "字符数：0");

    // An order that cannot be found: both messages, and the window opens.
    folder.dialogs().clear();
    auto missing = open("13912345678", "nothing", "订单审核");
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"获取交易信息失败！", "获取商品信息失败！"}));
    // The position remembered last is that of the empty template.
    EXPECT_TRUE(missing->Memo1->toPlainText().isEmpty());
}

TEST_F(SmsWindowTest, TheCustomerHintNamesTheOneCustomerOfTheNumber)
{
    rows::customer("甲").name("张三").cellphone("13912345678").times(3).set("Adr", "杭州").add();
    rows::customer("乙").tel("0571-13800000000").add();
    rows::customer("丙").tel("13800000000").add();
    rows::customer("丁").tel("1_3").add();
    const struct
    {
        const char *number;
        const char *hint;
    } cases[] = {
        {"1391234", "网名：甲；姓名：张三；交易次数：3\n地址：杭州"},
        {"13800000000", "\n"}, // two customers
        {"999", "\n"},
        {"", ""},
        {"_", "网名：丁；姓名：；交易次数：0\n地址："}, // "_" is no wildcard
        {"%", "\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SmsCustomerHint(QString::fromUtf8(c.number)), QString::fromUtf8(c.hint))
            << c.number;

    auto window = open("1391234");
    EXPECT_EQ(window->Memo2->toPlainText(), "网名：甲；姓名：张三；交易次数：3\n地址：杭州");
    window->ComboBox1->setEditText("999");
    EXPECT_EQ(window->Memo2->toPlainText(), "\n");
}

// The lists of both boxes are filled once, when the box is entered with an empty list.
TEST_F(SmsWindowTest, ListsAreFilledOnceWithoutTouchingTheTypedText)
{
    Db::exec(MainConnStr, "insert into zt_sms_addresslist (Name, TelNum) values ('a', '13700000001')");
    smswindowtest_detail::addTemplate("甲", "x");
    auto window = open();
    EXPECT_EQ(window->ComboBox1->count(), 1);
    EXPECT_TRUE(window->ComboBox1->currentText().isEmpty());

    auto withNumber = open("13912345678");
    EXPECT_EQ(withNumber->ComboBox1->currentText(), "13912345678");
    EXPECT_EQ(withNumber->ComboBox2->count(), 1);
    Db::exec(MainConnStr, "insert into zt_sms_title (Title, Content) values ('乙', 'y')");
    withNumber->ComboBox2Enter();
    EXPECT_EQ(withNumber->ComboBox2->count(), 1);
}

TEST_F(SmsWindowTest, SettingsAreCheckedBeforeTheyAreSaved)
{
    auto window = open();
    window->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(window->Edit7->text(), "shop1");
    EXPECT_EQ(window->Edit8->text(), "pw9");
    EXPECT_EQ(window->Edit8->echoMode(), QLineEdit::Password);

    // The check refuses the new account: nothing saved.
    folder.dialogs().clear();
    window->Edit7->setText("shop2");
    window->Edit8->setText("new&pw");
    checkReply = "0";
    window->BitBtn3->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"短信网关设置不合法，请重新设置！"});
    EXPECT_EQ(requestsOf("smsAU").last().formValue("User"), "shop2");
    EXPECT_EQ(requestsOf("smsAU").last().formValue("PWD"), "new&pw");
    EXPECT_EQ(ReadSmsGateway().SmsUserName, "shop1");

    // Accepted: saved, the password sealed, and read back by the client.
    folder.dialogs().clear();
    checkReply = "1";
    window->BitBtn3->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"保存成功！"});
    const QString stored =
        Db::scalar(MainConnStr, "select SMSPWD from zt_baseInfo limit 1").toString();
    EXPECT_FALSE(stored.contains("new&pw"));
    EXPECT_TRUE(Secrets::isSealed(stored));
    EXPECT_EQ(ReadSmsGateway().SmsUserName, "shop2");
    EXPECT_EQ(ReadSmsGateway().SmsPassword, "new&pw");
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_baseInfo").toInt(), 1);
}

// An empty field asks first: OK stores without a check, Cancel names the empty field.
TEST_F(SmsWindowTest, AnEmptyAccountFieldIsConfirmed)
{
    const struct
    {
        const char *user;
        const char *password;
        UserDialogs::Answer answer;
        const char *message;
        const char *storedUser;
    } cases[] = {
        {"shop3", "", UserDialogs::Answer::Ok, "保存成功！", "shop3"},
        {"shop3", "", UserDialogs::Answer::Cancel, "短信网关密码不能为空，请设置！", "shop1"},
        {"", "pw", UserDialogs::Answer::Cancel, "短信网关账号不能为空，请设置！", "shop1"},
    };
    for (const auto &c : cases) {
        SaveSmsAccount("shop1", "pw9");
        auto window = open();
        window->PageControl1->setCurrentIndex(3);
        const qsizetype checks = requestsOf("smsAU").size();
        folder.dialogs().clear();
        window->Edit7->setText(QString::fromUtf8(c.user));
        window->Edit8->setText(QString::fromUtf8(c.password));
        folder.dialogs().answer(c.answer);
        window->BitBtn3->click();
        ASSERT_EQ(folder.dialogs().shown().size(), 2) << c.message;
        EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
        EXPECT_TRUE(folder.dialogs().shown().first().text.startsWith("确认不设置短信网关的接口参数！"));
        EXPECT_EQ(folder.dialogs().lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(requestsOf("smsAU").size(), checks);
        const SmsGateway stored = ReadSmsGateway();
        EXPECT_EQ(stored.SmsUserName, QString::fromUtf8(c.storedUser));
        if (c.answer == UserDialogs::Answer::Ok)
            EXPECT_TRUE(stored.SmsPassword.isEmpty());
    }
}

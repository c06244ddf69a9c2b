/*
 * Exercises the commands that contact a buyer from the shipping window: notice mails, text
 * messages and chat links. Orders and customers are seeded first, then the window is opened and a
 * menu action triggered on the selected or ticked rows. MessageWindows stands in for the mail and
 * SMS windows and records the requests, while UrlCatcher collects the links. Refusals are read
 * from the recorded dialogs. The template filler is also called directly, since it reports
 * problems in its result instead of showing them.
 */
#include "ShippingWindowFixture.h"

#include "catalogue/SelSmsModal.h"
#include "core/AppGlobals.h"
#include "order/shipping/ShippingContact.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/MessageWindows.h"
#include "support/RowBuilders.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QUrlQuery>

namespace {

using namespace shipping_test;

// Adds recorders for the message windows to the shipping window fixture. They are installed after
// the base set-up and removed before its tear-down.
class ShippingContactTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        // Reads the order's log at the moment the mail window opens, which is the one way to see
        // whether an entry was written before or after it.
        messages.onMail = [this](Openers::NoticeMail &mail) {
            logAtOpening << rows::tradeLog(mail.TradeID).join(u',');
        };
        messages.install();
    }
    void TearDown() override
    {
        messages.uninstall();
        ShippingWindowTest::TearDown();
    }
    // Call it before triggering the command, because the picker is modal and has to be answered
    // while it is open. The title becomes the picker's result, and an empty one stands for a
    // cancelled choice.
    static void pickTemplate(const QString &title)
    {
        whenShown<TForm_selSmsModal>([title](TForm_selSmsModal *picker) {
            EXPECT_EQ(picker->CallerStage, QStringLiteral("发货出库"));
            picker->SelSmsTitle = title;
        });
    }
    static void smsTemplate(const QString &title, const QString &content)
    {
        Db::insertRow(MainConnStr, QStringLiteral("zt_sms_title"),
                      {{QStringLiteral("Title"), title}, {QStringLiteral("Content"), content}});
    }

    // Stays ahead of the three references below, which bind to its lists; members are initialised
    // in the order of declaration. Clearing sms therefore clears the recorder itself.
    MessageWindows messages;
    QList<Openers::SmsRequest> &sms = messages.sms;
    QList<QList<Openers::BulkSmsRow>> &bulk = messages.bulk;
    QList<Openers::NoticeMail> &mails = messages.mails;
    QStringList logAtOpening;
};

TEST_F(ShippingContactTest, NoticeMailsLogBeforeOrAfterTheWindowWhetherSentOrNot)
{
    rows::customer("buyer").email("b@x.cn").add();
    rows::order("T1").customer("buyer").shop("小店").stage("收款发货").add();
    rows::order("T2").customer("nobody").stage("收款发货").add();
    auto window = openBound("T1");

    window->N25->trigger();
    window->N26->trigger();
    window->N27->trigger();
    ASSERT_EQ(mails.size(), 3);
    // The reminder is already logged when its window opens. The second window still sees just the
    // reminder and the third lacks 发货通知, so the other two notices are logged after their windows.
    EXPECT_EQ(logAtOpening, (QStringList{"交易提醒", "交易提醒", "交易提醒,收款通知"}));
    EXPECT_EQ(rows::tradeLog("T1"), (QStringList{"交易提醒", "收款通知", "发货通知"}));
    const char *codes[] = {"JYTX", "SKTZ", "FHTZ"};
    const char *subjects[] = {"来自“小店”的交易提醒", "来自“小店”的收款通知",
                              "来自“小店”的发货通知"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mails.at(i).TemplateCode, QString::fromLatin1(codes[i]));
        EXPECT_EQ(mails.at(i).MailSubject, QString::fromUtf8(subjects[i]));
        EXPECT_EQ(mails.at(i).MailTo, "b@x.cn");
        EXPECT_EQ(mails.at(i).TradeID, "T1");
    }

    // A buyer without a customer record: the window opens without an address.
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("T2"));
    window->N27->trigger();
    ASSERT_EQ(mails.size(), 4);
    EXPECT_EQ(mails.last().MailTo, QString());
    // The entry is written even though there was no address to send to.
    EXPECT_EQ(rows::tradeLog("T2"), QStringList{"发货通知"});
}

TEST_F(ShippingContactTest, BulkSmsTakesTheTickedBuyersWithAMobileLastRowFirst)
{
    // Three placeholders the filler knows and one it does not, which must stay in the text as it
    // stands.
    smsTemplate("发货", "{.客户网名.}您好，{.商品名称.}已发出，单号{.包裹编号.}{.未知.}");
    rows::customer("a").set("cellphone", "13800000001").add();
    // Neither field holds a mobile number: one is a word, the other a landline. B is ticked but
    // must drop out of the batch.
    rows::customer("b").set("cellphone", "无").tel("0571-8888").add();
    // The mobile number sits in the telephone field behind a word, so it has to be picked out of
    // the text.
    rows::customer("c").tel("电话15900000003").add();
    rows::order("A")
        .customer("a")
        .stage("收款发货")
        .waybill("W1")
        .line(rows::line("G1", 1).name("杯子"))
        .line(rows::line("G2", 1).name("碟子"))
        .add();
    rows::order("B").customer("b").stage("收款发货").add();
    rows::order("C").customer("c").stage("收款发货").line(rows::line("G3", 1).name("勺子")).add();
    auto window = openBound();
    ASSERT_EQ(keys(*window), (QStringList{"C", "B", "A"}));
    window->ListView2->rows()->tickAll();

    // The blanks around the title must not keep the template from being found.
    pickTemplate(" 发货 ");
    window->N6->trigger();

    ASSERT_EQ(bulk.size(), 1);
    const QList<Openers::BulkSmsRow> &rows = bulk.first();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).tradeId, "A"); // the lower row of the list first
    EXPECT_EQ(rows.at(0).phone, "13800000001");
    // Two lines of goods give the first name followed by 等, whereas C's single line gives the bare
    // name. C has no waybill number, so that placeholder becomes empty in its text.
    EXPECT_EQ(rows.at(0).text, "a您好，杯子等已发出，单号W1{.未知.}");
    EXPECT_EQ(rows.at(0).nickname, "a");
    EXPECT_EQ(rows.at(1).tradeId, "C");
    EXPECT_EQ(rows.at(1).phone, "15900000003");
    EXPECT_EQ(rows.at(1).text, "c您好，勺子已发出，单号{.未知.}");
    // Ticked rows go to the bulk window alone; the single message window must not open as well.
    EXPECT_TRUE(sms.isEmpty());

    // A cancelled picker ends silently; an empty template is refused.
    pickTemplate(QString());
    window->N6->trigger();
    smsTemplate("空", "");
    pickTemplate("空");
    window->N6->trigger();
    // Still the one batch from before: neither the cancelled nor the empty template sent anything
    // on.
    EXPECT_EQ(bulk.size(), 1);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"短信模板内容为空，操作失败！"});
}

TEST_F(ShippingContactTest, SingleSmsFindsTheMobileInEachFieldOnItsOwn)
{
    // An empty number and a null one are different outcomes: with an empty one the window opens
    // with no number filled in, with a null one a dialog refuses and nothing opens.
    struct Case
    {
        const char *cellphone;
        const char *tel;
        const char *number; // nullptr: refused with `message`
        const char *message;
    };
    // In the third case 1591234 and 5678 would join to the valid-looking 15912345678, which
    // belongs to nobody. Two blank fields are refused, but a field with unusable text still opens
    // the window.
    const Case cases[] = {
        {"13812345678", "", "13812345678", ""},
        {"", "手机15912345678", "15912345678", ""},
        {"1591234", "5678", "", ""}, // never across the two fields
        {"无", "", "", ""},
        {"", "", nullptr, "提取客户的手机号码信息失败，操作失败！"},
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        const QString buyer = QStringLiteral("buyer%1").arg(i);
        rows::customer(buyer)
            .set("cellphone", QString::fromUtf8(cases[i].cellphone))
            .tel(QString::fromUtf8(cases[i].tel))
            .add();
        rows::order(QStringLiteral("T%1").arg(i)).customer(buyer).stage("收款发货").add();
    }
    rows::order("NOBODY").customer("nobody").stage("收款发货").add();
    auto window = openBound();
    for (int i = 0; i < count; ++i) {
        const Case &c = cases[i];
        const QString key = QStringLiteral("T%1").arg(i);
        window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey(key));
        // Both recorders are emptied for each case, so the size of 1 and the last dialog text
        // cannot stem from the order before.
        sms.clear();
        folder.dialogs().clear();
        window->N6->trigger();
        if (c.number) {
            ASSERT_EQ(sms.size(), 1) << c.cellphone;
            EXPECT_EQ(sms.first().PhoneNumbers, QString::fromUtf8(c.number)) << c.cellphone;
            EXPECT_EQ(sms.first().TradeID, key);
            EXPECT_EQ(sms.first().CallerStage, "发货出库");
        } else {
            EXPECT_TRUE(sms.isEmpty());
            EXPECT_EQ(folder.dialogs().lastText(), QString::fromUtf8(c.message));
        }
    }
    // No customer record.
    window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey("NOBODY"));
    sms.clear();
    window->N6->trigger();
    EXPECT_TRUE(sms.isEmpty());
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("提取客户信息失败，操作失败！"));
}

TEST_F(ShippingContactTest, TemplateFillerLeavesAnEmptyKeyAloneAndSaysWhatIsMissing)
{
    // The order has no goods lines, which makes the goods name the one thing the filler cannot
    // supply.
    rows::order("T1").customer("buyer").stage("收款发货").waybill("W9").add();
    // With an empty key nothing is looked up: the placeholders stay and no notice is given.
    const FilledSms unread = FillShippingSmsTemplate(QString(), "{.客户网名.}");
    EXPECT_EQ(unread.text, "{.客户网名.}");
    EXPECT_TRUE(unread.notices.isEmpty());

    const FilledSms filled =
        FillShippingSmsTemplate("T1", "{.客户网名.}/{.商品名称.}/{.包裹编号.}");
    EXPECT_EQ(filled.text, "buyer//W9");
    EXPECT_EQ(filled.notices, QStringList{"获取商品信息失败！"});
    // An unknown order differs from an empty key: the placeholder is emptied, and both the order
    // and its goods are reported.
    const FilledSms missing = FillShippingSmsTemplate("NONE", "{.客户网名.}!");
    EXPECT_EQ(missing.text, "!");
    EXPECT_EQ(missing.notices, (QStringList{"获取交易信息失败！", "获取商品信息失败！"}));
    // The filler hands its notices back to the caller and must not open a dialog itself.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(ShippingContactTest, ChatLinksAreEncodedAndABlankQqIsRefused)
{
    Settings::setValue(PeerSettings::WangwangHostKey, "http://ww.example.com");
    UrlCatcher catcher;
    // The blank and the ampersand would break a link built by plain concatenation; an unencoded
    // ampersand would end the parameter at "a b".
    rows::customer("a b&c").set("QQ", "12345").add();
    // Blanks alone count as no QQ number, so the refusal is the one for missing QQ data, not the
    // one for a missing customer.
    rows::customer("blank").set("QQ", "   ").add();
    rows::order("A").customer("a b&c").stage("收款发货").add();
    rows::order("B").customer("blank").stage("收款发货").add();
    rows::order("C").customer("nobody").stage("收款发货").add();
    auto window = openBound("B");
    OrderListModel *list = window->ListView2->rows();

    window->QQ1->trigger();
    window->ListView2->selectOnly(list->rowOfKey("C"));
    window->QQ1->trigger();
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"该客户QQ信息不存在！", "提取客户信息失败，操作失败！"}));
    EXPECT_TRUE(catcher.urls.isEmpty());

    window->ListView2->selectOnly(list->rowOfKey("A"));
    window->QQ1->trigger();
    window->N28->trigger();
    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrlQuery chat(catcher.urls.at(0));
    EXPECT_EQ(catcher.urls.at(0).path(), "/msgrd");
    EXPECT_EQ(chat.queryItemValue("Uin", QUrl::FullyDecoded), "12345");
    EXPECT_EQ(chat.queryItemValue("Exe"), "QQ");
    const QUrl wangwang = catcher.urls.at(1);
    EXPECT_EQ(wangwang.path(), "/wangwang.asp");
    EXPECT_EQ(QUrlQuery(wangwang).queryItemValue("strID", QUrl::FullyDecoded), "a b&c");
    // Checks the raw form too, since the ampersand must go out as %26 to stay part of the name.
    EXPECT_TRUE(wangwang.toEncoded().contains("%26c"));

    // An order gone since the list was read.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='A'"));
    folder.dialogs().clear();
    window->QQ1->trigger();
    window->N28->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"无效的订单！", "无效的订单！"}));
    EXPECT_EQ(catcher.urls.size(), 2);
}

} // namespace

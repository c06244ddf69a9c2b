#include "ReviewWindowFixture.h"

#include "catalogue/SelSmsModal.h"
#include "core/AppGlobals.h"
#include "order/review/Contact.h"
#include "order/review/OrderContact.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/MessageWindows.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/Openers.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace ordercontacttest_detail {

// Keeps the two phone fields apart, since the lookup treats them differently; either may be empty.
void buyer(const QString &nick, const QString &cellphone, const QString &tel)
{
    rows::customer(nick).set("cellphone", cellphone).tel(tel).add();
}

} // namespace ordercontacttest_detail

class OrderContactTest : public review_test::ReviewWindowTest<>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        // The lambda reads sendMail each time a mail window opens, so a test can switch from
        // unsent to sent midway.
        messages.onMail = [this](Openers::NoticeMail &mail) { mail.Sent = sendMail; };
        messages.install();
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        messages.uninstall();
    }
    static void pickTemplate(const QString &title)
    {
        // The picker is modal and blocks the click that opens it. The timer is therefore queued
        // beforehand and fires inside the picker's own event loop.
        QTimer::singleShot(0, [title] {
            if (auto *picker =
                    qobject_cast<TForm_selSmsModal *>(QApplication::activeModalWidget())) {
                // The choice travels in SelSmsTitle, not in the dialog result: reject() merely
                // closes the picker, and an empty title means cancelled.
                picker->SelSmsTitle = title;
                picker->reject();
            }
        });
    }

    MessageWindows messages;
    // These are references into `messages`, which has to be declared first because members are
    // initialised in declaration order.
    QList<Openers::SmsRequest> &sms = messages.sms;
    QList<QList<Openers::BulkSmsRow>> &bulk = messages.bulk;
    QList<Openers::NoticeMail> &mails = messages.mails;
    bool sendMail = false;
};

TEST_F(OrderContactTest, MobileNumberIsSoughtInEachFieldOnItsOwn)
{
    struct Case
    {
        const char *cellphone;
        const char *tel;
        const char *found;
    };
    // The cellphone field wins over the telephone field, and text around a number is ignored.
    // Joining the fields of the fourth case would give 13812345678901, which seems to contain a
    // mobile number.
    const Case cases[] = {
        {"13812345678", "15912345678", "13812345678"},
        {"", "电话13812345678", "13812345678"},
        {"", "17012345678", ""},
        {"1381234", "5678901", ""}, // never across the two fields
        {"", "0571-88886666", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuyerMobileNumber(QString::fromUtf8(c.cellphone), QString::fromUtf8(c.tel)),
                  QString::fromUtf8(c.found))
            << c.cellphone << " / " << c.tel;
}

// B has just a landline and gets no row, so three ticked orders give two rows, starting from the
// bottom of the list.
TEST_F(OrderContactTest, BulkSmsHasARowPerTickedOrderWithAMobileLastRowFirst)
{
    using namespace ordercontacttest_detail;
    buyer("甲", "13800000001", "");
    buyer("乙", "", "0571-88886666");
    buyer("丙", "", "13800000003");
    rows::order("A").number("JY-A").customer("甲").stage("确认订单").add();
    rows::order("B").number("JY-B").customer("乙").stage("确认订单").add();
    rows::order("C").number("JY-C").customer("丙").stage("确认订单").add();
    Db::exec(MainConnStr,
             "insert into zt_sms_title(Title,Content) values('催付','您好{.客户网名.}'),"
             "('空','')");
    auto window = open();
    OrderListModel *list = window->ListView2->rows();
    for (int row = 0; row < list->rowCount(); ++row)
        list->setTicked(row, true);

    // Cancelled picker, then an empty template: nothing opens.
    pickTemplate(QString());
    window->SpeedButton11->click();
    pickTemplate(QStringLiteral("空"));
    window->SpeedButton11->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"短信模板内容为空，操作失败！"});
    EXPECT_TRUE(bulk.isEmpty());

    // The blanks around the title have to be ignored, as the template is stored without them.
    pickTemplate(QStringLiteral(" 催付 "));
    window->N6->trigger();
    ASSERT_EQ(bulk.size(), 1);
    const QList<Openers::BulkSmsRow> &rows = bulk.first();
    ASSERT_EQ(rows.size(), 2);
    // The test does not presume how the list is sorted; it looks up which of the two orders stands
    // lower and expects that one first.
    const int lastA = list->rowOfKey("A"), lastC = list->rowOfKey("C");
    const QString first = lastC > lastA ? QStringLiteral("C") : QStringLiteral("A");
    EXPECT_EQ(rows.at(0).tradeId, first);
    EXPECT_EQ(rows.at(0).phone, first == "C" ? "13800000003" : "13800000001");
    EXPECT_EQ(rows.at(0).tradeNo, "JY-" + first);
    EXPECT_EQ(rows.at(0).nickname, first == "C" ? "丙" : "甲");
    EXPECT_FALSE(rows.at(0).text.isEmpty());
    EXPECT_TRUE(sms.isEmpty());
}

// The limit counts two bytes for a Chinese character. The leading "a" makes the count odd: 1 + 499
// * 2 = 999 fits, while the next character would end at 1001 and is dropped whole rather than
// split.
TEST_F(OrderContactTest, BulkTextIsCutAtAThousandBytesBetweenCharacters)
{
    using namespace ordercontacttest_detail;
    buyer("甲", "13800000001", "");
    rows::order("A").customer("甲").stage("确认订单").add();
    const QString text = QStringLiteral("a") + QString(600, QChar(0x4E2D)); // 1 + 1200 bytes
    const QList<Openers::BulkSmsRow> rows = BulkSmsRows({"A"}, text).rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().text, QStringLiteral("a") + QString(499, QChar(0x4E2D)));
}

// A landline still opens the window, with the number left blank for the user. No number at all, or
// an order whose customer has no record, is refused with its own message.
TEST_F(OrderContactTest, OneSmsOpensWithTheNumberFoundOrRefuses)
{
    using namespace ordercontacttest_detail;
    buyer("有手机", "", "13812345678");
    buyer("座机", "", "0571-88886666");
    buyer("无号", "", "");
    struct Case
    {
        const char *nick;
        const char *message; // nullptr: the window opens
        const char *number;
    };
    const Case cases[] = {
        {"有手机", nullptr, "13812345678"},
        {"座机", nullptr, ""},
        {"无号", "提取客户的手机号码信息失败，操作失败！", nullptr},
        {"没有客户", "提取客户信息失败，操作失败！", nullptr},
    };
    // The nickname doubles as the order key, so the TradeID check below can compare against it.
    // The last case gets an order but no customer row.
    for (const Case &c : cases)
        rows::order(QString::fromUtf8(c.nick))
            .customer(QString::fromUtf8(c.nick))
            .stage("确认订单")
            .add();
    auto window = open();
    for (const Case &c : cases) {
        folder.dialogs().clear();
        sms.clear();
        // With one row selected, the button that opened the bulk window for ticked orders opens
        // the single one.
        window->ListView2->selectOnly(
            window->ListView2->rows()->rowOfKey(QString::fromUtf8(c.nick)));
        window->SpeedButton11->click();
        if (c.message) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList{QString::fromUtf8(c.message)})
                << c.nick;
            EXPECT_TRUE(sms.isEmpty()) << c.nick;
        } else {
            ASSERT_EQ(sms.size(), 1) << c.nick;
            EXPECT_EQ(sms.first().PhoneNumbers, QString::fromUtf8(c.number)) << c.nick;
            EXPECT_EQ(sms.first().TradeID, QString::fromUtf8(c.nick));
            EXPECT_EQ(sms.first().CallerStage, "订单审核");
        }
    }
}

TEST_F(OrderContactTest, ChatLinksCarryEncodedValuesAndBlankQqIsRefused)
{
    using namespace ordercontacttest_detail;
    // The blank and the ampersand in the nickname test the encoding; the trailing blank in QQ
    // tests whether the value is passed on untouched.
    rows::customer("张 三&x").set("QQ", "12345 ").add();
    rows::customer("空QQ").set("QQ", "   ").add();
    rows::order("A").customer("张 三&x").stage("确认订单").add();
    rows::order("B").customer("空QQ").stage("确认订单").add();
    UrlCatcher catcher;
    auto window = open();
    OrderListModel *list = window->ListView2->rows();

    // Until the seller sets the Wangwang host, no nickname goes anywhere.
    window->ListView2->selectOnly(list->rowOfKey("A"));
    window->SpeedButton9->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"未设置旺旺联系页面的地址（设置项 Peers/WangwangHost），无法打开聊天窗口。"});
    EXPECT_TRUE(catcher.urls.isEmpty());
    folder.dialogs().clear();
    // Set after the first refusal, so the same open window has to pick up the new host.
    Settings::setValue(PeerSettings::WangwangHostKey, "http://ww.example.com");

    window->ListView2->selectOnly(list->rowOfKey("B"));
    window->SpeedButton6->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户QQ信息不存在！"});
    EXPECT_TRUE(catcher.urls.isEmpty());

    window->ListView2->selectOnly(list->rowOfKey("A"));
    window->SpeedButton6->click();
    window->SpeedButton9->click();
    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrl chat = catcher.urls.at(0);
    EXPECT_EQ(chat.path(), "/msgrd");
    const QUrlQuery chatQuery(chat);
    // Blanks matter for the emptiness check but are not trimmed from the link: "   " was refused
    // above, while "12345 " keeps its trailing blank.
    EXPECT_EQ(chatQuery.queryItemValue("Uin", QUrl::FullyDecoded), "12345 ");
    EXPECT_EQ(chatQuery.queryItemValue("Menu"), "No");
    const QUrl wangwang = catcher.urls.at(1);
    EXPECT_EQ(wangwang.path(), "/wangwang.asp");
    EXPECT_EQ(QUrlQuery(wangwang).queryItemValue("strID", QUrl::FullyDecoded), "张 三&x");
    // A raw ampersand would end strID and start another parameter, cutting the nickname to "张 三".
    EXPECT_TRUE(wangwang.toEncoded().contains("%26x"));

    // A vanished order: the review window and the search window say it their own way.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='A'");
    folder.dialogs().clear();
    window->SpeedButton9->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"无效的订单！"});
}

// Opening a notice must not mark the order; the flag and the log entries are written once the mail
// window reports it as sent.
TEST_F(OrderContactTest, NoticeMailsWriteOnlyWhenSent)
{
    using namespace ordercontacttest_detail;
    rows::customer("甲").email("a@example.com").add();
    rows::order("A").customer("甲").shop("小店").stage("确认订单").add();
    // Kept at another stage for the search window further down.
    rows::order("S").customer("甲").stage("交易完成").add();
    auto window = open();
    window->ListView2->selectOnly(0);

    window->N7->trigger();
    window->N9->trigger();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(0).TemplateCode, "CJTZ");
    EXPECT_EQ(mails.at(0).MailSubject, "来自“小店”的成交通知");
    EXPECT_EQ(mails.at(0).MailTo, "a@example.com");
    EXPECT_EQ(mails.at(1).TemplateCode, "JYTX");
    EXPECT_EQ(mails.at(1).MailSubject, "来自“小店”的交易提醒");
    // sendMail is still false here, so both windows were opened and left without sending.
    EXPECT_EQ(rows::orderValue("A", "bNotify").toInt(), 0);
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    // The same two actions again, now reported as sent; the log lists them in the order triggered.
    sendMail = true;
    window->N7->trigger();
    window->N9->trigger();
    EXPECT_EQ(rows::orderValue("A", "bNotify").toInt(), 1);
    EXPECT_EQ(rows::tradeLog("A"), (QStringList{"成交通知", "交易提醒"}));

    // A vanished order: the review window still opens the notice, the search window refuses.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='A'");
    mails.clear();
    window->N9->trigger();
    ASSERT_EQ(mails.size(), 1);
    // The shop can no longer be read, so its place in the subject stays empty.
    EXPECT_EQ(mails.first().MailSubject, "来自“”的交易提醒");
    TForm_TradeSearch search;
    search.show();
    search.ListView2->selectOnly(search.ListView2->rows()->rowOfKey("S"));
    // The row has to be loaded and current before the delete below, otherwise the refusal would
    // come from an empty selection.
    ASSERT_EQ(search.ListView2->currentKey(), "S");
    Db::exec(MainConnStr, "delete from zt_Trade");
    folder.dialogs().clear();
    mails.clear();
    search.Emailto1->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"提取客户信息失败，操作失败！"});
    EXPECT_TRUE(mails.isEmpty());
}

/*
 * Exercises text messages to customers from the customer list to the gateway. Mobile numbers are
 * collected from the customers into the local MSList table; the send loop then takes its rows in
 * order, fills the names into the text, requests one URL per row and writes the answer back as
 * that row's status. Text helpers and URL building are tested alone, the table functions with a
 * substitute sender, and the window with a local HTTP server in place of the gateway. The fixture
 * stores the server's address and the account before each test, and rows must be in MSList before
 * a window is opened over it.
 */
#include "core/AppGlobals.h"
#include "customer/CellPhoneList.h"
#include "customer/SmsRecipients.h"
#include "platform/db/Database.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PeerSettings.h"
#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextUtil.h"
#include "support/LocalHttpServer.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSqlRecord>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One MSList row as read back from the table. The status stays empty until the row has been sent.
struct MsRow
{
    QString nickname;
    QString name;
    QString number;
    QString status;
};

// The rows of this program's hand-over table.
QList<MsRow> msList()
{
    OwnHandOverTables();
    QList<MsRow> rows;
    // The values are taken by position, so the column order of the select must match the field
    // order of MsRow. Ordering by rowid gives insertion order, which the tests rely on when they
    // index the result.
    for (const QSqlRecord &r :
         Db::select(LocalConnStr, "select CustomerID, CustomerName, TelNumber, SndStatus "
                                  "from MSList order by rowid"))
        rows.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                     r.value(3).toString()});
    return rows;
}

// SndStatus is left out of the insert, so a new row counts as not sent yet.
void addMsRow(const QString &nickname, const QString &name, const QString &number)
{
    OwnHandOverTables();
    Db::exec(LocalConnStr,
             "insert into MSList (CustomerID, CustomerName, TelNumber) values (?, ?, ?)",
             {nickname, name, number});
}

// The password is written as passed in, so the caller decides whether it is sealed or clear text.
// The update has no condition and sets the account on every row of zt_baseInfo.
void setAccount(const QString &user, const QString &storedPassword)
{
    Db::exec(MainConnStr, "update zt_baseInfo set SMSUserName = ?, SMSPWD = ?",
             {user, storedPassword});
}

// Letters, line ends and common Chinese characters count 1 each, while 丂 and the full-width marks
// count 2. So "短信，" gives 1 + 1 + 2 = 4, the same as the four characters of "短信测试".
TEST(CountSmsCharsTest, CountsAsTheGbkBytesRun)
{
    const struct
    {
        const char *text;
        int expected;
    } cases[] = {
        {"短信测试", 4},     {"Hi\r\n", 4}, {"丂", 2},   {"", 0},
        {"abc", 3},          {"短信", 2},   {"短信，", 4}, {"a。b", 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountSmsChars(QString::fromUtf8(c.text)), c.expected) << c.text;

}

TEST(SmsMessageTest, TrimsAndCutsToWholeCharacters)
{
    EXPECT_EQ(PrepareSmsMessage(" \r\n\t您好\r\n "), QStringLiteral("您好"));
    // A text of white space alone becomes empty, which the window then refuses to send.
    EXPECT_EQ(PrepareSmsMessage("  \r\n "), QString());
    // 1 + 599 × 2 = 1199 bytes: the cut keeps 499 characters, never half of one.
    const QString longText = QStringLiteral("a") + QStringLiteral("短").repeated(599);
    const QString cut = PrepareSmsMessage(longText);
    // The limit is 1000 bytes. The letter and 499 characters take 1 + 998 = 999, and one more
    // character would need 1001.
    EXPECT_EQ(Text::gbkLength(cut), 999);
    EXPECT_EQ(cut, QStringLiteral("a") + QStringLiteral("短").repeated(499));
    EXPECT_EQ(PrepareSmsMessage(QString(1200, u'x')).size(), 1000);
}

// The codes 0 to 3 have fixed texts. Other answers are kept as they came, so a status can show the
// gateway's own words, cut to 255 characters.
TEST(SmsMessageTest, AnswersMapToStatuses)
{
    const struct
    {
        QString answer;
        QString status;
    } cases[] = {
        {"0", "账户无效"}, {"1", "发送成功"}, {"2", "余额不足"},
        {"3", "接口故障"}, {"5", "5"},        {"OK:77", "OK:77"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SmsAnswerStatus(c.answer), c.status) << c.answer.toStdString();
    EXPECT_EQ(SmsAnswerStatus(QString(300, u'e')).size(), 255);
}

// The keys come in a fixed order, and each value is escaped by itself. An ordinary account
// therefore appears in the URL just as typed, and only the ampersand in the body changes.
TEST(SmsRequestTest, PlainAccountGoesOutAsTypedAndOthersCannotAddKeys)
{
    const SmsGateway plain{"http://gw.example.com/smsAPI.aspx", "shop01", "pw123"};
    EXPECT_EQ(BuildSmsRequestUrl(plain, "13900000001", "A&B").toEncoded(),
              QByteArray("http://gw.example.com/smsAPI.aspx?Msg=smsSnd&User=shop01&PWD=pw123"
                         "&Tel=13900000001&Body=A%26B"));

    // Unescaped, the & in this password would start a second Tel key and the # would end the
    // query, so both have to arrive as %26 and %23.
    const SmsGateway tricky{"http://gw.example.com/smsAPI.aspx", "shop 1", "p&Tel=1#x"};
    const QByteArray encoded = BuildSmsRequestUrl(tricky, "139&x=1", "hi").toEncoded();
    EXPECT_TRUE(encoded.contains("&User=shop%201&PWD=p%26Tel%3D1%23x&Tel=139%26x%3D1&Body=hi"))
        << encoded.toStdString();
}

class SmsRecipientsTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the settings, the database and the server's address are
    // available here. The password is stored sealed, as the sending code has to open it again.
    void SetUp() override
    {
        Settings::setValue(PeerSettings::SmsGatewayHostKey, server.baseUrl());
        setAccount("shop01", Secrets::seal("pw123"));
    }

    TestProgramFolder folder;
    LocalHttpServer server;
};

// Filling replaces the earlier content, so the left-over row disappears. Two numbers joined by a
// slash give two rows, and a number inside other text in the telephone field is found. A landline,
// a ten-digit number and an unknown customer give none, which makes 1 + 1 + 2 = 4 rows.
TEST_F(SmsRecipientsTest, FillsOneRowPerMobileNumberInTheGivenOrder)
{
    addMsRow("left over", "", "");
    rows::customer("张三").name("张三丰").cellphone("13900000001/13900000002").add();
    rows::customer("王五").name("王五").tel("021-5555").add();
    rows::customer("李四").name("李四").cellphone("15800000003").tel("电话18600000004").add();
    rows::customer("赵六").name("赵六").cellphone("1390000000").tel("1").add();

    // The list passes its ticked rows from the last to the first.
    EXPECT_EQ(FillSmsRecipientList({"李四", "王五", "张三", "赵六", "无此人"}), 4);
    const QList<MsRow> rows = msList();
    // Stops the test on a wrong count, because the loop below reads four rows by index.
    ASSERT_EQ(rows.size(), 4);
    const struct
    {
        QString nickname, name, number;
    } expected[] = {{"李四", "李四", "15800000003"},
                    {"李四", "李四", "18600000004"},
                    {"张三", "张三丰", "13900000001"},
                    {"张三", "张三丰", "13900000002"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].nickname, expected[i].nickname) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].number, expected[i].number) << i;
        EXPECT_TRUE(rows[i].status.isEmpty()) << i;
    }
}

// The substitute sender fails on the third row. The first two statuses must be in the table by
// then, which shows that each is written right after its own message and not at the end of the
// run.
TEST_F(SmsRecipientsTest, SendingWritesEachStatusAsItsRowIsSentAndDeletingTakesOneRow)
{
    addMsRow(" 张三 ", "张三丰 ", " 13900000001 ");
    addMsRow("李四", "李四", "13900000002");
    addMsRow("王五", "王五", "13900000003");
    QStringList sent;
    const auto send = [&sent](const QString &number, const QString &text) {
        if (number == QStringLiteral("13900000003"))
            throw std::runtime_error("refused");
        sent << number + QLatin1Char('|') + text;
        return QStringLiteral("发送成功");
    };
    EXPECT_THROW(SendToSmsRecipientList("{客户网名}/{客户姓名}你好", send), std::runtime_error);
    // Number and names are trimmed for the message, so " 张三 " is sent as "张三". The table keeps its
    // spaces, as the check after the delete shows.
    EXPECT_EQ(sent, (QStringList{"13900000001|张三/张三丰你好", "13900000002|李四/李四你好"}));
    const QList<MsRow> afterRun = msList();
    ASSERT_EQ(afterRun.size(), 3);
    EXPECT_EQ(afterRun[0].status, "发送成功");
    EXPECT_EQ(afterRun[1].status, "发送成功");
    EXPECT_TRUE(afterRun[2].status.isEmpty());

    const QList<QSqlRecord> listed = ReadSmsRecipientList();
    ASSERT_EQ(listed.size(), 3);
    // The row is addressed by its MSRowID, so only the middle one goes, whatever the other rows
    // hold.
    DeleteSmsRecipient(listed[1].value("MSRowID"));
    const QList<MsRow> afterDelete = msList();
    ASSERT_EQ(afterDelete.size(), 2);
    EXPECT_EQ(afterDelete[0].nickname, " 张三 ");
    EXPECT_EQ(afterDelete[1].nickname, "王五");
}

// The second nickname would match every customer if it were pasted into the statement. Bound as a
// value it matches none, so the count stays 1 and no number is found.
TEST_F(SmsRecipientsTest, NicknamesAreBoundNotPasted)
{
    rows::customer("o'neil").cellphone("13900000009").add();
    EXPECT_EQ(FillSmsRecipientList({"o'neil", "x' or '1'='1"}), 1);
    EXPECT_EQ(FirstMobileOfCustomer("o'neil"), std::optional<QString>("13900000009"));
    EXPECT_EQ(FirstMobileOfCustomer("x' or '1'='1"), std::nullopt);
}

TEST_F(SmsRecipientsTest, GatewayReadsTheSealedPasswordAndAnOldClearOne)
{
    SmsGateway gateway = ReadSmsGateway();
    EXPECT_EQ(gateway.GatewayUrl, server.baseUrl() + "/smsAPI.aspx");
    EXPECT_EQ(gateway.SmsUserName, "shop01");
    EXPECT_EQ(gateway.SmsPassword, "pw123");

    // A stored password that is not sealed is passed on unchanged, so accounts saved in clear text
    // keep working.
    setAccount("shop01", "clear-old");
    Settings::setValue(PeerSettings::SmsGatewayHostKey, QString());
    gateway = ReadSmsGateway();
    EXPECT_EQ(gateway.SmsPassword, "clear-old");
    // Without a host the whole address stays empty, not just "/smsAPI.aspx", so the sending code
    // can tell that no gateway is set.
    EXPECT_TRUE(gateway.GatewayUrl.isEmpty());
}

// The password is part of the request URL, so an error text that quoted the URL would show it.
// Both an error status and a dropped connection are tried, as they fail in different ways.
TEST_F(SmsRecipientsTest, FailureNamesTheHostButNeverThePassword)
{
    const SmsGateway gateway = ReadSmsGateway();
    Http::Client client;
    server.setReply({500, "oops"});
    SmsSendOutcome outcome = SendSmsRequest(client, gateway, "13900000001", "hi");
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(outcome.errorText.contains("127.0.0.1")) << outcome.errorText.toStdString();
    EXPECT_FALSE(outcome.errorText.contains("pw123"));

    LocalHttpServer::Reply dropped;
    dropped.dropConnection = true;
    server.setReply(dropped);
    outcome = SendSmsRequest(client, gateway, "13900000001", "hi");
    EXPECT_FALSE(outcome.sent);
    EXPECT_FALSE(outcome.errorText.contains("pw123")) << outcome.errorText.toStdString();

    // Without a gateway set nothing goes out.
    const qsizetype sentBefore = server.requests().size();
    outcome = SendSmsRequest(client, SmsGateway{}, "13900000001", "hi");
    EXPECT_FALSE(outcome.sent);
    EXPECT_FALSE(outcome.errorText.isEmpty());
    // An unset gateway is reported through the error text alone; the unchanged count shows that no
    // request was made.
    EXPECT_EQ(server.requests().size(), sentBefore);
}

// The window over MSList, as its openers show it.
class CellPhoneListTest : public SmsRecipientsTest
{
protected:
    std::unique_ptr<TForm_CellPhoneList> openWindow()
    {
        auto window = std::make_unique<TForm_CellPhoneList>();
        window->show();
        return window;
    }
    // Reads the table and not the grid, so the checks cover what was stored and not what is
    // displayed.
    static QStringList statuses()
    {
        QStringList result;
        for (const MsRow &row : msList())
            result << row.status;
        return result;
    }
};

TEST_F(CellPhoneListTest, SendsEachRowWithItsNamesFilledAndKeepsTheAnswers)
{
    addMsRow(" 李四 ", " 李四 ", " 13900000001 ");
    addMsRow("w2", "王二", "13900000002");
    addMsRow("w3", "王三", "13900000003");
    addMsRow("w4", "王四", "13900000004");
    const QByteArray answers[] = {"0", "2", "3", "OK:77"};
    int next = 0;
    // Gives the answers in the order of the requests. The remainder keeps the index inside the
    // array should more requests arrive than expected, and the count check below then reports
    // them.
    server.setHandler([&](const LocalHttpServer::Request &) {
        return LocalHttpServer::Reply{200, answers[next++ % 4]};
    });

    auto window = openWindow();
    EXPECT_EQ(window->StatusPanel1->text(), "总记录：4条");
    EXPECT_EQ(window->StatusPanel2->text(), "当前第：1条");
    window->Memo1->setPlainText("  {客户姓名}您好 A&B\r\n");
    window->N4->trigger();

    ASSERT_EQ(server.requests().size(), 4);
    // The stored names and the message are trimmed before encoding, so the body is "李四您好 A&B". Its
    // space travels as + and its ampersand as %26.
    EXPECT_EQ(server.requests()[0].target,
              QByteArray("/smsAPI.aspx?Msg=smsSnd&User=shop01&PWD=pw123&Tel=13900000001"
                         "&Body=%E6%9D%8E%E5%9B%9B%E6%82%A8%E5%A5%BD+A%26B"));
    EXPECT_EQ(server.requests()[1].formValue("Body"), QStringLiteral("王二您好 A&B").toUtf8());
    EXPECT_EQ(statuses(), QStringList({"账户无效", "余额不足", "接口故障", "OK:77"}));
    EXPECT_EQ(folder.dialogs().lastText(), "短信发送完毕！");
    // The grid has to show the stored answer too, so it must be refreshed by the end of the run.
    EXPECT_EQ(window->DBGrid1->records()->text(3, "SndStatus"), "OK:77");
}

// The second request is answered with status 500. The run ends there: the failed row gets no
// status, the third is never requested, and the message about a finished run does not appear.
TEST_F(CellPhoneListTest, AFailingRequestStopsTheRunWithoutThePassword)
{
    addMsRow("a", "甲", "13900000001");
    addMsRow("b", "乙", "13900000002");
    addMsRow("c", "丙", "13900000003");
    int calls = 0;
    server.setHandler([&](const LocalHttpServer::Request &) {
        return ++calls == 2 ? LocalHttpServer::Reply{500, "down"}
                            : LocalHttpServer::Reply{200, "1"};
    });

    auto window = openWindow();
    window->Memo1->setPlainText("hello");
    window->N4->trigger();

    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(statuses(), QStringList({"发送成功", "", ""}));
    const QString shown = folder.dialogs().lastText();
    EXPECT_TRUE(shown.contains("127.0.0.1")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("pw123"));
    EXPECT_FALSE(folder.dialogs().texts().contains("短信发送完毕！"));
    // The grid is refreshed after a stopped run as well, so the first row shows that it was sent.
    EXPECT_EQ(window->DBGrid1->records()->text(0, "SndStatus"), "发送成功");
}

// Closing the window while the gateway drips its answer ends the sending at once, quietly:
// the rows sent keep their answers, the others are not sent.
TEST_F(CellPhoneListTest, ClosingEndsTheSendingAtOnce)
{
    addMsRow("a", "甲", "13900000001");
    addMsRow("b", "乙", "13900000002");
    addMsRow("c", "丙", "13900000003");
    int calls = 0;
    auto window = openWindow();
    // Set after the window is created, because the handler refers to it. Only the second request
    // gets the slow answer and schedules the close.
    server.setHandler([&](const LocalHttpServer::Request &) {
        LocalHttpServer::Reply reply{200, "1"};
        if (++calls == 2) {
            // The long body sent in drips keeps the answer incomplete while the window closes. The
            // time limit below fails if the sending waits for all of it.
            reply.body = QByteArray(500, '1');
            reply.dripMs = 20;
            // Closed while this answer drips.
            QTimer::singleShot(0, window.get(), [&window] { window->close(); });
        }
        return reply;
    });
    window->Memo1->setPlainText("hello");
    QElapsedTimer clock;
    clock.start();
    // The statuses are checked right after this call, so it must return only when the run has
    // ended. Events are handled meanwhile; otherwise the timer could not close the window.
    window->N4->trigger();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(server.requests().size(), 2);
    // The second row was requested, but its answer was never complete, so its status stays empty
    // like that of the third.
    EXPECT_EQ(statuses(), QStringList({"发送成功", "", ""}));
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(CellPhoneListTest, EmptyAndLongMessages)
{
    addMsRow("a", "甲", "13900000001");
    server.setReply({200, "1"});
    auto window = openWindow();

    // Nothing is left after trimming, so the window shows its message and makes no request.
    window->Memo1->setPlainText("  \r\n \t ");
    window->N4->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "发送的内容不能为空！");
    EXPECT_TRUE(server.requests().isEmpty());

    // 1200 bytes, a Chinese character straddling byte 1000.
    window->Memo1->setPlainText(QStringLiteral("x") + QStringLiteral("短").repeated(599)
                                + QStringLiteral("x"));
    window->N4->trigger();
    ASSERT_EQ(server.requests().size(), 1);
    const QString body = QString::fromUtf8(server.requests()[0].formValue("Body"));
    // The cut falls at 1 + 499 × 2 = 999 bytes, so the letter at the end of the text is lost
    // together with the other 100 characters.
    EXPECT_EQ(body, QStringLiteral("x") + QStringLiteral("短").repeated(499));
}

// Goes through the window's smaller functions in turn: character count, placeholders, wheel,
// delete and an empty list.
TEST_F(CellPhoneListTest, CountsDeletesInsertsAndMovesByTheWheel)
{
    addMsRow("a", "甲", "13900000001");
    addMsRow("b", "乙", "13900000002");
    addMsRow("c", "丙", "13900000003");
    auto window = openWindow();

    window->Memo1->setPlainText("短信，");
    EXPECT_EQ(window->StatusPanel3->text(), "字符数：4");
    window->Memo1->clear();
    window->N3->trigger();
    window->N7->trigger();
    EXPECT_EQ(window->Memo1->toPlainText(), "{客户网名}{客户姓名}");

    QWidget *viewport = window->DBGrid1->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // A wheel delta of -120 is one notch towards the user and moves the current row down by one.
    // The opposite notch below moves it back up.
    QWheelEvent towards(at, viewport->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &towards);
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(window->StatusPanel2->text(), "当前第：2条");
    QWheelEvent away(at, viewport->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &away);
    EXPECT_EQ(window->DBGrid1->currentRow(), 0);

    // Row 1 is b, so a and c remain, and c takes index 1.
    window->DBGrid1->moveTo(1);
    window->N17->trigger();
    EXPECT_EQ(msList().size(), 2);
    EXPECT_EQ(msList()[1].nickname, "c");
    EXPECT_EQ(window->StatusPanel1->text(), "总记录：2条");

    // The table is emptied behind the first window, so a second one is opened to start without
    // rows. Deleting there must leave the count at 0.
    Db::exec(LocalConnStr, "delete from MSList");
    auto empty = openWindow();
    empty->N17->trigger();
    EXPECT_EQ(empty->StatusPanel1->text(), "总记录：0条");
}

TEST_F(CellPhoneListTest, CustomerListSendsTickedRowsOrOneCustomer)
{
    rows::customer("a").name("甲").cellphone("13900000001").add();
    rows::customer("b").name("乙").tel("无").add();
    rows::customer("c").name("丙").cellphone("13900000003").add();

    // Ticked rows: the recipient list opens over the numbers, last ticked row first.
    QStringList shownNicknames;
    // The recipient window is modal, so the call below does not return until it is closed. The
    // timer is set beforehand and fires inside the window's own event loop, where it reads the
    // rows and closes it.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TForm_CellPhoneList *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        for (int row = 0; row < window->DBGrid1->records()->rowCount(); ++row)
            shownNicknames << window->DBGrid1->records()->text(row, "CustomerID");
        window->close();
    });
    SendSmsFromCustomerList(nullptr, {"c", "b", "a"}, "a");
    // Customer b has no mobile number and drops out, while the other two keep the order in which
    // they were passed.
    EXPECT_EQ(shownNicknames, QStringList({"c", "a"}));

    // One selected customer goes to the SMS window of the messaging subsystem.
    QList<Openers::SmsRequest> opened;
    // Records the requests instead of opening the SMS window. The recorder refers to a local list,
    // so it has to be uninstalled before the test ends.
    Openers::orderSms().install(
        [&](QWidget *, const Openers::SmsRequest &request) { opened.append(request); });
    // The mobile field holds no number, so the one in the telephone field must be used.
    rows::customer("d").cellphone("电话").tel("18600000004").add();
    SendSmsFromCustomerList(nullptr, {}, "d");
    SendSmsFromCustomerList(nullptr, {}, "b");
    SendSmsFromCustomerList(nullptr, {}, QString());
    // Two requests from three calls: b is passed on with an empty number, while an empty nickname
    // with no ticked rows opens nothing.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].PhoneNumbers, "18600000004");
    EXPECT_TRUE(opened[0].TradeID.isEmpty());
    EXPECT_TRUE(opened[1].PhoneNumbers.isEmpty());

    // A nickname that no customer has gives a message, and the SMS window is not asked for.
    SendSmsFromCustomerList(nullptr, {}, "gone");
    EXPECT_EQ(folder.dialogs().lastText(), "提取客户信息失败，操作失败！");
    EXPECT_EQ(opened.size(), 2);
    Openers::orderSms().uninstall();
}

} // namespace

#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace Http {
class Client;
}

// The recipient list of one SMS to many customers: the hand-over table MSList of Local.db, the
// message rules and the gateway request. The windows that send texts count them with
// CountSmsChars.

// Makes the hand-over tables MSList and mail of Local.db this program's own, a TEMP copy on its
// connection (Db::useOwnTempTable): the list one window hands to the next is the list that
// window shows, whatever a second program of the same folder hands over meanwhile. Every
// function that touches them calls it first.
void OwnHandOverTables();

// The length of an SMS text as the SMS windows show it, counted over the GBK bytes: a GB2312
// character counts 1, a single byte 1, any other double-byte character 2; a lead byte of the
// GB2312 range at the very end is not counted.
int CountSmsChars(const QString &text);

// Empties MSList and fills it with one row per mobile number of each customer, in the order of
// `nicknames` (the customer list passes its ticked rows from the last to the first). Numbers
// come from `cellphone` + "T" + `Tel`; a customer without a mobile number adds no row. Answers
// the number of rows written. One transaction.
int FillSmsRecipientList(const QStringList &nicknames);

// A customer as a hand-off to the recipient lists takes it from a list of customers.
struct CustomerContact
{
    QString CustomerID;
    QString Name;
    QString eMail;
    QString Tel;
    QString cellphone;
};

// Empties MSList and fills it with one row per customer of `customers` that has a mobile
// number, in their order: the first number of `Tel`, else the first of `cellphone`, the two
// searched apart so that no number runs from one into the other. Answers the number of rows
// written. One transaction.
int FillSmsRecipientsFirstMobile(const QList<CustomerContact> &customers);

// The rows of MSList in list order, with their rowid as MSRowID.
QList<QSqlRecord> ReadSmsRecipientList();

// Takes the row `msRowId` (MSRowID of ReadSmsRecipientList) off the list.
void DeleteSmsRecipient(const QVariant &msRowId);

// Sends `message` to every row of MSList in list order through `send` (number, text: the
// gateway's status, or a throw when the request fails), each with its placeholders filled for
// the row's nickname and name (both trimmed, as the number is). Each status is written as soon
// as its row is sent, so a failing row leaves the rows before it with their answers.
void SendToSmsRecipientList(
    const QString &message,
    const std::function<QString(const QString &number, const QString &text)> &send);

// The first mobile number of `cellphone` + `Tel` of one customer (empty when there is none);
// nullopt when no customer carries the nickname.
std::optional<QString> FirstMobileOfCustomer(const QString &nickname);

// The editor text as it is sent: trimmed of blanks, line breaks and control characters at
// both ends, then cut to 1000 GBK bytes without splitting a character.
QString PrepareSmsMessage(const QString &editorText);

// Every "{客户网名}" replaced by the nickname, then every "{客户姓名}" by the name.
QString FillRecipientPlaceholders(const QString &text, const QString &nickname,
                                  const QString &name);

// Where and as whom the texts are sent: the gateway page from the settings (empty until the
// user enters the gateway host), the account of the settings row with its password unsealed.
struct SmsGateway
{
    QString GatewayUrl;
    QString SmsUserName;
    QString SmsPassword;
};
SmsGateway ReadSmsGateway();
// The gateway page alone, as ReadSmsGateway gives it.
QString SmsGatewayUrl();
// What a send or check says while the gateway has no address.
QString SmsGatewayMissingText();

// The GET address of one message: the gateway page, then Msg, User, PWD, Tel and Body. The body
// travels as its UTF-8 bytes in form encoding; user, password and number are percent-encoded
// where they hold more than letters and digits, so none of them can add a query key.
QUrl BuildSmsRequestUrl(const SmsGateway &gateway, const QString &number, const QString &body);

// The GET address of the account check: the gateway page, then Msg=smsAU, User and PWD,
// encoded as in BuildSmsRequestUrl.
QUrl BuildSmsCheckUrl(const SmsGateway &gateway);

// What the gateway answered to one request: the whole reply body as it came (compared whole by
// the windows, so "1\r\n" is not "1"), or why no reply came, naming the gateway's host only.
struct SmsReply
{
    bool answered = false;
    QString text;
    QString errorText;
    bool stopped = false; // the window's run was stopped (it is closing): nothing to show
};
// The account check of `gateway`'s account.
SmsReply CheckSmsAccount(Http::Client &client, const SmsGateway &gateway);
// One message to `number` (as typed, a single Tel value); the body is sent whole, however long.
SmsReply SendSmsMessage(Http::Client &client, const SmsGateway &gateway, const QString &number,
                        const QString &body);

// The status a gateway answer stands for: "0" 账户无效, "1" 发送成功, "2" 余额不足, "3" 接口故障;
// any other answer as it came, cut to 255 characters.
QString SmsAnswerStatus(const QString &answer);

// One message through the gateway. On success `status` holds the row's new status; on failure
// `errorText` says what went wrong, naming the gateway's host only (the address carries the
// password).
struct SmsSendOutcome
{
    bool sent = false;
    QString status;
    QString errorText;
    bool stopped = false; // the window's run was stopped (it is closing)
};
SmsSendOutcome SendSmsRequest(Http::Client &client, const SmsGateway &gateway,
                              const QString &number, const QString &body);

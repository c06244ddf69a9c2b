/*
 * Fills the local table MSList with customers' mobile numbers and talks to an SMS gateway over
 * HTTP. The fill functions replace the list; SendToSmsRecipientList walks it, personalises the
 * text and stores the status that the caller's send function returns. For the gateway,
 * ReadSmsGateway collects address and account, the Build functions form the URL, and exchange
 * carries out the request for both the account check and the sending. Functions that use MSList
 * call OwnHandOverTables first, as the mail list does.
 */
#include "customer/SmsRecipients.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/SettingsRecord.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"

namespace smsrecipients_detail {

// A limit in GBK bytes, not characters: 1000 bytes hold 500 Chinese characters.
constexpr int MessageByteLimit = 1000;
constexpr int StatusLengthLimit = 255;

// Compares ASCII ranges only, so a byte of 0x80 or above, which is negative where char is signed,
// matches none of them and gets encoded.
bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters and digits as they are (so a plain account goes out exactly as typed), every other
// byte of the UTF-8 form as "%XX".
QByteArray encodeQueryValue(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    QByteArray encoded;
    for (const char c : bytes) {
        if (isLetterOrDigit(c)) {
            encoded += c;
        } else {
            encoded += '%';
            // The cast keeps bytes above 0x7F from being printed as negative numbers, and the
            // padding keeps two digits: a line feed gives "%0A" and "é" gives "%C3%A9".
            encoded += QByteArray::number(static_cast<unsigned char>(c), 16)
                           .rightJustified(2, '0')
                           .toUpper();
        }
    }
    return encoded;
}

// The failure as the user may see it: the address (which holds the password) replaced by the
// gateway's host, and the password itself struck out should the message quote it otherwise.
QString safeFailureText(const QString &errorText, const QUrl &url, const SmsGateway &gateway)
{
    QString text = errorText;
    const QString host = url.host();
    // The encoded and the readable form of the address can differ, for instance when the account
    // holds escaped characters, so both are replaced.
    text.replace(url.toString(QUrl::FullyEncoded), host);
    text.replace(url.toString(), host);
    // An empty search text would match at every position and scatter "***" through the message,
    // hence the test.
    if (!gateway.SmsPassword.isEmpty())
        text.replace(gateway.SmsPassword, QStringLiteral("***"));
    return QStringLiteral("短信网关 %1 请求失败：%2").arg(host, text);
}

// The front part that both requests share. Account and password are encoded, so a "&" in a
// password goes out as "%26" and does not end the field. message is inserted as it is, so it must
// be text that needs no encoding.
QByteArray accountQuery(const SmsGateway &gateway, const char *message)
{
    return gateway.GatewayUrl.toUtf8() + "?Msg=" + message + "&User="
           + encodeQueryValue(gateway.SmsUserName) + "&PWD="
           + encodeQueryValue(gateway.SmsPassword);
}

// A missing gateway address is tested first, to give it its own message, then whether the URL is
// valid and names a host; only after that does a request go out. These failures and a failed
// request return with a reason in errorText. answered is set once the gateway has replied,
// whatever the reply says; its meaning is left to the reader of text.
SmsReply exchange(Http::Client &client, const SmsGateway &gateway, const QUrl &url)
{
    SmsReply reply;
    if (gateway.GatewayUrl.isEmpty()) {
        reply.errorText = SmsGatewayMissingText();
        return reply;
    }
    if (!url.isValid() || url.host().isEmpty()) {
        reply.errorText = QStringLiteral("短信网关地址无效，无法发送短信！");
        return reply;
    }
    const Http::Response response = client.get(url);
    if (response.failed()) {
        reply.stopped = response.stopped;
        reply.errorText = safeFailureText(response.errorText, url, gateway);
        return reply;
    }
    reply.answered = true;
    reply.text = response.text();
    return reply;
}

} // namespace smsrecipients_detail

QString SmsGatewayMissingText()
{
    return QStringLiteral("未设置短信网关地址，无法发送短信！");
}

int CountSmsChars(const QString &text)
{
    const QByteArray bytes = Text::toGbk(text);
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // Lead bytes 0xB0 to 0xF7 with a second byte from 0xA1 to 0xFE are the two-byte Chinese
        // characters of GB2312; skipping the second byte counts the pair once. "中a" is D6 D0 61 in
        // GBK and gives 2.
        if (b >= 0xB0 && b <= 0xF7) {
            // A lead byte at the very end has no partner and is not counted.
            if (i == bytes.size() - 1)
                return count;
            const auto next = static_cast<unsigned char>(bytes.at(i + 1));
            if (next >= 0xA1 && next <= 0xFE)
                ++i;
        }
        ++count;
    }
    return count;
}

// Names both tables, so the SMS and the mail functions share one preparatory call, made before any
// statement on either table and before a transaction is opened.
void OwnHandOverTables()
{
    Db::useOwnTempTable(LocalConnStr, QStringLiteral("MSList"));
    Db::useOwnTempTable(LocalConnStr, QStringLiteral("mail"));
}

int FillSmsRecipientList(const QStringList &nicknames)
{
    OwnHandOverTables();
    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    Db::exec(LocalConnStr, QStringLiteral("delete from MSList"));
    int written = 0;
    for (const QString &nickname : nicknames) {
        const Db::Rows found = Db::select(
            MainConnStr,
            QStringLiteral("select RecID, cellphone, Tel, Name from zt_Customer"
                           " where customerID = ? limit 1"),
            {nickname});
        // A nickname without a customer adds no row and does not stop the others.
        if (found.isEmpty())
            continue;
        const QSqlRecord &customer = found.first();
        // The "T" keeps the digits of the two columns from running together.
        QString phones = customer.value(QStringLiteral("cellphone")).toString()
                         + QStringLiteral("T") + customer.value(QStringLiteral("Tel")).toString();
        // Each pass takes one number and goes on with the text left in rest, so a customer with
        // several numbers gets several rows. A Chinese mobile number has 11 digits, so 10
        // characters or fewer cannot hold one.
        while (phones.size() > 10) {
            QString rest;
            const QString number = ExtractMobileNumber(phones, rest);
            if (number.isEmpty())
                break;
            Db::insertRow(LocalConnStr, QStringLiteral("MSList"),
                          {{QStringLiteral("CustomerID"), nickname},
                           {QStringLiteral("CustomerName"),
                            customer.value(QStringLiteral("Name")).toString()},
                           {QStringLiteral("TelNumber"), number}});
            ++written;
            phones = rest;
        }
    }
    transaction.commit();
    return written;
}

int FillSmsRecipientsFirstMobile(const QList<CustomerContact> &customers)
{
    OwnHandOverTables();
    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    Db::exec(LocalConnStr, QStringLiteral("delete from MSList"));
    int written = 0;
    for (const CustomerContact &customer : customers) {
        QString rest;
        // Tel is searched first and cellphone only when Tel gives no number. A customer gets at
        // most one row here, unlike in FillSmsRecipientList.
        QString number = ExtractMobileNumber(customer.Tel, rest);
        if (number.isEmpty())
            number = ExtractMobileNumber(customer.cellphone, rest);
        if (number.isEmpty())
            continue;
        Db::insertRow(LocalConnStr, QStringLiteral("MSList"),
                      {{QStringLiteral("CustomerID"), customer.CustomerID},
                       {QStringLiteral("CustomerName"), customer.Name},
                       {QStringLiteral("TelNumber"), number},
                       {QStringLiteral("SndStatus"), QString()}});
        ++written;
    }
    transaction.commit();
    return written;
}

QList<QSqlRecord> ReadSmsRecipientList()
{
    OwnHandOverTables();
    // The alias MSRowID gives callers the key that DeleteSmsRecipient expects.
    return Db::select(LocalConnStr,
                      QStringLiteral("select rowid as MSRowID, * from MSList order by rowid"));
}

void DeleteSmsRecipient(const QVariant &msRowId)
{
    OwnHandOverTables();
    Db::exec(LocalConnStr, QStringLiteral("delete from MSList where rowid = ?"), {msRowId});
}

void SendToSmsRecipientList(
    const QString &message,
    const std::function<QString(const QString &number, const QString &text)> &send)
{
    OwnHandOverTables();
    // The whole list is fetched before the first message goes out, so the updates in the loop do
    // not affect which rows are visited.
    const Db::Rows rows = Db::select(
        LocalConnStr, QStringLiteral("select rowid as MSRowID, CustomerID, CustomerName, "
                                     "TelNumber from MSList order by rowid"));
    for (const QSqlRecord &row : rows) {
        const QString nickname = Text::trim(row.value(QStringLiteral("CustomerID")).toString());
        const QString name = Text::trim(row.value(QStringLiteral("CustomerName")).toString());
        const QString number = Text::trim(row.value(QStringLiteral("TelNumber")).toString());
        const QString status = send(number, FillRecipientPlaceholders(message, nickname, name));
        // Written right after each send and without a transaction around the loop, so a later send
        // that throws does not take back the statuses already stored.
        Db::exec(LocalConnStr, QStringLiteral("update MSList set SndStatus = ? where rowid = ?"),
                 {status, row.value(QStringLiteral("MSRowID"))});
    }
}

std::optional<QString> FirstMobileOfCustomer(const QString &nickname)
{
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID, cellphone, Tel from zt_Customer where customerID = ? limit 1"),
        {nickname});
    // nullopt means that there is no such customer; an empty string means that the customer exists
    // but no mobile number was found.
    if (found.isEmpty())
        return std::nullopt;
    QString rest;
    return ExtractMobileNumber(found.first().value(QStringLiteral("cellphone")).toString()
                                   + found.first().value(QStringLiteral("Tel")).toString(),
                               rest);
}

QString PrepareSmsMessage(const QString &editorText)
{
    // Trimming comes before cutting, so blanks around the text use up none of the byte limit.
    return Text::gbkLeft(Text::trim(editorText), smsrecipients_detail::MessageByteLimit);
}

QString FillRecipientPlaceholders(const QString &text, const QString &nickname,
                                  const QString &name)
{
    // Every occurrence is replaced, and text without placeholders stays as it is. "{客户网名}您好" with
    // the nickname "abc" becomes "abc您好".
    const QString withNickname = ReplaceAllText(text, QStringLiteral("{客户网名}"), nickname);
    return ReplaceAllText(withNickname, QStringLiteral("{客户姓名}"), name);
}

QString SmsGatewayUrl()
{
    const QString host = PeerSettings::smsGatewayHost();
    // An empty host is passed on as an empty address, which exchange answers with
    // SmsGatewayMissingText instead of sending a request.
    if (host.isEmpty())
        return QString();
    return Http::joinUrl(host, QStringLiteral("/smsAPI.aspx")).toString();
}

SmsGateway ReadSmsGateway()
{
    SmsGateway gateway;
    gateway.GatewayUrl = SmsGatewayUrl();
    const BaseInfoRecord settings = ReadBaseInfo();
    gateway.SmsUserName = settings.SMSUserName;
    gateway.SmsPassword = SmsPasswordOf(settings);
    return gateway;
}

QUrl BuildSmsRequestUrl(const SmsGateway &gateway, const QString &number, const QString &body)
{
    using smsrecipients_detail::encodeQueryValue;
    const QByteArray address = smsrecipients_detail::accountQuery(gateway, "smsSnd") + "&Tel="
                               + encodeQueryValue(number) + "&Body="
                               + UrlEncodeBytes(body.toUtf8()).toLatin1();
    // The parts are encoded already, so the address is parsed as encoded text. In strict mode a
    // malformed address gives an invalid QUrl instead of a corrected one, and exchange turns that
    // into an error text.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QUrl BuildSmsCheckUrl(const SmsGateway &gateway)
{
    return QUrl::fromEncoded(smsrecipients_detail::accountQuery(gateway, "smsAU"),
                             QUrl::StrictMode);
}

SmsReply CheckSmsAccount(Http::Client &client, const SmsGateway &gateway)
{
    return smsrecipients_detail::exchange(client, gateway, BuildSmsCheckUrl(gateway));
}

SmsReply SendSmsMessage(Http::Client &client, const SmsGateway &gateway, const QString &number,
                        const QString &body)
{
    return smsrecipients_detail::exchange(client, gateway,
                                          BuildSmsRequestUrl(gateway, number, body));
}

// The answer has to match as a whole: "1" is a success, while "1" followed by other text is not
// recognised. Unrecognised answers are passed on as they are, cut to 255 characters.
QString SmsAnswerStatus(const QString &answer)
{
    if (answer == QLatin1String("0"))
        return QStringLiteral("账户无效");
    if (answer == QLatin1String("1"))
        return QStringLiteral("发送成功");
    if (answer == QLatin1String("2"))
        return QStringLiteral("余额不足");
    if (answer == QLatin1String("3"))
        return QStringLiteral("接口故障");
    return answer.left(smsrecipients_detail::StatusLengthLimit);
}

SmsSendOutcome SendSmsRequest(Http::Client &client, const SmsGateway &gateway,
                              const QString &number, const QString &body)
{
    const SmsReply reply = SendSmsMessage(client, gateway, number, body);
    SmsSendOutcome outcome;
    // True as soon as the gateway has answered, even with a refusal: the answer "2" gives sent =
    // true and the status "余额不足". Callers need status for the result, and errorText when there was
    // no answer.
    outcome.sent = reply.answered;
    outcome.errorText = reply.errorText;
    outcome.stopped = reply.stopped;
    if (reply.answered)
        outcome.status = SmsAnswerStatus(reply.text);
    return outcome;
}

#pragma once

#include "operations/PlaceholderFill.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the SMS windows decide without a window: the order values of a template, the customer
// hint of a number, the text the send button sends, the meaning of the gateway's replies, the
// template remembered per order stage and the gateway account of the settings row.

// The twelve values of the order `tradeId` for the SMS placeholders, and the messages the user
// is shown for a missing order ("获取交易信息失败！") or missing goods lines ("获取商品信息失败！").
// Without an order every value is empty and nothing is said.
struct SmsTradeValues
{
    PlaceholderValues values;
    QStringList messages;
};
SmsTradeValues LoadSmsTradeValues(const QString &tradeId);

// The template with its twelve placeholders filled from `values` (one after the other, a
// missing value as the empty text); an empty template stays empty.
QString FillSmsTemplate(const QString &templateText, const PlaceholderValues &values);

// The content of the first template titled `title` (trimmed); none when no template has it.
std::optional<QString> SmsTemplateContent(const QString &title);
// The address book's numbers, in table order. (SmsTemplateTitles gives the titles.)
QStringList SmsAddressBookNumbers();

// The two lines of the customer hint for a number typed into the send page: nickname, name and
// trade count, then the address, when exactly one customer's Tel or cellphone contains the
// number; two empty lines when none or several do; the empty text for an empty number.
QString SmsCustomerHint(const QString &number);

// The text the send button sends from the message as the editor holds it (lines joined by
// CR LF): every ASCII blank removed, then every CR LF. Tabs and full-width blanks stay.
QString SmsSendText(const QString &editorText);

// The account check answered "1": the account works. Any other reply, "1\r\n" included, does
// not.
bool SmsAccountWorks(const QString &reply);
// The message for the reply to a send to `number`: the meaning of "0" to "3", and for any
// other reply that it could not be read.
QString SmsSendReplyMessage(const QString &reply, const QString &number);
// The status the bulk window writes for a reply: "0" 账户无效, "1" 发送成功, "2" 余额不足,
// "3" 接口故障; empty for any other reply.
QString BulkSmsStatus(const QString &reply);

// Where the template chosen for an order stage ("订单审核", "发货出库", "订单查询") is
// remembered; none for any other stage.
struct SmsStageMemory
{
    QString type;
    QString remark;
};
std::optional<SmsStageMemory> SmsStageMemoryOf(const QString &callerStage);

// Writes the gateway account into the first settings row, adding one when there is none; the
// password is kept sealed. (ReadSmsGateway reads it back.)
void SaveSmsAccount(const QString &userName, const QString &password);

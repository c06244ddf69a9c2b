/*
 * Turns order ids, template titles, phone numbers and gateway replies into the texts and values
 * the SMS windows show or send, and stores the gateway account. No state is kept between calls.
 * Template text and order values are loaded by separate functions and meet in FillSmsTemplate.
 * Gateway replies are compared as exact texts, so a reply with an extra line break counts as
 * unknown.
 */
#include "messaging/SmsMessages.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "core/TableRows.h"
#include "customer/SmsRecipients.h"
#include "operations/Notices.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

SmsTradeValues LoadSmsTradeValues(const QString &tradeId)
{
    SmsTradeValues loaded;
    if (tradeId.isEmpty())
        return loaded;
    const TradeSmsValues read = ReadTradeSmsValues(tradeId);
    loaded.values = read.values;
    // The two flags are tested separately, so a read with both unset gives both messages, the
    // trade first. The values copied above stay in the result either way.
    if (!read.tradeFound)
        loaded.messages << QStringLiteral("获取交易信息失败！");
    if (!read.goodsFound)
        loaded.messages << QStringLiteral("获取商品信息失败！");
    return loaded;
}

QString FillSmsTemplate(const QString &templateText, const PlaceholderValues &values)
{
    return FillSmsPlaceholders(templateText, values);
}

std::optional<QString> SmsTemplateContent(const QString &title)
{
    // Only the searched title is trimmed, not the stored one. Among templates sharing a title the
    // lowest rowid wins.
    const std::optional<QSqlRecord> found = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select Content from zt_sms_title where Title = ? order by rowid limit 1"),
        {Text::trim(title)});
    if (!found)
        return std::nullopt;
    // A row whose Content is NULL gives an empty text, which callers can tell from the nullopt of
    // a missing template.
    return found->value(0).toString();
}

QStringList SmsAddressBookNumbers()
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("select TelNum from zt_sms_addresslist order by rowid")));
}

QString SmsCustomerHint(const QString &number)
{
    if (number.isEmpty())
        return QString();
    // escapeLike goes with the escape clause of the query, so a typed % or _ is matched literally.
    // "138" becomes "%138%" and matches anywhere in the number.
    const QString pattern = u'%' + Db::escapeLike(number) + u'%';
    // Two rows are enough to tell one customer from several.
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select customerID, Name, Adr, times from zt_Customer"
                       " where Tel like ? escape '\\' or cellphone like ? escape '\\' limit 2"),
        {pattern, pattern});
    if (found.size() != 1)
        return QStringLiteral("\n");
    // The indexes follow the select list, where the address (2) stands before the trade count (3)
    // although it is shown last.
    const QSqlRecord &customer = found.first();
    return QStringLiteral("网名：") + customer.value(0).toString() + QStringLiteral("；姓名：")
           + customer.value(1).toString() + QStringLiteral("；交易次数：")
           + customer.value(3).toString() + QStringLiteral("\n地址：")
           + customer.value(2).toString();
}

QString SmsSendText(const QString &editorText)
{
    QString text = editorText;
    // Blanks go first, so a CR and LF parted only by blanks come together and are removed by the
    // next step. "A B\r\nC" is sent as "ABC".
    text.remove(u' ');
    text.remove(QStringLiteral("\r\n"));
    return text;
}

bool SmsAccountWorks(const QString &reply)
{
    return reply == QLatin1String("1");
}

QString SmsSendReplyMessage(const QString &reply, const QString &number)
{
    if (reply == QLatin1String("0"))
        return QStringLiteral("发短信失败,账户无效（发送到：") + number + u'）';
    if (reply == QLatin1String("1"))
        return QStringLiteral("发短信成功,发送到：（") + number + u'）';
    if (reply == QLatin1String("2"))
        return QStringLiteral("发短信失败,余额不足（发送到：") + number + u'）';
    if (reply == QLatin1String("3"))
        return QStringLiteral("发短信失败,被拒绝（发送到：") + number + u'）';
    // An empty, binary or HTML answer says nothing of the message: the user must not take
    // silence for a success.
    return QStringLiteral("发短信结果不明,短信网关的回复无法识别（发送到：") + number + u'）';
}

QString BulkSmsStatus(const QString &reply)
{
    static const QStringList known = {QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("3")};
    // SmsAnswerStatus is asked only about the four listed replies, so its answer to anything else
    // never reaches the bulk window.
    return known.contains(reply) ? SmsAnswerStatus(reply) : QString();
}

std::optional<SmsStageMemory> SmsStageMemoryOf(const QString &callerStage)
{
    if (callerStage == QStringLiteral("订单审核"))
        return SmsStageMemory{QStringLiteral("Contact_SMsModal"),
                              QStringLiteral("订单审核-单条短信默认模板")};
    if (callerStage == QStringLiteral("发货出库"))
        return SmsStageMemory{QStringLiteral("Snd__SMsModal"),
                              QStringLiteral("发货出库-单条短信默认模板")};
    if (callerStage == QStringLiteral("订单查询"))
        return SmsStageMemory{QStringLiteral("Search_SMsModal"),
                              QStringLiteral("订单查询-单条短信默认模板")};
    return std::nullopt;
}

void SaveSmsAccount(const QString &userName, const QString &password)
{
    Db::Transaction transaction(MainConnStr);
    const BaseInfoRecord stored = ReadBaseInfo();
    // WriteBaseInfo takes the record before and after, so the row as read stays untouched and the
    // new account goes into a copy.
    BaseInfoRecord changed = stored;
    changed.SMSUserName = userName;
    SetSmsPassword(changed, password);
    WriteBaseInfo(stored, changed);
    transaction.commit();
}

/*
 * Looks up the buyer behind an order and reaches them by SMS, chat link or notice mail. An order
 * key leads to the order's nickname, and the nickname to the customer record holding phone
 * numbers, QQ and mail address. The commands take a ContactWindow, which supplies the list, the
 * dialog owner and the differences between calling windows. Those for a single order work on the
 * current row and do nothing without one. Only the notice mails write to the database, after the
 * mail is reported sent.
 */
#include "order/review/OrderContact.h"

#include "catalogue/SelSmsModal.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/Notices.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "order/review/OrderList.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace ordercontact_detail {

// Counted in GBK bytes, where a Chinese character takes two: about 500 of them fit.
constexpr int SmsTextBytes = 1000;

QString mobileIn(const QString &text)
{
    QString rest;
    // Only the number is wanted; the remaining text is dropped.
    return ExtractMobileNumber(text, rest);
}

// What an order tells about its buyer. `orderFound` separates a missing order from one whose
// fields are merely empty.
struct Buyer
{
    bool orderFound = false;
    QString nickname;
    QString shop;
    QString tradeNo;
};

Buyer buyerOf(const QString &key)
{
    Buyer buyer;
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select CustomerID,Shop,TradeNO from zt_Trade where ID=? order by RecID "
                       "limit 1"),
        {key});
    if (found.isEmpty())
        return buyer;
    buyer.orderFound = true;
    buyer.nickname = found.first().value(0).toString();
    buyer.shop = found.first().value(1).toString();
    buyer.tradeNo = found.first().value(2).toString();
    return buyer;
}

// The customer record of `nickname`; empty when there is none.
Db::Rows customerOf(const QString &nickname, const char *columns)
{
    // Column names cannot be bound as parameters, so `columns` becomes part of the statement and
    // must be a fixed list written in code; the nickname is bound. Callers read the values by
    // position, in the order they list the columns.
    return Db::select(MainConnStr,
                      QStringLiteral("select %1 from zt_Customer where customerID=? order by "
                                     "RecID limit 1")
                          .arg(QString::fromLatin1(columns)),
                      {nickname});
}

// The buyer of the current order for the chat links; empty after a refusal.
std::optional<QString> chatNickname(const ContactWindow &window)
{
    // Callers make sure that there is a current row first.
    const Buyer buyer = buyerOf(window.list->currentKey());
    if (!buyer.orderFound) {
        dialogs().message(window.searchWindow ? QStringLiteral("提取客户信息失败，操作失败！")
                                              : QStringLiteral("无效的订单！"));
        return std::nullopt;
    }
    return buyer.nickname;
}

// A missing template and one without content both come back as empty text, which sendBulk refuses
// alike.
QString smsTemplate(const QString &title)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("select Content from zt_sms_title where Title=? order by "
                                     "rowid limit 1"),
                      {title.trimmed()})
        .toString();
}

// Picks a template, collects the ticked orders, builds their rows and hands them to the bulk SMS
// window. Nothing is sent here.
void sendBulk(const ContactWindow &window)
{
    QString title;
    {
        TForm_selSmsModal picker(window.owner);
        picker.CallerStage = window.context;
        picker.exec();
        // Copied out before the picker is destroyed at the end of the block.
        title = picker.SelSmsTitle;
    }
    // No template chosen: ends without a message.
    if (title.isEmpty())
        return;
    const QString text = smsTemplate(title);
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("短信模板内容为空，操作失败！"));
        return;
    }
    const OrderListModel *rows = window.list->rows();
    QStringList keys;
    // This order carries through BulkSmsRows to the rows and notices, so the last ticked order
    // comes first.
    for (int row = rows->rowCount() - 1; row >= 0; --row) {
        if (rows->isTicked(row))
            keys << rows->key(row);
    }
    const BulkSmsDraft draft = BulkSmsRows(keys, text, window.fillSms);
    // Shown before the bulk window opens, so the user knows what could not be filled in before
    // seeing the texts.
    for (const QString &notice : draft.notices)
        dialogs().message(notice);
    Openers::bulkSms().open(window.owner, draft.rows);
}

void sendOne(const ContactWindow &window)
{
    const QString key = window.list->currentKey();
    const Buyer buyer = buyerOf(key);
    if (!buyer.orderFound) {
        dialogs().message(QStringLiteral("无效的订单！"));
        return;
    }
    const Db::Rows customer = customerOf(buyer.nickname, "cellphone,Tel");
    if (customer.isEmpty()) {
        dialogs().message(QStringLiteral("提取客户信息失败，操作失败！"));
        return;
    }
    const QString cellphone = customer.first().value(0).toString();
    const QString tel = customer.first().value(1).toString();
    // Text in either field is enough to go on. If no mobile number is recognised in it, the SMS
    // window opens with an empty number.
    if (cellphone.isEmpty() && tel.isEmpty()) {
        dialogs().message(QStringLiteral("提取客户的手机号码信息失败，操作失败！"));
        return;
    }
    Openers::orderSms().open(window.owner,
                             {BuyerMobileNumber(cellphone, tel), key, window.context});
}

} // namespace ordercontact_detail

QString BuyerMobileNumber(const QString &cellphone, const QString &tel)
{
    const QString mobile = ordercontact_detail::mobileIn(cellphone);
    // The telephone field is searched only when the mobile field yields nothing.
    return mobile.isEmpty() ? ordercontact_detail::mobileIn(tel) : mobile;
}

BulkSmsDraft BulkSmsRows(const QStringList &keys, const QString &templateText,
                         const SmsFiller &fill)
{
    using namespace ordercontact_detail;
    BulkSmsDraft draft;
    for (const QString &key : keys) {
        const Buyer buyer = buyerOf(key);
        const Db::Rows customer = customerOf(buyer.nickname, "cellphone,Tel,customerID");
        // Orders without a customer record or a mobile number are skipped without a notice, so
        // there may be fewer rows than keys.
        if (customer.isEmpty())
            continue;
        const QString number = BuyerMobileNumber(customer.first().value(0).toString(),
                                                 customer.first().value(1).toString());
        if (number.isEmpty())
            continue;
        Openers::BulkSmsRow row;
        row.phone = number;
        // A filler given by the window takes precedence over the standard one.
        const FilledSms filled =
            fill ? fill(templateText, key) : FillTradeSmsTemplate(templateText, key);
        // Cut after filling, because the inserted values change the length.
        row.text = Text::gbkLeft(filled.text, SmsTextBytes);
        row.nickname = customer.first().value(2).toString();
        row.tradeNo = buyer.tradeNo;
        row.tradeId = key;
        draft.rows.append(row);
        draft.notices << filled.notices;
    }
    return draft;
}

QUrl QqChatUrl(const QString &qq)
{
    QUrl url(PeerSettings::qqChatHost() + QStringLiteral("/msgrd"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("V"), QStringLiteral("1"));
    // Encoded beforehand because QUrlQuery does not escape delimiters itself: a "&" in the value
    // would otherwise start a new parameter. The encoded form is plain ASCII, so fromLatin1 loses
    // nothing.
    query.addQueryItem(QStringLiteral("Uin"), QString::fromLatin1(QUrl::toPercentEncoding(qq)));
    query.addQueryItem(QStringLiteral("Exe"), QStringLiteral("QQ"));
    query.addQueryItem(QStringLiteral("Site"),
                       QString::fromLatin1(QUrl::toPercentEncoding(PeerSettings::makerSite())));
    query.addQueryItem(QStringLiteral("Menu"), QStringLiteral("No"));
    url.setQuery(query);
    return url;
}

QUrl WangwangUrl(const QString &nickname)
{
    QUrl url(PeerSettings::wangwangHost() + QStringLiteral("/wangwang.asp"));
    QUrlQuery query;
    // Chinese characters in the nickname become percent-encoded UTF-8 bytes.
    query.addQueryItem(QStringLiteral("strID"),
                       QString::fromLatin1(QUrl::toPercentEncoding(nickname)));
    url.setQuery(query);
    return url;
}

void SendOrderSms(const ContactWindow &window)
{
    // Ticked rows take precedence over the current one; with neither, nothing happens.
    if (!window.list->rows()->tickedRows().isEmpty())
        ordercontact_detail::sendBulk(window);
    else if (window.list->currentRow() >= 0)
        ordercontact_detail::sendOne(window);
}

void OpenQqChat(const ContactWindow &window)
{
    using namespace ordercontact_detail;
    if (window.list->currentRow() < 0)
        return;
    const std::optional<QString> nickname = chatNickname(window);
    if (!nickname)
        return;
    const Db::Rows customer = customerOf(*nickname, "QQ");
    if (customer.isEmpty()) {
        dialogs().message(QStringLiteral("提取客户信息失败，操作失败！"));
        return;
    }
    const QString qq = customer.first().value(0).toString();
    // Trimming serves only this test for a blank field; the link gets the stored text.
    if (qq.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("该客户QQ信息不存在！"));
        return;
    }
    QDesktopServices::openUrl(QqChatUrl(qq));
}

void OpenWangwang(const ContactWindow &window)
{
    if (window.list->currentRow() < 0)
        return;
    // Without a host no link can be built, so this is reported before the order is looked up.
    if (PeerSettings::wangwangHost().isEmpty()) {
        dialogs().message(PeerSettings::chatHostMissingText(QStringLiteral("旺旺联系页面"),
                                                            PeerSettings::WangwangHostKey));
        return;
    }
    const std::optional<QString> nickname = ordercontact_detail::chatNickname(window);
    if (nickname)
        QDesktopServices::openUrl(WangwangUrl(*nickname));
}

std::optional<Openers::NoticeMail> RunOrderNoticeMail(const ContactWindow &window,
                                                      const QString &key, const char *code,
                                                      const char *subjectEnding)
{
    using namespace ordercontact_detail;
    const Buyer buyer = buyerOf(key);
    if (!buyer.orderFound && window.searchWindow) {
        dialogs().message(QStringLiteral("提取客户信息失败，操作失败！"));
        return std::nullopt;
    }
    const Db::Rows customer = customerOf(buyer.nickname, "eMail");
    Openers::NoticeMail mail;
    mail.TemplateCode = QString::fromLatin1(code);
    // The opening quote stands here and the closing one in `subjectEnding`: shop "A" with "”的交易提醒"
    // gives "来自“A”的交易提醒".
    mail.MailSubject = QStringLiteral("来自“") + buyer.shop + QString::fromUtf8(subjectEnding);
    // A missing customer record leaves the address empty, and the window opens all the same.
    mail.MailTo = customer.isEmpty() ? QString() : customer.first().value(0).toString();
    mail.TradeID = key;
    // `mail` must be returned after this call: callers read `Sent` from it to decide whether to
    // log.
    Openers::noticeMail().open(window.owner, mail);
    return mail;
}

void SendTradeReminder(const ContactWindow &window)
{
    if (window.list->currentRow() < 0)
        return;
    const std::optional<Openers::NoticeMail> mail =
        RunOrderNoticeMail(window, window.list->currentKey(), "JYTX", "”的交易提醒");
    // An empty answer means that no window was opened; a window closed without sending leaves no
    // log either.
    if (mail && mail->Sent)
        AddTradeLog(mail->TradeID, QStringLiteral("交易提醒"));
}

bool SendDealNotice(const ContactWindow &window)
{
    if (window.list->currentRow() < 0)
        return false;
    const std::optional<Openers::NoticeMail> mail =
        RunOrderNoticeMail(window, window.list->currentKey(), "CJTZ", "”的成交通知");
    if (!mail)
        return false;
    if (mail->Sent) {
        // Flag and log entry share a transaction, so an order is not marked as notified without
        // its log entry.
        Db::Transaction transaction(MainConnStr);
        StoreOrderFlag(mail->TradeID, OrderFlag::Notified, true);
        AddTradeLog(mail->TradeID, QStringLiteral("成交通知"));
        transaction.commit();
    }
    // Also reached when nothing was sent: the answer tells that the window opened, not that the
    // mail went out.
    return true;
}

#pragma once

#include "operations/Notices.h"
#include "ui/Openers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

#include <functional>

class OrderList;
class QWidget;

// Reaching the buyer of an order from the review and search windows: SMS (one order, or the
// ticked ones from a template), the QQ and Wangwang links, and the notice mails. The SMS and
// notice windows belong to the messaging subsystem and are reached through their openers.

// The buyer's mobile number: sought in the mobile field, then in the telephone field, each on
// its own (a number is never made of the end of one and the start of the other).
QString BuyerMobileNumber(const QString &cellphone, const QString &tel);

// Fills an SMS template for one order: (template text, order key) -> text and the notices of
// what could not be found.
using SmsFiller = std::function<FilledSms(const QString &templateText, const QString &key)>;

// The rows of a bulk SMS for orders `keys` (taken in the order given) from the template text:
// one per order whose buyer has a mobile number, the text cut to 1000 GBK bytes. The text is
// filled by `fill`, FillTradeSmsTemplate when none is given; the notices of the fillings come
// with the rows, in order, for the caller to show.
struct BulkSmsDraft
{
    QList<Openers::BulkSmsRow> rows;
    QStringList notices;
};
BulkSmsDraft BulkSmsRows(const QStringList &keys, const QString &templateText,
                         const SmsFiller &fill = {});

// The links the chat commands open; values are query-encoded.
QUrl QqChatUrl(const QString &qq);
QUrl WangwangUrl(const QString &nickname);

// How the two windows differ where the order is gone.
struct ContactWindow
{
    QWidget *owner = nullptr;
    OrderList *list = nullptr;
    QString context;          // "订单审核" or "订单查询"
    bool searchWindow = false; // the search window's messages and stops
    SmsFiller fillSms;         // the bulk SMS text; FillTradeSmsTemplate when empty
};

// SMS: the ticked orders in bulk (last row first), else the current order alone.
void SendOrderSms(const ContactWindow &window);
void OpenQqChat(const ContactWindow &window);
void OpenWangwang(const ContactWindow &window);
// Opens the notice mail window with template `code` for order `key`: the subject "来自“" + shop
// + `subjectEnding`, the buyer's address. Answers the request as the window left it; none when
// the search window refuses an order that is gone (the other windows go on with empty values).
std::optional<Openers::NoticeMail> RunOrderNoticeMail(const ContactWindow &window,
                                                      const QString &key, const char *code,
                                                      const char *subjectEnding);
// 交易提醒 ("JYTX"). Logged only when the notice window reports the mail sent.
void SendTradeReminder(const ContactWindow &window);
// 成交通知 ("CJTZ"): sets bNotify and logs, only when the mail was sent. Answers whether a
// notice window opened.
bool SendDealNotice(const ContactWindow &window);

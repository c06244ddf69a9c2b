#pragma once

#include "ui/Openers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class OrderList;
class QWidget;

// Reaching the buyer of an order from the review and search windows: SMS (one order, or the
// ticked ones from a template), the QQ and Wangwang links, and the notice mails. The SMS and
// notice windows belong to the messaging subsystem and are reached through their openers.

// The buyer's mobile number: sought in the mobile field, then in the telephone field, each on
// its own (a number is never made of the end of one and the start of the other).
QString BuyerMobileNumber(const QString &cellphone, const QString &tel);

// The rows of a bulk SMS for orders `keys` (taken in the order given) from the template text:
// one per order whose buyer has a mobile number, the text cut to 1000 GBK bytes.
QList<Openers::BulkSmsRow> BulkSmsRows(const QStringList &keys, const QString &templateText);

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
};

// SMS: the ticked orders in bulk (last row first), else the current order alone.
void SendOrderSms(const ContactWindow &window);
void OpenQqChat(const ContactWindow &window);
void OpenWangwang(const ContactWindow &window);
// 交易提醒 ("JYTX"). Logged only when the notice window reports the mail sent.
void SendTradeReminder(const ContactWindow &window);
// 成交通知 ("CJTZ"): sets bNotify and logs, only when the mail was sent. Answers whether a
// notice window opened.
bool SendDealNotice(const ContactWindow &window);

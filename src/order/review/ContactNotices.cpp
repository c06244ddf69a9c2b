// The review window's customer contact: SMS, QQ, Wangwang and the notice mails.

#include "order/review/Contact.h"

#include "order/review/OrderContact.h"
#include "ui/Openers.h"

#include <QAction>
#include <QToolButton>

void TForm_contact::bindContact()
{
    // SMS and mails are sent by the messaging subsystem.
    if (Openers::orderSms().installed() && Openers::bulkSms().installed()) {
        bindOperation(SpeedButton11, [this] { SpeedButton11Click(); });
        bindOperation(N6, [this] { SpeedButton11Click(); });
    }
    bindOperation(SpeedButton6, [this] { SpeedButton6Click(); });
    bindOperation(SpeedButton9, [this] { SpeedButton9Click(); });
    if (Openers::noticeMail().installed()) {
        bindOperation(N9, [this] { N9Click(); });
        bindOperation(N7, [this] { N7Click(); });
    }
}

void TForm_contact::SpeedButton11Click()
{
    SendOrderSms({this, ListView2, QStringLiteral("订单审核"), false});
}

void TForm_contact::SpeedButton6Click()
{
    OpenQqChat({this, ListView2, QStringLiteral("订单审核"), false});
}

void TForm_contact::SpeedButton9Click()
{
    OpenWangwang({this, ListView2, QStringLiteral("订单审核"), false});
}

void TForm_contact::N9Click()
{
    SendTradeReminder({this, ListView2, QStringLiteral("订单审核"), false});
}

void TForm_contact::N7Click()
{
    if (SendDealNotice({this, ListView2, QStringLiteral("订单审核"), false}))
        RefreshOrderPanel();
}

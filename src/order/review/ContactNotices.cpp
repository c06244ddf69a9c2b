// The review window's customer contact: SMS, QQ, Wangwang and the notice mails.

#include "order/review/Contact.h"

#include "order/review/OrderContact.h"
#include "ui/Openers.h"

#include <QAction>
#include <QToolButton>

void TForm_contact::bindContact()
{
    // SMS and mails are sent by the messaging subsystem.
    using W = TForm_contact;
    // Both openers are required because SendOrderSms chooses between bulk and single SMS only at
    // the click, by whether rows are ticked. The button and N6 share one handler.
    if (Openers::orderSms().installed() && Openers::bulkSms().installed())
        bindHandlers<W>({{SpeedButton11, &W::SpeedButton11Click}, {N6, &W::SpeedButton11Click}});
    // These two open web links through the desktop, so they wait for no opener.
    bindHandlers<W>({{SpeedButton6, &W::SpeedButton6Click}, {SpeedButton9, &W::SpeedButton9Click}});
    if (Openers::noticeMail().installed())
        bindHandlers<W>({{N9, &W::N9Click}, {N7, &W::N7Click}});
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
    // True means the notice window was opened, even if no mail went out, so the panel is also
    // reloaded then.
    if (SendDealNotice({this, ListView2, QStringLiteral("订单审核"), false}))
        RefreshOrderPanel();
}

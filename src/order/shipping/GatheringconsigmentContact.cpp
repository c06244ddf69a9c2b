// The shipping window's 联系 sub-menu: the three notice mails, SMS to one buyer or to the
// buyers of the ticked orders, and the QQ and Wangwang chat links.

#include "order/shipping/Gatheringconsigment.h"

#include "operations/TradeLog.h"
#include "order/review/OrderContact.h"
#include "order/shipping/ShippingContact.h"
#include "ui/Openers.h"

#include <QAction>

namespace gatheringconsigmentcontact_detail {

const QString Stage = QStringLiteral("发货出库");

ContactWindow contactWindow(TForm_gatheringconsigment &window)
{
    ContactWindow contact;
    contact.owner = &window;
    contact.list = window.ListView2;
    contact.context = Stage;
    contact.fillSms = [](const QString &templateText, const QString &key) {
        return FillShippingSmsTemplate(key, templateText);
    };
    return contact;
}

// When a notice is logged: before the mail window opens, or after it closed. Either way the
// log is written whether or not a mail went out.
enum class LogWhen { Before, After };

void sendNotice(TForm_gatheringconsigment &window, const char *code, const char *subjectEnding,
                const QString &logText, LogWhen when)
{
    const int row = window.selectedRow();
    if (row < 0)
        return;
    const QString key = window.rowKey(row);
    if (when == LogWhen::Before)
        AddTradeLog(key, logText);
    RunOrderNoticeMail(contactWindow(window), key, code, subjectEnding);
    if (when == LogWhen::After)
        AddTradeLog(key, logText);
}

} // namespace gatheringconsigmentcontact_detail

void TForm_gatheringconsigment::bindContactTools()
{
    using W = TForm_gatheringconsigment;
    if (Openers::noticeMail().installed())
        bindHandlers<W>({{N25, &W::N25Click}, {N26, &W::N26Click}, {N27, &W::N27Click}});
    if (Openers::orderSms().installed() && Openers::bulkSms().installed())
        bindOperation(N6, [this] { N6Click(); });
    bindHandlers<W>({{QQ1, &W::QQ1Click}, {N28, &W::N28Click}});
}

void TForm_gatheringconsigment::N25Click()
{
    using namespace gatheringconsigmentcontact_detail;
    sendNotice(*this, "JYTX", "”的交易提醒", QStringLiteral("交易提醒"), LogWhen::Before);
}

void TForm_gatheringconsigment::N26Click()
{
    using namespace gatheringconsigmentcontact_detail;
    sendNotice(*this, "SKTZ", "”的收款通知", QStringLiteral("收款通知"), LogWhen::After);
}

void TForm_gatheringconsigment::N27Click()
{
    using namespace gatheringconsigmentcontact_detail;
    sendNotice(*this, "FHTZ", "”的发货通知", QStringLiteral("发货通知"), LogWhen::After);
}

void TForm_gatheringconsigment::N6Click()
{
    SendOrderSms(gatheringconsigmentcontact_detail::contactWindow(*this));
}

void TForm_gatheringconsigment::QQ1Click()
{
    OpenQqChat(gatheringconsigmentcontact_detail::contactWindow(*this));
}

void TForm_gatheringconsigment::N28Click()
{
    OpenWangwang(gatheringconsigmentcontact_detail::contactWindow(*this));
}

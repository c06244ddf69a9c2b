#include "order/shipping/ShippingContact.h"

#include "operations/Notices.h"

QString FillShippingSmsTemplate(const QString &key, const QString &templateText)
{
    if (key.isEmpty())
        return templateText;
    return FillTradeSmsTemplate(templateText, key);
}

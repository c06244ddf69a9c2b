/*
 * Fills the SMS template for an order, or passes it through without one.
 */
#include "order/shipping/ShippingContact.h"

#include "operations/Notices.h"

FilledSms FillShippingSmsTemplate(const QString &key, const QString &templateText)
{
    if (key.isEmpty())
        return {templateText, {}};
    return FillTradeSmsTemplate(templateText, key);
}

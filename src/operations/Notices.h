#pragma once

#include "operations/PlaceholderFill.h"

#include <QList>
#include <QString>
#include <QStringList>

// Notices to buyers: order texts filled from "{.caption.}" templates and queued for the
// separate sending program (e-mails in zt_Mailing, SMS in zt_sms_Snding, status "待发送").

// One line of the fixed-width goods table of mails, widths counted in GBK bytes, ending in a
// line feed. The Chinese table has a remark column, the English one has none.
QString FormatGoodsLineCn(const QString &goodsNo, const QString &goodsName, const QString &spec,
                          const QString &unit, const QString &count, const QString &price,
                          const QString &dis, const QString &total, const QString &remark);
QString FormatGoodsLineEn(const QString &goodsNo, const QString &goodsName, const QString &spec,
                          const QString &unit, const QString &count, const QString &price,
                          const QString &dis, const QString &total);

// The goods lines of an order as the mails show them, in the order written.
struct TradeGoodsTexts
{
    QString firstName;  // the first line's GoodsName, "等" appended when there are more lines
    QString firstPrice; // the first line's Price in its plain decimal form
    // Rule, header, rule, one row per line (FormatGoodsLineCn or En), rule.
    QString tableCn;
    QString tableEn;
    QList<double> counts; // each line's Count
};
// Everything empty when the order has no goods line.
TradeGoodsTexts ReadTradeGoodsTexts(const QString &tradeKey);

// The mail template filled with the order `tradeKey` (zt_Trade.ID), its goods, its buyer, the
// seller and the order's shop. An empty template is returned as it is; an empty key gives the
// empty text.
// How a notice tells the time: Kelvo stamps the queued rows with the date and fills
// {.当前时间.} with it; the companion stamps date and time and fills {.当前时间.} with the time
// of day.
enum class NoticeTimes { Date, DateAndTimeOfDay };

QString FillTradeMailTemplate(const QString &templateText, const QString &tradeKey,
                              NoticeTimes times = NoticeTimes::Date);

// An SMS text filled from its template, and what could not be found for it: "获取交易信息失败！"
// when the order is missing, "获取商品信息失败！" when it has no goods lines. The filling goes on
// after either; the caller shows the notices.
struct FilledSms
{
    QString text;
    QStringList notices;
};

// The SMS template filled with the order and its first goods name.
FilledSms FillTradeSmsTemplate(const QString &templateText, const QString &tradeKey);

// The twelve SMS values of an order (商品名称, 客户姓名, 客户网名, 成交时间, 发货时间, 收款时间,
// 店铺名称, 应收邮资, 款项合计, 发货方式, 包裹编号, 实际收款), and whether the order and its goods
// lines were found; a value whose source is missing stays unset.
struct TradeSmsValues
{
    PlaceholderValues values;
    bool tradeFound = false;
    bool goodsFound = false;
};
TradeSmsValues ReadTradeSmsValues(const QString &tradeKey);

// The twelve SMS placeholders of `text` replaced in their order by `values` (unset ones by the
// empty text); an empty text stays empty.
QString FillSmsPlaceholders(const QString &text, const PlaceholderValues &values);

// Order events: 1 "登记订单", 2 "确认订单", 3 "收到货款", 4 "已经发货", 5 "确认完成".

// Queues the mail that the notice policy names for `event` to the buyer's e-mail address.
// Anything missing (policy, order, buyer, address, template) quietly queues nothing.
void QueueTradeMail(int event, const QString &tradeKey, NoticeTimes times = NoticeTimes::Date);

// Queues the SMS that the notice policy names for `event` to the mobile number in the
// order's receiver phone; nothing when there is none. Answers the notices of the filling (see
// FilledSms) for the caller to show; the SMS is queued all the same.
QStringList QueueTradeSms(int event, const QString &tradeKey,
                          NoticeTimes times = NoticeTimes::Date);

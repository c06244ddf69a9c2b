/*
 * Gathers the texts that fill the placeholders of the order mail and the customer mail. Two tables
 * map each token to a key made of a source and a column, such as "trade.PostID", and the loaders
 * store texts under those same keys, so both spellings must agree. An order load runs in a fixed
 * sequence of clock, seller, order, goods, buyer and shop. The buyer lookup needs the customer ID
 * from the order, and the shop must come after the seller because it overwrites seller values. A
 * step that finds nothing adds a message and does not stop the later ones.
 */
#include "messaging/NoticeValues.h"

#include "core/AppGlobals.h"
#include "operations/Notices.h"
#include "operations/OrderRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

#include <cmath>
#include <optional>
#include <utility>

namespace noticevalues_detail {

// Chooses the conversion textOf applies to a column: the text as stored, a number rewritten in
// general form, or a date and time rewritten when it can be parsed.
enum class Form { Text, Amount, DateTime };

// One database column together with the way its value is written into a mail.
struct Column
{
    // Serves three times: in the SELECT list, for the lookup in the record and as the part of the
    // placeholder key after the dot. Changing it here therefore also means changing the
    // placeholder tables.
    const char *name;
    Form form;
};

// The columns each source gives, and how each reads as text.
const Column kTradeColumns[] = {
    {"CustomerID", Form::Text}, {"TradeNO", Form::Text},      {"CustomerName", Form::Text},
    {"TradeTime", Form::DateTime}, {"sndTime", Form::Text},   {"RcvTime", Form::Text},
    {"Shop", Form::Text},       {"PostFee", Form::Amount},    {"TradeValue", Form::Amount},
    {"sndStyle", Form::Text},   {"PostID", Form::Text},       {"Total", Form::Amount},
    {"RcvValue", Form::Amount}, {"actionURL", Form::Text},    {"SndTo", Form::Text},
    {"Adr", Form::Text},        {"Zip", Form::Text},          {"City", Form::Text},
    {"phone", Form::Text},      {"weight", Form::Amount},
};
// Name is used by the customer mail only; the order mail takes the customer's name from the order
// itself.
const Column kBuyerColumns[] = {
    {"Name", Form::Text}, {"Tel", Form::Text},          {"Adr", Form::Text},
    {"Zip", Form::Text},  {"eMail", Form::Text},        {"QQ", Form::Text},
    {"preDeposit", Form::Amount}, {"City", Form::Text},
};
// The odd spelling "nikemane" is both the column asked of the database and part of the key
// "seller.nikemane", so it has to stay the same in both placeholder tables.
const Column kSellerColumns[] = {
    {"nikemane", Form::Text}, {"name", Form::Text}, {"MS", Form::Text},
    {"Phone", Form::Text},    {"Email", Form::Text}, {"QQ", Form::Text},
    {"Adr", Form::Text},      {"Zip", Form::Text},  {"website", Form::Text},
};

// The shop's columns and the seller values they stand for; nickname and mobile stay the
// seller's own.
const std::pair<const char *, const char *> kShopForSeller[] = {
    {"Linkman", "name"}, {"Tel", "Phone"}, {"Email", "Email"}, {"QQ", "QQ"},
    {"Adr", "Adr"},      {"Zip", "Zip"},   {"Website", "website"},
};

// Turns one stored value into mail text. Null gives the empty text in every form, so an unset
// column never appears as a zero or a date.
QString textOf(const QVariant &value, Form form)
{
    if (value.isNull())
        return QString();
    const QString stored = value.toString();
    switch (form) {
    case Form::Text:
        return stored;
    case Form::Amount:
        return stored.isEmpty() ? QString() : Text::generalNumber(value.toDouble());
    case Form::DateTime: {
        const QDateTime moment = Clock::parseDateTime(stored);
        // A stored text that does not parse as a date is passed on unchanged instead of being
        // lost.
        return moment.isValid() ? Clock::dateTimeOrDateText(moment) : stored;
    }
    }
    // Only a value outside the three enumerators gets here, since each case above returns.
    return stored;
}

// The array is taken by reference so that its length N is deduced; a column added to a table is
// picked up without a count to adjust.
template <std::size_t N> QStringList columnNames(const Column (&columns)[N])
{
    QStringList names;
    for (const Column &column : columns)
        names << QString::fromLatin1(column.name);
    return names;
}

// Builds the SELECT list from the same table putColumns later reads, so the query and the lookup
// cannot drift apart. The names are quoted into the statement because SQL parameters can stand for
// values but not for columns.
template <std::size_t N> QString columnList(const Column (&columns)[N])
{
    QStringList names;
    for (const QString &name : columnNames(columns))
        names << Db::quoteName(name);
    return names.join(u',');
}

// Stores every listed column under source, dot and name, for example "buyer" and "Tel" under
// "buyer.Tel". A column the record lacks yields an invalid QVariant, which textOf turns into the
// empty text, so the key is set all the same.
template <std::size_t N>
void putColumns(PlaceholderValues &values, const char *source, const QSqlRecord &record,
                const Column (&columns)[N])
{
    for (const Column &column : columns) {
        const QString name = QString::fromLatin1(column.name);
        values.insert(QString::fromLatin1(source) + u'.' + name,
                      textOf(record.value(name), column.form));
    }
}

// The first row of the statement; none when there is no row.
std::optional<QSqlRecord> firstRow(const QString &sql, const QVariantList &values = {})
{
    return Db::selectFirst(MainConnStr, sql, values);
}

// Expects goods with at least one count; the caller skips the call when there are none, and then
// no "goods." key is set, not even a quantity of 0.
void putGoods(PlaceholderValues &values, const TradeGoodsTexts &goods)
{
    values.insert(QStringLiteral("goods.name"), goods.firstName);
    values.insert(QStringLiteral("goods.price"), goods.firstPrice);
    values.insert(QStringLiteral("goods.tableCn"), goods.tableCn);
    values.insert(QStringLiteral("goods.tableEn"), goods.tableEn);
    // Each line counts as its nearest whole number, a half going to the even one.
    qint64 quantity = 0;
    // Rounding happens per line, before adding: counts of 1.4 and 1.4 give 1 + 1 = 2, although
    // their sum 2.8 would round to 3.
    for (const double count : goods.counts)
        quantity += qint64(std::nearbyint(count));
    values.insert(QStringLiteral("goods.quantity"), QString::number(quantity));
}

} // namespace noticevalues_detail

// The table is built at the first call and lives until the program ends, so callers may keep the
// reference. No loader here sets the key "none". The closing ".}" belongs to each token, which
// keeps {.商品列表.} from matching inside {.商品列表E.}.
const PlaceholderTable &OrderNoticePlaceholders()
{
    static const PlaceholderTable table = {
        {QStringLiteral("{.商品名称.}"), QStringLiteral("goods.name")},
        {QStringLiteral("{.我的主页.}"), QStringLiteral("seller.website")},
        {QStringLiteral("{.交易编码.}"), QStringLiteral("trade.TradeNO")},
        {QStringLiteral("{.客户姓名.}"), QStringLiteral("trade.CustomerName")},
        {QStringLiteral("{.客户网名.}"), QStringLiteral("trade.CustomerID")},
        {QStringLiteral("{.客户电话.}"), QStringLiteral("buyer.Tel")},
        {QStringLiteral("{.客户地址.}"), QStringLiteral("buyer.Adr")},
        {QStringLiteral("{.客户邮编.}"), QStringLiteral("buyer.Zip")},
        {QStringLiteral("{.客户电邮.}"), QStringLiteral("buyer.eMail")},
        {QStringLiteral("{.客户城市.}"), QStringLiteral("buyer.City")},
        {QStringLiteral("{.成交时间.}"), QStringLiteral("trade.TradeTime")},
        {QStringLiteral("{.发货时间.}"), QStringLiteral("trade.sndTime")},
        {QStringLiteral("{.收款时间.}"), QStringLiteral("trade.RcvTime")},
        {QStringLiteral("{.当前时间.}"), QStringLiteral("clock.time")},
        {QStringLiteral("{.店铺名称.}"), QStringLiteral("trade.Shop")},
        {QStringLiteral("{.可接受汇款方式.}"), QStringLiteral("none")},
        {QStringLiteral("{.我的地址.}"), QStringLiteral("seller.Adr")},
        {QStringLiteral("{.我的邮编.}"), QStringLiteral("seller.Zip")},
        {QStringLiteral("{.我的电话.}"), QStringLiteral("seller.Phone")},
        {QStringLiteral("{.我的手机.}"), QStringLiteral("seller.MS")},
        {QStringLiteral("{.我的姓名.}"), QStringLiteral("seller.name")},
        {QStringLiteral("{.我的网名.}"), QStringLiteral("seller.nikemane")},
        {QStringLiteral("{.我的Email.}"), QStringLiteral("seller.Email")},
        {QStringLiteral("{.商品数量.}"), QStringLiteral("goods.quantity")},
        {QStringLiteral("{.商品单价.}"), QStringLiteral("goods.price")},
        {QStringLiteral("{.应收邮资.}"), QStringLiteral("trade.PostFee")},
        {QStringLiteral("{.款项合计.}"), QStringLiteral("trade.TradeValue")},
        {QStringLiteral("{.客户QQ.}"), QStringLiteral("buyer.QQ")},
        {QStringLiteral("{.我的QQ.}"), QStringLiteral("seller.QQ")},
        {QStringLiteral("{.发货方式.}"), QStringLiteral("trade.sndStyle")},
        {QStringLiteral("{.包裹编号.}"), QStringLiteral("trade.PostID")},
        {QStringLiteral("{.货款合计.}"), QStringLiteral("trade.Total")},
        {QStringLiteral("{.商品列表.}"), QStringLiteral("goods.tableCn")},
        {QStringLiteral("{.商品列表E.}"), QStringLiteral("goods.tableEn")},
        {QStringLiteral("{.实际收款.}"), QStringLiteral("trade.RcvValue")},
        {QStringLiteral("{.交易链接.}"), QStringLiteral("trade.actionURL")},
        {QStringLiteral("{.当前日期.}"), QStringLiteral("clock.date")},
        {QStringLiteral("{.交易须知.}"), QStringLiteral("none")},
        {QStringLiteral("{.预存余额.}"), QStringLiteral("buyer.preDeposit")},
        {QStringLiteral("{.收货人.}"), QStringLiteral("trade.SndTo")},
        {QStringLiteral("{.收货地址.}"), QStringLiteral("trade.Adr")},
        {QStringLiteral("{.收货邮编.}"), QStringLiteral("trade.Zip")},
        {QStringLiteral("{.收货城市.}"), QStringLiteral("trade.City")},
        {QStringLiteral("{.收货联系电话.}"), QStringLiteral("trade.phone")},
        {QStringLiteral("{.包裹重量.}"), QStringLiteral("trade.weight")},
    };
    return table;
}

// The clock is read once for both texts. With two readings around midnight, the old date could be
// paired with a time of the new day.
void PutClockNoticeValues(PlaceholderValues &values)
{
    const QDateTime now = Clock::now();
    values.insert(QStringLiteral("clock.date"), Clock::dateText(now.date()));
    values.insert(QStringLiteral("clock.time"), Clock::timeText(now.time()));
}

// Leaves the values untouched when it returns false. If the table holds several rows, the one with
// the lowest rowid is taken, so repeated loads pick the same seller.
bool PutSellerNoticeValues(PlaceholderValues &values)
{
    using namespace noticevalues_detail;
    const auto seller = firstRow(QStringLiteral("SELECT ") + columnList(kSellerColumns) +
                                 QStringLiteral(" FROM zt_UserInfo ORDER BY rowid LIMIT 1"));
    if (!seller)
        return false;
    putColumns(values, "seller", *seller, kSellerColumns);
    return true;
}

// Looks the buyer up by the bound customer ID; among several rows with the same ID the lowest
// RecID wins. On false no "buyer." key has been added.
bool PutBuyerNoticeValues(PlaceholderValues &values, const QString &customerId)
{
    using namespace noticevalues_detail;
    const auto buyer = firstRow(QStringLiteral("SELECT ") + columnList(kBuyerColumns) +
                                    QStringLiteral(" FROM zt_Customer WHERE customerID = ? "
                                                   "ORDER BY RecID LIMIT 1"),
                                {customerId});
    if (!buyer)
        return false;
    putColumns(values, "buyer", *buyer, kBuyerColumns);
    return true;
}

// Collects everything for one order and never stops at a missing part, so one call can return
// several messages along with the values it did find.
NoticeValueSet LoadTradeNoticeValues(const QString &tradeKey)
{
    using namespace noticevalues_detail;
    NoticeValueSet result;
    PlaceholderValues &values = result.values;
    PutClockNoticeValues(values);

    // The caller gets the clock values and this single message; no query has run yet.
    if (tradeKey.isEmpty()) {
        result.messages << QStringLiteral("交易编号不能为空，模板翻译失败！");
        return result;
    }

    if (!PutSellerNoticeValues(values))
        result.messages << QStringLiteral("获取基本信息失败，请进一步完善您的基本信息！");

    QString customerId;
    QString shop;
    // One read of the order serves both its placeholders and the two links to other tables, the
    // customer ID and the shop name. If it fails, both stay empty: the buyer lookup still runs,
    // with an empty ID, and the shop step is skipped.
    if (const auto trade = ReadOrderColumns(tradeKey, columnNames(kTradeColumns))) {
        putColumns(values, "trade", *trade, kTradeColumns);
        customerId = trade->value(QStringLiteral("CustomerID")).toString();
        shop = trade->value(QStringLiteral("Shop")).toString();
    } else {
        result.messages << QStringLiteral("获取交易信息失败！");
    }

    const TradeGoodsTexts goods = ReadTradeGoodsTexts(tradeKey);
    // An empty list of counts is the sign that no goods were read.
    if (goods.counts.isEmpty())
        result.messages << QStringLiteral("获取商品信息失败！");
    else
        putGoods(values, goods);

    if (!PutBuyerNoticeValues(values, customerId))
        result.messages << QStringLiteral("获取客户信息失败！");

    // A shop is optional. An order without one, or with a name not found in zt_Shop, keeps the
    // seller's own values and adds no message.
    if (!shop.isEmpty()) {
        QStringList columns;
        for (const auto &[shopColumn, sellerColumn] : kShopForSeller)
            columns << QString::fromLatin1(shopColumn);
        const auto shopRow = firstRow(QStringLiteral("SELECT ") + columns.join(u',') +
                                          QStringLiteral(" FROM zt_Shop WHERE Name = ? "
                                                         "ORDER BY RecID LIMIT 1"),
                                      {shop});
        // The order's shop speaks for the seller, also with its empty columns.
        if (shopRow) {
            // Shop columns are stored under the seller's key names: Linkman goes to "seller.name"
            // and Tel to "seller.Phone". An empty Website therefore blanks "seller.website" even
            // if the seller has one, and these keys are also set when the seller row was missing.
            for (const auto &[shopColumn, sellerColumn] : kShopForSeller)
                values.insert(QStringLiteral("seller.") + QString::fromLatin1(sellerColumn),
                              shopRow->value(QString::fromLatin1(shopColumn)).toString());
        }
    }
    return result;
}

// Without an order there are no "trade." or "goods." keys to draw on, so {.客户姓名.} reads the
// buyer's Name and {.客户网名.} the ID the mail was opened for, where the order table takes both from
// the order.
const PlaceholderTable &CustomerNoticePlaceholders()
{
    static const PlaceholderTable table = {
        {QStringLiteral("{.我的主页.}"), QStringLiteral("seller.website")},
        {QStringLiteral("{.客户姓名.}"), QStringLiteral("buyer.Name")},
        {QStringLiteral("{.客户网名.}"), QStringLiteral("customer.id")},
        {QStringLiteral("{.客户电话.}"), QStringLiteral("buyer.Tel")},
        {QStringLiteral("{.客户地址.}"), QStringLiteral("buyer.Adr")},
        {QStringLiteral("{.客户邮编.}"), QStringLiteral("buyer.Zip")},
        {QStringLiteral("{.客户电邮.}"), QStringLiteral("buyer.eMail")},
        {QStringLiteral("{.客户城市.}"), QStringLiteral("buyer.City")},
        {QStringLiteral("{.当前时间.}"), QStringLiteral("clock.time")},
        {QStringLiteral("{.可接受汇款方式.}"), QStringLiteral("none")},
        {QStringLiteral("{.我的地址.}"), QStringLiteral("seller.Adr")},
        {QStringLiteral("{.我的邮编.}"), QStringLiteral("seller.Zip")},
        {QStringLiteral("{.我的电话.}"), QStringLiteral("seller.Phone")},
        {QStringLiteral("{.我的手机.}"), QStringLiteral("seller.MS")},
        {QStringLiteral("{.我的姓名.}"), QStringLiteral("seller.name")},
        {QStringLiteral("{.我的网名.}"), QStringLiteral("seller.nikemane")},
        {QStringLiteral("{.我的Email.}"), QStringLiteral("seller.Email")},
        {QStringLiteral("{.客户QQ.}"), QStringLiteral("buyer.QQ")},
        {QStringLiteral("{.我的QQ.}"), QStringLiteral("seller.QQ")},
        {QStringLiteral("{.预存余额.}"), QStringLiteral("buyer.preDeposit")},
        {QStringLiteral("{.当前日期.}"), QStringLiteral("clock.date")},
        {QStringLiteral("{.交易须知.}"), QStringLiteral("none")},
    };
    return table;
}

// Follows the same pattern as the order load, with the seller and the customer as its only
// database steps. Neither depends on the other.
NoticeValueSet LoadCustomerMailValues(const QString &customerId)
{
    NoticeValueSet result;
    PlaceholderValues &values = result.values;
    PutClockNoticeValues(values);
    if (customerId.isEmpty()) {
        result.messages << QStringLiteral("客户编号不能为空，模板翻译失败！");
        return result;
    }
    // Set from the argument before any lookup, so the nickname can be filled in even when the
    // customer has no row.
    values.insert(QStringLiteral("customer.id"), customerId);
    if (!PutSellerNoticeValues(values))
        result.messages << QStringLiteral("获取基本信息失败，请进一步完善您的基本信息！");
    if (!PutBuyerNoticeValues(values, customerId))
        result.messages << QStringLiteral("获取客户信息失败！");
    return result;
}

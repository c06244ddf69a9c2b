/*
 * Turns an order into the text of a mail or text message and queues it for sending. A queueing
 * call asks the notice policy which template belongs to the event, reads the order, checks the
 * recipient, fills the template and only then inserts one row with the waiting status. The fillers
 * collect values in a hash keyed by placeholder caption, and a fixed table of captions decides
 * which of them are filled. Mails draw on the seller, order, goods, customer and shop; text
 * messages on the order and its goods alone. Nothing is sent here.
 */
#include "operations/Notices.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/OrderRow.h"
#include "operations/PlaceholderFill.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace notices_detail {

// Shared by both queue tables, so mails and text messages enter their queues in the same state.
const QString kWaitingStatus = QStringLiteral("待发送");

// The loose last columns: at least 4 bytes, at most 7, anything in between as it stands.
QString fitLoose(const QString &value)
{
    // Counted in GBK bytes, where a Chinese character takes two: "备注" is exactly 4 and stays, "12"
    // is padded to four, and "123456789" is cut to "1234567".
    const int length = Text::gbkLength(value);
    if (length < 4)
        return Text::gbkPadRight(value, 4);
    if (length > 7)
        return Text::gbkLeft(value, 7);
    return value;
}

// The width counts dashes; the line break comes on top of it.
QString rule(int width)
{
    return QString(width, u'-') + u'\n';
}

QString chineseHeader()
{
    // The pieces add up to 95 GBK bytes (6 + 19 + 4 + 27 + 4 + 5 + 30), just inside the rule of 96
    // that ReadTradeGoodsTexts draws around them. A change to a caption or gap needs the others
    // adjusted to keep that.
    return QStringLiteral("  编号") + QString(19, u' ') + QStringLiteral("名称") +
           QString(27, u' ') + QStringLiteral("规格") + QString(5, u' ') +
           QStringLiteral("单位 数量 单价 折扣 金额  备注\n");
}

// The header's spelling is the one the buyers' mails have always carried.
QString englishHeader()
{
    // Adds up to 93 bytes (4 + 19 + 4 + 23 + 4 + 4 + 35), the exact width of the rule used with
    // the English table.
    return QStringLiteral("  SN") + QString(19, u' ') + QStringLiteral("NANE") + QString(23, u' ') +
           QStringLiteral("DESC") + QString(4, u' ') +
           QStringLiteral("UNIT AMOUNT UNIPRICE DISCOUNT COUNT\n");
}

// Column values as the order texts show them: text as it stands, amounts in their plain
// decimal form, dates as "yyyy-MM-dd" with the time of day unless it is midnight.
QString textOf(const QSqlRecord &record, const QString &column)
{
    return record.value(column).toString();
}

QString amountOf(const QSqlRecord &record, const QString &column)
{
    const QVariant value = record.value(column);
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    return Text::generalNumber(value.toDouble());
}

QString dateTimeOf(const QSqlRecord &record, const QString &column)
{
    const QString stored = record.value(column).toString();
    const QDateTime moment = Clock::parseDateTime(stored);
    // A stored text that does not parse as a date is shown unchanged, so the reader still sees
    // what the order holds.
    return moment.isValid() ? Clock::dateTimeOrDateText(moment) : stored;
}

// The seller's contact values, from the user info or from the order's shop, whose columns
// are named in the order of the captions.
void putSellerTexts(QHash<QString, QString> &values, const QSqlRecord &record,
                    const std::array<const char *, 7> &columns)
{
    // Captions and `columns` are paired by position, so the caller's third column must be the mail
    // address, its fifth the postal address and so on. Reordering one list without the other puts
    // values under the wrong captions.
    static const QStringList captions = {QStringLiteral("我的姓名"),  QStringLiteral("我的电话"),
                                         QStringLiteral("我的Email"), QStringLiteral("我的QQ"),
                                         QStringLiteral("我的地址"),  QStringLiteral("我的邮编"),
                                         QStringLiteral("我的主页")};
    // insert replaces an existing value, which is how a second call with the shop's row takes over
    // from the seller's, blank columns included.
    for (int i = 0; i < captions.size(); ++i)
        values.insert(captions[i], textOf(record, QString::fromLatin1(columns[i])));
}

// The title and content of the first template row whose `keyColumn` is `key`; none when the
// row is missing or either text is empty. The table and column are fixed names.
std::optional<std::pair<QString, QString>>
templateTexts(const QString &table, const QString &keyColumn, const QString &key)
{
    // Table and key column are spliced into the statement, the key is bound. With several rows of
    // the same key the lowest rowid wins.
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT Title,Content FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
            .arg(table, keyColumn),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    const QString title = rows.first().value(0).toString();
    const QString content = rows.first().value(1).toString();
    if (title.isEmpty() || content.isEmpty())
        return std::nullopt;
    return std::make_pair(title, content);
}

std::optional<QSqlRecord> tradeRow(const QString &tradeKey)
{
    // Both fillers read this row by column name. A name that is missing from the list gives an
    // empty text and no error, so a new placeholder taken from the order needs its column added
    // here.
    static const QStringList columns =
        QStringLiteral(
            "TradeNO,CustomerID,CustomerName,TradeTime,sndTime,RcvTime,Shop,PostFee,TradeValue,"
            "sndStyle,PostID,Total,RcvValue,actionURL,RcvStyle,SndTo,Adr,Zip,City,phone")
            .split(u',');
    return ReadOrderColumns(tradeKey, columns);
}

Db::Rows tradeGoodsRows(const QString &tradeKey)
{
    // Read by name in ReadTradeGoodsTexts, so the order of the names does not matter, but each
    // column used there must be listed.
    static const QStringList columns =
        QStringLiteral("GoodsNO,GoodsName,Spec,Unit,Count,Price,Dis,Total,Remark").split(u',');
    return ReadOrderLines(tradeKey, columns);
}

// The first goods name, with "等" when the order has more lines.
QString firstGoodsName(const Db::Rows &goods)
{
    // Needs at least one row, which the callers check first. Lines "茶杯" and "茶壶" give "茶杯等"; "茶杯"
    // alone stays "茶杯".
    QString name = textOf(goods.first(), QStringLiteral("GoodsName"));
    if (goods.size() > 1)
        name += QStringLiteral("等");
    return name;
}

// Values both fillers take from the order row.
void putTradeValues(const QSqlRecord &trade, QHash<QString, QString> &values)
{
    // Whatever is inserted here reaches mails and text messages alike. A value meant for mails
    // alone belongs in FillTradeMailTemplate.
    values.insert(QStringLiteral("客户网名"), textOf(trade, QStringLiteral("CustomerID")));
    values.insert(QStringLiteral("客户姓名"), textOf(trade, QStringLiteral("CustomerName")));
    values.insert(QStringLiteral("成交时间"), dateTimeOf(trade, QStringLiteral("TradeTime")));
    values.insert(QStringLiteral("发货时间"), dateTimeOf(trade, QStringLiteral("sndTime")));
    values.insert(QStringLiteral("收款时间"), dateTimeOf(trade, QStringLiteral("RcvTime")));
    values.insert(QStringLiteral("店铺名称"), textOf(trade, QStringLiteral("Shop")));
    values.insert(QStringLiteral("应收邮资"), amountOf(trade, QStringLiteral("PostFee")));
    // Not to be confused with "货款合计", which the mail filler takes from the column Total.
    values.insert(QStringLiteral("款项合计"), amountOf(trade, QStringLiteral("TradeValue")));
    values.insert(QStringLiteral("发货方式"), textOf(trade, QStringLiteral("sndStyle")));
    values.insert(QStringLiteral("包裹编号"), textOf(trade, QStringLiteral("PostID")));
    values.insert(QStringLiteral("实际收款"), amountOf(trade, QStringLiteral("RcvValue")));
}

// The placeholders of the queued mails, in their order of filling, each filled by the value
// of its own name.
const PlaceholderTable &mailPlaceholders()
{
    // Built once, on first use. A new mail placeholder needs an entry here and a value inserted
    // under exactly the same caption in FillTradeMailTemplate.
    static const PlaceholderTable table = PlaceholdersNamed({
        QStringLiteral("商品名称"),     QStringLiteral("我的主页"),
        QStringLiteral("交易编码"),     QStringLiteral("客户姓名"),
        QStringLiteral("客户网名"),     QStringLiteral("客户电话"),
        QStringLiteral("客户地址"),     QStringLiteral("客户邮编"),
        QStringLiteral("客户电邮"),     QStringLiteral("客户城市"),
        QStringLiteral("成交时间"),     QStringLiteral("发货时间"),
        QStringLiteral("收款时间"),     QStringLiteral("当前时间"),
        QStringLiteral("店铺名称"),     QStringLiteral("可接受汇款方式"),
        QStringLiteral("我的地址"),     QStringLiteral("我的邮编"),
        QStringLiteral("我的电话"),     QStringLiteral("我的手机"),
        QStringLiteral("我的姓名"),     QStringLiteral("我的网名"),
        QStringLiteral("我的Email"),    QStringLiteral("商品数量"),
        QStringLiteral("商品单价"),     QStringLiteral("应收邮资"),
        QStringLiteral("款项合计"),     QStringLiteral("客户QQ"),
        QStringLiteral("我的QQ"),       QStringLiteral("发货方式"),
        QStringLiteral("包裹编号"),     QStringLiteral("货款合计"),
        QStringLiteral("商品列表"),     QStringLiteral("商品列表E"),
        QStringLiteral("实际收款"),     QStringLiteral("交易链接"),
        QStringLiteral("当前日期"),     QStringLiteral("交易须知"),
        QStringLiteral("收款方式"),     QStringLiteral("预存余额"),
        QStringLiteral("收货人"),       QStringLiteral("收货地址"),
        QStringLiteral("收货邮编"),     QStringLiteral("收货城市"),
        QStringLiteral("收货联系电话"),
    });
    return table;
}

const PlaceholderTable &smsPlaceholders()
{
    // The eleven captions of putTradeValues plus "商品名称", which is just what ReadTradeSmsValues can
    // supply. A caption added here needs a value there too.
    static const PlaceholderTable table = PlaceholdersNamed({
        QStringLiteral("商品名称"), QStringLiteral("客户姓名"), QStringLiteral("客户网名"),
        QStringLiteral("成交时间"), QStringLiteral("发货时间"), QStringLiteral("收款时间"),
        QStringLiteral("店铺名称"), QStringLiteral("应收邮资"), QStringLiteral("款项合计"),
        QStringLiteral("发货方式"), QStringLiteral("包裹编号"), QStringLiteral("实际收款"),
    });
    return table;
}

QString eventName(int event)
{
    // These texts are data as well as labels: policyContent compares them with the column Snd, and
    // QueueTradeMail stores them as the mail's Type. Rewording one here would stop it matching the
    // policy rows already stored.
    switch (event) {
    case 1:
        return QStringLiteral("登记订单");
    case 2:
        return QStringLiteral("确认订单");
    case 3:
        return QStringLiteral("收到货款");
    case 4:
        return QStringLiteral("已经发货");
    case 5:
        return QStringLiteral("确认完成");
    default:
        return QString();
    }
}

// The template name or title the notice policy names for the event; empty when none.
QString policyContent(const QString &kind, int event)
{
    // `kind` is "mail" or "sms". The result is a key into the template table of that kind: the
    // Name in zt_MailTemplate or the Title in zt_sms_title. No matching row gives an empty text,
    // which noticeSource takes as no notice wanted.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT Content FROM zt_MailPolicy WHERE Reserved1 = ? "
                                     "AND Snd = ? ORDER BY rowid LIMIT 1"),
                      {kind, eventName(event)})
        .toString();
}

// A template filled without looking anything up: an empty one stays so, and one for no order
// comes out empty; none when the order's values are needed.
std::optional<QString> withoutLookup(const QString &templateText, const QString &tradeKey)
{
    // The three answers matter to the callers: a text, even an empty one, is the finished result
    // and is returned at once; nullopt alone means go on and read the order.
    if (templateText.isEmpty())
        return templateText;
    if (tradeKey.isEmpty())
        return QString();
    return std::nullopt;
}

// What a queued notice starts from: the template the policy names for the event, and the
// order's customer and phone.
struct NoticeSource
{
    // A key into the template table, not the text of the template.
    QString templateName;
    QString customerId;
    // The order's phone column as stored; QueueTradeSms still has to extract a mobile number from
    // it.
    QString phone;
};

// None when the policy names no template for the event or the order is not found.
std::optional<NoticeSource> noticeSource(const QString &kind, int event, const QString &tradeKey)
{
    // Asked first, so an event without a policy ends before the order is read.
    const QString templateName = policyContent(kind, event);
    if (templateName.isEmpty())
        return std::nullopt;
    const std::optional<QSqlRecord> trade =
        ReadOrderColumns(tradeKey, {QStringLiteral("CustomerID"), QStringLiteral("phone")});
    if (!trade)
        return std::nullopt;
    // The positions follow the column list above: 0 is CustomerID, 1 is phone.
    return NoticeSource{templateName, trade->value(0).toString(), trade->value(1).toString()};
}

QString queuedTime(NoticeTimes times)
{
    // Gives the queue row its Time: the day alone for NoticeTimes::Date, otherwise day and time of
    // day. This differs from "当前时间" inside a mail, which in the second case is the time of day
    // without the date.
    return times == NoticeTimes::Date ? Clock::dateText(Clock::today())
                                      : Clock::dateTimeText(Clock::now());
}

} // namespace notices_detail

QString FormatGoodsLineCn(const QString &goodsNo, const QString &goodsName, const QString &spec,
                          const QString &unit, const QString &count, const QString &price,
                          const QString &dis, const QString &total, const QString &remark)
{
    namespace d = notices_detail;
    // The seven fixed columns are given widths of 87 in all; total and remark follow with 4 to 7
    // bytes each. Since those two may vary, they have to stay last, or the columns after them
    // would no longer line up from row to row.
    return Text::gbkColumn(goodsNo, 13) + Text::gbkColumn(goodsName, 44) +
           Text::gbkColumn(spec, 11) + Text::gbkColumn(unit, 4) + Text::gbkColumn(count, 4) +
           Text::gbkColumn(price, 6) + Text::gbkColumn(dis, 5) + d::fitLoose(total) +
           d::fitLoose(remark) + u'\n';
}

QString FormatGoodsLineEn(const QString &goodsNo, const QString &goodsName, const QString &spec,
                          const QString &unit, const QString &count, const QString &price,
                          const QString &dis, const QString &total)
{
    namespace d = notices_detail;
    // Also 87 for the fixed columns, split differently to suit the English header. There is no
    // remark, so the total is the one loose column and ends the line.
    return Text::gbkColumn(goodsNo, 14) + Text::gbkColumn(goodsName, 36) +
           Text::gbkColumn(spec, 9) + Text::gbkColumn(unit, 6) + Text::gbkColumn(count, 6) +
           Text::gbkColumn(price, 9) + Text::gbkColumn(dis, 7) + d::fitLoose(total) + u'\n';
}

TradeGoodsTexts ReadTradeGoodsTexts(const QString &tradeKey)
{
    namespace d = notices_detail;
    TradeGoodsTexts texts;
    const Db::Rows goods = d::tradeGoodsRows(tradeKey);
    // An order without lines gives empty texts and an empty `counts`, and it is by `counts` that
    // FillTradeMailTemplate recognises this case. It also guards the calls to first() below.
    if (goods.isEmpty())
        return texts;
    texts.firstName = d::firstGoodsName(goods);
    texts.firstPrice = d::amountOf(goods.first(), QStringLiteral("Price"));
    // Both languages are built in one pass over the same formatted values, so the two tables list
    // the same lines in the same order.
    QString rowsCn;
    QString rowsEn;
    for (const QSqlRecord &g : goods) {
        const QString goodsNo = d::textOf(g, QStringLiteral("GoodsNO"));
        const QString name = d::textOf(g, QStringLiteral("GoodsName"));
        const QString spec = d::textOf(g, QStringLiteral("Spec"));
        const QString unit = d::textOf(g, QStringLiteral("Unit"));
        const QString count = d::amountOf(g, QStringLiteral("Count"));
        const QString price = d::amountOf(g, QStringLiteral("Price"));
        const QString dis = d::amountOf(g, QStringLiteral("Dis"));
        const QString total = d::amountOf(g, QStringLiteral("Total"));
        rowsCn += FormatGoodsLineCn(goodsNo, name, spec, unit, count, price, dis, total,
                                    d::textOf(g, QStringLiteral("Remark")));
        rowsEn += FormatGoodsLineEn(goodsNo, name, spec, unit, count, price, dis, total);
        // Kept as a number beside the formatted text, for the caller to add up.
        texts.counts.append(g.value(QStringLiteral("Count")).toDouble());
    }
    // The header stands between two rules and a third closes the table. The widths 96 and 93
    // belong to the two headers and change with them.
    texts.tableCn = d::rule(96) + d::chineseHeader() + d::rule(96) + rowsCn + d::rule(96);
    texts.tableEn = d::rule(93) + d::englishHeader() + d::rule(93) + rowsEn + d::rule(93);
    return texts;
}

QString FillTradeMailTemplate(const QString &templateText, const QString &tradeKey,
                              NoticeTimes times)
{
    namespace d = notices_detail;
    // Reached for an empty template or an empty order key; the look-ups below are then skipped.
    if (const std::optional<QString> unfilled = d::withoutLookup(templateText, tradeKey))
        return *unfilled;

    // Filled source by source, with later inserts replacing earlier ones. The shop must therefore
    // come after the seller. A source without a row adds no values and does not stop the others.
    QHash<QString, QString> values;
    const QString today = Clock::dateText(Clock::today());
    values.insert(QStringLiteral("当前日期"), today);
    values.insert(QStringLiteral("当前时间"), times == NoticeTimes::Date
                                                 ? today
                                                 : Clock::timeText(Clock::now().time()));

    // The first row of zt_UserInfo speaks for the seller until the order's shop, if it has a row,
    // takes over below.
    const Db::Rows seller = Db::select(
        MainConnStr, QStringLiteral("SELECT nikemane,name,MS,Phone,Email,QQ,Adr,Zip,website "
                                    "FROM zt_UserInfo ORDER BY rowid LIMIT 1"));
    if (!seller.isEmpty()) {
        const QSqlRecord &r = seller.first();
        values.insert(QStringLiteral("我的网名"), d::textOf(r, QStringLiteral("nikemane")));
        values.insert(QStringLiteral("我的手机"), d::textOf(r, QStringLiteral("MS")));
        d::putSellerTexts(values, r, {"name", "Phone", "Email", "QQ", "Adr", "Zip", "website"});
    }

    // Both come from the order row and steer the look-ups further down, so the order has to be
    // read before customer and shop.
    QString customerId;
    QString shop;
    const std::optional<QSqlRecord> trade = d::tradeRow(tradeKey);
    if (trade) {
        const QSqlRecord &r = *trade;
        d::putTradeValues(r, values);
        customerId = d::textOf(r, QStringLiteral("CustomerID"));
        shop = d::textOf(r, QStringLiteral("Shop"));
        values.insert(QStringLiteral("交易编码"), d::textOf(r, QStringLiteral("TradeNO")));
        values.insert(QStringLiteral("货款合计"), d::amountOf(r, QStringLiteral("Total")));
        values.insert(QStringLiteral("交易链接"), d::textOf(r, QStringLiteral("actionURL")));
        values.insert(QStringLiteral("收款方式"), d::textOf(r, QStringLiteral("RcvStyle")));
        values.insert(QStringLiteral("收货人"), d::textOf(r, QStringLiteral("SndTo")));
        values.insert(QStringLiteral("收货地址"), d::textOf(r, QStringLiteral("Adr")));
        values.insert(QStringLiteral("收货邮编"), d::textOf(r, QStringLiteral("Zip")));
        values.insert(QStringLiteral("收货城市"), d::textOf(r, QStringLiteral("City")));
        values.insert(QStringLiteral("收货联系电话"), d::textOf(r, QStringLiteral("phone")));
    }

    const TradeGoodsTexts goods = ReadTradeGoodsTexts(tradeKey);
    // `counts` holds one entry per order line, so it is empty exactly when the order has no lines;
    // the goods placeholders then get no value.
    if (!goods.counts.isEmpty()) {
        values.insert(QStringLiteral("商品名称"), goods.firstName);
        values.insert(QStringLiteral("商品单价"), goods.firstPrice);
        // Each line is rounded before adding, so two lines of 1.4 give 1 + 1 = 2, not the 3 that
        // rounding their sum of 2.8 would give. Halves go away from zero: 2.5 counts as 3.
        qint64 quantity = 0;
        // A fractional quantity counts to the nearest whole unit.
        for (const double count : goods.counts)
            quantity += std::llround(count);
        values.insert(QStringLiteral("商品列表"), goods.tableCn);
        values.insert(QStringLiteral("商品列表E"), goods.tableEn);
        values.insert(QStringLiteral("商品数量"), QString::number(quantity));
    }

    // With several customers of the same ID the lowest RecID supplies the values.
    const Db::Rows customer =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT Tel,Adr,Zip,eMail,QQ,preDeposit,City FROM zt_Customer "
                                  "WHERE customerID = ? ORDER BY RecID LIMIT 1"),
                   {customerId});
    if (!customer.isEmpty()) {
        const QSqlRecord &r = customer.first();
        values.insert(QStringLiteral("客户电话"), d::textOf(r, QStringLiteral("Tel")));
        values.insert(QStringLiteral("客户地址"), d::textOf(r, QStringLiteral("Adr")));
        values.insert(QStringLiteral("客户邮编"), d::textOf(r, QStringLiteral("Zip")));
        values.insert(QStringLiteral("客户电邮"), d::textOf(r, QStringLiteral("eMail")));
        values.insert(QStringLiteral("客户QQ"), d::textOf(r, QStringLiteral("QQ")));
        values.insert(QStringLiteral("预存余额"), d::amountOf(r, QStringLiteral("preDeposit")));
        values.insert(QStringLiteral("客户城市"), d::textOf(r, QStringLiteral("City")));
    }

    if (!shop.isEmpty()) {
        // The order's shop speaks for the seller; only nickname and mobile stay the seller's.
        const Db::Rows shopRow =
            Db::select(MainConnStr,
                       QStringLiteral("SELECT Linkman,Tel,Email,QQ,Adr,Zip,Website FROM zt_Shop "
                                      "WHERE Name = ? ORDER BY RecID LIMIT 1"),
                       {shop});
        // A shop name without a row in zt_Shop leaves the values from zt_UserInfo in place.
        if (!shopRow.isEmpty()) {
            d::putSellerTexts(values, shopRow.first(),
                              {"Linkman", "Tel", "Email", "QQ", "Adr", "Zip", "Website"});
        }
    }

    return FillPlaceholderTable(templateText, d::mailPlaceholders(), values);
}

TradeSmsValues ReadTradeSmsValues(const QString &tradeKey)
{
    namespace d = notices_detail;
    TradeSmsValues read;
    // The order row and the goods lines are read independently. A missing order row does not stop
    // the goods look-up, and the two flags tell the caller which part is absent.
    const std::optional<QSqlRecord> trade = d::tradeRow(tradeKey);
    read.tradeFound = trade.has_value();
    if (read.tradeFound)
        d::putTradeValues(*trade, read.values);
    const Db::Rows goods = d::tradeGoodsRows(tradeKey);
    read.goodsFound = !goods.isEmpty();
    if (read.goodsFound)
        read.values.insert(QStringLiteral("商品名称"), d::firstGoodsName(goods));
    return read;
}

QString FillSmsPlaceholders(const QString &text, const PlaceholderValues &values)
{
    // Kept apart from the reading, so values read once by ReadTradeSmsValues can fill more than
    // one text.
    return FillPlaceholderTable(text, notices_detail::smsPlaceholders(), values);
}

FilledSms FillTradeSmsTemplate(const QString &templateText, const QString &tradeKey)
{
    FilledSms filled;
    // Both cases end without notices, because no look-up was tried that could have failed.
    if (const std::optional<QString> unfilled =
            notices_detail::withoutLookup(templateText, tradeKey)) {
        filled.text = *unfilled;
        return filled;
    }

    const TradeSmsValues read = ReadTradeSmsValues(tradeKey);
    // A failed look-up adds a notice for the caller but does not stop the filling; the text is
    // still made from whatever was read.
    if (!read.tradeFound)
        filled.notices << QStringLiteral("获取交易信息失败！");
    if (!read.goodsFound)
        filled.notices << QStringLiteral("获取商品信息失败！");
    filled.text = FillSmsPlaceholders(templateText, read.values);
    return filled;
}

void QueueTradeMail(int event, const QString &tradeKey, NoticeTimes times)
{
    namespace d = notices_detail;
    // From here on each missing piece ends the call silently and leaves the queue untouched:
    // policy, order, customer ID, customer row, address, template. The insert comes last, so a
    // queued row has passed every check.
    const std::optional<d::NoticeSource> source =
        d::noticeSource(QStringLiteral("mail"), event, tradeKey);
    if (!source)
        return;
    const QString &templateName = source->templateName;
    const QString &customerId = source->customerId;
    if (customerId.isEmpty())
        return;

    const Db::Rows customer =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT eMail,Name FROM zt_Customer WHERE customerID = ? "
                                  "ORDER BY RecID LIMIT 1"),
                   {customerId});
    if (customer.isEmpty())
        return;
    const QString address = customer.first().value(0).toString();
    const QString name = customer.first().value(1).toString();
    // An "@" is the whole test for an address; its form is not examined further.
    if (!address.contains(u'@'))
        return;

    // A template lacking either title or content counts as missing, so no mail goes out with a
    // blank template behind its subject or body.
    const std::optional<std::pair<QString, QString>> mailTemplate =
        d::templateTexts(QStringLiteral("zt_MailTemplate"), QStringLiteral("Name"), templateName);
    if (!mailTemplate)
        return;

    // Title and content are filled by the same routine, so placeholders work in the subject as
    // well. Each call does its own reading of the database.
    const QString subject = FillTradeMailTemplate(mailTemplate->first, tradeKey, times);
    const QString content = FillTradeMailTemplate(mailTemplate->second, tradeKey, times);
    Db::insertRow(MainConnStr, QStringLiteral("zt_Mailing"),
                  {{QStringLiteral("SndTo"), address},
                   {QStringLiteral("Content"), content},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Subject"), subject},
                   {QStringLiteral("Type"), d::eventName(event)},
                   {QStringLiteral("Time"), d::queuedTime(times)},
                   {QStringLiteral("Status"), d::kWaitingStatus}});
}

QStringList QueueTradeSms(int event, const QString &tradeKey, NoticeTimes times)
{
    namespace d = notices_detail;
    // An empty list is returned when nothing was queued as well as when all went well, so callers
    // cannot tell from the result whether a row was written.
    const std::optional<d::NoticeSource> source =
        d::noticeSource(QStringLiteral("sms"), event, tradeKey);
    if (!source)
        return {};
    const QString &templateTitle = source->templateName;
    QString rest;
    // The number comes from the order's phone column, not from the customer row. Without a mobile
    // number in it there is nobody to send to, and nothing is queued.
    const QString mobile = ExtractMobileNumber(source->phone, rest);
    if (mobile.isEmpty())
        return {};

    // The policy names the template by its Title, so only the content, the second text, goes into
    // the message.
    const std::optional<std::pair<QString, QString>> smsTemplate =
        d::templateTexts(QStringLiteral("zt_sms_title"), QStringLiteral("Title"), templateTitle);
    if (!smsTemplate)
        return {};

    const FilledSms filled = FillTradeSmsTemplate(smsTemplate->second, tradeKey);
    // Inserted even when filling raised notices. An order without goods lines is still queued, and
    // the caller receives "获取商品信息失败！" to show.
    Db::insertRow(MainConnStr, QStringLiteral("zt_sms_Snding"),
                  {{QStringLiteral("Status"), d::kWaitingStatus},
                   {QStringLiteral("Content"), filled.text},
                   {QStringLiteral("Time"), d::queuedTime(times)},
                   {QStringLiteral("RcvNum"), mobile}});
    return filled.notices;
}

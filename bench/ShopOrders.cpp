/*
 * Writes the shop's orders day by day in time order, with the purchases, stock bills, logs and
 * ledgers that follow from them. simulateOrders prepares the statements and spreads orders over
 * days and lines over orders; each day it restocks first, then passes the orders singly to
 * writeOrder, which draws lines and a buyer and books the outcome. Stock, reservations, average
 * costs and customer totals live in memory and feed later days. All draws share one random source,
 * so adding, removing or moving one changes the rows after it.
 */
#include "ShopBuilder.h"

#include <cmath>
#include <map>

namespace shoporders_detail {

using ShopModel::zeroPadded;

struct ShippingStyle
{
    const char *name;
    int share;              // percent of the shipped orders
    std::int64_t feeCents;  // charged to the buyer
    std::int64_t costCents; // paid to the carrier
};

// Shares add up to 100, matching the draw of 0 to 99 in writeOrder; should they fall short, the
// last row takes the rest.
const ShippingStyle ShippingStyles[] = {{"圆通快递", 30, 1000, 800}, {"申通快递", 25, 1000, 700},
                                        {"中通快递", 20, 800, 600},  {"顺丰速运", 10, 2000, 1800},
                                        {"EMS", 10, 2000, 1500},     {"平邮", 5, 600, 500}};

// Orders reach a shop more on weekdays, and many more on the two shopping festivals.
double dayWeight(const QDate &day, double growth)
{
    // Monday first, as dayOfWeek() runs from 1 to 7. Only ratios count, since ordersPerDay divides
    // by the sum: at growth 1.0 a Friday 11 November weighs 0.95 * 4 = 3.8.
    static const double weekday[] = {1.0, 1.0, 1.0, 1.0, 0.95, 0.85, 0.9};
    double w = growth * weekday[day.dayOfWeek() - 1];
    if (day.month() == 11 && day.day() == 11)
        w *= 4.0;
    else if ((day.month() == 11 && day.day() == 12) || (day.month() == 12 && day.day() == 12))
        w *= 2.0;
    return w;
}

// Length as the stored GBK text counts it: two bytes for a Chinese character.
int gbkBytes(unsigned char lead)
{
    return lead < 0x80 ? 1 : 2;
}

// Expects the first byte of a well-formed UTF-8 character. Callers step by this length so that
// gbkBytes sees lead bytes only; it would count a continuation byte as two.
size_t utf8Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Longer than 80 bytes: the first 77 bytes (76 when a character would be split) and "...".
std::string shortenGoodsList(const std::string &text)
{
    int total = 0;
    for (size_t i = 0; i < text.size(); i += utf8Length(text[i]))
        total += gbkBytes(text[i]);
    if (total <= 80)
        return text;
    // Leaves room for the dots: 41 Chinese characters count 82 bytes and the 39th would reach 78,
    // so 38 stay and the result counts 79. Forty characters are exactly 80 and were returned whole
    // above.
    int bytes = 0;
    size_t i = 0;
    while (i < text.size() && bytes + gbkBytes(text[i]) <= 77) {
        bytes += gbkBytes(text[i]);
        i += utf8Length(text[i]);
    }
    return text.substr(0, i) + "...";
}

// Only formats; the figures must already agree. Amounts of 770, 4600, 3000, 800, 0 and 30 cents
// read 7.7 = 46 - 30 - 8 - 0 - 0.3, each with its label.
std::string profitFormula(std::int64_t profit, std::int64_t received, std::int64_t goodsCost,
                          std::int64_t postage, std::int64_t other, std::int64_t packaging)
{
    using ShopModel::moneyText;
    return moneyText(profit) + "(毛利)=" + moneyText(received) + "(实际收款)-" +
           moneyText(goodsCost) + "(货品成本)-" + moneyText(postage) + "(实际邮资)-" +
           moneyText(other) + "(其它开销)-" + moneyText(packaging) + "(包装成本)";
}

} // namespace shoporders_detail

// One order on its way through the simulation. simulateOrders settles its time, line count and
// outcome; writeOrder fills in buyer, numbers, charge type and value before bookDeposit and
// shipOrder read them.
struct ShopBuilder::Order
{
    std::int64_t index = 0;
    QDate day;
    QDateTime time;
    std::string id;
    std::string tradeNo;
    std::string status;
    bool open = false;
    bool paid = false;
    bool shipped = false;
    bool cashSale = false;
    size_t customer = 0;
    std::string customerLabel;
    // Set only for shipped orders; otherwise an invalid date that must not be used.
    QDate shipDay;
    std::string chargeType;
    std::int64_t tradeValue = 0;
    std::string operatorName;
    int lineCount = 1;
};

// Splits the orders over the days by rounding the running total rather than each day, so the
// counts add up exactly to the orders asked for. Ten orders over three equal days reach 3, 7 and
// 10, which gives 3, 4 and 3.
std::vector<int> ShopBuilder::ordersPerDay() const
{
    // Must stay the same expression as in simulateOrders, which turns positions in this list back
    // into dates. Three years up to 2012-03-18 start on 2009-03-19 and make 1096 days.
    const QDate first = m_sizes.lastDay.addYears(-m_sizes.years).addDays(1);
    const int days = int(first.daysTo(m_sizes.lastDay)) + 1;
    std::vector<double> sums;
    double sum = 0;
    for (int d = 0; d < days; ++d) {
        sum += shoporders_detail::dayWeight(first.addDays(d), 0.5 + double(d) / days);
        sums.push_back(sum);
    }
    std::vector<int> counts;
    std::int64_t before = 0;
    for (const double s : sums) {
        const auto upTo = std::int64_t(std::llround(double(m_sizes.orders) * s / sum));
        counts.push_back(int(upTo - before));
        before = upTo;
    }
    return counts;
}

// Draws many short orders and few long ones, then corrects single orders until the total fits. The
// corrections end only because checkSizes holds the total between 1 and 15 lines per order.
std::vector<int> ShopBuilder::linesPerOrder()
{
    const std::int64_t orders = m_sizes.orders;
    const double extra = double(m_sizes.lines) / double(orders) - 1.0;
    constexpr int MostLines = 15;
    std::vector<int> counts(size_t(orders), 1);
    std::int64_t total = 0;
    for (int &c : counts) {
        // Exponential draw on top of the first line: at 4 lines per order, extra is 3 and a draw
        // of 0.5 gives 1 + int(0.693 * 3) = 3. unit() stays below 1, so the logarithm does not see
        // 0.
        if (extra > 0)
            c = std::min(MostLines, 1 + int(-std::log(1.0 - m_random.unit()) * extra));
        total += c;
    }
    // Settle the difference one line at a time so the total is exactly as asked.
    while (total < m_sizes.lines) {
        int &c = counts[size_t(m_random.below(orders))];
        if (c < MostLines) {
            ++c;
            ++total;
        }
    }
    while (total > m_sizes.lines) {
        int &c = counts[size_t(m_random.below(orders))];
        if (c > 1) {
            --c;
            --total;
        }
    }
    return counts;
}

// Gives out the next number of a type for a day, such as JY-111111-007, and records it in zt_NO.
// Days must not go backwards: a change of day clears the counters, so an earlier day would get its
// numbers again. Past 999 the counter takes a fourth digit.
std::string ShopBuilder::takeNumber(const char *type, const QDate &day)
{
    const std::string dayText = ShopModel::dateText(day);
    if (dayText != m_numberDay) {
        m_numberDay = dayText;
        m_numberCounters.clear();
    }
    int *counter = nullptr;
    for (auto &[name, value] : m_numberCounters) {
        if (name == type)
            counter = &value;
    }
    if (!counter) {
        m_numberCounters.emplace_back(type, 0);
        counter = &m_numberCounters.back().second;
    }
    const int pointer = ++*counter;
    const std::string number = std::string(type) + "-" +
                               day.toString(QStringLiteral("yyMMdd")).toStdString() + "-" +
                               ShopModel::zeroPadded(pointer, 3);
    m_insertNumber->run(number, dayText, type, pointer);
    return number;
}

void ShopBuilder::restock(const QDate &day, double unitsPerDay)
{
    using ShopModel::money;
    // Goods that would last less than ten more days are bought for a month, one bill per
    // supplier.
    std::map<std::string, std::vector<size_t>> due;
    for (size_t i = 0; i < m_goods.size(); ++i) {
        ShopModel::Goods &g = m_goods[i];
        const double expected = g.popularity * unitsPerDay;
        // Three expected units a day give a reorder point of 32; the extra 2 keeps goods that
        // hardly sell in stock. Reserved units are taken off first because open orders will need
        // them.
        const auto reorderPoint = std::int64_t(std::ceil(expected * 10)) + 2;
        if (g.stock - g.reserved < reorderPoint)
            due[g.provider].push_back(i);
    }
    const std::string dayText = ShopModel::dateText(day);
    // The map walks the suppliers in sorted order, which keeps bill numbers and price draws the
    // same from run to run.
    for (const auto &[provider, goods] : due) {
        const std::string billNo = takeNumber("RKD", day);
        const std::string key = newKey() + billNo;
        std::int64_t value = 0;
        for (const size_t i : goods) {
            ShopModel::Goods &g = m_goods[i];
            const double expected = g.popularity * unitsPerDay;
            // A month's need rounded up to a multiple of 5, at least 10, plus what open orders
            // hold: 3.1 a day is 93, so 95 are bought.
            const std::int64_t quantity =
                std::max<std::int64_t>(10, (std::int64_t(std::ceil(expected * 30)) + 4) / 5 * 5) +
                (g.reserved > 0 ? g.reserved : 0);
            const std::int64_t price = g.costCents * m_random.between(92, 108) / 100;
            const std::int64_t amount = price * quantity;
            value += amount;
            m_insertInLine->run(key, g.no, g.name, g.spec, g.unit, double(quantity), money(price),
                                money(amount), "", g.place);
            // Weighted with the stock held before this purchase, so it must be worked out before
            // stock grows: 10 at 5.00 and 30 at 5.40 give 212.00 / 40 = 5.30. Without an earlier
            // average or a positive total the purchase price is used, which also avoids dividing
            // by zero.
            if (g.averageCents > 0 && g.stock + quantity > 0)
                g.averageCents = std::llround(
                    (double(g.averageCents) * double(g.stock) + double(price) * double(quantity)) /
                    double(g.stock + quantity));
            else
                g.averageCents = price;
            g.stock += quantity;
            g.stockedIn += quantity;
        }
        m_insertInBill->run(key, billNo, dayText, "采购入库", provider, money(value), "",
                            ShopVocabulary::operators()[0], "已审核");
    }
}

std::vector<ShopBuilder::Line> ShopBuilder::drawLines(int count)
{
    std::vector<Line> lines;
    for (int n = 0; n < count; ++n) {
        Line line;
        // Up to three tries to avoid an item the order already has; a third repeat is accepted, so
        // one item may fill two lines.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const size_t pick = m_itemPicker.pick(m_random);
            // The picker's indexes cover the goods first and the bundles after them, so the
            // subtraction gives the bundle's position. The picker must be filled in that order.
            line.bundle = pick >= m_goods.size();
            line.item = line.bundle ? pick - m_goods.size() : pick;
            bool repeated = false;
            for (const Line &other : lines)
                repeated = repeated || (other.bundle == line.bundle && other.item == line.item);
            if (!repeated)
                break;
        }
        const double r = m_random.unit();
        // 80% single units, 14% pairs and 6% three to five, on average 0.8 + 0.28 + 0.24 = 1.32
        // units; unitsPerLine in simulateOrders has to stay near it.
        line.count = r < 0.8 ? 1 : r < 0.94 ? 2 : m_random.between(3, 5);
        line.priceCents =
            line.bundle ? m_bundles[line.item].retailCents : m_goods[line.item].retailCents;
        line.discountPercent = m_random.chance(0.1) ? 90 : 100;
        // Adding 50 rounds to the nearest cent: 19.95 at 90% is 17.955 and becomes 17.96.
        line.totalCents = (line.priceCents * line.count * line.discountPercent + 50) / 100;
        line.costCents = line.bundle ? bundleCost(line.item) : unitCost(line.item);
        lines.push_back(line);
    }
    return lines;
}

size_t ShopBuilder::drawCustomer(std::int64_t orderIndex)
{
    // The chance of a new buyer is unused customers over orders left: 200000 for 500000 is 0.4. It
    // reaches 1 when both are equal, so with no more customers than orders each one buys at least
    // once. This needs orderIndex to rise by one per call.
    const auto remainingOrders = double(m_sizes.orders - orderIndex);
    const auto remainingNew = double(m_customers.size() - m_nextNewCustomer);
    if (m_nextNewCustomer == 0 || m_random.unit() < remainingNew / remainingOrders)
        return m_nextNewCustomer < m_customers.size() ? m_nextNewCustomer++ : 0;
    const auto known = std::int64_t(m_nextNewCustomer);
    // Half of the returning buyers are recent ones, half the loyal early ones.
    if (m_random.chance(0.5))
        return size_t(known - 1 - m_random.below(std::min<std::int64_t>(known, 5000)));
    // The power pulls draws towards 0, the customers who came first: 0.5 becomes 0.354, so half of
    // these draws fall into the first 35% of the known buyers.
    return size_t(std::int64_t(std::pow(m_random.unit(), 1.5) * double(known)));
}

void ShopBuilder::bookDeposit(const Order &order, Customer &customer)
{
    using ShopModel::money;
    const std::string day = ShopModel::dateText(order.day);
    // A short balance is topped up in whole hundreds, at least 200.00: 50.00 against 330.00 lacks
    // 280.00, so 400.00 come in and 120.00 remain. Booking the top-up before the payment keeps the
    // ledger's remaining balance from dropping below zero.
    if (customer.depositCents < order.tradeValue) {
        const std::int64_t topUp =
            (order.tradeValue - customer.depositCents) / 10000 * 10000 + 20000;
        customer.depositCents += topUp;
        m_insertDeposit->run(customer.nick, day, "存", money(topUp), money(customer.depositCents),
                             "客户充值", "", "支付宝", order.operatorName);
    }
    customer.depositCents -= order.tradeValue;
    m_insertDeposit->run(customer.nick, day, "消", money(order.tradeValue),
                         money(customer.depositCents), "订单" + order.tradeNo + "付款", order.id,
                         "", order.operatorName);
}

// Writes the stock-out bill and takes the goods out of stock. Reservations are left alone, because
// writeOrder reserves only for open orders, and those do not ship.
void ShopBuilder::shipOrder(const Order &order, const std::vector<Line> &lines)
{
    using ShopModel::money;
    const std::string key = newKey() + order.tradeNo;
    const std::string shipDay = ShopModel::dateText(order.shipDay);
    m_insertOutBill->run(key, order.tradeNo, order.id, shipDay, "出售", order.customerLabel,
                         "已审核");
    const auto out = [&](ShopModel::Goods &g, std::int64_t count, std::int64_t price) {
        m_insertOutLine->run(key, g.no, g.name, g.unit, g.spec, double(count), money(price),
                             money(price * count), "", g.place);
        g.stock -= count;
        g.shippedOut += count;
        g.lastOutDay = shipDay;
    };
    for (const Line &line : lines) {
        if (!line.bundle) {
            out(m_goods[line.item], line.count, line.priceCents);
            continue;
        }
        // A bundle leaves the store as its parts: two bundles holding three of a goods take out 6.
        for (const ShopModel::BundlePart &part : m_bundles[line.item].parts)
            out(m_goods[part.goods], line.count * part.count, part.priceCents);
    }
}

void ShopBuilder::writeOrder(Order &order)
{
    using namespace shoporders_detail;
    using ShopModel::money;
    const std::vector<Line> lines = drawLines(order.lineCount);
    order.customer = drawCustomer(order.index);
    Customer &customer = m_customers[order.customer];
    if (customer.regTime.empty())
        customer.regTime = ShopModel::dateTimeText(order.time.addSecs(-m_random.between(60, 3600)));
    order.customerLabel = customer.name + "(" + customer.nick + ")";
    order.operatorName = m_random.pick(ShopVocabulary::operators());

    // The number has to exist first, since the id of an ordinary order is built from it.
    order.tradeNo = takeNumber("JY", order.day);
    order.id = order.cashSale ? newKey() : order.tradeNo + newKey();
    const bool paipai = !order.cashSale && m_random.chance(0.15);
    const char *shop = order.cashSale ? "门店" : paipai ? "小熊杂货铺拍拍店" : "小熊杂货铺";

    std::string rcvStyle;
    if (order.cashSale) {
        order.chargeType = "收款完毕";
        rcvStyle = "现金";
    } else if (customer.depositPayer && m_random.chance(0.5)) {
        order.chargeType = "客户预存款";
    } else {
        // One draw decides both charge type and account, which keeps the pair consistent at 75%,
        // 15% and 10%. Cash on delivery has no account, like payment from a deposit above.
        const double r = m_random.unit();
        order.chargeType = r < 0.75 ? "担保交易" : r < 0.9 ? "银行收款" : "快递代收";
        rcvStyle = r < 0.75 ? (paipai ? "财付通" : "支付宝") : r < 0.9 ? "工商银行" : "";
    }

    const ShippingStyle *style = nullptr;
    if (!order.cashSale) {
        // Walks the shares until the draw is used up: 60 - 30 - 25 leaves 5, and 5 - 20 falls
        // below 0, so the third carrier is taken. A cash sale keeps style null.
        int r = int(m_random.below(100));
        for (const ShippingStyle &s : ShippingStyles) {
            style = &s;
            if ((r -= s.share) < 0)
                break;
        }
    }

    std::int64_t total = 0;
    std::int64_t goodsCost = 0;
    std::int64_t grams = 0;
    std::string goodsList;
    for (const Line &line : lines) {
        total += line.totalCents;
        goodsCost += line.costCents * line.count;
        const std::string &name = line.bundle ? m_bundles[line.item].name : m_goods[line.item].name;
        goodsList += (goodsList.empty() ? "" : " ") + name + "(" + std::to_string(line.count) + ")";
        if (line.bundle) {
            for (const ShopModel::BundlePart &p : m_bundles[line.item].parts)
                grams += m_goods[p.goods].weightGrams * p.count * line.count;
        } else {
            grams += m_goods[line.item].weightGrams * line.count;
        }
    }
    // Postage is free from 99.00 of goods, and one order in twenty above 50.00 gets 5.00 off:
    // goods of 120.00 with that favour come to 115.00.
    const std::int64_t postFee = !style || total >= 9900 ? 0 : style->feeCents;
    const std::int64_t favourable = total > 5000 && m_random.chance(0.05) ? 500 : 0;
    order.tradeValue = total + postFee - favourable;
    const std::int64_t received = order.paid ? order.tradeValue : 0;
    const std::int64_t postage = order.shipped && style ? style->costCents : 0;
    const char *packaging = order.cashSale ? "" : grams > 1000 ? "小纸箱" : "快递袋";
    const std::int64_t packagingCost =
        order.shipped && !order.cashSale ? (grams > 1000 ? 100 : 30) : 0;
    // Costs and profit stay 0 until the order ships. Goods of 60.00 with 10.00 postage, goods cost
    // 40.00, carrier 8.00 and a bag 0.30 leave 70.00 - 48.30 = 21.70.
    const std::int64_t cost = order.shipped ? goodsCost : 0;
    const std::int64_t profit = order.shipped ? received - (cost + postage + packagingCost) : 0;

    const QDateTime regTime = order.time.addSecs(m_random.between(120, 7200));
    const QDateTime payTime = order.time.addSecs(m_random.between(30, 1800));
    std::string receiver = customer.name;
    if (m_random.chance(0.1))
        receiver = m_random.pick(ShopVocabulary::surnames()) + std::string("女士");
    Bare::Statement &t = *m_insertTrade;
    // Fills ?1 to ?34 in the column order of simulateOrders, whose statement uses ?33 and ?34
    // again for bPackage and sndOperator. Values from 35 on are bound singly below.
    t.bindAll(order.id, order.tradeNo, order.status, order.cashSale ? "现款销售" : "普通销售",
              ShopModel::dateTimeText(order.time), ShopModel::dateTimeText(regTime), customer.nick,
              customer.name, receiver, customer.mobile, customer.province, customer.city,
              customer.area, customer.address, customer.zip, shop, style ? style->name : "",
              order.chargeType, rcvStyle, money(total), money(postFee), money(favourable),
              money(order.tradeValue), money(received), money(postage), money(cost), packaging,
              money(packagingCost), money(profit), double(grams) / 1000.0,
              shortenGoodsList(goodsList), order.paid ? 1 : 0, order.shipped ? 1 : 0,
              order.operatorName);
    // The statement serves order after order and SQLite keeps bound values across a reset, so the
    // optional ones are nulled first; otherwise the previous order's value could stay in this row.
    t.bind(35, nullptr);
    if (!order.cashSale)
        t.bind(35, std::to_string(++m_platformNo));
    t.bind(36, nullptr);
    if (order.paid && order.chargeType == "担保交易")
        t.bind(36, order.day.toString(QStringLiteral("yyyyMMdd")).toStdString() +
                       ShopModel::zeroPadded(++m_payNo, 8));
    t.bind(37, nullptr);
    t.bind(38, nullptr);
    if (order.paid) {
        t.bind(37, ShopModel::dateTimeText(payTime));
        t.bind(38, ShopModel::dateText(payTime.date()));
    }
    t.bind(39, nullptr);
    t.bind(40, nullptr);
    t.bind(41, nullptr);
    t.bind(42, nullptr);
    if (order.shipped) {
        const std::string shipDay = ShopModel::dateText(order.shipDay);
        t.bind(39, shipDay);
        t.bind(40, shipDay);
        t.bind(41, profitFormula(profit, received, cost, postage, 0, packagingCost));
        if (!order.cashSale)
            t.bind(42, std::to_string(++m_postNo));
    }
    t.bind(43, m_random.chance(0.15) ? m_random.pick(ShopVocabulary::customerNeeds()) : "");
    t.bind(44, m_random.chance(0.1) ? m_random.pick(ShopVocabulary::remarks()) : "");
    t.run();

    int recNo = 0;
    for (const Line &line : lines) {
        const std::string *no = nullptr;
        const std::string *name = nullptr;
        const std::string *unit = nullptr;
        const std::string empty;
        const std::string *spec = &empty;
        const std::string *place = &empty;
        if (line.bundle) {
            const ShopModel::Bundle &b = m_bundles[line.item];
            no = &b.no;
            name = &b.name;
            unit = &b.unit;
        } else {
            const ShopModel::Goods &g = m_goods[line.item];
            no = &g.no;
            name = &g.name;
            unit = &g.unit;
            spec = &g.spec;
            place = &g.place;
        }
        // Postage, packaging and the favour are left out, so the line profits need not add up to
        // the order's profit.
        const std::int64_t lineProfit =
            order.shipped ? line.totalCents - line.costCents * line.count : 0;
        m_insertLine->run(order.id, ++recNo, *no, *name, *spec, *unit, double(line.count),
                          money(line.priceCents), line.discountPercent / 100.0,
                          money(line.totalCents), line.bundle ? 1 : 0, order.tradeNo,
                          money(lineProfit), *place, shop,
                          order.shipped ? 1 : 0); // a finished order's lines, as FinishTrade marks them
        // Open orders reserve the bundle and its parts: two bundles with three of a part reserve 2
        // and 6. restock reads the figure of the goods.
        if (order.open) {
            if (line.bundle) {
                ShopModel::Bundle &b = m_bundles[line.item];
                b.reserved += line.count;
                for (const ShopModel::BundlePart &p : b.parts)
                    m_goods[p.goods].reserved += line.count * p.count;
            } else {
                m_goods[line.item].reserved += line.count;
            }
        }
    }

    m_insertLog->run(order.id, ShopModel::dateTimeText(regTime), order.operatorName, "录入订单");
    if (order.paid && !order.cashSale)
        m_insertLog->run(order.id, ShopModel::dateTimeText(payTime.addSecs(3600)),
                         order.operatorName, "收款结算");
    if (order.status == "交易取消")
        m_insertLog->run(order.id, ShopModel::dateTimeText(regTime.addDays(1)), order.operatorName,
                         "取消订单");
    // Placed before the return below, as orders paid but not yet shipped draw on the deposit too.
    if (order.paid && order.chargeType == "客户预存款")
        bookDeposit(order, customer);
    if (!order.shipped)
        return;

    shipOrder(order, lines);
    const int shipHour = int(m_random.between(10, 17));
    const QDateTime shipTime(order.shipDay, QTime(shipHour, int(m_random.below(60))), Qt::UTC);
    if (order.cashSale) {
        m_insertLog->run(order.id, ShopModel::dateTimeText(order.time), order.operatorName,
                         "打印现款销售单");
    } else {
        m_insertLog->run(order.id, ShopModel::dateTimeText(shipTime.addSecs(-1800)),
                         order.operatorName, "打印发货单");
        m_insertLog->run(order.id, ShopModel::dateTimeText(shipTime), order.operatorName,
                         "发货确认交易完成");
    }
    if (order.chargeType == "快递代收") {
        // Money counts as collected 15 days after shipping: with a last day of 2012-03-18, for
        // parcels sent up to 2012-03-03. The zt_COD statement adds the same 15 days for CashDate,
        // so change both together.
        const bool collected = order.shipDay.addDays(15) <= m_sizes.lastDay;
        m_insertCod->run(order.id, money(order.tradeValue), ShopModel::dateText(order.shipDay),
                         style ? style->name : "", money(collected ? order.tradeValue : 0),
                         collected ? 1 : 0, customer.name, order.operatorName);
    }

    // Turnover and points leave out the postage charged; each full 1.00 earns one point, so 59.95
    // gives 59.
    const std::int64_t goodsValue = received - postFee;
    customer.times += 1;
    customer.amountCents += goodsValue;
    customer.amountWithShippingCents += received;
    customer.profitCents += profit;
    customer.lastTradeDay = ShopModel::dateText(order.shipDay);
    const std::int64_t points = goodsValue > 0 ? goodsValue / 100 : 0;
    if (points > 0) {
        customer.score += points;
        m_insertScore->run(customer.nick, ShopModel::dateTimeText(shipTime), double(points),
                           "根据策略生成积分(系统)");
    }
}

void ShopBuilder::simulateOrders()
{
    const char *const tradeColumns =
        "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, TradeStyle, TradeTime, regTime, "
        "CustomerID, CustomerName, SndTo, phone, province, City, Area, Adr, Zip, Shop, sndStyle, "
        "ChargeType, RcvStyle, Total, PostFee, favourableMoney, TradeValue, RcvValue, PostFee2, "
        "goodsCost, packaging, packagingCost, Profit, weight, GoodsList, bRcv, bSnd, Operator, "
        "sTradeNO, RcvID, PayTime, RcvTime, sndTime, overTime, profitCalc, PostID, CustomerNeeds, "
        "Remark, Country, Currency, Rate, bPackage, sndOperator) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, "
        "?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, ?39, ?40, ?41, ?42, "
        "?43, ?44, '中国', '人民币', 1, ?33, CASE WHEN ?33 <> 0 THEN ?34 END)";
    m_insertTrade = std::make_unique<Bare::Statement>(m_db, tradeColumns);
    // Plain ? marks are filled by position, so the columns here and the arguments of the matching
    // run() call must change together.
    m_insertLine = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_TradeGoods (TradeID, RecNO, GoodsNO, GoodsName, Spec, Unit, "
              "\"Count\", Price, Dis, Total, bFitGoods, TradeNO, Profit, Stock_Place, ShopName, "
              "bOver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_insertOutBill = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_StockOut (ID, BillID, TradeID, \"Date\", Reason, Remark, Status) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)");
    m_insertOutLine = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, Name, Unit, Spec, \"Count\", Price, "
              "Total, Remark, Place) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_insertInBill = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_StockIN (ID, BillID, \"Date\", Reason, Provider, \"Value\", Remark, "
              "OperationID, curStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_insertInLine = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_StockIN_Detail (ID, GoodsNO, Name, Spec, Unit, \"Count\", Price, "
              "\"money\", Remark, Reserved2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_insertLog = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) VALUES (?, ?, ?, ?)");
    m_insertNumber = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_NO (OperationNO, \"Date\", NOType, Pointer) VALUES (?, ?, ?, ?)");
    m_insertScore = std::make_unique<Bare::Statement>(
        m_db,
        "INSERT INTO zt_CustomerScore (Customer, \"Date\", Score, Remark) VALUES (?, ?, ?, ?)");
    m_insertDeposit = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_preDeposit (Customer, \"Date\", \"Type\", \"Value\", Remaining, "
              "remark, TradeID, Account, Operator) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_insertCod = std::make_unique<Bare::Statement>(
        m_db, "INSERT INTO zt_COD (TradeID, ArMoney, sndDate, FreightCorp, CashMoney, "
              "ChargeStatus, SndTo, Operator, TradeValue, CashDate) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?2, "
              "CASE WHEN ?6 <> 0 THEN date(?3, '+15 days') END)");

    const std::vector<int> perDay = ordersPerDay();
    const std::vector<int> lineCounts = linesPerOrder();
    const QDate first = m_sizes.lastDay.addYears(-m_sizes.years).addDays(1);
    const std::int64_t orders = m_sizes.orders;
    // The newest 2.5% of orders are unpaid and the 5% before them paid but unshipped: of 500000,
    // new ones start at index 487500 and those to ship at 462500. This needs indexes in time
    // order.
    const std::int64_t newFrom = orders - std::llround(double(orders) * 0.025);
    const std::int64_t toShipFrom = newFrom - std::llround(double(orders) * 0.05);
    const double unitsPerLine = 1.35;

    // Demand of each goods per unit sold, counting what bundles take of it.
    double pickTotal = 0;
    for (const ShopModel::Goods &g : m_goods)
        pickTotal += g.popularity;
    // Single goods share 1 / 1.065 of the demand, about 0.939, and the bundles split the rest
    // evenly: with 500 bundles, two of a part add 0.000244. This overwrites popularity, so it must
    // come before the first restock.
    for (ShopModel::Goods &g : m_goods)
        g.popularity = g.popularity / (pickTotal * (1 + ShopModel::BundleLineShare));
    for (const ShopModel::Bundle &b : m_bundles) {
        for (const ShopModel::BundlePart &p : b.parts)
            m_goods[p.goods].popularity += ShopModel::BundleLineShare /
                                           (1 + ShopModel::BundleLineShare) /
                                           double(m_bundles.size()) * double(p.count);
    }

    std::int64_t index = 0;
    std::int64_t nextReport = orders / 10;
    for (size_t d = 0; d < perDay.size(); ++d) {
        const QDate day = first.addDays(qint64(d));
        const double lines = double(m_sizes.lines) / double(orders);
        // The day's own order count is used, so festival demand is stocked before it comes: 450
        // orders of 4 lines at 1.35 make 2430 units.
        restock(day, perDay[d] * lines * unitsPerLine);
        std::vector<int> seconds;
        for (int i = 0; i < perDay[d]; ++i)
            seconds.push_back(int(m_random.between(8 * 3600, 24 * 3600 - 1)));
        // Sorted so that index, order numbers and times rise together.
        std::sort(seconds.begin(), seconds.end());
        for (const int second : seconds) {
            Order order;
            order.index = index;
            order.day = day;
            order.time = QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(second);
            order.lineCount = lineCounts[size_t(index)];
            if (index >= newFrom) {
                order.status = "确认订单";
                order.open = true;
            } else if (index >= toShipFrom) {
                order.status = "收款发货";
                order.open = true;
                order.paid = true;
            } else if (m_random.chance(0.04)) {
                // Neither open nor paid: a cancelled order gets its rows and log but touches no
                // stock, ledger or customer total.
                order.status = "交易取消";
            } else {
                order.status = "交易完成";
                order.paid = true;
                order.shipped = true;
                order.cashSale = m_random.chance(0.04);
                const QDate shipDay = day.addDays(order.cashSale ? 0 : m_random.between(0, 2));
                // Nothing may ship after the shop's last day.
                order.shipDay = std::min(shipDay, m_sizes.lastDay);
            }
            writeOrder(order);
            if (++index % 5000 == 0)
                commitBatch();
            if (index == nextReport) {
                m_progress(QStringLiteral("订单：%1 / %2").arg(index).arg(orders));
                nextReport += orders / 10;
            }
        }
    }
}

// Expects an open transaction, at first the one MakeShop began, and starts the next at once, so
// that MakeShop's final COMMIT has one to close.
void ShopBuilder::commitBatch()
{
    Bare::exec(m_db, "COMMIT; BEGIN");
}

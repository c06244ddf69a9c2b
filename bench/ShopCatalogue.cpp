/*
 * Draws a made-up shop's goods, bundles and customers from one random stream and later turns them
 * into table rows. buildCatalogue and buildCustomers fill the vectors, and writeCatalogue and
 * writeCustomers read them back. All draws come from m_random, so adding, removing or moving one
 * shifts everything drawn after it. Bundles refer to goods by their index in m_goods, so that
 * vector must keep its order once bundles exist. Amounts are held in whole cents, and percentages
 * of them are cut down to the cent.
 */
#include "core/TextHelpers.h"
#include "ShopBuilder.h"

#include <cmath>

namespace shopcatalogue_detail {

using ShopModel::zeroPadded;

std::string initials(const std::string &text)
{
    return GetPinyinInitials(QString::fromStdString(text)).toStdString();
}

// Prices end in .9 as shops like them; never below the cost plus one yuan.
std::int64_t retailFrom(std::int64_t cost, int markupPercent)
{
    // The price becomes .90 of the yuan the raw price falls in: cost 1000 at 150 percent gives raw
    // 1500, then 16 * 100 - 10 = 1590. The floor decides for very cheap goods: cost 100 at 150
    // percent gives 190, so 200 is returned.
    const std::int64_t raw = cost * markupPercent / 100;
    return std::max(cost + 100, (raw / 100 + 1) * 100 - 10);
}

const char *const Shops[][2] = {
    {"小熊杂货铺", "淘宝网"}, {"小熊杂货铺拍拍店", "拍拍网"}, {"门店", "其他"}};
const char *const ShippingStyles[] = {"圆通快递", "申通快递", "中通快递",
                                      "顺丰速运", "EMS",      "平邮"};
const char *const Accounts[] = {"支付宝", "财付通", "工商银行", "建设银行", "现金"};

} // namespace shopcatalogue_detail

// Fills the lookup tables, with one prepared statement for each table run once per row. Nothing is
// drawn from m_random here, so a change to these rows leaves the generated goods and customers as
// they were.
void ShopBuilder::writeReferenceRows()
{
    using namespace shopcatalogue_detail;
    Bare::Statement shop(m_db, "INSERT INTO zt_Shop (Name, \"Type\", Hot) VALUES (?, ?, ?)");
    for (const auto &s : Shops)
        shop.run(s[0], s[1], 1.0);
    Bare::Statement style(m_db, "INSERT INTO zt_SndStyle (Style, Hot) VALUES (?, ?)");
    for (const char *s : ShippingStyles)
        style.run(s, 1.0);
    Bare::Statement account(m_db, "INSERT INTO zt_Accounts (Name) VALUES (?)");
    for (const char *a : Accounts)
        account.run(a);
    Bare::Statement provider(
        m_db, "INSERT INTO zt_Provider (Name, LinkMan, Phone, Hot) VALUES (?, ?, ?, ?)");
    int n = 0;
    for (const char *name : ShopVocabulary::suppliers())
        provider.run(name, std::string(ShopVocabulary::surnames()[size_t(n)]) + "经理",
                     "0571-8" + zeroPadded(1000000 + n * 7919, 7), double(++n));

    Bare::Statement goodsClass(m_db,
                               "INSERT INTO zt_GoodsClass (Code, Name, Code_Name, Father, "
                               "\"Level\", bChild, OrderPos, pos) VALUES (?, ?, ?, ?, ?, ?, ?, 1)");
    int top = 0;
    for (const ShopVocabulary::TopClass &t : ShopVocabulary::goodsClasses()) {
        // Codes are built by nesting: the first top class is "01", its second child "0102" with
        // "01" as Father. The child counter starts again under each top class, and two digits for
        // each level keep the parent's code readable as a prefix.
        const std::string code = zeroPadded(++top, 2);
        goodsClass.run(code, t.name, "[" + code + "]-" + t.name, "", 0, 1, top);
        int child = 0;
        for (const ShopVocabulary::GoodsClass &c : t.children) {
            const std::string childCode = code + zeroPadded(++child, 2);
            goodsClass.run(childCode, c.name, "[" + childCode + "]-" + c.name, code, 1, 0, child);
        }
    }

    Bare::Statement colour(m_db, "INSERT INTO zt_ColorList (Color, Hot) VALUES (?, 1)");
    for (const char *c : ShopVocabulary::colours())
        colour.run(c);
    Bare::Statement spec(m_db, "INSERT INTO zt_SpecList (Spec, Hot) VALUES (?, 1)");
    for (const char *s : ShopVocabulary::clothingSizes())
        spec.run(s);
    for (const char *s : ShopVocabulary::shoeSizes())
        spec.run(s);
    Bare::Statement unit(m_db, "INSERT INTO zt_Unit (Unit, Hot) VALUES (?, 1)");
    for (const char *u : {"件", "条", "双", "个", "套", "瓶", "支", "袋", "盒"})
        unit.run(u);
    Bare::Statement package(m_db,
                            "INSERT INTO zt_packageList (package, weight, cost) VALUES (?, ?, ?)");
    package.run("快递袋", 20.0, 0.3);
    package.run("小纸箱", 150.0, 1.0);
    package.run("大纸箱", 400.0, 2.0);
    Bare::Statement customerClass(m_db, "INSERT INTO zt_CustomerClass (Class, Hot) VALUES (?, 1)");
    for (const char *c : {"普通客户", "老客户", "批发客户"})
        customerClass.run(c);
    Bare::Statement grade(m_db, "INSERT INTO zt_member_Grade (Grade, Dis) VALUES (?, ?)");
    grade.run("普通会员", 1.0);
    grade.run("高级会员", 0.95);
    grade.run("VIP会员", 0.9);
    Bare::Statement inReason(m_db, "INSERT INTO zt_StockIN_Reason (Cause) VALUES (?)");
    for (const char *r : {"采购入库", "退货入库", "盘盈入库"})
        inReason.run(r);
    Bare::Statement outReason(m_db, "INSERT INTO zt_StockOut_Reason (Cause) VALUES (?)");
    for (const char *r : {"出售", "报损", "盘亏出库"})
        outReason.run(r);
}

// Adds one style as `variants` goods that share name, supplier, place, cost and price, and differ
// in number, specification, bar code and popularity.
void ShopBuilder::addStyle(const ShopVocabulary::TopClass &top,
                           const ShopVocabulary::GoodsClass &kind, int styleNo, int variants)
{
    using namespace shopcatalogue_detail;
    const auto &classes = ShopVocabulary::goodsClasses();
    // The letter comes from the position of `top` inside goodsClasses(), found by subtracting
    // addresses: the third class gives 'C'. The argument must therefore be a reference to an
    // element of that vector, not a copy of one.
    const char letter = char('A' + (&top - classes.data()));
    const std::string baseNo = std::string(1, letter) + zeroPadded(styleNo, 5);
    std::string name = m_random.pick(ShopVocabulary::adjectives());
    name += m_random.pick(kind.nouns);
    const std::string py = initials(name);
    const std::string classPath = std::string(top.name) + ">>" + kind.name;
    const std::string provider = m_random.pick(ShopVocabulary::suppliers());
    // Drawing in half yuan and multiplying by 50 gives cents in steps of 50: a draw of 21 is a
    // cost of 1050.
    const std::int64_t cost = m_random.between(kind.minCostYuan * 2, kind.maxCostYuan * 2) * 50;
    const std::int64_t retail = retailFrom(cost, int(m_random.between(150, 220)));
    // The power bends the draws towards zero, so a few styles sell much and many sell little: 0.5
    // becomes about 0.19, 0.9 about 0.78. The added 0.01 keeps the weight of the slowest style
    // above zero.
    const double styleWeight = std::pow(m_random.unit(), 2.5) + 0.01;
    std::string place = std::string(1, letter) + "-" + zeroPadded(m_random.between(1, 30), 2);
    place += "-" + zeroPadded(m_random.between(1, 40), 2);

    // The empty vector in the last branch makes the whole expression a temporary; binding it to a
    // const reference keeps it alive to the end of the function.
    const std::vector<const char *> &sizes = kind.variantKind == 1 ? ShopVocabulary::clothingSizes()
                                             : kind.variantKind == 2 ? ShopVocabulary::shoeSizes()
                                                                     : std::vector<const char *>{};
    // A style takes a run of at most four neighbouring sizes. With seven sizes the start is drawn
    // from 0 to 3, so the run ends inside the list. Without sizes the count is 1, not 0, because
    // the loop divides by it.
    const size_t sizeCount = sizes.empty() ? 1 : std::min<size_t>(sizes.size(), 4);
    const size_t sizeStart =
        sizes.empty() ? 0 : size_t(m_random.below(std::int64_t(sizes.size() - sizeCount + 1)));
    const size_t firstColour =
        size_t(m_random.below(std::int64_t(ShopVocabulary::colours().size())));

    for (int v = 0; v < variants; ++v) {
        ShopModel::Goods g;
        g.name = name;
        g.py = py;
        g.unit = kind.unit;
        g.classPath = classPath;
        g.provider = provider;
        g.place = place;
        g.costCents = cost;
        g.retailCents = retail;
        g.weightGrams = kind.weightGrams;
        // The style's weight is shared among its variants, so having more of them does not by
        // itself make a style sell more. A weight of 0.2 over four variants is 0.05 each, then
        // varied by a factor from about 0.5 to 1.5.
        g.popularity = styleWeight / variants * (0.5 + m_random.unit());
        // The size of m_goods before the push is this good's own index, which makes the code
        // differ from good to good: the first is 6901000000001, the next 6901000000008.
        g.barCode = "69" + zeroPadded(std::int64_t(m_goods.size()) * 7 + 1000000001, 11);
        // Kind 0 gets the bare style number with nothing to tell variants apart, so it relies on
        // buildCatalogue passing a single variant.
        if (kind.variantKind == 0) {
            g.no = baseNo;
        } else {
            // The size changes fastest and the colour moves on after each full run of sizes,
            // wrapping at the end of the list. With four sizes, variant 5 has the second colour
            // and the second size. Without sizes each variant takes the next colour.
            const size_t colour =
                (firstColour + size_t(v) / sizeCount) % ShopVocabulary::colours().size();
            g.no = baseNo + "-" + zeroPadded(std::int64_t(colour) + 1, 2);
            g.spec = ShopVocabulary::colours()[colour];
            if (!sizes.empty()) {
                const char *size = sizes[sizeStart + size_t(v) % sizeCount];
                g.no += std::string("-") + size;
                g.spec += std::string("/") + size;
            }
        }
        m_goods.push_back(std::move(g));
    }
}

void ShopBuilder::buildCatalogue()
{
    // One in twenty of the requested goods is a bundle: 1000 gives 50 bundles and 950 single
    // goods. From 20 up, where bundles begin, there are at least 19 goods to draw their parts
    // from.
    const int bundleCount = m_sizes.goods >= 20 ? m_sizes.goods / 20 : 0;
    const int goodsCount = m_sizes.goods - bundleCount;
    const auto &classes = ShopVocabulary::goodsClasses();
    m_goods.reserve(size_t(goodsCount));
    int styleNo = 0;
    while (int(m_goods.size()) < goodsCount) {
        const ShopVocabulary::TopClass &top = m_random.pick(classes);
        const ShopVocabulary::GoodsClass &kind = m_random.pick(top.children);
        int variants = 1;
        switch (kind.variantKind) {
        case 1:
            variants = int(m_random.between(2, 3)) * 4;
            break;
        case 2:
            variants = int(m_random.between(1, 3)) * 4;
            break;
        case 3:
            variants = int(m_random.between(2, 4));
            break;
        default:
            break;
        }
        // The last style is cut to what is still needed: with 5 places left, a style of 8 variants
        // adds 5. At least one good is added in each round, so the loop ends on the exact count.
        variants = std::min(variants, goodsCount - int(m_goods.size()));
        addStyle(top, kind, ++styleNo, variants);
    }

    double goodsWeight = 0;
    // Weights go in in the order of m_goods, so that a position in the picker is also an index
    // into that vector. The bundles must follow after the last good.
    for (const ShopModel::Goods &g : m_goods) {
        m_itemPicker.add(g.popularity);
        goodsWeight += g.popularity;
    }

    // A bundle is two or three goods sold together at a tenth off.
    std::vector<double> bundleWeights;
    double bundleWeight = 0;
    for (int b = 0; b < bundleCount; ++b) {
        ShopModel::Bundle bundle;
        bundle.id = newKey();
        bundle.no = "TZ" + ShopModel::zeroPadded(b + 1, 5);
        bundle.unit = "套";
        const int parts = int(m_random.between(2, 3));
        for (int p = 0; p < parts; ++p) {
            size_t goods = size_t(m_random.below(std::int64_t(m_goods.size())));
            bool seen = false;
            for (const ShopModel::BundlePart &part : bundle.parts)
                seen = seen || part.goods == goods;
            // A good drawn again is skipped rather than replaced, so a bundle can have fewer parts
            // than `parts`. The first draw is kept in any case, which makes parts.front() below
            // valid.
            if (seen)
                continue;
            const std::int64_t count = m_random.chance(0.2) ? 2 : 1;
            // A retail price of 1590 becomes 1431 here, and two of that good add 2862 to the
            // bundle's price.
            const std::int64_t price = m_goods[goods].retailCents * 9 / 10;
            bundle.parts.push_back({goods, count, price});
            bundle.retailCents += price * count;
        }
        bundle.name = "超值" + m_goods[bundle.parts.front().goods].name + "套装";
        bundle.py = shopcatalogue_detail::initials(bundle.name);
        bundle.stock = m_random.between(0, 30);
        const double w = std::pow(m_random.unit(), 2.0) + 0.01;
        bundleWeights.push_back(w);
        bundleWeight += w;
        m_bundles.push_back(std::move(bundle));
    }
    // Bundle weights are scaled so that their sum is BundleLineShare times the weight of all
    // goods. If the share were 0.1, goods weighing 100 and bundles weighing 5 would give a scale
    // of 2. The sum is known only after the last bundle, hence the separate vector; without
    // bundles the test avoids a division by zero.
    const double scale =
        bundleWeight > 0 ? goodsWeight * ShopModel::BundleLineShare / bundleWeight : 0;
    for (const double w : bundleWeights)
        m_itemPicker.add(w * scale);
    m_progress(
        QStringLiteral("目录：%1 个商品，%2 个套装").arg(m_goods.size()).arg(m_bundles.size()));
}

void ShopBuilder::buildCustomers()
{
    using ShopModel::zeroPadded;
    const auto &syllables = ShopVocabulary::nickSyllables();
    const auto &surnames = ShopVocabulary::surnames();
    const auto &given = ShopVocabulary::givenNameChars();
    static const char *const mails[] = {"qq.com", "163.com", "126.com", "sina.com", "hotmail.com"};
    static const char *const mobilePrefixes[] = {"13", "15", "18"};
    m_customers.resize(size_t(m_sizes.customers));
    for (size_t i = 0; i < m_customers.size(); ++i) {
        Customer &c = m_customers[i];
        // One draw per statement, so the rows do not depend on the compiler's argument order.
        c.name = m_random.pick(surnames);
        c.name += m_random.pick(given);
        if (m_random.chance(0.6))
            c.name += m_random.pick(given);
        const std::string index = std::to_string(i + 1);
        if (m_random.chance(0.75)) {
            c.nick = m_random.pick(syllables);
            c.nick += m_random.pick(syllables);
        } else {
            c.nick = std::string("爱") + m_random.pick(given);
            c.nick += m_random.pick(given);
            c.nick += "_";
        }
        // The customer's position, counted from 1, keeps apart two customers who drew the same
        // syllables. It must be added before the mail address is made from the nick, which also
        // becomes the customerID.
        c.nick += index;
        // Province, city, area and the start of the zip code come from one draw, so that the parts
        // of an address agree.
        const ShopVocabulary::City &city = m_random.pick(ShopVocabulary::cities());
        c.province = city.province;
        c.city = city.city;
        c.area = m_random.pick(city.areas);
        c.address = m_random.pick(ShopVocabulary::streets());
        c.address += std::to_string(m_random.between(1, 999)) + "号";
        c.address += std::to_string(m_random.between(1, 30)) + "栋";
        c.address += std::to_string(m_random.between(101, 2808)) + "室";
        c.zip = std::string(city.zipPrefix) + zeroPadded(m_random.below(1000), 3);
        c.mobile = mobilePrefixes[m_random.below(3)];
        // A prefix of two digits and nine padded digits make a mobile number of eleven.
        c.mobile += zeroPadded(m_random.below(1000000000), 9);
        if (m_random.chance(0.3)) {
            c.tel = "0" + zeroPadded(m_random.between(10, 999), 3);
            c.tel += "-" + zeroPadded(m_random.between(2000000, 89999999), 8);
        }
        c.email = c.nick + "@" + mails[m_random.below(5)];
        c.qq = std::to_string(m_random.between(10000, 1999999999));
        c.depositPayer = m_random.chance(0.02);
    }
    m_progress(QStringLiteral("客户：%1").arg(m_customers.size()));
}

void ShopBuilder::writeCatalogue()
{
    using ShopModel::money;
    // The placeholders are numbered because ?21 fills both Chg and Chg0. bindAll covers the first
    // twenty, and the last three are bound one by one below.
    Bare::Statement goods(
        m_db,
        "INSERT INTO zt_Goods (GoodsNO, Class, Name, pyCode, Spec, Unit, Price_cost, "
        "Price_detail, Price_wholesale, Price_member, Price_aver, Stock, OrderCount, "
        "Stocks_warning, Stock_Place, weight, barCode, Provider, ProviderGoodsNO, Trade_name, "
        "Chg, Chg0, StockIn, StockOut) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
        "?18, ?19, ?20, ?21, ?21, ?22, ?23)");
    for (const ShopModel::Goods &g : m_goods) {
        // A retail price of 1590 gives 1272 for wholesale and 1510 for members.
        goods.bindAll(g.no, g.classPath, g.name, g.py, g.spec, g.unit, money(g.costCents),
                      money(g.retailCents), money(g.retailCents * 8 / 10),
                      money(g.retailCents * 95 / 100), money(g.averageCents), double(g.stock),
                      double(g.reserved), 5, g.place, double(g.weightGrams), g.barCode, g.provider,
                      "P-" + g.no, std::string("包邮 ") + g.name + " " + g.spec);
        // SQLite keeps bound values between runs unless they are cleared, so a good that was not
        // sold needs an explicit null; otherwise it could take the day of the good before it.
        if (g.lastOutDay.empty())
            goods.bind(21, nullptr);
        else
            goods.bind(21, g.lastOutDay);
        goods.bind(22, double(g.stockedIn));
        goods.bind(23, double(g.shippedOut));
        goods.run();
    }

    Bare::Statement bundle(m_db, "INSERT INTO zt_GoodsFit (ID, GoodsNO, Name, py, Spec, Unit, "
                                 "Price_detail, Price_wholesale, Price_member, TradeName, Stock, "
                                 "OrderCount) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)");
    Bare::Statement part(m_db, "INSERT INTO zt_GoodsFit_Detail (ID, GoodsNO, Name, py, Spec, "
                               "Unit, Price, \"Count\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ShopModel::Bundle &b : m_bundles) {
        bundle.run(b.id, b.no, b.name, b.py, b.unit, money(b.retailCents),
                   money(b.retailCents * 8 / 10), money(b.retailCents * 95 / 100), b.name,
                   double(b.stock), double(b.reserved));
        // Each part row repeats the bundle's ID, which ties it to its zt_GoodsFit row, and copies
        // the good's texts as they stand in m_goods.
        for (const ShopModel::BundlePart &p : b.parts) {
            const ShopModel::Goods &g = m_goods[p.goods];
            part.run(b.id, g.no, g.name, g.py, g.spec, g.unit, money(p.priceCents),
                     double(p.count));
        }
    }
}

void ShopBuilder::writeCustomers()
{
    using ShopModel::money;
    Bare::Statement customer(
        m_db,
        "INSERT INTO zt_Customer (customerID, Name, py, Class, memberGrade, province, City, "
        "Area, Adr, Zip, Country, Tel, cellphone, eMail, QQ, score, preDeposit, times, "
        "amount, amount_include_ship, Profit, LastTradeDate, RegTime, LastEditDate, Operator) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '中国', ?11, ?12, ?13, ?14, ?15, "
        "?16, ?17, ?18, ?19, ?20, ?21, ?22, ?22, ?23)");
    // Customers without a registration time get nine o'clock on the last day of the generated
    // period.
    const std::string fallbackReg =
        ShopModel::dateTimeText(QDateTime(m_sizes.lastDay, QTime(9, 0), Qt::UTC));
    for (const Customer &c : m_customers) {
        // Ten orders or more give the top grade, three to nine the middle one, fewer the lowest;
        // the class also changes at three. The texts match rows that writeReferenceRows puts into
        // zt_member_Grade and zt_CustomerClass, so change them together.
        const char *grade = c.times >= 10 ? "VIP会员" : c.times >= 3 ? "高级会员" : "普通会员";
        customer.bindAll(c.nick, c.name, shopcatalogue_detail::initials(c.name),
                         c.times >= 3 ? "老客户" : "普通客户", grade, c.province, c.city, c.area,
                         c.address, c.zip, c.tel, c.mobile, c.email, c.qq, double(c.score),
                         money(c.depositCents), c.times, money(c.amountCents),
                         money(c.amountWithShippingCents), money(c.profitCents));
        if (c.lastTradeDay.empty())
            customer.bind(21, nullptr);
        else
            customer.bind(21, c.lastTradeDay);
        // This one value fills both RegTime and LastEditDate.
        customer.bind(22, c.regTime.empty() ? fallbackReg : c.regTime);
        customer.bind(23, ShopVocabulary::operators()[0]);
        customer.run();
    }
}

std::int64_t ShopBuilder::unitCost(size_t goods) const
{
    // An average of zero falls back to the catalogue cost: average 0 and cost 1050 give 1050,
    // while average 1032 gives 1032.
    const ShopModel::Goods &g = m_goods[goods];
    return g.averageCents == 0 && g.costCents > 0 ? g.costCents : g.averageCents;
}

std::int64_t ShopBuilder::bundleCost(size_t bundle) const
{
    // Adds up the parts at their present unit cost, not at the bundle's prices: two at 1050 and
    // one at 800 make 2900. The result moves when a part's average cost does.
    std::int64_t cost = 0;
    for (const ShopModel::BundlePart &p : m_bundles[bundle].parts)
        cost += unitCost(p.goods) * p.count;
    return cost;
}

#pragma once

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// What the shop generator keeps in memory while it writes: the catalogue, the customers and a
// random source that gives the same sequence on every machine (the standard distributions
// differ between libraries, so none of them is used).
namespace ShopModel {

class Random
{
public:
    explicit Random(std::uint64_t seed)
    {
        for (std::uint64_t &s : m_state)
            s = splitMix(seed);
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }
    // 0 to n - 1 (0 when n < 1).
    std::int64_t below(std::int64_t n)
    {
        return n < 1 ? 0 : std::int64_t(next() % std::uint64_t(n));
    }
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + below(high - low + 1);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T &pick(const std::vector<T> &items)
    {
        return items[size_t(below(std::int64_t(items.size())))];
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitMix(std::uint64_t &x)
    {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4] = {};
};

// Picks indexes with given weights (binary search over the running sums).
class WeightedPicker
{
public:
    void add(double weight) { m_sums.push_back((m_sums.empty() ? 0.0 : m_sums.back()) + weight); }
    size_t pick(Random &random) const
    {
        const double x = random.unit() * m_sums.back();
        return size_t(std::upper_bound(m_sums.begin(), m_sums.end(), x) - m_sums.begin());
    }
    size_t size() const { return m_sums.size(); }

private:
    std::vector<double> m_sums;
};

// Share of the order lines that sell a bundle rather than a single goods.
constexpr double BundleLineShare = 0.065;

struct Goods
{
    std::string no;
    std::string name;
    std::string py;
    std::string spec;
    std::string unit;
    std::string classPath;
    std::string provider;
    std::string place;
    std::string barCode;
    std::int64_t costCents = 0;
    std::int64_t retailCents = 0;
    std::int64_t averageCents = 0; // moving average, two decimals
    int weightGrams = 0;
    double popularity = 0; // expected share of the units sold
    std::int64_t stock = 0;
    std::int64_t reserved = 0;
    std::int64_t stockedIn = 0;
    std::int64_t shippedOut = 0;
    std::int64_t soldLast30 = 0;
    std::string lastOutDay;
    bool restockPending = false;
};

struct BundlePart
{
    size_t goods = 0;
    std::int64_t count = 1;
    std::int64_t priceCents = 0;
};

struct Bundle
{
    std::string id;
    std::string no;
    std::string name;
    std::string py;
    std::string unit;
    std::int64_t retailCents = 0;
    std::vector<BundlePart> parts;
    std::int64_t stock = 0;
    std::int64_t reserved = 0;
};

struct Customer
{
    std::string nick;
    std::string name;
    std::string province;
    std::string city;
    std::string area;
    std::string address;
    std::string zip;
    std::string mobile;
    std::string tel;
    std::string email;
    std::string qq;
    std::string regTime;
    bool depositPayer = false;
    std::int64_t times = 0;
    std::int64_t amountCents = 0;
    std::int64_t amountWithShippingCents = 0;
    std::int64_t profitCents = 0;
    std::int64_t score = 0;
    std::int64_t depositCents = 0;
    std::string lastTradeDay;
};

inline double money(std::int64_t cents)
{
    return double(cents) / 100.0;
}

// The 15-digit general form of an amount in cents: 35.5, 100, -2.05.
inline std::string moneyText(std::int64_t cents)
{
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::string text = (cents < 0 ? "-" : "") + std::to_string(magnitude / 100);
    const std::int64_t fraction = magnitude % 100;
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

inline std::string dateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

inline std::string dateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

inline std::string zeroPadded(std::int64_t value, int width)
{
    std::string text = std::to_string(value);
    if (int(text.size()) < width)
        text.insert(0, size_t(width - int(text.size())), '0');
    return text;
}

// 13 characters from the key alphabet followed by a counter, as the system forms new keys.
inline std::string uniqueKey(Random &random, std::int64_t counter)
{
    static const char alphabet[] = "123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key;
    key.reserve(24);
    for (int i = 0; i < 13; ++i)
        key += alphabet[random.below(sizeof(alphabet) - 1)];
    return key + std::to_string(counter);
}

} // namespace ShopModel

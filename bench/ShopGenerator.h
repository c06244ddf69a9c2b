#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <functional>

// A large shop for measurements: catalogue, customers and three years of orders with their
// stock bills, order history and ledgers, drawn from a fixed seed so that the same sizes
// always give the same rows.
struct ShopSizes
{
    int goods = 20000; // goods numbers, bundles included
    int customers = 200000;
    int orders = 500000;
    std::int64_t lines = 2000000;
    int years = 3;
    QDate lastDay = QDate(2012, 3, 18);
    std::uint64_t seed = 20120319;
};

// Row counts of the tables the generator filled, in the order they were written.
using ShopSummary = QList<QPair<QString, std::int64_t>>;

// Fills db23.db of `programDir` with a shop of `sizes`. Missing data files are first made
// from the shipped SQL in `dataDir`. Throws std::runtime_error when the sizes make no sense
// or db23.db already holds orders. `progress` receives short texts as the work goes on.
ShopSummary MakeShop(const QString &dataDir, const QString &programDir, const ShopSizes &sizes,
                     const std::function<void(const QString &)> &progress = {});

#pragma once

#include "BareSqlite.h"
#include "ShopGenerator.h"
#include "ShopModel.h"
#include "ShopVocabulary.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The steps of MakeShop on one open SQLite file. The catalogue and the customers are built in
// memory first; the order simulation then walks the days in order, stocking in what runs
// low and writing each order with its lines, stock-out bill, history and ledger rows; the
// goods and customers are written last, with the stock and totals the orders left them.
class ShopBuilder
{
public:
    ShopBuilder(sqlite3 *db, const ShopSizes &sizes,
                const std::function<void(const QString &)> &progress);
    ~ShopBuilder();

    void writeReferenceRows();
    void buildCatalogue();
    void buildCustomers();
    void simulateOrders();
    void writeCatalogue();
    void writeCustomers();

private:
    using Customer = ShopModel::Customer;

    struct Line
    {
        bool bundle = false;
        size_t item = 0; // index into m_goods or m_bundles
        std::int64_t count = 1;
        std::int64_t priceCents = 0;
        int discountPercent = 100;
        std::int64_t totalCents = 0;
        std::int64_t costCents = 0; // unit cost at the time of sale
    };
    struct Order;

    // Catalogue
    void addStyle(const ShopVocabulary::TopClass &top, const ShopVocabulary::GoodsClass &kind,
                  int styleNo, int variants);
    std::int64_t unitCost(size_t goods) const;
    std::int64_t bundleCost(size_t bundle) const;

    // Simulation
    std::vector<int> ordersPerDay() const;
    std::vector<int> linesPerOrder();
    void restock(const QDate &day, double unitsPerDay);
    void writeOrder(Order &order);
    std::vector<Line> drawLines(int count);
    size_t drawCustomer(std::int64_t orderIndex);
    void shipOrder(const Order &order, const std::vector<Line> &lines);
    void bookDeposit(const Order &order, Customer &customer);
    std::string takeNumber(const char *type, const QDate &day);
    std::string newKey() { return ShopModel::uniqueKey(m_random, ++m_keyCounter); }
    void commitBatch();

    sqlite3 *m_db;
    ShopSizes m_sizes;
    std::function<void(const QString &)> m_progress;
    ShopModel::Random m_random;
    std::int64_t m_keyCounter = 0;

    std::vector<ShopModel::Goods> m_goods;
    std::vector<ShopModel::Bundle> m_bundles;
    ShopModel::WeightedPicker m_itemPicker; // goods first, then bundles
    std::vector<Customer> m_customers;
    size_t m_nextNewCustomer = 0;

    std::string m_numberDay;
    std::vector<std::pair<std::string, int>> m_numberCounters;
    std::int64_t m_platformNo = 180000000000;
    std::int64_t m_payNo = 0;
    std::int64_t m_postNo = 368000000000;

    std::unique_ptr<Bare::Statement> m_insertTrade;
    std::unique_ptr<Bare::Statement> m_insertLine;
    std::unique_ptr<Bare::Statement> m_insertOutBill;
    std::unique_ptr<Bare::Statement> m_insertOutLine;
    std::unique_ptr<Bare::Statement> m_insertInBill;
    std::unique_ptr<Bare::Statement> m_insertInLine;
    std::unique_ptr<Bare::Statement> m_insertLog;
    std::unique_ptr<Bare::Statement> m_insertNumber;
    std::unique_ptr<Bare::Statement> m_insertScore;
    std::unique_ptr<Bare::Statement> m_insertDeposit;
    std::unique_ptr<Bare::Statement> m_insertCod;
};

/*
 * Makes a shop database from data files to finished indexes: checks the sizes, creates missing
 * files, then lets a ShopBuilder fill db23.db through one raw SQLite handle and a transaction
 * shared by its steps. Tables kept by triggers are dropped before the rows go in and made again
 * afterwards over a second, named connection, which sees the rows only once they are committed.
 * Finally the filled tables are counted for the caller.
 */
#include "ShopGenerator.h"

#include "ShopBuilder.h"

#include "core/TextIndexes.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace shopgenerator_detail {

const char *const FilledTables[] = {
    "zt_Goods",          "zt_GoodsFit", "zt_GoodsFit_Detail", "zt_Customer",        "zt_Trade",
    "zt_TradeGoods",     "zt_TradeLog", "zt_StockOut",        "zt_StockOut_Detail", "zt_StockIN",
    "zt_StockIN_Detail", "zt_NO",       "zt_CustomerScore",   "zt_preDeposit",      "zt_COD"};

void checkSizes(const ShopSizes &sizes)
{
    if (sizes.goods < 1 || sizes.customers < 1 || sizes.orders < 1 || sizes.years < 1 ||
        !sizes.lastDay.isValid())
        throw std::runtime_error("goods, customers, orders and years must be at least 1");
    // The limits keep linesPerOrder from looping forever, and 15 must match its MostLines.
    // Widening to 64 bits first keeps the product from overflowing with very many orders.
    if (sizes.lines < sizes.orders || sizes.lines > std::int64_t(sizes.orders) * 15)
        throw std::runtime_error("lines must lie between 1 and 15 per order");
}

} // namespace shopgenerator_detail

// An empty progress becomes a function that does nothing, so that the builder can call m_progress
// unchecked.
ShopBuilder::ShopBuilder(sqlite3 *db, const ShopSizes &sizes,
                         const std::function<void(const QString &)> &progress)
    : m_db(db)
    , m_sizes(sizes)
    , m_progress(progress ? progress : [](const QString &) {})
    , m_random(sizes.seed)
{}

ShopBuilder::~ShopBuilder() = default;

ShopSummary MakeShop(const QString &dataDir, const QString &programDir, const ShopSizes &sizes,
                     const std::function<void(const QString &)> &progress)
{
    shopgenerator_detail::checkSizes(sizes);
    QDir().mkpath(programDir);
    QString error;
    if (!DataFiles::createMissing(dataDir, programDir, &error))
        throw std::runtime_error("cannot create the data files: " + error.toStdString());

    const QByteArray path = QFile::encodeName(QDir(programDir).filePath(QStringLiteral("db23.db")));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);
    {
        Bare::Statement orders(db, "SELECT count(*) FROM zt_Trade");
        orders.step();
        if (orders.integer(0) != 0)
            throw std::runtime_error(path.toStdString() + " already holds orders");
        orders.reset();
    }

    // The trigger-kept tables (the text indexes among them) are made once at the end, as
    // start-up makes them for an older file, rather than row by row through their triggers.
    for (const QString &table : TriggerKeptTables()) {
        // Names are collected first so that the schema is not changed while it is being read. The
        // escaped underscore is literal: for a table T the pattern finds T_ai but not Tai.
        std::vector<std::string> triggers;
        Bare::Statement own(db, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                "name LIKE ?1 || '\\_%' ESCAPE '\\'");
        own.bind(1, table);
        while (own.step())
            triggers.emplace_back(own.text(0));
        for (const std::string &trigger : triggers)
            Bare::exec(db, ("DROP TRIGGER \"" + trigger + "\"").c_str());
        Bare::exec(db, ("DROP TABLE IF EXISTS \"" + table.toStdString() + "\"").c_str());
    }

    // Nothing here needs to survive a crash: a broken run is simply made again.
    Bare::exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-1000000; "
                   "PRAGMA temp_store=MEMORY; PRAGMA locking_mode=EXCLUSIVE; BEGIN");
    {
        // Goods and customers are written last, because simulateOrders still changes their stock,
        // costs and totals in memory.
        ShopBuilder builder(db, sizes, progress);
        builder.writeReferenceRows();
        builder.buildCatalogue();
        builder.buildCustomers();
        builder.simulateOrders();
        builder.writeCatalogue();
        builder.writeCustomers();
    }
    // The lock mode goes back to NORMAL before WAL starts; WAL entered under EXCLUSIVE would keep
    // the lock and shut out the connection opened below.
    Bare::exec(db, "COMMIT; PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL");
    if (progress)
        progress(QStringLiteral("文本索引"));
    {
        const QString conn = QStringLiteral("makeShopIndexes");
        Db::openConnection(conn, QFile::decodeName(path));
        try {
            EnsureKeptTables(conn);
        } catch (...) {
            Db::closeConnection(conn);
            throw;
        }
        Db::closeConnection(conn);
    }

    ShopSummary summary;
    for (const char *table : shopgenerator_detail::FilledTables) {
        Bare::Statement count(db, std::string("SELECT count(*) FROM ") + table);
        count.step();
        summary.append({QString::fromLatin1(table), count.integer(0)});
        count.reset();
    }
    return summary;
}

/*
 * Issues the next number for one type and day by adding one to the highest pointer in zt_NO and
 * inserting the new row, so each call builds on the row the last one left.
 */
#include "BareNumbers.h"

#include <stdexcept>

BareNumbers::BareNumbers(sqlite3 *db, std::string type, std::string dayText, std::string yymmdd)
    : m_type(std::move(type))
    , m_day(std::move(dayText))
    , m_prefix(m_type + "-" + yymmdd + "-")
    , m_plan(db, "SELECT bDay, sPrefix FROM zt_NOPlan WHERE NOType = ? COLLATE BINARY "
                 "ORDER BY rowid LIMIT 1")
    , m_top(db, "SELECT max(Pointer) FROM zt_NO WHERE \"Date\" = ? AND NOType = ?")
    , m_insert(db, "INSERT INTO zt_NO (OperationNO, \"Date\", NOType, Pointer) "
                   "VALUES (?, ?, ?, ?)")
{}

std::string BareNumbers::next()
{
    m_plan.bind(1, m_type);
    if (m_plan.step())
        throw std::runtime_error("the shop has a numbering plan for " + m_type);
    m_top.bindAll(m_day, m_type);
    m_top.step();
    // max() over no rows still answers one row, holding NULL, so the day's first pointer is 1.
    const std::int64_t pointer = m_top.isNull(0) ? 1 : m_top.integer(0) + 1;
    m_top.reset();
    std::string number = std::to_string(pointer);
    // Pads to three digits at least: 7 becomes 007, while 1000 stays as it is.
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    m_insert.run(m_prefix + number, m_day, m_type, pointer);
    return m_prefix + number;
}

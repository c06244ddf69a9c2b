#pragma once

#include "BareSqlite.h"

#include <string>

// Document numbers of a type without a numbering plan, issued by hand as a careful engineer
// would: the plan looked up, the day's highest pointer, the new zt_NO row. The caller holds
// the immediate transaction.
class BareNumbers
{
public:
    BareNumbers(sqlite3 *db, std::string type, std::string dayText, std::string yymmdd);

    // The next number of the day, recorded.
    std::string next();

private:
    std::string m_type;
    std::string m_day;
    std::string m_prefix;
    Bare::Statement m_plan;
    Bare::Statement m_top;
    Bare::Statement m_insert;
};

#pragma once

// Apart from Database.h, so that code needing QtCore alone (the kept tables' definition, built
// into a tool of the build) reads the range from the one place.
namespace Db {

// The largest amount a currency column holds (a signed 64-bit count of ten-thousandths).
constexpr double LargestCurrencyAmount = 922337203685477.0;

} // namespace Db

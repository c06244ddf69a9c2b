#include "core/SheetAmounts.h"
#include "platform/sheet/SheetReader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

namespace {

// A number cell gives the amount it holds, not the fifteen digits shown of it: an amount kept
// in its four places, any other number in its shortest text, so that the amount rule refuses
// it where the text is read. Text cells give their text.
TEST(SheetAmountsTest, ACellGivesTheAmountItHolds)
{
    const struct
    {
        const char *shown;
        std::optional<double> held;
        const char *text;
    } cases[] = {
        {"99999999999999.99", std::nullopt, "99999999999999.99"},
        {"100000000000000", 99999999999999.984375, "99999999999999.98"},
        {"123456789012.346", 123456789012.3456, "123456789012.3456"},
        // Shown as the largest amount; 922337203685476.8 typed is held so, and not kept.
        {"922337203685477", 922337203685476.75, "922337203685476.8"},
        {"0.3", 0.1 + 0.2, "0.3"},
        {"-0.3", -0.1 - 0.2, "-0.3"},
        {"1.23456789012346E+20", 1.2345678901234567e20, "123456789012345670000"},
        {"", std::nullopt, ""},
    };
    Sheet::Table table;
    table.columns = {"金额"};
    QList<QStringList> rows;
    for (const auto &c : cases)
        rows.append({QString::fromLatin1(c.shown)});
    table.rows = Sheet::Rows(rows);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        if (cases[row].held)
            table.rows.holdNumber(row, 0, *cases[row].held);
    }
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].shown);
        EXPECT_EQ(AmountCellText(table.rows, row, 0), cases[row].text);
        EXPECT_EQ(AmountCellText(table, row, "金额"), cases[row].text);
        EXPECT_EQ(AmountCellText(table, row, "数量"), "");
    }
}

} // namespace

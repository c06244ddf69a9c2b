#include "core/SheetAmounts.h"
#include "platform/sheet/SheetReader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

namespace {

// A number cell gives the amount it holds, not the fifteen digits shown of it: an amount kept
// in its four places, any other number in its shortest text (large ones as a spreadsheet
// writes them), so that the amount rule refuses it where the text is read and the refusal
// quotes it briefly. A cell without a value gives what the sheet shows of it, no number. Text
// cells give their text.
TEST(SheetAmountsTest, ACellGivesTheAmountItHolds)
{
    const struct
    {
        const char *shown;
        std::optional<double> held;
        const char *text;
        const char *valueless = nullptr;
        const char *written = nullptr; // the digits the workbook wrote for a held number
    } cases[] = {
        {"99999999999999.99", std::nullopt, "99999999999999.99"},
        {"100000000000000", 99999999999999.984375, "99999999999999.98"},
        {"123456789012.346", 123456789012.3456, "123456789012.3456"},
        // Shown as the largest amount; 922337203685476.8 typed is held so, and not kept.
        {"922337203685477", 922337203685476.75, "922337203685476.8"},
        {"0.3", 0.1 + 0.2, "0.3"},
        {"-0.3", -0.1 - 0.2, "-0.3"},
        {"1.23456789012346E+20", 1.2345678901234567e20, "1.2345678901234567E+20"},
        {"1E+308", 1e308, "1E+308"},
        {"1.79769313486232E+308", 1.7976931348623157e308, "1.7976931348623157E+308"},
        // A refused number is quoted as the workbook wrote it, unless the workbook wrote more
        // digits than read back as it (every number in seventeen) or wrote a large one (shown
        // as a spreadsheet shows it); a kept one by its places.
        {"100000000000000", 99999999999999.984375, "99999999999999.99", nullptr,
         "99999999999999.99"},
        {"1E+308", 1e308, "1E+308", nullptr, "1e308"},
        {"1E+308", 1e308, "1E+308", nullptr, "1.0000000000000001e+308"},
        {"100000000000000", 99999999999999.984375, "99999999999999.98", nullptr,
         "99999999999999.984"},
        {"123456789012.346", 123456789012.3456, "123456789012.3456", nullptr, "123456789012.34560"},
        {"", std::nullopt, ""},
        {"", std::nullopt, "#DIV/0!", "#DIV/0!"},
        {"", std::nullopt, "=B2*C2", "=B2*C2"},
    };
    Sheet::Table table;
    table.columns = {"金额"};
    QList<QStringList> rows;
    for (const auto &c : cases)
        rows.append({QString::fromLatin1(c.shown)});
    table.rows = Sheet::Rows(rows);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        if (cases[row].held)
            table.rows.holdNumber(row, 0, *cases[row].held,
                                  QString::fromLatin1(cases[row].written));
        if (cases[row].valueless)
            table.rows.markValueless(row, 0, QString::fromLatin1(cases[row].valueless));
    }
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].text);
        EXPECT_EQ(AmountCellText(table.rows, row, 0), cases[row].text);
        EXPECT_EQ(AmountCellText(table, row, "金额"), cases[row].text);
        EXPECT_EQ(AmountCellText(table, row, "数量"), "");
    }
}

// One wording of what is wrong with an amount, whether it is typed into a box, read from a
// cell or worked out.
TEST(SheetAmountsTest, OneWordingOfARefusedAmount)
{
    const QString range = "超出了可记的范围（-922337203685477到922337203685477）";
    const QString digits = "位数太多，无法准确记下";
    EXPECT_EQ(AmountFaultWords(MoneyTextFault::BeyondRange, "必须为数字"), range);
    EXPECT_EQ(AmountFaultWords(MoneyTextFault::TooManyDigits, "必须为数字"), digits);
    for (const MoneyTextFault fault :
         {MoneyTextFault::NotANumber, MoneyTextFault::NotFinite, MoneyTextFault::Empty})
        EXPECT_EQ(AmountFaultWords(fault, "必须为数字"), "必须为数字");
    EXPECT_EQ(MoneyBoxRefusal("其它费用"), "其它费用" + range + "！");
    EXPECT_EQ(MoneyBoxRefusal("其它费用", MoneyTextFault::TooManyDigits),
              "其它费用的" + digits + "！");
    EXPECT_EQ(FigureRefusal("数量", "金额", MoneyFigure::of(1e300)),
              "由数量算出的金额" + range + "！");
}

} // namespace

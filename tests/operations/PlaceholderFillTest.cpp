#include "operations/PlaceholderFill.h"

#include <gtest/gtest.h>

namespace {

// Passes run in the table's order: a value is searched again only by the passes after its own.
TEST(PlaceholderFillTest, PlaceholdersAreFilledInTheTablesOrder)
{
    const PlaceholderTable table = {{"{.甲.}", "a"}, {"{.乙.}", "b"}, {"{.Email.}", "e"}};
    const PlaceholderValues values = {{"a", "[{.乙.}]"}, {"b", "<{.甲.}{.乙.}>"}, {"e", "m"}};
    const struct
    {
        const char *text;
        const char *filled;
    } cases[] = {
        {"{.甲.}", "[<{.甲.}{.乙.}>]"},
        {"{.乙.}{.乙.}", "<{.甲.}{.乙.}><{.甲.}{.乙.}>"},
        {"{.甲.}-{.甲.}", "[<{.甲.}{.乙.}>]-[<{.甲.}{.乙.}>]"},
        // Exact matches only: letter case counts, unknown names and broken marks stay.
        {"{.email.}{.Email.}{.丙.}{.甲", "{.email.}m{.丙.}{.甲"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillPlaceholderTable(c.text, table, values), c.filled) << c.text;
}

TEST(PlaceholderFillTest, AKeyWithoutAValueFillsEmpty)
{
    const PlaceholderTable table = PlaceholdersNamed({"客户姓名", "交易须知"});
    EXPECT_EQ(table.at(1).placeholder, "{.交易须知.}");
    EXPECT_EQ(table.at(1).key, "交易须知");
    EXPECT_EQ(FillPlaceholderTable("a{.交易须知.}b{.客户姓名.}", table, {{"客户姓名", "张三"}}),
              "ab张三");
}

} // namespace

/*
 * Checks how lists of trade numbers set and clear shipped marks on staging rows. Each case empties
 * qv_TradeLog, refills it from one fixed row list, makes a single call and then compares the rows
 * that differ from that list with the expected ones. An empty expectation therefore means that the
 * call must leave the whole table alone.
 */
#include "core/AppGlobals.h"
#include "operations/StagingMarks.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stagingmarks_test {

struct StagingRow
{
    QString tradeNo;
    int postStatus;
    QString style;
    QString waybill;
};

const QList<StagingRow> kStagingRows = {
    {"1234567890", 1, "", ""}, {"2222222222", 2, "圆通", "OLD-1"}, {"3333333333", 0, "", ""},
    {"4444444444", 1, "", ""}, {"4444444444", 1, "", ""}, // the same platform number twice
    {"123456789", 1, "", ""},  {"1234567甲9", 1, "", ""}, // 9 characters, 10 GBK bytes
};

class StagingMarksTest : public ::testing::Test
{
protected:
    void resetStaging()
    {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        for (const StagingRow &row : kStagingRows) {
            Db::insertRow(MainConnStr, "qv_TradeLog",
                          {{"TradeNO", row.tradeNo},
                           {"PostStatus", row.postStatus},
                           {"SndStyle2", row.style},
                           {"SndID", row.waybill}});
        }
    }

    // Every staging row that differs from how it was set up, with its new state.
    QStringList changedRows()
    {
        QStringList changed;
        const Db::Rows rows =
            Db::select(MainConnStr,
                       "SELECT TradeNO,PostStatus,SndStyle2,SndID FROM qv_TradeLog ORDER BY RecID");
        for (int i = 0; i < rows.size(); ++i) {
            // Rows are paired with their setup by position, so this needs RecID to rise in insert
            // order and the tested call to neither add nor delete rows.
            const StagingRow &before = kStagingRows.at(i);
            const QSqlRecord &r = rows.at(i);
            const StagingRow now{r.value(0).toString(), r.value(1).toInt(), r.value(2).toString(),
                                 r.value(3).toString()};
            if (now.postStatus != before.postStatus || now.style != before.style ||
                now.waybill != before.waybill)
                changed << QString("%1:%2:%3:%4")
                               .arg(now.tradeNo)
                               .arg(now.postStatus)
                               .arg(now.style, now.waybill);
        }
        return changed;
    }

    // gtest builds a new fixture object for each TEST_F, so no two tests share this folder object.
    TestProgramFolder folder;
};

TEST_F(StagingMarksTest, MarkTradesShippedMarksTheOneMatchingOrderRowOfEachNumber)
{
    const struct
    {
        const char *list;
        const char *style;
        const char *waybill;
        // Numbers shorter than 10 GBK bytes mark nothing: "123456789" is skipped, while
        // "1234567甲9" has 9 characters but 10 bytes and is marked. Blank entries are passed over,
        // but a space after a comma stays part of the number and spoils its match. A number on two
        // rows, a row with PostStatus 0, or an empty style or waybill gives no mark.
        QStringList changed;
    } cases[] = {
        {"123456789", "申通", "W1", {}},
        {"1234567890", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567甲9", "申通", "W1", {"1234567甲9:2:申通:W1"}},
        {"1234567890,,2222222222", "申通", "W1", {"1234567890:2:申通:W1", "2222222222:2:申通:W1"}},
        {",1234567890,", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567890, 2222222222", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"4444444444", "申通", "W1", {}},
        {"3333333333,1234567890", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567890,2222222222", "申通", "", {}},
        {"1234567890,2222222222", "", "W1", {}},
        {"9999999999", "申通", "W1", {}},
    };
    for (const auto &c : cases) {
        resetStaging();
        MarkTradesShipped(c.list, c.style, c.waybill);
        EXPECT_EQ(changedRows(), c.changed) << c.list << " / " << c.style << " / " << c.waybill;
    }
}

TEST_F(StagingMarksTest, UnmarkTradesShippedOnlyTakesOffShippedMarks)
{
    const struct
    {
        const char *list;
        // Taking off a mark moves PostStatus from 2 back to 1 and empties both style and waybill,
        // hence "2222222222:1::". Rows at 0 or 1 stay as they are.
        QStringList changed;
    } cases[] = {
        {"2222222222", {"2222222222:1::"}},
        {"1234567890,,2222222222", {"2222222222:1::"}},
        {"1234567890", {}},
        {"3333333333", {}},
        {"222222222", {}},
    };
    for (const auto &c : cases) {
        resetStaging();
        UnmarkTradesShipped(c.list);
        EXPECT_EQ(changedRows(), c.changed) << c.list;
    }
}

} // namespace stagingmarks_test

/*
 * Checks the two balances of a customer, points and pre-deposit, each kept as a column of
 * zt_Customer with a ledger table beside it. A change of points is checked, confirmed by the user
 * and then booked. Opening balances come as a sheet, which CheckOpeningBalances() examines without
 * writing and ImportOpeningBalances() then stores in place of the old balances. Balance and ledger
 * have to move together: a booking leaves one ledger row per customer, and a refusal or failure
 * leaves both as they were.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerLedgers.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace customerbalances_test {

// Each test gets its own folder and adds the customers it needs. Ledger rows are expected to carry
// the date 2012-03-19, which no test here sets itself.
class CustomerBalancesTest : public ::testing::Test
{
protected:
    static double stored(const QString &nickname, const char *column)
    {
        // A missing value converts to 0 as well, so an expected 0 alone doesn't prove that the
        // column was written.
        return rows::valueOf("zt_Customer", "customerID", nickname, QString::fromLatin1(column))
            .toDouble();
    }
    static int ledgerRows(const char *table)
    {
        return int(rows::countRows(QString::fromLatin1(table)));
    }

    TestProgramFolder folder;
};

TEST_F(CustomerBalancesTest, PointsChangeIsCheckedAskedAndBooked)
{
    using Status = ScoreChangeResult::Status;
    const QString belowZero = "积分增减变动后不能为负数，请正确输入要增减的积分！";
    const QString question = "增减积分将会将该客户的当前积分做增减，确定吗？";
    const struct
    {
        const char *what;
        // Passed in by the caller and possibly out of date; the stored balance is 10 in every
        // case.
        double shown; // the points the window shows
        QString change;
        bool confirm;
        Status status;
        QString message;
        // Whether the question appears at all. Faults that can be seen from the input and the
        // shown points are refused before it.
        bool asked;
        double after;
    } cases[] = {
        {"added", 10, "2.5", true, Status::Booked, "", true, 12.5},
        {"down to zero", 10, "-10", true, Status::Booked, "", true, 0},
        {"a written zero is a change", 10, "0.0", true, Status::Booked, "", true, 10},
        {"empty", 10, "", true, Status::NoChange, "请输入要增减的积分！", false, 10},
        {"zero", 10, "0", true, Status::NoChange, "请输入要增减的积分！", false, 10},
        {"letters", 10, "abc", true, Status::NotANumber, "请正确输入要增减的积分数值！", false, 10},
        {"below zero as shown", 10, "-11", true, Status::BelowZero, belowZero, false, 10},
        {"declined", 10, "5", false, Status::NotConfirmed, "", true, 10},
        // The window shows more than is stored: the stored points decide.
        {"below zero as stored", 20, "-15", true, Status::BelowZero, belowZero, true, 10},
    };
    for (const auto &c : cases) {
        // Both tables are emptied for each case, so amy starts at 10 again and the ledger count
        // below concerns this case alone.
        Db::exec(MainConnStr, "DELETE FROM zt_Customer");
        Db::exec(MainConnStr, "DELETE FROM zt_CustomerScore");
        rows::customer("amy").points(10).add();
        AskScript ask{c.confirm};
        const ScoreChangeResult result =
            ChangeCustomerScore({"amy", c.shown, c.change, "  生日 "}, ask.ask());
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        // Compares the whole list, so a question asked twice fails as well.
        EXPECT_EQ(ask.texts(), c.asked ? QStringList{question} : QStringList()) << c.what;
        for (const Question &asked : ask.asked()) {
            EXPECT_EQ(asked.buttons, Question::Buttons::OkCancel) << c.what;
            EXPECT_EQ(asked.title, "请确认") << c.what;
        }
        EXPECT_DOUBLE_EQ(stored("amy", "score"), c.after) << c.what;
        const bool booked = c.status == Status::Booked;
        EXPECT_EQ(ledgerRows("zt_CustomerScore"), booked ? 1 : 0) << c.what;
        if (booked) {
            // The new balance in the result is looked at only for a booking; the other outcomes
            // are not held to any value.
            EXPECT_DOUBLE_EQ(result.newScore, c.after) << c.what;
            const QSqlRecord row = rows::record("zt_CustomerScore", "Customer", "amy");
            // The remark was passed with spaces around it and is stored without them.
            EXPECT_EQ(row.value("Remark").toString(), "生日") << c.what;
            EXPECT_EQ(row.value("Date").toString(), "2012-03-19") << c.what;
        }
    }
}

TEST_F(CustomerBalancesTest, OpeningBalancesAreCheckedRowByRow)
{
    rows::customer("amy").add();
    rows::customer("bob").add();
    using Rows = QList<OpeningBalanceRow>;
    const struct
    {
        const char *what;
        OpeningBalanceKind kind;
        Rows rows;
        QString fault; // empty: every row passes
        // Calls of the progress callback, one for each row that passed before the fault. With eve
        // unknown in row 2, only amy counts, so 1. A repeated name gives 0 even though it stands
        // in row 3, because repeats are looked for before any row is checked singly. Names are
        // compared without outer spaces, so "amy " repeats "amy".
        int steps;
    } cases[] = {
        {"all good", OpeningBalanceKind::Points, {{" amy ", "30"}, {"bob", "0"}}, "", 2},
        {"no rows", OpeningBalanceKind::Points, {}, " 要更新的excel内容不能为空！校验失败！", 0},
        {"twice in the sheet",
         OpeningBalanceKind::Points,
         {{"amy", "1"}, {"bob", "1"}, {"amy ", "2"}},
         "Excel上存在和第【1】条客户网名:“amy”重复的记录,校验失败！请保留唯一一条！",
         0},
        {"unknown customer",
         OpeningBalanceKind::PreDeposit,
         {{"amy", "1"}, {"eve", "1"}},
         "第【2】条记录的客户网名:“eve”在客户目录中不存在，校验失败！请到客户目录中添加！",
         1},
        {"points no number",
         OpeningBalanceKind::Points,
         {{"amy", "x"}},
         "第【1】条记录的客户,客户网名为:“amy”的积分必须为数字，校验失败！请到excel上正确填写！",
         0},
        {"pre-deposit empty",
         OpeningBalanceKind::PreDeposit,
         {{"amy", ""}},
         "第【1】条记录的客户,客户网名为:“amy”的预存款必须为数字，校验失败！请到excel上正确填写！",
         0},
        {"negative",
         OpeningBalanceKind::PreDeposit,
         {{"amy", "1"}, {"bob", "-5"}},
         "第【2】条记录的客户,客户网名为:“bob”的预存款为负数，校验失败！请到excel上正确填写！",
         1},
    };
    for (const auto &c : cases) {
        int steps = 0;
        const std::optional<QString> fault =
            CheckOpeningBalances(c.rows, c.kind, [&steps] { ++steps; });
        EXPECT_EQ(fault.value_or(QString()), c.fault) << c.what;
        EXPECT_EQ(steps, c.steps) << c.what;
    }
    // Even the sheets that pass leave both ledgers empty: checking never books.
    EXPECT_EQ(ledgerRows("zt_CustomerScore") + ledgerRows("zt_preDeposit"), 0);
}

TEST_F(CustomerBalancesTest, OpeningBalanceValuesMustBeAmountsABalanceHolds)
{
    rows::customer("amy").points(1).preDeposit(1).add();
    rows::customer("bob").points(2).preDeposit(2).add();
    const QString noNumber = QStringLiteral("必须为数字");
    const struct
    {
        const char *value;
        // NaN serves as a marker and must be tested with qIsNaN, since it equals nothing, not even
        // itself.
        double stored; // NaN: refused at the check, for `fault`
        QString fault = {};
    } cases[] = {
        {"nan", qQNaN(), noNumber},
        {"inf", qQNaN(), noNumber},
        {"-inf", qQNaN(), noNumber},
        {"1e20", qQNaN(), QStringLiteral("超出了可记的范围（-922337203685477到922337203685477）")},
        {"12abc", qQNaN(), noNumber},
        {"12.5", 12.5},
        {" 30 ", 30},
    };
    for (const auto &c : cases) {
        for (const OpeningBalanceKind kind :
             {OpeningBalanceKind::Points, OpeningBalanceKind::PreDeposit}) {
            const bool points = kind == OpeningBalanceKind::Points;
            // amy's row is always good, so the fault has to name row 2, and a passing sheet
            // imports two rows.
            const QList<OpeningBalanceRow> sheet{{"amy", "3"},
                                                 {"bob", QString::fromLatin1(c.value)}};
            // The empty callback has to be accepted; progress reports are optional.
            const std::optional<QString> fault = CheckOpeningBalances(sheet, kind, {});
            if (qIsNaN(c.stored)) {
                EXPECT_EQ(
                    fault.value_or(QString()),
                    QStringLiteral("第【2】条记录的客户,客户网名为:“bob”的%1%2，"
                                   "校验失败！请到excel上正确填写！")
                        .arg(points ? QStringLiteral("积分") : QStringLiteral("预存款"), c.fault))
                    << c.value;
                continue;
            }
            // The message reads the fault only when the assertion fails, that is, when there is
            // one.
            ASSERT_FALSE(fault.has_value()) << c.value << ' ' << fault->toStdString();
            EXPECT_EQ(ImportOpeningBalances(sheet, kind), 2) << c.value;
            // The customers are not reset between the values, so this also shows that an import
            // replaces: after 12.5, the 30 must not become 42.5.
            EXPECT_DOUBLE_EQ(stored("bob", points ? "score" : "preDeposit"), c.stored) << c.value;
        }
    }
}

TEST_F(CustomerBalancesTest, OpeningBalancesReplaceTheBalanceWithOneLedgerRowEach)
{
    rows::customer("amy").points(100).preDeposit(40).add();
    rows::customer("bob").points(7).preDeposit(3).add();
    const QList<OpeningBalanceRow> sheet{{" amy ", "30"}, {"bob", "0"}};

    int steps = 0;
    // The result is the number of rows imported, and the callback runs once for each of them.
    EXPECT_EQ(ImportOpeningBalances(sheet, OpeningBalanceKind::Points, [&steps] { ++steps; }), 2);
    EXPECT_EQ(steps, 2);
    EXPECT_DOUBLE_EQ(stored("amy", "score"), 30);
    // An opening balance of 0 is a real value: it clears bob's 7 and still gets a ledger row.
    EXPECT_DOUBLE_EQ(stored("bob", "score"), 0);
    // Importing points must not touch the pre-deposit, nor the other way round, as checked further
    // down.
    EXPECT_DOUBLE_EQ(stored("amy", "preDeposit"), 40);
    EXPECT_EQ(rows::cellTexts(Db::select(
                  MainConnStr, "SELECT Customer, Score, Date, Remark FROM zt_CustomerScore "
                               "ORDER BY RecID")),
              QStringList({"amy|30|2012-03-19|[初始化导入]", "bob|0|2012-03-19|[初始化导入]"}));

    EXPECT_EQ(ImportOpeningBalances({{"amy", "12.5"}}, OpeningBalanceKind::PreDeposit), 1);
    EXPECT_DOUBLE_EQ(stored("amy", "preDeposit"), 12.5);
    // A customer who is not on the sheet keeps his balance.
    EXPECT_DOUBLE_EQ(stored("bob", "preDeposit"), 3);
    EXPECT_DOUBLE_EQ(stored("amy", "score"), 30);
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr,
                                         "SELECT Customer, Type, Value, Remaining, remark, TradeID "
                                         "FROM zt_preDeposit")),
              QStringList({"amy|初始|12.5|12.5|[初始化导入]|"}));
}

TEST_F(CustomerBalancesTest, OpeningBalanceImportFailingMidwayLeavesEveryBalance)
{
    rows::customer("amy").points(100).add();
    rows::customer("bob").points(7).add();
    // Makes the second ledger row fail. In SQLite, ABORT undoes just the failing statement, so
    // whatever was written for amy before it would stay unless the import rolls back as a whole.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_bob BEFORE INSERT ON zt_CustomerScore "
                          "WHEN NEW.Customer = 'bob' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(ImportOpeningBalances({{"amy", "1"}, {"bob", "2"}}, OpeningBalanceKind::Points),
                 Db::SqlError);
    // The old 100, not the imported 1, and no ledger row for amy either.
    EXPECT_DOUBLE_EQ(stored("amy", "score"), 100);
    EXPECT_EQ(ledgerRows("zt_CustomerScore"), 0);
}

} // namespace customerbalances_test

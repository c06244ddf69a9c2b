/*
 * Tests the checks an order draft passes before it is registered, along with the duplicate search
 * and the reading of page times. CheckRegDraft takes the draft and a way to ask questions, and
 * returns either the checked values or a refusal with a message and a field to focus. AskScript
 * plays the user: a test queues answers, runs the check and compares the questions that were put.
 * Customers, trades and the black-list setting are database rows that the tests prepare, and the
 * check must leave the customer table as it found it.
 */
#include "companion/RegChecks.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace regcheckstest {

using Field = OrderDraftField;

// draft() and line() build input that passes, and a case then changes what it is about, so a
// refusal can be traced to that change.
class RegChecksTest : public ::testing::Test
{
protected:
    // The time is a date without an hour, which is read as midnight. The draft has no lines, and
    // the check does not demand any.
    static OrderDraft draft(const QString &nickname = "buyer", const QString &name = "张三")
    {
        OrderDraft d;
        d.nickname = nickname;
        d.name = name;
        d.postage = "0";
        d.receivable = "0";
        d.time = "2012-03-19";
        return d;
    }

    // The row is the grid row that messages quote, so it need not match the position in the list.
    // The numbers agree with each other: 1 * 10 * 1 = 10.
    static OrderDraftLine line(int row, const QString &goodsNo, const QString &name)
    {
        OrderDraftLine l;
        l.row = row;
        l.goodsNO = goodsNo;
        l.name = name;
        l.count = "1";
        l.price = "10";
        l.dis = "1";
        l.total = "10";
        return l;
    }

    // Writes the setting to the database, not to BaseSettings. An UPDATE adds no row, so the table
    // must already hold one for this to take effect.
    static void refuseBlackListed(bool on)
    {
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bRefuseBlackList = ?", {on ? 1 : 0});
    }

    // Returns the whole row, so a comparison before and after notices a change in whichever
    // column.
    static QSqlRecord customerRow(const QString &nickname)
    {
        return rows::record("zt_Customer", "customerID", nickname);
    }

    // GoogleTest makes a new fixture object for each test, so each test begins with a folder
    // object of its own.
    TestProgramFolder folder;
};

// Cases with two faults show the order: a bad postage is reported before an empty nickname, and so
// is a bad time. A nickname of 未知 counts as empty, even with blanks around it. Faults in a line
// name the row in the message and focus no field.
TEST_F(RegChecksTest, StopsInTheirOrderWithTheirMessagesAndFields)
{
    struct Case
    {
        const char *what;
        // Applied to a draft that is otherwise good.
        std::function<void(OrderDraft &)> change;
        QString message;
        Field focus;
    };
    const QList<Case> cases{
        {"empty postage", [](OrderDraft &d) { d.postage = ""; }, "应收邮资应该为数字！",
         Field::Postage},
        {"postage a word before a bad nickname",
         [](OrderDraft &d) {
             d.postage = "五";
             d.nickname = "";
         },
         "应收邮资应该为数字！", Field::Postage},
        {"receivable", [](OrderDraft &d) { d.receivable = "1,0"; }, "应收款必须为数字！",
         Field::Receivable},
        {"empty nickname", [](OrderDraft &d) { d.nickname = " "; },
         "客户网名/编号不能为空，请重新输入！", Field::Nickname},
        {"nickname the page lacked", [](OrderDraft &d) { d.nickname = " 未知 "; },
         "客户网名/编号不能为空，请重新输入！", Field::Nickname},
        {"page time unknown", [](OrderDraft &d) { d.time = "未知"; }, "订单时间不是有效的日期！",
         Field::Time},
        {"page time in words", [](OrderDraft &d) { d.time = "2012年3月19日"; },
         "订单时间不是有效的日期！", Field::Time},
        {"page time empty before an empty nickname",
         [](OrderDraft &d) {
             d.time = " ";
             d.nickname = "";
         },
         "订单时间不是有效的日期！", Field::Time},
        {"quantity a word",
         [](OrderDraft &d) {
             // This line is the only one in the list but sits in row 3, and the message must say
             // 3.
             OrderDraftLine typed = line(3, "G1", "甲");
             typed.count = "两";
             d.lines = {typed};
         },
         "第【3】行货品的数量必须为数字！", Field::None},
        {"amount empty",
         [](OrderDraft &d) {
             // The good line in front shows that checking goes on past the first entry: the fault
             // is in the second, row 4.
             OrderDraftLine typed = line(4, "G1", "甲");
             typed.total = "";
             d.lines = {line(1, "G2", "乙"), typed};
         },
         "第【4】行货品的金额必须为数字！", Field::None},
        {"lines without goods number",
         [](OrderDraft &d) {
             // Two lines lack a number. The first of them, row 2, is the one reported, together
             // with its name.
             d.lines = {line(1, "G1", "甲"), line(2, "", "乙"), line(5, "", "戊")};
         },
         "第2行【乙】的编号不能为空！", Field::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OrderDraft d = draft();
        c.change(d);
        // No answers are queued, because these refusals must come without a question.
        AskScript ask;
        const OrderDraftCheck check = CheckRegDraft(d, ask.ask());
        EXPECT_FALSE(check.checked);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focus, c.focus);
        EXPECT_TRUE(ask.asked().isEmpty());
    }
    // Nothing was written for the new nickname on the way.
    EXPECT_EQ(rows::countRows("zt_Customer"), 0);
}

// Let through here are a negative quantity, a line without a name, blanks around the postage, and
// a nickname that has no stored customer.
TEST_F(RegChecksTest, WhatTheCompanionDoesNotCheckPasses)
{
    // Short stock while bRefuseCreateOrder is on, and a quantity no numeric text but a number.
    BaseSettings.bRefuseCreateOrder = true;
    OrderDraft d = draft(" 新客户 ");
    d.postage = " 8 ";
    d.time = "2012/3/19 9:05";
    OrderDraftLine typed = line(3, "G1", "甲");
    typed.count = "-2";
    d.lines = {typed, line(4, "G2", "")};

    AskScript ask;
    const OrderDraftCheck check = CheckRegDraft(d, ask.ask());
    // The lines below read through the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(check.checked);
    EXPECT_EQ(check.checked->postage, 8);
    EXPECT_FALSE(check.checked->customerStored);
    EXPECT_EQ(check.checked->lines.size(), 2);
    EXPECT_EQ(check.checked->lines.first().numbers.count, -2);
    EXPECT_EQ(check.checked->time, QDateTime(QDate(2012, 3, 19), QTime(9, 5)));
    EXPECT_TRUE(ask.asked().isEmpty());
    // The check writes no customer: the save adds it.
    EXPECT_EQ(rows::countRows("zt_Customer"), 0);
}

// Two questions can come up. A stored name other than the draft's, an empty one included, asks
// whether this is the same customer. A black-listed customer is asked about unless the setting
// refuses outright, and then no question is put. Declining the first gives a message; declining
// the second just sends the focus to the nickname.
TEST_F(RegChecksTest, AStoredCustomerIsAskedAboutAsItsRowAndTheSettingSay)
{
    struct Case
    {
        const char *what;
        QString storedName;
        bool blacklisted;
        bool refuseSetting;
        // Answers in the order the questions are expected, and empty where none may be asked.
        QList<bool> answers;
        QStringList asked;
        bool passes;
        QString message;
        Field focus;
    };
    // The stored name goes in at %1, so an empty one leaves nothing between the colon and the full
    // stop.
    const QString sameCustomer = "客户目录已存在一个同网名客户。\r姓名为：%1。确认他们是同一客户吗？";
    const QString blackQuestion = "该客户是黑名单客户，是否继续交易？";
    const QList<Case> cases{
        {"same name", "张三", false, false, {}, {}, true, "", Field::None},
        {"other name declined", "李四", false, false, {false}, {sameCustomer.arg("李四")}, false,
         "网名不能重复，请重新输入！", Field::Nickname},
        {"empty stored name accepted", "", false, false, {true}, {sameCustomer.arg("")}, true, "",
         Field::None},
        {"black-listed, refused by the setting", "张三", true, true, {}, {}, false,
         "该客户是黑名单客户，交易被阻止！", Field::None},
        {"black-listed, declined", "张三", true, false, {false}, {blackQuestion}, false, "",
         Field::Nickname},
        {"black-listed, accepted", "张三", true, false, {true}, {blackQuestion}, true, "",
         Field::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the nickname buyer, so the row of the round before has to go first.
        Db::exec(MainConnStr, "DELETE FROM zt_Customer");
        rows::customer("buyer").name(c.storedName).blacklisted(c.blacklisted).add();
        refuseBlackListed(c.refuseSetting);
        // Kept for the comparison at the end: accepting the customer whose stored name is empty
        // must not write 张三 into the row.
        const QSqlRecord before = customerRow("buyer");

        AskScript ask;
        for (bool answer : c.answers)
            ask.answer(answer);
        const OrderDraftCheck check = CheckRegDraft(draft(), ask.ask());
        EXPECT_EQ(ask.texts(), c.asked);
        EXPECT_EQ(check.checked.has_value(), c.passes);
        if (check.checked)
            EXPECT_TRUE(check.checked->customerStored);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focus, c.focus);
        EXPECT_EQ(customerRow("buyer"), before);
    }
}

// The question needs both the pre-deposit charge type and a receivable above the balance of 50.
// Exactly 50 is covered and passes, 50.01 is asked about, and 500 by bank is not, whatever the
// balance.
TEST_F(RegChecksTest, APreDepositShortOfTheReceivableIsAsked)
{
    rows::customer("buyer").name("张三").preDeposit(50).add();
    struct Case
    {
        QString chargeType;
        QString receivable;
        bool asked;
    };
    const QList<Case> cases{
        {"客户预存款", "50", false},
        {"客户预存款", "49.99", false},
        {"客户预存款", "50.01", true},
        {"银行收款", "500", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.chargeType + " " + c.receivable).toStdString());
        OrderDraft d = draft();
        d.chargeType = c.chargeType;
        d.receivable = c.receivable;
        // The queued answer is no, so a question that is put ends in refusal, and a draft that
        // passes shows that none was.
        AskScript ask{false};
        const OrderDraftCheck check = CheckRegDraft(d, ask.ask());
        EXPECT_EQ(ask.texts(),
                  c.asked ? QStringList({"该客户的预存余额不足，是否继续交易？"}) : QStringList());
        EXPECT_EQ(check.checked.has_value(), !c.asked);
        // Declining gives neither a message nor a field to focus.
        EXPECT_EQ(check.message, "");
        EXPECT_EQ(check.focus, Field::None);
    }
}

// The page's number is looked for inside the stored text, with % and _ as ordinary characters:
// B%CD77 is found in AB%CD77 but must not match ABXCD77, as it would as a pattern. The stored text
// may list several numbers, as in T123456,T777. A match inside is not always enough: 12345 is not
// reported for T12345.
TEST_F(RegChecksTest, ADuplicateIsAStoredPlatformNumberHoldingTheTextAsItStands)
{
    struct Case
    {
        QString stored;
        QString page;
        bool duplicate;
    };
    const QList<Case> cases{
        {"AB%CD77", "B%CD77", true},
        {"ABXCD77", "B_CD77", false},
        {"ABXCD77", "B%CD77", false},
        {"T123456,T777", "123456", true},
        {"T12345", "12345", false},
        {"汉字12", "汉字12", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.stored + " " + c.page).toStdString());
        // A trade left from the case before could match the next number and report a duplicate
        // that this case did not store.
        Db::exec(MainConnStr, "DELETE FROM zt_Trade");
        rows::order("O1").platformNumbers(c.stored).add();
        // An empty optional means no duplicate; otherwise it holds the message for the user.
        const std::optional<QString> duplicate = CheckDuplicateOrder(c.page);
        EXPECT_EQ(duplicate.has_value(), c.duplicate);
        if (duplicate)
            EXPECT_EQ(*duplicate, "该订单已经被登记，操作被阻止！");
    }
}

// The date takes - or /, but the same one twice, so 2012-3/19 is refused; leading zeros are
// optional. A time may follow with or without seconds, but an hour alone is refused. Days and
// hours that do not exist, such as 2012-2-30 and 25:00, are refused too. Refused text gives an
// invalid QDateTime, which compares equal to a default-built one.
TEST(ReadPageTimeTest, ReadsThePagesDateFormsOnly)
{
    const QList<std::pair<QString, QDateTime>> cases{
        {"2012-3-19", QDateTime(QDate(2012, 3, 19), QTime(0, 0))},
        {"2012/03/19 9:05", QDateTime(QDate(2012, 3, 19), QTime(9, 5))},
        {"2012-03-19 23:59:58", QDateTime(QDate(2012, 3, 19), QTime(23, 59, 58))},
        {"2012/3/19 9:05:07", QDateTime(QDate(2012, 3, 19), QTime(9, 5, 7))},
        {"2012-3/19", QDateTime()},
        {"2012-2-30", QDateTime()},
        {"2012-3-19 25:00", QDateTime()},
        {"2012-3-19 9", QDateTime()},
        {"2012年3月19日", QDateTime()},
        {"未知", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ReadPageTime(text), expected);
    }
}

} // namespace regcheckstest

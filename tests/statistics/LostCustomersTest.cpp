#include "core/AppGlobals.h"
#include "customer/CellPhoneList.h"
#include "customer/CreateEmailAddressList.h"
#include "customer/MailRecipients.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/LostCustomers.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customerLose.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lostcustomerstest {

using billlist::column;

void lastTrade(const char *id, const QVariant &date, int times = 1)
{
    rows::customer(id).set("LastTradeDate", date).times(times).add();
}

QStringList localColumn(const char *table, const char *column)
{
    QStringList values;
    for (const QSqlRecord &row : Db::select(
             LocalConnStr, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                               .arg(QString::fromLatin1(column), QString::fromLatin1(table))))
        values << row.value(0).toString();
    return values;
}

// The cut-off is today less N days; a last trade on the cut-off day is not before it; a
// customer who never completed a trade is never listed; most trades first.
TEST(LostCustomersTest, CustomersWhoseLastTradeLiesBeforeTheCutOff)
{
    TestProgramFolder folder; // today 2012-03-19
    EXPECT_EQ(LostCustomerCutOff(120), QDate(2011, 11, 20));
    lastTrade("onCutOff", "2011-11-20");
    lastTrade("dayBefore", "2011-11-19", 2);
    lastTrade("yesterday", "2012-03-18 21:00:00", 7);
    lastTrade("today", "2012-03-19");
    lastTrade("never", QVariant(), 0);
    lastTrade("neverEmpty", "", 0);
    const struct
    {
        int days;
        QStringList ids;
    } cases[] = {
        {120, {"dayBefore"}},
        {0, {"yesterday", "dayBefore", "onCutOff"}},
        {-1, {"yesterday", "dayBefore", "onCutOff", "today"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        QStringList ids;
        const Db::RowSet found = ReadLostCustomers(c.days);
        for (int row = 0; row < found.rowCount(); ++row)
            ids << found.value(row, "customerID").toString();
        EXPECT_EQ(ids, c.ids);
    }
}

// The hand-offs: only real addresses go to mail; the first mobile number of Tel, else of
// cellphone, searched apart, goes to MSList with an empty status; a customer without one stays
// out. Each hand-off replaces the table.
TEST(LostCustomersTest, HandOffsFillTheRecipientTables)
{
    TestProgramFolder folder;
    Db::exec(LocalConnStr, "INSERT INTO mail (CustomerID) VALUES ('earlier')");
    Db::exec(LocalConnStr, "INSERT INTO MSList (CustomerID) VALUES ('earlier')");
    const QList<CustomerContact> contacts{
        {"mailed", "甲", "a@example.com", "", ""},
        {"noMail", "乙", "", "", "13800000002"},
        {"placeholder", "丙", "δ?", "", ""},
        {"landline", "丁", "", "0571-8888-1399", "13912345678"},
        {"telMobile", "戊", "", "call 15000000005 now", "18800000009"},
        {"noMobile", "己", "", "0571-88881399", "12345"},
        {"splitRun", "庚", "", "138000", "00001 x"},
    };
    EXPECT_EQ(FillMailRecipients(contacts), 1);
    EXPECT_EQ(localColumn("mail", "CustomerID"), QStringList({"mailed"}));
    EXPECT_EQ(localColumn("mail", "Email"), QStringList({"a@example.com"}));
    EXPECT_EQ(FillMailRecipients(contacts), 1);
    EXPECT_EQ(localColumn("mail", "CustomerName"), QStringList({"甲"}));

    EXPECT_EQ(FillSmsRecipientsFirstMobile(contacts), 3);
    EXPECT_EQ(localColumn("MSList", "CustomerID"),
              QStringList({"noMail", "landline", "telMobile"}));
    EXPECT_EQ(localColumn("MSList", "TelNumber"),
              QStringList({"13800000002", "13912345678", "15000000005"}));
    EXPECT_EQ(localColumn("MSList", "CustomerName"), QStringList({"乙", "丁", "戊"}));
    EXPECT_EQ(localColumn("MSList", "SndStatus"), QStringList({"", "", ""}));
}

// Before a first run the two hand-off buttons wait and the tables keep their rows; after it
// each opens its list window over the rows of the result, an empty one too.
TEST(LostCustomersTest, WindowHandsTheResultToTheListWindows)
{
    TestProgramFolder folder;
    Db::exec(LocalConnStr, "INSERT INTO mail (CustomerID) VALUES ('earlier')");
    Db::exec(LocalConnStr, "INSERT INTO MSList (CustomerID) VALUES ('earlier')");
    rows::customer("old")
        .name("老")
        .set("LastTradeDate", "2011-01-05")
        .times(4)
        .email("old@example.com")
        .tel("13700000001")
        .cellphone("13900000009")
        .add();
    rows::customer("quiet").name("静").set("LastTradeDate", "2010-06-05").times(1).add();
    rows::customer("recent").set("LastTradeDate", "2012-03-01").times(9).add();
    auto window = testkit::shownActive(std::make_unique<TForm_sta_customerLose>());
    EXPECT_EQ(window->windowTitle(), "流失客户统计");
    EXPECT_EQ(window->CSpinEdit1->value(), 120);
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_FALSE(window->SpeedButton19->isEnabled());
    EXPECT_FALSE(window->SpeedButton33->isEnabled());
    window->SpeedButton19->click();
    window->SpeedButton33->click();
    EXPECT_EQ(localColumn("mail", "CustomerID"), QStringList({"earlier"}));
    EXPECT_EQ(localColumn("MSList", "CustomerID"), QStringList({"earlier"}));

    window->suiButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "customerID"), QStringList({"old", "quiet"}));
    EXPECT_TRUE(window->SpeedButton19->isEnabled());

    QStringList listed;
    testkit::onNextDialog<TForm_CreateEmailAddressList>(
        [&](TForm_CreateEmailAddressList &list) { listed = column(list.DBGrid1, "CustomerID"); });
    window->SpeedButton19->click();
    EXPECT_EQ(listed, QStringList({"old"}));
    EXPECT_EQ(localColumn("mail", "Email"), QStringList({"old@example.com"}));

    testkit::onNextDialog<TForm_CellPhoneList>(
        [&](TForm_CellPhoneList &list) { listed = column(list.DBGrid1, "TelNumber"); });
    window->SpeedButton33->click();
    EXPECT_EQ(listed, QStringList({"13700000001"}));

    // A result without any mobile number opens an empty list.
    window->CSpinEdit1->setValue(500);
    window->suiButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "customerID"), QStringList({"quiet"}));
    listed = {"not shown"};
    testkit::onNextDialog<TForm_CellPhoneList>(
        [&](TForm_CellPhoneList &list) { listed = column(list.DBGrid1, "TelNumber"); });
    window->SpeedButton33->click();
    EXPECT_EQ(listed, QStringList());
    EXPECT_TRUE(localColumn("MSList", "CustomerID").isEmpty());
}

// The other program (a second Kelvo of the same folder) hands its own lists over through the
// file's tables: one row "他人" in mail and in MSList.
const OtherProgramDeed othersHandOver("hand-over", [](const QStringList &) {
    Db::openConnection(LocalConnStr, QDir(AppDir).filePath(QStringLiteral("Local.db")));
    Db::exec(LocalConnStr, "DELETE FROM mail");
    Db::exec(LocalConnStr, "INSERT INTO mail (CustomerID, Email) VALUES ('他人', 'x@example.com')");
    Db::exec(LocalConnStr, "DELETE FROM MSList");
    Db::exec(LocalConnStr,
             "INSERT INTO MSList (CustomerID, TelNumber) VALUES ('他人', '13000000000')");
    Db::closeConnection(LocalConnStr);
});

// Runs the other program's hand-over as a list window comes up, after this program filled the
// table and before the window reads it.
class OthersHandOverAtShow : public QObject
{
public:
    OthersHandOverAtShow() { qApp->installEventFilter(this); }
    ~OthersHandOverAtShow() override { qApp->removeEventFilter(this); }
    QStringList failures;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show &&
            (qobject_cast<TForm_CreateEmailAddressList *>(watched) ||
             qobject_cast<TForm_CellPhoneList *>(watched))) {
            const QString failure = RunOtherProgram(MainDbPath, "hand-over");
            if (!failure.isEmpty())
                failures << failure;
        }
        return false;
    }
};

// A second program handing its own lists over between this one's hand-over and the list
// window's reading: the list windows show this program's customers.
TEST(LostCustomersTest, TheListWindowsShowThisProgramsHandOver)
{
    TestProgramFolder folder;
    rows::customer("old")
        .set("LastTradeDate", "2011-01-05")
        .times(4)
        .email("old@example.com")
        .tel("13700000001")
        .add();
    auto window = testkit::shownActive(std::make_unique<TForm_sta_customerLose>());
    window->suiButton1->click();
    OthersHandOverAtShow other;
    QStringList mailed;
    testkit::onNextDialog<TForm_CreateEmailAddressList>(
        [&](TForm_CreateEmailAddressList &list) { mailed = column(list.DBGrid1, "CustomerID"); });
    window->SpeedButton19->click();
    QStringList texted;
    testkit::onNextDialog<TForm_CellPhoneList>(
        [&](TForm_CellPhoneList &list) { texted = column(list.DBGrid1, "TelNumber"); });
    window->SpeedButton33->click();
    EXPECT_TRUE(other.failures.isEmpty()) << other.failures.join(u'\n').toStdString();
    EXPECT_EQ(mailed, QStringList({"old"}));
    EXPECT_EQ(texted, QStringList({"13700000001"}));
    // The other program's rows went into the file's tables.
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT CustomerID FROM main.mail").toString(), "他人");
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT CustomerID FROM main.MSList").toString(), "他人");
}

// 流失客户统计 closes the other child windows and opens without a tab.
TEST(LostCustomersTest, CommandOpensAnAnalysisWindow)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.runMenuCommand("N38");
    main.runMenuCommand("N49");
    EXPECT_EQ(main.statusPanelText(2), " 流失客户统计");
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"流失客户统计"}));
}

} // namespace lostcustomerstest

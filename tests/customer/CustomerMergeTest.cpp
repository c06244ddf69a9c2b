/*
 * Runs the customer merge through its windows: customers are ticked in the file's list, the merge
 * button opens the dialog, a callback works the dialog, and the tables are read afterwards. The
 * fixture installs the merge command for as long as a test runs. Since the dialog blocks the click
 * that opens it, merge() schedules the callback first. The tests cover wrong tick counts, the
 * choice of values, the countdown, refused entries, very large sums and a customer deleted
 * meanwhile.
 */
#include "core/AppGlobals.h"
#include "customer/Customer.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerMerge.h"
#include "platform/db/Database.h"
#include "MergeBuyers.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/LayoutList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps the merge command installed from construction to destruction, so each test finds it in
// place and leaves none behind.
class CustomerMergeTest : public ::testing::Test
{
protected:
    // Done in the constructor, so the command is there before a test opens the customer file and
    // checks its merge button.
    CustomerMergeTest()
    {
        InstallCustomerFileCommand(CustomerFileCommand::MergeCustomers, MergeTickedCustomers);
    }
    // The destructor body runs before the members go, so the command is removed while `folder`
    // still exists.
    ~CustomerMergeTest() override
    {
        UninstallCustomerFileCommand(CustomerFileCommand::MergeCustomers);
    }

    // The tests store their customers before calling this, so that the list has rows to tick.
    static std::unique_ptr<TForm_Customer> openFile()
    {
        return testkit::openSized<TForm_Customer>(1200, 760);
    }

    // Sets the tick of each row on or off, so ticks from an earlier call do not add up. Rows are
    // matched by the hidden customerID value and not by what a visible column shows.
    static void tick(TForm_Customer &file, const QStringList &nicknames)
    {
        LayoutList *list = file.ListView1;
        for (int row = 0; row < list->records()->rowCount(); ++row)
            list->records()->setTicked(row,
                                       nicknames.contains(list->hiddenValue(row, "customerID")));
    }

    // Runs 合并客户 with `act` on the dialog; the dialog is closed afterwards when still open.
    static void merge(TForm_Customer &file, std::function<void(TForm_CustomerMerge &)> act)
    {
        // The click below does not return until the dialog is closed. The zero timer is set first
        // and fires in the dialog's own event loop, where the dialog is the active modal widget.
        // `act` is captured by copy.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<TForm_CustomerMerge *>(QApplication::activeModalWidget());
            // Another modal window, or none, ends up here as a test failure instead of a null
            // access.
            if (!dialog) {
                ADD_FAILURE() << "no merge dialog";
                return;
            }
            act(*dialog);
            // A dialog left open would keep the click from returning and hang the test. This also
            // covers an ASSERT in `act`, which leaves the callback early.
            if (dialog->isVisible())
                dialog->close();
        });
        QTest::mouseClick(file.SpeedButton4, Qt::LeftButton);
    }

    // RecID order puts a merged customer last, because it is stored as a new row.
    static QStringList nicknamesOf(const QString &table, const QString &column)
    {
        QStringList names;
        for (const QSqlRecord &r :
             Db::select(MainConnStr,
                        QStringLiteral("SELECT %1 FROM %2 ORDER BY RecID").arg(column, table)))
            names << r.value(0).toString();
        return names;
    }

    TestProgramFolder folder;
};

// No tick and one tick share a message, and three ticks have their own. No dialog opens, so a
// plain click is enough here.
TEST_F(CustomerMergeTest, TicksOtherThanTwoAreRefused)
{
    customermergetest::twoBuyers();
    auto file = openFile();
    ASSERT_TRUE(file->SpeedButton4->isEnabled());
    const struct
    {
        QStringList ticked;
        const char *message;
    } cases[] = {{{}, "请勾选要合并的客户两条记录！"},
                 {{"first"}, "请勾选要合并的客户两条记录！"},
                 {{"first", "second", "third"}, "勾选的待合并的客户记录多于两条！"}};
    for (const auto &c : cases) {
        tick(*file, c.ticked);
        QTest::mouseClick(file->SpeedButton4, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
    }
    EXPECT_EQ(rows::countRows("zt_Customer"), 3);
}

// Follows one merge from the offered values through the countdown to the stored rows, with values
// picked from both customers.
TEST_F(CustomerMergeTest, KeepingTheSecondCustomersNicknameMovesEverythingToIt)
{
    customermergetest::twoBuyers();
    auto file = openFile();
    tick(*file, {"first", "second"});
    merge(*file, [](TForm_CustomerMerge &d) {
        // The list shows the newest first: "second" is the first ticked row.
        EXPECT_EQ(d.FirstCustomerID, "second");
        EXPECT_EQ(d.SecondCustomerID, "first");
        QComboBox *nickname = d.comboOf("customerID");
        EXPECT_EQ(nickname->currentText(), "second");
        // The lines below use index 1. A failed ASSERT leaves this callback, and merge() then
        // closes the dialog.
        ASSERT_EQ(nickname->count(), 2);
        EXPECT_EQ(nickname->itemText(1), "first");
        // The box starts with the sum of 12.5, while its first list entry is the 2.5 of "second"
        // alone; the other customer therefore holds 10.
        EXPECT_EQ(d.comboOf("score")->currentText(), "12.5");
        EXPECT_EQ(d.comboOf("score")->itemText(0), "2.5");
        EXPECT_EQ(d.comboOf("times")->currentText(), "3");
        EXPECT_FALSE(d.CheckBox1->isChecked());
        // Index 1 is the value of the dialog's second customer, here "first", so the merged row
        // must show Tel 111.
        d.comboOf("Tel")->setCurrentIndex(1);
        // The second customer's nickname needs no uniqueness check.
        nickname->setCurrentIndex(1);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        // The merge is already written at this point. The countdown merely delays closing, and the
        // disabled buttons keep a second click from merging again.
        EXPECT_EQ(d.Confirmed, 1);
        EXPECT_FALSE(d.BitBtn1->isEnabled());
        EXPECT_FALSE(d.BitBtn4->isEnabled());
        EXPECT_TRUE(d.Timer1->isActive());
        // The timer's handler is called directly, so the test need not wait. Nine calls bring the
        // countdown to 1, and the tenth closes the dialog.
        for (int i = 0; i < 9; ++i)
            d.Timer1Timer();
        EXPECT_EQ(d.BitBtn1->text(), "倒计时：1");
        EXPECT_TRUE(d.isVisible());
        d.Timer1Timer();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(folder.dialogs().lastText(), "客户合并完成！");
    EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"), (QStringList{"third", "first"}));
    const QSqlRecord merged = rows::record("zt_Customer", "customerID", "first");
    // Name comes from "second", whose values the dialog offered first, and Tel from "first":
    // fields are chosen one by one, apart from the nickname.
    EXPECT_EQ(merged.value("Name").toString(), "张叁");
    EXPECT_EQ(merged.value("Tel").toString(), "111");
    EXPECT_EQ(merged.value("score").toDouble(), 12.5);
    EXPECT_EQ(merged.value("preDeposit").toDouble(), 6);
    EXPECT_EQ(merged.value("times").toInt(), 3);
    EXPECT_EQ(merged.value("amount").toDouble(), 150);
    EXPECT_EQ(merged.value("amount_include_ship").toDouble(), 165);
    EXPECT_EQ(merged.value("Profit").toDouble(), 42.5);
    EXPECT_EQ(merged.value("LastTradeDate").toString(), "2012-02-01");
    EXPECT_EQ(merged.value("HintRemark").toInt(), 1);
    EXPECT_EQ(merged.value("blacklist").toInt(), 0);
    EXPECT_EQ(merged.value("RegTime").toString(), "2012-03-19");
    EXPECT_EQ(merged.value("py").toString(), "ZS");
    EXPECT_EQ(nicknamesOf("zt_Trade", "CustomerID"), (QStringList{"first", "first"}));
    EXPECT_EQ(nicknamesOf("zt_CustomerScore", "Customer"), (QStringList{"first", "first"}));
    EXPECT_EQ(nicknamesOf("zt_preDeposit", "Customer"), (QStringList{"first", "first"}));
    // The open file window has to reload its list after the merge: three customers have become
    // two.
    EXPECT_EQ(file->ListView1->records()->rowCount(), 2);
}

// A refused entry must leave the dialog open with Confirmed at 0, so the user can correct it.
// Closing the dialog unconfirmed is tried too, and so is closing it during the countdown.
TEST_F(CustomerMergeTest, RefusedOrClosedMergesWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(TForm_CustomerMerge &)> act;
        QString message;
    };
    // An unreadable order count is quoted back in its message, while an unreadable 预存余额 gets the
    // message about the range of amounts.
    const QList<Case> cases = {
        {"third's nickname",
         [](TForm_CustomerMerge &d) { d.comboOf("customerID")->setEditText("third"); },
         "客户网名重复，请重新选择！"},
        {"empty nickname", [](TForm_CustomerMerge &d) { d.comboOf("customerID")->setEditText(""); },
         "客户网名不能为空！"},
        {"letters in 交易次数",
         [](TForm_CustomerMerge &d) { d.comboOf("times")->setEditText("3x"); },
         "“3x”不是有效的数值"},
        {"letters in 预存余额",
         [](TForm_CustomerMerge &d) { d.comboOf("preDeposit")->setEditText("abc"); },
         "预存余额超出了可记的范围（-922337203685477到922337203685477）！"},
    };
    // All cases use the same customers. That works because a refused merge changes nothing, which
    // is checked after each one.
    customermergetest::twoBuyers();
    auto file = openFile();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tick(*file, {"first", "second"});
        folder.dialogs().clear();
        // Capturing `c` by reference is fine here: merge() returns after the dialog has closed,
        // while the loop variable still lives.
        merge(*file, [&c](TForm_CustomerMerge &d) {
            c.act(d);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            EXPECT_EQ(d.Confirmed, 0);
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"),
                  (QStringList{"first", "second", "third"}));
        EXPECT_EQ(nicknamesOf("zt_Trade", "CustomerID"), (QStringList{"first", "second"}));
    }
    // 关闭[&C] before confirming.
    tick(*file, {"first", "second"});
    // Clears the last refusal, so the empty list of texts below shows that closing asks nothing.
    folder.dialogs().clear();
    merge(*file, [](TForm_CustomerMerge &d) {
        d.comboOf("customerID")->setEditText("new one");
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        EXPECT_EQ(d.Confirmed, 0);
    });
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(rows::countRows("zt_Customer"), 3);

    // A nickname nobody has, and the close box during the countdown.
    tick(*file, {"first", "second"});
    // The close box after the click ends the wait but does not undo the merge: the row and both
    // orders carry the new nickname.
    merge(*file, [](TForm_CustomerMerge &d) {
        d.comboOf("customerID")->setEditText("new one");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        d.close();
    });
    EXPECT_EQ(folder.dialogs().lastText(), "客户合并完成！");
    EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"), (QStringList{"third", "new one"}));
    EXPECT_EQ(nicknamesOf("zt_Trade", "CustomerID"), (QStringList{"new one", "new one"}));
}

// Sums of large amounts are offered with every digit: a box cut to fifteen digits would store
// the cut amount, and one in exponent form could not be confirmed as it stands.
TEST_F(CustomerMergeTest, LargeSumsAreOfferedWholeAndASumBeyondTheRangeIsRefusedByItsBox)
{
    // Each postage amount fits on its own, but 600000000000000 + 600000000000000 =
    // 1200000000000000 exceeds the limit of 922337203685477. The plain amounts add up to
    // 123456789013.3456, sixteen digits that must all be shown.
    rows::customer("first")
        .set("amount", 123456789012.3456)
        .set("amount_include_ship", 600000000000000.0)
        .add();
    rows::customer("second").set("amount", 1).set("amount_include_ship", 600000000000000.0).add();
    auto file = openFile();
    tick(*file, {"first", "second"});
    merge(*file, [](TForm_CustomerMerge &d) {
        EXPECT_EQ(d.comboOf("amount")->currentText(), "123456789013.3456");
        EXPECT_EQ(d.comboOf("amount_include_ship")->currentText(), "1200000000000000");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(d.Confirmed, 0);
    });
    EXPECT_EQ(folder.dialogs().lastText(),
              "交易额(含邮资)超出了可记的范围（-922337203685477到922337203685477）！");
    EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"), (QStringList{"first", "second"}));

    tick(*file, {"first", "second"});
    merge(*file, [](TForm_CustomerMerge &d) {
        // A typed 5 replaces the sum that was out of range, while the other amount is confirmed as
        // offered.
        d.comboOf("amount_include_ship")->setEditText("5");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(d.Confirmed, 1);
    });
    // The merged row is called "second" because the dialog starts with the nickname of the newest
    // customer ticked.
    const QSqlRecord merged = rows::record("zt_Customer", "customerID", "second");
    EXPECT_EQ(QString::number(merged.value("amount").toDouble(), 'f', 4), "123456789013.3456");
    EXPECT_EQ(merged.value("amount_include_ship").toDouble(), 5);
}

// Sums are worked out on the ten-thousandths and offered as they are, where two of them share
// a double; a sum no column keeps is refused by its box, and what is stored is what was shown.
TEST_F(CustomerMergeTest, SumsAreOfferedAndStoredAsTheyAre)
{
    // With 0 on one side, amount and preDeposit must come out as the other customer's exact value.
    // The postage amounts give 16294078359552.5078 + 26101477941195.9336 = 42395556300748.4414.
    rows::customer("first")
        .set("amount", 0)
        .set("amount_include_ship", 16294078359552.5078)
        .set("preDeposit", 0)
        .set("score", 123456789012.3456)
        .add();
    rows::customer("second")
        .set("amount", 1038311268169.9301)
        .set("amount_include_ship", 26101477941195.9336)
        .set("preDeposit", -563218430956.6563)
        .set("score", 0.0001)
        .add();
    auto file = openFile();
    tick(*file, {"first", "second"});
    merge(*file, [](TForm_CustomerMerge &d) {
        EXPECT_EQ(d.comboOf("amount")->currentText(), "1038311268169.9301");
        EXPECT_EQ(d.comboOf("amount_include_ship")->currentText(), "42395556300748.4414");
        EXPECT_EQ(d.comboOf("preDeposit")->currentText(), "-563218430956.6563");
        EXPECT_EQ(d.comboOf("score")->currentText(), "123456789012.3457");
        // The own values of the customer the dialog takes first, as the list shows them.
        EXPECT_EQ(d.comboOf("amount")->itemText(0), "1038311268169.9301");
        EXPECT_EQ(d.comboOf("preDeposit")->itemText(0), "-563218430956.6563");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(d.Confirmed, 0);
    });
    // Near 42395556300748 neighbouring doubles lie 0.0078125 apart, at .4375 and .4453125, so
    // .4414 cannot be kept to four decimals and is refused rather than rounded.
    EXPECT_EQ(folder.dialogs().lastText(), "交易额(含邮资)的位数太多，无法准确记下！");
    EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"), (QStringList{"first", "second"}));

    tick(*file, {"first", "second"});
    merge(*file, [](TForm_CustomerMerge &d) {
        // .4375 is 7/16, which a double holds exactly at this size, so the box accepts it.
        d.comboOf("amount_include_ship")->setEditText("42395556300748.4375");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(d.Confirmed, 1);
    });
    const QSqlRecord merged = rows::record("zt_Customer", "customerID", "second");
    // Four decimals are the scale the amounts are worked out on, so this text shows a change in
    // the last place that is kept.
    const auto held = [&merged](const char *column) {
        return QString::number(merged.value(column).toDouble(), 'f', 4);
    };
    EXPECT_EQ(held("amount"), "1038311268169.9301");
    EXPECT_EQ(held("amount_include_ship"), "42395556300748.4375");
    EXPECT_EQ(held("preDeposit"), "-563218430956.6563");
    EXPECT_EQ(held("score"), "123456789012.3457");
}

// Deletes a ticked customer before the dialog opens. Its nickname is then empty, the same as the
// buyer of order T0, and the merge must not treat T0 as one of its orders.
TEST_F(CustomerMergeTest, ACustomerGoneMeanwhileTakesNoOrdersWithoutABuyer)
{
    customermergetest::twoBuyers();
    rows::order("T0").customer("").add();
    auto file = openFile();
    tick(*file, {"first", "second"});
    // Done after ticking and behind the open file window, whose list still has "first" ticked.
    Db::exec(MainConnStr, "DELETE FROM zt_Customer WHERE customerID = 'first'");
    merge(*file, [](TForm_CustomerMerge &d) {
        EXPECT_EQ(d.FirstCustomerID, "second");
        EXPECT_TRUE(d.SecondCustomerID.isEmpty());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        // The merge still goes through with the one customer that is left.
        EXPECT_EQ(d.Confirmed, 1);
        d.close();
    });
    // T0 stays without a buyer, and T2 stays with "second". The merged customer is again a new
    // row, listed after "third".
    EXPECT_EQ(rows::orderValue("T0", "CustomerID").toString(), "");
    EXPECT_EQ(rows::orderValue("T2", "CustomerID").toString(), "second");
    EXPECT_EQ(nicknamesOf("zt_Customer", "customerID"), (QStringList{"third", "second"}));
}

} // namespace

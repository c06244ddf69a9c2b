/*
 * Drives the advanced search dialogs for stock-in and stock-out bills, from their opening state to
 * the condition they hand back. Confirming with BitBtn1 turns the ticked filters into SQL text
 * with bound values, and the tests run that condition on stored bills besides comparing the
 * values, so a term that selects the wrong bills is noticed. The last test follows the whole path
 * from a browser's SpeedButton8 through the dialog to the list and its page bar. A
 * TestProgramFolder must exist before rows are stored or dialogs made, and the browsers also need
 * the main window and the registered stock commands.
 */
#include "RegisteredStockCommands.h"

#include "core/AppGlobals.h"
#include "shell/Main.h"
#include "stock/BillSh.h"
#include "stock/Bill_IN.h"
#include "stock/StockCommands.h"
#include "stock/SuperSH_StockIN.h"
#include "stock/SuperSh_StockOUT.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace billsearchdialogtest {

using Kind = rows::StockBill::Kind;

// Returns the entries in their order in the box, so the comparisons cover the sequence too.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The dialog shown as its opener shows it, before any choice.
template <typename D> std::unique_ptr<D> shown()
{
    auto dialog = std::make_unique<D>();
    dialog->show();
    // Lets the pending show and layout events run before a test reads sizes or fields. The dialog
    // is not made active here, so a test that looks at the focus has to do that itself.
    QApplication::processEvents();
    return dialog;
}

// The numbers of the bills `condition` finds, oldest first.
QStringList found(Kind kind, const BoundSql &condition)
{
    // The kind decides the table and nothing else, as both tables keep the number in BillID. Text
    // and values travel together in the condition, so a quote in a value needs no escaping.
    return rows::keysFound(kind == Kind::In ? QStringLiteral("zt_StockIN")
                                            : QStringLiteral("zt_StockOut"),
                           QStringLiteral("BillID"), condition);
}

// What the two dialogs show when they open: the month so far, their fixed reasons, and for
// stock-in the suppliers newest first.
TEST(BillSearchDialogTest, TheDialogsOpenOnTheMonthSoFarWithTheirLists)
{
    TestProgramFolder folder;
    // Entered in this sequence, 丙厂 is the newest supplier and has to head the box.
    for (const char *name : {"甲厂", "乙厂", "丙厂"})
        Db::insertRow(MainConnStr, "zt_Provider", {{"Name", QString::fromUtf8(name)}});
    {
        auto in = shown<TForm_SuperSH_StockIN>();
        EXPECT_EQ(in->windowTitle(), "高级查询");
        EXPECT_EQ(in->size(), QSize(320, 198));
        EXPECT_TRUE(in->CheckBox1->isChecked());
        EXPECT_EQ(in->CheckBox1->text(), "发生日期：");
        EXPECT_EQ(in->DateTimePicker1->date(), QDate(2012, 3, 1));
        EXPECT_EQ(in->DateTimePicker2->date(), QDate(2012, 3, 19));
        EXPECT_FALSE(in->CheckBox9->isChecked());
        EXPECT_EQ(in->CheckBox9->text(), "入库原因：");
        EXPECT_EQ(items(in->ComboBox2),
                  (QStringList{"采购入库", "退货入库", "进货", "获赠", "其它"}));
        // The supplier filter belongs to stock-in alone. In the stock-out dialog ComboBox4 and
        // suiCheckBox2 are null, so code that works on any BillSearchDialog must check them before
        // use.
        ASSERT_NE(in->ComboBox4, nullptr);
        EXPECT_FALSE(in->suiCheckBox2->isChecked());
        EXPECT_EQ(items(in->ComboBox4), (QStringList{"丙厂", "乙厂", "甲厂"}));
        // The box has entries but none is chosen, so ticking the filter without a choice counts as
        // an empty supplier.
        EXPECT_TRUE(in->ComboBox4->currentText().isEmpty());
    }
    {
        auto out = shown<TForm_SuperSh_StockOUT>();
        EXPECT_EQ(out->size(), QSize(320, 172));
        EXPECT_EQ(out->CheckBox9->text(), "出库原因：");
        EXPECT_EQ(items(out->ComboBox2),
                  (QStringList{"出售", "赠送", "自用", "报废", "退货", "其它"}));
        EXPECT_EQ(out->ComboBox4, nullptr);
        EXPECT_EQ(out->suiCheckBox2, nullptr);
    }
}

// The conditions the stock-in dialog builds, each checked by the bills it finds.
TEST(BillSearchDialogTest, TheConditionsFindTheBillsOfTheTickedFilters)
{
    TestProgramFolder folder;
    // FEB and TOMORROW lie one day outside the period the dialog opens with. TODAY has a time of
    // day, so it is found only if the last day counts whole. OBRIEN2 merely begins with the reason
    // searched for and would slip in if the match were not on the whole text; LIKE has an
    // underscore where that reason has its quote.
    const struct
    {
        const char *id;
        const char *date;
        const char *reason;
        const char *provider;
    } bills[] = {
        {"FEB", "2012-02-29", "采购入库", "甲厂"},
        {"FIRST", "2012-03-01", "采购入库", "甲厂"},
        {"TODAY", "2012-03-19 18:30:00", "退货入库", "乙厂"},
        {"OBRIEN", "2012-03-05", "O'Brien退货", "乙厂"},
        {"OBRIEN2", "2012-03-06", "O'Brien退货2", "乙厂"},
        {"LIKE", "2012-03-07", "O_Brien退货", "乙厂"},
        {"TOMORROW", "2012-03-20", "采购入库", "甲厂"},
    };
    for (const auto &bill : bills)
        rows::stockBill(bill.id)
            .date(bill.date)
            .reason(bill.reason)
            .provider(bill.provider)
            .line("G1", 1)
            .add();

    // `values` lists what is bound, in the order of the terms. The last day is bound as the day
    // after it and excluded: 2012-03-19 becomes 2012-03-20, which takes in TODAY at 18:30 and
    // keeps out TOMORROW.
    const struct
    {
        const char *name;
        std::function<void(TForm_SuperSH_StockIN &)> choose;
        QStringList found;
        QVariantList values;
    } cases[] = {
        {"confirmed at once: the month start up to tomorrow",
         [](TForm_SuperSH_StockIN &) {},
         {"FIRST", "TODAY", "OBRIEN", "OBRIEN2", "LIKE"},
         {"2012-03-01", "2012-03-20"}},
        {"everything unticked: the base term alone",
         [](TForm_SuperSH_StockIN &d) { d.CheckBox1->setChecked(false); },
         {"FEB", "FIRST", "TODAY", "OBRIEN", "OBRIEN2", "LIKE", "TOMORROW"},
         {}},
        {"a from date after the to date finds no bill",
         [](TForm_SuperSH_StockIN &d) {
             // The dialog accepts a reversed period. The condition then asks for dates from
             // 2012-03-10 on and before 2012-03-02, which no bill can meet.
             d.DateTimePicker1->setDate(QDate(2012, 3, 10));
             d.DateTimePicker2->setDate(QDate(2012, 3, 1));
         },
         {},
         {"2012-03-10", "2012-03-02"}},
        {"a reason typed as it is, quote included, matched whole",
         [](TForm_SuperSH_StockIN &d) {
             // With the dates off, the reason is the one value bound. It is not among the fixed
             // entries, so the box has to take free text.
             d.CheckBox1->setChecked(false);
             d.CheckBox9->setChecked(true);
             d.ComboBox2->setEditText("O'Brien退货");
         },
         {"OBRIEN"},
         {"O'Brien退货"}},
        {"reason before supplier, after the dates",
         [](TForm_SuperSH_StockIN &d) {
             // The earlier start lets FEB in. TOMORROW has the same reason and supplier as the two
             // bills found and is kept out by its date alone.
             d.DateTimePicker1->setDate(QDate(2012, 2, 1));
             d.CheckBox9->setChecked(true);
             d.ComboBox2->setCurrentIndex(0);
             d.suiCheckBox2->setChecked(true);
             d.ComboBox4->setEditText("甲厂");
         },
         {"FEB", "FIRST"},
         {"2012-02-01", "2012-03-20", "采购入库", "甲厂"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no tick or text carries over from the one before.
        auto dialog = shown<TForm_SuperSH_StockIN>();
        c.choose(*dialog);
        dialog->BitBtn1->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // Confirming hides the dialog but does not destroy it, so its condition can still be read.
        EXPECT_FALSE(dialog->isVisible());
        // This term opens the condition whatever is ticked. With no filter at all the text is
        // therefore still not empty, which sets it apart from the condition of a cancelled dialog.
        EXPECT_TRUE(dialog->Condition.sql.startsWith("\"BillID\"<>'pp'"))
            << dialog->Condition.sql.toStdString();
        EXPECT_EQ(dialog->Condition.values, c.values);
        EXPECT_EQ(found(Kind::In, dialog->Condition), c.found);
        // Four values occur only in the case with both reason and supplier. In the others a column
        // name may be absent and indexOf would give -1.
        if (c.values.size() == 4)
            EXPECT_LT(dialog->Condition.sql.indexOf("Reason"),
                      dialog->Condition.sql.indexOf("Provider"));
    }
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

// A ticked filter left empty is refused with its message, the focus on its box and the dialog
// open; 取消 and the close box hand back no condition.
TEST(BillSearchDialogTest, EmptyFiltersAreRefusedAndCancelGivesNoCondition)
{
    TestProgramFolder folder;
    // `make` returns a bare pointer that the loop takes into a unique_ptr. Through the base class
    // both dialogs pass through the same steps.
    const struct
    {
        const char *name;
        std::function<BillSearchDialog *()> make;
        std::function<void(BillSearchDialog &)> choose;
        const char *message;
        const char *focus;
    } cases[] = {
        {"stock-in reason",
         [] { return new TForm_SuperSH_StockIN; },
         [](BillSearchDialog &d) { d.CheckBox9->setChecked(true); },
         "入库原因不能为空！", "ComboBox2"},
        {"stock-in reason before an empty supplier",
         [] { return new TForm_SuperSH_StockIN; },
         [](BillSearchDialog &d) {
             // Both filters are empty here, and the single message names the reason: it is checked
             // first and the check stops there.
             d.CheckBox9->setChecked(true);
             d.suiCheckBox2->setChecked(true);
         },
         "入库原因不能为空！", "ComboBox2"},
        {"stock-in supplier",
         [] { return new TForm_SuperSH_StockIN; },
         [](BillSearchDialog &d) {
             // A filled reason passes the first check, so the supplier's turn comes.
             d.CheckBox9->setChecked(true);
             d.ComboBox2->setEditText("进货");
             d.suiCheckBox2->setChecked(true);
         },
         "供应商不能为空！", "ComboBox4"},
        {"stock-out reason",
         [] { return new TForm_SuperSh_StockOUT; },
         [](BillSearchDialog &d) { d.CheckBox9->setChecked(true); },
         "出库原因不能为空！", "ComboBox2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the message of the case before has to be dropped.
        folder.dialogs().clear();
        std::unique_ptr<BillSearchDialog> dialog(c.make());
        dialog->show();
        // QApplication::focusWidget() reports a widget only in the active window, so the dialog
        // must be active before the focus is compared.
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        c.choose(*dialog);
        dialog->BitBtn1->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->Condition.isEmpty());
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "",
                  c.focus);
    }

    auto cancelled = shown<TForm_SuperSh_StockOUT>();
    cancelled->suiButton1->click();
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled->Condition.isEmpty());
    auto closed = shown<TForm_SuperSH_StockIN>();
    closed->close();
    EXPECT_TRUE(closed->Condition.isEmpty());
}

// With the stock commands registered, "高级" of both bill browsers is enabled and its condition
// becomes the list's, counted and shown from page 1, newest first; a cancelled search leaves
// the list as it was.
TEST(BillSearchDialogTest, TheBrowsersAdvancedSearchComesAlive)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    // Ten rows to a page keep the three bills of each kind on one page, as the page label expects.
    BaseSettings.nPageSize = 10;
    // Bills 1 and 3 share a reason and bill 2 has another, so a search by reason leaves two or
    // one. The dates run from 11 to 13 March, which makes 3, 2, 1 the newest-first order.
    for (int i = 1; i <= 3; ++i) {
        rows::stockBill(QStringLiteral("IN%1").arg(i))
            .date("2012-03-1" + QString::number(i))
            .reason(i == 2 ? "进货" : "获赠")
            .line("G1", 1)
            .add();
        rows::stockBill(QStringLiteral("OUT%1").arg(i), Kind::Out)
            .date("2012-03-1" + QString::number(i))
            .reason(i == 2 ? "赠送" : "报废")
            .line("G1", 1)
            .add();
    }
    {
        // Made before the commands are registered, when the button is still disabled. The block
        // destroys this window before registration, and the windows below are made after it.
        auto before = std::make_unique<TForm_bill_IN>();
        EXPECT_FALSE(before->SpeedButton8->isEnabled());
    }
    const RegisteredStockCommands stockCommands(shell.window);

    // Reads the grid's records through the base class, so it serves both browsers.
    const auto numbers = [](StockBillBrowser &window) {
        QStringList shown;
        for (int row = 0; row < window.DBGrid1->records()->rowCount(); ++row)
            shown << window.DBGrid1->records()->value(row, "BillID").toString();
        return shown;
    };
    // Unticks the dates so that the reason alone decides.
    const auto chooseReason = [](BillSearchDialog &dialog, const QString &reason) {
        dialog.CheckBox1->setChecked(false);
        dialog.CheckBox9->setChecked(true);
        dialog.ComboBox2->setEditText(reason);
        dialog.BitBtn1->click();
    };
    {
        auto window = testkit::shownActive(std::make_unique<TForm_bill_IN>());
        QApplication::processEvents();
        ASSERT_TRUE(window->SpeedButton8->isEnabled());
        ASSERT_EQ(numbers(*window), (QStringList{"IN3", "IN2", "IN1"}));
        // The handler must be in place before the click, because the dialog opens and is answered
        // within it.
        testkit::onNextDialog<TForm_SuperSH_StockIN>(
            [&](TForm_SuperSH_StockIN &dialog) { chooseReason(dialog, "获赠"); });
        window->SpeedButton8->click();
        EXPECT_EQ(numbers(*window), (QStringList{"IN3", "IN1"}));
        EXPECT_EQ(window->PageBar->panelText(0), "总记录：2条");
        EXPECT_EQ(window->PageBar->Label5->text(), "总1页，当前第1页");

        testkit::onNextDialog<TForm_SuperSH_StockIN>(
            [](TForm_SuperSH_StockIN &dialog) { dialog.suiButton1->click(); });
        window->SpeedButton8->click();
        EXPECT_EQ(numbers(*window), (QStringList{"IN3", "IN1"}));
        // The condition of the first search is still in force: the empty one of the cancelled
        // dialog did not replace it, which would have brought IN2 back.
        EXPECT_EQ(window->ListCondition().values, QVariantList{"获赠"});
    }
    {
        auto window = testkit::shownActive(std::make_unique<TForm_billSh>());
        QApplication::processEvents();
        ASSERT_TRUE(window->SpeedButton8->isEnabled());
        // OUT2 is the only stock-out bill with this reason.
        testkit::onNextDialog<TForm_SuperSh_StockOUT>(
            [&](TForm_SuperSh_StockOUT &dialog) { chooseReason(dialog, "赠送"); });
        window->SpeedButton8->click();
        EXPECT_EQ(numbers(*window), QStringList{"OUT2"});
    }
}

} // namespace billsearchdialogtest

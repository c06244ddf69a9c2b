#include "ShownFigures.h"
#include "statistics/PostageProfit.h"
#include "statistics/staPostageProfit.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace postageprofittest {

// Orders of March 2012 and around it; only the shipping date decides, not the stage.
void addOrders()
{
    const auto order = [](const char *id, const char *shop, const QVariant &shipped, double charged,
                          double actual) {
        rows::order(id)
            .shop(shop)
            .set("sndTime", shipped)
            .postage(charged)
            .actualPostage(actual)
            .add();
    };
    order("A", "甲店", "2012-03-19", 10, 6);
    order("B", "O'Neil", "2012-03-01", 2, 2.5);
    order("C", "甲店", "2012-03-20", 100, 1);
    order("D", "甲店", QVariant(), 100, 1);
    order("E", "甲店", "2012-02-29", 100, 1);
    rows::order("F").stage("交易取消").shop("甲店").set("sndTime", "2012-03-05").postage(1).add();
}

// From the first day up to the last day whole, every stage, of every shop or one: a shop
// named with a quote counts, a name that is no shop gives nothing.
TEST(PostageProfitTest, SumsThePostageOfTheOrdersShippedInThePeriod)
{
    TestProgramFolder folder;
    addOrders();
    const LedgerPeriod march{{2012, 3, 1}, {2012, 3, 19}};
    const struct
    {
        LedgerPeriod period;
        const char *shop;
        double charged, actual, profit;
    } cases[] = {
        {march, "所有", 13, 8.5, 4.5},
        {march, "甲店", 11, 6, 5},
        {march, "O'Neil", 2, 2.5, -0.5},
        {march, "乙店", 0, 0, 0},
        {{{2012, 3, 19}, {2012, 3, 19}}, "所有", 10, 6, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shop);
        const PostageProfit postage = ComputePostageProfit(c.period, QString::fromUtf8(c.shop));
        EXPECT_EQ(postage.charged, MoneyFigure::of(c.charged));
        EXPECT_EQ(postage.actual, MoneyFigure::of(c.actual));
        EXPECT_EQ(postage.profit(), MoneyFigure::of(c.profit));
    }
}

// Opening: this month to today, "所有" with an empty list until the box is entered, nothing
// computed. A run writes the three figures; a last day before the first is refused and keeps
// them.
TEST(PostageProfitTest, WindowWritesTheThreeFigures)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("O'Neil").add();
    addOrders();
    auto window = testkit::shownActive(std::make_unique<TForm_staPostageProfit>());
    EXPECT_EQ(window->windowTitle(), "邮资收益");
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");
    EXPECT_EQ(window->suiComboBox1->count(), 0);
    EXPECT_EQ(window->Edit1->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), window->suiButton1);

    window->suiComboBox1->setFocus();
    window->suiButton1->setFocus();
    window->suiComboBox1->setFocus();
    EXPECT_EQ(window->suiComboBox1->items(), QStringList({"所有", "甲店", "O'Neil"}));
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");

    const auto figures = [&] {
        return QStringList{window->Edit1->text(), window->Edit2->text(), window->Edit3->text()};
    };
    window->suiButton1->click();
    EXPECT_EQ(figures(), QStringList({"13", "8.5", "4.5"}));
    testkit::typeText(window->suiComboBox1->lineEdit(), "O'Neil");
    window->suiButton1->click();
    EXPECT_EQ(figures(), QStringList({"2", "2.5", "-0.5"}));
    testkit::typeText(window->suiComboBox1->lineEdit(), "乙店");
    window->suiButton1->click();
    EXPECT_EQ(figures(), QStringList({"0", "0", "0"}));

    testkit::typeText(window->suiComboBox1->lineEdit(), "所有");
    window->DateTimePicker1->setDate(QDate(2012, 3, 20));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"日期不正确，请重新选择！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_EQ(figures(), QStringList({"0", "0", "0"}));
    window->DateTimePicker2->setDate(QDate(2012, 3, 20));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_EQ(figures(), QStringList({"100", "1", "99"}));
}

} // namespace postageprofittest

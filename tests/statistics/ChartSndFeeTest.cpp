#include "ChartTestSupport.h"
#include "statistics/ChartData.h"
#include "statistics/StaSndFee.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"

#include <QDateEdit>
#include <QPieSeries>
#include <QPushButton>

#include <gtest/gtest.h>

namespace chartsndfeetest {

using charttest::ShownSlice;

// An order of `shop` shipped on `sndTime` by `style` (a null QVariant: no style at all) with
// the actual postage `postage`.
void shipped(const QString &id, const QString &shop, const QString &sndTime, const QVariant &style,
             double postage, const QString &stage = "交易完成")
{
    rows::order(id)
        .shop(shop)
        .stage(stage)
        .shippingStyle(style)
        .actualPostage(postage)
        .set("sndTime", sndTime)
        .add();
}

void addShipments()
{
    rows::shop("甲").add();
    rows::shop("乙").add();
    shipped("S1", "甲", "2012-03-01", QVariant(QString()), 4);
    shipped("S2", "乙", "2012-03-02", QVariant(), 3);
    shipped("S3", "甲", "2012-03-05", "EMS", 10);
    shipped("S4", "乙", "2012-03-19", "ems", 5, "交易取消");
    shipped("S5", "甲", "2012-03-06", "YTO", 0);
    shipped("S6", "乙", "2012-03-07", "中通", 6);
    shipped("S7", "甲", "2012-02-29", "中通", 100);
    shipped("S8", "甲", "2012-03-20", "中通", 100);
}

// The styles of the period in style order with their postage: orders without a style are one
// row without a figure, a style without postage is listed at 0, a cancelled order's postage
// counts, and both ends of the period are included.
TEST(DeliveryCostTest, StylesOfThePeriodWithTheirPostage)
{
    TestProgramFolder folder;
    addShipments();
    struct Case
    {
        const char *name;
        std::optional<QString> shop;
        QDate first;
        QDate last;
        QList<double> values;
        QStringList labels;
    };
    const Case cases[] = {
        {"all shops",
         std::nullopt,
         QDate(2012, 3, 1),
         QDate(2012, 3, 19),
         {0, 15, 0, 6},
         {"", "EMS", "YTO", "中通"}},
        {"one shop",
         QString("甲"),
         QDate(2012, 3, 1),
         QDate(2012, 3, 19),
         {0, 10, 0},
         {"", "EMS", "YTO"}},
        {"one day", std::nullopt, QDate(2012, 3, 19), QDate(2012, 3, 19), {5}, {"ems"}},
        {"a shop that is none", QString("丙"), QDate(2012, 3, 1), QDate(2012, 3, 19), {}, {}},
        {"an empty period", std::nullopt, QDate(2012, 3, 20), QDate(2012, 3, 19), {}, {}},
    };
    for (const Case &c : cases) {
        const QList<ChartCategory> found = ReadDeliveryCosts(c.shop, c.first, c.last);
        QStringList labels;
        QList<double> values;
        for (const ChartCategory &category : found) {
            labels.append(category.label);
            values.append(category.value);
        }
        EXPECT_EQ(values, c.values) << c.name;
        if (c.labels.size() == labels.size()) {
            // Styles differing only in letter case are one style, shown by either spelling.
            for (int i = 0; i < labels.size(); ++i)
                EXPECT_EQ(labels.at(i).toLower(), c.labels.at(i).toLower()) << c.name;
        } else {
            ADD_FAILURE() << c.name << ": " << labels.join(",").toStdString();
        }
    }
}

// Styles are one style whatever the letter case of their spelling, and stand in the order
// of their letters without case: "ems" before "YTO" before "zto".
TEST(DeliveryCostTest, StylesGroupAndSortWithoutLetterCase)
{
    TestProgramFolder folder;
    shipped("C1", "甲", "2012-04-01", "zto", 1);
    shipped("C2", "甲", "2012-04-02", "YTO", 2);
    shipped("C3", "甲", "2012-04-03", "ems", 4);
    shipped("C4", "甲", "2012-04-04", "EMS", 8);
    shipped("C5", "甲", "2012-04-05", "Ems", 16);
    QStringList labels;
    QList<double> values;
    for (const ChartCategory &category :
         ReadDeliveryCosts(std::nullopt, QDate(2012, 4, 1), QDate(2012, 4, 30))) {
        labels.append(category.label.toLower());
        values.append(category.value);
    }
    EXPECT_EQ(labels, QStringList({"ems", "yto", "zto"}));
    EXPECT_EQ(values, QList<double>({28, 2, 1}));
}

class DeliveryCostWindowTest : public testkit::WindowTest<TForm_staSndFee>
{
};

// Opening computes nothing; 确定 draws a slice per style with postage, each in the colour of
// its place; a period without shipments empties the chart with its message.
TEST_F(DeliveryCostWindowTest, DrawsTheStylesAndSaysWhenThereIsNothing)
{
    addShipments();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "配送费用统计");
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_EQ(window->Series1->count(), 0);
    EXPECT_EQ(window->chartTitle(), "");

    window->suiButton1->click();
    const QList<ShownSlice> slices = charttest::shownSlices(window->Series1);
    ASSERT_EQ(slices.size(), 2);
    EXPECT_EQ(slices.at(0).label.toLower(), "ems");
    EXPECT_EQ(slices.at(0).value, 15);
    EXPECT_EQ(slices.at(0).colour, QColor(0, 255, 255));
    // YTO has no postage: no slice, but its place's colour is used up.
    EXPECT_EQ(slices.at(1), (ShownSlice{"中通", 6, QColor(128, 128, 128)}));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    window->DateTimePicker1->setDate(QDate(2012, 3, 21));
    window->DateTimePicker2->setDate(QDate(2012, 3, 25));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您要统计的数据不存在！");
    EXPECT_EQ(window->Series1->count(), 0);
}

// The period check: an end before the start by more than a day is refused and leaves the
// chart; a start just after the end is an empty period.
TEST_F(DeliveryCostWindowTest, ReversedPeriodIsRefused)
{
    addShipments();
    auto window = open();
    window->suiButton1->click();
    ASSERT_EQ(window->Series1->count(), 2);
    struct Case
    {
        QDate first;
        QDate last;
        const char *message;
    };
    for (const Case &c : {Case{QDate(2012, 3, 19), QDate(2012, 3, 17), "日期不正确，请重新选择！"},
                          Case{QDate(2012, 3, 19), QDate(2012, 3, 18), "您要统计的数据不存在！"}}) {
        window->DateTimePicker1->setDate(c.first);
        window->DateTimePicker2->setDate(c.last);
        window->suiButton1->click();
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
    }
    window->DateTimePicker1->setDate(QDate(2012, 3, 19));
    window->DateTimePicker2->setDate(QDate(2012, 3, 17));
    window->suiButton1->setFocus();
    window->suiButton1->click();
    EXPECT_TRUE(window->DateTimePicker1->hasFocus());
}

// The shop box lists "所有" and the shops once entered; the text in it, typed or chosen, is
// the shop.
TEST_F(DeliveryCostWindowTest, ShopBoxListsTheShopsAndTakesTypedText)
{
    addShipments();
    auto window = open();
    EXPECT_EQ(window->suiComboBox1->count(), 0);
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");
    window->suiComboBox1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->suiComboBox1->items(), (QStringList{"所有", "甲", "乙"}));
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");
    rows::shop("新店").add();
    window->suiButton1->setFocus();
    window->suiComboBox1->setFocus();
    EXPECT_EQ(window->suiComboBox1->count(), 3);

    window->suiComboBox1->setCurrentIndex(2);
    window->suiButton1->click();
    EXPECT_EQ(charttest::sliceLabels(window->Series1), (QStringList{"ems", "中通"}));
    window->suiComboBox1->setEditText("丙");
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "您要统计的数据不存在！");
}

} // namespace chartsndfeetest

#include "core/AppGlobals.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "OrderTextPrinting.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for an order window: one OrderPickBox per box of the window's table, and an edit
// box to move the focus to.
class PickBoxHost : public QWidget
{
public:
    // The default provider returns an empty list but is still a callable, because installing a
    // table that needs receiver names throws std::logic_error when none is given.
    explicit PickBoxHost(const QList<PickBoxSpec> &specs,
                         const PickListProviders &providers = {[] { return QStringList(); }})
    {
        auto *layout = new QVBoxLayout(this);
        for (const PickBoxSpec &spec : specs) {
            auto *box = new OrderPickBox(this);
            box->setObjectName(spec.box);
            layout->addWidget(box);
        }
        other = new QLineEdit(this);
        layout->addWidget(other);
        // Installing comes last: the boxes must already exist under their object names, since a
        // window that lacks them makes InstallPickBoxes throw.
        InstallPickBoxes(this, specs, providers);
    }

    // Throws on an unknown name instead of returning null, so a wrong box name in a test ends that
    // test with the name in the message and not in a crash.
    OrderPickBox *box(const QString &name) const
    {
        auto *found = findChild<OrderPickBox *>(name);
        if (!found)
            throw std::logic_error(name.toStdString());
        return found;
    }

    // Shows the window and makes it the active one, so that the focus moves as for the user.
    void activate()
    {
        // The window has to be visible before it can become active, and without an active window
        // setFocus would not deliver the focus events some lists are filled on.
        show();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this);
    }

    QLineEdit *other = nullptr;
};

// The list as the user sees it after dropping it down.
QStringList dropped(OrderPickBox *box)
{
    // Opening the popup is what gives the box the chance to read its list. It is closed again at
    // once, and the items stay for reading.
    box->showPopup();
    box->hidePopup();
    return box->items();
}

void addShop(const QString &name)
{
    Db::insertRow(MainConnStr, "zt_Shop", {{"Name", name}});
}

class OrderPickBoxTest : public ::testing::Test
{
protected:
    // Empties the tables that would otherwise mix shipped rows into the expected lists: the
    // regions in the local database and the custom price captions in the main one.
    void SetUp() override
    {
        for (const char *table : {"Adr_povince", "Adr_city", "Adr_area"})
            Db::exec(LocalConnStr, QStringLiteral("delete from ") + table);
        // The shipped captions of the custom prices are their own names; start without any.
        Db::exec(MainConnStr, "delete from zt_MyField where \"Type\" = 'Goods'");
    }

    // GoogleTest builds a new fixture for each test, so the folder is set up before SetUp runs and
    // the dialogs it records belong to one test alone.
    TestProgramFolder folder;
};

} // namespace

// The list has six places: three fixed names, then one place for each custom price, which stays an
// empty item while it has no caption.
TEST_F(OrderPickBoxTest, PriceTypesAreThreeFixedNamesAndThreeCaptions)
{
    {
        PickBoxHost window(QuilldeskPickBoxes());
        EXPECT_EQ(dropped(window.box("suiComboBox2")),
                  QStringList({"零售价", "会员价", "批发价", "", "", ""}));
    }
    // The second custom price fills the second of the three caption places, which is the fifth
    // item; its neighbours stay empty and nothing moves up.
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Goods"}, {"DefineField", "自定价2"}, {"DefineFieldName", "批发二价"}});
    PickBoxHost window(AddinfoPickBoxes());
    EXPECT_EQ(dropped(window.box("suiComboBox15")),
              QStringList({"零售价", "会员价", "批发价", "", "批发二价", ""}));
}

// A list of this kind is read once and then kept. Being empty makes it read again at the next
// drop, and for the shop box a double click empties it on purpose.
TEST_F(OrderPickBoxTest, FillOnceListsReadAgainOnlyAfterADoubleClickOrWhileEmpty)
{
    PickBoxHost window(QuilldeskPickBoxes());
    OrderPickBox *shop = window.box("ComboBox1");
    EXPECT_TRUE(dropped(shop).isEmpty());
    addShop("旗舰店");
    EXPECT_EQ(dropped(shop), QStringList({"旗舰店"})); // an empty list asks again

    // The list now holds one item, so the second shop stays unseen until the double click below.
    addShop("二店");
    EXPECT_EQ(dropped(shop), QStringList({"旗舰店"}));
    shop->setText("旗舰店");
    // The double click goes to the line edit, the part of the box the user really hits. It drops
    // the items but leaves the text, and the next drop reads both shops.
    QTest::mouseDClick(shop->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(shop->items().isEmpty());
    EXPECT_EQ(shop->text(), "旗舰店");
    EXPECT_EQ(dropped(shop), QStringList({"旗舰店", "二店"}));
    EXPECT_EQ(shop->text(), "旗舰店");

    // The other lists of the family keep what they read, double click or not.
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    PickBoxHost amendment(AddinfoPickBoxes());
    OrderPickBox *style = amendment.box("suiComboBox13");
    EXPECT_EQ(dropped(style), QStringList({"EMS"}));
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "顺丰"}});
    QTest::mouseDClick(style->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(dropped(style), QStringList({"EMS"}));
}

// Checks lists that are plain columns of a table: rows come in the order they were inserted unless
// the window asks for sorting, and neither missing nor repeated values are filtered out.
TEST_F(OrderPickBoxTest, CatalogueListsComeFromTheirTables)
{
    Db::insertRow(MainConnStr, "zt_CustomerClass", {{"Class", "批发客户"}});
    Db::insertRow(MainConnStr, "zt_CustomerClass", {{"Class", QVariant()}});
    Db::insertRow(MainConnStr, "zt_member_Grade", {{"Grade", "金卡"}});
    Db::insertRow(MainConnStr, "zt_member_Grade", {{"Grade", "金卡"}});
    Db::insertRow(MainConnStr, "zt_packageList", {{"package", "纸箱"}});
    // Inserted in an order that differs from name order, so that the unsorted and the sorted list
    // cannot be mistaken for each other.
    for (const char *name : {"b店", "A店", "c店"})
        addShop(name);

    PickBoxHost detail(TradeDetailPickBoxes());
    EXPECT_EQ(dropped(detail.box("suiDBComboBox2")), QStringList({"b店", "A店", "c店"}));
    EXPECT_EQ(dropped(detail.box("suiDBComboBox24")), QStringList({"纸箱"}));
    // A missing value is an empty item, a repeated one is listed again.
    detail.box("suiDBComboBox5")->fill();
    EXPECT_EQ(detail.box("suiDBComboBox5")->items(), QStringList({"批发客户", ""}));
    detail.box("suiDBComboBox6")->fill();
    EXPECT_EQ(detail.box("suiDBComboBox6")->items(), QStringList({"金卡", "金卡"}));

    // Only the cash sale keeps its shops in name order.
    PickBoxHost sale(SellPickBoxes());
    sale.box("suiComboBox3")->fill();
    EXPECT_EQ(sale.box("suiComboBox3")->items(), QStringList({"A店", "b店", "c店"}));
}

// The city list depends on the text of the province box, and the area list on the texts of both
// province and city. They are read again at each drop, so a changed text upstream shows at once.
TEST_F(OrderPickBoxTest, CityAndAreaListsFollowTheBoxesBeforeThem)
{
    // Both provinces have a city called 新区 with different areas, so an area list looked up by city
    // name alone would give the wrong towns.
    rows::province("33", "浙江")
        .city("3301", "杭州", {"西湖区", "上城区"})
        .city("3302", "新区", {"甲镇"})
        .add();
    rows::province("44", "广东").city("4401", "新区", {"乙镇", "丙镇"}).add();
    rows::province("99", "浙江").city("9901", "别处").add(); // a second province of one name

    PickBoxHost window(QuilldeskPickBoxes());
    OrderPickBox *province = window.box("suiComboBox10");
    OrderPickBox *city = window.box("suiComboBox11");
    OrderPickBox *area = window.box("suiComboBox12");
    EXPECT_EQ(dropped(province), QStringList({"浙江", "广东", "浙江"}));

    province->setText("浙江");
    // Two provinces are called 浙江, and the cities come from the first one: 别处, which belongs to
    // the second, is not offered.
    EXPECT_EQ(dropped(city), QStringList({"杭州", "新区"}));
    city->setText("新区");
    EXPECT_EQ(dropped(area), QStringList({"甲镇"}));
    province->setText("广东");
    // Only the province text changed, yet the areas are now those of the other 新区.
    EXPECT_EQ(dropped(area), QStringList({"乙镇", "丙镇"}));
    EXPECT_EQ(city->text(), "新区"); // nothing clears a text when the province changes

    // An empty province empties a list that held cities; so does an unknown one.
    province->setText("");
    EXPECT_TRUE(dropped(city).isEmpty());
    EXPECT_TRUE(dropped(area).isEmpty());
    // Typed text is compared as it stands: the trailing blank is not trimmed, the quote does not
    // end an SQL string and the % matches nothing but itself.
    for (const char *typed : {"浙江 ", "不存在", "浙'江", "%"}) {
        province->setText(typed);
        EXPECT_TRUE(dropped(city).isEmpty()) << typed;
        EXPECT_TRUE(dropped(area).isEmpty()) << typed;
        EXPECT_EQ(province->text(), typed);
    }
    province->setText("浙江");
    city->setText("杭'州");
    EXPECT_TRUE(dropped(area).isEmpty());
    // A failing query would have opened a dialog, so this shows that the quotes above gave empty
    // lists because nothing matched and not because of an SQL error.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty()) << folder.dialogs().lastText().toStdString();

    // The customer's address group reads its own boxes.
    window.box("suiComboBox6")->setText("广东");
    EXPECT_EQ(dropped(window.box("suiComboBox7")), QStringList({"新区"}));
}

// Setting a text, filling or clearing the list must not touch each other, and userTextChanged is
// sent for picks and typing but not for setText. Code that listens to the signal relies on this to
// tell the user's edits from the program's.
TEST_F(OrderPickBoxTest, TextAndListAreIndependentAndOnlyTheUserChangesTheText)
{
    PickBoxHost window(QuilldeskPickBoxes());
    OrderPickBox *price = window.box("suiComboBox2");
    QSignalSpy changes(price, &OrderPickBox::userTextChanged);

    price->setText("自定价格");
    EXPECT_EQ(dropped(price).size(), 6);
    EXPECT_EQ(price->text(), "自定价格");
    price->clearItems();
    EXPECT_EQ(price->text(), "自定价格");
    price->setText("零售价");
    EXPECT_EQ(changes.count(), 0);

    // Picking from the list.
    price->showPopup();
    // Row 1 is the second item, 会员价. Return in the view confirms it as a user's pick would.
    price->view()->setCurrentIndex(price->model()->index(1, 0));
    QTest::keyClick(price->view(), Qt::Key_Return);
    EXPECT_EQ(price->text(), "会员价");
    // An ASSERT, because the next line takes the last signal and there has to be one.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).toString(), "会员价");

    // Typing.
    window.activate();
    price->setFocus(Qt::TabFocusReason);
    // Selecting the old text first makes the typed letters replace it instead of being added to
    // it.
    price->lineEdit()->selectAll();
    QTest::keyClicks(price, "abc");
    EXPECT_EQ(price->text(), "abc");
    EXPECT_EQ(changes.last().at(0).toString(), "abc");

    // A program's text matching an item stays as it was set when the focus leaves.
    const int before = changes.count();
    price->setText("批发价");
    window.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(price->text(), "批发价");
    EXPECT_EQ(changes.count(), before);

    // Completion offers an item for a typed beginning, but never re-cases a program's text.
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    OrderPickBox *style = window.box("suiComboBox13");
    QSignalSpy styleChanges(style, &OrderPickBox::userTextChanged);
    EXPECT_EQ(dropped(style), QStringList({"EMS"}));
    style->setFocus(Qt::TabFocusReason);
    // Differs from the item EMS in letter case only, the case in which a completing combo box
    // could swap in its own spelling when the focus leaves.
    style->setText("ems");
    window.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(style->text(), "ems");
    EXPECT_EQ(styleChanges.count(), 0);
    style->setFocus(Qt::TabFocusReason);
    style->lineEdit()->selectAll();
    // One typed letter is completed to the whole item.
    QTest::keyClicks(style, "E");
    EXPECT_EQ(style->text(), "EMS");
    EXPECT_GE(styleChanges.count(), 1);

    // A read-only box keeps its text against picks.
    price->setReadOnly(true);
    // Row 0 is 零售价 while the box holds 批发价, so a pick that got through would be seen in the text.
    price->showPopup();
    price->view()->setCurrentIndex(price->model()->index(0, 0));
    QTest::keyClick(price->view(), Qt::Key_Return);
    EXPECT_EQ(price->text(), "批发价");
    EXPECT_EQ(changes.count(), before);
}

// Some boxes fill when the focus enters, others when it leaves. The cash sale's grade and price
// boxes are of the first kind, the amendment's delivery box of the second.
TEST_F(OrderPickBoxTest, EnteredAndLeftBoxesFillOnTheFocus)
{
    Db::insertRow(MainConnStr, "zt_member_Grade", {{"Grade", "金卡"}});
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    PickBoxHost sale(SellPickBoxes());
    sale.activate();
    OrderPickBox *grade = sale.box("suiComboBox1");
    EXPECT_TRUE(grade->items().isEmpty());
    grade->setFocus(Qt::TabFocusReason);
    // Stops here if the focus did not move, since an empty list below would then say nothing about
    // the filling.
    ASSERT_EQ(QApplication::focusWidget(), grade);
    EXPECT_EQ(grade->items(), QStringList({"金卡"}));
    sale.box("suiComboBox2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(sale.box("suiComboBox2")->items().size(), 6);

    PickBoxHost amendment(AddinfoPickBoxes());
    amendment.activate();
    // Puts the focus on a neutral widget first, so that entering and leaving the delivery box are
    // both real focus changes.
    amendment.other->setFocus(Qt::TabFocusReason);
    OrderPickBox *style = amendment.box("suiComboBox13");
    style->setText("自送");
    style->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(style->items().isEmpty());
    amendment.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(style->items(), QStringList({"EMS"}));
    EXPECT_EQ(style->text(), "自送");
}

// The receiver names come from a callback of the window, not from a table, and are asked for again
// at each entry even though the list is already filled.
TEST_F(OrderPickBoxTest, ReceiverNamesComeFromTheWindowAtEveryEntry)
{
    int calls = 0;
    PickListProviders providers;
    // The running number in the second name shows which call a list came from, so a kept list
    // differs from a fresh one.
    providers.receiverNames = [&calls] {
        ++calls;
        return QStringList({"张三", QStringLiteral("李四%1").arg(calls)});
    };
    PickBoxHost window(QuilldeskPickBoxes(), providers);
    window.activate();
    window.other->setFocus(Qt::TabFocusReason);
    // Counted from here because activating the window may already have set the focus on a box and
    // asked once.
    const int atStart = calls;
    OrderPickBox *receiver = window.box("suiComboBox3");
    receiver->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, atStart + 1);
    EXPECT_EQ(receiver->items().size(), 2);
    window.other->setFocus(Qt::TabFocusReason);
    receiver->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, atStart + 2);
    EXPECT_EQ(receiver->items(), QStringList({"张三", QStringLiteral("李四%1").arg(calls)}));

    // Both misuses fail while the window is being built: a table with a receiver list but no
    // provider, and a table whose boxes the window does not have.
    EXPECT_THROW(PickBoxHost(QuilldeskPickBoxes(), PickListProviders()), std::logic_error);
    QWidget empty;
    EXPECT_THROW(InstallPickBoxes(&empty, SellPickBoxes()), std::logic_error);
}

TEST_F(OrderPickBoxTest, CompletionFollowsTheWindowTables)
{
    for (const auto *specs :
         {&QuilldeskPickBoxes(), &SellPickBoxes(), &AddinfoPickBoxes(), &TradeDetailPickBoxes()}) {
        PickBoxHost window(*specs);
        for (const PickBoxSpec &spec : *specs) {
            // Compares addresses, which works because each table function hands out the same
            // object on every call. Completion is off for the whole amendment window and for the
            // boxes named ComboBox1.
            const bool expected = specs != &AddinfoPickBoxes() && spec.box != "ComboBox1";
            EXPECT_EQ(window.box(spec.box)->completion(), expected) << spec.box.toStdString();
        }
    }
}

TEST_F(OrderPickBoxTest, AFailingListIsReportedAndReadAgainNextTime)
{
    addShop("旗舰店");
    PickBoxHost window(TradeDetailPickBoxes());
    // Renaming the table makes the query fail while keeping its rows, so renaming it back restores
    // the list without new data.
    Db::exec(MainConnStr, "alter table zt_Shop rename to zt_Shop_away");
    OrderPickBox *shop = window.box("suiDBComboBox2");
    shop->setText("旧店");
    EXPECT_TRUE(dropped(shop).isEmpty());
    EXPECT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(shop->text(), "旧店");
    Db::exec(MainConnStr, "alter table zt_Shop_away rename to zt_Shop");
    // The failed read left the list empty, and an empty list asks again at the next drop.
    EXPECT_EQ(dropped(shop), QStringList({"旗舰店"}));
}

TEST(OrderPickListsTest, OnlyTheDiscountPriceKeepsTheMemberDiscount)
{
    // Only the exact text 折扣价 keeps the given discount, 0.85 staying 0.85. Anything else gives 1,
    // including the shorter 折扣 and the same word with a trailing blank.
    const struct
    {
        const char *priceType;
        double discount;
        double expected;
    } cases[] = {
        {"折扣价", 0.85, 0.85}, {"会员价", 0.85, 1}, {"零售价", 1, 1},
        {"折扣", 0.9, 1},       {"", 0.9, 1},        {"折扣价 ", 0.9, 1},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GradeDiscountAfterPriceTypeChange(c.priceType, c.discount), c.expected)
            << c.priceType;
}

/*
 * Drives OrderCustomerEntry, which fills the customer and receiver fields of an order window,
 * through a fake window that keeps texts in a hash and logs the other calls in order. The two
 * variants, manual order and cash sale, differ in which fields they overwrite, which messages they
 * show and in what sequence they act, so many tests compare whole step lists. Modal pickers block
 * their caller; whenOpen therefore has to queue its action before the call that opens the window.
 * Message boxes are answered and recorded by the dialogs of the test folder.
 */
#include "catalogue/SelCity.h"
#include "catalogue/SelCustomer.h"
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderCustomerEntry.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace customerentrytest {

using Answer = UserDialogs::Answer;
using Field = CustomerField;
using Variant = OrderCustomerEntry::Variant;

// A window as customer entry sees it.
class FakeFields : public CustomerEntryFields
{
public:
    // A field that was not set reads as empty text and is not added to the hash by reading.
    QString fieldText(Field field) const override { return texts.value(field); }
    // Text changes are not logged as steps; tests look at the final texts instead.
    void setFieldText(Field field, const QString &text) override { texts[field] = text; }
    void focusField(Field field) override { steps << QStringLiteral("focus %1").arg(int(field)); }
    void showOrderCount(const QString &caption, bool anyOrder) override
    {
        steps << caption + (anyOrder ? QStringLiteral(" red") : QStringLiteral(" grey"));
    }
    void setGradeDiscount(double factor) override
    {
        // The step records the price type as it stands at this moment, so "grade 会员价" also proves
        // that the price type was written before the discount was passed on. "?" would mean that
        // it had not been set.
        discount = factor;
        steps << QStringLiteral("grade %1").arg(texts.value(Field::PriceType, "?"));
    }
    void preDepositChosen() override { steps << QStringLiteral("red charge type"); }
    QWidget *entryWindow() override { return &window; }

    QHash<Field, QString> texts;
    QStringList steps;
    // No valid factor, so a discount that was not passed on is told apart from 1.
    double discount = -1;
    QWidget window;
};

QString focusOf(Field field)
{
    return QStringLiteral("focus %1").arg(int(field));
}

// Runs `step` on the modal window of type W as soon as it is open.
template <typename W> void whenOpen(std::function<void(W *)> step)
{
    // The timer fires in the event loop of the modal window, when the code under test is already
    // waiting inside it. `step` is copied into the timer, but what it captures by reference has to
    // live until the window closes. The step also has to close the window, or the test would hang.
    QTimer::singleShot(0, [step] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        // This assertion leaves just the lambda, not the test, but it keeps the step from running
        // on a null pointer.
        ASSERT_NE(window, nullptr);
        step(window);
    });
}

class OrderCustomerEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grade links the customer to price type 会员价 and factor 0.9, the values that the
        // "grade" step and the discount are checked against.
        rows::memberGrade("金卡").style("会员价").discount(0.9).add();
        rows::customer("buyer")
            .name("张三")
            .tel("0571-1")
            .email("a@b.c")
            .className("老客户")
            .grade("金卡")
            .set("Adr", "文一路1号")
            .set("Zip", "310000")
            .set("province", "浙江")
            .set("City", "杭州")
            .set("Area", "西湖区")
            .set("QQ", "123")
            .set("Remark", "先付款")
            .set("HintRemark", 1)
            .preDeposit(12.5)
            .blacklisted()
            .add();
        // These two orders are what the caption "2笔订单" counts.
        for (const char *id : {"JY1", "JY2"})
            rows::order(id).customer("buyer").add();
    }

    // Declared before the fields, so it is built first and destroyed last.
    TestProgramFolder folder;
    FakeFields fields;
};

// The manual variant trims the nickname, respects what was typed and adds the rest. QQ is the
// exception and is replaced, and the accepted offer replaces the charge type.
TEST_F(OrderCustomerEntryTest, ManualLookUpFillsEmptyFieldsOnlyAndReplacesQQ)
{
    OrderCustomerEntry entry(Variant::ManualOrder, fields);
    fields.texts[Field::Nickname] = " buyer ";
    fields.texts[Field::Tel] = "13900000001";
    fields.texts[Field::QQ] = "typed";
    fields.texts[Field::ChargeType] = "担保交易";
    // Accepts the pre-deposit offer, the one question among the three messages; the others merely
    // inform.
    folder.dialogs().answer(Answer::Ok);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(entry.nicknameKey(&enter));

    EXPECT_EQ(fields.texts[Field::Tel], "13900000001");
    EXPECT_EQ(fields.texts[Field::QQ], "123");
    for (const auto &[field, value] : QList<QPair<Field, QString>>{
             {Field::Name, "张三"},
             {Field::Email, "a@b.c"},
             {Field::Address, "文一路1号"},
             {Field::Zip, "310000"},
             {Field::CustomerClass, "老客户"},
             {Field::MemberGrade, "金卡"},
             {Field::Province, "浙江"},
             {Field::City, "杭州"},
             {Field::Area, "西湖区"},
             {Field::ChargeType, "客户预存款"},
             {Field::PriceType, "会员价"},
         })
        EXPECT_EQ(fields.texts[field], value) << int(field);
    EXPECT_EQ(fields.discount, 0.9);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"该客户是黑名单客户，请注意！", "先付款",
                           "该客户存在预存款，金额为：12.5，采用预存款结算吗？"}));
    EXPECT_EQ(folder.dialogs().shown()[2].title, "请确认");
    // Count, offer, grade rule, focus.
    EXPECT_EQ(fields.steps, QStringList({"2笔订单 red", "red charge type", "grade 会员价",
                                         focusOf(Field::AfterCustomer)}));
}

// The cash sale overwrites the typed phone number but leaves QQ and the customer class alone. It
// sets the focus before the grade rule and asks for the order count last.
TEST_F(OrderCustomerEntryTest, CashSaleLookUpOverwritesAndKeepsItsOwnOrder)
{
    OrderCustomerEntry entry(Variant::CashSale, fields);
    fields.texts[Field::Nickname] = "buyer ";
    fields.texts[Field::Tel] = "13900000001";
    fields.texts[Field::QQ] = "typed";
    // With the offer declined, neither the charge type nor the "red charge type" step may appear.
    folder.dialogs().answer(Answer::Cancel);
    entry.lookUp();
    EXPECT_EQ(fields.texts[Field::Tel], "0571-1");
    EXPECT_EQ(fields.texts[Field::Name], "张三");
    EXPECT_EQ(fields.texts[Field::QQ], "typed");
    // contains() is used because operator[] would insert the missing key and hide whether the
    // field was ever written.
    EXPECT_FALSE(fields.texts.contains(Field::CustomerClass));
    EXPECT_FALSE(fields.texts.contains(Field::ChargeType));
    // No blacklist warning and no remark; the count is asked for the text as typed.
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"该客户存在预存款，金额为：12.5，采用预存款结算吗？"});
    // The customer is found although the nickname ends in a blank, but the count goes by "buyer "
    // with the blank and so finds 0 orders.
    EXPECT_EQ(fields.steps,
              QStringList({focusOf(Field::AfterCustomer), "grade 会员价", "0笔订单 grey"}));

    // The limit is 50 bytes at two bytes for a Chinese character: 26 characters make 52 and are
    // refused. A refusal returns the focus to the nickname and does nothing else.
    const struct
    {
        QString nickname;
        QString message;
    } refused[] = {
        {"", "编号/网名不能为空！"},
        {QString(26, QChar(0x4E00)), "编号/网名太长，请简写！"},
    };
    for (const auto &c : refused) {
        folder.dialogs().clear();
        fields.steps.clear();
        fields.texts[Field::Nickname] = c.nickname;
        entry.lookUp();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(fields.steps, QStringList{focusOf(Field::Nickname)});
    }
    // 25 Chinese characters are 50 bytes: looked up (and not found).
    folder.dialogs().clear();
    fields.steps.clear();
    fields.texts[Field::Nickname] = QString(25, QChar(0x4E00));
    entry.lookUp();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    // Not finding the customer is silent and moves on to the name, as for a new customer. No order
    // count is shown.
    EXPECT_EQ(fields.steps, QStringList{focusOf(Field::Name)});
}

// A blank nickname is ignored by the manual order, where the cash sale refuses an empty one with a
// message.
TEST_F(OrderCustomerEntryTest, UnknownOrBlankNicknameAndTheShortcuts)
{
    OrderCustomerEntry entry(Variant::ManualOrder, fields);
    fields.texts[Field::Nickname] = "  ";
    entry.lookUp();
    EXPECT_TRUE(fields.steps.isEmpty());
    fields.texts[Field::Nickname] = "stranger";
    entry.lookUp();
    EXPECT_EQ(fields.steps, QStringList{focusOf(Field::Name)});
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Ctrl+D opens the manual order's picker, Ctrl+S the cash sale's; other keys are not taken.
    const struct
    {
        Variant variant;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool picker;
    } keys[] = {
        {Variant::ManualOrder, Qt::Key_D, Qt::ControlModifier, true},
        {Variant::ManualOrder, Qt::Key_S, Qt::ControlModifier, false},
        {Variant::CashSale, Qt::Key_S, Qt::ControlModifier, true},
        {Variant::CashSale, Qt::Key_D, Qt::ControlModifier, false},
        {Variant::ManualOrder, Qt::Key_D, Qt::NoModifier, false},
    };
    for (const auto &c : keys) {
        OrderCustomerEntry other(c.variant, fields);
        bool opened = false;
        if (c.picker)
            whenOpen<TForm_selCustomer>([&opened](TForm_selCustomer *picker) {
                opened = true;
                picker->reject();
            });
        QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(other.nicknameKey(&key), c.picker);
        EXPECT_EQ(opened, c.picker);
    }
}

// The remark needs both the hint flag and some text, and the offer needs a deposit above 0; -3 is
// not offered. A cash sale shows the remark after a pick but not after a look-up.
TEST_F(OrderCustomerEntryTest, RemarkHintAndPreDepositOfferNeedTheirValues)
{
    const struct
    {
        const char *nickname;
        bool hint;
        QString remark;
        double preDeposit;
        QStringList manualLookUp;
        QStringList cashLookUp;
        QStringList picker;
    } cases[] = {
        {"hint, no remark",
         true,
         "",
         5,
         {"该客户存在预存款，金额为：5，采用预存款结算吗？"},
         {"该客户存在预存款，金额为：5，采用预存款结算吗？"},
         {"该客户存在预存款，金额为：5，采用预存款结算吗？"}},
        {"remark, no hint", false, "备注", 0, {}, {}, {}},
        {"hint and remark", true, "备注", -3, {"备注"}, {}, {"备注"}},
    };
    for (const auto &c : cases) {
        // The table is left with one customer, so Return in the picker's grid can pick no other.
        Db::exec(MainConnStr, "DELETE FROM zt_Customer");
        rows::customer(c.nickname)
            .set("HintRemark", c.hint ? 1 : 0)
            .set("Remark", c.remark)
            .preDeposit(c.preDeposit)
            .add();
        for (Variant variant : {Variant::ManualOrder, Variant::CashSale}) {
            // The message list has to be emptied before the look-up and again before the pick,
            // because texts() returns what has been gathered since the last clear().
            folder.dialogs().clear();
            OrderCustomerEntry entry(variant, fields);
            fields.texts[Field::Nickname] = c.nickname;
            entry.lookUp();
            EXPECT_EQ(folder.dialogs().texts(),
                      variant == Variant::ManualOrder ? c.manualLookUp : c.cashLookUp)
                << c.nickname;
            folder.dialogs().clear();
            whenOpen<TForm_selCustomer>([](TForm_selCustomer *picker) {
                QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
            });
            entry.pick();
            EXPECT_EQ(folder.dialogs().texts(), c.picker) << c.nickname;
        }
    }
}

// An unknown or empty grade falls back to 零售价 with factor 1, and both variants follow the same
// rule.
TEST_F(OrderCustomerEntryTest, GradeRuleSetsPriceTypeAndDiscount)
{
    rows::memberGrade("批发户").style("批发价").discount(1).add();
    const struct
    {
        QString grade;
        QString priceType;
        double discount;
    } cases[] = {
        {"金卡", "会员价", 0.9},
        {"批发户", "批发价", 1},
        {"无此等级", "零售价", 1},
        {"", "零售价", 1},
    };
    for (Variant variant : {Variant::ManualOrder, Variant::CashSale}) {
        OrderCustomerEntry entry(variant, fields);
        for (const auto &c : cases) {
            fields.texts[Field::MemberGrade] = c.grade;
            // The preset value shows that the price type is overwritten in all four cases, the
            // fallback included.
            fields.texts[Field::PriceType] = "自定";
            entry.applyGrade();
            EXPECT_EQ(fields.texts[Field::PriceType], c.priceType) << c.grade.toStdString();
            EXPECT_EQ(fields.discount, c.discount) << c.grade.toStdString();
        }
    }
}

// Unlike the manual look-up, a pick replaces typed text, the nickname included. The cash sale
// leaves province and customer class as they were, and it focuses before it applies the grade,
// whereas the manual order focuses last.
TEST_F(OrderCustomerEntryTest, PickerReplacesEveryFieldInEachVariantsOrder)
{
    const struct
    {
        Variant variant;
        QStringList steps;
        bool withAddress;
    } cases[] = {
        {Variant::ManualOrder,
         {"2笔订单 red", "red charge type", "grade 会员价", focusOf(Field::AfterCustomer)},
         true},
        {Variant::CashSale,
         {"2笔订单 red", "red charge type", focusOf(Field::AfterCustomer), "grade 会员价"},
         false},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        fields.steps.clear();
        fields.texts.clear();
        fields.texts[Field::Nickname] = "typed";
        fields.texts[Field::Tel] = "13900000001";
        fields.texts[Field::Province] = "上海";
        OrderCustomerEntry entry(c.variant, fields);
        whenOpen<TForm_selCustomer>(
            [](TForm_selCustomer *picker) { QTest::keyClick(picker->DBGrid1, Qt::Key_Return); });
        folder.dialogs().answer(Answer::Ok);
        entry.pick();
        EXPECT_EQ(fields.texts[Field::Nickname], "buyer");
        EXPECT_EQ(fields.texts[Field::Tel], "0571-1");
        EXPECT_EQ(fields.texts[Field::QQ], "123");
        EXPECT_EQ(fields.texts[Field::MemberGrade], "金卡");
        EXPECT_EQ(fields.texts[Field::Province], c.withAddress ? "浙江" : "上海");
        // value() gives empty text when the cash sale has not written the class, so one comparison
        // serves both variants.
        EXPECT_EQ(fields.texts.value(Field::CustomerClass), c.withAddress ? "老客户" : "");
        EXPECT_EQ(fields.texts[Field::ChargeType], "客户预存款");
        // The picker warns of the blacklist itself; both variants show the remark.
        EXPECT_EQ(folder.dialogs().texts(),
                  QStringList({"该客户是黑名单客户，请注意！", "先付款",
                               "该客户存在预存款，金额为：12.5，采用预存款结算吗？"}));
        EXPECT_EQ(fields.steps, c.steps);
    }

    // Closed without a pick: nothing changes.
    fields.steps.clear();
    fields.texts.clear();
    OrderCustomerEntry entry(Variant::ManualOrder, fields);
    whenOpen<TForm_selCustomer>([](TForm_selCustomer *picker) { picker->reject(); });
    entry.pick();
    EXPECT_TRUE(fields.texts.isEmpty());
    EXPECT_TRUE(fields.steps.isEmpty());
}

// Orders are matched to the customer without regard to case, so JY3 of "BUYER" counts, and a
// finished order counts too. JY4 belongs to someone else: 3 in the caption, 3 in the list.
TEST_F(OrderCustomerEntryTest, CountButtonListsTheCustomersOrdersNewestFirst)
{
    rows::order("JY3").customer("BUYER").stage("交易完成").add();
    rows::order("JY4").customer("other").add();
    OrderCustomerEntry entry(Variant::ManualOrder, fields);
    entry.showOrderCount("buyer");
    EXPECT_EQ(fields.steps, QStringList{"3笔订单 red"});

    QStringList listed;
    QString customer;
    whenOpen<TForm_ShowTradeList>([&](TForm_ShowTradeList *list) {
        customer = list->TradeListCustomerID;
        // The rows have to be read while the window is open; closing it is what lets listOrders()
        // return.
        const RecordTableModel *orders = list->DBGrid1->records();
        for (int row = 0; row < orders->rowCount(); ++row)
            listed << orders->value(row, "TradeNO").toString();
        list->close();
    });
    fields.texts[Field::Nickname] = "buyer";
    entry.listOrders();
    EXPECT_EQ(customer, "buyer");
    EXPECT_EQ(listed, QStringList({"JY3", "JY2", "JY1"}));

    // An empty nickname lists nothing (no window would open).
    fields.texts[Field::Nickname].clear();
    entry.listOrders();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Receiver names come from the customer's own orders without repeats. R1 and R2 share the receiver
// 李四 but R1 alone was given an address, and the expected values are those of R1.
TEST_F(OrderCustomerEntryTest, ReceiverHistoryListsEachReceiverOnceAndFillsTheAddress)
{
    rows::order("R1")
        .customer("buyer")
        .receiver("李四")
        .phone("021-1")
        .address("漕溪路2号")
        .set("province", "上海")
        .set("City", "上海市")
        .set("Area", "徐汇区")
        .set("Zip", "200000")
        .add();
    rows::order("R2").customer("buyer").receiver("李四").phone("021-1").add();
    rows::order("R3").customer("buyer").receiver("王五").add();
    rows::order("R4").customer("other").receiver("赵六").add();
    EXPECT_EQ(ReceiverNamesOf("buyer"), QStringList({"李四", "王五"}));
    EXPECT_TRUE(ReceiverNamesOf("nobody").isEmpty());

    OrderCustomerEntry entry(Variant::ManualOrder, fields);
    fields.texts[Field::ReceiverZip] = "999999";
    fields.texts[Field::ReceiverTel] = "typed";
    // A name that is not in the history leaves the fields as they are.
    entry.fillReceiverFromHistory("buyer", "无此人");
    EXPECT_EQ(fields.texts[Field::ReceiverTel], "typed");
    entry.fillReceiverFromHistory("buyer", "李四");
    EXPECT_EQ(fields.texts[Field::ReceiverTel], "021-1");
    EXPECT_EQ(fields.texts[Field::ReceiverProvince], "上海");
    EXPECT_EQ(fields.texts[Field::ReceiverCity], "上海市");
    EXPECT_EQ(fields.texts[Field::ReceiverArea], "徐汇区");
    EXPECT_EQ(fields.texts[Field::ReceiverAddress], "漕溪路2号");
    EXPECT_EQ(fields.texts[Field::ReceiverZip], "200000");
    // Empty values of the earlier order are copied too.
    entry.fillReceiverFromHistory("buyer", "王五");
    EXPECT_EQ(fields.texts[Field::ReceiverZip], "");
}

// The picked area goes into the city field, and the window's own area field keeps its text. A
// typed postcode wins over the one from the table.
TEST_F(OrderCustomerEntryTest, AreaPickersFillProvinceCityAndAnEmptyPostcode)
{
    // With a single row left in the table, whichever grid is double-clicked can yield nothing but
    // 浙江 or 宁波.
    Db::exec(LocalConnStr, "DELETE FROM zip");
    Db::insertRow(LocalConnStr, "zip",
                  {{"Provice", "浙江"}, {"ID", 1}, {"Area", "宁波"}, {"Zip", "315000"}});
    const struct
    {
        const char *what;
        bool areaPicked;
        QString zipBefore;
        QString city;
        QString zip;
    } cases[] = {
        {"area, empty postcode", true, "", "宁波", "315000"},
        {"area, typed postcode", true, "310000", "宁波", "310000"},
        {"province only", false, "", "旧城", ""},
    };
    // The same cases run on both sets of fields, so a mix-up between customer and receiver would
    // show.
    for (bool receiver : {false, true}) {
        const Field province = receiver ? Field::ReceiverProvince : Field::Province;
        const Field city = receiver ? Field::ReceiverCity : Field::City;
        const Field zip = receiver ? Field::ReceiverZip : Field::Zip;
        const Field area = receiver ? Field::ReceiverArea : Field::Area;
        for (const auto &c : cases) {
            fields.texts.clear();
            fields.texts[city] = "旧城";
            fields.texts[area] = "旧区";
            fields.texts[zip] = c.zipBefore;
            OrderCustomerEntry entry(Variant::ManualOrder, fields);
            const bool areaPicked = c.areaPicked;
            whenOpen<TForm_selCity>([areaPicked](TForm_selCity *picker) {
                // A double-click in the second grid picks an area with its postcode. One in the
                // first picks the province alone, which leaves the old city in place and the
                // postcode empty.
                if (areaPicked)
                    emit picker->DBGrid2->gridDoubleClicked();
                else
                    emit picker->DBGrid1->gridDoubleClicked();
            });
            if (receiver)
                entry.pickReceiverArea();
            else
                entry.pickCustomerArea();
            EXPECT_EQ(fields.texts[province], "浙江") << c.what;
            EXPECT_EQ(fields.texts[city], c.city) << c.what;
            EXPECT_EQ(fields.texts[zip], c.zip) << c.what;
            EXPECT_EQ(fields.texts[area], "旧区") << c.what;
        }
    }
}

TEST(OrderCustomerEntryHelpersTest, ShopForPlatformTypeAndStripCommas)
{
    // This test has its own folder and no fixture, so it starts without the customer and order
    // rows and can begin with no shop at all.
    TestProgramFolder folder;
    // Without a shop the type itself serves as the name. A single shop is taken whatever its type,
    // hence 拍拍小店 for 淘宝网. From two shops on the type has to match, and no match gives empty text.
    // If several match, the one added first is returned.
    EXPECT_EQ(ShopNameForPlatformType("淘宝网"), "淘宝网");
    rows::shop("拍拍小店").type("拍拍网").add();
    EXPECT_EQ(ShopNameForPlatformType("淘宝网"), "拍拍小店");
    rows::shop("其它店").type("其它").add();
    EXPECT_EQ(ShopNameForPlatformType("淘宝网"), "");
    EXPECT_EQ(ShopNameForPlatformType("拍拍网"), "拍拍小店");
    rows::shop("淘宝二店").type("淘宝网").add();
    rows::shop("淘宝一店").type("淘宝网").add();
    EXPECT_EQ(ShopNameForPlatformType("淘宝网"), "淘宝二店");

    // Commas are removed wherever they stand; the rest is not checked for being a number, so text
    // made of commas alone ends up empty.
    EXPECT_EQ(StripCommas("1,280.00"), "1280.00");
    EXPECT_EQ(StripCommas(",,"), "");
    EXPECT_EQ(StripCommas("12.5"), "12.5");
}

} // namespace customerentrytest

/*
 * Submits staged orders in two ways, by a click in the staging window and by SubmitStagedOrders
 * with a progress bar and a label, and checks what each leaves in the order, customer, notice and
 * log tables. Both fixtures empty the notice policy and template tables and add the goods G1, so a
 * test that wants notices calls addNoticePolicies before it submits. The orders come from
 * staged(), whose common buyer and address let several of them merge into one. The remaining tests
 * call the ship-style and address-keyword functions directly with tables of cases.
 */
#include "core/AppGlobals.h"
#include "intake/StagedListRows.h"
#include "intake/capture/Postorder.h"
#include "intake/staging/StagedSubmitters.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stagedsubmitters_test {

// Staged orders of buyer "buyer" to 张三 at 文一路1号 in 小店, with a mobile number and an
// e-mail address so that notices can be queued.
rows::StagedOrderRow staged(const QString &tradeNo)
{
    // The key follows from the trade number, T1 giving T1-K, and the log and order ID checks look
    // for that text. The row is returned before add() is called, so a test can still change fields
    // such as the seller.
    return rows::stagedOrder(tradeNo)
        .key(tradeNo + "-K")
        .shop("小店")
        .buyer("buyer")
        .receiver("张三")
        .address("文一路1号")
        .phone("13812345678")
        .set("Email", "buyer@x.cn")
        .tradeTime("2012-03-18 09:30:00")
        .line(rows::stagedLine("G1", 1).price(10).total(10));
}

// Sorting by rowid gives the order of writing as long as rows are only added. The three-order test
// compares the whole list and relies on it.
QStringList logEvents()
{
    return rows::cellTexts(Db::select(MainConnStr, "SELECT Event FROM Log ORDER BY rowid"));
}

QStringList orderIds()
{
    return rows::cellTexts(Db::select(MainConnStr, "SELECT ID FROM zt_Trade ORDER BY RecID"));
}

// The Content of each policy repeats the Name of the mail template or the Title of the SMS text,
// so change such a pair together. Both policies carry the same Snd text, and one submitted order
// is expected to queue one mail and one SMS.
void addNoticePolicies()
{
    Db::insertRow(MainConnStr, "zt_MailPolicy",
                  {{"Reserved1", "mail"}, {"Snd", "登记订单"}, {"Content", "登记通知"}});
    Db::insertRow(MainConnStr, "zt_MailTemplate",
                  {{"Name", "登记通知"}, {"Title", "订单{.交易编码.}"}, {"Content", "谢谢"}});
    Db::insertRow(MainConnStr, "zt_MailPolicy",
                  {{"Reserved1", "sms"}, {"Snd", "登记订单"}, {"Content", "登记短信"}});
    Db::insertRow(MainConnStr, "zt_sms_title",
                  {{"Title", "登记短信"}, {"Content", "{.客户姓名.}，订单已登记"}});
}

class StagingWindowSubmitTest : public testkit::WindowTest<TForm_PostOrder>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Emptied so that no policy applies unless the test adds one. The test without a policy
        // depends on this.
        for (const char *table : {"zt_MailPolicy", "zt_MailTemplate", "zt_sms_title"})
            Db::exec(MainConnStr, QString("DELETE FROM ") + table);
        rows::goods("G1").add();
    }

    // 递交 of the staging window over the ticked orders, or the selected one.
    void submit(const QStringList &ticked, const QString &selected = QString())
    {
        // The window is opened here and its rows are ticked at once, so a test has to stage its
        // orders before it calls submit().
        auto window = open();
        EXPECT_TRUE(window->SpeedButton1->isEnabled());
        for (const QString &number : ticked)
            stagedlist::tick(window->ListView2, number);
        if (!selected.isEmpty())
            stagedlist::selectOnly(window->ListView2, selected);
        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
        listed = stagedlist::numbers(window->ListView2);
    }

    // Filled by submit() after the click, so it shows the list as the submission left it. Before
    // that call it is empty, and a check for an empty list would prove nothing.
    QStringList listed;
};

TEST_F(StagingWindowSubmitTest, TheRegistrationNoticesAreQueuedOnceTheOrderIsIn)
{
    addNoticePolicies();
    staged("T1").add();
    submit({}, "T1");

    // This stops the test when no order was made, since first() must not be called on an empty
    // list.
    ASSERT_EQ(orderIds().size(), 1);
    const QString id = orderIds().first();
    EXPECT_EQ(rows::countRows("zt_Mailing"), 1);
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT RcvNum FROM zt_sms_Snding").toString(),
              "13812345678");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT SndTo FROM zt_Mailing").toString(), "buyer@x.cn");
    // The order's log entry stands.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Event FROM zt_TradeLog WHERE TradeID = ?", {id})
                  .toString(),
              "录入订单");
    EXPECT_TRUE(listed.isEmpty());
}

TEST_F(StagingWindowSubmitTest, WithoutAPolicyNothingIsQueuedAndTheOrderStands)
{
    staged("T1").add();
    submit({}, "T1");
    EXPECT_EQ(orderIds().size(), 1);
    EXPECT_EQ(rows::countRows("zt_Mailing"), 0);
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 0);
    // A missing policy counts as a normal case and not as an error, so the user sees no message.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(StagingWindowSubmitTest, AFailingNoticeQueueIsShownAndTheOrderStays)
{
    addNoticePolicies();
    // With the table gone, queueing the mail fails in the database. The order must survive that
    // failure, and the message is recognised by the table name in it.
    Db::exec(MainConnStr, "DROP TABLE zt_Mailing");
    staged("T1").add();
    submit({}, "T1");
    EXPECT_EQ(orderIds().size(), 1);
    // The text joins TradeNO and PostStatus with a slash: T1/1 means the staged row stays marked
    // as posted although its notice failed.
    EXPECT_EQ(rows::stagedRows({"TradeNO"}, {"PostStatus"}), QStringList{"T1/1"});
    ASSERT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("zt_Mailing"))
        << folder.dialogs().lastText().toStdString();
    EXPECT_TRUE(listed.isEmpty()) << "the refill drops the posted order";
}

TEST_F(StagingWindowSubmitTest, ARowMergedEarlierInTheRunLogsTheFailureAndLeavesTheList)
{
    staged("T1").add();
    staged("T2").add();
    submit({"T1", "T2"});
    // From the last row: T2 takes T1 along; T1's visit finds it posted.
    EXPECT_EQ(orderIds().size(), 1);
    // The key in the message shows the direction of the run. Starting from the first row, T1 would
    // take T2 along and the log would name T2-K, as it does in the automatic run.
    EXPECT_TRUE(logEvents().contains("递交订单时，定位订单失败：T1-K")) << logEvents().join('|').toStdString();
    EXPECT_TRUE(listed.isEmpty());
}

TEST_F(StagingWindowSubmitTest, ANewPaipaiBuyerGetsNoQQAndTheDownloadUser)
{
    rows::shop("小店").type("拍拍网").add();
    staged("T1").add();
    submit({}, "T1");
    ASSERT_EQ(orderIds().size(), 1);
    const QSqlRecord customer = *Db::selectFirst(
        MainConnStr, "SELECT QQ, Operator FROM zt_Customer WHERE customerID = 'buyer'");
    // A NULL would pass here too, because toString() turns it into an empty text.
    EXPECT_EQ(customer.value("QQ").toString(), "");
    EXPECT_EQ(customer.value("Operator").toString(), "下载");
}

// Runs the submission without the staging window. The bar and the label are handed over only so
// that the tests can read the final progress from them.
class AutoSubmitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *table : {"zt_MailPolicy", "zt_MailTemplate", "zt_sms_title"})
            Db::exec(MainConnStr, QString("DELETE FROM ") + table);
        rows::goods("G1").add();
    }

    void run()
    {
        SubmitStagedOrders(&bar, &label);
    }

    // Members are built before SetUp runs, so the folder is in place when SetUp writes to the
    // database. Being declared first, it is also destroyed after the two widgets.
    TestProgramFolder folder;
    QProgressBar bar;
    QLabel label;
};

TEST_F(AutoSubmitTest, ThreeOrdersOfOneBuyerMakeOneOrderAtTheFirstVisit)
{
    // The policies are added on purpose: without them the empty queues checked at the end would
    // say nothing about the automatic run.
    addNoticePolicies();
    staged("T1").payTime("2012-03-18 10:00:00").set("Country", "中国").set("PayAccount", "pay@x.cn").add();
    staged("T2").set("Seller", "小王").add();
    staged("T3").set("Seller", "小李").add();
    run();

    const QStringList ids = orderIds();
    ASSERT_EQ(ids.size(), 1);
    // The ID ends in the key of T1, the first order visited. The window goes the other way and
    // starts at its last row.
    EXPECT_TRUE(ids.first().endsWith("T1-K"));
    // Each staged order brings one line of G1. The lines are not summed up, so the merged order
    // has three goods rows although the goods are the same.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT COUNT(*) FROM zt_TradeGoods").toInt(), 3);
    const QStringList events = logEvents();
    EXPECT_EQ(events, (QStringList{"递交订单时，定位订单失败：T2-K", "递交订单时，定位订单失败：T3-K"}));
    // Visits that find their order already posted still count, so one new order ends with 3/3.
    EXPECT_EQ(label.text(), "递交订单:3/3");
    EXPECT_EQ(bar.value(), 100);

    // The download's own columns: the seller empty on the first comes from the second.
    const QSqlRecord order = *Db::selectFirst(
        MainConnStr, "SELECT Seller, Country, Currency, Operator, RcvStyle, Rate FROM zt_Trade");
    EXPECT_EQ(order.value("Seller").toString(), "小王");
    EXPECT_EQ(order.value("Country").toString(), "中国");
    EXPECT_EQ(order.value("Currency").toString(), "");
    EXPECT_EQ(order.value("Operator").toString(), "");
    // The PayAccount of T1 arrives in this column.
    EXPECT_EQ(order.value("RcvStyle").toString(), "pay@x.cn");
    EXPECT_EQ(order.value("Rate").toDouble(), 1);
    // In SQL a NULL does not match purchases = 0, so a count of 3 also shows that each goods row
    // holds a real zero.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT COUNT(*) FROM zt_TradeGoods WHERE purchases = 0")
                  .toInt(),
              3);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Operator FROM zt_Customer WHERE customerID = 'buyer'")
                  .toString(),
              "蜘蛛");
    // No notices from the download.
    EXPECT_EQ(rows::countRows("zt_Mailing"), 0);
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 0);
}

TEST_F(AutoSubmitTest, NoReadyOrderShowsZeroOfZeroAndAFullBar)
{
    // One order is held and the other is already posted, so neither is ready and the total is 0.
    // The bar must still end at 100, although there is no share to work out from a total of zero.
    staged("T1").flag(FlagCode::Held).add();
    staged("T2").postStatus(PostStatusCode::Posted).buyer("other").add();
    run();
    EXPECT_EQ(label.text(), "递交订单:0/0");
    EXPECT_EQ(bar.value(), 100);
    EXPECT_TRUE(orderIds().isEmpty());
}

TEST_F(AutoSubmitTest, TheConfigSlotsDecideTheShipStyle)
{
    // Column names cannot be bound, so the slot number goes into the text, where one arg() call
    // replaces all three %1, while the values are bound. An UPDATE changes nothing without a row,
    // so the config row must be inserted first.
    const auto setSlot = [](int slot, const QString &shop, const QString &soft,
                            const QString &type) {
        Db::exec(AuxConnStr, QStringLiteral("UPDATE config SET SndStyle%1_Shop = ?, "
                                            "SndStyle%1_Soft = ?, SndStyle%1_Type = ?")
                                 .arg(slot),
                 {shop, soft, type});
    };
    const auto addMap = [](const QString &town, const QString &outAdr) {
        Db::insertRow(MainConnStr, "zt_sndMap",
                      {{"Province", "浙江省"},
                       {"town", town},
                       {"SndStyle", "圆通"},
                       {"OutAdr", outAdr},
                       {"SndStyle2", "EMS"}});
    };
    // With 自动匹配, the address 文一路1号 contains 文一 from the list 文一,文二, so SndStyle2 wins and gives
    // EMS. With 文三 nothing is found and SndStyle gives 圆通. Two map rows whose towns both contain
    // 西湖区 give an empty text instead of a pick between them.
    const struct
    {
        const char *name;
        bool configRow;
        int slot;
        QString type;
        QList<QPair<QString, QString>> maps; // town, OutAdr
        QString address;
        QString expected;
    } cases[] = {
        {"替换为 in slot 2", true, 2, "替换为", {}, "文一路1号", "顺丰"},
        {"an unknown action keeps the text", true, 2, "其它", {}, "文一路1号", "快递"},
        {"自动匹配, a word of the address listed", true, 2, "自动匹配", {{"西湖区", "文一,文二"}},
         "文一路1号", "EMS"},
        {"自动匹配, no word listed", true, 2, "自动匹配", {{"西湖区", "文三"}}, "文一路1号",
         "圆通"},
        {"自动匹配, two matching map rows", true, 2, "自动匹配",
         {{"西湖区", ""}, {"西湖区东", ""}}, "文一路1号", ""},
        {"自动匹配, no map row", true, 6, "自动匹配", {}, "文一路1号", ""},
        {"no config row", false, 2, "替换为", {}, "文一路1号", "快递"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(AuxConnStr, "DELETE FROM config");
        Db::exec(MainConnStr, "DELETE FROM zt_sndMap");
        if (c.configRow) {
            Db::exec(AuxConnStr, "INSERT INTO config (SndStyle1_Shop) VALUES ('平邮')");
            // Slot 1 holds another shop text, so the search has to pass over it to reach the slot
            // under test.
            setSlot(1, "平邮", "中通", "替换为");
            setSlot(c.slot, "快递", "顺丰", c.type);
            // A later slot of the same text is never tried.
            if (c.slot < 6)
                setSlot(6, "快递", "韵达", "替换为");
        }
        for (const auto &[town, outAdr] : c.maps)
            addMap(town, outAdr);
        // The province is given with blanks around it and without 省, and must still find the map
        // row of 浙江省.
        EXPECT_EQ(ConfigShipStyle("快递", " 浙江 ", "西湖区", c.address), c.expected);
    }
}

TEST_F(AutoSubmitTest, TheOrderTakesTheShipStyleOfItsSlot)
{
    Db::exec(AuxConnStr, "DELETE FROM config");
    // Only slot 2 is filled, so an unset slot 1 must not end the search.
    Db::exec(AuxConnStr, "INSERT INTO config (SndStyle2_Shop, SndStyle2_Soft, SndStyle2_Type) "
                         "VALUES ('快递', '顺丰', '替换为')");
    staged("T1").shipStyle("快递").add();
    run();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sndStyle FROM zt_Trade").toString(), "顺丰");
}

TEST(AutoMatchShipStyleTest, EmptyProvinceOrTownAndLikeCharactersMatchNothing)
{
    TestProgramFolder folder;
    Db::insertRow(MainConnStr, "zt_sndMap",
                  {{"Province", "浙江省"}, {"town", "西湖区"}, {"SndStyle", "圆通"}});
    // A part of the name is enough, as 浙江 finds 浙江省. This call also proves that the row can be
    // found, so the empty results below are due to their arguments.
    EXPECT_EQ(AutoMatchShipStyle("浙江", "西湖", ""), "圆通");
    // An empty text is part of every name and would fit any row, so it needs a refusal of its own.
    EXPECT_EQ(AutoMatchShipStyle("", "西湖", ""), "");
    EXPECT_EQ(AutoMatchShipStyle("浙江", "", ""), "");
    // Values are bound: a % or _ matches only itself.
    EXPECT_EQ(AutoMatchShipStyle("%", "西湖", ""), "");
    EXPECT_EQ(AutoMatchShipStyle("浙江", "__", ""), "");
}

// The list is split at the plain comma only and its pieces are not trimmed. Empty pieces are
// skipped: otherwise "A区," would be found in every address, since each text contains the empty
// one.
TEST(AddressHasKeywordTest, KeywordsAreTakenAsTheyStand)
{
    const struct
    {
        QString address;
        QString keywords;
        bool found;
    } cases[] = {
        {"东B路8号", "A区,B路", true},
        {"东B路8号", "A区, B路", false}, // the blank counts
        {"东B路8号", "A区，B路", false}, // a full-width comma separates nothing
        {"东B路8号 A区，B路", "A区，B路", true},
        {"东B路8号", "A区,", false},
        {"东B路8号", ",,8号", true},
        {"东B路8号", "   ", false},
        {"   ", "B路", false},
        {"", "B路", false},
        {"东B路8号", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddressHasKeyword(c.address, c.keywords), c.found)
            << c.address.toStdString() << " / " << c.keywords.toStdString();
}

} // namespace stagedsubmitters_test

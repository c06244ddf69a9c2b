/*
 * Runs the mail, SMS, notepad and template commands against a real main window and a test
 * database, and checks what the user would see and what the order log keeps.
 * RegisterMessagingCommands ties the commands to the window and fills the shared Openers, through
 * which the ship dialog, the review window and the customer file reach the messaging windows. A
 * test first queues a callback for the window it expects, then triggers the command; the callback
 * reads the window and closes it while the command is still running. What was recorded is compared
 * after the command returns.
 */
#include "core/AppGlobals.h"
#include "customer/CellPhoneList.h"
#include "customer/Customer.h"
#include "messaging/CustomerNotify.h"
#include "messaging/DefineModel.h"
#include "messaging/MS.h"
#include "messaging/MSResult.h"
#include "messaging/MessagingCommands.h"
#include "messaging/Notes.h"
#include "messaging/Notify.h"
#include "order/review/Contact.h"
#include "order/shipping/SndGoods.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/LayoutList.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for the mail client: counts the links it is handed.
class CountedMailLinks : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices keeps one handler per scheme for the whole process, so the destructor has
    // to take this one out again before the object is gone. The slot is found by its name, which
    // is why the class needs Q_OBJECT and the moc include at the end.
    CountedMailLinks() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~CountedMailLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    int count = 0;

public slots:
    void open(const QUrl &) { ++count; }
};

// Order T1 of "buyer" at the shipping stage, a 发货通知 template, and the messaging commands
// registered.
class MessagingCommandsTest : public ::testing::Test
{
protected:
    // The order's customer name is 张三 while its customer is "buyer", so a mail shows which of the
    // two a placeholder was filled from. No waybill is given here; a test that expects one in the
    // mail has to supply it itself.
    void SetUp() override
    {
        rows::goods("A").stock(10).add();
        rows::customer("buyer").email("buyer@x.cn").add();
        rows::courier("顺丰");
        rows::package("纸箱", 1);
        rows::order("T1")
            .customer("buyer")
            .customerName("张三")
            .stage("收款发货")
            .line(rows::line("A", 3).name("T恤"))
            .add();
        Db::insertRow(MainConnStr, "zt_MailTemplate",
                      {{"Name", "发货"},
                       {"Type", "发货通知"},
                       {"Title", "{.交易编码.}已发出"},
                       {"Content", "{.客户姓名.}：运单{.包裹编号.}"}});
        RegisterMessagingCommands(shell.window);
    }
    // The openers are reached through static functions and outlive the fixture. They are emptied
    // here, while the main window they were registered with still exists, so that the next test
    // doesn't start with commands tied to a destroyed window.
    void TearDown() override
    {
        Openers::noticeMail().uninstall();
        Openers::orderSms().uninstall();
        Openers::bulkSms().uninstall();
        Openers::customerNotify().uninstall();
    }

    // Declared before the shell, so the folder is set up before the main window is built and
    // removed only after the window is destroyed.
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
};

// The ship dialog's 发货通知 opens the notice window on the order, with the waybill typed in
// the dialog already in the mail.
TEST_F(MessagingCommandsTest, TheShipDialogsNoticeOpensTheNoticeWindow)
{
    ASSERT_TRUE(Openers::noticeMail().installed());
    TForm_SndGoods dialog;
    dialog.TradeID = "T1";
    dialog.TradeNO = "T1";
    dialog.CustomerID = "buyer";
    dialog.ShopName = "小店";
    dialog.ActualPostage = "8";
    dialog.ShipStyle = "顺丰";
    dialog.WaybillNo = "SF009";
    dialog.PackageName = "纸箱";
    dialog.NotYetShipped = true;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.BitBtn3->isEnabled());

    CountedMailLinks client;
    bool seen = false;
    // Queued before the click, because the notice window comes up while the click is still being
    // handled. The checks sit inside the callback and would be skipped silently if no window
    // appeared; seen catches that case.
    testkit::whenUp<TForm_notify>([&](TForm_notify *window) {
        seen = true;
        EXPECT_EQ(window->windowTitle(), "通知");
        EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");
        EXPECT_EQ(window->suitempComboBox1->currentText(), "发货");
        // The template title {.交易编码.}已发出 becomes T1已发出. In the body, {.客户姓名.} gives 张三 and
        // {.包裹编号.} gives SF009, a number that so far stands only in the dialog's WaybillNo.
        EXPECT_EQ(window->suiEdit2->text(), "T1已发出");
        EXPECT_EQ(window->RichEdit1->toPlainText(), "张三：运单SF009");
        QTest::mouseClick(window->ToolButton1, Qt::LeftButton);
        QTest::mouseClick(window->ToolButton2, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(client.count, 1);
    // One log entry for the one link handed over; the ship dialog is still open afterwards, as
    // sending a notice does not finish the shipment.
    EXPECT_EQ(rows::tradeLog("T1"), QStringList({"发货通知"}));
    EXPECT_TRUE(dialog.isVisible());
}

// The opener answers whether the mail went out.
TEST_F(MessagingCommandsTest, TheOpenerReportsWhetherTheMailWasSent)
{
    CountedMailLinks client;
    // Both passes share one client, so its count adds up over them: 0 after the pass that only
    // closes the window, 1 after the pass that sends first. A link opened without sending would
    // make the total 2.
    for (const bool send : {false, true}) {
        Openers::NoticeMail mail;
        mail.TemplateCode = "FHTZ";
        mail.MailSubject = "来自“小店”的发货通知";
        mail.MailTo = "buyer@x.cn";
        mail.TradeID = "T1";
        testkit::whenUp<TForm_notify>([send](TForm_notify *window) {
            if (send)
                window->N26->trigger();
            window->N29->trigger();
        });
        // The return value is true in both passes: it tells that the window was run, not that a
        // mail left. Callers have to read mail.Sent for that.
        EXPECT_TRUE(Openers::noticeMail().open(&shell.window, mail));
        EXPECT_EQ(mail.Sent, send);
    }
    EXPECT_EQ(client.count, 1);
}

// 成交通知 of the review window where no mail client takes the link: 发送 says so, and the
// order is neither marked notified nor logged.
TEST_F(MessagingCommandsTest, ANoticeNoMailClientTookIsToldAndNotLogged)
{
    // Unlike the two tests before it, this one creates no CountedMailLinks, so nothing here takes
    // the mailto link.
    rows::order("R1").customer("buyer").shop("小店").stage("确认订单").add();
    auto review = testkit::shownActive(std::make_unique<TForm_contact>());
    review->ListView2->selectOnly(review->ListView2->rows()->rowOfKey("R1"));
    bool seen = false;
    testkit::whenUp<TForm_notify>([&](TForm_notify *window) {
        seen = true;
        QTest::mouseClick(window->ToolButton1, Qt::LeftButton);
        // A refused link leaves the window open with Sent still false, so the callback has to
        // close it through N29 before the review command can return.
        EXPECT_FALSE(window->Sent);
        window->N29->trigger();
    });
    review->N7->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(folder.dialogs().lastText(),
              "没有找到默认的邮件程序，邮件未发出！请先在系统设置中选定默认的邮件程序。");
    EXPECT_TRUE(rows::tradeLog("R1").isEmpty());
    EXPECT_EQ(rows::orderValue("R1", "bNotify").toInt(), 0);
}

// 手机短信 opens the SMS window with nothing set; the customer file's and the review window's
// SMS commands open it for their customer or order, and the bulk window takes their rows.
TEST_F(MessagingCommandsTest, TheSmsCommandsOpenTheSmsWindows)
{
    ASSERT_TRUE(shell.window.commandReady("N14"));
    ASSERT_TRUE(Openers::orderSms().installed());
    ASSERT_TRUE(Openers::bulkSms().installed());
    rows::customer("手机客户").cellphone("13912345678").add();
    rows::order("R1").customer("手机客户").stage("确认订单").line(rows::line("A", 1)).add();

    QStringList opened;
    // Each call arms the callback for one window only, so it is repeated before every command. The
    // recorded text is title|number|order|stage, and an empty part means the command did not set
    // it.
    const auto noteSmsWindow = [&opened] {
        testkit::whenUp<TForm_MS>([&opened](TForm_MS *window) {
            opened << window->windowTitle() + '|' + window->ComboBox1->currentText() + '|'
                          + window->TradeID + '|' + window->CallerStage;
            window->close();
        });
    };
    // The menu command passes nothing, giving 手机短信|||. The customer file passes only the customer,
    // whose number is looked up: 手机短信|13912345678||. The review window adds its order and stage:
    // R1|订单审核.
    noteSmsWindow();
    shell.window.runMenuCommand("N14");
    noteSmsWindow();
    SendSmsFromCustomerList(&shell.window, {}, "手机客户");

    auto review = testkit::shownActive(std::make_unique<TForm_contact>());
    review->ListView2->selectOnly(review->ListView2->rows()->rowOfKey("R1"));
    ASSERT_TRUE(review->SpeedButton11->isEnabled());
    noteSmsWindow();
    review->SpeedButton11->click();
    EXPECT_EQ(opened, (QStringList{"手机短信|||", "手机短信|13912345678||",
                                   "手机短信|13912345678|R1|订单审核"}));

    // Starts at -1 so that a window that never came up is told apart from one that opened with no
    // rows.
    int bulkRows = -1;
    testkit::whenUp<TForm_MSResult>([&bulkRows](TForm_MSResult *window) {
        bulkRows = window->ListView2->records()->rowCount();
        window->close();
    });
    EXPECT_TRUE(Openers::bulkSms().open(&shell.window, {{"13912345678", "x", "a", "1", "k"}}));
    EXPECT_EQ(bulkRows, 1);
}

// 服务 > 记事本 and the tray menu's 记事本 both run the notepad modally.
TEST(NotepadCommandTest, NotepadRunsModallyFromTheMenuAndTheTray)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // This test does not use the fixture, whose SetUp has already registered the commands; only so
    // can N140 be seen going from not ready to ready.
    EXPECT_FALSE(main.commandReady("N140"));
    RegisterMessagingCommands(main);
    EXPECT_TRUE(main.commandReady("N140"));

    QStringList opened;
    const auto closeWhenOpen = [&] {
        // The zero timer fires inside the notepad's own event loop, since the menu command does
        // not return until the notepad closes. If the notepad were not modal, activeModalWidget
        // would not give it, nothing would be noted and the comparison below would fail.
        QTimer::singleShot(0, [&] {
            if (auto *notes = qobject_cast<TForm_notes *>(QApplication::activeModalWidget())) {
                opened << notes->windowTitle() + '|' + main.statusPanelText(2);
                notes->close();
            }
        });
    };
    closeWhenOpen();
    main.runMenuCommand("N140");
    closeWhenOpen();
    ASSERT_TRUE(main.trayIcon());
    main.trayIcon()->notepadAction->trigger();
    EXPECT_EQ(opened, (QStringList{"记事本| 记事本", "记事本| 记事本"}));
    // The notepad's parent is the main window, which lives on, so a closed notepad that was not
    // freed would still be found among its children.
    EXPECT_TRUE(main.findChildren<TForm_notes *>().isEmpty());
    Openers::noticeMail().uninstall();
    Openers::customerNotify().uninstall();
}

// 服务 > 邮件模板 runs the template editor modally and frees it.
TEST_F(MessagingCommandsTest, TheTemplateEditorRunsModallyFromTheMenu)
{
    TForm_main &main = shell.window;
    ASSERT_TRUE(main.commandReady("N159"));
    QStringList seen;
    testkit::whenUp<TForm_DefineModel>([&](TForm_DefineModel *editor) {
        seen << editor->windowTitle();
        // Collects each top-level kind with its number of templates. SetUp stores a single
        // template, of type 发货通知, so that kind shows 1 and the other four stay listed with 0.
        for (int i = 0; i < editor->TreeView1->topLevelItemCount(); ++i)
            seen << editor->TreeView1->topLevelItem(i)->text(0) + ":" +
                        QString::number(editor->TreeView1->topLevelItem(i)->childCount());
        editor->close();
    });
    main.runMenuCommand("N159");
    EXPECT_EQ(seen, QStringList({"邮件模板", "成交通知:0", "发货通知:1", "交易提醒:0", "收款通知:0",
                                 "客户管理:0"}));
    EXPECT_TRUE(main.findChildren<TForm_DefineModel *>().isEmpty());
}

// The customer file's 发邮件 and 邮件联系 wait for the customer mail window and then open it on
// the selected customer.
TEST_F(MessagingCommandsTest, TheCustomerFilesMailCommandsOpenTheCustomerMailWindow)
{
    // SetUp has already installed this opener; it is taken out to get the waiting state back. The
    // first customer window is closed by the inner scope, and a new one is opened after
    // registering again.
    Openers::customerNotify().uninstall();
    {
        auto waiting = testkit::openSized<TForm_Customer>(1200, 760);
        EXPECT_FALSE(waiting->SpeedButton8->isEnabled());
        EXPECT_FALSE(waiting->N22->isEnabled());
    }
    RegisterMessagingCommands(shell.window);
    // The only 客户管理 template, so the mail window starts with it: {.客户网名.}您好 becomes buyer您好 for
    // the customer in row 0.
    Db::insertRow(MainConnStr, "zt_MailTemplate",
                  {{"Name", "问候"}, {"Type", "客户管理"}, {"Content", "{.客户网名.}您好"}});
    auto window = testkit::openSized<TForm_Customer>(1200, 760);
    ASSERT_TRUE(window->SpeedButton8->isEnabled());
    ASSERT_TRUE(window->N22->isEnabled());
    window->ListView1->selectRow(0);

    QStringList opened;
    const auto look = [&](TForm_CustomerNotify *mail) {
        opened << mail->windowTitle() + "|" + mail->suiEdit1->text() + "|" +
                      mail->RichEdit1->toPlainText();
        mail->close();
    };
    testkit::whenUp<TForm_CustomerNotify>(look);
    QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
    testkit::whenUp<TForm_CustomerNotify>(look);
    window->N22->trigger();
    EXPECT_EQ(opened, QStringList({"通知客户|buyer@x.cn|buyer您好", "通知客户|buyer@x.cn|buyer您好"}));
    EXPECT_TRUE(window->findChildren<TForm_CustomerNotify *>().isEmpty());
}

} // namespace

#include "MessagingCommandsTest.moc"

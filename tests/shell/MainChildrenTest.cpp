/*
 * Drives the child windows of the main window together with the tab strip that mirrors them. An
 * opening has two steps: ActivateOpenChild brings an open window forward or marks an opening as
 * pending, and AddChildTab adds the tab and ends the pending state. A tab's text is the window's
 * caption plus three blanks, except for the navigation page, whose tab has the bare caption.
 * Closed windows are deleted later through the event queue, so several tests deliver the
 * DeferredDelete events themselves before they look at the result.
 */
#include "MainWindowFixture.h"

#include "shell/MainTabStrip.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(MainChildrenTest, SecondOpeningBringsTheOpenWindowForward)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();

    QWidget *goods = fixture.openChild("货品目录");
    ASSERT_NE(goods, nullptr);
    fixture.openChild("客户管理");
    EXPECT_EQ(fixture.selectedTab(), "客户管理   ");

    // Null means that no second window was made; the lists below keep the order of the first
    // openings.
    EXPECT_EQ(fixture.openChild("货品目录"), nullptr);
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "货品目录", "客户管理"}));
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "货品目录   ", "客户管理   "}));
    EXPECT_EQ(main.activeChild(), goods);
    EXPECT_EQ(fixture.selectedTab(), "货品目录   ");
    EXPECT_FALSE(ChildOpenPending);
}

TEST(MainChildrenTest, PendingOpeningRefusesOthersUntilTheTabIsAdded)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();

    // False tells the caller to make the window itself and sets ChildOpenPending. While that is
    // set, the call returns true even for 货品目录, which is not open, so its caller makes nothing.
    EXPECT_FALSE(main.ActivateOpenChild("订单审核"));
    EXPECT_TRUE(ChildOpenPending);
    EXPECT_TRUE(main.ActivateOpenChild("货品目录"));
    // Finishes the pending opening by hand: first the window, then its tab, which clears the flag.
    main.showChild(MainWindowFixture::window("订单审核"));
    main.AddChildTab();
    EXPECT_FALSE(ChildOpenPending);
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "订单审核   "}));

    // A window that cannot be made leaves no opening pending.
    EXPECT_EQ(
        main.openChildTab("坏窗口", []() -> QWidget * { throw std::runtime_error("无法打开"); }),
        nullptr);
    // openChildTab catches the exception, shows its text and returns null. A flag left set would
    // make the next opening be refused.
    EXPECT_FALSE(ChildOpenPending);
    EXPECT_EQ(fixture.folder.dialogs().lastText(), "无法打开");
    EXPECT_NE(fixture.openChild("货品目录"), nullptr);
}

TEST(MainChildrenTest, MinimisedWindowComesBackMaximisedFromItsCommandOrTab)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    QWidget *goods = fixture.openChild("货品目录");
    fixture.openChild("客户管理");
    // Each child sits in a QMdiSubWindow, and it is this frame that is minimised or maximised, not
    // the child itself.
    auto *frame = qobject_cast<QMdiSubWindow *>(goods->parentWidget());
    ASSERT_NE(frame, nullptr);

    frame->showMinimized();
    fixture.openChild("货品目录");
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(main.activeChild(), goods);

    frame->showMinimized();
    // Selecting the index that is already current signals no change, so the test goes to another
    // tab first and then back.
    main.PageControl1->setCurrentIndex(2); // 客户管理
    main.PageControl1->setCurrentIndex(1); // the user picks 货品目录
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(main.activeChild(), goods);
    EXPECT_EQ(fixture.selectedTab(), "货品目录   ");
}

TEST(MainChildrenTest, ClosingAWindowRemovesExactlyItsTab)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.openChild("货品目录");
    // The QPointer turns null once the widget is destroyed, which is checked below.
    QPointer<QWidget> customers = fixture.openChild("客户管理");
    fixture.openChild("当前库存");

    // The window's own close (its close button) takes its frame and tab along.
    customers->close();
    QCoreApplication::processEvents();
    // processEvents() does not deliver deletions deferred at this loop level, so they are sent
    // explicitly; until then the closed widget still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(customers.isNull());
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "货品目录   ", "当前库存   "}));
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "货品目录", "当前库存"}));
    // Which neighbour comes forward is left open; the selected tab only has to belong to the
    // active window.
    EXPECT_EQ(fixture.selectedTab(), main.activeChild()->windowTitle() + QStringLiteral("   "));
}

TEST(MainChildrenTest, CloseButtonAndDoubleClickCloseTheWindowInFront)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    // The button stays hidden while the navigation page is the only window.
    EXPECT_FALSE(main.SpdClose->isVisibleTo(main.PageControl1));

    // The navigation page in front: nothing closes.
    QTest::mouseClick(main.PageControl1, Qt::LeftButton, {},
                      main.PageControl1->tabRect(0).center());
    QTest::mouseDClick(main.PageControl1, Qt::LeftButton, {},
                       main.PageControl1->tabRect(0).center());
    main.CloseActiveChild();
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});

    fixture.openChild("货品目录");
    fixture.openChild("客户管理");
    EXPECT_TRUE(main.SpdClose->isVisibleTo(main.PageControl1));
    const QRect selected = main.PageControl1->tabRect(2);
    // The button sits in the upper right of the selected tab, 19 pixels in from the right edge and
    // 2 down. A tab at x = 200 that is 100 wide puts it at x = 281.
    EXPECT_EQ(main.SpdClose->geometry().topLeft(),
              QPoint(selected.x() + selected.width() - 19, selected.y() + 2));
    EXPECT_EQ(main.SpdClose->toolTip(), "关闭当前窗体");

    QTest::mouseClick(main.SpdClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "货品目录"}));
    EXPECT_EQ(main.activeChild()->windowTitle(), "货品目录");
    EXPECT_EQ(fixture.selectedTab(), "货品目录   ");
    // Goes back to the navigation page so that the click below really has to bring the other
    // window forward.
    main.PageControl1->setCurrentIndex(0);

    // A double-click on a tab: its first click brings that tab's window forward.
    const QPoint goodsTab = main.PageControl1->tabRect(1).center();
    QTest::mouseClick(main.PageControl1, Qt::LeftButton, {}, goodsTab);
    EXPECT_EQ(main.activeChild()->windowTitle(), "货品目录");
    QTest::mouseDClick(main.PageControl1, Qt::LeftButton, {}, goodsTab);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
}

TEST(MainChildrenTest, NavigationPageOnlyMinimisesWhenClosed)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    QWidget *frame = Form_Navigate->parentWidget();
    frame->close();
    // The close is turned into minimising, so the Form_Navigate pointer stays valid and the first
    // tab stays in place.
    EXPECT_TRUE(Form_Navigate);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});

    fixture.openChild("货品目录");
    main.PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(main.activeChild(), Form_Navigate);
}

TEST(MainChildrenTest, CloseOtherChildrenKeepsNavigationAndOrderEntry)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.openChild("订单登记");
    for (const char *caption : {"货品目录", "客户管理", "当前库存", "订单查询", "店铺业绩统计"})
        fixture.openChild(QString::fromUtf8(caption));

    // Closing takes windows out of the list while it is being worked through; with five to close,
    // a skipped one would show up here.
    EXPECT_TRUE(main.CloseOtherChildren());
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "订单登记"}));
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "订单登记   "}));
}

// A bulk close runs each window's own close handler: what the window does on closing is done,
// and a window that refuses (one walking its rows) stays; the closing and the command that
// asked for it stop there, with a message.
TEST(MainChildrenTest, ABulkCloseGoesThroughEachWindowsCloseHandler)
{
    // A child whose closing can be refused by a switch. An ignored close event makes
    // QWidget::close() return false and leaves the window open, and the bulk close has to notice
    // that.
    class Busy : public QWidget
    {
    public:
        bool busy = true;
        int closed = 0;

    protected:
        void closeEvent(QCloseEvent *event) override
        {
            if (busy) {
                event->ignore();
                return;
            }
            ++closed;
            QWidget::closeEvent(event);
        }
    };
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.openChild("货品目录");
    QPointer<Busy> walking;
    main.openChildTab("API订单", [&walking] {
        walking = new Busy;
        walking->setWindowTitle("API订单");
        return walking.data();
    });
    fixture.openChild("客户管理");

    // The windows are closed in the order of their opening: 货品目录 goes, the busy window refuses,
    // and 客户管理 behind it is not tried.
    EXPECT_FALSE(main.CloseOtherChildren());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(walking);
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "API订单", "客户管理"}));
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "API订单   ", "客户管理   "}));
    EXPECT_EQ(fixture.folder.dialogs().texts(),
              QStringList{"“API订单”正在处理中，不能关闭。请等它处理完毕后再试！"});

    // 数据备份 from the menu opens nothing while the walk goes on.
    fixture.folder.dialogs().clear();
    // The command closes the other windows before it opens its own, so the refusal ends it with
    // the same message.
    main.runMenuCommand("N135");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(walking);
    EXPECT_EQ(fixture.folder.dialogs().texts(),
              QStringList{"“API订单”正在处理中，不能关闭。请等它处理完毕后再试！"});

    walking->busy = false;
    // Once the window is no longer busy, the same call closes both that remain.
    EXPECT_TRUE(main.CloseOtherChildren());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(walking);
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
}

TEST(MainChildrenTest, CaptionEndingInBlanksFindsItsWindowFromItsTab)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    // The caption itself ends in one blank, so its tab text ends in four. Going back from tab to
    // caption must cut exactly three; trimming all the blanks would look for a window named 报表 and
    // miss this one.
    QWidget *odd = fixture.openChild("报表 ");
    fixture.openChild("货品目录");
    EXPECT_EQ(fixture.tabs().at(1), "报表    ");

    main.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(main.activeChild(), odd);

    // With 0 as its first argument the call closes the window, and the tab is gone at once, before
    // any deferred deletion is delivered.
    ActivateOrCloseMainTab(0, "报表 ");
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "货品目录   "}));
}

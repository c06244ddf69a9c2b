/*
 * Checks the commands of the main window: the menu tree with its keys, what a command does before
 * and after a window is bound to it, the toolbar built from zt_Toolbar, and menu shortcuts pressed
 * while a text box has the focus. Tests that need a window give bindWindow() a factory for a
 * command name, run the command and compare windows, tabs and status text. Toolbar buttons lead to
 * the same commands, as ToolbarCommand() turns a button number into a menu name. Toolbar rows must
 * be in the database before open(), and timers that answer a modal dialog must be queued before it
 * runs.
 */
#include "MainWindowFixture.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/Toolbar.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every item as "menu > item | keys | name", "-" for separators, "(hidden)" for items that
// are never shown.
void describe(const QMenu *menu, const QString &path, QStringList &lines)
{
    // Walks depth first. A submenu gives no line of its own; its text appears only in the path of
    // the items below it, so 积分初始化 is listed under 客户[&C] > 批量导入.
    for (QAction *action : menu->actions()) {
        const QString hidden = action->isVisible() ? QString() : QStringLiteral(" (hidden)");
        if (action->menu()) {
            describe(action->menu(), path + QStringLiteral(" > ") + action->text(), lines);
            continue;
        }
        const QString caption = action->isSeparator() ? QStringLiteral("-") : action->text();
        lines << path + QStringLiteral(" > ") + caption + hidden + QStringLiteral(" | ") +
                     action->shortcut().toString() + QStringLiteral(" | ") + action->objectName();
    }
}

} // namespace

TEST(MainMenuTest, MenuBarHoldsEveryItemWithItsKeysAndVisibility)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.create();
    QStringList lines;
    QStringList topLevel;
    for (QAction *action : main.menuBar()->actions()) {
        topLevel << action->text() + (action->isVisible() ? "" : " (hidden)");
        describe(action->menu(), action->text(), lines);
    }

    EXPECT_EQ(topLevel,
              QStringList({"系统[&M]", "目录[&L]", "客户[&C]", "销售[&B]", "库存[&S]", "统计[&A]",
                           "分析[&J] (hidden)", "自定义[&D]", "服务[&T]", "帮助[&H]"}));
    // The lines follow the order of the menus and are compared as a whole: an item added, moved,
    // renamed or given other keys needs its line changed here. Items without an object name end
    // after the second bar.
    const QStringList expected = {
        "系统[&M] > 系统初始化 |  | N131",
        "系统[&M] > 系统设置 |  | N130",
        "系统[&M] > 系统优化 (hidden) |  | ",
        "系统[&M] > 历史数据归档 (hidden) |  | N146",
        "系统[&M] > - |  | ",
        "系统[&M] > 导入个人版（2.1）数据 (hidden) |  | N55",
        "系统[&M] > 数据备份 |  | N135",
        "系统[&M] > 数据恢复 |  | N136",
        "系统[&M] > 后台数据库 (hidden) |  | ",
        "系统[&M] > 从Excel导入数据 |  | Excel2",
        "系统[&M] > 导入2.1个人版数据 |  | N191",
        "系统[&M] > - |  | ",
        "系统[&M] > 修改密码 |  | N149",
        "系统[&M] > 注销 |  | N150",
        "系统[&M] > 锁定 (hidden) |  | N70",
        "系统[&M] > 退出 | Ctrl+E | N151",
        "目录[&L] > 店铺目录 |  | T1",
        "目录[&L] > - |  | ",
        "目录[&L] > 货品分类 |  | N18",
        "目录[&L] > 货品目录 | Ctrl+G | N23",
        "目录[&L] > 组合装货品 |  | N157",
        "目录[&L] > - |  | ",
        "目录[&L] > 供应商目录 |  | N19",
        "目录[&L] > - |  | ",
        "目录[&L] > 发货方式目录 |  | N124",
        "目录[&L] > 包装方式目录 |  | N160",
        "目录[&L] > 发货方式匹配 (hidden) |  | N16",
        "目录[&L] > 国内物流设置 (hidden) |  | N268",
        "目录[&L] > - |  | ",
        "目录[&L] > 其它 |  | N30",
        "客户[&C] > 客户分类 |  | N67",
        "客户[&C] > 会员等级 |  | N108",
        "客户[&C] > - |  | ",
        "客户[&C] > 客户管理 | F5 | N7",
        "客户[&C] > 批量导入 > 积分初始化 |  | N204",
        "客户[&C] > 批量导入 > 预存款初始化 |  | N207",
        "销售[&B] > 第①步.新建订单 > 订单下载 (hidden) |  | N171",
        "销售[&B] > 第①步.新建订单 > API接口 |  | API1",
        "销售[&B] > 第①步.新建订单 > 手工新建 | F1 | N21",
        "销售[&B] > 第①步.新建订单 > Excel导入 |  | Excel1",
        "销售[&B] > 第②步.订单审核 | F2 | N33",
        "销售[&B] > 第③步.发货出库 | F3 | N63",
        "销售[&B] > - |  | ",
        "销售[&B] > 现款销售 | F7 | N161",
        "销售[&B] > - |  | ",
        "销售[&B] > 售后跟踪 (hidden) |  | ",
        "销售[&B] > 订单查询 | F6 | N163",
        "销售[&B] > 快递代收 > 收代收款 |  | N35",
        "销售[&B] > 快递代收 > 已收代收款查询 |  | N5",
        "销售[&B] > 邮资月结 > 付月结邮资 |  | N99",
        "销售[&B] > 邮资月结 > 已付月结邮资查询 |  | N105",
        "库存[&S] > 入库管理 > 货品入库 | F10 | N46",
        "库存[&S] > 入库管理 > - |  | ",
        "库存[&S] > 入库管理 > 入库单查询 |  | N152",
        "库存[&S] > 出库管理 > 货品出库 |  | N89",
        "库存[&S] > 出库管理 > - |  | ",
        "库存[&S] > 出库管理 > 出库单查询 |  | N154",
        "库存[&S] > - |  | ",
        "库存[&S] > 当前库存 | F9 | N86",
        "库存[&S] > 今日断货 |  | N65",
        "库存[&S] > - |  | ",
        "库存[&S] > 盘点管理 > 库存盘点 |  | N87",
        "库存[&S] > 盘点管理 > - |  | ",
        "库存[&S] > 盘点管理 > 盘点单查询 |  | N155",
        "库存[&S] > 组装拆卸 |  | N59",
        "统计[&A] > 发货公告 |  | N61",
        "统计[&A] > 经营看板 (hidden) |  | N172",
        "统计[&A] > 销售统计 > 销售日报表 |  | N39",
        "统计[&A] > 销售统计 > - |  | ",
        "统计[&A] > 销售统计 > 销售明细帐 |  | N213",
        "统计[&A] > 销售统计 > 销售汇总帐 |  | N214",
        "统计[&A] > 仓库统计 > 入库明细账 |  | N32",
        "统计[&A] > 仓库统计 > 出库明细账 |  | N128",
        "统计[&A] > 仓库统计 > - |  | ",
        "统计[&A] > 仓库统计 > 入库汇总账 |  | N219",
        "统计[&A] > 仓库统计 > 出库汇总账 |  | N221",
        "统计[&A] > 仓库统计 > - |  | ",
        "统计[&A] > 仓库统计 > 进出库报表 |  | N174",
        "统计[&A] > 客户统计 > 客户排行 |  | N38",
        "统计[&A] > 客户统计 > 积分增减报表 |  | N242",
        "统计[&A] > 客户统计 > 预存款进出报表 |  | N250",
        "统计[&A] > 发货统计 > 店铺发货统计 |  | N45",
        "统计[&A] > 发货统计 > 配送费用(邮资) |  | N92",
        "统计[&A] > 发货统计 > 邮资收益 |  | N40",
        "统计[&A] > 店铺业绩 |  | N127",
        "分析[&J] > 综合统计 > 日经营历程 (hidden) |  | N97",
        "分析[&J] > 综合统计 > 月经营历程 (hidden) |  | N176",
        "分析[&J] > 货品库存 > 单品进价分析 (hidden) |  | N184",
        "分析[&J] > 货品库存 > 商品畅销分析 (hidden) |  | N180",
        "分析[&J] > 货品库存 > 滞销商品分析 (hidden) |  | N264",
        "分析[&J] > 货品库存 > 售出商品分布 (hidden) |  | N182",
        "分析[&J] > 货品库存 > 在库货品分布 (hidden) |  | N183",
        "分析[&J] > 客户统计 > 客户贡献分析 (hidden) |  | N186",
        "分析[&J] > 客户统计 > 重复购买统计 (hidden) |  | N28",
        "分析[&J] > 客户统计 > 客户分布统计 (hidden) |  | N17",
        "分析[&J] > 客户统计 > 客户增长情况 (hidden) |  | N114",
        "分析[&J] > 客户统计 > 流失客户统计 (hidden) |  | N49",
        "分析[&J] > 客户统计 > - (hidden) |  | ",
        "分析[&J] > 客户统计 > 客单价分析 (hidden) |  | N229",
        "分析[&J] > - (hidden) |  | ",
        "分析[&J] > 数据挖掘 > 业务排行 (hidden) |  | N26",
        "分析[&J] > 数据挖掘 > 供应商分析 (hidden) |  | N187",
        "分析[&J] > 数据挖掘 > 定单处理周期 (hidden) |  | N188",
        "分析[&J] > 数据挖掘 > 邮资月度统计 (hidden) |  | N251",
        "分析[&J] > 数据挖掘 > 店铺情况统计 (hidden) |  | N118",
        "自定义[&D] > 工具栏 (hidden) |  | N209",
        "自定义[&D] > - (hidden) |  | ",
        "自定义[&D] > 报表配置 |  | N79",
        "自定义[&D] > 其它界面布局 |  | N57",
        "自定义[&D] > - |  | ",
        "自定义[&D] > 订单解析模板 (hidden) |  | ",
        "自定义[&D] > 货运单货品项 |  | N223",
        "自定义[&D] > 自定义字段 |  | N193",
        "自定义[&D] > 订单标记 |  | N12",
        "服务[&T] > 检查最新版本 |  | N96",
        "服务[&T] > - |  | ",
        "服务[&T] > 邮件模板 |  | N159",
        "服务[&T] > 手机短信 |  | N14",
        "服务[&T] > 打印快递单 |  | N142",
        "服务[&T] > 浏览器插件 |  | N95",
        "服务[&T] > 计算器 |  | N15",
        "服务[&T] > 记事本 |  | N140",
        "帮助[&H] > 官方网站 |  | N13",
        "帮助[&H] > 用户手册 |  | N71",
        "帮助[&H] > 安装目录 |  | N66",
        "帮助[&H] > - (hidden) |  | ",
        "帮助[&H] > 检测新版本 |  | N3",
        "帮助[&H] > 关于 |  | N76",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MainMenuTest, CommandsWithoutTheirWindowAreDisabledAndDoNothing)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    auto *review = main.findChild<QAction *>("N33");
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(review->isEnabled());
    EXPECT_FALSE(main.commandReady("N33"));
    // Both ways in are tried: a run by name and a trigger of the disabled action, which Qt itself
    // ignores. Neither may open a window or touch the status text.
    main.runMenuCommand("N33");
    review->trigger();
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
    EXPECT_EQ(main.statusPanelText(2), " 欢迎您使用。");

    for (const char *ready : {"N151", "N96", "N3", "N15", "N13", "N71", "N66", "N76"}) {
        EXPECT_TRUE(main.commandReady(ready)) << ready;
        EXPECT_TRUE(main.findChild<QAction *>(ready)->isEnabled()) << ready;
    }
}

TEST(MainMenuTest, TabCommandPutsItsStatusAndOpensOneWindow)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    int made = 0;
    main.bindWindow("N214", [&made] {
        ++made;
        return MainWindowFixture::window("销售汇总账");
    });
    EXPECT_TRUE(main.findChild<QAction *>("N214")->isEnabled());

    main.runMenuCommand("N214");
    // Emptying the panel shows that the second run puts the text again even though it only brings
    // back the window already made.
    main.setStatusPanel(2, QString());
    main.runMenuCommand("N214");
    EXPECT_EQ(made, 1);
    // The status text and the tab differ in the last character, 帐 against 账: the first comes from
    // the command, the second from the window's title.
    EXPECT_EQ(main.statusPanelText(2), " 销售汇总帐");
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "销售汇总账   "}));
}

TEST(MainMenuTest, OrderEntryRestoresItsChoicesOnlyWhenNew)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    QStringList seen;
    main.bindWindow(
        "N21", [] { return MainWindowFixture::window("订单登记"); },
        [&seen, &fixture](QWidget *window) {
            // The third argument of bindWindow() runs for a newly made window, before its tab
            // exists. With only the navigation tab the count is 1, giving 订单登记1; a call after the
            // tab was added would give 订单登记2, and a call on the second run would add another
            // entry.
            seen << window->windowTitle() + QString::number(fixture.main->PageControl1->count());
        });
    main.runMenuCommand("N21");
    main.runMenuCommand("N21");
    EXPECT_EQ(seen, QStringList{"订单登记1"}); // before its tab was added
    EXPECT_EQ(main.statusPanelText(2), " 订单登记");
}

TEST(MainMenuTest, ModalCommandPutsItsTextsAroundTheDialog)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    QString during;
    main.bindWindow("N18", [&] {
        auto *dialog = new QDialog(&main);
        // The dialog's own loop fires this timer, so the status text is read while the dialog is
        // open. With the dialog as context the timer is dropped if the dialog goes first.
        QTimer::singleShot(0, dialog, [&, dialog] {
            during = main.statusPanelText(2);
            dialog->accept();
        });
        return dialog;
    });
    main.runMenuCommand("N18");
    EXPECT_EQ(during, " 商品分类目录");
    EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    // The command takes over the dialog its factory returns and frees it after the run; a dialog
    // left over would still be found as a child of the main window.
    EXPECT_TRUE(main.findChildren<QDialog *>().isEmpty());

    // Excel order import first frees the other child windows; the order entry stays.
    fixture.openChild("订单登记");
    fixture.openChild("货品目录");
    main.bindWindow("Excel1", [&] {
        auto *dialog = new QDialog(&main);
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return dialog;
    });
    main.runMenuCommand("Excel1");
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "订单登记"}));
}

TEST(MainMenuTest, AnalysisCommandOpensAFreshWindowWithoutATab)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.openChild("货品目录");
    main.bindWindow("N97", [] { return MainWindowFixture::window("日经营历程"); });

    main.runMenuCommand("N97");
    // The pointer is only compared later, not followed, as the second run closes the window it
    // points to. One 日经营历程 remains in the captions, and 货品目录 is closed as well.
    QWidget *first = main.activeChild();
    main.runMenuCommand("N97");
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "日经营历程"}));
    EXPECT_NE(main.activeChild(), first);
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
    EXPECT_EQ(main.statusPanelText(2), " 日经营历程");
}

TEST(MainMenuTest, AboutBoxOpensFromTheHelpMenu)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    QString shown;
    // Queued before the command, because the about box holds runMenuCommand() until it closes. The
    // title is copied first, and `shown` stays empty if no modal window came up.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    main.runMenuCommand("N76");
    EXPECT_EQ(shown, "关于");
}

TEST(MainMenuTest, ToolbarFollowsTheChosenRowsInIndexOrder)
{
    MainWindowFixture fixture;
    // Any rows already in the table are removed, and the new ones go in before open(), so the
    // toolbar shows nothing but them.
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar");
    struct Row
    {
        const char *op;
        const char *name;
        int key;
        int index;
        int flag;
    };
    // Sorted by btn_Index the rows would read 退出 1, 分隔符 2, 货品目录 3, 订单查询 4, 客户管理 5, 自造 6. 订单查询
    // drops out for its flag of 0 and 客户管理 for its filled Operator, which leaves the four expected
    // below.
    const Row rows[] = {{"", "货品目录", 35, 3, 1},     {"", "退出", 125, 1, 1},
                        {"", "分隔符", 555, 2, 1},      {"", "订单查询", 101, 4, 0},
                        {"张三", "客户管理", 89, 5, 1}, {"", "自造", 1500, 6, 1}};
    for (const Row &row : rows)
        Db::insertRow(MainConnStr, "zt_Toolbar",
                      {{"Operator", QString::fromUtf8(row.op)},
                       {"btn_Name", QString::fromUtf8(row.name)},
                       {"btn_Value", row.key},
                       {"btn_Index", row.index},
                       {"flag", row.flag}});
    TForm_main &main = fixture.open();

    QStringList order;
    auto *layout = main.ToolBar1->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Layout items without a widget give null here and are skipped. A separator is a button
        // without text, written as a bar.
        if (auto *button = qobject_cast<QToolButton *>(layout->itemAt(i)->widget()))
            order << (button->text().isEmpty() ? QStringLiteral("|") : button->text());
    }
    EXPECT_EQ(order, QStringList({"退出", "|", "货品目录", "自造"}));
    EXPECT_TRUE(main.CoolBar1->isVisibleTo(&main));
    ASSERT_TRUE(main.ToolButtons.value(1500));
    EXPECT_EQ(main.ToolButtons.value(1500)->text(), "自造");
    EXPECT_FALSE(main.ToolButtons.value(555)->isEnabled());
    // 货品目录 waits for its window; 退出 runs the exit.
    EXPECT_FALSE(main.ToolButtons.value(35)->isEnabled());
    // One bind serves menu and toolbar: key 35 stands for N23, so its button becomes usable as
    // soon as that command has a window.
    main.bindWindow("N23", [] { return MainWindowFixture::window("货品目录"); });
    EXPECT_TRUE(main.ToolButtons.value(35)->isEnabled());
    QTest::mouseClick(main.ToolButtons.value(35), Qt::LeftButton);
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "货品目录"}));

    // Cancel keeps the main window open for the rebuild below.
    fixture.folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(main.ToolButtons.value(125), Qt::LeftButton);
    EXPECT_EQ(fixture.folder.dialogs().lastText(), "确定退出系统吗？");

    // A rebuild frees the old buttons; their slots read empty until used again.
    QPointer<QToolButton> exitButton = main.ToolButtons.value(125);
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar");
    main.BuildToolbar();
    // The test processes no events between the rebuild and this check, so BuildToolbar() has to
    // delete the buttons at once; with deleteLater() the pointer would still be set.
    EXPECT_TRUE(exitButton.isNull());
    EXPECT_FALSE(main.CoolBar1->isVisibleTo(&main));
}

TEST(MainMenuTest, ToolbarKeysRunTheirMenuCommands)
{
    // Rows of zt_Toolbar store these numbers in btn_Value, so changing a pair changes what stored
    // buttons do. Numbers without a command, here 1 and 999, give an empty name.
    const std::pair<int, const char *> keys[] = {
        {0, "N46"},    {32, "N63"},   {33, "N157"}, {34, "N89"},   {35, "N23"},   {44, "N161"},
        {62, "N87"},   {70, "N33"},   {75, "N70"},  {84, "N19"},   {89, "N7"},    {96, "N152"},
        {98, "N172"},  {101, "N163"}, {103, "N21"}, {110, "N142"}, {124, "N155"}, {125, "N151"},
        {133, "N154"}, {137, "N86"},  {139, "N14"}, {1, ""},       {999, ""},
    };
    for (const auto &[key, command] : keys)
        EXPECT_EQ(ToolbarCommand(key), command) << key;
}

TEST(MainMenuTest, RandomDigitTextHoldsThreeDigitsFromTwoToNine)
{
    TestProgramFolder folder;
    const QString first = RandomDigitText();
    EXPECT_EQ(RandomDigitText(), first); // the same second
    QSet<QString> seen;
    for (int second = 0; second < 200; ++second) {
        // Each round pins the clock one second later, from 10:00:00 to 10:03:19, so every call
        // sees a new second without waiting for it.
        Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0)).addSecs(second));
        const QString text = RandomDigitText();
        ASSERT_EQ(text.size(), 3);
        for (QChar digit : text)
            ASSERT_TRUE(digit >= u'2' && digit <= u'9') << text.toStdString();
        seen << text;
    }
    // Three places with eight digits each allow 512 texts, so 200 seconds can repeat some. More
    // than 50 different ones rules out a text that hardly changes.
    EXPECT_GT(seen.size(), 50);
}

namespace {

// A text box that claims Ctrl+E for itself, as Qt's line edit does under the X11 key scheme
// (end of line).
class CtrlEClaimingBox : public QLineEdit
{
protected:
    bool event(QEvent *event) override
    {
        // Qt offers a key to the focused widget as a ShortcutOverride before it looks for
        // shortcuts. Accepting it turns the key into an ordinary key press for the widget, and the
        // menu shortcut does not fire.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->keyCombination() ==
                QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

} // namespace

TEST(MainMenuTest, MenuShortcutsWinOverASearchBoxInAChildWindow)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QWidget *child = fixture.openChild("货品目录");
    auto *box = new CtrlEClaimingBox;
    (new QHBoxLayout(child))->addWidget(box);
    box->show();
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());

    // Ctrl+E asks to exit (answered No); other keys stay the box's own.
    fixture.folder.dialogs().answer(UserDialogs::Answer::Cancel);
    // The box accepts this key if it is offered, so the exit question appears only when the main
    // window steps in before the box.
    QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(fixture.folder.dialogs().texts(), QStringList{"确定退出系统吗？"});
    QTest::keyClicks(box, "ab");
    EXPECT_EQ(box->text(), "ab");

    // A dialog of its own keeps its keys: the main window's commands do not reach into it.
    QDialog dialog(&main);
    auto *dialogBox = new CtrlEClaimingBox;
    (new QHBoxLayout(&dialog))->addWidget(dialogBox);
    // The dialog is never shown, so the event is sent straight to its box. The main window is its
    // parent, yet must leave the event to the box.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_E, Qt::ControlModifier);
    // Events are created accepted; without clearing the flag, the check below would pass even if
    // the box never saw the event.
    override.setAccepted(false);
    QCoreApplication::sendEvent(dialogBox, &override);
    EXPECT_TRUE(override.isAccepted());
}

// The toolbar of a new installation shows every caption whole; short ones keep the designed
// width.
TEST(MainMenuTest, ToolbarCaptionsAreNotCut)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    int captions = 0;
    for (QToolButton *button : main.ToolBar1->findChildren<QToolButton *>()) {
        if (button->text().isEmpty())
            continue;
        ++captions;
        // A caption 80 pixels wide needs a button of at least 88, while one of 20 still gets 65,
        // the width checked next.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
            << button->text().toStdString();
        EXPECT_GE(button->width(), 65);
    }
    // Without this count the loop would pass on a toolbar that has no captions.
    EXPECT_GT(captions, 0);
    EXPECT_GT(main.ToolButtons.value(70)->width(), 65);  // 第②步.订单审核
    EXPECT_EQ(main.ToolButtons.value(125)->width(), 65); // 退出
}

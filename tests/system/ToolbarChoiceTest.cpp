#include "SystemCommandsScope.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "system/DefineToolbar.h"
#include "system/ToolbarChoice.h"

#include <QAction>
#include <QImage>
#include <QStyle>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(SeparatorSlotTest, TheDrawWhenFreeElseTheFirstFreeSlot)
{
    QSet<int> full;
    for (int slot = 222; slot <= 998; ++slot)
        full.insert(slot);
    const struct
    {
        const char *drawn;
        QSet<int> used;
        int slot;
    } cases[] = {
        {"345", {}, 345},         {"345", {222, 344}, 345}, {"999", {}, 222},
        {"999", {222, 223}, 224}, {"345", {345, 222}, 223}, {"abc", {}, 222},
        {"998", {}, 998},         {"345", full, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeparatorSlot(c.drawn, c.used), c.slot) << c.drawn;
}

class ToolbarDesignerTest : public ::testing::Test
{
protected:
    ToolbarDesignerTest() { main.BuildToolbar(); }

    std::unique_ptr<TForm_DefineToolbar> open()
    {
        return testkit::shownActive(std::make_unique<TForm_DefineToolbar>(main));
    }

    static QStringList captions(const QTreeWidget *list)
    {
        QStringList texts;
        for (const ToolbarRow &row : TForm_DefineToolbar::rowsOf(list))
            texts.append(row.btn_Name);
        return texts;
    }
    static void select(QTreeWidget *list, const QString &caption, int nth = 0)
    {
        const QList<QTreeWidgetItem *> found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_GT(found.size(), nth) << caption.toStdString();
        list->setCurrentItem(found[nth]);
    }
    QStringList toolbarTexts() const
    {
        QStringList texts;
        for (const QToolButton *button : main.toolbarButtons())
            texts.append(button->text().isEmpty() ? QStringLiteral("|") : button->text());
        return texts;
    }
    static int storedRows(int flag)
    {
        return Db::scalar(MainConnStr, "SELECT COUNT(*) FROM zt_Toolbar WHERE flag = ?", {flag})
            .toInt();
    }

    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const system_test::SystemCommandsScope commands{main};
};

TEST_F(ToolbarDesignerTest, OfferedRowsComeFromTheDefaultsWhenTheOperatorHasNone)
{
    {
        auto window = open();
        EXPECT_EQ(window->ListView1->topLevelItemCount(), 12);
        EXPECT_EQ(captions(window->ListView2).size(), 12);
        EXPECT_EQ(captions(window->ListView2).at(4), "分隔符");
        EXPECT_EQ(window->ListView2->topLevelItem(4)->text(1), "222");
    }
    // Chosen rows without offered ones: every default row is offered, chosen or not.
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar WHERE flag = 0");
    {
        auto window = open();
        EXPECT_EQ(window->ListView1->topLevelItemCount(), 22);
        EXPECT_TRUE(captions(window->ListView1).contains("手工新建"));
        EXPECT_EQ(window->ListView2->topLevelItemCount(), 12);
    }
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar");
    auto window = open();
    EXPECT_EQ(window->ListView1->topLevelItemCount(), 22);
    EXPECT_EQ(window->ListView2->topLevelItemCount(), 0);
    EXPECT_FALSE(window->changed());
}

TEST_F(ToolbarDesignerTest, CommandsWithHiddenMenuItemsAreRefused)
{
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar WHERE flag = 0");
    auto window = open();
    for (const char *caption : {"经营看板", "锁定"}) {
        SCOPED_TRACE(caption);
        folder.dialogs().clear();
        const QStringList before = toolbarTexts();
        select(window->ListView1, QString::fromUtf8(caption));
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList({"功能不可用！"}));
        EXPECT_EQ(toolbarTexts(), before);
        EXPECT_EQ(window->ListView2->topLevelItemCount(), 12);
        EXPECT_EQ(window->ListView1->topLevelItemCount(), 22);
        EXPECT_FALSE(window->changed());
    }
}

TEST_F(ToolbarDesignerTest, AddingAndRemovingChangeTheToolbarAtOnce)
{
    auto window = open();
    // Nothing selected: nothing happens.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window->changed());

    select(window->ListView1, "现款销售");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(toolbarTexts().last(), "现款销售");
    EXPECT_FALSE(captions(window->ListView1).contains("现款销售"));
    EXPECT_EQ(captions(window->ListView2).last(), "现款销售");
    ASSERT_TRUE(main.ToolButtons.value(44));
    EXPECT_EQ(main.ToolButtons.value(44)->property("command").toString(), "N161");

    // Two separators in one second: two slots, neither taken before.
    for (int i = 0; i < 2; ++i) {
        select(window->ListView1, "分隔符");
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    }
    EXPECT_EQ(captions(window->ListView1).count("分隔符"), 1);
    const QList<ToolbarRow> chosen = TForm_DefineToolbar::rowsOf(window->ListView2);
    ASSERT_EQ(chosen.size(), 15);
    const int first = chosen[13].btn_Value;
    const int second = chosen[14].btn_Value;
    EXPECT_NE(first, second);
    for (int slot : {first, second}) {
        EXPECT_GE(slot, 222);
        EXPECT_LE(slot, 998);
        EXPECT_NE(slot, 223);
        ASSERT_TRUE(main.ToolButtons.value(slot));
    }
    EXPECT_EQ(toolbarTexts().mid(12), QStringList({"现款销售", "|", "|"}));

    // A removed command goes back to the end of the offered list; a separator does not.
    select(window->ListView2, "现款销售");
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(captions(window->ListView1).last(), "现款销售");
    EXPECT_FALSE(main.ToolButtons.value(44));
    select(window->ListView2, "分隔符", 2);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(captions(window->ListView1).count("分隔符"), 1);
    EXPECT_FALSE(main.ToolButtons.value(first));
    EXPECT_EQ(toolbarTexts().size(), 13);

    // Closed without "确定": the toolbar keeps the change, the stored lists do not.
    window->close();
    EXPECT_EQ(toolbarTexts().size(), 13);
    EXPECT_EQ(storedRows(1), 12);
    main.BuildToolbar();
    EXPECT_EQ(toolbarTexts().size(), 12);
}

// A command already on the toolbar (offered again when the operator has no offered rows) keeps
// its one button and its place: adding it makes no second button and no second entry, and
// removing it then leaves no button behind. A rebuild over two stored rows of one command
// makes one button too.
TEST_F(ToolbarDesignerTest, ACommandOnTheToolbarAlreadyKeepsItsOneButton)
{
    Db::exec(MainConnStr, "DELETE FROM zt_Toolbar WHERE flag = 0");
    auto window = open();
    const QStringList before = toolbarTexts();
    const int chosen = window->ListView2->topLevelItemCount();
    const QString caption = captions(window->ListView2).first();
    const int key = TForm_DefineToolbar::rowsOf(window->ListView2).first().btn_Value;
    const int offered = window->ListView1->topLevelItemCount();

    select(window->ListView1, caption);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(toolbarTexts(), before);
    EXPECT_EQ(window->ListView2->topLevelItemCount(), chosen);
    EXPECT_EQ(window->ListView2->currentItem()->text(0), caption);
    EXPECT_FALSE(captions(window->ListView1).contains(caption));
    EXPECT_EQ(window->ListView1->topLevelItemCount(), offered - 1);
    EXPECT_EQ(
        main.ToolBar1->findChildren<QToolButton *>(QStringLiteral("ToolButton%1").arg(key)).size(),
        1);

    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(main.ToolButtons.value(key));
    EXPECT_TRUE(main.ToolBar1->findChildren<QToolButton *>(QStringLiteral("ToolButton%1").arg(key))
                    .isEmpty());
    EXPECT_EQ(toolbarTexts().size(), before.size() - 1);
    window->close();

    Db::exec(MainConnStr,
             "INSERT INTO zt_Toolbar (Operator, btn_Name, btn_Value, btn_Index, flag) "
             "SELECT Operator, btn_Name, btn_Value, 99, 1 FROM zt_Toolbar "
             "WHERE flag = 1 AND btn_Value = ?",
             {key});
    main.BuildToolbar();
    EXPECT_EQ(
        main.ToolBar1->findChildren<QToolButton *>(QStringLiteral("ToolButton%1").arg(key)).size(),
        1);
}

TEST_F(ToolbarDesignerTest, MovingSwapsNeighboursInTheListAndOnTheToolbar)
{
    auto window = open();
    select(window->ListView2, "订单查询");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(captions(window->ListView2).mid(0, 4),
              QStringList({"手工新建", "第②步.订单审核", "订单查询", "第③步.发货出库"}));
    EXPECT_EQ(toolbarTexts().mid(0, 4),
              QStringList({"手工新建", "第②步.订单审核", "订单查询", "第③步.发货出库"}));
    EXPECT_EQ(window->ListView2->currentItem()->text(0), "订单查询");
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(toolbarTexts().mid(2, 3), QStringList({"第③步.发货出库", "|", "订单查询"}));
    EXPECT_EQ(captions(window->ListView2).mid(2, 3),
              QStringList({"第③步.发货出库", "分隔符", "订单查询"}));
    // The first cannot go up, the last not down.
    select(window->ListView2, "手工新建");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(captions(window->ListView2).first(), "手工新建");

    QTest::mouseClick(window->BitBtn5, Qt::LeftButton);
    EXPECT_EQ(ReadToolbarRows(CurrentOperator).at(4).btn_Name, "订单查询");
    EXPECT_EQ(ReadToolbarRows(CurrentOperator).at(3).btn_Value, 222);
    EXPECT_EQ(storedRows(0), 12);
    main.BuildToolbar();
    EXPECT_EQ(toolbarTexts().mid(2, 3), QStringList({"第③步.发货出库", "|", "订单查询"}));
}

// "确定" without a change writes nothing: rows added behind the window's back stay.
TEST_F(ToolbarDesignerTest, ConfirmWithoutAChangeWritesNothing)
{
    auto window = open();
    Db::exec(MainConnStr, "INSERT INTO zt_Toolbar (Operator, btn_Name, btn_Value, btn_Index, "
                          "flag) VALUES ('', '现款销售', 44, 99, 1)");
    QTest::mouseClick(window->BitBtn5, Qt::LeftButton);
    EXPECT_EQ(storedRows(1), 13);
}

// After "初始化配置" no row is left: the band hides and the menu offers the designer again.
TEST_F(ToolbarDesignerTest, ResetHidesTheBandAndShowsTheMenuItem)
{
    QAction *designer = main.findChild<QAction *>("N209");
    ASSERT_TRUE(designer);
    EXPECT_TRUE(main.CoolBar1->isVisibleTo(&main));
    EXPECT_FALSE(designer->isVisible());
    Db::exec(MainConnStr, "INSERT INTO zt_Toolbar (Operator, btn_Name, btn_Value, btn_Index, "
                          "flag) VALUES ('另一位', '退出', 125, 0, 1)");
    QString status;
    testkit::onNextDialog<TForm_DefineToolbar>([&](TForm_DefineToolbar &window) {
        status = main.statusPanelText(2);
        window.SpeedButton1Click();
    });
    main.ToolBar1DblClick();
    EXPECT_EQ(status, " 工具栏");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"初始化完毕！"}));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT COUNT(*) FROM zt_Toolbar").toInt(), 0);
    EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    EXPECT_FALSE(main.CoolBar1->isVisibleTo(&main));
    EXPECT_TRUE(designer->isVisible());

    // Chosen anew through the menu: the band shows and the item hides again.
    testkit::onNextDialog<TForm_DefineToolbar>([&](TForm_DefineToolbar &window) {
        select(window.ListView1, "退出");
        window.BitBtn1Click();
        window.BitBtn5Click();
    });
    main.runMenuCommand("N209");
    EXPECT_TRUE(main.CoolBar1->isVisibleTo(&main));
    EXPECT_FALSE(designer->isVisible());
    // The buttons of before stay until the toolbar is next built; 退出 among them moves to the
    // end rather than standing there twice.
    EXPECT_EQ(toolbarTexts().size(), 12);
    EXPECT_EQ(toolbarTexts().count("退出"), 1);
    EXPECT_EQ(toolbarTexts().last(), "退出");
    main.BuildToolbar();
    EXPECT_EQ(toolbarTexts(), QStringList({"退出"}));
    EXPECT_EQ(storedRows(0), 21);
}

// The pixels of the caption of the selected row of `list` that stand out from the row's own
// background (its most frequent colour), as the list is drawn: none when the text is drawn in
// the colour it stands on.
int captionPixelsSeen(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const QImage image = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(item);
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int textWidth = list->fontMetrics().horizontalAdvance(item->text(0));
    // After the icon, inside the row's lines.
    const QRect caption(row.left() + icon + 4, row.top() + 2, textWidth + 8, row.height() - 4);
    QHash<QRgb, int> colours;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            ++colours[image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio())];
    QRgb background = 0;
    for (auto c = colours.cbegin(); c != colours.cend(); ++c)
        if (c.value() > colours.value(background))
            background = c.key();
    int seen = 0;
    for (auto c = colours.cbegin(); c != colours.cend(); ++c)
        if (qAbs(qGray(c.key()) - qGray(background)) > 80)
            seen += c.value();
    return seen;
}

// The selected row of either list reads: its caption stands out from the highlight, with the
// list focused or not.
TEST_F(ToolbarDesignerTest, TheSelectedRowCanBeRead)
{
    auto window = open();
    for (QTreeWidget *list : {window->ListView1, window->ListView2}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setCurrentItem(list->topLevelItem(2));
        for (QTreeWidget *focused : {window->ListView1, window->ListView2}) {
            focused->setFocus();
            EXPECT_GT(captionPixelsSeen(list), 20)
                << "focus on " << focused->objectName().toStdString();
        }
    }
}

} // namespace

/*
 * Drives the class window and its new and change dialogs through real clicks, then compares the
 * tree, the zt_GoodsClass rows and the class paths stored in the goods. The dialogs run inside the
 * click that opens them, so a test registers its handler with onNextDialog, or queues its answer,
 * before that click. Two tests use the dialogs alone, setting their public fields before show and
 * reading the results after OK. Clicking a node loads its subclasses, whereas making it current
 * does not, and several tests depend on that difference.
 */
#include "ClassTreeHelpers.h"

#include "core/AppGlobals.h"
#include "goods/EditGoodsClass.h"
#include "goods/GoodsClass.h"
#include "goods/GoodsList.h"
#include "goods/ModifyGoodsClass.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/LayoutList.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace classtreehelpers;

class GoodsClassWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The positions run against the codes: 配件 has none set, 鞋 has 1 and 服装 has 2, so the
        // expected top order 03, 02, 01 cannot come from sorting by code.
        rows::goodsClass("01", "服装").orderPos(2).add();
        rows::goodsClass("02", "鞋").orderPos(1).add();
        rows::goodsClass("03", "配件").add();
        rows::goodsClass("0101", "男装").under("01", 1).add();
        rows::goodsClass("0102", "女装").under("01", 1).add();
        // This name begins with the name of its neighbour 女装. Renaming 女装 must leave the goods in
        // 女装配件 alone, which a bare prefix match on the path would not do.
        rows::goodsClass("0103", "女装配件").under("01", 1).add();
        rows::goodsClass("010201", "裙").under("0102", 2).add();
        rows::goods("G1").className("服装>>女装>>裙").add();
        rows::goods("G2").className("服装>>女装配件").add();
        rows::goods("G3").className("服装>>女装").add();
        rows::goods("G4").className("配件").add();
    }

    // Builds a new window and drops the one held before, so a reference from an earlier call is
    // dead after the next.
    TForm_GoodsClass &open()
    {
        window = std::make_unique<TForm_GoodsClass>();
        window->show();
        return *window;
    }

    // Finds nodes already in the tree and gives null for others, including a deeper class whose
    // father has not been opened yet.
    QTreeWidgetItem *node(const QString &text) { return findNode(window->TreeView1, text); }
    void select(const QString &text) { clickNode(window->TreeView1, node(text)); }
    int classCount() { return int(rows::countRows("zt_GoodsClass")); }

    // Members are destroyed in reverse order, so the window goes first, while the program folder
    // it was opened in still exists. Keep the folder declared ahead of the window.
    TestProgramFolder folder;
    std::unique_ptr<TForm_GoodsClass> window;
};

TEST_F(GoodsClassWindowTest, ShowsTopClassesInOrderAndLoadsDeeperLevelsOnClick)
{
    TForm_GoodsClass &w = open();
    EXPECT_EQ(w.windowTitle(), "货品分类目录");
    EXPECT_EQ(topTexts(w.TreeView1), QStringList({"[03]-配件", "[02]-鞋", "[01]-服装"}));
    QTreeWidgetItem *clothes = node("[01]-服装");
    EXPECT_TRUE(clothes->isExpanded());
    EXPECT_EQ(childTexts(clothes), QStringList({"[0101]-男装", "[0102]-女装", "[0103]-女装配件"}));
    QTreeWidgetItem *women = node("[0102]-女装");
    // The window reads two levels at the start. 女装 is on the second, so 裙 is missing from the tree
    // and the arrow alone tells of it; 男装 has no subclass and gets no arrow.
    EXPECT_EQ(women->childCount(), 0);
    EXPECT_EQ(women->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(node("[0101]-男装")->childIndicatorPolicy(),
              QTreeWidgetItem::DontShowIndicatorWhenChildless);

    select("[0102]-女装");
    EXPECT_EQ(childTexts(women), QStringList({"[010201]-裙"}));
    EXPECT_EQ(w.StatusBar1->currentMessage(), "服装>>女装");
    // A second click on a loaded class must not append 裙 again.
    select("[0102]-女装");
    EXPECT_EQ(women->childCount(), 1);

    EXPECT_EQ(w.Label1->text(), "支持多级分类，为了提高效率，不建议设置超过3级的目录，分级越深，加载");
    EXPECT_EQ(w.Label2->text(), "速度越慢。");
    EXPECT_EQ(w.Label3->text(), "每个分类会自动编号以便区别，");
    EXPECT_EQ(w.Label4->text(), "分类下的商品将以分类编号为编号前缀。");
}

TEST_F(GoodsClassWindowTest, ButtonsThatNeedASelectedClassSayWhich)
{
    const struct
    {
        const char *button;
        const char *message;
    } cases[] = {{"SpeedButton7", "请选择有效的父类！"},
                 {"SpeedButton8", "请选择有效的类别！"},
                 {"SpeedButton9", "请选择要删除的类别！"}};
    TForm_GoodsClass &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Messages pile up in the recorder, so it is emptied first and the comparison sees just
        // the one from this button.
        folder.dialogs().clear();
        QTest::mouseClick(w.findChild<QToolButton *>(c.button), Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
    }
    EXPECT_EQ(classCount(), 7);
}

TEST_F(GoodsClassWindowTest, NewClassesGoBesideOrBelowTheSelectedClass)
{
    TForm_GoodsClass &w = open();
    // Nothing selected: a top class. A code used on another level is accepted.
    onNextDialog<TForm_EditGoodsClass>([](TForm_EditGoodsClass &d) {
        EXPECT_EQ(d.windowTitle(), "货品分类");
        EXPECT_EQ(d.ClassLevel, 0);
        // Codes 01 to 03 are taken, so the dialog proposes 04. Below, the same rule gives 0104
        // after 0101 to 0103, and 0201 for the first subclass of 02.
        EXPECT_EQ(d.suiEdit1->text(), "04");
        d.suiEdit1->setText("0101");
        d.suiEdit2->setText("Tom's");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(topTexts(w.TreeView1).last(), "[0101]-Tom's");
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Name", "Tom's", "Level").toInt(), 0);

    // Beside a subclass: the same level and father; a code of that level is refused, and the
    // dialog closed afterwards creates nothing.
    select("[0101]-男装");
    // Two nodes now carry the code 0101, the new top class and 男装, so it is the name in the node
    // text that picked the right one. The father code 01 shows that the subclass was selected.
    onNextDialog<TForm_EditGoodsClass>([this](TForm_EditGoodsClass &d) {
        EXPECT_EQ(d.ClassLevel, 1);
        EXPECT_EQ(d.FatherCode, "01");
        EXPECT_EQ(d.suiEdit1->text(), "0104");
        d.suiEdit1->setText("0102");
        d.suiEdit2->setText("童装");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(folder.dialogs().lastText(), "类别代码无效!");
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    // Seven classes from the fixture plus Tom's; the refused 童装 left no row and no node.
    EXPECT_EQ(classCount(), 8);
    EXPECT_EQ(node("[01]-服装")->childCount(), 3);

    // Below 鞋, which had no subclass: the new node is selected, and the flag follows at close.
    select("[02]-鞋");
    onNextDialog<TForm_EditGoodsClass>([](TForm_EditGoodsClass &d) {
        EXPECT_EQ(d.suiEdit1->text(), "0201");
        d.suiEdit2->setText("靴");
        d.suiEdit6->setText("5");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(childTexts(node("[02]-鞋")), QStringList{"[0201]-靴"});
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), "[0201]-靴");
    const QSqlRecord added =
        Db::select(MainConnStr, "SELECT * FROM zt_GoodsClass WHERE Code = '0201'").first();
    EXPECT_EQ(added.value("Father").toString(), "02");
    EXPECT_EQ(added.value("Level").toInt(), 1);
    EXPECT_EQ(added.value("OrderPos").toInt(), 5);
    EXPECT_EQ(added.value("pos").toInt(), 1);
    // The row 0201 exists by now, but the flag of its father still has the old value. While the
    // window is open, bChild does not reflect classes just added.
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "02", "bChild").toInt(), 0);

    // Closing brings the flags in line with the rows: 02 goes from 0 to 1 because of 靴, 01 is
    // marked for its three subclasses, and 03 stays 0.
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "02", "bChild").toInt(), 1);
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "01", "bChild").toInt(), 1);
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "03", "bChild").toInt(), 0);
}

// A goods list open beside the class window shows the classes as the window left them.
TEST_F(GoodsClassWindowTest, AnOpenGoodsListShowsTheNewClassOnceTheWindowCloses)
{
    // The list is opened before the class window, so 玩具 can appear in it only if the close makes
    // the list load its classes again.
    TForm_GoodsList list;
    list.show();
    ASSERT_TRUE(findNode(list.TreeView1, "全部"));
    EXPECT_FALSE(findNode(list.TreeView1, "玩具"));

    TForm_GoodsClass &w = open();
    onNextDialog<TForm_EditGoodsClass>([](TForm_EditGoodsClass &d) {
        d.suiEdit2->setText("玩具");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    w.close();
    // The node is looked up after the close, since refilling a tree replaces its items and a
    // pointer taken earlier could dangle.
    QTreeWidgetItem *all = findNode(list.TreeView1, "全部");
    ASSERT_TRUE(all);
    EXPECT_TRUE(childTexts(all).contains("玩具"));

    // The refilled tree filters the list as before.
    rows::goods("T1").className("玩具").add();
    // Making an item current sends no click, so the handler is called directly. The row count then
    // tells whether the filter followed the new nodes: 全部 gives 5, the four goods of the fixture
    // and T1, and 未分类 gives 0 because each of them has a class.
    const auto choose = [&list](const QString &text) {
        list.TreeView1->setCurrentItem(findNode(list.TreeView1, text));
        list.TreeView1Click();
        return list.ListView2->records()->rowCount();
    };
    EXPECT_EQ(choose("玩具"), 1);
    EXPECT_EQ(choose("未分类"), 0);
    EXPECT_EQ(choose("全部"), 5);
}

TEST_F(GoodsClassWindowTest, NewSubclassKeepsTheSubclassesNotYetLoaded)
{
    TForm_GoodsClass &w = open();
    QTreeWidgetItem *women = node("[0102]-女装");
    w.TreeView1->setCurrentItem(women); // selected without a click: nothing loaded
    onNextDialog<TForm_EditGoodsClass>([](TForm_EditGoodsClass &d) {
        // 女装 had no child nodes when it was selected, yet the proposal passes over 010201. The
        // next code therefore cannot be counted from the nodes shown at that moment.
        EXPECT_EQ(d.suiEdit1->text(), "010202");
        d.suiEdit2->setText("裤");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton7, Qt::LeftButton);
    // Adding has to bring in the stored 裙 as well. With the new node alone, the class would look
    // loaded and 裙 would stay hidden.
    EXPECT_EQ(childTexts(women), QStringList({"[010201]-裙", "[010202]-裤"}));
}

TEST_F(GoodsClassWindowTest, NewClassDialogChecksInOrder)
{
    // Most refused rows hold a second mistake further on, so the single message expected proves
    // the order of the checks: code, name, order, digits, start value, and last whether the code
    // is taken. For 05 with order x and digits y, just the order is reported. The row with 01 is
    // valid in each box and fails on the existing class alone.
    const struct
    {
        const char *code, *name, *order, *digits, *start;
        const char *message; // empty: accepted
    } cases[] = {
        {"", "", "x", "", "", "代码不能为空!"},
        {"  ", "帽", "", "", "", "代码不能为空!"},
        {"05", "", "x", "", "", "名称不能为空!"},
        {"05", "帽", "x", "y", "", "无效的排序！"},
        {"05", "帽", "1", "y", "z", "无效的后缀位数！"},
        {"05", "帽", "1", "2", "z", "无效的后缀起始值！"},
        {"01", "帽", "1", "2", "3", "类别代码无效!"},
        {"05", "帽", "", "", "", ""},
        {"05", "鞋", "-1", "3", "7", ""}, // names are not checked for duplicates
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name + "/" + c.order);
        folder.dialogs().clear();
        // A new dialog for each case keeps the results of an accepted one from leaking into the
        // next, where they must be empty after a refusal.
        TForm_EditGoodsClass dialog;
        dialog.show();
        dialog.suiEdit1->setText(c.code);
        dialog.suiEdit2->setText(c.name);
        dialog.suiEdit6->setText(c.order);
        dialog.Numbering.CheckBox1->setChecked(true);
        dialog.Numbering.suiEdit3->setText("MZ");
        dialog.Numbering.suiEdit4->setText(c.digits);
        dialog.Numbering.suiEdit5->setText(c.start);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        // An accepted case has an empty message, whose first character is the terminating zero, so
        // this test is false for it.
        if (*c.message) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.NewClassCode.isEmpty());
        } else {
            EXPECT_TRUE(folder.dialogs().texts().isEmpty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.NewClassCode, c.code);
            EXPECT_EQ(dialog.NewClassName, c.name);
            // The results are the texts as typed: an empty order stays empty and -1 stays -1.
            // Turning them into numbers is left to whoever takes them over.
            EXPECT_EQ(dialog.OrderPos, c.order);
            EXPECT_EQ(dialog.DefineNO, "1");
            EXPECT_EQ(dialog.DefinePre, "MZ");
            EXPECT_EQ(dialog.DefineLen, c.digits);
            EXPECT_EQ(dialog.DefinePos, c.start);
        }
    }
    // Two cases were accepted, yet there are still seven rows: the dialog hands back values and
    // stores nothing itself.
    EXPECT_EQ(classCount(), 7);
}

TEST_F(GoodsClassWindowTest, ChangeDialogChecksInOrder)
{
    const struct
    {
        const char *name, *order, *digits;
        const char *message; // empty: accepted
    } cases[] = {
        {"", "x", "", "无效的新类别名！"},
        {"童装", "x", "", "无效的新类别名！"}, // a class of the level under another father
        {"女士", "x", "y", "无效的排序！"},
        {"女士", "", "y", "无效的后缀位数！"},
        {"女装", "", "", ""},                   // the old name is kept
        {"鞋", "3", "4", ""},                   // a name of another level
    };
    // This 童装 hangs under 02, whereas 女装 belongs to 01. Its refusal shows that a new name is
    // compared with the whole level, not just with the classes of one father.
    rows::goodsClass("0201", "童装").under("02", 1).add();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dialogs().clear();
        TForm_ModifyGoodsClass dialog;
        // The fields are the input of the dialog and have to be set before show, which copies them
        // into the boxes checked below.
        dialog.ClassLevel = 1;
        dialog.OldClassName = "女装";
        dialog.DefineNO = "1";
        dialog.DefinePre = "NZ";
        dialog.DefinePos = "9";
        dialog.OrderPos = "2";
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "修改分类");
        EXPECT_EQ(dialog.suiEdit1->text(), "女装");
        EXPECT_TRUE(dialog.suiEdit1->isReadOnly());
        EXPECT_EQ(dialog.suiEdit2->text(), "女装");
        EXPECT_EQ(dialog.suiEdit6->text(), "2");
        EXPECT_TRUE(dialog.Numbering.CheckBox1->isChecked());
        dialog.suiEdit2->setText(c.name);
        dialog.suiEdit6->setText(c.order);
        dialog.Numbering.suiEdit4->setText(c.digits);
        // The box was ticked through DefineNO and is cleared here, so the result tells the
        // outcomes apart: a refusal leaves DefineNO at 1, an accepted change turns it to 0.
        dialog.Numbering.CheckBox1->setChecked(false);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        if (*c.message) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.NewClassName.isEmpty());
            EXPECT_EQ(dialog.DefineNO, "1");
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.NewClassName, c.name);
            EXPECT_EQ(dialog.OrderPos, c.order);
            EXPECT_EQ(dialog.DefineNO, "0");
            // Switching the numbering off does not empty its settings; prefix and start value come
            // back as they went in.
            EXPECT_EQ(dialog.DefinePre, "NZ");
            EXPECT_EQ(dialog.DefineLen, c.digits);
            EXPECT_EQ(dialog.DefinePos, "9");
        }
    }
}

TEST_F(GoodsClassWindowTest, BothDialogsPaintTheNumberingBoxesAndSendEnterToOk)
{
    TForm_EditGoodsClass edit;
    TForm_ModifyGoodsClass modify;
    // Set before show, this opens the change dialog with the numbering ticked, while the new
    // dialog starts without the tick. Both starting states are thus covered by one loop.
    modify.DefineNO = "1";
    for (QDialog *dialog : {static_cast<QDialog *>(&edit), static_cast<QDialog *>(&modify)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        dialog->activateWindow();
        // Keyboard focus belongs to the active window, so the focus checks further down are
        // meaningless until this dialog is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto *tick = dialog->findChild<QCheckBox *>("CheckBox1");
        auto *ok = dialog->findChild<QPushButton *>("BitBtn1");
        const QList<QLineEdit *> boxes{dialog->findChild<QLineEdit *>("suiEdit3"),
                                       dialog->findChild<QLineEdit *>("suiEdit4"),
                                       dialog->findChild<QLineEdit *>("suiEdit5")};
        const bool ticked = dialog == &modify;
        EXPECT_EQ(tick->isChecked(), ticked);
        // The first round sets the state the box already has, which emits no toggled signal, so
        // the colours must be right from the opening itself. The other two rounds switch there and
        // back. White stands for ticked, but the boxes accept input in both states.
        for (bool tickIt : {ticked, !ticked, ticked}) {
            tick->setChecked(tickIt);
            for (QLineEdit *box : boxes) {
                EXPECT_EQ(box->palette().color(QPalette::Base) == QColor(Qt::white), tickIt);
                EXPECT_FALSE(box->isReadOnly());
            }
        }
        for (const char *name : {"suiEdit2", "suiEdit6", "suiEdit4"}) {
            auto *box = dialog->findChild<QLineEdit *>(name);
            box->setFocus();
            // Return moves the focus to the OK button without pressing it, as the dialog is still
            // visible after the loop; a second key press would be needed to accept.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), ok) << name;
        }
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
    }
    EXPECT_TRUE(edit.NewClassCode.isEmpty());
    EXPECT_TRUE(modify.NewClassName.isEmpty());
}

TEST_F(GoodsClassWindowTest, RenamingAClassRewritesItsGoodsPaths)
{
    TForm_GoodsClass &w = open();
    select("[0102]-女装");
    // The first round cancels: the dialog shows the stored class, BitBtn4 closes it, and the name
    // in the table must be unchanged.
    onNextDialog<TForm_ModifyGoodsClass>([](TForm_ModifyGoodsClass &d) {
        EXPECT_EQ(d.ClassLevel, 1);
        EXPECT_EQ(d.OldClassName, "女装");
        EXPECT_EQ(d.DefineNO, "0");
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "0102", "Name").toString(), "女装");

    onNextDialog<TForm_ModifyGoodsClass>([](TForm_ModifyGoodsClass &d) {
        d.suiEdit2->setText("女士");
        d.Numbering.CheckBox1->setChecked(true);
        d.Numbering.suiEdit3->setText("NS");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    // 裙 was loaded by the click on its father and is still below it, so the rename changes the
    // text of the node in place.
    EXPECT_EQ(node("[010201]-裙")->parent()->text(0), "[0102]-女士");
    const QSqlRecord row =
        Db::select(MainConnStr, "SELECT * FROM zt_GoodsClass WHERE Code = '0102'").first();
    EXPECT_EQ(row.value("Code_Name").toString(), "[0102]-女士");
    EXPECT_EQ(row.value("DefineNO").toInt(), 1);
    EXPECT_EQ(row.value("DefinePre").toString(), "NS");
    EXPECT_EQ(row.value("Father").toString(), "01");
    // The name is replaced as a whole step of the path. 服装>>女装>>裙 becomes 服装>>女士>>裙 and 服装>>女装
    // becomes 服装>>女士, but 服装>>女装配件 stays, because what follows 女装 there is not the separator.
    EXPECT_EQ(goodsPaths(), QStringList({"G1=服装>>女士>>裙", "G2=服装>>女装配件",
                                         "G3=服装>>女士", "G4=配件"}));
    select("[010201]-裙");
    EXPECT_EQ(w.StatusBar1->currentMessage(), "服装>>女士>>裙");

    // A top class's goods: the path is its name alone.
    select("[03]-配件");
    onNextDialog<TForm_ModifyGoodsClass>([](TForm_ModifyGoodsClass &d) {
        d.suiEdit2->setText("饰品");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(goodsPaths().last(), "G4=饰品");
}

TEST_F(GoodsClassWindowTest, ChangingAClassWhoseRowIsGoneIsRefused)
{
    TForm_GoodsClass &w = open();
    select("[02]-鞋");
    // The row vanishes behind the window while its node stays selected. No dialog handler is
    // registered, since the button has to notice the missing row and answer with a message
    // instead.
    Db::exec(MainConnStr, "DELETE FROM zt_GoodsClass WHERE Code = '02'");
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "无效的节点，无法被修改！");
}

TEST_F(GoodsClassWindowTest, DeletionAsksAndRefusesClassesWithSubclasses)
{
    // The cases share one window and run in this order: 配件 is cancelled first and must still be
    // there for the confirmed round. 女装 is refused although its child is not in the tree, so the
    // check cannot rest on the nodes.
    const struct
    {
        const char *node;
        UserDialogs::Answer answer;
        const char *refusal; // empty: deleted when confirmed
    } cases[] = {
        {"[0102]-女装", UserDialogs::Answer::Ok, "请先删除该分类下的所有子分类！"}, // not loaded
        {"[01]-服装", UserDialogs::Answer::Ok, "请先删除该分类下的所有子分类！"},
        {"[03]-配件", UserDialogs::Answer::Cancel, ""},
        {"[03]-配件", UserDialogs::Answer::Ok, ""},
    };
    TForm_GoodsClass &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node);
        folder.dialogs().clear();
        w.TreeView1->setCurrentItem(node(c.node));
        // The answer is queued ahead of the click, because the question comes up and is answered
        // while the click is being handled.
        folder.dialogs().answer(c.answer);
        QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
        ASSERT_FALSE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(folder.dialogs().shown().first().text, "确定删除吗？");
        EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
        const bool deleted = c.answer == UserDialogs::Answer::Ok && !*c.refusal;
        if (*c.refusal)
            EXPECT_EQ(folder.dialogs().lastText(), c.refusal);
        // The question always comes first, so a refused class shows two boxes, the question and
        // then the reason, and the others just the question.
        EXPECT_EQ(folder.dialogs().shown().size(), *c.refusal ? 2 : 1);
        EXPECT_EQ(node(c.node) == nullptr, deleted);
    }
    EXPECT_EQ(classCount(), 6);
    EXPECT_FALSE(Db::exists(MainConnStr, "SELECT 1 FROM zt_GoodsClass WHERE Code = '03'"));
    // Deleting a class does not touch its goods; G4 keeps the path of the class that is gone.
    EXPECT_EQ(goodsPaths().last(), "G4=配件");
}

TEST_F(GoodsClassWindowTest, ClassWithoutSubclassesLeftIsDeletable)
{
    TForm_GoodsClass &w = open();
    // The click loads 裙, which otherwise would have no node to make current.
    select("[0102]-女装");
    w.TreeView1->setCurrentItem(node("[010201]-裙"));
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
    w.TreeView1->setCurrentItem(node("[0102]-女装"));
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(w.SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(node("[0102]-女装"), nullptr);
    // Two questions and no refusal: once 裙 is deleted, 女装 counts as a class without subclasses in
    // the same window, with no reopening needed.
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"确定删除吗？", "确定删除吗？"}));
    EXPECT_EQ(classCount(), 5);
}

} // namespace

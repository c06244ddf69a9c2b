/*
 * Drives the goods editor window through its own widgets and checks both what the boxes show and
 * what reaches the database tables. A test seeds rows, sets the editor's input fields, shows it,
 * types and clicks, then reads the boxes and the tables back. Message boxes are read from the
 * shared program folder, and child dialogs are answered by a handler set up before the click that
 * opens them. The caption of the save button serves as the sign of state: 保存[&S] while editing,
 * 新建[&N] once a save has gone through.
 */
#include "ClassTreeHelpers.h"

#include "catalogue/BaseInfo.h"
#include "catalogue/SelGoods.h"
#include "core/AppGlobals.h"
#include "goods/CreateMultiSpec.h"
#include "goods/EditGoods.h"
#include "goods/GoodsComboBox.h"
#include "goods/GoodsCommands.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using classtreehelpers::onNextDialog;

// GoogleTest builds a new fixture object for each test, so the program folder is set up afresh
// every time. The tests lean on that: several expect zt_Goods to hold no rows but their own.
class EditGoodsTest : public ::testing::Test
{
protected:
    // The inputs decide how the window opens. All empty means a new goods, a number with its RecID
    // means editing, and a RecID in copyRecId alone means a new goods prefilled from that row.
    struct Inputs
    {
        QString editGoodsNo;
        QString editRecId;
        QString copyRecId;
        QString presetClass;
    };

    // The inputs are assigned before show(), because the tests expect the boxes to be filled, or
    // the refusal to be reported, as soon as this returns. Activating the window matters too:
    // without an active window Qt reports no focus widget, and the focus checks would fail. The
    // caller owns the editor and must keep it while reading its boxes.
    static std::unique_ptr<TForm_EditGoods> openEditor(const Inputs &inputs = {})
    {
        auto editor = std::make_unique<TForm_EditGoods>();
        editor->EditGoodsNO = inputs.editGoodsNo;
        editor->EditRecID = inputs.editRecId;
        editor->CopyRecID = inputs.copyRecId;
        editor->PresetClass = inputs.presetClass;
        editor->show();
        QApplication::setActiveWindow(editor.get());
        return editor;
    }

    // The goods has to be in the table already, since its RecID is looked up from the number. The
    // braces fill Inputs by position, so reordering its fields would break this call.
    static std::unique_ptr<TForm_EditGoods> openToEdit(const QString &goodsNo)
    {
        return openEditor({goodsNo, rows::goodsValue(goodsNo, "RecID").toString()});
    }

    // Replaces the whole text in one go rather than key by key. Checks that run on leaving a box
    // are therefore not triggered by this alone; the test must move the focus or save.
    static void type(QLineEdit *box, const QString &text) { box->setText(text); }
    static void type(QComboBox *box, const QString &text) { box->setEditText(text); }

    // The same button saves and, after a successful save, starts a new goods. Calling this twice
    // in a row therefore saves and then empties the boxes.
    static void clickSave(TForm_EditGoods &editor)
    {
        QTest::mouseClick(editor.Button3, Qt::LeftButton);
    }

    // Tells a box painted as read-only by its background: the colour behind the text equals the
    // button colour. The check has meaning only because an editable box is also tested to give
    // false.
    static bool buttonFace(QWidget *field)
    {
        return field->palette().color(QPalette::Base) == field->palette().color(QPalette::Button);
    }

    // The box that has the focus: an editable combo box rather than its line edit.
    static QString focusedBox()
    {
        // With nothing focused the result is an empty name, so the comparison in the test fails
        // instead of the test crashing on a null pointer.
        QWidget *widget = QApplication::focusWidget();
        if (!widget)
            return QString();
        if (auto *combo = qobject_cast<QComboBox *>(widget->parentWidget()))
            return combo->objectName();
        return widget->objectName();
    }

    // The key goes to whatever has the focus, so some widget must have it. Pending events are
    // processed before returning, which lets queued focus changes take effect before the next
    // check.
    static void pressEnter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static QStringList items(const GoodsComboBox *box) { return box->items(); }

    // Being a fixture member, it outlives the editors, which are local to the test bodies and are
    // destroyed first.
    TestProgramFolder folder;
};

TEST_F(EditGoodsTest, NewGoodsOffersRecentValuesListsAndCaptions)
{
    // Eleven values for a list that shows ten: 类1, the first one added, must drop out, and the
    // rest must come newest first, from 类11 down to 类2.
    for (int i = 1; i <= 11; ++i)
        Db::insertRow(MainConnStr, "zt_cache",
                      {{"Type", "GoodsClass"}, {"Value", QString("类%1").arg(i)}});
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "MadeIN"}, {"Value", "杭州"}});
    Db::insertRow(MainConnStr, "zt_cache", {{"Type", "KeepTime"}, {"Value", "一年"}});
    // One custom price gets a new caption and another loses its row. The labels must then read 代理价
    // for the first, while the second and the removed third show their built-in names.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = '代理价' "
                          "WHERE DefineField = '自定价1'");
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField = '自定价3'");
    // The units are added in descending Hot order, so that the list can only come out right if it
    // is sorted: 箱 (0), 双 (1), 件 (2).
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "件"}, {"Hot", 2}});
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "双"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_SpecList", {{"Spec", "XL"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_place", {{"Place", "A-01"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲厂"}, {"Hot", 1}});

    auto editor = openEditor({.presetClass = "服装>>男装"});
    EXPECT_EQ(editor->windowTitle(), "编辑货品信息");
    EXPECT_EQ(editor->PageControl1->tabText(0), "基础信息");
    EXPECT_EQ(editor->Button3->text(), "保存[&S]");
    EXPECT_EQ(editor->Button4->text(), "取消[&C]");
    EXPECT_EQ(editor->ComboBox1->currentText(), "服装>>男装");
    EXPECT_EQ(focusedBox(), "ComboBox1");
    // A goods that is not stored yet has no stock to show, so the label holds a star in place of
    // the figures.
    EXPECT_EQ(editor->Label21->text(), "*");
    const QStringList tenNewest{"类11", "类10", "类9", "类8", "类7",
                                "类6",  "类5",  "类4", "类3", "类2"};
    EXPECT_EQ(items(editor->ComboBox1), tenNewest);
    EXPECT_EQ(items(editor->ComboBox6), QStringList{"杭州"});
    EXPECT_EQ(items(editor->ComboBox7), QStringList{"一年"});
    // Recent values are only offered in the list; the box itself stays empty.
    EXPECT_TRUE(editor->ComboBox6->currentText().isEmpty());
    EXPECT_EQ(items(editor->ComboBox2), QStringList({"停产", "缺货", "正常", "特价", "新品", "促销",
                                                     "赠品", "待下架", "已下架"}));
    EXPECT_TRUE(editor->ComboBox2->currentText().isEmpty());
    EXPECT_EQ(editor->Label33->text(), "代理价：");
    EXPECT_EQ(editor->Label34->text(), "自定价2：");
    EXPECT_EQ(editor->Label35->text(), "自定价3：");

    // Code lists are read at the first drop-down (the supplier's on entering), once.
    EXPECT_EQ(editor->ComboBox4->count(), 0);
    // Added after the window was opened and still expected in the list, which proves that the
    // units are read at the drop-down and not at opening.
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "箱"}, {"Hot", 0}});
    editor->ComboBox4->showPopup();
    editor->ComboBox4->hidePopup();
    EXPECT_EQ(items(editor->ComboBox4), QStringList({"箱", "双", "件"}));
    // Added after the first drop-down. The second one must still show three entries, because the
    // list is not read again.
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "盒"}, {"Hot", 0}});
    editor->ComboBox4->showPopup();
    editor->ComboBox4->hidePopup();
    EXPECT_EQ(editor->ComboBox4->count(), 3);
    for (GoodsComboBox *box : {editor->ComboBox3, editor->ComboBox5}) {
        box->showPopup();
        box->hidePopup();
    }
    EXPECT_EQ(items(editor->ComboBox3), QStringList{"XL"});
    EXPECT_EQ(items(editor->ComboBox5), QStringList{"A-01"});
    EXPECT_EQ(editor->ComboBox8->count(), 0);
    // The supplier row has been there since before the window opened, yet the list was empty until
    // now. Taking the focus is enough to fill it, without a drop-down.
    editor->ComboBox8->setFocus();
    EXPECT_EQ(items(editor->ComboBox8), QStringList{"甲厂"});
}

TEST_F(EditGoodsTest, EditShowsTheRowAndANewNumberMovesItsReferences)
{
    rows::goods("A1")
        .className("服装")
        .name("衬衫")
        .retailPrice(59.9)
        .stock(5)
        .orderCount(2)
        .consigned()
        .set("StockCheck", "7")
        .set("Stocks_warning", 3)
        .set("Trade_name", "夏季衬衫")
        .add();
    // The order line has a count of 2 and the stock bill line a count of 3, so each can be
    // recognised under the new number after the save.
    rows::order("JY1").line(rows::line("A1", 2)).add();
    rows::stockBill("RK1").line("A1", 3).add();
    auto editor = openToEdit("A1");
    EXPECT_EQ(editor->ComboBox1->currentText(), "服装");
    EXPECT_EQ(editor->Edit1->text(), "A1");
    EXPECT_EQ(editor->Edit2->text(), "衬衫");
    EXPECT_EQ(editor->Edit4->text(), "59.9");
    EXPECT_EQ(editor->Edit11->text(), "7");
    EXPECT_EQ(editor->Edit14->text(), "3");
    EXPECT_EQ(editor->ComboBox9->currentText(), "夏季衬衫");
    EXPECT_TRUE(editor->CheckBox1->isChecked());
    EXPECT_EQ(editor->Label21->text(), "库存：5，订购量：2");

    // Changing the number of a stored goods must update its row in place and take the order and
    // stock lines along. One goods row remains, with its stock of 5, and no order line is left
    // under A1.
    type(editor->Edit1, "A2");
    clickSave(*editor);
    EXPECT_EQ(editor->Button3->text(), "新建[&N]");
    EXPECT_EQ(rows::countRows("zt_Goods"), 1);
    EXPECT_EQ(rows::goodsValue("A2", "Stock").toDouble(), 5);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "GoodsNO", "A2", "Count").toDouble(), 2);
    EXPECT_EQ(rows::valueOf("zt_StockIN_Detail", "GoodsNO", "A2", "Count").toDouble(), 3);
    EXPECT_FALSE(rows::valueOf("zt_TradeGoods", "GoodsNO", "A1", "Count").isValid());
}

TEST_F(EditGoodsTest, CopyStartsFromTheSourceWithAnEmptyNumber)
{
    rows::goodsClass("01", "服装").add();
    // The number consists of the class code 01 and a running part. With 0100001 taken, the next
    // number proposed for this class is 0100002.
    const qint64 source = rows::goods("0100001")
                              .className("服装")
                              .name("衬衫")
                              .spec("黑XL")
                              .retailPrice(59.9)
                              .stock(5)
                              .orderCount(2)
                              .add();
    // Only copyRecId is set, so the window shows the source's values but treats the goods as new,
    // and the save inserts a row.
    auto editor = openEditor({.copyRecId = QString::number(source)});
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
    EXPECT_EQ(editor->Label21->text(), "*");
    EXPECT_EQ(editor->ComboBox1->currentText(), "服装");
    EXPECT_EQ(editor->ComboBox3->currentText(), "黑XL");
    EXPECT_EQ(editor->Edit4->text(), "59.9");

    // The number box was empty until now. Enter in the class box moves on and brings in the
    // proposed number, because the copied class is already filled in.
    pressEnter(); // from the class box into the number box
    EXPECT_EQ(focusedBox(), "Edit1");
    EXPECT_EQ(editor->Edit1->text(), "0100002");
    type(editor->Edit2, "衬衫二");
    clickSave(*editor);
    // Stops here if the save was refused, and prints the last message, since the row read below
    // would not exist.
    ASSERT_EQ(editor->Button3->text(), "新建[&N]") << folder.dialogs().lastText().toStdString();
    ASSERT_EQ(rows::countRows("zt_Goods"), 2);
    const QSqlRecord copy = rows::record("zt_Goods", "GoodsNO", "0100002");
    // A higher RecID than the source's shows that the copy is a row of its own.
    EXPECT_GT(copy.value("RecID").toLongLong(), source);
    EXPECT_EQ(copy.value("Spec").toString(), "黑XL");
    EXPECT_EQ(copy.value("Price_detail").toDouble(), 59.9);
    // Stock and order count belong to the source alone: its 5 and 2 must become 0 in the copy,
    // while specification and price are taken over.
    EXPECT_EQ(copy.value("Stock").toDouble(), 0);
    EXPECT_EQ(copy.value("OrderCount").toDouble(), 0);
    EXPECT_EQ(rows::goodsValue("0100001", "Name").toString(), "衬衫");
    EXPECT_EQ(rows::goodsValue("0100001", "Stock").toDouble(), 5);
}

TEST_F(EditGoodsTest, VanishedRowClosesTheWindow)
{
    // The RecID is kept after the row is deleted, as happens when a goods vanishes between being
    // listed and being opened.
    const qint64 gone = rows::goods("A1").name("衬衫").add();
    Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    // Covers editing a deleted row, copying a deleted row, and a RecID that is not a number. All
    // three must end with the same message.
    const Inputs cases[] = {{.editGoodsNo = "A1", .editRecId = QString::number(gone)},
                            {.copyRecId = QString::number(gone)},
                            {.editGoodsNo = "A1", .editRecId = "x"}};
    for (const Inputs &inputs : cases) {
        SCOPED_TRACE(inputs.editRecId.toStdString());
        folder.dialogs().clear();
        auto editor = openEditor(inputs);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"无效的记录，当前货品可能被删除"});
        // Visibility is checked only after pending events have run, so that a close queued during
        // opening is counted as well.
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(editor->Edit2->text().isEmpty());
    }
}

TEST_F(EditGoodsTest, NumberBoxesAreCheckedOnLeaving)
{
    // The check is stricter than a plain number test: a leading space and a ten-digit weight are
    // refused, while a negative weight, an empty box and a nine-digit purchase price pass.
    const struct
    {
        const char *box;
        const char *text;
        const char *message; // empty: accepted
    } cases[] = {
        {"Edit3", "abc", "进货价必须为数字！"},
        {"Edit11", "1.2.3", "数量必须为数字！"},
        {"Edit12", "x", "积分必须为数字！"},
        {"Edit13", "5元", "提成必须为数字！"},
        {"Edit15", "abc", "重量必须为数字！"},
        {"Edit15", "1234567890", "重量必须为数字！"},
        {"Edit15", " 12", "重量必须为数字！"},
        {"Edit15", "-12.5", ""},
        {"Edit15", "", ""},
        {"Edit3", "123456789", ""},
        {"Edit4", "1元", ""}, // no check on leaving; the save refuses it
    };
    auto editor = openEditor();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + "=" + c.text);
        folder.dialogs().clear();
        auto *box = editor->findChild<QLineEdit *>(c.box);
        ASSERT_NE(box, nullptr);
        // The check belongs to leaving the box, so the box must have the focus before Enter is
        // pressed.
        box->setFocus();
        type(box, c.text);
        pressEnter();
        // A refused value keeps the focus where it is, so the user cannot walk on past it. An
        // accepted one shows no message and lets the focus move on.
        if (*c.message) {
            EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
            EXPECT_EQ(focusedBox(), c.box);
        } else {
            EXPECT_TRUE(folder.dialogs().texts().isEmpty());
            EXPECT_NE(focusedBox(), c.box);
        }
        // One window serves all cases. A refused text left in the box would raise its message
        // again when the next case moves the focus away; an empty box passes.
        type(box, "");
    }
}

TEST_F(EditGoodsTest, EnterWalksTheBoxesToTheSaveButton)
{
    auto editor = openEditor();
    // The name and the purchase price are filled in before the walk, because passing through the
    // boxes uses them: the checks further down look for what was derived from them.
    type(editor->Edit2, "衬衫");
    type(editor->Edit3, "30");
    // The starting box is recorded first, so 28 presses give 29 names, from ComboBox1 to Button3.
    QStringList walked{focusedBox()};
    for (int i = 0; i < 28; ++i) {
        pressEnter();
        walked << focusedBox();
    }
    EXPECT_EQ(
        walked,
        QStringList({"ComboBox1", "Edit1",     "ComboBox2",  "Edit2",      "ComboBox3", "ComboBox4",
                     "Edit3",     "Edit4",     "Edit5",      "Edit6",      "Edit7",     "Edit8",
                     "Edit9",     "Edit10",    "Edit11",     "Edit12",     "Edit13",    "Edit14",
                     "ComboBox5", "ComboBox6", "Edit15",     "Edit16",     "ComboBox7", "ComboBox8",
                     "Edit17",    "ComboBox9", "ComboBox10", "ComboBox11", "Button3"}));
    // No class: no number proposed. The cost price took the purchase price; the trade-name
    // boxes offer the name.
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
    // The cost price box was never typed into; its 30 is the purchase price, taken over during the
    // walk.
    EXPECT_EQ(editor->Edit10->text(), "30");
    EXPECT_EQ(items(editor->ComboBox9), QStringList{"衬衫"});
    EXPECT_EQ(items(editor->ComboBox11), QStringList{"衬衫"});
    EXPECT_TRUE(editor->ComboBox9->currentText().isEmpty());

    // Enter on the save button saves: the number is missing.
    pressEnter();
    EXPECT_EQ(folder.dialogs().lastText(), "编号不能为空！");
    // After the refusal the focus jumps from the save button back to the box that has to be
    // filled.
    EXPECT_EQ(focusedBox(), "Edit1");
    EXPECT_EQ(rows::countRows("zt_Goods"), 0);
}

TEST_F(EditGoodsTest, CostPriceTakesThePurchasePriceOnlyWhenEmpty)
{
    auto editor = openEditor();
    // An empty cost takes the purchase price of 30, a cost of 28 is kept, and with both empty
    // there is nothing to take.
    const struct
    {
        const char *purchase;
        const char *cost;
        const char *expected;
    } cases[] = {{"30", "", "30"}, {"30", "28", "28"}, {"", "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.purchase);
        type(editor->Edit3, c.purchase);
        type(editor->Edit10, c.cost);
        // Edit9 comes right before the cost price box in the Enter order, so a single Enter steps
        // into Edit10.
        editor->Edit9->setFocus();
        pressEnter();
        EXPECT_EQ(editor->Edit10->text(), c.expected);
    }
}

TEST_F(EditGoodsTest, RefusedSaveKeepsTheWindowEditable)
{
    // Holds the number and the barcode that the cases below collide with.
    rows::goods("G1").barcode("6901").add();
    const struct
    {
        const char *box;
        const char *text;
        const char *message;
        const char *focus;
    } cases[] = {
        {"Edit4", "1元", "零售价必须为数字！", "Edit4"},
        {"Edit14", "12.5", "警戒库存必须为整数！", "Edit14"},
        {"Edit16", "6901", "条码不能重复！", "Edit16"},
        {"Edit1", "g1", "编号不能重复！", "Edit1"},
        {"Edit1", " ", "编号不能为空！", "Edit1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + "=" + c.text);
        folder.dialogs().clear();
        auto editor = openEditor();
        // A free number is typed first, so that the box under test is the only thing wrong. The
        // two Edit1 cases overwrite it.
        type(editor->Edit1, "G2");
        type(editor->findChild<QLineEdit *>(c.box), c.text);
        clickSave(*editor);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(focusedBox(), c.focus);
        EXPECT_EQ(editor->Button3->text(), "保存[&S]");
        EXPECT_FALSE(editor->Edit2->isReadOnly());
        EXPECT_EQ(rows::countRows("zt_Goods"), 1);
        // A refused save must not add to the recent values either; zt_cache stays as empty as it
        // was.
        EXPECT_EQ(rows::countRows("zt_cache"), 0);
    }
}

TEST_F(EditGoodsTest, SavedBoxesAreReadOnlyUntilNew)
{
    rows::goods("A1").className("服装").name("衬衫").stock(5).add();
    auto editor = openToEdit("A1");
    // The blanks inside the trade name are dropped on saving, so 夏季 新款 T恤 is stored as 夏季新款T恤.
    type(editor->ComboBox9, "夏季 新款 T恤");
    type(editor->Edit2, "夏季衬衫");
    editor->Memo2->setPlainText("备注");
    clickSave(*editor);
    EXPECT_EQ(rows::goodsValue("A1", "Trade_name").toString(), "夏季新款T恤");
    // The code is made from the new name by the pinyin initials of its characters: 夏季衬衫 gives
    // XJCS.
    EXPECT_EQ(rows::goodsValue("A1", "pyCode").toString(), "XJCS");
    EXPECT_EQ(rows::goodsValue("A1", "Remark").toString(), "备注");
    EXPECT_EQ(rows::goodsValue("A1", "Stock").toDouble(), 5);

    EXPECT_EQ(editor->Button3->text(), "新建[&N]");
    for (QLineEdit *box : {editor->Edit1, editor->Edit2, editor->Edit17}) {
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(buttonFace(box));
    }
    EXPECT_TRUE(editor->Memo1->isReadOnly());
    // The list type is spelled out because the pointers are of different widget classes, from
    // which no common type can be deduced. These controls are disabled as a whole, unlike the line
    // edits, which only become read-only.
    for (QWidget *box : std::initializer_list<QWidget *>{
             editor->ComboBox1, editor->ComboBox11, editor->CheckBox1, editor->SpeedButton7,
             editor->SpeedButton3, editor->SpeedButton12})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();

    clickSave(*editor); // 新建[&N]
    EXPECT_EQ(editor->Button3->text(), "保存[&S]");
    // The number of the edited goods has to be forgotten here. If it stayed, the next save would
    // be taken for another change to A1 instead of a new goods.
    EXPECT_TRUE(editor->EditGoodsNO.isEmpty());
    EXPECT_TRUE(editor->ComboBox1->currentText().isEmpty());
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
    EXPECT_TRUE(editor->Edit2->text().isEmpty());
    EXPECT_TRUE(editor->ComboBox9->currentText().isEmpty());
    EXPECT_TRUE(editor->Memo2->toPlainText().isEmpty());
    // After 新建 the label is blank, whereas a window opened for a new goods shows a star.
    EXPECT_TRUE(editor->Label21->text().isEmpty());
    EXPECT_FALSE(editor->CheckBox1->isChecked());
    EXPECT_FALSE(editor->Edit2->isReadOnly());
    EXPECT_FALSE(buttonFace(editor->Edit2));
    EXPECT_TRUE(editor->ComboBox1->isEnabled());
    EXPECT_TRUE(editor->SpeedButton7->isEnabled());

    // Saving a second goods from the same window must add a row, leave A1 with its changed name,
    // and carry over nothing of A1's class.
    type(editor->Edit1, "B1");
    clickSave(*editor);
    EXPECT_EQ(rows::countRows("zt_Goods"), 2);
    EXPECT_EQ(rows::goodsValue("A1", "Name").toString(), "夏季衬衫");
    EXPECT_TRUE(rows::goodsValue("B1", "Class").toString().isEmpty());
}

TEST_F(EditGoodsTest, ClosingWhileEditingWritesNothing)
{
    auto editor = openEditor();
    // The number is one that a save would accept, so the empty table shows that closing does not
    // save by itself.
    type(editor->Edit1, "G1");
    QTest::mouseClick(editor->Button4, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(rows::countRows("zt_Goods"), 0);
}

TEST_F(EditGoodsTest, PickersFillTheirBoxOnlyWithAResult)
{
    auto editor = openEditor({.presetClass = "服装"});
    // Both boxes start with a text of their own, so that a cancelled picker can be seen to leave
    // them alone.
    type(editor->ComboBox3, "原规格");
    type(editor->ComboBox5, "原货位");

    // The handler is set before the click, because the click returns only after the picker has
    // been dealt with.
    onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &picker) { picker.reject(); });
    QTest::mouseClick(editor->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox1->currentText(), "服装");
    onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &picker) {
        picker.SelClassPath = "鞋>>童鞋";
        picker.accept();
    });
    QTest::mouseClick(editor->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox1->currentText(), "鞋>>童鞋");

    // Filled in by the handler. Checking it afterwards proves that the picker really opened, in
    // pick mode 1 and on the table of places.
    QString pickedFrom;
    onNextDialog<TForm_baseInfo>([&](TForm_baseInfo &picker) {
        pickedFrom = QString::number(picker.PickMode) + ":" + picker.ListTable;
        picker.reject();
    });
    QTest::mouseClick(editor->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(pickedFrom, "1:zt_place");
    EXPECT_EQ(editor->ComboBox5->currentText(), "原货位");
    onNextDialog<TForm_baseInfo>([](TForm_baseInfo &picker) {
        picker.PickedValue = "A-01";
        picker.accept();
    });
    QTest::mouseClick(editor->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox5->currentText(), "A-01");

    // Two colours and two specifications allow four combinations, but the box holds one text. It
    // ends up with 红S, the pair with the lowest Hot values.
    Db::insertRow(MainConnStr, "zt_ColorList", {{"Color", "红"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_ColorList", {{"Color", "蓝"}, {"Hot", 2}});
    Db::insertRow(MainConnStr, "zt_SpecList", {{"Spec", "S"}, {"Hot", 1}});
    Db::insertRow(MainConnStr, "zt_SpecList", {{"Spec", "M"}, {"Hot", 2}});
    const auto tickAll = [](TForm_CreateMultiSpec &dialog) {
        for (QTreeWidget *list : {dialog.ListView1, dialog.ListView2})
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    };
    // Everything is ticked, yet BitBtn2 closes the dialog without a result, so the old
    // specification must survive.
    onNextDialog<TForm_CreateMultiSpec>([&](TForm_CreateMultiSpec &dialog) {
        tickAll(dialog);
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(editor->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox3->currentText(), "原规格");
    onNextDialog<TForm_CreateMultiSpec>([&](TForm_CreateMultiSpec &dialog) {
        tickAll(dialog);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(editor->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox3->currentText(), "红S");
    onNextDialog<TForm_CreateMultiSpec>(
        [&](TForm_CreateMultiSpec &dialog) { QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton); });
    QTest::mouseClick(editor->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(editor->ComboBox3->currentText(), "红S"); // nothing ticked
}

// The goods picker's 新建 runs the editor for a new goods once the goods commands are in.
TEST_F(EditGoodsTest, GoodsPickerNewOpensTheEditor)
{
    rows::goods("A1").add();
    // Removes any opener that may be installed already, so that the check below can only succeed
    // through RegisterGoodsCommands.
    Openers::goodsEditor().uninstall();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterGoodsCommands(main);
    ASSERT_TRUE(Openers::goodsEditor().installed());
    TForm_selgoods picker;
    picker.show();
    ASSERT_TRUE(picker.SpeedButton4->isEnabled());
    // A starting value that is not empty: the later check for an empty number can pass only if the
    // handler ran.
    QString editGoodsNo = "unset";
    onNextDialog<TForm_EditGoods>([&](TForm_EditGoods &editor) {
        editGoodsNo = editor.EditGoodsNO;
        editor.Edit1->setText("N1");
        QTest::mouseClick(editor.Button3, Qt::LeftButton);
    });
    QTest::mouseClick(picker.SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(editGoodsNo.isEmpty());
    EXPECT_EQ(rows::countRows("zt_Goods"), 2);
    EXPECT_TRUE(rows::goodsValue("N1", "RecID").isValid());

    // With a number the opener edits that goods.
    onNextDialog<TForm_EditGoods>([&](TForm_EditGoods &editor) {
        editGoodsNo = editor.EditGoodsNO + "/" + editor.Edit1->text();
    });
    // The number is looked up regardless of case. EditGoodsNO keeps the caller's spelling a1,
    // while the box shows the stored A1.
    Openers::goodsEditor().open(&picker, "a1");
    EXPECT_EQ(editGoodsNo, "a1/A1");
    // The opener is reached through a static call and would outlast this test, while the main
    // window it was registered with is destroyed at the end.
    Openers::goodsEditor().uninstall();
}

} // namespace

/*
 * Drives the customer editor the way a user does, by typing, pressing Enter and clicking, then
 * checks the rows it wrote. BitBtn1 alternates between saving the shown customer and starting a
 * blank one, so a second click after a save begins the next entry. Which customer is edited is set
 * through EditCustomerID and EditRecID before the window is shown. The last test runs the editor
 * from the list's commands, where it is modal and has to be operated by a queued callback.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerEdit.h"
#include "customer/CustomerEditCommands.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CustomerEditTest : public ::testing::Test
{
protected:
    // The two identifying fields are filled before the window is shown. With an empty customerId
    // both stay unset and the editor opens for a new customer. Otherwise RecID is looked up by
    // nickname, so the customer must have been inserted first. The caller owns the returned
    // editor.
    std::unique_ptr<TForm_customerEdit> openEditor(const QString &customerId = QString())
    {
        auto editor = std::make_unique<TForm_customerEdit>();
        editor->EditCustomerID = customerId;
        if (!customerId.isEmpty())
            editor->EditRecID =
                rows::valueOf("zt_Customer", "customerID", customerId, "RecID").toString();
        return testkit::shownActive(std::move(editor));
    }

    static void type(QLineEdit *box, const QString &text) { testkit::typeText(box, text); }

    static void clickSave(TForm_customerEdit &editor)
    {
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    }

    // A locked field is recognised by its background: its palette's Base colour equals the Button
    // colour, so it looks like part of the form instead of an input.
    static bool buttonFace(QWidget *field)
    {
        return field->palette().color(QPalette::Base) == field->palette().color(QPalette::Button);
    }

    // Returns the list entries alone; text typed into the box but absent from the list does not
    // appear here.
    static QStringList items(const QComboBox *combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    }

    TestProgramFolder folder;
};

TEST_F(CustomerEditTest, SeveralNewCustomersInOneOpening)
{
    auto editor = openEditor();
    EXPECT_EQ(editor->windowTitle(), "客户信息编辑");
    // The checks at the top of the loop run again for c2 and c3, so they also show that starting a
    // new customer empties the boxes, unlocks them and unticks the blacklist box left by the
    // previous round.
    for (const char *nickname : {"c1", "c2", "c3"}) {
        SCOPED_TRACE(nickname);
        EXPECT_EQ(editor->BitBtn1->text(), "保存[&S]");
        EXPECT_TRUE(editor->DBEdit1->text().isEmpty());
        EXPECT_EQ(editor->suiDBEdit1->text(), "0");
        EXPECT_EQ(editor->suiDBEdit4->text(), "0");
        EXPECT_FALSE(editor->DBEdit1->isReadOnly());
        EXPECT_FALSE(editor->suiDBCheckBox1->isChecked());
        type(editor->DBEdit1, nickname);
        type(editor->DBEdit2, "张三");
        editor->suiDBCheckBox1->setChecked(true);
        clickSave(*editor);

        EXPECT_EQ(editor->BitBtn1->text(), "新建[&N]");
        EXPECT_TRUE(editor->DBEdit1->isReadOnly());
        EXPECT_TRUE(editor->DBMemo1->isReadOnly());
        EXPECT_FALSE(editor->DBComboBox1->isEnabled());
        EXPECT_FALSE(editor->suiDBCheckBox1->isEnabled());
        EXPECT_TRUE(buttonFace(editor->DBEdit1));
        // The button now reads 新建, so this click starts the next entry and saves nothing. That is
        // why three rounds leave three rows, not six.
        clickSave(*editor);
        EXPECT_TRUE(editor->EditCustomerID.isEmpty());
        EXPECT_FALSE(buttonFace(editor->DBEdit1));
        // The points box stays locked during editing as well, unlike the nickname box checked just
        // above.
        EXPECT_TRUE(buttonFace(editor->suiDBEdit1));
        EXPECT_TRUE(editor->suiDBEdit1->isReadOnly());
    }
    const Db::Rows saved = Db::select(MainConnStr, "select * from zt_Customer order by RecID");
    ASSERT_EQ(saved.size(), 3);
    for (const QSqlRecord &row : saved) {
        EXPECT_EQ(row.value("RegTime").toString(), "2012-03-19");
        EXPECT_EQ(row.value("score").toDouble(), 0);
        // The points are written as 0, while this amount stays null when nobody enters it.
        EXPECT_TRUE(row.value("ArrearageValue").isNull());
        // Filled in by the save although nothing was typed for it: 张三 reads Zhang San, whose
        // initials are ZS.
        EXPECT_EQ(row.value("py").toString(), "ZS");
        EXPECT_EQ(row.value("blacklist").toInt(), 1);
    }
}

TEST_F(CustomerEditTest, ExistingCustomerIsShownSavedAndItsNicknameStaysTaken)
{
    rows::customer("Buyer")
        .name("李四")
        .set("Tel", "123")
        .points(12.5)
        .preDeposit(8)
        .set("HintRemark", 1)
        .set("Remark", "先打电话")
        .add();
    // An order under the same nickname shows whether a renamed customer keeps its orders.
    rows::order("JY1").customer("Buyer").add();
    auto editor = openEditor("Buyer");
    EXPECT_EQ(editor->DBEdit1->text(), "Buyer");
    EXPECT_EQ(editor->DBEdit2->text(), "李四");
    EXPECT_EQ(editor->DBEdit8->text(), "123");
    EXPECT_EQ(editor->suiDBEdit1->text(), "12.5");
    EXPECT_EQ(editor->suiDBEdit4->text(), "8");
    EXPECT_EQ(editor->DBMemo1->toPlainText(), "先打电话");
    EXPECT_TRUE(editor->suiDBCheckBox2->isChecked());

    // Only the letter case changes: the check passes and the order follows.
    type(editor->DBEdit1, "buyer");
    clickSave(*editor);
    EXPECT_EQ(editor->BitBtn1->text(), "新建[&N]");
    // EditCustomerID keeps the spelling the editor was opened with, although the stored nickname
    // is now "buyer".
    EXPECT_EQ(editor->EditCustomerID, "Buyer");
    EXPECT_EQ(rows::valueOf("zt_Trade", "ID", "JY1", "CustomerID").toString(), "buyer");
    EXPECT_EQ(rows::valueOf("zt_Customer", "Name", "李四", "customerID").toString(), "buyer");

    // This click leaves the saved customer and starts a new one. "BUYER" is therefore a second
    // customer with a taken nickname, not another change of case in the same row, and is refused.
    clickSave(*editor);
    EXPECT_TRUE(editor->DBEdit2->text().isEmpty());
    type(editor->DBEdit1, "BUYER");
    clickSave(*editor);
    EXPECT_EQ(folder.dialogs().lastText(), "网名重复！");
    EXPECT_EQ(QApplication::focusWidget(), editor->DBEdit1);
    // A refused save leaves the editor in editing mode, so the nickname can be corrected and saved
    // again.
    EXPECT_EQ(editor->BitBtn1->text(), "保存[&S]");
    EXPECT_EQ(rows::countRows("zt_Customer"), 1);

    type(editor->DBEdit1, "  ");
    clickSave(*editor);
    EXPECT_EQ(folder.dialogs().lastText(), "网名不能为空！");
    EXPECT_EQ(rows::countRows("zt_Customer"), 1);
}

TEST_F(CustomerEditTest, PointsBookedWhileOpenSurviveTheSave)
{
    rows::customer("buyer").points(10).add();
    auto editor = openEditor("buyer");
    EXPECT_EQ(editor->suiDBEdit1->text(), "10");
    // The companion program books points meanwhile.
    Db::exec(MainConnStr, "update zt_Customer set score = 40 where customerID = 'buyer'");
    type(editor->DBEdit8, "0311");
    clickSave(*editor);
    // The box still held 10 when the save ran. Writing it back would undo the 30 points booked in
    // between, so the save must leave score alone; the new Tel proves that the row was really
    // written.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "score").toDouble(), 40);
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Tel").toString(), "0311");
}

TEST_F(CustomerEditTest, UnknownOrDoubledCustomerClosesTheEditor)
{
    // The two nicknames differ in letter case alone and count as the same one, so "twin" does not
    // identify a single customer.
    rows::customer("twin").add();
    rows::customer("Twin").add();
    for (const char *nickname : {"ghost", "twin"}) {
        SCOPED_TRACE(nickname);
        folder.dialogs().clear();
        auto editor = std::make_unique<TForm_customerEdit>();
        editor->EditCustomerID = nickname;
        // Filled in for both nicknames, so the refusal cannot be put down to an empty RecID.
        editor->EditRecID = "1";
        // Keeps the test from hanging: exec would block for as long as the editor stayed open.
        // After five seconds done(99) ends it with a result other than Rejected, so the
        // expectation fails instead. With the editor as context, the timer is dropped once the
        // editor is destroyed.
        QTimer::singleShot(5000, editor.get(), [&] { editor->done(99); });
        EXPECT_EQ(editor->exec(), QDialog::Rejected);
        EXPECT_EQ(folder.dialogs().texts(),
                  QStringList{"无效的记录，当前客户可能被删除或者客户ID重复的记录"});
        EXPECT_TRUE(editor->DBEdit1->text().isEmpty());
    }
}

// The class and grade are checked on Enter only; the save takes whatever is typed.
TEST_F(CustomerEditTest, ClassAndGradeAreCheckedOnEnter)
{
    rows::customerClass("批发");
    rows::customerClass("零售");
    rows::memberGrade("金卡").add();
    auto editor = openEditor();

    editor->DBComboBox1->setFocus();
    EXPECT_EQ(items(editor->DBComboBox1), (QStringList{"批发", "零售"}));
    const struct
    {
        QComboBox *box;
        const char *text;
        const char *message;
        // Where the focus stands after Enter. A refused text keeps it on the same box; an accepted
        // one moves it on. An empty class counts as accepted.
        QWidget *next;
    } cases[] = {
        {editor->DBComboBox1, "代理", "不存在此客户类别", editor->DBComboBox1},
        {editor->DBComboBox1, "批发", "", editor->suiDBComboBox2},
        {editor->DBComboBox1, "", "", editor->suiDBComboBox2},
        {editor->DBComboBox2, "银卡", "不存在此会员等级", editor->DBComboBox2},
        {editor->DBComboBox2, "金卡", "", editor->suiDBEdit2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        folder.dialogs().clear();
        c.box->setFocus();
        c.box->setEditText(c.text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.next);
    }
    EXPECT_EQ(items(editor->DBComboBox2), QStringList{"金卡"});

    type(editor->DBEdit1, "c1");
    // Enter refused both of these texts above, yet the save stores them unchanged.
    editor->DBComboBox1->setEditText("代理");
    editor->DBComboBox2->setEditText("银卡");
    clickSave(*editor);
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "c1", "Class").toString(), "代理");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "c1", "memberGrade").toString(), "银卡");
}

TEST_F(CustomerEditTest, EnterWalksTheFieldsUntilABoxIsDisabled)
{
    auto editor = openEditor();
    editor->DBEdit1->setFocus();
    // Starting from DBEdit1, each entry is the widget that one Enter must reach from the entry
    // before it. The last is the save button, which receives the focus without being pressed,
    // hence no row and no dialog afterwards.
    const QList<QWidget *> chain = {
        editor->DBEdit2,         editor->DBComboBox1,    editor->suiDBComboBox2,
        editor->suiDBComboBox3,  editor->suiDBComboBox4, editor->DBEdit3,
        editor->DBEdit5,         editor->DBEdit8,        editor->suiDBEdit3,
        editor->DBEdit6,         editor->DBEdit9,        editor->DBComboBox2,
        editor->suiDBEdit2,      editor->suiDBEdit1,     editor->suiDBEdit4,
        editor->suiDBComboBox7,  editor->suiDBComboBox8, editor->suiDBComboBox9,
        editor->suiDBComboBox10, editor->suiDBComboBox5, editor->suiDBComboBox6,
        editor->suiDBComboBox11, editor->BitBtn1};
    for (QWidget *next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_EQ(rows::countRows("zt_Customer"), 0);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    type(editor->DBEdit1, "c1");
    clickSave(*editor);
    // After the save the text boxes are read-only but can still take the focus, so the first Enter
    // works as before. The next target, DBComboBox1, is disabled and cannot take it, so the focus
    // stays on DBEdit2.
    editor->DBEdit1->setFocus();
    QTest::keyClick(editor->DBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->DBEdit2);
    QTest::keyClick(editor->DBEdit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->DBEdit2);
}

TEST_F(CustomerEditTest, AddressListsAreRebuiltAtEachDropDown)
{
    auto editor = openEditor();
    // No province is chosen yet, so there are no cities to offer.
    editor->suiDBComboBox3->showPopup();
    EXPECT_EQ(editor->suiDBComboBox3->count(), 0);
    editor->suiDBComboBox3->hidePopup();

    editor->suiDBComboBox2->showPopup();
    editor->suiDBComboBox2->hidePopup();
    EXPECT_TRUE(items(editor->suiDBComboBox2).contains("河北省"));
    editor->suiDBComboBox2->setCurrentIndex(editor->suiDBComboBox2->findText("河北省"));
    // The city is typed before its list is built. Filling the list must not replace that text, for
    // instance with the first city found.
    editor->suiDBComboBox3->setEditText("石家庄市");
    editor->suiDBComboBox3DropDown();
    EXPECT_TRUE(items(editor->suiDBComboBox3).contains("唐山市"));
    EXPECT_EQ(editor->suiDBComboBox3->currentText(), "石家庄市");
    editor->suiDBComboBox4->showPopup();
    editor->suiDBComboBox4->hidePopup();
    EXPECT_TRUE(items(editor->suiDBComboBox4).contains("长安区"));

    // A city the province does not hold; choosing another province keeps the city text.
    editor->suiDBComboBox4->setEditText("长安区");
    editor->suiDBComboBox2->setCurrentIndex(editor->suiDBComboBox2->findText("北京市"));
    EXPECT_EQ(editor->suiDBComboBox3->currentText(), "石家庄市");
    EXPECT_EQ(editor->suiDBComboBox4->currentText(), "长安区");
    // The province is now 北京市 while the city is still 石家庄市, a pair with no districts. The rebuilt
    // list is empty, but emptying it must not wipe the district text.
    editor->suiDBComboBox4DropDown();
    EXPECT_EQ(editor->suiDBComboBox4->count(), 0);
    EXPECT_EQ(editor->suiDBComboBox4->currentText(), "长安区");
}

TEST_F(CustomerEditTest, DefinedFieldsShowTheirCaptionsAndChoices)
{
    // An empty field name and a blank second choice are the edge cases: the caption shrinks to the
    // colon, and the blank choice is left out, giving A and B.
    Db::exec(MainConnStr,
             "update zt_MyField set DefineFieldName = '', ItemForSelect1 = 'A', "
             "ItemForSelect2 = ' ', ItemForSelect3 = 'B' where DefineField = '自定义1'");
    Db::exec(MainConnStr,
             "update zt_MyField set DefineFieldName = '生日' where DefineField = '自定义3'");
    rows::customer("buyer").set("Reserved1", "C").add();
    auto editor = openEditor("buyer");
    EXPECT_EQ(editor->ReservedCaption1->text(), "：");
    EXPECT_EQ(items(editor->suiDBComboBox5), (QStringList{"A", "B"}));
    // The stored value is shown although it is not among the choices, so opening a customer does
    // not lose an older entry.
    EXPECT_EQ(editor->suiDBComboBox5->currentText(), "C");
    EXPECT_EQ(editor->ReservedCaption2->text(), "自定义2：");
    EXPECT_TRUE(items(editor->suiDBComboBox6).isEmpty());
    EXPECT_EQ(editor->ReservedCaption3->text(), "生日：");
}

TEST_F(CustomerEditTest, ClosingWhileEditingSavesNothing)
{
    auto editor = openEditor();
    type(editor->DBEdit1, "pending");
    // The pending nickname could have been saved, so the row count of 0 shows that closing
    // discards it and does not save in passing.
    QTest::mouseClick(editor->BitBtn4, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(rows::countRows("zt_Customer"), 0);
}

// The list's two commands run the editor modally, then bring the list up to date.
TEST_F(CustomerEditTest, ListCommandsRunTheEditorThenTheListSteps)
{
    const qint64 recId = rows::customer("buyer").set("Remark", "老客户").add();
    QStringList steps;
    // Builds a callback that appends its name to steps, so the list records both which callbacks
    // ran and in what order.
    const auto step = [&steps](const char *name) { return [&steps, name] { steps.append(name); }; };
    QString shownNickname;
    // Must be called before the command, which blocks while the modal editor is open; the queued
    // callback then runs inside the editor's event loop. The nickname is captured by value because
    // the callback runs after this lambda has returned. Closing at the end lets the command
    // return.
    const auto enterAndClose = [&](const QString &nickname) {
        QTimer::singleShot(0, [&, nickname] {
            auto *editor = qobject_cast<TForm_customerEdit *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            shownNickname = editor->DBEdit1->text();
            if (!nickname.isEmpty()) {
                type(editor->DBEdit1, nickname);
                clickSave(*editor);
            }
            editor->BitBtn4->click();
        });
    };

    QWidget list;
    enterAndClose("new one");
    SpeedButton18Click(&list, step("reload"), step("remark"));
    EXPECT_EQ(steps, (QStringList{"reload", "remark"}));
    EXPECT_TRUE(shownNickname.isEmpty());
    EXPECT_EQ(rows::countRows("zt_Customer"), 2);

    steps.clear();
    // Without a selected customer the command must not open an editor, so no callback is queued to
    // close one, and neither list step runs.
    SpeedButton11Click(&list, QString(), QString(), step("row"), step("remark"));
    EXPECT_TRUE(steps.isEmpty());

    enterAndClose("buyer2");
    SpeedButton11Click(&list, QString::number(recId), "buyer", step("row"), step("remark"));
    EXPECT_EQ(steps, (QStringList{"row", "remark"}));
    EXPECT_EQ(shownNickname, "buyer");
    // The row is found by its RecID, which the rename from buyer to buyer2 leaves unchanged.
    EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", recId, "customerID").toString(), "buyer2");

    // The text needs both a true first argument and a RecID. If either is missing there is no
    // value at all, which differs from an empty remark.
    EXPECT_EQ(RemarkPaneText(true, QString::number(recId)), QString("老客户"));
    EXPECT_FALSE(RemarkPaneText(false, QString::number(recId)).has_value());
    EXPECT_FALSE(RemarkPaneText(true, QString()).has_value());
}

} // namespace

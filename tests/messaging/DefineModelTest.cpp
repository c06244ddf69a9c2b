/*
 * Drives the template editor TForm_DefineModel through its tree, buttons, menus and keys, and
 * checks both the screen and the rows of zt_MailTemplate. A test opens the window, selects nodes
 * by their text, edits, and then compares the fields with stored(), which reads the database past
 * the window. Selecting a template loads it, selecting a type node merely locks the editor, and
 * leaving changed text brings up the save question. Answers for the dialogs must therefore be
 * given before the step that raises them.
 */
#include "MailFixtures.h"
#include "core/AppGlobals.h"
#include "messaging/DefineModel.h"
#include "messaging/MailTemplates.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Answer = UserDialogs::Answer;

const char kTemplateSaveQuestion[] = "当前模板被修改，保存修改吗？";

// The body as shown: red characters as they stand, the others as "·", line breaks kept.
QString redTextMask(QTextEdit *body)
{
    // Reads the additional formats of each block's layout, where highlighting puts its colours,
    // and not the character formats stored in the document. A colour set on the text itself would
    // not appear in the mask.
    QString mask;
    for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next()) {
        // One dot per UTF-16 unit, so positions in the mask equal positions in the block.
        // "a{.客户姓名.}b" becomes "·{.客户姓名.}·".
        QString line(block.text().size(), QChar(u'·'));
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.foreground().color() != QColor(255, 0, 0))
                continue;
            for (int i = range.start; i < range.start + range.length; ++i)
                line[i] = block.text().at(i);
        }
        // The position is tested too because an empty first line leaves the mask empty: for "\nx"
        // the second block starts at position 1 and still gets its line break, giving "\n·".
        if (!mask.isEmpty() || block.position() > 0)
            mask += u'\n';
        mask += line;
    }
    return mask;
}

// Direct children in the order shown, so a comparison also checks where a new template was put.
QStringList treeChildTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// One template of each of four types, one of a type the editor does not know, none of type
// 收款通知.
class DefineModelTest : public ::testing::Test
{
protected:
    // Six rows, which later tests count on. 成交B is empty and serves as a blank page, ABC and 客户C
    // have Latin letters for the tests on letter case, and 其它X must stay out of the tree and
    // untouched.
    void SetUp() override
    {
        addMailTemplate("成交A", "成交通知", "成交{.交易编码.}", "a{.客户姓名.}b");
        addMailTemplate("成交B", "成交通知", "", "");
        addMailTemplate("发货B", "发货通知", "发货了", "第一行\n{.包裹编号.}");
        addMailTemplate("其它X", "其它", "其它", "其它");
        addMailTemplate("ABC", "交易提醒", "提醒", "请付款");
        addMailTemplate("客户C", "客户管理", "你好", "{.客户姓名.}");
    }

    // Title and content as stored, "|" between; empty when there is no such row.
    static QString stored(const QString &name)
    {
        // Reads the table and not the window. An empty template gives "|" while a missing row
        // gives "", so the two can be told apart.
        const auto row = Db::selectFirst(
            MainConnStr, "SELECT Title, Content FROM zt_MailTemplate WHERE Name = ?", {name});
        return row ? row->value(0).toString() + '|' + row->value(1).toString() : QString();
    }

    std::unique_ptr<TForm_DefineModel> open()
    {
        return testkit::shownActive(std::make_unique<TForm_DefineModel>());
    }

    // Searches all levels, types as well as templates, and takes the first match. QList::value()
    // yields a null pointer when nothing is found, which tests use to check that a node is absent.
    static QTreeWidgetItem *node(TForm_DefineModel &window, const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            window.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }

    // The assertion leaves this helper alone and not the calling test, so after a missing node the
    // test goes on with the old selection and may report follow-up failures.
    static void select(TForm_DefineModel &window, const QString &text)
    {
        QTreeWidgetItem *item = node(window, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        window.TreeView1->setCurrentItem(item);
    }

    // The user types at the end of the body.
    static void typeIntoBody(TForm_DefineModel &window, const QString &text)
    {
        // Goes through key events and not setPlainText(), so the editor sees the change as the
        // user's typing and marks the template as changed.
        window.RichEdit1->setFocus();
        window.RichEdit1->moveCursor(QTextCursor::End);
        // Key by key with the character as the event's text: QTest's key clicks know only ASCII.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, window.RichEdit1, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }

    // The tab has to be given with the caption; the search stays within that page. Without a match
    // the result is null, so a test should check it before clicking when the button itself is in
    // question.
    static QPushButton *button(TForm_DefineModel &window, const QString &tab,
                               const QString &caption)
    {
        for (int i = 0; i < window.PageControl1->count(); ++i) {
            if (window.PageControl1->tabText(i) != tab)
                continue;
            for (QPushButton *button : window.PageControl1->widget(i)->findChildren<QPushButton *>())
                if (button->text() == caption)
                    return button;
        }
        return nullptr;
    }

    static QAction *menuEntry(TForm_DefineModel &window, const QString &group,
                              const QString &caption)
    {
        for (QAction *groupAction : window.InsertMenu->actions()) {
            // Entries without a submenu are passed over, which also guards the access to menu()
            // below.
            if (!groupAction->menu() || groupAction->text() != group)
                continue;
            for (QAction *entry : groupAction->menu()->actions())
                if (entry->text() == caption)
                    return entry;
        }
        return nullptr;
    }

    TestProgramFolder folder;
};

TEST_F(DefineModelTest, TheTreeShowsTheFiveTypesWithTheirTemplatesAsStored)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "邮件模板");
    QTreeWidget *tree = window->TreeView1;
    // The types come in a fixed order, and 收款通知 is listed although it has no template. The
    // templates below a type are expected in the order the fixture added them.
    const struct
    {
        const char *type;
        QStringList templates;
    } expected[] = {
        {"成交通知", {"成交A", "成交B"}}, {"发货通知", {"发货B"}}, {"交易提醒", {"ABC"}},
        {"收款通知", {}},                 {"客户管理", {"客户C"}},
    };
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), expected[i].type);
        EXPECT_EQ(treeChildTexts(tree->topLevelItem(i)), expected[i].templates) << expected[i].type;
        EXPECT_TRUE(tree->topLevelItem(i)->isExpanded());
    }
    // A template of an unknown type is neither shown nor put under another type.
    EXPECT_EQ(node(*window, "其它X"), nullptr);

    // Nothing loaded: subject and body read-only and grey, 保存 off, the strip on 交易.
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_TRUE(window->RichEdit1->isReadOnly());
    EXPECT_TRUE(window->Edit1->isReadOnly());
    EXPECT_NE(window->RichEdit1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(window->SaveButton->isEnabled());
    // The button follows the changed state, the menu entry does not. That lets a test save through
    // the menu while the button is off.
    EXPECT_TRUE(window->SaveAction->isEnabled());
    EXPECT_EQ(window->PageControl1->tabText(window->PageControl1->currentIndex()), "交易");
    EXPECT_EQ(window->StatusPanel1->text(), "");
}

TEST_F(DefineModelTest, SelectingATemplateLoadsItAndATypeNodeGreysItWithoutUnloading)
{
    // The steps follow one template through loading, a change and a move to a type node. The move
    // locks the fields but keeps the text and the link to its row, which the save at the end
    // proves.
    auto window = open();
    select(*window, "成交A");
    EXPECT_EQ(window->Edit1->text(), "成交{.交易编码.}");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "a{.客户姓名.}b");
    EXPECT_FALSE(window->RichEdit1->isReadOnly());
    EXPECT_FALSE(window->Edit1->isReadOnly());
    EXPECT_EQ(window->RichEdit1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(window->StatusPanel1->text(), "成交A");
    EXPECT_FALSE(window->SaveButton->isEnabled());
    EXPECT_TRUE(window->DeleteButton->isEnabled());
    // The caret after the first character, nothing selected.
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 1);
    EXPECT_FALSE(window->RichEdit1->textCursor().hasSelection());

    typeIntoBody(*window, "c");
    EXPECT_TRUE(window->SaveButton->isEnabled());
    // Cancel declines the save but does not stop the move: the type node gets selected and the
    // unsaved "c" stays on screen.
    folder.dialogs().answer(Answer::Cancel);
    select(*window, "发货通知");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({kTemplateSaveQuestion}));
    EXPECT_TRUE(window->RichEdit1->isReadOnly());
    EXPECT_TRUE(window->Edit1->isReadOnly());
    EXPECT_NE(window->RichEdit1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(window->DeleteButton->isEnabled());
    EXPECT_EQ(window->RichEdit1->toPlainText(), "a{.客户姓名.}bc");

    // Still loaded: the menu's 保存 writes it.
    window->SaveAction->trigger();
    EXPECT_EQ(stored("成交A"), "成交{.交易编码.}|a{.客户姓名.}bc");
}

TEST_F(DefineModelTest, ButtonsAndMenuEntriesInsertTheirPlaceholder)
{
    // Captions differ between tabs and menus: the buttons carry square brackets, the entries of
    // the menu group 收货人 none, and the goods list has half-width brackets on the button and
    // full-width ones in the menu. The comparison is exact, so they must be kept as they are.
    const struct
    {
        bool menu;
        const char *group;
        const char *caption;
        const char *inserted;
    } cases[] = {
        {false, "收货人", "[邮政编码]", "{.收货邮编.}"},
        {false, "货品", "[商品列表(英文表头)]", "{.商品列表E.}"},
        {false, "客户", "[客户Email]", "{.客户电邮.}"},
        {false, "交易", "[包裹重量]", "{.包裹重量.}"},
        {false, "系统", "[当前日期]", "{.当前日期.}"},
        {true, "店主", "[我的网名]", "{.我的网名.}"},
        {true, "店主", "[汇款方式]", "{.可接受汇款方式.}"},
        {true, "交易", "[收货人]", "{.收货人.}"},
        {true, "收货人", "收货人", "{.收货人.}"},
        {true, "收货人", "邮政编码", "{.收货邮编.}"},
        {true, "货品", "[商品列表（英文表头）]", "{.商品列表E.}"},
    };
    auto window = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        folder.dialogs().answer(Answer::Cancel);
        // The detour over the type node is needed because choosing the node that is already
        // current loads nothing. From the second round on the earlier insertion raises the save
        // question, Cancel drops it, and 成交B comes back empty from its row.
        select(*window, "成交通知");
        select(*window, "成交B");
        ASSERT_EQ(window->RichEdit1->toPlainText(), "");
        if (c.menu) {
            QAction *entry = menuEntry(*window, c.group, c.caption);
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        } else {
            QPushButton *pressed = button(*window, c.group, c.caption);
            ASSERT_NE(pressed, nullptr);
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        EXPECT_EQ(window->RichEdit1->toPlainText(), c.inserted);
        EXPECT_TRUE(window->SaveButton->isEnabled());
        // The inserted placeholder is red at once, without saving or reloading first.
        EXPECT_EQ(redTextMask(window->RichEdit1), c.inserted);
    }
    // The tips of the two amounts.
    EXPECT_EQ(button(*window, "交易", "[应收邮资]")->toolTip(), "买家应该付的邮资");
    EXPECT_EQ(button(*window, "交易", "[款项合计]")->toolTip(), "邮资和货款合计，买家应付款。");
    // The weight can be inserted by its button but has no entry in the menu.
    EXPECT_EQ(menuEntry(*window, "交易", "[包裹重量]"), nullptr);
}

TEST_F(DefineModelTest, AnInsertionReplacesTheSelectionOrGoesToTheCaret)
{
    auto window = open();
    select(*window, "发货B");
    // Positions 1 to 2 select "一" in "第一行". The placeholder has 8 characters and takes its place,
    // which puts the caret at 1 + 8 = 9.
    QTextCursor cursor = window->RichEdit1->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    window->RichEdit1->setTextCursor(cursor);
    QTest::mouseClick(button(*window, "客户", "[客户QQ]"), Qt::LeftButton);
    EXPECT_EQ(window->RichEdit1->toPlainText(), "第{.客户QQ.}行\n{.包裹编号.}");
    // The caret behind the inserted text, both placeholders red.
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 9);
    EXPECT_EQ(redTextMask(window->RichEdit1), "·{.客户QQ.}·\n{.包裹编号.}");

    // Typed text is black, also inside a red span, until the next highlighting.
    QTest::keyClick(window->RichEdit1, Qt::Key_Left);
    // One step left puts the caret at 8, between the dot and the closing brace, so x splits the
    // end mark of the placeholder.
    QTest::keyClicks(window->RichEdit1, "x");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "第{.客户QQ.x}行\n{.包裹编号.}");
    EXPECT_EQ(redTextMask(window->RichEdit1), "·{.客户QQ.·}·\n{.包裹编号.}");
    // Saving highlights the text anew. The x, black until now, turns red, and the brace that no
    // longer follows a dot loses its red.
    window->SaveAction->trigger();
    EXPECT_EQ(redTextMask(window->RichEdit1), "·{.客户QQ.x··\n{.包裹编号.}");
}

TEST_F(DefineModelTest, NothingIsInsertedWhileTheBodyCannotBeEdited)
{
    // Covers both ways the body can be locked: nothing loaded yet, and a type node selected while
    // a template is still loaded. Button and menu must hold back in both, since a silent change
    // would enable 保存 or raise the save question.
    auto window = open();
    // Before any template is loaded.
    QTest::mouseClick(button(*window, "交易", "[交易编码]"), Qt::LeftButton);
    menuEntry(*window, "店主", "[我的QQ]")->trigger();
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
    EXPECT_FALSE(window->SaveButton->isEnabled());

    // A type node selected: the loaded template's text stays as it is.
    select(*window, "发货B");
    select(*window, "交易提醒");
    QTest::mouseClick(button(*window, "交易", "[交易编码]"), Qt::LeftButton);
    menuEntry(*window, "店主", "[我的QQ]")->trigger();
    EXPECT_EQ(window->RichEdit1->toPlainText(), "第一行\n{.包裹编号.}");
    EXPECT_FALSE(window->SaveButton->isEnabled());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(DefineModelTest, PlaceholdersAreRedAfterLoading)
{
    // The edge cases of the highlighting: an opening mark without an end colours the rest of the
    // text, a span runs on over a line break, and a second opening mark inside does not start
    // anew.
    const struct
    {
        const char *content;
        const char *red;
    } cases[] = {
        {"a{.客户姓名.}b", "·{.客户姓名.}·"},
        {"前{.ab", "·{.ab"},
        {"{.a\nb.}c", "{.a\nb.}·"},
        {"{.{.x.}", "{.{.x.}"},
        {"无", "·"},
    };
    auto window = open();
    for (const auto &c : cases) {
        // The row changes behind the open window, so a type node and then the template have to be
        // selected to make the editor read it again.
        Db::exec(MainConnStr, "UPDATE zt_MailTemplate SET Content = ? WHERE Name = '客户C'",
                 {QString::fromUtf8(c.content)});
        select(*window, "客户管理");
        select(*window, "客户C");
        EXPECT_EQ(redTextMask(window->RichEdit1), QString::fromUtf8(c.red)) << c.content;
    }
}

TEST_F(DefineModelTest, SaveStoresExactlyThePlainTextOfThatTemplateOnly)
{
    // The input is built from things a careless save would lose or alter: a trailing blank in the
    // subject, two blanks before a line break, a placeholder shown in red and a tab at the end.
    auto window = open();
    select(*window, "成交B");
    window->Edit1->setFocus();
    QTest::keyClicks(window->Edit1, "Hi ");
    EXPECT_TRUE(window->SaveButton->isEnabled());
    window->RichEdit1->setFocus();
    QTest::keyClicks(window->RichEdit1, "x  ");
    QTest::keyClick(window->RichEdit1, Qt::Key_Return);
    QTest::mouseClick(button(*window, "系统", "[当前时间]"), Qt::LeftButton);
    QTest::keyClick(window->RichEdit1, Qt::Key_Tab);
    const QString body = window->RichEdit1->toPlainText();
    EXPECT_EQ(body, "x  \n{.当前时间.}\t");

    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    // The stored content has to equal the plain text character by character, with no markup for
    // the red spans and no trimming.
    EXPECT_EQ(stored("成交B"), "Hi |" + body);
    EXPECT_FALSE(window->SaveButton->isEnabled());
    // Saving puts the caret behind the first character, the same place as after loading. Typing
    // that goes on after a save has to move it first.
    EXPECT_EQ(window->RichEdit1->textCursor().position(), 1);
    // Rows of the same type and of a type outside the tree must both be unchanged, so the update
    // has to be limited to the template's own name.
    EXPECT_EQ(stored("成交A"), "成交{.交易编码.}|a{.客户姓名.}b");
    EXPECT_EQ(stored("其它X"), "其它|其它");

    // Reloaded, the same text with the same red spans.
    select(*window, "成交通知");
    select(*window, "成交B");
    EXPECT_EQ(window->RichEdit1->toPlainText(), body);
    EXPECT_EQ(redTextMask(window->RichEdit1), "···\n{.当前时间.}·");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(DefineModelTest, LeavingAChangedTemplateAsksAndCancelKeepsTheStoredText)
{
    auto window = open();
    // Cancel has to come first: it leaves the row as it was, so the Ok case starts from the same
    // text. In the other order the saved "改" would already be in the row.
    const struct
    {
        Answer answer;
        const char *stored;
    } cases[] = {
        {Answer::Cancel, "成交{.交易编码.}|a{.客户姓名.}b"},
        {Answer::Ok, "成交{.交易编码.}|a{.客户姓名.}b改"},
    };
    for (const auto &c : cases) {
        select(*window, "成交A");
        typeIntoBody(*window, "改");
        folder.dialogs().clear();
        folder.dialogs().answer(c.answer);
        select(*window, "ABC");
        EXPECT_EQ(folder.dialogs().texts(), QStringList({kTemplateSaveQuestion}));
        // The save question has no title, unlike the delete question with its "请确认".
        EXPECT_EQ(folder.dialogs().shown().first().title, "");
        EXPECT_EQ(window->RichEdit1->toPlainText(), "请付款");
        EXPECT_FALSE(window->SaveButton->isEnabled());
        EXPECT_EQ(stored("成交A"), c.stored);
        select(*window, "成交A");
        // section('|', 1) takes what follows the first bar, that is the content without the title.
        // The reloaded body must match the row whether the change was saved or dropped.
        EXPECT_EQ(window->RichEdit1->toPlainText(), stored("成交A").section('|', 1));
    }
    // Unchanged: no question.
    folder.dialogs().clear();
    select(*window, "ABC");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(DefineModelTest, NewIsRefusedWithoutATypeANameOrWithANameTaken)
{
    // The checks run in the order type, name, duplicate: without a type even the valid name "x" is
    // refused. Cancelling the name box is treated like an empty name. "客户c" clashes with 客户C
    // although another type is selected.
    const struct
    {
        const char *select;   // empty: nothing selected
        bool cancel;          // the name box cancelled
        const char *name;
        const char *message;
    } cases[] = {
        {"", false, "x", "请选择模板类别！"},
        {"收款通知", false, "", "模板名称不能为空！"},
        {"收款通知", true, "", "模板名称不能为空！"},
        // Unique over all types, whatever the letter case.
        {"收款通知", false, "abc", "模板名称重复，新建失败！"},
        {"成交A", false, "客户c", "模板名称重复，新建失败！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = open();
        if (*c.select)
            select(*window, c.select);
        folder.dialogs().clear();
        if (c.cancel)
            folder.dialogs().answerCancel();
        else
            folder.dialogs().answerText(QString::fromUtf8(c.name));
        window->NewAction->trigger();
        // The name box is recorded as a dialog too, so the refusal has to be read as the last text
        // and not as the sole one.
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_MailTemplate").toInt(), 6);
        // The node search heeds letter case, so the existing ABC does not match and a wrongly
        // added "abc" would be found.
        EXPECT_EQ(node(*window, "abc"), nullptr);
    }
}

TEST_F(DefineModelTest, NewWritesTheRowAtOnceAndSelectsIt)
{
    auto window = open();
    select(*window, "ABC");
    // Leading, inner and trailing blanks are part of the name, and the later lookups need them
    // exactly so.
    folder.dialogs().answerText(" 新 模板 ");
    QTest::mouseClick(window->NewButton, Qt::LeftButton);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(folder.dialogs().shown().first().title, "请输入模板名称");

    // Taken as typed, in the branch of the selected template.
    const auto row = Db::selectFirst(MainConnStr,
                                     "SELECT \"Type\", Title, Content FROM zt_MailTemplate "
                                     "WHERE Name = ' 新 模板 '");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), "交易提醒");
    EXPECT_EQ(row->value(1).toString(), "");
    EXPECT_EQ(row->value(2).toString(), "");
    // The new template goes under the type of the selected template and behind its siblings. It is
    // selected and loaded straight away, empty and editable.
    EXPECT_EQ(treeChildTexts(node(*window, "交易提醒")), QStringList({"ABC", " 新 模板 "}));
    EXPECT_EQ(window->TreeView1->selectedItems().value(0)->text(0), " 新 模板 ");
    EXPECT_EQ(window->StatusPanel1->text(), " 新 模板 ");
    EXPECT_EQ(window->Edit1->text(), "");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
    EXPECT_FALSE(window->RichEdit1->isReadOnly());
    EXPECT_FALSE(window->SaveButton->isEnabled());

    // A type node gives its own type; the new template takes its text and saves it.
    select(*window, "收款通知");
    folder.dialogs().answerText("到款");
    window->NewAction->trigger();
    // Shows that the new template is really the loaded one: the placeholder goes into it and the
    // menu's save writes it to the new row.
    QTest::mouseClick(button(*window, "交易", "[实际收款]"), Qt::LeftButton);
    window->SaveAction->trigger();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT \"Type\" || '|' || Content FROM zt_MailTemplate "
                                      "WHERE Name = '到款'")
                  .toString(),
              "收款通知|{.实际收款.}");
}

TEST_F(DefineModelTest, NewWhileChangedAsksAboutSubjectAndBodyTogether)
{
    const struct
    {
        Answer answer;
        const char *stored;
    } cases[] = {
        {Answer::Ok, "发货了啊|第一行\n{.包裹编号.}啊"},
        {Answer::Cancel, "发货了|第一行\n{.包裹编号.}"},
    };
    for (const auto &c : cases) {
        // Undoes the previous round: "新" must be free again, and 发货B gets back the text that the
        // Ok case has overwritten. char(10) supplies the line break within the SQL text.
        Db::exec(MainConnStr, "DELETE FROM zt_MailTemplate WHERE Name = '新'");
        Db::exec(MainConnStr, "UPDATE zt_MailTemplate SET Title = '发货了', "
                              "Content = '第一行' || char(10) || '{.包裹编号.}' "
                              "WHERE Name = '发货B'");
        auto window = open();
        select(*window, "发货B");
        window->Edit1->setFocus();
        // Moves the caret to the end without selecting, so the insertion appends to "发货了" and
        // replaces nothing.
        window->Edit1->end(false);
        window->Edit1->insert("啊");
        typeIntoBody(*window, "啊");
        folder.dialogs().clear();
        // The name is asked first and the save question second, so the answers are given in that
        // order. In the comparison below the name box shows up as an empty text.
        folder.dialogs().answerText("新");
        folder.dialogs().answer(c.answer);
        window->NewAction->trigger();
        EXPECT_EQ(folder.dialogs().texts(), QStringList({"", kTemplateSaveQuestion})) << int(c.answer);
        EXPECT_EQ(stored("发货B"), c.stored);
        // The row exists with an empty title and content; a failed creation would give "" here.
        EXPECT_EQ(stored("新"), "|");
        EXPECT_EQ(window->StatusPanel1->text(), "新");
    }

    // A refused name asks nothing and keeps the changes on screen.
    auto window = open();
    select(*window, "发货B");
    typeIntoBody(*window, "呀");
    folder.dialogs().clear();
    folder.dialogs().answerText("发货b");
    window->NewAction->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"", "模板名称重复，新建失败！"}));
    EXPECT_TRUE(window->RichEdit1->toPlainText().endsWith("呀"));
    EXPECT_TRUE(window->SaveButton->isEnabled());
}

TEST_F(DefineModelTest, DeleteAsksAndRemovesRowAndNode)
{
    auto window = open();
    // Nothing or a type node selected; a type node also disables the button.
    for (const char *selected : {"", "发货通知"}) {
        if (*selected)
            select(*window, selected);
        // With nothing selected the button stays enabled, on a type node it is off. Both end in
        // the same message when the command runs.
        EXPECT_EQ(window->DeleteButton->isEnabled(), !*selected) << selected;
        folder.dialogs().clear();
        // Called directly because a disabled button ignores clicks, and the type node case would
        // never reach the check.
        window->DeleteClick();
        EXPECT_EQ(folder.dialogs().texts(), QStringList({"请选择要删除的模板！"})) << selected;
    }

    select(*window, "成交A");
    folder.dialogs().clear();
    folder.dialogs().answer(Answer::Cancel);
    QTest::mouseClick(window->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().shown().first().text, "确定删除吗？");
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_NE(stored("成交A"), "");
    EXPECT_NE(node(*window, "成交A"), nullptr);

    // The same click now goes through: the row and the node go together, and the tree moves on to
    // the sibling, which is loaded and can be edited at once.
    folder.dialogs().answer(Answer::Ok);
    QTest::mouseClick(window->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(stored("成交A"), "");
    EXPECT_EQ(node(*window, "成交A"), nullptr);
    // The node selected next is loaded as any selection.
    EXPECT_EQ(window->TreeView1->selectedItems().value(0)->text(0), "成交B");
    EXPECT_EQ(window->StatusPanel1->text(), "成交B");
    EXPECT_FALSE(window->RichEdit1->isReadOnly());

    // The last template of a type: its type node is selected next.
    select(*window, "发货B");
    folder.dialogs().answer(Answer::Ok);
    QTest::mouseClick(window->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(window->TreeView1->selectedItems().value(0)->text(0), "发货通知");
    // After a deletion the text is gone, while selecting a type node by hand would keep the last
    // template on screen. Otherwise the deleted text would still be shown as if it were loaded.
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
    EXPECT_TRUE(window->RichEdit1->isReadOnly());
    // Of the six rows 成交A and 发货B are gone, which leaves four.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_MailTemplate").toInt(), 4);
}

// A template another program removed meanwhile cannot be loaded: the one shown stays, and
// 删除 on the node of the vanished one deletes neither.
TEST_F(DefineModelTest, DeleteNeverHitsATemplateOtherThanTheSelectedOne)
{
    auto window = open();
    select(*window, "成交A");
    // From here on the tree node ABC has no row. Selecting it finds nothing to load, so the
    // selected node and the loaded template differ, the state this test is about.
    Db::exec(MainConnStr, "DELETE FROM zt_MailTemplate WHERE Name = 'ABC'");
    select(*window, "ABC");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "a{.客户姓名.}b");
    folder.dialogs().clear();
    // Ok is prepared so that a deletion would go through if the question were asked. The test then
    // expects no dialog at all and both the loaded row and the node still there.
    folder.dialogs().answer(Answer::Ok);
    QTest::mouseClick(window->DeleteButton, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_NE(stored("成交A"), "");
    EXPECT_NE(node(*window, "ABC"), nullptr);
}

TEST_F(DefineModelTest, ClosingAChangedTemplateAsksFirst)
{
    // Cancel here means closing without saving and not staying in the editor: the window is gone
    // in all three cases, and only the stored text differs.
    const struct
    {
        bool change;
        Answer answer;
        QStringList asked;
        const char *stored;
    } cases[] = {
        {true, Answer::Ok, {kTemplateSaveQuestion}, "提醒|请付款!"},
        {true, Answer::Cancel, {kTemplateSaveQuestion}, "提醒|请付款"},
        {false, Answer::Ok, {}, "提醒|请付款"},
    };
    for (const auto &c : cases) {
        // The Ok case has stored "请付款!", so the content is put back before the next window is
        // opened.
        Db::exec(MainConnStr, "UPDATE zt_MailTemplate SET Content = '请付款' WHERE Name = 'ABC'");
        auto window = open();
        select(*window, "ABC");
        if (c.change)
            typeIntoBody(*window, "!");
        folder.dialogs().clear();
        folder.dialogs().answer(c.answer);
        QTest::mouseClick(window->CloseButton, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(folder.dialogs().texts(), c.asked);
        EXPECT_EQ(stored("ABC"), c.stored);
        folder.dialogs().clear();
    }
    // The menu's 关闭 and Esc ask alike.
    for (const bool escape : {false, true}) {
        auto window = open();
        select(*window, "ABC");
        typeIntoBody(*window, "?");
        folder.dialogs().clear();
        folder.dialogs().answer(Answer::Cancel);
        // Esc is sent to the tree and not to the body, so it has to work as a key of the window.
        if (escape)
            QTest::keyClick(window->TreeView1, Qt::Key_Escape);
        else
            window->CloseAction->trigger();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(folder.dialogs().texts(), QStringList({kTemplateSaveQuestion}));
    }
}

TEST_F(DefineModelTest, EditCommandsActOnTheBodyAndWhichOfThemEnableSave)
{
    auto window = open();
    select(*window, "ABC");
    QTextEdit *body = window->RichEdit1;
    // A new cursor starts at position 0, so moving to 2 with the anchor kept selects "请付".
    const auto selectFirstTwo = [body] {
        QTextCursor cursor(body->document());
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        body->setTextCursor(cursor);
    };
    // The rows build on each other, each starting from the body the last one left: cutting "请付"
    // leaves "款", pasting at the start restores "请付款", deleting gives "款" again and undoing brings
    // it back. Do not reorder them. 重做 changes no text but still enables the save button.
    const struct
    {
        QAction *TForm_DefineModel::*command;
        bool select;
        const char *after;
        bool enablesSave;
    } cases[] = {
        {&TForm_DefineModel::CopyAction, true, "请付款", false},
        {&TForm_DefineModel::SelectAllAction, false, "请付款", false},
        {&TForm_DefineModel::CutAction, true, "款", true},
        {&TForm_DefineModel::PasteAction, false, "请付款", true},
        {&TForm_DefineModel::DeleteTextAction, true, "款", true},
        {&TForm_DefineModel::UndoAction, false, "请付款", true},
        {&TForm_DefineModel::RedoAction, false, "请付款", true},
    };
    QApplication::clipboard()->setText("请付");
    // The focus sits in the subject on purpose of the check: the commands must reach the body from
    // there, and the subject has to read "提醒" after each of them.
    window->Edit1->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE((window.get()->*c.command)->text().toStdString());
        // Saving turns the button off, so its state afterwards belongs to this one command. It
        // does not clear the undo history, as 撤销 still takes back the deletion of the round
        // before.
        window->SaveAction->trigger();
        ASSERT_FALSE(window->SaveButton->isEnabled());
        if (c.select)
            selectFirstTwo();
        else
            body->moveCursor(QTextCursor::Start);
        (window.get()->*c.command)->trigger();
        EXPECT_EQ(body->toPlainText(), c.after);
        EXPECT_EQ(window->SaveButton->isEnabled(), c.enablesSave);
        EXPECT_EQ(window->Edit1->text(), "提醒");
    }
    EXPECT_EQ(QApplication::clipboard()->text(), "请付");
    EXPECT_EQ(body->textCursor().selectedText(), "");
    // 重做 emptied the undo stack: nothing left to undo.
    EXPECT_FALSE(body->document()->isUndoAvailable());
    window->SelectAllAction->trigger();
    EXPECT_EQ(body->textCursor().selectedText(), "请付款");

    // Read-only, the body is left alone and 保存 stays off.
    window->SaveAction->trigger();
    // The template was saved just before, so moving to the type node raises no question and the
    // body is locked with its text.
    select(*window, "交易提醒");
    for (QAction *command : {window->CutAction, window->PasteAction, window->DeleteTextAction,
                             window->UndoAction, window->RedoAction}) {
        // With everything selected and "请付" on the clipboard, cutting, deleting and pasting would
        // all have something to change if the lock failed.
        body->selectAll();
        command->trigger();
        EXPECT_EQ(body->toPlainText(), "请付款") << command->text().toStdString();
        EXPECT_FALSE(window->SaveButton->isEnabled());
    }
}

TEST_F(DefineModelTest, TheMenuKeysInTheBodyRunTheMenuCommands)
{
    auto window = open();
    select(*window, "ABC");
    typeIntoBody(*window, "!");
    // Makes sure there is something to undo; otherwise the check after the key press would pass
    // without the key doing anything.
    ASSERT_TRUE(window->RichEdit1->document()->isUndoAvailable());
    // Ctrl+Shift+Z empties the undo stack instead of redoing.
    QTest::keyClick(window->RichEdit1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->RichEdit1->document()->isUndoAvailable());
    EXPECT_EQ(window->RichEdit1->toPlainText(), "请付款!");
    // Ctrl+D deletes the selection.
    window->RichEdit1->selectAll();
    // 删除 in the edit menu removes text and not the template; the template is deleted by the
    // toolbar button.
    QTest::keyClick(window->RichEdit1, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
}

TEST_F(DefineModelTest, MenusToolbarAndInformation)
{
    auto window = open();
    QStringList menus;
    // Turns the menu bar into plain text, one string per menu: a separator becomes "-", and the
    // shortcut follows its caption directly, as in "撤销Ctrl+Z". A changed order, caption or key
    // then fails in one comparison.
    for (QAction *top : window->findChild<QMenuBar *>()->actions()) {
        QStringList entries;
        for (QAction *item : top->menu()->actions())
            entries << (item->isSeparator() ? QString("-")
                                            : item->text() + item->shortcut().toString());
        menus << top->text() + ":" + entries.join(' ');
    }
    EXPECT_EQ(menus, QStringList({"模板 :新建 保存 - 关闭",
                                  "编辑:撤销Ctrl+Z 重做Ctrl+Shift+Z - 剪切Ctrl+X 复制Ctrl+C "
                                  "粘贴Ctrl+V 删除Ctrl+D 全选Ctrl+A"}));
    QStringList toolbar;
    for (QToolButton *button : {window->NewButton, window->SaveButton, window->DeleteButton,
                                window->InsertButton, window->CloseButton})
        toolbar << button->text();
    // Blanks in the captions count here, as in "  关闭 " and in the menu title "模板 ".
    EXPECT_EQ(toolbar, QStringList({"新建", "保存", "删除", "插入宏", "  关闭 "}));
    // The toolbar button opens the very same menu object that menuEntry() searches, so the
    // insertion tests cover this button's entries as well.
    EXPECT_EQ(window->InsertButton->menu(), window->InsertMenu);
    // Found by object name, so renaming the label's object breaks the lookup. The pointer is
    // checked first because the next lines read from it.
    const auto *information = window->findChild<QLabel *>("InfoPanel");
    ASSERT_TRUE(information);
    EXPECT_TRUE(information->text().startsWith("基本元素插入邮件模板后"));
    EXPECT_TRUE(information->text().endsWith("请通过模板名称区分它们。"));
    EXPECT_EQ(window->findChild<QLabel *>("TreeHeader")->text(), "邮件模板");
}

} // namespace

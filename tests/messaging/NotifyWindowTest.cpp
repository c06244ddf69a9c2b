/*
 * Drives the notification window as a user would and checks what it shows and what it hands to the
 * mail client, browser, clipboard, files and printer. The fixture stores the rows, and open()
 * fills the window's inputs before showing it, because templates are applied while it comes up.
 * Links end in URL handlers; dialogs and print jobs end in the logs of the fixture's folder. The
 * dialog log runs on through a test, so it is cleared after opening where only later messages
 * count. A link catcher has to exist before the click that sends a link.
 */
#include "MailFixtures.h"
#include "core/AppGlobals.h"
#include "messaging/Notify.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the mailto links in place of the mail client, noting whether 发送 was enabled then.
class MailClientStandIn : public QObject
{
    Q_OBJECT

public:
    explicit MailClientStandIn(QToolButton *sendButton = nullptr) : m_sendButton(sendButton)
    {
        // Qt finds the handler by the slot name in this string, so renaming open() or taking it
        // out of the slots would compile and still break the lookup.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
    }
    // The registration is process-wide, so it has to end with the object and not reach into the
    // next test.
    ~MailClientStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    // Both lists grow by one entry per link, so equal indexes belong to the same call.
    QList<QUrl> links;
    QList<bool> sendEnabled;

public slots:
    void open(const QUrl &url)
    {
        links << url;
        // Sampled during the call, because the button is enabled again once the click has
        // returned. Without a button the entry is false, so it says something only when one was
        // passed in.
        sendEnabled << (m_sendButton && m_sendButton->isEnabled());
    }

private:
    QToolButton *m_sendButton;
};

QString queryValue(const QUrl &url, const QString &key)
{
    // Full decoding turns every percent sequence back into its character, so results compare with
    // plain text. A missing key also gives an empty string; a test expecting an empty value has to
    // check separately that the key is there.
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// The seller, order JY1key of "buyer" with one goods line, the buyer, and mail templates of
// three types.
class NotifyWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves exactly one seller row, whatever the table held before.
        Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
        Db::insertRow(MainConnStr, "zt_UserInfo", {{"nikemane", "卖家"}, {"name", "王老板"}});
        // The key and the number differ on purpose in what they prove: the window is opened with
        // JY1key, while the translated texts must show JY1.
        rows::order("JY1key")
            .number("JY1")
            .customer("buyer")
            .customerName("张三")
            .shippingStyle("顺丰")
            .line(rows::line("A001", 1).name("T恤"))
            .add();
        // The blank and the # in the QQ value make the chat test notice a link built without
        // encoding.
        rows::customer("buyer").email("buyer@x.cn").set("QQ", "10001 #2").add();
        // The second argument is the kind that decides which window code lists a template.
        // Insertion order matters too: this one must come before 发货模板2 to be the one applied on
        // opening.
        addMailTemplate("发货模板", "发货通知", "{.交易编码.}已发货", "{.客户姓名.}：\n{.商品名称.}由{.发货方式.}发出");
        addMailTemplate("其它模板", "客户管理", "其它", "其它内容");
        addMailTemplate("发货模板2", "发货通知", "", "第二个");
        addMailTemplate("提醒", "交易提醒", "提醒{.交易编码.}", "请付款");
        // Both hosts are set for every test; the refusal cases overwrite them with an empty value.
        Settings::setValue(PeerSettings::QqChatHostKey, "http://chat.example.com");
        Settings::setValue(PeerSettings::WangwangHostKey, "http://ww.example.com");
    }

    // Returns a window that is already shown and has its templates applied, so callers can check
    // the widgets at once. Messages raised while loading are by then in the dialog log.
    std::unique_ptr<TForm_notify> open(const QString &code = "FHTZ",
                                       const QString &key = "JY1key")
    {
        auto window = std::make_unique<TForm_notify>();
        window->TemplateCode = code;
        // Matches no template's title, so a test can tell the opener's subject from a translated
        // one.
        window->MailSubject = "来自“小店”的发货通知";
        window->MailTo = "buyer@x.cn";
        window->TradeID = key;
        return testkit::shownActive(std::move(window));
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }

    // As a member it is constructed before SetUp runs. Its dialog log is shared by all windows a
    // test opens.
    TestProgramFolder folder;
};

TEST_F(NotifyWindowTest, ShowingOffersTheKindsTemplatesAndAppliesTheFirst)
{
    // In the first row the title {.交易编码.}已发货 becomes JY1已发货, and the body takes the customer's
    // name, the goods name and the shipping style from the order.
    const struct
    {
        const char *code;
        QStringList listed;
        const char *subject;
        const char *body;
    } cases[] = {
        {"FHTZ", {"发货模板", "发货模板2"}, "JY1已发货", "张三：\nT恤由顺丰发出"},
        {"JYTX", {"提醒"}, "提醒JY1", "请付款"},
        // No template of the kind, or no kind at all: the opener's subject, an empty editor.
        {"SKTZ", {}, "来自“小店”的发货通知", ""},
        {"KHGL", {}, "来自“小店”的发货通知", ""},
    };
    for (const auto &c : cases) {
        auto window = open(c.code);
        EXPECT_EQ(window->windowTitle(), "通知");
        EXPECT_EQ(items(window->suitempComboBox1), c.listed) << c.code;
        // value(0) of an empty list is an empty string, so the rows without templates expect an
        // empty box here.
        EXPECT_EQ(window->suitempComboBox1->currentText(), c.listed.value(0)) << c.code;
        EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");
        EXPECT_EQ(window->suiEdit2->text(), c.subject) << c.code;
        EXPECT_EQ(window->RichEdit1->toPlainText(), c.body) << c.code;
        EXPECT_EQ(window->StatusPanel1->text(), "发送方式：默认客户端");
        EXPECT_FALSE(window->Sent);
    }
    // The log is not cleared inside the loop, so this one check covers all four windows, including
    // those that found no template.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(NotifyWindowTest, AChosenTemplateReplacesSubjectAndBody)
{
    auto window = open();
    // Texts typed by the user are not protected: choosing a template overwrites both.
    window->suiEdit2->setText("我改的标题");
    window->RichEdit1->setPlainText("我写的正文");
    window->suitempComboBox1->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    emit window->suitempComboBox1->activated(1);
    // A template without a title empties the subject; the recipient stays.
    EXPECT_EQ(window->suiEdit2->text(), "");
    EXPECT_EQ(window->RichEdit1->toPlainText(), "第二个");
    EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");

    // A name that no template has changes nothing.
    window->suitempComboBox1->setEditText("没有这个");
    // Index -1 and the typed text both match no entry, and the second template's body has to
    // survive.
    emit window->suitempComboBox1->activated(-1);
    EXPECT_EQ(window->RichEdit1->toPlainText(), "第二个");
}

TEST_F(NotifyWindowTest, LoadingMessagesComeInTurnAndTheWindowStaysOpen)
{
    // With the seller gone and an order key that does not exist, all four lookups fail. Each
    // reports for itself, so one failure does not stop the ones after it.
    Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
    auto window = open("FHTZ", "NOPE");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"获取基本信息失败，请进一步完善您的基本信息！", "获取交易信息失败！",
                           "获取商品信息失败！", "获取客户信息失败！"}));
    EXPECT_TRUE(window->isVisible());
    // The placeholder of the missing order is replaced by nothing: {.交易编码.}已发货 leaves 已发货.
    EXPECT_EQ(window->suiEdit2->text(), "已发货");

    folder.dialogs().clear();
    // The seller row is still missing here, yet only the empty key is reported, so that check
    // comes before any lookup.
    auto second = open("FHTZ", "");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"交易编号不能为空，模板翻译失败！"}));
}

TEST_F(NotifyWindowTest, SendingHandsTheTrimmedTextsToTheMailClient)
{
    // The second row traced: the body loses its outer blanks and line ends and becomes a, line
    // break, b&c. In the link the break is CR LF and the ampersand a blank, while the ampersand in
    // the subject is kept.
    const struct
    {
        const char *what;
        const char *recipient;
        const char *subject;
        const char *body;
        // Also picks the branch below: a text here means the window must refuse and send nothing.
        const char *message;   // empty: a link goes out
        const char *linkBody;
    } cases[] = {
        {"line ends and ampersands", "buyer@x.cn", "A&B", "a\r\nb&c", "", "a\r\nb c"},
        {"outer blanks", "  buyer@x.cn \t", " A&B ", "\n  a\nb&c \n\n", "", "a\r\nb c"},
        {"link characters stay text", "buyer@x.cn", "A&B", "50% #1 ?x=%41", "",
         "50% #1 ?x=%41"},
        {"no recipient", "   ", "A&B", "a", "收件人地址不能为空！", ""},
        {"a recipient adding a field", "x@y.com?bcc=z@w.com", "A&B", "a",
         "邮件地址“x@y.com?bcc=z@w.com”不是一个有效的邮件地址，已跳过。", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each row, since Sent stays set once a message has gone out.
        auto window = open();
        MailClientStandIn client(window->ToolButton1);
        folder.dialogs().clear();
        window->suiEdit1->setText(c.recipient);
        window->suiEdit2->setText(c.subject);
        window->RichEdit1->setPlainText(c.body);
        QTest::mouseClick(window->ToolButton1, Qt::LeftButton);
        // Holds after a refusal as well as after sending; the button must not stay disabled on
        // either path.
        EXPECT_TRUE(window->ToolButton1->isEnabled());
        EXPECT_TRUE(window->isVisible());
        if (QString(c.message).isEmpty()) {
            // Stops the test here if no link came, because first() needs a non-empty list.
            ASSERT_EQ(client.links.size(), 1);
            const QUrl link = client.links.first();
            EXPECT_EQ(link.scheme(), "mailto");
            EXPECT_EQ(link.path(), "buyer@x.cn");
            // An ampersand left bare in the subject would split it and give a third field.
            EXPECT_EQ(QUrlQuery(link).queryItems().size(), 2);
            EXPECT_EQ(queryValue(link, "Subject"), "A&B");
            EXPECT_EQ(queryValue(link, "body"), c.linkBody);
            // The button is disabled while the link is handed over, so a second click cannot send
            // during the call.
            EXPECT_EQ(client.sendEnabled, QList<bool>({false}));
            EXPECT_TRUE(window->Sent);
            EXPECT_TRUE(folder.dialogs().shown().isEmpty());
            // The whole text is selected afterwards.
            EXPECT_EQ(window->RichEdit1->textCursor().selectedText().size(),
                      window->RichEdit1->toPlainText().size());
        } else {
            // The address with ?bcc= is refused as a whole; it must not reach the mail client as
            // an extra field.
            EXPECT_TRUE(client.links.isEmpty());
            EXPECT_FALSE(window->Sent);
            EXPECT_EQ(folder.dialogs().texts(), QStringList({c.message}));
        }
    }
}

TEST_F(NotifyWindowTest, CtrlSSendsAndCtrlECloses)
{
    auto window = open();
    // Built without the button, as only the number of links matters here.
    MailClientStandIn client;
    // The shortcuts are tried with the focus in a line edit and then in the editor, since either
    // could take the keys for itself.
    window->suiEdit2->setFocus();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(client.links.size(), 1);
    window->RichEdit1->setFocus();
    QTest::keyClick(window->RichEdit1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NotifyWindowTest, QqPutsTheTextOnTheClipboardAndOpensTheChat)
{
    UrlCatcher browser;
    auto window = open();
    QElapsedTimer clock;
    clock.start();
    // The default template was applied on opening, so its translated body is what lands on the
    // clipboard.
    QTest::mouseClick(window->ToolButton3, Qt::LeftButton);
    // No wait for the chat window: the user pastes.
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(browser.urls.size(), 1);
    const QUrl chat = browser.urls.first();
    EXPECT_EQ(chat.host(), "chat.example.com");
    EXPECT_EQ(chat.path(), "/msgrd");
    // The stored number, encoded so that it adds no field.
    EXPECT_TRUE(chat.query(QUrl::FullyEncoded).contains("Uin=10001%20%232"))
        << chat.toString().toStdString();
    // %20 is the blank and %23 the #, so 10001%20%232 reads back as 10001 #2. A bare # would start
    // the fragment and cut the number short.
    EXPECT_EQ(queryValue(chat, "Uin"), "10001 #2");
    EXPECT_EQ(queryValue(chat, "Menu"), "No");
    EXPECT_EQ(QApplication::clipboard()->text(), "张三：\nT恤由顺丰发出");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"消息内容已复制到剪贴板，请在聊天窗口中粘贴（Ctrl+V）后发送。"}));
    EXPECT_TRUE(window->Sent);
}

TEST_F(NotifyWindowTest, QqRefusals)
{
    // GHOST names a customer that has no row, NONICK names none, and BLANKQQ has a customer whose
    // QQ is only blanks. The first two end in the same message; blanks count as no number.
    rows::order("GHOST").customer("ghost").add();
    rows::order("NONICK").customer("").add();
    rows::order("BLANKQQ").customer("blank").add();
    rows::customer("blank").set("QQ", "   ").add();
    const struct
    {
        const char *order;
        const char *host;
        const char *message;
    } cases[] = {
        {"GHOST", "http://chat.example.com", "提取客户信息失败，操作失败！"},
        {"NONICK", "http://chat.example.com", "提取客户信息失败，操作失败！"},
        {"BLANKQQ", "http://chat.example.com", "该客户QQ信息不存在！"},
        {"JY1key", "", "未设置QQ聊天页面的地址（设置项 Peers/QqChatHost），无法打开聊天窗口。"},
    };
    for (const auto &c : cases) {
        // Set anew for each row, because the last one needs the host empty.
        Settings::setValue(PeerSettings::QqChatHostKey, QString(c.host));
        UrlCatcher browser;
        auto window = open("FHTZ", c.order);
        // A marker placed after opening: if it is still there afterwards, the refusal came before
        // anything was copied.
        QApplication::clipboard()->setText("之前的内容");
        // These orders lack a goods line or a customer, so loading can already have logged
        // messages of its own.
        folder.dialogs().clear();
        window->QQ2->trigger();
        EXPECT_TRUE(browser.urls.isEmpty()) << c.order;
        EXPECT_EQ(folder.dialogs().texts(), QStringList({c.message})) << c.order;
        EXPECT_EQ(QApplication::clipboard()->text(), "之前的内容") << c.order;
        EXPECT_FALSE(window->Sent);
    }
}

TEST_F(NotifyWindowTest, WangwangOpensTheContactPageEvenWithoutANickname)
{
    // Unlike the QQ chat, a missing nickname does not stop this command; the page opens with an
    // empty strID.
    rows::order("NONICK").customer("").line(rows::line("A001", 1)).add();
    const struct
    {
        const char *order;
        const char *strId;
    } cases[] = {{"JY1key", "buyer"}, {"NONICK", ""}};
    for (const auto &c : cases) {
        UrlCatcher browser;
        // The 交易提醒 body has no placeholders, so both orders must put the same text on the
        // clipboard.
        auto window = open("JYTX", c.order);
        folder.dialogs().clear();
        QTest::mouseClick(window->ToolButton4, Qt::LeftButton);
        ASSERT_EQ(browser.urls.size(), 1) << c.order;
        EXPECT_EQ(browser.urls.first().path(), "/wangwang.asp");
        // Needed for the empty nickname, where queryValue() alone could not tell an empty field
        // from a missing one.
        EXPECT_TRUE(QUrlQuery(browser.urls.first()).hasQueryItem("strID"));
        EXPECT_EQ(queryValue(browser.urls.first(), "strID"), c.strId);
        EXPECT_EQ(QApplication::clipboard()->text(), "请付款");
        EXPECT_EQ(folder.dialogs().lastText(),
                  "消息内容已复制到剪贴板，请在聊天窗口中粘贴（Ctrl+V）后发送。");
        EXPECT_TRUE(window->Sent);
    }

    Settings::setValue(PeerSettings::WangwangHostKey, "");
    UrlCatcher browser;
    auto window = open();
    folder.dialogs().clear();
    window->N33->trigger();
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"未设置旺旺联系页面的地址（设置项 Peers/WangwangHost），无法打开聊天窗口。"}));
    EXPECT_FALSE(window->Sent);
}

TEST_F(NotifyWindowTest, SaveAsWritesWhatTheNameSays)
{
    // Holds a line break, braces and a backslash, the characters that plain text and RTF have to
    // write differently.
    const QString text = "第一行\n{第二行}\\";
    const struct
    {
        const char *name;
        // The whole file for plain text, but only the opening bytes for RTF, whose remainder is
        // checked piecemeal.
        QByteArray content;
    } cases[] = {
        {"n.txt", "第一行\r\n{第二行}\\"},
        {"无扩展名", "第一行\r\n{第二行}\\"},
        {"n.rtf", "{\\rtf1"},
        {"N.RTF", "{\\rtf1"},
    };
    auto window = open();
    window->RichEdit1->setPlainText(text);
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        // The answer is queued first, because the action asks for the file name while trigger()
        // runs.
        folder.dialogs().answerText(path);
        window->N27->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray written = file.readAll();
        if (c.content.startsWith("{\\rtf1")) {
            // RTF writes each UTF-16 unit as a signed 16-bit number: 行 is 34892, and 34892 - 65536
            // gives -30644, while 第 stays 31532. The ? is what a reader without Unicode shows
            // instead.
            EXPECT_TRUE(written.startsWith(c.content)) << c.name;
            // UTF-16 units as signed numbers: 行 is U+884C.
            EXPECT_TRUE(written.contains("\\u31532?\\u19968?\\u-30644?\\par")) << written.data();
            // Braces and backslashes are RTF syntax, so those in the text need a backslash in
            // front.
            EXPECT_TRUE(written.contains("\\{\\u31532?\\u20108?\\u-30644?\\}\\\\"))
                << written.data();
        } else {
            EXPECT_EQ(written, c.content) << c.name;
        }
    }
    // One file per name: had a suffix been added to 无扩展名, the count or the opening above would
    // fail.
    EXPECT_EQ(QDir(folder.path()).entryList({"n*", "N*", "无*"}, QDir::Files).size(), 4);
    for (const ScriptedDialogs::Shown &shown : folder.dialogs().shown())
        EXPECT_EQ(shown.kind, ScriptedDialogs::Kind::SaveFile) << shown.text.toStdString();
}

TEST_F(NotifyWindowTest, SaveAsCancelledOrRefusedKeepsEverything)
{
    auto window = open();
    // An empty name stands for a cancelled dialog.
    folder.dialogs().answerText("");
    window->N27->trigger();
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.txt"}, QDir::Files).isEmpty());

    // The parent folder does not exist, so the file cannot be created.
    const QString path = folder.filePath("没有的文件夹/n.txt");
    folder.dialogs().clear();
    folder.dialogs().answerText(path);
    window->N27->trigger();
    // The first entry is the save dialog itself, the second the error.
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown().at(1).title, "错误");
    EXPECT_TRUE(folder.dialogs().lastText().contains(path));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->RichEdit1->toPlainText(), "张三：\nT恤由顺丰发出");
}

TEST_F(NotifyWindowTest, PrintingNamesTheJobAfterSubjectAndRecipient)
{
    auto window = open();
    window->N28->trigger();
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const auto &printed = folder.reports().shown().first();
    EXPECT_TRUE(printed.printed);
    EXPECT_EQ(printed.report.name, "JY1已发货<发送到buyer@x.cn>");
    ASSERT_EQ(printed.report.pages.size(), 1);
    // One text per line of the body, all on a single page.
    EXPECT_EQ(printed.report.pages.first().texts(), QStringList({"张三：", "T恤由顺丰发出"}));

    folder.reports().setPrintResult(false);
    window->N28->trigger();
    // The log was never cleared, so a count of one also proves that the first, successful print
    // showed no message.
    EXPECT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().title, "错误");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(NotifyWindowTest, EditCommandsActOnTheEditorWhereverTheFocusIs)
{
    auto window = open();
    QTextEdit *editor = window->RichEdit1;
    const QString body = editor->toPlainText();
    // With the focus in the subject line, select all and cut would hit the subject if the actions
    // followed the focus.
    window->suiEdit2->setFocus();

    window->N31->trigger(); // 全选
    window->N20->trigger(); // 剪切
    EXPECT_EQ(editor->toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), body);
    EXPECT_EQ(window->suiEdit2->text(), "JY1已发货");

    window->suiEdit1->setFocus();
    window->N30->trigger(); // 粘贴
    EXPECT_EQ(editor->toPlainText(), body);
    EXPECT_EQ(window->suiEdit1->text(), "buyer@x.cn");

    // Clearing has to go through an undoable edit; QTextEdit's setPlainText() would drop the undo
    // history and the text with it.
    window->N32->trigger(); // 清空, and 撤销 brings the text back
    EXPECT_EQ(editor->toPlainText(), "");
    window->N5->trigger();
    EXPECT_EQ(editor->toPlainText(), body);

    window->N7->trigger(); // the context menu's 清空
    EXPECT_EQ(editor->toPlainText(), "");
    window->N9->trigger(); // 重做 empties the undo stack: nothing to undo any more
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    window->N5->trigger();
    EXPECT_EQ(editor->toPlainText(), "");

    // Differs from what the clipboard holds, so finding it there proves the copy.
    editor->setPlainText("抄");
    window->N6->trigger(); // the context menu's 全选
    window->N12->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "抄");
    // The selection is still there after copying, so pasting replaces it and leaves one character,
    // not two.
    window->N13->trigger();
    EXPECT_EQ(editor->toPlainText(), "抄");
}

TEST_F(NotifyWindowTest, ToolbarMenusAndContextMenuAsLaidOut)
{
    auto window = open();
    QStringList toolbar;
    for (QAction *action : window->findChild<QToolBar *>("ToolBar1")->actions()) {
        auto *button = qobject_cast<QToolButton *>(
            window->findChild<QToolBar *>("ToolBar1")->widgetForAction(action));
        // The separator test must come first: a separator's widget is no QToolButton, so the cast
        // gives null.
        toolbar << (action->isSeparator() ? QString("|") : button->objectName() + button->text());
    }
    EXPECT_EQ(toolbar, QStringList({"|", "ToolButton1发送", "ToolButton3 QQ ", "ToolButton4 旺旺 ",
                                    "|", "ToolButton2关闭"}));

    QStringList menus;
    for (QAction *top : window->findChild<QMenuBar *>()->actions()) {
        QStringList entries;
        for (QAction *item : top->menu()->actions()) {
            // Each entry reads name:text followed directly by its shortcut, as in N26:发送Ctrl+S;
            // without a shortcut nothing follows.
            entries << (item->isSeparator() ? QString("-")
                                            : item->objectName() + ":" + item->text() +
                                                  item->shortcut().toString());
        }
        menus << top->text() + " " + entries.join(" ");
    }
    EXPECT_EQ(menus,
              QStringList({"文件 N26:发送Ctrl+S N27:另存为 N28:打印 N29:关闭Ctrl+E",
                           "编辑 N5:撤销 N9:重做 - N20:剪切 N22:复制 N30:粘贴 N31:全选 N32:清空",
                           "工具 N33:淘宝旺旺 QQ2:腾讯QQ"}));
    QStringList popup;
    for (QAction *item : window->PopupMenu1->actions())
        popup << (item->isSeparator() ? QString("-") : item->text());
    EXPECT_EQ(popup, QStringList({"全选", "清空", "-", "复制", "粘贴"}));
    EXPECT_EQ(window->size(), QSize(678, 514));

    QTest::mouseClick(window->ToolButton2, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

} // namespace

#include "NotifyWindowTest.moc"

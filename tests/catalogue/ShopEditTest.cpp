/*
 * Drives the shop editor window through real widgets and checks the zt_Shop rows, the dialogs and
 * the platform requests that result. The fixture sends the platform hosts to a local server and
 * replaces the embedded browser with a fake whose pages the test finishes itself. Links meant for
 * the desktop's browser are caught by a URL handler. User answers are scripted before the click
 * that raises the question, because the dialogs are answered while the click is still being
 * handled. The tests follow a shop from typing and type choice through validation, online check
 * and authorisation to the saved row.
 */
#include "ShopFixtures.h"

#include "catalogue/ShopEdit.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/secrets/Secrets.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Stands in for the browser engine: remembers where it was sent; the test plays the pages.
class FakeBrowser : public EmbeddedBrowser
{
public:
    // The fake draws nothing, so there is no widget to hand out.
    QWidget *widget() override { return nullptr; }
    void setSilent(bool silent) override { this->silent = silent; }
    void navigate(const QUrl &url) override { visited.append(url); }
    QString currentAddress() const override { return address; }

    // The address is stored before the signal goes out, so a slot that asks currentAddress() sees
    // the same page as the one in its argument.
    void finishPage(const QString &newAddress)
    {
        address = newAddress;
        emit documentComplete(address);
    }

    // Starts as false, so finding it true later proves that the editor asked for silence.
    bool silent = false;
    QList<QUrl> visited;
    QString address;
};

// Catches what would go to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, "open", so it must stay a slot taking one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

// Shared ground for the editor tests. The program folder is declared before the server and is
// therefore built first and destroyed last, so settings and database are there for as long as the
// server is.
class ShopEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shopfixtures::usePeers(server);
        // The editor owns the browser it gets; the fixture keeps a bare pointer to play pages
        // through. That pointer is valid only while the owner keeps the browser, and stays null
        // until the editor asks for one.
        setEmbeddedBrowserFactory([this](QWidget *) -> std::unique_ptr<EmbeddedBrowser> {
            auto browser = std::make_unique<FakeBrowser>();
            lastBrowser = browser.get();
            return browser;
        });
    }
    // The factory lambda holds a pointer to this fixture, which is destroyed after each test, so
    // it must not stay registered.
    void TearDown() override { setEmbeddedBrowserFactory({}); }

    // An editor as the shop list opens it, shown.
    std::unique_ptr<TForm_ShopEdit> openEditor(const QString &mode, const QString &recId)
    {
        // Mode and record id are set before the window is shown, so the editor finds them when it
        // fills its boxes. For a new shop the id is empty.
        auto editor = std::make_unique<TForm_ShopEdit>();
        editor->EditMode = mode;
        editor->ShopRecID = recId;
        return testkit::shownActive(std::move(editor));
    }

    static void type(QLineEdit *box, const QString &text) { testkit::typeText(box, text); }

    // Setting the index from code does not raise activated(), which Qt keeps for a choice by the
    // user. The editor's reaction to a new type therefore has to be triggered by hand after the
    // index is in place.
    static void pickType(TForm_ShopEdit &editor, const QString &type)
    {
        editor.ComboBox1->setCurrentIndex(editor.ComboBox1->findText(type));
        emit editor.ComboBox1->activated(editor.ComboBox1->currentIndex());
    }

    // One button does two jobs: it saves while it reads "保存" and starts the next shop while it
    // reads "新建". A second call after a successful save therefore clears the form and saves
    // nothing.
    static void clickSave(TForm_ShopEdit &editor)
    {
        QTest::mouseClick(editor.findChild<QPushButton *>("suiButton1"), Qt::LeftButton);
    }

    TestProgramFolder folder;
    LocalHttpServer server;
    FakeBrowser *lastBrowser = nullptr;
};

} // namespace

TEST_F(ShopEditTest, AddsShopsOneAfterAnother)
{
    auto editor = openEditor("Add", QString());
    EXPECT_EQ(editor->windowTitle(), "编辑店铺");
    // A new shop starts with no type chosen; the authorisation button is closed and the Paipai
    // boxes are open.
    EXPECT_EQ(editor->ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(editor->SpeedButton6->isEnabled());
    EXPECT_FALSE(editor->cxEdit7->isReadOnly());

    // The surrounding spaces are typed on purpose: the stored name below is expected without them.
    type(editor->Edit1, " 一号店 ");
    pickType(*editor, ShopTypeOther);
    type(editor->Edit3, "李四");
    type(editor->Edit14, "0.05");
    type(editor->cxEdit7, "10001");
    editor->CheckBox1->setChecked(true);
    clickSave(*editor);

    // The last dialog text is printed on failure, so a refused save shows its reason.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty()) << folder.dialogs().lastText().toStdString();
    EXPECT_EQ(editor->suiButton1->text(), "新建");
    // After a save the form is locked against edits, but the send-address tick box stays usable.
    EXPECT_TRUE(editor->Edit1->isReadOnly());
    EXPECT_FALSE(editor->ComboBox1->isEnabled());
    EXPECT_TRUE(editor->CheckBox1->isEnabled());
    ASSERT_EQ(rows::countRows("zt_Shop"), 1);
    const QSqlRecord first = Db::select(MainConnStr, "select * from zt_Shop").first();
    EXPECT_EQ(first.value("Name").toString(), "一号店");
    EXPECT_EQ(first.value("Type").toString(), "其它");
    EXPECT_EQ(first.value("bSndAdr").toInt(), 1);

    // "新建" empties the shop's own boxes and keeps the platform values for the next shop.
    clickSave(*editor);
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    EXPECT_FALSE(editor->Edit1->isReadOnly());
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
    EXPECT_TRUE(editor->Edit3->text().isEmpty());
    EXPECT_EQ(editor->ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(editor->CheckBox1->isChecked());
    EXPECT_EQ(editor->cxEdit7->text(), "10001");
    EXPECT_EQ(editor->focusWidget(), editor->Edit1);

    // No type is picked this time, so this also shows that a shop can be saved without one.
    type(editor->Edit1, "二号店");
    clickSave(*editor);
    ASSERT_EQ(rows::countRows("zt_Shop"), 2);
    // The highest RecID is the row added last, which is how the second shop is told from the
    // first.
    const QSqlRecord second =
        Db::select(MainConnStr, "select * from zt_Shop order by RecID desc").first();
    EXPECT_EQ(second.value("Name").toString(), "二号店");
    // Nobody typed this for the second shop; it was carried over from the first.
    EXPECT_EQ(second.value("uin").toString(), "10001");

    // A third round with a name already taken is refused and stays editable.
    clickSave(*editor);
    type(editor->Edit1, "一号店");
    clickSave(*editor);
    // The name is taken by the first shop of this test; the refusal leaves the button on "保存" and
    // the row count at 2.
    EXPECT_EQ(folder.dialogs().lastText(), "店铺名称不能重复！");
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    EXPECT_EQ(rows::countRows("zt_Shop"), 2);
}

TEST_F(ShopEditTest, CommissionIsCheckedBeforeAnythingChanges)
{
    auto editor = openEditor("Add", QString());
    type(editor->Edit1, "店");
    type(editor->Edit14, "5%");
    // The check is called directly first: it reports the error itself and returns false, which
    // lets the save stop on its result.
    EXPECT_FALSE(editor->Edit14Exit());
    EXPECT_EQ(folder.dialogs().lastText(), "佣金系数必须为数字！");

    folder.dialogs().clear();
    // click() leaves the focus where it is, unlike a mouse click that may move it to the button.
    // The exact one-entry list below shows that the message comes once per save, and the focus
    // must end in the faulty box.
    editor->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"佣金系数必须为数字！"});
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    EXPECT_FALSE(editor->Edit1->isReadOnly());
    EXPECT_EQ(editor->focusWidget(), editor->Edit14);
    EXPECT_EQ(rows::countRows("zt_Shop"), 0);

    // An empty commission is allowed; only text that is not a number is refused.
    type(editor->Edit14, "");
    EXPECT_TRUE(editor->Edit14Exit());
    editor->suiButton1->click();
    EXPECT_EQ(rows::countRows("zt_Shop"), 1);
}

TEST_F(ShopEditTest, OpensAShopInItsPlatformState)
{
    // Session key and token are stored sealed, as the editor expects to open them. The other
    // columns are plain values.
    const qint64 recId = rows::shop("淘宝小店")
                             .type("淘宝网")
                             .costRate(0.05)
                             .set("ChargeType", "快递代收")
                             .set("bSndAdr", 1)
                             .set("Ssession", Secrets::seal("6127g8p8g1v3ayuiocy"))
                             .sessionFetched("2012-01-02 03:04:05")
                             .set("token", Secrets::seal("TK01"))
                             .add();
    auto editor = openEditor("Edit", QString::number(recId));

    EXPECT_EQ(editor->Edit1->text(), "淘宝小店");
    EXPECT_EQ(editor->ComboBox1->currentText(), "淘宝网");
    EXPECT_EQ(editor->ComboBox2->currentText(), "快递代收");
    EXPECT_EQ(editor->Edit14->text(), "0.05");
    EXPECT_TRUE(editor->CheckBox1->isChecked());
    EXPECT_EQ(editor->ShopType, "淘宝网");
    // The token is opened from its sealed form into the box, but the box hides the characters.
    EXPECT_EQ(editor->cxEdit6->text(), "TK01");
    EXPECT_EQ(editor->cxEdit6->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor->StimeEdit->text(), "2012-01-02 03:04:05");
    EXPECT_EQ(editor->sessionKey(), "6127g8p8g1v3ayuiocy");
    // The box shows a masked form while sessionKey() returns the real key. "e6f7" lies in the
    // middle of the key, so its absence shows that the inner part is hidden.
    EXPECT_NE(editor->SessionEdit->text(), "6127g8p8g1v3ayuiocy");
    EXPECT_FALSE(editor->SessionEdit->text().contains("e6f7"));
    EXPECT_TRUE(editor->SessionEdit->isReadOnly());

    // 淘宝网: authorisation usable, Paipai boxes closed.
    EXPECT_FALSE(editor->Edit20->isReadOnly());
    EXPECT_TRUE(editor->SpeedButton10->isEnabled());
    EXPECT_TRUE(editor->SpeedButton6->isEnabled());
    EXPECT_TRUE(editor->cxEdit7->isReadOnly());

    // Switching the type swaps the two groups: authorisation closes and the Paipai boxes open.
    // With "其它" both are closed.
    pickType(*editor, ShopTypePaipai);
    EXPECT_EQ(editor->ShopType, "拍拍网");
    EXPECT_TRUE(editor->Edit20->isReadOnly());
    EXPECT_FALSE(editor->SpeedButton6->isEnabled());
    EXPECT_FALSE(editor->cxEdit7->isReadOnly());

    pickType(*editor, ShopTypeOther);
    EXPECT_TRUE(editor->cxEdit7->isReadOnly());
    EXPECT_FALSE(editor->SpeedButton10->isEnabled());

    // An unknown type selects nothing and changes no state.
    const qint64 odd = rows::shop("怪店").type("京东").add();
    auto oddEditor = openEditor("Edit", QString::number(odd));
    EXPECT_EQ(oddEditor->ComboBox1->currentIndex(), -1);
    // These are the same states as in a fresh editor: Paipai boxes open and authorisation closed.
    EXPECT_FALSE(oddEditor->cxEdit7->isReadOnly());
    EXPECT_FALSE(oddEditor->SpeedButton6->isEnabled());
}

TEST_F(ShopEditTest, AShopDeletedMeanwhileClosesTheWindow)
{
    // The database of this test has no shops, so id 999 stands for one deleted after the list was
    // read.
    auto editor = openEditor("Edit", "999");
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"无效的记录，当前店铺可能被删除"});
    // Lets a close that was put in the event queue happen before the window's visibility is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
}

TEST_F(ShopEditTest, PaipaiValuesAreCheckedOnline)
{
    LocalHttpServer::Reply refusal;
    refusal.body = QStringLiteral("<error>对不起，签名错误</error>").toUtf8();
    server.setReply(refusal);
    auto editor = openEditor("Add", QString());
    type(editor->Edit1, "拍拍店");
    pickType(*editor, ShopTypePaipai);
    type(editor->cxEdit7, "10001");
    type(editor->cxEdit6, "TK01");
    type(editor->cxEdit9, "SP01");
    // The spaces must be gone before signing as well as before saving. The signature checked below
    // is the one for plain "SECRET", the same value that ShopAccountCheckTest expects.
    type(editor->cxEdit12, " SECRET ");
    clickSave(*editor);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"错误的uin、spid、token或者seckey"});
    EXPECT_EQ(rows::countRows("zt_Shop"), 0);
    EXPECT_EQ(editor->suiButton1->text(), "保存");
    // A refusal is a final answer, so there is one request and no retry.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().formValue("sign"), "0FF9540859A51A1867452D7E77FF1A5F");

    // A default reply holds no refusal text and counts as accepted. The boxes are not typed again:
    // a refused save must leave the values in place.
    server.setReply(LocalHttpServer::Reply());
    folder.dialogs().clear();
    clickSave(*editor);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    ASSERT_EQ(rows::countRows("zt_Shop"), 1);
    const QSqlRecord row = Db::select(MainConnStr, "select * from zt_Shop").first();
    // The key is stored sealed, so the row is compared after opening it.
    EXPECT_EQ(Secrets::open(row.value("seckey").toString()), "SECRET");
}

TEST_F(ShopEditTest, UncheckedPaipaiValuesAreSavedOnlyWhenTheUserSaysSo)
{
    LocalHttpServer::Reply dropped;
    dropped.dropConnection = true;
    server.setReply(dropped);
    auto editor = openEditor("Add", QString());
    type(editor->Edit1, "拍拍店");
    pickType(*editor, ShopTypePaipai);
    // All four boxes are filled, so the question about missing values stays out of the way and the
    // save goes on to the online check.
    for (QLineEdit *box : {editor->cxEdit7, editor->cxEdit6, editor->cxEdit9, editor->cxEdit12})
        type(box, "V1");

    // Answers the question that follows the network message. Cancel must leave the table empty and
    // the form editable.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    clickSave(*editor);
    EXPECT_GE(server.requests().size(), 4);
    // First comes the message of the account check, then the editor's question whether to save the
    // unchecked values.
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown()[0].text, "网络故障，无法验证账号");
    EXPECT_EQ(folder.dialogs().shown()[1].kind, ScriptedDialogs::Kind::Ask);
    EXPECT_EQ(rows::countRows("zt_Shop"), 0);
    EXPECT_EQ(editor->suiButton1->text(), "保存");

    // The same click with Ok: the check fails again, but the shop is now saved.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    clickSave(*editor);
    EXPECT_EQ(rows::countRows("zt_Shop"), 1);
    EXPECT_EQ(editor->suiButton1->text(), "新建");
}

TEST_F(ShopEditTest, MissingPaipaiValues)
{
    auto editor = openEditor("Add", QString());
    type(editor->Edit1, "拍拍店");
    pickType(*editor, ShopTypePaipai);
    // Token and secret key stay empty. After Cancel the editor names the first gap, the token, and
    // puts the focus into its box.
    type(editor->cxEdit7, "10001");
    type(editor->cxEdit9, "SP01");

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    clickSave(*editor);
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown()[0].text, "不填写拍拍Api的接口参数！ \r\n");
    EXPECT_EQ(folder.dialogs().shown()[0].title, "请确认");
    EXPECT_EQ(folder.dialogs().shown()[1].text, "拍拍 Token 不能为空，请设置！");
    EXPECT_EQ(editor->focusWidget(), editor->cxEdit6);
    EXPECT_EQ(rows::countRows("zt_Shop"), 0);
    // Missing values are found before the network is used, so the server has seen nothing.
    EXPECT_TRUE(server.requests().isEmpty());

    // With Ok the shop is saved with its gaps; the values that were typed are kept.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    clickSave(*editor);
    ASSERT_EQ(rows::countRows("zt_Shop"), 1);
    const QSqlRecord row = Db::select(MainConnStr, "select * from zt_Shop").first();
    EXPECT_EQ(row.value("uin").toString(), "10001");
    EXPECT_EQ(Secrets::open(row.value("token").toString()), "");
}

// Without the program's app key there is nothing to authorise: said, and no page opened.
TEST_F(ShopEditTest, AuthorisationWithoutAnAppKeyOpensNothing)
{
    // The key is emptied before the editor is created, so it cannot pick up an earlier value.
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey), QString());
    UrlCatcher catcher;
    // Both schemes are caught, so a page opened by mistake is recorded here and does not start a
    // real browser.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    auto editor = openEditor("Add", QString());
    pickType(*editor, ShopTypeTaobao);
    QTest::mouseClick(editor->SpeedButton10, Qt::LeftButton);
    // QDesktopServices keeps a bare pointer to the catcher, so the handlers are removed before it
    // goes out of scope.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"程序的淘宝应用 AppKey 未设置（设置项 Peers/TaobaoAppKey），无法获取授权！"});
}

TEST_F(ShopEditTest, TaobaoSessionFromTheAuthorisationPages)
{
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey), "12345678");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    auto editor = openEditor("Add", QString());
    type(editor->Edit1, "淘宝店");
    pickType(*editor, ShopTypeTaobao);

    QTest::mouseClick(editor->SpeedButton10, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(),
              QUrl(server.baseUrl() + "/auth/authorize.htm?appkey=12345678"));

    // The authorisation code is still empty: the editor asks for it and creates no browser.
    QTest::mouseClick(editor->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请填入获取的授权码");
    EXPECT_EQ(lastBrowser, nullptr);

    // The inner space checks the encoding: the code must come back unchanged from the query of the
    // visited address.
    type(editor->Edit20, "AC 01");
    QTest::mouseClick(editor->SpeedButton6, Qt::LeftButton);
    ASSERT_NE(lastBrowser, nullptr);
    EXPECT_TRUE(lastBrowser->silent);
    ASSERT_EQ(lastBrowser->visited.size(), 1);
    EXPECT_EQ(lastBrowser->visited.first().path(), "/container");
    EXPECT_EQ(QUrlQuery(lastBrowser->visited.first()).queryItemValue("authcode"), "AC 01");
    EXPECT_EQ(lastBrowser->visited.first().port(), server.port());

    struct Page
    {
        QString address;
        QString message;
        QString session;
    };
    const QString base = server.baseUrl();
    // A page counts only with a session and a signature. The failures are: no session at all, a
    // foreign host without top_appkey, no top_sign, and a session of one space. In the last page
    // top_session occurs twice; the first one wins and "abc " is trimmed to "abc".
    const QList<Page> pages = {
        {base + "/container?authcode=AC01", "获取授权失败", ""},
        {"http://elsewhere.example.com/cb?top_session=evil&top_sign=x", "获取授权失败", ""},
        {base + "/cb?top_appkey=1&top_session=nosign", "获取授权失败", ""},
        {base + "/cb?top_appkey=1&top_session= &top_sign=x", "获取授权失败", ""},
        {base + "/cb?top_appkey=1&top_session=abc &top_sign=SIGN&top_session=x",
         "已获取SessionKey！", "abc"},
    };
    // The good page must stay last: the failing pages expect an empty session, and the save below
    // needs the key that the last page leaves behind.
    for (const Page &page : pages) {
        folder.dialogs().clear();
        lastBrowser->finishPage(page.address);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{page.message})
            << page.address.toStdString();
        EXPECT_EQ(editor->sessionKey(), page.session);
    }
    // No page address carries a time, so the editor fills in the fetch time itself; the test
    // counts on it being this fixed moment.
    EXPECT_EQ(editor->StimeEdit->text(), "2012-03-19 10:00:00");
    EXPECT_FALSE(editor->SessionEdit->text().isEmpty());

    clickSave(*editor);
    const QSqlRecord row = Db::select(MainConnStr, "select * from zt_Shop").first();
    // The key reaches the table sealed, while its fetch time is stored as plain text.
    EXPECT_TRUE(Secrets::isSealed(row.value("Ssession").toString()));
    EXPECT_EQ(Secrets::open(row.value("Ssession").toString()), "abc");
    EXPECT_EQ(row.value("Sgettime").toString(), "2012-03-19 10:00:00");
}

TEST_F(ShopEditTest, EnterWalksTheBoxes)
{
    auto editor = openEditor("Add", QString());
    editor->Edit1->setFocus();
    // The expected order of focus, starting from Edit1: 15 presses of Enter for 15 widgets, ending
    // on the save button.
    const QList<QWidget *> chain = {
        editor->ComboBox1, editor->Edit2,  editor->Edit3,  editor->Edit4,  editor->Edit6,
        editor->Edit7,     editor->Edit8,  editor->Edit9,  editor->Edit10, editor->Edit11,
        editor->Edit12,    editor->Edit13, editor->Edit14, editor->Memo1,  editor->suiButton1};
    for (QWidget *next : chain) {
        // The key goes to whichever widget has the focus now, so one wrong step shifts all later
        // ones and the failure names the first widget missed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Enter in the memo must move on without adding a line, and reaching the save button must not
    // press it.
    EXPECT_TRUE(editor->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(rows::countRows("zt_Shop"), 0);
}

#include "ShopEditTest.moc"

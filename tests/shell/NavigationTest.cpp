/*
 * Covers the navigation page from link to command: which anchor stands for which menu command,
 * which addresses may load, which page a style selects, and what following a link does. Links go
 * to CppWebBrowser1BeforeNavigate2, directly or through the browser's anchorClicked signal. A
 * command shows its effect only once bindWindow has given it a window to open, so the tests bind
 * one and then read the captions.
 */
#include "MainWindowFixture.h"

#include "platform/db/Database.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(NavigationTest, AnchorsMapToTheirCommandsInTableOrder)
{
    // Case counts: #Excel gives Excel1 but #excel nothing. With two anchors in one text the
    // table's order decides, not the place in the text: #XSMXZ#SGXJ gives N21, the command of
    // #SGXJ, although #XSMXZ stands first.
    const std::pair<const char *, const char *> cases[] = {
        {"#SGXJ", "N21"},   {"#API1", "API1"},      {"#DDSH", "N33"},
        {"#FHCK", "N63"},   {"#Excel", "Excel1"},   {"#DDCX", "N163"},
        {"#HPRK", "N46"},   {"#DQKC", "N86"},       {"#HPCK", "N89"},
        {"#KCPD", "N87"},   {"#XSRBB", "N39"},      {"#XSMXZ", "N213"},
        {"#XSHZZ", "N214"}, {"#RKMXZ", "N32"},      {"#CKMXZ", "N128"},
        {"#RKHZZ", "N219"}, {"#CKHZZ", "N221"},     {"#JCKBB", "N174"},
        {"#excel", ""},     {"#XSMXZ#SGXJ", "N21"}, {"", ""},
        {"#top", ""},
    };
    for (const auto &[anchor, command] : cases)
        EXPECT_EQ(NavigationAnchorCommand(anchor), command) << anchor;
}

TEST(NavigationTest, OnlyHtmlPagesOfTheNavigationFolderMayLoad)
{
    MainWindowFixture fixture;
    const QString folder = NavigationFolder();
    EXPECT_TRUE(IsNavigationPage(QUrl::fromLocalFile(folder + "/navigate.html")));
    QUrl withAnchor = QUrl::fromLocalFile(folder + "/navigate.html");
    withAnchor.setFragment("DDSH");
    // The fragment plays no part in the decision, otherwise links carrying a command could not
    // load their page.
    EXPECT_TRUE(IsNavigationPage(withAnchor));
    EXPECT_FALSE(IsNavigationPage(QUrl::fromLocalFile(folder + "/page.htm")));
    // This path begins with the folder's own text but leads to its parent, so comparing the
    // beginnings of the unresolved paths would not be enough.
    EXPECT_FALSE(IsNavigationPage(QUrl::fromLocalFile(folder + "/../navigate.html")));
    EXPECT_FALSE(IsNavigationPage(QUrl::fromLocalFile(fixture.folder.filePath("x.html"))));
    EXPECT_FALSE(IsNavigationPage(QUrl("http://example.com/navigation/navigate.html")));
    EXPECT_FALSE(IsNavigationPage(QUrl("http://example.com/index.asp#HPRK")));
}

TEST(NavigationTest, PageOfTheStyleIsShown)
{
    MainWindowFixture fixture;
    // Created but not shown, so the first show does not open a navigation page of its own beside
    // the ones built here.
    TForm_main &main = fixture.create();
    struct Case
    {
        const char *style;
        const char *file;
    };
    for (const Case &c : {Case{"", "navigate.html"}, Case{"标准页面", "navigate.html"},
                          Case{"别的", "navigate.html"}, Case{"空白页面", "blank.html"}}) {
        // Must be set before the page is constructed, since the constructor chooses the file. An
        // empty or unknown style falls back to navigate.html.
        NavigatePageStyle = QString::fromUtf8(c.style);
        TForm_Navigate page(&main);
        EXPECT_EQ(page.CppWebBrowser1->source().fileName(), c.file) << c.style;
        EXPECT_EQ(page.windowTitle(), "功能导航");
    }
    EXPECT_EQ(NavigatePageStyle, "空白页面");

    NavigatePageStyle = "标准页面";
    TForm_Navigate standard(&main);
    const QString text = standard.CppWebBrowser1->toPlainText();
    for (const char *link : {"手工新建", "订单审核", "发货出库", "进出库报表"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(link))) << link;

    // No row for the style: an empty page, no message.
    Db::exec(AuxConnStr, "DELETE FROM \"Interface\" WHERE StyleName = '空白页面'");
    // A known style whose row is gone does not fall back to the standard page as the unknown style
    // above does.
    NavigatePageStyle = "空白页面";
    TForm_Navigate empty(&main);
    EXPECT_TRUE(empty.CppWebBrowser1->source().isEmpty());
    EXPECT_TRUE(fixture.folder.dialogs().shown().isEmpty());
}

TEST(NavigationTest, PageAnchorRunsItsCommandOnceTheWindowExists)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    const QUrl page = Form_Navigate->CppWebBrowser1->source();

    // N33 has no window bound yet, so the anchor is accepted but opens nothing.
    Form_Navigate->CppWebBrowser1BeforeNavigate2(QUrl("#DDSH"));
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});

    main.bindWindow("N33", [] { return MainWindowFixture::window("订单审核"); });
    // Sent as the browser's signal this time, which also proves that the page is connected to it.
    emit Form_Navigate->CppWebBrowser1->anchorClicked(QUrl("#DDSH"));
    // The tab text of a child window carries three trailing spaces, which its caption does not
    // have.
    EXPECT_EQ(fixture.tabs(), QStringList({"功能导航", "订单审核   "}));
    EXPECT_EQ(Form_Navigate->CppWebBrowser1->source().adjusted(QUrl::RemoveFragment), page);

    // Lower-case spelling of an anchor runs nothing.
    main.bindWindow("Excel1", [&] {
        ADD_FAILURE() << "Excel import ran";
        return new QWidget;
    });
    Form_Navigate->CppWebBrowser1BeforeNavigate2(QUrl("#excel"));
}

TEST(NavigationTest, LinksLeavingTheNavigationFolderAreBlockedAndRunNothing)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    // Bound so that an anchor let through by mistake would open a window and show up in the
    // captions after the loop.
    main.bindWindow("N63", [] { return MainWindowFixture::window("发货出库"); });
    const QUrl page = Form_Navigate->CppWebBrowser1->source();

    // The relative links count from the folder of the current page: other.htm stays inside it but
    // is no .html file, and ../db23.db leaves it.
    for (const QUrl &link : {QUrl("http://example.com/shop.asp#FHCK"),
                             QUrl::fromLocalFile(fixture.folder.filePath("other.html#FHCK")),
                             QUrl("other.htm#FHCK"), QUrl("../db23.db#FHCK")}) {
        Form_Navigate->CppWebBrowser1BeforeNavigate2(link);
        EXPECT_EQ(Form_Navigate->CppWebBrowser1->source(), page) << link.toString().toStdString();
    }
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});

    // Another page of the folder loads, and its anchor counts.
    Form_Navigate->CppWebBrowser1BeforeNavigate2(QUrl("blank.html#FHCK"));
    EXPECT_EQ(Form_Navigate->CppWebBrowser1->source().fileName(), "blank.html");
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "发货出库"}));
}

#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class TForm_main;
class QUrl;

// The browser of the navigation page: shows only the pages of the program's navigation folder
// and the pictures beside them.
class NavigationBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit NavigationBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
};

// The first child window of the main window: a local page of links to the main commands.
// A link to one of the page's anchors runs its menu command; the blank style covers the work
// area while the screen is locked. Closing it only minimises it.
class TForm_Navigate : public QWidget
{
    Q_OBJECT

public:
    // `main` is the window whose commands the anchors run.
    explicit TForm_Navigate(TForm_main *main, QWidget *parent = nullptr);

    // Every link the page follows: loads pages of the navigation folder, blocks anything else,
    // and runs the command of an anchor of the page.
    void CppWebBrowser1BeforeNavigate2(const QUrl &url);

    // Shows each link of the page whose command cannot run yet (nothing bound to it) greyed
    // and not as a link, as its menu item is disabled, and each other link as the page has it.
    // Runs whenever a page is shown; the main window calls it when a command is bound.
    void refreshLinks();

    NavigationBrowser *CppWebBrowser1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadPage();

    QPointer<TForm_main> m_main;
};

// The most recently created navigation page, and the style the next one shows: "标准页面"
// (the standard page) or "空白页面" (the blank page); any other text shows the standard page.
extern QPointer<TForm_Navigate> Form_Navigate;
extern QString NavigatePageStyle;

// The folder of the navigation pages: AppDir/navigation.
QString NavigationFolder();

// The file of the page for `style` from the Interface table, or empty when the table names
// none. Database errors propagate.
QString NavigationPageFile(const QString &style);

// True for an .html page inside the navigation folder (links may not leave it).
bool IsNavigationPage(const QUrl &url);

// The menu item whose anchor occurs in `anchorText` ("#DDSH" and the like, exact case); the
// first anchor of the table wins. Empty when none occurs.
QString NavigationAnchorCommand(const QString &anchorText);

// Creates a navigation page owned by `main` into Form_Navigate and shows it as a child window
// (without a tab).
TForm_Navigate *OpenNavigationPage(TForm_main *main);

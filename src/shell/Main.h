#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <exception>
#include <functional>

struct ExitBackupOutcome;
class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class BossKey;
struct ToolbarRow;
class QToolButton;
class TMainTabStrip;
class TrayIcon;

// True while a child window is being opened: set by an ActivateOpenChild that found no open
// window, cleared by AddChildTab (or by an activation that found one). Meanwhile every other
// opening is refused.
extern bool ChildOpenPending;

// Selects (flag not 0) or removes (flag 0) the tab of the child window captioned `caption`,
// on the program's main window (MainWindow()). A caption without a tab does nothing. The
// frames the main window puts around its child windows call this on activation and close, so
// the child windows themselves need not.
void ActivateOrCloseMainTab(int flag, const QString &caption);

class TForm_main;

// The program's main window while it runs: set by the start-up once the window is made, null
// before and after. Windows that place themselves over it, and the tab frames, reach it here.
TForm_main *MainWindow();
void SetMainWindow(TForm_main *window);

// The one frame window of Kelvo: the menu, the run-time toolbar, the tab strip over the child
// windows of the work area, and the status bar.
//
// Opening a child window (a QWidget whose windowTitle is its caption):
//     MainWindow()->openChildTab(caption, [] { return new TForm_xxx; });
// which is the protocol spelt out:
//     if (main->ActivateOpenChild(caption)) return;   // open already: brought forward
//     main->showChild(new TForm_xxx);                  // maximised, in front
//     main->AddChildTab();
// Closing the child window (its close(), the tab's close button, a double-click on the tab
// strip) frees it with its frame and tab; a window that ignores the close event stays.
//
// Menu commands: every item, toolbar button and navigation anchor runs runMenuCommand(item
// name). The shell binds its own commands when the window is created; each subsystem binds
// its commands in its registration function (RegisterCatalogueCommands(TForm_main &), ...),
// which the program calls after creating the window. An item with nothing bound is disabled,
// and so are its toolbar button and navigation anchor.
class TForm_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm_main(QWidget *parent = nullptr);
    ~TForm_main() override;

    // The tray icon (present from creation; shown when bHideTray asks for it).
    TrayIcon *trayIcon() const { return m_tray; }

    // --- creation, show and exit

    // The first show: what the upgrade at creation could not do, settings, session-key warnings,
    // navigation page, toolbar. Runs once, queued behind the first show event.
    void FormShow();
    // Every attempt to close the window; answers whether it may close.
    bool FormClose();
    // The automatic copy of the data file after a confirmed exit; answers whether the copy
    // was made and what to tell of it. Without one, the exit makes no copy.
    void setExitBackup(std::function<ExitBackupOutcome()> backup);

    // Status bar: panel 0 the business date, panel 2 the command in progress.
    void setStatusPanel(int index, const QString &text);
    QString statusPanelText(int index) const;
    // Panel 0 " 业务日期:" + today, panel 2 " 欢迎您使用。".
    void showWelcomeStatus();

    // --- child windows and the tab strip

    bool ActivateOpenChild(const QString &caption);
    void AddChildTab();
    void CloseActiveChild();
    // Closes every child window but the navigation page and the order registration window,
    // each through its own close handler, so that what a window keeps on closing is kept. A
    // window that refuses (one walking its rows) stays and ends the closing: the user is told,
    // and false tells the command that asked not to go on.
    bool CloseOtherChildren();
    // Maximises the child window in front again when the windows freed around it left it
    // restored (it fills the work area, as every child window does).
    void keepChildrenMaximised();

    // Shows `window` as a child window of the work area, maximised and in front; it frees
    // itself when closed. Takes ownership.
    QMdiSubWindow *showChild(QWidget *window);
    // The whole opening protocol; `afterShow` runs between the show and the tab. Returns the
    // new window, or nullptr when one was open already (or the creation failed, which has
    // been reported).
    QWidget *openChildTab(const QString &caption, const std::function<QWidget *()> &create,
                          const std::function<void(QWidget *)> &afterShow = {});
    // The child windows in creation order, and the one in front (nullptr for none).
    QList<QWidget *> childWindows() const;
    QWidget *activeChild() const;
    // What ActivateOrCloseMainTab does on this window.
    void activateOrCloseTab(int flag, const QString &caption);

    // --- menu commands

    // Binds a command that opens a window the way its menu item says (tab, modal dialog or
    // analysis window); `create` makes the window with this window as owner.
    void bindWindow(const QString &name, std::function<QWidget *()> create,
                    std::function<void(QWidget *)> afterShow = {});
    // Binds a command that runs its own sequence.
    void bindAction(const QString &name, std::function<void(QObject *sender)> run);
    bool commandReady(const QString &name) const;
    // Runs the command of menu item `name` (N7, Excel1, ...); nothing when none is bound.
    void runMenuCommand(const QString &name, QObject *sender = nullptr);

    // --- toolbar

    void BuildToolbar();
    // The button last created for each toolbar key; a button freed by a rebuild reads null.
    QHash<int, QPointer<QToolButton>> ToolButtons;
    // Puts the button of `row` after the last one (a separator for "分隔符"), in the slot of
    // its key; a button the slot held goes, so a key never has two buttons.
    QToolButton *addToolbarButton(const ToolbarRow &row);
    // Frees the button in `slot`, if any.
    void freeToolbarButton(int slot);
    // Moves the button in `slot` to where the button in `besideSlot` stands, or just behind it
    // (`after`); nothing when either is missing.
    void moveToolbarButton(int slot, int besideSlot, bool after);
    // The buttons on the toolbar, left to right.
    QList<QToolButton *> toolbarButtons() const;
    // Shows or hides the toolbar band. While it is hidden the menu offers 自定义 > 工具栏, the
    // only way left to choose buttons again.
    void showToolbarBand(bool shown);

    // Controls.
    QFrame *CoolBar1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    TMainTabStrip *PageControl1 = nullptr;
    QToolButton *SpdClose = nullptr;
    QMdiArea *ClientArea = nullptr;
    QStatusBar *StatusBar1 = nullptr;

signals:
    // The window has closed for the program's end (退出 confirmed, or an end without asking):
    // the program's event loop is to end now, whatever else is still open.
    void programEnds();

public slots:
    void ToolBar1DblClick();
    void PageControl1Change();
    void SpdCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding
    {
        std::function<QWidget *()> create;
        std::function<void(QWidget *)> afterShow;
        std::function<void(QObject *)> run;
    };

    void FormCreate();
    // The enabled main-menu command whose shortcut is `key`, if any.
    QAction *menuCommandOfKey(QKeyCombination key) const;
    void buildUi();
    void buildMenu();
    void registerCommands();
    void updateCommandState(const QString &name);
    void openModal(QWidget *window);
    void openAnalysis(QWidget *window);
    void updateVersion();
    void childActivated(QMdiSubWindow *window);
    // Log-in, lock, password, backup and restore, tray icon and boss key (MainSession.cpp).
    void registerSessionCommands();
    void startSessionExtras(bool bHotKey);
    void stopSessionExtras();
    void LockScreen();
    void LogOff();
    void endWithoutBackup();
    // Tells the cause of `failure` when the disk or the other program kept a write of the start
    // from being made, unless a message of the start told that cause already; false for a
    // failure of another kind, which is not told here.
    bool tellWriteTroubleOnce(const std::exception &failure);

    QList<QLabel *> m_panels;
    QHash<QString, Binding> m_commands;
    std::function<ExitBackupOutcome()> m_exitBackup;
    // What the upgrade at creation could not do, or that the data file can only be read, told
    // once the window is on the screen.
    QString m_upgradeFailure;
    QString m_readOnlyNote;
    // The causes of failed writes (Db::WriteTrouble) the start has told.
    QSet<int> m_toldTroubles;
    TrayIcon *m_tray = nullptr;
    BossKey *m_bossKey = nullptr;
    // The child window whose status text panel 2 shows.
    QPointer<QMdiSubWindow> m_statusFrame;
    bool m_shown = false;
    bool m_closing = false;
    bool m_closeWithoutAsking = false;
    int m_tabSync = 0;
};

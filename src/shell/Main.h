#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class BossKey;
class QToolButton;
class TMainTabStrip;
class TrayIcon;

// True while a child window is being opened: set by an ActivateOpenChild that found no open
// window, cleared by AddChildTab (or by an activation that found one). Meanwhile every other
// opening is refused.
extern bool ChildOpenPending;

// Selects (flag not 0) or removes (flag 0) the tab of the child window captioned `caption`,
// on the main window of MainFormRef. A caption without a tab does nothing. The frames the main
// window puts around its child windows call this on activation and close, so the child
// windows themselves need not.
void ActivateOrCloseMainTab(int flag, const QString &caption);

// The one frame window of Kelvo: the menu, the run-time toolbar, the tab strip over the child
// windows of the work area, and the status bar.
//
// Opening a child window (a QWidget whose windowTitle is its caption):
//     Form_main->openChildTab(caption, [] { return new TForm_xxx; });
// which is the protocol spelt out:
//     if (Form_main->ActivateOpenChild(caption)) return;   // open already: brought forward
//     Form_main->showChild(new TForm_xxx);                  // maximised, in front
//     Form_main->AddChildTab();
// Closing the child window (its close(), the tab's close button, a double-click on the tab
// strip) frees it with its frame and tab; a window that ignores the close event stays.
//
// Menu commands: every item runs runMenuCommand(item name); what it runs is bound in
// registerCommands() (MainCommands.cpp). An item with nothing bound is disabled, and so are
// its toolbar button and navigation anchor.
class TForm_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm_main(QWidget *parent = nullptr);
    ~TForm_main() override;

    // The tray icon (present from creation; shown when bHideTray asks for it).
    TrayIcon *trayIcon() const { return m_tray; }

    // --- creation, show and exit

    // The first show: settings, session-key warnings, navigation page, toolbar. Runs once,
    // queued behind the first show event.
    void FormShow();
    // Every attempt to close the window; answers whether it may close.
    bool FormClose();
    // The automatic copy of the data file after a confirmed exit; answers whether the copy
    // was made. Without one, the exit makes no copy.
    void setExitBackup(std::function<bool()> backup);

    // Status bar: panel 0 the business date, panel 2 the command in progress.
    void setStatusPanel(int index, const QString &text);
    QString statusPanelText(int index) const;
    // Panel 0 " 业务日期:" + today, panel 2 " 欢迎您使用。".
    void showWelcomeStatus();

    // --- child windows and the tab strip

    bool ActivateOpenChild(const QString &caption);
    void AddChildTab();
    void CloseActiveChild();
    void CloseOtherChildren();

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

    // Controls.
    QFrame *CoolBar1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    TMainTabStrip *PageControl1 = nullptr;
    QToolButton *SpdClose = nullptr;
    QMdiArea *ClientArea = nullptr;
    QStatusBar *StatusBar1 = nullptr;

public slots:
    // 系统[&M]
    void N131Click(QObject *sender = nullptr);
    void N130Click(QObject *sender = nullptr);
    void N146Click(QObject *sender = nullptr);
    void N55Click(QObject *sender = nullptr);
    void N135Click(QObject *sender = nullptr);
    void N136Click(QObject *sender = nullptr);
    void Excel2Click(QObject *sender = nullptr);
    void N191Click(QObject *sender = nullptr);
    void N149Click(QObject *sender = nullptr);
    void N150Click(QObject *sender = nullptr);
    void N70Click(QObject *sender = nullptr);
    void N151Click(QObject *sender = nullptr);
    // 目录[&L]
    void T1Click(QObject *sender = nullptr);
    void N18Click(QObject *sender = nullptr);
    void N23Click(QObject *sender = nullptr);
    void N157Click(QObject *sender = nullptr);
    void N19Click(QObject *sender = nullptr);
    void N124Click(QObject *sender = nullptr);
    void N160Click(QObject *sender = nullptr);
    void N16Click(QObject *sender = nullptr);
    void N268Click(QObject *sender = nullptr);
    void N30Click(QObject *sender = nullptr);
    // 客户[&C]
    void N67Click(QObject *sender = nullptr);
    void N108Click(QObject *sender = nullptr);
    void N7Click(QObject *sender = nullptr);
    void N204Click(QObject *sender = nullptr);
    void N207Click(QObject *sender = nullptr);
    // 销售[&B]
    void N171Click(QObject *sender = nullptr);
    void API1Click(QObject *sender = nullptr);
    void N21Click(QObject *sender = nullptr);
    void Excel1Click(QObject *sender = nullptr);
    void N33Click(QObject *sender = nullptr);
    void N63Click(QObject *sender = nullptr);
    void N161Click(QObject *sender = nullptr);
    void N163Click(QObject *sender = nullptr);
    void N35Click(QObject *sender = nullptr);
    void N5Click(QObject *sender = nullptr);
    void N99Click(QObject *sender = nullptr);
    void N105Click(QObject *sender = nullptr);
    // 库存[&S]
    void N46Click(QObject *sender = nullptr);
    void N152Click(QObject *sender = nullptr);
    void N89Click(QObject *sender = nullptr);
    void N154Click(QObject *sender = nullptr);
    void N86Click(QObject *sender = nullptr);
    void N65Click(QObject *sender = nullptr);
    void N87Click(QObject *sender = nullptr);
    void N155Click(QObject *sender = nullptr);
    void N59Click(QObject *sender = nullptr);
    // 统计[&A]
    void N61Click(QObject *sender = nullptr);
    void N172Click(QObject *sender = nullptr);
    void N39Click(QObject *sender = nullptr);
    void N213Click(QObject *sender = nullptr);
    void N214Click(QObject *sender = nullptr);
    void N32Click(QObject *sender = nullptr);
    void N128Click(QObject *sender = nullptr);
    void N219Click(QObject *sender = nullptr);
    void N221Click(QObject *sender = nullptr);
    void N174Click(QObject *sender = nullptr);
    void N38Click(QObject *sender = nullptr);
    void N242Click(QObject *sender = nullptr);
    void N250Click(QObject *sender = nullptr);
    void N45Click(QObject *sender = nullptr);
    void N92Click(QObject *sender = nullptr);
    void N40Click(QObject *sender = nullptr);
    void N127Click(QObject *sender = nullptr);
    // 分析[&J]
    void N97Click(QObject *sender = nullptr);
    void N176Click(QObject *sender = nullptr);
    void N184Click(QObject *sender = nullptr);
    void N180Click(QObject *sender = nullptr);
    void N264Click(QObject *sender = nullptr);
    void N182Click(QObject *sender = nullptr);
    void N183Click(QObject *sender = nullptr);
    void N186Click(QObject *sender = nullptr);
    void N28Click(QObject *sender = nullptr);
    void N17Click(QObject *sender = nullptr);
    void N114Click(QObject *sender = nullptr);
    void N49Click(QObject *sender = nullptr);
    void N229Click(QObject *sender = nullptr);
    void N26Click(QObject *sender = nullptr);
    void N187Click(QObject *sender = nullptr);
    void N188Click(QObject *sender = nullptr);
    void N251Click(QObject *sender = nullptr);
    void N118Click(QObject *sender = nullptr);
    // 自定义[&D]
    void N209Click(QObject *sender = nullptr);
    void N79Click(QObject *sender = nullptr);
    void N57Click(QObject *sender = nullptr);
    void N223Click(QObject *sender = nullptr);
    void N193Click(QObject *sender = nullptr);
    void N12Click(QObject *sender = nullptr);
    // 服务[&T]
    void N96Click(QObject *sender = nullptr);
    void N159Click(QObject *sender = nullptr);
    void N14Click(QObject *sender = nullptr);
    void N142Click(QObject *sender = nullptr);
    void N95Click(QObject *sender = nullptr);
    void N15Click(QObject *sender = nullptr);
    void N140Click(QObject *sender = nullptr);
    // 帮助[&H]
    void N13Click(QObject *sender = nullptr);
    void N71Click(QObject *sender = nullptr);
    void N66Click(QObject *sender = nullptr);
    void N3Click(QObject *sender = nullptr);
    void N76Click(QObject *sender = nullptr);
    // Tray menu: 计算器 and 退出.
    void N44Click(QObject *sender = nullptr);
    void N93Click(QObject *sender = nullptr);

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

    QList<QLabel *> m_panels;
    QHash<QString, Binding> m_commands;
    std::function<bool()> m_exitBackup;
    TrayIcon *m_tray = nullptr;
    BossKey *m_bossKey = nullptr;
    bool m_shown = false;
    bool m_closing = false;
    bool m_closeWithoutAsking = false;
    int m_tabSync = 0;
};

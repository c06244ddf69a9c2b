#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Backup.h"
#include "shell/BossKey.h"
#include "shell/changePWD.h"
#include "shell/Key.h"
#include "shell/Login.h"
#include "shell/Main.h"
#include "shell/Navigation.h"
#include "shell/TrayIcon.h"
#include "ui/Waiting.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>

void TForm_main::registerSessionCommands()
{
    setExitBackup(AutoBackupOnExit);

    if (!m_tray) {
        m_tray = new TrayIcon(this);
        connect(m_tray->calculatorAction, &QAction::triggered, this, [this] { runMenuCommand(QStringLiteral("N15")); });
    }

    bindAction(QStringLiteral("N135"), [this](QObject *) {
        if (!CloseOtherChildren())
            return;
        setStatusPanel(2, QStringLiteral(" 数据备份"));
        RunManualBackup();
        setStatusPanel(2, QStringLiteral(" 欢迎使用"));
    });
    bindAction(QStringLiteral("N136"), [this](QObject *) {
        if (!CloseOtherChildren())
            return;
        setStatusPanel(2, QStringLiteral(" 数据恢复"));
        RunRestore(this);
        setStatusPanel(2, QStringLiteral(" 欢迎使用"));
    });
    bindAction(QStringLiteral("N149"), [this](QObject *) {
        setStatusPanel(2, QStringLiteral(" 修改密码"));
        TForm_changePWD dialog(this);
        dialog.exec();
        setStatusPanel(2, QStringLiteral(" 欢迎使用"));
    });
    bindAction(QStringLiteral("N150"), [this](QObject *) { LogOff(); });
    bindAction(QStringLiteral("N70"), [this](QObject *) { LockScreen(); });
}

void TForm_main::LockScreen()
{
    // A blank page in front of the work while the lock window waits.
    NavigatePageStyle = QStringLiteral("空白页面");
    const QPointer<TForm_Navigate> page = Form_Navigate;
    QPointer<TForm_Navigate> cover = OpenNavigationPage(this);
    bool exitRequested = false;
    {
        TForm_Key lock(this);
        lock.exec();
        exitRequested = lock.exitRequested();
    }
    if (cover) {
        QWidget *frame = cover->parentWidget();
        delete (frame ? frame : cover.data());
    }
    // The page behind the cover is the navigation page again (a log-off replaces it).
    Form_Navigate = page;
    keepChildrenMaximised();
    NavigatePageStyle = QStringLiteral("标准页面");
    if (exitRequested) {
        endWithoutBackup();
        return;
    }
    showWelcomeStatus();
    BuildToolbar();
}

void TForm_main::endWithoutBackup()
{
    // Leaving from the lock or login window ends the program without asking and without a
    // copy of the data file.
    m_closeWithoutAsking = true;
    stopSessionExtras();
    close();
    QApplication::quit();
}

void TForm_main::LogOff()
{
    if (!CloseOtherChildren())
        return;
    // The navigation page goes too (it refuses an ordinary close); a fresh one follows the
    // login.
    if (Form_Navigate) {
        activateOrCloseTab(0, Form_Navigate->windowTitle());
        QWidget *frame = Form_Navigate->parentWidget();
        delete (frame ? frame : Form_Navigate.data());
    }

    bool exitRequested = false;
    {
        TForm_login login(this);
        login.exec();
        exitRequested = login.exitRequested();
    }
    if (exitRequested) {
        endWithoutBackup();
        return;
    }
    showWelcomeStatus();
    NavigatePageStyle = QStringLiteral("标准页面");
    if (Form_waiting)
        Form_waiting->hide();
    OpenNavigationPage(this);
    AddChildTab();
    keepChildrenMaximised();
    BuildToolbar();
}

void TForm_main::startSessionExtras(bool bHotKey)
{
    if (!bHotKey) {
        if (!m_bossKey) {
            m_bossKey = new BossKey(this);
            connect(m_bossKey, &BossKey::activated, this, [this] {
                if (m_tray)
                    m_tray->toggle();
            });
        }
        // Another program may hold Ctrl+W; the key then simply does nothing.
        m_bossKey->registerKey();
    }
    if (BaseSettings.bHideTray && m_tray)
        m_tray->AddTrayIcon();
}

void TForm_main::stopSessionExtras()
{
    if (m_bossKey)
        m_bossKey->unregisterKey();
    if (m_tray)
        m_tray->RemoveTrayIcon();
}

void TForm_main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)
        && BaseSettings.bHideTray && m_tray && !m_tray->AppHidden) {
        // Hiding from inside the state change confuses some window managers; do it next.
        QMetaObject::invokeMethod(this, [this] { m_tray->minimizedToTray(); },
                                  Qt::QueuedConnection);
    }
}

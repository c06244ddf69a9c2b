/*
 * Keeps a notification-area icon with a popup menu for the main window, and hides or restores that
 * window. AppHidden, not the window's own visibility, decides what a double click does next, so
 * toggle and minimizedToTray change the flag and the window together. The constructor prepares
 * icon and menu, but nothing appears until AddTrayIcon is called.
 */
#include "shell/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QWidget *mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    PopupMenu1 = new QMenu(mainWindow);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    aboutAction = PopupMenu1->addAction(QStringLiteral("关于"));
    PopupMenu1->addSeparator();
    notepadAction = PopupMenu1->addAction(QStringLiteral("记事本"));
    calculatorAction = PopupMenu1->addAction(QStringLiteral("计算器"));
    PopupMenu1->addSeparator();
    exitAction = PopupMenu1->addAction(QStringLiteral("退出"));
    // Exit closes the main window instead of quitting outright, so the window's close handling
    // still runs.
    connect(exitAction, &QAction::triggered, m_mainWindow, &QWidget::close);

    m_icon = new QSystemTrayIcon(this);
    m_icon->setToolTip(QStringLiteral("Zorbin V2.3"));
    m_icon->setContextMenu(PopupMenu1);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    toggle();
            });
}

void TrayIcon::AddTrayIcon()
{
    // The tray entry needs a picture before it is shown; without an application icon the style's
    // computer picture stands in.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = m_mainWindow->style()->standardIcon(QStyle::SP_ComputerIcon);
    m_icon->setIcon(icon);
    m_icon->show();
}

void TrayIcon::RemoveTrayIcon()
{
    m_icon->hide();
}

void TrayIcon::ShowTrayBalloon()
{
    m_icon->showMessage(QStringLiteral("Zorbin"), QStringLiteral("个人版 V2.3"),
                        QSystemTrayIcon::Information, 1000);
}

bool TrayIcon::isShown() const
{
    return m_icon->isVisible();
}

void TrayIcon::toggle()
{
    if (AppHidden) {
        // Also undoes a minimised state, but a window that was maximised comes back at its normal
        // size.
        m_mainWindow->showNormal();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    } else {
        m_mainWindow->hide();
    }
    AppHidden = !AppHidden;
}

void TrayIcon::minimizedToTray()
{
    AppHidden = true;
    m_mainWindow->hide();
    ShowTrayBalloon();
}

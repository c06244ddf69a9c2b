#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The notification-area icon of the main window and the hidden state that it shares with the
// boss key: the toggle hides the whole program and brings it back.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit TrayIcon(QWidget *mainWindow);

    void AddTrayIcon();
    void RemoveTrayIcon();
    void ShowTrayBalloon();
    bool isShown() const;

    // Hides the program when shown and shows it when hidden.
    void toggle();
    // The main window was minimised while the setting asks for the tray.
    void minimizedToTray();

    bool AppHidden = false;

    QMenu *PopupMenu1 = nullptr;
    QAction *aboutAction = nullptr;
    QAction *notepadAction = nullptr;
    QAction *calculatorAction = nullptr;
    QAction *exitAction = nullptr;

private:
    QWidget *m_mainWindow;
    QSystemTrayIcon *m_icon = nullptr;
};

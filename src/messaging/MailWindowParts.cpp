/*
 * Small factories that create a menu action or a toolbar button, set its properties and return it
 * for the caller to connect.
 */
#include "messaging/MailWindowParts.h"

#include "ui/DialogParts.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

QAction *NewMenuAction(QMenu *menu, const QString &caption, const char *name,
                       const QKeySequence &shortcut)
{
    QAction *action = NewNamedAction(menu, caption, name);
    action->setShortcut(shortcut);
    return action;
}

// The button is the bar's child, so the bar deletes it. The caption shows because the style asks
// for text under the icon.
QToolButton *NewToolBarButton(QToolBar *bar, const QString &caption, const char *name,
                              const QIcon &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(button);
    return button;
}

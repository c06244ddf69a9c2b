#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;

// Pieces the mail windows build their menus and toolbars from.

// A menu entry with its object name and, when given, its shortcut.
QAction *NewMenuAction(QMenu *menu, const QString &caption, const char *name,
                       const QKeySequence &shortcut = QKeySequence());

// A toolbar button with its object name, the caption under the icon.
QToolButton *NewToolBarButton(QToolBar *bar, const QString &caption, const char *name,
                              const QIcon &icon);

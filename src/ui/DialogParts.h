#pragma once

#include <QList>

class QAbstractItemView;
class QAction;
class QColor;
class QComboBox;
class QDateEdit;
class QDialog;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
class QStatusBar;
class QString;
class QToolButton;
class QWidget;

// Small pieces the windows build their dialogs from.

// A dialog with a fixed single border and only the system menu (and close box), named and
// captioned.
void SetFixedDialogFrame(QDialog *dialog, const QString &name, const QString &title);

// A push button with its object name and tool tip, owned by `parent`.
QPushButton *NewNamedButton(const QString &caption, const QString &name, QWidget *parent,
                            const QString &hint = {});

// A flat tool button of a window's bar, with its object name and tool tip.
QToolButton *NewFlatButton(const QString &caption, const QString &name, QWidget *parent,
                           const QString &hint = {});

// A flat tool button drawn as a link: blue, underlined, with the pointing hand.
QToolButton *NewLinkButton(const QString &caption, const QString &name, QWidget *parent);

// A colour key of a list's bar: a small square of `colour` followed by `text`.
QLabel *NewColourLegend(const QColor &colour, const QString &text, QWidget *parent);

// An editable combo box with its object name whose typed text is never added to its list.
QComboBox *NewTypingComboBox(const QString &name, QWidget *parent);

// A date box "yyyy-MM-dd" with its calendar, with its object name, wide enough for its date.
QDateEdit *NewDatePicker(const QString &name, QWidget *parent);

// An action appended to `menu`, with its object name.
QAction *NewNamedAction(QMenu *menu, const QString &text, const char *name);

// Pops `menu` up where the user asks for the context menu of `view`.
void PopUpOnRightClick(QAbstractItemView *view, QMenu *menu);

// An entry of a context menu: where the new action goes, its object name and its caption; an
// entry without an action is a separator.
struct MenuEntry
{
    QAction **action = nullptr;
    const char *name = nullptr;
    const char *caption = nullptr;
};
// Appends the entries to `menu` in order.
void AddMenuEntries(QMenu *menu, const QList<MenuEntry> &entries);
// The same for a sub-menu named `name` with the caption `caption`, appended to `menu`.
QMenu *AddSubMenu(QMenu *menu, const char *name, const QString &caption,
                  const QList<MenuEntry> &entries);

// A line edit with its object name whose key presses `owner` filters.
QLineEdit *NewFilteredLineEdit(const QString &name, QWidget *owner);

// The status bar StatusBar1 of a window, with one text panel (StatusPanel0, 1, ...) of each
// minimum width, appended to `panels`; panel `stretching` takes the rest of the width.
QStatusBar *NewPanelStatusBar(const QList<int> &widths, int stretching, QList<QLabel *> &panels,
                              QWidget *owner);

// A group box titled `title` holding `content` alone, owned by `parent`.
QGroupBox *NewGroupAround(const QString &title, QWidget *content, QWidget *parent);

// Text panels of a status bar, left to right, each at least as wide as its width in `widths`.
QList<QLabel *> AddStatusPanels(QStatusBar *bar, const QList<int> &widths);

// Moves a shown window to the middle of its screen (windows centred on the screen rather than
// on their owner).
void CentreOnScreen(QWidget *window);

// The buttons side by side at the right end of a row.
QHBoxLayout *NewRightAlignedRow(const QList<QPushButton *> &buttons);

// For an event filter: the event is a focus event (in or out) of a move between fields of the
// window, not of a message box, another window or a field's own pop-up taking or giving back
// the focus.
bool IsFocusMoveInWindow(const QEvent *event);
// The same for a field losing the focus.
bool IsFieldLeft(const QEvent *event);

// For a window's keyPressEvent: Enter or Return that reached `window` from one of its buttons
// with the focus presses that button (a tool button, and a push button outside a dialog, do not
// take the key themselves). True when the key was taken.
bool PressFocusedButtonOnEnter(QWidget *window, const QKeyEvent *event);

// For an event filter: Enter or Return in one of `fields` moves the focus to the next field,
// from the last one to `after`. True when the key was taken.
bool FocusNextOnEnter(QObject *watched, QEvent *event, const QList<QWidget *> &fields,
                      QWidget *after);

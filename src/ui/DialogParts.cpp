/*
 * Makes and sets up the small widgets that windows are put together from, and handles the focus
 * moves, Enter keys and context menus they share. The functions keep no state: new widgets are
 * created under the parent passed in, which then owns them, and results go back as return values
 * or through the caller's pointers. Some makers build on others, as NewLinkButton does on
 * NewFlatButton and AddSubMenu on AddMenuEntries. The event helpers are meant to be called from a
 * window's own event filter or key handler.
 */
#include "ui/DialogParts.h"

#include "ui/SampleFit.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

void SetFixedDialogFrame(QDialog *dialog, const QString &name, const QString &title)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    // This replaces the whole set of flags, so each part of the title bar to keep is listed, and
    // minimize and maximize are left out. Changing the flags hides a visible window, so call this
    // before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QPushButton *NewNamedButton(const QString &caption, const QString &name, QWidget *parent,
                            const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QToolButton *NewFlatButton(const QString &caption, const QString &name, QWidget *parent,
                           const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

QToolButton *NewLinkButton(const QString &caption, const QString &name, QWidget *parent)
{
    QToolButton *link = NewFlatButton(caption, name, parent);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    return link;
}

void AddMenuEntries(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        // The test is on the address to store into, not on the QAction pointer kept there, which
        // may still be null before this call.
        if (!entry.action) {
            menu->addSeparator();
            continue;
        }
        *entry.action = menu->addAction(QString::fromUtf8(entry.caption));
        (*entry.action)->setObjectName(QString::fromLatin1(entry.name));
    }
}

QMenu *AddSubMenu(QMenu *menu, const char *name, const QString &caption,
                  const QList<MenuEntry> &entries)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    AddMenuEntries(sub, entries);
    return sub;
}

QLineEdit *NewFilteredLineEdit(const QString &name, QWidget *owner)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    // The filter sees every event of the edit before the edit does, so the owner's eventFilter has
    // to let through what it doesn't handle.
    edit->installEventFilter(owner);
    return edit;
}

QGroupBox *NewGroupAround(const QString &title, QWidget *content, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

void CentreOnScreen(QWidget *window)
{
    // Subtracting the window's own centre lines up the two middles: in an area of 1920 by 1040 at
    // 0,0 a window of 400 by 300 moves to 959 - 199 = 760 and 519 - 149 = 370. The window needs
    // its final size by now.
    if (const QScreen *shownOn = window->screen())
        window->move(shownOn->availableGeometry().center() - window->rect().center());
}

QHBoxLayout *NewRightAlignedRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    // The row has no parent until the caller adds it to a layout.
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

bool IsFocusMoveInWindow(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    // The type check above is what makes this cast valid, since both focus events arrive as
    // QFocusEvent.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsFieldLeft(const QEvent *event)
{
    return event->type() == QEvent::FocusOut && IsFocusMoveInWindow(event);
}

bool PressFocusedButtonOnEnter(QWidget *window, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // The cast gives null both when no widget has the focus and when the focused one is not a
    // button.
    auto *button = qobject_cast<QAbstractButton *>(window->focusWidget());
    if (!button || !window->isAncestorOf(button) || !button->isEnabled())
        return false;
    // Check boxes and radio buttons are abstract buttons too; without this test Enter would toggle
    // them.
    if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
        return false;
    button->click();
    return true;
}

bool FocusNextOnEnter(QObject *watched, QEvent *event, const QList<QWidget *> &fields,
                      QWidget *after)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (int i = 0; i < fields.size(); ++i) {
        // With three fields, Enter in index 0 goes to 1, in 1 to 2, and in 2 to `after`, which
        // must therefore not be null. An object outside the list keeps its key.
        if (watched == fields.at(i)) {
            (i + 1 < fields.size() ? fields.at(i + 1) : after)->setFocus();
            return true;
        }
    }
    return false;
}

QLabel *NewColourLegend(const QColor &colour, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The label shows this as rich text, so the caller's text is escaped to keep a "<" in it
    // visible. The non-breaking spaces give the coloured span its width.
    label->setText(
        QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;</span> %2")
            .arg(colour.name(), text.toHtmlEscaped()));
    return label;
}

QList<QLabel *> AddStatusPanels(QStatusBar *bar, const QList<int> &widths)
{
    QList<QLabel *> panels;
    for (const int width : widths) {
        auto *panel = new QLabel(bar);
        panel->setMinimumWidth(width);
        bar->addWidget(panel);
        panels.append(panel);
    }
    return panels;
}

QComboBox *NewTypingComboBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QDateEdit *NewDatePicker(const QString &name, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    FitToSample(picker, QStringLiteral("2026-12-31"));
    return picker;
}

QStatusBar *NewPanelStatusBar(const QList<int> &widths, int stretching, QList<QLabel *> &panels,
                              QWidget *owner)
{
    auto *bar = new QStatusBar(owner);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < widths.size(); ++i) {
        auto *panel = new QLabel(bar);
        // The name counts on from the panels already in the list: if it holds two, the first new
        // one is StatusPanel2. `stretching`, however, counts within `widths`, and a value outside
        // it, such as -1, stretches none.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(panels.size()));
        panel->setMinimumWidth(widths.at(i));
        bar->addWidget(panel, i == stretching ? 1 : 0);
        panels.append(panel);
    }
    return bar;
}

QAction *NewNamedAction(QMenu *menu, const QString &text, const char *name)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void PopUpOnRightClick(QAbstractItemView *view, QMenu *menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context of the connection, so destroying either the view or the menu ends it
    // and the captured pointers are not used afterwards. An item view reports the position in
    // viewport coordinates, hence the mapping through the viewport.
    QObject::connect(
        view, &QWidget::customContextMenuRequested, menu,
        [view, menu](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
}

#pragma once

class QEvent;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

// Small pieces the entry dialogs build their fields from.

// True when `event` is a press of Enter or Return.
bool IsEnterKeyPress(const QEvent *event);

// A line edit with its object name, owned by `parent`.
QLineEdit *NewNamedLineEdit(const QString &name, QWidget *parent);

// A field's caption in an entry grid, aligned right towards its field.
QLabel *NewFieldCaption(const QString &text, QWidget *parent);

// A grey note beside a field.
QLabel *NewGreyNote(const QString &text, QWidget *parent);

#pragma once

#include "ui/DropDownComboBox.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QEvent;
class QHBoxLayout;
class QObject;
class QString;
class QToolButton;
class QWidget;

// The search bar of a list window: a mode box ("ComboBox1") and the search box ("Edit_Find")
// whose Enter runs the query.

// The search box "Edit_Find", owned by `parent`: an editable drop-down that adds nothing of
// its own and says when its list is about to drop down; `filter` watches its key presses and
// its line edit's.
DropDownComboBox *NewSearchBox(QObject *filter, QWidget *parent);

// True when `event` is Enter or Return pressed in `box` or in its line edit.
bool IsEnterInSearchBox(const QComboBox *box, const QObject *watched, QEvent *event);

// The trimmed text to search for (what comes before a NUL). An empty box gets the message
// "请输入查询内容后再查询！", the focus and an empty text, and the answer is empty.
QString TakeSearchText(QComboBox *box);

// A new search mode: the box loses its values and its text, and takes the focus.
void ResetSearchBox(QComboBox *box);

// Offers `values` in the box's drop-down, none of them chosen and the text empty.
void OfferSearchValues(QComboBox *box, const QStringList &values);

// The mode box "ComboBox1" whose read-only text shows "模糊查询 " until a mode is chosen.
QComboBox *NewFuzzyModeBox(const QStringList &modes, QWidget *parent);

// Lays out a list window's top bar without margins: the mode box, the search box taking the
// spare width, the query button and the links, then the buttons at the right end.
QHBoxLayout *LayOutListTopBar(QWidget *bar, QComboBox *mode, QComboBox *find, QToolButton *query,
                              const QList<QToolButton *> &links,
                              const QList<QToolButton *> &buttons);

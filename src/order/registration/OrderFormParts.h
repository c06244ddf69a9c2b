// Small pieces the order entry windows (订单登记, 现款销售, 补充/变更订单信息) share: Enter moving
// along a field order, field texts, the goods lines as typed, and the helpers their layouts
// build controls with.
#pragma once

#include "order/registration/OrderDraft.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

class OrderGoodsGrid;
class OrderGoodsGridModel;
class OrderPickBox;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QPushButton;
class QColor;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QToolButton;

namespace orderwindow {

// The field after each field when Enter is pressed in it.
using EnterOrder = QHash<QWidget *, QWidget *>;

bool isEnter(const QKeyEvent *event);
bool canTakeFocus(const QWidget *widget);

// Adds the pairs to `order` and lets `filter` see the keys of each field they start from.
void wireEnterOrder(EnterOrder &order, const QList<QPair<QWidget *, QWidget *>> &pairs,
                    QObject *filter);

// The focus goes to the field after `source`; a hidden or disabled field passes it on along
// the same order, and at the end of the order the focus stays.
void enterFrom(const EnterOrder &order, QWidget *source);

// Enter in a field of `order` moves the focus on from it; true when the key was taken.
bool moveOnEnter(const EnterOrder &order, QObject *watched, const QKeyEvent *key);

// A key handler's answer whether it took the key; false, after the fault is shown, when it
// failed.
bool keyTakenGuarded(const std::function<bool()> &handler);

// Focuses the widget paired with `field`; a field without one leaves the focus where it is.
template <typename Field>
void focusFor(Field field, std::initializer_list<std::pair<Field, QWidget *>> targets)
{
    for (const auto &[candidate, widget] : targets) {
        if (candidate == field) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// The grid's default widths, then the user's stored layout; the first goods cell selected.
void showGridLayout(OrderGoodsGrid *grid);

// The grid rows with a goods number or a name, cells as text; 赠品 and 组合装 as their ticks.
QList<OrderDraftLine> draftLines(const OrderGoodsGridModel &lines);

// The text of a pick box or an edit; other widgets have none.
QString textOf(const QWidget *widget);
void setTextOf(QWidget *widget, const QString &text);

template <typename W> W *named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent);
QLineEdit *edit(QWidget *parent, const char *name);
OrderPickBox *box(QWidget *parent, const char *name);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
QToolButton *flatButton(QWidget *parent, const char *name, const QString &text);
void setTextColour(QWidget *widget, const QColor &colour);
// The "..." button beside a field that opens a picker.
QPushButton *ellipsisButton(QWidget *parent, const char *name, const QString &hint);
// A push button with its caption; `enterPresses`: Enter on the focused button presses it.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &text, bool enterPresses);
// The hidden memo the clipboard's order text is pasted into.
QPlainTextEdit *hiddenPasteMemo(QWidget *parent, const char *name = "RichEdit1");
// An edit on the window's face colour instead of the field white.
void onWindowFace(QLineEdit *edit);
// A box that shows the sample of `field` (GridLayout.h) whole (FitToSample): the longest
// province ("内蒙古自治区"), city name or number of its kind.
void fitToSample(QWidget *box, const QString &field);

// A caption at (row, column) and its field right of it; returns the caption.
QLabel *addCaptioned(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                     QWidget *parent);
// A caption at (row, column) and its field with `button` right of it; returns the caption.
QLabel *addCaptionedWithButton(QGridLayout *grid, int row, int column, const QString &caption,
                               QWidget *field, QWidget *button, QWidget *parent);
// A caption and its field appended to a row of controls.
void addCaptioned(QBoxLayout *row, const QString &caption, QWidget *field, QWidget *parent);

} // namespace orderwindow

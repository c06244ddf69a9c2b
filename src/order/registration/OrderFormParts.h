// Small pieces the order entry windows (订单登记, 现款销售, 补充/变更订单信息) share: Enter moving
// along a field order, field texts, and the helpers their layouts build controls with.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class OrderPickBox;
class QCheckBox;
class QColor;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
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

} // namespace orderwindow

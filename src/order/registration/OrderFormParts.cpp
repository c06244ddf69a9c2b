#include "order/registration/OrderFormParts.h"

#include "order/registration/OrderPickBox.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace orderwindow {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool canTakeFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

void wireEnterOrder(EnterOrder &order, const QList<QPair<QWidget *, QWidget *>> &pairs,
                    QObject *filter)
{
    for (const auto &[from, to] : pairs) {
        order.insert(from, to);
        from->installEventFilter(filter);
    }
}

void enterFrom(const EnterOrder &order, QWidget *source)
{
    QWidget *target = order.value(source);
    QList<QWidget *> passed;
    while (target && !canTakeFocus(target) && !passed.contains(target)) {
        passed.append(target);
        target = order.value(target);
    }
    if (target && canTakeFocus(target))
        target->setFocus(Qt::OtherFocusReason);
}

QString textOf(const QWidget *widget)
{
    if (auto *box = qobject_cast<const OrderPickBox *>(widget))
        return box->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QString();
}

void setTextOf(QWidget *widget, const QString &text)
{
    if (auto *box = qobject_cast<OrderPickBox *>(widget))
        box->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
}

QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    return named<QLineEdit>(parent, name);
}

OrderPickBox *box(QWidget *parent, const char *name)
{
    return named<OrderPickBox>(parent, name);
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *box = named<QCheckBox>(parent, name);
    box->setText(text);
    return box;
}

QToolButton *flatButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = named<QToolButton>(parent, name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace orderwindow

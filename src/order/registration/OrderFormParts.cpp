/*
 * Stateless helpers for building order entry windows, moving the focus and reading the goods grid.
 * The caller owns the EnterOrder hash: wireEnterOrder fills it and installs the caller's filter,
 * whose key events can then go to moveOnEnter, which leaves the choice of target to enterFrom.
 * draftLines turns grid rows into draft lines without converting their numbers. The control
 * builders give each widget a parent and an object name, and the caption helpers then place it in
 * a layout.
 */
#include "order/registration/OrderFormParts.h"

#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace orderwindow {

bool isEnter(const QKeyEvent *event)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool canTakeFocus(const QWidget *widget)
{
    // isVisible is also false while an ancestor is hidden, so fields on a tab page that is not
    // showing are passed over.
    return widget->isVisible() && widget->isEnabled();
}

void wireEnterOrder(EnterOrder &order, const QList<QPair<QWidget *, QWidget *>> &pairs,
                    QObject *filter)
{
    for (const auto &[from, to] : pairs) {
        // A later pair with the same starting field replaces the earlier one.
        order.insert(from, to);
        from->installEventFilter(filter);
    }
}

void enterFrom(const EnterOrder &order, QWidget *source)
{
    QWidget *target = order.value(source);
    QList<QWidget *> passed;
    // `passed` ends the walk when the order loops: with A to B, B to C and C to B, and both B and
    // C disabled, it stops on meeting B again.
    while (target && !canTakeFocus(target) && !passed.contains(target)) {
        passed.append(target);
        target = order.value(target);
    }
    // Checked again because the loop may have ended on an already passed field that cannot take
    // the focus.
    if (target && canTakeFocus(target))
        target->setFocus(Qt::OtherFocusReason);
}

bool moveOnEnter(const EnterOrder &order, QObject *watched, const QKeyEvent *key)
{
    if (!isEnter(key))
        return false;
    auto *source = qobject_cast<QWidget *>(watched);
    if (!order.contains(source))
        return false;
    enterFrom(order, source);
    // Taken even if no target was found, so Enter at the end of the order is still consumed.
    return true;
}

bool keyTakenGuarded(const std::function<bool()> &handler)
{
    // Stays false if the handler throws before the assignment.
    bool taken = false;
    RunGuarded([&] { taken = handler(); });
    return taken;
}

void showGridLayout(OrderGoodsGrid *grid)
{
    // The defaults must go in before LoadGridLayout, or they would overwrite the stored widths.
    OrderGoodsGridModel *lines = grid->lines();
    const QList<int> &widths = lines->defaultWidths();
    for (int column = 0; column < widths.size(); ++column)
        lines->setColumnWidth(column, widths[column]);
    grid->LoadGridLayout();
    grid->selectCell(1, OrderGoodsGridModel::GoodsNOColumn);
}

QList<OrderDraftLine> draftLines(const OrderGoodsGridModel &lines)
{
    using Grid = OrderGoodsGridModel;
    const OrderGridTraits &traits = lines.traits();
    QList<OrderDraftLine> read;
    for (int row = 1; row <= traits.lineRows; ++row) {
        OrderDraftLine line;
        line.goodsNO = lines.cell(row, Grid::GoodsNOColumn);
        line.name = lines.cell(row, Grid::NameColumn);
        // A row with neither is dropped even if it holds a count or price.
        if (line.goodsNO.isEmpty() && line.name.isEmpty())
            continue;
        // Skipped rows leave gaps: with rows 1 and 3 filled, the list has two entries whose `row`
        // is 1 and 3, so a list index is no grid row.
        line.row = row;
        line.spec = lines.cell(row, Grid::SpecColumn);
        line.unit = lines.cell(row, Grid::UnitColumn);
        line.count = lines.cell(row, Grid::CountColumn);
        line.price = lines.cell(row, Grid::PriceColumn);
        line.dis = lines.cell(row, Grid::DisColumn);
        line.total = lines.cell(row, Grid::TotalColumn);
        // The columns for gift, bundle and remark come from the traits of the grid's variant; any
        // text other than Tick reads as false.
        line.gift = lines.cell(row, traits.giftColumn) == Grid::Tick;
        line.bundle = lines.cell(row, traits.fitColumn) == Grid::Tick;
        line.remark = lines.cell(row, traits.remarkColumn);
        read.append(line);
    }
    return read;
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
    // Other widgets are left unchanged without notice.
    if (auto *box = qobject_cast<OrderPickBox *>(widget))
        box->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
}

QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // An "&" mnemonic in the caption moves the focus to the buddy.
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
    // Buttons, labels and edits draw their text with different palette roles, so all three are
    // set, for the disabled state too.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QPushButton *ellipsisButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = named<QPushButton>(parent, name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    button->setFixedWidth(24);
    // A mouse click leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &text, bool enterPresses)
{
    auto *button = named<QPushButton>(parent, name);
    button->setText(text);
    // Set explicitly because Qt makes buttons inside a QDialog auto-default.
    button->setAutoDefault(enterPresses);
    return button;
}

QPlainTextEdit *hiddenPasteMemo(QWidget *parent, const char *name)
{
    auto *memo = named<QPlainTextEdit>(parent, name);
    memo->setFixedSize(20, 20);
    memo->hide();
    return memo;
}

void onWindowFace(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

void fitToSample(QWidget *box, const QString &field)
{
    FitToSample(box, FittingSample(field));
}

QLabel *addCaptioned(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                     QWidget *parent)
{
    QLabel *label = captionFor(caption, field, parent);
    grid->addWidget(label, row, column);
    // A pair takes two grid columns: one at column 2 fills 2 and 3, so the next starts at 4.
    grid->addWidget(field, row, column + 1);
    return label;
}

QLabel *addCaptionedWithButton(QGridLayout *grid, int row, int column, const QString &caption,
                               QWidget *field, QWidget *button, QWidget *parent)
{
    // Created without a parent; addLayout below hands it to the grid.
    auto *pair = new QHBoxLayout;
    pair->addWidget(field);
    pair->addWidget(button);
    QLabel *label = captionFor(caption, field, parent);
    grid->addWidget(label, row, column);
    grid->addLayout(pair, row, column + 1);
    return label;
}

void addCaptioned(QBoxLayout *row, const QString &caption, QWidget *field, QWidget *parent)
{
    row->addWidget(captionFor(caption, field, parent));
    row->addWidget(field);
}

} // namespace orderwindow

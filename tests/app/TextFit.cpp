/*
 * Measures the texts of a shown window against the room their controls have, and gathers a line
 * for each that is cut. CutTexts checks the window's own size, then walks its visible descendants
 * and hands each to the check for its kind, which appends to the one shared list. Widths come from
 * font metrics plus the style's margins, so the window must be shown and laid out before the call.
 * Figures in cells and boxes are held to this, while other words there may be cut.
 */
#include "TextFit.h"

#include "ui/SampleFit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace testkit {

namespace textfit_detail {

// Where a control stands: the names of its parents up to the window, then its own.
QString place(const QWidget *widget, const QWidget *window)
{
    QStringList names;
    // Names are prepended on the way up, so a box "Edit1" in "Panel1" reads "Panel1/Edit1".
    // Unnamed widgets and those with Qt's internal "qt_" names are left out, and the class name
    // stands in when nothing remains.
    for (const QWidget *at = widget; at && at != window; at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(at->objectName());
    }
    const QString own =
        names.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : names.join(u'/');
    return window->windowTitle() + u' ' + own;
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand is a literal one, so it is parked as \x01 while the single ones are
    // removed: "A&&B &C" becomes "A&B C".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The widest line of `text` and the height of its lines in `metrics`.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return {width, metrics.height() * int(lines.size())};
}

constexpr int Slack = 1; // a pixel of rounding

void checkLabel(const QLabel *label, const QString &where, QStringList &cuts)
{
    // QLabel takes an ampersand as a shortcut mark only when it has a buddy. Without one the
    // ampersand is drawn and must count towards the width.
    const QString text = label->buddy() ? withoutMnemonic(label->text()) : label->text();
    // Wrapped and rich texts are laid out by other rules, so the width of their plain lines would
    // not tell whether they are cut.
    if (text.trimmed().isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
        return;
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    const QSize needed = textSize(label->fontMetrics(), text);
    if (needed.width() > room.width() + Slack || needed.height() > room.height() + Slack)
        cuts << where + QStringLiteral(" label: ") + text;
}

void checkButton(const QAbstractButton *button, const QString &where, QStringList &cuts)
{
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return;
    const QStyle *style = button->style();
    int needed = button->fontMetrics().horizontalAdvance(text);
    // The indicator and its gap take width from the caption, so both are added to what the text
    // needs.
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        // An icon-only button does not draw its text, so there is nothing to be cut.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            needed += tool->iconSize().width() + 4;
        needed += 4;
    } else {
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        needed += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2;
    }
    if (needed > button->width() + Slack ||
        button->fontMetrics().height() > button->height() + Slack)
        cuts << where + QStringLiteral(" button: ") + text;
}

void checkGroupBox(const QGroupBox *box, const QString &where, QStringList &cuts)
{
    const QString text = withoutMnemonic(box->title());
    if (text.isEmpty())
        return;
    // The title needs 12 pixels beyond its own width: one of 90 pixels is reported in a box
    // narrower than 102.
    if (box->fontMetrics().horizontalAdvance(text) + 12 > box->width())
        cuts << where + QStringLiteral(" group: ") + text;
}

void checkTabs(const QTabBar *tabs, const QString &where, QStringList &cuts)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = withoutMnemonic(tabs->tabText(i));
        if (tabs->isTabVisible(i) &&
            tabs->fontMetrics().horizontalAdvance(text) + 8 > tabs->tabRect(i).width())
            cuts << where + QStringLiteral(" tab: ") + text;
    }
}

// The text a cell of `table` shows: as its delegate writes the value (numbers in their general
// form), not as the value converts to text.
QString shownText(const QTableView *table, const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    // Measuring the raw value could judge a text the seller never sees, so the delegate's form
    // comes first and plain conversion is only the fallback.
    if (auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForIndex(index)))
        return delegate->displayText(value, table->locale());
    return value.toString();
}

void checkTable(const QTableView *table, const QString &where, QStringList &cuts)
{
    const QAbstractItemModel *model = table->model();
    if (!model)
        return;
    const QHeaderView *header = table->horizontalHeader();
    const QStyle *style = table->style();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    // At most the first 60 rows are measured, which bounds the work on long lists; a cut figure
    // further down is not reported.
    const int rows = qMin(model->rowCount(), 60);
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width = table->columnWidth(column);
        // Zero-width columns carry values for the program, not for the eye.
        if (table->isColumnHidden(column) || width <= 2)
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->isVisible() && !title.isEmpty() &&
            header->fontMetrics().horizontalAdvance(title) + 2 * headerMargin > width + Slack)
            cuts << where + QStringLiteral(" column title: ") + title;
        for (int row = 0; row < rows; ++row) {
            if (table->isRowHidden(row))
                continue;
            const QModelIndex index = model->index(row, column);
            const QString text = shownText(table, index);
            if (!IsFigureText(text))
                continue;
            // A cell may bring its own font, such as a bold one, whose digits are wider than the
            // table's.
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
            // With a text of 50 pixels and a cell margin of 3, 56 are needed: a column of 55
            // passes through Slack, one of 54 is reported.
            int needed = metrics.horizontalAdvance(text) + 2 * cellMargin;
            if (index.data(Qt::CheckStateRole).isValid())
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth) + 2 * cellMargin;
            if (!index.data(Qt::DecorationRole).isNull())
                needed += table->iconSize().width() + 2 * cellMargin;
            if (needed > width + Slack) {
                cuts << where + QStringLiteral(" column ") + title + QStringLiteral(": ") + text;
                // One cut figure is enough to report the column, so its later rows are not
                // measured.
                break;
            }
        }
    }
    if (rows > 0 && table->rowHeight(0) < table->fontMetrics().height())
        cuts << where + QStringLiteral(" rows lower than their text");
    // A list that opens scrolled sideways hides the start of its first columns.
    if (table->horizontalScrollBar()->value() > 0)
        cuts << where + QStringLiteral(" opens scrolled sideways");
}

void checkBox(const QLineEdit *box, const QString &where, QStringList &cuts)
{
    const QString text = box->text();
    // Other echo modes do not show the typed characters, so the width of the text would mean
    // nothing.
    if (!IsFigureText(text) || box->echoMode() != QLineEdit::Normal)
        return;
    if (!LineEditShowsWhole(box, text))
        cuts << where + QStringLiteral(" box: ") + text;
}

} // namespace textfit_detail

bool IsFigureText(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        // Chinese characters lie above this bound, so "12件" is no figure while "2012-03-19" is.
        // One such character decides at once, wherever it stands; a text without digits, or an
        // empty one, is no figure either.
        if (c.unicode() >= 0x2E80)
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

QStringList CutTexts(QWidget *window, QSize screen)
{
    using namespace textfit_detail;
    QStringList cuts;
    const QString title = window->windowTitle();
    // Only a top-level window has a frame of its own to compare with the screen; an embedded child
    // is judged by its least size below.
    if (window->isWindow()) {
        const QSize size = window->frameGeometry().size();
        if (size.width() > screen.width() || size.height() > screen.height())
            cuts << title + QStringLiteral(" window larger than the screen: %1×%2")
                                .arg(size.width())
                                .arg(size.height());
    }
    // A top-level window may need more than it has now, as long as the screen could give it. A
    // child must fit its present size: with a least width of 640 in 600 pixels it is reported,
    // while a top-level window with the same figures passes on a screen 1366 wide.
    const QSize least = window->minimumSizeHint();
    if (least.width() > qMax(window->width(), screen.width()) ||
        least.height() > qMax(window->height(), screen.height()) ||
        (!window->isWindow() &&
         (least.width() > window->width() || least.height() > window->height())))
        cuts << title + QStringLiteral(" needs %1×%2, has %3×%4")
                            .arg(least.width())
                            .arg(least.height())
                            .arg(window->width())
                            .arg(window->height());
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // findChildren also returns dialogs parented to this window and their contents. Comparing
        // the top-level windows keeps those out, so their texts are not reported under this
        // window's title.
        if (!widget->isVisible() || widget->width() <= 0 || widget->window() != window->window())
            continue;
        // Texts inside a combo box or a spin box are their own business.
        if (qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        const QString where = place(widget, window);
        // Check boxes, radio buttons and tool buttons are all QAbstractButton, so checkButton
        // takes them and tells them apart itself.
        if (auto *label = qobject_cast<QLabel *>(widget))
            checkLabel(label, where, cuts);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(button, where, cuts);
        else if (auto *table = qobject_cast<QTableView *>(widget))
            checkTable(table, where, cuts);
        else if (auto *box = qobject_cast<QLineEdit *>(widget))
            checkBox(box, where, cuts);
        else if (auto *tabs = qobject_cast<QTabBar *>(widget))
            checkTabs(tabs, where, cuts);
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            checkGroupBox(group, where, cuts);
    }
    return cuts;
}

} // namespace testkit

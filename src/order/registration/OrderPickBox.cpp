/*
 * An editable combo box that tells the user's changes of its text from the program's and fetches
 * its list on demand. Text changes arrive in lineTextChanged, which records and reports them
 * unless m_programChange is above zero; setText and the list changes raise that counter while they
 * work. The trigger given to setSource picks the event that calls fill (opening, entering or
 * leaving the box), and the rule decides whether an existing list is kept, replaced or emptied
 * first.
 */
#include "order/registration/OrderPickBox.h"

#include "platform/dialogs/UserDialogs.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <exception>

namespace orderpickbox_detail {

// The box's own list popping up or closing is no entering or leaving of the box.
bool isOwnFocusMove(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason;
}

} // namespace orderpickbox_detail

OrderPickBox::OrderPickBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // A typed text stays a text; Enter never adds it to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setCompletion(true);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &OrderPickBox::lineTextChanged);
}

QString OrderPickBox::text() const
{
    return lineEdit()->text();
}

void OrderPickBox::setText(const QString &text)
{
    // While the counter is up lineTextChanged returns at once, so m_text is set by hand below and
    // userTextChanged is not emitted.
    ++m_programChange;
    setCurrentIndex(-1);
    lineEdit()->setText(text);
    m_text = text;
    --m_programChange;
}

QStringList OrderPickBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

void OrderPickBox::setItems(const QStringList &items)
{
    keepingText([this, &items] {
        clear();
        addItems(items);
    });
}

void OrderPickBox::clearItems()
{
    keepingText([this] { clear(); });
}

// Changing the items or the index of an editable combo box can alter its line text, so text and
// cursor are saved first and put back last. The cursor follows the text because QLineEdit::setText
// moves it to the end.
void OrderPickBox::keepingText(const std::function<void()> &change)
{
    const QString shown = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    ++m_programChange;
    change();
    setCurrentIndex(-1);
    lineEdit()->setText(shown);
    lineEdit()->setCursorPosition(cursor);
    --m_programChange;
}

void OrderPickBox::setSource(Trigger trigger, Rule rule, Source source)
{
    m_trigger = trigger;
    m_rule = rule;
    m_source = std::move(source);
}

void OrderPickBox::fill()
{
    if (!m_source)
        return;
    // A source that gave no items leaves the count at 0 and is asked again at the next trigger.
    if (m_rule == Rule::Once && count() > 0)
        return;
    // Emptied before the source runs, so a source that throws leaves this rule with an empty list;
    // otherwise the old items stay.
    if (m_rule == Rule::Rebuild)
        clearItems();
    try {
        setItems(m_source());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void OrderPickBox::setCompletion(bool on)
{
    if (!on) {
        setCompleter(nullptr);
        return;
    }
    if (!completer())
        setCompleter(new QCompleter(model(), this));
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Case-sensitive, so that the box never re-cases a text the program has set when it
    // matches an item but for the letter case.
    completer()->setCaseSensitivity(Qt::CaseSensitive);
}

bool OrderPickBox::completion() const
{
    return completer() != nullptr;
}

void OrderPickBox::setReadOnly(bool on)
{
    m_readOnly = on;
    lineEdit()->setReadOnly(on);
}

void OrderPickBox::lineTextChanged(const QString &text)
{
    if (m_programChange > 0)
        return;
    if (m_readOnly) {
        // A pick from the list of a read-only box is taken back at once.
        const QString kept = m_text;
        ++m_programChange;
        setCurrentIndex(-1);
        lineEdit()->setText(kept);
        --m_programChange;
        return;
    }
    m_text = text;
    emit userTextChanged(text);
}

void OrderPickBox::showPopup()
{
    // Filled before the base class opens the list, so the popup already shows the new items.
    if (m_trigger == Trigger::DropDown || m_trigger == Trigger::DropDownOrExit)
        fill();
    QComboBox::showPopup();
}

void OrderPickBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (m_trigger == Trigger::Enter && !orderpickbox_detail::isOwnFocusMove(event->reason()))
        fill();
}

void OrderPickBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (m_trigger == Trigger::DropDownOrExit &&
        !orderpickbox_detail::isOwnFocusMove(event->reason()))
        fill();
}

void OrderPickBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QComboBox::mouseDoubleClickEvent(event);
    if (m_resetOnDoubleClick)
        clearItems();
}

// Double clicks on the text reach the line edit rather than the box, so they are caught here as
// well. With Rule::Once the emptied list also lets the source be asked again.
bool OrderPickBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick &&
        m_resetOnDoubleClick)
        clearItems();
    return QComboBox::eventFilter(watched, event);
}

/*
 * Keeps an entry dialog's save button and fields in step with a state that is either Editing or
 * Saved. beginEditing() and markSaved() set the state, then the caption, then the fields, while
 * close() changes only the state and runs the discard step. Widgets are to be handed over before
 * beginEditing(), because setFields() and setEditingOnlyWidgets() store them without touching
 * them.
 */
#include "ui/EntryEditState.h"

#include "ui/CatalogueEditState.h"

#include <QAbstractButton>
#include <QWidget>

namespace entryeditstate_detail {

// Each QPointer turns null when its widget is deleted, which is why the loops over these lists
// test every entry.
QList<QPointer<QWidget>> weakList(const QList<QWidget *> &widgets)
{
    QList<QPointer<QWidget>> list;
    for (QWidget *widget : widgets)
        list.append(widget);
    return list;
}

} // namespace entryeditstate_detail

QString EntryEditState::saveCaption()
{
    return CatalogueEditState::saveCaption();
}

QString EntryEditState::newCaption()
{
    return CatalogueEditState::newCaption();
}

QString EntryEditState::editCaption()
{
    return QStringLiteral("编辑[&E]");
}

void EntryEditState::setButton(QAbstractButton *button)
{
    m_button = button;
    showCaption();
}

void EntryEditState::setFields(const QList<QWidget *> &fields)
{
    m_fields = entryeditstate_detail::weakList(fields);
}

// Applied at once, because setFieldsReadOnly() does not go through this list. A field that is also
// in setFields() would become editable again at the next beginEditing().
void EntryEditState::setAlwaysReadOnlyFields(const QList<QWidget *> &fields)
{
    m_alwaysReadOnly = entryeditstate_detail::weakList(fields);
    for (const QPointer<QWidget> &field : std::as_const(m_alwaysReadOnly)) {
        if (!field)
            continue;
        CatalogueEditState::setFieldReadOnly(field, true);
        CatalogueEditState::paintField(field, false);
    }
}

void EntryEditState::setEditingOnlyWidgets(const QList<QWidget *> &widgets)
{
    m_editingOnly = entryeditstate_detail::weakList(widgets);
}

void EntryEditState::setSavedCaption(SavedCaption caption)
{
    m_savedCaption = caption;
    showCaption();
}

void EntryEditState::setDiscard(std::function<void()> discard)
{
    m_discard = std::move(discard);
}

void EntryEditState::beginEditing()
{
    m_state = State::Editing;
    showCaption();
    setFieldsReadOnly(false);
}

void EntryEditState::markSaved()
{
    m_state = State::Saved;
    showCaption();
    setFieldsReadOnly(true);
}

void EntryEditState::setFieldsReadOnly(bool readOnly)
{
    for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
        if (!field)
            continue;
        CatalogueEditState::setFieldReadOnly(field, readOnly);
        CatalogueEditState::paintField(field, !readOnly);
    }
    for (const QPointer<QWidget> &widget : std::as_const(m_editingOnly)) {
        if (widget)
            widget->setEnabled(!readOnly);
    }
}

bool EntryEditState::close()
{
    if (m_state != State::Editing)
        return false;
    // Saved first, so that a discard step that closes the dialog again drops nothing twice.
    m_state = State::Saved;
    // The step is optional, and calling an empty std::function would throw.
    if (m_discard)
        m_discard();
    return true;
}

void EntryEditState::showCaption()
{
    // Null until setButton() is called, and again once the button is deleted.
    if (!m_button)
        return;
    if (m_state == State::Editing)
        m_button->setText(saveCaption());
    else
        m_button->setText(m_savedCaption == SavedCaption::Edit ? editCaption() : newCaption());
}

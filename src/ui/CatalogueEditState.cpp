/*
 * Switches a catalogue window between browsing and entering a row. The window hands over its
 * buttons and fields first; beginAdd or beginModify then turns the pressed button into the save
 * button and locks the rest, and finish puts everything back. Widgets are held through QPointer,
 * so one that has been destroyed reads as null and is skipped.
 */
#include "ui/CatalogueEditState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

QString CatalogueEditState::newCaption()
{
    return QStringLiteral("新建[&N]");
}

QString CatalogueEditState::modifyCaption()
{
    return QStringLiteral("修改[&M]");
}

QString CatalogueEditState::saveCaption()
{
    return QStringLiteral("保存[&S]");
}

void CatalogueEditState::setButtons(QAbstractButton *addButton, QAbstractButton *modifyButton,
                                    const QList<QAbstractButton *> &otherButtons)
{
    m_add = addButton;
    m_modify = modifyButton;
    m_others.clear();
    for (QAbstractButton *button : otherButtons)
        m_others.append(button);
}

void CatalogueEditState::setFields(const QList<QWidget *> &fields)
{
    // Only the list is replaced: the new fields keep their present look and state until the next
    // setFieldsEditable.
    m_fields.clear();
    for (QWidget *field : fields)
        m_fields.append(field);
}

void CatalogueEditState::setColourOnlyFields(const QList<QWidget *> &fields)
{
    m_colourOnly.clear();
    for (QWidget *field : fields)
        m_colourOnly.append(field);
}

void CatalogueEditState::beginAdd()
{
    m_mode = Mode::Adding;
    if (m_add)
        m_add->setText(saveCaption());
    // Only the modify button is locked, because the add button now carries the save caption and
    // has to stay clickable.
    if (m_modify)
        m_modify->setEnabled(false);
    setOthersEnabled(false);
    setFieldsEditable(true);
}

void CatalogueEditState::beginModify()
{
    m_mode = Mode::Modifying;
    if (m_modify)
        m_modify->setText(saveCaption());
    if (m_add)
        m_add->setEnabled(false);
    setOthersEnabled(false);
    setFieldsEditable(true);
}

// Restores both buttons whichever edit was open, so it doesn't depend on the old mode and can also
// be called while browsing.
void CatalogueEditState::finish()
{
    m_mode = Mode::Browsing;
    if (m_add) {
        m_add->setText(newCaption());
        m_add->setEnabled(true);
    }
    if (m_modify) {
        m_modify->setText(modifyCaption());
        m_modify->setEnabled(true);
    }
    setOthersEnabled(true);
    setFieldsEditable(false);
}

void CatalogueEditState::setFieldsEditable(bool editable)
{
    for (const QPointer<QWidget> &field : m_fields) {
        if (!field)
            continue;
        setFieldReadOnly(field, !editable);
        paintField(field, editable);
    }
    for (const QPointer<QWidget> &field : m_colourOnly) {
        if (field)
            paintField(field, editable);
    }
}

// Combo boxes and check boxes have no read-only state in Qt, so they are disabled instead. A
// widget of another type is left as it is, though setFieldsEditable still paints it.
void CatalogueEditState::setFieldReadOnly(QWidget *field, bool readOnly)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setReadOnly(readOnly);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setReadOnly(readOnly);
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        rich->setReadOnly(readOnly);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEnabled(!readOnly);
    else if (auto *check = qobject_cast<QCheckBox *>(field))
        check->setEnabled(!readOnly);
}

void CatalogueEditState::paintField(QWidget *field, bool editable)
{
    QPalette palette = field->palette();
    // The colour between edits is read from the field's own palette, so it follows the theme,
    // while the editing colour is fixed.
    const QColor colour = editable ? QColor(Qt::white) : palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

void CatalogueEditState::setOthersEnabled(bool enabled)
{
    for (const QPointer<QAbstractButton> &button : m_others) {
        if (button)
            button->setEnabled(enabled);
    }
}

/*
 * A combo box that announces its list before opening it and can swap the choices under a typed
 * text.
 */
#include "ui/DropDownComboBox.h"

DropDownComboBox::DropDownComboBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void DropDownComboBox::showPopup()
{
    // Emitted first, so that a directly connected slot can rebuild the choices before the list
    // opens.
    emit aboutToDropDown();
    QComboBox::showPopup();
}

void DropDownComboBox::replaceItems(const QStringList &items)
{
    // Replacing the list would clear the typed text.
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
}

QStringList DropDownComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

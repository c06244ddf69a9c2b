/*
 * An editable combo box that announces its drop-down and can change its list without losing the
 * typed text.
 */
#include "goods/GoodsComboBox.h"

GoodsComboBox::GoodsComboBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void GoodsComboBox::showPopup()
{
    // Emitted before the base call, so a directly connected slot can still fill the list that is
    // about to show.
    emit aboutToDropDown();
    QComboBox::showPopup();
}

void GoodsComboBox::replaceItems(const QStringList &items)
{
    // Clearing the list would clear the typed text too.
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
}

QStringList GoodsComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

#pragma once

#include "ui/BillListWindow.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QToolButton>

// Driving a bill list window as the user does.
namespace billlist {

// One field of every row of the grid, in the grid's order.
inline QStringList column(const RecordGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        values << grid->records()->value(row, field).toString();
    return values;
}

// Mode `mode` (-1: none chosen) and the text typed, then 查询.
inline void search(BillListWindow &window, int mode, const QString &text)
{
    window.ComboBox1->setCurrentIndex(mode);
    window.Edit_Find->setEditText(text);
    window.suiButton1->click();
}

// Mode `mode` chosen from the mode box's list.
inline void chooseMode(BillListWindow &window, int mode)
{
    window.ComboBox1->setCurrentIndex(mode);
    emit window.ComboBox1->activated(mode);
}

} // namespace billlist

#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// The run-time toolbar as zt_Toolbar describes it: rows chosen (flag 1) for an operator, in
// btn_Index order. A row's key (btn_Value) picks the button's image and its menu command.
struct ToolbarRow
{
    QString btn_Name;
    int btn_Value = 0;
    int btn_Index = 0;
};

// "分隔符" as a button name marks a separator.
bool IsToolbarSeparator(const ToolbarRow &row);

// The chosen rows of `operatorName` in toolbar order. Database errors propagate.
QList<ToolbarRow> ReadToolbarRows(const QString &operatorName);

// The menu item a toolbar key runs ("N46" for key 0, ...); empty for a key without command.
QString ToolbarCommand(int key);

// The picture of a toolbar key; an empty icon for a key without one.
QIcon ToolbarIcon(int key);

// Three digits from "2" to "9", drawn from a generator seeded with the current second; the
// toolbar designer makes separator keys of it.
QString RandomDigitText();

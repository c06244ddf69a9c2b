#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Filling "{." + name + ".}" templates from a table: each kind of text (order mail, order
// notice, SMS, customer mail) has its own placeholders, filled in its own order by values
// the caller loaded under their keys.

// One placeholder and the key of the value that fills it.
struct PlaceholderSlot
{
    QString placeholder;
    QString key;
};
using PlaceholderTable = QList<PlaceholderSlot>;

// Values by key; a key without a value fills its placeholder with the empty text.
using PlaceholderValues = QHash<QString, QString>;

// "{." + name + ".}"
QString PlaceholderText(const QString &name);

// A table whose keys are the names themselves: "{.客户姓名.}" filled by the value "客户姓名".
PlaceholderTable PlaceholdersNamed(const QStringList &names);

// The text with the placeholders replaced one after the other in the table's order, every
// occurrence by ReplaceAllText: a value holding a later placeholder is filled by that later
// pass, one holding its own or an earlier one stays as it is. Matching is exact, letter case
// included; anything the table does not name stays in the text. An empty text stays empty.
QString FillPlaceholderTable(const QString &text, const PlaceholderTable &table,
                             const PlaceholderValues &values);

/*
 * Builds finished text from a template by running one replacement pass per table slot, each over
 * the result of the pass before it.
 */
#include "operations/PlaceholderFill.h"

#include "core/TextHelpers.h"

QString PlaceholderText(const QString &name)
{
    return QStringLiteral("{.") + name + QStringLiteral(".}");
}

PlaceholderTable PlaceholdersNamed(const QStringList &names)
{
    PlaceholderTable table;
    table.reserve(names.size());
    for (const QString &name : names)
        table.append({PlaceholderText(name), name});
    return table;
}

QString FillPlaceholderTable(const QString &text, const PlaceholderTable &table,
                             const PlaceholderValues &values)
{
    QString filled = text;
    for (const PlaceholderSlot &slot : table) {
        // A pass can use up the whole text when its value is empty; later slots then have nothing
        // to match.
        if (filled.isEmpty())
            break;
        filled = ReplaceAllText(filled, slot.placeholder, values.value(slot.key));
    }
    return filled;
}

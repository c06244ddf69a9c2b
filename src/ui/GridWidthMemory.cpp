/*
 * Copies column widths between a grid's list, indexed by column, and the caption rows kept by
 * LoadCaptionWidths and SaveCaptionWidths. The keys of the GridWidthMemory translate between the
 * two in both directions; the switch is consulted for loading only.
 */
#include "ui/GridWidthMemory.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/GridLayout.h"

namespace gridwidthmemory_detail {

bool switchedOn(const GridWidthMemory &memory)
{
    using Switch = GridWidthMemory::Switch;
    switch (memory.loadSwitch) {
    case Switch::Always:
        return true;
    case Switch::WhenListed:
        return Db::exists(MainConnStr,
                          QStringLiteral("SELECT 1 FROM zt_GridSet WHERE GridName = ?"),
                          {memory.gridName});
    case Switch::WhenCustom:
        return Db::exists(MainConnStr,
                          QStringLiteral("SELECT 1 FROM zt_GridSet WHERE GridName = ? "
                                         "AND Custom <> 0"),
                          {memory.gridName});
    }
    return false;
}

// The first pair with this heading decides; -1 tells the caller to pass the row over.
int columnOf(const GridWidthMemory &memory, const QString &key)
{
    for (const auto &[heading, column] : memory.keys)
        if (heading == key)
            return column;
    return -1;
}

} // namespace gridwidthmemory_detail

bool LoadGridWidths(const GridWidthMemory &memory, QList<int> *widths)
{
    if (!gridwidthmemory_detail::switchedOn(memory))
        return false;
    bool changed = false;
    for (const CaptionWidth &stored : LoadCaptionWidths(memory.gridName)) {
        const int column = gridwidthmemory_detail::columnOf(memory, stored.caption);
        if (column < 0 || column >= widths->size() || !stored.width)
            continue;
        // Compared before writing, so loading widths equal to the present ones answers false.
        if ((*widths)[column] != *stored.width) {
            (*widths)[column] = *stored.width;
            changed = true;
        }
    }
    return changed;
}

void SaveGridWidths(const GridWidthMemory &memory, const QList<int> &widths)
{
    QList<CaptionWidth> stored;
    for (const auto &[key, column] : memory.keys) {
        // A column beyond the end of `widths` gives 0 here instead of failing.
        const int width = widths.value(column);
        // For a column in storedAboveZero, 80 is written but 0 is not, and SaveCaptionWidths then
        // keeps the earlier width; for other columns 0 is stored.
        const bool writeWidth = width > 0 || !memory.storedAboveZero.contains(column);
        stored.append({key, writeWidth ? std::optional<int>(width) : std::nullopt});
    }
    SaveCaptionWidths(memory.gridName, stored);
}

/*
 * Reads the row's sFlag from the list's records, where null leaves the colours untouched, and lets
 * TickedOrSelectedColours settle the background from that start.
 */
#include "intake/capture/StagedRowLook.h"

#include "operations/Staging.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"

QColor StagedRowBackground(const RecordGrid *list, int row)
{
    static const QColor heldBackground(0x00, 0xff, 0x00); // lime
    LayoutRowColours colours;
    const QVariant flag = list->records()->value(row, QStringLiteral("sFlag"));
    if (!flag.isNull() && flag.toDouble() == FlagCode::Held)
        colours.background = heldBackground;
    return TickedOrSelectedColours(list, row, colours).background;
}

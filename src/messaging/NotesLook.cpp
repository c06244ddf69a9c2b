/*
 * Loads and stores the notepad's font and colours, kept in the row of zt_NotesSet with the lowest
 * rowid. ReadNotesLook turns that row into a NotesLook in which an empty name, a size of 0 or an
 * invalid colour means nothing was chosen, and appliedTo lays the font part over an existing font.
 * Each save updates its own columns inside a transaction, so a new background leaves the font
 * alone.
 */
#include "messaging/NotesLook.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/StoredColour.h"

#include <QFontInfo>
#include <QSqlRecord>

namespace noteslook_detail {

// A stored whole number; none for an empty text or one that is no number.
std::optional<qint64> storedNumber(const QVariant &value)
{
    // Going through text accepts number and text columns alike: " 12 " gives 12, while "12.5" and
    // "abc" give none.
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QColor storedColour(const QVariant &value)
{
    const std::optional<qint64> number = storedNumber(value);
    // An invalid colour stands for no setting; applyLook tests isValid before using it.
    return number ? StoredColour::toColour(*number) : QColor();
}

// The rowid of the settings row, made when the table has none. Inside the caller's
// transaction.
qint64 settingsRow()
{
    // The same order as in ReadNotesLook, so the row updated is the row read back.
    const QVariant rowId = Db::scalar(
        MainConnStr, QStringLiteral("SELECT rowid FROM zt_NotesSet ORDER BY rowid LIMIT 1"));
    if (rowId.isValid())
        return rowId.toLongLong();
    Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_NotesSet DEFAULT VALUES"));
    // SQLite keeps this value per connection, so it has to be asked on the connection that did the
    // insert, before another insert.
    return Db::scalar(MainConnStr, QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

} // namespace noteslook_detail

QFont NotesLook::appliedTo(QFont font) const
{
    // The font came in by value, so the caller's own stays unchanged. An empty name or a size of 0
    // leaves that part as it was.
    if (!fontName.isEmpty())
        font.setFamily(fontName);
    if (fontSize > 0)
        font.setPointSize(fontSize);
    // The styles are added to the design's own, never taken away.
    if (bold)
        font.setBold(true);
    if (italic)
        font.setItalic(true);
    if (underline)
        font.setUnderline(true);
    if (strikeout)
        font.setStrikeOut(true);
    return font;
}

NotesLook ReadNotesLook()
{
    using namespace noteslook_detail;
    NotesLook look;
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT * FROM zt_NotesSet ORDER BY rowid LIMIT 1"));
    // An empty table gives the default look, which is no error.
    if (!row)
        return look;
    look.fontColour = storedColour(row->value(QStringLiteral("Notes_FontColor")));
    look.fontName = row->value(QStringLiteral("Notes_FontStyle")).toString().trimmed();
    const std::optional<qint64> size = storedNumber(row->value(QStringLiteral("Notes_FontSize")));
    // The range is tested before the cast to int: 999 is taken, while 0, -3 and 1000 leave the
    // size unset.
    if (size && *size > 0 && *size < 1000)
        look.fontSize = int(*size);
    look.background = storedColour(row->value(QStringLiteral("Notes_BGColor")));
    look.bold = row->value(QStringLiteral("Notes_FontBold")).toInt() != 0;
    look.italic = row->value(QStringLiteral("Notes_FontItalic")).toInt() != 0;
    look.underline = row->value(QStringLiteral("Notes_FontUnderline")).toInt() != 0;
    look.strikeout = row->value(QStringLiteral("Notes_FontStrikeout")).toInt() != 0;
    return look;
}

void SaveNotesFont(const FontChoice &choice)
{
    const QFont &font = choice.font;
    // pointSize() is -1 for a font sized in pixels, as the text area's is at first. QFontInfo then
    // supplies the size in points: 12 pixels at 96 dpi are 9 points.
    const int points =
        font.pointSize() > 0 ? font.pointSize() : qRound(QFontInfo(font).pointSizeF());
    // Spans settingsRow and the update, so a newly made row and its values are committed together.
    Db::Transaction transaction(MainConnStr);
    const qint64 row = noteslook_detail::settingsRow();
    Db::exec(
        MainConnStr,
        QStringLiteral("UPDATE zt_NotesSet SET Notes_FontStyle = :name, Notes_FontSize = :size, "
                       "Notes_FontColor = :colour, Notes_FontBold = :bold, "
                       "Notes_FontItalic = :italic, Notes_FontUnderline = :underline, "
                       "Notes_FontStrikeout = :strikeout WHERE rowid = :row"),
        Db::Named{
            {QStringLiteral(":name"), font.family()},
            {QStringLiteral(":size"), QString::number(points)},
            {QStringLiteral(":colour"), QString::number(StoredColour::toValue(choice.colour))},
            {QStringLiteral(":bold"), font.bold() ? 1 : 0},
            {QStringLiteral(":italic"), font.italic() ? 1 : 0},
            {QStringLiteral(":underline"), font.underline() ? 1 : 0},
            {QStringLiteral(":strikeout"), font.strikeOut() ? 1 : 0},
            {QStringLiteral(":row"), row}});
    transaction.commit();
}

void SaveNotesBackground(const QColor &colour)
{
    Db::Transaction transaction(MainConnStr);
    const qint64 row = noteslook_detail::settingsRow();
    // The colour is stored as the text of a whole number, the form storedNumber reads back.
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_NotesSet SET Notes_BGColor = ? WHERE rowid = ?"),
             {QString::number(StoredColour::toValue(colour)), row});
    transaction.commit();
}

/*
 * Keeps an editable list of notes in memory and writes the differences to zt_Notes on request.
 * Edits set flags on an entry, removals of stored notes collect in a list of keys, and RecID 0
 * marks a note not yet stored. Both write paths build their results aside, commit, and only then
 * bring the list up to date, so memory never runs ahead of the database.
 */
#include "messaging/NoteList.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

void NoteList::load(const QList<NoteRecord> &notes)
{
    m_entries.clear();
    m_deleted.clear();
    m_entries.reserve(notes.size());
    for (const NoteRecord &note : notes)
        m_entries.append({note, false, false});
}

// The new entry is not marked as changed; its RecID of 0 alone makes it pending, and it counts as
// blank until setTitle or setContent is called.
int NoteList::append()
{
    m_entries.append({NoteRecord(), false, false});
    return count() - 1;
}

void NoteList::setTitle(int row, const QString &title)
{
    Entry &entry = m_entries[row];
    entry.note.title = title;
    entry.changed = true;
}

void NoteList::setContent(int row, const QString &content)
{
    Entry &entry = m_entries[row];
    entry.note.content = content;
    entry.changed = true;
}

// Later notes move up one row, so row numbers held by the caller shift. A note that was never
// stored leaves no trace, and unwritten edits of the removed note are dropped.
void NoteList::remove(int row)
{
    const qint64 recId = m_entries.at(row).note.RecID;
    if (recId > 0)
        m_deleted.append(recId);
    m_entries.removeAt(row);
}

void NoteList::withdrawReminder(int row)
{
    Entry &entry = m_entries[row];
    entry.note.bWarning_Cancel = true;
    entry.withdrawn = true;
}

// The changed flag is left alone, so a typed title or text stays pending.
void NoteList::takeReminder(int row, const NoteReminder &stored)
{
    Entry &entry = m_entries[row];
    entry.note.warningDateTime = stored.warningDateTime;
    entry.note.bWarning_Set = stored.bWarning_Set;
    entry.note.bWarning_OK = stored.bWarning_OK;
    entry.note.bWarning_Cancel = stored.bWarning_Cancel;
    entry.withdrawn = false;
}

bool NoteList::isBlank(int row) const
{
    const Entry &entry = m_entries.at(row);
    return entry.note.RecID == 0 && !entry.changed;
}

bool NoteList::isPending(int row) const
{
    const Entry &entry = m_entries.at(row);
    return entry.note.RecID == 0 || entry.changed || entry.withdrawn;
}

// Blank notes do not count: after loading two notes and appending one, isPending(2) is true but
// this is false.
bool NoteList::hasPending() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (int row = 0; row < count(); ++row) {
        if (isPending(row) && !isBlank(row))
            return true;
    }
    return false;
}

// Works on a copy and is static, so the list stays untouched until applyWritten. An empty date is
// filled from now together with the time, also on a note that is already stored.
NoteList::Written NoteList::write(int row, const Entry &entry, const QDateTime &now)
{
    NoteRecord note = entry.note;
    if (note.Date.isEmpty()) {
        note.Date = Clock::dateText(now.date());
        note.Time = Clock::dateTimeText(now);
    }
    if (note.RecID == 0) {
        note.RecID = Db::insertRow(MainConnStr, QStringLiteral("zt_Notes"),
                                   {{QStringLiteral("title"), note.title},
                                    {QStringLiteral("content"), note.content},
                                    {QStringLiteral("Date"), note.Date},
                                    {QStringLiteral("Time"), note.Time}});
        return {row, note};
    }
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Notes SET title = :title, content = :content, "
                            "\"Date\" = :date, \"Time\" = :time WHERE RecID = :id"),
             Db::Named{{QStringLiteral(":title"), note.title},
                       {QStringLiteral(":content"), note.content},
                       {QStringLiteral(":date"), note.Date},
                       {QStringLiteral(":time"), note.Time},
                       {QStringLiteral(":id"), note.RecID}});
    // Kept apart from the main update, so an ordinary edit leaves the stored bWarning_Cancel as it
    // is.
    if (entry.withdrawn)
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_Notes SET bWarning_Cancel = 1 WHERE RecID = ?"),
                 {note.RecID});
    return {row, note};
}

// Must run after the commit and before rows are added or removed, as results are matched by row
// number. Taking over the new RecID makes the next write an update instead of a second insert.
void NoteList::applyWritten(const QList<Written> &written)
{
    for (const Written &done : written) {
        Entry &entry = m_entries[done.row];
        entry.note = done.note;
        entry.changed = false;
        entry.withdrawn = false;
    }
}

void NoteList::writeNote(int row, const QDateTime &now)
{
    if (!isPending(row))
        return;
    Db::Transaction transaction(MainConnStr);
    const Written done = write(row, m_entries.at(row), now);
    transaction.commit();
    applyWritten({done});
}

// With keys 1, 2 and 3 loaded, row 1 removed, key 3 edited and a blank note appended, this deletes
// 2, updates 3 and leaves the blank note in the list unstored.
void NoteList::writeAll(const QDateTime &now)
{
    if (!hasPending())
        return;
    QList<Written> written;
    Db::Transaction transaction(MainConnStr);
    for (const qint64 recId : std::as_const(m_deleted))
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Notes WHERE RecID = ?"), {recId});
    for (int row = 0; row < count(); ++row) {
        if (isPending(row) && !isBlank(row))
            written.append(write(row, m_entries.at(row), now));
    }
    transaction.commit();
    // Emptied only after the commit, so the keys are still there for another attempt if a
    // statement throws.
    m_deleted.clear();
    applyWritten(written);
}

#pragma once

#include "messaging/NoteRecords.h"

#include <QDateTime>
#include <QList>

// The notepad's copy of the notes: additions, edits, deletions and withdrawn reminders stay
// here until they are written, one note's (writeNote) or all of them (writeAll), each write
// in one transaction. A write that fails leaves the data file and every pending change as
// they were.
//
// Only the columns the notepad changes are written (title, content, the creation date and
// time, a withdrawal); the reminder time is the reminder dialog's to write.
class NoteList
{
public:
    // Replaces the notes with `notes`; nothing is pending.
    void load(const QList<NoteRecord> &notes);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const NoteRecord &at(int row) const { return m_entries.at(row).note; }

    // A new empty note at the end of the list; answers its row.
    int append();
    void setTitle(int row, const QString &title);
    void setContent(int row, const QString &content);
    // Takes the note out of the list; a stored note is deleted by writeAll().
    void remove(int row);
    void withdrawReminder(int row);
    // The note's reminder as the data file now holds it; a withdrawal still pending is
    // replaced by it.
    void takeReminder(int row, const NoteReminder &stored);

    // A new note nobody has typed into: writeAll() leaves it out.
    bool isBlank(int row) const;
    bool isPending(int row) const;
    bool hasPending() const;

    // Writes the pending changes of one note (also a blank one), at `now` for a note stored
    // for the first time. Throws Db::SqlError when the write fails.
    void writeNote(int row, const QDateTime &now);
    // Writes every pending change: the deletions, then the notes in list order.
    void writeAll(const QDateTime &now);

private:
    struct Entry
    {
        NoteRecord note;
        bool changed = false;   // title or text typed, or new
        bool withdrawn = false; // reminder withdrawn, not yet written
    };
    // The note after its write: its key and creation time.
    struct Written
    {
        int row;
        NoteRecord note;
    };

    static Written write(int row, const Entry &entry, const QDateTime &now);
    void applyWritten(const QList<Written> &written);

    QList<Entry> m_entries;
    QList<qint64> m_deleted;
};

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class QSqlRecord;

// One note of zt_Notes as the notepad keeps it.
struct NoteRecord
{
    qint64 RecID = 0; // 0 while the note is not stored yet
    QString title;
    QString content;
    QString Date;            // "yyyy-MM-dd", set when the note is first stored
    QString Time;            // "yyyy-MM-dd HH:mm:ss", set with Date
    QString warningDateTime; // the reminder time, empty when none was set
    bool bWarning_Set = false;
    bool bWarning_OK = false;     // the reminder has been given
    bool bWarning_Cancel = false; // the reminder was withdrawn

    // A reminder is in force while it is set and not withdrawn.
    bool reminderActive() const { return bWarning_Set && !bWarning_Cancel; }

    static NoteRecord fromRecord(const QSqlRecord &record);
};

// The notes, newest first; with a keyword only those whose text holds it (as typed: quotes, %
// and _ are matched as themselves).
QList<NoteRecord> ReadNotes(const QString &keyword = QString());

// The reminder columns of a note as the data file holds them.
struct NoteReminder
{
    QString warningDateTime;
    bool bWarning_Set = false;
    bool bWarning_OK = false;
    bool bWarning_Cancel = false;

    // A reminder time has been set and not yet given.
    bool pending() const { return bWarning_Set && !bWarning_OK; }
};

// The reminder of note `recId`; none when no note has that key.
std::optional<NoteReminder> ReadNoteReminder(qint64 recId);

// Whether a reminder at `date` and `time` may be set at `now`.
enum class ReminderCheck { Accepted, DateInvalid, TimeInvalid };
ReminderCheck CheckReminderTime(const QDate &date, const QTime &time, const QDateTime &now);

// Gives note `recId` its reminder at `date` `time` (to the second), not yet given and in
// force again when it had been withdrawn; written at once. False when no note has that key.
bool SetNoteReminder(qint64 recId, const QDate &date, const QTime &time);

// The text of a note as a text file: each line followed by CR LF, in UTF-8. A text ending in a
// line break has no empty line after it.
QByteArray NoteFileText(const QString &text);

// Writes `text` to the file `path` as NoteFileText gives it, replacing the file whole. False
// with the reason in `error` when the file cannot be written.
bool WriteNoteFile(const QString &path, const QString &text, QString *error);

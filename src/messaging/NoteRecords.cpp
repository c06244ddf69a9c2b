/*
 * Reads notes and their reminders from zt_Notes, judges and stores reminder times, and turns a
 * note's text into a file. Rows are copied into plain structs, so a later change to a struct
 * reaches the table only through another write. SetNoteReminder does not call CheckReminderTime; a
 * caller that wants past times refused has to ask first.
 */
#include "messaging/NoteRecords.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlRecord>

// Columns are looked up by name, so their order in SELECT * does not matter. NULL becomes an empty
// text, 0 or false.
NoteRecord NoteRecord::fromRecord(const QSqlRecord &record)
{
    NoteRecord note;
    note.RecID = record.value(QStringLiteral("RecID")).toLongLong();
    note.title = record.value(QStringLiteral("title")).toString();
    note.content = record.value(QStringLiteral("content")).toString();
    note.Date = record.value(QStringLiteral("Date")).toString();
    note.Time = record.value(QStringLiteral("Time")).toString();
    note.warningDateTime = record.value(QStringLiteral("warningDateTime")).toString();
    note.bWarning_Set = record.value(QStringLiteral("bWarning_Set")).toInt() != 0;
    note.bWarning_OK = record.value(QStringLiteral("bWarning_OK")).toInt() != 0;
    note.bWarning_Cancel = record.value(QStringLiteral("bWarning_Cancel")).toInt() != 0;
    return note;
}

QList<NoteRecord> ReadNotes(const QString &keyword)
{
    // The search looks at content, not at title. An empty keyword gets its own query because LIKE
    // '%%' would drop notes whose content is NULL.
    const Db::Rows rows =
        keyword.isEmpty()
            ? Db::select(MainConnStr, QStringLiteral("SELECT * FROM zt_Notes ORDER BY RecID DESC"))
            : Db::select(MainConnStr,
                         QStringLiteral("SELECT * FROM zt_Notes WHERE content LIKE ? ESCAPE '\\' "
                                        "ORDER BY RecID DESC"),
                         {u'%' + Db::escapeLike(keyword) + u'%'});
    QList<NoteRecord> notes;
    notes.reserve(rows.size());
    for (const QSqlRecord &row : rows)
        notes.append(NoteRecord::fromRecord(row));
    return notes;
}

std::optional<NoteReminder> ReadNoteReminder(qint64 recId)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT bWarning_OK, bWarning_Set, warningDateTime, bWarning_Cancel "
                       "FROM zt_Notes WHERE RecID = ?"),
        {recId});
    if (!row)
        return std::nullopt;
    NoteReminder reminder;
    reminder.warningDateTime = row->value(QStringLiteral("warningDateTime")).toString();
    reminder.bWarning_Set = row->value(QStringLiteral("bWarning_Set")).toInt() != 0;
    reminder.bWarning_OK = row->value(QStringLiteral("bWarning_OK")).toInt() != 0;
    reminder.bWarning_Cancel = row->value(QStringLiteral("bWarning_Cancel")).toInt() != 0;
    return reminder;
}

ReminderCheck CheckReminderTime(const QDate &date, const QTime &time, const QDateTime &now)
{
    const qint64 days = now.date().daysTo(date);
    if (days < 0)
        return ReminderCheck::DateInvalid;
    const QTime current = now.time();
    // Milliseconds are cut from both times, so the current second still counts: at 10:15:30.800 a
    // pick of 10:15:30 compares equal and is accepted.
    const QTime currentSecond(current.hour(), current.minute(), current.second());
    const QTime picked(time.hour(), time.minute(), time.second());
    if (days == 0 && picked < currentSecond)
        return ReminderCheck::TimeInvalid;
    return ReminderCheck::Accepted;
}

bool SetNoteReminder(qint64 recId, const QDate &date, const QTime &time)
{
    // Clearing bWarning_OK makes pending() true again even when an earlier reminder was already
    // given.
    const QString when = Clock::dateText(date) + u' ' + Clock::timeText(time);
    // A new time puts a withdrawn reminder back in force.
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_Notes SET warningDateTime = ?, bWarning_OK = 0, "
                                   "bWarning_Set = 1, bWarning_Cancel = 0 WHERE RecID = ?"),
                    {when, recId}) > 0;
}

QByteArray NoteFileText(const QString &text)
{
    // CR LF stands first in the pattern so that it counts as one break; otherwise "a\r\nb" would
    // gain an empty line in the middle.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // At most one empty end piece is dropped: "a\n" gives one line, "a\n\n" keeps its blank second
    // line, and an empty text gives no bytes.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray bytes;
    for (const QString &line : std::as_const(lines))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool WriteNoteFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that takes the place of `path` at commit, so a failure
    // before that leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(NoteFileText(text)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

/*
 * Puts notes into zt_Notes and reads them back by plain SQL, so that a test can prepare or check
 * the table without going through the notepad. The number that add returns is the key for row,
 * while titles shows which notes are stored. Everything goes through MainConnStr, so the test's
 * data folder must be set up first.
 */
#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

// Notes written straight into the test folder's zt_Notes, and read back.
namespace noterows {

// The tests fill this by position, so the order of the fields matters: {"约见", "", date, time,
// reminder, true} sets the flag `set`, and a seventh value sets `given`. Swapping two of the flags
// would still compile and would store different rows.
struct Note
{
    QString title;
    QString content;
    QString date = QStringLiteral("2012-03-01");
    QString time = QStringLiteral("2012-03-01 09:00:00");
    QString warningDateTime;
    bool set = false;
    bool given = false;
    bool withdrawn = false;
};

inline qint64 add(const Note &note)
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Notes"),
                         {{QStringLiteral("title"), note.title},
                          {QStringLiteral("content"), note.content},
                          {QStringLiteral("Date"), note.date},
                          {QStringLiteral("Time"), note.time},
                          {QStringLiteral("warningDateTime"), note.warningDateTime},
                          {QStringLiteral("bWarning_Set"), note.set ? 1 : 0},
                          {QStringLiteral("bWarning_OK"), note.given ? 1 : 0},
                          {QStringLiteral("bWarning_Cancel"), note.withdrawn ? 1 : 0}});
}

// An unknown RecID gives an empty record, whose values read as 0 or empty text. A check for 0
// therefore also holds when the row is missing.
inline QSqlRecord row(qint64 recId)
{
    return Db::selectFirst(MainConnStr, QStringLiteral("SELECT * FROM zt_Notes WHERE RecID = ?"),
                           {recId})
        .value_or(QSqlRecord());
}

// The stored titles, newest first.
inline QStringList titles()
{
    QStringList all;
    for (const QSqlRecord &record :
         Db::select(MainConnStr, QStringLiteral("SELECT title FROM zt_Notes ORDER BY RecID DESC")))
        all << record.value(0).toString();
    return all;
}

// Makes every update of zt_Notes fail, as a data file that refuses the write would.
inline void refuseUpdates()
{
    // The trigger stays in the data file until it is dropped by its name. Inserts and deletes
    // still pass, and the text in RAISE is what the caller gets as the error.
    Db::exec(MainConnStr, QStringLiteral("CREATE TRIGGER refuse_note_updates BEFORE UPDATE ON "
                                         "zt_Notes BEGIN SELECT RAISE(ABORT, '拒绝修改'); END"));
}

} // namespace noterows

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Replies of the platform that name another trade than the one asked for are kept for the
// seller's support in the folder "Error" of the program folder, each with an entry of
// "Error.ini" there. Nothing in the program reads them back.
struct KeptReply
{
    QString file;    // the reply's file; empty when nothing was saved
    QString problem; // why nothing was saved, as the download log shows it; empty on success
};

// Saves `reply`, the bytes as they came, as "<tid><suffix>.xml" in the Error folder (made when
// missing; an older file of that name is replaced) and writes, in Error.ini there, the key
// tid + suffix with `summary` in the section named by `moment` ("yyyy-MM-dd HH:mm:ss"): entries
// of one second share a section and a key written again in it takes the new value. The folder
// and its files are for their owner only. A trade number that is not all digits never becomes
// part of a file name: nothing is written, and the problem names it.
KeptReply KeepMismatchedReply(const QString &tid, const QString &suffix, const QByteArray &reply,
                              const QString &summary, const QDateTime &moment);

#pragma once

#include "platform/report/ReportRender.h"

#include <QByteArray>
#include <QString>

// What the mail windows keep of their text outside the program: a file, or a printout.

// The text as a Rich Text document in one font: every line a paragraph ("\par" between
// lines), characters beyond ASCII as "\uN" escapes, so the file is plain ASCII.
QByteArray PlainTextToRtf(const QString &text);

// Writes the text to `path`, exactly that name: a name ending in ".rtf" (any letter case)
// gets the Rich Text form, any other name the plain text in UTF-8 with CR LF line ends.
// False with the reason in `error` when the file cannot be written; an existing file is
// replaced only once the new one is complete.
bool WriteNoticeFile(const QString &path, const QString &text, QString *error);

// The print job's name: the subject, "<发送到", the recipient and ">".
QString NoticePrintJobName(const QString &subject, const QString &recipient);

// The text laid out on A4 pages in a fixed-pitch font, long lines broken without splitting a
// character; the printout carries `jobName`.
Report::RenderedReport NoticePrintout(const QString &jobName, const QString &text);

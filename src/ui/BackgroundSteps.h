#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One piece of work of RunStepsWithProgress, and what the progress window says while it runs
// ("正在建立索引 ..."); the window adds how far the run is ("（3/19）").
struct BackgroundStep
{
    QString text;
    std::function<void()> run;
};

// Runs `steps` one after the other in a thread of their own, on connections of their own under
// the program's connection names that may write (Db::ThreadOwnConnections with
// WorkerWrites::Yes), while the caller waits: work the program cannot go on without, as the
// indexes and kept tables an older data file gets at its first opening. Once the steps take
// longer than `showAfterMs` (0: at once), the progress window (ui/Importprocess.h, owned by
// `owner` or standing on its own) captioned `caption` says which step runs and counts the steps
// done, over a busy bar that moves all along; it paints meanwhile, but neither it nor any other
// window takes a click or a key.
//
// A step may use only Db calls, what it captured, and files and SQLite handles of its own. What
// a step throws is thrown again here,
// in the caller's thread, and the steps after it are not run. Should the application begin to
// quit meanwhile, the running statement is interrupted (its transaction rolls back) and that is
// thrown here as the step's failure.
void RunStepsWithProgress(QWidget *owner, const QString &caption,
                          const QList<BackgroundStep> &steps, int showAfterMs = 300);

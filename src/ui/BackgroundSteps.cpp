#include "ui/BackgroundSteps.h"

#include "platform/db/ThreadConnections.h"
#include "ui/Importprocess.h"
#include "ui/WorkerWait.h"

#include <QProgressBar>
#include <QTimer>

#include <atomic>
#include <memory>

void RunStepsWithProgress(QWidget *owner, const QString &caption,
                          const QList<std::function<void()>> &steps, int showAfterMs)
{
    if (steps.isEmpty())
        return;
    // Taken here: the program's connections and their names belong to this thread.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    std::atomic<int> done = 0;
    WorkerWait work([&](WorkerWait &self) {
        Db::ThreadOwnConnections own(files, &self.stop(), Db::KeepReaders::No,
                                     Db::WorkerWrites::Yes);
        for (const std::function<void()> &step : steps) {
            step();
            ++done;
            self.wakeFromWorker();
        }
    });

    std::unique_ptr<TForm_Importprocess> progress;
    bool dueToShow = false;
    QTimer::singleShot(showAfterMs, &work.loop(), [&] {
        dueToShow = true;
        work.wake();
    });
    while (!work.finished()) {
        if (!work.wait(QEventLoop::ExcludeUserInputEvents)) {
            work.stop() = true; // the running statement ends at once; its transaction rolls back
            break;
        }
        if (dueToShow && !progress && !work.finished())
            progress = ShowImportProgress(owner, int(steps.size()), caption);
        if (progress)
            progress->ProgressBar1->setValue(done);
    }
    work.join();
    if (work.failure())
        std::rethrow_exception(work.failure());
}

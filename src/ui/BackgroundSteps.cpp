#include "ui/BackgroundSteps.h"

#include "platform/db/ThreadConnections.h"
#include "ui/Importprocess.h"

#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

void RunStepsWithProgress(QWidget *owner, const QString &caption,
                          const QList<std::function<void()>> &steps, int showAfterMs)
{
    if (steps.isEmpty())
        return;
    // Taken here: the program's connections and their names belong to this thread.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    std::atomic<bool> stop = false;
    std::atomic<int> done = 0;
    std::exception_ptr failure;
    bool finished = false;
    // Set by whatever of this run ends a turn of the loop below. A turn that ends without it was
    // ended by the application beginning to quit: from then on every event loop of this thread
    // returns at once, so waiting on one would spin.
    bool woken = false;
    QEventLoop loop;
    const auto wake = [&woken, &loop] {
        woken = true;
        loop.quit();
    };
    std::thread worker([&] {
        try {
            Db::ThreadOwnConnections own(files, &stop, Db::KeepReaders::No,
                                         Db::WorkerWrites::Yes);
            for (const std::function<void()> &step : steps) {
                step();
                ++done;
                // Runs in the loop below; dropped with the loop once the caller has left it.
                QMetaObject::invokeMethod(&loop, wake, Qt::QueuedConnection);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                finished = true;
                wake();
            },
            Qt::QueuedConnection);
    });

    std::unique_ptr<TForm_Importprocess> progress;
    bool dueToShow = false;
    QTimer::singleShot(showAfterMs, &loop, [&] {
        dueToShow = true;
        wake();
    });
    while (!finished) {
        woken = false;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!woken) {
            stop = true; // the running statement ends at once; its transaction rolls back
            break;
        }
        if (dueToShow && !progress && !finished)
            progress = ShowImportProgress(owner, int(steps.size()), caption);
        if (progress)
            progress->ProgressBar1->setValue(done);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

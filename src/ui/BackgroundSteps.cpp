#include "ui/BackgroundSteps.h"

#include "platform/db/ThreadConnections.h"
#include "ui/Importprocess.h"
#include "ui/WorkerWait.h"

#include <QProgressBar>
#include <QTimer>

#include <atomic>
#include <memory>

namespace backgroundsteps_detail {

QString stepText(const QList<BackgroundStep> &steps, int index)
{
    const int shown = qMin(index, int(steps.size()) - 1);
    return QStringLiteral("%1（%2/%3）").arg(steps.at(shown).text).arg(shown + 1).arg(steps.size());
}

} // namespace backgroundsteps_detail

void RunStepsWithProgress(QWidget *owner, const QString &caption,
                          const QList<BackgroundStep> &steps, int showAfterMs)
{
    using namespace backgroundsteps_detail;
    if (steps.isEmpty())
        return;
    // Taken here: the program's connections and their names belong to this thread.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    std::atomic<int> done = 0;
    WorkerWait work([&](WorkerWait &self) {
        Db::ThreadOwnConnections own(files, &self.stop(), Db::KeepReaders::No,
                                     Db::WorkerWrites::Yes);
        for (const BackgroundStep &step : steps) {
            step.run();
            ++done;
            self.wakeFromWorker();
        }
    });

    std::unique_ptr<TForm_Importprocess> progress;
    bool dueToShow = showAfterMs <= 0;
    QTimer::singleShot(qMax(showAfterMs, 0), &work.loop(), [&] {
        dueToShow = true;
        work.wake();
    });
    int shownStep = -1;
    while (!work.finished()) {
        if (dueToShow && !progress) {
            QStringList texts;
            for (int i = 0; i < steps.size(); ++i)
                texts << stepText(steps, i);
            progress = std::make_unique<TForm_Importprocess>(owner);
            progress->setWindowTitle(caption);
            // A busy bar: it moves while a single step runs for minutes, which a count of the
            // steps done would not; the text counts them.
            progress->ProgressBar1->setRange(0, 0);
            progress->setText(stepText(steps, done), texts);
            progress->show();
            progress->raise();
        }
        if (progress && shownStep != done) {
            shownStep = done;
            progress->setText(stepText(steps, shownStep));
        }
        if (!work.wait(QEventLoop::ExcludeUserInputEvents)) {
            work.stop() = true; // the running statement ends at once; its transaction rolls back
            break;
        }
    }
    work.join();
    if (work.failure())
        std::rethrow_exception(work.failure());
}

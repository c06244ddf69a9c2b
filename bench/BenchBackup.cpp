#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Backup.h"
#include "Timing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace benchbackup_detail {

constexpr double BackupMark = 1.5;

// What a user would do by hand: cp, then make the copy durable.
void copyAndSync(const QString &source, const QString &target)
{
    if (QProcess::execute(QStringLiteral("cp"), {source, target}) != 0)
        throw std::runtime_error("cp failed");
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        throw std::runtime_error("cannot sync the copy");
    ::close(fd);
}

} // namespace benchbackup_detail

QList<BenchRow> BenchBackup(const BenchOptions &options)
{
    using namespace benchbackup_detail;
    const QString source = Db::filePathOf(MainConnStr);
    const QDir folder = QFileInfo(source).dir();
    const QString ours = folder.filePath(QStringLiteral("backup-kit.bak"));
    const QString bare = folder.filePath(QStringLiteral("backup-cp.bak"));
    BenchRow row;
    row.path = QStringLiteral("backup of the whole file");
    row.ratioMark = BackupMark;
    // The exit backup and the manual one both come down to CopyDatabaseFile. The two sides take
    // turns, each going first every other round; each copy goes before the next is made.
    const auto function = [&] {
        Db::WriteFailure failure;
        bool ok = false;
        row.function.add(Timing::measure([&] { ok = CopyDatabaseFile(source, ours, &failure); }));
        if (!ok)
            throw std::runtime_error("backup failed: " +
                                     CopyFailureReason(failure, source, "备份文件").toStdString());
        QFile::remove(ours);
    };
    const auto byHand = [&] {
        row.bare.add(Timing::measure([&] { copyAndSync(source, bare); }));
        QFile::remove(bare);
    };
    for (int r = 0; r < options.backups; ++r) {
        if (r % 2 == 0) {
            function();
            byHand();
        } else {
            byHand();
            function();
        }
    }
    row.note = QStringLiteral("%1 MB, against cp + fsync, %2 runs each")
                   .arg(QFileInfo(source).size() / (1024 * 1024))
                   .arg(options.backups);
    return {row};
}

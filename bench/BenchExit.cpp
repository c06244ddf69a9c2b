#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "order/review/OrderList.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "shell/Backup.h"
#include "Timing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace benchexit_detail {

// The page of the order search left open when the seller quits.
constexpr int PageOfOrders = 500000;
// The program ends within this many ms of its exit backup, whatever lists are open: some 0.15 s
// with the cells of the rows read together in one block, seconds with a block a row and tens of
// seconds with each cell a string of its own, on a busy machine slow to touch memory again
// after the backup's copy.
constexpr double EndAfterBackupMs = 500;
// Each sample fills half a million orders into the window first: a few are enough.
constexpr int Samples = 3;

} // namespace benchexit_detail

// 退出 with 订单查询 open on a page of half a million orders. The window is made and shown with
// the page size set so (every order of the page filled, as when the seller has let it fill);
// then the exit backup (CopyDatabaseFile, what the exit's copy comes down to) and, timed, what
// the program does after it before it ends: the window goes with the rows it holds. Against it,
// the same orders read by hand into kept cells (Bare::Cells) and let go.
QList<BenchRow> BenchExit(const BenchOptions &options)
{
    using namespace benchexit_detail;
    const QString source = Db::filePathOf(MainConnStr);
    const QString copy = QFileInfo(source).dir().filePath(QStringLiteral("exit-backup.bak"));
    const int pageSize = BaseSettings.nPageSize;
    BaseSettings.nPageSize = PageOfOrders;
    BenchRow row;
    row.path = QStringLiteral("退出 after its backup, %1 orders open").arg(PageOfOrders);
    row.wholeMsMark = EndAfterBackupMs;
    Timing::Samples backups;
    int listed = 0;
    const int samples = qMin(Samples, options.repeats);
    for (int r = 0; r < samples; ++r) {
        auto window = std::make_unique<TForm_TradeSearch>();
        window->show(); // page 1 of every order
        window->ListView2->finishFill();
        listed = window->ListView2->rows()->rowCount();
        const BoundSql page = window->ListView2->PageSql();
        Db::WriteFailure failure;
        bool copied = false;
        backups.add(Timing::measure([&] { copied = CopyDatabaseFile(source, copy, &failure); }));
        QFile::remove(copy);
        if (!copied)
            throw std::runtime_error("the exit backup failed: " +
                                     CopyFailureReason(failure, source, "备份文件").toStdString());
        row.function.add(Timing::measure([&] { window.reset(); }));

        Bare::Statement statement(Bare::handleOf(MainConnStr), page.sql.toStdString());
        for (int i = 0; i < page.values.size(); ++i)
            statement.bind(i + 1, std::int64_t(page.values.at(i).toLongLong()));
        auto cells = std::make_unique<Bare::Cells>();
        const int read = Bare::keepCells(statement, *cells);
        if (read != listed)
            throw std::runtime_error("the search window lists other orders than its page");
        row.bare.add(Timing::measure([&] { cells.reset(); }));
    }
    BaseSettings.nPageSize = pageSize;
    if (listed < qMin(PageOfOrders, CountRows(QStringLiteral("V_Trade"), {})))
        throw std::runtime_error("the search window did not fill its page");
    row.note = QStringLiteral("%1 orders listed; the backup before it took %2 ms")
                   .arg(listed)
                   .arg(backups.median(), 0, 'f', 0);
    return {row};
}

/*
 * Describes the supplier analysis as a profile of columns, reader and export, which the
 * constructor hands to StatisticsLedgerWindow to run. The export works from the records in the
 * grid, not from a new reading: it has a file chosen, gathers the rows as texts and writes them
 * under a progress window.
 */
#include "statistics/staProvider.h"

#include "platform/dialogs/UserDialogs.h"
#include "statistics/ProviderAnalysis.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"

namespace staprovider_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("供应商分析");
    p.frame.gridName = QStringLiteral("DBGrid1");
    p.frame.columns = {{QStringLiteral("供应商名称"), QStringLiteral("Name"), 180},
                       {QStringLiteral("库存商品数量"), QStringLiteral("Stock"), 110},
                       {QStringLiteral("库存商品金额"), QStringLiteral("Total"), 110},
                       {QStringLiteral("销售额"), QStringLiteral("Sale"), 110},
                       {QStringLiteral("毛利"), QStringLiteral("Profit"), 110}};
    p.frame.wheelMovesRow = true;
    p.scratch = ProviderLedger();
    p.lastDayCompared = true;
    // The second argument, the choice, goes unused: the analysis depends on the period alone.
    p.read = [](const LedgerPeriod &period, const QString &) { return ReadProviderAnalysis(period); };
    p.exportRows = ExportProviderAnalysis;
    return p;
}

} // namespace staprovider_detail

TForm_staProvider::TForm_staProvider(QWidget *parent)
    : StatisticsLedgerWindow(staprovider_detail::profile(), parent)
{}

void ExportProviderAnalysis(RecordGrid *grid)
{
    const RecordTableModel *records = grid->records();
    // Checked before the file is asked for, so an empty grid costs the user no needless choice. An
    // empty path below means none was chosen and ends the export without a message.
    if (records->rowCount() == 0) {
        dialogs().info(QStringLiteral("数据为空，导出失败！"));
        return;
    }
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    QList<QStringList> rows;
    for (int row = 0; row < records->rowCount(); ++row) {
        QStringList cells{records->value(row, QStringLiteral("Name")).toString()};
        // Each figure as the grid shows it, in all its digits.
        for (const char *field : {"Stock", "Total", "Sale", "Profit"})
            cells << records->text(row, QString::fromLatin1(field));
        rows << cells;
    }
    QString error;
    bool saved = false;
    {
        // The block ends the progress object's life before the result is reported; saved and error
        // are declared outside it because they are needed afterwards.
        const auto progress = ShowImportProgress(grid->window(), rows.size());
        saved = WriteProviderWorkbook(path, rows, [&] { progress->stepHeld(); }, &error);
    }
    ShowExportResult(saved, error, path);
}

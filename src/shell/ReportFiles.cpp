/*
 * Finds the template file that belongs to a report and style, prints with it, stores a changed
 * style and puts a template's backup back. A look-up goes from report name to chosen style in
 * table report, from both to a file name in reportSource, and from there to a path in the Report
 * folder. Printing and restoring check that the file exists, since a path alone does not prove it.
 */
#include "shell/ReportFiles.h"

#include "core/AppGlobals.h"
#include "core/FolderEntries.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace reportfiles_detail {

const QString Waybill = QStringLiteral("货运单");
const QString BackupPrefix = QStringLiteral("复件 ");

// The report row and template rows are addressed by rowid: it names exactly the row found.
QVariant templateRow(const QString &reportName, const QString &style)
{
    // An invalid result means that no such template row exists; SaveReportStyle tests for this
    // with isValid().
    return Db::scalar(AuxConnStr,
                      QStringLiteral("select rowid from reportSource where ReportName=? and "
                                     "Style=?"),
                      {reportName, style});
}

} // namespace reportfiles_detail

QString ReportFolder()
{
    return EntryIgnoringCase(QDir(AppDir), QStringLiteral("Report"),
                                                 QDir::Dirs);
}

QString ReportFilePath(const QString &file)
{
    // Separators of both kinds are refused on every platform: "../x", "a\b" and ".." all give an
    // empty path.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        file.contains(QChar(0)) || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    return EntryIgnoringCase(QDir(ReportFolder()), file, QDir::Files);
}

QString GetReportStyle(const QString &reportName)
{
    return Db::scalar(AuxConnStr, QStringLiteral("select Style from report where ReportName=?"),
                      {reportName})
        .toString();
}

QString GetReportFile(const QString &reportName, const QString &style)
{
    return Db::scalar(AuxConnStr,
                      QStringLiteral("select File from reportSource where ReportName=? and "
                                     "Style=?"),
                      {reportName, style})
        .toString();
}

QString FindReportTemplate(const QString &reportName)
{
    return ReportFilePath(GetReportFile(reportName, GetReportStyle(reportName)));
}

bool PrintReport(const QString &reportName, const Report::ReportData &data, QWidget *parent,
                 const QString &style, QString *error)
{
    const QString chosen = style.isEmpty() ? GetReportStyle(reportName) : style;
    const QString path = ReportFilePath(GetReportFile(reportName, chosen));
    // Stopping here leaves *error untouched, so a caller can tell a missing template from one that
    // failed while printing.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return Report::runReport(path, data, BaseSettings.SkipPreView, parent, error);
}

SaveReportStyleResult SaveReportStyle(const ReportStyleChange &change)
{
    using namespace reportfiles_detail;
    // Choice and rename belong together: were just one stored, the report could name a style that
    // no template has. Both ways out commit before they return.
    Db::Transaction tx(AuxConnStr);
    const auto storeChoice = [&] {
        Db::exec(AuxConnStr, QStringLiteral("update report set Style=? where ReportName=?"),
                 {change.NewStyle, change.ReportName});
    };
    // Looked up under the old name before any rename. For other reports, or when the old style has
    // no template, just the choice is stored.
    const QVariant shown = templateRow(change.ReportName, change.OldStyle);
    if (shown.isValid() && change.ReportName == Waybill) {
        const QVariant other = templateRow(change.ReportName, change.NewStyle);
        // Comparing rowids lets an unchanged name pass. With A in row 1 and B in row 2, A to B
        // clashes (2 is not 1) and B is chosen; B to B finds row 2 twice and goes on; A to C finds
        // no other row, so row 1 is renamed to C.
        if (other.isValid() && other.toLongLong() != shown.toLongLong()) {
            storeChoice();
            tx.commit();
            return SaveReportStyleResult::WaybillStyleExists;
        }
        if (change.StyleChanged) {
            Db::exec(AuxConnStr, QStringLiteral("update reportSource set Style=? where rowid=?"),
                     {change.NewStyle, shown});
        }
    }
    storeChoice();
    tx.commit();
    return SaveReportStyleResult::Saved;
}

RestoreReportResult RestoreReportTemplate(const QString &reportName, const QString &style,
                                          QString *error)
{
    const QString file = GetReportFile(reportName, style);
    if (file.isEmpty())
        return RestoreReportResult::NoTemplate;
    const QString path = ReportFilePath(file);
    // The prefix is added before the check, so the backup's name has to pass the same plain-name
    // rule.
    const QString copy = ReportFilePath(reportfiles_detail::BackupPrefix + file);
    if (path.isEmpty() || copy.isEmpty() || !QFileInfo(path).isFile() || !QFileInfo(copy).isFile())
        return RestoreReportResult::FileMissing;

    // The backup's content replaces the template in one rename: whatever fails, the old
    // template or the restored one is there, and the backup is never touched.
    QFile source(copy);
    // QSaveFile writes to a temporary file beside the target and renames it in commit(); a return
    // before that discards the temporary file.
    QSaveFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        // The target is opened only after the source, so an open source means that the target
        // failed.
        if (error)
            *error = source.isOpen() ? target.errorString() : source.errorString();
        return RestoreReportResult::Failed;
    }
    const QByteArray content = source.readAll();
    // A short write counts as a failure, so a cut-off template is never committed.
    if (target.write(content) != content.size() || !target.commit()) {
        if (error)
            *error = target.errorString();
        return RestoreReportResult::Failed;
    }
    return RestoreReportResult::Restored;
}

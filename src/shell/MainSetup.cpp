/*
 * Brings the data file's schema up to date and loads the session's settings from it.
 * ApplySchemaPatches first runs the column patches, chosen by the level stored in zt_baseInfo, and
 * then turns the pending indexes, views and kept tables into background steps. Each step records
 * its result in a list shared with ApplySchemaPatches, which reports the failures as an outcome
 * that the message functions turn into text. The remaining functions fill BaseSettings, stamp the
 * day's date and warn about shop sessions close to expiry.
 */
#include "shell/MainSetup.h"

#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "core/SettingsRecord.h"
#include "core/TextIndexes.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace mainsetup_detail {

// An empty connection name stands for the main data file.
QString connOrMain(const QString &connName)
{
    return connName.isEmpty() ? MainConnStr : connName;
}

// A patch probes a column by selecting it; only a failed probe adds the column.
bool columnAnswers(const QString &conn, const QString &sql)
{
    // Any SQL error counts as a missing column. If the column exists after all, the ALTER TABLE
    // that follows fails as a duplicate and ends in the patch's own catch.
    try {
        Db::select(conn, sql);
        return true;
    } catch (const Db::SqlError &) {
        return false;
    }
}

// What became of one step of the upgrade.
struct StepResult
{
    // Stays false when the step was not reached or was interrupted.
    bool ran = false;
    // Not set for a step skipped because of its source; afterSource marks that case.
    bool failed = false;
    QString afterSource;      // not made: the kept table it is drawn from was not made
    Db::WriteFailure failure; // SQLite's, when the step failed on a statement
    QString message;          // the failure's own text
};

// Names a step for the user. The same text serves the progress display, after 正在, and the line
// that reports a failure.
QString stepText(const SchemaUpgrade &upgrade)
{
    switch (upgrade.kind) {
    case SchemaUpgrade::Kind::RetiredIndex:
        return QStringLiteral("删除旧索引 ") + upgrade.name;
    case SchemaUpgrade::Kind::Index:
        return QStringLiteral("建立索引 ") + upgrade.name;
    case SchemaUpgrade::Kind::View:
        return QStringLiteral("建立视图 ") + upgrade.name;
    // Kept tables take the return after the switch. Without a default label the compiler can still
    // warn when a new kind is not handled.
    case SchemaUpgrade::Kind::KeptTable:
        break;
    }
    return QStringLiteral("建立数据表 ") + upgrade.name;
}

// The bytes the rows of `table` take in the file (not its indexes); 0 when unknown.
qint64 tableBytes(const QString &conn, const QString &table)
{
    // dbstat is an optional SQLite table; where the library lacks it, the query fails and the size
    // counts as unknown. With aggregate = 1 there is one row for the whole table, and coalesce
    // gives 0 when the name is not found.
    try {
        return Db::scalar(conn,
                          QStringLiteral("SELECT coalesce(sum(pgsize), 0) FROM dbstat "
                                         "WHERE name = ? AND aggregate = 1"),
                          {table})
            .toLongLong();
    } catch (const Db::SqlError &) {
        return 0;
    }
}

// The room a step that failed on a full disk needed: it makes its rows or index from the tables
// it reads, so about as much as they take.
qint64 roomNeeded(const QString &conn, const SchemaUpgrade &upgrade, const StepResult &result)
{
    // Stays 0 unless the step itself ran into a full disk. With two source tables of 4 MB and 1 MB
    // the estimate is 5 MB; a table of unknown size adds nothing.
    qint64 needed = 0;
    if (result.afterSource.isEmpty() &&
        Db::troubleOf(result.failure) == Db::WriteTrouble::DiskFull) {
        for (const QString &table : upgrade.reads)
            needed += tableBytes(conn, table);
    }
    return needed;
}

// Picks the most specific explanation: a source table that was not made, then an error that is not
// a write trouble with its own text, then the worded write failure with the room needed.
QString reasonOf(const StepResult &result, qint64 neededBytes)
{
    if (!result.afterSource.isEmpty())
        return QStringLiteral("它所依据的数据表 %1 没有建立").arg(result.afterSource);
    if (Db::troubleOf(result.failure) == Db::WriteTrouble::None)
        return QStringLiteral("出错：") + result.message;
    return Db::writeFailureReason(result.failure, QStringLiteral("数据文件"), neededBytes);
}

// The step that makes `upgrade` on `conn`, recording into `results` at `index` how it went; it
// throws only when the program ends meanwhile (the statement interrupted).
BackgroundStep upgradeStep(const QString &conn, const SchemaUpgrade &upgrade, qsizetype index,
                           const std::shared_ptr<QList<StepResult>> &results,
                           const std::shared_ptr<QStringList> &notMade)
{
    // The lambda copies its arguments and shares the two lists, so a step can outlive the call
    // that made it. Steps must run one after another in list order, because each reads the names
    // that earlier ones put into notMade.
    return {QStringLiteral("正在") + stepText(upgrade), [=] {
                StepResult &result = (*results)[index];
                for (const QString &source : upgrade.drawnFrom) {
                    // SQLite compares table names without regard to case, so this does too.
                    if (notMade->contains(source, Qt::CaseInsensitive)) {
                        result.ran = true;
                        result.afterSource = source;
                        // A skipped step counts as not made as well, which carries the failure on:
                        // if A fails, B drawn from A is skipped, and C drawn from B is skipped
                        // with B as its source.
                        notMade->append(upgrade.name);
                        return;
                    }
                }
                try {
                    upgrade.make(conn);
                    result.ran = true;
                    return;
                } catch (const Db::SqlError &e) {
                    // Interruption is passed on with ran still false, so the steps behind it don't
                    // start and ApplySchemaPatches can tell it from a failure.
                    if (e.resultCode() == SQLITE_INTERRUPT)
                        throw;
                    result.failure = Db::writeFailureOf(e);
                    result.message = e.driverMessage();
                } catch (const std::exception &e) {
                    result.message = QString::fromUtf8(e.what());
                }
                // Other errors end here and are not thrown on, so one failed step doesn't stop the
                // independent ones after it.
                result.ran = true;
                result.failed = true;
                notMade->append(upgrade.name);
            }};
}

} // namespace mainsetup_detail

// Reads the patch level stored as text in FX_ID. An empty or non-numeric value gives 0, which
// makes both patches run; a database error goes on to the caller.
int SchemaPatchLevel(const QString &connName)
{
    const QVariant level =
        Db::scalar(mainsetup_detail::connOrMain(connName),
                   QStringLiteral("SELECT FX_ID FROM zt_baseInfo LIMIT 1"));
    bool ok = false;
    const int value = level.toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Adds FoldAdr to zt_baseInfo and raises the level. The column is probed first, so a repeated run
// doesn't try to add it twice.
void PatchSchema110727(const QString &connName)
{
    const QString conn = mainsetup_detail::connOrMain(connName);
    try {
        if (!mainsetup_detail::columnAnswers(
                conn, QStringLiteral("SELECT FoldAdr FROM zt_baseInfo LIMIT 1")))
            Db::exec(conn, QStringLiteral("ALTER TABLE zt_baseInfo ADD COLUMN FoldAdr "
                                          "INTEGER NOT NULL DEFAULT 1"));
        Db::exec(conn, QStringLiteral("UPDATE zt_baseInfo SET FX_ID = ?"),
                 {QStringLiteral("110727")});
        // A newly added column already holds 1 through its default; this also sets it where the
        // column existed before.
        Db::exec(conn, QStringLiteral("UPDATE zt_baseInfo SET FoldAdr = 1"));
    } catch (const std::exception &) {
        // The level stays lower and the patch runs again at the next start.
    }
}

// Adds the two session columns to zt_Shop. Each has its own probe, so a run that broke off between
// them continues with the one still lacking.
void PatchSchema111031(const QString &connName)
{
    const QString conn = mainsetup_detail::connOrMain(connName);
    try {
        if (!mainsetup_detail::columnAnswers(conn, QStringLiteral("SELECT Ssession FROM zt_Shop")))
            Db::exec(conn, QStringLiteral("ALTER TABLE zt_Shop ADD COLUMN Ssession "
                                          "TEXT COLLATE NOCASE DEFAULT ''"));
        if (!mainsetup_detail::columnAnswers(
                conn, QStringLiteral("SELECT Sgettime FROM zt_Shop LIMIT 1")))
            Db::exec(conn, QStringLiteral("ALTER TABLE zt_Shop ADD COLUMN Sgettime TEXT"));
        // The level is raised last, so a failure in either column leaves it lower and the patch is
        // tried again.
        Db::exec(conn, QStringLiteral("UPDATE zt_baseInfo SET FX_ID = ?"),
                 {QStringLiteral("111031")});
    } catch (const std::exception &) {
        // As above.
    }
}

// Applies all pending upgrades and reports those that were not made. With a run function the steps
// are handed to it; with an empty one they run here, in order, before the call returns.
SchemaUpgradeOutcome ApplySchemaPatches(const QString &connName, const SchemaUpgradeRun &run)
{
    using namespace mainsetup_detail;
    SchemaUpgradeOutcome outcome;
    int level = 0;
    try {
        level = SchemaPatchLevel(connName);
    } catch (const std::exception &) {
        // If the level can't be read, nothing is attempted and the outcome lists no failures.
        return outcome;
    }
    // The level is read once for both tests: 0 runs both patches in order, 110727 runs the second
    // alone.
    if (level < 110727)
        PatchSchema110727(connName);
    if (level < 111031)
        PatchSchema111031(connName);

    const QString conn = connOrMain(connName);
    QList<SchemaUpgrade> upgrades;
    try {
        // The order matters, as a step can be skipped for a source only when that source stands
        // earlier in the list. The lists are asked for after the column patches, so they see the
        // patched tables.
        upgrades = PendingSchemaIndexes(conn) + PendingSchemaViews(conn) + PendingKeptTables(conn);
    } catch (const std::exception &) {
        // A file whose schema cannot be read now is looked at again at the next opening.
        return outcome;
    }
    // Sized in advance, so each step writes to its own element and one that didn't run keeps the
    // defaults.
    const auto results = std::make_shared<QList<StepResult>>(upgrades.size());
    const auto notMade = std::make_shared<QStringList>();
    QList<BackgroundStep> steps;
    for (qsizetype i = 0; i < upgrades.size(); ++i)
        steps.append(upgradeStep(conn, upgrades.at(i), i, results, notMade));
    QString failure; // of the run itself, before a step
    try {
        if (run) {
            run(steps);
        } else {
            for (const BackgroundStep &step : steps)
                step.run();
        }
    } catch (const Db::SqlError &e) {
        // An interruption is kept apart from a failure: the steps left over are not reported.
        if (e.resultCode() == SQLITE_INTERRUPT)
            outcome.interrupted = true;
        else
            failure = e.driverMessage();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    for (qsizetype i = 0; i < upgrades.size(); ++i) {
        StepResult &result = (*results)[i];
        // A step that didn't run without an interruption is reported with the error of the run
        // itself.
        if (!result.ran && !outcome.interrupted) {
            // The run itself failed before this step.
            result.failed = true;
            result.message = failure;
        }
        // Steps skipped for their source have failed unset but are listed too.
        if (result.failed || !result.afterSource.isEmpty()) {
            SchemaUpgradeFailure failed;
            failed.name = upgrades.at(i).name;
            failed.step = stepText(upgrades.at(i));
            failed.trouble = Db::troubleOf(result.failure);
            failed.failure = result.failure;
            // Computed before the reason, whose text may use it.
            failed.neededBytes = roomNeeded(conn, upgrades.at(i), result);
            failed.reason = reasonOf(result, failed.neededBytes);
            outcome.failures.append(failed);
        }
    }
    return outcome;
}

// Gives one line per failure, the step and its reason, as in 建立数据表 B：它所依据的数据表 A 没有建立.
QString SchemaUpgradeFailureLines(const SchemaUpgradeOutcome &outcome)
{
    QStringList lines;
    for (const SchemaUpgradeFailure &failure : outcome.failures)
        lines << failure.step + QStringLiteral("：") + failure.reason;
    return lines.join(u'\n');
}

// An empty text means there is nothing to show. After an interruption that holds even if some
// steps had failed before it.
QString SchemaUpgradeFailureMessage(const SchemaUpgradeOutcome &outcome)
{
    if (outcome.failures.isEmpty() || outcome.interrupted)
        return QString();
    return QStringLiteral("数据文件没有全部升级完成，以下各项没有做成：\n") +
           SchemaUpgradeFailureLines(outcome) +
           QStringLiteral("\n\n用到这些数据的窗口暂时不能使用。请排除上述问题后重新启动本程序，"
                          "完成升级。");
}

QString ReadOnlySessionMessage()
{
    return Db::sentence(ReadOnlyDataFileReason()) +
           QStringLiteral("\n本次只能查看数据，所做的修改都不能保存，数据文件也不能升级。"
                          "请把它改为可写后重新启动本程序。");
}

// Writes the current date and time unless initDate is today's date, so repeated starts on one day
// write once. The comparison is by text, so the caller must pass the form Clock::dateText gives,
// or an empty string for no usable date.
void StampInitDate(const QString &initDate)
{
    if (initDate.isEmpty() || initDate != Clock::dateText(Clock::today()))
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_baseInfo SET initDate = ?"),
                 {Clock::dateTimeText(Clock::now())});
}

// Loads the settings row into BaseSettings and returns false when there is none, leaving the
// defaults. bHotKey may be null; otherwise it is set in both cases.
bool LoadSettingsAtShow(bool *bHotKey)
{
    const BaseInfoRecord settings = ReadBaseInfo();
    if (bHotKey)
        *bHotKey = settings.bHotKey;
    if (!settings.hasRow()) {
        BaseSettings = TBaseSettings();
        return false;
    }
    BaseSettings = BaseSettingsOf(settings);
    // The stored value carries a time as well; parsing and formatting it again leaves the bare
    // date that StampInitDate compares. An unreadable value becomes empty and is stamped anew.
    const QDate initDate = Clock::parseDate(settings.initDate);
    StampInitDate(initDate.isValid() ? Clock::dateText(initDate) : QString());
    return true;
}

void AppendSettingsRow()
{
    BaseInfoRecord added;
    added.flag = QStringLiteral("OK");
    WriteBaseInfo(BaseInfoRecord(), added);
}

// Lists a warning for each 淘宝网 shop whose session, counted as 365 days from Sgettime, has ended or
// has at most ten full days left. Shops with an empty or unreadable time are passed over.
QStringList SessionExpiryWarnings()
{
    QStringList warnings;
    const Db::Rows shops = Db::select(
        MainConnStr,
        QStringLiteral(
            "SELECT RecID, Name, Sgettime FROM zt_Shop WHERE \"Type\" = ? ORDER BY RecID"),
        {QStringLiteral("淘宝网")});
    const QDateTime now = Clock::now();
    for (const QSqlRecord &shop : shops) {
        const QString fetched = shop.value(QStringLiteral("Sgettime")).toString();
        if (fetched.isEmpty())
            continue;
        const QDateTime fetchedAt = Clock::parseDateTime(fetched);
        if (!fetchedAt.isValid())
            continue;
        // Negative once the year is over. A session fetched 360 days ago has 5.0 left and is
        // reported with 5 days.
        const double left = now.secsTo(fetchedAt.addDays(365)) / 86400.0;
        // The fraction is dropped, so 10.5 becomes 10 and still warns, 11.0 doesn't, and 0.5
        // becomes 0, which is reported as expired.
        const int days = int(std::trunc(left));
        const QString name = shop.value(QStringLiteral("Name")).toString();
        if (days >= 1 && days <= 10)
            warnings << QStringLiteral("淘宝店铺：“") + name + QStringLiteral("” Session 还有") +
                            QString::number(days) +
                            QStringLiteral("天到期(1年)请尽快重新获取session！");
        else if (days < 1)
            warnings << QStringLiteral("淘宝店铺：“") + name +
                            QStringLiteral("” Session (1年)已到期！请重新获取Session，才能抓单！");
    }
    return warnings;
}

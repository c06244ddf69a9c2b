#include "shell/MainSetup.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "core/TextIndexes.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <cmath>

namespace mainsetup_detail {

QString connOrMain(const QString &connName)
{
    return connName.isEmpty() ? MainConnStr : connName;
}

// A patch probes a column by selecting it; only a failed probe adds the column.
bool columnAnswers(const QString &conn, const QString &sql)
{
    try {
        Db::select(conn, sql);
        return true;
    } catch (const Db::SqlError &) {
        return false;
    }
}

} // namespace mainsetup_detail

int SchemaPatchLevel(const QString &connName)
{
    const QVariant level =
        Db::scalar(mainsetup_detail::connOrMain(connName),
                   QStringLiteral("SELECT FX_ID FROM zt_baseInfo LIMIT 1"));
    bool ok = false;
    const int value = level.toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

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
        Db::exec(conn, QStringLiteral("UPDATE zt_baseInfo SET FoldAdr = 1"));
    } catch (const std::exception &) {
        // The level stays lower and the patch runs again at the next start.
    }
}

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
        Db::exec(conn, QStringLiteral("UPDATE zt_baseInfo SET FX_ID = ?"),
                 {QStringLiteral("111031")});
    } catch (const std::exception &) {
        // As above.
    }
}

void ApplySchemaPatches(const QString &connName, const SchemaUpgradeRun &run)
{
    int level = 0;
    try {
        level = SchemaPatchLevel(connName);
    } catch (const std::exception &) {
        return;
    }
    if (level < 110727)
        PatchSchema110727(connName);
    if (level < 111031)
        PatchSchema111031(connName);
    try {
        const QString conn = mainsetup_detail::connOrMain(connName);
        QList<std::function<void()>> steps;
        for (const SchemaUpgrade &upgrade :
             PendingSchemaIndexes(conn) + PendingSchemaViews(conn) + PendingKeptTables(conn))
            steps.append([make = upgrade.make, conn] { make(conn); });
        if (run) {
            run(steps);
        } else {
            for (const std::function<void()> &step : steps)
                step();
        }
    } catch (const std::exception &) {
        // Searches read the rows meanwhile; the indexes are tried again at the next start.
    }
}

void StampInitDate(const QString &initDate)
{
    if (initDate.isEmpty() || initDate != Clock::dateText(Clock::today()))
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_baseInfo SET initDate = ?"),
                 {Clock::dateTimeText(Clock::now())});
}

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
        const double left = now.secsTo(fetchedAt.addDays(365)) / 86400.0;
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

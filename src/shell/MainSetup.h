#pragma once

#include "platform/db/WriteFailures.h"
#include "ui/BackgroundSteps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The work the main window does when it is created and first shown.

// The patches work on the main data file unless another connection is named (the restore
// brings a copy of an older shape up to date with them before it replaces anything).

// Schema level of the data file: zt_baseInfo.FX_ID as an integer; 0 when empty, missing or
// not a number (the patches are safe to repeat).
int SchemaPatchLevel(const QString &connName = QString());

// Adds zt_baseInfo.FoldAdr (true) and sets the level 110727. Any error stops the patch
// silently; it is tried again at the next start.
void PatchSchema110727(const QString &connName = QString());
// Adds zt_Shop.Ssession and zt_Shop.Sgettime and sets the level 111031; errors as above.
void PatchSchema111031(const QString &connName = QString());
// Runs the work that brings the file up to the shipped schema, each step in turn (a step uses Db
// calls only, on the connection name it was made for), in its own way: start-up shows a progress
// window meanwhile. Unset: each step runs at once, in the caller's thread.
using SchemaUpgradeRun = std::function<void(const QList<BackgroundStep> &steps)>;
// The caption of the progress window of the upgrade, at start-up and in a restore.
inline const QString SchemaUpgradeCaption = QStringLiteral("正在升级数据文件...   请耐心等待");

// A step of the upgrade that was not done, and why, both for the user.
struct SchemaUpgradeFailure
{
    QString name;   // the index or the kept table
    QString step;   // what was not done: "建立索引 zt_Trade_CodID_PostID"
    QString reason; // why: the disk is full, with the room there is and the room it needs; the
                    // file cannot be written; the kept table it is drawn from was not made; or
                    // the error's own text
    Db::WriteTrouble trouble = Db::WriteTrouble::None; // the disk's or the other program's part
    // What SQLite said of the failed statement, and the room the step needed: a caller that
    // removes files of its own afterwards words a full disk again with the room left then.
    Db::WriteFailure failure;
    qint64 neededBytes = 0;
};

// What the upgrade at an opening could not do; nothing when it did everything.
struct SchemaUpgradeOutcome
{
    QList<SchemaUpgradeFailure> failures; // in the order of the steps
    // The program began to end while the steps ran: the steps not done are done at the next
    // opening, and nothing is to be told.
    bool interrupted = false;
};

// Runs the patches the stored level still lacks, in order, then makes the indexes and the kept
// tables (text indexes, line sums) the file lacks or holds in an older definition
// (PendingSchemaIndexes, PendingKeptTables: a file older than them gets them once, which takes a
// while on a large shop) through `run`. The patches stop silently at an error, as above. A step
// that fails is rolled back and the next ones run all the same, but for the kept tables drawn
// from a kept table not made; what was not made is tried again at the next opening.
SchemaUpgradeOutcome ApplySchemaPatches(const QString &connName = QString(),
                                        const SchemaUpgradeRun &run = {});

// The lines naming each step not done with its reason, one a line; empty when none failed.
QString SchemaUpgradeFailureLines(const SchemaUpgradeOutcome &outcome);
// What the user is told at the start after an upgrade that could not do everything; empty when
// there is nothing to tell.
QString SchemaUpgradeFailureMessage(const SchemaUpgradeOutcome &outcome);

// What the start tells once the main window stands on a data file that can only be read: why,
// and that the session can only look at the data.
QString ReadOnlySessionMessage();

// `initDate` is the stored date of the last start as "yyyy-MM-dd"; when it is empty or not
// today, zt_baseInfo.initDate becomes now.
void StampInitDate(const QString &initDate);

// Reads the settings row into BaseSettings and stamps the start of the day. Returns false when
// zt_baseInfo has no row (BaseSettings then keeps its initial values); `bHotKey` receives the
// row's boss-key switch. Database errors propagate.
bool LoadSettingsAtShow(bool *bHotKey = nullptr);
// Appends the settings row of an empty zt_baseInfo: flag "OK", every other column its default.
void AppendSettingsRow();

// The warnings for 淘宝网 shops whose session key (valid one year from Sgettime) ends within
// ten days or has ended, one text per shop in table order.
QStringList SessionExpiryWarnings();

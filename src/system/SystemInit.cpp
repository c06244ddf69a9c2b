/*
 * Empties the tables of the chosen groups and stores the stock switch, all in one transaction.
 * RunSystemInit first checks that the data file can be written, then asks the user, and copies the
 * file before it deletes anything; each early return carries a message that says why nothing was
 * done. InitGroupsInOrder decides which tables belong to a group, and EmptyTable clears them one
 * by one. BaseSettings.bCloseStock is the running program's copy of the stored switch, set here
 * and by LoadStockSwitch.
 */
#include "system/SystemInit.h"

#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "core/SettingsRecord.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"
#include "shell/Backup.h"
#include "shell/BackupFiles.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace systeminit_detail {

// Copies the data file into a new keep; empty with the message when none could be made.
QString keepData(QString *error)
{
    const QString folder = BackupFiles::keepFolder(AutoBackupFolder());
    Db::WriteFailure failure;
    const QString keep = BackupFiles::newKeepFile(folder, &failure);
    // The copy is tried only when a keep file could be named. If the copying fails, the file is
    // removed, so that no partial copy is left to be taken for a good one.
    if (keep.isEmpty() || !BackupFiles::copyDatabase(MainDbPath, keep, &failure)) {
        if (!keep.isEmpty())
            QFile::remove(keep);
        // `error` may be null when the caller does not want the reason; the empty result alone
        // tells of the failure.
        if (error)
            *error = CopyFailureReason(failure, MainDbPath, QStringLiteral("副本"));
        return QString();
    }
    return keep;
}

} // namespace systeminit_detail

// The list is built on the first call and lives as long as the program, so callers may hold the
// reference. Its order is the order of emptying, whatever order the groups were chosen in.
const QList<InitGroupTables> &InitGroupsInOrder()
{
    static const QList<InitGroupTables> groups = {
        {InitGroup::Sales,
         QStringLiteral("销售数据"),
         {QStringLiteral("zt_Trade"), QStringLiteral("zt_TradeGoods"),
          QStringLiteral("zt_TradeLog")}},
        {InitGroup::Customers,
         QStringLiteral("客户数据"),
         {QStringLiteral("zt_Customer"), QStringLiteral("zt_CustomerClass"),
          QStringLiteral("zt_CustomerScore"), QStringLiteral("zt_member_Grade"),
          QStringLiteral("zt_Provider"), QStringLiteral("zt_Provider_Goods")}},
        {InitGroup::Goods,
         QStringLiteral("货品数据"),
         {QStringLiteral("zt_Goods"), QStringLiteral("zt_GoodsDesc"),
          QStringLiteral("zt_GoodsFit"), QStringLiteral("zt_GoodsFit_Detail"),
          QStringLiteral("zt_Pic_Path"), QStringLiteral("zt_Pic_Log"),
          QStringLiteral("zt_StockCheck"), QStringLiteral("zt_StockCheck_Detail"),
          QStringLiteral("zt_StockChgLog"), QStringLiteral("zt_StockIN"),
          QStringLiteral("zt_StockIN_Detail"), QStringLiteral("zt_StockOut"),
          QStringLiteral("zt_StockOut_Detail")}},
        {InitGroup::GoodsClasses, QStringLiteral("货品分类"), {QStringLiteral("zt_GoodsClass")}},
        {InitGroup::Notes,
         QStringLiteral("记事本"),
         {QStringLiteral("zt_Notes"), QStringLiteral("zt_NotesClass")}},
        {InitGroup::Sms,
         QStringLiteral("短信数据"),
         {QStringLiteral("zt_sms_rcv"), QStringLiteral("zt_sms_Snding"),
          QStringLiteral("zt_sms_title")}},
        {InitGroup::Basics,
         QStringLiteral("基础数据"),
         {QStringLiteral("zt_cache"), QStringLiteral("zt_ColorList"),
          QStringLiteral("zt_packageList"), QStringLiteral("zt_place"), QStringLiteral("zt_Shop"),
          QStringLiteral("zt_SndStyle"), QStringLiteral("zt_SpecList"),
          QStringLiteral("zt_StockIN_Reason"), QStringLiteral("zt_StockOut_Reason"),
          QStringLiteral("zt_TradeStyle"), QStringLiteral("zt_Unit")}},
    };
    return groups;
}

// A table name cannot be bound as a parameter and goes into the SQL as text, so its form is
// checked first: "zt_Goods" passes, while "zt Goods" throws before any statement runs. The rows
// go, the table itself stays.
void EmptyTable(const QString &table)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch())
        throw std::invalid_argument("not a table name");
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM %1").arg(Db::quoteName(table)));
}

// Refreshes this one field of BaseSettings from the stored record and leaves its other fields
// alone.
bool LoadStockSwitch()
{
    BaseSettings.bCloseStock = ReadBaseInfo().bCloseStock;
    return BaseSettings.bCloseStock;
}

InitOutcome RunSystemInit(const InitChoice &choice, const AskUser &ask)
{
    InitOutcome outcome;
    // Nothing could be written: no question, and no copy of the data left behind.
    if (DataFileReadOnly()) {
        outcome.message = Db::sentence(ReadOnlyDataFileReason()) + QStringLiteral("没有初始化。");
        return outcome;
    }
    // With no group chosen nothing is deleted, so there is neither a question nor a copy, and the
    // run only stores the stock switch.
    if (choice.isAnyGroupChosen()
        && !ask({QStringLiteral("初始化将会清除所有数据，确定初始化吗？"),
                 Question::Buttons::OkCancel, QStringLiteral("请确认")})) {
        outcome.message = QStringLiteral("初始化被取消！");
        return outcome;
    }

    // The write lock is held from before the copy, so nothing the other program writes falls
    // between the copy and the emptying.
    Db::Transaction transaction(MainConnStr);
    if (choice.isAnyGroupChosen()) {
        QString error;
        outcome.keptFile = systeminit_detail::keepData(&error);
        // Without a copy the run ends here, before its first write.
        if (outcome.keptFile.isEmpty()) {
            outcome.message = QStringLiteral("无法保存现有数据的副本，没有初始化：%1").arg(error);
            return outcome;
        }
    }
    for (const InitGroupTables &group : InitGroupsInOrder()) {
        if (!choice.groups.contains(group.group))
            continue;
        for (const QString &table : group.tables)
            EmptyTable(table);
        // No order is left to hold goods.
        if (group.group == InitGroup::Sales) {
            // This matters when the goods are kept: their order counts would otherwise still count
            // deleted orders. When Goods is chosen too, its tables are emptied later in this loop.
            Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET OrderCount = 0"));
            Db::exec(MainConnStr, QStringLiteral("UPDATE zt_GoodsFit SET OrderCount = 0"));
        }
    }
    // Read inside the transaction, so the record is current; `changed` differs from it in the
    // stock switch alone.
    const BaseInfoRecord stored = ReadBaseInfo();
    BaseInfoRecord changed = stored;
    changed.bCloseStock = choice.closeStock;
    WriteBaseInfo(stored, changed);
    transaction.commit();

    // Set after the commit, so that a write that throws leaves the running program with the switch
    // that is still stored.
    BaseSettings.bCloseStock = choice.closeStock;
    outcome.done = true;
    outcome.message = QStringLiteral("初始化完毕！");
    return outcome;
}

#pragma once

#include "core/SettingsRecord.h"

#include <QString>
#include <QStringList>

// What the settings dialog does with the settings row and the seller row, without the window.

// The seller row, appended at once with Country "中国" when the table has none.
UserInfoRecord EnsureUserInfoRow();

// The folder the folder button makes of the file name chosen in the save dialog: its folder
// part with the trailing "/", trimmed of blanks; `message` says why it cannot be taken.
struct BackupFolderChoice
{
    QString folder;
    QString message;
};
BackupFolderChoice BackupFolderOfFile(const QString &fileName);

// Stores `folder` as bakPath of the row `stored` was read from, and nothing else; returns the
// record as it now stands in the table.
BaseInfoRecord StoreBackupPath(const BaseInfoRecord &stored, const QString &folder);

// The controls of the dialog, gathered: the pending settings row and seller row, the texts of
// the points-amount and page-size edits and the per-goods points choice.
struct BaseSetValues
{
    BaseInfoRecord settings;
    UserInfoRecord seller;
    QString scoreValueText;
    QString pageSizeText;
    bool perGoodsScore = false;
};

struct BaseSetOutcome
{
    bool saved = false;
    QString message;
    // What the page-size edit shows afterwards ("30" when it held no whole number).
    QString pageSizeText;
};

// "确定[&O]": refuses a points amount (积分换算金额) that is no amount a currency column keeps as
// typed, naming the box, and one above 10000; an empty box stores 0 (no points by the amount).
// Refuses a whole page size the column cannot hold
// (beyond a 32-bit integer); any other whole page size, 0 and negative ones included, is stored
// as typed, and one that is no whole number (empty, say) becomes 30; refreshes the
// run-time copies the confirmation refreshes in `settings`; sets ScoreStyle; writes what
// changed in both rows against `stored` and `storedSeller` in one transaction.
BaseSetOutcome ConfirmBaseSettings(const BaseInfoRecord &stored,
                                   const UserInfoRecord &storedSeller, BaseSetValues values,
                                   TBaseSettings &settings);

// The shipping styles a matching drop-down offers, in table order.
QStringList ShippingStyleNames();

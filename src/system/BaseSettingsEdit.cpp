/*
 * Checks what the settings dialog gathered and writes it to the settings and seller rows, working
 * on plain records so that no widget is involved. Each write gets the record as it was read beside
 * the changed one, so a caller has to keep the record it loaded and go on with the one
 * StoreBackupPath returns. ConfirmBaseSettings makes its checks before it touches the shared
 * settings or the database, so a refusal leaves both as they were.
 */
#include "system/BaseSettingsEdit.h"

#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>

namespace basesettingsedit_detail {

// A deeper folder does not fit the column the other program reads it from.
constexpr int LongestBackupFolder = 160;
constexpr double LargestPointsAmount = 10000;

} // namespace basesettingsedit_detail

UserInfoRecord EnsureUserInfoRow()
{
    // The row is read again after the write because the record in hand was copied from one that
    // had no row.
    UserInfoRecord seller = ReadUserInfo();
    if (seller.hasRow())
        return seller;
    UserInfoRecord added = seller;
    added.Country = QStringLiteral("中国");
    WriteUserInfo(seller, added);
    return ReadUserInfo();
}

BackupFolderChoice BackupFolderOfFile(const QString &fileName)
{
    using namespace basesettingsedit_detail;
    const QString path = QDir::fromNativeSeparators(fileName);
    // Without a slash lastIndexOf gives -1, so left(0) is empty and the choice is refused below.
    // "D:/bak/a.db" gives "D:/bak/".
    const QString folder = Text::trim(path.left(path.lastIndexOf(u'/') + 1));
    if (folder.isEmpty())
        return {QString(), QStringLiteral("路径不能为空，请重新选择")};
    // The trailing slash counts towards the length: 160 characters pass, 161 are refused.
    if (folder.size() > LongestBackupFolder)
        return {QString(), QStringLiteral("路径太深，请重新选择")};
    return {folder.endsWith(u'/') ? folder : folder + u'/', QString()};
}

BaseInfoRecord StoreBackupPath(const BaseInfoRecord &stored, const QString &folder)
{
    BaseInfoRecord changed = stored;
    changed.bakPath = folder;
    changed.RecID = WriteBaseInfo(stored, changed);
    return changed;
}

BaseSetOutcome ConfirmBaseSettings(const BaseInfoRecord &stored, const UserInfoRecord &storedSeller,
                                   BaseSetValues values, TBaseSettings &settings)
{
    BaseSetOutcome outcome;
    outcome.pageSizeText = values.pageSizeText;
    const TypedMoney points = ReadTypedMoney(values.scoreValueText);
    // An empty box is reported as a fault too, but is let through here as no amount.
    if (!points.ok() && points.fault != MoneyTextFault::Empty) {
        outcome.message = MoneyBoxRefusal(QStringLiteral("积分换算金额"), points.fault);
        return outcome;
    }
    values.settings.bScore_Value = Db::ToCurrency(points.value);
    // The limit itself is allowed: 10000 passes, 10000.01 does not.
    if (values.settings.bScore_Value > basesettingsedit_detail::LargestPointsAmount) {
        outcome.message = QStringLiteral("积分设置中不能设置大于10000的换算金额");
        return outcome;
    }
    // A whole number is stored as typed, 0 and negative ones too (lists then page by 30); one
    // the column cannot hold is refused rather than changed behind the user's back.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString pageSize = Text::trim(values.pageSizeText);
    // " 50 " is stored as 50, while "12.5" or an empty text takes the default. "3000000000"
    // matches the pattern but overflows toInt, so it is refused rather than defaulted.
    if (wholeNumber.match(pageSize).hasMatch()) {
        bool fits = false;
        const int rows = pageSize.toInt(&fits);
        if (!fits) {
            outcome.message = pageSize.startsWith(u'-')
                                  ? QStringLiteral("每页显示的条数太小，无法保存！")
                                  : QStringLiteral("每页显示的条数太大，无法保存！");
            return outcome;
        }
        values.settings.nPageSize = rows;
    } else {
        outcome.pageSizeText = QString::number(DefaultPageSize);
        values.settings.nPageSize = DefaultPageSize;
    }
    // Runs before ScoreStyle is set, so the copy sees the value the record came with, not the
    // choice made in the dialog.
    CopyConfirmedSettings(values.settings, settings);
    values.settings.ScoreStyle = values.perGoodsScore ? 1 : 0;

    // Both rows are saved together: if either write throws, the commit is not reached.
    Db::Transaction transaction(MainConnStr);
    WriteBaseInfo(stored, values.settings);
    WriteUserInfo(storedSeller, values.seller);
    transaction.commit();
    outcome.saved = true;
    outcome.message = QStringLiteral("设置成功！");
    return outcome;
}

QStringList ShippingStyleNames()
{
    QStringList names;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT Style FROM zt_SndStyle ORDER BY rowid")))
        names << row.value(0).toString();
    return names;
}

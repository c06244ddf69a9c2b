/*
 * Loads the settings row and the seller row into records, writes changed columns back and derives
 * the run-time settings. One column list per table drives both directions: it hands a visitor the
 * column name and the matching fields of two records. Reader fills fields from a row, while Differ
 * gathers the changes that writeRow then saves. A caller reads a record, changes a copy and passes
 * both to the writer, and the key in the first decides between updating and inserting.
 */
#include "core/SettingsRecord.h"

#include "platform/db/Database.h"
#include "platform/secrets/Secrets.h"

#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <optional>

namespace settingsrecord_detail {

// Every column of zt_baseInfo the record carries, with the matching fields of two records
// (the same one when only one is needed).
template <typename A, typename B, typename Visit> void baseInfoColumns(A &a, B &b, Visit &&visit)
{
    // A field missing from this list is neither read nor written. The type of the field picks the
    // take and stored overloads, so changing a field's type also changes how its column is
    // converted. The key RecID is left out on purpose: ReadBaseInfo sets it separately, and it can
    // never end up among the changed columns.
    visit(QStringLiteral("negativeStock"), a.negativeStock, b.negativeStock);
    visit(QStringLiteral("bWarningProfitAftSnd"), a.bWarningProfitAftSnd, b.bWarningProfitAftSnd);
    visit(QStringLiteral("bWarningZeroCost"), a.bWarningZeroCost, b.bWarningZeroCost);
    visit(QStringLiteral("SkipPreView"), a.SkipPreView, b.SkipPreView);
    visit(QStringLiteral("bRefuseCreateOrder"), a.bRefuseCreateOrder, b.bRefuseCreateOrder);
    visit(QStringLiteral("SndBillOrder"), a.SndBillOrder, b.SndBillOrder);
    visit(QStringLiteral("nMaxWeight"), a.nMaxWeight, b.nMaxWeight);
    visit(QStringLiteral("bCloseStock"), a.bCloseStock, b.bCloseStock);
    visit(QStringLiteral("bSndSysAftP"), a.bSndSysAftP, b.bSndSysAftP);
    visit(QStringLiteral("bSkipZeroPrice"), a.bSkipZeroPrice, b.bSkipZeroPrice);
    visit(QStringLiteral("bRefuseBlackList"), a.bRefuseBlackList, b.bRefuseBlackList);
    visit(QStringLiteral("bRefuseCreateGoods"), a.bRefuseCreateGoods, b.bRefuseCreateGoods);
    visit(QStringLiteral("bRemarkControl"), a.bRemarkControl, b.bRemarkControl);
    visit(QStringLiteral("bScore"), a.bScore, b.bScore);
    visit(QStringLiteral("ScoreStyle"), a.ScoreStyle, b.ScoreStyle);
    visit(QStringLiteral("bScore_Value"), a.bScore_Value, b.bScore_Value);
    visit(QStringLiteral("bIncludePostage"), a.bIncludePostage, b.bIncludePostage);
    visit(QStringLiteral("bakPath"), a.bakPath, b.bakPath);
    visit(QStringLiteral("nPageSize"), a.nPageSize, b.nPageSize);
    visit(QStringLiteral("bHotKey"), a.bHotKey, b.bHotKey);
    visit(QStringLiteral("bHideTray"), a.bHideTray, b.bHideTray);
    visit(QStringLiteral("bSkipTaobaoCode"), a.bSkipTaobaoCode, b.bSkipTaobaoCode);
    visit(QStringLiteral("FoldAdr"), a.FoldAdr, b.FoldAdr);
    visit(QStringLiteral("bTradeNameAsGoodsName"), a.bTradeNameAsGoodsName,
          b.bTradeNameAsGoodsName);
    visit(QStringLiteral("TaobaoCode2GoodsSpec"), a.TaobaoCode2GoodsSpec, b.TaobaoCode2GoodsSpec);
    visit(QStringLiteral("bSearchGoodsNO"), a.bSearchGoodsNO, b.bSearchGoodsNO);
    visit(QStringLiteral("GoodsNOTagHead"), a.GoodsNOTagHead, b.GoodsNOTagHead);
    visit(QStringLiteral("GoodsNOTagTail"), a.GoodsNOTagTail, b.GoodsNOTagTail);
    // The arrays count from 0 and the columns from 1, so index 0 goes with SndStyle1_Shop,
    // SndStyle1_Soft and SndStyle1_Type.
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        visit(QStringLiteral("SndStyle") + number + QStringLiteral("_Shop"), a.SndStyleShop[i],
              b.SndStyleShop[i]);
        visit(QStringLiteral("SndStyle") + number + QStringLiteral("_Soft"), a.SndStyleSoft[i],
              b.SndStyleSoft[i]);
        visit(QStringLiteral("SndStyle") + number + QStringLiteral("_Type"), a.SndStyleType[i],
              b.SndStyleType[i]);
    }
    visit(QStringLiteral("bAutoSpecDel"), a.bAutoSpecDel, b.bAutoSpecDel);
    // The bound must match the size of sSpecDel in the record; index 15 goes with the column
    // sSpecDel16.
    for (int i = 0; i < 16; ++i)
        visit(QStringLiteral("sSpecDel") + QString::number(i + 1), a.sSpecDel[i], b.sSpecDel[i]);
    visit(QStringLiteral("bIE8"), a.bIE8, b.bIE8);
    visit(QStringLiteral("bQLN"), a.bQLN, b.bQLN);
    visit(QStringLiteral("QLNURL"), a.QLNURL, b.QLNURL);
    visit(QStringLiteral("SMSUserName"), a.SMSUserName, b.SMSUserName);
    visit(QStringLiteral("SMSPWD"), a.SMSPWD, b.SMSPWD);
    visit(QStringLiteral("flag"), a.flag, b.flag);
    visit(QStringLiteral("FX_ID"), a.FX_ID, b.FX_ID);
    visit(QStringLiteral("initDate"), a.initDate, b.initDate);
    visit(QStringLiteral("upgrade"), a.upgrade, b.upgrade);
    visit(QStringLiteral("ShowTip"), a.ShowTip, b.ShowTip);
}

template <typename A, typename B, typename Visit> void userInfoColumns(A &a, B &b, Visit &&visit)
{
    // Works as the list for zt_baseInfo does. The row key is again absent, as ReadUserInfo fetches
    // it under a name of its own.
    visit(QStringLiteral("nikemane"), a.nikemane, b.nikemane);
    visit(QStringLiteral("name"), a.name, b.name);
    visit(QStringLiteral("MS"), a.MS, b.MS);
    visit(QStringLiteral("Phone"), a.Phone, b.Phone);
    visit(QStringLiteral("Email"), a.Email, b.Email);
    visit(QStringLiteral("QQ"), a.QQ, b.QQ);
    visit(QStringLiteral("Adr"), a.Adr, b.Adr);
    visit(QStringLiteral("Zip"), a.Zip, b.Zip);
    visit(QStringLiteral("website"), a.website, b.website);
    visit(QStringLiteral("Province"), a.Province, b.Province);
    visit(QStringLiteral("City"), a.City, b.City);
    visit(QStringLiteral("Area"), a.Area, b.Area);
    visit(QStringLiteral("PackageInclude"), a.PackageInclude, b.PackageInclude);
    visit(QStringLiteral("Country"), a.Country, b.Country);
}

// A stored value that is a whole number (as a number or as text); none for text, a fraction or
// nothing.
std::optional<double> wholeNumber(const QVariant &value)
{
    // 12 and "12" pass, 12.5 and "abc" do not. Infinity needs its own test, because it equals its
    // own floor and would otherwise count as whole.
    bool number = false;
    const double read = value.toDouble(&number);
    if (!number || !std::isfinite(read) || read != std::floor(read))
        return std::nullopt;
    return read;
}

void take(const QVariant &value, bool &field)
{
    // Any number other than 0 reads as true, -1 included; text that is no number converts to 0 and
    // so reads as false.
    field = value.toInt() != 0;
}
void take(const QVariant &value, int &field)
{
    // A whole number beyond an int reads as 0, as text does, instead of wrapping round to a
    // negative or unrelated number.
    const std::optional<double> number = wholeNumber(value);
    // The range is tested while the value is still a double, since converting one that does not
    // fit to int is undefined in C++. 3000000000 therefore gives 0, and the cast is reached only
    // by values that fit.
    field = number && *number >= std::numeric_limits<int>::min() &&
                    *number <= std::numeric_limits<int>::max()
                ? int(*number)
                : 0;
}
void take(const QVariant &value, double &field)
{
    // Fractions are kept here; text that is no number gives 0.
    field = value.toDouble();
}
void take(const QVariant &value, QString &field)
{
    field = value.toString();
}

QVariant stored(const QString &name, bool field)
{
    // The name matters only to the double overload, which must tell two columns apart. The others
    // accept it so that Differ can make the same call for every field type.
    Q_UNUSED(name);
    // Written as 1 or 0, which the bool overload of take reads back unchanged.
    return int(field);
}
QVariant stored(const QString &name, int field)
{
    Q_UNUSED(name);
    return field;
}
QVariant stored(const QString &name, double field)
{
    // The points amount is a currency column; the parcel weight a plain number.
    return name == QLatin1String("bScore_Value") ? Db::ToCurrency(field) : field;
}
QVariant stored(const QString &name, const QString &field)
{
    Q_UNUSED(name);
    return field;
}

// Reads the columns the row has; the others keep the record's initial values.
struct Reader
{
    // Held by reference, so the row must outlive the visit. The second field of each call is
    // ignored, because reading passes the same record twice.
    const QSqlRecord &row;
    template <typename T> void operator()(const QString &name, T &field, T &) const
    {
        // indexOf gives -1 for a column the row lacks, and the field is then left untouched.
        const int index = row.indexOf(name);
        if (index >= 0)
            take(row.value(index), field);
    }
};

// Collects the columns in which the second record differs from the first.
struct Differ
{
    // The caller's own list, filled as the columns are visited.
    Db::Named &changed;
    template <typename T> void operator()(const QString &name, const T &before, const T &after)
    {
        // The comparison is exact for doubles, and a null and an empty QString count as equal, so
        // going from one to the other writes nothing. The value collected is the new one, in the
        // form its column stores.
        if (!(before == after))
            changed.add(name, stored(name, after));
    }
};

// UPDATE of the changed columns of one row; the names come from the record's column list.
int updateColumns(const QString &table, const QString &keyColumn, qint64 key,
                  const Db::Named &changed)
{
    // Placeholders and values are built in the same order, and the key is bound last, for the
    // WHERE clause. The list must not be empty, as SET with nothing after it is not valid SQL;
    // writeRow checks this first. The returned count of changed rows tells writeRow whether the
    // row still exists.
    QStringList sets;
    QVariantList values;
    for (const auto &[name, value] : changed.values) {
        sets << Db::quoteName(name) + QStringLiteral(" = ?");
        values << value;
    }
    values << key;
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(table, sets.join(QStringLiteral(", ")), keyColumn),
                    values);
}

qint64 writeRow(const QString &table, const QString &keyColumn, qint64 key,
                const Db::Named &changed)
{
    Db::Transaction transaction(MainConnStr);
    // The order of the tests matters. Key 0 goes straight to the insert. A known key without
    // changes returns at once, with no UPDATE and no check that the row is still there. With key 5
    // and one changed column, an UPDATE that touches a row ends here with 5, while one that
    // touches none falls through to the insert, which yields a new key.
    if (key != 0 && (changed.isEmpty() || updateColumns(table, keyColumn, key, changed) > 0)) {
        transaction.commit();
        return key;
    }
    // No row yet, or the row went away since it was read: the changes make a new one.
    const qint64 added = Db::insertRow(MainConnStr, table, changed);
    transaction.commit();
    return added;
}

} // namespace settingsrecord_detail

BaseInfoRecord ReadBaseInfo()
{
    BaseInfoRecord record;
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT * FROM zt_baseInfo ORDER BY RecID LIMIT 1"));
    if (!row)
        return record;
    // The record is passed twice because the column list wants two; Reader fills the first and
    // ignores the second.
    settingsrecord_detail::baseInfoColumns(record, record, settingsrecord_detail::Reader{*row});
    // Without a row the function has already returned with RecID 0, which later makes
    // WriteBaseInfo insert instead of update.
    record.RecID = row->value(QStringLiteral("RecID")).toLongLong();
    return record;
}

qint64 WriteBaseInfo(const BaseInfoRecord &before, const BaseInfoRecord &after)
{
    // Only differences between the two records are seen, so `before` must stay as it was read: a
    // change made to both would go unsaved. The key also comes from `before`; the one in `after`
    // is not used.
    Db::Named changed;
    settingsrecord_detail::baseInfoColumns(before, after, settingsrecord_detail::Differ{changed});
    return settingsrecord_detail::writeRow(QStringLiteral("zt_baseInfo"), QStringLiteral("RecID"),
                                           before.RecID, changed);
}

QString SmsPasswordOf(const BaseInfoRecord &record)
{
    return Secrets::open(record.SMSPWD);
}

void SetSmsPassword(BaseInfoRecord &record, const QString &password)
{
    // A clear value of an older file is sealed even when it stays the same.
    try {
        // isSealed is asked first, so a clear value never gets as far as the comparison and is
        // always sealed below.
        if (Secrets::isSealed(record.SMSPWD) && SmsPasswordOf(record) == password)
            return;
    } catch (const Secrets::Error &) {
        // A value that no longer opens is replaced.
    }
    // This changes the record only; the column follows when WriteBaseInfo is called. It stands
    // outside the try block, so an error from sealing reaches the caller.
    record.SMSPWD = Secrets::seal(password);
}

int PageSizeOf(const QVariant &stored)
{
    // 50 stays 50, while 0, -5 and 12.5 give the default. A number too large for an int that came
    // through ReadBaseInfo arrives here as 0 already, and so ends at the default too.
    const std::optional<double> size = settingsrecord_detail::wholeNumber(stored);
    return size && *size >= 1 && *size <= std::numeric_limits<int>::max() ? int(*size)
                                                                          : DefaultPageSize;
}

bool QueuesQlnChanges(const BaseInfoRecord &record)
{
    return record.bQLN && !record.QLNURL.isEmpty();
}

TBaseSettings BaseSettingsOf(const BaseInfoRecord &record)
{
    TBaseSettings settings;
    // The confirmed settings are copied by the shared function, and the lines below add those that
    // a confirmation leaves alone. A setting added there takes effect at confirmation and at
    // start; one added here takes effect at start only.
    CopyConfirmedSettings(record, settings);
    settings.bSkipZeroPrice = record.bSkipZeroPrice;
    settings.bCloseStock = record.bCloseStock;
    settings.bSndSysAftP = record.bSndSysAftP;
    settings.bRemarkControl = record.bRemarkControl;
    settings.FoldAdr = record.FoldAdr;
    settings.SndBillOrder = record.SndBillOrder;
    return settings;
}

void CopyConfirmedSettings(const BaseInfoRecord &record, TBaseSettings &settings)
{
    settings.bHideTray = record.bHideTray;
    settings.negativeStock = record.negativeStock;
    settings.bWarningProfitAftSnd = record.bWarningProfitAftSnd;
    settings.bWarningZeroCost = record.bWarningZeroCost;
    settings.bRefuseCreateOrder = record.bRefuseCreateOrder;
    settings.SkipPreView = record.SkipPreView;
    // The one value converted on the way: the record keeps the stored number, so an unusable page
    // size is replaced for the lists without being written back.
    settings.nPageSize = PageSizeOf(record.nPageSize);
    settings.bIE8 = record.bIE8;
    settings.bTradeNameAsGoodsName = record.bTradeNameAsGoodsName;
    settings.bSkipTaobaoCode = record.bSkipTaobaoCode;
    settings.TaobaoCode2GoodsSpec = record.TaobaoCode2GoodsSpec;
    settings.bSearchGoodsNO = record.bSearchGoodsNO;
    settings.GoodsNOTagHead = record.GoodsNOTagHead;
    settings.GoodsNOTagTail = record.GoodsNOTagTail;
    settings.bAutoSpecDel = record.bAutoSpecDel;
    // Must cover the same 16 entries as the column list, or some would be loaded and saved but
    // never reach the run-time settings.
    for (int i = 0; i < 16; ++i)
        settings.sSpecDel[i] = record.sSpecDel[i];
}

UserInfoRecord ReadUserInfo()
{
    UserInfoRecord record;
    // SQLite leaves a plain rowid out of *, so it is selected separately, under an alias by which
    // it can be read back.
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT rowid AS userRow, * FROM zt_UserInfo ORDER BY rowid LIMIT 1"));
    if (!row)
        return record;
    settingsrecord_detail::userInfoColumns(record, record, settingsrecord_detail::Reader{*row});
    // The name must match the alias in the query above. Reader passes over this extra column,
    // since it looks up only the names in the list.
    record.rowId = row->value(QStringLiteral("userRow")).toLongLong();
    return record;
}

qint64 WriteUserInfo(const UserInfoRecord &before, const UserInfoRecord &after)
{
    // Takes the same path as WriteBaseInfo, with rowid as the key column; a rowId of 0 in `before`
    // leads to an insert.
    Db::Named changed;
    settingsrecord_detail::userInfoColumns(before, after, settingsrecord_detail::Differ{changed});
    return settingsrecord_detail::writeRow(QStringLiteral("zt_UserInfo"), QStringLiteral("rowid"),
                                           before.rowId, changed);
}

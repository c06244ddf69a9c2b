/*
 * Turns rows of zt_Shop into the text values of ShopRecord and back. LoadShop opens the sealed
 * columns while reading; SaveShop trims the values, checks them, seals the secrets and then
 * inserts or updates one row. The other functions list names, delete by name and work out a
 * commission by name, which is why SaveShop refuses a name already in use. Nothing is kept between
 * calls, so each call sees the table as it is then.
 */
#include "catalogue/ShopRecord.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/TableRows.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/secrets/Secrets.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace shoprecord_detail {

// NULL and a column that does not exist both come out as empty text, so a misspelt column name
// shows as an empty field and not as an error.
QString textOf(const QSqlRecord &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// An error from Secrets::open is not caught, so one secret that cannot be opened fails the whole
// load and not just its field.
QString secretOf(const QSqlRecord &row, const char *column)
{
    return Secrets::open(textOf(row, column));
}

// A stored date-time as the editor shows it, and reads back on saving.
QString dateTimeOf(const QSqlRecord &row, const char *column)
{
    // Text that is no date-time is returned as stored. When it comes back on saving it fails to
    // parse again, and SaveShop then leaves the stored session and time alone.
    const QString stored = textOf(row, column);
    const QDateTime moment = Clock::parseDateTime(stored);
    return moment.isValid() ? Clock::dateTimeText(moment) : stored;
}

// Secrets are trimmed too, so blanks around a password do not survive a save. RecID, APIkey and
// APIsecret are left out because SaveShop does not write them. A new text field that it does write
// has to be added here by hand.
void trimAll(ShopRecord &v)
{
    for (QString *text : {&v.Name,     &v.Type,  &v.PackageInclude, &v.Linkman,  &v.Tel,
                          &v.Province, &v.City,  &v.Area,           &v.Adr,      &v.Zip,
                          &v.Email,    &v.QQ,    &v.Website,        &v.CostRate, &v.ChargeType,
                          &v.Remark,   &v.User,  &v.Pass,           &v.Ssession, &v.Sgettime,
                          &v.uin,      &v.token, &v.spid,           &v.seckey})
        *text = Text::trim(*text);
}

} // namespace shoprecord_detail

BoundSql ShopNamesStatement()
{
    return {QStringLiteral("SELECT Name FROM zt_Shop ORDER BY RecID"), {}};
}

QStringList ReadShopNames(const QStringList &types)
{
    // No types means no filter. Without this branch the condition would be an empty IN (), which
    // has nothing to match.
    if (types.isEmpty()) {
        const BoundSql every = ShopNamesStatement();
        return FirstColumnTexts(Db::select(MainConnStr, every.sql, every.values));
    }
    // Two types give IN (?,?) with two bound values in the same order, so the type texts
    // themselves stay out of the statement.
    QStringList marks;
    QVariantList values;
    for (const QString &type : types) {
        marks.append(QStringLiteral("?"));
        values.append(type);
    }
    return FirstColumnTexts(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT Name FROM zt_Shop WHERE \"Type\" IN (") +
                       marks.join(u',') + QStringLiteral(") ORDER BY RecID"),
                   values));
}

std::optional<ShopRecord> LoadShop(const QString &shopRecID)
{
    using namespace shoprecord_detail;
    bool isNumber = false;
    // Empty text, as for a new shop, is no number either and ends here without a query.
    const qint64 recId = shopRecID.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("select * from zt_Shop where RecID=?"), {recId});
    if (rows.size() != 1)
        return std::nullopt;
    const QSqlRecord &row = rows.first();

    ShopRecord shop;
    shop.RecID = textOf(row, "RecID");
    shop.Name = textOf(row, "Name");
    shop.Type = textOf(row, "Type");
    shop.PackageInclude = textOf(row, "PackageInclude");
    shop.Linkman = textOf(row, "Linkman");
    shop.Tel = textOf(row, "Tel");
    shop.Province = textOf(row, "Province");
    shop.City = textOf(row, "City");
    shop.Area = textOf(row, "Area");
    shop.Adr = textOf(row, "Adr");
    shop.Zip = textOf(row, "Zip");
    shop.Email = textOf(row, "Email");
    shop.QQ = textOf(row, "QQ");
    shop.Website = textOf(row, "Website");
    // NULL becomes an empty box, while a stored 0 shows as a number. Saving the empty box writes
    // 0, so the difference is gone after the first save.
    const QVariant costRate = row.value(QStringLiteral("CostRate"));
    shop.CostRate =
        costRate.isNull() ? QString() : Text::generalNumber(Db::ToCurrency(costRate.toDouble()));
    shop.ChargeType = textOf(row, "ChargeType");
    shop.Remark = textOf(row, "Remark");
    // Any number other than 0 counts as set; NULL converts to 0 and counts as not set.
    shop.bSndAdr = row.value(QStringLiteral("bSndAdr")).toInt() != 0;
    shop.User = textOf(row, "User");
    shop.Pass = secretOf(row, "Pass");
    shop.Ssession = secretOf(row, "Ssession");
    shop.Sgettime = dateTimeOf(row, "Sgettime");
    shop.uin = textOf(row, "uin");
    shop.token = secretOf(row, "token");
    shop.spid = textOf(row, "spid");
    shop.seckey = secretOf(row, "seckey");
    shop.APIkey = textOf(row, "APIkey");
    shop.APIsecret = secretOf(row, "APIsecret");
    return shop;
}

// Takes the values as its own copy, because trimming and filling in the commission change them;
// the caller's record stays as it was.
ShopSaveResult SaveShop(const QString &editMode, const QString &shopRecID, ShopRecord values)
{
    using Status = ShopSaveResult::Status;
    shoprecord_detail::trimAll(values);
    if (values.CostRate.isEmpty())
        values.CostRate = QStringLiteral("0");

    if (values.Name.isEmpty())
        return {Status::EmptyName, QStringLiteral("名称不能为空！")};

    const bool adding = editMode == QStringLiteral("Add");
    // Stays 0 for a new shop until insertRow returns the RecID; shopRecID is not looked at in that
    // case.
    qint64 recId = 0;
    if (!adding) {
        bool isNumber = false;
        recId = shopRecID.trimmed().toLongLong(&isNumber);
        if (!isNumber)
            return {Status::Missing, QStringLiteral("无效的记录，当前店铺可能被删除")};
    }

    // A changed shop leaves its own row out of the count. Saving shop 7 again as "A" finds 0
    // others and goes on, while adding a second "A" finds 1 and is refused. The name compared is
    // the trimmed one.
    const int sameName =
        adding
            ? Db::scalar(MainConnStr, QStringLiteral("select count(*) from zt_Shop where Name=?"),
                         {values.Name})
                  .toInt()
            : Db::scalar(MainConnStr,
                         QStringLiteral("select count(*) from zt_Shop where Name=? and RecID<>?"),
                         {values.Name, recId})
                  .toInt();
    if (sameName >= 1)
        return {Status::DuplicateName, QStringLiteral("店铺名称不能重复！")};

    // Checked here, before anything changes: a commission that is no number must not leave a
    // half-made save behind.
    double costRate = 0;
    // The parsed number is what gets stored, not the text from the box.
    if (!IsNumericText(values.CostRate) || !Text::parseNumber(values.CostRate, &costRate))
        return {Status::BadCostRate, QStringLiteral("佣金系数必须为数字！")};

    // The same set serves insert and update, so a column added here is written in both cases.
    Db::Named columns{
        {QStringLiteral("Name"), values.Name},
        {QStringLiteral("Type"), values.Type},
        {QStringLiteral("PackageInclude"), values.PackageInclude},
        {QStringLiteral("Linkman"), values.Linkman},
        {QStringLiteral("Tel"), values.Tel},
        {QStringLiteral("Province"), values.Province},
        {QStringLiteral("City"), values.City},
        {QStringLiteral("Area"), values.Area},
        {QStringLiteral("Adr"), values.Adr},
        {QStringLiteral("Zip"), values.Zip},
        {QStringLiteral("Email"), values.Email},
        {QStringLiteral("QQ"), values.QQ},
        {QStringLiteral("Website"), values.Website},
        {QStringLiteral("CostRate"), costRate},
        {QStringLiteral("Remark"), values.Remark},
        {QStringLiteral("bSndAdr"), values.bSndAdr ? 1 : 0},
        {QStringLiteral("User"), values.User},
        {QStringLiteral("Pass"), Secrets::seal(values.Pass)},
        {QStringLiteral("ChargeType"), values.ChargeType},
    };
    // Both columns are left out, not bound as empty text, unless type, session and time all fit.
    // An update then keeps the session already stored, for example when the session box is empty.
    const QDateTime gotAt = Clock::parseDateTime(values.Sgettime);
    if (values.Type == ShopTypeTaobao && !values.Ssession.isEmpty() && gotAt.isValid()) {
        columns.add(QStringLiteral("Ssession"), Secrets::seal(values.Ssession));
        columns.add(QStringLiteral("Sgettime"), Clock::dateTimeText(gotAt));
    }
    columns.add(QStringLiteral("uin"), values.uin);
    columns.add(QStringLiteral("token"), Secrets::seal(values.token));
    columns.add(QStringLiteral("spid"), values.spid);
    columns.add(QStringLiteral("seckey"), Secrets::seal(values.seckey));

    if (adding) {
        recId = Db::insertRow(MainConnStr, QStringLiteral("zt_Shop"), columns);
    } else {
        // No row changed means the shop was deleted after the editor loaded it, which the checks
        // above do not notice.
        if (UpdateRowByRecID(QStringLiteral("zt_Shop"), columns, recId) == 0)
            return {Status::Missing, QStringLiteral("无效的记录，当前店铺可能被删除")};
    }
    return {Status::Saved, QString(), recId};
}

// Compares the name exactly as given, without trimming; the number of deleted rows decides the
// result.
bool DeleteShopsNamed(const QString &name)
{
    return Db::exec(MainConnStr, QStringLiteral("delete from zt_Shop where Name=?"), {name}) > 0;
}

// If several shops share the name, the one with the lowest RecID counts. A missing shop or a NULL
// rate converts to 0 and gives 0. Both factors become money figures before they are multiplied: a
// rate of 0.05 on 200 gives 10.
MoneyFigure GetShopCostRate(const QString &shopName, double amount)
{
    const QVariant rate = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT CostRate FROM zt_Shop WHERE Name = ? ORDER BY RecID LIMIT 1"),
        {shopName});
    return MoneyFigure::of(rate.toDouble()).times(MoneyFigure::of(amount));
}

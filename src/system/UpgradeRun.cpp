/*
 * Brings the old edition's tables and goods pictures into the current database in two phases.
 * First every step's rows and the picture list are read and converted in memory, so a value that
 * cannot be converted throws before anything is written. Then a copy of the current data is kept,
 * and one transaction empties the tables, puts the login password back and writes the prepared
 * rows. StepRows carries each step from the first phase to the second. Picture files are copied
 * only after the commit, because a rollback could not undo them.
 */
#include "system/UpgradeRun.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/secrets/Secrets.h"
#include "platform/text/TextUtil.h"
#include "system/SystemInit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace upgraderun_detail {

// Where the value of one new column comes from.
struct Target
{
    QString name;
    int oldIndex = -1;        // -1: a fixed value
    QVariant fixed;
    // A same-name copy uses only YesNo or Text here; for Text, inColumnKind goes on to decide
    // between text and number by `declaredType`.
    UpgradeKind kind = UpgradeKind::Text;
    bool sameName = false;    // written in the new column's own kind
    QString declaredType;     // of the new column, for a same-name copy
    bool sealed = false;      // a secret stored sealed
};

// One step after reading, handed from readStep to writeStep.
struct StepRows
{
    // Not owned: it points into the list UpgradeSteps() refers to, which has to stay alive and
    // unchanged until the last step is written.
    const UpgradeStep *step = nullptr;
    QList<Target> targets;
    QList<Db::Named> rows;    // ready to be written
    // Grows together with `rows`, so index i means the same goods row in both; it stays empty for
    // the other steps.
    QStringList goodsNumbers; // the goods step: each row's number, for its message
};

struct Picture
{
    // When empty, copyPictures skips the file but still advances the bar for it.
    QString goodsNumber;
    QString file;
};

// Being [[noreturn]], it lets dateOf end on a call to it without returning a value.
[[noreturn]] void fail(const QString &detail) { throw UpgradeError(detail); }

// Chooses the form by the type the value is stored in, so that dates and floating-point numbers
// get the program's own formatting rather than QVariant's. A null gives an empty text, and a bool
// gives "True" or "False", which yesNoOf can read back because it ignores case.
QString textForm(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return Clock::dateTimeOrDateText(value.toDateTime());
    case QMetaType::QDate:
        return Clock::dateText(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return Text::generalNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// The number a value stands for; nullopt for an empty one. Throws for text that is none.
std::optional<double> numberOf(const QVariant &value, const QString &where)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (IsNumberValue(value))
        return value.toDouble();
    // Blank text counts as empty, just like a null, so callers see nullopt for both and choose
    // their own default.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    double number = 0;
    // Text that parses to infinity or NaN is refused as well, since std::llround in the callers
    // has no usable result for either.
    if (!Text::parseNumber(text, &number) || !std::isfinite(number))
        fail(QStringLiteral("%1: \"%2\" 不是数字").arg(where, text));
    return number;
}

// Accepts a bool, the words true, yes, false and no in any case, or a number, where everything but
// 0 means yes: "-1" gives true and "0" gives false. Null and blank text are false; other text
// throws in numberOf.
bool yesNoOf(const QVariant &value, const QString &where)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no"))
        return false;
    const std::optional<double> number = numberOf(value, where);
    return number && *number != 0;
}

// An empty date reads as day 0 of the old database's calendar.
QString dateOf(const QVariant &value, const QString &where)
{
    if (value.typeId() == QMetaType::QDateTime)
        return Clock::dateTimeOrDateText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return Clock::dateText(value.toDate());
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty())
        return QStringLiteral("1899-12-30");
    // The whole text must match a format, and the first match wins. "2009-3-5" fails the padded
    // "yyyy-MM-dd", the slash forms and the form with a time, and is taken by the last one,
    // "yyyy-M-d".
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/M/d H:mm:ss",
                               "yyyy/M/d", "yyyy-M-d H:mm:ss", "yyyy-M-d"}) {
        const QDateTime moment = QDateTime::fromString(text, QString::fromLatin1(format));
        if (moment.isValid())
            return Clock::dateTimeOrDateText(moment);
    }
    fail(QStringLiteral("%1: \"%2\" 不是日期").arg(where, text));
}

// A value in the kind a column map gives it.
QVariant inKind(UpgradeKind kind, const QVariant &value, const QString &where)
{
    switch (kind) {
    case UpgradeKind::Text:
        return textForm(value);
    case UpgradeKind::YesNo:
        return yesNoOf(value, where) ? 1 : 0;
    case UpgradeKind::Integer:
        // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. An empty value
        // becomes 0, here and for Currency.
        return qint64(std::llround(numberOf(value, where).value_or(0)));
    case UpgradeKind::Currency:
        return Db::ToCurrency(numberOf(value, where).value_or(0));
    case UpgradeKind::DateTime:
        return dateOf(value, where);
    }
    // Reached only by a value outside the enum, as each of its five kinds returns above.
    return value;
}

// A same-name value in the new column's own kind: an empty one is "" in text and no value
// elsewhere (a column that must hold a value then keeps its default).
std::optional<QVariant> inColumnKind(const Target &target, const QVariant &value,
                                     const QString &where)
{
    // Tested before the declared type, so a yes/no is written as 1 or 0 even into a text column,
    // and an empty one becomes 0.
    if (target.kind == UpgradeKind::YesNo)
        return QVariant(yesNoOf(value, where) ? 1 : 0);
    const QString type = target.declaredType.toUpper();
    if (type.startsWith(QLatin1String("TEXT")) || type.isEmpty())
        return QVariant(textForm(value));
    const std::optional<double> number = numberOf(value, where);
    if (!number)
        return type.contains(QLatin1String("NOT NULL")) ? std::nullopt
                                                          : std::optional<QVariant>(QVariant());
    // Only a type that begins with INTEGER is rounded: 2.5 is written as 3 there, while a REAL
    // column keeps 2.5.
    if (type.startsWith(QLatin1String("INTEGER")))
        return QVariant(qint64(std::llround(*number)));
    return QVariant(*number);
}

// Gives the position of the first column with this name, or -1. Case is ignored, as it is in
// SQLite's own column names.
int indexOf(const QList<OldEditionSource::Column> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The columns a same-name copy carries: every old column but the skipped ones, into the new
// column of its name, a yes/no as yes/no and everything else through its text form.
QList<Target> CopyUpgradeTableColumns(const UpgradeStep &step,
                                      const QList<OldEditionSource::Column> &old)
{
    QList<Target> targets;
    QHash<QString, QString> declared;
    for (const QSqlRecord &record :
         Db::select(MainConnStr, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                    {step.table})) {
        QString type = record.value(1).toString();
        if (type.isEmpty())
            type = QStringLiteral("TEXT");
        declared.insert(record.value(0).toString().toLower(), type);
    }
    for (int i = 0; i < old.size(); ++i) {
        if (IsSkippedSameNameColumn(step.table, old[i].name))
            continue;
        // An old column without a counterpart stops the run instead of losing its data unnoticed.
        const auto found = declared.constFind(old[i].name.toLower());
        if (found == declared.constEnd())
            fail(QStringLiteral("数据表 %1 没有列 %2").arg(step.table, old[i].name));
        Target target{old[i].name, i, QVariant(), old[i].kind, true, found.value()};
        if (target.kind != UpgradeKind::YesNo)
            target.kind = UpgradeKind::Text;
        targets.append(target);
    }
    return targets;
}

// Resolves a step's columns to positions in the old row once, so that readStep can pick values by
// index for every row.
QList<Target> targetsOf(const UpgradeStep &step, const QList<OldEditionSource::Column> &old)
{
    if (step.copy == UpgradeCopy::SameName)
        return CopyUpgradeTableColumns(step, old);
    QList<Target> targets;
    for (const UpgradeColumn &column : step.columns) {
        // Starts out as a fixed value, with index -1; only a column that names an old one gets a
        // real index below.
        Target target{column.name, -1, column.fixed, column.kind};
        if (!column.isFixed()) {
            target.oldIndex = indexOf(old, column.from);
            if (target.oldIndex < 0)
                fail(QStringLiteral("旧数据表 %1 没有列 %2").arg(step.table, column.from));
        }
        // The only column that is sealed. Sealing happens in readStep, so the prepared row already
        // holds the sealed text.
        target.sealed = step.number == 1 && column.name == QLatin1String("sms_PWD");
        targets.append(target);
    }
    return targets;
}

// Asks for the table first, so that a missing one is reported by name as an UpgradeError.
QList<OldEditionSource::Column> oldColumns(const OldEditionSource &source, const QString &table)
{
    if (!source.hasTable(table))
        fail(QStringLiteral("旧数据库没有数据表 %1").arg(table));
    return source.columns(table);
}

// Reads and converts every row of a step, so a value the current data cannot take is found
// before anything is written.
StepRows readStep(const OldEditionSource &source, const UpgradeStep &step,
                  const UpgradeProgress &progress)
{
    StepRows read;
    read.step = &step;
    const QList<OldEditionSource::Column> old = oldColumns(source, step.table);
    read.targets = targetsOf(step, old);
    const bool goods = step.number == GoodsStepNumber;
    source.forEachRow(step.table, [&](const QVariantList &values) {
        // The same callback runs again for each row written and for each picture, so it is called
        // far more often than there are old rows.
        if (progress.beforeRow)
            progress.beforeRow();
        const QString where = QStringLiteral("%1 第%2行").arg(step.table).arg(read.rows.size() + 1);
        Db::Named row;
        for (const Target &target : std::as_const(read.targets)) {
            // QList::value returns a null QVariant for an index beyond the row, so a short row
            // reads as empty values.
            const QVariant value = target.oldIndex < 0 ? target.fixed : values.value(target.oldIndex);
            if (target.sameName) {
                const std::optional<QVariant> written = inColumnKind(target, value, where);
                if (written)
                    row.add(target.name, *written);
                continue;
            }
            QVariant written = inKind(target.kind, value, where);
            if (target.sealed)
                written = Secrets::seal(written.toString());
            row.add(target.name, written);
        }
        if (goods) {
            // Relies on the goods step's first column being read from the old goods number; a
            // fixed value there, with index -1, would give null and drop every row. Returning
            // before both appends keeps `goodsNumbers` and `rows` equally long. The test follows
            // the conversion, so a bad value in a row without a number still ends the run.
            const QString number = textForm(values.value(read.targets.first().oldIndex));
            if (number.isEmpty())
                return;
            read.goodsNumbers.append(number);
        }
        read.rows.append(row);
    });
    return read;
}

// Belongs to the checking phase: a missing table or column is found before the current data
// changes, although the files are copied last.
QList<Picture> readPictures(const OldEditionSource &source, const UpgradeProgress &progress)
{
    const QString table = QStringLiteral("zt_Pic_Path");
    const QList<OldEditionSource::Column> old = oldColumns(source, table);
    const int number = indexOf(old, QStringLiteral("GoodsNO"));
    const int file = indexOf(old, QStringLiteral("PicIndex"));
    if (number < 0 || file < 0)
        fail(QStringLiteral("旧数据表 %1 没有列 GoodsNO 或 PicIndex").arg(table));
    QList<Picture> pictures;
    source.forEachRow(table, [&](const QVariantList &values) {
        if (progress.beforeRow)
            progress.beforeRow();
        pictures.append({textForm(values.value(number)), textForm(values.value(file))});
    });
    return pictures;
}

// Callbacks may be left unset, and calling an empty std::function would throw, hence the test here
// and at every other use.
void show(const UpgradeProgress &progress, const QString &label)
{
    if (progress.showLabel)
        progress.showLabel(label);
}

// The login password outlives the upgrade: the next start asks for the one its user set.
QList<Db::Named> loginPasswordRows()
{
    QList<Db::Named> rows;
    for (const QSqlRecord &record :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT \"Key\", \"Value\" FROM zt_SysCfg WHERE \"Key\" = ?"),
                    {QStringLiteral("LoginPWD")})) {
        Db::Named row;
        row.add(QStringLiteral("Key"), record.value(0));
        row.add(QStringLiteral("Value"), record.value(1));
        rows.append(row);
    }
    return rows;
}

// Empties the tables the copy fills, and the few it leaves empty, in their order.
void ClearTablesForUpgrade()
{
    for (const QString &table : UpgradeEmptiedTables())
        EmptyTable(table);
}

// Expects the caller's open transaction. Outside the goods step a refused row throws out of here,
// which leaves that transaction uncommitted.
void writeStep(const StepRows &read, const UpgradeProgress &progress)
{
    const UpgradeStep &step = *read.step;
    const bool goods = step.number == GoodsStepNumber;
    for (int i = 0; i < read.rows.size(); ++i) {
        if (progress.beforeRow)
            progress.beforeRow();
        if (!goods) {
            Db::insertRow(MainConnStr, step.table, read.rows[i]);
            continue;
        }
        // A refused goods row is reported and dropped; the step goes on.
        Db::exec(MainConnStr, QStringLiteral("SAVEPOINT upgrade_goods_row"));
        try {
            Db::insertRow(MainConnStr, step.table, read.rows[i]);
        } catch (const Db::SqlError &) {
            // ROLLBACK TO undoes the insert but keeps the savepoint open, so RELEASE has to
            // follow, or one savepoint would pile up per refused row. The `continue` then skips
            // the RELEASE below, which would find nothing left to release.
            Db::exec(MainConnStr, QStringLiteral("ROLLBACK TO upgrade_goods_row"));
            Db::exec(MainConnStr, QStringLiteral("RELEASE upgrade_goods_row"));
            if (progress.message)
                progress.message(QStringLiteral("编号：%1重复").arg(read.goodsNumbers[i]));
            continue;
        }
        Db::exec(MainConnStr, QStringLiteral("RELEASE upgrade_goods_row"));
    }
}

void copyPictures(const QList<Picture> &pictures, const QString &oldFolder,
                  const UpgradeProgress &progress)
{
    if (progress.picturesStart)
        progress.picturesStart(int(pictures.size()));
    const QString target = QDir(AppDir).filePath(QStringLiteral("pic"));
    QDir().mkpath(target);
    const QDir source(QDir(oldFolder).filePath(QStringLiteral("pic")));
    for (const Picture &picture : pictures) {
        if (progress.beforeRow)
            progress.beforeRow();
        // A name that leads out of the folder is skipped without ending the run: "a.jpg" is
        // copied, "sub/a.jpg" is not.
        if (!picture.goodsNumber.isEmpty() && IsPlainPictureName(picture.file)) {
            const QString from = source.filePath(picture.file);
            // A link to a data file in use is never read: closing it would drop SQLite's locks.
            if (QFileInfo(from).isFile() && !Db::isLiveDataFile(from)) {
                const QString to = QDir(target).filePath(picture.file);
                // QFile::copy does not overwrite, so a file of the same name has to go first.
                QFile::remove(to);
                QFile::copy(from, to);
            }
        }
        // Called for skipped pictures too, so the bar reaches the maximum given to picturesStart.
        if (progress.pictureDone)
            progress.pictureDone();
    }
}

} // namespace upgraderun_detail

// Both slashes are refused on every platform, and the colon rules out drive prefixes such as
// "C:a.jpg". Two dots are refused anywhere, so "a..b.jpg" fails too.
bool IsPlainPictureName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(u':') && name != QLatin1String(".") && !name.contains(QLatin1String(".."));
}

QString UpgradeFrom21(const OldEditionSource &source, const QString &oldFolder,
                      const UpgradeProgress &progress)
{
    using namespace upgraderun_detail;
    show(progress, QStringLiteral("检查原始数据..."));
    QList<StepRows> steps;
    for (const UpgradeStep &step : UpgradeSteps())
        steps.append(readStep(source, step, progress));
    const QList<Picture> pictures = readPictures(source, progress);

    show(progress, QStringLiteral("系统初始化..."));
    Db::Transaction transaction(MainConnStr);
    QString error;
    const QString kept = systeminit_detail::keepData(&error);
    // An empty path means no copy was made; throwing here comes before the first table is emptied.
    if (kept.isEmpty())
        fail(QStringLiteral("无法保存现有数据的副本：%1").arg(error));
    // Has to be read before the emptying; the loop below puts the rows back before the copy steps
    // start.
    const QList<Db::Named> password = loginPasswordRows();
    ClearTablesForUpgrade();
    for (const Db::Named &row : password)
        Db::insertRow(MainConnStr, QStringLiteral("zt_SysCfg"), row);

    for (const StepRows &step : std::as_const(steps)) {
        show(progress, step.step->label);
        writeStep(step, progress);
        // Tied to the step's number, like the goods step and the sealed column, so renumbering the
        // steps means adjusting these tests as well.
        if (step.step->number == GridLayoutCleanUpAfterStep)
            Db::exec(MainConnStr, GridLayoutCleanUpStatement());
    }
    // From here on the new data stands, whatever happens to the pictures.
    transaction.commit();

    show(progress, QStringLiteral("拷贝图片..."));
    copyPictures(pictures, oldFolder, progress);
    return kept;
}

// Runs in a transaction of its own and is not called by UpgradeFrom21, so the caller has to do it
// after a successful run. The two records differ only in the mark.
void MarkUpgradeDone()
{
    Db::Transaction transaction(MainConnStr);
    const BaseInfoRecord before = ReadBaseInfo();
    BaseInfoRecord after = before;
    after.upgrade = true;
    WriteBaseInfo(before, after);
    transaction.commit();
}

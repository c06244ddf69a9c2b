// The batch commands that rewrite one column over the goods of a filter: prices, goods numbers,
// barcodes, names and trade names.

#include "goods/GoodsBatch.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "goods/GoodsNumbering.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace goodsbatch_detail {

// RecID and `columns` of the goods of `filter`, in RecID order.
Db::Rows selectGoods(const QString &columns, const BoundSql &filter)
{
    // RecID goes first, so callers find it at value(0) and their own columns from value(1) on.
    QString sql = QStringLiteral("SELECT RecID, ") + columns + QStringLiteral(" FROM zt_Goods");
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE (") + filter.sql + u')';
    // The fixed order decides which goods gets which counter value when numbers or barcodes are
    // generated.
    sql += QStringLiteral(" ORDER BY RecID");
    return Db::select(MainConnStr, sql, filter.isEmpty() ? QVariantList() : filter.values);
}

void beginProgress(const GoodsBatchProgress &progress, qsizetype rows)
{
    // Both callbacks are optional; a caller without a progress display leaves them unset.
    if (progress.begin)
        progress.begin(int(rows));
}

void stepProgress(const GoodsBatchProgress &progress)
{
    if (progress.step)
        progress.step();
}

// `column` comes from the program, never from the user.
void writeGoodsColumn(const QString &column, const QVariant &value, qint64 recId)
{
    // Only the column name is joined into the statement; the value and the RecID are bound.
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET ") + column +
                 QStringLiteral(" = ? WHERE RecID = ?"),
             {value, recId});
}

using NewValue = std::function<std::optional<QVariant>(const QSqlRecord &row)>;

// The batch loop: asks `newValue` for each goods of the filter (its row holds RecID and then
// `readColumns`) and writes the answer into `column`; no answer leaves the goods as it is. One
// transaction: a refused row leaves every goods as it was.
void walkGoods(const QString &column, const QString &readColumns, const BoundSql &filter,
               const GoodsBatchProgress &progress, const NewValue &newValue)
{
    // Opened before the select, so the rows read and the values worked out from them belong to one
    // transaction.
    Db::Transaction transaction(MainConnStr);
    const Db::Rows rows = selectGoods(readColumns, filter);
    // Counts all rows read, and the loop steps for skipped goods too, so the display reaches its
    // end.
    beginProgress(progress, rows.size());
    for (const QSqlRecord &row : rows) {
        // Only a missing answer skips the goods. An answer that holds an empty text is written and
        // clears the column.
        if (const std::optional<QVariant> value = newValue(row))
            writeGoodsColumn(column, *value, row.value(0).toLongLong());
        stepProgress(progress);
    }
    transaction.commit();
}

// A price is empty when it has no value or reads as 0.
bool isEmptyPrice(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return true;
    // "0.00" reads as 0 and counts as empty. A text such as "abc" fails to convert, so ok is false
    // and the price counts as filled.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 0.0;
}

bool isOfferedCaption(const QString &text, const QStringList &captions)
{
    // The first test refuses an empty text even if one of the captions were itself empty.
    return !text.isEmpty() && captions.contains(text);
}

// Goods numbers compare as the database compares them: A to Z without regard to case.
QString numberKey(const QString &number)
{
    QString key = number;
    for (QChar &c : key) {
        // Only these 26 letters fold: "Ab-1" and "aB-1" share a key, while other letters stay as
        // they are, which toLower() would not guarantee.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

// A key no goods number takes: references wait under it while the numbers change hands.
QString temporaryNumber(qint64 recId)
{
    // The RecID keeps the waiting keys apart: RecID 57 waits under the control character U+0001
    // followed by "renumber-57".
    return QStringLiteral("\u0001renumber-") + QString::number(recId);
}

// One step of a renumbering plan: a goods, the number it has and the number it gets.
struct Renumbering
{
    qint64 recId = 0;
    QString oldNo;
    QString newNo;

    // Compares the exact texts, so "a1" to "A1" is a change although both have the same key.
    bool changes() const { return oldNo != newNo; }
    // References are found by goods number, so a goods without an old number has none to carry.
    bool carriesReferences() const { return changes() && !oldNo.isEmpty(); }
};

// The refusal of a plan whose new number another goods or a bundle holds, or which gives one
// number twice; empty when every new number is free.
QString numberClash(const QList<Renumbering> &plan)
{
    // The goods of the plan give up their present numbers, so those must not count as taken.
    QSet<qint64> renumbered;
    for (const Renumbering &step : plan)
        renumbered.insert(step.recId);
    QSet<QString> heldByOthers;
    // Reads the whole table and not just the filter's goods, because a number outside the filter
    // blocks as well.
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT RecID, GoodsNO FROM zt_Goods WHERE GoodsNO <> ''"))) {
        if (!renumbered.contains(row.value(0).toLongLong()))
            heldByOthers.insert(numberKey(row.value(1).toString()));
    }
    // The plan renumbers no bundle, so every number found here blocks.
    QSet<QString> heldByBundles;
    for (const QSqlRecord &row : Db::select(
             MainConnStr, QStringLiteral("SELECT GoodsNO FROM zt_GoodsFit WHERE GoodsNO <> ''")))
        heldByBundles.insert(numberKey(row.value(0).toString()));

    QSet<QString> given;
    for (const Renumbering &step : plan) {
        // Keys are compared but the message shows the number as planned. The first clash ends the
        // check, before anything is written.
        const QString key = numberKey(step.newNo);
        if (heldByOthers.contains(key))
            return QStringLiteral("编号“%1”已被其他货品使用，没有做任何修改！").arg(step.newNo);
        if (heldByBundles.contains(key))
            return QStringLiteral("编号“%1”已被组合装货品使用，没有做任何修改！").arg(step.newNo);
        if (given.contains(key))
            return QStringLiteral("编号“%1”会重复生成，没有做任何修改！").arg(step.newNo);
        given.insert(key);
    }
    return QString();
}

// True when a goods takes a number another renumbered goods gives up: carrying references
// straight over would then mix the two goods' references.
bool numbersChangeHands(const QList<Renumbering> &plan)
{
    // Leaves out goods that keep their number or had none, since no references move away from
    // them.
    QHash<QString, qint64> givenUp;
    for (const Renumbering &step : plan) {
        if (step.carriesReferences())
            givenUp.insert(numberKey(step.oldNo), step.recId);
    }
    for (const Renumbering &step : plan) {
        if (!step.changes())
            continue;
        const auto holder = givenUp.constFind(numberKey(step.newNo));
        // The RecID test lets a goods meet its own old key: "a1" to "A1" finds itself and needs no
        // detour.
        if (holder != givenUp.constEnd() && holder.value() != step.recId)
            return true;
    }
    return false;
}

// The running suffix of a numbering rule, read after CheckGoodsNumberRule passed.
struct Suffix
{
    // The smallest width of the suffix; shorter counters are filled up with zeros.
    int digits = 0;
    qint64 counter = 0;
};

Suffix suffixOf(const GoodsNumberRule &rule)
{
    Suffix suffix;
    // The text is read as an int and widened afterwards, so a start of 2147483647 can count on to
    // 2147483648 without overflow.
    int start = 0;
    ReadWholeNumber(rule.DigitsText, &suffix.digits);
    ReadWholeNumber(rule.StartText, &start);
    suffix.counter = start;
    return suffix;
}

} // namespace goodsbatch_detail

bool ReadWholeNumber(const QString &text, int *value)
{
    bool ok = false;
    // Spaces around the number are accepted, and so is a sign: " -5 " gives -5. A number outside
    // the range of int fails like any other bad text.
    const int number = Text::trim(text).toInt(&ok);
    // The target is written only on success, and a null pointer serves callers who just want to
    // know whether the text reads.
    if (ok && value)
        *value = number;
    return ok;
}

QStringList GoodsPriceCaptions()
{
    // Built anew on each call, so the three user price captions are the ones GetUserPriceCaption
    // returns at that moment.
    return {QStringLiteral("零售价"), QStringLiteral("会员价"), QStringLiteral("批发价"),
            GetUserPriceCaption(1),   GetUserPriceCaption(2),   GetUserPriceCaption(3),
            QStringLiteral("进货价")};
}

std::optional<GoodsPriceRuleProblem> CheckGoodsPriceRule(const GoodsPriceRule &rule)
{
    using namespace goodsbatch_detail;
    const QString invalidPrice = QStringLiteral("无效的价格，请重新选择！");
    const QStringList captions = GoodsPriceCaptions();
    // The tests follow the formula from left to right and stop at the first problem, which names
    // its field so the dialog can move the focus.
    if (!isOfferedCaption(rule.TargetCaption, captions))
        return GoodsPriceRuleProblem{invalidPrice, GoodsPriceRuleProblem::Target};
    if (!isOfferedCaption(rule.SourceCaption, captions))
        return GoodsPriceRuleProblem{invalidPrice, GoodsPriceRuleProblem::Source};
    static const QStringList operations{QStringLiteral("+"), QStringLiteral("*"),
                                        QStringLiteral("-"), QStringLiteral("/")};
    if (!operations.contains(rule.Operation))
        return GoodsPriceRuleProblem{QStringLiteral("无效的运算符，请重新选择！"),
                                     GoodsPriceRuleProblem::Operation};
    if (rule.OperandText.isEmpty())
        return GoodsPriceRuleProblem{QStringLiteral("无效的运算值，请重新选择！"),
                                     GoodsPriceRuleProblem::Operand};
    double operand = 0;
    if (!ParseMoneyText(rule.OperandText, &operand))
        return GoodsPriceRuleProblem{QStringLiteral("运算值必须为数字！"),
                                     GoodsPriceRuleProblem::Operand};
    // The operand counts to the ten-thousandth, so 0.00001 divides by zero as well.
    if (rule.Operation == QLatin1String("/") && Db::ToCurrency(operand) == 0.0)
        return GoodsPriceRuleProblem{QStringLiteral("零不能被除！"),
                                     GoodsPriceRuleProblem::Operand};
    return std::nullopt;
}

QString EditGoodsPrices(const GoodsPriceRule &rule, const BoundSql &filter,
                        const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    // Checked here too, so the column lookup and the operator below can rely on a valid rule
    // whoever calls.
    if (const auto problem = CheckGoodsPriceRule(rule))
        return problem->message;
    // Both come from the fixed list of price columns.
    const QString target = GetPriceField(rule.TargetCaption);
    const QString source = GetPriceField(rule.SourceCaption);
    double operand = 0;
    Text::parseNumber(rule.OperandText, &operand);
    // The check lets only one-character operators through, so position 0 exists.
    const QChar operation = rule.Operation.at(0);
    // The target is value(1) and the source value(2). Both may be the same column, as in a price
    // multiplied by itself and a factor; each new price is worked out from the value read before
    // its own write.
    walkGoods(target, target + QStringLiteral(", ") + source, filter, progress,
              [&](const QSqlRecord &row) -> std::optional<QVariant> {
                  // Every mode other than BatchAllGoods keeps a price that is already filled.
                  if (rule.ApplyMode != BatchAllGoods && !isEmptyPrice(row.value(1)))
                      return std::nullopt;
                  return CurrencyArithmetic(row.value(2).toDouble(), operation, operand);
              });
    return QString();
}

QString CheckGoodsNumberRule(const GoodsNumberRule &rule)
{
    int digits = 0;
    // A width of 0 or below needs no refusal, because SuffixedNumber then adds no zeros.
    if (!ReadWholeNumber(rule.DigitsText, &digits) || digits > MaxSuffixDigits)
        return InvalidDigitsMessage;
    if (!ReadWholeNumber(rule.StartText, nullptr))
        return InvalidStartMessage;
    return QString();
}

QString SuffixedNumber(const QString &prefix, qint64 counter, int digits)
{
    QString suffix = QString::number(counter);
    // The width is a minimum and nothing is cut: with prefix "A" and 3 digits, 7 becomes "A007"
    // and 1234 becomes "A1234".
    if (suffix.size() < digits)
        suffix.prepend(QString(digits - suffix.size(), u'0'));
    return prefix + suffix;
}

void RenumberGoods(const QString &oldNo, const QString &newNo)
{
    RenameGoodsNO(oldNo, newNo);
}

QString CreateGoodsNumbers(const GoodsNumberRule &rule, const BoundSql &filter,
                           const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    // An empty return means no refusal; it also covers an unconfirmed rule, for which nothing is
    // done.
    if (rule.ApplyMode == BatchNotConfirmed)
        return QString();
    if (const QString problem = CheckGoodsNumberRule(rule); !problem.isEmpty())
        return problem;
    Suffix suffix = suffixOf(rule);

    Db::Transaction transaction(MainConnStr);
    // The plan is complete before the first write, since clashes and numbers that change hands
    // show only when all new numbers are known.
    QList<Renumbering> plan;
    for (const QSqlRecord &row : selectGoods(QStringLiteral("GoodsNO"), filter)) {
        const QString oldNo = row.value(1).toString();
        // A goods that keeps its number still uses up its counter value.
        if (rule.ApplyMode == BatchAllGoods || oldNo.isEmpty())
            plan.append({row.value(0).toLongLong(), oldNo,
                         SuffixedNumber(rule.Prefix, suffix.counter, suffix.digits)});
        // With start 1, 2 digits and only empty numbers filled, three goods of which the second
        // has a number give "01", no change and "03".
        ++suffix.counter;
    }
    if (const QString clash = numberClash(plan); !clash.isEmpty()) {
        transaction.commit(); // nothing was written
        return clash;
    }

    // Counts the goods of the plan, not the rows read; the first pass below reports no steps.
    beginProgress(progress, plan.size());
    const bool staged = numbersChangeHands(plan);
    if (staged) {
        // Parks all references before any reaches its new number. Take goods 1 going from A1 to A2
        // and goods 2 from A2 to A3: moved straight over, the references of goods 1 would join
        // those under A2 and then go on to A3 with them. Parked under separate keys, they end at
        // A2 and A3.
        for (const Renumbering &step : std::as_const(plan)) {
            if (step.carriesReferences())
                RenumberGoods(step.oldNo, temporaryNumber(step.recId));
        }
    }
    for (const Renumbering &step : std::as_const(plan)) {
        // Fetches the references from where the first pass left them, or from the old number when
        // there was no such pass.
        if (step.carriesReferences())
            RenumberGoods(staged ? temporaryNumber(step.recId) : step.oldNo, step.newNo);
        // Outside the condition, because a goods that had no number needs the new one as well.
        writeGoodsColumn(QStringLiteral("GoodsNO"), step.newNo, step.recId);
        stepProgress(progress);
    }
    transaction.commit();
    return QString();
}

QString CreateGoodsBarcodes(const GoodsNumberRule &rule, const BoundSql &filter,
                            const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    if (rule.ApplyMode == BatchNotConfirmed)
        return QString();
    if (const QString problem = CheckGoodsNumberRule(rule); !problem.isEmpty())
        return problem;
    Suffix suffix = suffixOf(rule);
    walkGoods(QStringLiteral("barCode"), QStringLiteral("barCode"), filter, progress,
              [&](const QSqlRecord &row) -> std::optional<QVariant> {
                  // The counter moves on before the test, so a skipped goods uses up its value:
                  // from start 5, a filled second barcode leaves 5 and 7 for its neighbours.
                  const qint64 counter = suffix.counter++;
                  // Unlike a price, a barcode "0" counts as filled; only an empty text is
                  // replaced.
                  if (rule.ApplyMode != BatchAllGoods && !row.value(1).toString().isEmpty())
                      return std::nullopt;
                  return SuffixedNumber(rule.Prefix, counter, suffix.digits);
              });
    return QString();
}

void CopyGoodsNumbersToBarcodes(const BoundSql &filter, const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    // Reads one column and writes another. A goods without a number still gives an answer, so its
    // barcode is emptied.
    walkGoods(
        QStringLiteral("barCode"), QStringLiteral("GoodsNO"), filter, progress,
        [](const QSqlRecord &row) -> std::optional<QVariant> { return row.value(1).toString(); });
}

void EditGoodsNames(const GoodsNameRule &rule, const BoundSql &filter,
                    const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    // Covers mode 0 of the rename dialog: nothing is read or written.
    if (rule.ApplyMode != 1 && rule.ApplyMode != 2)
        return;
    walkGoods(QStringLiteral("Name"), QStringLiteral("Name"), filter, progress,
              [&](const QSqlRecord &row) -> std::optional<QVariant> {
                  const QString name = row.value(1).toString();
                  if (rule.ApplyMode == 1)
                      return QString(rule.Prefix + name + rule.Suffix);
                  // The empty replacement is what turns replacing into removing.
                  return ReplaceAllText(name, rule.RemoveText, QString());
              });
}

QString CreateTradeNames(const TradeNameRule &rule, const BoundSql &filter,
                         const GoodsBatchProgress &progress)
{
    using namespace goodsbatch_detail;
    // Tested before the column, so a cancelled dialog, which may have no column set, brings no
    // message.
    if (rule.ApplyMode == BatchNotConfirmed)
        return QString();
    static const QStringList fields{QStringLiteral("Trade_name"), QStringLiteral("Trade_name2"),
                                    QStringLiteral("Trade_name3")};
    // The name goes into the SQL text and can't be bound as a value, so nothing but these three
    // columns may pass.
    if (!fields.contains(rule.TargetField))
        return NoTradeNameChosenMessage;
    // value(1) is the present trade name, which the mode test needs, and value(2) the goods name
    // the new text is built from.
    walkGoods(rule.TargetField, rule.TargetField + QStringLiteral(", Name"), filter, progress,
              [&](const QSqlRecord &row) -> std::optional<QVariant> {
                  if (rule.ApplyMode != BatchAllGoods && !row.value(1).toString().isEmpty())
                      return std::nullopt;
                  // The explicit QString matters when string-builder concatenation is switched on:
                  // the sum is then a type of its own and no QVariant.
                  return QString(rule.Prefix + row.value(2).toString() + rule.Suffix);
              });
    return QString();
}

/*
 * Brings counted quantities from a sheet or a counting device's file into the goods' StockCheck
 * column. Sheet rows become CountLines directly, while a device file is read under a size limit,
 * decoded, split into lines and cut into fields. CheckCountLines sorts such lines into accepted
 * entries and refused labels, or stops at a quantity it cannot read. ImportCounts works out the
 * new counts for a list of entries first and then writes them in one transaction. The message
 * functions word a stopped check or a failed import.
 */
#include "stock/CountImport.h"

#include "core/AppGlobals.h"
#include "core/SheetAmounts.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace countimport_detail {

// A label long enough to name its row; a line of a broken file may run to megabytes.
constexpr qsizetype LabelLimit = 200;

QString refusal(const QString &reason, const QString &label)
{
    const QString shown =
        label.size() > LabelLimit ? label.left(LabelLimit) + QStringLiteral("…") : label;
    return reason + u'(' + shown + u')';
}

// One goods row a count is written to, and the text it gets.
struct CountWrite
{
    qint64 recId = 0;
    QString count;
};

} // namespace countimport_detail

// An unreadable quantity ends the check at once, with its line number and fault, and the lists
// then hold just the lines before it. Other problems refuse only their own line, and the check
// goes on.
CountCheck CheckCountLines(const QList<CountLine> &lines, const QString &emptyBarcodeRefusal,
                           const std::function<void()> &step)
{
    using countimport_detail::refusal;
    CountCheck check;
    for (const CountLine &line : lines) {
        // The quantity is read only when both fields are filled. A garbled quantity beside an
        // empty barcode thus refuses that line instead of stopping the whole check.
        const bool examined = !line.barcode.isEmpty() && !line.quantity.isEmpty();
        const TypedMoney quantity = examined ? ReadTypedMoney(line.quantity) : TypedMoney{};
        if (!quantity.ok()) {
            check.stoppedAt = line.number;
            check.stopFault = quantity.fault;
            return check;
        }
        if (line.barcode.isEmpty()) {
            check.refused.append(refusal(emptyBarcodeRefusal, line.label));
        } else if (line.quantity.isEmpty()) {
            check.refused.append(refusal(QStringLiteral("导入产品数量为空"), line.label));
        } else if (std::signbit(quantity.value)) {
            // The sign bit is tested, not a value below zero, so a negative zero is refused as
            // well.
            check.refused.append(refusal(QStringLiteral("导入产品数量为负"), line.label));
        } else {
            // A count can be assigned only when exactly one goods has the barcode, so none and
            // several are refused with separate reasons.
            const int goods = Db::scalar(MainConnStr,
                                         QStringLiteral("SELECT count(*) FROM zt_Goods "
                                                        "WHERE barCode = ?"),
                                         {line.barcode})
                                  .toInt();
            if (goods == 1)
                check.accepted.append(
                    {line.barcode, line.quantity, Db::ToCurrency(quantity.value), line.number});
            else if (goods == 0)
                check.refused.append(refusal(QStringLiteral("产品条码不存在"), line.label));
            else
                check.refused.append(refusal(QStringLiteral("系统中该条码重复"), line.label));
        }
        // Runs for refused lines as well as accepted ones, but not for the line that stops the
        // check.
        if (step)
            step();
    }
    return check;
}

// Fills in a stopped check by hand, so the wording is the same as for a stop met by
// CheckCountLines.
QString NotNumericCountMessage(int number)
{
    CountCheck check;
    check.stoppedAt = number;
    check.stopFault = MoneyTextFault::NotANumber;
    return CountCheckStopMessage(check);
}

QString CountCheckStopMessage(const CountCheck &check)
{
    return QStringLiteral("导入产品第【%1】行的数量%2，请重新修改！")
        .arg(check.stoppedAt)
        .arg(AmountFaultWords(check.stopFault, QStringLiteral("只能为数字")));
}

CountImportMode CountImportModeOf(const QString &importMode)
{
    // Only the exact text "Cover" replaces counts. Anything else, the empty text included, adds to
    // them.
    return importMode == u"Cover" ? CountImportMode::Replace : CountImportMode::Add;
}

CountImportOutcome ImportCounts(const QList<CountEntry> &entries, CountImportMode mode,
                                const std::function<void()> &step)
{
    using countimport_detail::CountWrite;
    Db::Transaction tx(MainConnStr);
    // Every new count is worked out before the first write, so a stored count that is no
    // number stops the import with nothing changed. The counts so far are kept per goods, as
    // a barcode may come on several rows; they add up in whole ten-thousandths.
    QHash<qint64, MoneyFigure> counts;
    // One list per entry, so that `step` can run once per entry in the write loop however many
    // goods share its barcode.
    QList<QList<CountWrite>> writes;
    writes.reserve(entries.size());
    for (const CountEntry &entry : entries) {
        QList<CountWrite> rowWrites;
        const Db::Rows goods = Db::select(
            MainConnStr, QStringLiteral("SELECT RecID, StockCheck FROM zt_Goods WHERE barCode = ?"),
            {entry.barcode});
        for (const QSqlRecord &record : goods) {
            const qint64 recId = record.value(0).toLongLong();
            // When replacing, this value stands as it is, so the last of several rows with one
            // barcode decides the count.
            MoneyFigure count = MoneyFigure::of(entry.value);
            if (mode == CountImportMode::Add) {
                double before = 0;
                // A goods met before continues from its new total, not from the stored text. With
                // 5 stored and rows of 3 and 4, the first gives 8 and the second 12; reading the
                // stored 5 again would give 9.
                if (const auto known = counts.constFind(recId); known != counts.constEnd()) {
                    count = *known + count;
                } else {
                    const QString stored = record.value(1).toString();
                    // An empty stored count adds as 0. One that is no number, or is out of range,
                    // is handed back as text so the message can quote it.
                    if (!stored.isEmpty() &&
                        (!Text::parseNumber(stored, &before) || !Db::IsCurrencyAmount(before)))
                        return {false, entry.barcode, stored};
                    count = MoneyFigure::of(before) + count;
                }
                // Two large rows of one barcode may add up to more than a count keeps.
                if (!count.kept()) {
                    // The row number set here makes BrokenCountMessage choose the overflow wording
                    // over the one for a stored text that is no number.
                    CountImportOutcome overflow;
                    overflow.brokenBarcode = entry.barcode;
                    overflow.overflowRow = entry.number;
                    overflow.overflowFault = count.fault();
                    return overflow;
                }
            }
            counts.insert(recId, count);
            rowWrites.append({recId, count.text()});
        }
        writes.append(rowWrites);
    }
    for (const QList<CountWrite> &rowWrites : std::as_const(writes)) {
        // Writes follow the order of the entries, so for a repeated barcode the complete total is
        // written last: 8 first, then 12.
        for (const CountWrite &write : rowWrites)
            Db::exec(MainConnStr,
                     QStringLiteral("UPDATE zt_Goods SET StockCheck = ? WHERE RecID = ?"),
                     {write.count, write.recId});
        if (step)
            step();
    }
    tx.commit();
    return {true, {}, {}};
}

QString BrokenCountMessage(const CountImportOutcome &outcome)
{
    // The barcode and the words after it are filled in by one call to arg, so a % sign followed by
    // a digit inside the barcode is not taken for a placeholder.
    if (outcome.overflowRow != 0)
        return QStringLiteral("导入产品第【%1】行（条码“%2”）的数量加上已有的盘点数量后%3。"
                              "本次没有导入任何数量，请重新修改！")
            .arg(outcome.overflowRow)
            .arg(outcome.brokenBarcode, AmountFaultWords(outcome.overflowFault, QString()));
    return QStringLiteral("条码为“%1”的货品已有的盘点数量“%2”不是数字，无法追加。"
                          "本次没有导入任何数量，请先在库存盘点中改正它！")
        .arg(outcome.brokenBarcode, outcome.brokenCount);
}

QList<CountLine> CountLinesFromSheet(const Sheet::Table &table, int barcodeColumn,
                                     int quantityColumn)
{
    QList<CountLine> lines;
    lines.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString barcode = Text::trim(table.rows.cell(row, barcodeColumn));
        const QString quantity = AmountCellText(table.rows, row, quantityColumn);
        lines.append({barcode, quantity, barcode + u',' + quantity, row + 2});
    }
    return lines;
}

CountLine CutCountLine(const QString &line, int number, const QString &separator, int barcodeField,
                       int quantityField)
{
    // Empty parts are kept so that field positions hold: "A,,5" cut at commas has 5 as its third
    // field. Without a separator the whole line is field 1.
    const QStringList fields =
        separator.isEmpty() ? QStringList{line} : line.split(separator, Qt::KeepEmptyParts);
    // Field numbers count from 1. A number outside the line gives an empty text, which
    // CheckCountLines refuses as a missing barcode or quantity.
    return {fields.value(barcodeField - 1), fields.value(quantityField - 1), line, number};
}

// Answers an empty text on success and otherwise the message to show. `bytes` is meant for use
// only after an empty answer, since a file found too large while reading has already filled it.
QString ReadCountDeviceFile(const QString &path, QByteArray *bytes)
{
    // The path is typed as well as chosen: a data file in use is never opened beside SQLite.
    if (Db::isLiveDataFile(path))
        return Db::liveDataFileMessage(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件“%1”：%2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    // A device's file of counts is small; a larger one is not such a file, and reading it whole
    // would take many times its size in memory.
    if (file.size() > CountFileSizeLimit)
        return QStringLiteral("文件“%1”超过%2MB，不是盘点机的数据文件，没有导入任何数量！")
            .arg(QDir::toNativeSeparators(path))
            .arg(CountFileSizeLimit / (1024 * 1024));
    *bytes = file.read(CountFileSizeLimit + 1);
    // One byte more than the limit was requested, so a file that grew after the size test, or that
    // reports no true size, is still noticed without being read whole.
    if (bytes->size() > CountFileSizeLimit)
        return QStringLiteral("文件“%1”超过%2MB，不是盘点机的数据文件，没有导入任何数量！")
            .arg(QDir::toNativeSeparators(path))
            .arg(CountFileSizeLimit / (1024 * 1024));
    return QString();
}

QStringList CountFileLines(const QByteArray &bytes)
{
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    QString text;
    // A file starting with the UTF-8 mark is decoded as UTF-8 with the mark cut off, as it would
    // otherwise become part of the first barcode. Without the mark the bytes are taken as GBK.
    if (bytes.startsWith(utf8Mark)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(bytes.mid(utf8Mark.size()));
    } else {
        text = Text::fromGbk(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A carriage return and line feed together end one line, so the second is skipped:
        // "A\r\nB\rC" gives A, B and C. Blank lines stay in the list, which keeps positions equal
        // to the line numbers of the file.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line break is a line of its own, while a file ending in a break gets no
    // extra empty line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

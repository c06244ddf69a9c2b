/*
 * Keeps the batch lines in a table of the local database, where rowid serves both as the line's
 * key and as its order. Lines come from a chosen goods row or from a sheet; afterwards they are
 * changed one column at a time. Changes to price, quantity or discount must go through
 * SetBatchLineValue, which keeps Total in step with them, while SetBatchLineField takes the
 * columns that Total does not depend on.
 */
#include "catalogue/BatchLines.h"

#include "core/AppGlobals.h"
#include "core/MoneyProducts.h"
#include "core/MoneyText.h"
#include "core/SheetAmounts.h"
#include "operations/GoodsLookups.h"
#include "operations/Prices.h"
#include "platform/sheet/SheetReader.h"

#include <QSqlRecord>
#include <QStringList>

namespace batchlines_detail {

const QString Table = QStringLiteral("Quilldesk_batch");

// ImportBatchLines looks for every one of these headings before it reads a row. The headings are
// repeated as literals where the cells are read, so a change here needs the same change there.
const QStringList SheetColumns = {
    QStringLiteral("编号"),   QStringLiteral("名称"),   QStringLiteral("规格"),
    QStringLiteral("单位"),   QStringLiteral("数量"),   QStringLiteral("单价"),
    QStringLiteral("折扣"),   QStringLiteral("金额"),   QStringLiteral("赠品"),
    QStringLiteral("组合装"), QStringLiteral("交易号"), QStringLiteral("备注"),
};

// The match is exact and respects letter case: "TRUE", "1" or an empty cell counts as no.
bool sheetFlag(const QString &text)
{
    return text == u"是" || text == u"true" || text == u"True";
}

// A number cell (its text as AmountCellText gives it): empty stays empty, anything else must be
// a number kept as written, as a typed price, quantity or discount is (ReadTypedMoney).
TypedMoney sheetNumber(const QString &text, bool currency, QVariant *value)
{
    // An empty cell passes as a null value, not as 0, so the stored column shows that nothing was
    // given.
    if (text.isEmpty()) {
        *value = QVariant();
        return {0, MoneyTextFault::None};
    }
    const TypedMoney number = ReadTypedMoney(text);
    // *value is left untouched when the text is refused, so the caller has to test the result
    // before using it.
    if (number.ok())
        *value = currency ? Db::ToCurrency(number.value) : number.value;
    return number;
}

} // namespace batchlines_detail

void ClearBatchLines()
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM Quilldesk_batch"));
}

Db::Rows LoadBatchLines()
{
    // SQLite's * leaves out an implicit rowid, so it is selected by name; DeleteBatchLine and the
    // two setters take it back as lineKey.
    return Db::select(LocalConnStr,
                      QStringLiteral("SELECT rowid AS LineKey, * FROM Quilldesk_batch "
                                     "ORDER BY rowid"));
}

void DeleteBatchLine(qint64 lineKey)
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM Quilldesk_batch WHERE rowid = ?"),
             {lineKey});
}

qint64 AddBatchLine(const QSqlRecord &goods, bool bundle, const QString &priceType)
{
    const QString goodsNo = goods.value("GoodsNO").toString();
    // The same price serves as Total because quantity and discount both start at 1: a price of
    // 12.5 gives 12.5 × 1 × 1 = 12.5.
    const double price = Db::ToCurrency(GetGoodsPrice(bundle, priceType, goodsNo));
    return Db::insertRow(LocalConnStr, batchlines_detail::Table,
                         {{"GoodsNO", goodsNo},
                          {"Name", goods.value("Name").toString()},
                          {"Spec", goods.value("Spec").toString()},
                          {"Unit", goods.value("Unit").toString()},
                          {"Price", price},
                          {"Total", price},
                          {"Count", 1.0},
                          {"Dis", 1.0},
                          {"bGift", 0},
                          {"bFitGoods", bundle ? 1 : 0},
                          {"Remark", QString()},
                          {"TradeNO", QString()}});
}

QString BatchValueField(BatchValue value)
{
    switch (value) {
    case BatchValue::Price:
        return QStringLiteral("Price");
    case BatchValue::Count:
        return QStringLiteral("Count");
    case BatchValue::Dis:
        return QStringLiteral("Dis");
    }
    return QString();
}

// Parses the text, takes the other two factors from the stored line and writes the value together
// with the new Total in one UPDATE. With Count 2, Price 10 and Dis 0.9 stored, typing 3 as the
// count gives 3 × 10 = 30, then 30 × 0.9 = 27 as Total.
bool SetBatchLineValue(qint64 lineKey, BatchValue value, const QString &text, QString *refusal)
{
    double number = 0;
    if (!ParseMoneyText(text, &number)) {
        if (refusal)
            *refusal = QStringLiteral("无效的值");
        return false;
    }
    // Only a price is brought to currency; a quantity or discount is stored as parsed.
    if (value == BatchValue::Price)
        number = Db::ToCurrency(number);
    Db::Transaction tx(LocalConnStr);
    const Db::Rows rows = Db::select(
        LocalConnStr,
        QStringLiteral("SELECT \"Count\", Price, Dis FROM Quilldesk_batch WHERE rowid = ?"),
        {lineKey});
    // A line that no longer exists is no refusal: the result is true and *refusal stays unset.
    if (rows.isEmpty())
        return true;
    const QSqlRecord &line = rows.first();
    const auto valueOf = [&](BatchValue field) {
        // The new number stands in for its own stored column. A stored null, as an empty sheet
        // cell leaves it, counts as 0 in the product.
        return field == value ? number : line.value(BatchValueField(field)).toDouble();
    };
    // Currency arithmetic: each product is taken to the currency's four places, exactly.
    const MoneyFigure amount =
        WrittenProduct(WrittenProduct(valueOf(BatchValue::Count), valueOf(BatchValue::Price)),
                       valueOf(BatchValue::Dis));
    if (!amount.kept()) {
        if (refusal)
            *refusal =
                FigureRefusal(QStringLiteral("数量、单价和折扣"), QStringLiteral("金额"), amount);
        return false;
    }
    Db::exec(LocalConnStr,
             QStringLiteral("UPDATE Quilldesk_batch SET ") + Db::quoteName(BatchValueField(value)) +
                 QStringLiteral(" = ?, Total = ? WHERE rowid = ?"),
             {number, amount.value(), lineKey});
    tx.commit();
    return true;
}

void SetBatchLineField(qint64 lineKey, const QString &field, const QVariant &value)
{
    // The column name becomes part of the SQL text, so only these four are let through and any
    // other is ignored without a message. Price, Count and Dis are left out because writing them
    // here would leave Total unchanged.
    static const QStringList editable = {QStringLiteral("bGift"), QStringLiteral("bFitGoods"),
                                         QStringLiteral("Remark"), QStringLiteral("TradeNO")};
    if (!editable.contains(field))
        return;
    Db::exec(LocalConnStr,
             QStringLiteral("UPDATE Quilldesk_batch SET ") + Db::quoteName(field) +
                 QStringLiteral(" = ? WHERE rowid = ?"),
             {value, lineKey});
}

// Checks the headings first, then builds and inserts the lines row by row inside one transaction.
// A refused number returns before the commit, so the rows inserted ahead of it are not kept.
int ImportBatchLines(const Sheet::Table &sheet, QString *error)
{
    using namespace batchlines_detail;
    QStringList missing;
    for (const QString &column : SheetColumns) {
        if (!sheet.hasColumn(column))
            missing.append(column);
    }
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("表格中缺少列：") + missing.join(QStringLiteral("、"));
        return -1;
    }

    Db::Transaction tx(LocalConnStr);
    int added = 0;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const QString goodsNo = sheet.text(row, QStringLiteral("编号"));
        // A row without 编号 is passed over and not counted in the result, yet it still takes up a
        // row number in error messages.
        if (goodsNo.isEmpty())
            continue;
        Db::Named line{{"GoodsNO", goodsNo}};
        const struct
        {
            const char *column;
            const char *field;
            QString (*lookUp)(const QString &);
        } texts[] = {{"名称", "Name", &GetGoodsName},
                     {"规格", "Spec", &GetGoodsSpec},
                     {"单位", "Unit", &GetGoodsUnit}};
        // An empty name, spec or unit cell is filled from the goods data by its number; text in
        // the sheet wins over that.
        for (const auto &text : texts) {
            QString value = sheet.text(row, QString::fromUtf8(text.column));
            if (value.isEmpty())
                value = text.lookUp(goodsNo);
            line.add(QString::fromLatin1(text.field), value);
        }
        // The currency flag marks the money columns. 金额 is stored as the sheet gives it and is not
        // worked out from the other three.
        const struct
        {
            const char *column;
            const char *field;
            bool currency;
        } numbers[] = {{"数量", "Count", false},
                       {"单价", "Price", true},
                       {"折扣", "Dis", false},
                       {"金额", "Total", true}};
        for (const auto &number : numbers) {
            const QString column = QString::fromUtf8(number.column);
            const QString text = AmountCellText(sheet, row, column);
            QVariant value;
            if (const TypedMoney read = sheetNumber(text, number.currency, &value); !read.ok()) {
                // Rows are counted from 0 in code but from 1 in the message, so a bad cell at row
                // index 4 is reported as 第5行.
                if (error)
                    *error =
                        QStringLiteral("第%1行数据的“%2”%3：%4")
                            .arg(row + 1)
                            .arg(column, AmountFaultWords(read.fault, QStringLiteral("不是数字")),
                                 text);
                return -1;
            }
            line.add(QString::fromLatin1(number.field), value);
        }
        line.add(QStringLiteral("bGift"),
                 sheetFlag(sheet.text(row, QStringLiteral("赠品"))) ? 1 : 0);
        line.add(QStringLiteral("bFitGoods"),
                 sheetFlag(sheet.text(row, QStringLiteral("组合装"))) ? 1 : 0);
        line.add(QStringLiteral("TradeNO"), sheet.text(row, QStringLiteral("交易号")));
        line.add(QStringLiteral("Remark"), sheet.text(row, QStringLiteral("备注")));
        Db::insertRow(LocalConnStr, Table, line);
        ++added;
    }
    tx.commit();
    return added;
}

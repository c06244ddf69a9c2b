/*
 * Turns a goods row into editable texts and a set of edited texts back into a row. Loading formats
 * numbers and prices as text; saving trims the entry, tests the number and barcode for duplicates,
 * converts the number boxes and then inserts or updates zt_Goods. The same transaction records the
 * recent values and, when the goods number changed, carries it into the other tables. A refused
 * entry comes back as a status, a column and a message instead of an exception. The remaining
 * functions look up a goods by number, name the custom prices and read the choice lists.
 */
#include "goods/GoodsRecord.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TableRows.h"
#include "core/TextHelpers.h"
#include "goods/GoodsNumbering.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>

namespace goodsrecord_detail {

QString textOf(const QSqlRecord &row, const char *column)
{
    // QSqlRecord::value() gives an invalid QVariant for an unknown column, so a misspelt name
    // shows as an empty text rather than as an error; a NULL column reads the same way.
    return row.value(QString::fromLatin1(column)).toString();
}

// A number column as the editor shows it: empty when the column holds no value.
QString numberTextOf(const QSqlRecord &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull())
        return QString();
    return Text::generalNumber(value.toDouble());
}

// A price as the editor shows it: the amount the column holds, digit for digit, so that saving
// the goods again keeps it; empty when the column holds no value.
QString moneyTextOf(const QSqlRecord &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : MoneyFigure::of(value.toDouble()).text();
}

// Empty texts are written as empty texts, not as missing values.
QString storedText(const QString &text)
{
    // Qt binds a null QString as SQL NULL, while an empty but non-null one is stored as text.
    return text.isNull() ? QStringLiteral("") : text;
}

// The entry with every text trimmed and the empty number boxes read as 0, except the prices
// that fall back to the retail price: those stay empty and store no value.
GoodsEntry trimmedEntry(const GoodsEntry &e)
{
    GoodsEntry t = e;
    // The loop works through pointers to the copy's members, so the caller's entry is untouched. A
    // new text field has to be listed here, or it is saved untrimmed and, when null, as NULL.
    for (QString *text : {&t.Class,
                          &t.GoodsNO,
                          &t.Status,
                          &t.Name,
                          &t.Spec,
                          &t.Unit,
                          &t.Price_cost,
                          &t.Price_detail,
                          &t.Price_wholesale,
                          &t.Price_member,
                          &t.price1,
                          &t.price2,
                          &t.price3,
                          &t.Price_aver,
                          &t.StockCheck,
                          &t.Stocks_warning,
                          &t.nScore,
                          &t.nDedute,
                          &t.Stock_Place,
                          &t.producingArea,
                          &t.weight,
                          &t.barCode,
                          &t.KeepTime,
                          &t.Provider,
                          &t.ProviderGoodsNO,
                          &t.Trade_name,
                          &t.Trade_name2,
                          &t.Trade_name3,
                          &t.Description,
                          &t.Remark})
        *text = storedText(Text::trim(*text));
    // This runs after the trimming so that a box holding just spaces counts as empty. A blank
    // Price_cost becomes "0", while a blank Price_member stays empty and reaches numberValue()
    // that way.
    for (QString *number : {&t.Price_cost, &t.Price_detail, &t.Price_aver, &t.Stocks_warning,
                            &t.nScore, &t.nDedute, &t.weight}) {
        if (number->isEmpty())
            *number = QStringLiteral("0");
    }
    return t;
}

// A number box: its column, the text typed and how the refusal names it.
struct NumberBox
{
    QString column;
    QString text;
    QString name;
    bool whole = false; // an integer column
};

QList<NumberBox> numberBoxes(const GoodsEntry &t)
{
    const auto names = GoodsCustomPriceNames();
    const auto priceName = [&names](int n) {
        // n counts from 1 and the array from 0, so price2 takes names[1]; without a defined name
        // the refusal says 自定价2.
        return names[n - 1].value_or(QStringLiteral("自定价%1").arg(n));
    };
    // In the order the row's columns are written, so the first bad box is the one named.
    return {
        {QStringLiteral("Price_cost"), t.Price_cost, QStringLiteral("进货价")},
        {QStringLiteral("Price_detail"), t.Price_detail, QStringLiteral("零售价")},
        {QStringLiteral("Price_wholesale"), t.Price_wholesale, QStringLiteral("批发价")},
        {QStringLiteral("Price_member"), t.Price_member, QStringLiteral("会员价")},
        {QStringLiteral("price1"), t.price1, priceName(1)},
        {QStringLiteral("price2"), t.price2, priceName(2)},
        {QStringLiteral("price3"), t.price3, priceName(3)},
        {QStringLiteral("Price_aver"), t.Price_aver, QStringLiteral("成本价")},
        {QStringLiteral("Stocks_warning"), t.Stocks_warning, QStringLiteral("警戒库存"), true},
        {QStringLiteral("nScore"), t.nScore, QStringLiteral("积分")},
        {QStringLiteral("nDedute"), t.nDedute, QStringLiteral("提成")},
        {QStringLiteral("weight"), t.weight, QStringLiteral("重量")},
    };
}

// The value a number box stores, or an invalid value when its text is no number of its column.
QVariant numberValue(const NumberBox &box)
{
    // This is a valid QVariant of type double that holds null, so it passes the isValid() test in
    // SaveGoods and is stored as NULL. A plain QVariant() would be taken as a refusal.
    if (box.text.isEmpty() && FallsBackToRetailPrice(box.column))
        return QVariant(QMetaType(QMetaType::Double));
    if (box.whole) {
        bool ok = false;
        // "12" gives 12; "12.5" and a value beyond the int range leave ok false and are refused.
        const int value = box.text.toInt(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    double value = 0;
    if (!ParseMoneyText(box.text, &value))
        return QVariant();
    return Db::ToCurrency(value);
}

// toLongLong() yields 0 on failure, so a text that is no number is passed on as it stands instead
// of being looked up as row 0.
QVariant recIdValue(const QString &recId)
{
    bool ok = false;
    const qint64 id = recId.toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(recId);
}

// True when a goods row other than the edited one holds `value` in `column`.
bool heldByAnotherGoods(const QString &column, const QString &value, bool editing,
                        const QString &editRecId)
{
    const QString sql = QStringLiteral("select count(*) as nCount from zt_Goods where ") + column +
                        QStringLiteral(" = ?");
    if (!editing)
        return Db::scalar(MainConnStr, sql, {value}).toInt() >= 1;
    // When row 7 is edited, a number held by row 7 alone counts 0 and is accepted; for a new goods
    // the same number counts 1 and is refused.
    return Db::scalar(MainConnStr, sql + QStringLiteral(" and RecID <> ?"),
                      {value, recIdValue(editRecId)})
               .toInt() >= 1;
}

GoodsSaveResult refused(GoodsSaveResult::Status status, const QString &column,
                        const QString &message)
{
    GoodsSaveResult result;
    result.status = status;
    result.column = column;
    result.message = message;
    return result;
}

struct ChoiceTable
{
    QString table;
    QString column;
};

ChoiceTable choiceTable(GoodsChoiceList list)
{
    switch (list) {
    case GoodsChoiceList::Unit:
        return {QStringLiteral("zt_Unit"), QStringLiteral("Unit")};
    case GoodsChoiceList::Spec:
        return {QStringLiteral("zt_SpecList"), QStringLiteral("Spec")};
    case GoodsChoiceList::Color:
        return {QStringLiteral("zt_ColorList"), QStringLiteral("Color")};
    case GoodsChoiceList::Place:
        return {QStringLiteral("zt_place"), QStringLiteral("Place")};
    case GoodsChoiceList::Provider:
        break;
    }
    // Provider shares this return with any value outside the enum, so the function has a result on
    // each path.
    return {QStringLiteral("zt_Provider"), QStringLiteral("Name")};
}

} // namespace goodsrecord_detail

std::optional<LoadedGoods> ReadGoodsForEdit(const QString &recId)
{
    using goodsrecord_detail::moneyTextOf;
    using goodsrecord_detail::numberTextOf;
    using goodsrecord_detail::textOf;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("select * from zt_Goods where RecID = ?"),
                   {goodsrecord_detail::recIdValue(recId)});
    if (rows.size() != 1)
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    LoadedGoods loaded;
    loaded.RecID = row.value(QStringLiteral("RecID")).toLongLong();
    // Stock and order count sit beside the entry, not in it, and SaveGoods does not write them, so
    // saving an edited goods leaves both columns alone.
    loaded.Stock = row.value(QStringLiteral("Stock")).toDouble();
    loaded.OrderCount = row.value(QStringLiteral("OrderCount")).toDouble();
    GoodsEntry &e = loaded.entry;
    e.Class = textOf(row, "Class");
    e.GoodsNO = textOf(row, "GoodsNO");
    e.Status = textOf(row, "Status");
    e.Name = textOf(row, "Name");
    e.Spec = textOf(row, "Spec");
    e.Unit = textOf(row, "Unit");
    e.Price_cost = moneyTextOf(row, "Price_cost");
    e.Price_detail = moneyTextOf(row, "Price_detail");
    e.Price_wholesale = moneyTextOf(row, "Price_wholesale");
    e.Price_member = moneyTextOf(row, "Price_member");
    e.price1 = moneyTextOf(row, "price1");
    e.price2 = moneyTextOf(row, "price2");
    e.price3 = moneyTextOf(row, "price3");
    e.Price_aver = moneyTextOf(row, "Price_aver");
    e.StockCheck = textOf(row, "StockCheck");
    e.Stocks_warning = numberTextOf(row, "Stocks_warning");
    e.nScore = numberTextOf(row, "nScore");
    e.nDedute = numberTextOf(row, "nDedute");
    e.Stock_Place = textOf(row, "Stock_Place");
    e.producingArea = textOf(row, "producingArea");
    e.weight = numberTextOf(row, "weight");
    e.barCode = textOf(row, "barCode");
    e.KeepTime = textOf(row, "KeepTime");
    e.Provider = textOf(row, "Provider");
    e.ProviderGoodsNO = textOf(row, "ProviderGoodsNO");
    e.Trade_name = textOf(row, "Trade_name");
    e.Trade_name2 = textOf(row, "Trade_name2");
    e.Trade_name3 = textOf(row, "Trade_name3");
    e.Description = textOf(row, "Description");
    e.Remark = textOf(row, "Remark");
    e.bOutSnd = row.value(QStringLiteral("bOutSnd")).toInt() != 0;
    return loaded;
}

std::optional<qint64> FindGoodsRecID(const QString &goodsNo)
{
    // If several goods share the number, the one with the lowest RecID is taken, so repeated calls
    // agree.
    const QVariant recId = Db::scalar(
        MainConnStr,
        QStringLiteral("select RecID from zt_Goods where GoodsNO = ? order by RecID limit 1"),
        {goodsNo});
    if (!recId.isValid())
        return std::nullopt;
    return recId.toLongLong();
}

QString GoodsStockLine(double stock, double orderCount)
{
    return QStringLiteral("库存：") + Text::generalNumber(stock) + QStringLiteral("，订购量：") +
           Text::generalNumber(orderCount);
}

std::array<std::optional<QString>, 3> GoodsCustomPriceNames()
{
    std::array<std::optional<QString>, 3> names;
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("select DefineField, DefineFieldName from zt_MyField "
                                    "where \"Type\" = 'Goods' order by rowid"));
    // Rows come in rowid order and a later one overwrites an earlier one, so the last definition
    // of a price wins. A field such as 自定价2 fills names[1]; one matching none of the three is
    // passed over, and a price without a row keeps no value.
    for (const QSqlRecord &row : rows) {
        const QString field = row.value(0).toString();
        for (int n = 1; n <= 3; ++n) {
            if (field == QStringLiteral("自定价%1").arg(n))
                names[n - 1] = row.value(1).toString();
        }
    }
    return names;
}

// Works in a fixed order: checks and conversions first, then the goods row, then the recent values
// and the rename, so a refusal leaves the tables as they were. A non-empty editGoodsNo selects an
// update of row editRecId and an empty one an insert, whatever editRecId holds. In an edit,
// editGoodsNo must be the number the row was stored under, because the rename searches the other
// tables for it.
GoodsSaveResult SaveGoods(const GoodsEntry &entry, const QString &editGoodsNo,
                          const QString &editRecId, PinyinCodeOf pinyinCode)
{
    using namespace goodsrecord_detail;
    using Status = GoodsSaveResult::Status;
    const GoodsEntry t = trimmedEntry(entry);
    if (t.GoodsNO.isEmpty())
        return refused(Status::EmptyNumber, QStringLiteral("GoodsNO"),
                       QStringLiteral("编号不能为空！"));

    const bool editing = !editGoodsNo.isEmpty();
    Db::Transaction transaction(MainConnStr);
    // A refusal has written nothing; committing keeps an enclosing transaction usable.
    const auto refuse = [&transaction](Status status, const QString &column,
                                       const QString &message) {
        transaction.commit();
        return refused(status, column, message);
    };
    if (heldByAnotherGoods(QStringLiteral("GoodsNO"), t.GoodsNO, editing, editRecId))
        return refuse(Status::DuplicateNumber, QStringLiteral("GoodsNO"),
                      QStringLiteral("编号不能重复！"));
    // Goods without a barcode store an empty text, so an empty one must not be tested, or the
    // second such goods would be refused.
    if (!t.barCode.isEmpty() &&
        heldByAnotherGoods(QStringLiteral("barCode"), t.barCode, editing, editRecId))
        return refuse(Status::DuplicateBarcode, QStringLiteral("barCode"),
                      QStringLiteral("条码不能重复！"));

    QHash<QString, QVariant> numbers;
    for (const NumberBox &box : numberBoxes(t)) {
        const QVariant value = numberValue(box);
        if (!value.isValid())
            return refuse(Status::NotANumber, box.column,
                          box.name + (box.whole ? QStringLiteral("必须为整数！")
                                                : QStringLiteral("必须为数字！")));
        numbers.insert(box.column, value);
    }
    const auto number = [&numbers](const char *column) {
        // value() gives an invalid QVariant for a key it does not know, so a number column listed
        // below also needs its box in numberBoxes().
        return numbers.value(QString::fromLatin1(column));
    };
    const auto tradeName = [](const QString &text) {
        // Spaces inside the name go as well, so "red tea" is stored as "redtea"; storedText()
        // keeps a null result from being written as NULL.
        return storedText(ReplaceAllText(text, QStringLiteral(" "), QString()));
    };

    // One list serves both the insert and the update, so a new column is added once. The pinyin
    // code is worked out from the trimmed name on each save and overwrites what the row held.
    const Db::Named columns{
        {QStringLiteral("pyCode"), storedText(pinyinCode(t.Name))},
        {QStringLiteral("Trade_name"), tradeName(t.Trade_name)},
        {QStringLiteral("Trade_name2"), tradeName(t.Trade_name2)},
        {QStringLiteral("Trade_name3"), tradeName(t.Trade_name3)},
        {QStringLiteral("Class"), t.Class},
        {QStringLiteral("GoodsNO"), t.GoodsNO},
        {QStringLiteral("Status"), t.Status},
        {QStringLiteral("Name"), t.Name},
        {QStringLiteral("Spec"), t.Spec},
        {QStringLiteral("Unit"), t.Unit},
        {QStringLiteral("Price_cost"), number("Price_cost")},
        {QStringLiteral("Price_detail"), number("Price_detail")},
        {QStringLiteral("Price_wholesale"), number("Price_wholesale")},
        {QStringLiteral("Price_member"), number("Price_member")},
        {QStringLiteral("price1"), number("price1")},
        {QStringLiteral("price2"), number("price2")},
        {QStringLiteral("price3"), number("price3")},
        {QStringLiteral("Price_aver"), number("Price_aver")},
        {QStringLiteral("StockCheck"), t.StockCheck},
        {QStringLiteral("Stocks_warning"), number("Stocks_warning")},
        {QStringLiteral("nScore"), number("nScore")},
        {QStringLiteral("nDedute"), number("nDedute")},
        {QStringLiteral("Stock_Place"), t.Stock_Place},
        {QStringLiteral("producingArea"), t.producingArea},
        {QStringLiteral("weight"), number("weight")},
        {QStringLiteral("barCode"), t.barCode},
        {QStringLiteral("KeepTime"), t.KeepTime},
        {QStringLiteral("Provider"), t.Provider},
        {QStringLiteral("ProviderGoodsNO"), t.ProviderGoodsNO},
        {QStringLiteral("Description"), t.Description},
        {QStringLiteral("Remark"), t.Remark},
        {QStringLiteral("bOutSnd"), t.bOutSnd ? 1 : 0},
    };

    GoodsSaveResult result;
    if (!editing) {
        result.recId = Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"), columns);
    } else {
        QStringList assignments;
        // Each column yields a pair such as "Name" = :Name, with the column name as the
        // placeholder, so the values are matched by name and not by position.
        for (const auto &[name, value] : columns.values)
            assignments.append(Db::quoteName(name) + QStringLiteral(" = :") + name);
        Db::Named values = columns;
        values.add(QStringLiteral("editedRecId"), recIdValue(editRecId));
        const int changed = Db::exec(MainConnStr,
                                     QStringLiteral("update zt_Goods set ") +
                                         assignments.join(QStringLiteral(", ")) +
                                         QStringLiteral(" where RecID = :editedRecId"),
                                     values);
        // No match means the row is no longer there. Leaving here keeps the recent values and the
        // other tables untouched.
        if (changed != 1)
            return refuse(Status::MissingRow, QString(),
                          QStringLiteral("无效的记录，当前货品可能被删除"));
        result.recId = recIdValue(editRecId).toLongLong();
    }

    // Both follow-up steps run before the commit, so an exception in either undoes the goods row
    // as well. RenameGoodsNO does not touch zt_Goods, whose number was written above.
    SaveRecentValues(t.Class, t.producingArea, t.KeepTime);
    // An exact comparison: a change of letter case is carried into the other tables too.
    if (editing && editGoodsNo != t.GoodsNO)
        RenameGoodsNO(editGoodsNo, t.GoodsNO);
    transaction.commit();
    return result;
}

QStringList GoodsChoices(GoodsChoiceList list)
{
    const auto [table, column] = goodsrecord_detail::choiceTable(list);
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("select ") + Db::quoteName(column) + QStringLiteral(" from ") +
                         table + QStringLiteral(" order by Hot, rowid")));
}

QStringList GoodsChoicesContaining(GoodsChoiceList list, const QString &keyword)
{
    // Without a keyword the list is read unfiltered, so entries holding NULL, which like never
    // matches, are kept too.
    if (keyword.isEmpty())
        return GoodsChoices(list);
    const auto [table, column] = goodsrecord_detail::choiceTable(list);
    const QString name = Db::quoteName(column);
    // escapeLike() and the escape clause belong together: they make % and _ in the keyword count
    // as plain characters. The keyword "5%" thus finds entries containing 5% and not each entry
    // with a 5.
    return FirstColumnTexts(
        Db::select(MainConnStr,
                   QStringLiteral("select ") + name + QStringLiteral(" from ") + table +
                       QStringLiteral(" where ") + name +
                       QStringLiteral(" like ? escape '\\' order by Hot, rowid"),
                   {QStringLiteral("%") + Db::escapeLike(keyword) + QStringLiteral("%")}));
}

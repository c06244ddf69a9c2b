/*
 * Builds rows for tests and reads tables back in forms that are easy to compare. A builder starts
 * with default columns, setters replace them by name, and nothing reaches the database until add()
 * or addTo(). Orders, bundles, stock bills and staged orders write their own row first and then
 * their child rows, linked by the key read back from their own columns, so a key the test has
 * replaced still holds the rows together. The readers turn rows into single values, lists or short
 * strings. Nearly all of it uses the main connection; the address tables are on the local one.
 */
#include "support/RowBuilders.h"

#include "core/AppGlobals.h"

namespace rows {

void Columns::set(const QString &column, const QVariant &value)
{
    // Names are matched without regard to case, as SQLite does for columns, so setting "goodsno"
    // after "GoodsNO" replaces the value instead of naming the column twice in one insert. The
    // column keeps its place and its first spelling.
    for (auto &pair : m_named.values) {
        if (pair.first.compare(column, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    }
    m_named.add(column, value);
}

void Columns::remove(const QString &column)
{
    // Removing differs from setting null: the column is no longer named in the insert, so the
    // table's own default can apply. Removing a column that was not set does nothing.
    m_named.values.removeIf([&](const QPair<QString, QVariant> &pair) {
        return pair.first.compare(column, Qt::CaseInsensitive) == 0;
    });
}

QVariant Columns::value(const QString &column) const
{
    for (const auto &[name, value] : m_named.values) {
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    }
    // An unset column gives an invalid QVariant, by which StagedOrderRow::add tells a line without
    // a number from one that has its own.
    return {};
}

// Writes a row that belongs to another (a line of an order): its link column first, then the
// row's own columns.
static qint64 addDependant(const QString &table, const QString &linkColumn, const QString &link,
                           const Columns &columns)
{
    // The row's own columns are set after the link, so a line that carries the link column itself
    // keeps its own value and not `link`. Copying through set() also keeps the column from
    // appearing twice.
    Columns row;
    row.set(linkColumn, link);
    for (const auto &[column, value] : columns.named().values)
        row.set(column, value);
    return Db::insertRow(MainConnStr, table, row.named());
}

Goods::Goods(const QString &goodsNo)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    // The name is made from the number, G1 giving G1名, so a text seen in a test can be traced to
    // its goods.
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
}

qint64 Goods::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"), m_columns.named());
}

Goods goods(const QString &goodsNo)
{
    return Goods(goodsNo);
}

qint64 picture(const QString &goodsNo, const QString &picIndex)
{
    return Db::insertRow(
        MainConnStr, QStringLiteral("zt_Pic_Path"),
        {{QStringLiteral("GoodsNO"), goodsNo}, {QStringLiteral("PicIndex"), picIndex}});
}

Part::Part(const QString &goodsNo, double count)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    // The suffix differs from that of Goods, so G1件名 from the part can be told from G1名 from the
    // goods table.
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("件名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("个"));
    m_columns.set(QStringLiteral("Count"), count);
}

qint64 Part::addTo(const QString &bundleId) const
{
    Columns part = m_columns;
    // Set last and on a copy: the bundle's ID replaces any ID the part carries, the reverse of
    // addDependant, and the same part can be added to several bundles.
    part.set(QStringLiteral("ID"), bundleId);
    return Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsFit_Detail"), part.named());
}

Part part(const QString &goodsNo, double count)
{
    return Part(goodsNo, count);
}

Bundle::Bundle(const QString &goodsNo)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    // The key is not the goods number: B1 gets the ID B1-ID. Parts are linked by this ID, so code
    // that confuses the two finds no parts.
    m_columns.set(QStringLiteral("ID"), goodsNo + QStringLiteral("-ID"));
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
}

Bundle &Bundle::part(const QString &goodsNo, double count, double price)
{
    return part(Part(goodsNo, count).price(price));
}

Bundle &Bundle::part(const Part &part)
{
    m_parts.append(part);
    return *this;
}

qint64 Bundle::add() const
{
    const qint64 recId =
        Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsFit"), m_columns.named());
    // Read back from the columns instead of being built again from the goods number, so the parts
    // follow an ID the test has changed.
    const QString id = m_columns.value(QStringLiteral("ID")).toString();
    for (const Part &part : m_parts)
        part.addTo(id);
    return recId;
}

Bundle bundle(const QString &goodsNo)
{
    return Bundle(goodsNo);
}

GoodsClass::GoodsClass(const QString &code, const QString &name)
{
    m_columns.set(QStringLiteral("Code"), code);
    m_columns.set(QStringLiteral("Name"), name);
    // Put together once, here: code 01 and name 茶 give [01]-茶. A later set() of Code or Name does
    // not update it, so a test that changes either must set Code_Name too.
    m_columns.set(QStringLiteral("Code_Name"),
                  QStringLiteral("[") + code + QStringLiteral("]-") + name);
    // A class starts without a father and at level 0, until under() places it below another.
    m_columns.set(QStringLiteral("Father"), QString());
    m_columns.set(QStringLiteral("Level"), 0);
    m_columns.set(QStringLiteral("pos"), 1);
}

GoodsClass &GoodsClass::under(const QString &fatherCode, int level)
{
    // The level is not worked out from the father, nor is the father looked up; the caller has to
    // pass a level that fits the tree.
    m_columns.set(QStringLiteral("Father"), fatherCode);
    return set(QStringLiteral("Level"), level);
}

GoodsClass &GoodsClass::ownNumbering(const QString &prefix, const QVariant &digits,
                                     const QVariant &counter)
{
    m_columns.set(QStringLiteral("DefineNO"), 1);
    m_columns.set(QStringLiteral("DefinePre"), prefix);
    // Digits and counter are stored as given, so a test can also put a null or a text in these
    // columns.
    m_columns.set(QStringLiteral("DefineLen"), digits);
    return set(QStringLiteral("DefinePos"), counter);
}

GoodsClass &GoodsClass::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 GoodsClass::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsClass"), m_columns.named());
}

GoodsClass goodsClass(const QString &code, const QString &name)
{
    return GoodsClass(code, name);
}

Customer::Customer(const QString &customerId)
{
    // Only the key is filled in; a test names the other columns it cares about.
    m_columns.set(QStringLiteral("customerID"), customerId);
}

qint64 Customer::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Customer"), m_columns.named());
}

Customer customer(const QString &customerId)
{
    return Customer(customerId);
}

qint64 customerClass(const QString &name)
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerClass"),
                         {{QStringLiteral("Class"), name}});
}

qint64 package(const QString &name, const QVariant &cost)
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_packageList"),
                         {{QStringLiteral("package"), name}, {QStringLiteral("cost"), cost}});
}

qint64 courier(const QString &style, bool monthly)
{
    return Db::insertRow(
        MainConnStr, QStringLiteral("zt_SndStyle"),
        {{QStringLiteral("Style"), style}, {QStringLiteral("bMonth"), monthly ? 1 : 0}});
}

MemberGrade::MemberGrade(const QString &grade)
{
    m_columns.set(QStringLiteral("Grade"), grade);
    // bScore and the two score columns are left out here, so a grade has no band until band() or
    // set() gives them.
    m_columns.set(QStringLiteral("Style"), QStringLiteral("零售价"));
    m_columns.set(QStringLiteral("Dis"), 1.0);
}

MemberGrade &MemberGrade::band(double from, double to)
{
    set(QStringLiteral("bScore"), 1);
    set(QStringLiteral("score1"), from);
    return set(QStringLiteral("score2"), to);
}

MemberGrade &MemberGrade::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 MemberGrade::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_member_Grade"), m_columns.named());
}

MemberGrade memberGrade(const QString &grade)
{
    return MemberGrade(grade);
}

Line::Line(const QString &goodsNo, double count)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    // Order lines call this column GoodsName, where goods, parts and bill lines use Name. The
    // suffix differs from the goods table's too, so G1品名 shows that a text came from the line and
    // G1名 that it came from the goods.
    m_columns.set(QStringLiteral("GoodsName"), goodsNo + QStringLiteral("品名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
    m_columns.set(QStringLiteral("Count"), count);
    m_columns.set(QStringLiteral("Dis"), 1.0);
}

qint64 Line::addTo(const QString &tradeId) const
{
    return addDependant(QStringLiteral("zt_TradeGoods"), QStringLiteral("TradeID"), tradeId,
                        m_columns);
}

Line line(const QString &goodsNo, double count)
{
    return Line(goodsNo, count);
}

Order::Order(const QString &id)
{
    // ID and TradeNO start out equal, but the lines are linked by ID; changing TradeNO alone
    // leaves them attached.
    m_columns.set(QStringLiteral("ID"), id);
    m_columns.set(QStringLiteral("TradeNO"), id);
}

Order &Order::line(const Line &line)
{
    m_lines.append(line);
    return *this;
}

qint64 Order::add() const
{
    const qint64 recId = Db::insertRow(MainConnStr, QStringLiteral("zt_Trade"), m_columns.named());
    // The lines follow the order's ID as it stands now, and go in one by one in the order line()
    // was called. The builder itself does not change, so a second add() tries to insert the same
    // rows again.
    const QString id = m_columns.value(QStringLiteral("ID")).toString();
    for (const Line &line : m_lines)
        line.addTo(id);
    return recId;
}

Order order(const QString &id)
{
    return Order(id);
}

StagedLineRow::StagedLineRow(const QString &goodsNo, double count)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    m_columns.set(QStringLiteral("GoodsName"), goodsNo + QStringLiteral("品名"));
    // The two names get different suffixes, G1品名 and G1标题, so a mix-up of the columns shows in a
    // test.
    m_columns.set(QStringLiteral("TradeName"), goodsNo + QStringLiteral("标题"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
    // Staged lines name the quantity GoodsCount, not Count as order lines do; a column set under
    // the wrong name would not replace this one.
    m_columns.set(QStringLiteral("GoodsCount"), count);
    m_columns.set(QStringLiteral("Dis"), 1.0);
}

qint64 StagedLineRow::addTo(const QString &orderId) const
{
    return addDependant(QStringLiteral("qv_OrderDetail"), QStringLiteral("OrderID"), orderId,
                        m_columns);
}

StagedLineRow stagedLine(const QString &goodsNo, double count)
{
    return StagedLineRow(goodsNo, count);
}

StagedOrderRow::StagedOrderRow(const QString &tradeNo)
{
    // The key is derived from the trade number, T1 giving T1-K, and staged lines are linked by
    // this key, not by TradeNO.
    m_columns.set(QStringLiteral("OrderID"), tradeNo + QStringLiteral("-K"));
    m_columns.set(QStringLiteral("TradeNO"), tradeNo);
    // The starting state is an order the buyer has paid for; unpaid() turns it into one still
    // waiting for payment.
    m_columns.set(QStringLiteral("TradeStatus"), QStringLiteral("买家已付款"));
    m_columns.set(QStringLiteral("GetStatus"), 4);
    m_columns.set(QStringLiteral("PostStatus"), 0);
    m_columns.set(QStringLiteral("sFlag"), 1);
    m_columns.set(QStringLiteral("GetStyle"), 1);
}

StagedOrderRow &StagedOrderRow::unpaid()
{
    // Both columns are taken out, not nulled, so the insert doesn't name them. Without an OrderID,
    // add() hands an empty key to any lines.
    m_columns.remove(QStringLiteral("OrderID"));
    m_columns.remove(QStringLiteral("sFlag"));
    m_columns.set(QStringLiteral("TradeStatus"), QStringLiteral("等待买家付款"));
    m_columns.set(QStringLiteral("GetStatus"), 1);
    return stamp(1);
}

StagedOrderRow &StagedOrderRow::line(const StagedLineRow &line)
{
    m_lines.append(line);
    return *this;
}

qint64 StagedOrderRow::add() const
{
    const qint64 recId =
        Db::insertRow(MainConnStr, QStringLiteral("qv_TradeLog"), m_columns.named());
    const QString orderId = m_columns.value(QStringLiteral("OrderID")).toString();
    for (int i = 0; i < m_lines.size(); ++i) {
        // The number goes on a copy, so the stored line stays unnumbered and keeps following its
        // place in the list.
        StagedLineRow numbered = m_lines.at(i);
        // A number the test gave is kept; the others get their place counted from 1. With a first
        // line set to 7 and a second without a number, the rows carry 7 and 2.
        if (!numbered.columns().value(QStringLiteral("RecNO")).isValid())
            numbered.recNo(i + 1);
        numbered.addTo(orderId);
    }
    return recId;
}

StagedOrderRow stagedOrder(const QString &tradeNo)
{
    return StagedOrderRow(tradeNo);
}

BillLine::BillLine(const QString &goodsNo, double count)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
    m_columns.set(QStringLiteral("Count"), count);
}

BillLine billLine(const QString &goodsNo, double count)
{
    return BillLine(goodsNo, count);
}

StockBill::StockBill(const QString &id, Kind kind)
    : m_kind(kind)
{
    // ID and BillID start out equal; the detail rows are linked by ID, so BillID can be changed
    // freely.
    m_columns.set(QStringLiteral("ID"), id);
    m_columns.set(QStringLiteral("BillID"), id);
}

StockBill &StockBill::line(const QString &goodsNo, double count, double price)
{
    return line(BillLine(goodsNo, count).price(price));
}

StockBill &StockBill::line(const BillLine &line)
{
    m_lines.append(line);
    return *this;
}

qint64 StockBill::add() const
{
    // One flag picks both the bill's table and the detail table, so a bill and its lines land on
    // the same side.
    const bool in = m_kind == In;
    const qint64 recId = Db::insertRow(
        MainConnStr, in ? QStringLiteral("zt_StockIN") : QStringLiteral("zt_StockOut"),
        m_columns.named());
    const QString id = m_columns.value(QStringLiteral("ID")).toString();
    for (const BillLine &line : m_lines) {
        Columns columns;
        // The link goes in before the line's columns, so a line with an ID of its own overrides
        // the bill's, as in addDependant.
        columns.set(QStringLiteral("ID"), id);
        for (const auto &[column, value] : line.columns().named().values)
            columns.set(column, value);
        Db::insertRow(MainConnStr,
                      in ? QStringLiteral("zt_StockIN_Detail")
                         : QStringLiteral("zt_StockOut_Detail"),
                      columns.named());
    }
    return recId;
}

StockBill stockBill(const QString &id, StockBill::Kind kind)
{
    return StockBill(id, kind);
}

Shop::Shop(const QString &name)
{
    m_columns.set(QStringLiteral("Name"), name);
}

qint64 Shop::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Shop"), m_columns.named());
}

Shop shop(const QString &name)
{
    return Shop(name);
}

Province::Province(const QString &provinceId, const QString &name)
    : m_id(provinceId)
    , m_name(name)
{}

Province &Province::city(const QString &cityId, const QString &name, const QStringList &areas)
{
    m_cities.append({cityId, name, areas});
    return *this;
}

void Province::add() const
{
    // The levels are chained through `father`: a city holds the province's ID and an area the
    // city's ID. Areas are given by name alone, so nothing can be linked below them.
    Db::insertRow(LocalConnStr, QStringLiteral("Adr_povince"),
                  {{"provinceID", m_id}, {"province", m_name}});
    for (const City &city : m_cities) {
        Db::insertRow(LocalConnStr, QStringLiteral("Adr_city"),
                      {{"cityID", city.id}, {"city", city.name}, {"father", m_id}});
        for (const QString &area : city.areas)
            Db::insertRow(LocalConnStr, QStringLiteral("Adr_area"),
                          {{"area", area}, {"father", city.id}});
    }
}

Province province(const QString &provinceId, const QString &name)
{
    return Province(provinceId, name);
}

QVariant valueOf(const QString &table, const QString &keyColumn, const QVariant &key,
                 const QString &column)
{
    // Table and column names can't be bound as values, so they are quoted into the statement,
    // while the key is bound. There is no sort before LIMIT 1: when several rows share the key,
    // which one answers is not fixed, so use a column that is unique in the test's data.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ") + Db::quoteName(column) + QStringLiteral(" FROM ") +
                          Db::quoteName(table) + QStringLiteral(" WHERE ") +
                          Db::quoteName(keyColumn) + QStringLiteral(" = ? LIMIT 1"),
                      {key});
}

QSqlRecord record(const QString &table, const QString &keyColumn, const QVariant &key)
{
    const Db::Rows rows = Db::select(MainConnStr,
                                     QStringLiteral("SELECT * FROM ") + Db::quoteName(table) +
                                         QStringLiteral(" WHERE ") + Db::quoteName(keyColumn) +
                                         QStringLiteral(" = ? LIMIT 1"),
                                     {key});
    // Without a match the record has no fields, so a test can check isEmpty() before reading
    // values from it.
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

qint64 countRows(const QString &table)
{
    return Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM ") + Db::quoteName(table))
        .toLongLong();
}

QVariant goodsValue(const QString &goodsNo, const QString &column)
{
    return valueOf(QStringLiteral("zt_Goods"), QStringLiteral("GoodsNO"), goodsNo, column);
}

QVariant bundleValue(const QString &goodsNo, const QString &column)
{
    return valueOf(QStringLiteral("zt_GoodsFit"), QStringLiteral("GoodsNO"), goodsNo, column);
}

QVariant orderValue(const QString &id, const QString &column)
{
    return valueOf(QStringLiteral("zt_Trade"), QStringLiteral("ID"), id, column);
}

QStringList goodsColumn(const QString &column)
{
    QStringList values;
    // The column goes into the statement unquoted, so an expression works as well as a name. Each
    // entry reads like G1=5; a null shows as G1= with nothing after it.
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT GoodsNO, ") + column +
                                     QStringLiteral(" FROM zt_Goods ORDER BY RecID")))
        values << row.value(0).toString() + u'=' + row.value(1).toString();
    return values;
}

QStringList tradeLog(const QString &tradeId)
{
    QStringList events;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("select Event from zt_TradeLog where TradeID=? order by RecID"),
                    {tradeId}))
        events << row.value(0).toString();
    return events;
}

QString lineNumbers(const QString &tradeId, LineSort sort)
{
    // The two sorts differ once lines are renumbered: with G1 written first as number 2 and G2
    // next as number 1, ByPosition gives "G2:1 G1:2" and the other "G1:2 G2:1".
    const QString sql =
        sort == LineSort::ByPosition
            ? QStringLiteral(
                  "select GoodsNO,RecNO from zt_TradeGoods where TradeID=? order by RecNO")
            : QStringLiteral(
                  "select GoodsNO,RecNO from zt_TradeGoods where TradeID=? order by RecID");
    QStringList shown;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql, {tradeId}))
        shown << row.value(0).toString() + u':' + row.value(1).toString();
    return shown.join(u' ');
}

QStringList keysFound(const QString &table, const QString &keyColumn, const BoundSql &condition,
                      const QString &orderBy)
{
    QString sql = QStringLiteral("SELECT ") + Db::quoteName(keyColumn) + QStringLiteral(" FROM ") +
                  Db::quoteName(table);
    // An empty condition leaves out the WHERE here and the bound values below; the two must go
    // together, as values need placeholders to bind to.
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    QStringList keys;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, sql + QStringLiteral(" ORDER BY ") + Db::quoteName(orderBy),
                    condition.isEmpty() ? QVariantList() : condition.values))
        keys << row.value(0).toString();
    return keys;
}

QStringList cellTexts(const Db::Rows &rows)
{
    QStringList texts;
    for (const QSqlRecord &row : rows) {
        QStringList cells;
        // A null cell becomes empty text, the same as an empty string; where the difference
        // matters, stagedRows shows nulls among its codes.
        for (int i = 0; i < row.count(); ++i)
            cells << row.value(i).toString();
        texts << cells.join(u'|');
    }
    return texts;
}

QString reserved()
{
    QStringList shown;
    // All goods come first and then all bundles, each table sorted by number, with no mark between
    // them: goods G1 and G2 and bundle B1 may read "G1=2 G2=0 B1=1".
    for (const char *table : {"zt_Goods", "zt_GoodsFit"})
        for (const QSqlRecord &row : Db::select(
                 MainConnStr, QStringLiteral("select GoodsNO,OrderCount from %1 order by GoodsNO")
                                  .arg(QString::fromLatin1(table))))
            shown << row.value(0).toString() + u'=' + row.value(1).toString();
    return shown.join(u' ');
}

QStringList stagedRows(const QStringList &texts, const QStringList &codes)
{
    // The text columns are selected before the codes, so the loop can tell them apart by position
    // alone: an index below texts.size() is a text. The names go in unquoted, and at least one is
    // needed for a valid statement.
    const QString sql = QStringLiteral("SELECT %1 FROM qv_TradeLog ORDER BY RecID")
                            .arg((texts + codes).join(u','));
    QStringList rows;
    for (const QSqlRecord &r : Db::select(MainConnStr, sql)) {
        QStringList cells;
        // Codes pass through toInt(), so 4 shows alike whether it was stored as a number or as
        // text, and a null shows as "-" instead of 0. With text TradeNO and codes GetStatus and
        // PostStatus, a row of T1, 4 and null gives "T1/4/-".
        for (int i = 0; i < r.count(); ++i) {
            if (i < texts.size())
                cells << r.value(i).toString();
            else
                cells << (r.isNull(i) ? QStringLiteral("-") : QString::number(r.value(i).toInt()));
        }
        rows << cells.join(u'/');
    }
    return rows;
}

} // namespace rows

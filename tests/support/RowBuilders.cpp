#include "support/RowBuilders.h"

#include "core/AppGlobals.h"

namespace rows {

void Columns::set(const QString &column, const QVariant &value)
{
    for (auto &pair : m_named.values) {
        if (pair.first.compare(column, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    }
    m_named.add(column, value);
}

Goods::Goods(const QString &goodsNo)
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
}

Goods &Goods::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 Goods::add() const
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Goods"), m_columns.named());
}

Goods goods(const QString &goodsNo)
{
    return Goods(goodsNo);
}

Bundle::Bundle(const QString &goodsNo)
    : m_id(goodsNo + QStringLiteral("-ID"))
{
    m_columns.set(QStringLiteral("GoodsNO"), goodsNo);
    m_columns.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
}

Bundle &Bundle::id(const QString &id)
{
    m_id = id;
    return *this;
}

Bundle &Bundle::part(const QString &goodsNo, double count, double price, const Db::Named &more)
{
    Columns part;
    part.set(QStringLiteral("GoodsNO"), goodsNo);
    part.set(QStringLiteral("Name"), goodsNo + QStringLiteral("件名"));
    part.set(QStringLiteral("Unit"), QStringLiteral("个"));
    part.set(QStringLiteral("Count"), count);
    part.set(QStringLiteral("Price"), price);
    for (const auto &[column, value] : more.values)
        part.set(column, value);
    m_parts.append(part);
    return *this;
}

Bundle &Bundle::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 Bundle::add() const
{
    Columns bundle = m_columns;
    bundle.set(QStringLiteral("ID"), m_id);
    const qint64 recId = Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsFit"), bundle.named());
    for (Columns part : m_parts) {
        part.set(QStringLiteral("ID"), m_id);
        Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsFit_Detail"), part.named());
    }
    return recId;
}

Bundle bundle(const QString &goodsNo)
{
    return Bundle(goodsNo);
}

Customer::Customer(const QString &customerId)
{
    m_columns.set(QStringLiteral("customerID"), customerId);
}

Customer &Customer::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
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

MemberGrade::MemberGrade(const QString &grade)
{
    m_columns.set(QStringLiteral("Grade"), grade);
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
    m_columns.set(QStringLiteral("GoodsName"), goodsNo + QStringLiteral("品名"));
    m_columns.set(QStringLiteral("Unit"), QStringLiteral("件"));
    m_columns.set(QStringLiteral("Count"), count);
    m_columns.set(QStringLiteral("Dis"), 1.0);
}

Line &Line::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 Line::addTo(const QString &tradeId) const
{
    Columns line = m_columns;
    line.set(QStringLiteral("TradeID"), tradeId);
    return Db::insertRow(MainConnStr, QStringLiteral("zt_TradeGoods"), line.named());
}

Line line(const QString &goodsNo, double count)
{
    return Line(goodsNo, count);
}

Order::Order(const QString &id)
    : m_id(id)
{
    m_columns.set(QStringLiteral("ID"), id);
    m_columns.set(QStringLiteral("TradeNO"), id);
}

Order &Order::line(const Line &line)
{
    m_lines.append(line);
    return *this;
}

Order &Order::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 Order::add() const
{
    const qint64 recId = Db::insertRow(MainConnStr, QStringLiteral("zt_Trade"), m_columns.named());
    for (const Line &line : m_lines)
        line.addTo(m_id);
    return recId;
}

Order order(const QString &id)
{
    return Order(id);
}

StockBill::StockBill(const QString &id, Kind kind)
    : m_id(id)
    , m_kind(kind)
{
    m_columns.set(QStringLiteral("ID"), id);
    m_columns.set(QStringLiteral("BillID"), id);
}

StockBill &StockBill::line(const QString &goodsNo, double count, double price,
                           const Db::Named &more)
{
    Columns line;
    line.set(QStringLiteral("GoodsNO"), goodsNo);
    line.set(QStringLiteral("Name"), goodsNo + QStringLiteral("名"));
    line.set(QStringLiteral("Unit"), QStringLiteral("件"));
    line.set(QStringLiteral("Count"), count);
    line.set(QStringLiteral("Price"), price);
    for (const auto &[column, value] : more.values)
        line.set(column, value);
    m_lines.append(line);
    return *this;
}

StockBill &StockBill::set(const QString &column, const QVariant &value)
{
    m_columns.set(column, value);
    return *this;
}

qint64 StockBill::add() const
{
    const bool in = m_kind == Kind::In;
    const qint64 recId = Db::insertRow(
        MainConnStr, in ? QStringLiteral("zt_StockIN") : QStringLiteral("zt_StockOut"),
        m_columns.named());
    for (Columns line : m_lines) {
        line.set(QStringLiteral("ID"), m_id);
        Db::insertRow(MainConnStr,
                      in ? QStringLiteral("zt_StockIN_Detail") : QStringLiteral("zt_StockOut_Detail"),
                      line.named());
    }
    return recId;
}

StockBill stockBill(const QString &id, StockBill::Kind kind)
{
    return StockBill(id, kind);
}

QVariant valueOf(const QString &table, const QString &keyColumn, const QVariant &key,
                 const QString &column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ") + Db::quoteName(column) + QStringLiteral(" FROM ") +
                          Db::quoteName(table) + QStringLiteral(" WHERE ") +
                          Db::quoteName(keyColumn) + QStringLiteral(" = ? LIMIT 1"),
                      {key});
}

qint64 countRows(const QString &table)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT count(*) FROM ") + Db::quoteName(table))
        .toLongLong();
}

} // namespace rows

#include "ui/PagedList.h"

#include "core/AppGlobals.h"

PagedList::PagedList(const QString &table, const QString &fieldList, const QString &keyColumn)
    : m_table(table)
    , m_fieldList(fieldList)
    , m_keyColumn(keyColumn)
    , m_pageSize(configuredPageSize())
{}

QStringList PagedList::fieldNames() const
{
    if (m_fieldList.trimmed() == QLatin1String("*"))
        return Db::columnNames(MainConnStr, m_table);
    QStringList names;
    for (const QString &name : m_fieldList.split(u',', Qt::SkipEmptyParts))
        names.append(name.trimmed());
    return names;
}

int PagedList::configuredPageSize()
{
    return BaseSettings.nPageSize > 0 ? BaseSettings.nPageSize : 30;
}

void PagedList::setPageSize(int pageSize)
{
    m_pageSize = pageSize > 0 ? pageSize : 30;
}

void PagedList::setCondition(const BoundSql &condition)
{
    m_condition = condition;
    m_totalRows = CountRows(m_table, m_condition);
    m_pageCount = m_totalRows / m_pageSize + (m_totalRows % m_pageSize != 0 ? 1 : 0);
    m_currentPage = 1;
    loadCurrentPage();
}

bool PagedList::firstPage()
{
    m_currentPage = 1;
    m_buttons.first = false;
    m_buttons.previous = false;
    if (1 < m_pageCount) {
        m_buttons.next = true;
        m_buttons.last = true;
    }
    loadCurrentPage();
    return true;
}

bool PagedList::previousPage()
{
    --m_currentPage;
    if (m_currentPage <= 1)
        m_buttons.previous = false;
    if (m_currentPage < 1) {
        m_currentPage = 1;
        return false;
    }
    if (m_currentPage < m_pageCount) {
        m_buttons.next = true;
        m_buttons.last = true;
    }
    loadCurrentPage();
    return true;
}

bool PagedList::nextPage()
{
    ++m_currentPage;
    if (m_currentPage >= m_pageCount)
        m_buttons.next = false;
    if (m_currentPage > m_pageCount) {
        m_currentPage = m_pageCount;
        return false;
    }
    if (m_currentPage > 1) {
        m_buttons.first = true;
        m_buttons.previous = true;
    }
    loadCurrentPage();
    return true;
}

bool PagedList::lastPage()
{
    m_currentPage = m_pageCount;
    m_buttons.next = false;
    m_buttons.last = false;
    if (m_currentPage > 1) {
        m_buttons.first = true;
        m_buttons.previous = true;
    }
    if (m_currentPage == 0)
        return false;
    loadCurrentPage();
    return true;
}

void PagedList::showAll()
{
    QString sql =
        QStringLiteral("SELECT ") + m_fieldList + QStringLiteral(" FROM ") + Db::quoteName(m_table);
    QVariantList values;
    if (!m_condition.isEmpty()) {
        sql += QStringLiteral(" WHERE (") + m_condition.sql + u')';
        values = m_condition.values;
    }
    sql += QStringLiteral(" ORDER BY ") + Db::quoteName(m_keyColumn);
    if (m_allNewestFirst)
        sql += QStringLiteral(" DESC");
    const Db::Rows rows = Db::select(MainConnStr, sql, values);
    m_lastQuery = {sql, values};
    m_currentPage = 1;
    loaded(rows);
}

QString PagedList::totalText() const
{
    return QStringLiteral("总记录：") + QString::number(m_totalRows) + QStringLiteral("条");
}

QString PagedList::positionText(int rowInList) const
{
    return QStringLiteral("当前第：") +
           QString::number(rowInList + 1 + (m_currentPage - 1) * m_pageSize) + QStringLiteral("条");
}

void PagedList::loadCurrentPage()
{
    const BoundSql paged = BuildPagedSql(m_table, m_condition, m_fieldList, m_currentPage, true,
                                         m_keyColumn, m_pageSize);
    loaded(Db::select(MainConnStr, paged.sql, paged.values));
    m_lastQuery = paged;
}

void PagedList::loaded(const Db::Rows &rows)
{
    m_rows = rows;
    m_pageText = QStringLiteral("总") + QString::number(m_pageCount) +
                 QStringLiteral("页，当前第") + QString::number(m_currentPage) +
                 QStringLiteral("页");
}

BoundSql ContainsAnyCondition(const QStringList &columns, const QString &text)
{
    BoundSql condition;
    if (text.isEmpty())
        return condition;
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    QStringList terms;
    for (const QString &column : columns) {
        terms.append(Db::quoteName(column) + QStringLiteral(" LIKE ? ESCAPE '\\'"));
        condition.values.append(pattern);
    }
    condition.sql = terms.join(QStringLiteral(" OR "));
    return condition;
}

BoundSql EqualsCondition(const QString &column, const QString &value)
{
    return {Db::quoteName(column) + QStringLiteral(" = ?"), {value}};
}

BoundSql ClassPathCondition(const QString &column, const QString &classPath)
{
    const QString name = Db::quoteName(column);
    return {name + QStringLiteral(" = ? OR ") + name + QStringLiteral(" LIKE ? ESCAPE '\\'"),
            {classPath, Db::escapeLike(classPath + QStringLiteral(">>")) + u'%'}};
}

BoundSql NoClassCondition(const QString &column)
{
    const QString name = Db::quoteName(column);
    return {name + QStringLiteral(" = '' OR ") + name + QStringLiteral(" IS NULL"), {}};
}

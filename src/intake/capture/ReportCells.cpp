#include "intake/capture/ReportCells.h"

#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

QString BadReportCell::message() const
{
    return QStringLiteral("第%1行“%2”列的“%3”不是有效的%4").arg(line).arg(column, text, kind);
}

QString ReportCells::raw(int row, const char *column) const
{
    return m_table.text(row, QString::fromUtf8(column));
}

QString ReportCells::trimmed(int row, const char *column) const
{
    return Text::trim(raw(row, column));
}

double ReportCells::amount(int row, const char *column) const
{
    const QString text = trimmed(row, column);
    if (text.isEmpty())
        return 0;
    double value = 0;
    if (!Text::parseNumber(text, &value) || !Db::IsCurrencyAmount(value))
        throw BadReportCell{row + 2, QString::fromUtf8(column), text, QStringLiteral("金额")};
    return Db::ToCurrency(value);
}

std::optional<QDateTime> ReportCells::moment(int row, const char *column) const
{
    const QString text = trimmed(row, column);
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime value = Clock::parseDateTime(text);
    if (!value.isValid())
        throw BadReportCell{row + 2, QString::fromUtf8(column), text, QStringLiteral("日期时间")};
    return value;
}

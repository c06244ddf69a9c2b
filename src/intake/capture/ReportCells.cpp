/*
 * Reads the cells of an order file by column name as text, currency or time. A filled cell that
 * does not convert, or a computed figure that cannot be kept, throws BadReportCell. ReportCells
 * holds only a reference, so the table must outlive it.
 */
#include "intake/capture/ReportCells.h"

#include "core/SheetAmounts.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

QString BadReportCell::message() const
{
    // A figure's refusal is already a full sentence; only its closing mark is dropped.
    if (!figureRefusal.isEmpty())
        return figureRefusal.endsWith(u'！') ? figureRefusal.chopped(1) : figureRefusal;
    // The three texts are filled in by one arg() call, so a cell text such as “%4” is not itself
    // replaced.
    return QStringLiteral("第%1行“%2”列的“%3”%4")
        .arg(line)
        .arg(column, text, AmountFaultWords(fault, QStringLiteral("不是有效的") + kind));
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
    const QString text = Text::trim(AmountCellText(m_table, row, QString::fromUtf8(column)));
    if (text.isEmpty())
        return 0;
    const TypedMoney amount = ReadTypedMoney(text);
    if (!amount.ok())
        throw BadReportCell{row + 2, QString::fromUtf8(column), text, QStringLiteral("金额"),
                            amount.fault};
    return Db::ToCurrency(amount.value);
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

void ReportCells::checkFigure(int row, std::initializer_list<const char *> columns,
                              const QString &name, const MoneyFigure &figure) const
{
    if (figure.kept())
        return;
    QStringList named;
    for (const char *column : columns)
        named << u'“' + QString::fromUtf8(column) + u'”';
    // Needs at least one column. Three names join as “A”、“B”和“C”, two as “A”和“B”.
    const QString last = named.takeLast();
    const QString cells = named.isEmpty() ? last : named.join(u'、') + u'和' + last;
    BadReportCell bad;
    bad.line = row + 2;
    bad.figureRefusal = FigureRefusal(QStringLiteral("第%1行").arg(row + 2) + cells, name, figure);
    throw bad;
}

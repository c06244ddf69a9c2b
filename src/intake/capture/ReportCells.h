#pragma once

#include "core/MoneyText.h"
#include "platform/sheet/SheetReader.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

// The cells of an order file or report read as a table, by column name, as the imports stage
// them. A cell that does not convert throws BadReportCell, which says where.

struct BadReportCell
{
    int line = 0; // the line of the file (the column names are line 1)
    QString column;
    QString text;
    QString kind; // "金额" or "日期时间"
    // Why an amount is refused; a number beyond the range, or with more digits than are kept,
    // is said so.
    MoneyTextFault fault = MoneyTextFault::NotANumber;
    // For a figure worked out from cells of the line: the refusal naming it, line and columns.
    QString figureRefusal;

    // "第N行“column”列的“text”不是有效的kind", or for an amount beyond the range or with more
    // digits than are kept "…超出了可记的范围（…）" or "…位数太多，无法准确记下"
    // (AmountFaultWords); for a figure "由第N行“单价”和“数量”算出的金额（…）超出了可记的范围（…）".
    // No closing mark: the import goes on to say where it stopped.
    QString message() const;
};

class ReportCells
{
public:
    explicit ReportCells(const Sheet::Table &table)
        : m_table(table)
    {}

    QString raw(int row, const char *column) const;
    QString trimmed(int row, const char *column) const;
    // A currency cell, read by the amount rule from its text as AmountCellText gives it; 0
    // when empty.
    double amount(int row, const char *column) const;
    // A date and time cell read when not empty.
    std::optional<QDateTime> moment(int row, const char *column) const;
    // Throws BadReportCell for a figure worked out from the named cells of `row` (its `name`,
    // "金额") that no currency column keeps.
    void checkFigure(int row, std::initializer_list<const char *> columns, const QString &name,
                     const MoneyFigure &figure) const;

    const Sheet::Table &table() const { return m_table; }

private:
    const Sheet::Table &m_table;
};

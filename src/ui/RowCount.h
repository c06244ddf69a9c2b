#pragma once

#include "core/DataHelpers.h"

#include <QObject>
#include <QString>

#include <optional>

class ListFigures;

// The row count of a list's condition on MainConnStr, taken after its first page is on show:
// known at once when the page held every row or the count is quick, else counted on a
// connection of its own in the background (a text search over a large table). counted() tells
// when a count that was not there at once comes in; rows() waits for it.
class RowCount : public QObject
{
    Q_OBJECT

public:
    explicit RowCount(QObject *parent = nullptr);
    ~RowCount() override;

    // Counts the rows of `table` under `condition`; `known` is the count when the first page
    // already tells it. A count of an earlier start still running is dropped.
    void start(const QString &table, const BoundSql &condition, std::optional<int> known);
    // Drops a count under way: it never comes in.
    void stop();
    bool isCounted() const;
    // The count, waiting for it (or counting here, where a failure reaches the user) when it is
    // not in yet.
    int rows() const;

signals:
    void counted();

private:
    ListFigures *m_figures;
};

#pragma once

#include "core/DataHelpers.h"

#include <QObject>
#include <QVariantList>

#include <memory>

namespace Db {
class BackgroundScalar;
}

// One row of figures over a list's condition (its count, or its count with sums), taken after
// the list's first page is on show: at once when the statement is quick, else on a connection
// of its own in the background. A newer start drops what an older one still had under way.
// in() tells when figures that were not there at once come in; values() waits for them.
class ListFigures : public QObject
{
    Q_OBJECT

public:
    explicit ListFigures(QObject *parent = nullptr);
    ~ListFigures() override;

    // Runs `query` on MainConnStr. `quickForm`, when given, is the same statement in a form that
    // SQLite stops within its step budget, tried at once in its place (the count of a whole table
    // is one step of SQLite's that no budget stops).
    void start(const BoundSql &query, const BoundSql &quickForm = {});
    // Figures known without a statement (a first page that held every row).
    void set(const QVariantList &values);
    // Drops a run under way: its figures never come in.
    void stop();

    bool isIn() const { return m_in; }
    // The figures, waiting for them (or reading them here, where a failure reaches the user)
    // when they are not in yet.
    const QVariantList &values() const;

signals:
    void in();

private:
    // Takes the background run's row in, waiting for it when `wait`; false when it is not there.
    bool take(bool wait);

    BoundSql m_query;
    QVariantList m_values;
    bool m_in = true;
    int m_round = 0;
    std::unique_ptr<Db::BackgroundScalar> m_running;
};

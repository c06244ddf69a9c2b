#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Db {

// One read-only query that may take long (the count of a large list, or its count with sums),
// run on a connection of its own in a thread of its own so that the window stays responsive. It
// keeps the first row. It sees the committed data of the file, as the other program would.
class BackgroundScalar
{
public:
    // Starts at once on the file `filePath`. `done` runs in the thread of `context` once the
    // value is there, unless this object has gone first.
    BackgroundScalar(const QString &filePath, const QString &sql, const QVariantList &values,
                     QObject *context, std::function<void()> done);
    // Stops the query and waits for its thread.
    ~BackgroundScalar();
    BackgroundScalar(const BackgroundScalar &) = delete;
    BackgroundScalar &operator=(const BackgroundScalar &) = delete;

    bool isFinished() const;
    // Waits for the end: the first column of the first row (invalid when there is no row), or
    // nothing when the query failed; error() then says why.
    std::optional<QVariant> wait();
    // The same for every column of the first row (an empty list when there is no row).
    std::optional<QVariantList> waitRow();
    QString error() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace Db

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The other program (Quilldesk, or a second Kelvo) writing the same data file at a chosen
// moment of a test, so a race runs in a fixed order: this test program started again as a child
// process that opens the test folder's db23.db with a connection of its own, does one named
// deed and ends before the test goes on.
//
//     const OtherProgramDeed ship("ship", [](const QStringList &args) { ... });  // file scope
//     ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "ship", {"JY1"}), "");

// Registers a deed of the other program under `name` for this test program.
class OtherProgramDeed
{
public:
    using Deed = std::function<void(const QStringList &args)>;
    OtherProgramDeed(const char *name, Deed deed);
};

// Runs deed `name` with `args` in the other program on the data file `dbFile` and waits for it
// to end. Empty when it ran; else what went wrong (its error, or that it did not end).
QString RunOtherProgram(const QString &dbFile, const QString &name, const QStringList &args = {});

// The other program in the middle of its own write: it holds the write lock of the data file
// `dbFile` (a group begun, nothing committed) from construction, once holding() says so, until
// destroyed, when it rolls back and ends.
class OtherProgramHoldingWriteLock
{
public:
    explicit OtherProgramHoldingWriteLock(const QString &dbFile);
    ~OtherProgramHoldingWriteLock();
    OtherProgramHoldingWriteLock(const OtherProgramHoldingWriteLock &) = delete;
    OtherProgramHoldingWriteLock &operator=(const OtherProgramHoldingWriteLock &) = delete;

    // Whether it got the lock; what went wrong otherwise.
    bool holding() const { return m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_problem;
};

// True when this process was started as the other program.
bool IsOtherProgram();
// Runs the other program's deed (the tests' main calls it when IsOtherProgram(), after making
// the application) and answers the exit code.
int RunAsOtherProgram();

#pragma once

#include <QObject>

// The program's end, from the moment it is decided (退出 confirmed) until the main window that
// decided it goes. Every read of a report asks here (ui/StoppableRead.h): a running one stops at
// once and gives nothing, and none begins, so nothing is written after the exit backup. A mark
// of its own rather than the Quit event that the last window's closing posts: Qt drops a posted
// Quit whenever a window shows or an event loop begins, as a read's progress window and its
// loop do.
class ProgramEnd : public QObject
{
    Q_OBJECT

public:
    static ProgramEnd &instance();

    bool isEnding() const { return m_ending; }
    // The program is to end: tells every read running (begun()). Once only until cleared.
    void begin();
    // The main window that began the end has gone.
    void clear();

signals:
    void begun();

private:
    bool m_ending = false;
};

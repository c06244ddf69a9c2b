#pragma once

#include <QtGlobal>

// What this process holds in memory, read from /proc/self/status, for tests that check a
// piece of work keeps its memory bounded. Each answers -1 where the system does not tell.

// Memory resident now, in kB.
qint64 ResidentKb();
// The most resident since the start or since ResetPeakMemory, in kB.
qint64 PeakKb();
// Starts the peak afresh from what is resident now; false where the system does not allow it.
bool ResetPeakMemory();
// Bytes the heap holds for the program now (what malloc handed out and has not taken back,
// blocks it mapped of their own included).
qint64 HeapInUseBytes();

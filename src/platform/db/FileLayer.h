#pragma once

struct sqlite3_vfs;

// SQLite's file system for every data file the program opens: the system's own, passing
// everything through, but for what a write that failed leaves in a write-ahead log.
//
// A commit writes its frames into the log and then syncs it; when the sync fails (a full or
// failing disk) the commit fails and the seller is told so, but the frames stay in the log, and
// the next opening, which rebuilds the log's index from the log itself, would replay them: a
// stock-in bill told failed would be in the file, and entered again it would count twice. So
// when a writer lets go of the log's write lock, whatever it wrote beyond the last frame the
// log's index holds as committed (a commit that failed at any step, a rolled-back transaction's
// spilled pages) is cut off the log while the lock is still held: no other writer can have
// written there, and no reader reads there. Frames committed before are never touched. When the
// log cannot be made shorter, the first frame beyond is made unreadable instead (the next
// opening stops at it); when that cannot be written either, nothing more can be done.
namespace Db {

// Puts the layer in place as SQLite's default file system, once; every opening of a data file
// in the data layer calls it first.
void useFileLayer();

// The file system beneath the layer, for the files opened from now on: the system's at first.
// For tests, which put a failing disk there.
sqlite3_vfs *fileSystemBelowLayer();
void setFileSystemBelowLayer(sqlite3_vfs *vfs);

} // namespace Db

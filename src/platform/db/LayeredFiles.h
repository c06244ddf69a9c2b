/*
 * Forwards SQLite's calls through two templates of static functions, whose addresses fit the plain
 * C function tables SQLite works with. The lookup of what lies beneath is a template argument, so
 * nothing is stored here and it is asked anew on each call. A layer takes the table from `all()`
 * for its files and has `passAll` fill its sqlite3_vfs, then swaps in its own entries, which can
 * still call the passing ones by name. Its xOpen must set up what the lookup returns before a file
 * gets the table, as nothing here checks for null.
 */
#pragma once

#include <sqlite3.h>

// The pieces of a file system laid over another one for SQLite (the program's file layer, a
// test's failing disk): every call it leaves alone passes to the file or file system beneath,
// which `Beneath` finds for each. A layer takes these and puts its own in place of the calls it
// changes.
namespace Db::detail {

// `Beneath` turns the handle SQLite holds into the file below. Passing the layer's own handle on
// instead would make the functions below read the layer's struct as if it were theirs.
template <sqlite3_file *(*Beneath)(sqlite3_file *)> struct PassedFile
{
    static const sqlite3_io_methods *methods(sqlite3_file *file) { return Beneath(file)->pMethods; }
    // Closes the file beneath but does not free the memory it lies in: that belongs to the layer,
    // which may give it back only after this returns.
    static int close(sqlite3_file *file) { return methods(file)->xClose(Beneath(file)); }
    static int read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
    {
        return methods(file)->xRead(Beneath(file), buffer, amount, offset);
    }
    static int write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
    {
        return methods(file)->xWrite(Beneath(file), buffer, amount, offset);
    }
    static int truncate(sqlite3_file *file, sqlite3_int64 size)
    {
        return methods(file)->xTruncate(Beneath(file), size);
    }
    static int sync(sqlite3_file *file, int flags)
    {
        return methods(file)->xSync(Beneath(file), flags);
    }
    static int fileSize(sqlite3_file *file, sqlite3_int64 *size)
    {
        return methods(file)->xFileSize(Beneath(file), size);
    }
    static int lock(sqlite3_file *file, int level)
    {
        return methods(file)->xLock(Beneath(file), level);
    }
    static int unlock(sqlite3_file *file, int level)
    {
        return methods(file)->xUnlock(Beneath(file), level);
    }
    static int checkReservedLock(sqlite3_file *file, int *out)
    {
        return methods(file)->xCheckReservedLock(Beneath(file), out);
    }
    static int fileControl(sqlite3_file *file, int op, void *arg)
    {
        return methods(file)->xFileControl(Beneath(file), op, arg);
    }
    // SQLite plans its journal writes by this and by the device characteristics, so both answers
    // must come from the file that really holds the data.
    static int sectorSize(sqlite3_file *file) { return methods(file)->xSectorSize(Beneath(file)); }
    static int deviceCharacteristics(sqlite3_file *file)
    {
        return methods(file)->xDeviceCharacteristics(Beneath(file));
    }
    // The address put in `out` comes from beneath unchanged, so a layer that keeps it sees the
    // same shared memory as SQLite.
    static int shmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
    {
        return methods(file)->xShmMap(Beneath(file), region, size, extend, out);
    }
    static int shmLock(sqlite3_file *file, int offset, int n, int flags)
    {
        return methods(file)->xShmLock(Beneath(file), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file *file) { methods(file)->xShmBarrier(Beneath(file)); }
    static int shmUnmap(sqlite3_file *file, int deleteFlag)
    {
        return methods(file)->xShmUnmap(Beneath(file), deleteFlag);
    }
    static int fetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out)
    {
        return methods(file)->xFetch(Beneath(file), offset, amount, out);
    }
    static int unfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
    {
        return methods(file)->xUnfetch(Beneath(file), offset, page);
    }

    // Every call passed on; a layer changes the entries it needs.
    static constexpr sqlite3_io_methods all()
    {
        // The entries go by position, so their order must be that of sqlite3_io_methods. Version 3
        // tells SQLite that the table holds the shared memory calls (from version 2) and also
        // xFetch and xUnfetch (from version 3).
        return {3,
                close,
                read,
                write,
                truncate,
                sync,
                fileSize,
                lock,
                unlock,
                checkReservedLock,
                fileControl,
                sectorSize,
                deviceCharacteristics,
                shmMap,
                shmLock,
                shmBarrier,
                shmUnmap,
                fetch,
                unfetch};
    }
};

// These calls take the file system itself as first argument, so it is swapped as well: a function
// beneath must get its own sqlite3_vfs, where its private data may hang.
template <sqlite3_vfs *(*Beneath)(sqlite3_vfs *)> struct PassedFileSystem
{
    static int remove(sqlite3_vfs *vfs, const char *name, int syncDir)
    {
        return Beneath(vfs)->xDelete(Beneath(vfs), name, syncDir);
    }
    static int access(sqlite3_vfs *vfs, const char *name, int flags, int *out)
    {
        return Beneath(vfs)->xAccess(Beneath(vfs), name, flags, out);
    }
    static int fullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
    {
        return Beneath(vfs)->xFullPathname(Beneath(vfs), name, size, out);
    }
    static void *dlOpen(sqlite3_vfs *vfs, const char *name)
    {
        return Beneath(vfs)->xDlOpen(Beneath(vfs), name);
    }
    static void dlError(sqlite3_vfs *vfs, int size, char *out)
    {
        Beneath(vfs)->xDlError(Beneath(vfs), size, out);
    }
    // Returns a pointer to a function, the type SQLite declares for xDlSym; the caller casts it to
    // the symbol's real type.
    static void (*dlSym(sqlite3_vfs *vfs, void *library, const char *symbol))(void)
    {
        return Beneath(vfs)->xDlSym(Beneath(vfs), library, symbol);
    }
    static void dlClose(sqlite3_vfs *vfs, void *library)
    {
        Beneath(vfs)->xDlClose(Beneath(vfs), library);
    }
    static int randomness(sqlite3_vfs *vfs, int size, char *out)
    {
        return Beneath(vfs)->xRandomness(Beneath(vfs), size, out);
    }
    static int sleep(sqlite3_vfs *vfs, int microseconds)
    {
        return Beneath(vfs)->xSleep(Beneath(vfs), microseconds);
    }
    static int currentTime(sqlite3_vfs *vfs, double *out)
    {
        return Beneath(vfs)->xCurrentTime(Beneath(vfs), out);
    }
    static int lastError(sqlite3_vfs *vfs, int size, char *out)
    {
        return Beneath(vfs)->xGetLastError(Beneath(vfs), size, out);
    }
    static int currentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out)
    {
        return Beneath(vfs)->xCurrentTimeInt64(Beneath(vfs), out);
    }

    // Fills `vfs`, named `name`, with every call passed on, for open files of `fileBytes` each
    // and names as long as those of `system`; a layer then puts its own xOpen, and whatever else
    // it changes, in place.
    static void passAll(sqlite3_vfs &vfs, const sqlite3_vfs &system, const char *name,
                        int fileBytes)
    {
        // Version 2 reaches as far as xCurrentTimeInt64; the system call entries that version 3
        // adds are not filled here.
        vfs.iVersion = 2;
        vfs.szOsFile = fileBytes;
        // Read once, here: a file system put beneath later does not change this limit.
        vfs.mxPathname = system.mxPathname;
        // Only the pointer is kept, so the name must live as long as the file system stays
        // registered, as a string literal does.
        vfs.zName = name;
        vfs.xDelete = remove;
        vfs.xAccess = access;
        vfs.xFullPathname = fullPathname;
        vfs.xDlOpen = dlOpen;
        vfs.xDlError = dlError;
        vfs.xDlSym = dlSym;
        vfs.xDlClose = dlClose;
        vfs.xRandomness = randomness;
        vfs.xSleep = sleep;
        vfs.xCurrentTime = currentTime;
        vfs.xGetLastError = lastError;
        vfs.xCurrentTimeInt64 = currentTimeInt64;
    }
};

} // namespace Db::detail

#pragma once
#include <sqlite3.h>

namespace testing_support {

// The system's file behind a shim's `File`: an sqlite3_file first, the system's file right
// after it, reached by File::real().
template <class File>
sqlite3_file* RealOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real();
}

// The io methods of a shim's `File` that hand every call to the system's file (whose methods
// are `real`); a shim then replaces the few it changes.
template <class File>
sqlite3_io_methods PassThroughMethods(const sqlite3_io_methods& real) {
    sqlite3_io_methods m = real;
    m.xClose = [](sqlite3_file* f) { return RealOf<File>(f)->pMethods->xClose(RealOf<File>(f)); };
    m.xRead = [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
        return RealOf<File>(f)->pMethods->xRead(RealOf<File>(f), data, n, at);
    };
    m.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        return RealOf<File>(f)->pMethods->xWrite(RealOf<File>(f), data, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return RealOf<File>(f)->pMethods->xTruncate(RealOf<File>(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) {
        return RealOf<File>(f)->pMethods->xSync(RealOf<File>(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return RealOf<File>(f)->pMethods->xFileSize(RealOf<File>(f), size);
    };
    m.xLock = [](sqlite3_file* f, int level) {
        return RealOf<File>(f)->pMethods->xLock(RealOf<File>(f), level);
    };
    m.xUnlock = [](sqlite3_file* f, int level) {
        return RealOf<File>(f)->pMethods->xUnlock(RealOf<File>(f), level);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return RealOf<File>(f)->pMethods->xCheckReservedLock(RealOf<File>(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return RealOf<File>(f)->pMethods->xFileControl(RealOf<File>(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) {
        return RealOf<File>(f)->pMethods->xSectorSize(RealOf<File>(f));
    };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return RealOf<File>(f)->pMethods->xDeviceCharacteristics(RealOf<File>(f));
    };
    // The shared-memory index and memory maps pass straight through too.
    m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return RealOf<File>(f)->pMethods->xShmMap(RealOf<File>(f), region, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return RealOf<File>(f)->pMethods->xShmLock(RealOf<File>(f), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) {
        RealOf<File>(f)->pMethods->xShmBarrier(RealOf<File>(f));
    };
    m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return RealOf<File>(f)->pMethods->xShmUnmap(RealOf<File>(f), deleteFlag);
    };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return RealOf<File>(f)->pMethods->xFetch(RealOf<File>(f), at, n, out);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return RealOf<File>(f)->pMethods->xUnfetch(RealOf<File>(f), at, p);
    };
    return m;
}

}  // namespace testing_support

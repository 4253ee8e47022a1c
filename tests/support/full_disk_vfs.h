#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace testing_support {

// An SQLite VFS over the system's one, made the default while it lives, whose journal writes
// fail with "database or disk is full" once a budget of writes is spent: a disk that fills
// up in the middle of a commit. Writes of the checkpointer into the file itself go through.
class FullDiskVfs {
  public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // After `writes` more journal writes the disk is full; negative: room for everything.
    void SpaceFor(int writes) { budget_ = writes; }
    void Free() { budget_ = -1; }

  private:
    struct File {
        sqlite3_file base;
        FullDiskVfs* owner;
        bool journal;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static FullDiskVfs& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags,
                    int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(out);
        std::memset(file, 0, sizeof(File));
        int rc = self->real_->xOpen(self->real_, name, file->real(), flags, outFlags);
        if (file->real()->pMethods == nullptr) return rc;
        file->owner = self;
        file->journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
        // Every file of the system's VFS has the same methods; the checkpointer opens its
        // files on its own thread.
        std::call_once(self->once_, [&] { self->InitMethods(*file->real()->pMethods); });
        file->base.pMethods = &self->methods_;
        return rc;
    }

    void InitMethods(const sqlite3_io_methods& real) {
        FullDiskVfs* self = this;
        self->methods_ = real;
        self->methods_.xClose = &Close;
        self->methods_.xRead = &Read;
        self->methods_.xWrite = &Write;
        self->methods_.xTruncate = &Truncate;
        self->methods_.xSync = &Sync;
        self->methods_.xFileSize = &FileSize;
        self->methods_.xLock = &Lock;
        self->methods_.xUnlock = &Unlock;
        self->methods_.xCheckReservedLock = &CheckReservedLock;
        self->methods_.xFileControl = &FileControl;
        self->methods_.xSectorSize = &SectorSize;
        self->methods_.xDeviceCharacteristics = &DeviceCharacteristics;
        self->methods_.xShmMap = &ShmMap;
        self->methods_.xShmLock = &ShmLock;
        self->methods_.xShmBarrier = &ShmBarrier;
        self->methods_.xShmUnmap = &ShmUnmap;
        self->methods_.xFetch = &Fetch;
        self->methods_.xUnfetch = &Unfetch;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), data, n, at);
    }
    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        if (reinterpret_cast<File*>(f)->journal) {
            int left = Of(f).budget_.load();
            if (left == 0) return SQLITE_FULL;
            if (left > 0) Of(f).budget_ = left - 1;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
    std::atomic<int> budget_{-1};
    std::once_flag once_;
};

}  // namespace testing_support

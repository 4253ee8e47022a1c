#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "tests/support/pass_through_methods.h"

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
        methods_ = PassThroughMethods<File>(real);
        methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            if (reinterpret_cast<File*>(f)->journal) {
                int left = Of(f).budget_.load();
                if (left == 0) return SQLITE_FULL;
                if (left > 0) Of(f).budget_ = left - 1;
            }
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
        };
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
    std::atomic<int> budget_{-1};
    std::once_flag once_;
};

}  // namespace testing_support

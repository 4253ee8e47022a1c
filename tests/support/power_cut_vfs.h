#pragma once
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/pass_through_methods.h"

namespace testing_support {

// An SQLite VFS over the system's one, made the default while it lives, that knows what of each
// file has reached the disk: the file as it stood at its last sync. Cut() is a power cut: every
// later write fails, and each file is put back to what its last sync made durable (a file
// never synced is left empty). Files that exist when first opened count as durable.
class PowerCutVfs {
  public:
    PowerCutVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "power-cut";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerCutVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    void Cut() {
        std::lock_guard lock(mutex_);
        cut_ = true;
        for (auto& [path, durable] : durable_) {
            if (!durable.exists) continue;
            int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0) continue;
            const std::string& bytes = durable.bytes;
            bool whole =
                ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            ::close(fd);
            if (!whole) failed_ = true;
        }
    }

    // A file could not be put back at the cut.
    bool Failed() const { return failed_; }

  private:
    // What a sync made durable; files deleted since count as gone (unlinks are kept).
    struct Durable {
        std::string bytes;
        bool exists = true;
    };
    struct File {
        sqlite3_file base;
        PowerCutVfs* owner;
        const std::string* path;  // a key of durable_, or null for files without a name
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real(); }

    // The file's whole content as it stands now.
    static std::string Content(sqlite3_file* real) {
        sqlite3_int64 size = 0;
        real->pMethods->xFileSize(real, &size);
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) real->pMethods->xRead(real, bytes.data(), static_cast<int>(size), 0);
        return bytes;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags,
                    int* outFlags) {
        auto* self = static_cast<PowerCutVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(out);
        std::memset(file, 0, sizeof(File));
        int rc = self->real_->xOpen(self->real_, name, file->real(), flags, outFlags);
        if (file->real()->pMethods == nullptr) return rc;
        file->owner = self;
        {
            std::lock_guard lock(self->mutex_);
            if (name != nullptr) {
                auto [it, added] = self->durable_.try_emplace(name);
                if (added || !it->second.exists) it->second = {Content(file->real()), true};
                file->path = &it->first;
            }
            std::call_once(self->once_, [&] { self->InitMethods(*file->real()->pMethods); });
        }
        file->base.pMethods = &self->methods_;
        return rc;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<PowerCutVfs*>(vfs->pAppData);
        std::lock_guard lock(self->mutex_);
        if (self->cut_) return SQLITE_IOERR_DELETE;
        if (auto it = self->durable_.find(name); it != self->durable_.end())
            it->second = {"", false};
        return self->real_->xDelete(self->real_, name, syncDir);
    }

    void InitMethods(const sqlite3_io_methods& real) {
        methods_ = PassThroughMethods<File>(real);
        methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            std::lock_guard lock(Of(f).owner->mutex_);
            if (Of(f).owner->cut_) return SQLITE_IOERR_WRITE;
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            std::lock_guard lock(Of(f).owner->mutex_);
            if (Of(f).owner->cut_) return SQLITE_IOERR_TRUNCATE;
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            PowerCutVfs& self = *Of(f).owner;
            std::lock_guard lock(self.mutex_);
            if (self.cut_) return SQLITE_IOERR_FSYNC;
            int rc = Real(f)->pMethods->xSync(Real(f), flags);
            if (rc == SQLITE_OK && Of(f).path != nullptr)
                self.durable_[*Of(f).path].bytes = Content(Real(f));
            return rc;
        };
        // The store sets no mmap_size, so SQLite writes only through xWrite; the shared-memory
        // index is rebuilt from the log by the first connection after a cut.
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
    std::mutex mutex_;
    std::map<std::string, Durable> durable_;  // guarded by mutex_
    bool cut_ = false;                        // guarded by mutex_
    bool failed_ = false;                     // guarded by mutex_
    std::once_flag once_;
};

}  // namespace testing_support

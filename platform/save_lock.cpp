#include "platform/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

SaveLock::SaveLock(const std::string& folder) {
    // Close-on-exec: a browser opened for a link must not keep the save locked after we quit.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open the data folder " + folder + ": " + std::strerror(errno);
        return;
    }
    // A lock of the folder, not of the save file: SQLite's own locks on the file are of
    // another kind, which some file systems would mix up with this one.
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return;
    }
    error_ = errno == EWOULDBLOCK
                 ? "the save in " + folder +
                       " is in use by another running copy of Cargo Town; close that one first"
                 : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
    close(fd);
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace platform

#pragma once
#include <string>

namespace platform {

// One running copy per data folder: an exclusive lock on the folder itself, held while this
// object lives and dropped by the system when the process ends, however it ends. The folder
// only needs to be readable, so a read-only folder or a full disk still takes it. Nothing is
// written.
class SaveLock {
  public:
    // Takes the lock of `folder`; Held() tells whether it was had, Error() why not.
    explicit SaveLock(const std::string& folder);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held: another copy holds it, or the folder cannot be opened.
    const std::string& Error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace platform

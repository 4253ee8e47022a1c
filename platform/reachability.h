#pragma once

namespace platform {

// Whether the device reports any network reachability.
class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const = 0;
};

// The local answer: settable, reachable unless told otherwise.
class FixedReachability : public Reachability {
  public:
    explicit FixedReachability(bool reachable = true) : reachable_(reachable) {}
    bool IsReachable() const override { return reachable_; }
    void Set(bool reachable) { reachable_ = reachable; }

  private:
    bool reachable_;
};

}  // namespace platform

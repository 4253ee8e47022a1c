#pragma once
#include <string>
#include <vector>

#include "platform/attribution.h"

namespace platform {

// Attribution kept on the device: it records that it was started and keeps the lines it is
// asked to log; nothing leaves the machine.
class LocalAttribution : public Attribution {
  public:
    void Initialize(const std::string& developerKey, const std::string& appId,
                    AttributionReceiver* receiver) override;
    void Start() override;
    void Log(const std::string& line) override;
    std::map<std::string, std::string> ParseCallback(const std::string& text) const override;

    bool Initialized() const { return initialized_; }
    bool Started() const { return started_; }
    AttributionReceiver* Receiver() const { return receiver_; }
    // The logged lines, the latest kMaxLines.
    const std::vector<std::string>& Lines() const { return lines_; }

    static constexpr size_t kMaxLines = 1000;

  private:
    bool initialized_ = false;
    bool started_ = false;
    AttributionReceiver* receiver_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace platform

#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics.h"

namespace platform {

// "text", "int32" or "int64": the kind of a parameter value as the service receives it.
const char* EventKindName(const EventValue& value);

// {"name":...,"params":[[name, kind, value], ...]} with the parameters in the order they were
// added; the same form the local file keeps.
nlohmann::ordered_json EventToJson(const AnalyticsEvent& event);

// One event as one line of JSON (without the line end); bad UTF-8 in a text is replaced.
std::string EventJsonLine(const AnalyticsEvent& event);

// Limits of the file the local client keeps.
struct AnalyticsFileLimits {
    size_t maxFileBytes = 4u << 20;     // then the file moves to "<path>.1" and a new one starts
    size_t maxPendingBytes = 1u << 20;  // lines waiting for the disk; beyond it they are dropped
};

// Analytics kept on the device: flushed events are appended to a JSON Lines file by a
// background writer, so a slow or full disk never holds up the game. While tools may ask for
// them (KeepReported), reported events also stay in memory until they are taken.
class LocalAnalytics : public Analytics {
  public:
    // An empty path keeps nothing on disk and starts no writer.
    explicit LocalAnalytics(std::string path, AnalyticsFileLimits limits = {});
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void Activate(const std::string& apiKey, int sessionTimeoutSeconds) override;
    void Report(const std::string& name, const EventParams& params) override;
    // Hands the buffered events to the writer and returns at once.
    void Flush() override;

    // Keeps reported events for TakeReported (the default). A run that nothing will ask
    // must not keep them: they would pile up for as long as it plays.
    void KeepReported(bool keep);
    // Every event reported since the last call, oldest first (at most kToolBacklog kept).
    std::vector<AnalyticsEvent> TakeReported();
    // Waits until the writer has written or dropped everything handed to it (tests, exit).
    void WaitWritten();
    // Lines dropped because the writer was too far behind.
    size_t DroppedLines() const;

    bool Activated() const;
    int SessionTimeoutSeconds() const;

    static constexpr size_t kToolBacklog = 100000;

  private:
    void WriterLoop();
    void Write(const std::deque<std::string>& lines);

    const std::string path_;
    const AnalyticsFileLimits limits_;
    std::string apiKey_;  // secret: never written anywhere
    int sessionTimeoutSeconds_ = 0;
    bool activated_ = false;
    bool keepReported_ = true;
    std::vector<AnalyticsEvent> buffered_;
    std::deque<AnalyticsEvent> reported_;

    // Shared with the writer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> pending_;
    size_t pendingBytes_ = 0;
    size_t droppedLines_ = 0;
    bool writing_ = false;
    bool stop_ = false;
    std::thread writer_;

    // Writer thread only.
    std::ofstream file_;
    size_t fileBytes_ = 0;
    bool writeFailureReported_ = false;
};

}  // namespace platform

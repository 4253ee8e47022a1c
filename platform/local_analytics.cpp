/*
 * Turns analytics events into JSON lines and appends them to a size-limited file from a background
 * thread. Report only buffers in memory; Flush formats the buffer and queues the lines under the
 * mutex, and WriterLoop takes the whole queue and writes it with the lock released. The event
 * buffers have no lock, so Report, Flush and TakeReported belong on one thread. Only flushed lines
 * reach the disk, so Flush must come before WaitWritten or destruction for the latest events to be
 * kept.
 */
#include "platform/local_analytics.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Indexed by the variant's index(), so the order must match the alternatives of EventValue.
constexpr const char* kKindNames[] = {"text", "int32", "int64"};

}  // namespace

const char* EventKindName(const EventValue& value) {
    return kKindNames[value.index()];
}

std::string EventJsonLine(const AnalyticsEvent& event) {
    // Invalid UTF-8 in a parameter must not lose the event.
    return EventToJson(event).dump(-1, ' ', false,
                                   nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json EventToJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& [name, value] : event.params.Items()) {
        nlohmann::ordered_json item = nlohmann::ordered_json::array({name, EventKindName(value)});
        std::visit([&](const auto& v) { item.push_back(v); }, value);
        params.push_back(std::move(item));
    }
    nlohmann::ordered_json json;
    json["name"] = event.name;
    json["params"] = std::move(params);
    return json;
}

LocalAnalytics::LocalAnalytics(std::string path, AnalyticsFileLimits limits)
    : path_(std::move(path)), limits_(limits) {
    // Started in the body, once all members are constructed: the file members the thread uses are
    // declared after writer_.
    if (!path_.empty()) writer_ = std::thread([this] { WriterLoop(); });
}

LocalAnalytics::~LocalAnalytics() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void LocalAnalytics::Activate(const std::string& apiKey, int sessionTimeoutSeconds) {
    apiKey_ = apiKey;
    sessionTimeoutSeconds_ = sessionTimeoutSeconds;
    activated_ = true;
}

void LocalAnalytics::Report(const std::string& name, const EventParams& params) {
    AnalyticsEvent event{name, params};
    if (!path_.empty()) buffered_.push_back(event);
    if (!keepReported_) return;
    if (reported_.size() == kToolBacklog) reported_.pop_front();
    reported_.push_back(std::move(event));
}

void LocalAnalytics::Flush() {
    if (buffered_.empty()) return;
    std::vector<std::string> lines;
    lines.reserve(buffered_.size());
    // Formatting happens before the lock is taken, so the writer is not held up by it.
    for (const auto& event : buffered_) lines.push_back(EventJsonLine(event) + '\n');
    buffered_.clear();
    {
        std::lock_guard lock(mutex_);
        for (auto& line : lines) {
            // A writer stuck on a slow disk must not let the queue grow without bound.
            if (pendingBytes_ + line.size() > limits_.maxPendingBytes) {
                // With the limit at 1048576 and 1048500 bytes pending, an 80-byte line is dropped,
                // yet a later 50-byte line still fits.
                ++droppedLines_;
                continue;
            }
            pendingBytes_ += line.size();
            pending_.push_back(std::move(line));
        }
    }
    wake_.notify_one();
}

void LocalAnalytics::KeepReported(bool keep) {
    keepReported_ = keep;
    if (!keep) reported_.clear();
}

std::vector<AnalyticsEvent> LocalAnalytics::TakeReported() {
    std::vector<AnalyticsEvent> events(std::make_move_iterator(reported_.begin()),
                                       std::make_move_iterator(reported_.end()));
    reported_.clear();
    return events;
}

void LocalAnalytics::WaitWritten() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: writing_ covers the batch already taken out of it. Without a
    // writer this returns at once.
    idle_.wait(lock, [this] { return !writer_.joinable() || (pending_.empty() && !writing_); });
}

size_t LocalAnalytics::DroppedLines() const {
    std::lock_guard lock(mutex_);
    return droppedLines_;
}

bool LocalAnalytics::Activated() const {
    return activated_;
}

int LocalAnalytics::SessionTimeoutSeconds() const {
    return sessionTimeoutSeconds_;
}

void LocalAnalytics::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        // Checked instead of stop_, so lines queued before the stop are still written.
        if (pending_.empty()) break;  // stopping with nothing left to write
        std::deque<std::string> lines = std::exchange(pending_, {});
        // Counts queued lines only; the batch being written no longer uses up the limit.
        pendingBytes_ = 0;
        writing_ = true;
        lock.unlock();
        Write(lines);
        lock.lock();
        writing_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

void LocalAnalytics::Write(const std::deque<std::string>& lines) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!file_.is_open()) {
        auto size = fs::file_size(path_, error);
        // A file left by an earlier run counts towards the limit; a missing one counts as empty.
        fileBytes_ = error ? 0 : size;
        file_.clear();
        file_.open(path_, std::ios::app | std::ios::binary);
    }
    for (const auto& line : lines) {
        // An empty file takes a line of any length, so an oversized line never rotates an empty
        // file.
        if (fileBytes_ > 0 && fileBytes_ + line.size() > limits_.maxFileBytes) {
            // One earlier file is kept; anything older goes.
            file_.close();
            fs::rename(path_, path_ + ".1", error);
            file_.clear();
            file_.open(path_, std::ios::app | std::ios::binary);
            fileBytes_ = 0;
        }
        file_ << line;
        fileBytes_ += line.size();
    }
    file_.flush();
    // Stream errors stick, so this one check covers a failed open and every write of the batch.
    if (!file_) {
        // Tried again with the next lines; once is enough to say so, or a full disk would
        // repeat it on every flush.
        file_.close();
        if (!writeFailureReported_) std::cerr << "analytics: cannot write to " << path_ << '\n';
        writeFailureReported_ = true;
    }
}

}  // namespace platform

#pragma once
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/cargotown/ack_save_store.h"
#include "apps/cargotown/options.h"
#include "game/game.h"
#include "game/invariants.h"
#include "platform/clock.h"
#include "platform/link_opener.h"
#include "platform/local_ad_provider.h"
#include "platform/local_analytics.h"
#include "platform/local_attribution.h"
#include "platform/reachability.h"
#include "platform/save_lock.h"
#include "platform/sqlite_save_store.h"

namespace driver {

// One run: the local services and the game on them. Headless, the wall clock moves only with
// simulated time; in a window it is the real one. A restart ends the game and starts it again
// from the save, as a relaunch would; the clock, the events and the ad provider go on.
// Headless, the ad provider moves only by the driver's `ads` commands.
class Session {
  public:
    // The engine's log in the data folder, beside the save.
    static constexpr const char* kLogFileName = "cargotown.log";

    explicit Session(const Options& options);
    ~Session();

    game::Game& game() { return *game_; }
    engine::Engine& engine() { return game_->engine(); }
    // Moves the wall clock without running steps (the driver's `clock`).
    void ShiftClock(double seconds);
    platform::LocalAnalytics& analytics() { return *analytics_; }
    platform::SqliteSaveStore& save() { return *save_; }
    // The addresses opened so far in a headless run (a window run opens them for real).
    const std::vector<std::string>& openedLinks() const { return recordedLinks_.opened; }
    platform::LocalAdProvider& ads() { return *ads_; }
    platform::LocalAttribution& attribution() { return attribution_; }
    platform::FixedReachability& reachability() { return reachability_; }

    // Runs fixed steps, each with its frame, moving the wall clock along.
    void Steps(int64_t count);
    // Called before each step that Steps runs: a windowed script takes the window's own
    // presses and keys there, as play takes them before each frame.
    void SetBeforeStep(std::function<void()> beforeStep) { beforeStep_ = std::move(beforeStep); }
    void Restart();
    // With --invariants (a debug build's default): throws game::InvariantBroken when a rule of the
    // running game does not hold. Steps calls it after every step.
    void CheckInvariants();
    // The checker of this run's game; null when the invariants are not checked.
    const game::InvariantChecker* invariants() const { return invariants_.get(); }

  private:
    std::function<void()> beforeStep_;
    void OpenSave();
    // Copies every key of another save file into the store.
    void CopySave(const std::string& path);
    void StartGame();
    // The store the game writes to: the save itself, or the --ack printer in front of it.
    platform::SaveStore& StoreForGame();
    // Copies the save aside as its newest generation, beside the game's start.
    void KeepGeneration();
    // Waits for that copy and reports when none was kept.
    void FinishGeneration();

    Options options_;
    // Held for the whole run, restarts included, and let go only after the save has closed.
    std::optional<platform::SaveLock> lock_;
    std::string savePath_;
    std::string logPath_;  // empty: the log stays in memory
    std::string saveError_;
    std::string saveReport_;  // a damaged save found at the last open and what was done
    std::future<std::string> generationCopy_;
    std::unique_ptr<platform::ManualClock> manualClock_;  // headless runs
    std::unique_ptr<platform::SystemClock> systemClock_;  // real-time runs
    platform::Clock* clock_ = nullptr;
    std::unique_ptr<platform::LocalAnalytics> analytics_;
    std::unique_ptr<platform::SqliteSaveStore> save_;
    std::unique_ptr<AckSaveStore> ack_;
    platform::FixedReachability reachability_;
    platform::RecordingLinkOpener recordedLinks_;
    platform::SystemLinkOpener systemLinks_;
    platform::Deployment deployment_;
    std::unique_ptr<platform::LocalAdProvider> ads_;
    platform::LocalAttribution attribution_;
    std::unique_ptr<game::Game> game_;
    std::unique_ptr<game::InvariantChecker> invariants_;
};

}  // namespace driver

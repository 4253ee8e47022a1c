#include "apps/cargotown/session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "game/progression/save_progress.h"
#include "game/services/service_settings.h"
#include "platform/data_dir.h"
#include "platform/locale.h"
#include "platform/save_generations.h"

namespace driver {

namespace {
platform::DateTime StartTime(const std::string& epoch) {
    if (epoch.empty()) return platform::SystemClock().Now();
    platform::DateTime start;
    std::string text = epoch;
    // Text that does not parse stops the run here, so a mistyped start time is not quietly
    // replaced by the present.
    if (!platform::DateTime::FromIso(text, start))
        throw std::runtime_error("--epoch expects yyyy-MM-ddTHH:mm:ss, got \"" + epoch + "\"");
    return start;
}
}  // namespace

Session::Session(const Options& options) : options_(options) {
    bool inMemory = options.dataDir == ":memory:";
    std::string dir =
        inMemory ? "" : (options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir);
    if (!inMemory) {
        std::string error;
        if (!platform::EnsureDir(dir, error))
            throw std::runtime_error("data folder " + dir + ": " + error);
        // Before anything is read or written: a second copy on this folder stops here.
        lock_.emplace(dir);
        if (!lock_->Held()) throw std::runtime_error(lock_->Error());
    }
    savePath_ = inMemory ? ":memory:" : dir + "/" + platform::kSaveFileName;
    if (options.headless) {
        manualClock_ = std::make_unique<platform::ManualClock>(
            StartTime(options.epoch), platform::SystemClock().UtcOffsetSeconds());
        clock_ = manualClock_.get();
    } else {
        systemClock_ = std::make_unique<platform::SystemClock>();
        clock_ = systemClock_.get();
    }
    analytics_ =
        std::make_unique<platform::LocalAnalytics>(inMemory ? "" : dir + "/analytics.jsonl");
    // Only the driver's `events` takes them, and only a headless or scripted run has one.
    analytics_->KeepReported(options.headless || !options.script.empty());
    if (!inMemory) logPath_ = dir + "/" + kLogFileName;
    game::ServiceSettings services = game::LoadServiceSettings(options.contentDir);
    deployment_ = services.deployment;
    services.ads.seed = options.seed;
    if (options.headless) services.ads.timers = false;
    ads_ = std::make_unique<platform::LocalAdProvider>(services.ads);
    OpenSave();
    if (!options.saveFrom.empty()) CopySave(options.saveFrom);
    StartGame();
}

void Session::CopySave(const std::string& path) {
    if (path == savePath_) return;
    // Opening a save sets up its journal; a private copy keeps the given file as it is.
    namespace fs = std::filesystem;
    if (!fs::is_regular_file(path)) throw std::runtime_error("no save file " + path);
    std::string pattern = (fs::temp_directory_path() / "cargotown-copy-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so from here on pattern holds the real folder's name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for a copy of " + path);
    std::string copy = pattern + "/" + platform::kSaveFileName;
    fs::copy_file(path, copy);
    // A writer that was killed leaves its last saves in the write-ahead log beside the file.
    if (fs::is_regular_file(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal");
    {
        auto source = platform::SqliteSaveStore::Open(copy);
        if (!source.store) {
            fs::remove_all(pattern);
            throw std::runtime_error(source.error);
        }
        // Saves key by key into the open store; keys that only this run's save has are not
        // removed. The block ends before the folder is deleted, so the source store is closed by
        // then.
        for (auto& [key, value] : source.store->All()) save_->Save(key, value);
    }
    fs::remove_all(pattern);
}

Session::~Session() {
    // The game goes first because it was handed a reference to the store. The pending copy is
    // waited for next, and only then is the store closed.
    game_.reset();
    FinishGeneration();
    save_.reset();
}

void Session::KeepGeneration() {
    if (savePath_ == ":memory:") return;
    // A copy of a few pages, but still a read of the disk: it runs beside the game's start.
    generationCopy_ = std::async(std::launch::async, [path = savePath_] {
        return platform::SaveGenerations(path).Keep(game::HoldsProgress);
    });
}

void Session::FinishGeneration() {
    if (!generationCopy_.valid()) return;
    // get() waits for the copy and leaves the future invalid, so a second call returns at the
    // check above.
    std::string error = generationCopy_.get();
    if (!error.empty()) {
        std::string line = "save file " + savePath_ + ": no copy kept at this start: " + error;
        if (game_)
            engine().log.Error(line);
        else
            std::fprintf(stderr, "error: %s\n", line.c_str());
    }
}

void Session::OpenSave() {
    saveError_.clear();
    saveReport_.clear();
    auto opened = platform::OpenSaveRecovering(savePath_);
    if (opened.store) {
        save_ = std::move(opened.store);
        if (!opened.notice.empty()) save_->SetNotice(opened.notice);
        // Told on stderr through the game's log once it starts.
        saveReport_ = opened.report;
        for (const std::string& key : save_->Unreadable()) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "a" + s.
            if (!saveReport_.empty()) saveReport_.append("\n");
            saveReport_.append("save file ").append(savePath_).append(": the value of '");
            saveReport_.append(key).append("' cannot be read; it starts over");
        }
        KeepGeneration();
        // A read-only save still opens, with the player's progress.
        saveError_ = save_->Problem();
        if (!saveError_.empty()) std::fprintf(stderr, "error: %s\n", saveError_.c_str());
        return;
    }
    // A save that cannot be read is kept as it is; this run plays without saving.
    saveError_ = opened.error + "; this run will not save";
    std::fprintf(stderr, "error: %s\n", saveError_.c_str());
    save_ = std::move(platform::SqliteSaveStore::Open(":memory:").store);
    save_->KeepInMemoryOnly(saveError_);
}

platform::SaveStore& Session::StoreForGame() {
    if (!options_.ack) return *save_;
    // Each game gets a new printer, which destroys the one before; the earlier game must be gone
    // by then, as Restart sees to.
    ack_ = std::make_unique<AckSaveStore>(*save_, std::cout);
    return *ack_;
}

void Session::StartGame() {
    engine::EngineSettings settings = game::LoadSettings(options_.contentDir);
    settings.seed = options_.seed;
    settings.debug = options_.debug;
    settings.screenWidth = options_.screenWidth;
    settings.screenHeight = options_.screenHeight;
    platform::LinkOpener& links =
        options_.headless ? static_cast<platform::LinkOpener&>(recordedLinks_) : systemLinks_;
    // Headless runs speak English unless the save says otherwise, whatever the machine's locale.
    std::string deviceLanguage = options_.headless ? "" : platform::DeviceLanguage();
    game_ = std::make_unique<game::Game>(
        settings, game::Platform{StoreForGame(), *analytics_, *clock_, reachability_, *ads_,
                                 attribution_, deployment_, links, deviceLanguage});
    // A folder that cannot take the file keeps the log in memory only.
    if (!logPath_.empty()) engine().log.SetFile(logPath_);
    if (!saveError_.empty()) engine().log.Debug("error: " + saveError_);
    engine().pixelRatio = options_.pixelRatio;
    const int* inset = options_.safeArea;
    engine().safeArea = {static_cast<float>(inset[0]), static_cast<float>(inset[1]),
                         static_cast<float>(inset[2]), static_cast<float>(inset[3])};
    if (!saveReport_.empty()) engine().log.Error(saveReport_);
    game_->Start();
    if (options_.invariants) invariants_ = std::make_unique<game::InvariantChecker>();
}

void Session::CheckInvariants() {
    if (invariants_) invariants_->Check(engine());
}

void Session::Steps(int64_t count) {
    engine::Engine& e = engine();
    for (int64_t i = 0; i < count; ++i) {
        if (beforeStep_) beforeStep_();
        e.FixedStep();
        e.Frame(e.stepLength);
        if (manualClock_) manualClock_->Advance(e.stepLength);
        CheckInvariants();
    }
}

void Session::ShiftClock(double seconds) {
    // The constructor makes exactly one of the two clocks, so without a manual one the system
    // clock is there.
    if (manualClock_)
        manualClock_->Advance(seconds);
    else
        systemClock_->Shift(seconds);
}

void Session::Restart() {
    invariants_.reset();
    game_.reset();
    // An in-memory store is kept, since closing it would lose the progress the next game should
    // find. A save on disk is closed and opened again, which also starts a new generation copy.
    if (savePath_ != ":memory:") {
        FinishGeneration();
        save_.reset();
        OpenSave();
    }
    StartGame();
}

}  // namespace driver

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "platform/data_dir.h"
#include "platform/date_time.h"
#include "platform/save_value_text.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/integrity_check.h"
#include "tests/support/killed_run.h"
#include "tests/support/temp_dir.h"

// The real game played by its bot from a new save, killed with SIGKILL at a random moment,
// relaunched from what it left, killed again, and so on in a few parallel chains. After each
// kill the save must pass SQLite's integrity check and hold every value the game acknowledged
// (its --ack lines): either exactly the acknowledged state, or that state with the one commit
// that was under way applied whole. At the end of each chain the game is launched once more
// and must play on with the values the chain left.
//
// CARGOTOWN_KILL_RUNS sets the number of kills (default 200), CARGOTOWN_KILL_JOBS the chains
// run at once (default 4), CARGOTOWN_KILL_SEED the random source (default: a new one, printed).

namespace {

namespace fs = std::filesystem;
using testing_support::KilledRun;
using testing_support::ReadBytes;

// Every key of a save with its value as the save's JSON text, which compares exactly.
using SaveState = std::map<std::string, std::string>;

constexpr auto kMostDelay = std::chrono::microseconds(600000);   // after the first "ack"
constexpr auto kLaunchLimit = std::chrono::milliseconds(60000);  // to the first "ack"

int EnvInt(const char* name, int fallback, int lo, int hi) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::clamp(std::atoi(text), lo, hi);
}

// What a relaunch finds in the save.
bool ReadSave(const std::string& path, SaveState& state, std::string& error) {
    auto opened = platform::SqliteSaveStore::Open(path);
    if (!opened.store) return error = opened.error, false;
    state.clear();
    for (const auto& [key, value] : opened.store->All())
        state[key] = platform::EncodeSaveValue(value);
    return true;
}

// The save as the game's lines tell it: `acked` after the last "ack", `inFlight` with the
// lines after it applied too. A line the kill cut short came before its save call.
struct Replay {
    SaveState acked;
    SaveState inFlight;
    int acks = 0;
    int saves = 0;
};

Replay ReplayAcks(const SaveState& start, const std::string& out, size_t end) {
    Replay replay{start, start};
    std::istringstream lines(out.substr(0, end));
    for (std::string line; std::getline(lines, line);) {
        if (lines.eof()) break;
        if (line == "ack") {
            replay.acked = replay.inFlight;
            ++replay.acks;
        } else if (line == "delete") {
            replay.inFlight.clear();
        } else if (line.rfind("save ", 0) == 0) {
            size_t space = line.find(' ', 5);
            if (space == std::string::npos) continue;
            replay.inFlight[line.substr(5, space - 5)] = line.substr(space + 1);
            ++replay.saves;
        }
    }
    return replay;
}

// The keys whose values differ between two states, each with both values.
std::string Difference(const SaveState& want, const SaveState& got) {
    std::string text;
    auto add = [&](const std::string& key) {
        auto w = want.find(key), g = got.find(key);
        std::string a = w == want.end() ? "(missing)" : w->second;
        std::string b = g == got.end() ? "(missing)" : g->second;
        if (a != b) text += "\n    " + key + ": acknowledged " + a + ", the file holds " + b;
    };
    for (const auto& [key, value] : want) add(key);
    for (const auto& [key, value] : got)
        if (!want.count(key)) add(key);
    return text;
}

// A save value as the dump shows the field it fills; null for kinds the dump rounds.
nlohmann::json AsDumped(const std::string& text) {
    platform::SaveValue value;
    if (!platform::DecodeSaveValue(text, value)) return nullptr;
    if (auto* i = std::get_if<int32_t>(&value)) return *i;
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* list = std::get_if<std::vector<int32_t>>(&value)) return *list;
    return nullptr;
}

int IntOf(const SaveState& state, const std::string& key, int fallback) {
    auto found = state.find(key);
    if (found == state.end()) return fallback;
    nlohmann::json value = AsDumped(found->second);
    return value.is_number_integer() ? value.get<int>() : fallback;
}

// Locations played through: 0 to 5, then 6 to 11 in prestige.
int Location(const SaveState& state) {
    return IntOf(state, "currentLevel", 0) + (IntOf(state, "prestige", 1) > 1 ? 6 : 0);
}

std::string Epoch(int launch) {
    platform::DateTime start;
    platform::DateTime::FromIso("2026-01-05T10:00:00", start);
    // Each relaunch comes a few hours after the one before, as a player's would.
    return start.PlusSeconds(launch * 3.0 * 3600).ToIso().substr(0, 19);
}

struct ChainResult {
    std::vector<std::string> faults;
    int kills = 0;
    int acks = 0;
    int inFlightKept = 0;  // kills after which the commit under way had reached the file
    int furthestLocation = 0;
};

class Chain {
  public:
    Chain(int index, int runs, uint32_t seed) : index_(index), runs_(runs), random_(seed) {}

    ChainResult Play() {
        for (int run = 0; run < runs_ && result_.faults.size() < 3; ++run) KillOnce(run);
        if (result_.faults.empty()) Relaunch();
        return result_;
    }

  private:
    std::string Save() const { return dir_.File(platform::kSaveFileName); }
    std::string Name(int run) const {
        return "chain " + std::to_string(index_) + " run " + std::to_string(run);
    }
    void Fault(const std::string& what) { result_.faults.push_back(what); }

    std::vector<std::string> GameArgs(int launch) const {
        return {engine::build_paths::GameBinary(),
                "--headless",
                "--ack",
                "--data-dir",
                dir_.path(),
                "--seed",
                std::to_string(index_ * 1000 + launch),
                "--epoch",
                Epoch(launch)};
    }

    void KillOnce(int run) {
        std::vector<std::string> args = GameArgs(run);
        for (const char* arg :
             {"--bot", run % 3 == 2 ? "greedy" : "roi", "--bot-prestige", "--bot-hours", "1000"})
            args.push_back(arg);
        std::uniform_int_distribution<int64_t> delay(0, kMostDelay.count());
        std::string errFile = dir_.File("stderr.txt");
        KilledRun killed = testing_support::RunAndKill(
            args, errFile, "ack", std::chrono::microseconds(delay(random_)), kLaunchLimit);
        std::string err = ReadBytes(errFile);
        if (!killed.killed)
            return Fault(Name(run) + " ended by itself (status " +
                         std::to_string(killed.exitStatus) + ") before the kill:\n" + err);
        ++result_.kills;
        if (err.find("error") != std::string::npos)
            return Fault(Name(run) + " reported on launch:\n" + err);
        Replay replay = ReplayAcks(state_, killed.out, killed.out.size());
        result_.acks += replay.acks;
        if (replay.acks == 0) return Fault(Name(run) + " was killed before it saved anything");
        std::string integrity = testing_support::IntegrityCheck(Save());
        if (integrity != "ok") return Fault(Name(run) + ": integrity check says " + integrity);
        SaveState stored;
        std::string error;
        if (!ReadSave(Save(), stored, error)) return Fault(Name(run) + ": " + error);
        if (stored != replay.acked && stored != replay.inFlight)
            Fault(Name(run) + " lost acknowledged values:" + Difference(replay.acked, stored));
        else if (stored != replay.acked)
            ++result_.inFlightKept;
        result_.furthestLocation = std::max(result_.furthestLocation, Location(stored));
        // The next launch starts from what the file holds.
        state_ = stored;
    }

    // The game launched on what the kills left enters its location with those values.
    void Relaunch() {
        std::string script = dir_.File("relaunch.txt");
        std::ofstream(script) << "step 1\ntap marker\nstep 2\ndump\n";
        std::vector<std::string> args = GameArgs(runs_);
        args.insert(args.end(), {"--script", script});
        std::string errFile = dir_.File("stderr.txt");
        KilledRun run =
            testing_support::RunAndKill(args, errFile, "never", kLaunchLimit, kLaunchLimit);
        std::string name = "chain " + std::to_string(index_) + " relaunch";
        std::string err = ReadBytes(errFile);
        if (run.exitStatus != 0 || err.find("error") != std::string::npos)
            return Fault(name + " failed (status " + std::to_string(run.exitStatus) + "):\n" + err);
        size_t dumpAt = run.out.rfind("\n{");
        dumpAt = dumpAt == std::string::npos ? 0 : dumpAt + 1;
        if (run.out.compare(dumpAt, 1, "{") != 0) return Fault(name + " printed no dump");
        // Values the game saved itself on the way in are the ones it holds.
        SaveState expected = ReplayAcks(state_, run.out, dumpAt).inFlight;
        nlohmann::json player = nlohmann::json::parse(run.out.substr(dumpAt))["playerData"];
        for (const auto& [key, text] : expected) {
            nlohmann::json want = AsDumped(text);
            if (want.is_null() || !player.contains(key)) continue;
            if (player[key] != want)
                Fault(name + ": " + key + " is " + player[key].dump() + ", the save holds " +
                      want.dump());
        }
    }

    int index_;
    int runs_;
    std::mt19937 random_;
    testing_support::TempDir dir_;
    SaveState state_;
    ChainResult result_;
};

TEST(KillTest, EveryAcknowledgedValueSurvivesSigkillMidPlay) {
    const int runs = EnvInt("CARGOTOWN_KILL_RUNS", 200, 1, 1000000);
    const int jobs = EnvInt("CARGOTOWN_KILL_JOBS", 4, 1, 64);
    int given = EnvInt("CARGOTOWN_KILL_SEED", -1, 0, 0x7fffffff);
    const uint32_t seed = given >= 0 ? static_cast<uint32_t>(given) : std::random_device{}();
    SCOPED_TRACE("CARGOTOWN_KILL_SEED=" + std::to_string(seed));
    std::vector<ChainResult> results(static_cast<size_t>(jobs));
    std::vector<std::thread> threads;
    for (int job = 0; job < jobs; ++job) {
        int share = runs / jobs + (job < runs % jobs ? 1 : 0);
        threads.emplace_back([&, job, share] {
            results[static_cast<size_t>(job)] = Chain(job, share, seed + job).Play();
        });
    }
    for (std::thread& thread : threads) thread.join();
    ChainResult total;
    for (const ChainResult& r : results) {
        for (const std::string& fault : r.faults) ADD_FAILURE() << fault;
        total.kills += r.kills;
        total.acks += r.acks;
        total.inFlightKept += r.inFlightKept;
        total.furthestLocation = std::max(total.furthestLocation, r.furthestLocation);
    }
    EXPECT_EQ(total.kills, runs);
    std::printf(
        "%d kills in %d chains, %d commits acknowledged, %d kills after a commit "
        "that had not been acknowledged yet, furthest location %d\n",
        total.kills, jobs, total.acks, total.inFlightKept, total.furthestLocation);
}

}  // namespace

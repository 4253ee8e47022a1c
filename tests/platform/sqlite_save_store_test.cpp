/*
 * Drives the SQLite save store through real files: round trips, deletion, refused or read-only
 * files, full disks and killed writers. Most tests save through one store, let it go out of scope,
 * and open the path again, so that the second store can know only what reached the file. RunSql
 * changes the file behind the store's back, and byte comparisons show whether a refused file was
 * altered. Where a write fails, the tests expect the store to go on answering from memory and to
 * report the trouble through its log or Problem().
 */
#include "platform/sqlite_save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/data_dir.h"
#include "tests/support/file_bytes.h"
#include "tests/support/full_disk_vfs.h"
#include "tests/support/game_for_any_user.h"
#include "tests/support/integrity_check.h"
#include "tests/support/run_command.h"

namespace platform {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

// Runs SQL on the file through a connection of its own, as another program would.
std::string RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // The create flag lets the same helper build a foreign database from nothing as well as alter
    // an existing save.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string rows;
    char* error = nullptr;
    // sqlite3_exec calls this once per result row; it has no captures, so it converts to the plain
    // C callback and receives `rows` through the void pointer.
    auto collect = [](void* out, int columns, char** values, char**) {
        auto* text = static_cast<std::string*>(out);
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "|" + text.
        for (int i = 0; i < columns; ++i) {
            if (i > 0) *text += '|';
            *text += values[i];
        }
        *text += "\n";
        // Anything but 0 would make sqlite3_exec stop and return SQLITE_ABORT.
        return 0;
    };
    if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) {
        // An error replaces the rows gathered so far, so a statement that yields no rows returns
        // "" exactly when it succeeded.
        rows = std::string("error: ") + error;
        // SQLite allocated the message, so it has to go back through sqlite3_free.
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return rows;
}

// Floats compare by bits so that -0 and the exact value count; any NaN equals any NaN.
bool Same(const SaveValue& a, const SaveValue& b) {
    // Different alternatives are unequal whatever they hold; the std::get calls below would throw
    // on them.
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) ||
               std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(g);
    }
    if (auto* d = std::get_if<double>(&a)) {
        double e = std::get<double>(b);
        return (std::isnan(*d) && std::isnan(e)) ||
               std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(e);
    }
    return a == b;
}

// Gives every test a fresh folder of its own, so files and permissions left by one test cannot
// affect another.
class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array and not a string literal, because mkdtemp puts the chosen name over the
        // six X's.
        char pattern[] = "/tmp/cargotown-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ / kSaveFileName;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opens a save that is expected to be good. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value; on failure the caller gets a null pointer.
    std::unique_ptr<SqliteSaveStore> OpenOk(const fs::path& path, engine::Log* log = nullptr) {
        auto opened = SqliteSaveStore::Open(path.string(), log);
        EXPECT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.error, "");
        return std::move(opened.store);
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsExactly) {
    std::vector<int32_t> longList;
    // Values run from -50000000 to 19999 * 7919 - 50000000 = 108372081, so the products stay
    // within int32_t while the list is far larger than one database page.
    for (int32_t i = 0; i < 20000; ++i) longList.push_back(i * 7919 - 50000000);
    using L = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    const std::vector<std::pair<std::string, SaveValue>> values = {
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.negative", int32_t{-1}},
        {"bool.true", true},
        {"bool.false", false},
        {"float.tenth", 0.1f},
        {"float.max", L::max()},
        {"float.denormal", L::denorm_min()},
        {"float.negzero", -0.0f},
        {"float.inf", -L::infinity()},
        {"float.nan", L::quiet_NaN()},
        {"double.tenth", 0.1},
        {"double.max", D::max()},
        {"double.denormal", D::denorm_min()},
        {"double.negzero", -0.0},
        {"double.inf", D::infinity()},
        {"double.nan", D::quiet_NaN()},
        {"double.integral", 3.0},
        {"list.empty", std::vector<int32_t>{}},
        {"list.edges", std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -1, 0,
                                            std::numeric_limits<int32_t>::max()}},
        {"list.long", longList},
        {"when.micros", DateTime{1709251199123457}},
        {"when.before1970", DateTime{-1}},
        {"", int32_t{5}},
        {"key with 'quotes', spaces and ünïcode", true},
    };
    {
        // This block checks the values in the store that saved them and closes it at the end; the
        // part after it repeats the check from the file.
        auto store = OpenOk(path_);
        for (const auto& [key, value] : values) store->Save(key, value);
        for (const auto& [key, value] : values) {
            ASSERT_TRUE(store->HasKey(key)) << key;
            EXPECT_TRUE(Same(*store->Load(key), value)) << key << " before reopening";
        }
    }
    auto store = OpenOk(path_);
    auto all = store->All();
    // The count catches what the lookups by key below cannot: an extra row, or one left over.
    ASSERT_EQ(all.size(), values.size());
    for (const auto& [key, value] : values) {
        auto loaded = store->Load(key);
        ASSERT_TRUE(loaded.has_value()) << key;
        EXPECT_TRUE(Same(*loaded, value)) << key << " after reopening";
    }
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->Load("missing").has_value());
}

TEST_F(SaveStoreTest, SaveReplacesAndDeleteFileStartsOver) {
    {
        auto store = OpenOk(path_);
        store->Save("cash", 10.0);
        store->Save("cash", int32_t{11});  // a key may change its type
        store->Save("level", int32_t{3});
        EXPECT_EQ(store->Get<int32_t>("cash", 0), 11);
    }
    {
        auto store = OpenOk(path_);
        // Two rows, not three: the second save of "cash" replaced the first although its type
        // changed.
        EXPECT_EQ(store->All().size(), 2u);
        EXPECT_EQ(store->Get<int32_t>("cash", 0), 11);

        // The store stays usable after this: the companions of the database must go as well, or an
        // old log would lie beside a new file, and the next Save creates the file again.
        store->DeleteFile();
        EXPECT_FALSE(store->HasKey("cash"));
        EXPECT_TRUE(store->All().empty());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_FALSE(fs::exists(path_.string() + suffix)) << suffix;
        }
        store->Save("fresh", true);
        EXPECT_TRUE(fs::exists(path_));
    }
    // Reopening shows that the old keys did not come back with the recreated file.
    auto store = OpenOk(path_);
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_TRUE(store->Get<bool>("fresh", false));
}

TEST_F(SaveStoreTest, SavesMadeWhileTheFileCannotBeCreatedReachItLater) {
    engine::Log log;
    {
        auto store = OpenOk(path_, &log);
        store->DeleteFile();
        // A directory of the same name makes creating the database fail, whatever user runs the
        // test.
        fs::create_directory(path_);  // something now blocks the file name
        store->Save("a", int32_t{1});
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines()[0].find(path_.string()), std::string::npos) << log.Lines()[0];
        // The failed save is still answered from memory, so the game does not notice a step back.
        EXPECT_EQ(store->Get<int32_t>("a", 0), 1);
        fs::remove(path_);
        // "a" is not saved a second time: the store has to remember that it never reached the file
        // and write it once the name is free.
        store->Save("b", int32_t{2});
    }
    auto store = OpenOk(path_);
    EXPECT_EQ(store->Get<int32_t>("a", 0), 1);
    EXPECT_EQ(store->Get<int32_t>("b", 0), 2);
}

TEST_F(SaveStoreTest, InMemoryStoreWorksAndStartsOver) {
    auto store = OpenOk(":memory:");
    store->Save("a", 1.5f);
    EXPECT_EQ(store->Get<float>("a", 0), 1.5f);
    store->DeleteFile();
    EXPECT_FALSE(store->HasKey("a"));
    store->Save("b", int32_t{2});
    EXPECT_EQ(store->Get<int32_t>("b", 0), 2);
    // SQLite treats this name as a database in memory; a file called that would mean the store had
    // taken it for a path.
    EXPECT_FALSE(fs::exists(":memory:"));
}

// A real save file with enough rows to span several pages, checkpointed into the main file.
std::string MakeSaveBytes(const fs::path& dir) {
    fs::path path = dir / "source.db";
    {
        // The inner scope closes the store before the bytes are read: closing the last connection
        // moves the log into the main file, which alone is copied here.
        auto opened = SqliteSaveStore::Open(path.string());
        for (int i = 0; i < 200; ++i) {
            opened.store->Save("key" + std::to_string(i), std::vector<int32_t>(20, i));
        }
    }
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

TEST_F(SaveStoreTest, UnreadableFilesAreRefusedAndLeftUntouched) {
    const std::string save = MakeSaveBytes(dir_);
    // The cases below cut the file at 8192 bytes and damage its second page, so it has to be
    // longer than two pages of 4096.
    ASSERT_GT(save.size(), 8192u);
    // A fixed seed makes the noise, and so any failure, the same on every run.
    std::mt19937 rng(3);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string damaged = save;
    // Overwrites bytes 4196 to 8191, the second page but for its first 100 bytes. The file header
    // and first page stay sound, so a check of the header alone would let this file through.
    for (size_t i = 4096 + 100; i < 8192; ++i) damaged[i] = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes", [&](const fs::path& p) { WriteBytes(p, noise); }},
        {"text file", [&](const fs::path& p) { WriteBytes(p, "cash=100\nlevel=3\n"); }},
        {"truncated to half", [&](const fs::path& p) { WriteBytes(p, save.substr(0, 8192)); }},
        {"truncated header", [&](const fs::path& p) { WriteBytes(p, save.substr(0, 60)); }},
        {"damaged page", [&](const fs::path& p) { WriteBytes(p, damaged); }},
        {"another program's database",
         [&](const fs::path& p) { RunSql(p, "CREATE TABLE scores(name, points)"); }},
        {"save table of another layout",
         [&](const fs::path& p) {
             // Version 1 is not the newer format of the next case, so the columns of the table
             // have to give this file away.
             RunSql(p, "CREATE TABLE save(name, blob); PRAGMA user_version = 1");
         }},
        {"newer format",
         [&](const fs::path& p) {
             // A sound save in which nothing but the version differs, so the refusal must come
             // from that number.
             WriteBytes(p, save);
             RunSql(p, "PRAGMA user_version = 2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = dir_ / (std::string(c.name) + ".db");
        c.make(path);
        // Taken after the file is made and before the open, so the comparison below covers
        // whatever opening and refusing do to it.
        const std::string before = ReadBytes(path);
        auto opened = SqliteSaveStore::Open(path.string());
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find("left untouched"), std::string::npos) << opened.error;
        EXPECT_EQ(ReadBytes(path), before);
    }

    // A directory is handled apart from the cases because it has no bytes to compare; it must
    // simply still be a directory.
    fs::path directory = dir_ / "SaveData-dir.db";
    fs::create_directory(directory);
    auto opened = SqliteSaveStore::Open(directory.string());
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find(directory.string()), std::string::npos) << opened.error;
    EXPECT_TRUE(fs::is_directory(directory));
}

TEST_F(SaveStoreTest, AValueUnreadableAsItsTypeCostsOnlyItsOwnKey) {
    struct Case {
        const char* type;
        const char* sql;
    };
    // Each pair is a type name and an SQL literal that does not fit it: 14.5 is not whole,
    // 2147483648 is one above the int32_t maximum, '7' is text and not a number, X'00' is a blob,
    // and '[1,' is an unfinished list.
    const Case cases[] = {
        {"int", "14.5"},       {"int", "2147483648"},       {"int", "'7'"},
        {"bool", "2"},         {"float", "'lots'"},         {"double", "X'00'"},
        {"int_list", "'[1,'"}, {"datetime", "'yesterday'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " holding " + c.sql);
        fs::remove(path_);
        {
            auto store = OpenOk(path_);
            store->Save("kept", 5.0);
            store->Save("bad", int32_t{1});
        }
        // Changes the row by plain SQL, since Save could not produce a type and value that
        // disagree.
        RunSql(path_, std::string("UPDATE save SET type = '") + c.type + "', value = " + c.sql +
                          " WHERE key = 'bad'");
        auto opened = SqliteSaveStore::Open(path_.string());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        // A bad row is not file damage: reporting it as such would count the sound key beside it
        // as lost too.
        EXPECT_FALSE(opened.damaged);
        EXPECT_FALSE(opened.store->HasKey("bad"));
        EXPECT_EQ(opened.store->Get<double>("kept", 0), 5.0);
        EXPECT_EQ(opened.store->Unreadable(), std::vector<std::string>{"bad"});
        EXPECT_EQ(opened.store->Notice(), "Save: bad could not be read and starts over");
        // Saving the key again replaces the bad row; nothing else is touched until then.
        opened.store->Save("bad", int32_t{3});
        // Closes the store first, so that the reopened ones below read the replaced row from the
        // file.
        opened.store.reset();
        EXPECT_EQ(OpenOk(path_)->Get<int32_t>("bad", 0), 3);
        EXPECT_TRUE(OpenOk(path_)->Unreadable().empty());
    }
}

TEST_F(SaveStoreTest, AnUnreadableFileIsRefusedAndAReadOnlyOneKeptAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and writes every file";
    // The temporary store closes at the end of this statement, so the bytes read next are the
    // complete save.
    OpenOk(path_)->Save("cash", 1.0);
    const std::string before = ReadBytes(path_);
    fs::permissions(path_, fs::perms::none);
    auto refused = SqliteSaveStore::Open(path_.string());
    EXPECT_EQ(refused.store, nullptr);
    EXPECT_NE(refused.error.find(path_.string()), std::string::npos) << refused.error;
    fs::permissions(path_, fs::perms::owner_read);
    auto readOnly = SqliteSaveStore::Open(path_.string());
    ASSERT_NE(readOnly.store, nullptr) << readOnly.error;
    EXPECT_EQ(readOnly.store->Get<double>("cash", 0), 1.0);
    // Accepted in memory only: the next line reads 2.0 back, while the final byte comparison shows
    // that the file still holds the old save.
    readOnly.store->Save("cash", 2.0);
    EXPECT_EQ(readOnly.store->Get<double>("cash", 0), 2.0);
    EXPECT_NE(readOnly.store->Problem().find("read-only"), std::string::npos);
    readOnly.store.reset();
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(SaveStoreTest, TheSqliteShellReadsTheFile) {
    // The shell returns nonzero when the program is not found, and the test is skipped instead of
    // failing.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "sqlite3 is not on PATH";
    }
    auto store = OpenOk(path_);
    // The keys are saved in alphabetical order, so the rows expected below read in the same order
    // as these calls.
    store->Save("cash", 1234.5);
    store->Save("flags", std::vector<int32_t>{1, -2, 3});
    store->Save("level", int32_t{7});
    store->Save("muted", true);
    store->Save("started", DateTime{1709251199123457});
    store->Save("volume", 0.75f);

    // Read while the store is open, as when inspecting a running game.
    std::string command =
        "sqlite3 '" + path_.string() + "' 'SELECT key, type, value FROM save ORDER BY key' 2>&1";
    auto [output, status] = testing_support::RunCommand(command);
    EXPECT_EQ(status, 0) << output;
    // Fixes the stored form of each type, which outside tools may rely on: bool as 1, lists as
    // JSON text, dates as ISO text with microseconds. 1234.5 and 0.75 are exact in binary, so they
    // print without stray digits.
    EXPECT_EQ(output,
              "cash|double|1234.5\n"
              "flags|int_list|[1,-2,3]\n"
              "level|int|7\n"
              "muted|bool|1\n"
              "started|datetime|2024-02-29T23:59:59.123457\n"
              "volume|float|0.75\n");
}

TEST_F(SaveStoreTest, WriteErrorIsLoggedWithTheFileAndMemoryStillUpdates) {
    engine::Log log;
    auto store = OpenOk(path_, &log);
    store->Save("cash", 1.0);
    ASSERT_TRUE(log.Lines().empty());
    // Another program breaks the file under the running game.
    ASSERT_EQ(RunSql(path_, "DROP TABLE save"), "");
    // With the table gone this write must fail; the save before it logged nothing, so the single
    // line expected next belongs to this one.
    store->Save("cash", 2.0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path_.string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("cash"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(store->Get<double>("cash", 0), 2.0);
}

TEST_F(SaveStoreTest, WalIsCheckpointedIntoTheFileWhileOpen) {
    auto store = OpenOk(path_);
    const auto emptySize = fs::file_size(path_);
    // As JSON text the lists come to about 109,000 bytes: 200 of 401 characters, 90 of 301 and 10
    // of 201. Once moved into the main file they must push it past 100,000.
    for (int i = 0; i < 300; ++i) {
        store->Save("key" + std::to_string(i), std::vector<int32_t>(100, i));
    }
    // Polls for up to 300 * 10 ms = 3 s, because the log may be moved into the file some time
    // after the last Save has returned.
    for (int wait = 0; wait < 300 && fs::file_size(path_) < 100000; ++wait) usleep(10000);
    EXPECT_GT(fs::file_size(path_), 100000u) << "started at " << emptySize;
}

// The writer child: saves a counter and a few typed keys derived from it, reporting each
// counter through `fd` once its Save has returned.
[[noreturn]] void RunWriter(const std::string& path, int fd) {
    auto opened = SqliteSaveStore::Open(path);
    // _exit and not exit: the forked child must not run the test program's exit handlers or flush
    // its copied output buffers.
    if (!opened.store) _exit(2);
    for (int32_t counter = 0;; ++counter) {
        opened.store->Save("k", counter);
        // Comes after Save and before the next one, so a counter in the pipe proves that its save
        // returned. Reporting earlier would accuse the store of losing saves it had not finished.
        if (write(fd, &counter, sizeof counter) != sizeof counter) _exit(3);
        opened.store->Save("list", std::vector<int32_t>{counter, -counter});
        // Widened to 64 bits before multiplying, since the product passes the int32_t range from
        // counter 2148 on.
        opened.store->Save("when", DateTime{int64_t{counter} * 1000003});
        opened.store->Save("half", static_cast<float>(counter) * 0.5f);
    }
}

TEST_F(SaveStoreTest, EverySaveThatReturnedSurvivesSigkill) {
    // A new seed for each run varies the moments of the kill; the trace prints it with a failure.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int killedAfterSaves = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = (dir_ / ("SaveData-" + std::to_string(round) + ".db")).string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int delay = delayMicros(rng);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read loop below would never reach
        // the end of the pipe.
        close(fds[1]);
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Death by signal is the expected end; a normal exit means the writer itself failed, with
        // 2 for a failed open and 3 for a failed report.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);

        int32_t reported = -1;
        std::string pending;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) pending.append(buf, n);
        close(fds[0]);
        if (pending.size() >= sizeof reported) {
            // Picks the last whole counter: 12 bytes give offset (12 / 4 - 1) * 4 = 8, and a
            // partial tail is ignored, as 10 bytes give offset 4.
            std::memcpy(&reported, pending.data() + (pending.size() / 4 - 1) * 4, 4);
        }
        // The kill can come before the file is created; then no save can have been reported
        // either.
        if (!fs::exists(path)) {
            EXPECT_EQ(reported, -1);
            continue;
        }
        EXPECT_EQ(testing_support::IntegrityCheck(path), "ok");
        auto store = OpenOk(path);
        ASSERT_NE(store, nullptr);
        // A file without a reported save has passed the integrity check, and there is no counter
        // to hold it to.
        if (reported < 0) continue;
        ++killedAfterSaves;
        const int32_t k = store->Get<int32_t>("k", -1);
        EXPECT_GE(k, reported);
        EXPECT_LE(k, reported + 1);  // at most the save the kill cut short of reporting
        // Keys saved after "k" hold this round's counter or the previous one; a missing key
        // reads as counter -1.
        auto list = store->Get<std::vector<int32_t>>("list", {-1, 1});
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1], -list[0]);
        auto when = store->Get<DateTime>("when", DateTime{-1000003}).localMicros;
        auto half = store->Get<float>("half", -0.5f);
        // Undoes what the writer derived: for counter 5, 5000015 / 1000003 and 2.5 * 2 both give
        // 5. The defaults for missing keys give -1 the same way, which is right when k is 0.
        for (int64_t counter : {int64_t{list[0]}, when / 1000003, static_cast<int64_t>(half * 2)}) {
            EXPECT_TRUE(counter == k || counter == k - 1) << counter << " with k " << k;
        }
    }
    // Without this the test would pass even if every writer were killed before its first save.
    EXPECT_GT(killedAfterSaves, 0) << "no writer got as far as saving";
}

TEST_F(SaveStoreTest, ABatchIsCommittedWholeWhenItEnds) {
    auto store = OpenOk(path_);
    store->Save("cash", 10.0);
    {
        // Batches nest: the end of the inner one must not commit, or a crash before the outer one
        // ended could leave half an action in the file.
        SaveBatch outer(*store);
        store->Save("cash", 4.0);
        {
            SaveBatch inner(*store);
            store->Save("owned", std::vector<int32_t>{0});
        }
        // Only the outermost batch commits: another reader still sees the old state.
        EXPECT_EQ(OpenOk(path_)->Get<double>("cash", 0), 10.0);
        EXPECT_FALSE(OpenOk(path_)->HasKey("owned"));
        // The store that owns the batch already sees its own change, although the second
        // connection does not.
        EXPECT_EQ(store->Get<double>("cash", 0), 4.0);
    }
    auto reread = OpenOk(path_);
    EXPECT_EQ(reread->Get<double>("cash", 0), 4.0);
    EXPECT_EQ(reread->Get<std::vector<int32_t>>("owned", {}), std::vector<int32_t>{0});
}

// The disk fills up after any number of journal writes into a two-key action: the file then
// holds both keys or neither, and what failed is written once there is room again.
TEST_F(SaveStoreTest, AFullDiskCommitsAnActionWholeOrNotAtAll) {
    // Both ways of recovering: a later save while the store is open, or nothing more than closing
    // it.
    for (bool roomBeforeExit : {false, true}) {
        for (int room = 0; room <= 6; ++room) {
            fs::remove(path_);
            engine::Log log;
            {
                // Declared before the store and so destroyed after it: the store's closing writes
                // happen while the disk still exists.
                testing_support::FullDiskVfs disk;
                auto store = OpenOk(path_, &log);
                store->Save("cash", 100.0);
                // The first save had all the room it needed; the limit starts here, so it falls
                // somewhere within the purchase.
                disk.SpaceFor(room);
                {
                    SaveBatch purchase(*store);
                    store->Save("cash", 40.0);
                    store->Save("owned", std::vector<int32_t>{2});
                }
                // Never 1: a single pending key would mean that half of the purchase had been
                // committed.
                EXPECT_TRUE(store->Pending() == 0 || store->Pending() == 2) << room;
                if (store->Pending() > 0) {
                    EXPECT_NE(store->Problem().find("full"), std::string::npos) << store->Problem();
                    ASSERT_FALSE(log.Lines().empty());
                    EXPECT_NE(log.Lines().back().find("'owned'"), std::string::npos);
                }
                disk.Free();
                if (roomBeforeExit) {
                    // An unrelated key is enough: its save has to carry the pending ones along,
                    // after which the problem is cleared.
                    store->Save("volume", 0.5f);
                    EXPECT_EQ(store->Problem(), "");
                }
            }
            auto reread = OpenOk(path_);
            bool paid = reread->Get<double>("cash", 0) == 40.0;
            bool owned = reread->HasKey("owned");
            // The money gone without the item, or the item without the payment, fails for every
            // amount of room.
            EXPECT_EQ(paid, owned) << "room for " << room << " writes";
            if (roomBeforeExit) {
                EXPECT_TRUE(paid && owned) << "room for " << room << " writes";
            }
        }
    }
}

TEST_F(SaveStoreTest, AReadOnlySaveIsLoadedAndNotWritten) {
    // Root writes any file; a plain user shows what a player with a read-only save sees.
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root to switch to another user";
    {
        auto store = OpenOk(path_);
        store->Save("moneyAmount", 1234.5);
        store->Save("isActiveFactory", true);
    }
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs the execute bit to be entered; with read permission alone, the file inside
    // could not be opened.
    const fs::perms enterable =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::string script = dir_.string() + "/script.txt";
    std::ofstream(script) << "step 2\nwait 30\ndump\n";
    // The file read-only in a folder that can be written, then the folder read-only too: the
    // game still takes its lock of the folder and plays.
    testing_support::GameForAnyUser game;
    for (fs::perms folder : {fs::perms::all, readable | enterable}) {
        fs::permissions(dir_, fs::perms::all);
        fs::permissions(path_, readable);
        fs::permissions(dir_, folder);
        std::string before = ReadBytes(path_);
        // Runs the game under another user id without extra groups, since permission bits do not
        // hold root back.
        std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                              game.Command() + " --headless --data-dir '" + dir_.string() +
                              "' < '" + script + "' 2>&1";
        auto [output, status] = testing_support::RunCommand(command);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("is read-only"), std::string::npos) << output;
        // These are words from SQLite's own error for a read-only database; seeing them would mean
        // the game tried to write instead of noticing beforehand.
        EXPECT_EQ(output.find("attempt to write"), std::string::npos) << output;
        // The player's progress, not a fresh game, with the reason shown.
        EXPECT_NE(output.find("\"moneyAmount\":1234.5"), std::string::npos) << output;
        EXPECT_NE(output.find("\"saveProblem\":\"save file"), std::string::npos) << output;
        EXPECT_EQ(ReadBytes(path_), before);
    }
    fs::permissions(dir_, fs::perms::all);
}

TEST_F(SaveStoreTest, AMissingSaveInAReadOnlyFolderIsRefusedWithAClearReason) {
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root to switch to another user";
    // mkdtemp makes the folder private to its owner. This opens it for others to enter and list,
    // but not to create files in.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    testing_support::GameForAnyUser game;
    std::string command = "echo dump | setpriv --reuid=65534 --regid=65534 --clear-groups " +
                          game.Command() + " --headless --data-dir '" + dir_.string() + "' 2>&1";
    std::string output = testing_support::RunCommand(command).out;
    // The message has to name the folder, because there is no save file yet whose permissions the
    // player could look at.
    EXPECT_NE(output.find("the folder " + dir_.string() + " cannot be written"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("attempt to write"), std::string::npos) << output;
}

// Saving steadily, far faster than play does: the write-ahead log beside the file stays
// within a bound instead of slowly filling the disk.
TEST_F(SaveStoreTest, TheWriteAheadLogStaysSmallUnderSteadySaving) {
    auto store = OpenOk(path_);
    const fs::path wal = path_.string() + "-wal";
    uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        store->Save("cash", static_cast<double>(i));
        // Sampled after each save, because the log can start over or vanish in between and its
        // final size would hide an earlier peak.
        if (fs::exists(wal)) largest = std::max(largest, fs::file_size(wal));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 4 MiB. With pages of 4096 bytes, each save appends at least one frame of 4096 + 24 bytes, so
    // 2000 saves in a log that never started over would take over 8 million bytes.
    EXPECT_LT(largest, 4u << 20) << "bytes";
}

}  // namespace
}  // namespace platform

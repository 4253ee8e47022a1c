/*
 * Checks how analytics events are kept and written as JSON lines, by driving LocalAnalytics and
 * reading back its file. Report buffers an event, Flush hands the buffer to a writer working in
 * the background, and WaitWritten holds the test until that work is done, so it comes before the
 * file is read. TakeReported gives the same events straight to the caller, whether or not they
 * were flushed or reached the disk. The fixture supplies a fresh directory for each test.
 */
#include "platform/local_analytics.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(EventParamsTest, KeepsInsertionOrder) {
    EventParams params;
    params.Set("a", 1);
    params.Set("b", std::string("x"));
    params.Set("a", int64_t{5});  // replaced where it stands
    EXPECT_FALSE(params.Insert("b", 2));
    EXPECT_TRUE(params.Insert("c", 3));

    ASSERT_EQ(params.Items().size(), 3u);
    EXPECT_EQ(params.Items()[0].first, "a");
    EXPECT_EQ(params.Items()[1].first, "b");
    EXPECT_EQ(params.Items()[2].first, "c");
    ASSERT_NE(params.Find("a"), nullptr);
    // A replacement can change the kind as well as the number: "a" went in as the int 1 and must
    // come out as a 64-bit 5.
    EXPECT_EQ(*params.Find("a"), EventValue(int64_t{5}));
    EXPECT_EQ(*params.Find("b"), EventValue(std::string("x")));
    EXPECT_EQ(params.Find("missing"), nullptr);
}

class LocalAnalyticsTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cargotown_analytics_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // LocalAnalytics appends, so lines left behind by an interrupted run of the same test
        // would upset the line counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "events.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file that does not exist reads as no lines, since getline fails at once on a stream that
    // did not open.
    std::vector<std::string> ReadLines() const {
        std::ifstream file(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(LocalAnalyticsTest, FlushAppendsBufferedEventsAsJsonLines) {
    LocalAnalytics analytics(path_);
    analytics.Activate("secret-key-123", 300);
    EventParams launch;
    launch.Set("step_name", std::string("01_app_launch"));
    launch.Set("first_start", 1);
    analytics.Report("technical", launch);
    EventParams money;
    money.Set("zeta", int64_t{9000000000});
    // The byte 0xff never occurs in valid UTF-8, and the JSON library's default dump throws on
    // such text; the event must still reach the file as a line that parses.
    money.Set("alpha", std::string("bad \xff byte"));
    analytics.Report("purchase", money);

    analytics.WaitWritten();
    EXPECT_TRUE(ReadLines().empty()) << "nothing is written before a flush";
    analytics.Flush();
    analytics.Flush();  // an empty buffer adds nothing
    analytics.Report("later", EventParams{});
    analytics.Flush();
    analytics.WaitWritten();

    auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        R"({"name":"technical","params":[["step_name","text","01_app_launch"],["first_start","int32",1]]})");
    auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["params"][0], nlohmann::ordered_json::parse(R"(["zeta","int64",9000000000])"));
    EXPECT_EQ(second["params"][1][0], "alpha");
    EXPECT_EQ(lines[2], R"({"name":"later","params":[]})");

    // The raw text is searched, not the parsed events, so the key given to Activate would be found
    // wherever it stood.
    std::ifstream file(path_);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("secret-key-123"), std::string::npos);

    // A second instance appends to what is already there.
    LocalAnalytics reopened(path_);
    reopened.Report("again", EventParams{});
    reopened.Flush();
    reopened.WaitWritten();
    EXPECT_EQ(ReadLines().size(), 4u);
}

TEST_F(LocalAnalyticsTest, TakeReportedReturnsEveryEventOnce) {
    LocalAnalytics analytics("");
    EventParams params;
    params.Set("n", 1);
    analytics.Report("first", params);
    analytics.Flush();  // flushing does not hide events from tools
    analytics.Report("second", EventParams{});

    auto events = analytics.TakeReported();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "first");
    EXPECT_EQ(*events[0].params.Find("n"), EventValue(1));
    EXPECT_EQ(events[1].name, "second");
    EXPECT_TRUE(analytics.TakeReported().empty());
    EXPECT_TRUE(fs::is_empty(dir_)) << "an empty path keeps nothing on disk";
}

TEST_F(LocalAnalyticsTest, UnwritableFileDoesNotThrow) {
    LocalAnalytics analytics((dir_ / "missing" / "events.jsonl").string());
    analytics.Report("lost", EventParams{});
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(analytics.Flush());
    analytics.Report("lost", EventParams{});
    analytics.Flush();
    analytics.WaitWritten();
    std::string errors = testing::internal::GetCapturedStderr();
    // Equal first and last positions mean at most one message; with none both are npos, so the
    // next check is needed to prove there was one.
    EXPECT_EQ(errors.find("cannot write"), errors.rfind("cannot write")) << "reported once";
    EXPECT_NE(errors.find("cannot write"), std::string::npos);
    EXPECT_EQ(analytics.TakeReported().size(), 2u);
}

TEST_F(LocalAnalyticsTest, KindsStayApartInTheFile) {
    LocalAnalytics analytics(path_);
    EventParams params;
    params.Set("text", std::string("7"));
    params.Set("small", int32_t{7});
    params.Set("large", int64_t{7});
    analytics.Report("kinds", params);
    analytics.Flush();
    analytics.WaitWritten();
    EXPECT_EQ(ReadLines().at(0),
              R"({"name":"kinds","params":[["text","text","7"],["small","int32",7],)"
              R"(["large","int64",7]]})");
}

TEST_F(LocalAnalyticsTest, FileIsRotatedAtItsSizeLimit) {
    AnalyticsFileLimits limits;
    limits.maxFileBytes = 1000;
    LocalAnalytics analytics(path_, limits);
    EventParams params;
    // A line with a two-digit i takes 143 bytes with its newline: six make 858, a seventh would
    // make 1001 and pass the limit. A hundred events therefore force many rotations.
    params.Set("padding", std::string(80, 'x'));
    for (int i = 0; i < 100; ++i) {
        params.Set("i", int32_t{i});
        analytics.Report("e", params);
        analytics.Flush();
    }
    analytics.WaitWritten();
    auto size = fs::file_size(path_);
    auto previous = fs::file_size(path_ + ".1");
    EXPECT_LE(size, limits.maxFileBytes);
    EXPECT_LE(previous, limits.maxFileBytes);
    EXPECT_GT(previous, limits.maxFileBytes / 2);
    int files = 0;
    for (auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2) << "only one earlier file is kept";
    auto lines = ReadLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"(["i","int32",99])"), std::string::npos) << lines.back();
}

// A writer stuck on the disk (here a pipe nobody reads yet) holds up neither Report nor Flush;
// what does not fit the queue is dropped and counted, the rest arrives once the disk moves.
TEST_F(LocalAnalyticsTest, StuckDiskNeitherBlocksNorGrowsTheQueue) {
    // Opening a FIFO for writing waits until someone opens it for reading, which holds the writer
    // up for as long as the test wants.
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    AnalyticsFileLimits limits;
    // A line here is about 146 bytes, so some 28 fit in the queue and the bulk of the 1000 must be
    // dropped.
    limits.maxPendingBytes = 4096;
    std::optional<LocalAnalytics> analytics(std::in_place, path_, limits);
    EventParams params;
    params.Set("padding", std::string(100, 'x'));
    for (int i = 0; i < 1000; ++i) {
        analytics->Report("e", params);
        analytics->Flush();
    }
    size_t dropped = analytics->DroppedLines();
    EXPECT_GT(dropped, 900u);
    EXPECT_EQ(analytics->TakeReported().size(), 1000u) << "tools still see every event";
    std::string received;
    // The reader has to start before the reset, or the writer would never get past opening the
    // pipe. It reads until the writer closes its end, so received is complete only after the join.
    std::thread reader([&] {
        std::ifstream pipe(path_, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(pipe), std::istreambuf_iterator<char>());
    });
    analytics.reset();  // the writer finishes what it holds, then closes the pipe
    reader.join();
    auto lines = std::count(received.begin(), received.end(), '\n');
    EXPECT_GT(lines, 0);
    EXPECT_EQ(static_cast<size_t>(lines), 1000u - dropped) << "nothing lost but what was dropped";
}

}  // namespace
}  // namespace platform

#include "platform/local_analytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "events.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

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
    money.Set("alpha", std::string("bad \xff byte"));
    analytics.Report("purchase", money);

    EXPECT_TRUE(ReadLines().empty()) << "nothing is written before a flush";
    analytics.Flush();
    analytics.Flush();  // an empty buffer adds nothing
    analytics.Report("later", EventParams{});
    analytics.Flush();

    auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"name":"technical","params":{"step_name":"01_app_launch","first_start":1}})");
    auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["params"].begin().key(), "zeta");
    EXPECT_EQ(second["params"]["zeta"], 9000000000);
    EXPECT_EQ(lines[2], R"({"name":"later","params":{}})");

    std::ifstream file(path_);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("secret-key-123"), std::string::npos);

    // A second instance appends to what is already there.
    LocalAnalytics reopened(path_);
    reopened.Report("again", EventParams{});
    reopened.Flush();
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
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("cannot write"), errors.rfind("cannot write")) << "reported once";
    EXPECT_NE(errors.find("cannot write"), std::string::npos);
    EXPECT_EQ(analytics.TakeReported().size(), 2u);
}

}  // namespace
}  // namespace platform
